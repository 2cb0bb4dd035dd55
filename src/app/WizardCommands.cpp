#include "app/WizardCommands.h"

#include "app/CommandHost.h"
#include "app/tsEditorForm.h"
#include "authoring/FrameDesForm.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"

namespace
{

constexpr int kQuickStart = 20112;
constexpr int kFrameDesigner = 20618;

} // namespace

void InsertFrameset(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return;
    if (host.focusEditor)
        host.focusEditor();
    QString html;
    if (ExecuteFrameDesigner(html))
        documents->DocumentInsertText(html, false);
}

void RegisterWizardCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    dispatcher.registerHandler(kQuickStart, [host](const CommandInvocation &) {
        if (host.documents)
            host.documents->DocumentNewQuickStart();
    });
    dispatcher.registerHandler(kFrameDesigner, [host](const CommandInvocation &) { InsertFrameset(host); });
}

void RegisterWizardCommands(TfrmTSEditor &window)
{
    RegisterWizardCommands(window.dispatcher(), commandHostFor(window));
}
