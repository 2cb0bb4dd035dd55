#pragma once
// A window as the program shows a page: the document tabs above the source editor,
// shown (offscreen in the benches, which still lays out and paints) before anything
// is measured.

#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

class EditorWindow
{
public:
    // makeVisual(parent) gives the visual editor, or nullptr: the program makes its own
    // only when that view is first asked for.
    template<class MakeVisual>
    explicit EditorWindow(MakeVisual makeVisual)
        : memo(new TSynMemo(&window)), docs(memo, makeVisual(&window), &window, &host)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(docs.TabBar());
        layout->addWidget(memo);
        window.resize(1200, 900);
        window.show();
        QCoreApplication::processEvents();
    }

    QWidget window;
    TSynMemo *memo;
    DocumentHost host;
    DocumentList docs;
};
