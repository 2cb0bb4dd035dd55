// Reading and writing a page's title, body colours and background picture as plain text,
// the preview page, and the colour-scheme files.

#include "TestSupport.h"

#include "sitetools/DocPropText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using DocProps::BodyColors;
using DocProps::PageEdit;
using DocProps::PageProps;

// Registers BodyColors with Qt's meta-type system so the data tables can hold it in a column and
// QTEST can fetch and compare it.
Q_DECLARE_METATYPE(BodyColors)

namespace
{

// Fills the four fields in the order background, text, link, visited, which is the same order as
// the B, T, L, V letters used by the write tests.
BodyColors colors(ColorValue background, ColorValue text, ColorValue link, ColorValue visited)
{
    BodyColors c;
    c.background = background;
    c.text = text;
    c.link = link;
    c.visited = visited;
    return c;
}

// The visited-link colour the rows expect when a body tag gives no usable vlink. Together with
// white, black and blue, it makes up the "five" string that a default edit writes.
const ColorValue Fuchsia = RGBToColor(255, 0, 255);

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison in the test rather than an error here.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reports success only when the open succeeds and every byte is written, so a short write counts
// as a failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class TestDocProps : public QObject
{
    Q_OBJECT

private slots:
    void readPage_data();
    void readPage();
    void markupColors_data();
    void markupColors();
    void writePage_data();
    void writePage();
    void writeReportsMissingBody();
    void titleHoldingTheBodyTagIsRefused();
    void unchangedValuesReadBackTheSame();
    void previewPage();

    void schemeFileNames_data();
    void schemeFileNames();
    void schemeRoundTrip();
    void shortAndMissingSchemeFiles();
    void schemeListing();
};

// ---- reading ---------------------------------------------------------------------------------

void TestDocProps::readPage_data()
{
    // hasTitle and hasBody tell an absent element apart from one that is present but empty or
    // without attributes.
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("hasTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasBody");
    QTest::addColumn<BodyColors>("colors");
    QTest::addColumn<QString>("background");

    // A default BodyColors is what a body tag without colour attributes reads as, and also what
    // reading gives when there is no body tag.
    const BodyColors defaults;
    QTest::newRow("empty text") << QString() << false << QString() << false << defaults << QString();
    QTest::newRow("head and body without attributes")
        << QStringLiteral("<html><head><title>Home</title></head><body>x</body></html>") << true
        << QStringLiteral("Home") << true << defaults << QString();
    // Names match in any letter case, and values may be in double quotes, single quotes or none.
    QTest::newRow("mixed case names")
        << QStringLiteral("<HTML><Head><TITLE>Big</Title></head><BODY BGColor=\"#000080\" TEXT=\"#FFFF00\" "
                          "Link=#00FF00 VLINK='#FF0000' BackGround=\"tiles/bg.gif\"></body>")
        << true << QStringLiteral("Big") << true
        << colors(RGBToColor(0, 0, 0x80), RGBToColor(255, 255, 0), RGBToColor(0, 255, 0), RGBToColor(255, 0, 0))
        << QStringLiteral("tiles/bg.gif");
    // Only text is given, so the other three fields come back as their defaults: white, blue and
    // fuchsia.
    QTest::newRow("no title, body only") << QStringLiteral("<body text=\"#102030\">") << false << QString() << true
                                         << colors(ColorValues::White, RGBToColor(0x10, 0x20, 0x30), ColorValues::Blue,
                                                   Fuchsia)
                                         << QString();
    // Tags inside the title are dropped and the CR LF is removed with no blank left in its place.
    // Character references are decoded, so "Fish &amp;" followed by the line break and "Chips"
    // reads as "Fish &Chips".
    QTest::newRow("title over lines with markup and references")
        << QStringLiteral("<title>Fish &amp;\r\n<b>Chips</b> &#169; &lt;1&gt;</title><body>") << true
        << QStringLiteral("Fish &Chips \u00A9 <1>") << true << defaults << QString();
    // An unclosed title swallows the rest of the text, so the body tag after it is not read
    // either.
    QTest::newRow("title without its end tag is no title") << QStringLiteral("<title>Open\n<body bgcolor=\"#FFFFFF\">")
                                                           << false << QString() << false << defaults << QString();
    // Only an attribute named exactly "background" gives the picture; a style property or a longer
    // name that contains the word does not.
    QTest::newRow("style mentioning background is not the picture")
        << QStringLiteral("<body style=\"background: url(x.gif)\" data-background=\"y.gif\">") << false << QString()
        << true << defaults << QString();
    // Everything between "<!--" and "-->" is skipped, so only the second title and body tag are
    // read.
    QTest::newRow("tags inside a comment are not read")
        << QStringLiteral("<!-- <title>Old</title><body bgcolor=\"#000000\"> --><title>New</title><body>") << true
        << QStringLiteral("New") << true << defaults << QString();
    // Only the first body tag is read. Its missing attributes keep the defaults: black text, blue
    // links and fuchsia visited links.
    QTest::newRow("the first body tag counts")
        << QStringLiteral("<body bgcolor=\"#FF0000\"><body bgcolor=\"#00FF00\">") << false << QString() << true
        << colors(RGBToColor(255, 0, 0), ColorValues::Black, ColorValues::Blue, Fuchsia) << QString();
    // An empty value reads as black. Names and three-digit short forms are understood. An
    // unreadable vlink keeps the default fuchsia.
    QTest::newRow("empty colour reads black, name and short form read")
        << QStringLiteral("<body bgcolor=\"\" text=\"white\" link=\"#0F0\" vlink=\"nonsense\">") << false << QString()
        << true << colors(ColorValues::Black, ColorValues::White, RGBToColor(0, 255, 0), Fuchsia) << QString();
    // The picture's path has its character references decoded, so "&amp;" becomes "&".
    QTest::newRow("background with an escaped ampersand")
        << QStringLiteral("<body background=\"a&amp;b.gif\">") << false << QString() << true << defaults
        << QStringLiteral("a&b.gif");
    // Titles decode every reference, as browsers show them; a URL's "&copy=2" is no reference.
    QTest::newRow("named references in the title and a query in the picture")
        << QStringLiteral("<title>Caf&eacute; &copy 2026 &ndash; &#x41;&nosuch;</title>"
                          "<body background=\"a.gif?x=1&copy=2&amp;y=&lt;\">")
        << true << QStringLiteral("Caf\u00e9 \u00a9 2026 \u2013 A&nosuch;") << true << defaults
        << QStringLiteral("a.gif?x=1&copy=2&y=<");
}

// QTEST compares each value with the column of the same name in the current row.
void TestDocProps::readPage()
{
    QFETCH(QString, page);
    const PageProps props = DocProps::ReadPageProps(page);
    QTEST(props.hasTitle, "hasTitle");
    QTEST(props.title, "title");
    QTEST(props.hasBody, "hasBody");
    QTEST(props.colors, "colors");
    QTEST(props.background, "background");
}

void TestDocProps::markupColors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<ColorValue>("color");

    QTest::newRow("six digits") << QStringLiteral("#FF8000") << true << RGBToColor(255, 128, 0);
    QTest::newRow("without hash, lower case") << QStringLiteral("ff8000") << true << RGBToColor(255, 128, 0);
    // With only two digits, they fill red and green and blue come out as zero.
    QTest::newRow("two digits are red") << QStringLiteral("#80") << true << RGBToColor(128, 0, 0);
    QTest::newRow("empty is black") << QString() << true << ColorValues::Black;
    QTest::newRow("short form") << QStringLiteral("#00F") << true << RGBToColor(0, 0, 255);
    QTest::newRow("colour name") << QStringLiteral("Navy") << true << RGBToColor(0, 0, 128);
    // On failure the colour is left untouched, so the row expects back the same value the test
    // seeds.
    QTest::newRow("not a colour") << QStringLiteral("bright") << false << ColorValue(12345);
}

void TestDocProps::markupColors()
{
    QFETCH(QString, text);
    // A sentinel value, so the test can tell whether ReadMarkupColor wrote to the colour or left
    // it alone.
    ColorValue color = 12345;
    QTEST(DocProps::ReadMarkupColor(text, color), "ok");
    QTEST(color, "color");
}

// ---- writing ---------------------------------------------------------------------------------

void TestDocProps::writePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("set"); // B, T, L, V: the colours; P: the picture
    QTest::addColumn<QString>("expected");

    // What a default PageEdit writes when all five fields are set: background colour, text, link,
    // visited link and picture, in that order.
    const QString five =
        QStringLiteral("bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" vlink=\"#FF00FF\" background=\"\"");

    // The tag name is written in lower case and the attributes are appended in the order of
    // "five". Everything outside the body tag, including the CR LF and the upper-case closing tag,
    // is kept.
    QTest::newRow("bare body tag gets the five attributes")
        << QStringLiteral("<html><head><title>A</title></head>\r\n<BODY>\r\nx</BODY></html>") << QStringLiteral("A")
        << QString() << QStringLiteral("BTLVP")
        << QStringLiteral("<html><head><title>A</title></head>\r\n<body ") + five +
               QStringLiteral(">\r\nx</BODY></html>");
    // The whole title element is rewritten with lower-case tags and an escaped text, while the
    // HEAD tags around it are kept.
    QTest::newRow("new title replaces the element, escaped")
        << QStringLiteral("<HEAD><TITLE>Old</TITLE></HEAD><body>") << QStringLiteral("Fish & <Chips>") << QString()
        << QStringLiteral("BTLVP")
        << QStringLiteral("<HEAD><title>Fish &amp; &lt;Chips&gt;</title></HEAD><body ") + five + QStringLiteral(">");
    // A page without a title element does not gain one; only the body tag changes.
    QTest::newRow("page without title stays without")
        << QStringLiteral("<html><body>") << QStringLiteral("Ignored") << QString() << QStringLiteral("BTLVP")
        << QStringLiteral("<html><body ") + five + QStringLiteral(">");
    // BGCOLOR and Text are replaced where they stand, with lower-case names and double quotes, and
    // the CR LF between them becomes one blank. Unrelated attributes, including the single-quoted
    // value and the bare "checked", are copied verbatim. The missing fields follow at the end.
    QTest::newRow("existing attributes replaced in place, others kept as written")
        << QStringLiteral("<body onload='go(\"x y\")' BGCOLOR=red\r\n  Text=\"#123456\" class=main checked>")
        << QString() << QString() << QStringLiteral("BTLVP")
        << QStringLiteral("<body onload='go(\"x y\")' bgcolor=\"#FFFFFF\" text=\"#000000\" class=main checked "
                          "link=\"#0000FF\" vlink=\"#FF00FF\" background=\"\">");
    // style and textsize only contain the words background and text, so they are kept and all five
    // fields are appended.
    QTest::newRow("whole names only") << QStringLiteral("<body style=\"background:red\" textsize=\"2\">") << QString()
                                      << QString() << QStringLiteral("BTLVP")
                                      << QStringLiteral("<body style=\"background:red\" textsize=\"2\" ") + five +
                                             QStringLiteral(">");
    // The existing picture is replaced in its place, and the four colours follow it. The quote and
    // the ampersand are written as references.
    QTest::newRow("background value escaped")
        << QStringLiteral("<body background=\"old.gif\">") << QString() << QStringLiteral("a\"b&c.gif")
        << QStringLiteral("BTLVP")
        << QStringLiteral("<body background=\"a&quot;b&amp;c.gif\" bgcolor=\"#FFFFFF\" text=\"#000000\" "
                          "link=\"#0000FF\" vlink=\"#FF00FF\">");
    // Every body tag whose text equals the first one is rewritten. The one with different text is
    // left alone.
    QTest::newRow("two identical body tags both replaced, a different one kept")
        << QStringLiteral("<body>1<body>2<body id=\"x\">") << QString() << QString() << QStringLiteral("BTLVP")
        << QStringLiteral("<body ") + five + QStringLiteral(">1<body ") + five + QStringLiteral(">2<body id=\"x\">");
    QTest::newRow("body tag in a comment is not touched")
        << QStringLiteral("<!--<body>--><body>") << QString() << QString() << QStringLiteral("BTLVP")
        << QStringLiteral("<!--<body>--><body ") + five + QStringLiteral(">");
    // Only the field whose letter is in "set" is written; the others are neither added nor
    // changed.
    QTest::newRow("only the background colour set")
        << QStringLiteral("<html><body class=\"main\">x</body>") << QString() << QString() << QStringLiteral("B")
        << QStringLiteral("<html><body class=\"main\" bgcolor=\"#FFFFFF\">x</body>");
    // text is rewritten, while BGCOLOR=red and the picture keep their original spelling and
    // quoting.
    QTest::newRow("attributes left alone stay as the page wrote them")
        << QStringLiteral("<body BGCOLOR=red text=navy background=\"x.gif\">") << QString() << QString()
        << QStringLiteral("T") << QStringLiteral("<body BGCOLOR=red text=\"#000000\" background=\"x.gif\">");
    // With no field set, the body tag keeps even its double blanks, but the title is still
    // replaced.
    QTest::newRow("nothing set leaves the body tag alone")
        << QStringLiteral("<title>A</title><BODY  class=a >") << QStringLiteral("B") << QString() << QString()
        << QStringLiteral("<title>B</title><BODY  class=a >");
    QTest::newRow("picture set on a page without one")
        << QStringLiteral("<body>") << QString() << QStringLiteral("a.gif") << QStringLiteral("P")
        << QStringLiteral("<body background=\"a.gif\">");
    // "onload=" right before ">" has an empty value; kept bare, the attribute written
    // after it would read as its value.
    QTest::newRow("empty unquoted value before the end gets its quotes")
        << QStringLiteral("<body onload=>") << QString() << QString() << QStringLiteral("B")
        << QStringLiteral("<body onload=\"\" bgcolor=\"#FFFFFF\">");
    // "nowrap/=" is a bare "nowrap" and an attribute named "=\"x": kept apart by a space
    // alone, "=\"x text=" would be nowrap's value and the text colour would be lost.
    QTest::newRow("name starting with = stays apart from the bare name before it")
        << QStringLiteral("<body nowrap/=\"x text=navy>") << QString() << QString() << QStringLiteral("T")
        << QStringLiteral("<body nowrap /=\"x text=\"#000000\">");
}

// Each row's letters turn into flags in edit.set. WritePageProps's output is compared with
// "expected", and the body tag must be found.
void TestDocProps::writePage()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, background);
    QFETCH(QString, set);
    PageEdit edit;
    edit.title = title;
    edit.background = background;
    // The letter at position n switches field n, so this order must match the field order behind
    // edit.set.
    const QString letters = QStringLiteral("BTLVP");
    for (int n = 0; n < DocProps::BodyFieldCount; ++n)
        edit.set[n] = set.contains(letters.at(n));
    bool bodyFound = false;
    QTEST(DocProps::WritePageProps(page, edit, &bodyFound), "expected");
    // Every row contains a complete body tag outside any comment, so the flag must come back true.
    QVERIFY(bodyFound);
}

void TestDocProps::writeReportsMissingBody()
{
    // Only the title is given and no field is set, so any change to the body would come from
    // WritePageProps itself.
    PageEdit edit;
    edit.title = QStringLiteral("New");
    // Starts as true so the check below proves WritePageProps cleared the flag rather than leaving
    // it as it was.
    bool bodyFound = true;
    QCOMPARE(DocProps::WritePageProps(QStringLiteral("<title>Old</title><p>text"), edit, &bodyFound),
             QStringLiteral("<title>New</title><p>text"));
    QVERIFY(!bodyFound);
    // A body tag cut off by the end of the text is not replaced either.
    QCOMPARE(DocProps::WritePageProps(QStringLiteral("<body bgcolor=red"), edit, &bodyFound),
             QStringLiteral("<body bgcolor=red"));
    QVERIFY(!bodyFound);
}

// "<title/>" opens a title element that the body tag then sits in: its edit and the body
// tag's would overlap, so the page is left exactly as it was.
void TestDocProps::titleHoldingTheBodyTagIsRefused()
{
    const QString page = QStringLiteral("<title/><body></title><style>");
    PageEdit edit;
    edit.title = QStringLiteral("New");
    // Field 0 is the background colour, the B letter in writePage.
    edit.set[0] = true;
    // The plan tells where the edits would go without building the text: whether a body tag was
    // found and whether the title edit and the body edit overlap.
    const DocProps::PagePlan plan = DocProps::PlanWritePageProps(page, edit);
    QVERIFY(plan.bodyFound);
    QVERIFY(plan.overlapping);
    // When they overlap, neither edit is made and the text comes back unchanged.
    QCOMPARE(DocProps::WritePageProps(page, edit), page);
    // A title elsewhere is still written.
    QVERIFY(!DocProps::PlanWritePageProps(QStringLiteral("<title/>x</title><body>"), edit).overlapping);
}

void TestDocProps::unchangedValuesReadBackTheSame()
{
    // What is written reads back as the values written, and writing the read values
    // again changes nothing.
    const QString page = QStringLiteral("<html><head><title>T &amp; C &#169;</title></head>\r\n"
                                        "<body class=\"c\" background=\"a&amp;b.gif\">text</body></html>");
    PageEdit edit;
    edit.title = QStringLiteral("Caf\u00E9 & \"bar\"");
    // Each channel of each colour differs, so mixing up fields or channels on the way back would
    // show.
    edit.colors = colors(RGBToColor(1, 2, 3), RGBToColor(4, 5, 6), RGBToColor(7, 8, 9), RGBToColor(10, 11, 12));
    // A blank and an ampersand, which must be escaped on writing and decoded on reading.
    edit.background = QStringLiteral("img/a b&c.gif");
    // All five flags are on, so every field is written.
    edit.set = {true, true, true, true, true};
    const QString written = DocProps::WritePageProps(page, edit);
    const PageProps props = DocProps::ReadPageProps(written);
    QCOMPARE(props.title, edit.title);
    QCOMPARE(props.colors, edit.colors);
    QCOMPARE(props.background, edit.background);

    // Built from the read values in the order title, colours, picture. Writing the page again must
    // give text identical to what it already is.
    const PageEdit again{props.title, props.colors, props.background};
    QCOMPARE(DocProps::WritePageProps(written, again), written);

    // An unchanged title keeps the way it was written (references included).
    const PageProps original = DocProps::ReadPageProps(page);
    // The title is compared after decoding. Since "T & C ©" equals what was read, the element is
    // left with its original references instead of being rewritten.
    const QString rewritten =
        DocProps::WritePageProps(page, PageEdit{original.title, original.colors, original.background});
    QVERIFY(rewritten.contains(QStringLiteral("<title>T &amp; C &#169;</title>")));
}

void TestDocProps::previewPage()
{
    // The title and picture are escaped. Colours are written as upper-case #RRGGBB, and the link
    // and visited sample lines use the link and visited colours.
    const QString html = DocProps::PreviewPage(
        QStringLiteral("A<B"), colors(RGBToColor(0, 0, 0x80), ColorValues::White, RGBToColor(255, 255, 0), Fuchsia),
        QStringLiteral("file:///tmp/x\".gif"));
    QCOMPARE(html, QStringLiteral("<html><head>\r\n  <title>A&lt;B</title>\r\n</head>\r\n<body bgcolor=\"#000080\" "
                                  "text=\"#FFFFFF\" link=\"#FFFF00\" vlink=\"#FF00FF\" "
                                  "background=\"file:///tmp/x&quot;.gif\">\r\n\r\nPage Text will look like this!"
                                  "<BR><BR><font color=\"#FFFF00\"><u>Links will look like this!</u></font><BR>"
                                  "<font color=\"#FF00FF\"><U>Visited Links will look like this!</U></font><BR><BR>"
                                  "</body>\r\n</html>\r\n\r\n"));
}

// ---- colour schemes -------------------------------------------------------------------------

void TestDocProps::schemeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    // The folder is joined as given, then ".tcs" is added.
    QTest::newRow("plain") << QStringLiteral("Ocean") << QStringLiteral("/prog/Ocean.tcs");
    // Only the colon is removed, so the blank after it stays in the file name.
    QTest::newRow("colon removed") << QStringLiteral("Dusk: warm") << QStringLiteral("/prog/Dusk warm.tcs");
    QTest::newRow("every forbidden character removed")
        << QStringLiteral("a\"b/c\\d:e*f?g<h>i|j") << QStringLiteral("/prog/abcdefghij.tcs");
    // When nothing is left after removal, the result is an empty string rather than a path.
    QTest::newRow("nothing left") << QStringLiteral("/:*?") << QString();
}

void TestDocProps::schemeFileNames()
{
    QFETCH(QString, name);
    // The folder passed in already ends in a slash, which is why the expected paths show a single
    // one.
    QTEST(DocProps::SchemeFileName(QStringLiteral("/prog/"), name), "file");
}

void TestDocProps::schemeRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Night.tcs"));
    const BodyColors written = colors(RGBToColor(0x11, 0x22, 0x33), RGBToColor(0xAA, 0xBB, 0xCC),
                                      RGBToColor(0, 0, 0xFF), RGBToColor(0x80, 0, 0x80));
    QString error;
    // On failure, QVERIFY2 prints the message WriteSchemeFile put into error.
    QVERIFY2(DocProps::WriteSchemeFile(file, written, &error), qPrintable(error));
    // Four little-endian colours, red in the low byte.
    QCOMPARE(readBytes(file), QByteArray::fromHex("11223300aabbcc000000ff0080008000"));
    BodyColors read;
    QVERIFY(DocProps::ReadSchemeFile(file, read));
    QCOMPARE(read, written);

    // Overwritten whole.
    QVERIFY(DocProps::WriteSchemeFile(file, BodyColors()));
    // The file is replaced, not appended to, so exactly sixteen bytes remain after the second
    // write.
    QCOMPARE(readBytes(file).size(), 16);
    QVERIFY(DocProps::ReadSchemeFile(file, read));
    QCOMPARE(read, BodyColors());

    // A folder that does not exist cannot be written.
    QVERIFY(!DocProps::WriteSchemeFile(dir.filePath(QStringLiteral("no/such/x.tcs")), written, &error));
    QVERIFY(!error.isEmpty());
}

void TestDocProps::shortAndMissingSchemeFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Four distinct values, so it is clear which fields a read changed.
    const BodyColors start = colors(1, 2, 3, 4);

    // Six bytes: one whole colour; the broken second one and the rest stay as they were.
    const QString shortFile = dir.filePath(QStringLiteral("short.tcs"));
    QVERIFY(writeBytes(shortFile, QByteArray::fromHex("ff0000007777")));
    BodyColors read = start;
    QVERIFY(DocProps::ReadSchemeFile(shortFile, read));
    QCOMPARE(read, colors(0xFF, 2, 3, 4));

    // Bytes beyond the sixteenth are ignored.
    const QString longFile = dir.filePath(QStringLiteral("long.tcs"));
    // The first sixteen bytes hold 1, 2, 3, 4 as four-byte values; the five extra bytes are not
    // read.
    QVERIFY(writeBytes(longFile, QByteArray::fromHex("010000000200000003000000040000009999999999")));
    read = BodyColors();
    QVERIFY(DocProps::ReadSchemeFile(longFile, read));
    QCOMPARE(read, start);

    const QString empty = dir.filePath(QStringLiteral("empty.tcs"));
    // An empty file still reads successfully but changes none of the four fields.
    QVERIFY(writeBytes(empty, QByteArray()));
    read = start;
    QVERIFY(DocProps::ReadSchemeFile(empty, read));
    QCOMPARE(read, start);

    read = start;
    // A missing file makes ReadSchemeFile return false and leaves the colours as they were.
    QVERIFY(!DocProps::ReadSchemeFile(dir.filePath(QStringLiteral("gone.tcs")), read));
    QCOMPARE(read, start);
}

void TestDocProps::schemeListing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Even an empty folder lists the "(Default)" entry.
    QCOMPARE(DocProps::SchemeNames(dir.path()), QStringList{QStringLiteral("(Default)")});
    // The names include an upper-case extension and a file that is not a scheme.
    for (const char *name : {"Ocean.tcs", "Dusk warm.tcs", "notes.txt", "Forest.TCS"})
        QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(name)), QByteArray(16, '\0')));
    // A folder whose name ends in .tcs, which must not be listed as a scheme.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.tcs")));
    // "(Default)" comes first, then the scheme names in name order without their extension. The
    // extension matches in any case, and the .txt file and the folder are left out.
    QCOMPARE(DocProps::SchemeNames(dir.path()), (QStringList{QStringLiteral("(Default)"), QStringLiteral("Dusk warm"),
                                                             QStringLiteral("Forest"), QStringLiteral("Ocean")}));
}

TESSALINE_TEST_MAIN(TestDocProps, QCoreApplication)

#include "tst_docprops.moc"
