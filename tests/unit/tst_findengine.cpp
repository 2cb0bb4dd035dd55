// The search engine behind Extended Find and Replace, on texts and on real
// files in a temporary folder: positions, case folding, line breaks,
// encodings, binary files, masks and names, and the worker-thread run. The
// byte search of UTF-8 files is held against the text matcher over the
// decoded text, for every way a file's chunks can fall.

#include "TestSupport.h"

#include "core/TextCodec.h"
#include "sitetools/FindBytes.h"
#include "sitetools/FindEngine.h"
#include "sitetools/FindInFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Creates any missing parent folders first, so callers can name paths such as "sub/d.html" or
// "d7/p7.html" directly. The result of mkpath is not checked: a folder that could not be made
// shows up as the open failing. True only when the file opened and every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A page of these bytes in dir; empty when it could not be written.
QString writePage(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // Always the same name, so a second call in the same folder overwrites the first page.
    const QString path = dir.filePath(QStringLiteral("page.html"));
    return writeBytes(path, bytes) ? path : QString();
}

// An unreadable file yields a marker rather than an empty array. That way it never compares equal
// to expected contents, not even to an expected empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes each UTF-16 code unit low byte first. For example '<' (U+003C) becomes 3C 00. A character
// beyond the BMP comes out as its two surrogate units, because the loop walks QChar units. With
// bom set, FF FE leads.
QByteArray utf16le(const QString &text, bool bom)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The spy is attached before start(), so a finished signal that fires before the wait is still
// recorded; in that case the wait is skipped. A failed start or a 20-second timeout gives a
// default-constructed summary. Every hitsFound batch is flattened onto *hits, which must not be
// null. The summary is the first argument of the first finished emission.
SearchSummary runJob(const SearchRequest &request, SearchHits *hits)
{
    SearchJob job;
    QSignalSpy done(&job, &SearchJob::finished);
    QObject::connect(&job, &SearchJob::hitsFound, [hits](const FoundHits &found) { hits->append(flattenHits(found)); });
    if (!job.start(request))
        return {};
    if (done.isEmpty() && !done.wait(20000))
        return {};
    return done.first().first().value<SearchSummary>();
}

// A search for "cat" in a folder's files.
SearchRequest folderRequest(const QString &root, const QString &masks)
{
    // Everything else keeps the SearchRequest defaults. folderRun shows that these include
    // case-insensitive matching and no subfolders.
    SearchRequest request;
    request.findText = QStringLiteral("cat");
    request.inFolder = true;
    request.folder = root;
    request.masks = masks;
    return request;
}

} // namespace

using Positions = QList<qint64>;

// QTest runs each slot once per row that its matching _data slot adds, with the columns fetched by
// name.
class TestFindEngine : public QObject
{
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void replaceAll_data();
    void replaceAll();
    void binaryBlock_data();
    void binaryBlock();
    void masks_data();
    void masks();
    void utf8Judgement_data();
    void utf8Judgement();
    void utf8JudgementOfRandomBytes();
    void editorAndSearchReadAlike_data();
    void editorAndSearchReadAlike();
    void byteSearch_data();
    void byteSearch();
    void byteSearchMatchesDecodedSearch();
    void searchFile_data();
    void searchFile();
    void folderRun();
    void folderRunSkipsUnreadableAndLinkedFolders();
    void folderRunSearchesNamesThatAreNotUtf8();
    void documentsRunLabelsHitsWithTheirNames();
    void replaceInFile_data();
    void replaceInFile();
    void folderReplaceKeepsWhatItMust();
    void folderReplaceCountsWhatItWrote_data();
    void folderReplaceCountsWhatItWrote();
    void stopEndsTheWholeRun();
};

void TestFindEngine::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<Positions>("expected");

    // Positions are 1-based and count UTF-16 units of the text: "abab" has "ab" at 1 and 3.
    QTest::newRow("abab/ab") << "abab"
                             << "ab" << true << Positions{1, 3};
    // Matches do not overlap. After the hit at 1 the scan resumes at 3, so 2 is never reported.
    QTest::newRow("aaaa/aa no overlap") << "aaaa"
                                        << "aa" << true << Positions{1, 3};
    // With case off, "HTML" starting at 2 and "html" at 8 both match. With case on, only 8 does.
    QTest::newRow("case off finds html") << "<HTML><html>"
                                         << "html" << false << Positions{2, 8};
    QTest::newRow("case on") << "<HTML><html>"
                             << "html" << true << Positions{8};
    // Folding maps one character to one character, so "ß" never matches "SS" and this gives no
    // hit.
    QTest::newRow("sharp s folds one for one")
        << QString::fromUtf8("Straße x") << QString::fromUtf8("SSE x") << false << Positions{};
    // Because folding is one for one, positions stay those of the original text: ß=1, ß=2,
    // space=3, c=4.
    QTest::newRow("after sharp s keeps position") << QString::fromUtf8("ßß cat") << "CAT" << false << Positions{4};
    // U+FB01 is one unit and is not expanded to "fi": ﬁ=1, l=2, e=3, space=4, c=5.
    QTest::newRow("ligature fi keeps position") << QString::fromUtf8("\uFB01le cat") << "cat" << false << Positions{5};
    QTest::newRow("ligature fi itself") << QString::fromUtf8("a\uFB01") << QString::fromUtf8("\uFB01") << false
                                        << Positions{2};
    // Every line break counts as two positions, whatever its form: a=1, break=2-3, b=4, break=5-6,
    // x=7, c=8. The next three rows show CRLF, CR and mixed breaks giving the same 8.
    QTest::newRow("line 3 LF") << "a\nb\nxcat"
                               << "cat" << true << Positions{8};
    QTest::newRow("line 3 CRLF") << "a\r\nb\r\nxcat"
                                 << "cat" << true << Positions{8};
    QTest::newRow("line 3 CR") << "a\rb\rxcat"
                               << "cat" << true << Positions{8};
    QTest::newRow("line 3 mixed") << "a\r\nb\nxcat"
                                  << "cat" << true << Positions{8};
    // A break in the find text matches any kind of break in the text: x=1, break=2-3, a=4.
    QTest::newRow("two lines over LF") << "x\nab\ncd"
                                       << "ab\r\ncd" << true << Positions{4};
    QTest::newRow("two lines over CR") << "x\rab\rcd"
                                       << "ab\ncd" << true << Positions{4};
    QTest::newRow("two lines over CRLF") << "x\r\nab\r\ncd"
                                         << "ab\ncd" << true << Positions{4};
    // A space is not a break, so a two-line find text finds nothing here.
    QTest::newRow("two lines need the break") << "ab cd"
                                              << "ab\ncd" << true << Positions{};
    // "\r\n" is one break, and a lone "\n" in the find text matches it whole. The hits start at
    // the breaks: a=1, break=2-3, b=4, break=5-6, b=7, giving 2 and 5.
    QTest::newRow("find text starting with a break") << "a\r\nb\nb"
                                                     << "\nb" << true << Positions{2, 5};
    // The emoji is a surrogate pair, two units, so x is at 3.
    QTest::newRow("astral character") << QString::fromUtf8("😀x") << "x" << true << Positions{3};
    // An empty find text yields no positions rather than a hit at every place.
    QTest::newRow("empty find text") << "abc"
                                     << "" << true << Positions{};
}

void TestFindEngine::positions()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(Positions, expected);
    QCOMPARE(TextMatcher(find, matchCase).positions(text), expected);
}

void TestFindEngine::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");

    // Non-overlapping again: "aaaa" gives two replacements, not three.
    QTest::newRow("aaaa/aa") << "aaaa"
                             << "aa"
                             << "X" << true << "\n"
                             << "XX" << 2;
    QTest::newRow("case off") << "cat CAT"
                              << "cat"
                              << "dog" << false << "\n"
                              << "dog dog" << 2;
    QTest::newRow("case on") << "cat CAT"
                             << "cat"
                             << "dog" << true << "\n"
                             << "dog CAT" << 1;
    // Breaks outside a hit keep their own form. The lineBreak argument does not rewrite them.
    QTest::newRow("mixed breaks kept") << "a\r\nb\nc\rd"
                                       << "b"
                                       << "B" << true << "\n"
                                       << "a\r\nB\nc\rd" << 1;
    // The matched span swallows the CR between "ab" and "cd", leaving only the break before it.
    QTest::newRow("two lines over CR") << "x\rab\rcd"
                                       << "ab\ncd"
                                       << "Z" << true << "\r"
                                       << "x\rZ" << 1;
    // A break inside the replacement is written in the lineBreak form, so "\n" becomes "\r\n".
    QTest::newRow("replacement break in file style") << "a-b"
                                                     << "-"
                                                     << "\n"
                                                     << true << "\r\n"
                                                     << "a\r\nb" << 1;
    // With no hit the text is returned unchanged and the count is written as 0.
    QTest::newRow("nothing found") << "abc"
                                   << "x"
                                   << "y" << true << "\n"
                                   << "abc" << 0;
    // With case on, the ß characters around the hit pass through untouched.
    QTest::newRow("sharp s text") << QString::fromUtf8("ß-ß") << "-"
                                  << "+" << true << "\n"
                                  << QString::fromUtf8("ß+ß") << 1;
}

void TestFindEngine::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(QString, lineBreak);
    QFETCH(QString, expected);
    QFETCH(int, count);
    // Starts at -1 so the comparison proves replaceAll writes the count even when it is 0.
    qsizetype made = -1;
    QCOMPARE(TextMatcher(find, matchCase).replaceAll(text, with, &made, lineBreak), expected);
    QCOMPARE(made, qsizetype(count));
}

void TestFindEngine::binaryBlock_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::newRow("text") << QByteArray("<p>hello</p>\n") << false;
    // The explicit size keeps the NUL bytes that the C-string constructor would stop at. A NUL
    // marks the block as binary.
    QTest::newRow("NUL in text") << QByteArray("GIF89a\0\0\x01hello", 15) << true;
    // UTF-16LE text is full of zero bytes, yet it must not be taken for binary, with or without a
    // byte-order mark.
    QTest::newRow("UTF-16LE BOM") << utf16le("<p>x</p>", true) << false;
    QTest::newRow("UTF-16LE without BOM") << utf16le("<p>hello there</p>\r\n<p>more</p>", false) << false;
}

void TestFindEngine::binaryBlock()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    QCOMPARE(looksBinaryBlock(bytes), binary);
}

void TestFindEngine::masks_data()
{
    QTest::addColumn<QString>("masks");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    // Masks match without regard to case: "a.HTM" passes "*.htm".
    QTest::newRow("htm") << "*.htm;*.html"
                         << "a.HTM" << true;
    QTest::newRow("html") << "*.htm;*.html"
                          << "a.html" << true;
    QTest::newRow("not txt") << "*.htm;*.html"
                             << "a.txt" << false;
    // "*.*" also takes names with no dot at all.
    QTest::newRow("star dot star takes no extension") << "*.*"
                                                      << "README" << true;
    // Blanks around masks are trimmed and empty entries between semicolons are ignored.
    QTest::newRow("blanks and empties") << " *.css ; ;"
                                        << "x.css" << true;
    // "?" stands for exactly one character, so a two-letter stem fails.
    QTest::newRow("question mark") << "?.js"
                                   << "ab.js" << false;
    // A mask must match the whole name. "*.t" does not match "a.txt" through its prefix.
    QTest::newRow("no substring matching") << "*.t"
                                           << "a.txt" << false;
}

void TestFindEngine::masks()
{
    QFETCH(QString, masks);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileMaskList(masks).matches(name), matches);
}

void TestFindEngine::utf8Judgement_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    // multiByte counts well-formed sequences of two to four bytes. broken counts every byte that
    // belongs to no well-formed sequence.
    QTest::addColumn<int>("multiByte");
    QTest::addColumn<int>("broken");
    QTest::newRow("ASCII") << QByteArray("plain <p>text</p>\r\n") << true << 0 << 0;
    // One sequence each of two, three and four bytes gives a multiByte count of 3.
    QTest::newRow("two, three and four bytes") << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << true << 3 << 0;
    // Noncharacters are valid UTF-8 and count as sequences.
    QTest::newRow("noncharacter U+FFFE") << QByteArray("\xEF\xBF\xBE") << true << 1 << 0;
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true << 1 << 0;
    // An encoded surrogate is rejected, and all three of its bytes count as broken.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false << 0 << 3;
    QTest::newRow("overlong two") << QByteArray("\xC0\x80") << false << 0 << 2;
    QTest::newRow("overlong three") << QByteArray("\xE0\x80\x80") << false << 0 << 3;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << 0 << 4;
    // A three-byte sequence cut short at the end leaves its two present bytes broken.
    QTest::newRow("cut at the end") << QByteArray("ab\xE2\x82") << false << 0 << 2;
    QTest::newRow("lone continuation") << QByteArray("a\x80" "b") << false << 0 << 1;
    // \xE9 opens a three-byte sequence, but the space after it ends it, so that single byte is
    // broken.
    QTest::newRow("Windows-1252 letter") << QByteArray("caf\xE9 au lait") << false << 0 << 1;
    QTest::newRow("one bad byte among good ones") << QByteArray("caf\xC3\xA9 \xFF caf\xC3\xA9") << false << 2 << 1;
    // The first multi-byte sequence and the bad byte sit after long plain-ASCII runs of 40 and 33
    // bytes. Any block-wise pass over ASCII must still see them.
    QTest::newRow("bad byte after a long ASCII run")
        << QByteArray(40, 'x') + QByteArray("\xC3\xA9") + QByteArray(33, 'y') + QByteArray("\xFE") << false << 1 << 1;
}

void TestFindEngine::utf8Judgement()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(int, multiByte);
    QFETCH(int, broken);
    QCOMPARE(QByteArrayView(bytes).isValidUtf8(), valid); // the row itself is right
    const Utf8Bytes::Profile profile = Utf8Bytes::profileBytes(bytes);
    QCOMPARE(profile.validUtf8, valid);
    QCOMPARE(profile.multiByte, qsizetype(multiByte));
    QCOMPARE(profile.brokenBytes, qsizetype(broken));
}

void TestFindEngine::utf8JudgementOfRandomBytes()
{
    // Mostly the bytes around the edges of the sequences, at every alignment
    // of the scanner's blocks.
    static const uchar pool[] = {'a', '\r', '\n', 0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    // A fixed seed makes every failure repeatable. The hex dump in each message gives the exact
    // bytes.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20000; ++round) {
        // Length 0 to 47. Each byte starts as 'x' and is replaced from the pool with a chance of
        // two in three.
        QByteArray bytes(random.bounded(48), 'x');
        for (char &b : bytes) {
            if (random.bounded(3) != 0)
                b = char(pool[random.bounded(int(sizeof pool))]);
        }
        const Utf8Bytes::Profile profile = Utf8Bytes::profileBytes(bytes);
        QVERIFY2(profile.validUtf8 == QByteArrayView(bytes).isValidUtf8(), bytes.toHex(' ').constData());
        QVERIFY2(profile.hasNul == bytes.contains('\0'), bytes.toHex(' ').constData());
        QVERIFY2(profile.hasCR == bytes.contains('\r'), bytes.toHex(' ').constData());
        // Read in pieces of any size, sequences cut between them, the counts are the same.
        Utf8Bytes::PieceProfile pieces;
        for (qsizetype at = 0; at < bytes.size();) {
            // bounded(1, 9) gives 1 to 8, and the last piece is clipped to what remains. Sequences
            // are split at arbitrary points between add() calls.
            const qsizetype n = std::min<qsizetype>(bytes.size() - at, random.bounded(1, 9));
            pieces.add(QByteArrayView(bytes).sliced(at, n));
            at += n;
        }
        // Only the validity and the two counts are compared for the pieced profile. The NUL and CR
        // flags are checked on the whole-buffer profile alone.
        const Utf8Bytes::Profile inPieces = pieces.result();
        QVERIFY2(inPieces.validUtf8 == profile.validUtf8, bytes.toHex(' ').constData());
        QVERIFY2(inPieces.multiByte == profile.multiByte, bytes.toHex(' ').constData());
        QVERIFY2(inPieces.brokenBytes == profile.brokenBytes, bytes.toHex(' ').constData());
    }
}

void TestFindEngine::editorAndSearchReadAlike_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("faithful");
    // Shared by several rows: valid UTF-8 with letters of two and three bytes and one "cat".
    const QByteArray utf8Line("<p>caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 cat</p>\n");
    // A UTF-8 declaration with one stray byte still reads as UTF-8. The text cannot be faithful,
    // since that byte has no UTF-8 reading.
    QTest::newRow("UTF-8 declared, one stray byte")
        << QByteArray("<meta charset=\"utf-8\">\n<p>\xFF</p>\n") + utf8Line << "UTF-8" << false;
    // Undeclared, one stray byte among UTF-8 letters still makes the file UTF-8.
    QTest::newRow("undeclared, one stray byte") << QByteArray("<p>\x96</p>\n") + utf8Line << "UTF-8" << false;
    QTest::newRow("undeclared Windows-1252") << QByteArray("<p>caf\xE9 \x96 na\xEFve cat</p>\n") << "windows-1252"
                                             << true;
    // A Windows-1252 declaration wins over bytes that would also pass as UTF-8 letters.
    QTest::newRow("Windows-1252 declared, UTF-8 letters")
        << QByteArray("<meta charset=\"windows-1252\">\n<p>\xFF</p>\n") + utf8Line << "windows-1252" << true;
    // Big enough for the editor to read it in slices: the whole file decides,
    // the stray byte at its start and its letters beyond ASCII far after it.
    QTest::newRow("big, undeclared, a stray byte first")
        << QByteArray("<p>\x96</p>\n") + QByteArray(6 << 20, 'x') + QByteArray("\n") + utf8Line.repeated(4)
        << "UTF-8" << false;
    // Here the late bytes include a lone \xE9 beside a valid "é" sequence. The expected encoding
    // is Windows-1252.
    QTest::newRow("big, undeclared Windows-1252")
        << QByteArray("<p>\x96</p>\n") + QByteArray(6 << 20, 'x') + QByteArray("\n<p>caf\xE9 \xC3\xA9 cat</p>\n")
        << "windows-1252" << true;
}

void TestFindEngine::editorAndSearchReadAlike()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(bool, faithful);
    QTemporaryDir dir;
    const QString path = writePage(dir, bytes);
    QVERIFY(!path.isEmpty());
    // As the editor opens the file, in both forms it reads.
    const TextCodec::ReadResult asText = TextCodec::readFile(path, TextCodec::ReadForm::Text);
    const TextCodec::ReadResult asLines = TextCodec::readFile(path, TextCodec::ReadForm::Utf8LineFeeds);
    QVERIFY(asText.ok && asLines.ok);
    QCOMPARE(asText.file.format().encoding, encoding);
    QCOMPARE(asLines.file.format().encoding, encoding);
    QCOMPARE(asText.file.isFaithful(), faithful);
    // The folder search must decode the bytes exactly as the editor does. Since the text equals
    // the LF-break form, its breaks are all "\n".
    const QString searched = decodeForSearch(bytes);
    QVERIFY(searched == asText.text);
    QVERIFY(searched.toUtf8() == asLines.utf8Lf);
    // The hits of a folder search are where the editor's text has them.
    const FileOutcome outcome = SearchFile(path, FileSearcher(QStringLiteral("cat"), true));
    QVERIFY(!outcome.positions.isEmpty());
    // Search positions count each break as two. Spelling every "\n" as "\r\n" makes position - 1
    // an index into this string, where each hit must read "cat".
    const QString selectable = QString(asText.text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    for (qint64 position : outcome.positions)
        QCOMPARE(selectable.mid(position - 1, 3), QStringLiteral("cat"));
}

void TestFindEngine::byteSearch_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<Positions>("expected");

    // "one cat" is positions 1-7 and the LF counts as 8-9. "two " is 10-13, so the second cat is
    // at 14. CRLF and CR give the same numbers.
    QTest::newRow("LF lines") << QByteArray("one cat\ntwo cat\n") << "cat" << true << Positions{5, 14};
    QTest::newRow("CR LF lines") << QByteArray("one cat\r\ntwo cat\r\n") << "cat" << true << Positions{5, 14};
    QTest::newRow("CR lines") << QByteArray("one cat\rtwo cat\r") << "cat" << true << Positions{5, 14};
    // CR followed by CRLF is two breaks: x=1, CR=2-3, CRLF=4-5, c=6.
    QTest::newRow("CR CR LF") << QByteArray("x\r\r\ncat") << "cat" << true << Positions{6};
    // Each "ab\r\n" is four positions, so 30 of them put cat at 121. With the chunk sizes below, a
    // chunk edge falls inside a CRLF in many places.
    QTest::newRow("every line break at every chunk edge")
        << QByteArray("ab\r\n").repeated(30) + "cat" << "cat" << true << Positions{121};
    // Positions are UTF-16 units, not bytes: é=1, €=2, 😀=3-4, space=5, c=6.
    QTest::newRow("two, three and four bytes before") << QString::fromUtf8("é€😀 cat").toUtf8() << "cat" << true
                                                       << Positions{6};
    // Each "€😀é" is four units, so twenty of them put cat at 81. Their UTF-8 sequences of two to
    // four bytes are cut by the small chunks.
    QTest::newRow("characters cut by chunk edges") << QString::fromUtf8("€😀é").repeated(20).toUtf8() + "cat"
                                                   << "cat" << true << Positions{81};
    // Each "the " starts four positions after the last. Hits straddling chunk edges must appear
    // once each.
    QTest::newRow("matches across chunk edges") << QByteArray("the ").repeated(40) << "the" << true
                                                << [] {
                                                       Positions p;
                                                       for (int i = 0; i < 40; ++i)
                                                           p << 1 + 4 * i;
                                                       return p;
                                                   }();
    // With case on, "Café" is skipped and only "café" at 3 counts.
    QTest::newRow("find text beyond ASCII") << QString::fromUtf8("x café Café").toUtf8() << QString::fromUtf8("café")
                                            << true << Positions{3};
    QTest::newRow("case folded") << QByteArray("The THE tHe") << "the" << false << Positions{1, 5, 9};
    // "@" and "[" differ from "`" and "{" only in the bit that tells a letter's case.
    QTest::newRow("only letters fold") << QByteArray("`{") << "@[" << false << Positions{};
    QTest::newRow("signs stay signs") << QByteArray("`{ @[") << "@[" << false << Positions{4};
    QTest::newRow("no overlap") << QByteArray("aaaaa") << "aa" << true << Positions{1, 3};
    QTest::newRow("one letter folded") << QByteArray("aAbA") << "a" << false << Positions{1, 2, 4};
    QTest::newRow("at the very end") << QByteArray(70, 'x') + "cat" << "cat" << true << Positions{71};
    // The UTF-8 byte-order mark takes no position: cat=1, LF=4-5, cat=6.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "cat\ncat") << "cat" << true << Positions{1, 6};
    // U+212A is one unit that folds to k, so "Ktheing" matches at 1 and "king" at 6. The next row
    // does the same for ſ and s.
    QTest::newRow("Kelvin sign folds to k") << QString::fromUtf8("\u212Aing king").toUtf8() << "KING" << false
                                            << Positions{1, 6};
    QTest::newRow("long s folds to s") << QString::fromUtf8("\u017Fun sun").toUtf8() << "SUN" << false
                                       << Positions{1, 5};
    // With folding one for one, "ß" is not "SS": S=1, t=2, r=3, a=4, ß=5, e=6, space=7, s=8.
    QTest::newRow("sharp s stays one") << QString::fromUtf8("Straße strasse").toUtf8() << "STRASSE" << false
                                       << Positions{8};
    QTest::newRow("two-line find text") << QByteArray("x\r\nab\r\ncd") << "ab\ncd" << true << Positions{4};
    // The stray \xFF takes one position and the file stays UTF-8, so "é" still folds to match "É".
    // café=1-4, " au lait"=5-12, break=13-14, \xFF=15, break=16-17, café=18.
    QTest::newRow("UTF-8 with one bad byte") << QByteArray("caf\xC3\xA9 au lait\n\xFF\ncaf\xC3\xA9\n")
                                             << QString::fromUtf8("CAFÉ") << false << Positions{1, 18};
    // A declaration of UTF-8 is trusted as far as the bytes bear it out, as the editor trusts it.
    QTest::newRow("page declaring UTF-8, one bad byte")
        << QByteArray("<meta charset=\"utf-8\">\xFF caf\xC3\xA9") << QString::fromUtf8("café") << true
        << Positions{25};
    // The hit at 23 holds only if each lone \xE9 byte reads as the letter é.
    QTest::newRow("page declaring UTF-8, mostly bytes of a code page")
        << QByteArray("<meta charset=\"utf-8\">\xE9\xE9 caf\xC3\xA9") << QString::fromUtf8("éé caf") << true
        << Positions{23};
    // The whole file decodes as Windows-1252: c=1, a=2, f=3, é=4, space=5, n=6.
    QTest::newRow("Windows-1252 stays Windows-1252") << QByteArray("caf\xE9 na\xEFve") << QString::fromUtf8("naïve")
                                                     << true << Positions{6};
    // A NUL beyond the first 9000 bytes does not make the file binary. It takes one position, so
    // cat lands at 9002.
    QTest::newRow("NUL after the first block") << QByteArray(9000, 'x') + QByteArray("\0cat", 4) << "cat" << true
                                               << Positions{9002};
}

void TestFindEngine::byteSearch()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(Positions, expected);
    const FileSearcher searcher(find, matchCase);
    // Whatever the chunks, the same hits.
    for (qsizetype chunk : {16, 17, 18, 19, 23, 31, 64, 65536}) {
        // Preset to true, so the check proves positions() clears it for text.
        bool binary = true;
        QCOMPARE(searcher.positions(bytes, &binary, chunk), expected);
        QVERIFY(!binary);
    }
}

void TestFindEngine::byteSearchMatchesDecodedSearch()
{
    // Random texts of pieces that test the edges: line breaks of every kind,
    // characters of two to four bytes, letters that fold from beyond ASCII.
    const QStringList pieces{"a", "b", "t", "h", "e", "the", "The", "THE", " ", "\r", "\n", "\r\n", "\t",
                             QString::fromUtf8("é"), QString::fromUtf8("€"), QString::fromUtf8("😀"),
                             QString::fromUtf8("\u212A"), QString::fromUtf8("\u017F"), QString::fromUtf8("ß"), "k",
                             "s"};
    const QStringList finds{"the", "THE", "a", "ab", "aa", "ta", "k", "s", "he t", QString::fromUtf8("é"),
                            QString::fromUtf8("€a"), QString::fromUtf8("😀"), QString::fromUtf8("e€"), "t\r\nh"};
    // A fixed seed, so a failing round repeats. 3000 rounds of up to 119 pieces each.
    QRandomGenerator random(7);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int n = random.bounded(120); n > 0; --n)
            text += pieces.at(random.bounded(int(pieces.size())));
        const QString find = finds.at(random.bounded(int(finds.size())));
        const bool matchCase = random.bounded(2) == 0;
        // A BOM goes in a quarter of the files. The expected positions come from the text without
        // it, so the BOM must not shift any hit.
        const bool bom = random.bounded(4) == 0;
        const QByteArray bytes = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
        // Chunks of 16 to 55 bytes, all small enough to split the text many times.
        const qsizetype chunk = 16 + random.bounded(40);
        const Positions expected = TextMatcher(find, matchCase).positions(text);
        // A null binary pointer is accepted here; the flag is not asked for.
        const Positions found = FileSearcher(find, matchCase).positions(bytes, nullptr, chunk);
        if (found != expected) {
            // Printed before QCOMPARE because the comparison shows the two position lists but not
            // the text that produced them.
            qWarning() << "text" << text << "find" << find << "case" << matchCase << "chunk" << chunk;
            QCOMPARE(found, expected);
        }
    }
}

void TestFindEngine::searchFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("find");
    QTest::addColumn<Positions>("expected");
    // Ä=1, space=2, "line"=3-6, CRLF=7-8, "second "=9-15, Ö=16, c=17. The same positions hold
    // whether the bytes are UTF-8, UTF-8 with a BOM or UTF-16LE.
    const QString text = QString::fromUtf8("Ä line\r\nsecond Öcat\r\n");
    QTest::newRow("UTF-8") << text.toUtf8() << "cat" << Positions{17};
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "cat" << Positions{17};
    QTest::newRow("UTF-16LE") << utf16le(text, true) << "cat" << Positions{17};
    // The search below ignores case, so "öcat" matches "Öcat" at 16 after Windows-1252 decoding.
    QTest::newRow("Windows-1252") << TextCodec::encodeWindows1252(text) << QString::fromUtf8("öcat") << Positions{16};
    // A binary file yields no positions even though "cat" is in it.
    QTest::newRow("binary") << QByteArray("cat\0cat", 7) << "cat" << Positions{};
    QTest::newRow("UTF-8 with one bad byte") << QByteArray("caf\xC3\xA9 au lait\n\xFF\ncaf\xC3\xA9\n")
                                             << QString::fromUtf8("café") << Positions{1, 18};
}

void TestFindEngine::searchFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, find);
    QFETCH(Positions, expected);
    QTemporaryDir dir;
    const QString path = writePage(dir, bytes);
    QVERIFY(!path.isEmpty());
    // Every row searches without regard to case.
    QCOMPARE(SearchFile(path, FileSearcher(find, false)).positions, expected);
}

void TestFindEngine::folderRun()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Characters such as '?' and '&' in a file name come back unchanged in the hits.
    QVERIFY(writeBytes(root + "/a?b&c.html", "cat cat"));
    QVERIFY(writeBytes(root + "/b.htm", "x\ncat"));
    QVERIFY(writeBytes(root + "/c.txt", "cat"));
    // The NUL makes pic.html binary, so its "cat" is never reported.
    QVERIFY(writeBytes(root + "/pic.html", QByteArray("cat\0", 4)));
    QVERIFY(writeBytes(root + "/sub/d.html", "CAT"));

    // "*.*" overlaps the first two masks. A file matching several masks is still searched once,
    // and c.txt enters only through "*.*".
    SearchRequest request = folderRequest(root, QStringLiteral("*.htm;*.html;*.*"));
    request.subfolders = true;
    SearchHits hits;
    const SearchSummary summary = runJob(request, &hits);
    // The expected list fixes both the order of files and the positions. In b.htm "x\ncat" puts
    // cat at 4: x=1, break=2-3.
    const SearchHits expected{{root + "/a?b&c.html", 1},
                              {root + "/a?b&c.html", 5},
                              {root + "/b.htm", 4},
                              {root + "/c.txt", 1},
                              {root + "/sub/d.html", 1}};
    QCOMPARE(hits, expected);
    QCOMPARE(summary.hits, qint64(5));
    QVERIFY(!summary.stopped);

    // Without subfolders, with case on, only the two .htm/.html files at the top give hits: two in
    // a?b&c.html and one in b.htm. pic.html is binary.
    request.subfolders = false;
    request.masks = QStringLiteral("*.htm;*.html");
    request.matchCase = true;
    hits.clear();
    runJob(request, &hits);
    QCOMPARE(hits.size(), 3);

    // A mask holding a path separator is refused: the run reports an error and searches nothing.
    request.masks = QStringLiteral("sub/*.html");
    hits.clear();
    QVERIFY(!runJob(request, &hits).error.isEmpty());
    QVERIFY(hits.isEmpty());
}

void TestFindEngine::folderRunSkipsUnreadableAndLinkedFolders()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString root = dir.path();
    QVERIFY(writeBytes(root + "/open.html", "cat"));
    QVERIFY(writeBytes(root + "/locked.html", "cat"));
    QVERIFY(writeBytes(elsewhere.path() + "/far.html", "cat"));
    // far.html, reachable only through this link, is absent from the expected hits, so linked
    // folders are not entered.
    QVERIFY(QFile::link(elsewhere.path(), root + "/linked"));
    // Clearing every permission makes the file unreadable to anyone but root.
    QVERIFY(QFile::setPermissions(root + "/locked.html", QFileDevice::Permissions()));
    const bool rootUser = ::geteuid() == 0;

    SearchRequest request = folderRequest(root, QStringLiteral("*.html"));
    request.subfolders = true;
    SearchHits hits;
    runJob(request, &hits);
    SearchHits expected{{root + "/open.html", 1}};
    // Root can still read locked.html, and it comes before open.html in the hits.
    if (rootUser) // root reads every file
        expected.prepend({root + "/locked.html", 1});
    QCOMPARE(hits, expected);
}

void TestFindEngine::folderRunSearchesNamesThatAreNotUtf8()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // A name in Windows-1252, as an old archive brings it.
    const QByteArray native = QFile::encodeName(root) + "/caf\xE9.html";
    // POSIX calls are used because only the raw byte name reaches this file. O_EXCL makes the test
    // fail rather than reuse an existing file.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "a cat\n", 6), ssize_t(6));
    ::close(fd);
    QVERIFY(writeBytes(root + "/plain.html", "cat"));

    SearchRequest request = folderRequest(root, QStringLiteral("*.html"));
    SearchHits hits;
    runJob(request, &hits);
    // The bad byte shows as U+FFFD in the reported name. "a cat" puts the hit at 3.
    const QString shown = root + QString::fromUtf8("/caf\uFFFD.html");
    QCOMPARE(hits, (SearchHits{{shown, 3}, {root + "/plain.html", 1}}));

    // Replacing cannot name it to the write routine: it is left alone, and said so.
    request.replace = true;
    request.replacement = QStringLiteral("dog");
    hits.clear();
    const SearchSummary summary = runJob(request, &hits);
    QCOMPARE(summary.changedFiles, QStringList{root + "/plain.html"});
    QCOMPARE(summary.problems, QStringList{shown + " (its name is not valid UTF-8)"});
    const int in = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(in >= 0);
    // Zero-filled, so the 6 bytes read are followed by a NUL that ends the QByteArray built from
    // it.
    char back[16] = {};
    QCOMPARE(::read(in, back, sizeof back), ssize_t(6));
    ::close(in);
    QCOMPARE(QByteArray(back), QByteArray("a cat\n"));
    QCOMPARE(::unlink(native.constData()), 0); // a name the temporary folder's clean-up cannot spell
}

void TestFindEngine::documentsRunLabelsHitsWithTheirNames()
{
    SearchRequest request;
    request.findText = QStringLiteral("b");
    // Documents are pairs of a label and a text, and no folder is involved. The label is reported
    // as given, even when it looks like a path.
    request.documents = {{QStringLiteral("Untitled1.html"), QStringLiteral("ab\r\nb")},
                         {QStringLiteral("/w/x?.html"), QStringLiteral("b")}};
    SearchHits hits;
    const SearchSummary summary = runJob(request, &hits);
    // In "ab\r\nb", a=1, b=2, break=3-4, b=5.
    const SearchHits expected{{"Untitled1.html", 2}, {"Untitled1.html", 5}, {"/w/x?.html", 1}};
    QCOMPARE(hits, expected);
    // Each document counts as one file searched.
    QCOMPARE(summary.filesSearched, 2);
}

void TestFindEngine::replaceInFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after");

    // No final break is added when the file had none.
    QTest::newRow("UTF-8 LF, no final break") << QByteArray("a cat\nb cat") << "cat"
                                              << "dog" << int(FileOutcome::Searched) << QByteArray("a dog\nb dog");
    // The BOM and the CRLF breaks survive, and the replacement is written as UTF-8 bytes.
    QTest::newRow("UTF-8 BOM CRLF") << QByteArray("\xEF\xBB\xBFx\r\ncat\r\n") << "cat" << QString::fromUtf8("Käse")
                                    << int(FileOutcome::Searched) << QByteArray("\xEF\xBB\xBFx\r\nK\xC3\xA4se\r\n");
    // UTF-16LE is written back as UTF-16LE with its BOM.
    QTest::newRow("UTF-16LE BOM") << utf16le("<p>cat</p>\r\n", true) << "cat"
                                  << "dog" << int(FileOutcome::Searched) << utf16le("<p>dog</p>\r\n", true);
    // The file stays in Windows-1252: "â" goes out as the single byte \xE2, and \xE9 is untouched.
    QTest::newRow("Windows-1252 keeps its bytes") << QByteArray("caf\xE9 cat\r") << "cat" << QString::fromUtf8("chât")
                                                  << int(FileOutcome::Searched) << QByteArray("caf\xE9 ch\xE2t\r");
    // The replacement has no Windows-1252 form, so the status is Unencodable and the file keeps
    // every byte.
    QTest::newRow("Windows-1252 cannot hold it") << QByteArray("caf\xE9 cat") << "cat" << QString::fromUtf8("猫")
                                                 << int(FileOutcome::Unencodable) << QByteArray("caf\xE9 cat");
    QTest::newRow("binary left alone") << QByteArray("cat\0", 4) << "cat"
                                       << "dog" << int(FileOutcome::Binary) << QByteArray("cat\0", 4);
    // The break in the find text matches the CR, so "b\rcd" is replaced while the final CR stays.
    QTest::newRow("two-line find in CR file") << QByteArray("ab\rcd\r") << "b\ncd"
                                              << "X" << int(FileOutcome::Searched) << QByteArray("aX\r");
}

void TestFindEngine::replaceInFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.html"));
    QVERIFY(writeBytes(path, before));
    // Case on for every row.
    const FileOutcome outcome = ReplaceInFile(path, TextMatcher(find, true), with);
    QCOMPARE(int(outcome.status), status);
    QCOMPARE(readBytes(path), after);
}

void TestFindEngine::folderReplaceKeepsWhatItMust()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString root = dir.path();
    QVERIFY(writeBytes(root + "/plain.html", "nothing here\n"));
    // This file is given the owner's execute bit below, and the replacement must keep it.
    QVERIFY(writeBytes(root + "/script.html", "#!cat\n"));
    QVERIFY(QFile::setPermissions(root + "/script.html",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(writeBytes(elsewhere.path() + "/target.html", "cat\r\n"));
    // The link must still be a link after the run, with the new text written into its target in
    // the other folder.
    QVERIFY(QFile::link(elsewhere.path() + "/target.html", root + "/link.html"));
    QVERIFY(writeBytes(root + "/latin.html", "caf\xE9 cat"));
    QVERIFY(writeBytes(root + "/open.html", "cat"));
    QVERIFY(writeBytes(root + "/locked.html", "cat"));
    // Read-only, so writing must fail and be reported without touching the bytes.
    QVERIFY(QFile::setPermissions(root + "/locked.html", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // An untouched file keeps its modification time too.
    const QDateTime oldTime = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile f(root + "/plain.html");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(oldTime, QFileDevice::FileModificationTime));
    }

    SearchRequest request = folderRequest(root, QStringLiteral("*.html;*.htm;*.*"));
    request.replace = true;
    request.replacement = QString::fromUtf8("猫");
    // open.html is passed by its canonical path. The run must leave it as it is and report it as a
    // problem.
    request.keepFiles = {QFileInfo(root + "/open.html").canonicalFilePath()};
    SearchHits hits;
    const SearchSummary summary = runJob(request, &hits);

    // Changed files are listed in name order. Only the symlink and the script could take the
    // replacement.
    QCOMPARE(summary.changedFiles, (QStringList{root + "/link.html", root + "/script.html"}));
    // The three refusals come in name order: latin.html cannot hold 猫, locked.html is read-only
    // and open.html is kept.
    QCOMPARE(summary.problems.size(), 3);
    QVERIFY(summary.problems.at(0).startsWith(root + "/latin.html"));
    QVERIFY(summary.problems.at(1).startsWith(root + "/locked.html"));
    QVERIFY(summary.problems.at(2).startsWith(root + "/open.html"));
    QCOMPARE(readBytes(root + "/locked.html"), QByteArray("cat"));
    QCOMPARE(readBytes(root + "/plain.html"), QByteArray("nothing here\n"));
    // Compared in whole seconds, so a finer stored time cannot make the check fail.
    QCOMPARE(QFileInfo(root + "/plain.html").lastModified().toUTC().toSecsSinceEpoch(), oldTime.toSecsSinceEpoch());
    QCOMPARE(readBytes(root + "/latin.html"), QByteArray("caf\xE9 cat"));
    QCOMPARE(readBytes(root + "/open.html"), QByteArray("cat"));
    QCOMPARE(readBytes(root + "/script.html"), QString::fromUtf8("#!猫\n").toUtf8());
    QVERIFY(QFileInfo(root + "/script.html").permissions() & QFileDevice::ExeOwner);
    QVERIFY(QFileInfo(root + "/link.html").isSymLink());
    QCOMPARE(readBytes(elsewhere.path() + "/target.html"), QString::fromUtf8("猫\r\n").toUtf8());
}

void TestFindEngine::folderReplaceCountsWhatItWrote_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QStringList>("readOnly");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<int>("problems");

    // a.html takes two replacements. latin.html cannot hold 猫 and locked.html is read-only, so
    // neither is written. The hit count is 2, counting only what was written, with 2 problems.
    QTest::newRow("files refused are not counted")
        << QStringList{"a.html", "latin.html", "locked.html"}
        << QByteArrayList{"cat cat", "caf\xE9 cat", "cat"} << QStringList{"locked.html"} << QString::fromUtf8("猫")
        << QStringList{"a.html"} << 2 << 2;
    // Replacing a text with itself writes nothing, counts no hits and reports no problem.
    QTest::newRow("a replacement that changes nothing") << QStringList{"a.html"} << QByteArrayList{"cat"}
                                                        << QStringList{} << "cat" << QStringList{} << 0 << 0;
    // A UTF-8 file with a broken byte is not rewritten and counts as a problem.
    QTest::newRow("UTF-8 with a broken byte is left alone")
        << QStringList{"a.html", "b.html"} << QByteArrayList{"cat", "caf\xC3\xA9 \xFF cat"} << QStringList{}
        << "dog" << QStringList{"a.html"} << 1 << 1;
    // A binary file that holds the find text is reported as a problem. The next row shows one
    // without it is passed over in silence.
    QTest::newRow("a binary file that holds the text is named")
        << QStringList{"a.html", "b.html"} << QByteArrayList{"cat", QByteArray("GIF89a\0\0cat\0", 12)}
        << QStringList{} << "dog" << QStringList{"a.html"} << 1 << 1;
    QTest::newRow("a binary file without it is not")
        << QStringList{"a.html", "b.html"} << QByteArrayList{"cat", QByteArray("GIF89a\0\0dog\0", 12)}
        << QStringList{} << "dog" << QStringList{"a.html"} << 1 << 0;
}

void TestFindEngine::folderReplaceCountsWhatItWrote()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, contents);
    QFETCH(QStringList, readOnly);
    QFETCH(QString, with);
    QFETCH(QStringList, changed);
    QFETCH(int, replaced);
    QFETCH(int, problems);
    QTemporaryDir dir;
    const QString root = dir.path();
    // names and contents are parallel lists, paired by index.
    for (qsizetype i = 0; i < names.size(); ++i)
        QVERIFY(writeBytes(root + "/" + names.at(i), contents.at(i)));
    for (const QString &name : readOnly)
        QVERIFY(QFile::setPermissions(root + "/" + name, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    SearchRequest request = folderRequest(root, QStringLiteral("*.html"));
    request.matchCase = true;
    request.replace = true;
    request.replacement = with;
    SearchHits hits;
    const SearchSummary summary = runJob(request, &hits);
    QStringList expected;
    for (const QString &name : changed)
        expected << root + "/" + name;
    QCOMPARE(summary.changedFiles, expected);
    QCOMPARE(summary.hits, qint64(replaced));
    QCOMPARE(summary.problems.size(), problems);
    // Every file not in the changed list must keep its exact bytes.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!changed.contains(names.at(i)))
            QCOMPARE(readBytes(root + "/" + names.at(i)), contents.at(i));
    }
}

void TestFindEngine::stopEndsTheWholeRun()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // 200 lines per page and 400 pages spread over folders d0 to d19, so the run lasts long enough
    // to be stopped midway.
    const QByteArray page = QByteArray("<p>cat</p>\n").repeated(200);
    for (int i = 0; i < 400; ++i)
        QVERIFY(writeBytes(root + QStringLiteral("/d%1/p%2.html").arg(i % 20).arg(i), page));

    SearchRequest request = folderRequest(root, QStringLiteral("*.html;*.htm"));
    request.replace = true;
    request.replacement = QStringLiteral("dog");
    request.subfolders = true;
    SearchJob job;
    QSignalSpy done(&job, &SearchJob::finished);
    QSignalSpy progress(&job, &SearchJob::progress);
    QVERIFY(job.start(request));
    // The first progress signal shows the run is under way before stop() is sent.
    QVERIFY(progress.wait(20000));
    job.stop();
    // finished may arrive before the wait starts. The wait then times out, but the spy already
    // holds it.
    QVERIFY(done.wait(20000) || !done.isEmpty());
    // Stopping must still end in exactly one finished signal.
    QCOMPARE(done.size(), 1);
    const SearchSummary summary = done.first().first().value<SearchSummary>();
    // Every file is wholly old or wholly new.
    int changed = 0;
    for (int i = 0; i < 400; ++i) {
        const QByteArray bytes = readBytes(root + QStringLiteral("/d%1/p%2.html").arg(i % 20).arg(i));
        if (bytes != page) {
            QCOMPARE(bytes, QByteArray("<p>dog</p>\n").repeated(200));
            ++changed;
        }
    }
    // Each rewritten file is counted in the summary, and no file is half rewritten.
    QCOMPARE(changed, summary.changedFiles.size());
    // If the run got through all 400 pages before the stop took effect, it need not report being
    // stopped.
    QVERIFY(summary.stopped || changed == 400);
    // No temporary file is left beside the pages.
    const QStringList leftovers = QDir(root + "/d0").entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : leftovers)
        QVERIFY2(name.endsWith(QLatin1String(".html")), qPrintable(name));
}

TESSALINE_TEST_MAIN(TestFindEngine, QCoreApplication)
#include "tst_findengine.moc"
