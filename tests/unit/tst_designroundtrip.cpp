// The copy of a page the design view loads, and the write-back from the design view's
// reports: the items below are what a browser reports for these pages (the web tests run the
// same through a real one).

#include "TestSupport.h"

#include "core/DesignRoundTrip.h"

#include <QtTest/QtTest>

using DesignRoundTrip::Item;
using DesignRoundTrip::Items;
using Attributes = QList<std::pair<QString, QString>>;

namespace
{

// A Markup item carries raw markup with no identity; the reports use it for new elements and for
// the html, head and body tags a browser adds.
Item markup(const QString &text)
{
    Item i;
    i.kind = Item::Markup;
    i.data = text;
    return i;
}

// A Text item holds text as the browser reports it, with character references already decoded: the
// source "caf&eacute;" arrives as "café".
Item text(const QString &data)
{
    Item i;
    i.kind = Item::Text;
    i.data = data;
    return i;
}

// A Start item ties an element to its data-tsl-id number; tag and attribute names are given
// lower-cased, as a browser reports them, while the source may use any case.
Item start(int id, const QString &tag, const Attributes &attributes = {})
{
    Item i;
    i.kind = Item::Start;
    i.id = id;
    i.tag = tag;
    i.attributes = attributes;
    return i;
}

// An End item closes the element with the same id; source elements whose end tag is only implied,
// like li, still get one in the reports.
Item end(int id, const QString &tag)
{
    Item i;
    i.kind = Item::End;
    i.id = id;
    i.tag = tag;
    return i;
}

// The document around body content, as a browser builds it for a page without those tags.
Items inBody(const Items &content)
{
    // These wrappers have no identity because the test sources lack these tags, and no expected
    // write-back contains them, so writeBack must not put them into the page.
    Items items{markup(QStringLiteral("<html>")), markup(QStringLiteral("<head>")), markup(QStringLiteral("</head>")),
                markup(QStringLiteral("<body>"))};
    items.insert(items.end(), content.begin(), content.end());
    items.push_back(markup(QStringLiteral("</body>")));
    items.push_back(markup(QStringLiteral("</html>")));
    return items;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry whole item lists as data columns.
Q_DECLARE_METATYPE(Items)

class TestDesignRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a source, an optional base href, and substrings that designHtml must or must
    // not contain.
    void designCopy_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("baseHref");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // Identities count elements in document order from 1: P is 1, br 2, IMG 3. The attribute
        // goes before a self-closing slash, and IMG's own space before "/>" stays, which leaves
        // two spaces. Tag case, unquoted values and the end tag stay as written.
        QTest::newRow("identities in order")
            << "<P ALIGN=left>a<br/>b<IMG SRC=x.png /></P>" << QString()
            << QStringList{"<P ALIGN=left data-tsl-id=\"1\">", "<br data-tsl-id=\"2\"/>",
                           "<IMG SRC=x.png  data-tsl-id=\"3\"/>", "</P>"}
            << QStringList();
        // Server blocks are numbered in page order across text and attributes: the one in text is
        // 0, the href one 1, "<% y %>" 2. In text a block becomes a comment starting with U+E002
        // and its number. In an attribute it becomes U+E000, the number and U+E001, so the value
        // stays inside its quotes.
        QTest::newRow("server code in text and in attributes")
            << "<p>Hi <?php echo \"x\"; ?>!</p><a href=\"<?php echo \"a\" ?>\">l</a><% y %>" << QString()
            << QStringList{QStringLiteral("<!--") + QChar(0xE002) + QStringLiteral("0"),
                           QStringLiteral("href=\"") + QChar(0xE000) + QStringLiteral("1") + QChar(0xE001) +
                               QStringLiteral("\""),
                           QStringLiteral("<!--") + QChar(0xE002) + QStringLiteral("2")}
            << QStringList{"Hi <?php", "href=\"<?php", "--><%"};
        // The source has no base, so one marked data-tsl-base pointing at the page's file is
        // inserted directly after head's start tag. The doctype takes no number, so html is 1 and
        // head 2.
        QTest::newRow("base after the head start tag")
            << "<!DOCTYPE html><html><head><title>t</title></head><body></body></html>"
            << "file:///site/page.html"
            << QStringList{"<head data-tsl-id=\"2\"><base href=\"file:///site/page.html\" data-tsl-base=\"\"><title"}
            << QStringList();
        // With a base already present none is added, and that base simply takes the next identity:
        // html 1, head 2, base 3.
        QTest::newRow("the page's own base wins")
            << "<html><head><base href=\"http://example.com/\"></head></html>"
            << "file:///site/page.html" << QStringList{"<base href=\"http://example.com/\" data-tsl-id=\"3\">"}
            << QStringList{"data-tsl-base"};
    }

    // QVERIFY2 prints the whole design copy when a substring check fails, so the failing spot can
    // be seen.
    void designCopy()
    {
        QFETCH(QString, source);
        QFETCH(QString, baseHref);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const DesignRoundTrip::Page page(source, baseHref);
        for (const QString &s : present)
            QVERIFY2(page.designHtml().contains(s), qPrintable(page.designHtml()));
        for (const QString &s : absent)
            QVERIFY2(!page.designHtml().contains(s), qPrintable(page.designHtml()));
    }

    // A page, the design view's reports from the load and now, and the page written back.
    static void writeBackColumns()
    {
        // All three write-back data functions share these four columns, so one checkWriteBack can
        // serve them with only the markup mode differing.
        QTest::addColumn<QString>("source");
        QTest::addColumn<Items>("loaded");
        QTest::addColumn<Items>("now");
        QTest::addColumn<QString>("expected");
    }

    // The page is built with no base href, and writeBack's result must equal the expected source
    // exactly, character by character, line breaks included.
    static void checkWriteBack(DesignRoundTrip::Page::WrittenMarkup written)
    {
        QFETCH(QString, source);
        QFETCH(Items, loaded);
        QFETCH(Items, now);
        QFETCH(QString, expected);
        const DesignRoundTrip::Page page(source);
        QCOMPARE(page.writeBack(loaded, now, written), expected);
    }

    void writeBack_data()
    {
        writeBackColumns();

        // The source mixes a reference with a semicolon, one without (&copy) and a CR LF ending.
        // The matching report shows the decoded text and a plain "\n".
        const QString entities = QStringLiteral("<p class=a>caf&eacute; &amp; bar&copy</p>\r\n");
        const Items entityItems =
            inBody({start(1, "p", {{"class", "a"}}), text(QStringLiteral("café & bar©")), end(1, "p"), text("\n")});
        // With no change, the output is the source byte for byte: references, the missing
        // semicolon and CR LF all stay.
        QTest::newRow("nothing changed") << entities << entityItems << entityItems << entities;
        // Only the typed letter is new. The decoded "bar©" became "barZ©" and is written as
        // "barZ&copy", so untouched characters keep their source spelling.
        QTest::newRow("a letter typed among references")
            << entities << entityItems
            << inBody({start(1, "p", {{"class", "a"}}), text(QStringLiteral("café & barZ©")), end(1, "p"), text("\n")})
            << QStringLiteral("<p class=a>caf&eacute; &amp; barZ&copy</p>\r\n");
        // The typed "\n" comes out as "\r\n" because the page's own line break is CR LF.
        QTest::newRow("a new line typed is written with the page's line breaks")
            << entities << entityItems
            << inBody({start(1, "p", {{"class", "a"}}), text(QStringLiteral("café\n& bar©")), end(1, "p"), text("\n")})
            << QStringLiteral("<p class=a>caf&eacute;\r\n&amp; bar&copy</p>\r\n");
        // The value changes from a to b in place, and the quoting style the source used (none) is
        // kept.
        QTest::newRow("attribute changed, unquoted stays unquoted")
            << entities << entityItems
            << inBody({start(1, "p", {{"class", "b"}}), text(QStringLiteral("café & bar©")), end(1, "p"), text("\n")})
            << QStringLiteral("<p class=b>caf&eacute; &amp; bar&copy</p>\r\n");
        // BORDER=0 is dropped and width is written lower-case and double-quoted as reported. SRC
        // was not touched, so it keeps its upper case and the " />" ending stays.
        QTest::newRow("attribute added and one removed")
            << "<IMG SRC=\"a.png\" BORDER=0 />" << inBody({start(1, "img", {{"src", "a.png"}, {"border", "0"}})})
            << inBody({start(1, "img", {{"src", "a.png"}, {"width", "150"}})}) << "<IMG SRC=\"a.png\" width=\"150\" />";
        // The loaded and current reports hold the same placeholder for src, so the PHP text is put
        // back unchanged while width goes from 100 to 150.
        const QString server = QStringLiteral("<img src=\"<?php echo \"s\" ?>\" width=100>");
        const QString placeholder = QChar(0xE000) + QStringLiteral("0") + QChar(0xE001);
        QTest::newRow("server code in an attribute stays when another changes")
            << server << inBody({start(1, "img", {{"src", placeholder}, {"width", "100"}})})
            << inBody({start(1, "img", {{"src", placeholder}, {"width", "150"}})})
            << "<img src=\"<?php echo \"s\" ?>\" width=150>";
        // The li end tags exist only in the reports; the source left them implied, and they are
        // not written. The new b markup is inserted around "pie" as reported.
        QTest::newRow("a word made bold")
            << "<li>Apple pie\n<li>Pear"
            << inBody({start(1, "li"), text("Apple pie\n"), end(1, "li"), start(2, "li"), text("Pear"), end(2, "li")})
            << inBody({start(1, "li"), text("Apple "), markup("<b>"), text("pie"), markup("</b>"), text("\n"),
                       end(1, "li"), start(2, "li"), text("Pear"), end(2, "li")})
            << "<li>Apple <b>pie</b>\n<li>Pear";
        // Deleting element 2 removes its source span "<P>two</P>" but keeps the newline text on
        // each side, giving "\n\n".
        QTest::newRow("an element deleted")
            << "<P>one</P>\n<P>two</P>\n"
            << inBody({start(1, "p"), text("one"), end(1, "p"), text("\n"), start(2, "p"), text("two"), end(2, "p"),
                       text("\n")})
            << inBody({start(1, "p"), text("one"), end(1, "p"), text("\n"), text("\n")}) << "<P>one</P>\n\n";
        // The no-break spaces an edit introduces map back to the source's plain spaces, so only
        // the typed Z shows: "LastZ   words".
        QTest::newRow("spaces turned into no-break spaces by editing stay as written")
            << "<p>Last   words</p>" << inBody({start(1, "p"), text("Last   words"), end(1, "p")})
            << inBody({start(1, "p"), text(QStringLiteral("LastZ\u00a0 \u00a0words")), end(1, "p")})
            << "<p>LastZ   words</p>";
    }

    // AsDesigned writes new or changed markup in the form the report gives it.
    void writeBack() { checkWriteBack(DesignRoundTrip::Page::WrittenMarkup::AsDesigned); }

    // These rows run under LowerCase mode, which touches only markup that was changed or added.
    void changedMarkupTakesTheTagCase_data()
    {
        writeBackColumns();

        // Upper-case tags, unquoted values, a CR LF and a BR without end tag, all of which must
        // survive untouched parts of an edit.
        const QString paragraph = QStringLiteral("<P ALIGN=center>Hello</P>\r\n<BR CLEAR=all>");
        const Items loaded = inBody({start(1, "p", {{"align", "center"}}), text("Hello"), end(1, "p"), text("\n"),
                                     start(2, "br", {{"clear", "all"}})});
        // Only text changed, so even in LowerCase mode every tag stays as written.
        QTest::newRow("a word typed leaves every tag as written")
            << paragraph << loaded
            << inBody({start(1, "p", {{"align", "center"}}), text("Hello world"), end(1, "p"), text("\n"),
                       start(2, "br", {{"clear", "all"}})})
            << "<P ALIGN=center>Hello world</P>\r\n<BR CLEAR=all>";
        // The edited start tag comes out lower-case with a quoted value, but its end tag </P> and
        // the BR keep their source form.
        QTest::newRow("the edited start tag alone is recased and quoted")
            << paragraph << loaded
            << inBody({start(1, "p", {{"align", "left"}}), text("Hello"), end(1, "p"), text("\n"),
                       start(2, "br", {{"clear", "all"}})})
            << "<p align=\"left\">Hello</P>\r\n<BR CLEAR=all>";
        // The new paragraph goes after element 2's end. The </P> and </DIV> it passes on the way
        // keep their upper case, because they were not edited.
        QTest::newRow("an end tag passed over on the way to an insertion stays as written")
            << "<DIV><P>one</P></DIV>"
            << inBody({start(1, "div"), start(2, "p"), text("one"), end(2, "p"), end(1, "div")})
            << inBody({start(1, "div"), start(2, "p"), text("one"), end(2, "p"), markup("<p>"), text("two"),
                       markup("</p>"), end(1, "div")})
            << "<DIV><P>one</P><p>two</p></DIV>";
        // Inside svg, names such as viewBox, linearGradient and gradientUnits keep their mixed
        // case even in LowerCase mode.
        QTest::newRow("names inside svg keep their case")
            << "<svg viewBox=\"0 0 9 9\"></svg>" << inBody({start(1, "svg", {{"viewBox", "0 0 9 9"}}), end(1, "svg")})
            << inBody({start(1, "svg", {{"viewBox", "0 0 9 9"}}), markup("<linearGradient gradientUnits=\"x\">"),
                       markup("</linearGradient>"), end(1, "svg")})
            << "<svg viewBox=\"0 0 9 9\"><linearGradient gradientUnits=\"x\"></linearGradient></svg>";
    }

    // Same check as writeBack, under LowerCase mode.
    void changedMarkupTakesTheTagCase() { checkWriteBack(DesignRoundTrip::Page::WrittenMarkup::LowerCase); }

    void newBlocksGoOnTheirOwnLine_data()
    {
        writeBackColumns();

        // An existing row carries identities 2 and 3. A new row arrives only as markup, with no
        // identities to place it by.
        const Items row{start(2, "tr"), start(3, "td"), text("a"), end(3, "td"), end(2, "tr")};
        const Items newRow{markup("<tr>"), markup("<td>"), markup("</td>"), markup("</tr>")};
        // The report holds a tbody as markup with no identity, while the source has none; the
        // expected write-back does not add one.
        auto table = [&](const Items &rows) {
            Items items{start(1, "table"), text("\n  "), markup("<tbody>")};
            items.insert(items.end(), rows.begin(), rows.end());
            items.insert(items.end(), {text("\n"), markup("</tbody>"), end(1, "table")});
            return inBody(items);
        };
        Items twoRows = newRow;
        twoRows.insert(twoRows.end(), row.begin(), row.end());
        // The new row goes before the existing one on its own line, copying that row's two-space
        // indent and the page's CR LF.
        QTest::newRow("a row above an indented row")
            << "<TABLE>\r\n  <TR><TD>a</TD></TR>\r\n</TABLE>" << table(row) << table(twoRows)
            << "<TABLE>\r\n  <tr><td></td></tr>\r\n  <TR><TD>a</TD></TR>\r\n</TABLE>";

        // Two paragraphs with this white space between them, with or without a rule after the first.
        auto paragraphs = [](const char *between, bool rule) {
            // Elements 1 and 2 are the paragraphs, and the optional hr is the only new item.
            Items items{start(1, "p"), text("one"), end(1, "p")};
            if (rule)
                items.push_back(markup("<hr>"));
            items.insert(items.end(), {text(between), start(2, "p"), text("two"), end(2, "p"), text("\n")});
            return inBody(items);
        };
        // The rule follows the first paragraph's end tag, which ended a line, so it gets its own
        // line: "</P>\n<hr>\n<P>".
        QTest::newRow("a rule at the end of a line")
            << "<P>one</P>\n<P>two</P>\n" << paragraphs("\n", false) << paragraphs("\n", true)
            << "<P>one</P>\n<hr>\n<P>two</P>\n";
        // The new line copies the tab indent and the CR LF of the line it follows.
        QTest::newRow("a rule at the end of an indented line, CR LF")
            << "\t<P>one</P>\r\n\t<P>two</P>\r\n" << paragraphs("\n\t", false) << paragraphs("\n\t", true)
            << "\t<P>one</P>\r\n\t<hr>\r\n\t<P>two</P>\r\n";
        // The paragraphs share one line, so the rule is put between them with no line break.
        QTest::newRow("between two tags of one line it stays there")
            << "<P>one</P><P>two</P>"
            << inBody({start(1, "p"), text("one"), end(1, "p"), start(2, "p"), text("two"), end(2, "p")})
            << inBody({start(1, "p"), text("one"), end(1, "p"), markup("<hr>"), start(2, "p"), text("two"),
                       end(2, "p")})
            << "<P>one</P><hr><P>two</P>";
        // Inside pre, line breaks show on the page, so no break is added before the new rule.
        QTest::newRow("inside pre, where line breaks show, it stays there")
            << "<PRE>one\n<HR>two</PRE>"
            << inBody({start(1, "pre"), text("one\n"), start(2, "hr"), text("two"), end(1, "pre")})
            << inBody({start(1, "pre"), text("one\n"), markup("<hr>"), start(2, "hr"), text("two"), end(1, "pre")})
            << "<PRE>one\n<hr><HR>two</PRE>";
        // The browser makes a new list item as a copy of the one the caret was in, identity and all.
        auto list = [](const Items &last) {
            // Element 3 is the last item, still open; each row decides what follows it inside the
            // list.
            Items items{start(1, "ul"), text("\n\t"), start(2, "li"), text("one\n\t"), end(2, "li"), start(3, "li")};
            items.insert(items.end(), last.begin(), last.end());
            items.push_back(end(1, "ul"));
            return inBody(items);
        };
        // The new item repeats identity 3 because the browser copied it, yet it is written as a
        // new item. It goes on its own line with the tab of the item before it, written with its
        // reported end tag, and the list's end tag stays on its own line.
        QTest::newRow("a copied list item before the list's end tag, under the item before it")
            << "<UL>\n\t<LI>one\n\t<LI>two\n</UL>" << list({text("two\n"), end(3, "li")})
            << list({text("two\n"), end(3, "li"), start(3, "li"), text("three"), end(3, "li")})
            << "<UL>\n\t<LI>one\n\t<LI>two\n\t<LI>three</LI>\n</UL>";
        // Here the list's end tag followed "two" on the same line. The new item still gets a line
        // break and tab before it, and </UL> follows it directly.
        QTest::newRow("a copied list item before the list's end tag on the line of the item before it")
            << "<UL>\n\t<LI>one\n\t<LI>two</UL>" << list({text("two"), end(3, "li")})
            << list({text("two"), end(3, "li"), start(3, "li"), text("three"), end(3, "li")})
            << "<UL>\n\t<LI>one\n\t<LI>two\n\t<LI>three</LI></UL>";
        // An img is inline, so the new picture goes straight before the old one with no line break
        // added.
        QTest::newRow("a picture is inline: no line break beside it")
            << "<P>\n<IMG SRC=a.png></P>" << inBody({start(1, "p"), text("\n"), start(2, "img", {{"src", "a.png"}}), end(1, "p")})
            << inBody({start(1, "p"), text("\n"), markup("<img src=\"b.png\">"), start(2, "img", {{"src", "a.png"}}),
                       end(1, "p")})
            << "<P>\n<img src=\"b.png\"><IMG SRC=a.png></P>";
    }

    // Same check as writeBack, under AsDesigned mode.
    void newBlocksGoOnTheirOwnLine() { checkWriteBack(DesignRoundTrip::Page::WrittenMarkup::AsDesigned); }

    // A change report lists parts as [from, to, items]; each replaces the loaded items from index
    // from up to, not including, to. Here [1,2] swaps text a for a2 and [3,6] drops the whole
    // second paragraph.
    void changedPartsReplaceTheirLoadedItems()
    {
        const Items loaded{start(1, "p"), text("a"), end(1, "p"), start(2, "p"), text("b"), end(2, "p")};
        Items now;
        QVERIFY(DesignRoundTrip::parseChanges(QStringLiteral("[[1,2,[[\"T\",\"a2\"]]],[3,6,[]]]"), loaded, &now));
        QCOMPARE(now, (Items{start(1, "p"), text("a2"), end(1, "p")}));
        // An empty report means no change, so the current items equal the loaded ones.
        QVERIFY(DesignRoundTrip::parseChanges(QStringLiteral("[]"), loaded, &now));
        QCOMPARE(now, loaded);
        // Parts out of order or past the end are not a report of this page.
        QVERIFY(!DesignRoundTrip::parseChanges(QStringLiteral("[[3,4,[]],[1,2,[]]]"), loaded, &now));
        // Only six items were loaded, so a part reaching to index 9 is refused.
        QVERIFY(!DesignRoundTrip::parseChanges(QStringLiteral("[[5,9,[]]]"), loaded, &now));
    }

    // Each report item is a list whose first string gives its kind. S carries id, tag and a flat
    // name, value list that becomes pairs, and V with a number reads as a Server item.
    void itemsAreReadFromTheReport()
    {
        Items items;
        QVERIFY(DesignRoundTrip::parseItems(
            QStringLiteral("[[\"D\"],[\"S\",1,\"p\",[\"class\",\"a\"]],[\"T\",\"x\"],[\"V\",0],[\"E\",1,\"p\"]]"),
            &items));
        QCOMPARE(items.size(), size_t(5));
        QCOMPARE(items[1].attributes, (Attributes{{"class", "a"}}));
        QCOMPARE(items[3].kind, Item::Server);
        // A top level that is not a list is refused, and so is an item with an unknown kind code.
        QVERIFY(!DesignRoundTrip::parseItems(QStringLiteral("{\"not\": \"a list\"}"), &items));
        QVERIFY(!DesignRoundTrip::parseItems(QStringLiteral("[[\"Q\", 1]]"), &items));
    }
};

TESSALINE_TEST_MAIN(TestDesignRoundTrip, QCoreApplication)
#include "tst_designroundtrip.moc"
