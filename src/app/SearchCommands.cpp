/*
 * Binds the Find, Replace and Find Next command codes to handlers that reach the search results
 * pane through a SearchHost. FindInFiles runs the find dialog modally and listens to its signals:
 * the results list is cleared when the first hit comes, filled as further hits arrive, and its
 * first result is opened once the dialog is accepted with matches. The window overload of
 * RegisterSearchCommands builds the SearchHost from the window's list, its SearchText and a
 * view-tab selector, and also opens a result on double-click. showSearchResults fills the same
 * list from hits handed over in one batch.
 */
#include "app/SearchCommands.h"

#include "app/SearchResults.h"
#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"
#include "shell/tsEditorConst.h"
#include "shell/tsMenus.h"
#include "sitetools/FindExForm.h"
#include "sitetools/ReplaceExForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>

namespace
{

// The codes the dispatcher routes here; searchCommand ignores any other code.
enum : int { Find = 20233, Replace = 20234, FindNext = 20239 };

void searchCommand(const CommandHost &host, const SearchHost &search, const CommandInvocation &command)
{
    switch (command.code) {
    case Find:
        FindInFiles(host, search);
        break;
    case Replace: {
        // With a document open the dialog works on the source: the code view comes first.
        if (documentsOpen(host) && search.selectViewPage)
            search.selectViewPage(0);
        // The active document's selection is passed to the replace dialog; with no documents an
        // empty string goes instead.
        const QString text = documentsOpen(host) ? host.documents->DocumentGetSelText() : QString();
        ExecuteReplaceInFiles(text, host.documents, host.editor, host.window, search.selectViewPage);
        break;
    }
    case FindNext:
        GotoNextSearchResult(host, search.results, *search.searchText, search.selectViewPage);
        break;
    default:
        break;
    }
}

// Changing the view tab runs the same switch as a click on it.
std::function<void(int)> viewPageSelector(TfrmTSEditor *form)
{
    // The index follows the pages array: 0 code, 1 design, 2 preview, 3 help. Indexes outside 0..3
    // do nothing, and neither does the page that is already current.
    return [form](int view) {
        QWidget *pages[] = {form->tsEditHTML, form->tsEditDesign, form->tsEditPreview, form->tsEditHelp};
        if (view >= 0 && view < 4 && form->pcEditor->currentWidget() != pages[view])
            form->pcEditor->setCurrentWidget(pages[view]);
    };
}

} // namespace

void FindInFiles(const CommandHost &host, const SearchHost &search)
{
    TfrmFindEx form(host.documents, host.window);
    // The dialog starts in the current working folder, with the active selection as its find text
    // when a document is open.
    form.txtFolder->setText(CurrentWorkingFolder());
    if (documentsOpen(host))
        form.txtFindText->setPlainText(host.documents->DocumentGetSelText());
    form.showCodeView = [search] {
        if (search.selectViewPage)
            search.selectViewPage(0);
    };
    QTreeView *list = search.results;
    // Old results give way only when the first new hit arrives.
    QObject::connect(&form, &TfrmFindEx::firstHitFound, list, [host, search, list](const QString &findText) {
        *search.searchText = findText;
        ClearSearchResults(list);
        if (host.showResultPane)
            host.showResultPane(0);
    });
    QObject::connect(&form, &TfrmFindEx::hitsFound, list,
                     [list](const FoundHits &hits) { AddSearchResults(list, hits); });
    // A search that finds nothing leaves the list empty; the panes stay as they are.
    QObject::connect(&form, &TfrmFindEx::nothingFound, list, [search, list](const QString &findText) {
        *search.searchText = findText;
        ClearSearchResults(list);
    });
    // exec blocks until the dialog closes; the hits reach the list through the signals above
    // during it.
    const int answer = form.exec();
    // The total row is set even when the dialog is cancelled, so a search that found something
    // still shows its count.
    if (form.MatchCount > 0)
        SetSearchResultsTotal(list, form.MatchCount);
    if (answer == QDialog::Accepted && form.MatchCount > 0) {
        // Without a selection, OpenSearchResult takes row 0, the first hit.
        list->clearSelection();
        OpenSearchResult(host, list, *search.searchText, search.selectViewPage);
    }
}

void RegisterSearchCommands(CommandDispatcher &dispatcher, const CommandHost &host, const SearchHost &search)
{
    // All three codes share one lambda, and host and search are copied into it, so the window's
    // list and SearchText must outlive the dispatcher's handlers.
    for (int code : {int(Find), int(Replace), int(FindNext)})
        dispatcher.registerHandler(
            code, [host, search](const CommandInvocation &command) { searchCommand(host, search, command); });
}

void RegisterSearchCommands(TfrmTSEditor &window)
{
    TfrmTSEditor *form = &window;
    SearchHost search;
    search.results = window.lvSearchResults;
    search.searchText = &window.SearchText;
    search.selectViewPage = viewPageSelector(form);
    const CommandHost host = commandHostFor(window);
    RegisterSearchCommands(window.dispatcher(), host, search);
    QTreeView *list = window.lvSearchResults;
    // A double-click has already selected the clicked row, which is the one OpenSearchResult
    // opens.
    QObject::connect(list, &QTreeView::doubleClicked, form,
                     [host, search, list] { OpenSearchResult(host, list, *search.searchText, search.selectViewPage); });
}

void TfrmTSEditor::showSearchResults(const QString &searchText, const SearchHits &hits)
{
    // The new search text replaces the old, because Find Next and opening a result check the
    // document against it.
    SearchText = searchText;
    ClearSearchResults(lvSearchResults);
    AddSearchResults(lvSearchResults, hits);
    SetSearchResultsTotal(lvSearchResults, hits.size());
    ShowResultPane(0);
    ArrangePanels();
    // Clearing the selection makes OpenSearchResult go to the first row; with no hits the pane is
    // shown but nothing opens.
    lvSearchResults->clearSelection();
    if (hits.isEmpty())
        return;
    const CommandHost host = commandHostFor(*this);
    OpenSearchResult(host, lvSearchResults, SearchText, viewPageSelector(this));
}
