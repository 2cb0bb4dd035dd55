#pragma once
// The help view: the local help pages in a browser pane, with its button strip's actions.

#include "design/PreviewBrowser.h"

class THelpView : public TPreviewBrowser
{
    Q_OBJECT

public:
    // The button tags of the help strip.
    enum HelpButton { Back = 0, Forward = 1, Contents = 2, AtoZ = 3, Organizational = 4, Print = 5, ViewExternal = 6 };

    explicit THelpView(QWidget *parent = nullptr);

    // The help home page: help/index.html of the data folder.
    static QString helpHomePage();

    // Loads the contents when the view has no page yet.
    void showContentsIfEmpty();
    // The action of a help button; false for a tag without one here.
    bool HelpButtonClick(int tag);
};
