#pragma once
// The Edit menu commands, Indent and Un-Indent of the Format menu and the date
// and time items of the Insert menu: clipboard and undo for whichever editor is
// live, case conversion and markup stripping of the code view's selection,
// clipboard lines as a table, Extended Find, Extended Find and Replace and the
// walk through the search results.

#include "app/CommandHost.h"

#include <QString>
#include <QStringList>

#include <functional>

class CommandDispatcher;
class QMenu;
class QTreeWidget;
class TfrmTSEditor;

// What the search commands need besides the common host.
struct SearchHost {
    QTreeWidget *results = nullptr; // lvSearchResults
    QString *searchText = nullptr;  // the window's SearchText
    std::function<void(int)> selectViewPage;
};

void RegisterEditCommands(TfrmTSEditor &window);
void RegisterEditCommands(CommandDispatcher &dispatcher, const CommandHost &host, const SearchHost &search);

// The start text for clipboard lines as a table: "<table>" and one row per
// non-empty line (any line-break style).
QString LinesToTableStart(const QString &text);

// Mode 0 upper, 1 lower (ASCII letters only), 2 proper case with the
// delimiters of the settings.
QString ConvertCase(const QString &text, int mode);

// The texts of the Insert Date/Time sub-menu, in order, for one moment.
QStringList DateTimeCaptions(const QDateTime &moment);

// Extended Find: the dialog, then the results pane filled as hits arrive.
void FindInFiles(const CommandHost &host, const SearchHost &search);
