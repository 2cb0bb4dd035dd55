// The fixed markup of the Insert and Format menus and where head items and style
// rules land. The placement cases include pages whose head tags are written in mixed
// case or left half out, and style blocks followed by other comments further down.

#include "TestSupport.h"

#include "authoring/InsertMarkup.h"

#include <QRegularExpression>

namespace
{

// Counts head start tags in any letter case. The character after "head" must be whitespace or ">",
// so header and similar names are not counted.
int headStartTags(const QString &text)
{
    // Being static, the expression is compiled once and reused across calls.
    static const QRegularExpression re(QStringLiteral("<head[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    return int(text.count(re));
}

// Applies a planned head insertion to a copy of the text: the plan gives a position and the text
// to put there, and the input itself is left unchanged.
QString applyHead(const QString &text, qsizetype caret, const QString &item, bool codeView)
{
    const DocumentText::HeadInsertion plan = PlanHeadInsertion(text, caret, item, codeView);
    return QString(text).insert(plan.position, plan.insertText);
}

} // namespace

class TestInsertMarkup : public QObject
{
    Q_OBJECT

private slots:
    // Commands with fixed Insert markup; elements with no content have an empty end tag.
    void fixedInsertTags_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("head") << 20407 << "<head>"
                              << "</head>";
        QTest::newRow("h1") << 20412 << "<h1>"
                            << "</h1>";
        QTest::newRow("h4") << 20415 << "<h4>"
                            << "</h4>";
        QTest::newRow("h6") << 20417 << "<h6>"
                            << "</h6>";
        QTest::newRow("checkbox") << 20424 << "<input type=\"checkbox\" name=\"\" value=\"\">"
                                  << "";
        QTest::newRow("radio") << 20425 << "<input type=\"radio\" name=\"\" value=\"\">"
                               << "";
        QTest::newRow("image") << 20426 << "<input type=\"image\" name=\"\" value=\"\">"
                               << "";
        QTest::newRow("text") << 20427 << "<input type=\"text\" name=\"\" value=\"\">"
                              << "";
        QTest::newRow("password") << 20428 << "<input type=\"password\" name=\"\" value=\"\">"
                                  << "";
        QTest::newRow("hidden") << 20429 << "<input type=\"hidden\" name=\"\" value=\"\">"
                                << "";
        QTest::newRow("file") << 20430 << "<input type=\"file\" name=\"\" value=\"\">"
                              << "";
        // The text area leaves rows and cols empty for the author to fill in.
        QTest::newRow("text area") << 20431 << "<textarea name=\"\" rows=\"\" cols=\"\">"
                                   << "</textarea>";
        QTest::newRow("button") << 20432 << "<input type=\"button\" value=\"\">"
                                << "";
        // Submit and reset carry no name or value, unlike the other inputs.
        QTest::newRow("submit") << 20433 << "<input type=\"submit\">"
                                << "";
        QTest::newRow("reset") << 20434 << "<input type=\"reset\">"
                               << "";
    }
    // Besides having tags, each of these codes must have no head item, so the two lookups never
    // both answer for one code.
    void fixedInsertTags()
    {
        QFETCH(int, code);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const std::optional<TagMarkup> markup = FixedInsertTags(code);
        QVERIFY(markup.has_value());
        QCOMPARE(markup->start, start);
        QCOMPARE(markup->end, end);
        QVERIFY(!FixedHeadItem(code).has_value());
    }

    // Codes with no fixed tags. The list includes the title, description and style block codes
    // from headItems, which come through FixedHeadItem instead.
    void codesWithoutFixedMarkup_data()
    {
        QTest::addColumn<int>("code");
        // Each code serves as its own row name.
        for (int code : {20401, 20402, 20408, 20409, 20410, 20411, 20418, 20420, 20435, 20436, 20445, 20449})
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }
    void codesWithoutFixedMarkup()
    {
        QFETCH(int, code);
        QVERIFY(!FixedInsertTags(code).has_value());
    }

    // Head items carry the element, whether an existing one is replaced, and the marker text used
    // to find it. The style block is not a replacement, so it has no marker.
    void headItems_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("marker");
        QTest::newRow("title") << 20408 << "<title></title>" << true << "<title>";
        QTest::newRow("description") << 20418 << "<meta name=\"description\" content=\"\">" << true
                                     << "meta name=\"description\"";
        QTest::newRow("keywords") << 20419 << "<meta name=\"keywords\" content=\"\">" << true
                                  << "meta name=\"keywords\"";
        QTest::newRow("style block") << 20449 << "<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>" << false
                                     << "";
    }
    void headItems()
    {
        QFETCH(int, code);
        QFETCH(QString, item);
        QFETCH(bool, replace);
        QFETCH(QString, marker);
        const std::optional<HeadItemMarkup> head = FixedHeadItem(code);
        QVERIFY(head.has_value());
        QCOMPARE(head->item, item);
        QCOMPARE(head->replace, replace);
        QCOMPARE(head->marker, marker);
    }

    // Fixed Format tags; a line break is a self-closing tag with no end.
    void formatTags_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("bold") << 20501 << "<b>"
                              << "</b>";
        QTest::newRow("strike") << 20504 << "<strike>"
                                << "</strike>";
        QTest::newRow("centre") << 20505 << "<div align=\"center\">"
                                << "</div>";
        QTest::newRow("break") << 20509 << "<br />"
                               << "";
        // Relative sizes are written with their sign.
        QTest::newRow("size 1") << 20512 << "<font size=\"1\">"
                                << "</font>";
        QTest::newRow("size 7") << 20518 << "<font size=\"7\">"
                                << "</font>";
        QTest::newRow("size +1") << 20520 << "<font size=\"+1\">"
                                 << "</font>";
        QTest::newRow("size -1") << 20521 << "<font size=\"-1\">"
                                 << "</font>";
        QTest::newRow("pre") << 20527 << "<pre>"
                             << "</pre>";
        QTest::newRow("justify") << 20528 << "<div align=\"justify\">"
                                 << "</div>";
    }
    void formatTags()
    {
        QFETCH(int, code);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const std::optional<TagMarkup> markup = FormatTags(code);
        QVERIFY(markup.has_value());
        // TagMarkup is compared as a whole here, which relies on an equality operator for it.
        QCOMPARE(*markup, (TagMarkup{start, end}));
    }

    // These codes have no fixed Format tags. FormatTagsInVisualView holds for the size +1 command
    // and 20526, but not for bold or preformatted text.
    void formatCodesWithDialogsHaveNoTags()
    {
        QVERIFY(!FormatTags(20519).has_value()); // colour dialog
        QVERIFY(!FormatTags(20522).has_value()); // font dialog
        QVERIFY(!FormatTags(20510).has_value());
        QVERIFY(FormatTagsInVisualView(20520));
        QVERIFY(FormatTagsInVisualView(20526));
        QVERIFY(!FormatTagsInVisualView(20501));
        QVERIFY(!FormatTagsInVisualView(20527)); // preformatted: a block command there
    }

    // The colour is put into the font tag as given. A class selector gets a leading dot and an ID
    // a hash, each followed by " {" and closed by "}".
    void colourAndSelectorTags()
    {
        QCOMPARE(FontColorTags(QStringLiteral("#FF0000")),
                 (TagMarkup{QStringLiteral("<font color=\"#FF0000\">"), QStringLiteral("</font>")}));
        QCOMPARE(StyleSelectorTags(true, QStringLiteral("note")),
                 (TagMarkup{QStringLiteral(".note {"), QStringLiteral("}")}));
        QCOMPARE(StyleSelectorTags(false, QStringLiteral("myID1")),
                 (TagMarkup{QStringLiteral("#myID1 {"), QStringLiteral("}")}));
    }

    // Each row gives the page, the caret, whether the code view is active, the page after
    // inserting a title, and whether the item went into a head.
    void headInsertion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("codeView");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("inHead");
        const QString t = QStringLiteral("<title></title>");
        // When the closing tag stands on its own line, the item goes on a new line before it, with
        // a two-space indent and CR LF.
        QTest::newRow("closing tag on its own line")
            << "<html>\r\n<head>\r\n</head>\r\n<body></body></html>" << 0 << true
            << "<html>\r\n<head>\r\n  " + t + "\r\n</head>\r\n<body></body></html>" << true;
        // When the closing tag follows the last element on the same line, the item goes straight
        // before it with no break or indent.
        QTest::newRow("closing tag after the last element")
            << "<html><head><meta charset=\"utf-8\"></head><body></body></html>" << 0 << true
            << "<html><head><meta charset=\"utf-8\">" + t + "</head><body></body></html>" << true;
        // Head tags are matched regardless of letter case and keep their case.
        QTest::newRow("mixed-case head") << "<html>\r\n<Head>\r\n</Head>\r\n<body>x</body>\r\n</html>" << 0 << true
                                         << "<html>\r\n<Head>\r\n  " + t + "\r\n</Head>\r\n<body>x</body>\r\n</html>"
                                         << true;
        // With no closing tag, the item goes on its own line right after the head start tag.
        QTest::newRow("head without its closing tag")
            << "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<body>x</body>\r\n</html>" << 0 << true
            << "<html>\r\n<head>\r\n  " + t + "\r\n<meta charset=\"utf-8\">\r\n<body>x</body>\r\n</html>" << true;
        // Outside the code view, with upper-case tags and attributes on the start tag, the item
        // follows the start tag directly.
        QTest::newRow("head start tag with attributes, no closing tag")
            << "<HTML><HEAD profile=\"x\"><BODY></BODY></HTML>" << 0 << false
            << "<HTML><HEAD profile=\"x\">" + t + "<BODY></BODY></HTML>" << true;
        // A closing head tag on its own is enough to place the item before it.
        QTest::newRow("only the closing head tag")
            << "<html>\r\n<title>x</title>\r\n</HEAD>\r\n<body></body></html>" << 0 << true
            << "<html>\r\n<title>x</title>\r\n  " + t + "\r\n</HEAD>\r\n<body></body></html>" << true;
        // Without any head, a new one is written right after the html start tag, in lower case
        // even though the page uses upper case.
        QTest::newRow("no head: a new one after html")
            << "<HTML><body>x</body></HTML>" << 0 << true
            << "<HTML><head>\r\n  " + t + "\r\n</head>\r\n<body>x</body></HTML>" << true;
        // A header element does not count as a head, so a new head is still added.
        QTest::newRow("header element is not a head")
            << "<html><body><header>x</header></body></html>" << 0 << true
            << "<html><head>\r\n  " + t + "\r\n</head>\r\n<body><header>x</header></body></html>" << true;
        // With no html element at all, the item goes in at the caret, position 3 here, and inHead
        // is false.
        QTest::newRow("no html: at the caret") << "abc def" << 3 << true << "abc" + t + " def" << false;
    }
    void headInsertion()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, codeView);
        QFETCH(QString, result);
        QFETCH(bool, inHead);
        const QString item = QStringLiteral("<title></title>");
        QCOMPARE(PlanHeadInsertion(text, caret, item, codeView).inHead, inHead);
        const QString changed = applyHead(text, caret, item, codeView);
        QCOMPARE(changed, result);
        // After every insertion the page holds at most one head start tag, so no second head was
        // made.
        QVERIFY(headStartTags(changed) <= 1);
    }

    // Each row gives a page and the page after adding the rule "p{color: red}", which is written
    // indented two spaces and ends in CR LF.
    void styleRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        const QString r = QStringLiteral("  p{color: red}\r\n");
        const QString block = QStringLiteral("<style type=\"text/css\">\r\n<!--\r\n");
        const QString tail = QStringLiteral("-->\r\n</style>");
        // Inside a style block that has an HTML comment, the rule goes just before the comment's
        // end.
        QTest::newRow("into the block, before its comment end")
            << "<head><style type=\"text/css\">\r\n<!--\r\n-->\r\n</style></head>"
            << "<head><style type=\"text/css\">\r\n<!--\r\n" + r + "-->\r\n</style></head>";
        QTest::newRow("upper-case block") << "<HEAD><STYLE>\r\n<!--\r\n-->\r\n</STYLE></HEAD>"
                                          << "<HEAD><STYLE>\r\n<!--\r\n" + r + "-->\r\n</STYLE></HEAD>";
        // A block with no comment of its own takes the rule before its closing tag; the comment in
        // the body is not used.
        QTest::newRow("block without comment, a comment further down")
            << "<head><style>\r\nh1{}\r\n</style></head><body><!-- note --></body>"
            << "<head><style>\r\nh1{}\r\n" + r + "</style></head><body><!-- note --></body>";
        // A comment end that comes before the style block does not belong to it.
        QTest::newRow("comment end before the block is not its own")
            << "<!-- top --><head><style>\r\n</style></head>"
            << "<!-- top --><head><style>\r\n" + r + "</style></head>";
        // A head with no style block gets a new one, comment included, before its closing tag.
        QTest::newRow("head end: a new block before it")
            << "<html>\r\n<head>\r\n<title>x</title>\r\n</head>\r\n<body></body></html>"
            << "<html>\r\n<head>\r\n<title>x</title>\r\n" + block + r + tail + "\r\n</head>\r\n<body></body></html>";
        QTest::newRow("mixed-case head end: still one head")
            << "<html>\r\n<Head>\r\n</Head>\r\n<body></body></html>"
            << "<html>\r\n<Head>\r\n" + block + r + tail + "\r\n</Head>\r\n<body></body></html>";
        // Without a closing head tag, the new block goes right after the head start tag, led by a
        // CR LF.
        QTest::newRow("head without its end tag")
            << "<html><head><title>x</title><body></body></html>"
            << "<html><head>\r\n" + block + r + tail + "<title>x</title><body></body></html>";
        // CDATA markers inside CSS comments count like an HTML comment, so the rule goes before
        // the closing marker.
        QTest::newRow("XHTML CDATA in comments: before its end")
            << "<head><style type=\"text/css\">\r\n/*<![CDATA[*/\r\nh1{}\r\n/*]]>*/\r\n</style></head>"
            << "<head><style type=\"text/css\">\r\n/*<![CDATA[*/\r\nh1{}\r\n" + r + "/*]]>*/\r\n</style></head>";
        QTest::newRow("bare CDATA: before its end") << "<head><style>\r\n<![CDATA[\r\n]]>\r\n</style></head>"
                                                    << "<head><style>\r\n<![CDATA[\r\n" + r + "]]>\r\n</style></head>";
        // With only an html element, a head holding a new style block follows the html start tag.
        QTest::newRow("html only: a new head")
            << "<Html lang=\"en\"><body></body></Html>"
            << "<Html lang=\"en\">\r\n<head>\r\n" + block + r + tail + "\r\n</head>\r\n<body></body></Html>";
    }
    void styleRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        const StyleRulePlan plan = PlanStyleRule(text, QStringLiteral("p"), QStringLiteral("color: red"));
        QVERIFY(!plan.atCaret);
        // The plan's single edit is applied through DocumentText::applyEdits.
        const QString changed = DocumentText::applyEdits(text, {plan.edit});
        QCOMPARE(changed, result);
        QVERIFY(headStartTags(changed) <= 1);
        // The plan knows where the new rule's line lies, for the caret after it.
        QCOMPARE(changed.mid(plan.ruleStart, plan.ruleEnd - plan.ruleStart), QStringLiteral("  p{color: red}\r\n"));
    }

    // Text with no html, head or style element gives a plan to type at the caret instead, and the
    // caret text has no line break.
    void styleRuleWithoutPageGoesToCaret()
    {
        const StyleRulePlan plan =
            PlanStyleRule(QStringLiteral("body { }"), QStringLiteral("h1"), QStringLiteral("margin: 0"));
        QVERIFY(plan.atCaret);
        QCOMPARE(plan.caretText, QStringLiteral("  h1{margin: 0}"));
    }
};

TESSALINE_TEST_MAIN(TestInsertMarkup, QCoreApplication)
#include "tst_insertmarkup.moc"
