#include "core/Utf8Bytes.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#define UTF8BYTES_SSE2 1
#endif

namespace Utf8Bytes
{

int sequenceLength(const uchar *p, qsizetype left)
{
    const uchar c = p[0];
    const auto follows = [p, left](qsizetype k, uchar low = 0x80, uchar high = 0xBF) {
        return k < left && p[k] >= low && p[k] <= high;
    };
    if (c >= 0xC2 && c <= 0xDF)
        return follows(1) ? 2 : 0;
    if (c == 0xE0)
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (c == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (c == 0xF0)
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (c == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

namespace
{

#if UTF8BYTES_SSE2
inline __m128i loadBlock(const uchar *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
#endif

} // namespace

qsizetype Scanner::scan(const uchar *p, qsizetype from, qsizetype to, qsizetype available)
{
    Profile &r = m_profile;
    qsizetype i = from;
#if UTF8BYTES_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i nuls = zero;
    __m128i crs = zero;
#endif
    while (i < to) {
#if UTF8BYTES_SSE2
        // Whole blocks of ASCII at a time. NUL and CR are noted for the whole
        // block even where it goes on past a byte above ASCII: they are the
        // text's bytes all the same.
        while (i + 16 <= to) {
            const __m128i x = loadBlock(p + i);
            nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(x, zero));
            crs = _mm_or_si128(crs, _mm_cmpeq_epi8(x, cr));
            const int high = _mm_movemask_epi8(x);
            if (high) {
                i += __builtin_ctz(unsigned(high));
                break;
            }
            i += 16;
        }
        if (i >= to)
            break;
#endif
        const uchar c = p[i];
        if (c < 0x80) {
            r.hasNul |= c == 0;
            r.hasCR |= c == '\r';
            ++i;
            continue;
        }
        r.ascii = false;
        const int length = sequenceLength(p + i, available - i);
        if (length > 0) {
            ++r.multiByte;
            i += length;
        } else {
            ++r.brokenBytes;
            r.validUtf8 = false;
            ++i;
        }
    }
#if UTF8BYTES_SSE2
    r.hasNul |= _mm_movemask_epi8(nuls) != 0;
    r.hasCR |= _mm_movemask_epi8(crs) != 0;
#endif
    return i;
}

Profile profileBytes(QByteArrayView bytes)
{
    Scanner scanner;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    scanner.scan(p, 0, bytes.size(), bytes.size());
    return scanner.profile();
}

void PieceProfile::add(QByteArrayView piece)
{
    if (!m_carry.isEmpty()) {
        // The carried bytes with as much of this piece as a sequence they
        // begin can take: it is four bytes at most.
        const qsizetype carried = m_carry.size();
        m_carry.append(piece.first(std::min<qsizetype>(piece.size(), 3)));
        if (m_carry.size() < carried + 3)
            return; // all of a tiny piece is carried on
        const auto *c = reinterpret_cast<const uchar *>(m_carry.constData());
        piece = piece.sliced(m_scanner.scan(c, 0, carried, m_carry.size()) - carried);
        m_carry.clear();
    }
    // Sequences that begin before the last three bytes end within the piece.
    const qsizetype n = piece.size();
    const qsizetype next = n > 3 ? m_scanner.scan(reinterpret_cast<const uchar *>(piece.data()), 0, n - 3, n) : 0;
    m_carry = piece.sliced(next).toByteArray();
}

Profile PieceProfile::result() const
{
    Scanner last = m_scanner;
    const auto *p = reinterpret_cast<const uchar *>(m_carry.constData());
    last.scan(p, 0, m_carry.size(), m_carry.size());
    return last.profile();
}

bool readsAsBrokenUtf8(const Profile &profile, const QString &declaredCharset)
{
    if (profile.validUtf8 || profile.hasNul)
        return false;
    // Another charset declared is the page's own; UTF-8 declared is trusted no
    // more than the bytes bear it out.
    if (!declaredCharset.isEmpty() && declaredCharset != QLatin1String("utf-8") &&
        declaredCharset != QLatin1String("utf8"))
        return false;
    return profile.multiByte > 0 && profile.multiByte >= profile.brokenBytes;
}

} // namespace Utf8Bytes
