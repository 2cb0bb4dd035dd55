#include "core/ContentHash.h"

#include "core/ParallelFor.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TESSALINE_SHA_X86 1
#endif

namespace
{

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#ifdef TESSALINE_SHA_X86
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

bool cpuHasSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!ssse3 || !sse41 || __get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    return b & (1u << 29);
}

// SHA-256 block function with the SHA extensions: four rounds per step, the message
// schedule kept in four registers of four words each.
__attribute__((target("sha,sse4.1,ssse3"))) void compressSha(std::uint32_t *state, const uchar *data, qsizetype blocks)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);               // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);         // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8); // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);      // CDGH

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i save0 = state0;
        const __m128i save1 = state1;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * i)), byteSwap);
        for (int step = 0; step < 16; ++step) {
            __m128i &cur = w[step & 3];
            if (step >= 4) {
                // W[t] from W[t-16], W[t-15], W[t-7] and W[t-2], four words at a time.
                const __m128i &prev1 = w[(step - 1) & 3];
                const __m128i &prev2 = w[(step - 2) & 3];
                const __m128i &prev3 = w[(step - 3) & 3];
                __m128i next = _mm_sha256msg1_epu32(cur, prev3);
                next = _mm_add_epi32(next, _mm_alignr_epi8(prev1, prev2, 4));
                cur = _mm_sha256msg2_epu32(next, prev1);
            }
            __m128i msg = _mm_add_epi32(cur, _mm_load_si128(reinterpret_cast<const __m128i *>(kRound + 4 * step)));
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
        }
        state0 = _mm_add_epi32(state0, save0);
        state1 = _mm_add_epi32(state1, save1);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);       // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);    // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0); // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), state1);
}
#endif

bool shaAvailable()
{
#ifdef TESSALINE_SHA_X86
    static const bool has = cpuHasSha();
    return has;
#else
    return false;
#endif
}

} // namespace

class ContentHash::Engine
{
public:
    Engine() : m_sha(shaAvailable()), m_state(kInitial)
    {
        if (!m_sha)
            m_portable = std::make_unique<QCryptographicHash>(QCryptographicHash::Blake2b_256);
    }

    void add(QByteArrayView bytes)
    {
        if (!m_sha) {
            m_portable->addData(bytes);
            return;
        }
        const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
        qsizetype n = bytes.size();
        m_length += quint64(n);
        if (m_pendingSize > 0) {
            const qsizetype take = std::min<qsizetype>(64 - m_pendingSize, n);
            std::memcpy(m_pending.data() + m_pendingSize, p, size_t(take));
            m_pendingSize += take;
            p += take;
            n -= take;
            if (m_pendingSize < 64)
                return;
            compress(m_state.data(), m_pending.data(), 1);
            m_pendingSize = 0;
        }
        if (n >= 64) {
            compress(m_state.data(), p, n / 64);
            p += n / 64 * 64;
            n %= 64;
        }
        std::memcpy(m_pending.data(), p, size_t(n));
        m_pendingSize = n;
    }

    // The hash, after which the engine starts afresh.
    std::array<uchar, 32> take()
    {
        std::array<uchar, 32> out{};
        if (!m_sha) {
            const QByteArray r = m_portable->result();
            std::memcpy(out.data(), r.constData(), out.size());
            m_portable->reset();
            return out;
        }
        // The padding: a 1 bit, zeros, and the length in bits, to a whole block.
        std::array<uchar, 128> tail{};
        std::memcpy(tail.data(), m_pending.data(), size_t(m_pendingSize));
        tail[size_t(m_pendingSize)] = 0x80;
        const qsizetype blocks = m_pendingSize + 9 <= 64 ? 1 : 2;
        qToBigEndian<quint64>(m_length * 8, tail.data() + blocks * 64 - 8);
        compress(m_state.data(), tail.data(), blocks);
        for (int i = 0; i < 8; ++i)
            qToBigEndian<quint32>(m_state[size_t(i)], out.data() + 4 * i);
        m_state = kInitial;
        m_pendingSize = 0;
        m_length = 0;
        return out;
    }

private:
    static void compress(std::uint32_t *state, const uchar *blocks, qsizetype count)
    {
#ifdef TESSALINE_SHA_X86
        compressSha(state, blocks, count);
#else
        Q_UNUSED(state);
        Q_UNUSED(blocks);
        Q_UNUSED(count);
#endif
    }

    bool m_sha;
    std::array<std::uint32_t, 8> m_state{};
    std::array<uchar, 64> m_pending{};
    qsizetype m_pendingSize = 0;
    quint64 m_length = 0;
    std::unique_ptr<QCryptographicHash> m_portable;
};

ContentHash::ContentHash() : m_piece(std::make_unique<Engine>()), m_outer(std::make_unique<Engine>()) {}

ContentHash::~ContentHash() = default;

bool ContentHash::usesShaInstructions()
{
    return shaAvailable();
}

void ContentHash::addData(QByteArrayView bytes)
{
    // Streams of a few pieces and more, from a piece's start: each piece on its own thread.
    constexpr qsizetype ParallelFrom = 4 * PieceSize;
    while (!bytes.isEmpty()) {
        if (m_pieceFill == 0 && bytes.size() >= ParallelFrom) {
            const qsizetype pieces = bytes.size() / PieceSize;
            std::vector<std::array<uchar, 32>> hashes(static_cast<size_t>(pieces));
            ParallelFor::run(pieces, [&](qsizetype i) {
                Engine engine;
                engine.add(bytes.sliced(i * PieceSize, PieceSize));
                hashes[size_t(i)] = engine.take();
            });
            for (const auto &hash : hashes)
                m_outer->add(QByteArrayView(reinterpret_cast<const char *>(hash.data()), qsizetype(hash.size())));
            m_length += quint64(pieces * PieceSize);
            bytes = bytes.sliced(pieces * PieceSize);
            continue;
        }
        const qsizetype take = std::min(PieceSize - m_pieceFill, bytes.size());
        m_piece->add(bytes.first(take));
        m_pieceFill += take;
        m_length += quint64(take);
        bytes = bytes.sliced(take);
        if (m_pieceFill == PieceSize) {
            const auto hash = m_piece->take();
            m_outer->add(QByteArrayView(reinterpret_cast<const char *>(hash.data()), qsizetype(hash.size())));
            m_pieceFill = 0;
        }
    }
}

QByteArray ContentHash::result()
{
    if (m_pieceFill > 0) {
        const auto hash = m_piece->take();
        m_outer->add(QByteArrayView(reinterpret_cast<const char *>(hash.data()), qsizetype(hash.size())));
        m_pieceFill = 0;
    }
    uchar length[8];
    qToLittleEndian<quint64>(m_length, length);
    m_outer->add(QByteArrayView(reinterpret_cast<const char *>(length), 8));
    const auto hash = m_outer->take();
    return QByteArray(reinterpret_cast<const char *>(hash.data()), qsizetype(hash.size()));
}

QByteArray ContentHash::of(QByteArrayView bytes)
{
    ContentHash hash;
    hash.addData(bytes);
    return hash.result();
}
