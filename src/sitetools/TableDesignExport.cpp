/*
 * Renders a table design as one HTML page by concatenating strings. ExportTableDesign walks the
 * design's blocks. tableMarkup writes each table row by row, paragraphMarkup writes each
 * paragraph, and runMarkup and pictureMarkup write each inline item. The picture mode and base
 * path pass down unchanged to pictureMarkup. ExtractBody does the reverse cut, taking the body's
 * contents out of such a page.
 */
#include "sitetools/TableDesignExport.h"

#include "authoring/HTMLUtils.h"
#include "core/PathNames.h"

#include <QUrl>

using namespace TableDesigns;

namespace
{

// Every line the exporter writes ends with this pair.
const QString CRLF = QStringLiteral("\r\n");

// An invalid colour yields an empty string, so the attribute is left out entirely. The leading
// space lets callers append the result straight after a tag name or another attribute.
QString colorAttribute(const char *name, const QColor &color)
{
    if (!color.isValid())
        return QString();
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + ColorToHTML(QColorToColorValue(color)) +
           QLatin1Char('"');
}

// The value is inserted as given, so callers must escape any typed text themselves, as the face
// name is at the call below.
QString numberAttribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// Point sizes on the seven sizes of the font tag.
int fontTagSize(int points)
{
    static const int limits[] = {8, 10, 12, 14, 18, 24};
    int size = 1;
    // Each limit is the largest point size for one step. For 11 points, the check fails at 8 (size
    // becomes 2) and at 10 (size becomes 3), then passes at 12, giving 3. Anything up to 8 gives
    // 1, and anything above 24 falls through to 7.
    for (int limit : limits) {
        if (points <= limit)
            return size;
        ++size;
    }
    return 7;
}

QString runMarkup(const Inline &run)
{
    // A default-constructed style is the baseline: face and size are written only where the run
    // differs from it.
    const TextStyle plain;
    const TextStyle &s = run.style;
    // The text is escaped before any tags are wrapped around it, so only the user's characters are
    // escaped, not the markup.
    QString text = run.text.toHtmlEscaped();
    QString font;
    if (s.face != plain.face)
        font += numberAttribute("face", s.face.toHtmlEscaped());
    if (s.size != plain.size)
        font += numberAttribute("size", QString::number(fontTagSize(s.size)));
    font += colorAttribute("color", s.color);
    // Each wrap goes outside the previous one. A bold, underlined, coloured run with a fill
    // becomes span > font > b > u > text.
    if (s.underline)
        text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
    if (s.italic)
        text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
    if (s.bold)
        text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    if (!font.isEmpty())
        text = QStringLiteral("<font") + font + QLatin1Char('>') + text + QStringLiteral("</font>");
    if (s.fill.isValid())
        text = QStringLiteral("<span style=\"background-color: ") + ColorToHTML(QColorToColorValue(s.fill)) +
               QStringLiteral("\">") + text + QStringLiteral("</span>");
    return text;
}

QString pictureMarkup(const Inline &picture, PictureLocations pictures, const QString &base)
{
    // In Absolute mode the file URL is fully encoded. In either mode the location is HTML-escaped
    // before it goes into the quoted src attribute.
    const QString location = pictures == PictureLocations::Absolute
                                 ? QUrl::fromLocalFile(picture.path).toString(QUrl::FullyEncoded)
                                 : MakeRelativeURL(picture.path, base);
    return QStringLiteral("<img src=\"") + location.toHtmlEscaped() + QStringLiteral("\" width=\"") +
           QString::number(picture.width) + QStringLiteral("\" height=\"") + QString::number(picture.height) +
           QStringLiteral("\">");
}

QString paragraphMarkup(const Paragraph &paragraph, PictureLocations pictures, const QString &base)
{
    QString content;
    for (const Inline &item : paragraph.items)
        content += item.kind == Inline::Picture ? pictureMarkup(item, pictures, base) : runMarkup(item);
    // A paragraph with no items is written as a non-breaking space, so the p element is never
    // empty.
    if (content.isEmpty())
        content = QStringLiteral("&nbsp;");
    const QString open =
        paragraph.style == ParagraphStyle::Centered ? QStringLiteral("<p align=\"center\">") : QStringLiteral("<p>");
    return open + content + QStringLiteral("</p>");
}

QString tableMarkup(const Table &table, PictureLocations pictures, const QString &base)
{
    const TableProperties &p = table.properties;
    QString out = QStringLiteral("<table") + numberAttribute("border", QString::number(p.borderWidth)) +
                  numberAttribute("cellspacing", QString::number(p.cellHSpacing)) +
                  numberAttribute("cellpadding", QString::number(p.cellPadding));
    // The sign of bestWidth selects the unit: 300 gives width="300", -50 gives width="50%", and 0
    // leaves the attribute out. The negation is done in qint64 so that even the most negative int
    // can be negated.
    if (p.bestWidth > 0)
        out += numberAttribute("width", QString::number(p.bestWidth));
    else if (p.bestWidth < 0)
        out += numberAttribute("width", QString::number(-qint64(p.bestWidth)) + QLatin1Char('%'));
    out += colorAttribute("bgcolor", p.color) + colorAttribute("bordercolor", p.borderColor) + QLatin1Char('>') + CRLF;
    for (int r = 0; r < table.rowCount(); ++r) {
        out += QStringLiteral("<tr>") + CRLF;
        for (int c = 0; c < table.columnCount(); ++c) {
            const Cell &cell = table.at(r, c);
            // Covered positions belong to a spanning cell and get no td. A cell at (0,0) with
            // colSpan 2 makes (0,1) covered, so row 0 emits one td fewer.
            if (cell.isCovered())
                continue;
            out += QStringLiteral("<td");
            if (cell.colSpan > 1)
                out += numberAttribute("colspan", QString::number(cell.colSpan));
            if (cell.rowSpan > 1)
                out += numberAttribute("rowspan", QString::number(cell.rowSpan));
            const QString valign = vAlignName(cell.valign);
            // An empty alignment name leaves the valign attribute out.
            if (!valign.isEmpty())
                out += numberAttribute("valign", valign);
            out += colorAttribute("bgcolor", cell.fill) + QLatin1Char('>');
            for (const Paragraph &paragraph : cell.paragraphs)
                out += paragraphMarkup(paragraph, pictures, base);
            out += QStringLiteral("</td>") + CRLF;
        }
        out += QStringLiteral("</tr>") + CRLF;
    }
    return out + QStringLiteral("</table>") + CRLF;
}

} // namespace

QString ExportTableDesign(const Design &design, PictureLocations pictures, const QString &base)
{
    QString out = QStringLiteral("<html>") + CRLF + QStringLiteral("<head>") + CRLF +
                  QStringLiteral("<title>table test</title>") + CRLF + QStringLiteral("</head>") + CRLF +
                  QStringLiteral("<body>") + CRLF;
    // Empty paragraphs at the end are the room the designer keeps for writing after a table,
    // not content: they would reach the page as stray "<p>&nbsp;</p>".
    qsizetype end = design.blocks.size();
    // Only trailing paragraph blocks are trimmed. Blocks [table, empty, empty] give end = 1, but
    // empty paragraphs before a table, and an empty table itself, are still written.
    while (end > 0 && design.blocks.at(end - 1).kind == Block::ParagraphBlock &&
           design.blocks.at(end - 1).paragraph.isEmpty())
        --end;
    for (qsizetype n = 0; n < end; ++n) {
        const Block &block = design.blocks.at(n);
        // Paragraph blocks get their line ending here, because tableMarkup already ends its own
        // output with one.
        out += block.kind == Block::TableBlock ? tableMarkup(block.table, pictures, base)
                                               : paragraphMarkup(block.paragraph, pictures, base) + CRLF;
    }
    return out + QStringLiteral("</body>") + CRLF + QStringLiteral("</html>") + CRLF;
}

QString ExtractBody(const QString &page)
{
    QString text = page;
    const qsizetype body = text.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
    // The search starts one character past the "<", so the next ">" found is the one closing the
    // body tag. For "<html><body bgcolor=x>Hi</body>" this leaves "Hi".
    if (body >= 0)
        text = text.mid(body + 1);
    const qsizetype close = text.indexOf(QLatin1Char('>'));
    if (close >= 0)
        text = text.mid(close + 1);
    // When there is no closing tag, the text runs to the end of the page.
    const qsizetype end = text.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        text = text.left(end);
    return text;
}
