#include "sitetools/FindBytes.h"

#include "core/AsciiChars.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define FINDBYTES_SSE2 1
#endif

namespace FindBytes
{

namespace
{

#if FINDBYTES_SSE2
inline __m128i loadBlock(const uchar *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

inline qint64 sumBytes(__m128i counters)
{
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}
#endif

// Position minus byte offset gained over the n bytes at p: a continuation byte
// takes one away (its character was counted at its lead byte), a four-byte
// lead adds one (its character takes two UTF-16 units), a lone CR or LF adds
// one (a line break counts two), a CR LF adds nothing. CR LF pairs are
// counted where both bytes lie inside the range.
template <bool Ascii, bool HasCR> qint64 adjustmentOver(const uchar *p, qsizetype n)
{
    qint64 plus = 0;
    qint64 minus = 0;
    qsizetype i = 0;
#if FINDBYTES_SSE2
    // A block's CR LF test reads the byte after it.
    const qsizetype blockEnd = HasCR ? n - 1 : n;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i belowLead = _mm_set1_epi8(char(-64)); // 0x80-0xBF are the bytes below, as signed
    const __m128i belowFour = _mm_set1_epi8(char(-17)); // 0xF0-0xFF are the negative bytes above
    while (i + 16 <= blockEnd) {
        // Byte counters: a lane gains at most 2 per block, so 127 blocks fit.
        __m128i up = zero;
        __m128i down = zero;
        const qsizetype stop = std::min(blockEnd, i + 16 * 127);
        for (; i + 16 <= stop; i += 16) {
            const __m128i x = loadBlock(p + i);
            __m128i gain = _mm_cmpeq_epi8(x, lf);
            if constexpr (!Ascii) {
                down = _mm_sub_epi8(down, _mm_cmplt_epi8(x, belowLead));
                gain = _mm_or_si128(gain, _mm_and_si128(_mm_cmpgt_epi8(x, belowFour), _mm_cmplt_epi8(x, zero)));
            }
            if constexpr (HasCR) {
                const __m128i isCR = _mm_cmpeq_epi8(x, cr);
                gain = _mm_or_si128(gain, isCR);
                const __m128i pair = _mm_and_si128(isCR, _mm_cmpeq_epi8(loadBlock(p + i + 1), lf));
                down = _mm_sub_epi8(down, _mm_add_epi8(pair, pair));
            }
            up = _mm_sub_epi8(up, gain);
        }
        plus += sumBytes(up);
        minus += sumBytes(down);
    }
#endif
    for (; i < n; ++i) {
        const uchar c = p[i];
        if (c == '\n') {
            ++plus;
        } else if (HasCR && c == '\r') {
            ++plus;
            if (i + 1 < n && p[i + 1] == '\n')
                minus += 2;
        } else if (!Ascii) {
            if ((c & 0xC0) == 0x80)
                ++minus;
            else if (c >= 0xF0)
                ++plus;
        }
    }
    return plus - minus;
}

} // namespace

namespace
{

// How common a byte is in web pages and English text, roughly: 0 for the
// most common. Only the order matters.
int commonness(uchar c)
{
    static constexpr char byFrequency[] = " etaoinsrhl<>/=\"dcumpfgwy.,-_:;bv0123456789k#x&jqz";
    c = uchar(Ascii::toLower(char(c)));
    if (const char *at = std::strchr(byFrequency, c); at && c != 0)
        return int(at - byFrequency);
    if (c == '\n' || c == '\t')
        return 10;
    return int(sizeof byFrequency); // the rest: rare
}

} // namespace

BytePattern::BytePattern(QByteArrayView pattern, bool foldAsciiLetters)
    : m_pattern(pattern.toByteArray()), m_fold(pattern.size(), '\0')
{
    if (foldAsciiLetters) {
        for (qsizetype k = 0; k < m_pattern.size(); ++k) {
            const char c = m_pattern.at(k);
            const char lower = Ascii::toLower(c);
            if (lower >= 'a' && lower <= 'z') {
                m_pattern[k] = lower;
                m_fold[k] = 0x20; // x | 0x20 is the lower-case letter just for the letter's two cases
            }
        }
    }
    // The search probes two bytes of the pattern at once: the two rarest, so
    // that few places pass the probe only to fail the whole comparison.
    const auto rarer = [this](qsizetype a, qsizetype b) {
        return commonness(uchar(m_pattern.at(a))) > commonness(uchar(m_pattern.at(b)));
    };
    for (qsizetype k = 1; k < m_pattern.size(); ++k) {
        if (rarer(k, m_probe1))
            m_probe1 = k;
    }
    m_probe2 = m_probe1 == 0 && m_pattern.size() > 1 ? 1 : 0;
    for (qsizetype k = 0; k < m_pattern.size(); ++k) {
        if (k != m_probe1 && rarer(k, m_probe2))
            m_probe2 = k;
    }
}

bool BytePattern::matchesAt(const uchar *at) const
{
    const uchar *pattern = reinterpret_cast<const uchar *>(m_pattern.constData());
    const uchar *fold = reinterpret_cast<const uchar *>(m_fold.constData());
    for (qsizetype k = 0; k < m_pattern.size(); ++k) {
        if (uchar(at[k] | fold[k]) != pattern[k])
            return false;
    }
    return true;
}

qsizetype BytePattern::indexIn(QByteArrayView text, qsizetype from) const
{
    const qsizetype k = m_pattern.size();
    const qsizetype n = text.size();
    if (k == 0 || from < 0 || from > n - k)
        return -1;
    const uchar *p = reinterpret_cast<const uchar *>(text.data());
    const qsizetype lastStart = n - k;
    qsizetype i = from;
    if (k == 1 && m_fold.at(0) == 0) {
        const void *hit = std::memchr(p + i, m_pattern.at(0), size_t(n - i));
        return hit ? static_cast<const uchar *>(hit) - p : -1;
    }
#if FINDBYTES_SSE2
    // Sixteen starts at a time: those where both probed bytes match are
    // checked in full.
    const __m128i want1 = _mm_set1_epi8(m_pattern.at(m_probe1));
    const __m128i want2 = _mm_set1_epi8(m_pattern.at(m_probe2));
    const __m128i fold1 = _mm_set1_epi8(m_fold.at(m_probe1));
    const __m128i fold2 = _mm_set1_epi8(m_fold.at(m_probe2));
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i a = _mm_or_si128(loadBlock(p + i + m_probe1), fold1);
        const __m128i b = _mm_or_si128(loadBlock(p + i + m_probe2), fold2);
        unsigned candidates =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, want1), _mm_cmpeq_epi8(b, want2))));
        while (candidates) {
            const qsizetype at = i + __builtin_ctz(candidates);
            if (matchesAt(p + at))
                return at;
            candidates &= candidates - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (matchesAt(p + i))
            return i;
    }
    return -1;
}

void PositionCounter::countTo(const uchar *chunk, qsizetype base, qsizetype offset, bool ascii, bool hasCR)
{
    if (offset <= m_counted)
        return;
    const uchar *p = chunk + (m_counted - base);
    const qsizetype n = offset - m_counted;
    if (ascii)
        m_adjust += hasCR ? adjustmentOver<true, true>(p, n) : adjustmentOver<true, false>(p, n);
    else
        m_adjust += hasCR ? adjustmentOver<false, true>(p, n) : adjustmentOver<false, false>(p, n);
    m_counted = offset;
}

StreamResult searchStream(const BytePattern &pattern, bool asciiOnly, const ReadChunk &read, qsizetype chunkSize,
                          QByteArray &buffer, QList<qint64> *positions)
{
    const qsizetype k = pattern.size();
    if (k == 0)
        return StreamResult::Searched;
    chunkSize = std::max<qsizetype>(chunkSize, 16);
    // What one chunk leaves to the next: the start of a match or of a
    // character that goes on past the chunk's end, and room to leave a CR
    // to the next chunk with the LF that may follow it.
    const qsizetype keep = std::max<qsizetype>(k - 1, 3) + 1;
    const qsizetype capacity = chunkSize + keep;
    if (buffer.size() < capacity || !buffer.isDetached())
        buffer = QByteArray(capacity, Qt::Uninitialized);
    uchar *data = reinterpret_cast<uchar *>(buffer.data());

    Utf8Bytes::Scanner scanner;
    PositionCounter counter;
    qsizetype have = 0;     // bytes in the buffer
    qsizetype base = 0;     // text offset of data[0]
    qsizetype scanAt = 0;   // where the scanner goes on
    qsizetype searchAt = 0; // where the search goes on
    bool atEnd = false;
    bool first = true;
    for (;;) {
        while (have < capacity && !atEnd) {
            const qsizetype n = read(reinterpret_cast<char *>(data + have), capacity - have);
            if (n < 0)
                return StreamResult::ReadError;
            atEnd = n == 0;
            have += n;
        }
        if (first) {
            first = false;
            if (have >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
                // The byte-order mark is no part of the text.
                base = -3;
                scanAt = searchAt = 3;
            }
        }
        qsizetype limit = atEnd ? have : have - keep;
        if (!atEnd && data[limit - 1] == '\r')
            --limit; // a CR LF is counted within one chunk
        scanAt = scanner.scan(data, scanAt, limit, have);
        const Utf8Bytes::Profile &profile = scanner.profile();
        if (!profile.validUtf8 || profile.hasNul || (asciiOnly && !profile.ascii))
            return StreamResult::NotUtf8;
        // Matches that begin before the limit; they may end beyond it.
        const QByteArrayView window(data, std::min(have, limit + k - 1));
        for (qsizetype at = pattern.indexIn(window, searchAt); at >= 0; at = pattern.indexIn(window, searchAt)) {
            positions->append(counter.positionOf(data, base, base + at, profile.ascii, profile.hasCR));
            searchAt = at + k;
        }
        if (atEnd)
            return StreamResult::Searched;
        counter.countTo(data, base, base + limit, profile.ascii, profile.hasCR);
        searchAt = std::max(searchAt, limit);
        std::memmove(data, data + limit, size_t(have - limit));
        have -= limit;
        base += limit;
        scanAt -= limit;
        searchAt -= limit;
    }
}

} // namespace FindBytes
