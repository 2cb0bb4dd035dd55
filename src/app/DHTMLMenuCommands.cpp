/*
 * Registers one handler that runs the DHTML menu designer and inserts its script into the active
 * document. The handler stops when no document is open or the designer returns false. In the code
 * view it reads the selection start before the insert, so it can put the caret right after the
 * script.
 */
#include "app/DHTMLMenuCommands.h"

#include "app/tsEditorForm.h"
#include "authoring/DHTMLMenuForm.h"
#include "shell/DocumentList.h"
#include "shell/EditorPositions.h"
#include "shell/SynMemo.h"

namespace
{

// The dispatcher code under which this handler is registered.
constexpr int kDHTMLMenu = 20456;

void dhtmlMenuCommand(const CommandHost &host)
{
    if (!beginDocumentCommand(host))
        return;
    QString script;
    if (!ExecuteDHTMLMenu(script))
        return;
    DocumentList *documents = host.documents;
    TSynMemo *editor = documents->SynEditor();
    const bool codeView = documents->ActiveView() == DocumentList::CodeView && editor;
    // The new caret is this start plus the script's length, measured after the toStoreText and
    // toCallerText conversions so it matches the editor's own count. Outside the code view, or
    // with no editor, the caret is left where the insert puts it.
    const int start = codeView ? editor->SelStart() : 0;
    documents->DocumentInsertTags(script, QString(), QString());
    // The caret goes after the script, nothing selected, ready for what comes next.
    if (codeView)
        editor->setSelStart(start + int(EditorPositions::toCallerText(EditorPositions::toStoreText(script)).size()));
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
