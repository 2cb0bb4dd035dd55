/*
 * Fills the program-wide globals at start-up from the main ini file and writes the start-up keys
 * back later. InitEditorStartup has to run first. It sets ProgramFolder and IniFileName, which
 * every routine here reads. It then replaces any earlier AppSettings with a fresh one loaded from
 * that file, and only then loads the recent files and the start-up settings. LoadStartupSettings
 * reads folders, flags, file-type masks and parser extensions. SaveStartupSettings writes the
 * folders and flags back inside a guard that swallows any exception.
 */
#include "shell/EditorStartup.h"

#include "core/PathNames.h"
#include "platform/AppPaths.h"
#include "shell/EditorSettings.h"
#include "shell/FileDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/RecentFiles.h"
#include "shell/SettingsKeys.h"
#include "shell/SynEditUtil.h"
#include "shell/tsEditorConst.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Folder values are expanded and given a trailing separator before the existence check in
// LoadStartupSettings.
QString normaliseFolder(const QString &folder)
{
    return IncludeBackslash(ExpandLongPath(folder));
}

QString existingFolderOr(const QString &folder, const QString &fallback)
{
    return QFileInfo(folder).isDir() ? folder : fallback;
}

// Builds a file-dialog filter from a label and the mask text as read: "Text Files" with "*.txt"
// gives "Text Files (*.txt)". FilterMask in the file browser takes the text back out of the
// parentheses.
QString filterLabel(const char *kind, const QString &masks)
{
    return QLatin1String(kind) + QLatin1String(" (") + masks + QLatin1Char(')');
}

} // namespace

void InitEditorStartup()
{
    ProgramFolder = GetAppFolder();
    FileDialogs::keepQtSettingsApart();
    HelpFileName = AppPaths::dataFolder() + QLatin1Char('/') + QLatin1String(HelpHomePage);
    ParsersFolder = DefaultParsersFolder();
    IniFileName = ProgramFolder + QLatin1String(IniBaseName);

    // The old instance is deleted first, and its destructor saves its settings. A second call
    // therefore writes the earlier settings out and leaks nothing.
    delete AppSettings;
    AppSettings = new TEditorSettings(nullptr);
    AppSettings->setIniFile(IniFileName);
    // The query reads AppSettings each time it is called, so it follows a later replacement and
    // gives false while AppSettings is null.
    SetPlayAppSoundsQuery([] { return AppSettings && AppSettings->PlayAppSounds(); });

    // Start-up goes on with whatever was read before a failure.
    try {
        LoadRecentFiles();
    } catch (...) {
    }
    try {
        LoadStartupSettings();
    } catch (...) {
    }
}

void LoadStartupSettings()
{
    namespace K = SettingsKeys;
    const QString &ini = IniFileName;

    WorkingFolder = normaliseFolder(K::StartupFolder.read(ini));
    ImagesFolder = normaliseFolder(K::ImagesFolder.read(ini));
    BackgroundFolder = normaliseFolder(K::BackgroundFolder.read(ini));
    SoundsFolder = normaliseFolder(K::SoundsFolder.read(ini));

    OnDemandOn = K::OnDemandOn.read(ini);
    StartDesignMode = K::StartDesignMode.read(ini);

    // NoVisualTab overrides the stored design-mode flag and also stores RememberDocMode as true in
    // the ini.
    if (AppSettings && AppSettings->NoVisualTab()) {
        StartDesignMode = false;
        K::RememberDocMode.write(ini, true);
    }

    // A folder not set (or gone) stays empty: whoever browses falls back to the working
    // folder in force (CurrentWorkingFolder), never to the program's settings folder.
    WorkingFolder = existingFolderOr(WorkingFolder, QString());
    ImagesFolder = existingFolderOr(ImagesFolder, QString());
    BackgroundFolder = existingFolderOr(BackgroundFolder, QString());
    SoundsFolder = existingFolderOr(SoundsFolder, QString());

    StartDocMode = K::StartDocMode.read(ini);
    AutoSpellCheck = K::AutoSpellCheck.read(ini);
    DefaultWordWrap = K::Wordwrap.read(ini);

    LoadFileTypeMasks();

    SaveAsUnixFileExt = K::SaveAsUnixFileExt.read(ini);
    // ParsersFolder is reset here as well as in InitEditorStartup, so a call to
    // LoadStartupSettings on its own also gets the default folder before the parser extensions are
    // read.
    ParsersFolder = DefaultParsersFolder();
    LoadParserExtensions(ini);
}

void SaveStartupSettings()
{
    namespace K = SettingsKeys;
    try {
        const QString &ini = IniFileName;
        K::StartupFolder.write(ini, WorkingFolder);
        K::ImagesFolder.write(ini, ImagesFolder);
        K::BackgroundFolder.write(ini, BackgroundFolder);
        K::SoundsFolder.write(ini, SoundsFolder);
        K::StartDocMode.write(ini, StartDocMode);
        K::SaveAsUnixFileExt.write(ini, SaveAsUnixFileExt);
        K::StartDesignMode.write(ini, StartDesignMode);
        K::OnDemandOn.write(ini, OnDemandOn);
        K::AutoSpellCheck.write(ini, AutoSpellCheck);
        K::Wordwrap.write(ini, DefaultWordWrap);
        SaveParserExtensions(ini);
    } catch (...) {
        // Closing the window must not fail because the settings could not be written.
    }
}

// Reads from IniFileName, so InitEditorStartup must have set that name first; the filter labels
// are rebuilt from the masks just read.
void LoadFileTypeMasks()
{
    namespace K = SettingsKeys;
    const QString &ini = IniFileName;
    HTMLFileMasks = K::FileExtHTML.read(ini);
    ServerFileMasks = K::FileExtServer.read(ini);
    TextFileMasks = K::FileExtText.read(ini);
    ImageFileMasks = K::FileExtImage.read(ini);
    SoundFileMasks = K::FileExtSound.read(ini);

    HTMLFilesFilter = filterLabel("HTML Files", HTMLFileMasks);
    ServerFilesFilter = filterLabel("Server HTML Files", ServerFileMasks);
    TextFilesFilter = filterLabel("Text Files", TextFileMasks);
    ImageFilesFilter = filterLabel("Image Files", ImageFileMasks);
    SoundFilesFilter = filterLabel("Sound Files", SoundFileMasks);
}
