/*
 * Checks the binary property stream that stores a site-map profile and the site-map settings. A
 * stream starts with "TPF0", a length-prefixed class name and a zero byte, then entries, and two
 * zero bytes close it. Each entry is a one-byte name length, the name, and a tag byte followed by
 * the value. The tests pin exact bytes and the tag chosen per value, then read back through the
 * same functions. They also require that a failed read changes nothing in its target, and cover
 * file loading, error messages and the settings file under TESSALINE_HOME.
 */
#include "sitetools/MapProfile.h"

#include "TestSupport.h"

#include <QFile>

namespace
{

// The bytes of one property entry as the stream holds it.
QByteArray entry(const QByteArray &name, const QByteArray &value)
{
    // The name length is a single byte, so this builder only suits property names up to 255 bytes,
    // which every name used here is.
    return char(name.size()) + name + value;
}

QByteArray stream(const QByteArray &className, const QByteArray &entries)
{
    // Wraps entries as a whole stream, so tests can hand-build streams with unknown properties,
    // bad tags or another class name.
    return "TPF0" + (char(className.size()) + className) + QByteArray(1, '\0') + entries + QByteArray(2, '\0');
}

} // namespace

class TestMapProfile : public QObject
{
    Q_OBJECT

private slots:
    void defaultsRoundTrip();
    void exactBytes();
    void integersUseTheSmallestTag_data();
    void integersUseTheSmallestTag();
    void colorNames_data();
    void colorNames();
    void longStrings();
    void missingEntriesKeepValues();
    void emptyFileTypesStayEmpty();
    void storedFileNameIsNotTaken();
    void windows1252Strings();
    void badStreams_data();
    void badStreams();
    void everyTruncationFails();
    void files();
    void settings();
};

// Every field is moved off its default so the round trip shows it is really stored. Modified is
// the exception: it is set true yet read back false.
void TestMapProfile::defaultsRoundTrip()
{
    TMapProfile p;
    p.IndexPage = "/srv/www/index.html";
    p.IgnoreFolders = "/srv/www/old/\r\n/srv/www/tmp/";
    p.IgnoreFiles = "/srv/www/secret.html";
    p.OutputType = moutInsert;
    p.OutputFormat = mfmtList;
    p.OutputFileName = "/srv/www/map.html";
    p.OutputInsert = "/srv/www/site.html";
    p.clrLink = NoMapColor;
    p.clrText = RGBToColor(1, 2, 3);
    p.AddImages = false;
    p.UsePageTitles = false;
    p.Modified = true;
    TMapProfile q;
    QVERIFY(ReadMapProfileStream(WriteMapProfileStream(p), q));
    QCOMPARE(q.IndexPage, p.IndexPage);
    QCOMPARE(q.IgnoreFolders, p.IgnoreFolders);
    QCOMPARE(q.IgnoreFiles, p.IgnoreFiles);
    QCOMPARE(int(q.OutputType), int(moutInsert));
    QCOMPARE(int(q.OutputFormat), int(mfmtList));
    QCOMPARE(q.OutputFileName, p.OutputFileName);
    QCOMPARE(q.OutputInsert, p.OutputInsert);
    QCOMPARE(q.clrLink, NoMapColor);
    QCOMPARE(q.clrText, p.clrText);
    QCOMPARE(q.AddImages, false);
    QCOMPARE(q.UsePageTitles, false);
    QCOMPARE(q.Modified, false); // cleared after every load
}

void TestMapProfile::exactBytes()
{
    TMapProfile p;
    p.FileName.clear();
    p.FileTypes = "*.html;";
    // The writer's fixed entry order, with empty IndexPage and the other cleared strings absent.
    // 09 and 08 are the boolean tags, and 08 reads as false. 07 is an identifier and 06 a string,
    // each with a one-byte length, so "clWhite" is 07 07 plus seven letters. FileTypes is set so
    // its bytes are known.
    const QByteArray expected =
        stream("TMapProfile", entry("AddImages", "\x09") + entry("NoFolderImages", "\x08") +
                                  entry("NoFolderLinks", "\x08") + entry("ClassAttribs", "\x09") +
                                  entry("clrBackground", "\x07\x07"
                                                         "clWhite") +
                                  entry("clrText", "\x07\x07"
                                                   "clBlack") +
                                  entry("clrLink", "\x07\x06"
                                                   "clBlue") +
                                  entry("clrVisited", "\x07\x08"
                                                      "clPurple") +
                                  entry("clrActive", "\x07\x05"
                                                     "clRed") +
                                  entry("ConfirmDelete", "\x09") + entry("FileTypes", "\x06\x07*.html;") +
                                  entry("Modified", "\x08") + entry("OutputType", "\x07\x08moutFile") +
                                  entry("OutputFormat", "\x07\x0dmfmtParagraph") + entry("UsePageTitles", "\x09"));
    QCOMPARE(WriteMapProfileStream(p), expected);
}

// Integers take the smallest signed little-endian form that holds them: tag 02 for one byte, 03
// for two, 04 for four. For example, 130 does not fit a signed byte, so it is 03 82 00, and 32769
// exceeds two bytes, so it needs 04 01 80 00 00.
void TestMapProfile::integersUseTheSmallestTag_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("-1, one byte") << -1 << QByteArray("\x02\xff", 2);
    QTest::newRow("127, one byte") << 127 << QByteArray("\x02\x7f", 2);
    QTest::newRow("130, two bytes") << 130 << QByteArray("\x03\x82\x00", 3);
    QTest::newRow("-32768, two bytes") << -32768 << QByteArray("\x03\x00\x80", 3);
    QTest::newRow("32769, four bytes") << 32769 << QByteArray("\x04\x01\x80\x00\x00", 5);
    QTest::newRow("0x123456, four bytes") << 0x123456 << QByteArray("\x04\x56\x34\x12\x00", 5);
}

void TestMapProfile::integersUseTheSmallestTag()
{
    QFETCH(int, color);
    QFETCH(QByteArray, value);
    TMapProfile p;
    p.clrActive = color;
    const QByteArray bytes = WriteMapProfileStream(p);
    // A colour with no identifier, like these raw values, is stored as an integer rather than a
    // name.
    QVERIFY(bytes.contains(entry("clrActive", value)));
    TMapProfile q;
    QVERIFY(ReadMapProfileStream(bytes, q));
    QCOMPARE(q.clrActive, color);
}

// ColorIdentName gives the identifier for a value, or an empty string when none exists. Rows with
// an empty name stop after that check.
void TestMapProfile::colorNames_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("name");
    QTest::newRow("white") << int(ColorValues::White) << "clWhite";
    QTest::newRow("navy") << 0x800000 << "clNavy";
    QTest::newRow("money green") << 0xC0DCC0 << "clMoneyGreen";
    QTest::newRow("button face") << int(ColorValues::BtnFace) << "clBtnFace";
    QTest::newRow("window text") << int(ColorValues::WindowText) << "clWindowText";
    QTest::newRow("3D dark shadow") << int(ColorValues::DkShadow3D) << "cl3DDkShadow";
    QTest::newRow("no name") << 0x123456 << "";
}

void TestMapProfile::colorNames()
{
    QFETCH(int, color);
    QFETCH(QString, name);
    QCOMPARE(ColorIdentName(color), name);
    if (name.isEmpty())
        return;
    ColorValue back = 0;
    // The name is passed upper-cased, so ColorFromIdent must match identifiers without regard to
    // case.
    QVERIFY(ColorFromIdent(name.toUpper(), back));
    QCOMPARE(back, color);
    TMapProfile p;
    p.clrBackground = color;
    TMapProfile q;
    QVERIFY(ReadMapProfileStream(WriteMapProfileStream(p), q));
    QCOMPARE(q.clrBackground, color);
}

// Twenty folders of at least 17 UTF-8 bytes each push the joined text past 255 bytes. Beyond that
// limit the writer switches to tag 0C with a four-byte little-endian length and UTF-8 bytes.
void TestMapProfile::longStrings()
{
    TMapProfile p;
    QStringList folders;
    for (int i = 0; i < 20; ++i)
        folders << QString::fromUtf8("/srv/www/caf\xc3\xa9-%1/").arg(i);
    p.IgnoreFolders = folders.join("\r\n");
    QVERIFY(p.IgnoreFolders.toUtf8().size() > 255);
    const QByteArray bytes = WriteMapProfileStream(p);
    const QByteArray utf8 = p.IgnoreFolders.toUtf8();
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(utf8.size()), length.data());
    QVERIFY(bytes.contains(entry("IgnoreFolders", "\x0c" + length + utf8)));
    TMapProfile q;
    QVERIFY(ReadMapProfileStream(bytes, q));
    QCOMPARE(q.IgnoreFolders, p.IgnoreFolders);
}

// Reading assigns only the properties present in the stream. OutputInsert and clrText were set
// beforehand and survive because the stream never names them.
void TestMapProfile::missingEntriesKeepValues()
{
    TMapProfile p;
    p.OutputInsert = "/kept/before.html";
    p.clrText = 0x010203;
    const QByteArray bytes =
        stream("TMapProfile", entry("IndexPage", "\x06\x09/x/a.html") + entry("AddImages", "\x08"));
    QVERIFY(ReadMapProfileStream(bytes, p));
    QCOMPARE(p.IndexPage, QString("/x/a.html"));
    QCOMPARE(p.AddImages, false);
    QCOMPARE(p.OutputInsert, QString("/kept/before.html"));
    QCOMPARE(p.clrText, 0x010203);
}

// The file types default to a list; a profile whose list the user emptied keeps it
// empty through a save and a load.
void TestMapProfile::emptyFileTypesStayEmpty()
{
    TMapProfile p;
    p.FileTypes.clear();
    const QByteArray bytes = WriteMapProfileStream(p);
    // The empty list is still written, as tag 06 with length 0. Reading that entry then overrides
    // the non-empty default, and writing the result again reproduces the same bytes.
    QVERIFY(bytes.contains(entry("FileTypes", QByteArray("\x06\x00", 2))));
    TMapProfile q;
    QVERIFY(ReadMapProfileStream(bytes, q));
    QCOMPARE(q.FileTypes, QString());
    QCOMPARE(WriteMapProfileStream(q), bytes);
}

// FileName in the stream is ignored on read, so the target keeps the name it already had.
void TestMapProfile::storedFileNameIsNotTaken()
{
    TMapProfile p;
    p.FileName = "/somewhere/else.tlp";
    TMapProfile q;
    q.FileName = "/here/mine.tlp";
    QVERIFY(ReadMapProfileStream(WriteMapProfileStream(p), q));
    QCOMPARE(q.FileName, QString("/here/mine.tlp"));
}

void TestMapProfile::windows1252Strings()
{
    TMapProfile p;
    // Strings with a one-byte length are read as Windows-1252: the byte E9 becomes é, so 10 stored
    // bytes yield "/café.html".
    QVERIFY(ReadMapProfileStream(stream("TMapProfile", entry("IndexPage", "\x06\x0a/caf\xe9.html")), p));
    QCOMPARE(p.IndexPage, QString::fromUtf8("/caf\xc3\xa9.html"));
}

// Each row's reason only has to appear somewhere in the error text. The "long string past the end"
// row declares 0x7FFFFFFF bytes but carries three.
void TestMapProfile::badStreams_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a stream") << QByteArray("hello") << "no \"TPF0\"";
    QTest::newRow("other class") << stream("TSiteMapSettings", QByteArray()) << "TSiteMapSettings";
    QTest::newRow("unknown property") << stream("TMapProfile", entry("AddImages", "\x08") + entry("Bogus", "\x09"))
                                      << "unknown property \"Bogus\"";
    QTest::newRow("wrong kind") << stream("TMapProfile", entry("AddImages", "\x06\x01x")) << "wrong kind";
    QTest::newRow("unknown colour") << stream("TMapProfile", entry("clrText", "\x07\x06"
                                                                              "clPink"))
                                    << "unknown colour \"clPink\"";
    QTest::newRow("unknown output type") << stream("TMapProfile", entry("OutputType", "\x07\x07moutFax"))
                                         << "unknown value \"moutFax\"";
    QTest::newRow("long string past the end")
        << stream("TMapProfile", entry("IndexPage", QByteArray("\x0c\xff\xff\xff\x7f", 5) + "abc")) << "ends early";
    QTest::newRow("unknown tag") << stream("TMapProfile", entry("AddImages", "\x05")) << "tag 5";
}

// Reads are all-or-nothing. In the "unknown property" row AddImages is read as false before
// "Bogus" fails, yet p keeps AddImages true and its old IndexPage.
void TestMapProfile::badStreams()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TMapProfile p;
    p.IndexPage = "/before.html";
    p.AddImages = true;
    QString why;
    QVERIFY(!ReadMapProfileStream(bytes, p, &why));
    QVERIFY2(why.contains(reason), qPrintable(why));
    QCOMPARE(p.IndexPage, QString("/before.html"));
    QCOMPARE(p.AddImages, true);
}

// A 300-character IndexPage forces the long-string form, so the cuts also land inside its
// four-byte length. Every proper prefix, the empty one included, must fail and leave q untouched.
void TestMapProfile::everyTruncationFails()
{
    TMapProfile p;
    p.IndexPage = QString(300, 'x');
    const QByteArray bytes = WriteMapProfileStream(p);
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TMapProfile q;
        QString why;
        QVERIFY2(!ReadMapProfileStream(bytes.left(n), q, &why), qPrintable(QString::number(n)));
        QCOMPARE(q.IndexPage, QString());
    }
}

// Loading sets FileName to the path actually read, not one stored in the stream.
void TestMapProfile::files()
{
    QTemporaryDir dir;
    TMapProfile p;
    p.IndexPage = "/srv/index.html";
    const QString path = dir.filePath("site.tlp");
    QVERIFY(SaveMapProfileFile(path, p));
    // A copy under another name is known by its own name.
    const QString copy = dir.filePath("copy.tlp");
    QVERIFY(QFile::copy(path, copy));
    TMapProfile q;
    QVERIFY(LoadMapProfileFile(copy, q));
    QCOMPARE(q.FileName, copy);
    QCOMPARE(q.IndexPage, p.IndexPage);

    QFile bad(dir.filePath("bad.tlp"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(stream("TMapProfile", entry("Nope", "\x09")));
    bad.close();
    QString message;
    TMapProfile r;
    r.IndexPage = "/mine.html";
    // A failed load's message names both the file and the offending property, and r keeps its
    // prior IndexPage.
    QVERIFY(!LoadMapProfileFile(bad.fileName(), r, &message));
    QVERIFY(message.contains(bad.fileName()));
    QVERIFY(message.contains("Nope"));
    QCOMPARE(r.IndexPage, QString("/mine.html"));
    QVERIFY(!LoadMapProfileFile(dir.filePath("missing.tlp"), r, &message));
    QVERIFY(message.contains("missing.tlp"));
}

void TestMapProfile::settings()
{
    TSiteMapSettings s;
    // With no settings file yet, loading succeeds, keeps the defaults and points SettingFile at
    // SiteMapSettingsPath().
    QVERIFY(LoadSiteMapSettings(s)); // no file yet: defaults
    QCOMPARE(s.LoadLast, false);
    QCOMPARE(s.SettingFile, SiteMapSettingsPath());
    QVERIFY(SiteMapSettingsPath().startsWith(qEnvironmentVariable("TESSALINE_HOME")));
    s.LastFile = "/srv/last.tlp";
    s.LoadLast = true;
    QVERIFY(SaveSiteMapSettings(s));
    TSiteMapSettings t;
    QVERIFY(LoadSiteMapSettings(t));
    QCOMPARE(t.LastFile, QString("/srv/last.tlp"));
    QCOMPARE(t.LoadLast, true);

    // A settings stream naming another file does not move the settings.
    TSiteMapSettings u;
    u.SettingFile = "/tmp/elsewhere.dat";
    TSiteMapSettings v;
    v.SettingFile = SiteMapSettingsPath();
    // ReadSiteMapSettingsStream leaves the target's SettingFile as it was, so a stream written
    // with another path cannot redirect later saves.
    QVERIFY(ReadSiteMapSettingsStream(WriteSiteMapSettingsStream(u), v));
    QCOMPARE(v.SettingFile, SiteMapSettingsPath());
}

TESSALINE_TEST_MAIN(TestMapProfile, QCoreApplication)
#include "tst_mapprofile.moc"
