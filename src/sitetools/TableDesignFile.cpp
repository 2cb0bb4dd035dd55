/*
 * Saves and loads table designs as a versioned JSON document, and paragraph lists as compact JSON
 * fragments. write and writeFragment serialise through writeTable and writeParagraph. parse first
 * checks size, JSON syntax, format name and version, then lets a Reader rebuild the design. The
 * Reader records every Problem it meets, and any recorded problem rejects the whole design.
 * composed turns the problem set into texts in enum order, and loadingMessage joins them into one
 * message. parseFragment reuses the Reader's paragraph reading but reports only success or
 * failure.
 */
#include "sitetools/TableDesignFile.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace TableDesigns;

namespace TableDesignFile
{

namespace
{

// ProblemCount is not a problem; it marks the end of the enum so that composed can loop over every
// real value.
enum Problem { Foreign, Damaged, NewerVersion, PictureFormat, MissingStyle, OutOfBounds, ProblemCount };

const char *problemText(Problem problem)
{
    switch (problem) {
    case Foreign:
        return "not a table designer file;";
    case Damaged:
        return "damaged or incomplete file;";
    case NewerVersion:
        return "made by a newer version;";
    case PictureFormat:
        return "unknown picture format;";
    case MissingStyle:
        return "text, paragraph or list style is not present;";
    case OutOfBounds:
        return "table size or cell span out of bounds;";
    case ProblemCount:
        break;
    }
    // Only ProblemCount reaches this point, and it maps to an empty text.
    return "";
}

QString colorText(const QColor &color)
{
    // An invalid colour is written as "", which color() reads back as "none". Valid colours are
    // written as #rrggbb, so any alpha is dropped.
    return color.isValid() ? color.name(QColor::HexRgb) : QString();
}

QString borderText(BorderStyle style)
{
    // Any style other than Color is written as loweredColor.
    return style == BorderStyle::Color ? QStringLiteral("color") : QStringLiteral("loweredColor");
}

QJsonArray writeParagraphs(const QList<Paragraph> &paragraphs);

QJsonObject writeParagraph(const Paragraph &paragraph)
{
    QJsonArray items;
    for (const Inline &item : paragraph.items) {
        QJsonObject o;
        // A picture stores only its path and size. A text run stores its full style on every run.
        if (item.kind == Inline::Picture) {
            o[QStringLiteral("picture")] = item.path;
            o[QStringLiteral("width")] = item.width;
            o[QStringLiteral("height")] = item.height;
        } else {
            const TextStyle &s = item.style;
            o[QStringLiteral("text")] = item.text;
            o[QStringLiteral("face")] = s.face;
            o[QStringLiteral("size")] = s.size;
            o[QStringLiteral("color")] = colorText(s.color);
            o[QStringLiteral("bold")] = s.bold;
            o[QStringLiteral("italic")] = s.italic;
            o[QStringLiteral("underline")] = s.underline;
            o[QStringLiteral("fill")] = colorText(s.fill);
        }
        items.append(o);
    }
    QJsonObject o;
    // Every style other than Centered is written as "Normal".
    o[QStringLiteral("style")] =
        paragraph.style == ParagraphStyle::Centered ? QStringLiteral("Centered") : QStringLiteral("Normal");
    o[QStringLiteral("items")] = items;
    return o;
}

QJsonArray writeParagraphs(const QList<Paragraph> &paragraphs)
{
    QJsonArray array;
    for (const Paragraph &p : paragraphs)
        array.append(writeParagraph(p));
    return array;
}

QJsonObject writeTable(const Table &table)
{
    const TableProperties &p = table.properties;
    QJsonObject o;
    o[QStringLiteral("name")] = table.name;
    o[QStringLiteral("color")] = colorText(p.color);
    o[QStringLiteral("cellHSpacing")] = p.cellHSpacing;
    o[QStringLiteral("cellVSpacing")] = p.cellVSpacing;
    o[QStringLiteral("cellPadding")] = p.cellPadding;
    o[QStringLiteral("borderWidth")] = p.borderWidth;
    o[QStringLiteral("borderStyle")] = borderText(p.borderStyle);
    o[QStringLiteral("borderColor")] = colorText(p.borderColor);
    o[QStringLiteral("borderLightColor")] = colorText(p.borderLightColor);
    o[QStringLiteral("cellBorderStyle")] = borderText(p.cellBorderStyle);
    o[QStringLiteral("cellBorderColor")] = colorText(p.cellBorderColor);
    o[QStringLiteral("cellBorderLightColor")] = colorText(p.cellBorderLightColor);
    o[QStringLiteral("cellBorderWidth")] = p.cellBorderWidth;
    o[QStringLiteral("bestWidth")] = p.bestWidth;
    // Rows and columns are stored so the reader can rebuild the grid. Covered positions are
    // skipped because the reader recreates them from the spans.
    o[QStringLiteral("rows")] = table.rowCount();
    o[QStringLiteral("columns")] = table.columnCount();
    QJsonArray cells;
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const Cell &cell = table.at(r, c);
            if (cell.isCovered())
                continue;
            QJsonObject co;
            co[QStringLiteral("row")] = r;
            co[QStringLiteral("column")] = c;
            co[QStringLiteral("rowSpan")] = cell.rowSpan;
            co[QStringLiteral("colSpan")] = cell.colSpan;
            co[QStringLiteral("valign")] = vAlignName(cell.valign);
            co[QStringLiteral("fill")] = colorText(cell.fill);
            co[QStringLiteral("paragraphs")] = writeParagraphs(cell.paragraphs);
            cells.append(co);
        }
    o[QStringLiteral("cells")] = cells;
    return o;
}

// Reads a design out of checked JSON, noting problems instead of guessing.
class Reader
{
public:
    // Problems are kept in a set, so a repeated problem is listed once. Any entry in it makes the
    // caller discard the result.
    QSet<Problem> problems;

    std::optional<Design> design(const QJsonObject &root)
    {
        Design result;
        // Whatever a default Design starts with is cleared, so only the file's blocks remain.
        result.blocks.clear();
        // A missing or non-numeric counter counts as Damaged, and one beyond the range counts as
        // OutOfBounds. In both cases 0 is used.
        result.tableCounter = integer(root, "tableCounter", 0, 1000000);
        const QJsonValue blocks = root.value(QStringLiteral("blocks"));
        if (!blocks.isArray()) {
            problems.insert(Damaged);
            return std::nullopt;
        }
        const QJsonArray array = blocks.toArray();
        // An empty block list counts as Damaged, and one longer than MaxBlocks counts as
        // OutOfBounds.
        if (array.size() > MaxBlocks || array.isEmpty()) {
            problems.insert(array.isEmpty() ? Damaged : OutOfBounds);
            return std::nullopt;
        }
        for (const QJsonValue &value : array) {
            const QJsonObject block = value.toObject();
            if (block.contains(QStringLiteral("paragraph")))
                result.blocks.append(Block::of(paragraph(block.value(QStringLiteral("paragraph")))));
            else if (block.contains(QStringLiteral("table")))
                result.blocks.append(Block::of(table(block.value(QStringLiteral("table")).toObject())));
            else
                problems.insert(Damaged);
            // Reading stops at the first block that leaves a problem; this also catches a problem
            // noted earlier from tableCounter.
            if (!problems.isEmpty())
                return std::nullopt;
        }
        return result;
    }

private:
    // A missing key, a string, or 2.5 each count as Damaged. A whole number such as 1e300 passes
    // the first test and counts as OutOfBounds. Either way the minimum is returned, so callers
    // always receive an in-range int.
    int integer(const QJsonObject &o, const char *key, int minimum, int maximum)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        const double d = v.toDouble(-1.0);
        // A whole number first, without converting a huge or odd value to an integer type.
        if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d)) {
            problems.insert(Damaged);
            return minimum;
        }
        if (d < minimum || d > maximum) {
            problems.insert(OutOfBounds);
            return minimum;
        }
        return int(d);
    }

    bool flag(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // A non-boolean counts as Damaged, and the returned value is then false.
        if (!v.isBool())
            problems.insert(Damaged);
        return v.toBool();
    }

    QString text(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing key counts as Damaged and gives an empty string.
        if (!v.isString())
            problems.insert(Damaged);
        return v.toString();
    }

    // "" for none, else "#rrggbb".
    QColor color(const QJsonObject &o, const char *key)
    {
        const QString t = text(o, key);
        // Only an explicit "" means "none"; a missing key has already been recorded as Damaged by
        // text().
        if (t.isEmpty())
            return QColor();
        // Exactly six hex digits are required, so forms like "#abc" or colour names count as
        // Damaged.
        static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!hex.match(t).hasMatch()) {
            problems.insert(Damaged);
            return QColor();
        }
        return QColor::fromString(t);
    }

    BorderStyle border(const QJsonObject &o, const char *key)
    {
        const QString t = text(o, key);
        if (t == QLatin1String("color"))
            return BorderStyle::Color;
        // An unknown name counts as MissingStyle, but LoweredColor is still returned.
        if (t != QLatin1String("loweredColor"))
            problems.insert(MissingStyle);
        return BorderStyle::LoweredColor;
    }

    VAlign vAlign(const QJsonObject &o)
    {
        const QString t = text(o, "valign");
        // Names are matched through the same vAlignName the writer uses, so every alignment
        // written reads back.
        for (VAlign a : {VAlign::Default, VAlign::Top, VAlign::Middle, VAlign::Bottom})
            if (t == vAlignName(a))
                return a;
        problems.insert(MissingStyle);
        return VAlign::Default;
    }

    Paragraph paragraph(const QJsonValue &value)
    {
        Paragraph p;
        const QJsonObject o = value.toObject();
        const QString style = text(o, "style");
        if (style == QLatin1String("Centered"))
            p.style = ParagraphStyle::Centered;
        else if (style != QLatin1String("Normal"))
            problems.insert(MissingStyle);
        const QJsonValue items = o.value(QStringLiteral("items"));
        if (!items.isArray()) {
            problems.insert(Damaged);
            return p;
        }
        // An empty items array is accepted and yields an empty paragraph.
        for (const QJsonValue &itemValue : items.toArray()) {
            const QJsonObject item = itemValue.toObject();
            if (item.contains(QStringLiteral("picture"))) {
                const QString path = text(item, "picture");
                const QJsonValue w = item.value(QStringLiteral("width"));
                const QJsonValue h = item.value(QStringLiteral("height"));
                // A missing or fractional size gives 0 here, which counts as PictureFormat rather
                // than Damaged.
                const int width = w.toInt(0);
                const int height = h.toInt(0);
                // The picture is still appended; the recorded problem makes the caller throw the
                // result away.
                if (path.isEmpty() || width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
                    problems.insert(PictureFormat);
                p.items.append(Inline::picture(path, width, height));
            } else if (item.contains(QStringLiteral("text"))) {
                TextStyle s;
                s.face = text(item, "face");
                s.size = integer(item, "size", 1, MaxFontSize);
                s.color = color(item, "color");
                s.bold = flag(item, "bold");
                s.italic = flag(item, "italic");
                s.underline = flag(item, "underline");
                s.fill = color(item, "fill");
                const QString t = text(item, "text");
                // A run is one line: paragraphs carry the breaks.
                if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ||
                    t.contains(QChar::ParagraphSeparator))
                    problems.insert(Damaged);
                p.items.append(Inline::run(t, s));
            } else {
                problems.insert(Damaged);
            }
        }
        return p;
    }

public:
    QList<Paragraph> paragraphs(const QJsonValue &value)
    {
        QList<Paragraph> result;
        // A missing or empty paragraph list counts as Damaged and yields a single empty paragraph.
        if (!value.isArray() || value.toArray().isEmpty()) {
            problems.insert(Damaged);
            return {Paragraph()};
        }
        for (const QJsonValue &p : value.toArray())
            result.append(paragraph(p));
        return result;
    }

private:
    Table table(const QJsonObject &o)
    {
        Table t;
        t.name = text(o, "name");
        TableProperties &p = t.properties;
        p.color = color(o, "color");
        p.cellHSpacing = integer(o, "cellHSpacing", 0, TableLimits::MaxSpacing);
        p.cellVSpacing = integer(o, "cellVSpacing", 0, TableLimits::MaxSpacing);
        p.cellPadding = integer(o, "cellPadding", 0, TableLimits::MaxSpacing);
        p.borderWidth = integer(o, "borderWidth", 0, TableLimits::MaxSpacing);
        p.borderStyle = border(o, "borderStyle");
        p.borderColor = color(o, "borderColor");
        p.borderLightColor = color(o, "borderLightColor");
        p.cellBorderStyle = border(o, "cellBorderStyle");
        p.cellBorderColor = color(o, "cellBorderColor");
        p.cellBorderLightColor = color(o, "cellBorderLightColor");
        p.cellBorderWidth = integer(o, "cellBorderWidth", 0, TableLimits::MaxSpacing);
        // A negative value is a percentage and a positive one is a pixel count, matching the sign
        // rule the HTML export uses.
        p.bestWidth = integer(o, "bestWidth", -TableLimits::MaxPercent, TableLimits::MaxPixels);
        const int rows = integer(o, "rows", 1, MaxRows);
        const int columns = integer(o, "columns", 1, MaxColumns);
        const QJsonValue cellsValue = o.value(QStringLiteral("cells"));
        // Out-of-range rows or columns have already fallen back to 1. Stopping here keeps cells
        // from being read against those substitute sizes.
        if (!problems.isEmpty())
            return t;
        if (!TableLimits::fits(rows, columns)) {
            problems.insert(OutOfBounds);
            return t;
        }
        if (!cellsValue.isArray()) {
            problems.insert(Damaged);
            return t;
        }
        const QJsonArray cells = cellsValue.toArray();
        // With more cells than positions, at least one position would be claimed twice, so the
        // list is refused before any claiming. The product is taken in qsizetype.
        if (cells.size() > qsizetype(rows) * columns) {
            problems.insert(OutOfBounds);
            return t;
        }
        // Every position starts covered; each cell claims its area, and any position claimed
        // twice or never is refused, so no cell lies outside or over another.
        const Table read = t;
        // grid replaces the whole table, so the name and properties read above are restored
        // afterwards.
        t = Table::grid(rows, columns);
        t.name = read.name;
        t.properties = read.properties;
        QList<bool> claimed(qsizetype(rows) * columns, false);
        for (const QJsonValue &value : cells) {
            const QJsonObject co = value.toObject();
            // Each upper bound is derived from the position. With rows = 3 and r = 1, rowSpan may
            // be at most 2, so no span runs past the grid.
            const int r = integer(co, "row", 0, rows - 1);
            const int c = integer(co, "column", 0, columns - 1);
            const int rowSpan = integer(co, "rowSpan", 1, rows - r);
            const int colSpan = integer(co, "colSpan", 1, columns - c);
            // A bad position returns before claiming; otherwise the fallback minimums would claim
            // the wrong positions.
            if (!problems.isEmpty())
                return t;
            for (int rr = r; rr < r + rowSpan; ++rr)
                for (int cc = c; cc < c + colSpan; ++cc) {
                    // Positions are numbered row by row. With 4 columns, (1,2) maps to 1·4+2 = 6.
                    bool &taken = claimed[qsizetype(rr) * columns + cc];
                    if (taken) {
                        problems.insert(OutOfBounds);
                        return t;
                    }
                    taken = true;
                    // Every position in the area, including the anchor, is first marked covered;
                    // the anchor gets its real spans just below.
                    t.at(rr, cc).rowSpan = 0;
                    t.at(rr, cc).colSpan = 0;
                }
            Cell &cell = t.at(r, c);
            cell.rowSpan = rowSpan;
            cell.colSpan = colSpan;
            cell.valign = vAlign(co);
            cell.fill = color(co, "fill");
            // Problems found in the alignment, fill or paragraphs do not stop this cell. The check
            // at the top of the next cell, or the caller, then rejects the table.
            cell.paragraphs = paragraphs(co.value(QStringLiteral("paragraphs")));
        }
        // A position that no cell claims would be a hole in the grid.
        if (!std::all_of(claimed.cbegin(), claimed.cend(), [](bool b) { return b; }))
            problems.insert(OutOfBounds);
        return t;
    }
};

QStringList composed(const QSet<Problem> &problems)
{
    QStringList result;
    // Walking the enum in order gives a fixed message order whatever order the set happens to
    // hold.
    for (int n = 0; n < ProblemCount; ++n)
        if (problems.contains(Problem(n)))
            result.append(QString::fromLatin1(problemText(Problem(n))));
    return result;
}

} // namespace

ReadResult parse(const QByteArray &bytes)
{
    ReadResult result;
    // Oversized input is refused before any parsing.
    if (bytes.size() > MaxFileSize) {
        result.problems = composed({OutOfBounds});
        return result;
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        // Our files are a JSON object: one cut short or spoilt still starts as one, anything
        // else is some other kind of file.
        const bool ours = bytes.trimmed().startsWith('{');
        result.problems = composed({ours ? Damaged : Foreign});
        return result;
    }
    const QJsonObject root = json.object();
    // A missing format gives an empty string and is treated as Foreign.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(FormatName)) {
        result.problems = composed({Foreign});
        return result;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    // Any number from 1 up to Version passes both checks, including fractional ones.
    if (!version.isDouble() || version.toDouble() < 1) {
        result.problems = composed({Damaged});
        return result;
    }
    if (version.toDouble() > Version) {
        result.problems = composed({NewerVersion});
        return result;
    }
    Reader reader;
    std::optional<Design> design = reader.design(root);
    if (!design || !reader.problems.isEmpty()) {
        // If the reader returned nothing without recording why, Damaged is reported.
        result.problems = composed(reader.problems.isEmpty() ? QSet<Problem>{Damaged} : reader.problems);
        return result;
    }
    result.design = std::move(design);
    return result;
}

QByteArray write(const Design &design)
{
    QJsonArray blocks;
    for (const Block &block : design.blocks) {
        QJsonObject o;
        if (block.kind == Block::TableBlock)
            o[QStringLiteral("table")] = writeTable(block.table);
        else
            o[QStringLiteral("paragraph")] = writeParagraph(block.paragraph);
        blocks.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("format")] = QLatin1String(FormatName);
    root[QStringLiteral("version")] = Version;
    root[QStringLiteral("tableCounter")] = design.tableCounter;
    root[QStringLiteral("blocks")] = blocks;
    // Design files are indented; fragments below are compact.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray writeFragment(const QList<Paragraph> &paragraphs)
{
    QJsonObject root;
    root[QStringLiteral("format")] = QLatin1String(FormatName);
    root[QStringLiteral("version")] = Version;
    root[QStringLiteral("paragraphs")] = writeParagraphs(paragraphs);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Malformed JSON gives an empty object, which then fails the format check. Unlike parse, the
// version must equal Version exactly.
std::optional<QList<Paragraph>> parseFragment(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileSize)
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    const QJsonObject root = json.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(FormatName) ||
        root.value(QStringLiteral("version")).toInt() != Version)
        return std::nullopt;
    Reader reader;
    QList<Paragraph> paragraphs = reader.paragraphs(root.value(QStringLiteral("paragraphs")));
    if (!reader.problems.isEmpty())
        return std::nullopt;
    return paragraphs;
}

QString loadingMessage(const QStringList &problems)
{
    QString message = QStringLiteral("Error during loading");
    // Each problem text already ends in ";", so they are joined with no separator. For example:
    // "Error during loading\r(damaged or incomplete file;)".
    if (!problems.isEmpty())
        message += QStringLiteral("\r(") + problems.join(QString()) + QLatin1Char(')');
    return message;
}

} // namespace TableDesignFile
