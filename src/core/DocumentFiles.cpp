/*
 * Small helpers for a document's files that need no editor: names and captions, the credit rule,
 * the preview temp file, what a dropped or picked file does, where a file lies, and copying a
 * picture into a folder. They share no state, so each call stands alone. CopyIntoFolder's Failed
 * outcome pairs with CopyFailureText and CopyFailureCaption for the message shown.
 */
#include "core/DocumentFiles.h"

#include "core/FileWrite.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace DocumentFiles
{

QString UntitledFileName(int counter)
{
    // For counter 3 this gives "Untitled3.html"; the counter is written as given, with no padding
    // or range check.
    return QStringLiteral("Untitled") + QString::number(counter) + QStringLiteral(".html");
}

QString MainCaption(const QString &appTitle, const QString &fileName)
{
    return fileName.isEmpty() ? appTitle : appTitle + QStringLiteral(" - ") + fileName;
}

bool ShouldAddCredit(bool untitled, const QString &fileName)
{
    return untitled && MatchesMaskList(fileName, QStringLiteral("*.htm;*.html"));
}

QString CreateDocumentTempFile(const QString &folder, const QString &fallbackFolder, QString *error)
{
    QString where = folder;
    // mkpath also returns true when the folder already exists; the fallback folder is used as it
    // is, without being created.
    if (where.isEmpty() || !QDir().mkpath(where))
        where = fallbackFolder;
    // QTemporaryFile replaces the XXXXXX with unique characters and opens the file exclusively.
    QTemporaryFile file(QDir(where).filePath(QStringLiteral(".~tmpXXXXXX.html")));
    // Without this the file would be deleted when `file` goes out of scope at return, leaving the
    // caller a path to nothing.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return QFileInfo(file.fileName()).absoluteFilePath();
}

QString TextOrBlankPage(const QString &text, bool *wasBlank)
{
    const bool blank = text.trimmed().isEmpty();
    if (wasBlank)
        *wasBlank = blank;
    return blank ? QStringLiteral("<html><body></body></html>") : text;
}

bool TextHasFrameset(const QString &text)
{
    return text.contains(QLatin1String("</frameset>"), Qt::CaseInsensitive);
}

bool TextHasObject(const QString &text)
{
    return text.contains(QLatin1String("<object"), Qt::CaseInsensitive);
}

OpenByTypeAction OpenByTypeActionFor(const QString &file, bool documentsOpen, const QString &documentMasks,
                                     const QString &soundMasks, const QString &imageMasks)
{
    // The order settles overlaps: a name that matches both the document masks and a sound or image
    // mask opens as a document.
    if (MatchesMaskList(file, documentMasks))
        return documentsOpen ? OpenByTypeAction::AskInsertOrOpen : OpenByTypeAction::Open;
    if (MatchesMaskList(file, soundMasks))
        return OpenByTypeAction::InsertSound;
    if (MatchesMaskList(file, imageMasks))
        return OpenByTypeAction::InsertImage;
    return OpenByTypeAction::Ignore;
}

namespace
{

QString canonicalOrClean(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a path is compared in its
    // cleaned absolute form instead.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

bool IsInWorkingFolder(const QString &file, const QString &workingFolder)
{
    if (file.isEmpty() || workingFolder.isEmpty())
        return false;
    return canonicalOrClean(file).startsWith(AppendSlash(canonicalOrClean(workingFolder)));
}

bool IsDirectlyInFolder(const QString &file, const QString &folder)
{
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // Only the file's parent folder is compared, so a file in a subfolder gives false.
    return canonicalOrClean(QFileInfo(file).absolutePath()) == canonicalOrClean(folder);
}

CopyOutcome CopyIntoFolder(const QString &file, const QString &folder, QString *target, QString *error,
                           bool replaceOther)
{
    // The target keeps the source's file name; *target is set before any check, so the caller has
    // it even on failure.
    const QString to = QDir(folder).filePath(QFileInfo(file).fileName());
    if (target)
        *target = to;
    const QFileInfo from(file);
    const QFileInfo existing(to);
    // The picture itself under another name: copying would read and rewrite one file.
    if (from.exists() && existing.exists() && from.canonicalFilePath() == existing.canonicalFilePath())
        return CopyOutcome::Copied;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return CopyOutcome::Failed;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        if (error)
            *error = source.errorString();
        return CopyOutcome::Failed;
    }
    // Only an existing regular file is compared; equal size and bytes count as already copied,
    // with nothing written.
    if (existing.isFile()) {
        QFile old(to);
        if (old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
            return CopyOutcome::Copied;
        if (!replaceOther)
            return CopyOutcome::OtherExists;
    }
    // Reached when no file of that name exists, or when replaceOther allows overwriting a
    // different one.
    return FileWrite::replaceFile(to, bytes, error) ? CopyOutcome::Copied : CopyOutcome::Failed;
}

QString CopyFailureText(const QString &target)
{
    return QStringLiteral("The following file could not be copied\n\n") + target;
}

QString CopyFailureCaption()
{
    return QStringLiteral("Copy Failure");
}

} // namespace DocumentFiles
