#pragma once
// A hash of a stream of bytes, for telling whether a text or a file is the one
// seen before (the unchanged-text digest, the on-disk snapshot). The same stream
// gives the same value however it is cut into parts. The hash is XXH3's 128-bit
// one (libxxhash), at memory speed: the values only compare a text or file with
// the one this process read or wrote and never leave the process, and they guard
// against no adversary (whoever chooses a file's bytes can write the file anyway),
// so a hash made to resist forgery would only cost time when opening big pages.

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class ContentHash
{
public:
    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash &) = delete;
    ContentHash &operator=(const ContentHash &) = delete;

    void addData(QByteArrayView bytes);
    // The hash of everything added (16 bytes); call once.
    QByteArray result();

    static QByteArray of(QByteArrayView bytes);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
