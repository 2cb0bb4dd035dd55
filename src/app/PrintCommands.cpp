#include "app/PrintCommands.h"

#include "app/FileCommands.h"
#include "app/tsEditorForm.h"
#include "shell/CommandCodes.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/PrevPrinter.h"

#include <Qsci/qsciprinter.h>

#include <QCoreApplication>
#include <QFileInfo>

TPreviewPrinter &PreviewPrinterOf(const CommandHost &host)
{
    QObject *owner = host.window ? static_cast<QObject *>(host.window) : QCoreApplication::instance();
    if (auto *engine = owner->findChild<TPreviewPrinter *>(QString(), Qt::FindDirectChildrenOnly))
        return *engine;
    return *new TPreviewPrinter(owner);
}

bool PrintPreviewDocument(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen() || !host.editor || !host.page || host.page() != ViewPage::Code)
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
    engine.ShowPreviewWindow(host.window);
    return true;
}

void RegisterPrintCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    dispatcher.registerHandler(CommandCode::PrintPreview,
                               [host](const CommandInvocation &) { PrintPreviewDocument(host); });
}

void RegisterPrintCommands(TfrmTSEditor &window)
{
    RegisterPrintCommands(window.dispatcher(), commandHostFor(window));
}
