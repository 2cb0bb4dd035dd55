/*
 * Keeps the results of a search as a flat model over hits grouped per file: m_files holds each
 * file's positions, m_firstRow holds the row of each file's first hit, and a row is mapped to its
 * hit by binary search over m_firstRow. An optional total row always sits just after the hits, and
 * appending hits moves it down. The free functions reach the model installed on a QTreeView.
 * OpenSearchResult opens the hit's document, checks that the find text is still at the hit's
 * position, and then selects it; GotoNextSearchResult steps through the rows and skips the total
 * row.
 */
#include "app/SearchResults.h"

#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/FindEngine.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <climits>

namespace
{

const QString TotalCaption = QStringLiteral("Total Found: ");
// Rows a view can count (its rows are ints), the total row among them.
constexpr qsizetype MaxHitRows = INT_MAX - 1;

} // namespace

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractItemModel(parent) {}

void SearchResultsModel::clear()
{
    // A reset makes the views drop every index they hold into the old rows.
    beginResetModel();
    m_files.clear();
    m_firstRow.clear();
    m_hits = 0;
    m_total.reset();
    endResetModel();
}

void SearchResultsModel::append(const FoundHits &hits)
{
    qsizetype added = 0;
    for (const FileHits &file : hits)
        added += file.positions.size();
    // Hits beyond the cap are dropped. For example, with m_hits = INT_MAX - 3 and 5 new positions,
    // only 2 are kept; a full model adds nothing and signals nothing.
    added = std::min(added, MaxHitRows - m_hits);
    if (added <= 0)
        return;
    // The new rows start at m_hits, where the total row sits if it exists, so that row moves below
    // them.
    beginInsertRows(QModelIndex(), int(m_hits), int(m_hits + added - 1));
    qsizetype left = added;
    for (const FileHits &file : hits) {
        if (left == 0)
            break;
        // Files without positions get no entry, so every entry in m_files owns at least one row
        // and m_firstRow stays strictly increasing.
        if (file.positions.isEmpty())
            continue;
        // The positions are shared with the search's own list, not copied.
        m_firstRow.append(m_hits);
        if (file.positions.size() <= left)
            m_files.append(file);
        else
            m_files.append(FileHits{file.label, file.positions.first(left)});
        const qsizetype taken = m_files.constLast().positions.size();
        m_hits += taken;
        left -= taken;
    }
    endInsertRows();
}

void SearchResultsModel::setTotal(qint64 total)
{
    // The total row is always the row just after the last hit.
    const int row = int(m_hits);
    if (m_total) {
        // An existing total row is changed in place, so no rows move.
        m_total = total;
        emit dataChanged(index(row, 0), index(row, 1));
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    m_total = total;
    endInsertRows();
}

qsizetype SearchResultsModel::fileOf(int row) const
{
    // upper_bound finds the first file that starts after row, and the file before it holds the
    // row. For example, with m_firstRow {0, 3, 7}, row 5 lands before 7 (entry 2), so it belongs
    // to file 1.
    const auto after = std::upper_bound(m_firstRow.cbegin(), m_firstRow.cend(), qsizetype(row));
    return qsizetype(after - m_firstRow.cbegin()) - 1;
}

bool SearchResultsModel::hitAt(int row, SearchHit *hit) const
{
    if (row < 0 || row >= m_hits)
        return false;
    const qsizetype f = fileOf(row);
    const FileHits &file = m_files.at(f);
    hit->label = file.label;
    // The offset within the file is the row minus the file's first row: row 5 in a file starting
    // at row 3 is that file's position 2.
    hit->position = file.positions.at(row - m_firstRow.at(f));
    return true;
}

QModelIndex SearchResultsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SearchResultsModel::parent(const QModelIndex &) const
{
    return {};
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // Hit rows plus the total row when it exists; the list is flat, so a valid parent has no
    // children.
    return parent.isValid() ? 0 : int(m_hits) + (m_total ? 1 : 0);
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Indexes from another model are rejected, since their rows mean nothing here.
    if (!index.isValid() || index.model() != this)
        return {};
    const int row = index.row();
    if (isTotalRow(row)) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return index.column() == 0 ? TotalCaption + QString::number(*m_total) : QString();
        return {};
    }
    SearchHit hit;
    if (!hitAt(row, &hit))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return index.column() == 0 ? hit.label : QString::number(hit.position);
    case HitLabelRole:
        return hit.label;
    case HitPositionRole:
        return hit.position;
    default:
        return {};
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    if (section == 0)
        return QStringLiteral("File");
    if (section == 1)
        return QStringLiteral("Position");
    return {};
}

Qt::ItemFlags SearchResultsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The total row is selectable too; hitAt returns false for it, and GotoNextSearchResult steps
    // past it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void SetUpSearchResults(QTreeView *list)
{
    // The model is a child of the list and is deleted with it.
    list->setModel(new SearchResultsModel(list));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Every row is one line of text: the view then never measures rows one by one.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAccessibleName(QStringLiteral("Search results"));
}

SearchResultsModel *SearchResultsOf(const QTreeView *list)
{
    return list ? qobject_cast<SearchResultsModel *>(list->model()) : nullptr;
}

void ClearSearchResults(QTreeView *list)
{
    if (SearchResultsModel *model = SearchResultsOf(list))
        model->clear();
}

void AddSearchResults(QTreeView *list, const FoundHits &hits)
{
    SearchResultsModel *model = SearchResultsOf(list);
    if (!model)
        return;
    // The column widths are set only when the list is empty, so a user's later resizing is kept
    // while more hits arrive.
    if (model->rowCount() == 0) {
        const int half = list->width() / 2;
        list->setColumnWidth(0, half);
        list->setColumnWidth(1, half);
    }
    model->append(hits);
}

void AddSearchResults(QTreeView *list, const SearchHits &hits)
{
    // Hits of one name in a row become that name's list of positions.
    FoundHits grouped;
    for (const SearchHit &hit : hits) {
        // Only hits of the same label that follow one another are grouped; a label that comes back
        // later starts a new group, which the model takes as another file entry.
        if (grouped.isEmpty() || grouped.constLast().label != hit.label)
            grouped.append(FileHits{hit.label, {}});
        grouped.last().positions.append(hit.position);
    }
    AddSearchResults(list, grouped);
}

void SetSearchResultsTotal(QTreeView *list, qint64 total)
{
    if (SearchResultsModel *model = SearchResultsOf(list))
        model->setTotal(total);
}

int SelectedSearchResult(const QTreeView *list)
{
    const QItemSelectionModel *selection = list->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    // With single row selection at most one row is selected.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

namespace
{

void selectResultRow(QTreeView *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    // This moves the current index to the row and also selects the whole row, replacing any
    // earlier selection.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

bool OpenSearchResult(const CommandHost &host, QTreeView *list, const QString &searchText,
                      const std::function<void(int)> &selectViewPage)
{
    SearchResultsModel *model = SearchResultsOf(list);
    if (!model)
        return false;
    int row = SelectedSearchResult(list);
    // With nothing selected the first row is chosen. If that row is the total row of an empty
    // search, hitAt fails below and nothing opens.
    if (row < 0 && model->rowCount() > 0) {
        row = 0;
        selectResultRow(list, row);
    }
    SearchHit hit;
    if (row < 0 || !model->hitAt(row, &hit))
        return false;
    // NoUpdate makes the row current without changing the selection.
    list->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
    DocumentList *documents = host.documents;
    if (!documents)
        return false;
    // A document that is already open is activated; otherwise it is opened by its label, and a
    // failed open ends the call.
    const int open = documents->DocumentIndexOf(hit.label);
    if (open >= 0)
        documents->DocumentSetActive(open);
    else if (!documents->DocumentOpen(hit.label))
        return false;
    // Pending events are handled after the document change and again after the view switch, before
    // the editor is read.
    QCoreApplication::processEvents();
    if (selectViewPage)
        selectViewPage(0);
    QCoreApplication::processEvents();
    TSynMemo *editor = host.editor;
    // Positions count each line break as CR LF, and a selection position is an index + 1.
    // Only the text at the hit is read: a match is at most twice as long as the find text
    // (a line break in it may match CR LF).
    const qsizetype index = hit.position - 1;
    // For example, with the find text "ab" the call reads 5 characters from the 0-based index
    // position - 1.
    const QString text = editor->TextMid(index, 2 * qint64(searchText.size()) + 1);
    const TextMatcher matcher(searchText, false);
    const TextMatcher::Match m = matcher.find(text, 0);
    // The text must match exactly at the hit; a position of 0 or less, a match further on, or no
    // match at all means the document has changed.
    if (index < 0 || m.index != 0) {
        prompts().message(QString(),
                          QStringLiteral("Can't go to search result.\n\nThe text in the document may have changed "
                                         "since the search was performed"),
                          PromptIcon::None, PromptButtons::Ok, host.window);
        return false;
    }
    // The selection starts at the 1-based position and spans the matched length, which can be
    // longer than the find text when a line break matched CR LF.
    editor->setSelStart(int(hit.position));
    editor->setSelLength(int(m.length));
    if (host.focusEditor)
        host.focusEditor();
    return true;
}

void GotoNextSearchResult(const CommandHost &host, QTreeView *list, const QString &searchText,
                          const std::function<void(int)> &selectViewPage)
{
    SearchResultsModel *model = SearchResultsOf(list);
    const int n = model ? model->rowCount() : 0;
    if (n == 0)
        return;
    const int current = SelectedSearchResult(list);
    // With no selection the walk starts at row 0.
    int next = 0;
    if (current >= 0) {
        // For example, with 3 hits and a total row (n = 4), row 2 wraps to 3, which is the total
        // row, so it becomes 0; a selected total row also goes back to 0.
        next = (current + 1) % n;
        if (model->isTotalRow(next))
            next = 0;
    }
    selectResultRow(list, next);
    OpenSearchResult(host, list, searchText, selectViewPage);
}
