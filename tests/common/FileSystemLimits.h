#pragma once
// Real file-system failures for write tests.
//
// FullFileSystem mounts a small tmpfs in a mount namespace of this process only
// (so nothing stays mounted whatever happens) and fills it until only a little
// room is left: a page of a few kilobytes then fails part way, as it does on a
// full disk. It needs the right to mount (root); without it, skip.
//
// inChildWithFileSizeLimit runs a piece of the test in a forked child whose
// file-size limit is set (SIGXFSZ ignored, so write() fails with EFBIG instead
// of killing it). The limit binds only that child; what the piece reports comes
// back through a pipe. It needs no privilege.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

class FullFileSystem
{
public:
    // Empty when it could not be set up; reason() says why.
    bool mount(qint64 size = 64 * 1024)
    {
        if (::geteuid() != 0)
            return fail(QStringLiteral("mounting a tmpfs needs root"));
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        if (::unshare(CLONE_NEWNS) != 0)
            return fail(QStringLiteral("no right to make a mount namespace here"));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return fail(QStringLiteral("cannot make mounts private here"));
        m_where = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(size);
        if (::mount("tmpfs", m_where.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_where.clear();
            return fail(QStringLiteral("cannot mount a small tmpfs here"));
        }
        return true;
    }

    // Fills the file system until at most `room` bytes are left.
    bool fillLeaving(qint64 room)
    {
        struct statvfs fs;
        if (::statvfs(m_where.constData(), &fs) != 0)
            return false;
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        if (free <= room)
            return true;
        QFile filler(path(QStringLiteral("filler.bin")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(int(free - room), 'f');
        return filler.write(block) == block.size() && filler.flush();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }
    QString reason() const { return m_reason; }

    // Names in the folder besides the filler.
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll(QStringLiteral("filler.bin"));
        return names;
    }

    void unmount()
    {
        if (!m_where.isEmpty())
            ::umount2(m_where.constData(), MNT_DETACH);
        m_where.clear();
    }

    ~FullFileSystem() { unmount(); }

private:
    bool fail(const QString &why)
    {
        m_reason = why;
        return false;
    }

    QTemporaryDir m_dir;
    QByteArray m_where;
    QString m_reason;
};

// Runs piece in a forked child with RLIMIT_FSIZE at limit bytes; returns what the
// piece returned, or a text starting with "child failed" when the child did not
// finish normally.
inline QByteArray inChildWithFileSizeLimit(rlim_t limit, const std::function<QByteArray()> &piece)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "child failed: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "child failed: no fork";
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small;
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = limit;
        int status = 3;
        if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
            const QByteArray out = piece();
            const char *p = out.constData();
            qsizetype left = out.size();
            status = 0;
            while (left > 0) {
                const ssize_t n = ::write(fds[1], p, size_t(left));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    status = 4;
                    break;
                }
                p += n;
                left -= n;
            }
        }
        ::close(fds[1]);
        // No exit handlers: they belong to the parent's objects.
        ::_exit(status);
    }
    ::close(fds[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: status " + QByteArray::number(status);
    return result;
}

// A page of about ten kilobytes, the size of an ordinary page: smaller than any
// write buffer, so a failure can only show when the data reaches the disk.
inline QByteArray tenKilobytePage(char mark = 'a')
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n";
    int n = 0;
    while (page.size() < 10 * 1024 - 40)
        page += "<p>Paragraph " + QByteArray::number(++n) + " of the page, text " + QByteArray(8, mark) + ".</p>\n";
    page += "</body>\n</html>\n";
    return page;
}
