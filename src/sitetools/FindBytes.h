#pragma once
// The byte side of find in files: a file in well-formed UTF-8 is searched in
// its bytes as it is read, a chunk at a time, and only the hits are turned
// into editor positions. No file is held whole or decoded into UTF-16 just to
// be searched, so a search touches little memory besides the files' own.
//
// Utf8Scanner tells what bytes hold: NUL bytes, carriage returns, bytes above
// ASCII, and whether they are well-formed UTF-8 (the same judgement as
// QByteArrayView::isValidUtf8), counting multi-byte sequences and the bytes
// that begin none. BytePattern finds a byte string, exactly or with the
// pattern's ASCII letters matching either case. PositionCounter turns byte
// offsets into the editor's 1-based positions: UTF-16 code units, every line
// break (CR LF, CR or LF) counted as two. searchStream puts them together.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>

namespace FindBytes
{

struct Profile {
    bool hasNul = false;
    bool hasCR = false;
    bool ascii = true;         // no byte of 0x80 or above
    bool validUtf8 = true;     // well-formed UTF-8 throughout
    qsizetype multiByte = 0;   // well-formed sequences of two to four bytes
    qsizetype brokenBytes = 0; // bytes of 0x80 or above that begin no well-formed sequence
};

class Utf8Scanner
{
public:
    // Scans the sequences that begin in [from, to) of p; a sequence may read
    // on up to available. Returns the index where the next one begins (to,
    // or past it where the last sequence goes on beyond to).
    qsizetype scan(const uchar *p, qsizetype from, qsizetype to, qsizetype available);
    const Profile &profile() const { return m_profile; }

private:
    Profile m_profile;
};

Profile profileBytes(QByteArrayView bytes);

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
