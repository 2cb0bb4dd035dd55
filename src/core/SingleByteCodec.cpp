#include "core/SingleByteCodec.h"

#include "core/BigBuffer.h"
#include "core/ByteScan.h"
#include "core/ContentHash.h"
#include "core/ParallelFor.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SingleByteCodec
{

namespace
{

// The single-byte encodings pages declare, by the labels browsers know them by.
// (ISO-8859-1 and ASCII are read as Windows-1252, which TextCodec does itself.)
const char *const kOffered[] = {
    "ibm866",       "iso-8859-2",   "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",   "iso-8859-7",
    "iso-8859-8",   "iso-8859-10",  "iso-8859-11",  "iso-8859-13",  "iso-8859-14",  "iso-8859-15",  "iso-8859-16",
    "koi8-r",       "koi8-u",       "macintosh",    "tis-620",      "windows-874",  "windows-1250", "windows-1251",
    "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic",
};

// One key per converter, whichever alias names it ("latin2" and "iso-8859-2" meet).
QByteArray converterKey(const QString &label)
{
    const QByteArray name = label.trimmed().toLower().toLatin1();
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return {};
    // Some converters have no name of their own here; their label serves.
    return decoder.name() ? QByteArray(decoder.name()) : name;
}

// The converter's reading of each byte alone and its writing of each character
// read so; null when the encoding turns out not to be one byte per character.
std::shared_ptr<Table> tableFromConverter(const QByteArray &name)
{
    if (!QStringDecoder(name.constData()).isValid() || !QStringEncoder(name.constData()).isValid())
        return nullptr;
    // A fresh converter for each byte and character: an error flag, once set, stays.
    std::array<char16_t, 256> characters{};
    std::array<bool, 256> defined{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        const QString read = decoder.decode(QByteArrayView(&byte, 1));
        if (read.size() != 1 || read.at(0).isSurrogate())
            return nullptr;
        characters[b] = read.at(0).unicode();
        defined[b] = !decoder.hasError();
    }
    auto table = std::make_shared<Table>(characters, defined);
    for (int b = 0; b < 256; ++b) {
        if (!defined[b])
            continue;
        QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
        const QByteArray written = encoder.encode(QStringView(&characters[b], 1));
        if (!encoder.hasError() && written.size() == 1)
            table->setByte(characters[b], uchar(written.at(0)));
    }
    return table;
}

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves
// undefined map to the C1 control of the same number, so every byte
// decodes and encodes back to itself.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Registry {
    QMutex mutex;
    bool ready = false;
    QSet<QByteArray> offered;                               // converter keys of kOffered
    QHash<QString, QByteArray> keys;                        // label -> converter key
    QHash<QByteArray, std::shared_ptr<const Table>> tables; // null: not single-byte after all
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

Table::Table(const std::array<char16_t, 256> &characters, const std::array<bool, 256> &defined)
    : m_characters(characters), m_defined(defined)
{
    m_asciiIdentity = true;
    m_asciiLineBreaks = true;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = characters[size_t(b)];
        std::array<char, 4> &seq = m_utf8[size_t(b)];
        if (c < 0x80) {
            seq[0] = char(c);
            m_utf8Size[size_t(b)] = 1;
        } else if (c < 0x800) {
            seq[0] = char(0xC0 | (c >> 6));
            seq[1] = char(0x80 | (c & 0x3F));
            m_utf8Size[size_t(b)] = 2;
        } else {
            seq[0] = char(0xE0 | (c >> 12));
            seq[1] = char(0x80 | ((c >> 6) & 0x3F));
            seq[2] = char(0x80 | (c & 0x3F));
            m_utf8Size[size_t(b)] = 3;
        }
        if (b < 0x80 && c != char16_t(b))
            m_asciiIdentity = false;
        if ((c == u'\r' || c == u'\n') != (b == '\r' || b == '\n') || ((b == '\r' || b == '\n') && c != char16_t(b)))
            m_asciiLineBreaks = false;
    }
    std::array<char16_t, 256> sorted = characters;
    std::sort(sorted.begin(), sorted.end());
    m_injective = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

void Table::setByte(char16_t c, uchar byte)
{
    quint8 &page = m_pageOf[c >> 8];
    if (!page) {
        m_pages.emplace_back();
        m_pages.back().fill(-1);
        page = quint8(m_pages.size());
    }
    m_pages[page - 1][c & 0xFF] = byte;
}

QString Table::decode(QByteArrayView bytes) const
{
    QString text(bytes.size(), Qt::Uninitialized);
    BigBuffer::adviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    decodeInto(bytes, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

namespace
{

// Where a slice [from, to) of the bytes starts decoding: after the LF of a CR LF that
// the slice before ends with (that CR stands for the pair).
qsizetype sliceStart(const uchar *in, qsizetype from)
{
    return from > 0 && in[from - 1] == '\r' && in[from] == '\n' ? from + 1 : from;
}

} // namespace

#if defined(__SSE2__)
namespace
{

// The sum of the sixteen byte counters of a vector.
qsizetype sumBytes(__m128i counters)
{
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return qsizetype(_mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

} // namespace
#endif

qsizetype Table::utf8LineFeedsSize(QByteArrayView bytes, qsizetype from, qsizetype to, LineFeedsScan &scan,
                                   const std::array<bool, 256> *marks) const
{
    // Counted here: every LF and every CR of the slice, and the LFs that follow a CR
    // (the pairs, each written as one LF); the caller turns these into kinds.
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    qsizetype size = 0, lfs = 0, crs = 0, pairs = 0;
    bool marked = false;
    auto single = [&](qsizetype i) {
        const uchar b = in[i];
        size += m_utf8Size[b];
        if (b == '\n') {
            ++lfs;
            pairs += i > 0 && in[i - 1] == '\r';
        } else if (b == '\r') {
            ++crs;
        }
        marked = marked || (marks && (*marks)[b]);
    };
    qsizetype i = from;
    if (i == 0 && i < to)
        single(i++); // every byte after this one has one before it
#if defined(__SSE2__)
    // Sixteen bytes at a time: the line breaks of any block, the sizes of a block of
    // plain ASCII; a block with other bytes takes its sizes and marks byte by byte.
    if (m_asciiIdentity) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        __m128i nuls = zero;
        while (i + 16 <= to) {
            // Byte counters, summed before they can overflow.
            __m128i lfCount = zero, crCount = zero, pairCount = zero;
            const qsizetype last = std::min(to - 16, i + 254 * 16);
            for (; i <= last; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
                const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i - 1));
                const __m128i isLf = _mm_cmpeq_epi8(v, lf);
                lfCount = _mm_sub_epi8(lfCount, isLf);
                crCount = _mm_sub_epi8(crCount, _mm_cmpeq_epi8(v, cr));
                pairCount = _mm_sub_epi8(pairCount, _mm_and_si128(isLf, _mm_cmpeq_epi8(before, cr)));
                nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(v, zero));
                size += 16;
                // The bytes above ASCII add what their UTF-8 takes beyond one byte.
                for (unsigned high = unsigned(_mm_movemask_epi8(v)); high; high &= high - 1) {
                    const uchar b = in[i + __builtin_ctz(high)];
                    size += m_utf8Size[b] - 1;
                    marked = marked || (marks && (*marks)[b]);
                }
            }
            lfs += sumBytes(lfCount);
            crs += sumBytes(crCount);
            pairs += sumBytes(pairCount);
        }
        marked = marked || (marks && (*marks)[0] && _mm_movemask_epi8(nuls));
    }
#endif
    for (; i < to; ++i)
        single(i);
    scan.lf += lfs;
    scan.cr += crs;
    scan.crlf += pairs;
    scan.marked = scan.marked || marked;
    return size - pairs;
}

void Table::decodeUtf8LineFeedsInto(const uchar *in, qsizetype from, qsizetype to, char *out, char *outEnd) const
{
    char *o = out;
    qsizetype i = sliceStart(in, from);
    while (i < to) {
        if (m_asciiIdentity) {
#if defined(__SSE2__)
            // Sixteen bytes at a time: plain ASCII without a CR is copied whole; in other
            // blocks the runs of ASCII between the other bytes and the CRs are copied as
            // whole vectors too, each overwritten from where its run ends. The block may
            // read up to seventeen bytes past itself and write sixteen past its text,
            // both kept inside this slice.
            const __m128i cr = _mm_set1_epi8('\r');
            while (i + 48 <= to && outEnd - o >= 64) {
                const uchar *p = in + i;
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, cr))));
                if (!special) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
                    o += 16;
                    i += 16;
                    continue;
                }
                int pos = 0;
                for (; special; special &= special - 1) {
                    const int k = __builtin_ctz(special);
                    if (k < pos)
                        continue; // the LF of a CR LF taken with its CR
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + pos)));
                    o += k - pos;
                    const uchar b = p[k];
                    pos = k + 1;
                    if (b == '\r') {
                        *o++ = '\n';
                        pos += p[k + 1] == '\n';
                    } else {
                        std::memcpy(o, &m_utf8[b], 4);
                        o += m_utf8Size[b];
                    }
                }
                if (pos < 16) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + pos)));
                    o += 16 - pos;
                }
                i += std::max(16, pos);
            }
#endif
            // Plain ASCII without a CR goes across eight bytes at a time.
            while (i + 8 <= to) {
                const quint64 word = ByteScan::load(in + i);
                if ((word & ByteScan::HighBits) || ByteScan::bytesEqual(word, '\r'))
                    break;
                std::memcpy(o, &word, 8);
                o += 8;
                i += 8;
            }
        }
        const qsizetype stop = std::min(to, i + 8);
        while (i < stop) {
            const uchar b = in[i++];
            if (b == '\r') {
                *o++ = '\n';
                if (i < to && in[i] == '\n')
                    ++i;
                continue;
            }
            // A whole word where there is room for it (the slice after this one may
            // be written at the same time), else the character's own bytes.
            if (outEnd - o >= 4)
                std::memcpy(o, &m_utf8[b], 4);
            else
                std::memcpy(o, &m_utf8[b], m_utf8Size[b]);
            o += m_utf8Size[b];
        }
    }
    Q_ASSERT(o == outEnd);
}

QByteArray Table::decodeUtf8LineFeeds(QByteArrayView bytes, LineFeedsScan *scan, const std::array<bool, 256> *marks,
                                      ContentHash *hash) const
{
    Q_ASSERT(m_asciiLineBreaks);
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    // Slices of a few megabytes, decoded on several threads: the sizes first, so that
    // the buffer is allocated once and each slice knows where its text starts. On one
    // thread, slices that fit in the cache, each hashed as soon as it is decoded.
    const bool oneThread = ParallelFor::maxThreads() == 1;
    const qsizetype Slice = oneThread ? qsizetype(256) << 10 : qsizetype(4) << 20;
    const qsizetype slices = std::max<qsizetype>(1, (n + Slice - 1) / Slice);
    std::vector<qsizetype> starts(size_t(slices) + 1, 0);
    std::vector<LineFeedsScan> scans(static_cast<size_t>(slices));
    ParallelFor::run(slices, [&](qsizetype s) {
        starts[size_t(s) + 1] =
            utf8LineFeedsSize(bytes, s * Slice, std::min(n, (s + 1) * Slice), scans[size_t(s)], marks);
    });
    for (qsizetype s = 0; s < slices; ++s)
        starts[size_t(s) + 1] += starts[size_t(s)];
    if (scan) {
        // The slices counted every LF and CR; each pair is one line break of its own kind.
        LineFeedsScan all;
        for (const LineFeedsScan &part : scans) {
            all.lf += part.lf;
            all.cr += part.cr;
            all.crlf += part.crlf;
            all.marked = all.marked || part.marked;
        }
        all.lf -= all.crlf;
        all.cr -= all.crlf;
        *scan = all;
    }
    const qsizetype size = starts.back();
    QByteArray out = BigBuffer::uninitialized(size);
    char *o = out.data();
    const auto decodeSlice = [&](qsizetype s) {
        decodeUtf8LineFeedsInto(in, s * Slice, std::min(n, (s + 1) * Slice), o + starts[size_t(s)],
                                o + starts[size_t(s) + 1]);
    };
    if (oneThread) {
        for (qsizetype s = 0; s < slices; ++s) {
            decodeSlice(s);
            if (hash)
                hash->addData(QByteArrayView(o + starts[size_t(s)], o + starts[size_t(s) + 1]));
        }
    } else {
        ParallelFor::run(slices, decodeSlice);
        if (hash)
            hash->addData(out);
    }
    return out;
}

qsizetype Table::pieceUtf8LineFeedsSize(QByteArrayView piece, LineFeedsScan *scan,
                                        const std::array<bool, 256> *marks) const
{
    Q_ASSERT(m_asciiLineBreaks);
    LineFeedsScan counted;
    const qsizetype size = utf8LineFeedsSize(piece, 0, piece.size(), counted, marks);
    // As decodeUtf8LineFeeds: every pair counted as an LF and a CR too.
    scan->lf += counted.lf - counted.crlf;
    scan->cr += counted.cr - counted.crlf;
    scan->crlf += counted.crlf;
    scan->marked = scan->marked || counted.marked;
    return size;
}

void Table::decodePieceUtf8LineFeeds(QByteArrayView piece, char *out, qsizetype size) const
{
    Q_ASSERT(m_asciiLineBreaks);
    decodeUtf8LineFeedsInto(reinterpret_cast<const uchar *>(piece.data()), 0, piece.size(), out, out + size);
}

QByteArray Table::toUtf8(QByteArrayView bytes) const
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        out.append(m_utf8[b].data(), m_utf8Size[b]);
    }
    return out;
}

void Table::decodeInto(QByteArrayView bytes, char16_t *out) const
{
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    const char16_t *map = m_characters.data();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = map[in[i]];
}

bool Table::roundTrips(QByteArrayView bytes) const
{
    std::array<bool, 256> faithful{};
    for (int b = 0; b < 256; ++b)
        faithful[b] = m_defined[b] && byteFor(m_characters[b]) == b;
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!faithful[in[i]])
            return false;
    }
    return true;
}

bool Table::encode(QStringView text, QByteArray *out) const
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *p = bytes.data();
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int b = byteFor(in[i]);
        if (b < 0)
            return false;
        p[i] = char(b);
    }
    *out = std::move(bytes);
    return true;
}

const Table &windows1252()
{
    static const Table table = [] {
        std::array<char16_t, 256> characters{};
        std::array<bool, 256> defined{};
        for (int b = 0; b < 256; ++b) {
            characters[b] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
            defined[b] = true;
        }
        Table t(characters, defined);
        for (int b = 0; b < 256; ++b)
            t.setByte(characters[b], uchar(b));
        return t;
    }();
    return table;
}

QStringList offeredEncodings()
{
    QStringList labels;
    for (const char *label : kOffered)
        labels << QString::fromLatin1(label);
    return labels;
}

std::shared_ptr<const Table> tableFor(const QString &encoding)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    if (!r.ready) {
        for (const char *label : kOffered) {
            const QByteArray key = converterKey(QString::fromLatin1(label));
            if (!key.isEmpty())
                r.offered.insert(key);
        }
        r.ready = true;
    }
    // Labels come from the files read: the memo of them stays small.
    if (r.keys.size() > 256)
        r.keys.clear();
    auto known = r.keys.constFind(encoding);
    if (known == r.keys.constEnd())
        known = r.keys.insert(encoding, encoding.size() <= 64 ? converterKey(encoding) : QByteArray());
    const QByteArray key = known.value();
    if (key.isEmpty() || !r.offered.contains(key))
        return nullptr;
    auto table = r.tables.constFind(key);
    if (table == r.tables.constEnd())
        table = r.tables.insert(key, tableFromConverter(key));
    return table.value();
}

} // namespace SingleByteCodec
