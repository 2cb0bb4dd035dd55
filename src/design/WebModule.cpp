// The web module's table of views (see WebViews.h). Registering it is the module's only
// work when it is loaded; nothing of the web engine runs before the first view is made.

#include "design/DWindowPreviewView.h"
#include "design/HelpView.h"
#include "design/PreviewBrowser.h"
#include "design/ValidationReport.h"
#include "design/WebPrint.h"
#include "design/WebViews.h"
#include "design/WebVisualEditor.h"

#include "shell/PrintPages.h"

#include <QWebEngineView>

namespace
{

const WebViews &views()
{
    // Built once on the first call. Each entry is a factory, so nothing is made until a caller
    // invokes one.
    static const WebViews table = [] {
        WebViews t;
        t.visualEditor = [](QWidget *page) -> QWidget * {
            // Only the editor's web view is handed back to the caller.
            QWebEngineView *view = (new WebVisualEditor(page))->view();
            return view;
        };
        t.previewBrowser = [](QWidget *parent) -> PreviewPane * {
            // The two browser factories differ only in how a page's request to close its window is
            // answered.
            return new TPreviewBrowser(TPreviewBrowser::CloseRequest::ShowBlank, parent);
        };
        t.livePreviewBrowser = [](QWidget *parent) -> PreviewPane * {
            return new TPreviewBrowser(TPreviewBrowser::CloseRequest::RefuseAndStopDrops, parent);
        };
        t.helpView = [](QWidget *parent) -> PreviewPane * { return new THelpView(parent); };
        t.showValidationReport = [](const QString &answerFile, const QUrl &base, QWidget *owner) -> QWidget * {
            return ShowValidationReport(answerFile, base, owner);
        };
        t.printWebPage = [](QWidget *owner, QWidget *view, QPrinter &printer) {
            return PrintWebPage(owner, view, printer);
        };
        t.webPreviewPages = [](QWidget *view, QPrinter &printer, QString *error) {
            return WebPreviewPages(view, printer, error);
        };
        t.dwindowPreview = [](QWidget *parent, std::function<void(const QString &)> statusText,
                              std::function<void(const QUrl &)> &loadFresh) -> QWidget * {
            auto *view = new TDWindowPreviewView(parent);
            // The view is the connection's context, so forwarding ends when the view is deleted.
            QObject::connect(view, &TDWindowPreviewView::statusTextChanged, view, std::move(statusText));
            // loadFresh is an out parameter that captures the raw view pointer; it must not be
            // called after the view is deleted.
            loadFresh = [view](const QUrl &url) { view->loadFresh(url); };
            return view;
        };
        return t;
    }();
    return table;
}

// The comma expression runs the registration while the module's statics are initialized, that is,
// when it is loaded.
[[maybe_unused]] const bool registered = (RegisterWebViews(&views()), true);

} // namespace
