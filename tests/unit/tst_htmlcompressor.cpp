#include "TestSupport.h"

#include "core/HTMLCompressor.h"

#include <QTemporaryDir>

using namespace HtmlCompression;

class TestHtmlCompressor : public QObject
{
    Q_OBJECT

private slots:
    void lineBreaks_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("between paragraphs") << QByteArray("<p>a</p>\r\n<p>b</p>") << QByteArray("<p>a</p><p>b</p>");
        QTest::newRow("two words keep a blank") << QByteArray("hello\r\nworld") << QByteArray("hello world");
        QTest::newRow("after an inline end tag")
            << QByteArray("<b>hello</b>\r\nworld") << QByteArray("<b>hello</b> world");
        QTest::newRow("between inline tags")
            << QByteArray("<tt>a</tt>\n<label>b</label>") << QByteArray("<tt>a</tt> <label>b</label>");
        QTest::newRow("indented block") << QByteArray("<ul>\n  <li>a</li>\n  <li>b</li>\n</ul>\n")
                                        << QByteArray("<ul><li>a</li><li>b</li></ul>");
        QTest::newRow("lone CR and LF runs") << QByteArray("a\r\r\n\nb") << QByteArray("a b");
        QTest::newRow("inside a tag untouched") << QByteArray("<a\r\nhref=x>t</a>") << QByteArray("<a\r\nhref=x>t</a>");
        QTest::newRow("pre untouched") << QByteArray("<pre>\r\n  a\r\n</pre>\r\n<p>x</p>")
                                       << QByteArray("<pre>\r\n  a\r\n</pre><p>x</p>");
        QTest::newRow("upper-case PRE") << QByteArray("<PRE>a\nb</PRE>") << QByteArray("<PRE>a\nb</PRE>");
        QTest::newRow("preview is no pre")
            << QByteArray("<preview>a\nb</preview>") << QByteArray("<preview>a b</preview>");
        QTest::newRow("script untouched") << QByteArray("<script>\nvar a = 1;\n// x\nb();\n</script>")
                                          << QByteArray("<script>\nvar a = 1;\n// x\nb();\n</script>");
        QTest::newRow("style untouched") << QByteArray("<style>\np { }\n</style>")
                                         << QByteArray("<style>\np { }\n</style>");
        QTest::newRow("unclosed textarea to the end")
            << QByteArray("<p>a</p>\n<textarea>\nx\n\n<p>b</p>\n") << QByteArray("<p>a</p><textarea>\nx\n\n<p>b</p>\n");
        QTest::newRow("webbot comment removed")
            << QByteArray("<p>a</p>\r\n<!--webbot bot=\"Timestamp\" -->\r\n<p>b</p>") << QByteArray("<p>a</p><p>b</p>");
        QTest::newRow("scan resumes behind a webbot")
            << QByteArray("x<!--webbot bot=\"a\" -->\n<b>y</b>\nz") << QByteArray("x <b>y</b> z");
        QTest::newRow("other comments kept")
            << QByteArray("<!-- note -->\n<p>a</p>") << QByteArray("<!-- note --><p>a</p>");
        QTest::newRow("utf-8 bytes untouched")
            << QByteArray("<p>gr\xc3\xbc\xc3\x9f\ndich</p>") << QByteArray("<p>gr\xc3\xbc\xc3\x9f dich</p>");
    }
    void lineBreaks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(removeLineBreaks(input, true), expected);
    }

    void webbotKeptWhenOff()
    {
        const QByteArray input("<p>a</p>\n<!--webbot bot=\"x\" -->");
        QCOMPARE(removeLineBreaks(input, false), QByteArray("<p>a</p><!--webbot bot=\"x\" -->"));
    }

    void repeatedLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("LF LF") << QByteArray("a\n\n\nb") << QByteArray("a\nb");
        QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArray("a\rb");
        QTest::newRow("CRLF pairs differ") << QByteArray("a\r\n\r\nb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("pre untouched") << QByteArray("<pre>a\n\nb</pre>") << QByteArray("<pre>a\n\nb</pre>");
    }
    void repeatedLineBreaks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(collapseRepeatedLineBreaks(input), expected);
    }

    void spaces_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("six blanks to one") << QByteArray("a      b") << QByteArray("a b");
        QTest::newRow("blank before >") << QByteArray("<p class=x >a</p>") << QByteArray("<p class=x>a</p>");
        QTest::newRow("self-closing kept") << QByteArray("a<br />b") << QByteArray("a<br />b");
        QTest::newRow("beside a table tag") << QByteArray("<div> <TABLE>") << QByteArray("<div><TABLE>");
        QTest::newRow("between inline tags kept") << QByteArray("<b>a</b> <i>b</i>") << QByteArray("<b>a</b> <i>b</i>");
        QTest::newRow("tt and label are inline")
            << QByteArray("<b>a</b> <tt>b</tt> <label>c</label>") << QByteArray("<b>a</b> <tt>b</tt> <label>c</label>");
        QTest::newRow("link of a head") << QByteArray("<head> <link rel=a> <title>t</title>")
                                        << QByteArray("<head><link rel=a><title>t</title>");
        QTest::newRow("paragraph start") << QByteArray("x</p>  <p> y") << QByteArray("x</p><p>y");
        QTest::newRow("attribute value kept")
            << QByteArray("<img alt=\"a   b\"  src=x>") << QByteArray("<img alt=\"a   b\" src=x>");
        QTest::newRow("single-quoted value kept")
            << QByteArray("<img alt='a   b' >") << QByteArray("<img alt='a   b'>");
        QTest::newRow("textarea untouched")
            << QByteArray("<textarea>a   b </textarea>") << QByteArray("<textarea>a   b </textarea>");
        QTest::newRow("script untouched")
            << QByteArray("<script>a  =  '  >';</script>") << QByteArray("<script>a  =  '  >';</script>");
    }
    void spaces()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(collapseSpaces(input), expected);
    }

    void simpleTags_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("strong") << QByteArray("<strong>a</strong>") << QByteArray("<b>a</b>");
        QTest::newRow("upper-case STRONG") << QByteArray("<STRONG>a</STRONG>") << QByteArray("<b>a</b>");
        QTest::newRow("upper-case B kept") << QByteArray("<B>a</B>") << QByteArray("<B>a</B>");
        QTest::newRow("em and strike") << QByteArray("<em>a</em><strike>b</strike>") << QByteArray("<i>a</i><s>b</s>");
        QTest::newRow("with attributes kept whole")
            << QByteArray("<em class=x>a</em>") << QByteArray("<em class=x>a</em>");
        QTest::newRow("nested, outer with attributes")
            << QByteArray("<em id=a><em>b</em>c</em>") << QByteArray("<em id=a><i>b</i>c</em>");
        QTest::newRow("emphasis is no em")
            << QByteArray("<emphasis>a</emphasis>") << QByteArray("<emphasis>a</emphasis>");
        QTest::newRow("inside pre untouched")
            << QByteArray("<pre><strong>a</strong></pre>") << QByteArray("<pre><strong>a</strong></pre>");
        QTest::newRow("inside script untouched")
            << QByteArray("<script>s='<em>';</script>") << QByteArray("<script>s='<em>';</script>");
    }
    void simpleTags()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(replaceSimpleTags(input), expected);
    }

    void blockquotes()
    {
        QCOMPARE(replaceBlockquotes("<BlockQuote>a</blockquote><blockquote cite=x>"),
                 QByteArray("<ul>a</ul><blockquote cite=x>"));
    }

    void quotes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain number") << QByteArray("<td width=\"100\">") << QByteArray("<td width=100>");
        QTest::newRow("alt of two words kept")
            << QByteArray("<img alt=\"two words\">") << QByteArray("<img alt=\"two words\">");
        QTest::newRow("title of two words kept")
            << QByteArray("<a title=\"two words\">") << QByteArray("<a title=\"two words\">");
        QTest::newRow("single quote keeps all")
            << QByteArray("<a href=\"x\" title='y'>") << QByteArray("<a href=\"x\" title='y'>");
        QTest::newRow("empty value kept") << QByteArray("<input value=\"\">") << QByteArray("<input value=\"\">");
        QTest::newRow("equals sign kept") << QByteArray("<a href=\"p?a=b\">") << QByteArray("<a href=\"p?a=b\">");
        QTest::newRow("ends in slash kept") << QByteArray("<a href=\"dir/\">") << QByteArray("<a href=\"dir/\">");
        QTest::newRow("back tick kept") << QByteArray("<a title=\"a`b\">") << QByteArray("<a title=\"a`b\">");
        QTest::newRow("angle kept") << QByteArray("<a title=\"a>b\">x") << QByteArray("<a title=\"a>b\">x");
        QTest::newRow("several") << QByteArray("<img src=\"a.gif\" width=\"10\" alt=\"A B\">")
                                 << QByteArray("<img src=a.gif width=10 alt=\"A B\">");
        QTest::newRow("script untouched")
            << QByteArray("<script>x=\"a\";</script>") << QByteArray("<script>x=\"a\";</script>");
        QTest::newRow("comment untouched")
            << QByteArray("<!-- <a href=\"x\"> -->") << QByteArray("<!-- <a href=\"x\"> -->");
        QTest::newRow("text quotes untouched") << QByteArray("say \"hi\"") << QByteArray("say \"hi\"");
    }
    void quotes()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(removeRedundantQuotes(input), expected);
    }

    void center_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QByteArray("<p align=center>a</p>") << QByteArray("<center>a</center>");
        QTest::newRow("quoted, upper case")
            << QByteArray("<P ALIGN=\"CENTER\">a</P>") << QByteArray("<center>a</center>");
        QTest::newRow("two openings, one end") << QByteArray("<p align=center>a<p align=center>b</p>")
                                               << QByteArray("<p align=center>a<center>b</center>");
        QTest::newRow("no end tag stays")
            << QByteArray("<p align=center>a<p>b</p>") << QByteArray("<p align=center>a<p>b</p>");
        QTest::newRow("other paragraphs kept")
            << QByteArray("<p>a</p><p align=center>b</p>") << QByteArray("<p>a</p><center>b</center>");
        QTest::newRow("inside pre untouched")
            << QByteArray("<pre><p align=center>a</p></pre>") << QByteArray("<pre><p align=center>a</p></pre>");
    }
    void center()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(centerParagraphs(input), expected);
    }

    void compressRunsPassesInOrder()
    {
        THTMLCompressor compressor;
        QStringList statuses;
        compressor.OnStatus = [&](const QString &text) { statuses << text; };
        compressor.BlockquoteToUl = true;
        compressor.LoadFromBytes(
            "<P ALIGN=\"center\">\r\n<strong>a</strong>    b\r\n</p>\r\n<blockquote>q</blockquote>");
        compressor.Compress();
        QCOMPARE(compressor.bytes(), QByteArray("<center><b>a</b> b</center><ul>q</ul>"));
        QCOMPARE(statuses, QStringList({"Removing superflious inverted commas in tags", "Removing all returns (CRLF)",
                                        "Removing Extra Spaces", "Replacing Simple Tags", "Replacing Blockquote",
                                        "Replacing Center"}));
        // A second run without a new load changes nothing.
        statuses.clear();
        compressor.Compress();
        QVERIFY(statuses.isEmpty());
    }

    void uploadSettings()
    {
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        compressor.LoadFromBytes("<p align=\"center\" class=\"x\">\r\n<em>a</em>\r\nb</p>\r\n");
        compressor.Compress();
        // Quotes and the centred paragraph stay with the upload's settings.
        QCOMPARE(compressor.bytes(), QByteArray("<p align=\"center\" class=\"x\"><i>a</i> b</p>"));
    }

    void returnsWithoutAllReturns()
    {
        THTMLCompressor compressor;
        compressor.AllReturns = false;
        compressor.InvCommas = false;
        compressor.Center = false;
        QStringList statuses;
        compressor.OnStatus = [&](const QString &text) { statuses << text; };
        compressor.LoadFromBytes("a\n\nb");
        compressor.Compress();
        QCOMPARE(compressor.bytes(), QByteArray("a\nb"));
        QCOMPARE(statuses.value(0), QStringLiteral("Removing returns (CRLF)"));
    }

    void emptyBufferDoesNothing()
    {
        THTMLCompressor compressor;
        int calls = 0;
        compressor.OnStatus = [&](const QString &) { ++calls; };
        compressor.Compress();
        QCOMPARE(calls, 0);
        QVERIFY(!compressor.isCompressed());
        QString error;
        QVERIFY(!compressor.SaveToFile(QDir::temp().filePath("never-written.html"), &error));
        QVERIFY(!error.isEmpty());
    }

    void loadAndSave()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("page.html");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>a</p>\n<p>b</p>\n");
        file.close();
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        QVERIFY(compressor.LoadFromFile(source));
        compressor.Compress();
        const QString target = dir.filePath("out.html");
        QVERIFY(compressor.SaveToFile(target));
        QFile out(target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("<p>a</p><p>b</p>"));
        QVERIFY(!compressor.LoadFromFile(dir.filePath("missing.html")));
        QVERIFY(!compressor.SaveToFile(target));
        // A folder cannot be replaced: the save reports it.
        compressor.LoadFromBytes("x");
        QString error;
        QVERIFY(!compressor.SaveToFile(dir.path(), &error));
        QVERIFY(!error.isEmpty());
    }
};

TESSALINE_TEST_MAIN(TestHtmlCompressor, QCoreApplication)
#include "tst_htmlcompressor.moc"
