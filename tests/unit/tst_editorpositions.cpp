// Position conversion between the editor's caller positions (CR LF, from 1) and the
// byte positions of its UTF-8 store, on an in-memory line index.

#include "shell/EditorPositions.h"

#include "TestSupport.h"

#include <QVector>

#include <algorithm>

namespace
{

// A line index over UTF-8 text with LF line breaks, as the control keeps it.
class MemoryLineIndex : public EditorLineIndex
{
public:
    // Walks the UTF-8 bytes one character at a time and counts UTF-16 units as it goes; after each
    // LF it records the next byte offset and the unit count as the start of a new line. For
    // example, "é\nx" gives line starts at bytes {0,3} and units {0,2}, and 3 units in total.
    explicit MemoryLineIndex(const QString &storeText) : m_bytes(storeText.toUtf8())
    {
        m_startBytes.append(0);
        m_startUnits.append(0);
        qint64 units = 0;
        for (qint64 i = 0; i < m_bytes.size();) {
            const auto lead = static_cast<unsigned char>(m_bytes[i]);
            // The character's width comes from its lead byte alone; since i then jumps by that
            // width, continuation bytes are never read as lead bytes.
            const qint64 width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            // A four-byte character lies outside the BMP and takes a surrogate pair, so it counts
            // as two units.
            units += width == 4 ? 2 : 1;
            if (m_bytes[i] == '\n') {
                m_startBytes.append(i + 1);
                m_startUnits.append(units);
            }
            i += width;
        }
        m_totalUnits = units;
    }

    // A text that ends in LF gets a final empty line, because its start is recorded after the
    // break.
    qint64 lineCount() const override { return m_startBytes.size(); }
    qint64 lengthBytes() const override { return m_bytes.size(); }
    qint64 lineFromBytes(qint64 pos) const override
    {
        return std::upper_bound(m_startBytes.begin(), m_startBytes.end(), pos) - m_startBytes.begin() - 1;
    }
    qint64 lineStartBytes(qint64 line) const override
    {
        // Lines past the last one report the end of the text, so callers can ask for the start of
        // line lineCount().
        return line >= lineCount() ? lengthBytes() : m_startBytes[line];
    }
    qint64 lineStartUnits(qint64 line) const override
    {
        return line >= lineCount() ? m_totalUnits : m_startUnits[line];
    }
    qint64 lineFromUnits(qint64 units) const override
    {
        return std::upper_bound(m_startUnits.begin(), m_startUnits.end(), units) - m_startUnits.begin() - 1;
    }
    qint64 unitsBetween(qint64 startBytes, qint64 endBytes) const override
    {
        // Counts UTF-16 units by decoding that byte span with Qt's UTF-8 decoder.
        return QString::fromUtf8(m_bytes.mid(startBytes, endBytes - startBytes)).size();
    }
    qint64 bytesAfterUnits(qint64 startBytes, qint64 units) const override
    {
        // Only the bytes from startBytes up to the next LF, or to the end of the text, are passed
        // to utf8BytesForUnits, so the count is taken within that one line.
        const qint64 end = m_bytes.indexOf('\n', startBytes);
        const QByteArray line = m_bytes.mid(startBytes, (end < 0 ? m_bytes.size() : end) - startBytes);
        return startBytes + EditorPositions::utf8BytesForUnits(line, units);
    }

private:
    // Store text as UTF-8 with LF breaks; the two vectors below run in parallel and hold one entry
    // per line.
    QByteArray m_bytes;
    QVector<qint64> m_startBytes;
    QVector<qint64> m_startUnits;
    qint64 m_totalUnits = 0;
};

// Whether a 1-based position of the caller's text lies between two characters:
// not between CR and LF, not inside a surrogate pair.
bool isBoundary(const QString &callerText, qint64 textPos)
{
    // Position textPos sits just before the character at index textPos-1, so "before" is that
    // index and before-1 is the character to its left.
    const qint64 before = textPos - 1;
    // The start, and any position at or past the end, always counts as a boundary.
    if (before <= 0 || before >= callerText.size())
        return true;
    // In "a\r\n", position 3 falls between the CR and the LF and is rejected.
    if (callerText[before - 1] == QLatin1Char('\r') && callerText[before] == QLatin1Char('\n'))
        return false;
    // A low surrogate to the right means the position would split a surrogate pair.
    return !callerText[before].isLowSurrogate();
}

} // namespace

class TestEditorPositions : public QObject
{
    Q_OBJECT

private slots:
    void textPosToBytes_data()
    {
        QTest::addColumn<QString>("text"); // the caller's text, CR LF line breaks
        QTest::addColumn<qint64>("textPos");
        QTest::addColumn<qint64>("bytes");

        QTest::newRow("empty, 1") << QString() << qint64(1) << qint64(0);
        // Positions 0 and 1 both mean the start, and any position past the end is clamped to the
        // end.
        QTest::newRow("empty, 0") << QString() << qint64(0) << qint64(0);
        QTest::newRow("empty, beyond") << QString() << qint64(5) << qint64(0);
        QTest::newRow("ascii, 0 is the start") << QStringLiteral("abc") << qint64(0) << qint64(0);
        QTest::newRow("ascii, 1 is the start") << QStringLiteral("abc") << qint64(1) << qint64(0);
        QTest::newRow("ascii, after first") << QStringLiteral("abc") << qint64(2) << qint64(1);
        QTest::newRow("ascii, length+1 is the end") << QStringLiteral("abc") << qint64(4) << qint64(3);
        QTest::newRow("ascii, beyond the end") << QStringLiteral("abc") << qint64(9) << qint64(3);
        // In "ab\r\ncd", stored as "ab\ncd": position 3 is the line end at byte 2, and position 4,
        // between CR and LF, goes to byte 3, the start of the next line, just like position 5.
        QTest::newRow("line end, before CR") << QStringLiteral("ab\r\ncd") << qint64(3) << qint64(2);
        QTest::newRow("between CR and LF") << QStringLiteral("ab\r\ncd") << qint64(4) << qint64(3);
        QTest::newRow("next line start") << QStringLiteral("ab\r\ncd") << qint64(5) << qint64(3);
        QTest::newRow("second line middle") << QStringLiteral("ab\r\ncd") << qint64(6) << qint64(4);
        QTest::newRow("end after two lines") << QStringLiteral("ab\r\ncd") << qint64(7) << qint64(5);
        // é takes two bytes, so position 2 is byte 2; after é and € the offset is 2+3=5.
        QTest::newRow("two-byte character") << QStringLiteral("\u00e9x") << qint64(2) << qint64(2);
        QTest::newRow("three-byte character") << QStringLiteral("\u00e9\u20acx") << qint64(3) << qint64(5);
        // In the store, é, € and LF take 2+3+1=6 bytes, so the second line starts at byte 6, and
        // the four-byte character ends at byte 10.
        QTest::newRow("line start after multi-byte")
            << QStringLiteral("\u00e9\u20ac\r\n\U0001F600x") << qint64(5) << qint64(6);
        QTest::newRow("after non-BMP character")
            << QStringLiteral("\u00e9\u20ac\r\n\U0001F600x") << qint64(7) << qint64(10);
        // Position 6 falls between the two halves of the surrogate pair and goes back to the
        // pair's start.
        QTest::newRow("inside surrogate pair goes to its start")
            << QStringLiteral("\u00e9\u20ac\r\n\U0001F600x") << qint64(6) << qint64(6);
        QTest::newRow("end of non-BMP text")
            << QStringLiteral("\u00e9\u20ac\r\n\U0001F600x") << qint64(8) << qint64(11);
        // "a\r\n\r\n" is stored as "a\n\n": position 4 is the empty second line at byte 2, and
        // position 6 is the end at byte 3.
        QTest::newRow("empty lines") << QStringLiteral("a\r\n\r\n") << qint64(4) << qint64(2);
        QTest::newRow("after trailing break") << QStringLiteral("a\r\n\r\n") << qint64(6) << qint64(3);
    }

    void textPosToBytes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, textPos);
        QFETCH(qint64, bytes);
        // The caller's CR LF text is turned into LF store text before it is indexed, as it would
        // be in the control.
        const MemoryLineIndex index(EditorPositions::toStoreText(text));
        const EditorPositions positions(index);
        QCOMPARE(positions.bytesFromTextPos(textPos), bytes);
    }

    void bytesToTextPos_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("textPos");

        QTest::newRow("start") << QStringLiteral("abc") << qint64(0) << qint64(1);
        QTest::newRow("end") << QStringLiteral("abc") << qint64(3) << qint64(4);
        QTest::newRow("line end") << QStringLiteral("ab\r\ncd") << qint64(2) << qint64(3);
        // Byte 3 starts the second line of "ab\ncd"; in the caller's text that is position 5,
        // because the CR LF before it counts as two.
        QTest::newRow("line start counts the CR LF") << QStringLiteral("ab\r\ncd") << qint64(3) << qint64(5);
        // "c" is byte 4 in "a\nb\nc", but in the caller's text it comes after two CR LF pairs, at
        // position 7.
        QTest::newRow("third line") << QStringLiteral("a\r\nb\r\nc") << qint64(4) << qint64(7);
        QTest::newRow("after three-byte character") << QStringLiteral("\u20acx") << qint64(3) << qint64(2);
        QTest::newRow("after non-BMP character")
            << QStringLiteral("\u00e9\u20ac\r\n\U0001F600x") << qint64(10) << qint64(7);
        QTest::newRow("end of text") << QStringLiteral("\u00e9\u20ac\r\n\U0001F600x") << qint64(11) << qint64(8);
        // Byte offsets past the end read as the end position, length+1.
        QTest::newRow("beyond the end is the end") << QStringLiteral("ab") << qint64(7) << qint64(3);
    }

    void bytesToTextPos()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QFETCH(qint64, textPos);
        const MemoryLineIndex index(EditorPositions::toStoreText(text));
        const EditorPositions positions(index);
        QCOMPARE(positions.textPosFromBytes(bytes), textPos);
    }

    void writeThenRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii lines") << QStringLiteral("<p>\r\n  hello\r\n</p>");
        QTest::newRow("multi-byte") << QStringLiteral("gr\u00fc\u00dfe \u20ac\r\n\u65e5\u672c\u8a9e\r\n");
        // Two non-BMP characters, an empty line, and a non-BMP character in the middle of a line.
        QTest::newRow("non-BMP") << QStringLiteral("\U0001F600\U0001F601\r\n\r\nx\U00010348y");
        QTest::newRow("only breaks") << QStringLiteral("\r\n\r\n\r\n");
    }

    // Every position between characters reads back as written, and the selection
    // length of every span equals the length of that span of the caller's text.
    void writeThenRead()
    {
        QFETCH(QString, text);
        const MemoryLineIndex index(EditorPositions::toStoreText(text));
        const EditorPositions positions(index);
        // The length is measured in the caller's text, so each stored LF counts as the two units
        // of CR LF.
        QCOMPARE(positions.textLength(), qint64(text.size()));
        // Runs up to size+1, the end position; positions that are not boundaries cannot round-trip
        // and are skipped.
        for (qint64 v = 1; v <= text.size() + 1; ++v) {
            if (!isBoundary(text, v))
                continue;
            QCOMPARE(positions.textPosFromBytes(positions.bytesFromTextPos(v)), v);
        }
        // Every pair a ≤ b of boundaries, including empty spans where a equals b.
        for (qint64 a = 1; a <= text.size() + 1; ++a) {
            for (qint64 b = a; b <= text.size() + 1; ++b) {
                if (!isBoundary(text, a) || !isBoundary(text, b))
                    continue;
                // textLengthBetween takes byte offsets and returns a length in the caller's units.
                const qint64 length =
                    positions.textLengthBetween(positions.bytesFromTextPos(a), positions.bytesFromTextPos(b));
                QCOMPARE(length, b - a);
            }
        }
    }

    // A text given with CR LF, with LF or with lone CR line breaks is stored alike and
    // gives the same positions.
    void lineBreakStyles()
    {
        const QString crlf = QStringLiteral("one\r\ntwo\r\n\u00e9three");
        const QString lf = QStringLiteral("one\ntwo\n\u00e9three");
        const QString cr = QStringLiteral("one\rtwo\r\u00e9three");
        QCOMPARE(EditorPositions::toStoreText(crlf), lf);
        QCOMPARE(EditorPositions::toStoreText(lf), lf);
        QCOMPARE(EditorPositions::toStoreText(cr), lf);
        QCOMPARE(EditorPositions::toCallerText(EditorPositions::toStoreText(crlf)), crlf);
        // Mixed and doubled breaks, and breaks at both ends.
        QCOMPARE(EditorPositions::toStoreText(QStringLiteral("\r\r\na\n\rb\r")), QStringLiteral("\n\na\n\nb\n"));
        QCOMPARE(EditorPositions::toCallerText(QStringLiteral("\n\na\n")), QStringLiteral("\r\n\r\na\r\n"));
        QCOMPARE(EditorPositions::toCallerText(QStringLiteral("no breaks")), QStringLiteral("no breaks"));
        // toStoreBytes gives the UTF-8 bytes of the LF store text.
        QCOMPARE(EditorPositions::toStoreBytes(QStringLiteral("\u00e9\r\n\r\u4e2d\n")), QByteArray("\xc3\xa9\n\n\xe4\xb8\xad\n"));

        const MemoryLineIndex fromCrlf(EditorPositions::toStoreText(crlf));
        const MemoryLineIndex fromLf(EditorPositions::toStoreText(lf));
        const EditorPositions a(fromCrlf);
        const EditorPositions b(fromLf);
        QCOMPARE(a.textLength(), qint64(crlf.size()));
        // Also covers 0 and positions past the end, so clamping agrees for both inputs.
        for (qint64 v = 0; v <= crlf.size() + 2; ++v)
            QCOMPARE(a.bytesFromTextPos(v), b.bytesFromTextPos(v));
        // "t" of "two" sits after "one" and its CR LF.
        QCOMPARE(a.bytesFromTextPos(crlf.indexOf(QLatin1String("two")) + 1), qint64(4));
    }

    // Lines and columns both count from 0, and columns count characters rather than bytes.
    void columns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<qint64>("column");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("readColumn");
        QTest::newRow("first column") << QStringLiteral("ab\r\ncd") << qint64(1) << qint64(0) << qint64(3) << qint64(0);
        // The column after € is 1, but its byte offset is 2+3=5, because € takes three bytes.
        QTest::newRow("after multi-byte")
            << QStringLiteral("x\r\n\u20acd") << qint64(1) << qint64(1) << qint64(5) << qint64(1);
        // A column past the end of "ab" is clamped to the line end at byte 2, and reads back as
        // column 2.
        QTest::newRow("beyond the line end")
            << QStringLiteral("ab\r\ncd") << qint64(0) << qint64(9) << qint64(2) << qint64(2);
    }

    void columns()
    {
        QFETCH(QString, text);
        QFETCH(qint64, line);
        QFETCH(qint64, column);
        QFETCH(qint64, bytes);
        QFETCH(qint64, readColumn);
        const MemoryLineIndex index(EditorPositions::toStoreText(text));
        const EditorPositions positions(index);
        QCOMPARE(positions.bytesFromColumn(line, column), bytes);
        QCOMPARE(positions.columnFromBytes(bytes), readColumn);
    }
};

TESSALINE_TEST_MAIN(TestEditorPositions, QCoreApplication)
#include "tst_editorpositions.moc"
