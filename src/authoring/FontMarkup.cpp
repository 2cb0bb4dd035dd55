/*
 * Turns the font and list dialogs' values into markup and supplies their fixed choice lists.
 * BuildFontTags assembles one font start tag from size, faces and colour, appends the style tags,
 * and builds the matching end tags in reverse order. ListLines turns every kind of line break into
 * a line feed before splitting, and BuildList wraps those lines as li or dt/dd items inside the
 * tag of the list type. The functions share no state.
 */
#include "authoring/FontMarkup.h"

#include "authoring/HTMLUtils.h"
#include "core/MarkupEscape.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"

QStringList FontSizeItems()
{
    // Each entry's index is its size value: row 0 is "(None)", row 3 is size 3.
    return {QStringLiteral("(None)"),    QStringLiteral("1 (8 pt)"),  QStringLiteral("2 (10 pt)"),
            QStringLiteral("3 (12 pt)"), QStringLiteral("4 (14 pt)"), QStringLiteral("5 (18 pt)"),
            QStringLiteral("6 (24 pt)"), QStringLiteral("7 (36 pt)")};
}

int FontSamplePoints(int size)
{
    // Sizes 0 and 1 both give 8 points; out-of-range values are clamped, so -1 gives 8 and 9 gives
    // 36.
    static const int points[] = {8, 8, 10, 12, 14, 18, 24, 36};
    return points[qBound(0, size, 7)];
}

QStringList GenericFontFamilies()
{
    // The first entry is empty, so the combo starts on no generic family, and BuildFontTags skips
    // it like an empty face box.
    return {QString(),
            QStringLiteral("serif"),
            QStringLiteral("sans-serif"),
            QStringLiteral("monospace"),
            QStringLiteral("cursive"),
            QStringLiteral("fantasy")};
}

TagMarkup BuildFontTags(const FontValues &values)
{
    QString start = QStringLiteral("<font");
    // Size 0 ("(None)") writes no attribute; size 3 writes ` size="3"`.
    if (values.size >= 1 && values.size <= 7)
        start += QStringLiteral(" size=\"") + QString::number(values.size) + QLatin1Char('"');
    QStringList faces;
    // Faces keep the order font1, font2, font3, generic; for "Arial", "", "", "serif" the face
    // value is "Arial, serif", written through AttributeText.
    for (const QString &face : {values.font1, values.font2, values.font3, values.generic})
        if (!face.isEmpty())
            faces << face;
    if (!faces.isEmpty())
        start += AttributeText(QStringLiteral("face"), faces.join(QStringLiteral(", ")));
    // A None colour leaves the colour attribute out.
    if (values.color != ColorValues::None)
        start += QStringLiteral(" color=\"") + ColorToHTML(values.color) + QLatin1Char('"');
    start += QLatin1Char('>');

    QStringList styles;
    if (values.bold)
        styles << QStringLiteral("b");
    if (values.italic)
        styles << QStringLiteral("i");
    if (values.strikeout)
        styles << QStringLiteral("strike");
    if (values.underline)
        styles << QStringLiteral("u");
    if (values.position == FontValues::Subscript)
        styles << QStringLiteral("sub");
    else if (values.position == FontValues::Superscript)
        styles << QStringLiteral("sup");

    QString end;
    // Each style tag is appended to the start and its end tag prepended to the end: bold and
    // italic give `<font...><b><i>` and `</i></b></font>`. Subscript and superscript exclude each
    // other.
    for (const QString &tag : styles) {
        start += QLatin1Char('<') + tag + QLatin1Char('>');
        end.prepend(QStringLiteral("</") + tag + QLatin1Char('>'));
    }
    end += QStringLiteral("</font>");
    return {start, end};
}

QStringList ListStyleCaptions(ListType type)
{
    switch (type) {
    case ListType::Bulleted:
        return {QStringLiteral("Bullet"), QStringLiteral("Circle"), QStringLiteral("Disk"), QStringLiteral("Square")};
    case ListType::Numbered:
        return {QStringLiteral("1, 2, 3"), QStringLiteral("I, II, III"), QStringLiteral("i, ii, iii"),
                QStringLiteral("A, B, C"), QStringLiteral("a, b, c")};
    default:
        return {};
    }
}

QStringList ListLines(const QString &boxText)
{
    // The item box breaks lines at both separators as well (Shift+Enter types a line
    // separator), so an item holding one would show as two. The file's own breaks are
    // made line feeds first: a CR before a separator is a break of its own, not half of
    // a CR LF.
    QString text = boxText;
    // CR LF must become one LF before lone CRs are replaced, or each CR LF would count as two
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return TextLines(text);
}

QStringList ImportedListLines(const QByteArray &fileBytes)
{
    return ListLines(TextCodec::textOfFile(fileBytes));
}

namespace
{

QString styleAttribute(ListType type, int style)
{
    // Bullet index 0 is empty and the check below requires at least 1, so style 0 writes no type.
    // Numbered styles are clamped to 0..4, so a numbered list always gets a type, style 0 giving
    // "1".
    static const char *const bullet[] = {"", "circle", "disk", "square"};
    static const char *const number[] = {"1", "I", "i", "A", "a"};
    if (type == ListType::Bulleted && style >= 1 && style <= 3)
        return QStringLiteral(" type=\"") + QLatin1String(bullet[style]) + QLatin1Char('"');
    if (type == ListType::Numbered)
        return QStringLiteral(" type=\"") + QLatin1String(number[qBound(0, style, 4)]) + QLatin1Char('"');
    return QString();
}

} // namespace

QString BuildList(const ListValues &values)
{
    QString items;
    for (const QString &line : values.lines) {
        // Each definition line becomes a dt followed by an empty dd; every item line ends with CR
        // LF.
        if (values.type == ListType::Definition)
            items += QStringLiteral("    <dt>") + line + QStringLiteral("</dt>") + kCrLf +
                     QStringLiteral("    <dd></dd>") + kCrLf;
        else
            items += QStringLiteral("    <li>") + line + QStringLiteral("</li>") + kCrLf;
    }
    switch (values.type) {
    case ListType::Definition:
        return QStringLiteral("<dl>") + kCrLf + items + QStringLiteral("</dl>");
    // The None type returns the bare li lines without an enclosing tag.
    case ListType::None:
        return items;
    case ListType::Bulleted:
    case ListType::Numbered:
        break;
    }
    const QString tag = values.type == ListType::Bulleted ? QStringLiteral("ul") : QStringLiteral("ol");
    QString list = QLatin1Char('<') + tag + styleAttribute(values.type, values.style) + QLatin1Char('>') + kCrLf;
    // The lh header line is written only for ul and ol; definition and unwrapped lists have
    // already returned.
    if (!values.header.isEmpty())
        list += QStringLiteral("    <lh>") + values.header + QStringLiteral("</lh>") + kCrLf;
    return list + items + QStringLiteral("</") + tag + QLatin1Char('>');
}
