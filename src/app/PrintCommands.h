#pragma once
// File > Print, Printer Setup and Print Preview... of every view page. The code view's
// text is paginated by the preview engine (and printed by the editor); the visual,
// preview and help pages are printed and previewed through their web view.

#include "app/CommandHost.h"

class CommandDispatcher;
class QWidget;
class TfrmTSEditor;
class TPreviewPrinter;

void RegisterPrintCommands(TfrmTSEditor &window);
void RegisterPrintCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The window's preview engine, made on first use and owned by the host's window.
TPreviewPrinter &PreviewPrinterOf(const CommandHost &host);
// The web view of the page shown when it is the visual, preview or help page; null on
// the code page or before that page made its view.
QWidget *WebPageView(const CommandHost &host);
// File > Print Preview...: on the code page the active document is paginated with the
// page settings' margins, paper and orientation; on a web page its PDF for the page
// settings is shown. False when nothing was shown (a failure is reported).
bool PrintPreviewDocument(const CommandHost &host);
