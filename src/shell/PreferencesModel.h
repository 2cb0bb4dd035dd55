#pragma once
// The values the Preferences dialog shows and changes, read from AppSettings, the program
// globals and mallow.ini, and written back in one place. The dialog only moves them between
// its controls and this record, so the rules (what is stored inverted, what the visual mode
// forces) can be tested without a window.

#include <QString>
#include <QStringList>

#include <array>

struct PreferenceValues {
    static constexpr int ApplicationCount = 5;

    // General
    int startDocMode = 0; // 0 none, 1 new document, 2 last document
    bool autoSpell = false;
    QString properCaseChars;
    int resPanelMode = 1; // 0 auto, 1 pinned, 2 remember, 3 pin on first slide out
    bool resMouseOver = false;
    bool designMode = false; // start in the visual editor
    bool xhtml = false;      // new documents are XHTML 1.0 Strict
    bool noVisualTab = false;
    bool hidePreview = false;
    bool showSwitchAlert = true; // the stored key holds the opposite (do not show)
    bool alertSounds = true;
    bool startupTips = true;
    bool forceSave = true;
    bool wordWrap = false;

    // Files
    QString extHtml, extServer, extText, extImage, extSound;
    QString saveAsUnix;
    QString nonPreviewUser;

    // Upload
    bool compressOnUpload = false;

    // Applications
    std::array<QString, ApplicationCount> appDescription;
    std::array<QString, ApplicationCount> appProgram;
    QString areamarkExe;

    // Directories (each ends with "/")
    QString workingFolder, imagesFolder, backgroundFolder, soundsFolder;
    bool promptImage = true;
    bool promptSaving = true;

    // Toolbars
    bool saveToolbar = true;
};

// Reads the values from AppSettings, the globals and the ini file. With the visual editor
// disabled the visual start mode reads as off.
PreferenceValues LoadPreferenceValues(const QString &iniFile, const QString &nonPreviewUser);

// Writes the values back to AppSettings, the globals and the ini file (everything the dialog
// shows reaches the file at once, so a crash later loses nothing), then rebuilds the file-type
// masks. The visual start mode stores NoVisualTab 0 whatever the record says. False when the
// ini file could not be written; nonPreviewUser receives the user's non-preview list.
bool SavePreferenceValues(const PreferenceValues &values, const QString &iniFile, QString *nonPreviewUser);

// Whether the "Hide Visual Editor Tab" box may be changed: only for the code start mode and
// while the visual editor works.
bool HideVisualTabEditable(bool designMode, bool visualEditorDisabled);

// ---- Saved bar layouts: "<name>.tb" files in the program folder ---------------------------

enum class LayoutRename { Nothing, Renamed, Refused };
// Renames a layout's file (its name in the folder, as BarLayoutEntries gives it) to the
// answer with the characters a file name cannot hold removed, followed by ".tb".
// An answer that is empty or strips to nothing renames nothing; a name that is taken (or a
// rename the system refuses) is refused and leaves both files as they were.
LayoutRename RenameToolbarLayout(const QString &folder, const QString &oldFileName, const QString &answer,
                                 QString *newName = nullptr);
