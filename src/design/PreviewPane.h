#pragma once
// A browser pane (the preview tab, the split live preview, the help view) as the rest of
// the program sees it. The panes themselves live in the web module, which is loaded when
// the first one is made; the window, the commands and the presenter work through this.

#include <QString>
#include <QUrl>
#include <QWidget>

class PreviewPane : public QWidget
{
    Q_OBJECT

public:
    // The button tags of the help strip.
    enum HelpButton { Back = 0, Forward = 1, Contents = 2, AtoZ = 3, Organizational = 4, Print = 5, ViewExternal = 6 };

    using QWidget::QWidget;

    // The help pages: help/index.html of the data folder, and that folder.
    static QString helpHomePage();
    static QString helpFolder();

    // Whether the web view inside was made yet (it is made on first use).
    virtual bool hasView() const = 0;
    // The address shown (empty before the first navigation).
    virtual QUrl location() const = 0;
    bool hasLocation() const { return !location().isEmpty(); }
    // Shows "about:blank".
    virtual void BlankPreview() = 0;
    // Stops the current navigation and goes to the address (a URL, or a local file's path).
    // An address that is no valid location beeps and tells the user "Unable to navigate to ...".
    virtual bool NavigatePreview(const QString &address) = 0;
    // Shows a page from text; relative addresses resolve against the base folder.
    virtual void showText(const QString &html, const QString &baseFolder) = 0;

    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual bool isLoading() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;

    // The help view's: loads the contents when it has no page yet, and the action of a
    // help button (false for a tag without one). Other panes do nothing.
    virtual void showContentsIfEmpty() {}
    virtual bool HelpButtonClick(int tag) { return false; }

signals:
    void backEnabledChanged(bool enabled);
    void forwardEnabledChanged(bool enabled);
    void stopEnabledChanged(bool enabled);
    void loadFinished(bool ok);
    // What a browser shows in its status line (the address of the link under the mouse).
    void statusTextChanged(const QString &text);
};
