/*
 * Checks HtmlTokenizer, which splits text into tokens that cover it in order with no gaps. The
 * token kinds are text, raw text inside script, style and title, start and end tags with
 * attributes, comments, doctypes and server code. Table rows are compared through describe, which
 * writes each token in short form with tag and attribute names in lower case. describe also marks
 * tokens that reach the end of the text without their terminator. Other slots check the source
 * positions stored for attributes, case-blind attribute lookup, that reading stays linear on text
 * full of "<" that never close, and that seek rereads from any offset.
 */
#include "core/HtmlTokenizer.h"

#include "TestSupport.h"

namespace
{

// One line per token: kind, name and attributes, so a table row reads like the markup.
QString describe(const QString &text)
{
    QStringList out;
    for (const HtmlToken &t : HtmlTokenizer::tokenize(text)) {
        // The token's exact source span, used for text, comment, doctype and server code tokens.
        const QString source = text.mid(t.start, t.length());
        QString line;
        switch (t.type) {
        case HtmlToken::Text:
            // "raw:" marks content of script, style or title, which is never split into tags.
            line = (t.rawText ? "raw:" : "text:") + source;
            break;
        case HtmlToken::StartTag: {
            line = "<" + t.name;
            for (const HtmlAttribute &a : t.attributes) {
                line += " " + a.name;
                if (a.hasValue)
                    line += "=" + (a.quote.isNull() ? QString() : QString(a.quote)) + a.value +
                            (a.quote.isNull() ? QString() : QString(a.quote));
            }
            // Blanks before "/>" are not written, so "<img src=a.gif />" becomes "<img
            // src=a.gif/>".
            line += t.selfClosing ? "/>" : ">";
            break;
        }
        case HtmlToken::EndTag:
            line = "</" + t.name + ">";
            break;
        case HtmlToken::Comment:
            line = "comment:" + source;
            break;
        case HtmlToken::Doctype:
            line = "doctype:" + source;
            break;
        case HtmlToken::ServerCode:
            line = "server:" + source;
            break;
        }
        if (!t.closed)
            line += " (open)";
        out << line;
    }
    return out.join(" | ");
}

// Lines repeated up to at least the given number of characters.
QString repeatedLines(const QString &line, qsizetype size)
{
    // Rounds up, so "</a x " (6 characters) with size 51200 gives 8534 copies and 51204
    // characters.
    return line.repeated((size + line.size() - 1) / line.size());
}

} // namespace

class TestHtmlTokenizer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void tokensCoverTheText_data();
    void tokensCoverTheText();
    void attributePositions();
    void attributeLookupIgnoresCase();
    void tagsThatNeverCloseReadOnce_data();
    void tagsThatNeverCloseReadOnce();
    void seekReadsTheTagThere();
};

void TestHtmlTokenizer::tokens_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text") << "hello"
                                << "text:hello";
    QTest::newRow("simple element") << "<p>Hi</p>"
                                    << "<p> | text:Hi | </p>";
    // Tag and attribute names are made lower case; values and quotes keep their form.
    QTest::newRow("upper case names") << "<HEAD LANG=\"en\"></HEAD>"
                                      << "<head lang=\"en\"> | </head>";
    QTest::newRow("quotes and bare") << "<input type='text' value=\"a b\" checked size=5>"
                                     << "<input type='text' value=\"a b\" checked size=5>";
    // Blanks around "=" and before ">" are not kept in the attribute.
    QTest::newRow("spaces around equals") << "<a href = \"x\" >"
                                          << "<a href=\"x\">";
    QTest::newRow("self closing") << "<br/><img src=a.gif />"
                                  << "<br/> | <img src=a.gif/>";
    // A slash inside an unquoted value stays in the value and does not make the tag self-closing.
    QTest::newRow("unquoted slash in value") << "<a href=/x/y>"
                                             << "<a href=/x/y>";
    QTest::newRow("quote inside other quote") << "<a title=\"it's\">"
                                              << "<a title=\"it's\">";
    // A ">" inside quotes does not end the tag.
    QTest::newRow("gt inside quoted value") << "<a title=\"a>b\">t"
                                            << "<a title=\"a>b\"> | text:t";
    // "b=" with nothing after it has a value, and that value is empty.
    QTest::newRow("empty value before gt") << "<a b=>"
                                           << "<a b=>";
    QTest::newRow("comment") << "a<!-- <b> -->c"
                             << "text:a | comment:<!-- <b> --> | text:c";
    // "<!-->" and "<!--->" each count as a complete empty comment.
    QTest::newRow("empty comments") << "<!--><!--->x"
                                    << "comment:<!--> | comment:<!---> | text:x";
    QTest::newRow("unclosed comment") << "<!-- never"
                                      << "comment:<!-- never (open)";
    QTest::newRow("doctype") << "<!DOCTYPE html><html>"
                             << "doctype:<!DOCTYPE html> | <html>";
    // A CDATA section is reported as a comment.
    QTest::newRow("cdata as comment") << "<![CDATA[x]]>"
                                      << "comment:<![CDATA[x]]>";
    // Server code ends only at "?>", so the ">" and the tag inside it do not end it.
    QTest::newRow("php") << "<?php if ($a > 1) echo '<b>'; ?>x"
                         << "server:<?php if ($a > 1) echo '<b>'; ?> | text:x";
    QTest::newRow("asp") << "<% =a %><p>"
                         << "server:<% =a %> | <p>";
    // Script content stays raw until its end tag, so the "</p>" inside it is ignored.
    QTest::newRow("script raw") << "<script>if (a<b) x='</p>';</script>"
                                << "<script> | raw:if (a<b) x='</p>'; | </script>";
    QTest::newRow("script end any case") << "<SCRIPT>x</Script >"
                                         << "<script> | raw:x | </script>";
    // "</scripts" is not the end tag, because a name character follows "script".
    QTest::newRow("script end needs boundary") << "<script>a</scripts>b</script>"
                                               << "<script> | raw:a</scripts>b | </script>";
    // An empty script body gives no raw token between the two tags.
    QTest::newRow("empty script") << "<script></script>"
                                  << "<script> | </script>";
    // Raw text that reaches the end of the text is not marked open.
    QTest::newRow("unclosed script") << "<script>var a"
                                     << "<script> | raw:var a";
    QTest::newRow("style raw") << "<style>p>b{}</style>"
                               << "<style> | raw:p>b{} | </style>";
    QTest::newRow("title raw") << "<title>a <b> c</title>"
                               << "<title> | raw:a <b> c | </title>";
    // A "<" not followed by a letter starts a new text token but does not start a tag.
    QTest::newRow("lone lt") << "a < b"
                             << "text:a  | text:< b";
    QTest::newRow("lt digit") << "1<2"
                              << "text:1 | text:<2";
    // A tag with no ">" before the end of the text becomes text, starting at its "<".
    QTest::newRow("unclosed tag at end") << "x<a href"
                                         << "text:x | text:<a href";
    // With the quote left open, the ">" inside it cannot close the tag, so everything is text.
    QTest::newRow("unclosed quote") << "<a href=\"x>y"
                                    << "text:<a href=\"x>y";
    // An end tag keeps only its name; anything after the name is dropped.
    QTest::newRow("end tag junk") << "</p class=x>"
                                  << "</p>";
    // "</>" and "</3>" have no tag name, so each becomes a comment.
    QTest::newRow("empty end tag") << "</>"
                                   << "comment:</>";
    QTest::newRow("bogus end") << "</3>"
                               << "comment:</3>";
    QTest::newRow("unclosed end tag") << "</p"
                                      << "text:</p";
    QTest::newRow("lt at end") << "a<"
                               << "text:a | text:<";
}

void TestHtmlTokenizer::tokens()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(describe(input), expected);
}

void TestHtmlTokenizer::tokensCoverTheText_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("page")
        << "<!DOCTYPE html>\r\n<html><head lang=en><title>t</title></head><body bgcolor=#fff>x</body>";
    // Every odd way to start a tag, comment or server block, none of them finished.
    QTest::newRow("garbage") << "<<<>>> </ <a =b \"c'> <!- <?x <%";
    QTest::newRow("nested quotes") << "<a href='\"'>\"</a>";
}

void TestHtmlTokenizer::tokensCoverTheText()
{
    // Every character belongs to exactly one token, in order.
    QFETCH(QString, input);
    qsizetype pos = 0;
    for (const HtmlToken &t : HtmlTokenizer::tokenize(input)) {
        QCOMPARE(t.start, pos);
        // No token is empty, so pos always moves forward.
        QVERIFY(t.end > t.start);
        pos = t.end;
    }
    // The last token must end exactly at the end of the text.
    QCOMPARE(pos, input.size());
}

void TestHtmlTokenizer::attributePositions()
{
    const QString text = "<body  BGCOLOR=\"#fff\" text=red link>";
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(text);
    QCOMPARE(tokens.size(), 1);
    const HtmlToken &t = tokens.first();
    QCOMPARE(t.attributes.size(), 3);
    const HtmlAttribute &bg = t.attributes[0];
    // The stored name span points into the source and keeps its case, unlike the lower-case name.
    QCOMPARE(text.mid(bg.nameStart, bg.nameLength), QString("BGCOLOR"));
    // The value span excludes the quotes.
    QCOMPARE(text.mid(bg.valueStart, bg.valueLength), QString("#fff"));
    // end lies just past the closing quote.
    QCOMPARE(text.mid(bg.nameStart, bg.end - bg.nameStart), QString("BGCOLOR=\"#fff\""));
    const HtmlAttribute &tx = t.attributes[1];
    QCOMPARE(text.mid(tx.valueStart, tx.valueLength), QString("red"));
    // An unquoted value ends at the blank that follows it.
    QCOMPARE(tx.end, text.indexOf(" link"));
    const HtmlAttribute &link = t.attributes[2];
    QVERIFY(!link.hasValue);
    // An attribute without a value has valueStart set to -1.
    QCOMPARE(link.valueStart, qsizetype(-1));
    // The last attribute ends just before ">", and the token ends just past it.
    QCOMPARE(link.end, text.size() - 1);
    QCOMPARE(t.end, text.size());
}

void TestHtmlTokenizer::attributeLookupIgnoresCase()
{
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize("<body VLINK=blue>");
    // Lookup ignores case but compares whole names, so "link" does not find VLINK.
    QVERIFY(tokens.first().attribute("vlink"));
    QVERIFY(tokens.first().attribute("VLink"));
    QVERIFY(!tokens.first().attribute("link"));
    QVERIFY(tokens.first().isTag("body"));
}

void TestHtmlTokenizer::tagsThatNeverCloseReadOnce_data()
{
    // A "<" and a letter start a tag only if a ">" closes it; these texts have thousands
    // of them that close nowhere (or, quoted, in several ways). Each text becomes text
    // tokens (tags), and reading it looks at each character a few times, not once per "<".
    QTest::addColumn<QString>("input");
    // The number of tokens that are not text.
    QTest::addColumn<int>("tags");
    QTest::newRow("100 KB script") << repeatedLines("for (var i = 0; i<count; i++) { total += values[i]; }\n",
                                                    100 * 1024)
                                   << 0;
    QTest::newRow("24 KB of if x<y then") << repeatedLines("if x<y then\n", 24 * 1024) << 0;
    // Only the "<b>" at the very end is a tag.
    QTest::newRow("script, then a tag at the end")
        << repeatedLines("for (var i = 0; i<count; i++) sum += i;\n", 50 * 1024) + "<b>" << 1;
    QTest::newRow("end tags without >") << repeatedLines("</a x ", 50 * 1024) << 0;
    QTest::newRow("quotes that never close") << repeatedLines("<a b='x ", 50 * 1024) << 0;
    // Every ">" sits inside quotes, so no tag ever closes.
    QTest::newRow("> only inside quotes") << repeatedLines("<a b=\">\" c='>' ", 50 * 1024) << 0;
    // A single tag name runs through the whole text, and its only ">" is quoted.
    QTest::newRow("names that run on") << repeatedLines("<a", 50 * 1024) + " x=\">\"" << 0;
}

void TestHtmlTokenizer::tagsThatNeverCloseReadOnce()
{
    QFETCH(QString, input);
    QFETCH(int, tags);
    // A reader is used directly so that its read count can be checked.
    HtmlTokenizer reader(input);
    HtmlToken token;
    qsizetype pos = 0;
    int found = 0;
    while (reader.next(token)) {
        QCOMPARE(token.start, pos);
        // Counts tags, comments and other tokens that are not text.
        found += token.type != HtmlToken::Text;
        pos = token.end;
    }
    QCOMPARE(pos, input.size());
    QCOMPARE(found, tags);
    // Allows 8 reads per character, which is 196,608 for the 24 KB row. Rescanning to the end from
    // each of its 2048 "<" would take about 25 million.
    QVERIFY2(reader.charactersRead() <= 8 * input.size(),
             qPrintable(QStringLiteral("%1 characters read for %2").arg(reader.charactersRead()).arg(input.size())));
}

void TestHtmlTokenizer::seekReadsTheTagThere()
{
    // A reader that goes back and forth reads each tag as a reader starting there would.
    const QString text = "<p>a<b x='>'>c</b><i";
    HtmlTokenizer reader(text);
    HtmlToken token;
    // Offset 4 is the "<" of "<b".
    reader.seek(4);
    QVERIFY(reader.next(token));
    QCOMPARE(token.type, HtmlToken::StartTag);
    QCOMPARE(token.name, QString("b"));
    // The quoted ">" does not end the tag, so it ends just before "c", at offset 13.
    QCOMPARE(token.end, text.indexOf('c'));
    // The final "<i" has no ">", so it is read as text.
    reader.seek(text.lastIndexOf('<'));
    QVERIFY(reader.next(token));
    QCOMPARE(token.type, HtmlToken::Text);
    // Seeking backward works too; the first tag is read again and ends at 3.
    reader.seek(0);
    QVERIFY(reader.next(token));
    QCOMPARE(token.name, QString("p"));
    QCOMPARE(token.end, 3);
}

// Needed because the Q_OBJECT class is declared in this .cpp file.
TESSALINE_TEST_MAIN(TestHtmlTokenizer, QCoreApplication)
#include "tst_htmltokenizer.moc"
