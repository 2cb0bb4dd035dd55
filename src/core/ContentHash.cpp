#include "core/ContentHash.h"

#include "core/ParallelFor.h"

#include <QtEndian>

#include <openssl/evp.h>

#include <vector>

// One SHA-256 computation, by the system's libcrypto (which picks the processor's
// SHA or vector instructions itself).
class ContentHash::Engine
{
public:
    Engine() : m_context(EVP_MD_CTX_new()) { start(); }
    ~Engine() { EVP_MD_CTX_free(m_context); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    void add(QByteArrayView bytes)
    {
        if (!bytes.isEmpty() && EVP_DigestUpdate(m_context, bytes.data(), size_t(bytes.size())) != 1)
            qFatal("SHA-256 could not take data");
    }

    // The hash, after which the engine starts afresh.
    std::array<uchar, 32> take()
    {
        std::array<uchar, 32> out{};
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(m_context, out.data(), &size) != 1 || size != out.size())
            qFatal("SHA-256 could not finish");
        start();
        return out;
    }

private:
    void start()
    {
        // Without a context or SHA-256 nothing could tell an edited text from a
        // saved one; no page is worth risking for that.
        if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) != 1)
            qFatal("SHA-256 is not available");
    }

    EVP_MD_CTX *m_context;
};

ContentHash::ContentHash() : m_piece(std::make_unique<Engine>()), m_outer(std::make_unique<Engine>()) {}

ContentHash::~ContentHash() = default;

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
