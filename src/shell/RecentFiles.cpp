/*
 * Keeps the recent-file list as a global of RecentFileCount strings, read from and written to the
 * program folder's mru.ini under the RecentFiles section. LoadRecentFiles and AddRecentFile emit
 * the shared notifier's changed signal; SaveRecentFiles writes the whole list back.
 */
#include "shell/RecentFiles.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace
{

const QString Section = QStringLiteral("RecentFiles");

QStringList emptyList()
{
    QStringList list;
    for (int i = 0; i < RecentFileCount; ++i)
        list << QString();
    return list;
}

QString entryKey(int index)
{
    return QStringLiteral("Recent%1").arg(index);
}

} // namespace

QStringList RecentFileList = emptyList();

RecentFilesNotifier &recentFilesNotifier()
{
    static RecentFilesNotifier notifier;
    return notifier;
}

QString RecentFilesPath()
{
    return AppPaths::programFolder() + QStringLiteral("/mru.ini");
}

void LoadRecentFiles()
{
    RecentFileList = emptyList();
    const IniFile ini(RecentFilesPath());
    // Count is the highest index written; indexes past the list are ignored.
    const int count = ini.readInteger(Section, QStringLiteral("Count"), 0);
    // Count 0 or less reads nothing; Count 25 with 20 entries reads indexes 0 to 19.
    const int last = count <= 0 ? -1 : std::min(count, RecentFileCount - 1);
    for (int i = 0; i <= last; ++i)
        RecentFileList[i] = ini.readString(Section, entryKey(i));
    emit recentFilesNotifier().changed();
}

bool SaveRecentFiles()
{
    IniFile ini(RecentFilesPath());
    // Count is always the highest index, 19 for 20 entries, as LoadRecentFiles expects.
    bool ok = ini.writeInteger(Section, QStringLiteral("Count"), RecentFileCount - 1);
    for (int i = 0; i < RecentFileCount; ++i) {
        const QString entry = i < RecentFileList.size() ? RecentFileList.at(i) : QString();
        // The write comes first, so one failure does not stop the later entries from being
        // written.
        ok = ini.writeString(Section, entryKey(i), entry) && ok;
    }
    return ok;
}

void AddRecentFile(const QString &fileName)
{
    while (RecentFileList.size() < RecentFileCount)
        RecentFileList << QString();
    qsizetype found = -1;
    for (int i = 0; i < RecentFileCount; ++i) {
        if (RecentFileList.at(i) == fileName) {
            found = i;
            break;
        }
    }
    // Already first: the list stays as it is and no change is signalled.
    if (found == 0)
        return;
    // Not found: everything moves down and the last entry drops out. Found at
    // i: only the entries above it move down into its place.
    const qsizetype from = found < 0 ? RecentFileCount - 1 : found;
    // Removing before prepending keeps the size at RecentFileCount; if the name was found at 5,
    // entries 0 to 4 move to 1 to 5.
    RecentFileList.removeAt(from);
    RecentFileList.prepend(fileName);
    emit recentFilesNotifier().changed();
}
