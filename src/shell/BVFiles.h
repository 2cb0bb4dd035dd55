#pragma once
// The file routines that need the desktop or show messages: folders of the
// program, opening a file with its application and reporting a failure. The
// helpers without user interface come with this include.

#include "core/BVFiles.h"
#include "core/BVStrings.h"

#include <QString>

class QObject;

// The per-user program folder, with a trailing "/".
QString GetProgramFolder();
// The folder of the program's executable with a trailing "/"; empty when it
// cannot be told (no application object yet).
QString GetModuleFolder();

// Opens the file with the desktop (programs are started with the parameters
// as arguments, in folder). A path too long for the system shows the too-long
// message and gives 2. Above 32 means success.
int ShellExecuteOpen(const QString &file, const QString &parameters = QString(),
                     const QString &folder = QString());
// For a code of 32 or less, the "Error" box "Unable to execute file:" with the
// code's text; nothing for higher codes.
void ReportShellExecuteError(int code, QObject *owner);
// ShellExecuteOpen, then ReportShellExecuteError with its result; a path that
// is too long gives only the too-long message.
void ExecuteFile(const QString &file, QObject *owner = nullptr);
