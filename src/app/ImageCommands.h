#pragma once
// The picture commands: Insert > Image (the image dialog) and, in the file browser's
// menu, the image format conversion of the selected file.

#include "app/CommandHost.h"

#include <QString>
#include <functional>

class CommandDispatcher;
class TfrmTSEditor;

void RegisterImageCommands(TfrmTSEditor &window);
// selectedFile: the file the file browser's menu was opened on.
void RegisterImageCommands(CommandDispatcher &dispatcher, const CommandHost &host,
                           std::function<QString()> selectedFile);

// Ends an edit in progress in the design view (one Escape to the focused control) before
// something is inserted there; in the code view nothing happens.
void SendEscapeToDesigner(const CommandHost &host);

// The image dialog; its element goes in at the caret. False when nothing was inserted.
bool InsertImage(const CommandHost &host);
