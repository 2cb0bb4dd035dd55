#include "core/RegularFile.h"

#include "core/FileWrite.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{

namespace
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

} // namespace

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

int openDescriptor(const QByteArray &nativePath, Kind *kind, int *error)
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
    struct stat info;
    const Kind found = ::fstat(fd, &info) == 0 ? kindOfMode(info.st_mode) : Kind::Other;
    if (kind)
        *kind = found;
    if (found != Kind::Regular) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace RegularFile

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
