#pragma once
// Where the program's files live on Linux:
//  - the data folder holds what the program ships and only reads;
//  - the program folder is per user and writable: settings, companion files and
//    everything the user adds or edits;
//  - the temporary folder is private to this process and removed at exit.
// Folder paths are returned without a trailing "/".

#include <QString>
#include <QStringList>

namespace AppPaths
{

// $TESSALINE_DATA_DIR when set; the sources' data/ when running from the build
// tree; else the installed <prefix>/share/tessaline.
QString dataFolder();

// $TESSALINE_HOME when set, else $XDG_CONFIG_HOME/tessaline, else
// ~/.config/tessaline. Created when missing. Read afresh on each call, so a
// test that changes the environment sees the new folder.
QString programFolder();

// Copies shipped defaults from the data folder into the program folder. Each
// entry is a path relative to the data folder: a folder is copied whole only when
// the program folder has no entry of that name yet; a file, or a file pattern
// such as "*.tcs", is copied for each file the program folder does not have.
// Nothing that exists in the program folder is ever replaced. Returns false when
// a copy failed.
bool seedDefaults(const QStringList &entries);

// A folder only this user can enter (mode 0700), created on first use and
// removed when the process ends normally. Empty when it cannot be created.
QString tempFolder();

} // namespace AppPaths
