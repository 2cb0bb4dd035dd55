// The hash behind the unchanged-text digest and the on-disk snapshot: the same
// value however a stream is cut into parts (in one large part, in small uneven
// parts), and XXH3's 128-bit hash of the whole stream underneath.

#include "core/ContentHash.h"

#include "TestSupport.h"

#include <xxhash.h>

namespace
{

// Bytes that differ from piece to piece and from place to place.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

} // namespace

class TestContentHash : public QObject
{
    Q_OBJECT

private slots:
    void sameValueHoweverFed_data()
    {
        QTest::addColumn<qsizetype>("size");
        // Around the lengths where XXH3 changes its way (short inputs of up to 16,
        // 128 and 240 bytes hashed whole; longer ones in stripes of 64 bytes, blocks
        // of 1 KB and an internal buffer of 256 bytes).
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("16 bytes") << qsizetype(16);
        QTest::newRow("17 bytes") << qsizetype(17);
        QTest::newRow("240 bytes") << qsizetype(240);
        QTest::newRow("241 bytes") << qsizetype(241);
        QTest::newRow("internal buffer and a byte") << qsizetype(257);
        QTest::newRow("one block and a byte") << qsizetype(1025);
        QTest::newRow("a page of several megabytes") << (qsizetype(9) << 20) + 1000;
    }

    void sameValueHoweverFed()
    {
        QFETCH(qsizetype, size);
        const QByteArray bytes = pattern(size);
        const QByteArray whole = ContentHash::of(bytes);
        QCOMPARE(whole.size(), 16);

        // Uneven small parts, then a part that starts inside a piece and spans many.
        ContentHash small;
        for (qsizetype at = 0, step = 1; at < size; at += step, step = step * 3 % 1021 + 1)
            small.addData(QByteArrayView(bytes).sliced(at, std::min(step, size - at)));
        QCOMPARE(small.result(), whole);
        ContentHash mixed;
        const qsizetype head = std::min<qsizetype>(size, 777);
        mixed.addData(QByteArrayView(bytes).first(head));
        mixed.addData(QByteArrayView(bytes).sliced(head));
        QCOMPARE(mixed.result(), whole);

        // One changed byte, or one byte more, gives another value.
        if (size > 0) {
            QByteArray changed = bytes;
            changed[size / 2] = char(changed.at(size / 2) ^ 1);
            QVERIFY(ContentHash::of(changed) != whole);
        }
        QVERIFY(ContentHash::of(bytes + '\0') != whole);
    }

    void isXxh3Of128Bits_data() { sameValueHoweverFed_data(); }

    void isXxh3Of128Bits()
    {
        QFETCH(qsizetype, size);
        // The whole stream's XXH3-128, high half first.
        const QByteArray bytes = pattern(size);
        const XXH128_hash_t expected = XXH3_128bits(bytes.constData(), size_t(bytes.size()));
        QByteArray canonical;
        for (const quint64 half : {expected.high64, expected.low64}) {
            for (int shift = 56; shift >= 0; shift -= 8)
                canonical.append(char(half >> shift));
        }
        QCOMPARE(ContentHash::of(bytes), canonical);
    }
};

TESSALINE_TEST_MAIN(TestContentHash, QCoreApplication)
#include "tst_contenthash.moc"
