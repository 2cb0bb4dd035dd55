#pragma once
// File > Print Preview... of the code view: the editor's text paginated for the page
// settings and shown in the preview window, from which it can be printed.

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;
class TPreviewPrinter;

void RegisterPrintCommands(TfrmTSEditor &window);
void RegisterPrintCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The window's preview engine, made on first use and owned by the host's window.
TPreviewPrinter &PreviewPrinterOf(const CommandHost &host);
// Code view: paginates the active document with the page settings' margins, paper and
// orientation, then shows the preview window. False when nothing was shown.
bool PrintPreviewDocument(const CommandHost &host);
