#include "app/SearchResults.h"

#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/FindEngine.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace
{

constexpr int HitLabelRole = Qt::UserRole;
constexpr int HitPositionRole = Qt::UserRole + 1;
const QString TotalCaption = QStringLiteral("Total Found: ");

QTreeWidgetItem *totalRow(QTreeWidget *list)
{
    const int n = list->topLevelItemCount();
    if (n == 0)
        return nullptr;
    QTreeWidgetItem *last = list->topLevelItem(n - 1);
    return last->text(0).startsWith(QLatin1String("Total")) && !last->data(0, HitPositionRole).isValid() ? last
                                                                                                         : nullptr;
}

} // namespace

void ClearSearchResults(QTreeWidget *list)
{
    list->clear();
}

void AddSearchResults(QTreeWidget *list, const SearchHits &hits)
{
    if (list->columnCount() < 2 || list->headerItem()->text(0) != QLatin1String("File")) {
        list->setColumnCount(2);
        list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Position")});
        const int half = list->width() / 2;
        list->setColumnWidth(0, half);
        list->setColumnWidth(1, half);
    }
    QList<QTreeWidgetItem *> rows;
    rows.reserve(hits.size());
    for (const SearchHit &hit : hits) {
        auto *row = new QTreeWidgetItem({hit.label, QString::number(hit.position)});
        row->setData(0, HitLabelRole, hit.label);
        row->setData(0, HitPositionRole, hit.position);
        rows.append(row);
    }
    QTreeWidgetItem *total = totalRow(list);
    if (total)
        list->insertTopLevelItems(list->indexOfTopLevelItem(total), rows);
    else
        list->addTopLevelItems(rows);
}

void SetSearchResultsTotal(QTreeWidget *list, qint64 total)
{
    QTreeWidgetItem *row = totalRow(list);
    if (!row) {
        row = new QTreeWidgetItem;
        list->addTopLevelItem(row);
    }
    row->setText(0, TotalCaption + QString::number(total));
    row->setText(1, QString());
}

bool SearchResultOf(const QTreeWidgetItem *item, SearchHit *hit)
{
    if (!item || !item->data(0, HitPositionRole).isValid())
        return false;
    hit->label = item->data(0, HitLabelRole).toString();
    hit->position = item->data(0, HitPositionRole).toLongLong();
    return true;
}

bool OpenSearchResult(const CommandHost &host, QTreeWidget *list, const QString &searchText,
                      const std::function<void(int)> &selectViewPage)
{
    if (list->selectedItems().isEmpty() && list->topLevelItemCount() > 0)
        list->topLevelItem(0)->setSelected(true);
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    SearchHit hit;
    if (selected.isEmpty() || !SearchResultOf(selected.first(), &hit))
        return false;
    list->setCurrentItem(selected.first());
    DocumentList *documents = host.documents;
    if (!documents)
        return false;
    const int open = documents->DocumentIndexOf(hit.label);
    if (open >= 0)
        documents->DocumentSetActive(open);
    else if (!documents->DocumentOpen(hit.label))
        return false;
    QCoreApplication::processEvents();
    if (selectViewPage)
        selectViewPage(0);
    QCoreApplication::processEvents();
    TSynMemo *editor = host.editor;
    const QString text = editor->Text();
    // Text() joins lines with CR LF, so a selection position is an index + 1.
    const qsizetype index = hit.position - 1;
    const TextMatcher matcher(searchText, false);
    const TextMatcher::Match m = matcher.find(text, index);
    if (index < 0 || m.index != index) {
        prompts().message(QString(),
                          QStringLiteral("Can't go to search result.\n\nThe text in the document may have changed "
                                         "since the search was performed"),
                          PromptIcon::None, PromptButtons::Ok, host.window);
        return false;
    }
    editor->setSelStart(int(hit.position));
    editor->setSelLength(int(m.length));
    if (host.focusEditor)
        host.focusEditor();
    return true;
}

void GotoNextSearchResult(const CommandHost &host, QTreeWidget *list, const QString &searchText,
                          const std::function<void(int)> &selectViewPage)
{
    const int n = list->topLevelItemCount();
    if (n == 0)
        return;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    QTreeWidgetItem *next = list->topLevelItem(0);
    if (!selected.isEmpty()) {
        QTreeWidgetItem *current = selected.first();
        current->setSelected(false);
        const int i = list->indexOfTopLevelItem(current);
        next = list->topLevelItem((i + 1) % n);
        if (next->text(0).startsWith(QLatin1String("Total")) && !next->data(0, HitPositionRole).isValid())
            next = list->topLevelItem(0);
    }
    list->clearSelection();
    next->setSelected(true);
    OpenSearchResult(host, list, searchText, selectViewPage);
}
