#pragma once
// Program-wide values that every part of the editor reads. They are filled at start-up
// (InitEditorStartup, LoadStartupSettings, LoadFileTypeMasks) and some are changed later by
// the Preferences dialog. Every folder ends with "/".

#include "shell/RecentFiles.h" // RecentFileList, the recent files, most recent first

#include <QString>

#include <functional>

class TEditorSettings;

// The general options. Created at start-up without owner; whoever ends the program (the main
// window) deletes it, which writes the options to the settings file.
extern TEditorSettings *AppSettings;

// The per-user program folder that holds mallow.ini and the user's files.
extern QString ProgramFolder;
extern QString IniFileName;
// The shipped help home page and highlighting scripts; both come with the program, so they lie
// in the read-only data folder.
extern QString HelpFileName;
extern QString ParsersFolder;

extern QString AppTitle;
// The caption of the program's own messages: AppTitle, or the application's name before
// the start-up has set it.
QString ApplicationTitle();

// The working folder the user set (or the open project's root while a project is open);
// empty when none is set. Read it through CurrentWorkingFolder.
extern QString WorkingFolder;
// The working folder in force: WorkingFolder when set, else the folder of the active saved
// page, else the home folder; never the program's own settings folder. Ends with "/".
QString CurrentWorkingFolder();
// Where the active page lies (its folder, empty for none or an untitled page); the
// document list answers it. An empty query forgets the previous one.
void SetActivePageFolderQuery(std::function<QString()> query);
extern QString ImagesFolder;
extern QString BackgroundFolder;
extern QString SoundsFolder;
// Where the image dialog last browsed; kept for the run, never saved.
extern QString LastImageFolder;

// 0 nothing, 1 a new blank page, 2 the most recent file.
extern int StartDocMode;
extern bool AutoSpellCheck;
extern bool OnDemandOn;
extern bool DefaultWordWrap;
extern bool StartDesignMode;
extern QString SaveAsUnixFileExt;

extern QString HTMLFileMasks;
extern QString ServerFileMasks;
extern QString TextFileMasks;
extern QString ImageFileMasks;
extern QString SoundFileMasks;

// Labels of the form "HTML Files (<masks>)"; the masks inside are ";"-separated.
extern QString HTMLFilesFilter;
extern QString ServerFilesFilter;
extern QString TextFilesFilter;
extern QString ImageFilesFilter;
extern QString SoundFilesFilter;

// Set at start-up when the web engine behind the visual view cannot run; the visual view is
// then hidden.
extern bool VisualEditorDisabled;
// Kept for the start-up order; always empty here (nothing to restore).
extern QString SavedDHTMLEditServer;

// Fixed names and texts.
inline constexpr const char *IniBaseName = "mallow.ini";
inline constexpr const char *HelpHomePage = "help/index.html";
inline constexpr const char *DefaultAppTitle = "Tessaline HTML Editor 2005F";
