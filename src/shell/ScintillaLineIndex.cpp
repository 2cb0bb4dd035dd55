#include "shell/ScintillaLineIndex.h"

#include "shell/ScintillaText.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

using Sci = QsciScintillaBase;

void ScintillaLineIndex::ensureAllocated() const
{
    const long have = m_control->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX);
    if (!(have & Sci::SC_LINECHARACTERINDEX_UTF16))
        m_control->SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

qint64 ScintillaLineIndex::lineCount() const
{
    return m_control->SendScintilla(Sci::SCI_GETLINECOUNT);
}

qint64 ScintillaLineIndex::lengthBytes() const
{
    return m_control->SendScintilla(Sci::SCI_GETLENGTH);
}

qint64 ScintillaLineIndex::lineFromBytes(qint64 pos) const
{
    return m_control->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

qint64 ScintillaLineIndex::lineStartBytes(qint64 line) const
{
    if (line >= lineCount())
        return lengthBytes();
    return m_control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

qint64 ScintillaLineIndex::lineStartUnits(qint64 line) const
{
    ensureAllocated();
    return m_control->SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                    static_cast<long>(Sci::SC_LINECHARACTERINDEX_UTF16));
}

qint64 ScintillaLineIndex::lineFromUnits(qint64 units) const
{
    ensureAllocated();
    return m_control->SendScintilla(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(units),
                                    static_cast<long>(Sci::SC_LINECHARACTERINDEX_UTF16));
}

qint64 ScintillaLineIndex::unitsBetween(qint64 startBytes, qint64 endBytes) const
{
    if (endBytes <= startBytes)
        return 0;
    // The control's own count decodes character by character, which costs a tenth of
    // a second on a line of 20 MB; the caret's column is asked for on every move. So
    // runs of plain ASCII are counted here (one unit a byte), and only pieces holding
    // other bytes go to the control. Pieces end before an ASCII byte, which always
    // starts a character, so the sum is the control's own answer.
    qint64 units = 0;
    forEachPiece(startBytes, endBytes, [&](const char *bytes, qint64 from, qint64 length) {
        constexpr qint64 block = 4096;
        qint64 i = 0;
        while (i < length) {
            qint64 end = std::min(length, i + block);
            // Eight bytes at a time: a line of 20 MB is read on every caret report.
            quint64 high = 0;
            qint64 k = i;
            for (; k + 8 <= end; k += 8) {
                quint64 word;
                std::memcpy(&word, bytes + k, 8);
                high |= word;
            }
            for (; k < end; ++k)
                high |= static_cast<unsigned char>(bytes[k]);
            if (!(high & 0x8080808080808080ULL)) {
                units += end - i;
            } else {
                while (end < length && static_cast<unsigned char>(bytes[end]) >= 0x80)
                    ++end;
                units += m_control->SendScintilla(Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(from + i),
                                                  static_cast<long>(from + end));
            }
            i = end;
        }
    });
    return units;
}

void ScintillaLineIndex::forEachPiece(qint64 startBytes, qint64 endBytes,
                                      const std::function<void(const char *, qint64, qint64)> &visit) const
{
    // Asking for a range across the store's gap would move the gap (copy the text);
    // the two sides are read where they lie.
    const qint64 gap = m_control->SendScintilla(Sci::SCI_GETGAPPOSITION);
    const qint64 cuts[] = {startBytes, std::clamp(gap, startBytes, endBytes), endBytes};
    for (int k = 0; k < 2; ++k) {
        const qint64 from = cuts[k];
        const qint64 length = cuts[k + 1] - from;
        if (length <= 0)
            continue;
        const auto *bytes = reinterpret_cast<const char *>(m_control->SendScintilla(
            Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(length)));
        if (bytes)
            visit(bytes, from, length);
    }
}

qint64 ScintillaLineIndex::longestLineBytes(qint64 startBytes, qint64 endBytes, qint64 floor) const
{
    // A line can only be longer than the longest so far when no line break lies within
    // that many bytes of its start: from each line's start the last line break inside
    // such a window is looked for, backwards, and the lines up to it are passed over.
    qint64 longest = std::max<qint64>(floor, 0);
    qint64 lineStart = startBytes;
    forEachPiece(startBytes, endBytes, [&](const char *bytes, qint64 from, qint64 count) {
        const qint64 pieceEnd = from + count;
        qint64 at = std::max(lineStart, from);
        while (at < pieceEnd) {
            const qint64 windowEnd = lineStart + longest + 1; // a break before it keeps the line short
            const qint64 searchEnd = std::min(windowEnd, pieceEnd);
            if (searchEnd > at) {
                if (const void *hit = memrchr(bytes + (at - from), '\n', size_t(searchEnd - at))) {
                    lineStart = from + (static_cast<const char *>(hit) - bytes) + 1;
                    at = lineStart;
                    continue;
                }
            }
            if (windowEnd > pieceEnd)
                return; // no break in the rest of the piece, and the line is not long yet
            // No break in the window: this line is longer than any so far.
            const qint64 beyond = std::max(at, windowEnd);
            const void *hit = std::memchr(bytes + (beyond - from), '\n', size_t(pieceEnd - beyond));
            if (!hit)
                return; // it goes on into the next piece
            const qint64 lineEnd = from + (static_cast<const char *>(hit) - bytes);
            longest = lineEnd - lineStart;
            lineStart = lineEnd + 1;
            at = lineStart;
        }
    });
    return std::max(longest, endBytes - lineStart);
}

qint64 ScintillaLineIndex::bytesAfterUnits(qint64 startBytes, qint64 units) const
{
    if (units <= 0)
        return startBytes;
    const qint64 line = lineFromBytes(startBytes);
    const qint64 lineEnd = m_control->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // Plain ASCII at the start is one unit a byte; it is passed over in place, so a
    // position far along a long line does not copy the line.
    qint64 ascii = 0;
    bool stopped = false;
    forEachPiece(startBytes, std::min(lineEnd, startBytes + units), [&](const char *bytes, qint64, qint64 length) {
        for (qint64 k = 0; !stopped && k < length; ++k) {
            if (static_cast<unsigned char>(bytes[k]) >= 0x80)
                stopped = true;
            else
                ++ascii;
        }
    });
    startBytes += ascii;
    units -= ascii;
    if (units <= 0 || startBytes >= lineEnd)
        return startBytes;
    // Walk the bytes ourselves rather than ask SCI_POSITIONRELATIVECODEUNITS: for a
    // count ending inside a surrogate pair it runs on to the end of the document.
    // A UTF-16 code unit takes at most three bytes, so only that much is read.
    const qint64 end = std::min(lineEnd, startBytes + 3 * units);
    const QByteArray bytes = ScintillaText::bytes(m_control, long(startBytes), long(end));
    return startBytes + EditorPositions::utf8BytesForUnits(bytes, units);
}
