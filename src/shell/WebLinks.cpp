/*
 * Holds the command codes whose items open a web address and resolves each code's address from the
 * settings file, keeping only https URLs with a host and no user information. It also decides
 * which help-view locations may go to an external browser.
 */
#include "shell/WebLinks.h"

#include "core/PathNames.h"
#include "platform/Ini_Unit.h"

#include <QFileInfo>

namespace WebLinks
{

const QList<int> &codes()
{
    // Built once on first use: five fixed codes, 20701 to 20723 minus six, and 20912, making 23
    // codes.
    static const QList<int> list = [] {
        QList<int> c{20619, 20625, 20696, 20697, 20698};
        for (int code = 20701; code <= 20723; ++code)
            if (code != 20710 && code != 20712 && code != 20714 && code != 20716 && code != 20720 && code != 20722)
                c << code;
        c << 20912;
        return c;
    }();
    return list;
}

bool isWebLinkCode(int code)
{
    return codes().contains(code);
}

QString safeAddress(const QString &value)
{
    QUrl url(value.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty() || !url.userInfo().isEmpty())
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

QString address(int code, const QString &iniFile)
{
    if (!isWebLinkCode(code))
        return QString();
    QString fallback;
    if (code == 20701)
        fallback = QStringLiteral("https://www.w3.org/TR/html401/");
    else if (code == 20706)
        fallback = QStringLiteral("https://developer.mozilla.org/en-US/docs/Web/HTML");
    // The stored value, or the default, still passes through safeAddress, so a non-https entry
    // yields an empty address.
    return safeAddress(IniReadString(iniFile, QString::fromLatin1(Section), QString::number(code), fallback));
}

bool externalViewAllowed(const QUrl &location, const QString &helpFolder)
{
    const QString scheme = location.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !location.host().isEmpty();
    if (!location.isLocalFile() || helpFolder.isEmpty())
        return false;
    const QString file = QFileInfo(location.toLocalFile()).canonicalFilePath();
    const QString folder = QFileInfo(helpFolder).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // The trailing slash keeps a folder "/help" from matching a file under "/helpers"; a missing
    // file has no canonical path and is refused above.
    return file.startsWith(AppendSlash(folder));
}

} // namespace WebLinks
