/*
 * Converts between byte positions in the editor's UTF-8 store with LF breaks and the positions
 * callers use, by asking the line index for the line and the units within it. Control units count
 * each break once; text positions add one CR per earlier break and start from 1. bytesFromTextPos
 * finds the line by a binary search, since CR counts depend on the line. The static helpers
 * convert whole strings between the store's and the caller's forms, or count UTF-8 bytes for a
 * number of UTF-16 units.
 */
#include "shell/EditorPositions.h"

#include "core/TextCodec.h"

#include <algorithm>

qint64 EditorPositions::unitsFromBytes(qint64 pos) const
{
    pos = std::clamp<qint64>(pos, 0, m_index.lengthBytes());
    const qint64 line = m_index.lineFromBytes(pos);
    const qint64 start = m_index.lineStartBytes(line);
    // Units before the line (its breaks included) plus the units on the line up to the position.
    return m_index.lineStartUnits(line) + m_index.unitsBetween(start, pos);
}

qint64 EditorPositions::bytesFromUnits(qint64 units) const
{
    const qint64 total = m_index.lineStartUnits(m_index.lineCount());
    units = std::clamp<qint64>(units, 0, total);
    const qint64 line = m_index.lineFromUnits(units);
    const qint64 offset = units - m_index.lineStartUnits(line);
    const qint64 start = m_index.lineStartBytes(line);
    // Capped at the line's end, so an offset never lands past the line's text.
    return std::min(m_index.bytesAfterUnits(start, offset), lineEndBytes(line));
}

qint64 EditorPositions::textPosFromBytes(qint64 pos) const
{
    pos = std::clamp<qint64>(pos, 0, m_index.lengthBytes());
    return unitsFromBytes(pos) + m_index.lineFromBytes(pos) + 1;
}

qint64 EditorPositions::bytesFromTextPos(qint64 textPos) const
{
    // The characters before the position, in the text with CR LF line breaks.
    const qint64 before = std::clamp<qint64>(textPos - 1, 0, textLength());
    // Line breaks among them: the last line whose start (control units plus one CR
    // per earlier line break) lies at or before the position. That line cannot lie
    // beyond the line of the same number of control units.
    qint64 low = 0;
    qint64 high = m_index.lineFromUnits(std::min(before, m_index.lineStartUnits(m_index.lineCount())));
    while (low < high) {
        const qint64 mid = low + (high - low + 1) / 2;
        // A line's start in caller units is its control start plus one CR for each of the mid
        // breaks before it.
        if (m_index.lineStartUnits(mid) + mid <= before)
            low = mid;
        else
            high = mid - 1;
    }
    return bytesFromUnits(before - low);
}

qint64 EditorPositions::textLengthBetween(qint64 startBytes, qint64 endBytes) const
{
    if (endBytes < startBytes)
        std::swap(startBytes, endBytes);
    // Each line boundary crossed adds the CR the store does not hold.
    const qint64 breaks = m_index.lineFromBytes(endBytes) - m_index.lineFromBytes(startBytes);
    return unitsFromBytes(endBytes) - unitsFromBytes(startBytes) + breaks;
}

qint64 EditorPositions::textLength() const
{
    const qint64 lines = m_index.lineCount();
    // Control units already count each of the lines - 1 breaks once; each adds one CR.
    return m_index.lineStartUnits(lines) + (lines - 1);
}

qint64 EditorPositions::columnFromBytes(qint64 pos) const
{
    pos = std::clamp<qint64>(pos, 0, m_index.lengthBytes());
    const qint64 start = m_index.lineStartBytes(m_index.lineFromBytes(pos));
    return m_index.unitsBetween(start, pos);
}

qint64 EditorPositions::bytesFromColumn(qint64 line, qint64 column) const
{
    // Lines outside the text are clamped to the first or last line.
    line = std::clamp<qint64>(line, 0, m_index.lineCount() - 1);
    const qint64 start = m_index.lineStartBytes(line);
    if (column <= 0)
        return start;
    return std::min(m_index.bytesAfterUnits(start, column), lineEndBytes(line));
}

qint64 EditorPositions::lineEndBytes(qint64 line) const
{
    if (line + 1 < m_index.lineCount())
        return m_index.lineStartBytes(line + 1) - 1;
    return m_index.lengthBytes();
}

// Both conversions run in one pass: QString::replace with a longer or shorter
// replacement moves the tail of a large text again and again.
QString EditorPositions::toStoreText(const QString &text)
{
    // Text with no CR has nothing to convert and is returned as it is.
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    const QChar *in = text.constData();
    const QChar *end = in + text.size();
    while (in < end) {
        // CR LF and a lone CR each become one LF, so the output is never longer than the input:
        // "a\r\nb\rc" (6) becomes "a\nb\nc" (5).
        if (*in == QLatin1Char('\r')) {
            *out++ = QLatin1Char('\n');
            ++in;
            if (in < end && *in == QLatin1Char('\n'))
                ++in;
        } else {
            *out++ = *in++;
        }
    }
    // Cut to the characters actually written.
    result.truncate(out - result.constData());
    return result;
}

QString EditorPositions::toCallerText(const QString &storeText)
{
    const qsizetype breaks = storeText.count(QLatin1Char('\n'));
    if (breaks == 0)
        return storeText;
    // Exactly one extra slot per LF, so every slot gets written and no truncation is needed.
    QString result(storeText.size() + breaks, Qt::Uninitialized);
    QChar *out = result.data();
    for (const QChar c : storeText) {
        if (c == QLatin1Char('\n'))
            *out++ = QLatin1Char('\r');
        *out++ = c;
    }
    return result;
}

QByteArray EditorPositions::toStoreBytes(const QString &text)
{
    return TextCodec::withLineFeeds(text.toUtf8());
}

qint64 EditorPositions::utf8BytesForUnits(const QByteArray &bytes, qint64 units)
{
    qint64 i = 0;
    const qint64 n = bytes.size();
    while (i < n && units > 0) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the sequence length; a continuation or invalid byte counts as one
        // byte and one unit.
        const int width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A four-byte sequence lies outside the basic plane and takes a surrogate pair of two
        // units.
        const int needed = width == 4 ? 2 : 1;
        // Stops rather than split a pair or read past a cut-off sequence: "a" plus a four-byte
        // character with units 2 gives 1.
        if (needed > units || i + width > n)
            break;
        units -= needed;
        i += width;
    }
    return i;
}
