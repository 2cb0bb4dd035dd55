/*
 * Builds a CommandHost whose callbacks reach into one main window, and provides the two guards
 * that command handlers call before they touch the active document. Every callback captures the
 * window's address, so a host built here works only while that window lives. beginDocumentCommand
 * builds on documentsOpen, then gives the editor the focus before the caller acts.
 */
#include "app/CommandHost.h"

#include "app/tsEditorForm.h"
#include "shell/DocumentList.h"

#include <QAction>
#include <QTabWidget>

CommandHost commandHostFor(TfrmTSEditor &window)
{
    CommandHost host;
    TfrmTSEditor *form = &window;
    host.documents = window.documents();
    host.editor = window.SynEditor;
    host.window = form;
    host.page = [form] { return form->commandStateInput().page; };
    host.focusEditor = [form] { form->FocusEditor(); };
    host.showResultPane = [form](int index) { form->ShowResultPane(index); };
    host.showSidePanelTab = [form](int page) { form->ShowSidePanelTab(page); };
    host.popupTabIndex = [form] { return form->PopupTabIndex; };
    host.wireRunTimeItem = [form](QAction *item) {
        item->setEnabled(itemCanRun(item, form->dispatcher()));
        QObject::connect(item, &QAction::triggered, form, [form, item] { form->MenuClick(item); });
    };
    return host;
}

bool documentsOpen(const CommandHost &host)
{
    // A host with no document list counts as having nothing open.
    return host.documents && host.documents->DocumentsOpen();
}

bool beginDocumentCommand(const CommandHost &host, bool editingViewsOnly)
{
    if (!documentsOpen(host))
        return false;
    if (host.focusEditor)
        host.focusEditor();
    if (!editingViewsOnly)
        return true;
    // With no page callback, as on a bare document list, the host counts as showing the code page,
    // so an editing-only command still runs.
    const ViewPage page = host.page ? host.page() : ViewPage::Code;
    return page == ViewPage::Code || page == ViewPage::Visual;
}
