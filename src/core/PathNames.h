#pragma once
// Path and URL helpers. Paths use "/"; folder names handed out by the program
// end with "/".

#include <QString>

// The text with "/" appended unless it is empty or already ends with one.
QString IncludeBackslash(const QString &text);

// The text with "/" appended unless it already ends with one; an empty text gives "/".
QString AppendSlash(const QString &text);

// The absolute path (relative parts resolved against the current folder) with
// symbolic links and "." / ".." resolved when the path exists; a path that does
// not exist is made absolute and cleaned. A trailing "/" is dropped; "/" stays.
QString ExpandLongPath(const QString &path);

// The last component of the path as it exists on disk; the path unchanged when
// it does not exist.
QString LongComponentName(const QString &path);

// There are no short names on Linux: the path itself.
QString ShortPathName(const QString &path);

// The file's absolute path when it exists, else empty.
QString TrueFileName(const QString &fileName);

// The URL of the target file relative to the base file's folder, each segment
// percent-encoded ("img/a%20b.gif", "../x.html"). When it cannot be made
// relative (no base file, a relative base) the target's absolute "file://" URL.
QString MakeRelativeURL(const QString &targetFile, const QString &baseFile);

// A "file://" URL turned into the relative URL of its file against the base
// file; any other text is returned unchanged.
QString FileURLToRelativeURL(const QString &url, const QString &baseFile);
