/*
 * Tests the TextCodec functions and the TextFile type: bytes become text with an encoding, a BOM
 * flag and a line-break style, and edited text goes back as bytes that keep every untouched byte.
 * A TextFile comes from fromBytes() or readFile(); encode() turns text into bytes against that
 * reference, and markSaved() or setFormat() moves it. isUnchanged() and the digests treat any mix
 * of CR, LF and CR LF as the same text, so text handed back with all CR LF still counts as
 * unedited. Other tests cover charset labels, the scan for a declared charset, saveFileAtomic()
 * failing without harming the old file, and multi-megabyte reads compared with the whole-buffer
 * decode. The helpers above the class write files, find safe edit points, freeze folders and pin
 * the thread to one processor.
 */
#include "TestBytes.h"
#include "core/TextCodec.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TextCodec;

// Registers the enums so they can serve as QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(TextCodec::LineBreakStyle)
Q_DECLARE_METATYPE(TextCodec::LineBreak)

using namespace TestBytes;

namespace
{

// Spaces are stripped so bytes can be written in readable groups: "FFFE 6100" gives FF FE 61 00.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

// A byte position near the middle that is neither next to a line break nor
// inside a UTF-8 sequence, so that an insertion there leaves all lines alone.
qsizetype quietMiddle(const QByteArray &bytes)
{
    // A byte is quiet when it is no CR or LF and no UTF-8 continuation byte (0x80 to 0xBF); ASCII
    // and lead bytes qualify.
    auto quiet = [](char c) { return c != '\r' && c != '\n' && (uchar(c) < 0x80 || uchar(c) >= 0xC0); };
    // Scans from the middle onward for a quiet byte with a quiet byte before it. For "ab\r\ncd"
    // (size 6), p=3 and p=4 fail on the CR and the LF before them, and p=5 is returned. If none is
    // found, -1 comes back.
    for (qsizetype p = bytes.size() / 2; p < bytes.size(); ++p) {
        if (quiet(bytes.at(p - 1)) && quiet(bytes.at(p)))
            return p;
    }
    return -1;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A failed open yields marker text that matches no expected content here, so the comparison
    // fails and shows why.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failure here marks the test failed but returns only from this helper.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Sets or clears the immutable flag, which stops even root from adding files.
bool setImmutable(const QString &path, bool on)
{
    // O_DIRECTORY accepts only a folder, and the flag ioctls need an open descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    // Reads the current flags and writes them back with only FS_IMMUTABLE_FL changed. The result
    // is false if the open or either ioctl fails, for example on a file system without the flag or
    // without the capability to set it.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Keeps this thread on one processor while it lives, as a machine with one has it.
class OneProcessor
{
public:
    OneProcessor()
    {
        // The set starts cleared, so if reading the mask fails the constructor returns with m_kept
        // false and the destructor restores nothing.
        CPU_ZERO(&m_allowed);
        if (sched_getaffinity(0, sizeof(m_allowed), &m_allowed) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        // Keeps only the lowest-numbered processor the thread may already use.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        // Only a successful pin is recorded, so the original mask is restored only when it was
        // actually changed.
        m_kept = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OneProcessor()
    {
        if (m_kept)
            sched_setaffinity(0, sizeof(m_allowed), &m_allowed);
    }
    // Copying is deleted so the saved mask is restored once, by one owner.
    OneProcessor(const OneProcessor &) = delete;
    OneProcessor &operator=(const OneProcessor &) = delete;

private:
    // The affinity mask in force before pinning, restored by the destructor.
    cpu_set_t m_allowed;
    // True only when sched_setaffinity succeeded.
    bool m_kept = false;
};

} // namespace

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTripUnchanged_data();
    void roundTripUnchanged();
    void digestIgnoresOnlyLineBreakKinds_data();
    void digestIgnoresOnlyLineBreakKinds();
    void digestOfLargeUtf8MatchesText();
    void normalisedBreaksCountAsUnchanged();
    void editKeepsFormat_data();
    void editKeepsFormat();
    void declaredCharset_data();
    void declaredCharset();
    void windows1252CoversEveryByte();
    void utf8Validation_data();
    void utf8Validation();
    void unencodable_data();
    void unencodable();
    void newFileIsUtf8Lf();
    void brokenFilesAreFlagged_data();
    void brokenFilesAreFlagged();
    void markSavedMovesTheReference();
    void readFileReportsErrors();
    void saveReplacesAtomically();
    void saveFailsWhenParentIsAFile();
    void saveFailsOnFullDisk();
    void saveFailsOnFullTmpfs();
    void saveFailsInReadOnlyFolder();
    void detection_data();
    void detection();
    void editKeepsOtherBytes_data();
    void editKeepsOtherBytes();
    void normalizedLineBreaks_data();
    void normalizedLineBreaks();
    void latin1LabelsKeepEveryByte_data();
    void latin1LabelsKeepEveryByte();
    void labelsMeanWhatBrowsersRead_data();
    void labelsMeanWhatBrowsersRead();
    void editNextToLoneCrKeepsLineBreaks_data();
    void editNextToLoneCrKeepsLineBreaks();
    void bigPageReadsAsItsBytes_data();
    void bigPageReadsAsItsBytes();
};

void TestTextCodec::roundTripUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineBreakStyle>("style");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf8 lf") << QByteArray("<p>caf\xC3\xA9</p>\n<p>x</p>\n") << "UTF-8" << false << LineBreakStyle::LF
                             << QString::fromUtf8("<p>café</p>\n<p>x</p>\n");
    QTest::newRow("utf8 bom crlf") << QByteArray("\xEF\xBB\xBF<b>\xE2\x82\xAC</b>\r\nz\r\n") << "UTF-8" << true
                                   << LineBreakStyle::CRLF << QString::fromUtf8("<b>€</b>\r\nz\r\n");
    // Only the first BOM is taken as one; the second stays in the text as U+FEFF.
    QTest::newRow("utf8 two boms") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << "UTF-8" << true << LineBreakStyle::None
                                   << QString(QChar(0xFEFF)) + "x";
    // The last four bytes are a surrogate pair (D83D DE00), decoded as one character above the
    // BMP.
    QTest::newRow("utf16le bom") << hex("FFFE 3C00 7000 3E00 E900 0D00 0A00 3D D8 00 DE") << "UTF-16LE" << true
                                 << LineBreakStyle::CRLF << QString::fromUtf8("<p>é\r\n\U0001F600");
    QTest::newRow("utf16be bom") << hex("FEFF 003C 0070 003E 00E9 000A 0078") << "UTF-16BE" << true
                                 << LineBreakStyle::LF << QString::fromUtf8("<p>é\nx");
    QTest::newRow("windows-1252") << QByteArray("caf\xE9 \x93quoted\x94 \x80\r\n") << "windows-1252" << false
                                  << LineBreakStyle::CRLF << QString::fromUtf8("café “quoted” €\r\n");
    // Single-byte pages go to the editor decoded straight from their bytes: line breaks of
    // each kind inside and at the edges of the plain-ASCII runs read eight bytes at a time.
    QTest::newRow("windows-1252 cr lf in ascii runs")
        << QByteArray("<p>abcdefgh\r\nijklmnop\r\nqr\xE9\r\n<p>0123456\r\n") << "windows-1252" << false
        << LineBreakStyle::CRLF << QString::fromUtf8("<p>abcdefgh\r\nijklmnop\r\nqré\r\n<p>0123456\r\n");
    QTest::newRow("windows-1252 mixed, cr last")
        << QByteArray("a\r\nbcdefghijk\rl\nmnopqrstuvwx\xE9\r") << "windows-1252" << false << LineBreakStyle::Mixed
        << QString::fromUtf8("a\r\nbcdefghijk\rl\nmnopqrstuvwxé\r");
    // The five bytes windows-1252 leaves undefined decode to the C1 controls of the same value, so
    // every byte still has a character.
    QTest::newRow("windows-1252 lf, undefined bytes")
        << QByteArray("<p>\x81\x8D\x8F\x90\x9D \x80 plain ascii text\n") << "windows-1252" << false
        << LineBreakStyle::LF << QString::fromUtf8("<p>\u0081\u008D\u008F\u0090\u009D € plain ascii text\n");
    QTest::newRow("declared koi8-r cr lf")
        << QByteArray("<meta charset=koi8-r>\r\n<p>\xC1\xC2\xD7 and some ascii</p>\r\n") << "KOI8-R" << false
        << LineBreakStyle::CRLF << QString::fromUtf8("<meta charset=koi8-r>\r\n<p>абв and some ascii</p>\r\n");
    QTest::newRow("1252 undefined bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D\xFF") << "windows-1252" << false << LineBreakStyle::None
        << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D\u00FF");
    QTest::newRow("cr only") << QByteArray("a\rb\rc\r") << "UTF-8" << false << LineBreakStyle::CR
                             << QString("a\rb\rc\r");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n\n") << "UTF-8" << false << LineBreakStyle::Mixed
                           << QString("a\r\nb\nc\rd\n\n");
    QTest::newRow("no final break") << QByteArray("line1\nline2") << "UTF-8" << false << LineBreakStyle::LF
                                    << QString("line1\nline2");
    // Empty input reads as UTF-8 without a BOM and with no line-break style.
    QTest::newRow("empty") << QByteArray() << "UTF-8" << false << LineBreakStyle::None << QString();
    // Pure ASCII carrying a declaration takes the declared charset, since its bytes read the same
    // in it.
    QTest::newRow("ascii with a declared charset") << QByteArray("<meta charset=\"koi8-r\">\r\n") << "KOI8-R" << false
                                                   << LineBreakStyle::CRLF << QString("<meta charset=\"koi8-r\">\r\n");
    // A UTF-16 declaration in ASCII bytes cannot describe them, so the page stays UTF-8.
    QTest::newRow("ascii declaring utf-16 stays utf-8") << QByteArray("<meta charset=utf-16>") << "UTF-8" << false
                                                        << LineBreakStyle::None << QString("<meta charset=utf-16>");
    // A vertical tab is no white space in a content attribute: browsers find no charset there.
    QTest::newRow("vertical tab before the equals sign")
        << QByteArray("<meta http-equiv=Content-Type content=\"text/html; charset\v=koi8-r\">") << "UTF-8" << false
        << LineBreakStyle::None << QString("<meta http-equiv=Content-Type content=\"text/html; charset\v=koi8-r\">");
    // A Latin-1 declaration resolves to windows-1252.
    QTest::newRow("ascii declaring latin-1") << QByteArray("<meta charset=iso-8859-1>") << "windows-1252" << false
                                             << LineBreakStyle::None << QString("<meta charset=iso-8859-1>");
    // The two bytes after <body> decode in ISO-8859-2 to the two characters in the expected text.
    QTest::newRow("declared iso-8859-2")
        << QByteArray("<html><head><meta charset=\"ISO-8859-2\"></head><body>\xB9\xE8</body></html>\n") << "ISO-8859-2"
        << false << LineBreakStyle::LF
        << QString::fromUtf8("<html><head><meta charset=\"ISO-8859-2\"></head><body>šč</body></html>\n");
}

void TestTextCodec::roundTripUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(bool, bom);
    QFETCH(LineBreakStyle, style);
    QFETCH(QString, text);

    // Through a real file, as a document is opened and saved.
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    // The bytes are written exactly and read back through the same path an opened document takes.
    writeAll(path, bytes);
    const ReadResult read = readFile(path);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.text, text);
    QCOMPARE(read.file.format().encoding, encoding);
    QCOMPARE(read.file.format().bom, bom);
    QCOMPARE(read.file.format().style, style);

    QString error;
    // Text as read must be fully encodable before it is saved.
    QVERIFY(read.file.unencodable(read.text).isEmpty());
    QVERIFY2(saveFileAtomic(path, read.file.encode(read.text), &error), qPrintable(error));
    // Saving the unedited text rewrites the file byte for byte.
    QCOMPARE(readAll(path), bytes);
    // Bytes are only let go where the text gives them back: LF-only files in an encoding
    // that maps every byte or every character one way.
    const bool lineFeeds = style == LineBreakStyle::LF || style == LineBreakStyle::None;
    // For example "utf8 lf" (LF, UTF-8) expects keepsBytes() false, while "cr only" (CR) and the
    // KOI8-R rows expect true.
    const bool exact = QStringList{"UTF-8", "UTF-16LE", "UTF-16BE", "windows-1252"}.contains(encoding);
    QCOMPARE(read.file.keepsBytes(), !(lineFeeds && exact));

    // Read in the editor's form: the same format and digest, the text as UTF-8 with line
    // feeds, and the same bytes written for the text as an editor hands it back (CR LF).
    const ReadResult forEditor = readFile(path, ReadForm::Utf8LineFeeds);
    QVERIFY2(forEditor.ok, qPrintable(forEditor.error));
    QVERIFY(forEditor.text.isEmpty());
    QCOMPARE(forEditor.utf8Lf, normalizeLineBreaks(text, LineBreak::LF).toUtf8());
    QCOMPARE(forEditor.file.format(), read.file.format());
    // The digest of the file matches the digest of the plain text, whichever form was read.
    QCOMPARE(forEditor.file.digest(), digestText(text));
    QCOMPARE(digestUtf8(forEditor.utf8Lf), digestText(text));
    // Even CR-only and mixed files count as unchanged, and encode to their original bytes, when
    // every break comes back as CR LF.
    const QString edited = normalizeLineBreaks(text, LineBreak::CRLF);
    QVERIFY(forEditor.file.isUnchanged(edited));
    QCOMPARE(forEditor.file.encode(edited), bytes);
}

void TestTextCodec::digestIgnoresOnlyLineBreakKinds_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("lf and cr lf") << QString("a\nb\n") << QString("a\r\nb\r\n") << true;
    QTest::newRow("cr and lf") << QString("a\rb") << QString("a\nb") << true;
    // Two LFs are two breaks while one CR LF is one, so the digests differ.
    QTest::newRow("two breaks are not one") << QString("a\n\nb") << QString("a\r\nb") << false;
    // LF then CR is two breaks, not one reversed pair, so it matches two LFs.
    QTest::newRow("lf cr is two breaks") << QString("a\n\rb") << QString("a\n\nb") << true;
    QTest::newRow("one letter") << QString("abc") << QString("abd") << false;
    // An empty text and a lone line break differ.
    QTest::newRow("empty and a break") << QString() << QString("\n") << false;
}

void TestTextCodec::digestIgnoresOnlyLineBreakKinds()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(digestText(a) == digestText(b), same);
    // Digesting UTF-8 bytes gives the same value as digesting the equivalent text.
    QCOMPARE(digestUtf8(a.toUtf8()) == digestText(b), same);
}

void TestTextCodec::digestOfLargeUtf8MatchesText()
{
    // Long enough for the bytes to be read in several slices, with a CR LF and a
    // four-byte character each falling across the edge of a slice.
    constexpr qsizetype slice = 1 << 20;
    // The CR lands at index slice-1 and the LF at slice, so the CR LF pair straddles the first
    // slice edge.
    QByteArray bytes(slice - 1, 'x');
    bytes += "\r\n";
    // slice-2 'y' bytes end at index 2*slice-2, so the four-byte emoji starts at 2*slice-1 and
    // straddles the second edge.
    bytes += QByteArray(slice - 2, 'y');
    bytes += "\xF0\x9F\x98\x80 \xC3\xA9\r";
    const QString text = QString::fromUtf8(bytes);
    QCOMPARE(digestUtf8(bytes), digestText(text));
    // The units count CR LF as one break: the text has one CR LF pair, so units is one less than
    // its UTF-16 size, with the emoji counted as two.
    QCOMPARE(digestUtf8(bytes).units, text.size() - 1);
    QVERIFY(digestUtf8(bytes) != digestText(text + QLatin1Char('z')));
}

void TestTextCodec::normalisedBreaksCountAsUnchanged()
{
    // An editor that hands the text back with CR LF everywhere has not edited it.
    const QByteArray bytes("a\r\nb\nc\rd\n");
    QString text;
    const TextFile file = TextFile::fromBytes(bytes, &text);
    // Both uniform forms map back to the original mixed bytes, because only the break kinds
    // differ.
    QCOMPARE(file.encode(QString("a\r\nb\r\nc\r\nd\r\n")), bytes);
    QCOMPARE(file.encode(QString("a\nb\nc\nd\n")), bytes);
    // A real change is not hidden by that.
    QVERIFY(!file.isUnchanged(QString("a\r\nb\r\nc\r\nd\r\nX")));
    QVERIFY(!file.isUnchanged(QString("a\r\nb\r\nc\r\nd")));
}

void TestTextCodec::editKeepsFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("expected");

    // The BOM and CR LF are kept, so the LF-only edit is written with CR LF.
    QTest::newRow("utf8 bom crlf") << QByteArray("\xEF\xBB\xBF<p>\r\n</p>\r\n") << QString::fromUtf8("<p>é\n</p>\n")
                                   << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9\r\n</p>\r\n");
    // The edit replaces the final break with "b" and a break, so the file is re-encoded in
    // UTF-16LE with its BOM and LF style.
    QTest::newRow("utf16le keeps bom") << hex("FFFE 6100 0A00") << QString("ab\r\n") << hex("FFFE 6100 6200 0A00");
    QTest::newRow("utf16be keeps bom") << hex("FEFF 0061 000D") << QString("ab\n") << hex("FEFF 0061 0062 000D");
    QTest::newRow("1252 stays 1252") << QByteArray("caf\xE9\r\n") << QString::fromUtf8("café €\n")
                                     << QByteArray("caf\xE9 \x80\r\n");
    // Two LF breaks outweigh one CR LF, so the changed line and the final break added by the edit
    // are written with LF.
    QTest::newRow("mixed takes dominant lf")
        << QByteArray("a\nb\nc\r\nd") << QString("a\r\nb\r\nX\r\nd\r") << QByteArray("a\nb\nX\nd\n");
    QTest::newRow("mixed takes dominant crlf")
        << QByteArray("a\r\nb\r\nc\nd") << QString("a\nZ") << QByteArray("a\r\nZ");
    // The file had no final break and the edit adds none, so none is written.
    QTest::newRow("no final break stays so")
        << QByteArray("one\ntwo") << QString("one\ntwo!") << QByteArray("one\ntwo!");
    // The edit adds U+0430, which KOI8-R encodes as the byte 0xC1 shown in the expected bytes.
    QTest::newRow("ascii page keeps its declared charset")
        << QByteArray("<meta charset=koi8-r>\n") << QString::fromUtf8("<meta charset=koi8-r>\xd0\xb0\n")
        << QByteArray("<meta charset=koi8-r>\xC1\n");
    // Lines the edit did not touch keep their own break kinds, so the CR after the edited line
    // survives.
    QTest::newRow("mixed keeps the breaks of untouched lines")
        << QByteArray("a\r\nb\nc\rd") << QString("a\r\nb\r\nXc\r\nd") << QByteArray("a\r\nb\nXc\rd");
    // With two LFs against one CR LF, the inserted line takes LF while the CR LF after "b" stays.
    QTest::newRow("mixed, a line added takes the dominant break")
        << QByteArray("a\nb\r\nc\n") << QString("a\r\nb\r\nnew\r\nc\r\n") << QByteArray("a\nb\r\nnew\nc\n");
    QTest::newRow("declared charset kept")
        << QByteArray("<meta charset=koi8-r>\xC1\n") << QString::fromUtf8("<meta charset=koi8-r>аб\r\n")
        << QByteArray("<meta charset=koi8-r>\xC1\xC2\n");
}

void TestTextCodec::editKeepsFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edited);
    QFETCH(QByteArray, expected);
    QString text;
    const TextFile file = TextFile::fromBytes(bytes, &text);
    // Every row is a real edit, and every edit can be encoded in the file's charset.
    QVERIFY(!file.isUnchanged(edited));
    QVERIFY(file.unencodable(edited).isEmpty());
    QCOMPARE(file.encode(edited), expected);
}

void TestTextCodec::declaredCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("charset");

    // The charset comes back lower-cased and without quotes, whatever the case of the tag.
    QTest::newRow("meta charset") << QByteArray("<HEAD><META CHARSET='Shift_JIS'></HEAD>") << "shift_jis";
    QTest::newRow("http-equiv") << QByteArray(
                                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-7\">")
                                << "iso-8859-7";
    // content may come before http-equiv, with spaces around '=' and double quotes inside single
    // ones.
    QTest::newRow("http-equiv order and spaces")
        << QByteArray("<meta content='text/html;charset = \"KOI8-R\"' http-equiv='content-type'>") << "koi8-r";
    QTest::newRow("none") << QByteArray("<html><head><title>x</title></head>") << "";
    QTest::newRow("after body ignored") << QByteArray("<body><meta charset=koi8-r>") << "";
    QTest::newRow("inside comment ignored") << QByteArray("<!-- <meta charset=koi8-r> -->") << "";
    QTest::newRow("inside script ignored") << QByteArray("<script>x='<meta charset=koi8-r>'</script>") << "";
    // Only http-equiv=content-type counts; any other http-equiv value is ignored.
    QTest::newRow("other http-equiv ignored")
        << QByteArray("<meta http-equiv=refresh content='5; charset=koi8-r'>") << "";
    // Anywhere in the first 1024 bytes; past them only while the head goes on.
    const QByteArray style = "<style>" + QByteArray("p { color: red }\n").repeated(100) + "</style>";
    // Past 1024 bytes, the meta is still found because the head has not ended.
    QTest::newRow("late in a long head") << "<html><head>" + style + "<meta charset=koi8-r></head>" << "koi8-r";
    QTest::newRow("early after a body element") << QByteArray("<div>x</div><meta charset=koi8-r>") << "koi8-r";
    QTest::newRow("late after a body element") << "<div>x</div>" + style + "<meta charset=koi8-r>" << "";
    QTest::newRow("late after the head") << "<head>" + style + "</head><meta charset=koi8-r>" << "";
    // Script lines with "<" and no ">" (each once read to the end of the text, again and again).
    const QByteArray script = QByteArray("for (var i = 0; i<count; i++) { total += values[i]; }\n").repeated(2000);
    // Each line has a '<' with no '>' after it; these rows check that the scan finishes and finds
    // nothing.
    QTest::newRow("100 KB script") << script << "";
    // The 12-byte line repeated 2048 times gives 24576 bytes.
    QTest::newRow("24 KB of if x<y then") << QByteArray("if x<y then\n").repeated(2048) << "";
    QTest::newRow("script after the declaration")
        << "<meta charset=windows-1251><script>" + script + "</script>" << "windows-1251";
    // About 3000 bytes of script before the meta still leave the declaration found.
    QTest::newRow("script before the declaration")
        << "<script>" + script.left(3000) + "</script><meta charset=windows-1251>" << "windows-1251";
}

void TestTextCodec::declaredCharset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, charset);
    QCOMPARE(TextCodec::declaredCharset(bytes), charset);
}

void TestTextCodec::windows1252CoversEveryByte()
{
    QByteArray all;
    // All 256 byte values, in order.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = decodeWindows1252(all);
    // One character per byte, with 0x80 as the euro sign and 0x9F as Y with diaeresis.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x9F), QChar(0x0178));
    QCOMPARE(text.at(0xE9), QChar(0xE9));
    // Encoding gives every byte back, the five undefined ones included.
    QCOMPARE(encodeWindows1252(text), all);
    QVERIFY(findUnencodable(text, "windows-1252").isEmpty());

    // Pages that say Latin-1 or ASCII are read the way browsers read them.
    QString decoded;
    // A Latin-1 label decodes 0x93 and 0x94 as curly quotes, as windows-1252 does.
    QVERIFY(decodeWith("\x93hi\x94", "ISO-8859-1", &decoded));
    QCOMPARE(decoded, QString::fromUtf8("“hi”"));
    // A declaration that does not fit the bytes is not trusted.
    QVERIFY(!decodeWith("\xFF\xFE", "utf-8", &decoded));
    QVERIFY(!decodeWith("abc", "no-such-charset", &decoded));
    QString text2;
    // The page declares UTF-8, but 0xE9 followed by nothing is invalid UTF-8, so the declaration
    // is overruled and windows-1252 is used.
    TextFile f = TextFile::fromBytes("<meta charset=utf-8>\xE9", &text2);
    QCOMPARE(f.format().encoding, QString("windows-1252"));
    QCOMPARE(text2, QString::fromUtf8("<meta charset=utf-8>é"));
}

void TestTextCodec::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("plain") << true;
    QTest::newRow("two byte") << QByteArray("\xC3\xA9") << true;
    QTest::newRow("four byte") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("truncated at end") << QByteArray("a\xC3") << false;
    QTest::newRow("truncated four") << QByteArray("\xF0\x9F\x98") << false;
    // C0 AF encodes '/' in two bytes where one would do, so it is rejected.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    // ED A0 80 would encode U+D800, a surrogate.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    // F4 90 80 80 would lie above U+10FFFF.
    QTest::newRow("beyond unicode") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
    // A Latin-1 e acute with nothing after it is a truncated lead byte.
    QTest::newRow("latin1 e acute") << QByteArray("caf\xE9") << false;
}

void TestTextCodec::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidUtf8(bytes), valid);
}

void TestTextCodec::unencodable_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("positions");
    QTest::addColumn<QList<uint>>("characters");

    QTest::newRow("1252 fine") << "windows-1252" << QString::fromUtf8("café € “x” Ÿ") << QList<qsizetype>{}
                               << QList<uint>{};
    // Positions are UTF-16 indices: 中 is at 1 and the emoji at 3, but the reported character is
    // its full code point 0x1F600.
    QTest::newRow("1252 cjk and emoji") << "windows-1252" << QString::fromUtf8("a中b\U0001F600c")
                                        << QList<qsizetype>{1, 3} << QList<uint>{0x4E2D, 0x1F600};
    // U+0080 has no windows-1252 byte, because byte 0x80 stands for the euro sign.
    QTest::newRow("1252 c1 control that maps elsewhere")
        << "windows-1252" << QString::fromUtf16(u"x\u0080") << QList<qsizetype>{1} << QList<uint>{0x80};
    QTest::newRow("utf8 lone surrogate") << "UTF-8" << QString("ab") + QChar(0xD800) + "c" << QList<qsizetype>{2}
                                         << QList<uint>{0xD800};
    QTest::newRow("utf8 pair fine") << "UTF-8" << QString::fromUtf8("\U0001F600") << QList<qsizetype>{}
                                    << QList<uint>{};
    // A supplementary character split by an edit: its halves would be written as lone
    // surrogates, which the reader takes for bytes UTF-16 cannot read.
    QTest::newRow("utf16 split pair")
        << "UTF-16LE" << QString("a") + QChar(0xDB08) + "\n" + QChar(0xDFFF) << QList<qsizetype>{1, 3}
        << QList<uint>{0xDB08, 0xDFFF};
    QTest::newRow("utf16be pair fine") << "UTF-16BE" << QString::fromUtf8("a\U0001F600") << QList<qsizetype>{}
                                       << QList<uint>{};
    // ISO-8859-2 has š, č and ž but neither 中 (index 2) nor the euro sign (index 4).
    QTest::newRow("iso-8859-2") << "ISO-8859-2" << QString::fromUtf8("šč中ž€") << QList<qsizetype>{2, 4}
                                << QList<uint>{0x4E2D, 0x20AC};
}

void TestTextCodec::unencodable()
{
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, positions);
    QFETCH(QList<uint>, characters);
    const QList<Unencodable> found = findUnencodable(text, encoding);
    QList<qsizetype> gotPositions;
    QList<uint> gotCharacters;
    for (const Unencodable &u : found) {
        gotPositions.append(u.position);
        gotCharacters.append(uint(u.character));
    }
    QCOMPARE(gotPositions, positions);
    QCOMPARE(gotCharacters, characters);
}

void TestTextCodec::brokenFilesAreFlagged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("faithful");
    QTest::addColumn<QByteArray>("edited"); // with "!" added at the end of the text
    QTest::newRow("utf8 bom, clean") << QByteArray("\xEF\xBB\xBFok \xC3\xA9") << true
                                     << QByteArray("\xEF\xBB\xBFok \xC3\xA9!");
    QTest::newRow("utf8 bom, broken") << QByteArray("\xEF\xBB\xBF"
                                                    "bad \xE9 byte")
                                      << false
                                      << QByteArray("\xEF\xBB\xBF"
                                                    "bad \xE9 byte!");
    // The odd byte stays after the last character.
    QTest::newRow("utf16le odd length") << hex("FFFE 6100 62") << false << hex("FFFE 6100 2100 62");
    QTest::newRow("utf16be even") << hex("FEFF 0061") << true << hex("FEFF 0061 0021");
    // A lone surrogate is no character: the editor cannot hold it.
    QTest::newRow("utf16le lone high surrogate") << hex("FFFE 2AD9 6100") << false << hex("FFFE 2AD9 6100 2100");
    QTest::newRow("utf16be lone low surrogate") << hex("FEFF 0061 DC00") << false << hex("FEFF 0061 DC00 0021");
    QTest::newRow("utf16le pair") << hex("FFFE 3DD8 00DE") << true << hex("FFFE 3DD8 00DE 2100");
    QTest::newRow("no bom, 1252") << QByteArray("caf\xE9") << true << QByteArray("caf\xE9!");
}

void TestTextCodec::brokenFilesAreFlagged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, faithful);
    QFETCH(QByteArray, edited);
    QString text;
    TextFile file = TextFile::fromBytes(bytes, &text);
    QCOMPARE(file.isFaithful(), faithful);
    // What the editor shows is what it can hold: no lone surrogate.
    QCOMPARE(decodeUtf8(text.toUtf8()), text);
    // Unchanged, the bytes go back as they were in every case.
    QCOMPARE(file.encode(text), bytes);
    // Edited, the bytes that could not be read are kept outside the edit.
    qsizetype lost = -1;
    // encode() writes its count into lost; 0 for every row means nothing was dropped from the
    // edit.
    QCOMPARE(file.encode(text + "!", &lost), edited);
    QCOMPARE(lost, 0);
    // The faithful flag survives moving the reference to the saved bytes.
    file.markSaved(edited, text + "!");
    QCOMPARE(file.isFaithful(), faithful);
}

void TestTextCodec::newFileIsUtf8Lf()
{
    const TextFile file = TextFile::newFile();
    QCOMPARE(file.format().encoding, QString("UTF-8"));
    QVERIFY(!file.format().bom);
    // For a new file even empty text is not unchanged.
    QVERIFY(!file.isUnchanged(QString()));
    // Line breaks are written as LF and é as UTF-8.
    QCOMPARE(file.encode(QString::fromUtf8("<p>é</p>\r\n<p>\r\n")), QByteArray("<p>\xC3\xA9</p>\n<p>\n"));
    QCOMPARE(newFileFormat(), file.format());
}

void TestTextCodec::markSavedMovesTheReference()
{
    QString text;
    TextFile file = TextFile::fromBytes("a\r\nb", &text);
    const QString edited("a\r\nbc");
    const QByteArray written = file.encode(edited);
    QCOMPARE(written, QByteArray("a\r\nbc"));
    // After this, the written bytes and the edited text are the reference, so the old text now
    // counts as a change.
    file.markSaved(written, edited);
    QVERIFY(file.isUnchanged(edited));
    QVERIFY(!file.isUnchanged(text));
    QCOMPARE(file.originalBytes(), written);

    // Saving as UTF-8 after the user agreed to leave a narrow charset.
    TextFile narrow = TextFile::fromBytes("caf\xE9", &text);
    TextFormat utf8 = narrow.format();
    utf8.encoding = "UTF-8";
    narrow.setFormat(utf8);
    // 中 has no windows-1252 byte; after switching to UTF-8 it encodes, and é is re-encoded too.
    QCOMPARE(narrow.encode(text + QString::fromUtf8("中")), QByteArray("caf\xC3\xA9\xE4\xB8\xAD"));
    // Once the format changed, even the unchanged text is written in the new one.
    QCOMPARE(narrow.encode(text), QByteArray("caf\xC3\xA9"));

    // Choosing the same format again keeps the byte-exact save.
    TextFile same = TextFile::fromBytes("a\r\nb\nc", &text);
    // Setting an equal format leaves the byte-exact reference in place, mixed breaks included.
    same.setFormat(same.format());
    QCOMPARE(same.encode(text), QByteArray("a\r\nb\nc"));
}

void TestTextCodec::readFileReportsErrors()
{
    QTemporaryDir dir;
    const ReadResult missing = readFile(dir.filePath("missing.html"));
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());
    // A directory path is also refused.
    const ReadResult folder = readFile(dir.path());
    QVERIFY(!folder.ok);
}

void TestTextCodec::saveReplacesAtomically()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.html");
    writeAll(path, "old");
    // rw-r----- before the save; the check below expects the group read bit kept and no read bit
    // for others added.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QString error;
    QVERIFY2(saveFileAtomic(path, "new content", &error), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("new content"));
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions(QFile::ReadGroup));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.html"});
}

void TestTextCodec::saveFailsWhenParentIsAFile()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("notafolder");
    writeAll(blocker, "x");
    QString error;
    QVERIFY(!saveFileAtomic(blocker + "/page.html", "data", &error));
    QVERIFY(!error.isEmpty());
    // The blocking file keeps its contents.
    QCOMPARE(readAll(blocker), QByteArray("x"));
}

void TestTextCodec::saveFailsOnFullDisk()
{
    // A file-size limit makes writes fail the way a full disk does.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.html");
    const QByteArray old("old page\n");
    writeAll(path, old);

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going past the limit makes the write fail instead of ending the
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // A 4096-byte soft limit against a 1 MiB write.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = saveFileAtomic(path, QByteArray(1024 * 1024, 'x'), &error);
    // The limit and the signal handler are restored before any check, since a failing check
    // returns at once.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    // The old contents survive and no temporary file is left.
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.html"});
}

void TestTextCodec::saveFailsOnFullTmpfs()
{
    // A real full file system: a tiny tmpfs in a mount namespace of this
    // process only, so nothing is left mounted whatever happens.
    if (::unshare(CLONE_NEWNS) != 0)
        QSKIP("no right to make a mount namespace here");
    // Private propagation keeps the tmpfs mount out of other namespaces.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("cannot make mounts private here");
    QTemporaryDir dir;
    const QByteArray where = QFile::encodeName(dir.path());
    // A 64 KiB tmpfs over the temporary folder, which a 1 MiB save cannot fit.
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a small tmpfs here");

    const QString path = dir.filePath("page.html");
    writeAll(path, "the old page");
    QString error;
    const bool ok = saveFileAtomic(path, QByteArray(1024 * 1024, 'x'), &error);
    // Read before unmounting, because afterwards the folder shows what lies beneath the tmpfs.
    const QByteArray after = readAll(path);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    ::umount(where.constData());

    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(after, QByteArray("the old page"));
    QCOMPARE(left, QStringList{"page.html"});
}

void TestTextCodec::saveFailsInReadOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("site");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/index.html";
    writeAll(path, "keep me");

    // r-x on the folder, so a new file cannot normally be created there.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    bool immutable = false;
    QFile probe(folder + "/probe");
    // If the probe can still be created, permission bits do not bind this process, so the
    // immutable flag is tried instead.
    if (probe.open(QIODevice::WriteOnly)) {
        // Running as root: permissions do not stop us, the immutable flag does.
        probe.close();
        probe.remove();
        immutable = setImmutable(folder, true);
        if (!immutable) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("cannot make a folder unwritable here (root on a file system without the immutable flag)");
        }
    }
    QString error;
    const bool ok = saveFileAtomic(path, "changed", &error);
    // The flag and the write bit are restored before checking, so a failed check cannot leave a
    // folder that QTemporaryDir cannot delete.
    if (immutable)
        setImmutable(folder, false);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), QByteArray("keep me"));
    // No temporary file was left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"index.html"});
}

void TestTextCodec::detection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("text");

    const QString page = QStringLiteral("<html><body><p>caf\u00e9 \u20ac</p></body></html>\r\n");
    QTest::newRow("utf-16le without bom") << utf16NoBom(page, true) << "UTF-16LE" << false << false << page;
    QTest::newRow("utf-16be without bom") << utf16NoBom(page, false) << "UTF-16BE" << false << false << page;
    const QString japanese = QStringLiteral("<p>\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8</p>\n");
    QTest::newRow("utf-16le, mostly japanese")
        << utf16NoBom(japanese, true) << "UTF-16LE" << false << false << japanese;
    QTest::newRow("utf-16le with bom") << QByteArray("\xFF\xFE", 2) + utf16NoBom(page, true) << "UTF-16LE" << true
                                       << false << page;
    QTest::newRow("ascii stays utf-8") << QByteArray("<p>x</p>\n") << "UTF-8" << false << false << "<p>x</p>\n";
    // A NUL keeps UTF-8 but marks the bytes as binary.
    QTest::newRow("nul in utf-8") << QByteArray("before\0after", 12) << "UTF-8" << false << true
                                  << QString::fromUtf8("before\0after", 12);
    // Five bytes cannot be UTF-16, despite the alternating NUL pattern.
    QTest::newRow("odd length with the nul pattern")
        << QByteArray("<\0p\0>", 5) << "UTF-8" << false << true << QString::fromUtf8("<\0p\0>", 5);
    // A NUL pair would decode to a U+0000 character, so the bytes are not taken as UTF-16.
    QTest::newRow("utf-16 pattern holding a nul character")
        << QByteArray("<\0\0\0p\0>\0", 8) << "UTF-8" << false << true << QString::fromUtf8("<\0\0\0p\0>\0", 8);
    QTest::newRow("bytes that only fall into the nul pattern")
        << QByteArray("a\rb\0\r\nc\nd\0", 10) << "UTF-8" << false << true << QString::fromUtf8("a\rb\0\r\nc\nd\0", 10);
    QTest::newRow("windows-1252 text") << QByteArray("caf\xE9") << "windows-1252" << false << false
                                       << QString::fromUtf8("café");
    // Byte 0x81 is undefined in windows-1252, so the file is flagged binary while still decoding
    // byte for byte.
    QTest::newRow("windows-1252 undefined byte")
        << QByteArray("a\x81z") << "windows-1252" << false << true << QString::fromUtf16(u"a\u0081z");
    const QByteArray png = pngBytes();
    // Image bytes decode as windows-1252 and are flagged binary.
    QTest::newRow("png") << png << "windows-1252" << false << true << decodeWindows1252(png);
}

void TestTextCodec::detection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(bool, bom);
    QFETCH(bool, binary);
    QFETCH(QString, text);
    QString decoded;
    const TextFile file = TextFile::fromBytes(bytes, &decoded);
    QCOMPARE(file.format().encoding, encoding);
    QCOMPARE(file.format().bom, bom);
    QCOMPARE(file.looksBinary(), binary);
    QCOMPARE(decoded, text);
    // Every row, binary ones included, decodes faithfully and encodes back to the same bytes.
    QVERIFY(file.isFaithful());
    QCOMPARE(file.encode(decoded), bytes);
}

void TestTextCodec::editKeepsOtherBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("textPos"); // where "X" is typed, in the text as decoded
    QTest::addColumn<int>("bytePos"); // where its bytes go
    QTest::addColumn<QByteArray>("typed");

    QTest::newRow("nul in the middle") << QByteArray("before\0after\r\nline\n", 19) << 7 << 7 << QByteArray("X");
    QTest::newRow("nul and mixed breaks") << QByteArray("a\rb\0\r\nc\nd", 9) << 3 << 3 << QByteArray("X");
    QTest::newRow("utf-16le without bom")
        << utf16NoBom("<p>a</p>\r\n<p>b</p>\n", true) << 3 << 6 << QByteArray("X\0", 2);
    QTest::newRow("utf-16be without bom")
        << utf16NoBom("<p>a</p>\r<p>b</p>\r\n", false) << 12 << 24 << QByteArray("\0X", 2);
    QTest::newRow("utf-8, multi-byte and mixed breaks")
        << QByteArray("\xC3\xA9\r\n\xC3\xBC\nz\r") << 4 << 6 << QByteArray("X");
    const QByteArray png = pngBytes();
    // quietMiddle() gives a spot where an inserted byte changes no line and splits no UTF-8
    // sequence.
    const qsizetype middle = quietMiddle(png);
    QTest::newRow("png") << png << int(middle) << int(middle) << QByteArray("X");
}

// An editor hands the text back with every line break as CR LF; one character
// typed changes only the bytes of that character.
void TestTextCodec::editKeepsOtherBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, textPos);
    QFETCH(int, bytePos);
    QFETCH(QByteArray, typed);
    // A positive position also rules out quietMiddle()'s -1.
    QVERIFY(textPos > 0);
    QString text;
    TextFile file = TextFile::fromBytes(bytes, &text);
    // Insert "X", then turn every break into CR LF, as an editor returns the text.
    const QString edited = normalizeLineBreaks(text.left(textPos) + "X" + text.mid(textPos), LineBreak::CRLF);
    QVERIFY(file.unencodable(edited).isEmpty());
    const QByteArray written = file.encode(edited);
    // Only the bytes of the typed character are added, and the breaks around them keep their
    // original kinds.
    QCOMPARE(written, bytes.left(bytePos) + typed + bytes.mid(bytePos));

    // Saved, then edited back: the original bytes again.
    file.markSaved(written, edited);
    // Removing the X after markSaved() gives the original bytes again.
    QCOMPARE(file.encode(normalizeLineBreaks(text, LineBreak::CRLF)), bytes);
}

void TestTextCodec::normalizedLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineBreak>("lineBreak");
    QTest::addColumn<QString>("expected");
    // shared means nothing needs changing, so the same string data comes back instead of a copy.
    QTest::addColumn<bool>("shared"); // nothing to change: the same text comes back, not a copy
    QTest::newRow("one line") << "<p>x</p>" << LineBreak::CRLF << "<p>x</p>" << true;
    QTest::newRow("empty") << "" << LineBreak::LF << "" << true;
    QTest::newRow("already CR LF") << "a\r\nb\r\n" << LineBreak::CRLF << "a\r\nb\r\n" << true;
    QTest::newRow("already LF") << "a\nb\n" << LineBreak::LF << "a\nb\n" << true;
    QTest::newRow("already CR") << "a\rb\r" << LineBreak::CR << "a\rb\r" << true;
    QTest::newRow("LF to CR LF") << "a\nb" << LineBreak::CRLF << "a\r\nb" << false;
    QTest::newRow("CR LF to LF") << "a\r\nb\r\n" << LineBreak::LF << "a\nb\n" << false;
    QTest::newRow("last break differs") << "a\r\nb\r\nc\nd" << LineBreak::CRLF << "a\r\nb\r\nc\r\nd" << false;
    // A lone CR after a CR LF is a break of its own and becomes CR LF.
    QTest::newRow("lone CR after CR LF") << "a\r\nb\rc" << LineBreak::CRLF << "a\r\nb\r\nc" << false;
    QTest::newRow("CR LF where CR wanted") << "a\rb\r\nc" << LineBreak::CR << "a\rb\rc" << false;
    // LF then CR is two breaks, so it becomes two LFs.
    QTest::newRow("LF CR pair is two breaks") << "a\n\rb" << LineBreak::LF << "a\n\nb" << false;
}

void TestTextCodec::normalizedLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(LineBreak, lineBreak);
    QFETCH(QString, expected);
    QFETCH(bool, shared);
    const QString out = normalizeLineBreaks(text, lineBreak);
    QCOMPARE(out, expected);
    // Only non-empty input is checked for shared data.
    if (!text.isEmpty())
        QCOMPARE(out.isSharedWith(text), shared);
}

void TestTextCodec::latin1LabelsKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray curly("\x93q\x94\n");
    // Every Latin-1 alias and us-ascii, each followed by the curly-quote bytes 0x93 and 0x94.
    for (const char *label : {"iso88591", "latin-1", "8859_1", "l1", "ISO_8859-1", "us-ascii"})
        QTest::newRow(label) << QByteArray("<meta charset=\"") + label + "\">\n" + curly;
    QTest::newRow("label in content") << QByteArray("<meta http-equiv=content-type content=\"text/html; "
                                                    "charset=iso88591\">\n") +
                                             curly;
    QTest::newRow("minimised") << QByteArray("<meta charset=l1\x82>");
}

// Every Latin-1 label reads and writes as windows-1252: the bytes 0x80 to 0x9F
// survive a save with and without an edit.
void TestTextCodec::latin1LabelsKeepEveryByte()
{
    QFETCH(QByteArray, bytes);
    QString text;
    const TextFile file = TextFile::fromBytes(bytes, &text);
    QCOMPARE(file.format().encoding, QString("windows-1252"));
    QCOMPARE(text, decodeWindows1252(bytes));
    QCOMPARE(file.encode(text), bytes);
    const QString edited = text + "<p>x</p>";
    QVERIFY(file.unencodable(edited).isEmpty());
    // An appended edit adds its ASCII bytes after the original bytes, which stay as they were.
    QCOMPARE(file.encode(edited), bytes + "<p>x</p>");
}

void TestTextCodec::labelsMeanWhatBrowsersRead_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("encoding");
    // Leading and trailing spaces and tabs are trimmed, and case is ignored.
    QTest::newRow("white space and case") << " \tLatin2 "
                                          << "ISO-8859-2";
    QTest::newRow("latin-1") << "iso_8859-1:1987"
                             << "windows-1252";
    QTest::newRow("ascii") << "ANSI_X3.4-1968"
                           << "windows-1252";
    QTest::newRow("latin-5") << "latin5"
                             << "windows-1254";
    QTest::newRow("gb2312") << "gb2312"
                            << "GBK";
    QTest::newRow("thai") << "tis-620"
                          << "windows-874";
    QTest::newRow("korean") << "ks_c_5601-1987"
                            << "EUC-KR";
    // A utf-16 label resolves to little-endian UTF-16.
    QTest::newRow("utf-16") << "utf-16"
                            << "UTF-16LE";
    QTest::newRow("utf8") << "UTF8"
                          << "UTF-8";
    // A label that resolves to no usable encoding gives an empty name, and so does an unknown one.
    QTest::newRow("replacement") << "iso-2022-kr"
                                 << "";
    // A no-break space is not trimmed, so the label is not recognised.
    QTest::newRow("non-ascii white space") << QString::fromUtf8("\u00a0latin1") << "";
    QTest::newRow("unknown") << "no-such-charset"
                             << "";
}

void TestTextCodec::labelsMeanWhatBrowsersRead()
{
    QFETCH(QString, label);
    QFETCH(QString, encoding);
    QCOMPARE(encodingForLabel(label), encoding);
    // The name a label resolves to resolves to itself: what read a file writes it.
    QCOMPARE(encodingForLabel(encodingForLabel(label)), encodingForLabel(label));
}

void TestTextCodec::editNextToLoneCrKeepsLineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edited"); // as the editor hands it back, line feeds only
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("line feed typed after a final cr")
        << QByteArray("a\nb\nc\r") << "a\nb\nc\n\nd" << QByteArray("a\nb\nc\n\nd");
    QTest::newRow("text deleted between cr and lf") << QByteArray("x\ry\nz") << "x\n\nz" << QByteArray("x\n\nz");
    // CR is the dominant style here (two CRs against one LF), so the edited breaks become CR and
    // "t" is not followed by a CR LF pair.
    QTest::newRow("edit ending in cr before lf")
        << QByteArray("p\rq\rr\ns") << "p\nq\nt\n\ns" << QByteArray("p\rq\rt\r\rs");
}

// A lone CR kept beside the edited part never pairs with an LF of it into one line break.
void TestTextCodec::editNextToLoneCrKeepsLineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edited);
    QFETCH(QByteArray, expected);
    QString text;
    const TextFile file = TextFile::fromBytes(bytes, &text);
    const QByteArray written = file.encode(edited);
    QCOMPARE(written, expected);
    QString again;
    TextFile::fromBytes(written, &again);
    // Reading the written bytes again gives the same lines as the edit.
    QCOMPARE(normalizeLineBreaks(again, LineBreak::LF), edited);
}

void TestTextCodec::bigPageReadsAsItsBytes_data()
{
    // Pages of several megabytes (read for the editor in slices where they are
    // Windows-1252 without CR), and the pages that look like them at first.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("nearEnd");
    QTest::addColumn<QString>("encoding");
    const QByteArray cafe = "<p>caf\xE9 \x93quoted\x94 <a href=\"x.html\">link</a></p>\n";
    const QByteArray ascii = "<p>plain <a href=\"x.html\">link</a></p>\n";
    const QByteArray w1252 = "windows-1252";
    // Undeclared bytes above 0x7F that are not valid UTF-8 read as windows-1252.
    QTest::newRow("undeclared") << QByteArray("<html><body>\n") << cafe << QByteArray() << QString(w1252);
    QTest::newRow("declared windows-1252") << QByteArray("<html><head><meta charset=\"windows-1252\"></head><body>\n")
                                           << cafe << QByteArray() << QString(w1252);
    // A declared Latin-1 page with an undefined byte 0x81 near the end still reads as
    // windows-1252.
    QTest::newRow("declared latin-1") << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body>\n") << cafe
                                      << QByteArray("\x81") << QString(w1252);
    // A page that declares UTF-8 but contains invalid UTF-8 is read as windows-1252.
    QTest::newRow("declared UTF-8, is not")
        << QByteArray("<html><head><meta charset=\"utf-8\"></head><body>\n") << cafe << QByteArray() << QString(w1252);
    // Three bytes of text for each byte of the file: far more than a page's usual share.
    QTest::newRow("euro signs only") << QByteArray("<html><body>\n")
                                     << QByteArray("<p>" + QByteArray(60, '\x80') + "</p>\n") << QByteArray()
                                     << QString(w1252);
    // Not UTF-8 at the start, yet UTF-8 with one broken byte taken whole.
    QTest::newRow("undeclared UTF-8, a broken byte at the start")
        << QByteArray("<html><body>caf\xE9\n") << QByteArray("<p>caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D</p>\n")
        << QByteArray() << QStringLiteral("UTF-8");
    // An all-ASCII page whose first non-ASCII byte sits near the end still reads as windows-1252.
    QTest::newRow("first byte beyond ASCII deep in the page")
        << QByteArray("<html><body>\n") << ascii << QByteArray("caf\xE9") << QString(w1252);
    QTest::newRow("CR LF") << QByteArray("<html><body>\r\n") << QByteArray(cafe).replace("\n", "\r\n") << QByteArray()
                           << QString(w1252);
    // A lone CR, a NUL or an undefined byte near the end must change the outcome just as a
    // whole-buffer read would.
    QTest::newRow("a lone CR near the end")
        << QByteArray("<html><body>\n") << cafe << QByteArray("\r") << QString(w1252);
    QTest::newRow("NUL near the end") << QByteArray("<html><body>\n") << cafe << QByteArray(1, '\0') << QString(w1252);
    QTest::newRow("undefined byte near the end")
        << QByteArray("<html><body>\n") << cafe << QByteArray("\x8D") << QString(w1252);
    QTest::newRow("declared KOI8-R") << QByteArray("<html><head><meta charset=\"koi8-r\"></head><body>\n")
                                     << QByteArray("<p>\xF0\xD2\xC9\xD7\xC5\xD4</p>\n") << QByteArray()
                                     << QStringLiteral("KOI8-R");
    QTest::newRow("UTF-8") << QByteArray("<html><body>\n") << QByteArray("<p>caf\xC3\xA9</p>\n") << QByteArray()
                           << QStringLiteral("UTF-8");
    // 256 KiB of ASCII before the first character beyond it: a character cut by the
    // end of the first slice read.
    QTest::newRow("UTF-8, a character across 256 KiB")
        << QByteArray(256 * 1024 - 1, 'a') << QByteArray("<p>caf\xC3\xA9</p>\n") << QByteArray()
        << QStringLiteral("UTF-8");
    QTest::newRow("Windows-1252, a byte at 256 KiB")
        << QByteArray(256 * 1024 - 1, 'a') << cafe << QByteArray() << QString(w1252);
}

void TestTextCodec::bigPageReadsAsItsBytes()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, nearEnd);
    QFETCH(QString, encoding);
    // A few megabytes and an odd tail, so that the last slice is a short one.
    QByteArray bytes = head;
    // Lines are repeated until the file exceeds 5 MiB plus 777 bytes.
    while (bytes.size() < 5 * 1024 * 1024 + 777)
        bytes += line;
    // The nearEnd bytes go 100 bytes before the end, inside the last slice.
    bytes.insert(bytes.size() - 100, nearEnd);
    QTemporaryDir dir;
    const QString path = dir.filePath("big.html");
    writeAll(path, bytes);

    QByteArray expected;
    // fromBytes() on the whole buffer gives the reference format and the expected UTF-8 LF text.
    const TextFile whole = TextFile::fromBytes(bytes, nullptr, &expected);
    QCOMPARE(whole.format().encoding, encoding);
    // One round runs pinned to a single processor and one unpinned; the optional is destroyed at
    // the end of each round, which restores the mask.
    for (const bool oneProcessor : {true, false}) {
        std::optional<OneProcessor> kept;
        if (oneProcessor)
            kept.emplace();
        // The previous round ended by rewriting the file with a forced modification time.
        writeAll(path, bytes); // written now, whatever the round before left
        const ReadResult read = readFile(path, ReadForm::Utf8LineFeeds);
        QVERIFY2(read.ok, qPrintable(read.error));
        // A plain equality check, so a failure does not print megabytes of contents.
        QVERIFY(read.utf8Lf == expected);
        QCOMPARE(read.file.format(), whole.format());
        QCOMPARE(read.file.savedFormat(), whole.savedFormat());
        QCOMPARE(read.file.digest(), whole.digest());
        QCOMPARE(read.file.looksBinary(), whole.looksBinary());
        QCOMPARE(read.file.keepsBytes(), whole.keepsBytes());
        QCOMPARE(read.file.isFaithful(), whole.isFaithful());
        // Every byte back, for the text as read and as an editor hands it back.
        const QString text = QString::fromUtf8(read.utf8Lf);
        // encode() must return every byte for the text as read and for the same text with CR LF
        // breaks.
        QVERIFY(read.file.encode(text) == bytes);
        QVERIFY(read.file.encode(normalizeLineBreaks(text, LineBreak::CRLF)) == bytes);

        // The snapshot tells the file as read from one with a byte changed near its end
        // (the same size, written later) and from the same bytes written again.
        QVERIFY(!read.snapshot.changedOnDisk());
        QByteArray other = bytes;
        // Same size, one byte different near the end.
        other[other.size() - 10] = 'Z';
        writeAll(path, other);
        // Leaves the access time alone and sets a fixed modification time.
        struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        // With equal size and the same fixed time, the changed byte alone must mark the file as
        // changed.
        QVERIFY(read.snapshot.changedOnDisk());
        writeAll(path, bytes);
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        // The original bytes with the forced time count as unchanged, even though the time differs
        // from the one at read.
        QVERIFY(!read.snapshot.changedOnDisk());
    }
}

TESSALINE_TEST_MAIN(TestTextCodec, QCoreApplication)
#include "tst_textcodec.moc"
