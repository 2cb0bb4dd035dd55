#pragma once
// The program's help pages: the help strip (back, forward, contents, A to Z, topics, print,
// external browser) over the help view, as the main window's Help page and as a window of
// its own. The Help menu's pages and every dialog's Help button and F1 show in that window,
// so the help needs no outside browser.

#include "app/LazyViewPage.h"

#include <QUrl>
#include <QWidget>

class PreviewPane;

class THelpPage : public QWidget
{
    Q_OBJECT

public:
    // The factory makes the help view (from the web module) when the page first needs it.
    explicit THelpPage(LazyViewPage::Factory factory, QWidget *parent = nullptr);

    LazyViewPage *viewHost() const { return m_host; }
    // The help view, made now when it is not made yet; null when it cannot be made (the web
    // module is missing: the page then says why).
    PreviewPane *helpView();

private:
    void viewCreated(QWidget *view);

    LazyViewPage *m_host = nullptr;
};

class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit THelpWindow(LazyViewPage::Factory factory, QWidget *parent = nullptr);

    THelpPage *page() const { return m_page; }
    // Shows the window with the page (a file of the help folder, with its anchor), raised
    // over the window that asked. False, with the window left hidden, when there is no help
    // view to show it in.
    bool showPage(const QUrl &page);

private:
    THelpPage *m_page = nullptr;
};

// Shows a help page in a help window: the one of the dialog running modally (a window of its
// own over it, closed with it, so that it can be used while the dialog waits), else the
// main window's. False when the help view cannot be made.
bool ShowHelpWindow(const QUrl &page, QWidget *mainWindow, const LazyViewPage::Factory &factory);
