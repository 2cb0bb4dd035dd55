/*
 * Implements TBVFileFinder as a recursive walk built on POSIX directory calls. Execute resolves
 * the location to an absolute folder, marks the finder running and builds a Walker, which compiles
 * the pattern into a NameMatcher and turns the attribute flags into which files and folders to
 * report. Walker::searchFolder opens one folder, reads all its entries into a flat name buffer,
 * sorts them and reports matches through OnFound. It then recurses into real subfolders, sharing
 * one native path string that it extends and cuts back. The stop flag is checked after each entry
 * and before each subfolder, so Stop takes effect between callbacks.
 */
#include "core/FileFinder.h"

#include "core/AsciiChars.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps the message twice: std::runtime_error gets it as a std::string for what(), and m_message
// keeps the QString for message().
EFindFileError::EFindFileError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

// True for an empty string. The Suffix fast path uses it so that it only handles tails whose
// Latin-1 bytes equal their UTF-8 bytes.
bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// A compiled pattern with fast paths for the common "*.*" and "*.ext".
class NameMatcher
{
public:
    explicit NameMatcher(const QString &pattern)
    {
        m_pattern = pattern;
        // As with the classic "name.*", a trailing ".*" also accepts names
        // without any extension, so "*.*" takes every name.
        if (pattern.endsWith(QLatin1String(".*"))) {
            // For "page.*", m_withoutExtension is "page", so General matching also accepts a bare
            // "page".
            m_withoutExtension = pattern.chopped(2);
            m_hasDotStar = true;
        }
        // Empty when the pattern is empty or one character long, so those patterns never take the
        // Suffix path.
        const QString tail = pattern.mid(1);
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) {
            m_kind = All;
        } else if (pattern.startsWith(QLatin1Char('*')) && !tail.isEmpty()
                   && !tail.contains(QLatin1Char('*')) && !tail.contains(QLatin1Char('?'))
                   && isAscii(tail)) {
            // "*.htm" and the like: a byte comparison of the name's end gives
            // the same answer as the mask matcher without building a string.
            m_kind = Suffix;
            // Lower-cased once here, so matches only lowers the name's bytes: "*.HTM" becomes
            // ".htm" and accepts "index.Htm".
            m_literal = tail.toLatin1().toLower().toStdString();
        } else {
            m_kind = General;
        }
    }

    // Takes the raw name bytes from readdir. Only the General case turns them into a QString, and
    // for a ".*" pattern a name that fails the full mask gets a second try without the extension.
    bool matches(const char *name, size_t length) const
    {
        switch (m_kind) {
        case All:
            return true;
        case Suffix: {
            // A name shorter than the suffix cannot end with it; this test also keeps tail from
            // pointing before name.
            if (length < m_literal.size())
                return false;
            const char *tail = name + (length - m_literal.size());
            for (size_t i = 0; i < m_literal.size(); ++i) {
                if (Ascii::toLower(tail[i]) != m_literal[i])
                    return false;
            }
            return true;
        }
        case General:
            break;
        }
        const QString text = QString::fromUtf8(name, qsizetype(length));
        if (MatchesMask(text, m_pattern))
            return true;
        return m_hasDotStar && MatchesMask(text, m_withoutExtension);
    }

private:
    enum Kind { All, Suffix, General };
    Kind m_kind = General;
    bool m_hasDotStar = false;
    QString m_pattern;
    QString m_withoutExtension;
    // Used only for Suffix: the pattern after its "*", in lower-case ASCII.
    std::string m_literal;
};

// LinkedDirectory is reported like a folder but is never recursed into; only Directory is.
enum class EntryKind : unsigned char { File, Directory, LinkedDirectory };

struct Entry
{
    unsigned offset; // into the folder's name buffer, NUL-terminated
    unsigned length;
    EntryKind kind;
    bool readOnly;
};

class Walker
{
public:
    Walker(TBVFileFinder &finder, const QString &pattern)
        : m_finder(finder)
        , m_matcher(pattern)
    {
        const TFileAttributes attributes = finder.Attributes();
        m_directories = attributes.testFlag(ffDirectory);
        // A file here carries no attribute but read-only: a writable file is
        // reported as "normal", a read-only one through the read-only member.
        // Only when the two answers differ must a file's writability be asked.
        m_writableFiles = attributes.testFlag(ffNormal);
        m_readOnlyFiles = attributes.testFlag(ffReadonly);
        // Example: ffNormal alone makes writable files true and read-only files false, so each
        // file's write access is checked and read-only files are skipped. With both flags set, as
        // by default, no check is made.
        m_askWritable = m_writableFiles != m_readOnlyFiles;
    }

    void searchFolder(std::string &path, const QString &folder, bool isRoot);

private:
    bool stopped() const { return m_finder.isStopped(); }
    // Missing folders, non-folders and links refused by O_NOFOLLOW are passed over quietly; any
    // other error goes to OnUnreadableFolder with the system's text, when that callback is set.
    void unreadable(const QString &folder, int error) const
    {
        if (error != ENOENT && error != ENOTDIR && error != ELOOP && m_finder.OnUnreadableFolder)
            m_finder.OnUnreadableFolder(m_finder, folder, qt_error_string(error));
    }
    // Picks the flag that matches the file's writability. When m_askWritable is false, readOnly
    // stays false, and the two flags are equal then anyway.
    bool reportFile(bool readOnly) const { return readOnly ? m_readOnlyFiles : m_writableFiles; }

    TBVFileFinder &m_finder;
    NameMatcher m_matcher;
    bool m_directories = false;
    bool m_writableFiles = true;
    bool m_readOnlyFiles = true;
    bool m_askWritable = false;
};

// path is the folder's native path ending in "/", and folder is the same path as a QString. The
// function leaves path as it found it, because the caller reuses that buffer for the next sibling.
void Walker::searchFolder(std::string &path, const QString &folder, bool isRoot)
{
    // Opening first means a folder that cannot be listed is skipped as a
    // whole. Below the root, O_NOFOLLOW keeps a folder swapped for a link
    // meanwhile from being entered; it only holds without the trailing "/".
    // The root itself may be a link: the caller named it.
    int fd;
    if (isRoot) {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        path.pop_back();
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        path.push_back('/');
    }
    if (fd < 0) {
        unreadable(folder, errno);
        return;
    }
    // Closed however we leave, a callback's exception included.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::fdopendir(fd), &::closedir);
    // If fdopendir fails, the descriptor is still ours and is closed here; once fdopendir
    // succeeds, closedir closes it.
    if (!dir) {
        unreadable(folder, errno);
        ::close(fd);
        return;
    }

    // Runs only after the folder has opened; setting ignore returns before any entry is reported
    // or any subfolder is entered.
    if (m_finder.OnNewFolder) {
        bool ignore = false;
        m_finder.OnNewFolder(m_finder, folder, ignore);
        if (ignore)
            return;
    }
    if (stopped())
        return;

    // All names go into one buffer, each followed by its NUL, and entries keep offsets rather than
    // pointers, so the buffer may reallocate as it grows.
    std::string names;
    std::vector<Entry> entries;
    while (const dirent *ent = ::readdir(dir.get())) {
        const char *name = ent->d_name;
        if (name[0] == '.')
            continue; // ".", ".." and hidden entries
        EntryKind kind;
        unsigned char type = ent->d_type;
        // When d_type is unknown, fstatat without following links recovers the type; an entry that
        // vanished in the meantime is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR
                                                  : S_ISLNK(st.st_mode) ? DT_LNK
                                                                        : DT_UNKNOWN;
        }
        if (type == DT_REG) {
            kind = EntryKind::File;
        } else if (type == DT_DIR) {
            kind = EntryKind::Directory;
        } else if (type == DT_LNK) {
            // A link counts as what it points to, but is never walked into.
            struct stat st;
            // Follows the link; a dangling link fails here and is skipped.
            if (::fstatat(fd, name, &st, 0) != 0)
                continue;
            if (S_ISREG(st.st_mode))
                kind = EntryKind::File;
            else if (S_ISDIR(st.st_mode))
                kind = EntryKind::LinkedDirectory;
            else
                continue;
        } else {
            continue; // devices, pipes, sockets
        }
        const size_t length = std::strlen(name);
        bool readOnly = false;
        // Write access is asked only when the flags need it. AT_EACCESS tests with the effective
        // IDs, and a check that fails for any reason counts as read-only.
        if (m_askWritable && kind == EntryKind::File)
            readOnly = ::faccessat(fd, name, W_OK, AT_EACCESS) != 0;
        entries.push_back(Entry{unsigned(names.size()), unsigned(length), kind, readOnly});
        names.append(name, length + 1);
    }
    // Closes the folder before reporting, so the callbacks and the recursion do not keep its
    // descriptor open.
    dir.reset();

    // base is taken after the last append and names is not changed again, so offsets from base
    // stay valid.
    const char *base = names.data();
    // strcmp orders by bytes, so "B.htm" comes before "a.htm".
    std::sort(entries.begin(), entries.end(), [base](const Entry &a, const Entry &b) {
        return std::strcmp(base + a.offset, base + b.offset) < 0;
    });

    for (const Entry &entry : entries) {
        const char *name = base + entry.offset;
        bool report;
        if (entry.kind == EntryKind::File)
            report = reportFile(entry.readOnly);
        else
            report = m_directories;
        // An entry is reported only when its kind is wanted, its name fits the pattern and OnFound
        // is set.
        if (report && m_matcher.matches(name, entry.length) && m_finder.OnFound) {
            TSearchRec info;
            info.Name = QString::fromUtf8(name, qsizetype(entry.length));
            info.Directory = entry.kind != EntryKind::File;
            // path already ends in "/", so folder and name are joined without adding a separator.
            info.NativePath.reserve(qsizetype(path.size() + entry.length));
            info.NativePath.append(path.data(), qsizetype(path.size()));
            info.NativePath.append(name, qsizetype(entry.length));
            m_finder.OnFound(m_finder, folder, info);
        }
        // Checked after every entry, reported or not, so a Stop from a callback ends the walk
        // before the next entry.
        if (stopped())
            return;
    }

    // Every entry of this folder has been reported before any subfolder is entered.
    if (!m_finder.Subfolders())
        return;
    const size_t pathLength = path.size();
    for (const Entry &entry : entries) {
        if (stopped())
            return;
        // Only real folders are entered. LinkedDirectory entries were reported above but are never
        // walked into, which also keeps link cycles out.
        if (entry.kind != EntryKind::Directory)
            continue;
        const char *name = base + entry.offset;
        path.append(name, entry.length);
        path.push_back('/');
        // Example: in "/site/", the entry "img" is searched as "/site/img/". path is extended the
        // same way and cut back to pathLength afterwards.
        const QString subfolder = folder + QString::fromUtf8(name, qsizetype(entry.length))
                                  + QLatin1Char('/');
        searchFolder(path, subfolder, false);
        path.resize(pathLength);
    }
}

} // namespace

// By default every file is reported, writable or not, while folders are not (ffDirectory is
// unset), and every name matches.
TBVFileFinder::TBVFileFinder()
    : m_attributes(ffNormal | ffArchive | ffReadonly | ffHidden | ffSystem)
    , m_filename(QStringLiteral("*.*"))
{
}

void TBVFileFinder::setFilename(const QString &filename)
{
    // Only a "/" is refused: names with or without wildcards pass, and an empty name later means
    // "*.*".
    if (filename.contains(QLatin1Char('/')))
        throw EFindFileError(QStringLiteral("%1\n\rInvalid filename specified").arg(filename));
    m_filename = filename;
}

void TBVFileFinder::setLocation(const QString &location)
{
    // An empty location is allowed and means the current folder; any other location must already
    // be a folder when it is set.
    if (!location.isEmpty() && !QFileInfo(location).isDir()) {
        throw EFindFileError(QStringLiteral("%1\n\rdirectory does not exists")
                                 .arg(QFileInfo(location).absoluteFilePath()));
    }
    QString stored = location;
    // size > 1 keeps "/" itself; "docs/" is stored as "docs".
    if (stored.size() > 1 && stored.endsWith(QLatin1Char('/')))
        stored.chop(1);
    m_location = stored;
}

// Example: "index" becomes "index.*", which NameMatcher also lets match a bare "index"; "*.htm" is
// returned unchanged.
QString TBVFileFinder::normalizedPattern(const QString &filename)
{
    if (filename.isEmpty())
        return QStringLiteral("*.*");
    if (filename.contains(QLatin1Char('.')))
        return filename;
    return filename + QStringLiteral(".*");
}

void TBVFileFinder::Execute()
{
    // A relative location is resolved against the current folder at the time of Execute. The
    // folder must end in "/", because searchFolder drops its last byte below the root and appends
    // names directly.
    const QString folder = AppendSlash(QDir::cleanPath(QDir::current().absoluteFilePath(m_location)));

    // Sets m_running for the whole of Execute and clears it on every exit, an exception from a
    // callback included.
    struct RunningGuard
    {
        std::atomic<bool> &flag;
        explicit RunningGuard(std::atomic<bool> &f) : flag(f) { flag.store(true, std::memory_order_release); }
        ~RunningGuard() { flag.store(false, std::memory_order_release); }
    } running(m_running);

    // Clears the flag that a previous Stop left set, so only a Stop issued during this run ends
    // the walk.
    m_stopped.store(false, std::memory_order_relaxed);
    Walker walker(*this, normalizedPattern(m_filename));
    // encodeName gives the path's bytes as the system spells them, which is the form the POSIX
    // calls in searchFolder take.
    std::string path = QFile::encodeName(folder).toStdString();
    walker.searchFolder(path, folder, true);
}
