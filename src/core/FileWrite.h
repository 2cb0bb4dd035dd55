#pragma once
// The one routine through which the program writes a file.
//
// The new content goes to a temporary file beside the target (created
// exclusively, so nothing else is ever written through it), every byte is
// written and checked, the data is flushed to the disk, and only then is the
// temporary file renamed over the target. Any failure removes the temporary
// file and leaves the old file exactly as it was; the caller gets the
// system's reason ("No space left on device", "Permission denied", ...).
//
// The target keeps its permission bits (a new file gets the usual mode the
// umask allows). A target that is a symbolic link stays a link: the file it
// points at is replaced. A target that is not a regular file (a folder, a
// pipe, a device) is refused. As with any save by rename, a file with several
// hard links keeps only the name written to.

#include <QByteArray>
#include <QString>

namespace FileWrite
{

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Copies a file's bytes to target through replaceFile (the target's old
// content, if any, is replaced only once the copy is complete).
bool copyFile(const QString &source, const QString &target, QString *error = nullptr);

// The file a path finally names, following symbolic links (also a dangling
// last link, whose target is then created). Not a symbolic link: the path.
QString resolveLinks(const QString &path);

// The system's text for an errno value.
QString systemReason(int errorNumber);

} // namespace FileWrite
