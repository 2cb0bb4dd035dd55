#pragma once
// Insert > Table Designer: the designed table goes into the active document.

#include "app/CommandHost.h"
#include "sitetools/TableWizardForm.h"

class CommandDispatcher;
class TfrmTSEditor;

void RegisterTableDesignCommands(TfrmTSEditor &window);
void RegisterTableDesignCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// An untitled document is saved first (after asking), so that pictures can be located
// relative to it; then the designer runs and its table goes in at the caret with lower-case
// tags and attributes, as one undo step. False when nothing was inserted.
bool InsertDesignedTable(const CommandHost &host);

// The designer's preview tab on the program's preview browser (made when first shown).
TableDesignerPreview TableDesignerPreviewBrowser();
