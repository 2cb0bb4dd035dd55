#pragma once
// File-name, title and small file helpers without user interface.

#include <QString>
#include <QStringList>

// The name holds a double quote or one of \ / : * ? < > |.
bool HasInvalidFileNameChars(const QString &name);
// Removes every double quote and \ / : * ? < > | from the name.
void StripInvalidFileNameChars(QString &name);
// Replaces each of them by the replacement text.
void ReplaceInvalidFileNameChars(QString &name, const QString &replacement);

// Not empty and, lower-cased, not beginning with "untitled".
bool IsCustomTitle(const QString &title);
// The part after the first "(" with a final ")" removed; without "(" the text
// with only a final ")" removed.
QString TextInParentheses(const QString &text);

int BoolToInt(bool flag);

// The whole file as text: UTF-8, or Windows-1252 when the bytes are not valid
// UTF-8. False, with the reason in error, when it cannot be read.
bool FileToString(const QString &fileName, QString &text, QString *error = nullptr);
// Writes the text as UTF-8 as the whole file through the program's one write
// routine (FileWrite::replaceFile): a failed write leaves the old file as it was
// and error gets the reason.
bool StringToFile(const QString &text, const QString &fileName, QString *error = nullptr);
// Deletes the file; a failure is ignored.
void DeleteFileQuiet(const QString &fileName);
// Linux has no hidden attribute: a file is hidden by a leading "." in its name,
// and renaming it would break the caller's hold on the path. So nothing is
// changed; the result says whether the file exists (false otherwise).
bool SetHiddenAttr(const QString &fileName);

// Names of the files (not folders), hidden ones included, sorted.
QStringList ListFolderFiles(const QString &folder);
// Names of the subfolders without "." and "..", sorted.
QStringList ListSubfolders(const QString &folder);
