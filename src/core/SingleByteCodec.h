#pragma once
// Single-byte code pages (Windows-1250 to 1258, the ISO-8859 family, KOI8, the
// old Mac and DOS pages) by table lookup. A byte is always one UTF-16 unit, so
// a text decodes into a buffer of its final size in one pass, and encodes the
// same way, instead of going through a converter call per block.
//
// The tables are read once from the converter Qt is built with (Windows-1252
// is the program's own), so every byte reads as the converter
// reads it and every character is written as the converter writes it.
// Characters a table does not hold are left to the converter.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class ContentHash;

namespace SingleByteCodec
{

class Table
{
public:
    // A table from the character of each byte. `defined` is false where the code
    // page has no character for a byte (it then reads as `characters`' entry,
    // usually U+FFFD, and a text with such a byte is not in this encoding).
    Table(const std::array<char16_t, 256> &characters, const std::array<bool, 256> &defined);

    char16_t character(uchar byte) const { return m_characters[byte]; }
    bool isDefined(uchar byte) const { return m_defined[byte]; }
    // The byte a character is written as, or -1 when the table has none for it.
    int byteFor(char16_t c) const
    {
        const quint8 page = m_pageOf[c >> 8];
        return page ? m_pages[page - 1][c & 0xFF] : -1;
    }
    // Records that a character is written as a byte.
    void setByte(char16_t c, uchar byte);

    QString decode(QByteArrayView bytes) const;

    // What decodeUtf8LineFeeds finds in the bytes on its way, so that a caller
    // need not read them again: the line breaks of each kind, and whether any
    // byte the caller marked occurs.
    struct LineFeedsScan {
        qsizetype lf = 0;   // LF not after a CR
        qsizetype crlf = 0; // CR LF pairs
        qsizetype cr = 0;   // CR not before an LF
        bool marked = false;
    };
    // The text as UTF-8 with every line break (CR LF, CR, LF) a line feed, the form
    // a source editor holds, in one pass into a buffer of its final size and without
    // a UTF-16 copy. Only for tables where lineBreaksAreAscii(). With scan, the line
    // breaks are counted, and `marked` tells whether a byte b with marks[b] occurs.
    // With hash, the text is also added to it (on one thread, piece by piece while
    // each is still in the cache).
    QByteArray decodeUtf8LineFeeds(QByteArrayView bytes, LineFeedsScan *scan = nullptr,
                                   const std::array<bool, 256> *marks = nullptr, ContentHash *hash = nullptr) const;
    // The same for a text read in pieces, one piece at a time: its size in that form
    // (adding its line breaks and marked bytes to scan), and the piece written into
    // the `size` bytes at out. Only a text without CR may be cut anywhere (a CR LF
    // split between two pieces would be two line breaks).
    qsizetype pieceUtf8LineFeedsSize(QByteArrayView piece, LineFeedsScan *scan,
                                     const std::array<bool, 256> *marks = nullptr) const;
    void decodePieceUtf8LineFeeds(QByteArrayView piece, char *out, qsizetype size) const;
    // True when no two bytes read as the same character: the text of any bytes then
    // tells the bytes themselves.
    bool isInjective() const { return m_injective; }
    // Each byte's character in UTF-8, line breaks as they are.
    QByteArray toUtf8(QByteArrayView bytes) const;
    // True when bytes CR and LF are the only ones that read as CR and LF, so line
    // breaks can be found and counted in the bytes themselves.
    bool lineBreaksAreAscii() const { return m_asciiLineBreaks; }
    // Decodes into a buffer of bytes.size() units the caller holds.
    void decodeInto(QByteArrayView bytes, char16_t *out) const;
    // True when every byte is defined and its character is written back as the
    // same byte, so the text decoded is a faithful stand-in for the bytes.
    bool roundTrips(QByteArrayView bytes) const;
    // Encodes the text when the table holds every character of it; false (and
    // `out` left as it was) at the first character it does not hold.
    bool encode(QStringView text, QByteArray *out) const;

private:
    // The slice [from, to) of the bytes in the editor's form: its size (counting its
    // line breaks and marked bytes into scan), and the slice written to [out, outEnd).
    qsizetype utf8LineFeedsSize(QByteArrayView bytes, qsizetype from, qsizetype to, LineFeedsScan &scan,
                                const std::array<bool, 256> *marks) const;
    void decodeUtf8LineFeedsInto(const uchar *in, qsizetype from, qsizetype to, char *out, char *outEnd) const;

    std::array<char16_t, 256> m_characters{};
    std::array<bool, 256> m_defined{};
    // Each byte's character in UTF-8 (at most three bytes: no table holds a
    // surrogate), padded to four so that it is copied as one word.
    std::array<std::array<char, 4>, 256> m_utf8{};
    std::array<quint8, 256> m_utf8Size{};
    bool m_asciiIdentity = false; // bytes below 0x80 read as themselves
    bool m_asciiLineBreaks = false;
    bool m_injective = false;
    // Character to byte in pages of 256 characters: m_pageOf holds 1 + the page's
    // index in m_pages, 0 where no character of that page has a byte.
    std::array<quint8, 256> m_pageOf{};
    std::vector<std::array<qint16, 256>> m_pages;
};

// Windows-1252, the program's fallback for bytes that are not UTF-8. The five
// bytes the code page leaves undefined read as the C1 controls of the same
// number, so every byte decodes and encodes back to itself.
const Table &windows1252();

// The single-byte encodings served by tables, by the labels pages use for them.
// Windows-1252 is not among them: it has its own table above.
QStringList offeredEncodings();

// The table for an encoding name or label; null when the encoding is not one of
// the offered single-byte encodings, or the converter does not know it here.
std::shared_ptr<const Table> tableFor(const QString &encoding);

} // namespace SingleByteCodec
