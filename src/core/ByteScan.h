#pragma once
// Scanning large byte buffers eight bytes at a time (plain 64-bit words, no
// instruction set beyond the baseline): runs of ASCII, and how often a byte occurs.

#include <QByteArrayView>

#include <cstring>

namespace ByteScan
{

constexpr quint64 HighBits = 0x8080808080808080ULL;
constexpr quint64 LowBits = 0x0101010101010101ULL;

inline quint64 load(const uchar *p)
{
    quint64 word;
    std::memcpy(&word, p, 8);
    return word;
}

// The high bit of each byte of the word that equals `byte`, and no other bit.
inline quint64 bytesEqual(quint64 word, uchar byte)
{
    const quint64 x = word ^ (LowBits * byte);
    return ~(((x & ~HighBits) + ~HighBits) | x) & HighBits;
}

// How many bytes have their high bit set, for a word with only high bits set.
inline int countHighBits(quint64 highBits)
{
    return int(((highBits >> 7) * LowBits) >> 56);
}

// From index i on, past every whole eight-byte word of plain ASCII: where the first
// word holding a byte of 0x80 or above starts, or the last few bytes of [0, n) do.
inline qsizetype skipAsciiWords(const uchar *p, qsizetype i, qsizetype n)
{
    while (i + 8 <= n && !(load(p + i) & HighBits))
        i += 8;
    return i;
}

// The number of bytes of the view equal to `byte`.
inline qsizetype count(QByteArrayView bytes, uchar byte)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype found = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        found += countHighBits(bytesEqual(load(p + i), byte));
    for (; i < n; ++i)
        found += p[i] == byte;
    return found;
}

} // namespace ByteScan
