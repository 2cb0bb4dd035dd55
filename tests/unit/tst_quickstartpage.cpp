// The quick-start wizard's pages: the new page for its choices and the colour preview.

#include "authoring/HTMLUtils.h"
#include "shell/tsEditorConst.h"
#include "sitetools/QuickStartPage.h"

#include <QTest>
#include <QUrl>

// Registering the state type lets it be a column of the data table.
Q_DECLARE_METATYPE(QuickStartState)

namespace
{

// The page after NewPageHeader (which carries the date).
QString afterHeader(const QuickStartState &s)
{
    // The header carries a date, so comparisons start at <head>. If there is no <head>, the whole
    // page is returned so a failed comparison shows everything.
    const QString page = GenerateQuickPage(s);
    const qsizetype head = page.indexOf(QStringLiteral("<head>"));
    return head < 0 ? page : page.mid(head);
}

QString generatorLine()
{
    // Built from AppTitle, which initTestCase sets, so the expected generator line always matches
    // the title the code reads.
    return QStringLiteral("  <meta name=\"generator\" content=\"") + AppTitle + QStringLiteral("\">\r\n");
}

// The body tag for the default colours. Each row's expected body starts from this and replaces
// only what that row changes.
const QString kDefaultBody = QStringLiteral(
    "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" vlink=\"#800080\" alink=\"#FF0000\">\r\n");

} // namespace

class TestQuickStartPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void generatedPage_data();
    void generatedPage();
    void startsWithTheNewPageHeader();
    void scrollbarBlocks_data();
    void scrollbarBlocks();
    void previewPage();
};

void TestQuickStartPage::initTestCase()
{
    // AppTitle is global state read when a page is generated, so it is set once before any test
    // runs.
    AppTitle = QStringLiteral("Tessaline HTML Editor");
}

void TestQuickStartPage::generatedPage_data()
{
    QTest::addColumn<QuickStartState>("state");
    QTest::addColumn<QString>("page");
    // The description and keywords tags are written even when they are empty.
    const QString meta = QStringLiteral("  <meta name=\"description\" content=\"\">\r\n"
                                        "  <meta name=\"keywords\" content=\"\">\r\n");
    const QString end = QStringLiteral("\r\n</body>\r\n</html>\r\n\r\n");
    // Every line of the page ends in \r\n, and the page ends with a blank line after </html>.
    const QString defaults = QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() + meta +
                             QStringLiteral("</head>\r\n") + kDefaultBody + end;
    QTest::newRow("all defaults, empty title") << QuickStartState{} << defaults;
    {
        QuickStartState s;
        // The bar is removed, leaving two spaces, and &, < and > are escaped in the title.
        s.title = QStringLiteral("Tom | Jerry & <Friends>");
        QTest::newRow("bar removed, markup escaped")
            << s
            << QString(defaults).replace(QStringLiteral("<title></title>"),
                                         QStringLiteral("<title>Tom  Jerry &amp; &lt;Friends&gt;</title>"));
    }
    {
        QuickStartState s;
        // Inside attributes an apostrophe becomes &#039; and a double quote becomes &quot;.
        s.description = QStringLiteral("Bob's \"best\" page");
        s.keywords = QStringLiteral("a,'b'");
        QTest::newRow("quotes in meta tags")
            << s
            << QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() +
                   QStringLiteral("  <meta name=\"description\" content=\"Bob&#039;s &quot;best&quot; page\">\r\n"
                                  "  <meta name=\"keywords\" content=\"a,&#039;b&#039;\">\r\n</head>\r\n") +
                   kDefaultBody + end;
    }
    const QString hover = QStringLiteral("       a:hover {text-decoration: none; color:#FF0000}\r\n");
    {
        QuickStartState s;
        // Hover alone gets a style tag with no type attribute and only the hover rule.
        s.hover = true;
        QTest::newRow("hover alone") << s
                                     << QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() + meta +
                                            QStringLiteral("  <style> \r\n  <!--\r\n") + hover +
                                            QStringLiteral("  -->\r\n  </style>\r\n") + QStringLiteral("</head>\r\n") +
                                            kDefaultBody + end;
        // Adding no-underline switches to a style tag with type="text/css" and puts the link and
        // visited rules before the same hover line, all in one block.
        s.dontUnderline = true;
        QTest::newRow("hover with no underline")
            << s
            << QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() + meta +
                   QStringLiteral("  <style type=\"text/css\">\r\n  <!--\r\n"
                                  "       A:link {text-decoration: none;}\r\n"
                                  "       A:visited {text-decoration: none;}\r\n") +
                   hover + QStringLiteral("  -->\r\n  </style>\r\n") + QStringLiteral("</head>\r\n") + kDefaultBody +
                   end;
    }
    {
        QuickStartState s;
        // The refresh tag comes before the description tag, and the seconds are written as given.
        // Any & or quotes in the address are HTML-escaped.
        s.redirect = true;
        s.redirectSeconds = QStringLiteral("3");
        s.redirectUrl = QStringLiteral("next.html?a=1&b=\"2\"");
        QTest::newRow("redirect, address escaped")
            << s
            << QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() +
                   QStringLiteral("  <meta http-equiv=\"refresh\" content=\"3; url=next.html?a=1&amp;b=&quot;2&quot;\">"
                                  "\r\n") +
                   meta + QStringLiteral("</head>\r\n") + kDefaultBody + end;
    }
    {
        QuickStartState s;
        // The picture name is written as a URL, with spaces as %20 and quotes as %22, in a
        // background attribute on the body tag. Design mode puts an empty div where the blank line
        // before </body> would be.
        s.picture = QStringLiteral("my \"best\" photo.jpg");
        s.designMode = true;
        QString body = kDefaultBody;
        // "\">\r\n" occurs only at the end of the default body tag, so the background attribute
        // lands just before its closing bracket.
        body.replace(QStringLiteral("\">\r\n"), QStringLiteral("\" background=\"my%20%22best%22%20photo.jpg\">\r\n"));
        QTest::newRow("picture name as a URL, visual start")
            << s
            << QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() + meta +
                   QStringLiteral("</head>\r\n") + body + QStringLiteral("<div></div>\r\n</body>\r\n</html>\r\n\r\n");
    }
    {
        QuickStartState s;
        // RGBToColor(0x10, 0x20, 0x30) is written as #102030, so colours come out as red, green
        // and blue hex pairs in that order.
        s.background = RGBToColor(0x10, 0x20, 0x30);
        s.active = RGBToColor(0xAB, 0xCD, 0xEF);
        QString body = kDefaultBody;
        body.replace(QStringLiteral("#FFFFFF"), QStringLiteral("#102030"));
        body.replace(QStringLiteral("alink=\"#FF0000\""), QStringLiteral("alink=\"#ABCDEF\""));
        QTest::newRow("chosen colours") << s
                                        << QStringLiteral("<head>\r\n  <title></title>\r\n") + generatorLine() + meta +
                                               QStringLiteral("</head>\r\n") + body + end;
    }
}

void TestQuickStartPage::generatedPage()
{
    QFETCH(QuickStartState, state);
    QFETCH(QString, page);
    QCOMPARE(afterHeader(state), page);
}

void TestQuickStartPage::startsWithTheNewPageHeader()
{
    for (bool xhtml : {false, true}) {
        QuickStartState s;
        s.xhtml = xhtml;
        const QString page = GenerateQuickPage(s);
        const QString header = NewPageHeader(xhtml);
        // The header ends with the html start tag; the date line may differ by a minute.
        QCOMPARE(page.left(page.indexOf(QStringLiteral("<head>"))).section(QStringLiteral("\r\n"), 0, 0),
                 header.section(QStringLiteral("\r\n"), 0, 0));
        // Either the page has no line feeds, or every line feed belongs to a \r\n pair.
        QVERIFY(!page.contains(QLatin1Char('\n')) ||
                page.count(QLatin1Char('\n')) == page.count(QStringLiteral("\r\n")));
    }
}

// Type 0 writes only the base colour. Types 1 and 2 write seven properties from the same white
// scrollbar and #808080 border: type 1 uses the border for highlight and shadow, while type 2
// writes other shades instead.
void TestQuickStartPage::scrollbarBlocks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("block");
    QTest::newRow("basic") << 0 << "  <style>\r\n  body{\r\n  scrollbar-base-color: #FFFFFF;\r\n  }\r\n  </style>\r\n";
    QTest::newRow("flat") << 1
                          << "  <style>\r\n  body{\r\n  scrollbar-arrow-color: #000000;\r\n"
                             "  scrollbar-3dlight-color: #FFFFFF;\r\n  scrollbar-highlight-color: #808080;\r\n"
                             "  scrollbar-face-color: #FFFFFF;\r\n  scrollbar-shadow-color: #808080;\r\n"
                             "  scrollbar-darkshadow-color: #FFFFFF;\r\n  scrollbar-track-color: #FFFFFF;\r\n"
                             "  }\r\n  </style>\r\n";
    QTest::newRow("shadow on white")
        << 2
        << "  <style>\r\n  body{\r\n  scrollbar-arrow-color: #000000;\r\n"
           "  scrollbar-3dlight-color: #FFFFFF;\r\n  scrollbar-highlight-color: #B3B3B3;\r\n"
           "  scrollbar-face-color: #FFFFFF;\r\n  scrollbar-shadow-color: #4D4D4D;\r\n"
           "  scrollbar-darkshadow-color: #CCCCCC;\r\n  scrollbar-track-color: #FFFFFF;\r\n"
           "  }\r\n  </style>\r\n";
}

void TestQuickStartPage::scrollbarBlocks()
{
    QFETCH(int, type);
    QFETCH(QString, block);
    QuickStartState s;
    s.customScrollbars = true;
    s.scrollbarType = QuickStartState::Scrollbars(type);
    s.scrollbar = ColorValues::White;
    s.border = RGBToColor(0x80, 0x80, 0x80);
    const QString page = GenerateQuickPage(s);
    // The block must sit directly before </head>, and QVERIFY2 prints the whole page if it does
    // not.
    QVERIFY2(page.contains(block + QStringLiteral("</head>")), qPrintable(page));
}

void TestQuickStartPage::previewPage()
{
    // Unlike the generated page, the preview keeps the bar in the title and uses the picture URL
    // exactly as given.
    QuickStartState s;
    s.title = QStringLiteral("A | B");
    s.dontUnderline = true;
    s.hover = true;
    const QString preview = QuickPreviewPage(s, QStringLiteral("file:///tmp/a%20b.png"));
    QVERIFY(preview.contains(QStringLiteral("<title>A | B</title>"))); // the bar stays in the preview
    QVERIFY(preview.contains(QStringLiteral("background=\"file:///tmp/a%20b.png\"")));
    QVERIFY(preview.contains(QStringLiteral("<font color=\"#0000FF\">Links will look like this!</font><BR>")));
    QVERIFY(preview.contains(QStringLiteral("  <style>\r\n  <!--\r\n       a:hover")));
    // The no-underline block has no hover line; the hover goes in its own block.
    QCOMPARE(preview.count(QStringLiteral("a:hover")), 1);
    s.dontUnderline = false;
    s.hover = false;
    // With no picture URL there is no background attribute, and with both style options off there
    // is no style block; the sample link is underlined with <u> instead.
    const QString underlined = QuickPreviewPage(s, QString());
    QVERIFY(underlined.contains(QStringLiteral("\"><u>Links will look like this!</u></font><BR>")));
    QVERIFY(!underlined.contains(QStringLiteral("background=")));
    QVERIFY(!underlined.contains(QStringLiteral("<style")));
}

QTEST_GUILESS_MAIN(TestQuickStartPage)
#include "tst_quickstartpage.moc"
