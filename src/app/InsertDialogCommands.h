#pragma once
// The Insert and Format commands that run an insert dialog and place its markup: list,
// horizontal rule, sound, Flash, quick table, form and form lists, and the font dialog.

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;

void RegisterInsertDialogCommands(TfrmTSEditor &window);
void RegisterInsertDialogCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The codes registered here.
bool IsInsertDialogCode(int code);
