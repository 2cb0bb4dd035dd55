#pragma once
// The commands that run the program's own dialogs: Preferences and Document Display
// Properties of the Tools menu, Open From Web of the File menu, the About box and the
// contact dialog of the Help menu.

#include <QString>

class TfrmTSEditor;

void RegisterProgramDialogCommands(TfrmTSEditor &window);

// The Preferences dialog on the named page; when confirmed, the file browser's filters and
// the window's background picture are renewed. True when the user pressed "Cool".
bool ShowPreferencesPage(TfrmTSEditor &window, const QString &pageName);

// ShowPreferencesPage, then the window follows the settings: the side panel's mode, the
// visual and preview tabs, the highlighter of the open document; the editor's word wrap is
// left as it was.
void RunPreferencesCommand(TfrmTSEditor &window, const QString &pageName);

// File > Open From Web: a fetched page opens as a new document, a saved one from its file.
void OpenFromWeb(TfrmTSEditor &window);
