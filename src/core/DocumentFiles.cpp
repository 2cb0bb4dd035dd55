#include "core/DocumentFiles.h"

#include "core/DocumentText.h"
#include "core/MaskUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace DocumentFiles {

QString UntitledFileName(int counter)
{
    return QStringLiteral("Untitled") + QString::number(counter) + QStringLiteral(".html");
}

QString MainCaption(const QString &appTitle, const QString &fileName)
{
    return appTitle + QStringLiteral(" - ") + (fileName.isEmpty() ? DocumentText::MakerWebAddress() : fileName);
}

QString SaveAsFileName(const QString &chosen, bool *appended)
{
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    QString name = chosen;
    if (dot <= slash)
        name += QStringLiteral(".html");
    else if (dot == chosen.size() - 1)
        name += QStringLiteral("html");
    if (appended)
        *appended = name != chosen;
    return name;
}

bool ShouldAddCredit(bool untitled, const QString &fileName)
{
    return untitled && MatchesMaskList(fileName, QStringLiteral("*.htm;*.html"));
}

QString CreateDocumentTempFile(const QString &folder, const QString &fallbackFolder, QString *error)
{
    QString where = folder;
    if (where.isEmpty() || !QDir().mkpath(where))
        where = fallbackFolder;
    QTemporaryFile file(QDir(where).filePath(QStringLiteral(".~tmpXXXXXX.html")));
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return QFileInfo(file.fileName()).absoluteFilePath();
}

QString TextOrBlankPage(const QString &text, bool *wasBlank)
{
    const bool blank = text.trimmed().isEmpty();
    if (wasBlank)
        *wasBlank = blank;
    return blank ? QStringLiteral("<html><body></body></html>") : text;
}

bool TextHasFrameset(const QString &text)
{
    return text.contains(QLatin1String("</frameset>"), Qt::CaseInsensitive);
}

bool TextHasObject(const QString &text)
{
    return text.contains(QLatin1String("<object"), Qt::CaseInsensitive);
}

} // namespace DocumentFiles
