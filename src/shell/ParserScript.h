#pragma once
// Highlighting scripts of the source editor and of the small edit boxes: small
// text files that name a QScintilla lexer and its colours.
//
//   # comment
//   Lexer=html                 html, css, perl or text (no lexer)
//   Font=DejaVu Sans Mono      optional
//   FontSize=10                optional
//   Paper=#FFFFFF              optional background of every style
//   Style=<number>,<colour>[,bold][,italic]
//   EmbeddedCss=<part>,<colour>   html only: selector, property, value, comment, atrule
//
// Style numbers are the lexer's own; with no lexer, style 0 colours the plain text.

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

class ParserScriptEdit;
class QObject;
class QsciLexer;
class QsciScintilla;

struct ParserStyle {
    int number = 0;
    QColor colour;
    bool bold = false;
    bool italic = false;
};

class ParserScript
{
public:
    // Reads a script; false when the file cannot be read or names no known lexer.
    bool load(const QString &path);
    // The same from a script held in memory.
    bool setScript(const ParserScriptEdit &script);

    QString lexerName() const { return m_lexer; }
    // A new lexer with the script's colours, or null for plain text.
    QsciLexer *createLexer(QObject *parent) const;
    // Colours a control that has no lexer.
    void applyPlain(QsciScintilla *control) const;
    // Colours of the parts of style sheets inside HTML <style> blocks.
    QHash<QString, QColor> embeddedCss() const { return m_embeddedCss; }

private:
    QString m_lexer;
    QString m_font;
    int m_fontSize = 0;
    QColor m_paper;
    QList<ParserStyle> m_styles;
    QHash<QString, QColor> m_embeddedCss;
};
