#pragma once
// The search commands of the Edit menu: Extended Find (results listed in the
// search results pane as they are found), Extended Find and Replace, and Find
// Next, which walks the listed results.

#include "app/CommandHost.h"

#include <QString>

#include <functional>

class CommandDispatcher;
class QTreeView;
class TfrmTSEditor;

// What the search commands need besides the common host.
struct SearchHost {
    QTreeView *results = nullptr; // lvSearchResults
    QString *searchText = nullptr;  // the window's SearchText
    std::function<void(int)> selectViewPage;
};

void RegisterSearchCommands(TfrmTSEditor &window);
void RegisterSearchCommands(CommandDispatcher &dispatcher, const CommandHost &host, const SearchHost &search);

// Extended Find: the dialog, then the results pane filled as hits arrive.
void FindInFiles(const CommandHost &host, const SearchHost &search);
