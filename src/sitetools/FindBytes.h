#pragma once
// The byte side of find in files: a file in well-formed UTF-8 is searched in
// its bytes as it is read, a chunk at a time, and only the hits are turned
// into editor positions. No file is held whole or decoded into UTF-16 just to
// be searched, so a search touches little memory besides the files' own.
//
// Utf8Bytes::Scanner tells what the bytes hold as they are read. BytePattern
// finds a byte string, exactly or with the pattern's ASCII letters matching
// either case. PositionCounter turns byte
// offsets into the editor's 1-based positions: UTF-16 code units, every line
// break (CR LF, CR or LF) counted as two. searchStream puts them together.

#include "core/Utf8Bytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>

namespace FindBytes
{

class BytePattern
{
public:
    // With foldAsciiLetters, A-Z and a-z of the pattern each match both cases;
    // every other byte matches only itself.
    BytePattern(QByteArrayView pattern, bool foldAsciiLetters);

    qsizetype size() const { return m_pattern.size(); }
    // The offset of the first match at or after from; -1 when none.
    qsizetype indexIn(QByteArrayView text, qsizetype from) const;

private:
    bool matchesAt(const uchar *at) const;

    QByteArray m_pattern; // folded letters in lower case
    QByteArray m_fold;    // 0x20 where the pattern byte is a folded letter, else 0
    qsizetype m_probe1 = 0; // the pattern's rarest byte
    qsizetype m_probe2 = 0; // the next rarest (the same for a one-byte pattern)
};

// Counts well-formed UTF-8 from its start, a chunk at a time. chunk holds the
// text from offset base on; offsets only grow from call to call, and none
// falls between the CR and the LF of a CR LF. ascii and hasCR may be false
// only where the bytes counted have no byte above ASCII, or no CR.
class PositionCounter
{
public:
    void countTo(const uchar *chunk, qsizetype base, qsizetype offset, bool ascii, bool hasCR);
    // The editor position of the character that begins at offset.
    qint64 positionOf(const uchar *chunk, qsizetype base, qsizetype offset, bool ascii, bool hasCR)
    {
        countTo(chunk, base, offset, ascii, hasCR);
        return 1 + offset + m_adjust;
    }

private:
    qsizetype m_counted = 0; // bytes before this offset are counted
    qint64 m_adjust = 0;     // what they add to the position beyond their number
};

enum class StreamResult {
    Searched,
    // Not well-formed UTF-8 (or a NUL byte, or a byte beyond ASCII where only
    // ASCII will do): the caller searches the decoded text instead.
    NotUtf8,
    ReadError,
};

// Puts up to room bytes into `into`; the number put, 0 at the end, -1 on an error.
using ReadChunk = std::function<qsizetype(char *into, qsizetype room)>;

constexpr qsizetype defaultChunkSize = 64 * 1024;

// Searches the text that read gives, chunkSize bytes (at least 16) at a time,
// in buffer (grown when too small, else reused). A UTF-8 byte-order mark is
// not part of the text. With asciiOnly, any byte beyond ASCII gives NotUtf8.
// Matches do not overlap; positions receives the hits' editor positions.
StreamResult searchStream(const BytePattern &pattern, bool asciiOnly, const ReadChunk &read, qsizetype chunkSize,
                          QByteArray &buffer, QList<qint64> *positions);

} // namespace FindBytes
