#pragma once
// File helpers without user interface: paths, whole-file load and save,
// extension tests. The routines that open files with the desktop or show
// messages are in shell/BVFiles.h.

#include <QString>

// The path with a trailing "/" (empty stays empty).
QString AddBackslash(const QString &path);

// Reads the whole file as text (UTF-8; a file that is not valid UTF-8 is
// read as Windows-1252). False, with the reason in error, when the file
// cannot be read.
bool LoadFileToString(const QString &fileName, QString &text, QString *error = nullptr);

// Writes the text (UTF-8) as the whole file, through a temporary file that
// replaces the old one only once everything is written: a failed write
// leaves the old file as it was. False, with the reason in error, on failure.
bool SaveStringToFile(const QString &text, const QString &fileName, QString *error = nullptr);

// True when the file's name matches one of the ";"-separated masks.
bool ExtensionInList(const QString &fileName, const QString &maskList);

// Deletes the file; a failure is not an error for the caller.
void SafeDeleteFile(const QString &fileName);
