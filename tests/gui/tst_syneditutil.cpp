// The parser table: file types by mask, the ini keys of the masks, and the small
// highlighted edit boxes of dialogs.

#include "platform/IniFile.h"
#include "shell/SynEditUtil.h"

#include "TestSupport.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

class TestSynEditUtil : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Back to the table's defaults (a missing file gives them) for the next case.
        QTemporaryDir dir;
        LoadParserExtensions(dir.filePath(QStringLiteral("none.ini")));
    }

    void parserTypeOfFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("type");
        // Matching ignores case and looks only at the last extension: "old.txt.bak" is not text.
        // Any name no mask matches, with or without an extension, is treated as HTML.
        QTest::newRow("text") << QStringLiteral("notes.txt") << int(ptText);
        QTest::newRow("upper-case extension") << QStringLiteral("NOTES.TXT") << int(ptText);
        QTest::newRow(".t is no text file") << QStringLiteral("notes.t") << int(ptHTML);
        QTest::newRow("css") << QStringLiteral("style.css") << int(ptCSS);
        QTest::newRow("css2") << QStringLiteral("/site/css/print.css2") << int(ptCSS);
        QTest::newRow("perl") << QStringLiteral("script.cgi") << int(ptPerl);
        QTest::newRow("html") << QStringLiteral("index.htm") << int(ptHTML);
        QTest::newRow("unknown extension") << QStringLiteral("data.xyz") << int(ptHTML);
        QTest::newRow("no extension") << QStringLiteral("README") << int(ptHTML);
        QTest::newRow("extension inside the name") << QStringLiteral("old.txt.bak") << int(ptHTML);
    }

    void parserTypeOfFile()
    {
        QFETCH(QString, fileName);
        QFETCH(int, type);
        QCOMPARE(ParserTypeOfFile(fileName), type);
    }

    void table()
    {
        // Types 1 to 4 have script files; type 0 and the out-of-range type 5 give an empty name.
        // The name list joins all five names with CR LF in type order.
        QCOMPARE(ParserFileOf(0), QString());
        QCOMPARE(ParserFileOf(1), QStringLiteral("text.tsm"));
        QCOMPARE(ParserFileOf(2), QStringLiteral("html.tsm"));
        QCOMPARE(ParserFileOf(3), QStringLiteral("css.tsm"));
        QCOMPARE(ParserFileOf(4), QStringLiteral("perl.tsm"));
        QCOMPARE(ParserFileOf(5), QString());
        QCOMPARE(ParserNameList(), QStringLiteral("Unknown\r\nText\r\nHTML\r\nCSS\r\nPerl"));
        QVERIFY(DefaultParsersFolder().endsWith(QLatin1String("/Parsers2/")));
        // Every type from 1 up to ParserTypeCount - 1 must have its script present in the default
        // folder.
        for (int type = 1; type < ParserTypeCount; ++type)
            QVERIFY2(QFile::exists(DefaultParsersFolder() + ParserFileOf(type)), qPrintable(ParserFileOf(type)));
    }

    void masksFromIni()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("mallow.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The stored text masks add "*.log", while the CSS entry is stored empty.
        file.write("[ParserExtensions2]\r\nParserExt1=*.txt;*.log;\r\nParserExt3=\r\n");
        file.close();
        LoadParserExtensions(ini);
        QCOMPARE(ParserTypeOfFile(QStringLiteral("server.log")), int(ptText));
        // An empty stored mask list gives the default.
        QCOMPARE(ParserExtensions(3), QStringLiteral("*.css1;*.css;*.css2;"));
        QCOMPARE(ParserExtensions(2), QStringLiteral("*.html;*.htm;*.shtml;*.vtm;*.vtml;*.cfm;*.cfml;*.snp;"));

        // Saving writes every entry, including the unchanged default for ParserExt4. Type 0 then
        // claims "*.bin", so "a.bin" maps to ptUnknown rather than falling back to HTML.
        SetParserExtensions(0, QStringLiteral("*.bin;"));
        SaveParserExtensions(ini);
        IniFile written(ini);
        QCOMPARE(written.readString(QStringLiteral("ParserExtensions2"), QStringLiteral("ParserExt0")),
                 QStringLiteral("*.bin;"));
        QCOMPARE(written.readString(QStringLiteral("ParserExtensions2"), QStringLiteral("ParserExt4")),
                 QStringLiteral("*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;"));
        QCOMPARE(ParserTypeOfFile(QStringLiteral("a.bin")), int(ptUnknown));
    }

    void htmlHighlighter()
    {
        QsciScintilla box;
        // Without a folder argument the default highlighter loads. With a folder that holds no
        // scripts the call fails and leaves the box without a lexer.
        QVERIFY(LoadHtmlHighlighter(&box));
        QVERIFY(qobject_cast<QsciLexerHTML *>(box.lexer()));

        QsciScintilla plain;
        QTemporaryDir empty;
        QVERIFY(!LoadHtmlHighlighter(&plain, empty.path()));
        QCOMPARE(plain.lexer(), nullptr);
    }

    void configureSourceEdit()
    {
        QsciScintilla box;
        // The margin is set to 40 first, so the zero afterwards shows that ConfigureSourceEdit
        // hides the line-number margin.
        box.setMarginWidth(0, 40);
        QVERIFY(ConfigureSourceEdit(&box));
        QCOMPARE(box.wrapMode(), QsciScintilla::WrapWord);
        QCOMPARE(box.marginWidth(0), 0);
        QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_GETHSCROLLBAR), 0L);
        QVERIFY(box.autoIndent());
        QVERIFY(box.backspaceUnindents());

        // Addresses are underlined as the text changes, and only they.
        box.setText(QStringLiteral("<a href=\"http://example.org/\u00e9t\u00e9\">see www.example.com</a> plain"));
        // Indicator positions are UTF-8 byte offsets in the control. Offsets are therefore taken
        // from the UTF-8 bytes, where each é counts twice.
        const QByteArray bytes = box.text().toUtf8();
        auto underlined = [&](const char *needle) {
            return box.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 21UL,
                                     static_cast<long>(bytes.indexOf(needle))) != 0;
        };
        QVERIFY(underlined("http://"));
        QVERIFY(underlined("www.example.com"));
        QVERIFY(!underlined("plain"));
        QVERIFY(!underlined("href"));
        const long start = static_cast<long>(bytes.indexOf("http://"));
        QCOMPARE(box.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, 21UL, start),
                 static_cast<long>(bytes.indexOf("\">see")));
        // A second configuration must not stack another marker object named "UrlMarker".
        QVERIFY(ConfigureSourceEdit(&box)); // a second call adds no second marker
        QCOMPARE(box.findChildren<QObject *>(QStringLiteral("UrlMarker")).size(), 1);
    }
};

TESSALINE_TEST_MAIN(TestSynEditUtil, QApplication)
#include "tst_syneditutil.moc"
