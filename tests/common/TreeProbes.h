#pragma once
// Reading a tree widget's nodes in tests: the texts of the top level or of a node's
// children, and a node found by its text; and the rows a tree view shows.

#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QTreeWidget>

namespace TreeProbes
{

inline QStringList rootTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

inline QStringList childTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts.append(node->child(i)->text(0));
    return texts;
}

inline QTreeWidgetItem *rootNamed(const QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

inline QTreeWidgetItem *childNamed(const QTreeWidgetItem *node, const QString &text)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

// The first-column texts of the rows a view shows under its root, in the order shown: the
// rows it hides are left out.
inline QStringList shownRows(const QTreeView *view)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row)
        if (!view->isRowHidden(row, root))
            texts.append(model->index(row, 0, root).data().toString());
    return texts;
}

} // namespace TreeProbes
