#include "shell/ParserScript.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>

bool ParserScript::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *this = ParserScript();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (key == QLatin1String("lexer")) {
            m_lexer = value.toLower();
        } else if (key == QLatin1String("font")) {
            m_font = value;
        } else if (key == QLatin1String("fontsize")) {
            m_fontSize = value.toInt();
        } else if (key == QLatin1String("paper")) {
            m_paper = QColor(value);
        } else if (key == QLatin1String("style") && parts.size() >= 2) {
            ParserStyle style;
            bool ok = false;
            style.number = parts[0].trimmed().toInt(&ok);
            style.colour = QColor(parts[1].trimmed());
            if (!ok || !style.colour.isValid())
                continue;
            for (int i = 2; i < parts.size(); ++i) {
                const QString flag = parts[i].trimmed().toLower();
                style.bold = style.bold || flag == QLatin1String("bold");
                style.italic = style.italic || flag == QLatin1String("italic");
            }
            m_styles.append(style);
        } else if (key == QLatin1String("embeddedcss") && parts.size() == 2) {
            const QColor colour(parts[1].trimmed());
            if (colour.isValid())
                m_embeddedCss.insert(parts[0].trimmed().toLower(), colour);
        }
    }
    static const QStringList known = {QStringLiteral("html"), QStringLiteral("css"), QStringLiteral("perl"),
                                      QStringLiteral("text")};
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
    if (!lexer)
        return nullptr;

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!m_font.isEmpty())
        font.setFamily(m_font);
    if (m_fontSize > 0)
        font.setPointSize(m_fontSize);
    lexer->setDefaultFont(font);
    lexer->setFont(font, -1);
    if (m_paper.isValid())
        lexer->setPaper(m_paper, -1);
    for (const ParserStyle &style : m_styles) {
        lexer->setColor(style.colour, style.number);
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
        if (style.number == 0)
            control->setColor(style.colour);
    }
    if (m_paper.isValid())
        control->setPaper(m_paper);
}
