#pragma once
// The designer's live preview, reached without the web engine's headers: the program
// installs a factory that makes the browser pane (see src/design/DWindowPreviewView.h).
// Without one the designer shows its script and how-to pages only.

#include <QUrl>

#include <functional>

class QWidget;

struct DWindowPreviewPane {
    QWidget *widget = nullptr;
    // Shows the page again, reading every file afresh (no cached copy of the script).
    std::function<void(const QUrl &)> loadFresh;
};

// Makes a pane on the parent; statusText gets what a browser shows in its status line.
using DWindowPreviewFactory =
    std::function<DWindowPreviewPane(QWidget *parent, std::function<void(const QString &)> statusText)>;

void setDWindowPreviewFactory(DWindowPreviewFactory factory);
const DWindowPreviewFactory &dWindowPreviewFactory();
