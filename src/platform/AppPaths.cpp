/*
 * Works out the program's folders from environment variables and build-time paths, and fills the
 * per-user folder from the shipped data. The data and program folders are worked out afresh on
 * every call. seedDefaults asks for both and copies each entry with FileWrite::copyFile. It skips
 * symbolic links in the source and leaves any target that is already there, even as a link. It
 * then gives the owner read and write access on each new copy. tempFolder keeps one QTemporaryDir
 * in a function-local static behind a mutex, so concurrent first calls create a single folder.
 */
#include "platform/AppPaths.h"

#include "core/FileWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <memory>

namespace
{

QString envPath(const char *name)
{
    // An unset variable and an empty one both give an empty string, which callers read as not set;
    // any other value is cleaned, so "/a//b/" becomes "/a/b".
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(value);
}

// A binary that runs from a CMake build tree has CMakeCache.txt in its own
// folder or one of the few above it (tests sit one level down).
bool runningFromBuildTree()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty())
        return false;
    QDir dir = QFileInfo(exe).dir();
    // The binary's own folder and up to three folders above it are checked, four in all; cdUp
    // fails at the root, which ends the walk early.
    for (int level = 0; level < 4; ++level) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return true;
        if (!dir.cdUp())
            break;
    }
    return false;
}

void makeUserWritable(const QString &path)
{
    // Adds owner read and write to whatever mode the copy came with, so a read-only shipped file
    // can be edited in the program folder.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

// Copies a folder tree; existing files are kept, symbolic links are not followed.
bool copyTree(const QString &from, const QString &to)
{
    bool ok = QDir().mkpath(to);
    const QDir source(from);
    const auto entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &fi : entries) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isSymLink())
            continue;
        if (fi.isDir()) {
            // The recursive call comes before "&& ok" so that an earlier failure does not
            // short-circuit it; later subfolders are still copied.
            ok = copyTree(fi.filePath(), target) && ok;
        } else if (!QFileInfo::exists(target)) {
            if (FileWrite::copyFile(fi.filePath(), target))
                makeUserWritable(target);
            else
                ok = false;
        }
    }
    return ok;
}

} // namespace

namespace AppPaths
{

QString dataFolder()
{
    const QString fromEnv = envPath("TESSALINE_DATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
#if defined(TESSALINE_SOURCE_DATA_DIR) && defined(TESSALINE_INSTALL_DATA_DIR)
    const QString source = QStringLiteral(TESSALINE_SOURCE_DATA_DIR);
    const QString installed = QStringLiteral(TESSALINE_INSTALL_DATA_DIR);
    // From the build tree with the sources' data present, the sources win. Otherwise the installed
    // folder is used when it exists, or when the sources' folder is missing too. The sources are
    // used only when the installed folder is missing and they exist.
    if (runningFromBuildTree() && QFileInfo(source).isDir())
        return QDir::cleanPath(source);
    if (QFileInfo(installed).isDir() || !QFileInfo(source).isDir())
        return QDir::cleanPath(installed);
    return QDir::cleanPath(source);
#else
    return QDir::cleanPath(QStringLiteral("/usr/share/tessaline"));
#endif
}

QString programFolder()
{
    QString folder = envPath("TESSALINE_HOME");
    if (folder.isEmpty()) {
        const QString xdg = envPath("XDG_CONFIG_HOME");
        // The base directory rules ignore a relative XDG_CONFIG_HOME.
        if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
            folder = xdg + QStringLiteral("/tessaline");
        else
            folder = QDir::homePath() + QStringLiteral("/.config/tessaline");
    }
    // absolutePath resolves a relative TESSALINE_HOME against the current working directory before
    // the path is cleaned.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

bool seedDefaults(const QStringList &entries)
{
    const QString data = dataFolder();
    const QString home = programFolder();
    bool ok = true;
    for (const QString &entry : entries) {
        // Rejects empty and absolute entries and any whole ".." component, such as "a/../b"; a
        // name like "..x" passes, because only whole components are compared.
        if (entry.isEmpty() || QDir::isAbsolutePath(entry) ||
            entry.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            continue; // only names inside the data folder
        const QFileInfo entryInfo(entry);
        const QString relativeDir = entryInfo.path() == QLatin1String(".") ? QString() : entryInfo.path();
        const QString pattern = entryInfo.fileName();
        const QString sourceDir = relativeDir.isEmpty() ? data : data + QLatin1Char('/') + relativeDir;
        const QString targetDir = relativeDir.isEmpty() ? home : home + QLatin1Char('/') + relativeDir;

        if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
            const QFileInfo source(sourceDir + QLatin1Char('/') + pattern);
            const QString target = targetDir + QLatin1Char('/') + pattern;
            if (!source.exists() || source.isSymLink())
                continue;
            // QFileInfo::exists follows links, so a dangling link reports false; the isSymLink
            // test keeps such a link from being overwritten.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                continue; // the user's own, whatever it holds
            if (source.isDir()) {
                ok = copyTree(source.filePath(), target) && ok;
            } else {
                // Creates intermediate folders for nested entries such as "a/b/file".
                QDir().mkpath(targetDir);
                if (FileWrite::copyFile(source.filePath(), target))
                    makeUserWritable(target);
                else
                    ok = false;
            }
            continue;
        }

        const QDir source(sourceDir);
        // Only plain files match; a folder whose name fits the pattern is not copied. Hidden is
        // included so that patterns can pick up dot files.
        const auto files = source.entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &fi : files) {
            if (fi.isSymLink())
                continue;
            const QString target = targetDir + QLatin1Char('/') + fi.fileName();
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                continue;
            QDir().mkpath(targetDir);
            if (FileWrite::copyFile(fi.filePath(), target))
                makeUserWritable(target);
            else
                ok = false;
        }
    }
    return ok;
}

QString tempFolder()
{
    static QMutex mutex;
    // Destroyed, and with it removed, when the process exits normally.
    static std::unique_ptr<QTemporaryDir> dir;
    QMutexLocker lock(&mutex);
    if (!dir) {
        auto created = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tessaline-XXXXXX"));
        // Nothing is stored on failure, so the next call tries to create the folder again.
        if (!created->isValid())
            return QString();
        // QTemporaryDir already creates it 0700; say so explicitly all the same.
        QFile::setPermissions(created->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        dir = std::move(created);
    }
    return dir->path();
}

} // namespace AppPaths
