// The hand-over block and the message around it, byte for byte.

#include "platform/InstanceManager.h"

#include "TestSupport.h"

#include <QtEndian>

using InstanceBlock::MessageReader;

namespace
{

// Writes the data word at offset 0 and the declared block length at offset 4, both little-endian,
// into an array of InstanceBlock::HeaderSize bytes. Tests can then build a message carrying any
// length, including lengths the reader must refuse.
QByteArray header(quint32 data, quint32 length)
{
    QByteArray bytes(InstanceBlock::HeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(data, bytes.data());
    qToLittleEndian<quint32>(length, bytes.data() + 4);
    return bytes;
}

// The size must be given because the literals hold NULs. QByteArray(const char *) stops at the
// first one, so "a.html\0\0" would come out as 6 bytes instead of 8.
QByteArray bytes(const char *text, qsizetype size)
{
    return QByteArray(text, size);
}

} // namespace

// Pins the hand-over format in three layers: the NUL-separated block (encode/decode), the header
// plus block message (encodeMessage), and the incremental MessageReader. It also pins how names
// are resolved against the sender's directory.
class TestInstanceCodec : public QObject
{
    Q_OBJECT
private slots:
    void encodeLayout_data();
    void encodeLayout();
    void decodeWellFormed_data();
    void decodeWellFormed();
    void decodeRejects_data();
    void decodeRejects();
    void messageRoundTrip();
    void readerTakesBytesOneByOne();
    void readerRejects_data();
    void readerRejects();
    void truncatedMessageIsInvalidAtEnd();
    void longCommandLineStillHandsOverFirst();
    void fileNamesResolvedAgainstSender_data();
    void fileNamesResolvedAgainstSender();
};

// Each name is written as its bytes and a NUL, and one more NUL closes the list. An empty list is
// a lone NUL and an empty name gives two NULs. "café.html" gives 10 UTF-8 bytes, because é becomes
// C3 A9, plus two NULs, for 12.
void TestInstanceCodec::encodeLayout_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QByteArray>("block");

    QTest::newRow("no parameters") << QStringList() << bytes("\0", 1);
    QTest::newRow("one name") << QStringList{"a.html"} << bytes("a.html\0\0", 8);
    QTest::newRow("three names") << QStringList{"a.html", "b.htm", "c.css"} << bytes("a.html\0b.htm\0c.css\0\0", 20);
    QTest::newRow("empty parameter") << QStringList{""} << bytes("\0\0", 2);
    QTest::newRow("non-ASCII name") << QStringList{QStringLiteral("caf\u00e9.html")}
                                    << bytes("caf\xc3\xa9.html\0\0", 12);
    QTest::newRow("blanks kept") << QStringList{"my page.html"} << bytes("my page.html\0\0", 14);
}

void TestInstanceCodec::encodeLayout()
{
    QFETCH(QStringList, parameters);
    QFETCH(QByteArray, block);
    const QByteArray encoded = InstanceBlock::encode(parameters);
    QCOMPARE(encoded, block);

    // Length as the sender declares it: sum of (length + 1) plus one.
    qsizetype expected = 1;
    // Worked example for "three names": (6+1) + (5+1) + (5+1) + 1 = 20, the size of the expected
    // block.
    for (const QString &p : parameters)
        expected += QFile::encodeName(p).size() + 1;
    QCOMPARE(encoded.size(), expected);
}

// The inverse of the layout rows. "\0x\0\0" shows that a leading NUL followed by more names is an
// empty first parameter, not the end of the list.
void TestInstanceCodec::decodeWellFormed_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QStringList>("parameters");

    QTest::newRow("single NUL") << bytes("\0", 1) << QStringList();
    QTest::newRow("one name") << bytes("a.html\0\0", 8) << QStringList{"a.html"};
    QTest::newRow("three names") << bytes("a.html\0b.htm\0c.css\0\0", 20) << QStringList{"a.html", "b.htm", "c.css"};
    QTest::newRow("empty first parameter") << bytes("\0x\0\0", 4) << QStringList{"", "x"};
}

void TestInstanceCodec::decodeWellFormed()
{
    QFETCH(QByteArray, block);
    QFETCH(QStringList, parameters);
    const std::optional<QStringList> decoded = InstanceBlock::decode(block);
    QVERIFY(decoded.has_value());
    QCOMPARE(*decoded, parameters);
}

// decode returns no value unless the block ends in the closing NUL with nothing after it and stays
// within MaxBlockSize. The oversized row is all NULs, so only the size limit can refuse it.
void TestInstanceCodec::decodeRejects_data()
{
    QTest::addColumn<QByteArray>("block");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no NUL at all") << QByteArray("a.html");
    QTest::newRow("missing final NUL") << bytes("a.html\0", 7);
    QTest::newRow("three names, missing final NUL") << bytes("a.html\0b.htm\0c.css\0", 19);
    QTest::newRow("text after final NUL") << bytes("a.html\0\0x", 9);
    QTest::newRow("oversized") << QByteArray(InstanceBlock::MaxBlockSize + 1, '\0');
}

void TestInstanceCodec::decodeRejects()
{
    QFETCH(QByteArray, block);
    QVERIFY(!InstanceBlock::decode(block).has_value());
}

// A message is a header (data 0, block size) followed by the encoded block. Fed whole, the reader
// completes and reports every name and the data word back.
void TestInstanceCodec::messageRoundTrip()
{
    const QStringList names{"a.html", "b.htm", "c.css"};
    const QByteArray message = InstanceBlock::encodeMessage(names);
    const QByteArray block = InstanceBlock::encode(names);
    QCOMPARE(message.left(InstanceBlock::HeaderSize), header(0, quint32(block.size())));
    QCOMPARE(message.mid(InstanceBlock::HeaderSize), block);

    MessageReader reader;
    QCOMPARE(reader.feed(message), MessageReader::State::Complete);
    QCOMPARE(reader.parameters(), names);
    QCOMPARE(reader.data(), 0u);
    // The receiver keeps only the first name.
    QCOMPARE(reader.parameters().value(0), QStringLiteral("a.html"));
}

// Every byte but the last returns NeedMore, so the reader buffers across feed calls. It only
// completes once the declared length has fully arrived.
void TestInstanceCodec::readerTakesBytesOneByOne()
{
    const QByteArray message = InstanceBlock::encodeMessage({"a.html"});
    MessageReader reader;
    for (qsizetype i = 0; i + 1 < message.size(); ++i)
        QCOMPARE(reader.feed(message.sliced(i, 1)), MessageReader::State::NeedMore);
    QCOMPARE(reader.feed(message.sliced(message.size() - 1)), MessageReader::State::Complete);
    QCOMPARE(reader.parameters(), QStringList{"a.html"});
}

// The "huge length" and "zero length" rows carry no block bytes, so the reader must judge the
// declared length as soon as the header is in. Bytes beyond the declared length in the same feed
// are also refused rather than ignored.
void TestInstanceCodec::readerRejects_data()
{
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("zero length") << header(0, 0);
    QTest::newRow("length beyond the limit")
        << header(0, quint32(InstanceBlock::MaxBlockSize + 1)) + QByteArray(16, 'a');
    QTest::newRow("huge length") << header(0, 0xFFFFFFFFu);
    QTest::newRow("block without final NUL") << header(0, 7) + bytes("a.html\0", 7);
    QTest::newRow("more bytes than declared") << header(0, 8) + bytes("a.html\0\0zz", 10);
    QTest::newRow("declared length cuts a name") << header(0, 3) + QByteArray("a.h");
}

// Invalid is sticky: no parameters are exposed, and a later feed that would otherwise look like a
// closing NUL is still refused.
void TestInstanceCodec::readerRejects()
{
    QFETCH(QByteArray, message);
    MessageReader reader;
    QCOMPARE(reader.feed(message), MessageReader::State::Invalid);
    QVERIFY(reader.parameters().isEmpty());
    // Once refused, more bytes do not revive it.
    QCOMPARE(reader.feed(bytes("\0", 1)), MessageReader::State::Invalid);
}

// finish() marks the end of input. A message cut three bytes short of its block reports Invalid
// there instead of waiting forever.
void TestInstanceCodec::truncatedMessageIsInvalidAtEnd()
{
    const QByteArray message = InstanceBlock::encodeMessage({"a.html", "b.html"});
    MessageReader reader;
    QCOMPARE(reader.feed(message.left(message.size() - 3)), MessageReader::State::NeedMore);
    QCOMPARE(reader.finish(), MessageReader::State::Invalid);
    QVERIFY(reader.parameters().isEmpty());

    MessageReader headerOnly;
    // Five bytes do not even cover the header, which reaches at least offset 8 since the length is
    // written at offset 4.
    QCOMPARE(headerOnly.feed(message.left(5)), MessageReader::State::NeedMore);
    QCOMPARE(headerOnly.finish(), MessageReader::State::Invalid);
}

void TestInstanceCodec::longCommandLineStillHandsOverFirst()
{
    // More names than fit in one block: the first still reaches the receiver.
    QStringList names{"first.html"};
    const QString longName(4000, QLatin1Char('x'));
    // Grows the list with 4000-character names until the encoded block exceeds MaxBlockSize.
    // encodeMessage must then still produce a message the reader accepts, and here that message
    // holds the first name alone.
    while (InstanceBlock::encode(names).size() <= InstanceBlock::MaxBlockSize)
        names += longName;
    const QByteArray message = InstanceBlock::encodeMessage(names);
    MessageReader reader;
    QCOMPARE(reader.feed(message), MessageReader::State::Complete);
    QCOMPARE(reader.parameters(), QStringList{"first.html"});
}

// Names are resolved against the sender's directory "/home/u/site". Relative names are joined and
// ".." collapsed, so "../b/c.html" becomes "/home/u/b/c.html". Absolute paths and addresses with a
// scheme pass unchanged, and an empty name stays empty.
void TestInstanceCodec::fileNamesResolvedAgainstSender_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("handedOver");
    QTest::newRow("relative name") << "a.html" << "/home/u/site/a.html";
    QTest::newRow("relative path") << "../b/c.html" << "/home/u/b/c.html";
    QTest::newRow("absolute") << "/tmp/x.html" << "/tmp/x.html";
    // The program has no options: a name starting with a dash is a file too.
    QTest::newRow("dash name") << "-dash.html" << "/home/u/site/-dash.html";
    QTest::newRow("dash path") << "-d/--x.html" << "/home/u/site/-d/--x.html";
    QTest::newRow("address") << "https://example.org/p.html" << "https://example.org/p.html";
    QTest::newRow("empty") << "" << "";
}

void TestInstanceCodec::fileNamesResolvedAgainstSender()
{
    QFETCH(QString, parameter);
    QFETCH(QString, handedOver);
    // Each row resolves a one-element list, so every row checks a single name's mapping on its
    // own.
    QCOMPARE(InstanceBlock::resolveFileNames({parameter}, QStringLiteral("/home/u/site")), QStringList{handedOver});
}

TESSALINE_TEST_MAIN(TestInstanceCodec, QCoreApplication)
#include "tst_instancecodec.moc"
