#pragma once
// Start-up check of the web engine behind the visual view. When the engine cannot run (its
// helper process or its resource files are missing) the visual view is disabled and the user is
// told once per start, instead of the engine ending the program the first time a page is shown.
// The check only looks at files; it never starts the engine.

#include <QString>
#include <QStringList>

// Where the web engine will look for what it needs, in its own order of preference.
struct WebEngineRuntimeLocations
{
    QStringList helperProcessCandidates; // full paths of the helper program
    QStringList resourceFolderCandidates; // folders that may hold the resource pack
};

// The places the installed web engine searches, honouring QTWEBENGINEPROCESS_PATH and
// QTWEBENGINE_RESOURCES_PATH as it does (when set, only that place is searched).
WebEngineRuntimeLocations DefaultWebEngineLocations();

// Empty when the engine can run from these locations; otherwise a sentence saying what is
// missing.
QString WebEngineRuntimeProblem(const WebEngineRuntimeLocations &locations);

// The name of the file in the program folder whose presence turns the check off.
inline constexpr const char *VisualCheckMarkerName = "visualcheck.not";

// True when the visual view cannot work on this system.
bool IsBrokenDHTMLEdit();
bool IsBrokenDHTMLEdit(const WebEngineRuntimeLocations &locations);

// There is no registration to switch to another copy of the engine, so nothing is ever
// changed and the result is always empty.
QString FixDHTMLEditRegistration();
// Nothing to put back; false (nothing written).
bool RestoreDHTMLEditRegistration(const QString &path);

// Returns true (visual view disabled) after showing the notice when the engine cannot run and
// the marker file is absent; false otherwise.
bool CheckDHTMLEditUpdate();
bool CheckDHTMLEditUpdate(const WebEngineRuntimeLocations &locations);
