// The table designer's HTML export, the body taken out of a page, and designer files: the
// round trip, and damaged, truncated and foreign files.

#include "TableLayouts.h"
#include "TestSupport.h"
#include "sitetools/TableDesign.h"
#include "sitetools/TableDesignExport.h"
#include "sitetools/TableDesignFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

using namespace TableDesigns;

// Registering Design lets it serve as a data column for the export tests.
Q_DECLARE_METATYPE(TableDesigns::Design)

namespace
{

// Each expected string ends lines with CRLF, so the export must write "\r\n" between tags.
const QString CRLF = QStringLiteral("\r\n");

// The design holds only the table, with no paragraph after it, unlike a table placed by
// insertTable.
Design tableOnly(const Table &table)
{
    Design design;
    design.blocks = {Block::of(table)};
    return design;
}

// The cell's paragraphs are replaced by a single Normal paragraph holding the given items.
Table oneCell(const QList<Inline> &items)
{
    Table table = Table::grid(1, 1);
    table.at(0, 0).paragraphs = {Paragraph{ParagraphStyle::Normal, items}};
    return table;
}

// These are the attributes a fresh grid exports: border 1, cellspacing 2, cellpadding 1. The extra
// attributes follow them directly, so they must begin with a space, as in " width=\"300\"".
QString openingTag(const QString &attributes)
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"2\" cellpadding=\"1\"") + attributes +
           QStringLiteral(">") + CRLF;
}

// The whole markup of a one-row table is built here; cell is the full td element placed on its own
// line.
QString oneCellTable(const QString &tableAttributes, const QString &cell)
{
    return openingTag(tableAttributes) + QStringLiteral("<tr>") + CRLF + cell + CRLF + QStringLiteral("</tr>") + CRLF +
           QStringLiteral("</table>") + CRLF;
}

// A design with a bit of everything the file holds.
Design richDesign(const QString &picture)
{
    Design design;
    TextStyle fancy;
    fancy.face = QStringLiteral("Courier New");
    fancy.size = 14;
    fancy.color = QColor(0x12, 0x34, 0x56);
    fancy.bold = true;
    fancy.italic = true;
    fancy.underline = true;
    fancy.fill = Qt::yellow;
    // The title text holds <, &, and quotes, so the file must keep markup characters as they are.
    // It is followed by a 32 by 16 picture.
    design.blocks = {Block::of(
        Paragraph{ParagraphStyle::Centered,
                  {Inline::run(QStringLiteral("Title <1> & \"x\""), fancy), Inline::picture(picture, 32, 16)}})};
    Table table = tableFromLayout(QStringLiteral("AAB/CDB/EFG"));
    table.name = QStringLiteral("tbl0");
    // A negative bestWidth is a percentage: the export turns -50 into width="50%", so -33 stands
    // for 33%.
    table.properties.bestWidth = -33;
    table.properties.color = QColor(0xAB, 0xCD, 0xEF);
    table.properties.borderColor = Qt::blue;
    table.properties.borderStyle = BorderStyle::Color;
    table.at(0, 2).valign = VAlign::Bottom;
    table.at(1, 0).fill = Qt::green;
    // Cell (2, 2) gets a second paragraph holding a 5 by 7 picture, so the file must store several
    // paragraphs in one cell.
    table.at(2, 2).paragraphs.append(Paragraph{ParagraphStyle::Normal, {Inline::picture(picture, 5, 7)}});
    design.blocks.append(Block::of(table));
    // An empty Block follows each table, like the paragraph insertTable adds, and tableCounter 2
    // agrees with the two named tables.
    design.blocks.append(Block());
    Table second = Table::grid(1, 2);
    second.name = QStringLiteral("tbl1");
    second.properties.bestWidth = 420;
    design.blocks.append(Block::of(second));
    design.blocks.append(Block());
    design.tableCounter = 2;
    return design;
}

} // namespace

class TestTableDesignFile : public QObject
{
    Q_OBJECT

private slots:
    void exportBody_data();
    void exportBody();
    void exportPage();
    void extractBody_data();
    void extractBody();
    void roundTrip();
    void damagedFiles_data();
    void damagedFiles();
    void truncatedFiles();
    void loadingMessage();
    void tablesAtTheLimits_data();
    void tablesAtTheLimits();
    void tablePastTheCellLimitIsRefused();
};

void TestTableDesignFile::exportBody_data()
{
    // pictures 0 selects absolute picture locations, and any other value makes them relative to
    // base, which is the page's path.
    QTest::addColumn<Design>("design");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    // An empty cell exports as a paragraph holding a non-breaking space, so the cell stays
    // visible.
    const QString empty = QStringLiteral("<td><p>&nbsp;</p></td>");

    Table pixels = Table::grid(1, 1);
    // A positive width is in pixels and a negative one in percent. The grid's own default width
    // writes no width attribute.
    pixels.properties.bestWidth = 300;
    QTest::newRow("pixel width") << tableOnly(pixels) << 1 << QString()
                                 << oneCellTable(QStringLiteral(" width=\"300\""), empty);
    Table percent = Table::grid(1, 1);
    percent.properties.bestWidth = -50;
    QTest::newRow("percent width") << tableOnly(percent) << 1 << QString()
                                   << oneCellTable(QStringLiteral(" width=\"50%\""), empty);
    QTest::newRow("automatic width") << tableOnly(Table::grid(1, 1)) << 1 << QString()
                                     << oneCellTable(QString(), empty);

    // Border width, spacing and padding replace the default 1, 2 and 1. Table, border and cell
    // colours are written as upper-case #RRGGBB values.
    Table colours = Table::grid(1, 1);
    colours.properties.color = QColor(0xFF, 0x80, 0x00);
    colours.properties.borderColor = QColor(0x00, 0x00, 0xFF);
    colours.properties.borderWidth = 3;
    colours.properties.cellHSpacing = 4;
    colours.properties.cellPadding = 5;
    colours.at(0, 0).fill = QColor(0x11, 0x22, 0x33);
    QTest::newRow("colours") << tableOnly(colours) << 1 << QString()
                             << QStringLiteral("<table border=\"3\" cellspacing=\"4\" cellpadding=\"5\" "
                                               "bgcolor=\"#FF8000\" bordercolor=\"#0000FF\">") +
                                    CRLF + QStringLiteral("<tr>") + CRLF +
                                    QStringLiteral("<td bgcolor=\"#112233\"><p>&nbsp;</p></td>") + CRLF +
                                    QStringLiteral("</tr>") + CRLF + QStringLiteral("</table>") + CRLF;

    // In "AAB/CDB", A gets colspan 2 and B rowspan 2. The second row then lists only C and D,
    // because B already covers its last position. Each cell carries its own valign.
    Table spans = tableFromLayout(QStringLiteral("AAB/CDB"));
    spans.at(0, 0).valign = VAlign::Top;
    spans.at(0, 2).valign = VAlign::Middle;
    spans.at(1, 0).valign = VAlign::Bottom;
    QTest::newRow("spans and alignment") << tableOnly(spans) << 1 << QString()
                                         << openingTag(QString()) + QStringLiteral("<tr>") + CRLF +
                                                QStringLiteral("<td colspan=\"2\" valign=\"top\"><p>A</p></td>") +
                                                CRLF +
                                                QStringLiteral("<td rowspan=\"2\" valign=\"middle\"><p>B</p></td>") +
                                                CRLF + QStringLiteral("</tr>") + CRLF + QStringLiteral("<tr>") + CRLF +
                                                QStringLiteral("<td valign=\"bottom\"><p>C</p></td>") + CRLF +
                                                QStringLiteral("<td><p>D</p></td>") + CRLF + QStringLiteral("</tr>") +
                                                CRLF + QStringLiteral("</table>") + CRLF;

    TextStyle styled;
    styled.face = QStringLiteral("Times");
    styled.size = 24;
    styled.color = QColor(0x80, 0, 0);
    styled.bold = true;
    styled.italic = true;
    styled.underline = true;
    TextStyle filled;
    filled.fill = QColor(0xFF, 0xFF, 0);
    // A plain run is written bare. Face, size and colour share one font tag with b, i and u nested
    // inside it, and a fill becomes a span with a background-color style. Size 24 is expected to
    // come out as size "6".
    QTest::newRow("styled runs")
        << tableOnly(oneCell({Inline::run(QStringLiteral("plain ")), Inline::run(QStringLiteral("loud"), styled),
                              Inline::run(QStringLiteral("marked"), filled)}))
        << 1 << QString()
        << oneCellTable(QString(), QStringLiteral("<td><p>plain <font face=\"Times\" size=\"6\" color=\"#800000\">"
                                                  "<b><i><u>loud</u></i></b></font>"
                                                  "<span style=\"background-color: #FFFF00\">marked</span></p></td>"));
    // Markup typed as text is escaped: <, >, & and " become entities, so it shows as written.
    QTest::newRow("typed markup is text")
        << tableOnly(oneCell({Inline::run(QStringLiteral("<b>a & \"b\"</b>"))})) << 1 << QString()
        << oneCellTable(QString(), QStringLiteral("<td><p>&lt;b&gt;a &amp; &quot;b&quot;&lt;/b&gt;</p></td>"));

    Design paragraphs;
    paragraphs.blocks = {Block::of(Paragraph{ParagraphStyle::Centered, {Inline::run(QStringLiteral("mid"))}}), Block(),
                         Block::of(Paragraph{ParagraphStyle::Normal, {Inline::run(QStringLiteral("end"))}}), Block(),
                         Block()};
    // A centred paragraph gets align="center" and an empty Block in the middle gives
    // <p>&nbsp;</p>. The two empty Blocks at the end produce nothing.
    QTest::newRow("paragraphs, the empty ones at the end left out")
        << paragraphs << 1 << QString()
        << QStringLiteral("<p align=\"center\">mid</p>") + CRLF + QStringLiteral("<p>&nbsp;</p>") + CRLF +
               QStringLiteral("<p>end</p>") + CRLF;

    // A table as the designer inserts it: followed by the paragraph kept for writing after it.
    Design inserted;
    // insertTable adds an empty paragraph after the table, and because it is trailing it is
    // dropped, so only the table is exported.
    TableDesigns::insertTable(inserted, 0, Table::grid(1, 1));
    QTest::newRow("inserted table") << inserted << 1 << QString() << oneCellTable(QString(), empty);
    // An empty line the user left between two tables stays.
    Design two;
    // The empty Block between the tables is not trailing, so it exports as <p>&nbsp;</p>. The one
    // after the second table is dropped.
    two.blocks = {Block::of(Table::grid(1, 1)), Block(), Block::of(Table::grid(1, 1)), Block()};
    QTest::newRow("empty line between tables")
        << two << 1 << QString()
        << oneCellTable(QString(), empty) + QStringLiteral("<p>&nbsp;</p>") + CRLF + oneCellTable(QString(), empty);

    const Design picture = tableOnly(oneCell({Inline::picture(QStringLiteral("/site/img/a b.gif"), 40, 30)}));
    QTest::newRow("picture for the preview")
        << picture << 0 << QStringLiteral("/site/page.html")
        << oneCellTable(
               QString(),
               QStringLiteral("<td><p><img src=\"file:///site/img/a%20b.gif\" width=\"40\" height=\"30\"></p></td>"));
    QTest::newRow("picture beside the page")
        << picture << 1 << QStringLiteral("/site/img/page.html")
        << oneCellTable(QString(),
                        QStringLiteral("<td><p><img src=\"a%20b.gif\" width=\"40\" height=\"30\"></p></td>"));
    QTest::newRow("picture below the page")
        << picture << 1 << QStringLiteral("/site/page.html")
        << oneCellTable(QString(),
                        QStringLiteral("<td><p><img src=\"img/a%20b.gif\" width=\"40\" height=\"30\"></p></td>"));
    QTest::newRow("picture of an unsaved page")
        << picture << 1 << QString()
        << oneCellTable(
               QString(),
               QStringLiteral("<td><p><img src=\"file:///site/img/a%20b.gif\" width=\"40\" height=\"30\"></p></td>"));
}

void TestTableDesignFile::exportBody()
{
    QFETCH(Design, design);
    QFETCH(int, pictures);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const QString page =
        ExportTableDesign(design, pictures == 0 ? PictureLocations::Absolute : PictureLocations::RelativeToBase, base);
    // The extracted body begins with the line break written after the body tag, so the expected
    // markup is prefixed with CRLF.
    QCOMPARE(ExtractBody(page), CRLF + expected);
}

void TestTableDesignFile::exportPage()
{
    // An empty design still exports the full page skeleton with the "table test" title and an
    // empty body.
    const QString page = ExportTableDesign(Design(), PictureLocations::RelativeToBase, QString());
    QCOMPARE(page, QStringLiteral("<html>\r\n<head>\r\n<title>table test</title>\r\n</head>\r\n<body>\r\n"
                                  "</body>\r\n</html>\r\n"));
}

void TestTableDesignFile::extractBody_data()
{
    // Body tags match in any letter case, and attributes on the opening tag are skipped. Without
    // an end tag the rest of the page is returned. Without a body tag the text after the html tag
    // is returned, and with neither tag the whole page. Only the first body is taken.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("body") << "<html><body bgcolor=\"#fff\">in</body></html>"
                          << "in";
    QTest::newRow("upper case") << "<HTML><BODY>in</BODY></HTML>"
                                << "in";
    QTest::newRow("mixed case") << "<Html><Body>in</bODY></Html>"
                                << "in";
    QTest::newRow("empty body") << "<html><body></body></html>"
                                << "";
    QTest::newRow("no end tag") << "<html><body><p>rest"
                                << "<p>rest";
    QTest::newRow("no body") << "<html><p>x</p>"
                             << "<p>x</p>";
    QTest::newRow("no tag at all") << "plain"
                                   << "plain";
    QTest::newRow("first body wins") << "<body>a</body><body>b</body>"
                                     << "a";
}

void TestTableDesignFile::extractBody()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(ExtractBody(page), expected);
}

void TestTableDesignFile::roundTrip()
{
    // The picture path need not exist; only its name is stored and exported.
    const QString picture = QDir::tempPath() + QStringLiteral("/pictures/dot.png");
    const Design design = richDesign(picture);
    QVERIFY(design.blocks[1].table.isWhole());
    const QByteArray bytes = TableDesignFile::write(design);
    const TableDesignFile::ReadResult read = TableDesignFile::parse(bytes);
    // The problems are printed on failure so that a broken round trip says what the parser
    // rejected.
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(QLatin1Char(' '))));
    QVERIFY(read.design);
    QCOMPARE(*read.design, design);
    const QString base = QDir::tempPath() + QStringLiteral("/page.html");
    // Exporting both designs to the same base must give the same page, so no picture or style
    // detail is lost in the file.
    QCOMPARE(ExportTableDesign(*read.design, PictureLocations::RelativeToBase, base),
             ExportTableDesign(design, PictureLocations::RelativeToBase, base));
    // Written again, the file is the same.
    QCOMPARE(TableDesignFile::write(*read.design), bytes);
}

void TestTableDesignFile::damagedFiles_data()
{
    // Each row holds the bytes to parse and the expected problems, joined without separators. Each
    // problem ends with ';'.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problems");

    const QByteArray good = TableDesignFile::write(richDesign(QStringLiteral("/p/dot.png")));
    // Most rows start from the JSON of a good file and change one thing, so each row tests a
    // single fault.
    const QJsonObject root = QJsonDocument::fromJson(good).object();
    // The file with one change made to its first table.
    auto withTable = [&root](const std::function<void(QJsonObject &)> &change) {
        QJsonObject r = root;
        QJsonArray blocks = r[QStringLiteral("blocks")].toArray();
        QJsonObject block = blocks[1].toObject();
        QJsonObject table = block[QStringLiteral("table")].toObject();
        change(table);
        block[QStringLiteral("table")] = table;
        blocks[1] = block;
        r[QStringLiteral("blocks")] = blocks;
        return QJsonDocument(r).toJson();
    };
    // This sets one key of one entry in that table's cells array; a null or other value replaces
    // whatever was there.
    auto withCell = [&withTable](int index, const char *key, const QJsonValue &value) {
        return withTable([=](QJsonObject &table) {
            QJsonArray cells = table[QStringLiteral("cells")].toArray();
            QJsonObject cell = cells[index].toObject();
            cell[QLatin1String(key)] = value;
            cells[index] = cell;
            table[QStringLiteral("cells")] = cells;
        });
    };
    // Top-level keys such as version, blocks and tableCounter are replaced here. QJsonValue()
    // stores null.
    auto withRoot = [&root](const char *key, const QJsonValue &value) {
        QJsonObject r = root;
        r[QLatin1String(key)] = value;
        return QJsonDocument(r).toJson();
    };
    const QString foreign = QStringLiteral("not a table designer file;");
    const QString damaged = QStringLiteral("damaged or incomplete file;");
    const QString bounds = QStringLiteral("table size or cell span out of bounds;");

    // Input that is not this designer's JSON object, empty input included, counts as foreign
    // rather than damaged.
    QTest::newRow("empty") << QByteArray() << foreign;
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << foreign;
    QTest::newRow("web page") << QByteArray("<html><body>x</body></html>") << foreign;
    QTest::newRow("other JSON") << QByteArray("{\"format\": \"something else\", \"version\": 1}") << foreign;
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << foreign;
    // A higher version gets its own message instead of being read as damaged.
    QTest::newRow("newer version") << withRoot("version", 2) << QStringLiteral("made by a newer version;");
    QTest::newRow("no version") << withRoot("version", QJsonValue()) << damaged;
    QTest::newRow("no blocks") << withRoot("blocks", QJsonArray()) << damaged;
    QTest::newRow("blocks not a list") << withRoot("blocks", 3) << damaged;
    QTest::newRow("negative counter") << withRoot("tableCounter", -1) << bounds;
    // Larger than any integer type: refused without converting it to one.
    QTest::newRow("counter past every integer") << withRoot("tableCounter", 8.9e91) << bounds;
    // A colSpan of 9 runs past the three columns of the 3x3 table. A zero span, a row index of 7
    // or a cell moved onto another's column are size or span faults, not format faults.
    QTest::newRow("span past the edge") << withCell(0, "colSpan", 9) << bounds;
    QTest::newRow("zero span") << withCell(0, "rowSpan", 0) << bounds;
    QTest::newRow("cell outside") << withCell(1, "row", 7) << bounds;
    QTest::newRow("cells overlap") << withCell(1, "column", 0) << bounds;
    // A span of 1.5 has the wrong kind of value, so it counts as damaged rather than out of
    // bounds.
    QTest::newRow("fractional span") << withCell(0, "colSpan", 1.5) << damaged;
    // Removing one cell leaves a grid position that nothing covers.
    QTest::newRow("gap in the grid") << withTable([](QJsonObject &table) {
        QJsonArray cells = table[QStringLiteral("cells")].toArray();
        cells.removeAt(3);
        table[QStringLiteral("cells")] = cells;
    }) << bounds;
    // 100000000 by 100000000 is 10^16 positions, far above any int, and must still be reported as
    // a bounds fault.
    QTest::newRow("huge grid") << withTable([](QJsonObject &table) {
        table[QStringLiteral("rows")] = 100000000;
        table[QStringLiteral("columns")] = 100000000;
    }) << bounds;
    // Twenty copies of the first cell give more cells than the 3x3 grid has positions.
    QTest::newRow("too many cells") << withTable([](QJsonObject &table) {
        QJsonArray cells = table[QStringLiteral("cells")].toArray();
        for (int n = 0; n < 20; ++n)
            cells.append(cells[0]);
        table[QStringLiteral("cells")] = cells;
    }) << bounds;
    // A colour name such as "red" is not accepted, so the file must hold colours in another form.
    QTest::newRow("bad colour") << withCell(0, "fill", QStringLiteral("red")) << damaged;
    // An unknown valign value is reported with the message for a missing style.
    QTest::newRow("unknown alignment") << withCell(0, "valign", QStringLiteral("sideways"))
                                       << QStringLiteral("text, paragraph or list style is not present;");
    QTest::newRow("no paragraphs") << withCell(0, "paragraphs", QJsonArray()) << damaged;
    // -1000 asks for a width of 1000 percent.
    QTest::newRow("wide percent") << withTable([](QJsonObject &table) { table[QStringLiteral("bestWidth")] = -1000; })
                                  << bounds;

    // Two faults are put into block 0: the picture's width is set to 0 and the paragraph style to
    // "Heading". Both must be reported, the picture problem first, so reading goes on after the
    // first problem.
    QJsonObject r = root;
    QJsonArray blocks = r[QStringLiteral("blocks")].toArray();
    QJsonObject first = blocks[0].toObject();
    QJsonObject paragraph = first[QStringLiteral("paragraph")].toObject();
    QJsonArray items = paragraph[QStringLiteral("items")].toArray();
    QJsonObject picture = items[1].toObject();
    picture[QStringLiteral("width")] = 0;
    items[1] = picture;
    paragraph[QStringLiteral("items")] = items;
    paragraph[QStringLiteral("style")] = QStringLiteral("Heading");
    first[QStringLiteral("paragraph")] = paragraph;
    blocks[0] = first;
    r[QStringLiteral("blocks")] = blocks;
    QTest::newRow("two problems, in order")
        << QJsonDocument(r).toJson()
        << QStringLiteral("unknown picture format;text, paragraph or list style is not present;");
    // One byte past MaxFileSize is refused as a bounds fault, even though the content, all spaces,
    // is not JSON.
    QTest::newRow("too large") << QByteArray(TableDesignFile::MaxFileSize + 1, ' ') << bounds;
}

void TestTableDesignFile::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problems);
    const TableDesignFile::ReadResult read = TableDesignFile::parse(bytes);
    // Whenever there are problems, no design is given back.
    QVERIFY(!read.design);
    QCOMPARE(read.problems.join(QString()), problems);
}

void TestTableDesignFile::truncatedFiles()
{
    const QByteArray good = TableDesignFile::write(richDesign(QStringLiteral("/p/dot.png")));
    QVERIFY(TableDesignFile::parse(good).design);
    // Cut anywhere after the opening, the file is ours but incomplete.
    for (qsizetype length : {good.size() / 4, good.size() / 2, good.size() - 3}) {
        const TableDesignFile::ReadResult read = TableDesignFile::parse(good.left(length));
        QVERIFY(!read.design);
        QCOMPARE(read.problems, QStringList{QStringLiteral("damaged or incomplete file;")});
    }
}

void TestTableDesignFile::loadingMessage()
{
    // With no problems the message is the plain text. Otherwise the problems follow a carriage
    // return in parentheses, joined with no separator.
    QCOMPARE(TableDesignFile::loadingMessage({}), QStringLiteral("Error during loading"));
    QCOMPARE(TableDesignFile::loadingMessage(
                 {QStringLiteral("unknown picture format;"), QStringLiteral("invalid image-list index;")}),
             QStringLiteral("Error during loading\r(unknown picture format;invalid image-list index;)"));
}

void TestTableDesignFile::tablesAtTheLimits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("spacing"); // cell spacing, padding and border width
    QTest::addColumn<QString>("widthAttribute");
    // The rows reach each limit: the most rows with as many columns as the cell bound allows, the
    // reverse, a 100x100 table, and the largest percent and pixel widths. The expected widths are
    // "100%" and "100000". The last row uses the largest value for spacing, padding and border
    // together.
    QTest::newRow("most rows") << TableLimits::MaxRows << TableLimits::MaxCells / TableLimits::MaxRows << 0 << 2
                               << QString();
    QTest::newRow("most columns") << TableLimits::MaxCells / TableLimits::MaxColumns << TableLimits::MaxColumns << 0
                                  << 2 << QString();
    QTest::newRow("most cells, square") << 100 << 100 << -50 << 2 << QStringLiteral(" width=\"50%\"");
    QTest::newRow("widest in percent") << 2 << 2 << -TableLimits::MaxPercent << 2 << QStringLiteral(" width=\"100%\"");
    QTest::newRow("widest in pixels") << 2 << 2 << TableLimits::MaxPixels << 2 << QStringLiteral(" width=\"100000\"");
    QTest::newRow("widest spacing, padding and border") << 2 << 2 << 0 << TableLimits::MaxSpacing << QString();
}

void TestTableDesignFile::tablesAtTheLimits()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(int, spacing);
    QFETCH(QString, widthAttribute);
    Table table = Table::grid(rows, columns);
    // Checking the size proves Table::grid accepted these sizes instead of returning an empty
    // table.
    QCOMPARE(table.rowCount(), rows);
    QCOMPARE(table.columnCount(), columns);
    table.properties.bestWidth = width;
    table.properties.cellHSpacing = table.properties.cellVSpacing = spacing;
    table.properties.cellPadding = spacing;
    table.properties.borderWidth = spacing;
    Design design;
    // insertTable also names the table and adds the paragraph after it, so the compared design is
    // the full one a user would save.
    insertTable(design, 0, table);

    // Saved and opened again, the design is the same.
    const QByteArray bytes = TableDesignFile::write(design);
    // The largest allowed table must fit in MaxFileSize, otherwise parse would refuse a file that
    // write made.
    QVERIFY(bytes.size() <= TableDesignFile::MaxFileSize);
    const TableDesignFile::ReadResult read = TableDesignFile::parse(bytes);
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(QLatin1Char(' '))));
    QVERIFY(read.design);
    QCOMPARE(*read.design, design);

    // The markup inserted holds the whole table.
    const QString body = ExtractBody(ExportTableDesign(*read.design, PictureLocations::RelativeToBase, QString()));
    const QString number = QString::number(spacing);
    // The one spacing value shows up as border, cellspacing and cellpadding, followed by the width
    // attribute if there is one.
    QVERIFY(body.startsWith(CRLF + QStringLiteral("<table border=\"") + number + QStringLiteral("\" cellspacing=\"") +
                            number + QStringLiteral("\" cellpadding=\"") + number + QLatin1Char('"') + widthAttribute +
                            QLatin1Char('>')));
    // A fresh grid exports every cell as a bare <td>, so the counts must equal the number of rows
    // and of grid positions.
    QCOMPARE(body.count(QStringLiteral("<tr>")), rows);
    QCOMPARE(body.count(QStringLiteral("<td>")), rows * columns);
    QVERIFY(body.endsWith(QStringLiteral("</table>") + CRLF));
}

void TestTableDesignFile::tablePastTheCellLimitIsRefused()
{
    // One row more than a full table: neither made nor read.
    const int rows = TableLimits::MaxCells / 100 + 1;
    // Table::grid refuses the size and gives an empty table.
    QVERIFY(Table::grid(rows, 100).cells.isEmpty());
    Table table;
    // A table built by hand still passes isWhole, so the cell bound is enforced when the file is
    // read back.
    table.cells = QList<QList<Cell>>(rows, QList<Cell>(100));
    QVERIFY(table.isWhole());
    const TableDesignFile::ReadResult read = TableDesignFile::parse(TableDesignFile::write(tableOnly(table)));
    QVERIFY(!read.design);
    QCOMPARE(read.problems, QStringList{QStringLiteral("table size or cell span out of bounds;")});
}

TESSALINE_TEST_MAIN(TestTableDesignFile, QCoreApplication)
#include "tst_tabledesignfile.moc"
