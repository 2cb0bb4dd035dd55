/*
 * Registers the Code Cleaner and HTML validation commands. CleanUpDocument runs the active
 * document's whole text through the cleaner and writes the result back by the route the active
 * view needs. ValidateDocument needs a saved, named file: SaveActiveDocumentFirst is its save
 * step. It sends the file to the validator, which writes its answer into the temporary folder, and
 * then shows that answer in a report window.
 */
#include "app/SiteToolCommands.h"

#include "app/tsEditorForm.h"
#include "design/WebViews.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/TidyForm.h"
#include "sitetools/W3CValidatorForm.h"

namespace
{
constexpr int CodeCleanerCode = 20627;
constexpr int ValidateCode = 21012;
} // namespace

bool CleanUpDocument(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return false;
    const TDocumentRec *rec = documents->DocumentGet(-1);
    QString text = documents->DocumentGetText();
    // The cleaner edits text in place. It gets the file's encoding and name when a record exists,
    // or empty strings. When it returns false, the document is left untouched.
    if (!ExecuteCodeCleaner(text, rec ? rec->File.format().encoding : QString(), rec ? rec->FileName : QString()))
        return false;
    // Select-all then setSelText replaces everything inside one undo group. One undo therefore
    // restores the uncleaned page, and the caret ends at position 1 with no selection. Any other
    // view, or a missing editor, takes DocumentSetText.
    if (documents->ActiveView() == DocumentList::CodeView && host.editor) {
        TSynMemo *editor = host.editor;
        editor->BeginUndoGroup();
        editor->SelectAll();
        editor->setSelText(text);
        editor->setSelStart(1);
        editor->setSelLength(0);
        editor->EndUndoGroup();
    } else {
        documents->DocumentSetText(text);
    }
    return true;
}

bool SaveActiveDocumentFirst(DocumentList &documents, const QString &question, QWidget *owner)
{
    const PromptAnswer answer = prompts().message(QStringLiteral("Document Not Saved"), question, PromptIcon::Question,
                                                  PromptButtons::YesNo, owner);
    // On No, or when the save fails, the result is false.
    if (answer != PromptAnswer::Yes || !documents.DocumentSaveByType(-1))
        return false;
    // Checked again after the save: a Save As the user cancels leaves the document untitled or
    // modified and gives false.
    return documents.DocumentGet(-1) && !documents.DocumentIsModified(-1) && !documents.DocumentIsUntitled(-1);
}

bool ValidateDocument(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return false;
    const TDocumentRec *rec = documents->DocumentGet(-1);
    const int view = documents->ActiveView();
    bool saved = false;
    // Only the visual and code views can count as already saved. In any other view the question is
    // asked even for an unchanged file.
    if (rec && (view == DocumentList::VisualView || view == DocumentList::CodeView))
        saved = !documents->DocumentIsModified(-1) && !documents->DocumentIsUntitled(-1);
    if (!saved) {
        if (!SaveActiveDocumentFirst(*documents,
                                     QStringLiteral("The document must be saved before it can be uploaded for "
                                                    "validation.\r\n\r\nWould you like to save it now?"),
                                     host.window))
            return false;
        // The record is read again after the save so FileName is current.
        rec = documents->DocumentGet(-1);
    }
    // With no temporary folder there is nowhere for the answer file, so validation stops quietly.
    const QString folder = AppPaths::tempFolder();
    if (folder.isEmpty())
        return false;
    const QString answerFile = folder + QStringLiteral("/~validate.html");
    if (!ExecuteW3CValidation(rec->FileName, answerFile))
        return false;
    QString error;
    // When the web views cannot be loaded, their error text is shown and nothing opens.
    const WebViews *views = LoadWebViews(&error);
    if (!views) {
        prompts().message(QStringLiteral("Validation"), error, PromptIcon::Error, PromptButtons::Ok, host.window);
        return false;
    }
    // True only when a report window was created.
    return views->showValidationReport(answerFile, Validation::ServiceUrl(Validation::ConfiguredAddress()),
                                       host.window) != nullptr;
}

void RegisterSiteToolCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    dispatcher.registerHandler(ValidateCode, [host](const CommandInvocation &) { ValidateDocument(host); });
    dispatcher.registerHandler(CodeCleanerCode, [host](const CommandInvocation &) { CleanUpDocument(host); });
}

void RegisterSiteToolCommands(TfrmTSEditor &window)
{
    RegisterSiteToolCommands(window.dispatcher(), commandHostFor(window));
}
