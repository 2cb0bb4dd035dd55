#pragma once
// The side-panel item menu (insert or open the selected item) and the file browser's
// menu (open, insert as link, picture or sound, new and deleted snippets), acting on the
// file under the menu.

class TfrmTSEditor;

void RegisterItemCommands(TfrmTSEditor &window);
