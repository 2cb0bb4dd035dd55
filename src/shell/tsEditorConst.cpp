/*
 * Defines the program-wide folders, options and file-type masks. They all start empty, false or
 * zero until start-up fills them. A replaceable query tells CurrentWorkingFolder where the active
 * page lies.
 */
#include "shell/tsEditorConst.h"

#include "core/PathNames.h"

#include <QCoreApplication>
#include <QDir>

TEditorSettings *AppSettings = nullptr;

QString ProgramFolder;
QString IniFileName;
QString HelpFileName;
QString ParsersFolder;

QString AppTitle;

QString ApplicationTitle()
{
    // Before start-up sets AppTitle, messages fall back to the application's name.
    return AppTitle.isEmpty() ? QCoreApplication::applicationName() : AppTitle;
}

QString WorkingFolder;

namespace
{

// A function-local static is built on first use, so setting or reading the query does not depend
// on the order in which globals are initialised.
std::function<QString()> &activePageFolderQuery()
{
    static std::function<QString()> query;
    return query;
}

} // namespace

void SetActivePageFolderQuery(std::function<QString()> query)
{
    activePageFolderQuery() = std::move(query);
}

// The first non-empty source wins: a set WorkingFolder, then the active page's folder, then the
// home folder.
QString CurrentWorkingFolder()
{
    if (!WorkingFolder.isEmpty())
        return IncludeBackslash(WorkingFolder);
    // An empty std::function tests false, so a cleared query is skipped rather than called.
    if (const auto &query = activePageFolderQuery()) {
        const QString page = query();
        if (!page.isEmpty())
            return IncludeBackslash(page);
    }
    return IncludeBackslash(QDir::homePath());
}
QString ImagesFolder;
QString BackgroundFolder;
QString SoundsFolder;
QString LastImageFolder;

int StartDocMode = 0;
bool AutoSpellCheck = false;
bool OnDemandOn = false;
bool DefaultWordWrap = false;
bool StartDesignMode = false;
QString SaveAsUnixFileExt;

QString HTMLFileMasks;
QString ServerFileMasks;
QString TextFileMasks;
QString ImageFileMasks;
QString SoundFileMasks;

QString HTMLFilesFilter;
QString ServerFilesFilter;
QString TextFilesFilter;
QString ImageFilesFilter;
QString SoundFilesFilter;

bool VisualEditorDisabled = false;
QString SavedDHTMLEditServer;
