#include "shell/tsEditorConst.h"

#include <QCoreApplication>

TEditorSettings *AppSettings = nullptr;

QString ProgramFolder;
QString IniFileName;
QString HelpFileName;
QString ParsersFolder;

QString AppTitle;

QString ApplicationTitle()
{
    return AppTitle.isEmpty() ? QCoreApplication::applicationName() : AppTitle;
}

QString WorkingFolder;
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
