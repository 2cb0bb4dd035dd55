/*
 * Decides how to open a target string and reports the outcome as one of the ShellRun codes. open()
 * sorts the target into a "file:" URL, a web or mail address, or a plain path. Addresses go
 * straight to QDesktopServices. Paths go through openLocal, which resolves them against the given
 * folder, starts files that pass isProgramFile as detached processes, and hands every other
 * existing file or folder to the desktop. pathTooLong only measures a path against the system
 * limits and is not used by open().
 */
#include "platform/ShellRun.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <climits>

namespace
{

// A file counts as a program when it may be executed and really is one: a
// binary or a script with "#!". Documents on file systems that mark every file
// executable are opened, not run.
bool isProgramFile(const QFileInfo &info)
{
    // Folders fail isFile here, so they are never started and always go to the desktop instead.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // At most four bytes are read; "#!" needs only two of them, while the ELF header magic needs
    // all four.
    const QByteArray head = f.read(4);
    return head.startsWith("#!") || head == QByteArray("\x7f"
                                                       "ELF",
                                                       4);
}

int openLocal(const QString &path, const QString &parameters, const QString &folder)
{
    // A relative path resolves against folder, or the current directory when folder is empty;
    // cleanPath then folds "." and "..", e.g. "../a.txt" in "/home/u/docs" gives "/home/u/a.txt".
    QString absolute = path;
    if (QDir::isRelativePath(path))
        absolute = QDir(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath(path);
    absolute = QDir::cleanPath(absolute);
    const QFileInfo info(absolute);
    // A missing file in an existing folder gives FileNotFound; a missing folder gives
    // PathNotFound, e.g. "/tmp/x/y.txt" with no "/tmp/x".
    if (!info.exists())
        return QFileInfo(info.path()).isDir() ? ShellRun::FileNotFound : ShellRun::PathNotFound;
    if (!info.isReadable())
        return ShellRun::AccessDenied;
    if (isProgramFile(info)) {
        // splitCommand groups quoted words, so -a "b c" gives the two arguments -a and b c. Any
        // failure to start is reported as BadFormat.
        if (!ShellRun::startProgram(absolute, QProcess::splitCommand(parameters), folder))
            return ShellRun::BadFormat;
        return ShellRun::Success;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)))
        return ShellRun::NoAssociation;
    return ShellRun::Success;
}

} // namespace

namespace ShellRun
{

// "C:\x" fails the regex because its scheme has one letter, and "/x:" fails the leading-slash
// test.
bool isAddress(const QString &target)
{
    // A scheme of two or more letters; a one-letter "scheme" would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return !target.startsWith(QLatin1Char('/')) && scheme.match(target).hasMatch() &&
           !target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

bool pathTooLong(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // PATH_MAX counts the terminating null, hence >=; NAME_MAX does not, hence > below. Sizes are
    // in bytes of the local file-name encoding.
    if (encoded.size() >= PATH_MAX)
        return true;
    // Empty parts from a leading or doubled "/" have size 0 and never fail.
    const QList<QByteArray> parts = encoded.split('/');
    for (const QByteArray &part : parts)
        if (part.size() > NAME_MAX)
            return true;
    return false;
}

int open(const QString &target, const QString &parameters, const QString &folder)
{
    if (target.isEmpty())
        return FileNotFound;
    // "file:" URLs are unwrapped to a local path, so they get the same program-or-document
    // handling as plain paths.
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(target);
        if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
            return FileNotFound;
        return openLocal(url.toLocalFile(), parameters, folder);
    }
    if (isAddress(target)) {
        // TolerantMode accepts some stray characters a strict parse would reject; a refusal by the
        // desktop reads as NoAssociation.
        const QUrl url(target, QUrl::TolerantMode);
        if (!url.isValid())
            return FileNotFound;
        return QDesktopServices::openUrl(url) ? Success : NoAssociation;
    }
    return openLocal(target, parameters, folder);
}

// startDetached lets the child outlive this QProcess object. Its input is the null device, so it
// never reads ours. error is written only on failure and only when it is non-null.
bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

} // namespace ShellRun
