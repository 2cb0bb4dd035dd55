#pragma once
// The page wizards: a new page from the quick-start wizard, and the frame designer's
// frameset at the caret.

class CommandDispatcher;
class TfrmTSEditor;
struct CommandHost;

void RegisterWizardCommands(TfrmTSEditor &window);
void RegisterWizardCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The frame designer; on Cool its frameset goes in at the caret as one undo step.
void InsertFrameset(const CommandHost &host);
