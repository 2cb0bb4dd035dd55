#pragma once
// The list of the files last opened or saved, most recent first, kept in
// "mru.ini" in the program folder. Loaded once at start, changed in memory
// while the program runs and written once at exit.

#include <QObject>
#include <QString>
#include <QStringList>

inline constexpr int RecentFileCount = 20;

// Always RecentFileCount entries; entries not yet filled are empty.
extern QStringList RecentFileList;

// The program folder's "mru.ini".
QString RecentFilesPath();

// Empties the list, then reads the file; a missing file gives an empty list.
void LoadRecentFiles();
// Writes every entry, empty ones included. False when the file could not be
// written.
bool SaveRecentFiles();
// Puts the name first. A name already in the list (compared with case, as
// file names are) moves to the front; otherwise the oldest entry drops out.
void AddRecentFile(const QString &fileName);

// Tells whoever shows the list (the Recent Files menu) that it changed: after every
// load and after every added name.
class RecentFilesNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};
RecentFilesNotifier &recentFilesNotifier();
