/*
 * Moves the Preferences dialog's values between a PreferenceValues record and their three stores:
 * the AppSettings object when one exists, the program globals, and keys in the given ini file.
 * LoadPreferenceValues fills the record from the globals, then from AppSettings, then from the ini
 * keys. SavePreferenceValues writes the same fields back to the same places and then has
 * AppSettings and the startup settings saved at once. Two helpers hold rules the dialog applies:
 * when the hide-visual-tab box may change, and how a saved bar layout file is renamed.
 */
#include "shell/PreferencesModel.h"

#include "core/GeneralHelpers.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace K = SettingsKeys;

PreferenceValues LoadPreferenceValues(const QString &iniFile, const QString &nonPreviewUser)
{
    PreferenceValues v;
    v.startDocMode = StartDocMode;
    v.designMode = StartDesignMode && !VisualEditorDisabled;
    v.wordWrap = DefaultWordWrap;
    v.workingFolder = WorkingFolder;
    v.imagesFolder = ImagesFolder;
    v.backgroundFolder = BackgroundFolder;
    v.soundsFolder = SoundsFolder;
    v.saveAsUnix = SaveAsUnixFileExt;
    v.nonPreviewUser = nonPreviewUser;

    // Without AppSettings these fields keep the record's defaults, so showSwitchAlert, startupTips
    // and forceSave read as true.
    if (AppSettings) {
        v.noVisualTab = AppSettings->NoVisualTab();
        v.hidePreview = AppSettings->PreviewTabHidden();
        v.xhtml = AppSettings->DefaultToXHTML();
        v.alertSounds = AppSettings->PlayAppSounds();
        // The stored key means "do not show", so a stored true reads as showSwitchAlert false.
        v.showSwitchAlert = !AppSettings->SwitchAlertDontShow();
        v.startupTips = AppSettings->ShowTipOfTheDay();
        v.forceSave = AppSettings->SwitchSave();
        v.resPanelMode = AppSettings->ResPanelMode();
        v.resMouseOver = AppSettings->ResMouseOver();
        v.saveToolbar = AppSettings->SaveToolbar();
    }

    v.autoSpell = K::AutoSpellCheck.read(iniFile);
    v.properCaseChars = K::Propercase.read(iniFile);
    v.compressOnUpload = K::CompressOnUpload.read(iniFile);
    for (int i = 0; i < PreferenceValues::ApplicationCount; ++i) {
        // The dialog shows what the user set; the bar items' "Unspecified" captions are theirs.
        v.appDescription[i] = K::AppDescription.read(iniFile, i, QString());
        v.appProgram[i] = K::Application.read(iniFile, i, QString());
    }
    v.areamarkExe = K::AreamarkExe.read(iniFile);
    v.promptImage = K::PromptsImage.read(iniFile);
    v.promptSaving = K::PromptsSaving.read(iniFile);
    v.extHtml = K::FileExtHTML.read(iniFile);
    v.extServer = K::FileExtServer.read(iniFile);
    v.extText = K::FileExtText.read(iniFile);
    v.extImage = K::FileExtImage.read(iniFile);
    v.extSound = K::FileExtSound.read(iniFile);
    return v;
}

bool SavePreferenceValues(const PreferenceValues &v, const QString &iniFile, QString *nonPreviewUser)
{
    bool ok = true;
    // Every write result is folded into ok: one failed write makes the return false, but the
    // writes after it still run.
    const auto check = [&ok](bool written) { ok = ok && written; };

    StartDocMode = v.startDocMode;
    StartDesignMode = v.designMode && !VisualEditorDisabled;
    // The visual start mode forces NoVisualTab off: designMode true with noVisualTab true stores
    // false. With the visual editor disabled, StartDesignMode is false, so the record's
    // noVisualTab is kept.
    const bool noVisualTab = StartDesignMode ? false : v.noVisualTab;
    DefaultWordWrap = v.wordWrap;
    if (AppSettings) {
        AppSettings->setNoVisualTab(noVisualTab);
        AppSettings->setSwitchSave(v.forceSave);
        AppSettings->setPreviewTabHidden(v.hidePreview);
        AppSettings->setDefaultToXHTML(v.xhtml);
        AppSettings->setPlayAppSounds(v.alertSounds);
        AppSettings->setSwitchAlertDontShow(!v.showSwitchAlert);
        AppSettings->setShowTipOfTheDay(v.startupTips);
        AppSettings->setResPanelMode(v.resPanelMode);
        AppSettings->setResMouseOver(v.resMouseOver);
    }
    // The global takes the new value even when the ini write below fails.
    AutoSpellCheck = v.autoSpell;
    check(K::AutoSpellCheck.write(iniFile, v.autoSpell));
    check(K::Propercase.write(iniFile, v.properCaseChars));
    check(K::CompressOnUpload.write(iniFile, v.compressOnUpload));
    for (int i = 0; i < PreferenceValues::ApplicationCount; ++i) {
        check(K::AppDescription.write(iniFile, i, v.appDescription[i]));
        check(K::Application.write(iniFile, i, v.appProgram[i]));
    }
    check(K::AreamarkExe.write(iniFile, v.areamarkExe));
    WorkingFolder = v.workingFolder;
    ImagesFolder = v.imagesFolder;
    BackgroundFolder = v.backgroundFolder;
    SoundsFolder = v.soundsFolder;
    check(K::PromptsImage.write(iniFile, v.promptImage));
    check(K::PromptsSaving.write(iniFile, v.promptSaving));
    if (AppSettings)
        AppSettings->setSaveToolbar(v.saveToolbar);
    check(K::FileExtHTML.write(iniFile, v.extHtml));
    check(K::FileExtServer.write(iniFile, v.extServer));
    check(K::FileExtText.write(iniFile, v.extText));
    check(K::FileExtImage.write(iniFile, v.extImage));
    check(K::FileExtSound.write(iniFile, v.extSound));
    SaveAsUnixFileExt = v.saveAsUnix;
    check(K::SaveAsUnixFileExt.write(iniFile, v.saveAsUnix));
    // The non-preview list is only handed back to the caller; nothing here stores it.
    if (nonPreviewUser)
        *nonPreviewUser = v.nonPreviewUser;

    // The values kept in AppSettings and the globals would otherwise reach the file only
    // when the program ends.
    if (AppSettings && AppSettings->IniFile() == iniFile)
        AppSettings->SaveSettings();
    // Startup settings are saved only when the file being written is the program's own ini file.
    if (iniFile == IniFileName)
        SaveStartupSettings();
    // The masks are rebuilt last, after the extension keys and the globals hold their new values.
    LoadFileTypeMasks();
    return ok;
}

bool HideVisualTabEditable(bool designMode, bool visualEditorDisabled)
{
    return !designMode && !visualEditorDisabled;
}

LayoutRename RenameToolbarLayout(const QString &folder, const QString &oldFileName, const QString &answer,
                                 QString *newName)
{
    QString name = answer;
    // Characters are stripped before trimming, so spaces left at the ends once they are removed
    // are trimmed as well.
    StripInvalidFileNameChars(name);
    name = name.trimmed();
    if (name.isEmpty())
        return LayoutRename::Nothing;
    // The cleaned name is handed back before the checks below, so a caller gets it even when
    // nothing is renamed or the rename is refused.
    if (newName)
        *newName = name;
    const QDir dir(folder);
    const QString from = dir.filePath(oldFileName);
    const QString to = dir.filePath(name + QStringLiteral(".tb"));
    // The paths are compared as exact strings: an answer that cleans to the current name renames
    // nothing, while one that differs only in letter case goes on to the checks below.
    if (from == to)
        return LayoutRename::Nothing;
    // QFile::rename refuses an existing target itself; asking first keeps a dangling
    // link or a folder of that name from being taken over as well.
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return LayoutRename::Refused;
    // A rename the system refuses is reported as Refused, like a taken name.
    return QFile::rename(from, to) ? LayoutRename::Renamed : LayoutRename::Refused;
}
