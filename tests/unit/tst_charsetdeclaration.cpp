/*
 * Checks that CharsetDeclaration::edits finds the encoding names a page declares and that apply
 * writes a new name over each one. It looks in a meta charset attribute, in the charset parameter
 * of a Content-Type meta's content, and in an XML declaration at the start of the page. Each
 * rewrite row reads the result back with TextCodec::declaredCharset, so the rewrite and the file
 * reader must agree on which text counts as a declaration. isCharsetName is checked on its own
 * against values that are and are not names.
 */
#include "core/CharsetDeclaration.h"
#include "core/TextCodec.h"

#include "TestSupport.h"

class TestCharsetDeclaration : public QObject
{
    Q_OBJECT

private slots:
    void rewrite_data();
    void rewrite();
    void editsAreMinimal();
    void charsetName_data();
    void charsetName();
};

void TestCharsetDeclaration::rewrite_data()
{
    // Each page is rewritten to UTF-8, and expected holds the whole resulting text.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    // The charset the reader of files finds in the result (empty: none in a <meta>).
    QTest::addColumn<QString>("declares");

    // The new name follows the letter case of the name it replaces: a lower case name becomes
    // utf-8 and an upper case one becomes UTF-8. The declares column is lower case in every row.
    QTest::newRow("meta charset, quoted")
        << R"(<html><head><meta charset="iso-8859-1"><title>x</title>)"
        << R"(<html><head><meta charset="utf-8"><title>x</title>)" << QString("utf-8");
    QTest::newRow("meta charset, single quotes") << "<meta charset='windows-1252'>"
                                                 << "<meta charset='utf-8'>" << QString("utf-8");
    QTest::newRow("meta charset, unquoted") << "<meta charset=latin1 >"
                                            << "<meta charset=utf-8 >" << QString("utf-8");
    QTest::newRow("meta charset, upper case value") << R"(<META CHARSET="ISO-8859-1">)"
                                                    << R"(<META CHARSET="UTF-8">)" << QString("utf-8");
    QTest::newRow("http-equiv") << R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">)"
                                << R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)"
                                << QString("utf-8");
    // Attribute order, the space after the semicolon and a closing slash make no difference.
    QTest::newRow("http-equiv, attributes reversed, no space")
        << R"(<meta content="text/html;charset=ISO-8859-1" http-equiv="content-type" />)"
        << R"(<meta content="text/html;charset=UTF-8" http-equiv="content-type" />)" << QString("utf-8");
    // Only the charset value changes; the blanks around =, its quotes and any later parameters
    // stay.
    QTest::newRow("http-equiv, charset then more parameters")
        << R"(<meta http-equiv=Content-Type content="text/html; charset = 'koi8-r'; x=y">)"
        << R"(<meta http-equiv=Content-Type content="text/html; charset = 'utf-8'; x=y">)" << QString("utf-8");
    QTest::newRow("xml declaration")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<html><head><meta charset=\"iso-8859-1\">"
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<html><head><meta charset=\"utf-8\">" << QString("utf-8");
    // An XML declaration may follow white space and is rewritten, but declares stays empty because
    // no meta element names a charset.
    QTest::newRow("xml declaration after white space, single quotes")
        << "\r\n <?xml version='1.0' encoding='windows-1252' ?><p>"
        << "\r\n <?xml version='1.0' encoding='utf-8' ?><p>" << QString("");
    // An encoding whose quote never closes gets no edit in the declaration, while the meta after
    // it is still rewritten.
    QTest::newRow("xml declaration whose quote never closes left alone")
        << "<?xml version=\"1.0\" encoding=\"?>\r\n<html><head><meta charset=\"iso-8859-1\">"
        << "<?xml version=\"1.0\" encoding=\"?>\r\n<html><head><meta charset=\"utf-8\">" << QString("utf-8");
    // The file reader takes a question mark in the content as part of the name; so does the
    // rewrite (in an XML declaration it starts the declaration's end).
    QTest::newRow("question mark in a content charset")
        << R"(<meta http-equiv="Content-Type" content="text/html; charset=latin1?">)"
        << R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)" << QString("utf-8");
    // The file reader takes the name up to the end of the content; so does the rewrite.
    QTest::newRow("charset quote never closes in content")
        << R"(<meta http-equiv="Content-Type" content="text/html; charset='koi8-r">)"
        << R"(<meta http-equiv="Content-Type" content="text/html; charset='utf-8">)" << QString("utf-8");
    // A name that is already UTF-8, in either case, gets no edit.
    QTest::newRow("already utf-8 left alone")
        << R"(<meta charset="UTF-8"><meta http-equiv="Content-Type" content="text/html; charset=utf-8">)"
        << R"(<meta charset="UTF-8"><meta http-equiv="Content-Type" content="text/html; charset=utf-8">)"
        << QString("utf-8");
    // Charset-like words in the title and body text are not declarations.
    QTest::newRow("no declaration") << "<html><head><title>iso-8859-1</title></head><body>charset=latin1</body>"
                                    << "<html><head><title>iso-8859-1</title></head><body>charset=latin1</body>"
                                    << QString("");
    QTest::newRow("http-equiv without charset")
        << R"(<meta http-equiv="Content-Type" content="text/html">)"
        << R"(<meta http-equiv="Content-Type" content="text/html">)" << QString("");
    // A charset parameter counts only in the content of a Content-Type http-equiv.
    QTest::newRow("other http-equiv") << R"(<meta http-equiv="refresh" content="5; charset=latin1">)"
                                      << R"(<meta http-equiv="refresh" content="5; charset=latin1">)" << QString("");
    // A meta element after the head has ended declares nothing and stays as it is.
    QTest::newRow("in the body: not a declaration")
        << R"(<head></head><body><meta charset="iso-8859-1">)"
        << R"(<head></head><body><meta charset="iso-8859-1">)" << QString("");
    // Elements inside a comment are skipped; the meta after the comment is rewritten.
    QTest::newRow("in a comment: not a declaration")
        << R"(<!-- <meta charset="iso-8859-1"> --><meta charset=latin1>)"
        << R"(<!-- <meta charset="iso-8859-1"> --><meta charset=utf-8>)" << QString("utf-8");
    // An XML declaration counts only at the start of the page.
    QTest::newRow("xml-like text later: not a declaration") << "<p><?xml encoding=\"latin1\"?>"
                                                            << "<p><?xml encoding=\"latin1\"?>" << QString("");
    QTest::newRow("empty value left alone") << R"(<meta charset="">)"
                                            << R"(<meta charset="">)" << QString("");
    // An empty charset attribute declares nothing, and a reader takes the element's
    // Content-Type: that is the value rewritten.
    QTest::newRow("empty charset beside a content type")
        << R"(<meta http-equiv="Content-Type"content=charset=C charset=>)"
        << R"(<meta http-equiv="Content-Type"content=charset=UTF-8 charset=>)" << QString("utf-8");
    // Every declaration found is rewritten, and each one keeps its own letter case.
    QTest::newRow("two declarations") << "<meta charset=\"iso-8859-1\">\r\n<meta http-equiv=\"content-type\" "
                                         "content=\"text/html; charset=iso-8859-1\">"
                                      << "<meta charset=\"utf-8\">\r\n<meta http-equiv=\"content-type\" "
                                         "content=\"text/html; charset=utf-8\">"
                                      << QString("utf-8");
}

void TestCharsetDeclaration::rewrite()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QFETCH(QString, declares);
    // edits only lists the changes; apply makes them on the page.
    const QString result = CharsetDeclaration::apply(page, CharsetDeclaration::edits(page, QStringLiteral("UTF-8")));
    QCOMPARE(result, expected);
    // The result, encoded as UTF-8, must declare the charset given in the row when read as a file.
    QCOMPARE(TextCodec::declaredCharset(result.toUtf8()), declares);
}

void TestCharsetDeclaration::editsAreMinimal()
{
    // Only the names change: the rest of the page, spacing and case included, stays.
    const QString page = "<HEAD>\r\n  <Meta Charset = \"ISO-8859-1\" >\r\n</HEAD>";
    // The page mixes upper and mixed case, has blanks around = and inside the tag, and uses CR LF
    // line breaks.
    const QList<CharsetDeclaration::Edit> edits = CharsetDeclaration::edits(page, QStringLiteral("utf-8"));
    QCOMPARE(edits.size(), 1);
    // The edit covers exactly the old name ISO-8859-1 and nothing around it, and its text takes
    // the old name's upper case even though utf-8 was asked for.
    QCOMPARE(page.mid(edits.first().position, edits.first().length), QString("ISO-8859-1"));
    QCOMPARE(edits.first().text, QString("UTF-8"));
}

void TestCharsetDeclaration::charsetName_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("name");
    // Letters, digits, hyphens, underscores and colons make up a name.
    QTest::newRow("windows-1252") << "windows-1252" << true;
    QTest::newRow("upper case") << "UTF-8" << true;
    QTest::newRow("alias with colon") << "ISO_8859-1:1987" << true;
    // An empty value is not a name.
    QTest::newRow("empty") << "" << false;
    // A space, a non-ASCII letter or a control character means the value is not a name.
    QTest::newRow("two words") << "iso 8859-1" << false;
    // <meta charset="windows-1252><title>Caf\u00e9</title></head><body bgcolor="...
    QTest::newRow("quote never closed") << "windows-1252><title>caf\u00e9</title></head><body bgcolor=" << false;
    QTest::newRow("non-ASCII letter") << "latin\u00e9" << false;
    QTest::newRow("control character") << QStringLiteral("utf-8") + QChar(0) << false;
}

void TestCharsetDeclaration::charsetName()
{
    QFETCH(QString, value);
    QFETCH(bool, name);
    // isCharsetName is checked on the value alone, with no page around it.
    QCOMPARE(CharsetDeclaration::isCharsetName(value), name);
}

TESSALINE_TEST_MAIN(TestCharsetDeclaration, QCoreApplication)
#include "tst_charsetdeclaration.moc"
