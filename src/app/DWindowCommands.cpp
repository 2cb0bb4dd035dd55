/*
 * Installs the factory that builds the DHTML window designer's preview pane from the loaded web
 * views, and registers the command that opens the designer. Registering always installs the
 * factory first, so the factory is already in place when the designer can first be opened.
 */
#include "app/DWindowCommands.h"

#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "authoring/DWindowForm.h"
#include "design/WebViews.h"
#include "shell/CommandCodes.h"
#include "shell/CommandTable.h"

void InstallDWindowPreview()
{
    setDWindowPreviewFactory([](QWidget *parent, std::function<void(const QString &)> statusText) {
        QString error;
        const WebViews *views = LoadWebViews(&error);
        // When the web views fail to load or have no window preview, the pane is a widget naming
        // the load error, and its loadFresh part is left empty.
        if (!views || !views->dwindowPreview) {
            return DWindowPreviewPane{WebViewUnavailable(error, parent), {}};
        }
        DWindowPreviewPane pane;
        // The status callback is moved into the view, which takes over the only copy.
        pane.widget = views->dwindowPreview(parent, std::move(statusText), pane.loadFresh);
        return pane;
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
