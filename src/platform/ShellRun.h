#pragma once
// Opening documents, folders and web addresses with the desktop, and starting
// programs. Programs always get an argument list; nothing goes through a shell.
//
// Results follow the classic shell-execute codes so that callers can report them
// with one table: above 32 is success, the rest name the failure.

#include <QString>
#include <QStringList>

namespace ShellRun
{

enum Code {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    BadFormat = 11,
    NoAssociation = 31,
    Success = 42,
};

// A web or mail address ("https:", "mailto:", ...), as opposed to a file path.
// "file:" URLs count as paths.
bool isAddress(const QString &target);

// True when the path cannot exist on this system: longer than the system allows
// for a path, or with a component longer than a file name may be.
bool pathTooLong(const QString &path);

// Opens the target: a web address with the desktop's browser; a folder or a
// document with the application the desktop associates with it; a program file
// is started with the parameters split into arguments (quotes group, no shell)
// in the given working folder. Parameters are only used for programs.
int open(const QString &target, const QString &parameters = QString(), const QString &folder = QString());

// Starts a program detached from us. False with the reason in error on failure.
bool startProgram(const QString &program, const QStringList &arguments, const QString &workingFolder = QString(),
                  QString *error = nullptr);

} // namespace ShellRun
