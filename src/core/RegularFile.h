#pragma once
// The check every reader of a file the user names goes through. A named pipe, a device
// or a socket is no file to edit: opening a pipe for reading waits for a writer that may
// never come, and a device such as /dev/zero never ends. So such a file is refused, by
// what it is, before anything reads it, and the open itself never waits: the type is
// checked again on the opened descriptor, so a file swapped for a pipe between the check
// and the open is refused as well.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QFile;

namespace RegularFile
{

enum class Kind { Missing, Regular, Folder, NamedPipe, Socket, Device, Other };

// What the path names, following symbolic links.
Kind kindOf(const QString &path);
// What a stat's mode says the file is.
Kind kindOfMode(mode_t mode);
// "a named pipe", "a device", "a socket", "a folder", "not a regular file"; empty for a
// regular file and for a missing one.
QString kindText(Kind kind);
// "It is a named pipe, not a file." for a kind other than Regular and Missing.
QString notAFileText(Kind kind);
// Why a file of that kind could not be opened: the system's reason (error) for a
// missing one, notAFileText for the others.
QString reasonFor(Kind kind, int error);
// Why the path cannot be read as a file ("It is a named pipe, not a file."); empty for a
// regular file. A missing file gives the system's reason.
QString problem(const QString &path);

// Opens the file (named as the system spells it) for reading without waiting on it, and
// only when the opened descriptor is a regular file; the descriptor is blocking again.
// -1 otherwise, with *kind telling what it is (Missing with *error set when the open
// failed).
int openDescriptor(const QByteArray &nativePath, Kind *kind = nullptr, int *error = nullptr);

// The whole file (named as the system spells it) when it is a regular file, opened as
// openDescriptor opens it; false, with the reason in *error, when it is no regular file or
// cannot be read.
bool readAll(const QByteArray &nativePath, QByteArray *bytes, QString *error = nullptr);

} // namespace RegularFile

// Opens a file for reading when it is a regular file, without waiting on anything else.
// False, with the file closed and the reason in *error, otherwise.
bool OpenRegularFile(QFile &file, const QString &path, QString *error = nullptr);
// The whole of a regular file (see RegularFile::readAll).
bool ReadRegularFile(const QString &path, QByteArray *bytes, QString *error = nullptr);
