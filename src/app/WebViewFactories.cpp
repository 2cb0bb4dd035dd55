/*
 * Builds the four lazy-page factories for the web views. Each factory loads the web module when
 * its page first asks for a view, then calls the matching maker. When loading fails, it returns a
 * label carrying the loader's error instead of a web view.
 */
#include "app/WebViewFactories.h"

#include "design/PreviewPane.h"
#include "design/WebViews.h"

#include <QLabel>

namespace
{

// The view a page gets from the web module, or, when the module cannot be loaded, a
// line that says why in its place.
LazyViewPage::Factory fromModule(std::function<QWidget *(const WebViews &views, QWidget *page)> make)
{
    return [make = std::move(make)](QWidget *page) -> QWidget * {
        QString error;
        // LoadWebViews is called on every factory call; the error text it fills is used only when
        // it returns null.
        if (const WebViews *views = LoadWebViews(&error))
            return make(*views, page);
        return WebViewUnavailable(error, page);
    };
}

} // namespace

QWidget *WebViewUnavailable(const QString &error, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("The web view cannot be shown: %1").arg(error), parent);
    label->setAccessibleName(QStringLiteral("Web view unavailable"));
    label->setWordWrap(true);
    return label;
}

EditorViewFactories WebViewFactories()
{
    EditorViewFactories factories;
    factories.design = fromModule([](const WebViews &views, QWidget *page) { return views.visualEditor(page); });
    factories.preview =
        fromModule([](const WebViews &views, QWidget *page) -> QWidget * { return views.previewBrowser(page); });
    factories.help = fromModule([](const WebViews &views, QWidget *page) -> QWidget * { return views.helpView(page); });
    factories.livePreview =
        fromModule([](const WebViews &views, QWidget *page) -> QWidget * { return views.livePreviewBrowser(page); });
    return factories;
}
