#include "core/FileWrite.h"

#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileWrite
{

namespace
{

// The process's umask, read without changing it (umask() would, and other
// threads may create files meanwhile).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Files in /proc report no size, so the whole text is read rather than tested for its end.
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

// Writes everything, resuming after partial writes and interruptions.
bool writeAll(int fd, const char *data, qint64 size, int *errorNumber)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *errorNumber = errno;
            return false;
        }
        if (n == 0) {
            *errorNumber = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QString systemReason(int errorNumber)
{
    char buffer[256];
    // The GNU form returns the text, which may or may not be in the buffer.
    const char *text = strerror_r(errorNumber, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

QString resolveLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // The same bound the kernel applies to nested links.
    for (int depth = 0; depth < 40; ++depth) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return current;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        current =
            QDir::cleanPath(QFileInfo(next).isAbsolute() ? next : QFileInfo(current).absolutePath() + u'/' + next);
    }
    return current;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [error](int errorNumber) {
        if (error)
            *error = systemReason(errorNumber);
        return false;
    };
    if (path.isEmpty())
        return fail(ENOENT);

    const QString target = resolveLinks(path);
    const QFileInfo info(target);
    const QByteArray nativeTarget = QFile::encodeName(target);
    // The temporary name must fit where a name of up to 255 bytes already fits.
    const QByteArray name = QFile::encodeName(info.fileName()).left(200);
    QByteArray pattern = QFile::encodeName(info.absolutePath()) + "/.~" + name + ".XXXXXX";

    struct stat old;
    const bool existed = ::stat(nativeTarget.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    // A pipe or a device is not a file to be replaced by a rename.
    if (existed && !S_ISREG(old.st_mode)) {
        if (error)
            *error = RegularFile::notAFileText(RegularFile::kindOfMode(old.st_mode));
        return false;
    }

    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        const int made = errno;
        // The new copy goes into the folder: a refusal there is the folder's, so it is named.
        if (error && (made == EACCES || made == EPERM || made == EROFS)) {
            *error =
                QStringLiteral("%1: the folder %2 cannot be written to.").arg(systemReason(made), info.absolutePath());
            return false;
        }
        return fail(made);
    }
    auto abandon = [&](int errorNumber, bool open) {
        if (open)
            ::close(fd);
        ::unlink(pattern.constData());
        return fail(errorNumber);
    };

    // The replacement keeps the old file's mode (and owner, where we may set it).
    const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only a privileged user can give the file away; otherwise it stays ours.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not permitted: the file stays ours, as any rewrite by us would make it.
        }
    }
    if (::fchmod(fd, mode) != 0)
        return abandon(errno, true);

    int errorNumber = 0;
    if (!writeAll(fd, bytes.constData(), bytes.size(), &errorNumber))
        return abandon(errorNumber, true);
    if (::fsync(fd) != 0)
        return abandon(errno, true);
    if (::close(fd) != 0)
        return abandon(errno, false);
    if (::rename(pattern.constData(), nativeTarget.constData()) != 0)
        return abandon(errno, false);

    // The rename itself is made durable with the folder; a failure here no longer
    // puts the content at risk, so it is not reported.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool copyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = in.errorString();
        return false;
    }
    return replaceFile(target, bytes, error);
}

} // namespace FileWrite
