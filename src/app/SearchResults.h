#pragma once
// The search results list of the main window (lvSearchResults): one row per
// hit with the file or document name and the position, and a last row
// "Total Found: N". Each row keeps its hit as a value, so names that hold
// "?" or "&" need no splitting.

#include "app/CommandHost.h"
#include "core/SearchHit.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Empties the list.
void ClearSearchResults(QTreeWidget *list);
// Appends rows for the hits (adding the "File" and "Position" columns when the
// list has none), before a "Total Found: " row if there is one.
void AddSearchResults(QTreeWidget *list, const SearchHits &hits);
// Sets the last row to "Total Found: " + total.
void SetSearchResultsTotal(QTreeWidget *list, qint64 total);
// The hit a row holds; false for the total row and foreign rows.
bool SearchResultOf(const QTreeWidgetItem *item, SearchHit *hit);

// Goes to the selected row's hit (the first row when none is selected): opens
// or activates its document, shows the code view and selects the found text,
// or says the text has moved. False when nothing was selected in the editor.
bool OpenSearchResult(const CommandHost &host, QTreeWidget *list, const QString &searchText,
                      const std::function<void(int)> &selectViewPage);
// Selects the next row (wrapping, skipping the total row) and goes to it.
void GotoNextSearchResult(const CommandHost &host, QTreeWidget *list, const QString &searchText,
                          const std::function<void(int)> &selectViewPage);
