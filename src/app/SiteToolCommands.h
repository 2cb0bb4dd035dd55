#pragma once
// The site-tool commands: the Code Cleaner of the Tools menu and HTML validation of
// the Document menu.

#include "app/CommandHost.h"

class CommandDispatcher;
class DocumentList;
class QString;
class QWidget;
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

// A command that sends the saved file of the active document asks first, in a "Document
// Not Saved" box with the given question, and saves it on Yes. True once the document is
// saved under a name; false when the user declined or the save failed.
bool SaveActiveDocumentFirst(DocumentList &documents, const QString &question, QWidget *owner);
