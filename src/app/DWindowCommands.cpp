#include "app/DWindowCommands.h"

#include "app/tsEditorForm.h"
#include "authoring/DWindowForm.h"
#include "design/DWindowPreviewView.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"

void InstallDWindowPreview()
{
    setDWindowPreviewFactory([](QWidget *parent, std::function<void(const QString &)> statusText) {
        auto *view = new TDWindowPreviewView(parent);
        QObject::connect(view, &TDWindowPreviewView::statusTextChanged, view, std::move(statusText));
        return DWindowPreviewPane{view, [view](const QUrl &url) { view->loadFresh(url); }};
    });
}

void RegisterDWindowCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    InstallDWindowPreview();
    // The designer stays open beside the main window; the command returns at once.
    dispatcher.registerHandler(CommandCode::DhtmlWindowDesigner,
                               [host](const CommandInvocation &) { ShowDHTMLWindowDesigner(host.window); });
}

void RegisterDWindowCommands(TfrmTSEditor &window)
{
    RegisterDWindowCommands(window.dispatcher(), commandHostFor(window));
}
