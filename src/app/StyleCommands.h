#pragma once
// The Insert menu's style sheet items, the page transition and the comment: each runs its
// dialog and puts the result into the page through the document routines, as one undo
// step; a cancelled dialog leaves the page as it was.

class CommandDispatcher;
class TfrmTSEditor;
struct CommandHost;

void RegisterStyleCommands(TfrmTSEditor &window);
void RegisterStyleCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The codes registered here.
bool IsServedStyleCode(int code);

// The style prompt and the wizard; the rule goes into the page's style block (made when
// there is none), left selected. Code view only.
void RunStyleWizard(const CommandHost &host);
// A new class (or ID) rule "name {" "}" around the selection; an empty name inserts nothing.
void InsertStyleSelector(const CommandHost &host, bool isClass);
