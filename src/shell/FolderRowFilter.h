#pragma once
// Shows only some entries of the folder a file-system list shows: the entries a test
// rejects are hidden rows of the view, while the view reads the file model itself.
//
// Why not a filtering proxy model between them: the file model re-sorts itself after
// every change of a folder it watches (a save into it is one), and a sort/filter proxy
// answers that by dropping all its index mappings. A tree view keeps the indexes of its
// rows until its delayed relayout runs, and Qt's accessibility for item views reads those
// rows in between, so a screen reader walking the window then followed freed memory. The
// file model's own indexes stay valid across its sorts; hidden rows are kept by the view
// as persistent indexes, which follow every sort.

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class QFileSystemModel;
class QModelIndex;
class QTreeView;

class FolderRowFilter : public QObject
{
public:
    // True for an entry (a row under the view's root) that is to be shown.
    using Accepts = std::function<bool(const QFileSystemModel &model, const QModelIndex &entry)>;

    // The view must show the model itself.
    FolderRowFilter(QTreeView *view, QFileSystemModel *model, Accepts accepts, QObject *parent = nullptr);

    // Tests every entry of the view's root again: after the test's own inputs changed or
    // the view was given another root. Entries added later are tested as they come.
    void refilter();

    // Whether an entry of the shown folder is hidden by the test.
    bool isHidden(const QModelIndex &entry) const;

private:
    void test(const QModelIndex &parent, int first, int last);

    QTreeView *m_view;
    QFileSystemModel *m_model;
    Accepts m_accepts;
    QList<QPersistentModelIndex> m_hidden;
};
