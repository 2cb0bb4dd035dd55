/*
 * Print, printer setup and print preview commands, keyed by command code. Each handler captures a
 * CommandHost and asks host.page whether the code view is shown. Code text is paginated by a
 * per-window TPreviewPrinter, and other pages go through WebViews loaded on demand. Both paths
 * read the one record from PageSetupRecord, so the setup dialog's margins, paper and orientation
 * reach both printing and preview.
 */
#include "app/PrintCommands.h"

#include "app/FileCommands.h"
#include "app/LazyViewPage.h"
#include "app/tsEditorForm.h"
#include "design/WebViews.h"
#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/DocumentList.h"
#include "shell/PrintPages.h"
#include "shell/SynMemo.h"
#include "sitetools/PrevForm.h"
#include "sitetools/PrevPrinter.h"

#include <Qsci/qsciprinter.h>

#include <QCoreApplication>
#include <QFileInfo>

// Searches direct children only. The first call makes an engine parented to the window, or to the
// application when there is no window, and later calls find and reuse that one.
TPreviewPrinter &PreviewPrinterOf(const CommandHost &host)
{
    QObject *owner = host.window ? static_cast<QObject *>(host.window) : QCoreApplication::instance();
    if (auto *engine = owner->findChild<TPreviewPrinter *>(QString(), Qt::FindDirectChildrenOnly))
        return *engine;
    return *new TPreviewPrinter(owner);
}

QWidget *WebPageView(const CommandHost &host)
{
    auto *form = qobject_cast<TfrmTSEditor *>(host.window);
    if (!form || !host.page)
        return nullptr;
    switch (host.page()) {
    case ViewPage::Visual:
        return form->tsEditDesign->view();
    case ViewPage::Preview:
        return form->tsEditPreview->view();
    case ViewPage::Help:
        return form->pnlHelpView->view();
    case ViewPage::Code:
        break;
    }
    return nullptr;
}

namespace
{

// Without a page callback, every command takes the code-editor path.
bool onWebPage(const CommandHost &host)
{
    return host.page && host.page() != ViewPage::Code;
}

bool printWebDocument(const CommandHost &host)
{
    QString error;
    const WebViews *views = LoadWebViews(&error);
    if (!views) {
        PreviewPrint::reportPrintFailure(host.window, error);
        return false;
    }
    return views->printWebPage(host.window, WebPageView(host), PageSetupRecord(host));
}

bool previewWebDocument(const CommandHost &host)
{
    QString error;
    const WebViews *views = LoadWebViews(&error);
    const std::unique_ptr<TPreviewPageSource> pages =
        views ? views->webPreviewPages(WebPageView(host), PageSetupRecord(host), &error) : nullptr;
    // Either failure, loading the views or building the pages, lands here, with error holding that
    // step's message. form is declared after pages, so it is destroyed first and never outlives
    // the pages it shows.
    if (!pages) {
        PreviewPrint::reportPrintFailure(host.window, error);
        return false;
    }
    TPreviewForm form(*pages, TPreviewStart{}, host.window);
    form.exec();
    return true;
}

} // namespace

// Returns false without any report when no document is open or the code page has no editor.
// Orientation and margins, converted to inches, are copied into the engine before
// PaginateSyntaxMemo runs, so the pages follow the current setup. A pagination warning is shown,
// but the preview still opens.
bool PrintPreviewDocument(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return false;
    if (onWebPage(host))
        return previewWebDocument(host);
    if (!host.editor)
        return false;
    TPreviewPrinter &engine = PreviewPrinterOf(host);
    QsciPrinter &setup = PageSetupRecord(host);
    engine.setPrinter(&setup);
    engine.Orientation = setup.pageLayout().orientation();
    const QMarginsF margins = PreviewPrint::marginsInInches(setup.pageLayout());
    engine.TextOptions.MarginLeft = margins.left();
    engine.TextOptions.MarginTop = margins.top();
    engine.TextOptions.MarginRight = margins.right();
    engine.TextOptions.MarginBottom = margins.bottom();
    const TDocumentRec *rec = documents->DocumentGet(-1);
    engine.Title = rec ? QFileInfo(rec->FileName).fileName() : QString();
    engine.PaginateSyntaxMemo(host.editor->Editor());
    const QString warning = engine.PaginationWarning();
    if (!warning.isEmpty())
        prompts().message(QStringLiteral("Print Preview"), warning, PromptIcon::Warning, PromptButtons::Ok,
                          host.window);
    engine.ShowPreviewWindow(host.window);
    return true;
}

// Handlers capture host by value. The print handler skips the open-document check on the code page
// but needs an open document on a web page.
void RegisterPrintCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    dispatcher.registerHandler(CommandCode::PrintPreview,
                               [host](const CommandInvocation &) { PrintPreviewDocument(host); });
    dispatcher.registerHandler(20107, [host](const CommandInvocation &) {
        if (!onWebPage(host))
            PrintDocument(host);
        else if (documentsOpen(host))
            printWebDocument(host);
    });
    // The same page-setup dialog on the same record, whichever page is shown.
    dispatcher.registerHandler(20108, [host](const CommandInvocation &) { PrinterSetup(host); });
}

void RegisterPrintCommands(TfrmTSEditor &window)
{
    RegisterPrintCommands(window.dispatcher(), commandHostFor(window));
}
