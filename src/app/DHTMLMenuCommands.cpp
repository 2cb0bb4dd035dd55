#include "app/DHTMLMenuCommands.h"

#include "app/tsEditorForm.h"
#include "authoring/DHTMLMenuForm.h"
#include "shell/DocumentList.h"

namespace
{

constexpr int kDHTMLMenu = 20456;

void dhtmlMenuCommand(const CommandHost &host)
{
    if (!beginDocumentCommand(host))
        return;
    QString script;
    if (ExecuteDHTMLMenu(script))
        host.documents->DocumentInsertTags(script, QString(), QString());
}

} // namespace

void RegisterDHTMLMenuCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    dispatcher.registerHandler(kDHTMLMenu, [host](const CommandInvocation &) { dhtmlMenuCommand(host); });
}

void RegisterDHTMLMenuCommands(TfrmTSEditor &window)
{
    RegisterDHTMLMenuCommands(window.dispatcher(), commandHostFor(window));
}
