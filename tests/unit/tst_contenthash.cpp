// The hash behind the unchanged-text digest and the on-disk snapshot: the same
// value however a stream is cut into parts (piece by piece, in one large part hashed
// on several threads, in small uneven parts), and SHA-256 underneath.

#include "core/ContentHash.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QtEndian>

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
        constexpr qsizetype piece = ContentHash::PieceSize;
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("one block less a byte") << qsizetype(63);
        QTest::newRow("padding spills into a second block") << qsizetype(56);
        QTest::newRow("one piece less a byte") << piece - 1;
        QTest::newRow("one piece") << piece;
        QTest::newRow("one piece and a byte") << piece + 1;
        QTest::newRow("many pieces, threads") << 9 * piece + 1000;
    }

    void sameValueHoweverFed()
    {
        QFETCH(qsizetype, size);
        const QByteArray bytes = pattern(size);
        const QByteArray whole = ContentHash::of(bytes);
        QCOMPARE(whole.size(), 32);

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

    void piecesAreSha256_data() { sameValueHoweverFed_data(); }

    void piecesAreSha256()
    {
        QFETCH(qsizetype, size);
        if (size > ContentHash::PieceSize)
            QSKIP("the pieces of a longer stream are checked by sameValueHoweverFed");
        // A stream of at most one piece: SHA-256 of the piece's SHA-256 and the length.
        const QByteArray bytes = pattern(size);
        QByteArray outer;
        if (size > 0)
            outer = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        char length[8];
        qToLittleEndian<quint64>(quint64(size), length);
        outer.append(length, 8);
        QCOMPARE(ContentHash::of(bytes), QCryptographicHash::hash(outer, QCryptographicHash::Sha256));
    }
};

TESSALINE_TEST_MAIN(TestContentHash, QCoreApplication)
#include "tst_contenthash.moc"
