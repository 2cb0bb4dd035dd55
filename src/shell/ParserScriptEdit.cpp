/*
 * Reads a highlighting script into its lines and the values its entries hold, lets those values
 * change, and writes the lines back with only the changed entries rewritten. setText keeps every
 * line in m_lines and parses the entries into fields, a later entry winning. text walks the same
 * lines again. It replaces each known entry with its current value, keeps every other line as it
 * was, and then appends entries that had no line. Lexer lines are never rewritten, so lexerName
 * stays as read.
 */
#include "shell/ParserScriptEdit.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace
{

QString colourText(const QColor &colour)
{
    // Upper-case #RRGGBB, so a colour written back reads as the same value; alpha is not kept.
    return colour.name(QColor::HexRgb).toUpper();
}

QString styleLine(int number, const ParserScriptEdit::Style &style)
{
    // Example: style 5 in red and bold gives "Style=5,#FF0000,bold".
    QString line = QStringLiteral("Style=") + QString::number(number) + QLatin1Char(',') + colourText(style.colour);
    if (style.bold)
        line += QStringLiteral(",bold");
    if (style.italic)
        line += QStringLiteral(",italic");
    return line;
}

// Key (lower case) and value of an entry line; false for comments, blank and other lines.
bool splitEntry(const QString &rawLine, QString *key, QString *value)
{
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // eq <= 0 rejects lines with no '=' and lines that start with one, since they have no key.
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed().toLower();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

bool ParserScriptEdit::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setText(QString::fromUtf8(file.readAll()));
    return true;
}

void ParserScriptEdit::setText(const QString &text)
{
    *this = ParserScriptEdit();
    // CR LF, LF and a lone CR each end a line: a CR kept inside a line would be
    // written back in front of our LF and read as a different line next time.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.split(lineBreak);
    // A final line break leaves one empty piece, and dropping it keeps text() from adding a blank
    // line on each save: "A\nB\n" splits to A, B and "", and only A and B are kept.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (const QString &line : std::as_const(m_lines)) {
        QString key, value;
        if (!splitEntry(line, &key, &value))
            continue;
        // Empty pieces are dropped, so "3,,#FF0000" reads as style 3 in red.
        const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (key == QLatin1String("lexer")) {
            m_lexer = value.toLower();
        } else if (key == QLatin1String("font")) {
            m_font = value;
        } else if (key == QLatin1String("fontsize")) {
            // A size that does not parse gives 0, which text() and ParserScript treat as no size.
            m_fontSize = value.toInt();
        } else if (key == QLatin1String("paper")) {
            m_paper = QColor(value);
        } else if (key == QLatin1String("style") && parts.size() >= 2) {
            bool ok = false;
            const int number = parts[0].trimmed().toInt(&ok);
            Style style;
            style.colour = QColor(parts[1].trimmed());
            // A style whose number or colour does not parse is skipped, and an earlier entry for
            // that number stays.
            if (!ok || !style.colour.isValid())
                continue;
            for (qsizetype i = 2; i < parts.size(); ++i) {
                const QString flag = parts[i].trimmed().toLower();
                // Unknown flags are ignored, and bold and italic may come in either order.
                style.bold = style.bold || flag == QLatin1String("bold");
                style.italic = style.italic || flag == QLatin1String("italic");
            }
            // A later entry for the same number replaces an earlier one.
            m_styles.insert(number, style);
        } else if (key == QLatin1String("embeddedcss") && parts.size() == 2) {
            const QColor colour(parts[1].trimmed());
            if (colour.isValid())
                m_embeddedCss.insert(parts[0].trimmed().toLower(), colour);
        }
    }
}

std::optional<ParserScriptEdit::Style> ParserScriptEdit::style(int number) const
{
    const auto it = m_styles.constFind(number);
    if (it == m_styles.constEnd())
        return std::nullopt;
    return *it;
}

void ParserScriptEdit::setStyle(int number, const Style &style)
{
    m_styles.insert(number, style);
}

std::optional<QColor> ParserScriptEdit::embeddedCss(const QString &part) const
{
    // Parts are looked up in lower case, as setText and setEmbeddedCss store them.
    const auto it = m_embeddedCss.constFind(part.toLower());
    if (it == m_embeddedCss.constEnd())
        return std::nullopt;
    return *it;
}

void ParserScriptEdit::setEmbeddedCss(const QString &part, const QColor &colour)
{
    m_embeddedCss.insert(part.toLower(), colour);
}

QStringList ParserScriptEdit::embeddedCssParts()
{
    return {QStringLiteral("selector"), QStringLiteral("property"), QStringLiteral("value"), QStringLiteral("comment"),
            QStringLiteral("atrule")};
}

QString ParserScriptEdit::text() const
{
    QStringList out;
    // Each flag or set records that an entry already has its line, so repeats of it are dropped
    // and the tail of text() does not add it again.
    bool fontDone = false, sizeDone = false, paperDone = false;
    QSet<int> stylesDone;
    QSet<QString> cssDone;
    for (const QString &line : m_lines) {
        QString key, value;
        if (!splitEntry(line, &key, &value)) {
            out << line;
            continue;
        }
        const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (key == QLatin1String("font")) {
            // A repeated entry would be read last-wins; the first one carries the value.
            if (!fontDone && !m_font.isEmpty())
                out << QStringLiteral("Font=") + m_font;
            // Set even when nothing was written, so a font cleared to empty removes the line
            // instead of being added at the end.
            fontDone = true;
        } else if (key == QLatin1String("fontsize")) {
            if (!sizeDone && m_fontSize > 0)
                out << QStringLiteral("FontSize=") + QString::number(m_fontSize);
            sizeDone = true;
        } else if (key == QLatin1String("paper")) {
            if (!paperDone && m_paper.isValid())
                out << QStringLiteral("Paper=") + colourText(m_paper);
            paperDone = true;
        } else if (key == QLatin1String("style") && !parts.isEmpty()) {
            bool ok = false;
            const int number = parts[0].trimmed().toInt(&ok);
            // A style line whose number does not parse, or that this edit holds no value for, is
            // kept exactly as it stands.
            if (!ok || !m_styles.contains(number)) {
                out << line;
            } else if (!stylesDone.contains(number)) {
                out << styleLine(number, m_styles.value(number));
                stylesDone.insert(number);
            }
        } else if (key == QLatin1String("embeddedcss") && !parts.isEmpty()) {
            const QString part = parts[0].trimmed().toLower();
            // Embedded CSS lines follow the same rule as styles: unknown parts are kept, and
            // repeats after the first are dropped.
            if (!m_embeddedCss.contains(part)) {
                out << line;
            } else if (!cssDone.contains(part)) {
                out << QStringLiteral("EmbeddedCss=") + part + QLatin1Char(',') + colourText(m_embeddedCss.value(part));
                cssDone.insert(part);
            }
        } else {
            out << line;
        }
    }
    if (!fontDone && !m_font.isEmpty())
        out << QStringLiteral("Font=") + m_font;
    if (!sizeDone && m_fontSize > 0)
        out << QStringLiteral("FontSize=") + QString::number(m_fontSize);
    if (!paperDone && m_paper.isValid())
        out << QStringLiteral("Paper=") + colourText(m_paper);
    // Styles with no line of their own go at the end in rising number. With lines for 1 and 4 and
    // new values for 7 and 2, Style=2 and then Style=7 are appended.
    QList<int> newStyles;
    for (auto it = m_styles.constBegin(); it != m_styles.constEnd(); ++it)
        if (!stylesDone.contains(it.key()))
            newStyles << it.key();
    std::sort(newStyles.begin(), newStyles.end());
    for (int number : newStyles)
        out << styleLine(number, m_styles.value(number));
    // New embedded CSS entries follow the dialog's part order; a part outside that list is written
    // only in a line it already had.
    for (const QString &part : embeddedCssParts())
        if (!cssDone.contains(part) && m_embeddedCss.contains(part))
            out << QStringLiteral("EmbeddedCss=") + part + QLatin1Char(',') + colourText(m_embeddedCss.value(part));
    // Always ends with a line break, the one setText drops when reading; even an empty script
    // gives "\n".
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
