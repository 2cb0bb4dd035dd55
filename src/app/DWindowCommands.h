#pragma once
// The DHTML window designer's command: Insert > DHTML Items > "DHTML Window Designer...".

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;

// The designer's live preview, made by the web views of src/design.
void InstallDWindowPreview();

void RegisterDWindowCommands(TfrmTSEditor &window);
void RegisterDWindowCommands(CommandDispatcher &dispatcher, const CommandHost &host);
