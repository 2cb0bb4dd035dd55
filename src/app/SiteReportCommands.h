#pragma once
// The site tools the menus start: the site map of the File menu, the page reports of the
// Document menu (Document Weight, Document Dependencies) and the special character check
// of the Tools menu.

#include "app/CommandHost.h"

class CommandDispatcher;
class TfrmTSEditor;

void RegisterSiteReportCommands(TfrmTSEditor &window);
void RegisterSiteReportCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The report on the active document's saved file. An untitled document is saved first
// (after asking), a modified one may be; false when no report was shown.
// Runs the site map wizard (with a profile file, or none); a map made for the editor opens
// as a new, modified document named with the index folder and "sitemap.html".
bool CreateSiteMap(const CommandHost &host, const QString &profileFile);

bool ShowDocumentWeight(const CommandHost &host);
bool ShowDocumentDependencies(const CommandHost &host);
