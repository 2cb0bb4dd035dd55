#pragma once
// The views built on Qt WebEngine: the visual editor, the browser panes and the
// validation report. They live in a module of their own (tessaline-web.so) that is
// loaded the first time one of them is made, so a session that never shows a web page
// never loads WebEngine, and a start does not wait for it.
//
// Every file of src/design that includes a header of Qt WebEngine or Qt WebChannel (or
// declares one of their classes) is built into that module, together with the other
// files of its name (X.h beside X.cpp); the build picks them by their contents. The
// rest of the program reaches the module only through this table and the interfaces it
// returns (PreviewPane, VisualEditor, QWidget): a new kind of web view adds an entry
// here and sets it in WebModule.cpp.

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class PreviewPane;
class QPrinter;
class QWidget;
class TPreviewPageSource;

struct WebViews {
    // The visual editor's view, made inside page; the VisualEditor object is a child of
    // page, where the window finds it.
    QWidget *(*visualEditor)(QWidget *page) = nullptr;
    // The preview tab's pane: a page asking to close its window shows an empty page.
    PreviewPane *(*previewBrowser)(QWidget *parent) = nullptr;
    // The split live preview's pane: a page asking to close is refused and drops stop.
    PreviewPane *(*livePreviewBrowser)(QWidget *parent) = nullptr;
    PreviewPane *(*helpView)(QWidget *parent) = nullptr;
    // Reads the kept answer of the validation service and shows it in a new window
    // (deleted when closed); base resolves its relative links. Null when the file cannot
    // be read.
    QWidget *(*showValidationReport)(const QString &answerFile, const QUrl &base, QWidget *owner) = nullptr;
    // File > Print on a web page (see WebPrint.h): the print dialog, then the page printed.
    bool (*printWebPage)(QWidget *owner, QWidget *view, QPrinter &printer) = nullptr;
    // The web page's pages for the print preview window; null with the reason in error.
    std::unique_ptr<TPreviewPageSource> (*webPreviewPages)(QWidget *view, QPrinter &printer, QString *error) = nullptr;
    // The window designer's preview pane: statusText gets the hovered link; loadFresh is
    // set to the call that shows a page again, reading every file afresh.
    QWidget *(*dwindowPreview)(QWidget *parent, std::function<void(const QString &)> statusText,
                               std::function<void(const QUrl &)> &loadFresh) = nullptr;
};

// The web module's views, loading the module on the first call; null when it cannot be
// loaded, with the reason in error.
const WebViews *LoadWebViews(QString *error = nullptr);

// Called by the module as it is loaded (or, where the module's code is linked into a
// program, as that program starts).
void RegisterWebViews(const WebViews *views);
