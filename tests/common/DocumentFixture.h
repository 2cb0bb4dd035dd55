#pragma once
// What the tests of the document list share: reading and writing a file's bytes, and the
// program settings a document list reads, pointed at a test's own folder.

#include "shell/tsEditorConst.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace DocumentFixture
{

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// folder ends with a slash.
inline void setDocumentSettings(const QString &folder)
{
    WorkingFolder = folder;
    ProgramFolder = folder;
    IniFileName = folder + QStringLiteral("mallow.ini");
    HTMLFileMasks = QStringLiteral("*.htm;*.html");
    ServerFileMasks = QStringLiteral("*.php;*.asp");
    TextFileMasks = QStringLiteral("*.txt");
    SoundFileMasks = QStringLiteral("*.wav;*.mid");
    ImageFileMasks = QStringLiteral("*.gif;*.png;*.jpg");
    SaveAsUnixFileExt.clear();
    StartDesignMode = false;
}

} // namespace DocumentFixture
