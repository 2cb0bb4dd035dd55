#pragma once
// The page reports of the Document menu (Document Weight, Document Dependencies) and
// the special character check of the Tools menu.

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;

void RegisterSiteReportCommands(TfrmTSEditor &window);
void RegisterSiteReportCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The report on the active document's saved file. An untitled document is saved first
// (after asking), a modified one may be; false when no report was shown.
bool ShowDocumentWeight(const CommandHost &host);
bool ShowDocumentDependencies(const CommandHost &host);
