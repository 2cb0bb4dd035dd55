#pragma once
// The site-tool commands: the Code Cleaner of the Tools menu and HTML validation of
// the Document menu.

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;

void RegisterSiteToolCommands(TfrmTSEditor &window);
void RegisterSiteToolCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The active document's text through the Code Cleaner. In the code view the cleaned
// text replaces the editor's as one undo step, caret at the start; in the visual view
// it goes in through the document routines. False when nothing was changed.
bool CleanUpDocument(const CommandHost &host);

// The active document, as saved, sent to the HTML validation service; the answer is
// shown in a report window. An unsaved document is saved first (after asking). False
// when nothing was validated.
bool ValidateDocument(const CommandHost &host);
