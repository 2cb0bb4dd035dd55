#include "core/DocumentText.h"
#include "core/PathNames.h"

#include "TestSupport.h"

using namespace DocumentText;

namespace
{

// Stands in for the relative-URL helper: a document saved in C:/site/.
QString relativeToSite(const QString &url)
{
    // The prefix ends in a slash, so only the part below the folder is kept. A link to another
    // folder or drive comes back unchanged, which makes the replacement equal to the original.
    const QString base = "file://C:/site/";
    return url.startsWith(base) ? url.mid(base.size()) : url;
}

} // namespace

class TestDocumentText : public QObject
{
    Q_OBJECT

private slots:
    void overlappingEditsAreRefused_data();
    void overlappingEditsAreRefused();
    void findTagPair_data();
    void findTagPair();
    void insertInHead_data();
    void insertInHead();
    void setBodyAttribute_data();
    void setBodyAttribute();
    void fixFileLinks_data();
    void fixFileLinks();
    void fixFileLinksEditsAreTheLinksOnly();
    void fixFileLinksWithRelativeUrls();
    void imageMarkup_data();
    void imageMarkup();
    void soundAndLinkMarkup();
    void newPageSkeleton();
    void caretToBody_data();
    void caretToBody();
    void creditFooter_data();
    void creditFooter();
};

void TestDocumentText::findTagPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qsizetype>("closePosition");
    QTest::addColumn<qsizetype>("afterOpen");

    // Both positions are one-based. Here the head start tag spans indices 6 to 11, so the index
    // just past it and the < of </head> are both 12, reported as 13.
    QTest::newRow("plain") << "<html><head></head></html>"
                           << "<head>"
                           << "</head>" << true << true << qsizetype(13) << qsizetype(13);
    // The open tag may carry attributes and match in any case. Its > is at index 15, so just past
    // it is 16, reported as 17; after the x, </HEAD> starts at 17, reported as 18.
    QTest::newRow("attributes any case") << "<HEAD LANG=\"en\">x</HEAD>"
                                         << "<head>"
                                         << "</head>" << true << true << qsizetype(18) << qsizetype(17);
    // A > inside a quoted value does not end the tag. The real > is at index 17, so both positions
    // are 19.
    QTest::newRow("gt inside attribute") << "<head title=\"a>b\"></head>"
                                         << "<head>"
                                         << "</head>" << true << true << qsizetype(19) << qsizetype(19);
    // A longer tag name does not match. The pair found is the later head, whose end tag is at
    // index 23, reported as 24.
    QTest::newRow("header is not head") << "<header></header><head></head>"
                                        << "<head>"
                                        << "</head>" << true << true << qsizetype(24) << qsizetype(24);
    // With ignoreCase false, an upper-case tag is not found.
    QTest::newRow("case matters when asked") << "<HEAD></HEAD>"
                                             << "<head>"
                                             << "</head>" << false << false << qsizetype(0) << qsizetype(0);
    QTest::newRow("exact case found") << "<head></head>"
                                      << "<head>"
                                      << "</head>" << false << true << qsizetype(7) << qsizetype(7);
    // When either tag is missing, nothing is found and the positions are not checked.
    QTest::newRow("no close") << "<head><title>"
                              << "<head>"
                              << "</head>" << true << false << qsizetype(0) << qsizetype(0);
    QTest::newRow("no open") << "<html></head>"
                             << "<head>"
                             << "</head>" << true << false << qsizetype(0) << qsizetype(0);
    // Only the first open and first close tags count: 4 is just past the first <b>, and 5 is the
    // first </b>.
    QTest::newRow("first of each") << "<b>1</b><b>2</b>"
                                   << "<b>"
                                   << "</b>" << true << true << qsizetype(5) << qsizetype(4);
    // An open string that is not a tag ends at its own last character. So just past <!-- is index
    // 6, reported as 7, not at a later >.
    QTest::newRow("non-tag open") << "a <!-- b --> c"
                                  << "<!--"
                                  << "-->" << true << true << qsizetype(10) << qsizetype(7);
    // The quote never closes, so the start tag never ends and no pair is found.
    QTest::newRow("unclosed start tag skipped") << "<head lang=\"en</head>"
                                                << "<head>"
                                                << "</head>" << true << false << qsizetype(0) << qsizetype(0);
}

void TestDocumentText::findTagPair()
{
    QFETCH(QString, text);
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, found);
    QFETCH(qsizetype, closePosition);
    QFETCH(qsizetype, afterOpen);
    // The positions are compared only when a pair was found.
    const TagPair pair = FindTagPair(text, open, close, ignoreCase);
    QCOMPARE(pair.found, found);
    if (found) {
        QCOMPARE(pair.closePosition, closePosition);
        QCOMPARE(pair.afterOpenPosition, afterOpen);
    }
}

void TestDocumentText::insertInHead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("codeView");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("inHead");

    // In code view, when </head> starts its own line, the item goes on a new line before it,
    // indented two spaces and ended with CR LF.
    QTest::newRow("end tag on its own line")
        << "<html>\r\n<head>\r\n<meta x>\r\n</head>\r\n<body></body></html>" << qsizetype(0) << "<title></title>"
        << true << "<html>\r\n<head>\r\n<meta x>\r\n  <title></title>\r\n</head>\r\n<body></body></html>" << true;
    // When </head> shares a line with other markup, the item goes directly before it with no
    // indent or line break.
    QTest::newRow("end tag on the same line")
        << "<html><head><meta x></head><body></body></html>" << qsizetype(0) << "<title></title>" << true
        << "<html><head><meta x><title></title></head><body></body></html>" << true;
    // The line break after the item is CR LF, even in text that uses LF.
    QTest::newRow("lf line breaks") << "<head>\n</head>" << qsizetype(0) << "<x>" << true << "<head>\n  <x>\r\n</head>"
                                    << true;
    // Outside code view, the item goes right before </head> with no indent or line break.
    QTest::newRow("visual view takes the item as it is")
        << "<head>\r\n</head>" << qsizetype(0) << "<x>" << false << "<head>\r\n<x></head>" << true;
    QTest::newRow("head with attributes, upper case")
        << "<HTML><HEAD LANG=\"en\">\r\n</HEAD><BODY></BODY></HTML>" << qsizetype(0) << "<x>" << true
        << "<HTML><HEAD LANG=\"en\">\r\n  <x>\r\n</HEAD><BODY></BODY></HTML>" << true;
    // With no head, a new head holding the item is inserted right after the <html> start tag and
    // the caret is ignored. The existing CR LF then leaves a blank line before body.
    QTest::newRow("no head, html") << "<html>\r\n<body></body>\r\n</html>" << qsizetype(5) << "<title></title>" << true
                                   << "<html><head>\r\n  <title></title>\r\n</head>\r\n\r\n<body></body>\r\n</html>"
                                   << true;
    // The head is placed after the > that ends the html start tag, past its attributes.
    QTest::newRow("no head, html with attributes")
        << "<html lang=\"en\"><body></body></html>" << qsizetype(0) << "<x>" << true
        << "<html lang=\"en\"><head>\r\n  <x>\r\n</head>\r\n<body></body></html>" << true;
    // A header element is not taken for a head, so a new head is made.
    QTest::newRow("header element is not a head")
        << "<html><body><header></header></body></html>" << qsizetype(0) << "<x>" << true
        << "<html><head>\r\n  <x>\r\n</head>\r\n<body><header></header></body></html>" << true;
    // With neither head nor html, the item goes at the caret and inHead is false.
    QTest::newRow("neither: at the caret") << "abc def" << qsizetype(3) << "<x>" << true << "abc<x> def" << false;
    // A caret past the end puts the item at the end of the text.
    QTest::newRow("caret beyond the end") << "abc" << qsizetype(99) << "<x>" << true << "abc<x>" << false;
}

void TestDocumentText::insertInHead()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(QString, item);
    QFETCH(bool, codeView);
    QFETCH(QString, expected);
    QFETCH(bool, inHead);
    const HeadInsertion plan = PlanInsertInHead(text, caret, item, codeView);
    QCOMPARE(plan.inHead, inHead);
    // The plan is a pure insertion, applied as an edit of length zero at the planned position.
    QCOMPARE(applyEdits(text, {{plan.position, 0, plan.insertText}}), expected);
}

void TestDocumentText::setBodyAttribute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // A new attribute is written with a double-quoted value just before the > of the body tag.
    QTest::newRow("bare body") << "<html><body>\r\n</body>"
                               << "bgcolor"
                               << "#FFFFFF"
                               << "<html><body bgcolor=\"#FFFFFF\">\r\n</body>";
    // It follows any existing attributes.
    QTest::newRow("new one last") << "<body text=\"#000000\">"
                                  << "bgcolor"
                                  << "#FFFFFF"
                                  << "<body text=\"#000000\" bgcolor=\"#FFFFFF\">";
    // An attribute already present is left as it is, whatever its value, and nothing is planned.
    QTest::newRow("already there") << "<body bgcolor=\"red\">"
                                   << "bgcolor"
                                   << "#FFFFFF"
                                   << "<body bgcolor=\"red\">";
    // The attribute name is matched in any case, and an unquoted value still counts as present.
    QTest::newRow("already there, other case") << "<BODY BGCOLOR=red>"
                                               << "bgcolor"
                                               << "#FFFFFF"
                                               << "<BODY BGCOLOR=red>";
    // vlink ends in link but is a different attribute, so link is added.
    QTest::newRow("link is not vlink") << "<body vlink=\"red\">"
                                       << "link"
                                       << "blue"
                                       << "<body vlink=\"red\" link=\"blue\">";
    // The name appearing inside another attribute's value does not count as the attribute.
    QTest::newRow("name in a value is not the attribute") << "<body class=\"bgcolor\">"
                                                          << "bgcolor"
                                                          << "#FFF"
                                                          << "<body class=\"bgcolor\" bgcolor=\"#FFF\">";
    // In the value, double quotes, & and < become entities.
    QTest::newRow("value escaped") << "<body>"
                                   << "onload"
                                   << "go(\"a\") && b<1"
                                   << "<body onload=\"go(&quot;a&quot;) &amp;&amp; b&lt;1\">";
    // onload is handled differently: the new script is appended to the existing one, with each
    // statement ending in a semicolon and separated by a space.
    QTest::newRow("second handler added after the first")
        << "<body onload=\"a()\">"
        << "onload"
        << "b()"
        << "<body onload=\"a(); b();\">";
    // The existing quote character, name spelling and later attributes are kept. An apostrophe in
    // the new script becomes &#39; inside the apostrophe-quoted value.
    QTest::newRow("handler with its own semicolon, other case")
        << "<BODY ONLOAD='start();' class=x>"
        << "onload"
        << "MM_go('x')"
        << "<BODY ONLOAD='start(); MM_go(&#39;x&#39;);' class=x>";
    // An unquoted handler is rewritten with double quotes when the new script is appended.
    QTest::newRow("unquoted handler") << "<body onLoad=init()>"
                                      << "onload"
                                      << "b()"
                                      << "<body onLoad=\"init(); b();\">";
    // A script already present as a whole statement is not added again.
    QTest::newRow("same script not added twice") << "<body onload=\"a(); b();\">"
                                                 << "onload"
                                                 << "b()"
                                                 << "<body onload=\"a(); b();\">";
    // Statements are compared whole, so b() inside tab() does not count as present.
    QTest::newRow("a longer statement is another script") << "<body onload=\"tab();\">"
                                                          << "onload"
                                                          << "b()"
                                                          << "<body onload=\"tab(); b();\">";
    // A > inside a quoted value does not end the tag.
    QTest::newRow("gt inside a value") << "<body onload=\"if(a>b)x()\">"
                                       << "text"
                                       << "#000"
                                       << "<body onload=\"if(a>b)x()\" text=\"#000\">";
    // The attribute is written in the spelling given, even in an upper-case tag.
    QTest::newRow("upper case tag") << "<BODY>"
                                    << "bgcolor"
                                    << "#FFF"
                                    << "<BODY bgcolor=\"#FFF\">";
    // A body tag inside a comment is skipped.
    QTest::newRow("body in a comment skipped") << "<!-- <body> --><body>"
                                               << "bgcolor"
                                               << "#FFF"
                                               << "<!-- <body> --><body bgcolor=\"#FFF\">";
    // With no body tag, nothing is planned and the text stays as it is.
    QTest::newRow("no body") << "<html><head></head></html>"
                             << "bgcolor"
                             << "#FFF"
                             << "<html><head></head></html>";
    // tbody is not taken for body.
    QTest::newRow("tbody is not body") << "<table><tbody>"
                                       << "bgcolor"
                                       << "#FFF"
                                       << "<table><tbody>";
}

void TestDocumentText::setBodyAttribute()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const BodyAttributeChange change = PlanSetBodyAttribute(text, name, value);
    // found is expected exactly when the text changes, so rows where the text equals the expected
    // string also check that nothing was planned.
    QCOMPARE(change.found, text != expected);
    QCOMPARE(change.found ? applyEdits(text, {change.edit}) : text, expected);
}

void TestDocumentText::fixFileLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one link") << "<img src=\"file://C:/site/img/a.gif\">"
                              << "<img src=\"img/a.gif\">";
    QTest::newRow("two links") << "<a href=\"file://C:/site/a.html\"><img src=\"file://C:/site/b.gif\"></a>"
                               << "<a href=\"a.html\"><img src=\"b.gif\"></a>";
    // A space inside the quotes belongs to the link.
    QTest::newRow("space in the name") << "<img src=\"file://C:/site/my pics/a.gif\">"
                                       << "<img src=\"my pics/a.gif\">";
    // Text with no double quote is left as it is.
    QTest::newRow("no double quote at all") << "see file://C:/site/a.gif"
                                            << "see file://C:/site/a.gif";
    // A link with no opening double quote is not converted, even when a double quote appears later
    // in the text.
    QTest::newRow("unclosed link does not swallow up to a later quote")
        << "<a href=file://C:/site/a.html>x</a> <b class=\"c\">"
        << "<a href=file://C:/site/a.html>x</a> <b class=\"c\">";
    // Only double quotes mark a link, so an apostrophe-quoted one stays.
    QTest::newRow("apostrophe-quoted link ends at its apostrophe") << "<img src='file://C:/site/a.gif' alt=\"x\">"
                                                                   << "<img src='file://C:/site/a.gif' alt=\"x\">";
    // The line break keeps the link apart from the quote on the next line, so nothing is
    // converted.
    QTest::newRow("line break ends a link") << "file://C:/site/a.gif\r\n<p class=\"x\">"
                                            << "file://C:/site/a.gif\r\n<p class=\"x\">";
    // The first, unquoted link stays, and the quoted one after it is still converted.
    QTest::newRow("unclosed then closed") << "file://C:/site/x <img src=\"file://C:/site/y.gif\">"
                                          << "file://C:/site/x <img src=\"y.gif\">";
    QTest::newRow("other drive stays") << "<img src=\"file://D:/other/a.gif\">"
                                       << "<img src=\"file://D:/other/a.gif\">";
    // An apostrophe inside double quotes is part of the link.
    QTest::newRow("apostrophe inside double quotes") << "<img src=\"file://C:/site/bob's.gif\">"
                                                     << "<img src=\"bob's.gif\">";
}

void TestDocumentText::fixFileLinks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FixFileLinks(text, relativeToSite), expected);
}

void TestDocumentText::fixFileLinksEditsAreTheLinksOnly()
{
    const QString text = "x<img src=\"file://C:/site/a.gif\">y";
    const QList<TextEdit> edits = FindFileLinkEdits(text, relativeToSite);
    QCOMPARE(edits.size(), 1);
    QCOMPARE(text.mid(edits[0].position, edits[0].length), QString("file://C:/site/a.gif"));
    QCOMPARE(edits[0].text, QString("a.gif"));
    // A converter that hands back another file:// link does not make the search loop.
    int calls = 0;
    const QString same = FixFileLinks("\"file://a\" \"file://b\"", [&](const QString &url) {
        ++calls;
        return "file://" + url;
    });
    QCOMPARE(calls, 2);
    QCOMPARE(same, QString("\"file://file://a\" \"file://file://b\""));
}

void TestDocumentText::fixFileLinksWithRelativeUrls()
{
    // With the program's own URL helper, for a page saved as /site/index.html.
    const auto toRelative = [](const QString &url) { return FileURLToRelativeURL(url, "/site/index.html"); };
    // Against /site/index.html, a file in /site/img becomes img/a.gif, and a file in a sibling
    // folder gets a leading ../.
    QCOMPARE(FixFileLinks("<img src=\"file:///site/img/a.gif\"><a href=\"file:///other/b.html\">", toRelative),
             QString("<img src=\"img/a.gif\"><a href=\"../other/b.html\">"));
    // Percent escapes in the link stay escaped. Also, MakeRelativeURL escapes the space in a b.gif
    // as %20, and ImageMarkup with both sizes 0 writes no width or height.
    QCOMPARE(FixFileLinks("<img src=\"file:///site/my%20pics/a.gif\">", toRelative),
             QString("<img src=\"my%20pics/a.gif\">"));
    // The markup builders take such a URL as it is.
    QCOMPARE(ImageMarkup(MakeRelativeURL("/site/img/a b.gif", "/site/index.html"), 0, 0, "", 0, false),
             QString("<img src=\"img/a%20b.gif\" alt=\"\" border=\"0\">"));
}

void TestDocumentText::imageMarkup_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("visual");
    QTest::addColumn<QString>("expected");

    // The attributes come in the order src, width, height, alt, border.
    QTest::newRow("measured") << "img/a.gif" << 32 << 16 << "Logo" << 0 << false
                              << "<img src=\"img/a.gif\" width=\"32\" height=\"16\" alt=\"Logo\" border=\"0\">";
    // A size of 0 is left out, while border is always written, even when it is 0.
    QTest::newRow("size unknown") << "a.png" << 0 << 0 << "" << 2 << false
                                  << "<img src=\"a.png\" alt=\"\" border=\"2\">";
    QTest::newRow("only width known") << "a.png" << 10 << 0 << "" << 0 << false
                                      << "<img src=\"a.png\" width=\"10\" alt=\"\" border=\"0\">";
    // Visual view appends an inline style that gives the image absolute position.
    QTest::newRow("visual view") << "a.png" << 1 << 2 << "" << 0 << true
                                 << "<img src=\"a.png\" width=\"1\" height=\"2\" alt=\"\" border=\"0\" "
                                    "style=\"Z-INDEX: 100; POSITION: absolute;\">";
    // In both src and alt, double quotes, &, < and > become entities.
    QTest::newRow("escaped") << "say \"hi\" & <go>.png" << 0 << 0 << "a \"b\"" << 0 << false
                             << "<img src=\"say &quot;hi&quot; &amp; &lt;go&gt;.png\" alt=\"a &quot;b&quot;\" "
                                "border=\"0\">";
}

void TestDocumentText::imageMarkup()
{
    QFETCH(QString, url);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, alt);
    QFETCH(int, border);
    QFETCH(bool, visual);
    QFETCH(QString, expected);
    QCOMPARE(ImageMarkup(url, width, height, alt, border, visual), expected);
}

void TestDocumentText::soundAndLinkMarkup()
{
    // SoundMarkup writes both an embed and a bgsound tag for the same URL, each followed by CR LF.
    QCOMPARE(SoundMarkup("snd/ding.wav"),
             QString("<embed src=\"snd/ding.wav\" hidden=\"True\">\r\n<bgsound src=\"snd/ding.wav\">\r\n"));
    QCOMPARE(SoundMarkup("a\"b.wav"),
             QString("<embed src=\"a&quot;b.wav\" hidden=\"True\">\r\n<bgsound src=\"a&quot;b.wav\">\r\n"));
    // The href value is escaped like the other builders' values.
    QCOMPARE(LinkStartTag("x&y\".html"), QString("<a href=\"x&amp;y&quot;.html\">"));
    QCOMPARE(LinkEndTag(), QString("</a>"));
}

void TestDocumentText::newPageSkeleton()
{
    const QString header = "<!DOCTYPE x>\r\n<html>\r\n";
    // The header is kept as given. The body holds an empty line, or an empty div when the flag is
    // set, and the page ends with two CR LFs.
    QCOMPARE(NewPageSkeleton(header, false),
             header + "<head>\r\n  <title></title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n\r\n");
    QCOMPARE(NewPageSkeleton(header, true),
             header + "<head>\r\n  <title></title>\r\n</head>\r\n<body>\r\n<div></div>\r\n</body>\r\n</html>\r\n\r\n");
}

void TestDocumentText::caretToBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("expected");
    const QString skeleton = NewPageSkeleton("<html>\r\n", false);
    // Unlike FindTagPair, these positions are zero-based. On a blank page the caret lands at the
    // start of the empty body line, two past the CR LF that ends the <body> line.
    QTest::newRow("blank page: the empty line in the body") << skeleton << skeleton.indexOf("\r\n\r\n</body>") + 2;
    // </body> is at column 2, so the caret moves to column 2 of the line above: that line starts
    // at index 8, giving 10.
    QTest::newRow("same column") << "<body>\r\n  <p>x</p>\r\n  </body>" << qsizetype(10);
    // The line above, ab, starts at 7 and is shorter than </body>'s column of 6, so the caret
    // stops at its end, 9.
    QTest::newRow("shorter line above") << "<body>\nab\n      </body>" << qsizetype(9);
    // With no line above, the caret goes to </body> itself, at 1.
    QTest::newRow("first line") << "x</body>" << qsizetype(1);
    // -1 means no </body> was found.
    QTest::newRow("no body end") << "<p>" << qsizetype(-1);
    // Only the lower-case </body> is searched for here.
    QTest::newRow("upper case is not looked for") << "<BODY>\r\n</BODY>" << qsizetype(-1);
}

void TestDocumentText::caretToBody()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, expected);
    QCOMPARE(CaretToBodyPosition(text), expected);
}

void TestDocumentText::creditFooter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The footer goes right before the first </body>, which is found in any case. The text on both
    // sides is kept as it was.
    QTest::newRow("lower case") << "<body>\r\n</body>\r\n</html>" << true << "<body>\r\n"
                                << "</body>\r\n</html>";
    QTest::newRow("upper case keeps its spelling") << "<BODY>x</BODY>" << true << "<BODY>x"
                                                   << "</BODY>";
    QTest::newRow("first body end only") << "<body></body><!-- </body> -->" << true << "<body>"
                                         << "</body><!-- </body> -->";
    // With no body end, the text is returned unchanged and the flag is cleared.
    QTest::newRow("no body end") << "<p>fragment</p>" << false << "<p>fragment</p>"
                                 << "";
}

void TestDocumentText::creditFooter()
{
    QFETCH(QString, text);
    QFETCH(bool, added);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The program has no web site: the footer names it without a link.
    QCOMPARE(CreditFooter(), "\n<div style=\"font:normal 11px arial,sans-serif;text-align:center; margin:1em auto;\">"
                             "::: Made with Tessaline :::</div>\n");
    // The flag starts as the opposite of the expected value, so the check proves the call writes
    // it in both directions.
    bool wasAdded = !added;
    const QString result = AddCreditFooter(text, &wasAdded);
    QCOMPARE(wasAdded, added);
    QCOMPARE(result, added ? before + CreditFooter() + after : text);
}

void TestDocumentText::overlappingEditsAreRefused_data()
{
    QTest::addColumn<QList<TextEdit>>("edits");
    QTest::addColumn<QString>("expected"); // of "abcdef"
    QTest::addColumn<bool>("overlap");
    // Edit positions refer to the original text, whatever order the edits are listed in. Replacing
    // ab with X and e with E turns abcdef into XcdEf.
    QTest::newRow("apart, any order") << QList<TextEdit>{{4, 1, "E"}, {0, 2, "X"}}
                                      << "Xcd"
                                         "Ef"
                                      << false;
    // Ranges 0 to 2 and 2 to 4 only touch, so both apply and give XYef.
    QTest::newRow("touching") << QList<TextEdit>{{2, 2, "Y"}, {0, 2, "X"}} << "XYef" << false;
    // An insertion where a replacement starts goes before the replacement text, giving abiYef.
    QTest::newRow("insertion where a replacement starts")
        << QList<TextEdit>{{2, 2, "Y"}, {2, 0, "i"}} << "abiYef" << false;
    // When any two edits overlap, none is applied and the text comes back unchanged.
    QTest::newRow("one inside another") << QList<TextEdit>{{0, 6, "T"}, {2, 2, "B"}} << "abcdef" << true;
    QTest::newRow("crossing") << QList<TextEdit>{{0, 3, "X"}, {2, 3, "Y"}} << "abcdef" << true;
    // An insertion strictly inside a replaced range counts as an overlap.
    QTest::newRow("insertion inside a replacement") << QList<TextEdit>{{1, 3, "X"}, {2, 0, "i"}} << "abcdef" << true;
}

void TestDocumentText::overlappingEditsAreRefused()
{
    QFETCH(QList<TextEdit>, edits);
    QFETCH(QString, expected);
    QFETCH(bool, overlap);
    QCOMPARE(editsOverlap(edits), overlap);
    QCOMPARE(applyEdits(QStringLiteral("abcdef"), edits), expected);
}

TESSALINE_TEST_MAIN(TestDocumentText, QCoreApplication)
#include "tst_documenttext.moc"
