// The CDATA markers of XHTML output around style and script content: how a page is read
// (by its file name, or by its XML declaration when it has none), the markers rewritten
// for each kind of content and reading, and the result read as HTML and as XML giving
// the style sheets and scripts the page had.

#include "StyleScriptReadings.h"
#include "TestSupport.h"
#include "sitetools/CdataMarkers.h"

using namespace CdataMarkers;

namespace
{
// Wraps the given head elements in an XHTML page with a title and a body paragraph of class x,
// which the style rules under test target.
QString head(const QString &elements)
{
    return QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>t</title>\n") +
           elements + QStringLiteral("</head>\n<body>\n<p class=\"x\">x</p>\n</body>\n</html>\n");
}
} // namespace

class TestCdataMarkers : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a file name, the page text and whether ReadAsXml should read the page as XML.
    void pageReadAsXml_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("xml");
        const QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head></html>\n");
        const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + html;
        // An .html or .htm name gives HTML reading whatever the text holds, even an XML
        // declaration, and the letter case of the extension does not matter.
        QTest::newRow(".html") << "/site/page.html" << html << false;
        QTest::newRow(".htm") << "/site/PAGE.HTM" << html << false;
        QTest::newRow(".html with an XML declaration") << "/site/page.html" << declared << false;
        QTest::newRow("new page, named .html") << "Untitled1.html" << declared << false;
        QTest::newRow(".php") << "/site/index.php" << html << false;
        // A name ending in .xhtml, .xht or .xml gives XML reading in any letter case.
        QTest::newRow(".xhtml") << "/site/page.xhtml" << html << true;
        QTest::newRow(".XHT") << "/site/page.XHT" << html << true;
        QTest::newRow(".xml") << "/site/page.xml" << html << true;
        QTest::newRow("no extension, no declaration") << "/site/README" << html << false;
        // Only a page without an extension is judged by its text: an XML declaration, even after a
        // byte-order mark, gives XML, while an XHTML doctype alone does not.
        QTest::newRow("no extension, XML declaration") << "/site/page" << declared << true;
        QTest::newRow("no name, declaration after a byte-order mark")
            << QString() << QStringLiteral("\ufeff") + declared << true;
        QTest::newRow("no name, XHTML 1.0 doctype")
            << QString()
            << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html></html>")
            << false;
    }
    void pageReadAsXml()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        QFETCH(bool, xml);
        QCOMPARE(ReadAsXml(fileName, text), xml);
    }

    // Content as tidy writes it for XHTML, rewritten for the reading.
    void mend_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<QString>("expected");
        // Adds the same input twice, once for each reading, with one expected text, for content
        // whose rewrite does not depend on how the page is read.
        const auto both = [](const char *name, const QString &input, const QString &expected) {
            QTest::addRow("%s, HTML", name) << input << false << expected;
            QTest::addRow("%s, XML", name) << input << true << expected;
        };
        // Style markers get wrapped in CSS block comments and script markers in line comments, so
        // both readings skip them as code.
        both("style", QStringLiteral("<style>\n<![CDATA[\np.x { display: none }\n]]>\n</style>"),
             QStringLiteral("<style>\n/*<![CDATA[*/\np.x { display: none }\n/*]]>*/\n</style>"));
        both("style in upper case with its type",
             QStringLiteral("<STYLE TYPE=\"text/css\">\n<![CDATA[\nP.x { display: none }\n]]>\n</STYLE>"),
             QStringLiteral("<STYLE TYPE=\"text/css\">\n/*<![CDATA[*/\nP.x { display: none }\n/*]]>*/\n</STYLE>"));
        both("style holding an HTML comment",
             QStringLiteral("<style>\n<![CDATA[\n<!--\np.x { display: none }\n-->\n]]>\n</style>"),
             QStringLiteral("<style>\n/*<![CDATA[*/\n<!--\np.x { display: none }\n-->\n/*]]>*/\n</style>"));
        both("script",
             QStringLiteral("<script>\n<![CDATA[\nif (a < b && c) go();\n]]>\n</script>"),
             QStringLiteral("<script>\n//<![CDATA[\nif (a < b && c) go();\n//]]>\n</script>"));
        // On one line each marker gets a line of its own; otherwise the line comment would also
        // hide the code after it, so go(); moves below //<![CDATA[.
        both("script on one line, markers get lines of their own",
             QStringLiteral("<script><![CDATA[go();]]></script>"),
             QStringLiteral("<script>//<![CDATA[\ngo();\n//]]></script>"));
        both("script holding an HTML comment",
             QStringLiteral("<script>\n<![CDATA[\n<!--\ngo();\n//-->\n]]>\n</script>"),
             QStringLiteral("<script>\n//<![CDATA[\n<!--\ngo();\n//-->\n//]]>\n</script>"));
        both("script typed as JavaScript",
             QStringLiteral("<script type=\"Text/JavaScript\">\n<![CDATA[\ngo();\n]]>\n</script>"),
             QStringLiteral("<script type=\"Text/JavaScript\">\n//<![CDATA[\ngo();\n//]]>\n</script>"));
        both("module", QStringLiteral("<script type=\"module\">\n<![CDATA[\ngo();\n]]>\n</script>"),
             QStringLiteral("<script type=\"module\">\n//<![CDATA[\ngo();\n//]]>\n</script>"));
        // The line breaks that Mend adds follow the content's own CR LF.
        both("line breaks CR LF", QStringLiteral("<script>\r\n<![CDATA[go();]]>\r\n</script>"),
             QStringLiteral("<script>\r\n//<![CDATA[\r\ngo();\r\n//]]>\r\n</script>"));
        // Markers already inside comments are left as they are, so running Mend a second time
        // changes nothing.
        both("markers already in comments",
             QStringLiteral("<style>\n/*<![CDATA[*/\np { }\n/*]]>*/\n</style>\n<script>\n//<![CDATA[\ngo();\n//]]>\n</script>"),
             QStringLiteral("<style>\n/*<![CDATA[*/\np { }\n/*]]>*/\n</style>\n<script>\n//<![CDATA[\ngo();\n//]]>\n</script>"));
        // Only a section that makes up the whole content is rewritten; here text follows ]]>, so
        // the content stays unchanged.
        both("content that only starts with a marker",
             QStringLiteral("<script>\n<![CDATA[\ngo();\n]]>\nmore();\n</script>"),
             QStringLiteral("<script>\n<![CDATA[\ngo();\n]]>\nmore();\n</script>"));
        both("empty script", QStringLiteral("<script src=\"x.js\"></script>"),
             QStringLiteral("<script src=\"x.js\"></script>"));
        // A marker outside any style or script element is left as it is.
        both("marker in text, not in a style or script",
             QStringLiteral("<p><![CDATA[x]]></p>"), QStringLiteral("<p><![CDATA[x]]></p>"));

        // JSON has no comment syntax to hide markers in, so the HTML reading drops them together
        // with their line breaks, while the XML reading keeps the CDATA section unchanged.
        QTest::newRow("JSON, HTML") << QStringLiteral(
            "<script type=\"application/ld+json\">\n<![CDATA[\n{\"a\": \"<b>\"}\n]]>\n</script>")
                                    << false
                                    << QStringLiteral("<script type=\"application/ld+json\">\n{\"a\": \"<b>\"}\n</script>");
        QTest::newRow("JSON, XML") << QStringLiteral(
            "<script type=\"application/ld+json\">\n<![CDATA[\n{\"a\": \"<b>\"}\n]]>\n</script>")
                                   << true
                                   << QStringLiteral(
                                          "<script type=\"application/ld+json\">\n<![CDATA[\n{\"a\": \"<b>\"}\n]]>\n</script>");
        // The marker lines are removed with their indentation, leaving only the template's own
        // lines.
        QTest::newRow("indented template, HTML")
            << QStringLiteral("<script type=\"text/template\">\n    <![CDATA[\n    <div>&amp;</div>\n    ]]>\n  </script>")
            << false << QStringLiteral("<script type=\"text/template\">\n    <div>&amp;</div>\n  </script>");
        QTest::newRow("JSON on one line, HTML")
            << QStringLiteral("<script type=\"application/json\"><![CDATA[[1, 2]]]></script>") << false
            << QStringLiteral("<script type=\"application/json\">[1, 2]</script>");
        // A JavaScript type followed by parameters is handled like another language: the markers
        // are removed, not commented.
        QTest::newRow("script with parameters in its type, HTML")
            << QStringLiteral("<script type=\"text/javascript; charset=utf-8\">\n<![CDATA[\ngo();\n]]>\n</script>")
            << false << QStringLiteral("<script type=\"text/javascript; charset=utf-8\">\ngo();\n</script>");
        QTest::newRow("style of another language, HTML")
            << QStringLiteral("<style type=\"text/less\">\n<![CDATA[\n@a: 1;\n]]>\n</style>") << false
            << QStringLiteral("<style type=\"text/less\">\n@a: 1;\n</style>");
        // An empty section leaves an empty element.
        QTest::newRow("empty section, HTML") << QStringLiteral("<script type=\"text/x\"><![CDATA[]]></script>")
                                             << false << QStringLiteral("<script type=\"text/x\"></script>");
    }
    // Mend takes the content and whether the page is read as XML, and returns the rewritten text.
    void mend()
    {
        QFETCH(QString, input);
        QFETCH(bool, xml);
        QFETCH(QString, expected);
        QCOMPARE(Mend(input, xml), expected);
    }

    // A page as tidy writes it for XHTML: rewritten, it gives the style sheets and scripts of
    // the page it came from where it is read as the file name says, and its style sheets and
    // scripts where it is read the other way too.
    void mendedPageReadsInBothWays_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("tidied");
        QTest::addColumn<bool>("xml");
        // The page as written: two style sheets and three scripts, one of them JSON, some wrapped
        // in HTML comments, and a script holding < and && that XML would take as markup.
        const QString original = head(QStringLiteral(
            "<style>\np.x { display: none }\n</style>\n<style><!--\np.y { color: red }\n--></style>\n"
            "<script>\nvar ran = 1 < 2 && \"a\";\n</script>\n<script><!--\nran += \"b\";\n//--></script>\n"
            "<script type=\"application/ld+json\">{\"a\": \"b\"}</script>\n"));
        // The same page as tidy writes it, with each content wrapped in a bare CDATA section on
        // lines of its own.
        const QString tidied = head(QStringLiteral(
            "<style>\n<![CDATA[\np.x { display: none }\n]]>\n</style>\n"
            "<style>\n<![CDATA[\n<!--\np.y { color: red }\n-->\n]]>\n</style>\n"
            "<script>\n<![CDATA[\nvar ran = 1 < 2 && \"a\";\n]]>\n</script>\n"
            "<script>\n<![CDATA[\n<!--\nran += \"b\";\n//-->\n]]>\n</script>\n"
            "<script type=\"application/ld+json\">\n<![CDATA[\n{\"a\": \"b\"}\n]]>\n</script>\n"));
        // Both rows use the same two pages; only the reading passed to Mend differs.
        QTest::newRow("read as HTML") << original << tidied << false;
        QTest::newRow("read as XML") << original << tidied << true;
    }
    void mendedPageReadsInBothWays()
    {
        using namespace StyleScriptReadings;
        QFETCH(QString, original);
        QFETCH(QString, tidied);
        QFETCH(bool, xml);
        // The reference is meanings of the original read as HTML: one entry for each style sheet
        // and script, five in all.
        const QStringList wanted = meanings(readAsHtml(original));
        QCOMPARE(wanted.size(), 5);
        // The fault mended: tidy's own text, read as HTML, is not the page's.
        QVERIFY(meanings(readAsHtml(tidied)) != wanted);

        // readAsXml fills error and gives no value when the text is not well-formed XML.
        const QString mended = Mend(tidied, xml);
        const QStringList asHtml = meanings(readAsHtml(mended));
        QString error;
        const auto xmlElements = readAsXml(mended, &error);
        // The JSON holds nothing XML reads as markup, so the page is well-formed XML either way.
        QVERIFY2(xmlElements, qPrintable(error));
        const QStringList asXml = meanings(*xmlElements);
        // Under the reading Mend was told to use, the rewritten page must give exactly the
        // original's meanings.
        QCOMPARE(xml ? asXml : asHtml, wanted);
        // Under the other reading, both sides go through meanings with its second argument set,
        // and the rewritten page is compared with the original read as HTML.
        QCOMPARE(xml ? meanings(readAsHtml(mended), true) : meanings(*xmlElements, true),
                 meanings(readAsHtml(original), true));
    }
};

TESSALINE_TEST_MAIN(TestCdataMarkers, QCoreApplication)
#include "tst_cdatamarkers.moc"
