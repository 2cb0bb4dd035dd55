/*
 * Registers four site-tool commands: the site map, Document Weight, Document Dependencies and the
 * special character check. The two page reports share runOnSavedFile, which settles the active
 * document's save state through prompts and then passes the saved file's name to the report
 * function. CreateSiteMap runs the site map routine and opens its result as a new document that
 * holds a file name but is not on disk. The window overload only takes the dispatcher and the
 * CommandHost from the main window and passes them on.
 */
#include "app/SiteReportCommands.h"

#include "app/tsEditorForm.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/DocDepForm.h"
#include "sitetools/DocWeightForm.h"
#include "sitetools/SiteMapMainForm.h"
#include "sitetools/SpecialCharCheckForm.h"

#include <QFileInfo>

#include <functional>

namespace
{
// The dispatcher routes each of these codes to the matching handler in RegisterSiteReportCommands.
constexpr int DocumentWeightCode = 21001;
constexpr int DocumentDependenciesCode = 21002;
constexpr int SpecialCharCheckCode = 20617;
constexpr int CreateSiteMapCode = 20127;

// The two questions runOnSavedFile can ask. untitled is asked for a document that has no name, and
// modified for a named one with unsaved changes. Both are wrapped with QLatin1String, so they must
// stay Latin-1 text.
struct SavePromptTexts {
    const char *untitled;
    const char *modified;
};

// Reports read the file on disk, so the document is saved first where it has to be.
bool runOnSavedFile(const CommandHost &host, const SavePromptTexts &texts,
                    const std::function<void(const QString &)> &report)
{
    // Without a document list or an open document there is nothing to report: the result is false
    // and no box is shown.
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return false;
    // -1 addresses the active document in every call here. An untitled document has no file for
    // the report to read. Only Yes followed by a save that leaves the document titled goes on; No,
    // Cancel or a cancelled Save As all give false.
    if (documents->DocumentIsUntitled(-1)) {
        const PromptAnswer answer = prompts().message(QStringLiteral("Save Document"), QLatin1String(texts.untitled),
                                                      PromptIcon::Question, PromptButtons::YesNoCancel, host.window);
        if (answer != PromptAnswer::Yes || !documents->DocumentSaveByType(-1) || documents->DocumentIsUntitled(-1))
            return false;
    } else if (documents->DocumentIsModified(-1)) {
        // A named but modified document can still be reported as it was last saved. Yes saves
        // first and stops if that save fails. No goes on with the file on disk. Cancel or a box
        // closed without an answer (None) stops.
        const PromptAnswer answer =
            prompts().message(QStringLiteral("Document Modified"), QLatin1String(texts.modified), PromptIcon::Question,
                              PromptButtons::YesNoCancel, host.window);
        if (answer == PromptAnswer::Cancel || answer == PromptAnswer::None)
            return false;
        if (answer == PromptAnswer::Yes && !documents->DocumentSaveByType(-1))
            return false;
    }
    // The record is read only after any save, so FileName carries a name given by Save As.
    const TDocumentRec *rec = documents->DocumentGet(-1);
    if (!rec)
        return false;
    // report returns nothing, so true means only that the report was started.
    report(rec->FileName);
    return true;
}

} // namespace

// The first text fills SavePromptTexts::untitled and the second fills modified, in field order.
bool ShowDocumentWeight(const CommandHost &host)
{
    return runOnSavedFile(host,
                          {"The document must be saved before calculating the download times.\n\n"
                           "Would you like to save the document now?",
                           "For the most accurate document weight calculation, the document must be saved first. \n\n"
                           "Would you like to save the document first?"},
                          ExecuteDocWeight);
}

// Same flow as ShowDocumentWeight, with ExecuteDocDep as the report.
bool ShowDocumentDependencies(const CommandHost &host)
{
    return runOnSavedFile(host,
                          {"The document must be saved before calculating the document dependencies.\n\n"
                           "Would you like to save the document now?",
                           "For the most accurate document dependencies calculation, the document must be saved "
                           "first. \n\nWould you like to save the document first?"},
                          ExecuteDocDep);
}

bool CreateSiteMap(const CommandHost &host, const QString &profileFile)
{
    DocumentList *documents = host.documents;
    QString page;
    QString fileName;
    // ExecuteSiteMap fills page with the map's text and fileName with its target path. When it
    // returns false, nothing is opened.
    if (!documents || !ExecuteSiteMap(profileFile, page, fileName))
        return false;
    // The map opens as a new page named after where it belongs. It is not on disk yet, so
    // the text goes in as an edit: the editor then knows the page is unsaved.
    documents->DocumentNew(false, false, QString(), QFileInfo(fileName).absolutePath(), QString(), 0);
    // The record is read right after DocumentNew through -1, the active document.
    TDocumentRec *rec = documents->DocumentGet(-1);
    if (!rec)
        return false;
    // With FileName set and Untitled cleared, a later save goes to fileName without asking for a
    // name.
    rec->FileName = fileName;
    rec->Untitled = false;
    if (host.editor) {
        // The caret goes to the start, the map replaces the empty selection there, and the caret
        // returns to the start. Positions are 1-based, as in the other editor calls.
        host.editor->setSelStart(1);
        host.editor->setSelText(page);
        host.editor->setSelStart(1);
    }
    // The record is marked modified directly. The tab caption is then refreshed so it follows the
    // new FileName and Modified.
    rec->Modified = true;
    documents->DocumentUpdateTabCaption(-1);
    return true;
}

void RegisterSiteReportCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    // Each lambda captures host by value, so every handler keeps its own copy. The menu's site map
    // passes no profile file.
    dispatcher.registerHandler(CreateSiteMapCode,
                               [host](const CommandInvocation &) { CreateSiteMap(host, QString()); });
    dispatcher.registerHandler(DocumentWeightCode, [host](const CommandInvocation &) { ShowDocumentWeight(host); });
    dispatcher.registerHandler(DocumentDependenciesCode,
                               [host](const CommandInvocation &) { ShowDocumentDependencies(host); });
    dispatcher.registerHandler(SpecialCharCheckCode, [host](const CommandInvocation &) {
        // The special character check runs only with an open document and an editor.
        if (documentsOpen(host) && host.editor)
            ExecuteSpecialCharCheck(host.editor);
    });
}

void RegisterSiteReportCommands(TfrmTSEditor &window)
{
    RegisterSiteReportCommands(window.dispatcher(), commandHostFor(window));
}
