#include "core/BVFiles.h"

#include "core/MaskUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

bool LoadFileToString(const QString &fileName, QString &text, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Older pages are in the Windows code page; never drop their bytes.
        QStringDecoder cp1252("windows-1252");
        decoded = cp1252.isValid() ? QString(cp1252.decode(bytes)) : QString::fromLatin1(bytes);
    }
    text = decoded;
    return true;
}

bool SaveStringToFile(const QString &text, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool ExtensionInList(const QString &fileName, const QString &maskList)
{
    return MatchesMaskList(fileName, maskList);
}

void SafeDeleteFile(const QString &fileName)
{
    QFile::remove(fileName);
}
