// The rules of Open From Web that need no network: which addresses are fetched, how an
// address is completed, how a body is read and how a saved page is written.

#include "TestSupport.h"

#include "core/TextCodec.h"
#include "core/WebPage.h"

class TestWebPage : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the typed address, the expected AddressCheck as an int, and what
    // completeAddress should return; that last column is only compared when the check is Ok.
    void checkAndComplete_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("fetched");
        using C = WebPage::AddressCheck;
        // A path is fetched as typed: "download" and "download/" may be different pages.
        QTest::newRow("path segment docs") << "http://example.org/docs" << int(C::Ok) << "http://example.org/docs";
        QTest::newRow("path without a dot") << "https://host/download" << int(C::Ok) << "https://host/download";
        QTest::newRow("deeper path without a dot")
            << "https://host/files/download" << int(C::Ok) << "https://host/files/download";
        QTest::newRow("host without dot and port") << "http://intranet:8080" << int(C::Ok) << "http://intranet:8080/";
        QTest::newRow("one-letter segment") << "http://example.org/a" << int(C::Ok) << "http://example.org/a";
        QTest::newRow("host without dot") << "http://intranet" << int(C::Ok) << "http://intranet/";
        // A host with dots and no path stays as typed, with no slash added.
        QTest::newRow("host with dots") << "http://www.example.org" << int(C::Ok) << "http://www.example.org";
        QTest::newRow("file name") << "http://example.org/index.html" << int(C::Ok) << "http://example.org/index.html";
        QTest::newRow("ends in slash") << "http://example.org/docs/" << int(C::Ok) << "http://example.org/docs/";
        QTest::newRow("query stays") << "http://example.org/show?id=5" << int(C::Ok) << "http://example.org/show?id=5";
        QTest::newRow("fragment stays") << "http://example.org/guide#top" << int(C::Ok)
                                        << "http://example.org/guide#top";
        QTest::newRow("https") << "https://intranet" << int(C::Ok) << "https://intranet/";
        // The scheme keeps the case it was typed in; only the slash is added.
        QTest::newRow("capital scheme") << "HTTP://intranet" << int(C::Ok) << "HTTP://intranet/";
        // Only http and https are accepted, so ftp gets NoScheme, the same as an address with no
        // scheme.
        QTest::newRow("ftp refused") << "ftp://example.org/docs" << int(C::NoScheme) << "";
        QTest::newRow("no scheme") << "example.org/docs" << int(C::NoScheme) << "";
        // Picture and archive endings are refused whatever their case, but .jpg is not among them
        // and is fetched.
        QTest::newRow("gif refused") << "http://example.org/logo.gif" << int(C::NotText) << "";
        QTest::newRow("capital GIF refused") << "http://example.org/LOGO.GIF" << int(C::NotText) << "";
        QTest::newRow("zip refused") << "http://example.org/files/site.zip" << int(C::NotText) << "";
        QTest::newRow("jpg fetched") << "http://example.org/photo.jpg" << int(C::Ok) << "http://example.org/photo.jpg";
        // Only the path's ending counts: ".gif" inside the query is no reason to refuse, while a
        // path ending in ".gif" is refused even with a query after it.
        QTest::newRow("gif in the query is no picture")
            << "http://example.org/show.php?file=logo.gif" << int(C::Ok) << "http://example.org/show.php?file=logo.gif";
        QTest::newRow("gif behind a query") << "http://example.org/logo.gif?v=2" << int(C::NotText) << "";
        // A scheme with nothing after it gives NoAddress rather than NoScheme.
        QTest::newRow("nothing after the scheme") << "http://" << int(C::NoAddress) << "";
    }
    void checkAndComplete()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        QFETCH(QString, fetched);
        QCOMPARE(int(WebPage::checkAddress(typed)), check);
        // Refused rows carry an empty string, so completion is only compared for accepted
        // addresses.
        if (check == int(WebPage::AddressCheck::Ok))
            QCOMPARE(WebPage::completeAddress(typed), fetched);
    }

    // The saved text always uses CRLF line breaks, and begins with an "<html>" line of its own
    // unless the body already holds an html start tag outside comments and scripts.
    void savedText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no html tag") << "<p>hi</p>\nbye"
                                     << "<html>\r\n<p>hi</p>\r\nbye";
        QTest::newRow("upper case tag") << "<HTML>\n<p>hi</p></HTML>"
                                        << "<HTML>\r\n<p>hi</p></HTML>";
        QTest::newRow("tag with attributes") << "<!DOCTYPE html>\n<html lang=\"en\">\n</html>"
                                             << "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n</html>";
        // The tag is found in any case, and with no line breaks to change the text stays the same.
        QTest::newRow("mixed case") << "<Html>x</Html>"
                                    << "<Html>x</Html>";
        // Breaks that are already CRLF stay single and are not doubled.
        QTest::newRow("html only in a comment") << "<!-- <html> -->\r\n<p>x</p>"
                                                << "<html>\r\n<!-- <html> -->\r\n<p>x</p>";
        QTest::newRow("html only in a script") << "<script>var s = '<html>';</script>"
                                               << "<html>\r\n<script>var s = '<html>';</script>";
        // A lone CR counts as a line break too and becomes CRLF.
        QTest::newRow("cr line breaks") << "<html>\ra\rb"
                                        << "<html>\r\na\r\nb";
    }
    void savedText()
    {
        QFETCH(QString, body);
        QFETCH(QString, saved);
        QCOMPARE(WebPage::savedPageText(body), saved);
    }

    // Rows give the raw bytes, the Content-Type header, the expected text and the expected
    // encoding name; an empty name is not compared.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("utf-8") << QByteArray("<p>Caf\xC3\xA9</p>") << QByteArray("text/html")
                               << QString::fromUtf8("<p>Café</p>") << "UTF-8";
        // A Latin-1 label is read, and written back, as windows-1252.
        QTest::newRow("header charset") << QByteArray("<p>Caf\xE9</p>") << QByteArray("text/html; charset=ISO-8859-1")
                                        << QString::fromUtf8("<p>Café</p>") << "windows-1252";
        // The header label goes through an alias list, so "iso88591" and "latin-1" both end as
        // windows-1252, which reads 0x93 and 0x94 as curly quotes.
        QTest::newRow("header charset the standard lists, curly quotes")
            << QByteArray("<p>\x93q\x94</p>") << QByteArray("text/html; charset=iso88591")
            << QString::fromUtf8("<p>\u201Cq\u201D</p>") << "windows-1252";
        QTest::newRow("header charset only the converter knows")
            << QByteArray("<p>\x93q\x94</p>") << QByteArray("text/html; charset=latin-1")
            << QString::fromUtf8("<p>\u201Cq\u201D</p>") << "windows-1252";
        // Quotes around the charset value are stripped, and no space is needed after the
        // semicolon.
        QTest::newRow("quoted header charset")
            << QByteArray("<p>\xE9</p>") << QByteArray("text/html;charset=\"iso-8859-15\"")
            << QString::fromUtf8("<p>é</p>") << "iso-8859-15";
        // With no charset in the header, the meta charset in the body chooses the decoder.
        QTest::newRow("meta charset without header")
            << QByteArray("<meta charset=\"iso-8859-2\"><p>\xB1</p>") << QByteArray("text/html")
            << QString::fromUtf8("<meta charset=\"iso-8859-2\"><p>ą</p>") << "";
        // With no charset named anywhere, the body is read as windows-1252.
        QTest::newRow("nothing named: windows-1252")
            << QByteArray("<p>\x93q\x94</p>") << QByteArray("text/html") << QString::fromUtf8("<p>“q”</p>") << "";
    }
    void decode()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        const WebPage::DecodedBody decoded = WebPage::decodeBody(body, contentType);
        QCOMPARE(decoded.text, text);
        // Names are compared case-insensitively, since the decoder may report a name in a
        // different case.
        if (!encoding.isEmpty())
            QCOMPARE(decoded.encoding.toLower(), encoding.toLower());
        // "Save to Disk" writes the body in the encoding it was read with: the same bytes.
        QCOMPARE(TextCodec::encodeText(decoded.text, decoded.encoding, decoded.bom), body);
    }
};

TESSALINE_TEST_MAIN(TestWebPage, QCoreApplication)
#include "tst_webpage.moc"
