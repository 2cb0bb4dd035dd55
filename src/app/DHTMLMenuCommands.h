#pragma once
// Insert > DHTML Items > DHTML Menu Designer: runs the designer and puts its script
// before the caret of the active document.

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;

void RegisterDHTMLMenuCommands(TfrmTSEditor &window);
void RegisterDHTMLMenuCommands(CommandDispatcher &dispatcher, const CommandHost &host);
