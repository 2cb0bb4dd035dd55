/*
 * Registers the file-browser, panel and snippet item commands on the window's dispatcher. Handlers
 * hold the window by pointer and read SelectedFilePath and the document list when they run. Each
 * does nothing when there is no document list or file browser. The five Views codes set the
 * browser's style or thumbnails and then refresh the Views check marks. The marks are also
 * refreshed whenever the Views menu opens, and once at registration.
 */
#include "app/ItemCommands.h"

#include "app/tsEditorForm.h"
#include "platform/ShellRun.h"
#include "shell/DocumentList.h"
#include "shell/FileBrowser.h"
#include "shell/Snippets.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace
{
// The enumerators are the command codes the handlers are registered under.
enum Code {
    InsertPanelItem = 20801,
    OpenPanelItem = 20802,
    OpenWithDesktop = 20901,
    OpenInEditor = 20902,
    InsertAsLink = 20903,
    InsertImage = 20904,
    NewSnippet = 20907,
    RemoveSnippet = 20908,
    InsertSound = 20911,
    ViewIcons = 20914,
    ViewList = 20915,
    ViewDetails = 20916,
    ViewSmallIcons = 20917,
    ViewThumbnails = 20918,
};

// The Views items, in code order.
const char *const ViewItems[] = {"miFileViewIcons", "miFileViewList", "miFileViewReport", "miFileViewSmallIcons",
                                 "miFileViewThumbnails"};

// The Views check marks from the file list: one style, or thumbnails.
void showFileViewMarks(TfrmTSEditor &window)
{
    const FileBrowser *files = window.fileBrowser();
    if (!files)
        return;
    // Thumbnails take precedence over the style; otherwise the style's integer value is the index,
    // so exactly one of the five items is checked.
    const int down = files->thumbnails() ? 4 : int(files->viewStyle());
    for (int i = 0; i < 5; ++i)
        if (QAction *item = window.bars().action(QLatin1String(ViewItems[i])))
            item->setChecked(i == down);
}
} // namespace

void RegisterItemCommands(TfrmTSEditor &window)
{
    TfrmTSEditor *form = &window;
    CommandDispatcher &dispatcher = window.dispatcher();
    const auto documents = [form] { return form->documents(); };

    dispatcher.registerHandler(InsertPanelItem, [documents](const CommandInvocation &) {
        if (DocumentList *list = documents())
            list->DocumentInsertPanelItem();
    });
    dispatcher.registerHandler(OpenPanelItem, [documents](const CommandInvocation &) {
        if (DocumentList *list = documents())
            list->DocumentOpenPanelItem();
    });

    // The desktop opens the file with its own program; a failure there is the desktop's to show.
    dispatcher.registerHandler(OpenWithDesktop, [form](const CommandInvocation &) {
        // Only an existing regular file is opened; a folder or a missing path is ignored.
        if (QFileInfo(form->SelectedFilePath).isFile())
            ShellRun::open(form->SelectedFilePath);
    });
    dispatcher.registerHandler(OpenInEditor, [form, documents](const CommandInvocation &) {
        if (DocumentList *list = documents())
            list->DocumentOpen(form->SelectedFilePath, 0);
    });
    dispatcher.registerHandler(InsertAsLink, [form, documents](const CommandInvocation &) {
        if (DocumentList *list = documents())
            list->DocumentInsertLink(form->SelectedFilePath);
    });
    dispatcher.registerHandler(InsertImage, [form, documents](const CommandInvocation &) {
        if (DocumentList *list = documents())
            list->DocumentInsertImage(form->SelectedFilePath, QString(), 0);
    });
    dispatcher.registerHandler(InsertSound, [form, documents](const CommandInvocation &) {
        if (DocumentList *list = documents())
            list->DocumentInsertSound(form->SelectedFilePath);
    });

    // An empty document that saves through the snippet dialog.
    dispatcher.registerHandler(NewSnippet, [documents](const CommandInvocation &) {
        DocumentList *list = documents();
        if (!list)
            return;
        // DocumentNew may add nothing, so the count is compared. The record for -1 is changed only
        // when the count grew.
        const int before = list->DocumentCount();
        list->DocumentNew(false, false);
        if (list->DocumentCount() == before)
            return;
        if (TDocumentRec *rec = list->DocumentGet(-1)) {
            // The new record gets Kind 2 and AddCredit false.
            rec->Kind = 2;
            rec->AddCredit = false;
        }
    });
    // SetFileViewStyle.
    for (int code = ViewIcons; code <= ViewThumbnails; ++code)
        dispatcher.registerHandler(code, [form, code](const CommandInvocation &) {
            FileBrowser *files = form->fileBrowser();
            if (!files)
                return;
            // Thumbnails set thumbnail mode. The other codes map their offset to a style; for
            // example, ViewDetails gives ViewStyle(2).
            if (code == ViewThumbnails)
                files->setThumbnails(true);
            else
                files->setViewStyle(FileBrowser::ViewStyle(code - ViewIcons));
            showFileViewMarks(*form);
        });
    // The connection uses form as its context, so it ends with the window. It is made only when
    // the popup action and its menu both exist.
    if (QAction *views = window.bars().action(QStringLiteral("miFileViewPopup")); views && views->menu())
        QObject::connect(views->menu(), &QMenu::aboutToShow, form, [form] { showFileViewMarks(*form); });
    showFileViewMarks(window);

    dispatcher.registerHandler(RemoveSnippet, [form](const CommandInvocation &) {
        // The snippet tree, the preview editor found by its object name, the snippets folder and
        // the LoadingSnippets flag are handed to DeleteSnippet.
        DeleteSnippet(form->tvSnippets,
                      form->pnlSnippets->findChild<QPlainTextEdit *>(QStringLiteral("txtPreviewSnippet")),
                      SnippetsFolder(), &form->LoadingSnippets);
    });
}
