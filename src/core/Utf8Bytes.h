#pragma once
// What bytes hold as UTF-8, and the one decision every reader of a file
// shares (the editor opening it, find and replace in files): whether bytes
// that are not well-formed UTF-8 are UTF-8 text all the same, with a few
// broken bytes, or text in a single-byte code page.
//
// Scanner tells what bytes hold: NUL bytes, carriage returns, bytes above
// ASCII, and whether they are well-formed UTF-8 (the same judgement as
// QByteArrayView::isValidUtf8), counting multi-byte sequences and the bytes
// that begin none.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Utf8Bytes
{

struct Profile {
    bool hasNul = false;
    bool hasCR = false;
    bool ascii = true;         // no byte of 0x80 or above
    bool validUtf8 = true;     // well-formed UTF-8 throughout
    qsizetype multiByte = 0;   // well-formed sequences of two to four bytes
    qsizetype brokenBytes = 0; // bytes of 0x80 or above that begin no well-formed sequence
};

class Scanner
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

// Length of the well-formed UTF-8 sequence that begins with the byte at p
// (0x80 or above), reading no more than left bytes; 0 when it begins none: no
// overlong forms, no surrogates, nothing above U+10FFFF. Every byte that begins
// none reads as one U+FFFD.
int sequenceLength(const uchar *p, qsizetype left);

// The profile of bytes that come piece by piece (a file read in slices
// through one buffer): the same counts as profileBytes of the whole, a
// sequence cut between two pieces included.
class PieceProfile
{
public:
    void add(QByteArrayView piece);
    // After the last piece.
    Profile result() const;

private:
    Scanner m_scanner;
    QByteArray m_carry; // the last piece's bytes from where a sequence could run on into the next
};

// Bytes that are not valid UTF-8 are yet UTF-8 text with some broken bytes (a
// page cut in the middle of a character, or pasted together) when they have
// no byte-order mark and no NUL byte, their page declares UTF-8 or no charset,
// and they hold at least as many well-formed multi-byte characters as broken
// bytes. Read as a single-byte code page, every character of such a page
// beyond ASCII would turn into two or three others; a page whose bytes beyond
// ASCII are mostly single ones is in a code page, whatever it declares.
// Decided from the profile of the whole bytes (without a byte-order mark) and
// the charset their page declares, as TextCodec::declaredCharset gives it.
bool readsAsBrokenUtf8(const Profile &profile, const QString &declaredCharset);

} // namespace Utf8Bytes
