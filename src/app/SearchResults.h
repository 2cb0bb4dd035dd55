#pragma once
// The search results list of the main window (lvSearchResults): one row per
// hit with the file or document name and the position, and a last row
// "Total Found: N". The rows are a model over the hits as the search hands
// them on (a name once, then its positions): nothing is built per hit, and
// the view asks only for the rows it shows, so a search with a hundred
// thousand hits is listed as fast as it is found. Each row keeps its hit as a
// value, so names that hold "?" or "&" need no splitting.

#include "app/CommandHost.h"
#include "core/SearchHit.h"

#include <QAbstractItemModel>
#include <QString>

#include <optional>

class QTreeView;

class SearchResultsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Roles of a hit's row (any column): its label and its position.
    enum Role { HitLabelRole = Qt::UserRole, HitPositionRole };

    explicit SearchResultsModel(QObject *parent = nullptr);

    void clear();
    // Rows for the hits, before the total row if there is one.
    void append(const FoundHits &hits);
    // The last row says "Total Found: " + total.
    void setTotal(qint64 total);

    qsizetype hitCount() const { return m_hits; }
    // The hit of a row; false for the total row and rows out of range.
    bool hitAt(int row, SearchHit *hit) const;
    bool isTotalRow(int row) const { return m_total && row == int(m_hits); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The file whose hits hold row.
    qsizetype fileOf(int row) const;

    FoundHits m_files;
    QList<qsizetype> m_firstRow; // per file: the row of its first hit
    qsizetype m_hits = 0;
    std::optional<qint64> m_total;
};

// Gives the list its model and the look of a report view.
void SetUpSearchResults(QTreeView *list);
SearchResultsModel *SearchResultsOf(const QTreeView *list);

// Empties the list.
void ClearSearchResults(QTreeView *list);
// Appends rows for the hits (the "File" and "Position" columns each take half
// the list's width when the first rows come), before a "Total Found: " row if
// there is one.
void AddSearchResults(QTreeView *list, const FoundHits &hits);
void AddSearchResults(QTreeView *list, const SearchHits &hits);
// Sets the last row to "Total Found: " + total.
void SetSearchResultsTotal(QTreeView *list, qint64 total);
// The selected row, -1 when none.
int SelectedSearchResult(const QTreeView *list);

// Goes to the selected row's hit (the first row when none is selected): opens
// or activates its document, shows the code view and selects the found text,
// or says the text has moved. False when nothing was selected in the editor.
bool OpenSearchResult(const CommandHost &host, QTreeView *list, const QString &searchText,
                      const std::function<void(int)> &selectViewPage);
// Selects the next row (wrapping, skipping the total row) and goes to it.
void GotoNextSearchResult(const CommandHost &host, QTreeView *list, const QString &searchText,
                          const std::function<void(int)> &selectViewPage);
