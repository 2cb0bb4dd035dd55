#pragma once
// A strong hash of a stream of bytes, for telling whether a text or a file is the
// one seen before (the unchanged-text digest, the on-disk snapshot). The stream is
// cut into pieces of 1 MiB; each piece is hashed on its own and the result is the
// hash of the pieces' hashes and the stream's length, so the pieces of a big page
// are hashed on several threads at once, while a stream fed in small parts gives
// the same value. The hash is SHA-256 (the system's libcrypto); the values never
// leave the process.

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <memory>

class ContentHash
{
public:
    static constexpr qsizetype PieceSize = qsizetype(1) << 20;

    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash &) = delete;
    ContentHash &operator=(const ContentHash &) = delete;

    void addData(QByteArrayView bytes);
    // The hash of everything added; call once.
    QByteArray result();

    static QByteArray of(QByteArrayView bytes);

private:
    // The hash the pieces and the result are made with.
    class Engine;

    std::unique_ptr<Engine> m_piece; // the piece being filled
    std::unique_ptr<Engine> m_outer; // the hashes of the pieces done
    qsizetype m_pieceFill = 0;
    quint64 m_length = 0;
};
