#include "app/WebViewFactories.h"

#include "design/HelpView.h"
#include "design/PreviewBrowser.h"
#include "design/WebVisualEditor.h"

#include <QWebEngineView>

EditorViewFactories WebViewFactories()
{
    EditorViewFactories factories;
    // The visual editor object lives as a child of its page, where the window finds it.
    factories.design = [](QWidget *page) -> QWidget * { return (new WebVisualEditor(page))->view(); };
    factories.preview = [](QWidget *page) -> QWidget * {
        return new TPreviewBrowser(TPreviewBrowser::CloseRequest::ShowBlank, page);
    };
    factories.help = [](QWidget *page) -> QWidget * { return new THelpView(page); };
    factories.livePreview = [](QWidget *page) -> QWidget * {
        return new TPreviewBrowser(TPreviewBrowser::CloseRequest::RefuseAndStopDrops, page);
    };
    return factories;
}
