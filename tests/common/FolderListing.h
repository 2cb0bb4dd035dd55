#pragma once
// Listing what lies below a folder, to see that an action wrote nothing there (or only
// what it should).

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace TestSupport
{

// Every file below the folder, hidden ones too, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace TestSupport
