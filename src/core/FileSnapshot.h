#pragma once
// What a file on disk was when the program last read or wrote it: its size,
// its modification time and a hash of its bytes. Compared with the file now on
// disk, it tells whether another program has changed the file since.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace SingleByteCodec
{
class Table;
}

struct FileSnapshot {
    QString path; // empty: no file is known (a page never saved)
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    QByteArray hash;       // ContentHash of the bytes, or of their image through `image`
    // A table that reads no two bytes alike: when set, the hash is of the bytes'
    // characters in UTF-8 (which tell the bytes just as well), so that a file read
    // into that form is hashed once, not twice.
    std::shared_ptr<const SingleByteCodec::Table> image;

    bool isValid() const { return !path.isEmpty(); }

    // The stamp of a file whose bytes were just read from or written to path.
    static FileSnapshot of(const QString &path, QByteArrayView bytes);
    // The same stamp from a hash already taken of `size` bytes, or of their image
    // through an injective table.
    static FileSnapshot withHash(const QString &path, qint64 size, const QByteArray &hash,
                                 std::shared_ptr<const SingleByteCodec::Table> image = nullptr);

    // True when the file at path is no longer the one stamped: another program
    // wrote, replaced or truncated it. A file that is gone is not "changed"
    // (saving simply creates it again); a file whose size and time differ but
    // whose bytes are the same (touched, or written back unchanged) is not
    // either.
    bool changedOnDisk() const;
};
