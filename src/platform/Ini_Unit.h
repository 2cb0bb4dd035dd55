#pragma once
// One-call access to an ini file: each helper opens the named file, performs a
// single read or write and is done, so a written key is on disk at once.

#include <QString>

bool IniEraseSection(const QString &fileName, const QString &section);
// The stored number, or the default when the key is missing or not a number.
int IniReadInteger(const QString &fileName, const QString &section, const QString &key, int defaultValue);
// The stored text; an empty stored text gives the default, as a missing key does.
QString IniReadString(const QString &fileName, const QString &section, const QString &key, const QString &defaultValue);
// True on success; a failed write (read-only file, full disk) gives false.
bool IniWriteInteger(const QString &fileName, const QString &section, const QString &key, int value);
bool IniWriteString(const QString &fileName, const QString &section, const QString &key, const QString &value);

// Booleans are stored as 1 and 0 and read as true only for a stored 1.
bool IniReadBool(const QString &fileName, const QString &section, const QString &key, bool defaultValue);
bool IniWriteBool(const QString &fileName, const QString &section, const QString &key, bool value);
