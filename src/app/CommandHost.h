#pragma once
// What the File, Document, View, Insert and Format command handlers need of the main
// window, gathered in one place so that the handlers can also be driven over a bare
// document list (for example with a stand-in visual editor) without the whole window.

#include "shell/tsMenus.h"

#include <functional>

class DocumentList;
class QWidget;
class TSynMemo;
class TfrmTSEditor;

struct CommandHost {
    DocumentList *documents = nullptr;
    TSynMemo *editor = nullptr;
    // Owner of message boxes and dialogs.
    QWidget *window = nullptr;
    // The view page shown now.
    std::function<ViewPage()> page;
    std::function<void()> focusEditor;
    // -1 hides the result panes, 0..3 shows one of them.
    std::function<void(int)> showResultPane;
    // Pins the side panel and shows one of its pages.
    std::function<void(int)> showSidePanelTab;
    // The document tab last right-clicked (-1 none).
    std::function<int()> popupTabIndex;
    // After a run-time item was made: whether it can run (enabled) and its click.
    std::function<void(QAction *)> wireRunTimeItem;
};

// The host over the main window's own parts.
CommandHost commandHostFor(TfrmTSEditor &window);

// Whether a document is open.
bool documentsOpen(const CommandHost &host);

// The start of a command on the active document: false while no document is open, else
// the editor gets the focus. With editingViewsOnly also false on the preview and help
// pages, where such a command does nothing.
bool beginDocumentCommand(const CommandHost &host, bool editingViewsOnly = false);
