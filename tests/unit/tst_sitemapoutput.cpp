/*
 * Tests the site-map writer. Node lists built by the folder and page helpers, each with a level
 * for its depth, are passed with SiteMapPageOptions to GenerateSiteMapHtml, and the markup is
 * compared exactly or counted. The checks cover nesting balance, option switches, HTML escaping of
 * names and link targets, colour text, the body tag and the full page. Insertion between sitemap
 * comment markers is checked on text and on a file, including its code page and line breaks.
 * Copying the map pictures beside a target must leave an existing picture untouched.
 */
#include "sitetools/SiteMapOutput.h"

#include "HtmlListChecks.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace
{

// A folder node at the given depth, 0 being the root. With no URL, the folder is written as bold
// text without a link, as paragraphExact shows for 'docs'.
SiteMapNode folder(int level, const QString &text, const QString &url = QString())
{
    SiteMapNode n;
    n.level = level;
    n.picture = SiteMapPicture::Folder;
    n.data.IsFolder = true;
    n.data.LinkText = text;
    n.data.LinkURL = url;
    return n;
}

// A page node. Setting image marks a picture file, which is drawn with smimg.gif instead of
// smfile.gif when pictures are on.
SiteMapNode page(int level, const QString &text, const QString &url, bool image = false)
{
    SiteMapNode n;
    n.level = level;
    n.picture = image ? SiteMapPicture::Image : SiteMapPicture::File;
    n.data.LinkText = text;
    n.data.LinkURL = url;
    return n;
}

} // namespace

class TestSiteMapOutput : public QObject
{
    Q_OBJECT

private slots:
    void listExact();
    void paragraphExact();
    void structure_data();
    void structure();
    void options_data();
    void options();
    void escaping();
    void typedUrls_data();
    void typedUrls();
    void colors_data();
    void colors();
    void bodyTagAndPage();
    void insertIntoText_data();
    void insertIntoText();
    void insertIntoFile();
    void picturesNeverOverwritten();
};

// Default options already turn pictures and class attributes on, since both appear here without
// being set. Every line starts with CR LF, and each nesting step indents two spaces: the root item
// sits at 2, its inner list at 4 and its pages at 6. The folder's item stays open around its inner
// list, and a page gets two no-break spaces before its picture.
void TestSiteMapOutput::listExact()
{
    SiteMapPageOptions o;
    o.format = mfmtList;
    const QList<SiteMapNode> nodes{folder(0, "Home", "index.html"), page(1, "Welcome", "index.html"),
                                   page(1, "About", "about.html")};
    // The false third argument leaves out the style block, which options() finds at the start of
    // the output when that argument is true.
    QCOMPARE(GenerateSiteMapHtml(nodes, o, false),
             QString("\r\n<ul style=\"list-style-type: none\">"
                     "\r\n  <li><img src=\"smfolder.gif\" alt=\"\">&nbsp;<b class=\"mapsection\"><a "
                     "href=\"index.html\">Home</a></b>"
                     "\r\n    <ul style=\"list-style-type: none\">"
                     "\r\n      <li>&nbsp;&nbsp;<img src=\"smfile.gif\" alt=\"\">&nbsp;<a href=\"index.html\" "
                     "class=\"mapitem\">Welcome</a></li>"
                     "\r\n      <li>&nbsp;&nbsp;<img src=\"smfile.gif\" alt=\"\">&nbsp;<a href=\"about.html\" "
                     "class=\"mapitem\">About</a></li>"
                     "\r\n    </ul>"
                     "\r\n  </li>"
                     "\r\n</ul>"));
}

// Paragraph format is flat: every folder, whatever its level, opens its own paragraph with its
// name in bold and a <br>, and pages are indented two spaces under it. A page followed by a folder
// ends without <br>, while the map's last page keeps one before the closing </p>.
void TestSiteMapOutput::paragraphExact()
{
    SiteMapPageOptions o;
    o.format = mfmtParagraph;
    o.addImages = false;
    o.classAttribs = false;
    const QList<SiteMapNode> nodes{folder(0, "Home", "index.html"), page(1, "A", "a.html"), folder(1, "docs"),
                                   page(2, "B", "docs/b.html")};
    QCOMPARE(GenerateSiteMapHtml(nodes, o, false), QString("\r\n<p><b><a href=\"index.html\">Home</a></b><br>"
                                                           "\r\n  <a href=\"a.html\">A</a>"
                                                           "\r\n</p>"
                                                           "\r\n<p><b>docs</b><br>"
                                                           "\r\n  <a href=\"docs/b.html\">B</a><br>"
                                                           "\r\n</p>"));
}

// The lists column counts '<ul ' tags: the outer list plus one for each folder that has something
// under it. 'nested and back up' has the outer list and those of Home, x, y and z, so 5. A folder
// left empty gets no list of its own, and even no nodes at all still give the outer list.
void TestSiteMapOutput::structure_data()
{
    QTest::addColumn<QList<SiteMapNode>>("nodes");
    QTest::addColumn<int>("lists");

    QTest::newRow("root and pages") << QList<SiteMapNode>{folder(0, "Home"), page(1, "a", "a.html"),
                                                          page(1, "b", "b.html")}
                                    << 2;
    QTest::newRow("nested and back up") << QList<SiteMapNode>{folder(0, "Home"),
                                                              page(1, "a", "a.html"),
                                                              folder(1, "x"),
                                                              folder(2, "y"),
                                                              page(3, "deep", "x/y/deep.html"),
                                                              folder(1, "z"),
                                                              page(2, "zz", "z/zz.html")}
                                        << 5;
    QTest::newRow("emptied folder beside another")
        << QList<SiteMapNode>{folder(0, "Home"), folder(1, "empty"), folder(1, "full"), page(2, "f", "full/f.html")}
        << 3;
    QTest::newRow("emptied last folder") << QList<SiteMapNode>{folder(0, "Home"), page(1, "a", "a.html"),
                                                               folder(1, "gone")}
                                         << 2;
    QTest::newRow("only the root") << QList<SiteMapNode>{folder(0, "Home")} << 1;
    QTest::newRow("nothing") << QList<SiteMapNode>{} << 1;
    // Pages at level 0, with no root folder, sit directly in the outer list, which stays the only
    // one.
    QTest::newRow("root deleted, pages left")
        << QList<SiteMapNode>{page(0, "a", "a.html"), page(0, "b", "b.html")} << 1;
}

// Every row is written with and without pictures, with the style block, and listProblems must
// report nothing each time; no <dt> may appear. The paragraph form is only checked for having as
// many <p> as </p>.
void TestSiteMapOutput::structure()
{
    QFETCH(QList<SiteMapNode>, nodes);
    QFETCH(int, lists);
    SiteMapPageOptions o;
    o.format = mfmtList;
    for (bool images : {false, true}) {
        o.addImages = images;
        const QString html = GenerateSiteMapHtml(nodes, o, true);
        QCOMPARE(listProblems(html), QString());
        QCOMPARE(int(html.count("<ul ")), lists);
        QVERIFY(!html.contains("<dt>"));
    }
    o.format = mfmtParagraph;
    const QString paragraphs = GenerateSiteMapHtml(nodes, o, false);
    QCOMPARE(paragraphs.count("<p>"), paragraphs.count("</p>"));
}

// Four option mixes are made for each of the two formats, so each row name carries its format to
// keep names apart.
void TestSiteMapOutput::options_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("classAttribs");
    QTest::addColumn<bool>("addImages");
    QTest::addColumn<bool>("noFolderImages");
    QTest::addColumn<bool>("noFolderLinks");
    for (int format : {int(mfmtList), int(mfmtParagraph)}) {
        const QString f = format == mfmtList ? "list" : "paragraph";
        QTest::newRow(qPrintable(f + ", all on")) << format << true << true << false << false;
        QTest::newRow(qPrintable(f + ", plain")) << format << false << false << false << false;
        QTest::newRow(qPrintable(f + ", no folder pictures")) << format << true << true << true << false;
        QTest::newRow(qPrintable(f + ", unlinked folders")) << format << false << true << false << true;
    }
}

// The five nodes are two folders, two plain pages and one picture. With class attributes on, three
// mapitem classes appear, one per non-folder. With pictures on, smfolder.gif appears twice unless
// folder pictures are off, smfile.gif twice and smimg.gif once. The style block appears only in
// the output requested with it, and only when class attributes are on.
void TestSiteMapOutput::options()
{
    QFETCH(int, format);
    QFETCH(bool, classAttribs);
    QFETCH(bool, addImages);
    QFETCH(bool, noFolderImages);
    QFETCH(bool, noFolderLinks);
    SiteMapPageOptions o;
    o.format = TMapOutputFormat(format);
    o.classAttribs = classAttribs;
    o.addImages = addImages;
    o.noFolderImages = noFolderImages;
    o.noFolderLinks = noFolderLinks;
    const QList<SiteMapNode> nodes{folder(0, "Home", "index.html"), page(1, "Page", "p.html"),
                                   page(1, "Picture", "p.png", true), folder(1, "sub", "sub/index.html"),
                                   page(2, "Inner", "sub/i.html")};
    const QString withStyle = GenerateSiteMapHtml(nodes, o, true);
    const QString html = GenerateSiteMapHtml(nodes, o, false);
    QCOMPARE(withStyle.startsWith("\r\n<style type=\"text/css\">"), classAttribs);
    QVERIFY(!html.contains("<style"));
    QCOMPARE(html.contains("class=\"mapsection\""), classAttribs);
    QCOMPARE(html.count("class=\"mapitem\""), classAttribs ? 3 : 0);
    QCOMPARE(html.count("smfolder.gif"), addImages && !noFolderImages ? 2 : 0);
    QCOMPARE(html.count("smfile.gif"), addImages ? 2 : 0);
    QCOMPARE(html.count("smimg.gif"), addImages ? 1 : 0);
    QCOMPARE(html.contains("<a href=\"sub/index.html\">sub</a>"), !noFolderLinks);
    // With folder links off, the folder name is still bold, with or without the section class.
    QCOMPARE(html.contains("<b>sub</b>") || html.contains("<b class=\"mapsection\">sub</b>"), noFolderLinks);
    if (o.format == mfmtList)
        QCOMPARE(listProblems(html), QString());
}

// Ampersands, double quotes and angle brackets in names become entities, while the percent-encoded
// URL passes through unchanged rather than having %20 become %2520.
void TestSiteMapOutput::escaping()
{
    SiteMapPageOptions o;
    o.format = mfmtList;
    const QList<SiteMapNode> nodes{folder(0, "Tom & \"Jerry\" <1>", "index.html"),
                                   page(1, "Tom & Jerry", "a%20b/it%27s%20%22q%22.html")};
    const QString html = GenerateSiteMapHtml(nodes, o, false);
    QVERIFY(html.contains(">Tom &amp; &quot;Jerry&quot; &lt;1&gt;</a>"));
    QVERIFY(html.contains(">Tom &amp; Jerry</a>"));
    QVERIFY(html.contains("href=\"a%20b/it%27s%20%22q%22.html\"")); // encoded once, by the scan
    // No raw ampersand followed by a space is left anywhere in the output.
    QVERIFY(!html.contains("Tom & "));
}

// A link target goes into the page as it stands (only escaped for HTML): the scan's
// encoded paths are not encoded again, and a URL the user typed keeps its meaning.
void TestSiteMapOutput::typedUrls_data()
{
    // Only HTML special characters change in a link target: '?', '#', ':', '@' and '%' stay, '&'
    // becomes &amp;, and a quote or angle bracket becomes its entity.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("href");
    QTest::newRow("URL with query and fragment") << "http://host/p.php?a=1#top"
                                                 << "http://host/p.php?a=1#top";
    QTest::newRow("two parameters") << "p.php?a=1&b=2"
                                    << "p.php?a=1&amp;b=2";
    QTest::newRow("e-mail") << "mailto:me@example.com"
                            << "mailto:me@example.com";
    QTest::newRow("fragment only") << "#top"
                                   << "#top";
    QTest::newRow("encoded path") << "a%20b/50%25.html"
                                  << "a%20b/50%25.html";
    QTest::newRow("quote and angle") << "x\"<y>.html"
                                     << "x&quot;&lt;y&gt;.html";
}

// Folder and page share the URL, so exactly two matching href attributes must appear in each
// format, which shows folder links are escaped the same way as page links.
void TestSiteMapOutput::typedUrls()
{
    QFETCH(QString, url);
    QFETCH(QString, href);
    for (const TMapOutputFormat format : {mfmtList, mfmtParagraph}) {
        SiteMapPageOptions o;
        o.format = format;
        const QString html = GenerateSiteMapHtml({folder(0, "Home", url), page(1, "Page", url)}, o, false);
        QCOMPARE(html.count("href=\"" + href + "\""), 2);
    }
}

// Colours are packed with red in the low byte, yet the text is always #RRGGBB in upper-case hex:
// RGBToColor(0x12, 0xAB, 0x0C) reads back as #12AB0C. NoMapColor gives an empty string.
void TestSiteMapOutput::colors_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("white") << int(ColorValues::White) << "#FFFFFF";
    QTest::newRow("purple") << int(ColorValues::Purple) << "#800080";
    QTest::newRow("red is the low byte") << int(ColorValues::Red) << "#FF0000";
    QTest::newRow("blue") << int(ColorValues::Blue) << "#0000FF";
    QTest::newRow("mixed") << int(RGBToColor(0x12, 0xAB, 0x0C)) << "#12AB0C";
    QTest::newRow("none") << int(NoMapColor) << "";
}

void TestSiteMapOutput::colors()
{
    QFETCH(int, color);
    QFETCH(QString, text);
    QCOMPARE(SiteMapColorText(color), text);
}

// Default options give a white background, black text, blue links, purple visited links and red
// active links. NoMapColor keeps the attribute with an empty value. The page wraps the body in a
// UTF-8 HTML document titled Site Map, with the style block in the head while class attributes are
// on. The given content follows the body tag's CR LF, and another CR LF comes before </body>.
void TestSiteMapOutput::bodyTagAndPage()
{
    SiteMapPageOptions o;
    QCOMPARE(BuildSiteMapBodyTag(o), QString("<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" "
                                             "vlink=\"#800080\" alink=\"#FF0000\">\r\n"));
    o.background = NoMapColor;
    o.active = NoMapColor;
    QCOMPARE(BuildSiteMapBodyTag(o), QString("<body bgcolor=\"\" text=\"#000000\" link=\"#0000FF\" "
                                             "vlink=\"#800080\" alink=\"\">\r\n"));
    // A system colour is resolved to its current red, green and blue.
    o.background = ColorValues::Window;
    // The digits depend on the system's palette, so only the six-digit form is checked.
    QVERIFY(BuildSiteMapBodyTag(o).contains(QRegularExpression("bgcolor=\"#[0-9A-F]{6}\"")));

    // Options are reset so the page is built with the defaults again, class attributes included.
    o = SiteMapPageOptions();
    const QString page = BuildSiteMapPage("\r\n<p>x</p>", o);
    QVERIFY(page.startsWith("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n  <meta charset=\"utf-8\">\r\n"
                            "  <title>Site Map</title>\r\n<style type=\"text/css\">"));
    QVERIFY(page.indexOf("</style>") < page.indexOf("</head>"));
    QVERIFY(page.endsWith("<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" vlink=\"#800080\" "
                          "alink=\"#FF0000\">\r\n\r\n<p>x</p>\r\n</body>\r\n</html>"));
    o.classAttribs = false;
    // With class attributes off, the title is followed directly by </head>, so no style block is
    // written.
    QVERIFY(BuildSiteMapPage(QString(), o).contains("<title>Site Map</title>\r\n</head>\r\n<body"));
}

// Marker comments are matched without regard to case and written back in lower case, and the old
// content between them is replaced by the new text plus a CR LF. When only an end marker comes
// before the start, or there is none, the call returns false and the page is left as it was.
void TestSiteMapOutput::insertIntoText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<QString>("result");
    QTest::newRow("present") << "a<!-- sitemap -->old<!-- sitemap end -->b" << true
                             << "a<!-- sitemap -->NEW\r\n<!-- sitemap end -->b";
    QTest::newRow("mixed case") << "a<!-- SiteMap -->old<!-- SITEMAP END -->b" << true
                                << "a<!-- sitemap -->NEW\r\n<!-- sitemap end -->b";
    // The end is searched for after the start marker: the first end marker here is passed over,
    // and only the first one after the start closes the region.
    QTest::newRow("first end after the start")
        << "<!-- sitemap end -->x<!-- sitemap -->old<!-- sitemap end -->y<!-- sitemap end -->" << true
        << "<!-- sitemap end -->x<!-- sitemap -->NEW\r\n<!-- sitemap end -->y<!-- sitemap end -->";
    QTest::newRow("end first only") << "a<!-- sitemap end -->b<!-- sitemap -->c" << false << "";
    QTest::newRow("no end") << "a<!-- sitemap -->b" << false << "";
    QTest::newRow("no markers") << "<p>page</p>" << false << "";
}

void TestSiteMapOutput::insertIntoText()
{
    QFETCH(QString, page);
    QFETCH(bool, inserted);
    QFETCH(QString, result);
    QString text = page;
    QCOMPARE(InsertSiteMapIntoText(text, "NEW"), inserted);
    QCOMPARE(text, inserted ? result : page);
}

// The file keeps its code page and its line breaks: the inserted text's leading CR LF and the CR
// LF added before the end marker both become LF. Characters the code page has are written as its
// single bytes, and the one it lacks becomes a decimal character reference.
void TestSiteMapOutput::insertIntoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // A Windows-1252 page with LF line breaks keeps both; a character it cannot hold
    // goes in as a reference.
    write("<p>caf\xe9</p>\n<!-- sitemap -->\n<!-- sitemap end -->\n");
    QCOMPARE(InsertSiteMapIntoFile(path, QString::fromUtf8("\r\n<p>\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad</p>")),
             SiteMapInsertResult::Inserted);
    QCOMPARE(read(), QByteArray("<p>caf\xe9</p>\n<!-- sitemap -->\n<p>\xe9 \x80 &#20013;</p>\n<!-- sitemap end -->\n"));

    const QByteArray untouched = "<p>no markers</p>\r\n";
    write(untouched);
    // With no markers, the call reports MarkersMissing and the file's bytes stay exactly as
    // written.
    QCOMPARE(InsertSiteMapIntoFile(path, "x"), SiteMapInsertResult::MarkersMissing);
    QCOMPARE(read(), untouched);
    // A path with no file reports FileMissing rather than either of the other results.
    QCOMPARE(InsertSiteMapIntoFile(dir.filePath("missing.html"), "x"), SiteMapInsertResult::FileMissing);
}

// One of the three map pictures already sits beside the target with other contents.
// CopyMapPictures returns only the names it copied and leaves that file's bytes as they were. On a
// second call, with all three present, it copies nothing.
void TestSiteMapOutput::picturesNeverOverwritten()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("sitemap.html");
    QFile mine(dir.filePath("smfile.gif"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    const QStringList copied = CopyMapPictures(target);
    QCOMPARE(copied, (QStringList{"smfolder.gif", "smimg.gif"}));
    QFile again(dir.filePath("smfile.gif"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("mine"));
    QFile gif(dir.filePath("smfolder.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    // The copied picture begins with the GIF signature, so a real image was written.
    QVERIFY(gif.readAll().startsWith("GIF8"));
    QCOMPARE(CopyMapPictures(target), QStringList());
}

TESSALINE_TEST_MAIN(TestSiteMapOutput, QCoreApplication)
#include "tst_sitemapoutput.moc"
