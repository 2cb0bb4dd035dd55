#include "core/HtmlTokenizer.h"

#include "TestSupport.h"

namespace
{

// One line per token: kind, name and attributes, so a table row reads like the markup.
QString describe(const QString &text)
{
    QStringList out;
    for (const HtmlToken &t : HtmlTokenizer::tokenize(text)) {
        const QString source = text.mid(t.start, t.length());
        QString line;
        switch (t.type) {
        case HtmlToken::Text:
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
};

void TestHtmlTokenizer::tokens_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text") << "hello"
                                << "text:hello";
    QTest::newRow("simple element") << "<p>Hi</p>"
                                    << "<p> | text:Hi | </p>";
    QTest::newRow("upper case names") << "<HEAD LANG=\"en\"></HEAD>"
                                      << "<head lang=\"en\"> | </head>";
    QTest::newRow("quotes and bare") << "<input type='text' value=\"a b\" checked size=5>"
                                     << "<input type='text' value=\"a b\" checked size=5>";
    QTest::newRow("spaces around equals") << "<a href = \"x\" >"
                                          << "<a href=\"x\">";
    QTest::newRow("self closing") << "<br/><img src=a.gif />"
                                  << "<br/> | <img src=a.gif/>";
    QTest::newRow("unquoted slash in value") << "<a href=/x/y>"
                                             << "<a href=/x/y>";
    QTest::newRow("quote inside other quote") << "<a title=\"it's\">"
                                              << "<a title=\"it's\">";
    QTest::newRow("gt inside quoted value") << "<a title=\"a>b\">t"
                                            << "<a title=\"a>b\"> | text:t";
    QTest::newRow("empty value before gt") << "<a b=>"
                                           << "<a b=>";
    QTest::newRow("comment") << "a<!-- <b> -->c"
                             << "text:a | comment:<!-- <b> --> | text:c";
    QTest::newRow("empty comments") << "<!--><!--->x"
                                    << "comment:<!--> | comment:<!---> | text:x";
    QTest::newRow("unclosed comment") << "<!-- never"
                                      << "comment:<!-- never (open)";
    QTest::newRow("doctype") << "<!DOCTYPE html><html>"
                             << "doctype:<!DOCTYPE html> | <html>";
    QTest::newRow("cdata as comment") << "<![CDATA[x]]>"
                                      << "comment:<![CDATA[x]]>";
    QTest::newRow("php") << "<?php if ($a > 1) echo '<b>'; ?>x"
                         << "server:<?php if ($a > 1) echo '<b>'; ?> | text:x";
    QTest::newRow("asp") << "<% =a %><p>"
                         << "server:<% =a %> | <p>";
    QTest::newRow("script raw") << "<script>if (a<b) x='</p>';</script>"
                                << "<script> | raw:if (a<b) x='</p>'; | </script>";
    QTest::newRow("script end any case") << "<SCRIPT>x</Script >"
                                         << "<script> | raw:x | </script>";
    QTest::newRow("script end needs boundary") << "<script>a</scripts>b</script>"
                                               << "<script> | raw:a</scripts>b | </script>";
    QTest::newRow("empty script") << "<script></script>"
                                  << "<script> | </script>";
    QTest::newRow("unclosed script") << "<script>var a"
                                     << "<script> | raw:var a";
    QTest::newRow("style raw") << "<style>p>b{}</style>"
                               << "<style> | raw:p>b{} | </style>";
    QTest::newRow("title raw") << "<title>a <b> c</title>"
                               << "<title> | raw:a <b> c | </title>";
    QTest::newRow("lone lt") << "a < b"
                             << "text:a  | text:< b";
    QTest::newRow("lt digit") << "1<2"
                              << "text:1 | text:<2";
    QTest::newRow("unclosed tag at end") << "x<a href"
                                         << "text:x | text:<a href";
    QTest::newRow("unclosed quote") << "<a href=\"x>y"
                                    << "text:<a href=\"x>y";
    QTest::newRow("end tag junk") << "</p class=x>"
                                  << "</p>";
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
        QVERIFY(t.end > t.start);
        pos = t.end;
    }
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
    QCOMPARE(text.mid(bg.nameStart, bg.nameLength), QString("BGCOLOR"));
    QCOMPARE(text.mid(bg.valueStart, bg.valueLength), QString("#fff"));
    QCOMPARE(text.mid(bg.nameStart, bg.end - bg.nameStart), QString("BGCOLOR=\"#fff\""));
    const HtmlAttribute &tx = t.attributes[1];
    QCOMPARE(text.mid(tx.valueStart, tx.valueLength), QString("red"));
    QCOMPARE(tx.end, text.indexOf(" link"));
    const HtmlAttribute &link = t.attributes[2];
    QVERIFY(!link.hasValue);
    QCOMPARE(link.valueStart, qsizetype(-1));
    QCOMPARE(link.end, text.size() - 1);
    QCOMPARE(t.end, text.size());
}

void TestHtmlTokenizer::attributeLookupIgnoresCase()
{
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize("<body VLINK=blue>");
    QVERIFY(tokens.first().attribute("vlink"));
    QVERIFY(tokens.first().attribute("VLink"));
    QVERIFY(!tokens.first().attribute("link"));
    QVERIFY(tokens.first().isTag("body"));
}

TESSALINE_TEST_MAIN(TestHtmlTokenizer, QCoreApplication)
#include "tst_htmltokenizer.moc"
