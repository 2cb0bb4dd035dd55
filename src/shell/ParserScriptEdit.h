#pragma once
// Changing a highlighting script (see ParserScript.h for its form) without losing what the
// user or we wrote in it: every line stays where it was, comments included; a changed entry is
// rewritten in its own line, a new one goes at the end.

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class ParserScriptEdit
{
public:
    struct Style {
        QColor colour;
        bool bold = false;
        bool italic = false;
    };

    // Reads the script's lines; false when the file cannot be read.
    bool load(const QString &path);
    // The same from text (for scripts held in memory).
    void setText(const QString &text);

    QString lexerName() const { return m_lexer; }

    QString font() const { return m_font; }
    void setFont(const QString &family) { m_font = family; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    QColor paper() const { return m_paper; }
    void setPaper(const QColor &colour) { m_paper = colour; }

    // Every style entry of the script, by style number.
    const QHash<int, Style> &styles() const { return m_styles; }
    const QHash<QString, QColor> &embeddedCssColours() const { return m_embeddedCss; }

    // The script's own entry for a style, if it has one.
    std::optional<Style> style(int number) const;
    void setStyle(int number, const Style &style);

    // Colours of the style sheets inside HTML <style> blocks, by part name.
    std::optional<QColor> embeddedCss(const QString &part) const;
    void setEmbeddedCss(const QString &part, const QColor &colour);

    // The script with the changes, "\n" line ends.
    QString text() const;

    // The parts EmbeddedCss knows, in the order the dialog lists them.
    static QStringList embeddedCssParts();

private:
    QStringList m_lines;
    QString m_lexer;
    QString m_font;
    int m_fontSize = 0;
    QColor m_paper;
    QHash<int, Style> m_styles;
    QHash<QString, QColor> m_embeddedCss;
};
