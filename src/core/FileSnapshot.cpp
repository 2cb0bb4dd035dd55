/*
 * Takes and checks FileSnapshot stamps. of and withHash record the size, hash and modification
 * time of a file just read or written. changedOnDisk compares the stamp with the file now on disk
 * and hashes the file again only when the size matches but the time does not.
 */
#include "core/FileSnapshot.h"

#include "core/ContentHash.h"
#include "core/SingleByteCodec.h"

#include <QFile>

#include <sys/stat.h>

namespace
{

// Follows links and fails for anything but a regular file, so a missing path and a folder both
// count as no file.
bool statFile(const QString &path, qint64 *size, qint64 *modifiedNs)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = qint64(st.st_size);
    *modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

} // namespace

FileSnapshot FileSnapshot::of(const QString &path, QByteArrayView bytes)
{
    return withHash(path, bytes.size(), ContentHash::of(bytes));
}

FileSnapshot FileSnapshot::withHash(const QString &path, qint64 size, const QByteArray &hash,
                                    std::shared_ptr<const SingleByteCodec::Table> image)
{
    Q_ASSERT(!image || image->isInjective());
    FileSnapshot stamp;
    stamp.path = path;
    stamp.hash = hash;
    stamp.size = size;
    stamp.image = std::move(image);
    qint64 onDisk = 0;
    // When the file cannot be stat'ed, modifiedNs stays 0 and size keeps the byte count given.
    if (statFile(path, &onDisk, &stamp.modifiedNs) && onDisk != stamp.size)
        stamp.modifiedNs = 0; // the file already differs from these bytes: always compare contents
    return stamp;
}

bool FileSnapshot::changedOnDisk() const
{
    if (!isValid())
        return false;
    qint64 size = 0, modifiedNs = 0;
    if (!statFile(path, &size, &modifiedNs))
        return false;
    if (size != this->size)
        return true;
    if (modifiedNs == this->modifiedNs)
        return false;
    // Same size, another time: only the bytes can tell.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ContentHash hash;
    // Reads in 1 MiB blocks, so a large file is hashed without being held in memory whole.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        // A read error answers "not changed", as a file that cannot be opened does above.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        const QByteArrayView read(buffer.constData(), n);
        if (image)
            hash.addData(image->toUtf8(read)); // byte by byte, so a block's bounds do not matter
        else
            hash.addData(read);
    }
    return hash.result() != this->hash;
}
