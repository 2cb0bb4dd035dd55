/*
 * Registers the quick-start and frame-designer commands, and inserts the frame designer's frameset
 * into the active document. InsertFrameset runs the designer and looks in the code view's text for
 * a place for the frameset. When it finds one, it selects that span so the insertion replaces it;
 * otherwise the frameset goes in at the caret.
 */
#include "app/WizardCommands.h"

#include "app/CommandHost.h"
#include "app/tsEditorForm.h"
#include "authoring/FrameDesForm.h"
#include "authoring/FrameDesigner.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/DocumentListText.h"
#include "shell/SynMemo.h"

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
    if (!ExecuteFrameDesigner(html))
        return;
    TSynMemo *editor = documents->SynEditor();
    // The page text is searched only in the code view; in any other view an empty string is
    // passed.
    const QString page = documents->ActiveView() == DocumentList::CodeView && editor ? editor->Text() : QString();
    const FramesetPlace place = PlaceFrameset(page);
    if (place.found) {
        // The frameset takes the place of the body (whose line break then follows it) or goes
        // before it; the caret ends after it.
        if (place.replacesBody && html.endsWith(QStringLiteral("\r\n")))
            html.chop(2);
        // position counts characters of page, and +1 turns it into SelStart's 1-based form.
        // controlLength converts the span's length into the editor's count.
        editor->setSelStart(int(place.position) + 1);
        editor->setSelLength(DocumentListText::controlLength(page.mid(place.position, place.length)));
    }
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
