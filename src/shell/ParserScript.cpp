/*
 * Turns a parsed highlighting script into QScintilla settings. setScript copies the lexer name,
 * font, size, paper, styles and embedded CSS colours out of a ParserScriptEdit. createLexer or
 * applyPlain later puts them on a new lexer or on a control with no lexer. load only reads the
 * file through ParserScriptEdit and hands it to setScript.
 */
#include "shell/ParserScript.h"

#include "shell/ParserScriptEdit.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>

bool ParserScript::load(const QString &path)
{
    ParserScriptEdit script;
    return script.load(path) && setScript(script);
}

bool ParserScript::setScript(const ParserScriptEdit &script)
{
    *this = ParserScript();
    m_lexer = script.lexerName();
    m_font = script.font();
    m_fontSize = script.fontSize();
    m_paper = script.paper();
    QList<int> numbers = script.styles().keys();
    // Sorted so styles are stored in rising style number, whatever order the hash keeps them in.
    std::sort(numbers.begin(), numbers.end());
    for (int number : numbers) {
        const ParserScriptEdit::Style &style = script.styles().value(number);
        m_styles.append({number, style.colour, style.bold, style.italic});
    }
    m_embeddedCss = script.embeddedCssColours();
    static const QStringList known = {QStringLiteral("html"), QStringLiteral("css"), QStringLiteral("perl"),
                                      QStringLiteral("text")};
    // The fields are filled even for an unknown lexer; only the return value tells the caller.
    return known.contains(m_lexer);
}

QsciLexer *ParserScript::createLexer(QObject *parent) const
{
    QsciLexer *lexer = nullptr;
    if (m_lexer == QLatin1String("html"))
        lexer = new QsciLexerHTML(parent);
    else if (m_lexer == QLatin1String("css"))
        lexer = new QsciLexerCSS(parent);
    else if (m_lexer == QLatin1String("perl"))
        lexer = new QsciLexerPerl(parent);
    // "text" and any unknown name get no lexer, and the caller is left to use applyPlain.
    if (!lexer)
        return nullptr;

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!m_font.isEmpty())
        font.setFamily(m_font);
    if (m_fontSize > 0)
        font.setPointSize(m_fontSize);
    lexer->setDefaultFont(font);
    // Style -1 sets the font of every style, so styles without an entry of their own share it.
    lexer->setFont(font, -1);
    if (m_paper.isValid())
        lexer->setPaper(m_paper, -1);
    for (const ParserStyle &style : m_styles) {
        lexer->setColor(style.colour, style.number);
        // Only bold or italic styles get a font of their own; the others keep the font set for all
        // styles above.
        if (style.bold || style.italic) {
            QFont styled = font;
            styled.setBold(style.bold);
            styled.setItalic(style.italic);
            lexer->setFont(styled, style.number);
        }
    }
    return lexer;
}

void ParserScript::applyPlain(QsciScintilla *control) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!m_font.isEmpty())
        font.setFamily(m_font);
    if (m_fontSize > 0)
        font.setPointSize(m_fontSize);
    control->setFont(font);
    for (const ParserStyle &style : m_styles) {
        // With no lexer only style 0 has a meaning, and entries for other numbers are skipped.
        if (style.number == 0)
            control->setColor(style.colour);
    }
    if (m_paper.isValid())
        control->setPaper(m_paper);
}
