// XHTML conversion through the real libtidy: the XHTML 1.0 Strict doctype, the page's own
// charset declaration, diagnostics counted from 1, unknown options, the shipped options
// file checked against the installed tidy, and the message pictures by report level.

#include "StyleScriptReadings.h"
#include "TestSupport.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "sitetools/XhtmlConvert.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <tidy/tidyenum.h>

#include <algorithm>

using namespace XhtmlConvert;

namespace
{
const QString Strict401 = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                         "\"http://www.w3.org/TR/html4/strict.dtd\">\n");
const QString Loose401 = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                        "\"http://www.w3.org/TR/html4/loose.dtd\">\n");

QString page(const QString &doctype, const QString &body)
{
    return doctype + QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>") + body +
           QStringLiteral("</BODY></HTML>\n");
}

// The shipped options with extra lines, in a file of the test's own.
QString optionsWith(const QTemporaryDir &dir, const QString &extra)
{
    QFile shipped(AppPaths::dataFolder() + QStringLiteral("/XHTML.tdy"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    const QString path = dir.filePath(QStringLiteral("options.tdy"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(shipped.readAll() + extra.toUtf8());
    return path;
}

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}
} // namespace

class TestXhtmlConvert : public QObject
{
    Q_OBJECT

private slots:
    // Whatever document type libtidy chose, the result declares XHTML 1.0 Strict; a result
    // without one (the options leave it out) gets none.
    void doctypeIsXhtmlStrict_data()
    {
        const QString strict = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("doctype");
        QTest::newRow("HTML 4.01 Transitional page")
            << page(Loose401, QStringLiteral("<P><FONT COLOR=red>x</FONT></P>")) << QString() << strict;
        QTest::newRow("target") << page(Loose401, QStringLiteral("<P><A HREF=\"a.html\" TARGET=_blank>a</A></P>"))
                                << QString() << strict;
        QTest::newRow("clean strict page") << page(Strict401, QStringLiteral("<P>hello</P>")) << QString() << strict;
        QTest::newRow("html5") << page(QStringLiteral("<!DOCTYPE html>\n"),
                                       QStringLiteral("<SECTION><P>hello</P></SECTION>"))
                               << QString() << strict;
        QTest::newRow("no doctype") << page(QString(), QStringLiteral("<P>hello</P>")) << QString() << strict;
        QTest::newRow("options leave it out")
            << page(Loose401, QStringLiteral("<P>hello</P><SCRIPT>var d = '<!DOCTYPE x>';</SCRIPT>"))
            << QStringLiteral("doctype: omit\n") << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
    }
    void doctypeIsXhtmlStrict()
    {
        QFETCH(QString, input);
        QFETCH(QString, options);
        QFETCH(QString, doctype);
        QTemporaryDir dir;
        const QString file = optionsWith(dir, options);
        QVERIFY(!file.isEmpty());
        const Result result = Convert(input, file);
        QVERIFY(result.converted);
        QCOMPARE(firstLine(result.text), doctype);
        // One declaration; a script's text that reads like one is no declaration.
        QCOMPARE(result.text.count(QLatin1String("<!DOCTYPE")), 1);
        QVERIFY(result.text.contains(QLatin1String("xmlns=\"http://www.w3.org/1999/xhtml\"")));
        QVERIFY(result.text.contains(QLatin1String("<title>t</title>")));
        QVERIFY(!result.text.contains(QLatin1String("generator")));
    }

    void pageKeepsItsCharset()
    {
        const QString input =
            page(Loose401, QStringLiteral("<P>caf\u00e9 \u2014 x</P>"))
                .replace(QStringLiteral("<TITLE>"),
                         QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
                                        "<TITLE>"));
        const Result result = Convert(input, OptionsFile());
        QVERIFY(result.converted);
        QVERIFY2(result.text.contains(QLatin1String("charset=windows-1252")), qPrintable(result.text));
        QVERIFY(!result.text.contains(QLatin1String("utf-8"), Qt::CaseInsensitive));
        QVERIFY(result.text.contains(QStringLiteral("<p>caf\u00e9 \u2014 x</p>")));
    }

    // Text in the head opens the body for libtidy, and a charset declaration after it goes into
    // the body with it (or is lost, inside an element libtidy drops); the converted page still
    // declares its charset once, at the start of its head.
    void charsetAfterHeadTextStaysInHead_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("declaration");
        const QString html5 =
            QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\nDraft, do not publish\n%1\n"
                           "<title>Menu</title>\n</head>\n<body>\n<p>Caf\u00e9 menu</p>\n</body>\n</html>\n");
        const QString loose = Loose401 + QStringLiteral("<HTML><HEAD>\nDraft\n%1\n<TITLE>Menu</TITLE></HEAD>\n"
                                                        "<BODY><P>Caf\u00e9 menu</P></BODY></HTML>\n");
        const QString charset = QStringLiteral("<meta charset=\"windows-1252\">");
        const QString contentType =
            QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">");
        QTest::newRow("meta charset moved")
            << html5.arg(charset) << QStringLiteral("<meta charset=\"windows-1252\" />");
        QTest::newRow("content type moved")
            << loose.arg(contentType)
            << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />");
        QTest::newRow("meta charset dropped in a list box")
            << html5.arg(QStringLiteral("<select>") + charset + QStringLiteral("</select>"))
            << QStringLiteral("<meta charset=\"windows-1252\" />");
        QTest::newRow("content type dropped in a list box")
            << loose.arg(QStringLiteral("<SELECT>") + contentType + QStringLiteral("</SELECT>"))
            << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />");
    }
    void charsetAfterHeadTextStaysInHead()
    {
        QFETCH(QString, input);
        QFETCH(QString, declaration);
        const Result result = Convert(input, OptionsFile());
        QVERIFY(result.converted);
        const qsizetype headStart = result.text.indexOf(QLatin1String("<head>"));
        const qsizetype headEnd = result.text.indexOf(QLatin1String("</head>"));
        QVERIFY2(headStart >= 0 && headEnd > headStart, qPrintable(result.text));
        const QString head = result.text.mid(headStart, headEnd - headStart);
        QVERIFY2(head.startsWith(QStringLiteral("<head>\n") + declaration + QLatin1Char('\n')),
                 qPrintable(result.text));
        QCOMPARE(head.count(QLatin1String("charset"), Qt::CaseInsensitive), 1);
        QVERIFY2(!result.text.mid(headEnd).contains(QLatin1String("charset"), Qt::CaseInsensitive),
                 qPrintable(result.text));
        QVERIFY(result.text.contains(QStringLiteral("Caf\u00e9 menu")));
    }

    // A mistyped doctype and a stray end tag leave libtidy's head without its start tag; the
    // declaration goes after the html start tag, which begins the head just as well.
    void charsetPutBackWithoutHeadStartTag()
    {
        const QString input = QStringLiteral("<!DOCTYP html>\n<html>\n</head>\nDraft\n<head>\n"
                                             "<meta charset=\"windows-1252\">\n<title>Menu</title>\n</head>\n"
                                             "<body>\n<p>Caf\u00e9 menu</p>\n</body>\n</html>\n");
        const Result result = Convert(input, OptionsFile());
        QVERIFY(result.converted);
        // No head start tag before the body.
        QVERIFY2(result.text.indexOf(QLatin1String("<head>")) > result.text.indexOf(QLatin1String("<body>")),
                 qPrintable(result.text));
        QVERIFY2(result.text.contains(QLatin1String("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                                                    "<meta charset=\"windows-1252\" />\n</head>")),
                 qPrintable(result.text));
        QCOMPARE(result.text.count(QLatin1String("charset")), 1);
        QCOMPARE(TextCodec::declaredCharset(result.text.toUtf8()), QStringLiteral("windows-1252"));
    }

    // libtidy writes an XML declaration without attributes as "<?xml>", which never closes,
    // so every tag after it reads as server code and the page's charset is nowhere a reader
    // finds it: the conversion is not given, and the messages say why.
    void charsetThatCannotBeKeptStopsTheConversion()
    {
        const Result result = Convert(QStringLiteral("?<?xml ?><meta charset=\"windows-1252\">"), OptionsFile());
        QVERIFY(!result.converted);
        QVERIFY(result.text.isEmpty());
        QVERIFY(std::any_of(result.messages.cbegin(), result.messages.cend(), [](const Message &m) {
            return m.level == TidyError && m.text.contains(QLatin1String("(windows-1252)"));
        }));
    }

    // libtidy folds a broken meta tag's "<?" and everything up to a later "?>" into attribute
    // names, the page's charset declaration with them. Read as a browser reads it, that
    // declaration stands after a paragraph that ends the head, where a reader looks only in
    // the first 1024 bytes, and the longer XHTML document type declaration pushes it past
    // them: the converted page declares the charset again at the start of its head.
    void charsetFoldedIntoBrokenMetaIsDeclaredAgain()
    {
        const QString input = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta name=\"a\" <? \"x\" >\n<p>") +
                              QStringLiteral("Draft notes ").repeated(70) +
                              QStringLiteral("</p>\n<meta charset=\"koi8-r\">\n<title>Menu</title> ?>\n</head>\n"
                                             "<body>\n<p>x</p>\n</body>\n</html>\n");
        QCOMPARE(TextCodec::declaredCharset(input.toUtf8()), QStringLiteral("koi8-r"));
        const Result result = Convert(input, OptionsFile());
        QVERIFY(result.converted);
        QCOMPARE(TextCodec::declaredCharset(result.text.toUtf8()), QStringLiteral("koi8-r"));
        QVERIFY2(result.text.contains(QLatin1String(
                     "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\" />\n")),
                 qPrintable(result.text));
        // What libtidy made of the broken tag is left as it wrote it.
        QVERIFY(result.text.contains(QLatin1String("<meta charset=\"koi8-r\">")));
    }

    // Style sheets and scripts of a converted page work where the page is read as HTML (a
    // page that stays .html) and where it is read as XML (.xhtml).
    void stylesAndScriptsKeepWorking_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("fileName");
        const QString input = StyleScriptReadings::CasesPage;
        QTest::newRow(".html") << input << "/site/page.html";
        QTest::newRow(".xhtml") << input << "/site/page.xhtml";
        QTest::newRow("new page") << input << "Untitled1.html";
    }
    void stylesAndScriptsKeepWorking()
    {
        using namespace StyleScriptReadings;
        QFETCH(QString, input);
        QFETCH(QString, fileName);
        const QStringList wanted = meanings(readAsHtml(input));
        QCOMPARE(wanted.size(), 8);
        const Result result = Convert(input, OptionsFile(), fileName);
        QVERIFY(result.converted);
        QString error;
        const auto asXml = readAsXml(result.text, &error);
        QVERIFY2(asXml, qPrintable(error + QLatin1Char('\n') + result.text));
        if (fileName.endsWith(QLatin1String(".xhtml"))) {
            QCOMPARE(meanings(*asXml), wanted);
        } else {
            QCOMPARE(meanings(readAsHtml(result.text)), wanted);
            QCOMPARE(meanings(*asXml), wanted);
        }
    }

    // A page with a stray NUL character is converted whole: libtidy leaves the character out,
    // the text after it stays.
    void nulCharacterKeepsTheRest()
    {
        const QString input = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<title>Notes</title>\n</head>\n<body>\n"
                                             "<p>one") +
                              QChar(0) + QStringLiteral("two</p>\n<p>three</p>\n</body>\n</html>\n");
        const Result result = Convert(input, OptionsFile());
        QVERIFY(result.converted);
        QVERIFY2(result.text.contains(QLatin1String("<p>onetwo</p>")), qPrintable(result.text));
        QVERIFY2(result.text.contains(QLatin1String("<p>three</p>")), qPrintable(result.text));
        QVERIFY(result.text.contains(QLatin1String("</html>")));
    }

    // A charset value whose quote never closes takes in the markup after it; no reader takes
    // that for a charset, and the conversion does not write it into the page.
    void brokenCharsetValueNotWritten()
    {
        const QString input = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252>\n"
                                             "<title>Menu</title>\n</head>\n<body bgcolor=\"#ffffff\">\n"
                                             "<p>Caf\u00e9 menu</p>\n</body>\n</html>\n");
        const Result result = Convert(input, OptionsFile());
        QVERIFY(result.converted);
        QVERIFY2(!result.text.contains(QLatin1String("charset=\"windows-1252>")), qPrintable(result.text));
        QVERIFY2(!result.text.contains(QLatin1String("</title>\n</head>\n<body bgcolor=\" />")),
                 qPrintable(result.text));
        QCOMPARE(result.text.count(QLatin1String("<body")), 1);
    }

    void messagesCountFromOne()
    {
        // No doctype: libtidy warns about it at the very start of the page.
        const Result result = Convert(QStringLiteral("<p>x"), OptionsFile());
        QVERIFY(result.converted);
        bool found = false;
        for (const Message &m : result.messages) {
            if (m.level == TidyWarning && m.text.contains(QLatin1String("DOCTYPE"))) {
                QCOMPARE(m.line, 1);
                QCOMPARE(m.column, 1);
                found = true;
            }
        }
        QVERIFY(found);
        // A message at the second line's fourth character.
        const Result second = Convert(Strict401 + QStringLiteral("<p><zzz>x</zzz></p>"), OptionsFile());
        bool unknown = false;
        for (const Message &m : second.messages) {
            if (m.text.contains(QLatin1String("<zzz>"))) {
                QCOMPARE(m.line, 2);
                QCOMPARE(m.column, 4);
                unknown = true;
            }
        }
        QVERIFY(unknown);
    }

    void errorsGiveNoOutput()
    {
        // libtidy holds back a page with errors; the messages say why.
        const Result result =
            Convert(QStringLiteral("<html><body><p>a</p><foo:bar>b</foo:bar></body></html>"), OptionsFile());
        QVERIFY(!result.converted);
        QVERIFY(result.text.isEmpty());
        bool error = false;
        for (const Message &m : result.messages)
            error = error || m.level == TidyError;
        QVERIFY(error);
    }

    void unknownOptionIsListed()
    {
        QTemporaryDir dir;
        const QString file = optionsWith(dir, QStringLiteral("no-such-option: yes\n"));
        const Result result = Convert(page(Strict401, QStringLiteral("<P>x</P>")), file);
        QVERIFY(result.converted);
        bool listed = false;
        for (const Message &m : result.messages)
            listed = listed || (m.level == TidyConfig && m.text.contains(QLatin1String("no-such-option")));
        QVERIFY(listed);
        // The options after it still applied.
        QVERIFY(result.text.contains(QLatin1String("xmlns=")));
    }

    void shippedOptionsKnownToTidy()
    {
        QProcess tidy;
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-help-config")});
        QVERIFY(tidy.waitForFinished(30000));
        const QString config = QString::fromUtf8(tidy.readAllStandardOutput());
        QStringList known;
        for (const QString &line : config.split(QLatin1Char('\n')))
            known << line.section(QLatin1Char(' '), 0, 0);
        QFile shipped(AppPaths::dataFolder() + QStringLiteral("/XHTML.tdy"));
        QVERIFY(shipped.open(QIODevice::ReadOnly | QIODevice::Text));
        int options = 0;
        for (const QString &line : QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty())
                continue;
            const QString name = line.section(QLatin1Char(':'), 0, 0).trimmed();
            QVERIFY2(known.contains(name), qPrintable(name));
            ++options;
        }
        QVERIFY(options >= 4);
    }

    void userOptionsFileWins()
    {
        const QString own = AppPaths::programFolder() + QStringLiteral("/XHTML.tdy");
        QCOMPARE(OptionsFile(), AppPaths::dataFolder() + QStringLiteral("/XHTML.tdy"));
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("doctype: strict\n");
        file.close();
        QCOMPARE(OptionsFile(), own);
        QVERIFY(QFile::remove(own));
    }

    void imageForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("image");
        QTest::newRow("information") << int(TidyInfo) << 0;
        QTest::newRow("warning") << int(TidyWarning) << 1;
        QTest::newRow("configuration") << int(TidyConfig) << 4;
        QTest::newRow("accessibility") << int(TidyAccess) << 1;
        QTest::newRow("error") << int(TidyError) << 2;
        QTest::newRow("bad document") << int(TidyBadDocument) << 2;
        QTest::newRow("fatal") << int(TidyFatal) << 3;
        QTest::newRow("summary") << int(TidyDialogueSummary) << 0;
        QTest::newRow("footnote") << int(TidyDialogueFootnote) << 0;
    }
    void imageForLevel()
    {
        QFETCH(int, level);
        QFETCH(int, image);
        QCOMPARE(ImageIndexForLevel(level), image);
    }
};

TESSALINE_TEST_MAIN(TestXhtmlConvert, QCoreApplication)
#include "tst_xhtmlconvert.moc"
