#include "core/PathNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QString IncludeBackslash(const QString &text)
{
    // An empty text stays empty, while AppendSlash turns "" into "/".
    if (text.isEmpty() || text.endsWith(QLatin1Char('/')))
        return text;
    return text + QLatin1Char('/');
}

QString AppendSlash(const QString &text)
{
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

QString ExpandLongPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    // canonicalFilePath is empty when resolving fails, so the fallback cleans the absolute path
    // without touching the disk.
    QString result = info.exists() ? info.canonicalFilePath() : QString();
    if (result.isEmpty())
        result = QDir::cleanPath(info.absoluteFilePath());
    // The size check keeps the root "/" intact.
    if (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString LongComponentName(const QString &path)
{
    const QFileInfo info(path);
    // The root has no file name, so it and missing paths come back as given.
    if (!info.exists() || QDir::cleanPath(info.absoluteFilePath()) == QLatin1String("/"))
        return path;
    return QFileInfo(QDir::cleanPath(info.absoluteFilePath())).fileName();
}

QString ShortPathName(const QString &path)
{
    return path;
}

QString TrueFileName(const QString &fileName)
{
    // Gives an empty string both for an empty name and for a file that does not exist.
    if (fileName.isEmpty())
        return QString();
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

namespace
{

QString encodeSegments(const QString &path)
{
    // Each segment is encoded on its own so that '/' remains a separator, for example "my
    // file.html" becomes "my%20file.html".
    const QStringList segments = path.split(QLatin1Char('/'));
    QStringList encoded;
    encoded.reserve(segments.size());
    for (const QString &s : segments)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(s)));
    return encoded.join(QLatin1Char('/'));
}

} // namespace

QString MakeRelativeURL(const QString &targetFile, const QString &baseFile)
{
    const QString target = QDir::fromNativeSeparators(targetFile);
    const QString base = QDir::fromNativeSeparators(baseFile);
    if (target.isEmpty())
        return QString();
    // A relative target is only cleaned and encoded, and the base is not used.
    if (!QDir::isAbsolutePath(target))
        return encodeSegments(QDir::cleanPath(target));
    // With no absolute base, the link is a full "file:" URL.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QUrl::fromLocalFile(QDir::cleanPath(target)).toString(QUrl::FullyEncoded);
    // The link is relative to the folder that holds the base: base "/site/a/index.html" and target
    // "/site/img/x.png" give "../img/x.png".
    const QString baseFolder = QFileInfo(QDir::cleanPath(base)).path();
    QString relative = QDir(baseFolder).relativeFilePath(QDir::cleanPath(target));
    // cleanPath drops a trailing slash, so it is added back to keep a folder target marked as a
    // folder.
    if (target.endsWith(QLatin1Char('/')) && !relative.endsWith(QLatin1Char('/')))
        relative += QLatin1Char('/');
    return encodeSegments(relative);
}

QString FileURLToRelativeURL(const QString &url, const QString &baseFile)
{
    if (!url.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        return url;
    // Any text that fails to parse, or that is not a local file, is returned as it was.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile())
        return url;
    // A file on another machine has no path relative to ours.
    if (!parsed.host().isEmpty() && parsed.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return url;
    const QString file = parsed.toLocalFile();
    if (file.isEmpty())
        return url;
    QString relative = MakeRelativeURL(file, baseFile);
    // Keep a query or fragment of the link ("page.html#top").
    if (parsed.hasQuery())
        relative += QLatin1Char('?') + parsed.query(QUrl::FullyEncoded);
    if (parsed.hasFragment())
        relative += QLatin1Char('#') + parsed.fragment(QUrl::FullyEncoded);
    return relative;
}
