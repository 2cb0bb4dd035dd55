/*
 * Keeps the view's rows under its root folder hidden or shown according to the test. The
 * constructor sends the model's row insertions and data changes to test(), which hides or shows
 * each row in the range. refilter() gives back every row it hid and tests the whole root again,
 * and isHidden() reads the view's own hidden flag. m_hidden holds persistent indexes of the rows
 * this class hid, so they can still be found and shown after the model re-sorts or the root
 * changes.
 */
#include "shell/FolderRowFilter.h"

#include <QFileSystemModel>
#include <QTreeView>

FolderRowFilter::FolderRowFilter(QTreeView *view, QFileSystemModel *model, Accepts accepts, QObject *parent)
    : QObject(parent), m_view(view), m_model(model), m_accepts(std::move(accepts))
{
    // New rows are tested as they arrive; test() ignores rows that are not directly under the
    // current root.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) { test(parent, first, last); });
    // A changed entry (its permissions, say) is tested again.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Only column 0 is tested, so a change spanning several columns tests each row
                // from topLeft.row() to bottomRight.row() once.
                test(topLeft.parent(), topLeft.row(), bottomRight.row());
            });
}

void FolderRowFilter::refilter()
{
    // Rows hidden in a folder shown before are given back, so the view keeps no state for
    // folders it no longer shows.
    for (const QPersistentModelIndex &entry : std::as_const(m_hidden))
        if (entry.isValid())
            m_view->setRowHidden(entry.row(), entry.parent(), false);
    m_hidden.clear();
    const QModelIndex root = m_view->rootIndex();
    const int rows = m_model->rowCount(root);
    // An empty root would call test(root, 0, -1), whose loop runs no times; the guard skips the
    // call.
    if (rows > 0)
        test(root, 0, rows - 1);
}

bool FolderRowFilter::isHidden(const QModelIndex &entry) const
{
    return entry.isValid() && m_view->isRowHidden(entry.row(), entry.parent());
}

void FolderRowFilter::test(const QModelIndex &parent, int first, int last)
{
    // Rows of other folders (a subfolder the tree expanded, or an earlier root) and the model's
    // invalid top are left as they are.
    if (parent != m_view->rootIndex() || !parent.isValid())
        return;
    for (int row = first; row <= last; ++row) {
        const QModelIndex entry = m_model->index(row, 0, parent);
        if (!entry.isValid())
            continue;
        // With no test set, every entry is shown.
        const bool hide = m_accepts && !m_accepts(*m_model, entry);
        // A row already in the wanted state is skipped, which also keeps duplicates out of
        // m_hidden.
        if (hide == m_view->isRowHidden(row, parent))
            continue;
        m_view->setRowHidden(row, parent, hide);
        if (hide)
            m_hidden.append(QPersistentModelIndex(entry));
        else
            m_hidden.removeAll(QPersistentModelIndex(entry));
    }
}
