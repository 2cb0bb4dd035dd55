/*
 * Keeps the link dialog's address list in memory and mirrors it to the Links section of an ini
 * file. Setting the file loads the list, AddLink appends addresses that are not already listed
 * (ignoring case), and the destructor writes the list back. Loading reads only URL keys numbered
 * from 1 to LinkCount, in ascending order. Saving erases the section and numbers the list again
 * from 1.
 */
#include "shell/tsLinks.h"

#include "platform/IniFile.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

TURLLinks::TURLLinks(QObject *owner)
    : QObject(owner)
    , m_section(QStringLiteral("Links"))
{
}

TURLLinks::~TURLLinks()
{
    SaveLinks();
}

void TURLLinks::setIniFile(const QString &fileName)
{
    m_iniFile = fileName;
    LoadLinks();
}

void TURLLinks::AddLink(const QString &address)
{
    // The duplicate test ignores case, so "Example.com" is not added when "example.com" is listed.
    if (address.isEmpty() || m_links.contains(address, Qt::CaseInsensitive))
        return;
    m_links << address;
}

void TURLLinks::LoadLinks()
{
    m_links.clear();
    const ::IniFile ini(m_iniFile);
    const int count = ini.readInteger(m_section, QStringLiteral("LinkCount"), 0);
    // A count of zero or less, or a missing key, loads only the default website, and only when one
    // is set.
    if (count > 0) {
        // Visit only the URL<i> keys the file holds, so that a damaged count
        // cannot make us loop over numbers that have no key.
        static const QRegularExpression urlKey(QStringLiteral("^URL([1-9][0-9]{0,9})$"),
                                               QRegularExpression::CaseInsensitiveOption);
        std::vector<qint64> indexes;
        for (const QString &key : ini.keys(m_section)) {
            const QRegularExpressionMatch match = urlKey.match(key);
            if (!match.hasMatch())
                continue;
            // The pattern allows at most ten digits with no leading zero, which always fits in a
            // qint64.
            const qint64 index = match.captured(1).toLongLong();
            // Keys above the count are dropped. For example, LinkCount=2 with URL1, URL2 and URL3
            // keeps 1 and 2.
            if (index <= count)
                indexes.push_back(index);
        }
        std::sort(indexes.begin(), indexes.end());
        // The same number can occur twice only through keys that differ in case, such as URL1 and
        // url1; each number is read once.
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        for (const qint64 index : indexes) {
            const QString url =
                ini.readString(m_section, QStringLiteral("URL%1").arg(index)).trimmed();
            // Blank entries are skipped, so the loaded list can be shorter than LinkCount.
            if (!url.isEmpty())
                m_links << url;
        }
    } else if (!m_defaultWebsite.isEmpty()) {
        m_links << m_defaultWebsite;
    }
}

bool TURLLinks::SaveLinks()
{
    // With no file name there is nothing to write, and this counts as success.
    if (m_iniFile.isEmpty())
        return true;
    ::IniFile ini(m_iniFile);
    // The section is erased first, so URL keys beyond the new count do not survive from an
    // earlier, longer list.
    bool ok = ini.eraseSection(m_section);
    // Each write is evaluated before "&& ok", so every key is still attempted after an earlier
    // failure.
    ok = ini.writeInteger(m_section, QStringLiteral("LinkCount"), int(m_links.size())) && ok;
    for (qsizetype i = 0; i < m_links.size(); ++i)
        ok = ini.writeString(m_section, QStringLiteral("URL%1").arg(i + 1), m_links.at(i)) && ok;
    return ok;
}
