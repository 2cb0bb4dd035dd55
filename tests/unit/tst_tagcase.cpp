// Rewriting the case of tag and attribute names.

#include "TestSupport.h"

#include "core/TagCase.h"

class TestTagCase : public QObject
{
    Q_OBJECT

private slots:
    // The two bool columns pick the case of tag names and of attribute names separately: true
    // gives lower case and false gives upper case, as the "tags lower, attributes upper" row
    // shows.
    void rewritesNamesOnly_data()
    {
        QTest::addColumn<bool>("lowerTags");
        QTest::addColumn<bool>("lowerAttributes");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // Besides the names changing case, an unquoted value gains double quotes while its own
        // text keeps its case.
        QTest::newRow("upper-case paragraph, unquoted value")
            << true << true << QStringLiteral("<P ALIGN=Center>Text</P>")
            << QStringLiteral("<p align=\"Center\">Text</p>");
        QTest::newRow("values keep their case")
            << true << true << QStringLiteral("<A HREF=\"Page.HTML\" TITLE='Big NAME'>Link</A>")
            << QStringLiteral("<a href=\"Page.HTML\" title='Big NAME'>Link</a>");
        QTest::newRow("upper case wanted")
            << false << false << QStringLiteral("<p class=x>t</p>") << QStringLiteral("<P CLASS=\"x\">t</P>");
        QTest::newRow("tags lower, attributes upper")
            << true << false << QStringLiteral("<Td Width=\"5\">") << QStringLiteral("<td WIDTH=\"5\">");
        // The doctype, the CRLF break and a comment's body pass through unchanged, even though the
        // comment holds tag-like text.
        QTest::newRow("text, comments and doctype untouched")
            << true << true << QStringLiteral("<!DOCTYPE HTML>\r\n<!-- <B>Keep</B> -->Some TEXT<BR>")
            << QStringLiteral("<!DOCTYPE HTML>\r\n<!-- <B>Keep</B> -->Some TEXT<br>");
        // A script body is not read as markup, so the '<B>' inside the string keeps its case.
        QTest::newRow("script content untouched") << true << true << QStringLiteral("<SCRIPT>var A = '<B>';</SCRIPT>")
                                                  << QStringLiteral("<script>var A = '<B>';</script>");
        // The svg and div tags are lowered, but mixed-case names inside svg, such as viewBox,
        // linearGradient and foreignObject, keep their spelling.
        QTest::newRow("svg names are case-sensitive")
            << true << true
            << QStringLiteral("<DIV><SVG viewBox=\"0 0 10 10\"><linearGradient gradientUnits=\"userSpaceOnUse\"/>"
                              "<foreignObject></foreignObject></SVG></DIV>")
            << QStringLiteral("<div><svg viewBox=\"0 0 10 10\"><linearGradient gradientUnits=\"userSpaceOnUse\"/>"
                              "<foreignObject></foreignObject></svg></div>");
        // Inside svg even the upper-case R stays as it is; once svg closes, rewriting resumes, so
        // B becomes b.
        QTest::newRow("after svg names are rewritten again")
            << true << true << QStringLiteral("<svg><circle R=\"1\"/></svg><B>x</B>")
            << QStringLiteral("<svg><circle R=\"1\"/></svg><b>x</b>");
        // Runs of blanks and the blank before '>' are kept as they are, and a bare attribute only
        // changes case.
        QTest::newRow("bare attributes and blanks kept")
            << true << true << QStringLiteral("<INPUT  TYPE=checkbox   CHECKED >")
            << QStringLiteral("<input  type=\"checkbox\"   checked >");
        // A value that contains a double quote is wrapped in single quotes instead.
        QTest::newRow("unquoted value with a double quote")
            << true << true << QStringLiteral("<IMG ALT=a\"b>") << QStringLiteral("<img alt='a\"b'>");
        // An opening tag that contains server code keeps its names as written, while the closing
        // tag after it is still lowered.
        QTest::newRow("server code in a tag is left alone")
            << true << true << QStringLiteral("<A HREF=<?php echo $U ?>>x</A>")
            << QStringLiteral("<A HREF=<?php echo $U ?>>x</a>");
        // Already-lower input comes back unchanged, including the trailing newline.
        QTest::newRow("already lower case is unchanged")
            << true << true << QStringLiteral("<p class=\"a\">b</p>\n") << QStringLiteral("<p class=\"a\">b</p>\n");
        // The quote of HREF never closes, so that tag is no tag; with quotes around 5,
        // "x>Home</A> <TD WIDTH=" would become the link's address.
        QTest::newRow("no quotes added after a quote that never closes")
            << true << true << QStringLiteral("<P ALIGN=left><A HREF=\"x>Home</A> <TD WIDTH=5>Cell")
            << QStringLiteral("<p align=\"left\"><A HREF=\"x>Home</a> <td width=5>Cell");
        // A '<' followed by a blank is treated as text, so the B after it keeps its case.
        QTest::newRow("stray less-than is text")
            << true << true << QStringLiteral("a < B and <B>c</B>") << QStringLiteral("a < B and <b>c</b>");
    }

    void rewritesNamesOnly()
    {
        QFETCH(bool, lowerTags);
        QFETCH(bool, lowerAttributes);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString output;
        // ConvertTagCase writes its result into the output argument and must return true for every
        // row here.
        QVERIFY(ConvertTagCase(lowerTags, lowerAttributes, output, input));
        QCOMPARE(output, expected);
    }

    // Empty input makes ConvertTagCase return false and leaves the output argument as it was.
    void emptyTextFailsAndLeavesOutput()
    {
        QString output = QStringLiteral("before");
        QVERIFY(!ConvertTagCase(true, true, output, QString()));
        QCOMPARE(output, QStringLiteral("before"));
    }
};

TESSALINE_TEST_MAIN(TestTagCase, QCoreApplication)
#include "tst_tagcase.moc"
