#include "core/RegularFile.h"

#include "core/FileWrite.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::NamedPipe;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    return Kind::Other;
}

QString reasonFor(Kind kind, int error)
{
    if (kind == Kind::Missing)
        return FileWrite::systemReason(error);
    return notAFileText(kind);
}

QString notAFileText(Kind kind)
{
    if (kind == Kind::Other)
        return QStringLiteral("It is not a regular file.");
    return QStringLiteral("It is %1, not a file.").arg(kindText(kind));
}

Kind kindOf(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::Missing;
    return kindOfMode(info.st_mode);
}

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::Missing:
    case Kind::Regular:
        return {};
    case Kind::Folder:
        return QStringLiteral("a folder");
    case Kind::NamedPipe:
        return QStringLiteral("a named pipe");
    case Kind::Socket:
        return QStringLiteral("a socket");
    case Kind::Device:
        return QStringLiteral("a device");
    case Kind::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

QString problem(const QString &path)
{
    struct stat info;
    if (path.isEmpty())
        return reasonFor(Kind::Missing, ENOENT);
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return reasonFor(Kind::Missing, errno);
    const Kind kind = kindOfMode(info.st_mode);
    return kind == Kind::Regular ? QString() : reasonFor(kind, 0);
}

namespace
{

// Opens without waiting and keeps the descriptor only for a regular file, whose status
// goes to *info; the descriptor is still non-blocking, which reading a regular file ignores.
int openRegular(const QByteArray &nativePath, Kind *kind, int *error, struct stat *info)
{
    // Without waiting: an open for reading blocks on a pipe until a writer comes.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        if (kind)
            *kind = errno == EISDIR ? Kind::Folder : Kind::Missing;
        return -1;
    }
    const Kind found = ::fstat(fd, info) == 0 ? kindOfMode(info->st_mode) : Kind::Other;
    if (kind)
        *kind = found;
    if (found != Kind::Regular) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int openDescriptor(const QByteArray &nativePath, Kind *kind, int *error)
{
    struct stat info;
    const int fd = openRegular(nativePath, kind, error, &info);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool readAll(const QByteArray &nativePath, QByteArray *bytes, QString *error)
{
    Kind kind = Kind::Missing;
    int failure = 0;
    struct stat info;
    const int fd = openRegular(nativePath, &kind, &failure, &info);
    if (fd < 0) {
        if (error)
            *error = reasonFor(kind, failure);
        return false;
    }
    // Room for the whole file as it is now and one byte more: a file that stays as it is
    // is read by one call into a buffer that never grows, and that call coming back short
    // with the whole size is its end. A file that tells no size (as those under /proc), or
    // that changes meanwhile, is read on in growing steps until a read finds nothing.
    const qsizetype size = info.st_size > 0 ? qsizetype(info.st_size) : 0;
    bytes->resize(size > 0 ? size + 1 : 4096);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes->size())
            bytes->resize(bytes->size() * 2);
        const qsizetype room = bytes->size() - have;
        const ssize_t got = ::read(fd, bytes->data() + have, size_t(room));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = errno;
            ::close(fd);
            bytes->clear();
            if (error)
                *error = FileWrite::systemReason(failure);
            return false;
        }
        have += qsizetype(got);
        if (got == 0 || (got < room && size > 0 && have == size))
            break;
    }
    bytes->truncate(have);
    ::close(fd);
    return true;
}

} // namespace RegularFile

bool ReadRegularFile(const QString &path, QByteArray *bytes, QString *error)
{
    return RegularFile::readAll(QFile::encodeName(path), bytes, error);
}

bool OpenRegularFile(QFile &file, const QString &path, QString *error)
{
    RegularFile::Kind kind = RegularFile::Kind::Missing;
    int failure = 0;
    const int fd = RegularFile::openDescriptor(QFile::encodeName(path), &kind, &failure);
    if (fd < 0) {
        if (error)
            *error = RegularFile::reasonFor(kind, failure);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
