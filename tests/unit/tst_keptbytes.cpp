// Bytes a file's encoding cannot read: how they read (U+FFFD for each, a character cut off at
// the end included), where they are found in the bytes (the same places the decoder puts
// its U+FFFD), where a diff finds them kept in an edited text, and the bytes an edited save
// writes for them (kept outside the edits, counted as lost where an edit covers them).

#include "core/KeptBytes.h"
#include "core/TextCodec.h"

#include "TestSupport.h"

#include <QRandomGenerator>

using namespace TextCodec;

namespace
{

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

QString fffd(int n)
{
    return QString(n, QChar::ReplacementCharacter);
}

} // namespace

class TestKeptBytes : public QObject
{
    Q_OBJECT

private slots:
    void brokenBytesReadOneEach_data();
    void brokenBytesReadOneEach();
    void digestOfSlicesMatchesTheText_data();
    void digestOfSlicesMatchesTheText();
    void unreadFoundWhereTheDecoderPutsThem();
    void keptPositions_data();
    void keptPositions();
    void editedSave_data();
    void editedSave();
};

// Each byte that begins no character reads as one U+FFFD, also at the very end of the
// text, where a character cut short used to vanish.
void TestKeptBytes::brokenBytesReadOneEach_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("cut euro sign inside") << QByteArray("a\xE2\x82"
                                                        "b")
                                          << "a" + fffd(2) + "b";
    QTest::newRow("cut euro sign at the end") << QByteArray("a\xE2\x82") << "a" + fffd(2);
    QTest::newRow("cut four-byte character at the end") << QByteArray("a\xF0\x9F\x98") << "a" + fffd(3);
    QTest::newRow("lead byte alone at the end") << QByteArray("\xC3") << fffd(1);
    QTest::newRow("continuation bytes") << QByteArray("a\x80\x80"
                                                      "b")
                                        << "a" + fffd(2) + "b";
    QTest::newRow("overlong") << QByteArray("\xC0\x80") << fffd(2);
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << fffd(3);
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << fffd(4);
    QTest::newRow("lead before a character") << QByteArray("\xC3\xC3\xA9") << fffd(1) + QChar(0xE9);
    QTest::newRow("replacement character itself") << QByteArray("\xEF\xBF\xBD") << fffd(1);
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF"
                                                        "a")
                                          << QString(QChar(0xFEFF)) + "a";
}

void TestKeptBytes::brokenBytesReadOneEach()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeUtf8(bytes), text);
    QCOMPARE(digestUtf8(bytes), digestText(text));
}

// The digest of large UTF-8 bytes is taken in slices of 1 MiB: a character or broken bytes
// across a slice's end count as the whole text reads them.
void TestKeptBytes::digestOfSlicesMatchesTheText_data()
{
    QTest::addColumn<QByteArray>("around"); // placed so that the slice ends after `before` of its bytes
    QTest::addColumn<int>("before");
    for (int before = 0; before <= 4; ++before) {
        QTest::addRow("four-byte character, %d before the cut", before) << QByteArray("\xF0\x9F\x98\x80") << before;
        QTest::addRow("four-byte character and a stray continuation, %d before the cut", before)
            << QByteArray("\xF0\x9F\x98\x80\x80") << before;
        QTest::addRow("continuation bytes alone, %d before the cut", before)
            << QByteArray("\x80\x80\x80\x80\x80") << before;
        QTest::addRow("cut euro sign, %d before the cut", before) << QByteArray("\xE2\x82"
                                                                                "a\xE2\x82")
                                                                  << before;
    }
}

void TestKeptBytes::digestOfSlicesMatchesTheText()
{
    QFETCH(QByteArray, around);
    QFETCH(int, before);
    constexpr qsizetype slice = qsizetype(1) << 20;
    QByteArray bytes(slice - before, 'x');
    bytes += around;
    bytes += QByteArray(100, 'y') + "\xFF";
    QCOMPARE(digestUtf8(bytes), digestText(decodeUtf8(bytes)));
}

// Random bytes, heavy in the bytes that begin, continue or break characters: the walk finds
// a broken byte for each U+FFFD the decoder gives that does not stand for EF BF BD.
void TestKeptBytes::unreadFoundWhereTheDecoderPutsThem()
{
    static const char alphabet[] = {'a',    '\n',   '\x80', '\x82', '\xAC', '\xBF', '\xBD', '\x9F', '\xA0',
                                    '\xC0', '\xC3', '\xE0', '\xE2', '\xED', '\xEF', '\xF0', '\xF4', '\xFF'};
    QRandomGenerator random(20240611);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes;
        const int size = int(random.bounded(1, 24));
        for (int i = 0; i < size; ++i)
            bytes += alphabet[random.bounded(int(sizeof alphabet))];
        const QString text = decodeUtf8(bytes);
        const auto unread = KeptBytes::findUnread(bytes, KeptBytes::Form::Utf8, text.size());
        QVERIFY2(unread, bytes.toHex(' ').constData());
        for (const KeptBytes::Unread &u : unread->units) {
            QCOMPARE(text.at(u.unit), QChar(QChar::ReplacementCharacter));
            QCOMPARE(u.size, 1);
        }
        const qsizetype real = bytes.count("\xEF\xBF\xBD");
        QCOMPARE(qsizetype(unread->units.size()) + real, text.count(QChar::ReplacementCharacter));
        QCOMPARE(unread->trailing, 0);
    }
}

void TestKeptBytes::keptPositions_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<qsizetype>>("positions");
    QTest::addColumn<QList<qsizetype>>("kept");
    const QString r = fffd(1);
    QTest::newRow("unchanged line between changed ones")
        << "one\n" + r + "x\nsix\n"
        << QString("two\n" + r + "x\nseven\n") << QList<qsizetype>{4} << QList<qsizetype>{4};
    QTest::newRow("same line, edits on both sides")
        << "one " + r + " six" << QString("two " + r + " seven") << QList<qsizetype>{4} << QList<qsizetype>{4};
    QTest::newRow("line breaks of another kind")
        << "a\r\n" + r + "\r\nb" << QString("A\n" + r + "\nB") << QList<qsizetype>{3} << QList<qsizetype>{2};
    QTest::newRow("typed over") << "a" + r + "b" << QString("c") << QList<qsizetype>{1} << QList<qsizetype>{-1};
    QTest::newRow("one of two taken out")
        << "x" + r + "y" + r + "z" << QString("x" + r + "yz") << QList<qsizetype>{1, 3} << QList<qsizetype>{1, -1};
    QTest::newRow("lines inserted above")
        << "a\n" + r + "\n"
        << QString("new\nlines\na\n" + r + "\n") << QList<qsizetype>{2} << QList<qsizetype>{12};
    QTest::newRow("everything removed") << "a" + r << QString() << QList<qsizetype>{1} << QList<qsizetype>{-1};
}

void TestKeptBytes::keptPositions()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QList<qsizetype>, positions);
    QFETCH(QList<qsizetype>, kept);
    QCOMPARE(KeptBytes::keptPositions(before, after, positions), kept);
}

// The bytes an edited save writes and how many unread bytes its edits cover.
void TestKeptBytes::editedSave_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("from"); // the first occurrence of this in the text ...
    QTest::addColumn<QString>("to");   // ... becomes this
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<qsizetype>("lost");
    const QString r = fffd(1);
    const QByteArray page("<meta charset=utf-8><p>\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9</p>\n");
    QTest::newRow("edit before") << page + "<p>one</p>\n<p>\xFF</p>\n"
                                 << "one"
                                 << "two" << page + "<p>two</p>\n<p>\xFF</p>\n"
                                 << qsizetype(0);
    QTest::newRow("edit after") << page + "<p>\xFF</p>\n<p>one</p>\n"
                                << "one"
                                << "two" << page + "<p>\xFF</p>\n<p>two</p>\n"
                                << qsizetype(0);
    QTest::newRow("edit over a broken byte") << page + "<p>a\xFF"
                                                       "b</p>\n"
                                             << "a" + r + "b"
                                             << "c" << page + "<p>c</p>\n"
                                             << qsizetype(1);
    QTest::newRow("edit over two of three") << page + "<p>\xFE"
                                                      "a\xFF"
                                                      "b\xFF</p>\n"
                                            << "a" + r + "b" + r << "cd"
                                            << page + "<p>\xFE"
                                                      "cd</p>\n"
                                            << qsizetype(2);
    QTest::newRow("bytes joined into a character") << page + "<p>\xE2Z\x82\xAC</p>\n"
                                                   << "Z"
                                                   << "" << page + "<p>\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD</p>\n"
                                                   << qsizetype(3);
    QTest::newRow("utf-16, lone surrogate covered") << hex("FFFE 2AD9 6100") << r + "a"
                                                    << "b" << hex("FFFE 6200") << qsizetype(2);
    QTest::newRow("utf-16, lone surrogate kept") << hex("FEFF DC00 0061") << "a"
                                                 << "bc" << hex("FEFF DC00 0062 0063") << qsizetype(0);
    QTest::newRow("four-byte character beside a broken byte")
        << page + "<p>\xF0\x9F\x98\x80\xFF\xF0\x9F\x98\x81</p>\n"
        << QString::fromUtf8("\xF0\x9F\x98\x81") << QString::fromUtf8("\xF0\x9F\x98\x82")
        << page + "<p>\xF0\x9F\x98\x80\xFF\xF0\x9F\x98\x82</p>\n"
        << qsizetype(0);
}

void TestKeptBytes::editedSave()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, saved);
    QFETCH(qsizetype, lost);
    QString text;
    TextFile file = TextFile::fromBytes(original, &text);
    QVERIFY(!file.isFaithful());
    const qsizetype at = text.indexOf(from);
    QVERIFY(at >= 0);
    const QString edited = text.left(at) + to + text.mid(at + from.size());
    qsizetype gotLost = -1;
    QCOMPARE(file.encode(edited, &gotLost), saved);
    QCOMPARE(gotLost, lost);
    // Read back, the saved bytes show the edited text.
    QString again;
    TextFile::fromBytes(saved, &again);
    QCOMPARE(again, edited);
}

TESSALINE_TEST_MAIN(TestKeptBytes, QCoreApplication)
#include "tst_keptbytes.moc"
