#include "core/TextCodec.h"

#include "core/AsciiChars.h"
#include "core/BigBuffer.h"
#include "core/ByteScan.h"
#include "core/ContentHash.h"
#include "core/EncodingLabels.h"
#include "core/FileWrite.h"
#include "core/HtmlTokenizer.h"
#include "core/KeptBytes.h"
#include "core/ParallelFor.h"
#include "core/RegularFile.h"
#include "core/SingleByteCodec.h"
#include "core/Utf8Bytes.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace TextCodec
{

namespace
{

const QString kUtf8 = QStringLiteral("UTF-8");
const QString kUtf16LE = QStringLiteral("UTF-16LE");
const QString kUtf16BE = QStringLiteral("UTF-16BE");
const QString kWindows1252 = QStringLiteral("windows-1252");

// Byte for a character in Windows-1252, or -1.
int cp1252Byte(char16_t u)
{
    return SingleByteCodec::windows1252().byteFor(u);
}

// The one name of the codec a charset label or encoding name stands for: what
// decodes a file is what encodes it, so names from pages, servers and this
// program's own formats all go through here. A label the standard lists means
// the standard's encoding (every Latin-1 and ASCII label is windows-1252); a
// name only the converter knows means the converter's own name for it, or the
// standard's encoding where that name is a listed label ("latin-1" is
// ISO-8859-1 there, so windows-1252 here). Empty where no codec here reads the
// label, the standard's labels for no text among them: such a name is never
// handed to the converter, which matches names loosely ("l1\x82" as "l1").
QString canonicalCharset(const QString &label)
{
    bool listed = false;
    const QString standard = EncodingLabels::standardName(label, &listed);
    if (listed)
        return standard;
    const QString l = EncodingLabels::normalizedLabel(label);
    const bool ascii = std::all_of(l.begin(), l.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (l.isEmpty() || l.size() > 64 || !ascii)
        return QString();
    const QStringDecoder decoder(l.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString();
    // Some converters (Thai ones among them) have no name of their own: the label
    // serves, not an empty name that would save the text as UTF-8.
    const QString own = decoder.name() ? QString::fromLatin1(decoder.name()) : l;
    const QString viaConverter = EncodingLabels::standardName(own, &listed);
    return listed ? viaConverter : own;
}

bool isUtf16(const QString &name)
{
    return name == kUtf16LE || name == kUtf16BE;
}

// Feeds a text to the hash in parts as UTF-8, every line break as one LF, without a
// second copy of the text (documents can be large). A CR LF may be split between parts.
// UTF-8 is the form the editor holds, so its bytes are hashed as they are; a text in
// UTF-16 is converted in slices, a lone surrogate as the three bytes it would take
// if it were a character (bytes that valid UTF-8 never holds, so two different texts
// never feed the same bytes).
class DigestBuilder
{
public:
    // Bytes that are valid UTF-8.
    void addUtf8(QByteArrayView part)
    {
        const char *p = part.data();
        const char *end = p + part.size();
        if (m_afterCr && p < end && *p == '\n')
            ++p; // the LF of a CR LF: the CR already stood for the pair
        m_afterCr = false;
        while (p < end) {
            const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
            if (!cr) {
                feed(p, end - p);
                break;
            }
            feed(p, cr - p);
            feed("\n", 1);
            p = cr + 1;
            if (p == end)
                m_afterCr = true;
            else if (*p == '\n')
                ++p;
        }
    }

    void addText(QStringView text)
    {
        constexpr qsizetype Slice = 16 * 1024;
        char buffer[3 * Slice + 4];
        const char16_t *d = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            char *o = buffer;
            const qsizetype stop = std::min(n, i + Slice);
            while (i < stop) {
                const char16_t c = d[i++];
                if (c < 0x80) {
                    *o++ = char(c);
                } else if (c < 0x800) {
                    *o++ = char(0xC0 | (c >> 6));
                    *o++ = char(0x80 | (c & 0x3F));
                } else if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(d[i])) {
                    const char32_t u = QChar::surrogateToUcs4(c, d[i++]);
                    *o++ = char(0xF0 | (u >> 18));
                    *o++ = char(0x80 | ((u >> 12) & 0x3F));
                    *o++ = char(0x80 | ((u >> 6) & 0x3F));
                    *o++ = char(0x80 | (u & 0x3F));
                } else {
                    *o++ = char(0xE0 | (c >> 12));
                    *o++ = char(0x80 | ((c >> 6) & 0x3F));
                    *o++ = char(0x80 | (c & 0x3F));
                }
            }
            addUtf8(QByteArrayView(buffer, o - buffer));
        }
    }

    TextDigest result()
    {
        TextDigest digest;
        digest.units = m_units;
        digest.hash = m_hash.result();
        return digest;
    }

private:
    void feed(const char *p, qsizetype n)
    {
        if (n <= 0)
            return;
        m_hash.addData(QByteArrayView(p, n));
        const uchar *u = reinterpret_cast<const uchar *>(p);
        // A big page is counted in pieces on several threads.
        constexpr qsizetype Piece = qsizetype(1) << 20;
        if (n < 4 * Piece) {
            m_units += utf16Units(u, n);
            return;
        }
        const qsizetype pieces = (n + Piece - 1) / Piece;
        std::vector<qint64> units(static_cast<size_t>(pieces));
        ParallelFor::run(
            pieces, [&](qsizetype i) { units[size_t(i)] = utf16Units(u + i * Piece, std::min(Piece, n - i * Piece)); });
        for (const qint64 count : units)
            m_units += count;
    }

    // UTF-16 code units of UTF-8 bytes: one per byte that starts a character, and
    // one more for each four-byte character. Eight bytes at a time.
    static qint64 utf16Units(const uchar *p, qsizetype n)
    {
        qint64 units = 0;
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            const quint64 w = ByteScan::load(p + i);
            const quint64 top = w & ByteScan::HighBits;
            if (!top) {
                units += 8;
                continue;
            }
            const quint64 continuation = top & ~(w << 1);                      // 10xxxxxx
            const quint64 fourByteLead = top & (w << 1) & (w << 2) & (w << 3); // 1111xxxx
            units += 8 - ByteScan::countHighBits(continuation) + ByteScan::countHighBits(fourByteLead);
        }
        for (; i < n; ++i)
            units += ((p[i] & 0xC0) != 0x80) + (p[i] >= 0xF0);
        return units;
    }

    ContentHash m_hash;
    qint64 m_units = 0;
    bool m_afterCr = false;
};

bool isAscii(const QByteArray &bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = ByteScan::skipAsciiWords(p, 0, n); i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
    }
    return true;
}

QString decodeUtf16(const QByteArray &bytes, qsizetype from, bool littleEndian)
{
    const qsizetype units = (bytes.size() - from) / 2;
    QString text(units, Qt::Uninitialized);
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData()) + from;
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i)
        out[i] = littleEndian ? qFromLittleEndian<quint16>(p + 2 * i) : qFromBigEndian<quint16>(p + 2 * i);
    return text;
}

QByteArray encodeUtf16(const QString &text, bool littleEndian)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    uchar *p = reinterpret_cast<uchar *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (littleEndian)
            qToLittleEndian<quint16>(text.at(i).unicode(), p + 2 * i);
        else
            qToBigEndian<quint16>(text.at(i).unicode(), p + 2 * i);
    }
    return out;
}

// The bytes that mark a file as binary when read in a single-byte code page: NUL,
// and for a page taken as Windows-1252 without declaring it, the bytes that code page
// leaves undefined (text in it never has them).
const std::array<bool, 256> &binaryBytes(bool undefinedWindows1252)
{
    static const std::array<bool, 256> nul = [] {
        std::array<bool, 256> marks{};
        marks[0] = true;
        return marks;
    }();
    static const std::array<bool, 256> withUndefined = [] {
        std::array<bool, 256> marks = nul;
        marks[0x81] = marks[0x8D] = marks[0x8F] = marks[0x90] = marks[0x9D] = true;
        return marks;
    }();
    return undefinedWindows1252 ? withUndefined : nul;
}

// Bytes Windows-1252 leaves undefined; text in that code page never has them.
bool hasUndefinedWindows1252(const QByteArray &bytes)
{
    std::array<bool, 256> undefined = binaryBytes(true);
    undefined[0] = false;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        i = ByteScan::skipAsciiWords(p, i, n);
        const qsizetype stop = std::min(n, i + 8);
        for (; i < stop; ++i) {
            if (undefined[p[i]])
                return true;
        }
    }
    return false;
}

// One step of a walk through a text: a line break (CR LF, CR or LF) counts as
// one unit whatever its kind, so texts that differ only in line breaks walk alike.
struct Unit {
    qsizetype size = 1; // characters the unit takes
    bool lineBreak = false;
    QChar c;
    bool operator==(const Unit &o) const { return lineBreak == o.lineBreak && (lineBreak || c == o.c); }
};

Unit unitAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r'))
        return {i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? 2 : 1, true, c};
    return {1, c == QLatin1Char('\n'), c};
}

// The unit that ends at `end`, not reaching before `floor`.
Unit unitBefore(const QString &text, qsizetype end, qsizetype floor)
{
    const QChar c = text.at(end - 1);
    if (c == QLatin1Char('\n') && end - 2 >= floor && text.at(end - 2) == QLatin1Char('\r'))
        return {2, true, c};
    return {1, c == QLatin1Char('\r') || c == QLatin1Char('\n'), c};
}

// Where an edited text differs from the reference: the reference's characters
// [0, keptBefore) and [keptAfter, end) stand as they were, the edited part
// between them is `middle`, its line breaks all `lineBreak`. An editor that
// turns every line break into one kind then changes no byte outside what the
// user edited.
struct EditedSpan {
    qsizetype keptBefore = 0;
    qsizetype keptAfter = 0;
    QString middle;

    QString text(const QString &reference) const
    {
        QString out;
        out.reserve(reference.size() - (keptAfter - keptBefore) + middle.size());
        out.append(QStringView(reference).left(keptBefore));
        out.append(middle);
        out.append(QStringView(reference).mid(keptAfter));
        return out;
    }
};

EditedSpan editedSpan(const QString &reference, const QString &text, LineBreak lineBreak)
{
    qsizetype r = 0;
    qsizetype t = 0;
    while (r < reference.size() && t < text.size()) {
        const Unit a = unitAt(reference, r);
        const Unit b = unitAt(text, t);
        if (!(a == b))
            break;
        r += a.size;
        t += b.size;
    }
    qsizetype re = reference.size();
    qsizetype te = text.size();
    while (re > r && te > t) {
        const Unit a = unitBefore(reference, re, r);
        const Unit b = unitBefore(text, te, t);
        if (!(a == b))
            break;
        re -= a.size;
        te -= b.size;
    }
    // A lone CR kept on one side of the edited part and an LF on the other would
    // make one CR LF, and a line break would be lost: such a kept line break goes
    // to the edited part and takes its style.
    QString middle;
    for (;;) {
        middle = normalizeLineBreaks(text.mid(t, te - t), lineBreak);
        const QChar before = r > 0 ? reference.at(r - 1) : QChar();
        const QChar after = re < reference.size() ? reference.at(re) : QChar();
        const QChar first = middle.isEmpty() ? after : middle.front();
        const QChar last = middle.isEmpty() ? before : middle.back();
        if (before == QLatin1Char('\r') && first == QLatin1Char('\n')) {
            // The prefix's last unit is that lone CR, matched by one line break of the text.
            r -= 1;
            t -= unitBefore(text, t, 0).size;
        } else if (last == QLatin1Char('\r') && after == QLatin1Char('\n')) {
            re += 1;
            te += unitAt(text, te).size;
        } else {
            break;
        }
    }
    return {r, re, std::move(middle)};
}

bool isLoneSurrogate(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

// A lone surrogate in UTF-16 bytes is no character, and no editor holds one: it reads
// as U+FFFD, as broken UTF-8 does. True when there was one.
bool replaceLoneSurrogates(QString &text)
{
    bool found = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSurrogate() && isLoneSurrogate(text, i)) {
            text[i] = QChar::ReplacementCharacter;
            found = true;
        }
    }
    return found;
}

// The text bytes hold in a known format (the bytes themselves once read so).
QString decodeAs(const QByteArray &bytes, const TextFormat &format)
{
    const QString name = canonicalCharset(format.encoding);
    if (name == kUtf8)
        return decodeUtf8(QByteArrayView(bytes).sliced(format.bom && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0));
    if (isUtf16(name)) {
        const bool le = name == kUtf16LE;
        const bool hasBom = format.bom && bytes.startsWith(le ? "\xFF\xFE" : "\xFE\xFF");
        QString text = decodeUtf16(bytes, hasBom ? 2 : 0, le);
        replaceLoneSurrogates(text);
        return text;
    }
    if (name == kWindows1252)
        return decodeWindows1252(bytes);
    if (const auto table = SingleByteCodec::tableFor(name))
        return table->decode(bytes);
    QStringDecoder decoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    return decoder.isValid() ? decoder.decode(bytes) : decodeWindows1252(bytes);
}

// The style and the most frequent kind (a tie goes to LF, then CR LF) from counts.
LineBreakStyle lineBreakStyleOf(qsizetype lf, qsizetype crlf, qsizetype cr, LineBreak *dominant)
{
    if (dominant) {
        if (lf >= crlf && lf >= cr)
            *dominant = LineBreak::LF;
        else if (crlf >= cr)
            *dominant = LineBreak::CRLF;
        else
            *dominant = LineBreak::CR;
    }
    const int kinds = (lf > 0) + (crlf > 0) + (cr > 0);
    if (kinds == 0)
        return LineBreakStyle::None;
    if (kinds > 1)
        return LineBreakStyle::Mixed;
    if (lf)
        return LineBreakStyle::LF;
    if (crlf)
        return LineBreakStyle::CRLF;
    return LineBreakStyle::CR;
}

// The line breaks of ASCII-compatible bytes, as detectLineBreaks counts them in text.
LineBreakStyle detectLineBreaksIn(QByteArrayView bytes, LineBreak *dominant)
{
    // Every LF counted at word speed; the CRs, rare in most files, found one by one.
    qsizetype crlf = 0, cr = 0;
    if (bytes.isEmpty()) // an empty view may have no data pointer at all
        return lineBreakStyleOf(0, 0, 0, dominant);
    const char *d = bytes.data();
    const char *end = d + bytes.size();
    for (const char *p = d; (p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)))); ++p) {
        if (p + 1 < end && p[1] == '\n')
            ++crlf;
        else
            ++cr;
    }
    const qsizetype lf = ByteScan::count(bytes, '\n') - crlf;
    return lineBreakStyleOf(lf, crlf, cr, dominant);
}

// The on-disk snapshot of a file just read, from the digest of its text where that
// hash tells the bytes as well as a hash of the bytes would: the text's UTF-8 is the
// file's bytes themselves (UTF-8 without BOM) or their image through a table that
// reads no two bytes alike, and the file has no CR (the digest counts every line
// break as an LF, which only for a file of LFs leaves the bytes as they are).
std::optional<FileSnapshot> snapshotFromDigest(const QString &path, qsizetype size, const TextFile &file)
{
    const TextFormat &f = file.savedFormat();
    if (f.style != LineBreakStyle::LF && f.style != LineBreakStyle::None)
        return std::nullopt;
    const QString name = canonicalCharset(f.encoding);
    if (name == kUtf8 && !f.bom && file.isFaithful())
        return FileSnapshot::withHash(path, size, file.digest().hash);
    std::shared_ptr<const SingleByteCodec::Table> table;
    if (name == kWindows1252)
        table = std::shared_ptr<const SingleByteCodec::Table>(&SingleByteCodec::windows1252(),
                                                              [](const SingleByteCodec::Table *) {});
    else
        table = SingleByteCodec::tableFor(name);
    if (!table || !table->isInjective() || !table->lineBreaksAreAscii())
        return std::nullopt;
    return FileSnapshot::withHash(path, size, file.digest().hash, std::move(table));
}

// The whole file in a buffer of its size (readAll grows its buffer as it goes, to a
// good part more than a large file needs).
QByteArray readWhole(QFile &file)
{
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size <= 0)
        return file.readAll();
    QByteArray bytes = BigBuffer::uninitialized(size);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    if (got == size)
        bytes += file.readAll(); // a file that grew meanwhile
    return bytes;
}

// Up to `size` bytes from the file's position, fewer only at its end.
qsizetype readFull(QFile &file, char *data, qsizetype size)
{
    qsizetype got = 0;
    while (got < size) {
        const qint64 n = file.read(data + got, size - got);
        if (n <= 0)
            break;
        got += qsizetype(n);
    }
    return got;
}

} // namespace

QString decodeUtf8(QByteArrayView bytes)
{
    // Keep a U+FEFF at the start as a character: the BOM, if any, is already gone.
    // Stateless: a character cut off at the end reads as a U+FFFD for each of its
    // bytes, as broken bytes elsewhere do, instead of vanishing.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

TextDigest digestText(QStringView text)
{
    DigestBuilder builder;
    builder.addText(text);
    return builder.result();
}

namespace
{

TextDigest digestValidUtf8(QByteArrayView utf8)
{
    DigestBuilder builder;
    builder.addUtf8(utf8);
    return builder.result();
}

} // namespace

TextDigest digestUtf8(QByteArrayView utf8)
{
    if (isValidUtf8(utf8))
        return digestValidUtf8(utf8);
    DigestBuilder builder;
    // Broken sequences count as the replacement characters they read as (a U+FEFF
    // at the start is a character here, as in decodeUtf8).
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    constexpr qsizetype Slice = 1 << 20;
    QString buffer(decoder.requiredSpace(Slice), Qt::Uninitialized);
    for (qsizetype at = 0; at < utf8.size();) {
        qsizetype end = std::min(at + Slice, utf8.size());
        // A slice ends before the byte that begins the character at its end, so no
        // character is cut; when none of the last three bytes begins one, nothing
        // spans the end.
        const auto continues = [&utf8](qsizetype i) { return (uchar(utf8[i]) & 0xC0) == 0x80; };
        for (qsizetype c = end; end < utf8.size() && c > at && c >= end - 3; --c) {
            if (!continues(c)) {
                end = c;
                break;
            }
        }
        QChar *begin = buffer.data();
        const QChar *last = decoder.appendToBuffer(begin, utf8.sliced(at, end - at));
        builder.addText(QStringView(begin, last - begin));
        at = end;
    }
    return builder.result();
}

TextFormat newFileFormat()
{
    TextFormat format;
    format.encoding = kUtf8;
    format.bom = false;
    format.style = LineBreakStyle::None;
    format.lineBreak = LineBreak::LF;
    return format;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, eight bytes at a time.
        i = ByteScan::skipAsciiWords(p, i, n);
        if (i >= n)
            break;
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uchar c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool looksLikeUtf16(const QByteArray &bytes, bool *littleEndian)
{
    const qsizetype n = bytes.size();
    // Markup in UTF-16 has a NUL byte in most code units: none at all rules it out.
    if (n < 2 || n % 2 != 0 || !bytes.contains('\0'))
        return false;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype evenZero = 0;
    qsizetype oddZero = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZero += p[i] == 0;
        oddZero += p[i + 1] == 0;
    }
    const qsizetype units = n / 2;
    // At least a third of the code units ASCII-range, and the other byte of a
    // unit almost never NUL (some CJK characters have a NUL low byte).
    const bool le = oddZero * 3 >= units && evenZero * 10 <= oddZero;
    const bool be = evenZero * 3 >= units && oddZero * 10 <= evenZero;
    if (le == be)
        return false;
    const QString text = decodeUtf16(bytes, 0, le);
    bool markup = false; // a tag or white space, as any page has
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        markup = markup || u == u'<' || u == u' ' || u == u'\n' || u == u'\r' || u == u'\t';
        // NUL characters and control characters other than white space and
        // escape are not in a page; a lone surrogate is not UTF-16 at all.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\v' && u != u'\f' && u != u'\r' && u != 0x1B)
            return false;
        if (isLoneSurrogate(text, i))
            return false;
    }
    if (!markup)
        return false;
    if (littleEndian)
        *littleEndian = le;
    return true;
}

namespace
{

// Whether the tag may stand in a page's head without ending it.
bool holdsHead(const HtmlToken &tag)
{
    static const QStringList inHead = {QStringLiteral("meta"),  QStringLiteral("title"),  QStringLiteral("link"),
                                       QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("noscript"),
                                       QStringLiteral("base"),  QStringLiteral("object")};
    if (inHead.contains(tag.name))
        return true;
    return tag.type == HtmlToken::StartTag && (tag.name == QLatin1String("html") || tag.name == QLatin1String("head"));
}

} // namespace

QString declaredCharset(const QByteArray &bytes)
{
    // The declaration belongs in the head; look at the first 64 KiB, read
    // byte for byte so that any ASCII-compatible charset shows its markup.
    const QString head = QString::fromLatin1(bytes.left(64 * 1024));
    // White space in the content is ASCII white space, as browsers take it (no vertical tab).
    using Ascii::isSpace;
    // As browsers look for it: anywhere in the first 1024 bytes, and further on only
    // while the head goes on (an element of the body ends it; so does the body itself).
    constexpr qsizetype AlwaysLooked = 1024;
    bool inHead = true;
    HtmlTokenizer tokenizer(head);
    HtmlToken token;
    while (tokenizer.next(token)) {
        if (token.type != HtmlToken::StartTag && token.type != HtmlToken::EndTag)
            continue;
        if (token.type == HtmlToken::StartTag && token.name == QLatin1String("body"))
            break;
        inHead = inHead && holdsHead(token);
        if (!inHead && token.start >= AlwaysLooked)
            break;
        if (token.type != HtmlToken::StartTag || token.name != QLatin1String("meta"))
            continue;
        if (const HtmlAttribute *charset = token.attribute(QStringLiteral("charset"))) {
            const QString value = charset->value.trimmed().toLower();
            if (!value.isEmpty())
                return value;
        }
        const HtmlAttribute *equiv = token.attribute(QStringLiteral("http-equiv"));
        const HtmlAttribute *content = token.attribute(QStringLiteral("content"));
        if (!equiv || !content || equiv->value.trimmed().compare(QLatin1String("content-type"), Qt::CaseInsensitive))
            continue;
        const QString c = content->value;
        const qsizetype at = c.indexOf(QLatin1String("charset"), 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        qsizetype p = at + 7;
        while (p < c.size() && isSpace(c.at(p)))
            ++p;
        if (p >= c.size() || c.at(p) != QLatin1Char('='))
            continue;
        ++p;
        while (p < c.size() && isSpace(c.at(p)))
            ++p;
        QChar quote;
        if (p < c.size() && (c.at(p) == QLatin1Char('"') || c.at(p) == QLatin1Char('\'')))
            quote = c.at(p++);
        const qsizetype start = p;
        while (p < c.size() && c.at(p) != quote && c.at(p) != QLatin1Char(';') && !isSpace(c.at(p)))
            ++p;
        const QString value = c.mid(start, p - start).toLower();
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString encodingForLabel(const QString &label)
{
    return canonicalCharset(label);
}

bool decodeWith(const QByteArray &bytes, const QString &encoding, QString *text)
{
    const QString name = canonicalCharset(encoding);
    if (name == kUtf8) {
        if (!isValidUtf8(bytes))
            return false;
        *text = decodeUtf8(bytes);
        return true;
    }
    if (name == kWindows1252) {
        *text = decodeWindows1252(bytes);
        return true;
    }
    if (isUtf16(name) || name.startsWith(QLatin1String("utf-32"), Qt::CaseInsensitive))
        return false; // without a BOM such a declaration cannot be right for these bytes
    if (name.isEmpty())
        return false;
    if (const auto table = SingleByteCodec::tableFor(name)) {
        // Only a charset that gives the same bytes back is trusted with the file.
        if (!table->roundTrips(bytes))
            return false;
        *text = table->decode(bytes);
        return true;
    }
    QStringDecoder decoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    QStringEncoder encoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return false;
    // Only a charset that gives the same bytes back is trusted with the file.
    if (QByteArray(encoder.encode(decoded)) != bytes || encoder.hasError())
        return false;
    *text = decoded;
    return true;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    return SingleByteCodec::windows1252().decode(bytes);
}

QByteArray encodeWindows1252(const QString &text)
{
    const SingleByteCodec::Table &table = SingleByteCodec::windows1252();
    QByteArray out;
    if (table.encode(text, &out))
        return out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = table.byteFor(text.at(i).unicode());
        out[i] = b < 0 ? '?' : char(b);
    }
    return out;
}

LineBreakStyle detectLineBreaks(const QString &text, LineBreak *dominant)
{
    qsizetype lf = 0, crlf = 0, cr = 0;
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == QLatin1Char('\r')) {
            if (i + 1 < n && d[i + 1] == QLatin1Char('\n')) {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (d[i] == QLatin1Char('\n')) {
            ++lf;
        }
    }
    return lineBreakStyleOf(lf, crlf, cr, dominant);
}

QByteArray withLineFeeds(QByteArray bytes)
{
    if (!bytes.contains('\r'))
        return bytes;
    char *out = bytes.data();
    const char *in = bytes.constData();
    const char *end = in + bytes.size();
    for (; in < end; ++in) {
        if (*in == '\r') {
            *out++ = '\n';
            if (in + 1 < end && in[1] == '\n')
                ++in;
        } else {
            *out++ = *in;
        }
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString normalizeLineBreaks(const QString &text, LineBreak lineBreak)
{
    const QString eol = lineBreak == LineBreak::LF     ? QStringLiteral("\n")
                        : lineBreak == LineBreak::CRLF ? QStringLiteral("\r\n")
                                                       : QStringLiteral("\r");
    // A text whose line breaks are already all of the kind wanted (or that has none,
    // as a page on one line) is shared, not copied.
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    qsizetype first = 0;
    for (; first < n; ++first) {
        const QChar c = d[first];
        if (c == QLatin1Char('\n')) {
            if (lineBreak != LineBreak::LF)
                break;
        } else if (c == QLatin1Char('\r')) {
            const bool pair = first + 1 < n && d[first + 1] == QLatin1Char('\n');
            if (lineBreak != (pair ? LineBreak::CRLF : LineBreak::CR))
                break;
            first += pair ? 1 : 0;
        }
    }
    if (first == n)
        return text;
    // The breaks before `first` are kept as they are: they are already right.
    qsizetype lineStart = first;
    while (lineStart > 0 && d[lineStart - 1] != QLatin1Char('\n') && d[lineStart - 1] != QLatin1Char('\r'))
        --lineStart;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    out.append(QStringView(text).left(lineStart));
    qsizetype runStart = lineStart;
    for (qsizetype i = lineStart; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        out.append(QStringView(text).mid(runStart, i - runStart));
        out.append(eol);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        runStart = i + 1;
    }
    out.append(QStringView(text).mid(runStart));
    return out;
}

QByteArray encodeText(const QString &text, const QString &encoding, bool bom)
{
    const QString name = canonicalCharset(encoding);
    if (name == kUtf8)
        return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    if (name == kUtf16LE)
        return (bom ? QByteArray("\xFF\xFE") : QByteArray()) + encodeUtf16(text, true);
    if (name == kUtf16BE)
        return (bom ? QByteArray("\xFE\xFF") : QByteArray()) + encodeUtf16(text, false);
    if (name == kWindows1252)
        return encodeWindows1252(text);
    if (const auto table = SingleByteCodec::tableFor(name)) {
        QByteArray out;
        if (table->encode(text, &out))
            return out;
        // A character the table lacks: the converter decides what stands for it.
    }
    QStringEncoder encoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

QList<Unencodable> findUnencodable(const QString &text, const QString &encoding, int maxCount)
{
    QList<Unencodable> found;
    const QString name = canonicalCharset(encoding);
    auto add = [&](qsizetype i, char32_t ch) {
        found.append({i, ch});
        return found.size() >= maxCount;
    };
    if (name == kUtf8 || isUtf16(name)) {
        // A lone surrogate is no character: UTF-8 cannot hold one, and in a UTF-16 file it
        // is what the reader takes for bytes the encoding cannot read.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isLoneSurrogate(text, i) && add(i, text.at(i).unicode()))
                break;
        }
        return found;
    }
    if (name == kWindows1252) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (cp1252Byte(c.unicode()) >= 0)
                continue;
            char32_t ch = c.unicode();
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ch = QChar::surrogateToUcs4(c, text.at(i + 1));
            const bool full = add(i, ch);
            if (ch > 0xFFFF)
                ++i;
            if (full)
                break;
        }
        return found;
    }
    const auto table = SingleByteCodec::tableFor(name);
    QByteArray encoded;
    if (table && table->encode(text, &encoded))
        return found;
    QStringEncoder whole(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!whole.isValid())
        return found;
    (void)QByteArray(whole.encode(text));
    if (!whole.hasError())
        return found;
    // Find the culprits one character at a time, remembering each answer.
    QHash<char32_t, bool> known;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        qsizetype len = 1;
        char32_t ch = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(c, text.at(i + 1));
            len = 2;
        }
        if (table && len == 1 && table->byteFor(c.unicode()) >= 0)
            continue;
        auto it = known.find(ch);
        if (it == known.end()) {
            QStringEncoder one(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
            (void)QByteArray(one.encode(QStringView(text).mid(i, len)));
            it = known.insert(ch, !one.hasError());
        }
        if (!it.value() && add(i, ch))
            break;
        i += len - 1;
    }
    return found;
}

TextFile::TextFile() : m_format(newFileFormat()), m_referenceFormat(newFileFormat()) {}

TextFile TextFile::newFile()
{
    return TextFile();
}

QString textOfFile(const QByteArray &bytes)
{
    QString text;
    TextFile::fromBytes(bytes, &text);
    return text;
}

TextFile TextFile::fromBytes(const QByteArray &bytes, QString *text, QByteArray *utf8Lf)
{
    TextFile file;
    TextFormat &f = file.m_format;
    QString decoded;
    // A valid UTF-8 file, when the caller takes it as UTF-8: its bytes serve for
    // everything the decoded text would, so a large file is never held as UTF-16 here.
    bool fromUtf8 = false;
    qsizetype utf8From = 0;
    // A single-byte code page whose text goes to the caller as UTF-8 only (a declared
    // one is held by singleByteTable).
    const SingleByteCodec::Table *singleByte = nullptr;
    std::shared_ptr<const SingleByteCodec::Table> singleByteTable;
    bool undeclared1252 = false; // bytes that are not UTF-8 and declare no charset that fits
    bool littleEndian = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        f.encoding = kUtf8;
        f.bom = true;
        file.m_faithful = isValidUtf8(bytes.mid(3));
        if (utf8Lf && file.m_faithful) {
            fromUtf8 = true;
            utf8From = 3;
        } else {
            decoded = decodeUtf8(QByteArrayView(bytes).sliced(3));
        }
    } else if (bytes.startsWith("\xFF\xFE")) {
        f.encoding = kUtf16LE;
        f.bom = true;
        decoded = decodeUtf16(bytes, 2, true);
        file.m_faithful = !replaceLoneSurrogates(decoded) && bytes.size() % 2 == 0;
    } else if (bytes.startsWith("\xFE\xFF")) {
        f.encoding = kUtf16BE;
        f.bom = true;
        decoded = decodeUtf16(bytes, 2, false);
        file.m_faithful = !replaceLoneSurrogates(decoded) && bytes.size() % 2 == 0;
    } else if (looksLikeUtf16(bytes, &littleEndian)) {
        // Plain ASCII markup in UTF-16 is valid UTF-8 too, so this comes first.
        f.encoding = littleEndian ? kUtf16LE : kUtf16BE;
        f.bom = false;
        decoded = decodeUtf16(bytes, 0, littleEndian);
    } else if (isValidUtf8(bytes)) {
        f.encoding = kUtf8;
        if (isAscii(bytes)) {
            // Plain ASCII reads the same in every charset a page may declare;
            // the declared one is what later edits must be written in.
            const QString declared = declaredCharset(bytes);
            const QString name = declared.isEmpty() ? QString() : canonicalCharset(declared);
            if (name == kWindows1252) {
                // Windows-1252 keeps every ASCII byte as it is.
                f.encoding = kWindows1252;
            } else if (!name.isEmpty() && name != kUtf8) {
                QString same;
                if (decodeWith(bytes, name, &same) && same == decodeUtf8(bytes))
                    f.encoding = name;
            }
        }
        if (utf8Lf)
            fromUtf8 = true;
        else
            decoded = decodeUtf8(bytes);
    } else if (const QString declared = declaredCharset(bytes);
               Utf8Bytes::readsAsBrokenUtf8(Utf8Bytes::profileBytes(bytes), declared)) {
        // UTF-8 with a few broken bytes, as find in files reads it too, so
        // that its hits are where the editor shows them. (A byte-order mark was
        // dealt with above; the declaration is read once for both branches.)
        f.encoding = kUtf8;
        file.m_faithful = false;
        decoded = decodeUtf8(bytes);
    } else {
        const QString name = declared.isEmpty() ? QString() : canonicalCharset(declared);
        // A single-byte code page is decoded by its table below, straight into the
        // form asked for; other charsets through the converter here.
        bool declaredFits = false;
        const SingleByteCodec::Table *declaredTable = nullptr;
        if (name == kWindows1252) {
            declaredTable = &SingleByteCodec::windows1252();
            declaredFits = true;
        } else if (!name.isEmpty() && name != kUtf8 && (singleByteTable = SingleByteCodec::tableFor(name))) {
            // Only a charset that gives the same bytes back is trusted with the file.
            declaredTable = singleByteTable.get();
            declaredFits = declaredTable->roundTrips(bytes);
        } else if (!name.isEmpty() && name != kUtf8) {
            declaredFits = decodeWith(bytes, name, &decoded);
        }
        if (declaredFits) {
            f.encoding = name;
            singleByte = declaredTable;
        } else {
            f.encoding = kWindows1252;
            singleByte = &SingleByteCodec::windows1252();
            undeclared1252 = true;
        }
        if (singleByte && !(utf8Lf && singleByte->lineBreaksAreAscii())) {
            decoded = singleByte->decode(bytes);
            singleByte = nullptr;
            file.m_binary = undeclared1252 && hasUndefinedWindows1252(bytes);
        }
    }
    // NUL bytes belong to UTF-16; in any other encoding they mark a binary file (a
    // single-byte page decoded for the editor has them found by its decoding below).
    if (!singleByte && !f.encoding.startsWith(QLatin1String("UTF-16")) && bytes.contains('\0'))
        file.m_binary = true;
    if (singleByte) {
        // One pass over the bytes: line breaks are the bytes CR and LF in this code
        // page, so they are counted as the bytes are decoded, and so are binary bytes.
        SingleByteCodec::Table::LineFeedsScan scan;
        ContentHash hash;
        *utf8Lf = singleByte->decodeUtf8LineFeeds(bytes, &scan, &binaryBytes(undeclared1252), &hash);
        f.style = lineBreakStyleOf(scan.lf, scan.crlf, scan.cr, &f.lineBreak);
        file.m_binary = scan.marked;
        // The digest of text without CR is the hash of its UTF-8 as it stands; each
        // byte is one character of one UTF-16 unit, each CR LF one line feed.
        file.m_digest.units = bytes.size() - scan.crlf;
        file.m_digest.hash = hash.result();
        if (text)
            *text = singleByte->decode(bytes);
    } else if (fromUtf8) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(utf8From);
        // Line breaks are ASCII bytes in UTF-8: counted on the bytes as on the text.
        f.style = detectLineBreaksIn(body, &f.lineBreak);
        file.m_digest = digestValidUtf8(body);
        *utf8Lf = withLineFeeds(utf8From == 0 ? bytes : bytes.mid(utf8From));
        if (text)
            *text = decodeUtf8(body);
    } else {
        f.style = detectLineBreaks(decoded, &f.lineBreak);
        file.m_digest = digestText(decoded);
        if (utf8Lf)
            *utf8Lf = normalizeLineBreaks(decoded, LineBreak::LF).toUtf8();
        if (text)
            *text = std::move(decoded);
    }
    file.m_referenceFormat = f;
    file.m_bytes = bytes;
    file.m_hasReference = true;
    file.dropReproducibleBytes();
    return file;
}

bool TextFile::readWindows1252Slices(QFile &file, TextFile *out, QByteArray *utf8Lf)
{
    // Such a page's text gives its bytes back, so they need not be kept: read once in
    // slices through one buffer that stays in the cache, each slice counted, checked,
    // decoded and hashed while it is there, the file costs no memory of its own (the
    // kernel's copy of a whole file, and its first touch of fresh memory, each cost as
    // much as decoding it). A slice is counted and decoded from the same bytes in
    // memory, so a file another program changes meanwhile cannot overrun the text.
    constexpr qsizetype Slice = qsizetype(256) << 10;
    const qint64 fileSize = file.size();
    if (file.isSequential() || fileSize < BigBuffer::HugePageWorthy || file.pos() != 0)
        return false;
    QByteArray buffer(Slice, Qt::Uninitialized);
    qsizetype n = readFull(file, buffer.data(), Slice);
    if (n < Slice)
        return false;
    // The head decides as fromBytes would on the whole file: no byte-order mark, bytes
    // that are not UTF-8, and a declaration of Windows-1252 or of nothing that fits.
    // Bytes that are not UTF-8 up to where a character starts keep the whole file
    // from being UTF-8.
    const QByteArray head = QByteArray::fromRawData(buffer.constData(), n);
    if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    qsizetype boundary = n - 1;
    while (boundary > n - 4 && (uchar(head.at(boundary)) & 0xC0) == 0x80)
        --boundary;
    if ((uchar(head.at(boundary)) & 0xC0) == 0x80 || isValidUtf8(QByteArrayView(head).first(boundary)))
        return false;
    const QString declared = declaredCharset(head);
    const QString name = declared.isEmpty() ? QString() : canonicalCharset(declared);
    const bool undeclared = name != kWindows1252;
    if (undeclared && !name.isEmpty() && name != kUtf8)
        return false;
    // NUL bytes (which UTF-16 would have) and, undeclared, Windows-1252's undefined
    // bytes mark a binary file; that and any CR leave the file to be read whole, as
    // does a file that, undeclared, turns out to be UTF-8 with broken bytes.
    const SingleByteCodec::Table &table = SingleByteCodec::windows1252();
    const std::array<bool, 256> *marks = &binaryBytes(undeclared);
    SingleByteCodec::Table::LineFeedsScan scan;
    Utf8Bytes::PieceProfile utf8; // the whole file decides whether it is UTF-8 with broken bytes
    ContentHash hash;
    // Room for a page with a few characters beyond ASCII; more is made as needed (the
    // untouched end of the room costs no memory).
    QByteArray text = BigBuffer::uninitialized(qsizetype(fileSize + fileSize / 8));
    qsizetype textSize = 0;
    qint64 bytesRead = 0;
    while (n > 0) {
        bytesRead += n;
        if (bytesRead > fileSize)
            return false; // the file grew meanwhile
        const QByteArrayView piece(buffer.constData(), n);
        const qsizetype size = table.pieceUtf8LineFeedsSize(piece, &scan, marks);
        if (scan.cr || scan.crlf || scan.marked)
            return false;
        if (undeclared)
            utf8.add(piece);
        if (size > text.size() - textSize) {
            text.resize(std::max(textSize + size, text.size() * 2));
            BigBuffer::adviseHugePages(text.data(), text.size());
        }
        char *o = text.data() + textSize;
        table.decodePieceUtf8LineFeeds(piece, o, size);
        hash.addData(QByteArrayView(o, size));
        textSize += size;
        n = readFull(file, buffer.data(), Slice);
    }
    if (bytesRead != fileSize || (undeclared && Utf8Bytes::readsAsBrokenUtf8(utf8.result(), QString())))
        return false;
    text.resize(textSize);

    TextFormat &f = out->m_format;
    f.encoding = kWindows1252;
    f.bom = false;
    f.style = lineBreakStyleOf(scan.lf, 0, 0, &f.lineBreak);
    // Each byte is one character of one UTF-16 unit.
    out->m_digest.units = fileSize;
    out->m_digest.hash = hash.result();
    out->m_referenceFormat = f;
    out->m_hasReference = true;
    out->dropReproducibleBytes();
    Q_ASSERT(!out->m_keepsBytes);
    *utf8Lf = std::move(text);
    return true;
}

void TextFile::dropReproducibleBytes()
{
    // Encoding the text with line feeds gives these very bytes back when each
    // step is exact: every byte read as a character of its own code page, or
    // valid UTF-8 or UTF-16, and no line break but LF.
    const QString name = canonicalCharset(m_referenceFormat.encoding);
    const bool exactCodec = name == kUtf8 || name == kWindows1252 || isUtf16(name);
    const bool lineFeeds =
        m_referenceFormat.style == LineBreakStyle::LF || m_referenceFormat.style == LineBreakStyle::None;
    if (m_hasReference && m_faithful && exactCodec && lineFeeds && m_referenceFormat.lineBreak == LineBreak::LF) {
        m_bytes = QByteArray();
        m_keepsBytes = false;
    } else {
        m_keepsBytes = true;
    }
}

void TextFile::setFormat(const TextFormat &format)
{
    if (format.encoding != m_format.encoding || format.bom != m_format.bom || format.lineBreak != m_format.lineBreak)
        m_hasReference = false;
    m_format = format;
}

bool TextFile::isUnchanged(const QString &text) const
{
    return m_hasReference && digestText(text) == m_digest;
}

bool TextFile::isUnchanged(const TextDigest &digest) const
{
    return m_hasReference && digest == m_digest;
}

TextDigest TextFile::digest() const
{
    return m_hasReference ? m_digest : TextDigest();
}

QString TextFile::referenceText() const
{
    return decodeAs(m_bytes, m_referenceFormat);
}

namespace
{

// The form in which bytes the encoding could not read are found, for the encodings that have any.
std::optional<KeptBytes::Form> unreadForm(const TextFormat &format)
{
    const QString name = canonicalCharset(format.encoding);
    if (name == kUtf8)
        return KeptBytes::Form::Utf8;
    if (name == kUtf16LE)
        return KeptBytes::Form::Utf16LE;
    if (name == kUtf16BE)
        return KeptBytes::Form::Utf16BE;
    return std::nullopt;
}

qsizetype bomSize(const QByteArray &bytes, const TextFormat &format)
{
    if (!format.bom)
        return 0;
    const QString name = canonicalCharset(format.encoding);
    if (name == kUtf8)
        return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (name == kUtf16LE)
        return bytes.startsWith("\xFF\xFE") ? 2 : 0;
    if (name == kUtf16BE)
        return bytes.startsWith("\xFE\xFF") ? 2 : 0;
    return 0;
}

// The bytes, in their format, that the encoding could not read; none when it read them all.
KeptBytes::UnreadBytes unreadBytesOf(const QByteArray &bytes, const TextFormat &format)
{
    const std::optional<KeptBytes::Form> form = unreadForm(format);
    if (!form)
        return {};
    const QByteArrayView body = QByteArrayView(bytes).sliced(bomSize(bytes, format));
    return KeptBytes::findUnread(body, *form, decodeAs(bytes, format).size()).value_or(KeptBytes::UnreadBytes());
}

// True when the encoding reads every byte (the BOM aside).
bool readsWhole(const QByteArray &bytes, const TextFormat &format)
{
    const std::optional<KeptBytes::Form> form = unreadForm(format);
    if (!form)
        return true;
    const QByteArrayView body = QByteArrayView(bytes).sliced(bomSize(bytes, format));
    if (*form == KeptBytes::Form::Utf8)
        return isValidUtf8(body);
    const std::optional<KeptBytes::UnreadBytes> unread = KeptBytes::findUnread(body, *form, body.size() / 2);
    return unread && unread->units.isEmpty() && unread->trailing == 0;
}

qsizetype byteCount(const KeptBytes::UnreadBytes &unread)
{
    qsizetype count = unread.trailing;
    for (const KeptBytes::Unread &u : unread.units)
        count += u.size;
    return count;
}

} // namespace

QByteArray TextFile::encode(const QString &text, qsizetype *lostBytes) const
{
    if (lostBytes)
        *lostBytes = 0;
    if (isUnchanged(text)) {
        if (m_keepsBytes)
            return m_bytes;
        return encodeText(normalizeLineBreaks(text, LineBreak::LF), m_referenceFormat.encoding, m_referenceFormat.bom);
    }
    // A line-break style chosen anew applies to the whole text; so does LF, where
    // the reference had nothing else.
    if (m_format.lineBreak != m_referenceFormat.lineBreak || !m_keepsBytes || m_bytes.isEmpty()) {
        if (lostBytes && !m_faithful)
            *lostBytes = std::max<qsizetype>(1, byteCount(unreadBytesOf(m_bytes, m_referenceFormat)));
        return encodeText(normalizeLineBreaks(text, m_format.lineBreak), m_format.encoding, m_format.bom);
    }
    const QString reference = referenceText();
    const EditedSpan span = editedSpan(reference, text, m_format.lineBreak);
    const QString edited = span.text(reference);
    const QByteArray encoded = encodeText(edited, m_format.encoding, m_format.bom);
    if (m_faithful)
        return encoded;

    // Bytes the encoding could not read are written back as they were where the edits
    // left the text around them be; only those an edit covers become U+FFFD.
    const std::optional<KeptBytes::Form> form = unreadForm(m_referenceFormat);
    const bool sameForm = m_format.encoding == m_referenceFormat.encoding && m_format.bom == m_referenceFormat.bom;
    const qsizetype bom = bomSize(m_bytes, m_referenceFormat);
    const std::optional<KeptBytes::UnreadBytes> unread =
        form && sameForm ? KeptBytes::findUnread(QByteArrayView(m_bytes).sliced(bom), *form, reference.size())
                         : std::nullopt;
    if (!unread) {
        if (lostBytes)
            *lostBytes = std::max<qsizetype>(1, reference.count(QChar::ReplacementCharacter));
        return encoded;
    }
    QList<qsizetype> inside;
    for (const KeptBytes::Unread &u : unread->units)
        if (u.unit >= span.keptBefore && u.unit < span.keptAfter)
            inside.append(u.unit - span.keptBefore);
    const QList<qsizetype> moved = KeptBytes::keptPositions(
        QStringView(reference).sliced(span.keptBefore, span.keptAfter - span.keptBefore), span.middle, inside);

    QByteArray out;
    out.reserve(encoded.size());
    qsizetype from = 0; // in the edited text
    qsizetype lost = 0;
    qsizetype next = 0; // in moved
    for (const KeptBytes::Unread &u : unread->units) {
        qsizetype at = -1;
        if (u.unit < span.keptBefore)
            at = u.unit;
        else if (u.unit >= span.keptAfter)
            at = span.keptBefore + span.middle.size() + (u.unit - span.keptAfter);
        else if (const qsizetype kept = moved.at(next++); kept >= 0)
            at = span.keptBefore + kept;
        if (at < from || at >= edited.size() || edited.at(at) != QChar::ReplacementCharacter) {
            lost += u.size;
            continue;
        }
        out += encodeText(edited.mid(from, at - from), m_format.encoding, m_format.bom && from == 0);
        out += QByteArrayView(m_bytes).sliced(bom + u.byte, u.size);
        from = at + 1;
    }
    out += encodeText(edited.mid(from), m_format.encoding, m_format.bom && from == 0);
    out += QByteArrayView(m_bytes).last(unread->trailing);
    // Kept bytes that now meet may read as something else together: then none is kept.
    if (decodeAs(out, m_format) != edited) {
        if (lostBytes)
            *lostBytes = std::max<qsizetype>(1, byteCount(*unread));
        return encoded;
    }
    if (lostBytes)
        *lostBytes = lost;
    return out;
}

QList<Unencodable> TextFile::unencodable(const QString &text, int maxCount) const
{
    // An unchanged text goes back as its own bytes, so nothing can be lost.
    if (isUnchanged(text))
        return {};
    return findUnencodable(text, m_format.encoding, maxCount);
}

void TextFile::markSaved(const QByteArray &bytes, const QString &text)
{
    const bool rewritten = !m_hasReference || (m_keepsBytes ? bytes != m_bytes : !isUnchanged(text));
    m_bytes = bytes;
    m_referenceFormat = m_format;
    if (rewritten) {
        // Line breaks are ASCII bytes in these encodings: no need to decode the file.
        const QString name = canonicalCharset(m_format.encoding);
        const qsizetype bom = m_format.bom && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        m_format.style = name == kUtf8 || name == kWindows1252
                             ? detectLineBreaksIn(QByteArrayView(bytes).sliced(bom), nullptr)
                             : detectLineBreaks(referenceText());
    }
    m_referenceFormat.style = m_format.style;
    m_digest = digestText(text);
    m_hasReference = true;
    // The original bytes written again unchanged still hold whatever could not be
    // decoded, and so may bytes an edited save kept.
    if (rewritten && !m_faithful)
        m_faithful = readsWhole(bytes, m_format);
    dropReproducibleBytes();
}

ReadResult readFile(const QString &path, ReadForm form)
{
    ReadResult result;
    QFile file;
    if (!OpenRegularFile(file, path, &result.error))
        return result;
    if (form == ReadForm::Utf8LineFeeds) {
        if (TextFile::readWindows1252Slices(file, &result.file, &result.utf8Lf)) {
            // Such a page's text tells its bytes: its digest serves as the snapshot's hash.
            const auto reused = snapshotFromDigest(path, file.size(), result.file);
            Q_ASSERT(reused);
            if (reused)
                result.snapshot = *reused;
            result.ok = true;
            return result;
        }
        if (file.error() != QFileDevice::NoError || !file.seek(0)) {
            result.error = file.errorString();
            return result;
        }
    }
    QByteArray bytes = readWhole(file);
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    {
        // A file without CR in UTF-8 or a single-byte code page usually has its snapshot
        // hashed as the digest of its text (see snapshotFromDigest). Any other big file
        // is hashed on a thread of its own while the bytes are decoded (neither changes
        // them), where there is another processor to run it.
        bool hashed = false;
        std::thread snapshot;
        const auto join = qScopeGuard([&snapshot] {
            if (snapshot.joinable())
                snapshot.join();
        });
        if (bytes.size() >= BigBuffer::HugePageWorthy && ParallelFor::maxThreads() > 1 && bytes.contains('\r')) {
            snapshot = std::thread([&] { result.snapshot = FileSnapshot::of(path, bytes); });
            hashed = true;
        }
        if (form == ReadForm::Utf8LineFeeds)
            result.file = TextFile::fromBytes(bytes, nullptr, &result.utf8Lf);
        else
            result.file = TextFile::fromBytes(bytes, &result.text);
        if (!hashed) {
            if (const auto reused = snapshotFromDigest(path, bytes.size(), result.file))
                result.snapshot = *reused;
            else
                result.snapshot = FileSnapshot::of(path, bytes);
        }
    }
    result.ok = true;
    return result;
}

bool saveFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    return FileWrite::replaceFile(path, bytes, error);
}

} // namespace TextCodec
