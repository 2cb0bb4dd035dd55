/*
 * Reads script library item files and shows them in a category tree. Scan clears the items, the
 * skipped list and the tree, then walks SourceDir with TBVFileFinder. Each match is read for title
 * and category only, stored in TItems and given a node under its category. The remaining fields
 * are read when ItemByFileName asks for that item, as happens when the tree selection changes and
 * treeChanged passes the item to OnSelect. Fields are found by tag pairs through ReadItemField,
 * driven by tables of start tag, end tag and member pointer.
 */
#include "shell/WebItem.h"

#include "core/FileFinder.h"
#include "core/GeneralHelpers.h"
#include "core/PathNames.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTreeWidget>

namespace
{

// Blanks and control characters, as a trim of the field values.
QString trimmed(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    // Code units up to 0x20 (space and the C0 controls) are dropped from both ends; e.g. "
    // \tabc\n" gives "abc".
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin).toString();
}

// The member pointer lets one loop fill any TItem field from its tag pair.
struct FieldTags {
    const char *start, *end;
    QString TItem::*field;
};

// Read during the first, title-only pass.
const FieldTags TitleFields[] = {
    {"<tsTitle>", "</tsTitle>", &TItem::Title},
    {"<tsCategory>", "</tsCategory>", &TItem::Category},
};

// Read only when the item is filled completely.
const FieldTags OtherFields[] = {
    {"<tsDescription>", "</tsDescription>", &TItem::Description},
    {"<tsInstructions>", "</tsInstructions>", &TItem::Instructions},
    {"<tsHeadContent>", "</tsHeadContent>", &TItem::Head},
    {"<tsBodyContent>", "</tsBodyContent>", &TItem::Body},
    {"<tsElementName>", "</tsElementName>", &TItem::ElementName},
    {"<tsElementAction>", "</tsElementAction>", &TItem::ElementAction},
    {"<tsExtraData>", "</tsExtraData>", &TItem::ExtraData},
};

void readFields(TItem &item, const QString &text, const FieldTags *begin, const FieldTags *end)
{
    for (const FieldTags *tags = begin; tags != end; ++tags)
        ReadItemField(text, QString::fromLatin1(tags->start), QString::fromLatin1(tags->end), item.*(tags->field));
}

QIcon imageIcon(int image, QStyle::StandardPixmap pixmap)
{
    // A negative image number means no icon; any other number picks the style's standard icon, the
    // number itself being unused.
    return image >= 0 ? QApplication::style()->standardIcon(pixmap) : QIcon();
}

} // namespace

TItem *TItems::Add()
{
    // Items are held through unique_ptr, so returned pointers stay valid as the vector grows,
    // until Clear.
    m_items.push_back(std::make_unique<TItem>());
    return m_items.back().get();
}

TItem *TItems::ItemByFileName(const QString &fileName) const
{
    if (fileName.isEmpty())
        return nullptr;
    for (const auto &item : m_items)
        if (item->FileName == fileName) {
            // Filling happens through the pointer, so a const TItems can still complete an item.
            if (item->ItemState != TItemState::isFilled)
                FillItem(*item, true);
            return item.get();
        }
    return nullptr;
}

bool ReadItemField(const QString &text, const QString &startTag, const QString &endTag, QString &value)
{
    // Searched in the text itself: a lower-cased copy may differ in length from the
    // text (some letters change size), which would move every position after them.
    const qsizetype start = text.indexOf(startTag, 0, Qt::CaseInsensitive);
    // The end tag is also searched from the text's start; e.g. "<tsTitle> Hi </tsTitle>" gives
    // start 0, from 9, end 13, value "Hi".
    const qsizetype end = text.indexOf(endTag, 0, Qt::CaseInsensitive);
    if (start < 0 || end < 0)
        return false;
    const qsizetype from = start + startTag.size();
    value = end > from ? trimmed(QStringView(text).mid(from, end - from)) : QString();
    return true;
}

bool FillItem(TItem &item, bool all, QString *error)
{
    QString text;
    if (!FileToString(item.FileName, text, error))
        return false;
    // An empty file counts as read but leaves the state and fields as they were.
    if (text.isEmpty())
        return true;
    readFields(item, text, std::begin(TitleFields), std::end(TitleFields));
    // The state advances even when the tags were absent and the fields stayed unchanged.
    item.ItemState = TItemState::isTitled;
    if (all) {
        readFields(item, text, std::begin(OtherFields), std::end(OtherFields));
        item.ItemState = TItemState::isFilled;
    }
    return true;
}

TWebItem::TWebItem(QObject *parent) : QObject(parent) {}

TWebItem::~TWebItem()
{
    // The scan runs to its end inside Scan, so nothing is left running here.
    disconnect(m_treeConnection);
    // m_tree is a QPointer, so a tree already destroyed is not touched.
    ClearTree();
}

void TWebItem::setAttachedTreeView(QTreeWidget *tree)
{
    // Disconnecting first stops an earlier tree's selection changes from still reaching this
    // object.
    disconnect(m_treeConnection);
    m_tree = tree;
    if (tree)
        m_treeConnection =
            connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { treeChanged(node); });
}

bool TWebItem::setSourceDir(const QString &folder, QString *error)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("Source Directory not found!");
        return false;
    }
    m_sourceDir = AppendSlash(folder);
    return true;
}

bool TWebItem::LoadItems(const QString &folder, QTreeWidget *tree, QString *error)
{
    if (!setSourceDir(folder, error))
        return false;
    setAttachedTreeView(tree);
    return Scan();
}

bool TWebItem::Scan()
{
    m_items.Clear();
    m_skipped.clear();
    ClearTree();
    setAttachedTreeView(m_tree);
    // Checked after clearing, so a vanished folder leaves an empty list and tree.
    if (m_sourceDir.isEmpty() || !QFileInfo(m_sourceDir).isDir())
        return false;
    TBVFileFinder finder;
    try {
        finder.setLocation(m_sourceDir);
        finder.setFilename(Filter);
        finder.setSubfolders(true);
        // Folders are reported too: one named like an item file is an item that cannot
        // be read, and is noted as such.
        finder.setAttributes(ffNormal | ffReadonly | ffArchive | ffDirectory);
        finder.OnFound = [this](TBVFileFinder &sender, const QString &folder, const TSearchRec &found) {
            // -1 means no limit; the count is checked before adding, so at most MaxItems items are
            // kept.
            if (MaxItems != -1 && m_items.Count() >= MaxItems) {
                sender.Stop();
                return;
            }
            // Reading into a probe first keeps unreadable files out of the list.
            TItem probe;
            probe.FileName = folder + found.Name;
            QString reason;
            // One file that cannot be read (a dangling link, no permission) is noted and
            // passed over; it does not hide the items after it.
            if (!FillItem(probe, false, &reason)) {
                m_skipped.append(probe.FileName + QStringLiteral(": ") + reason);
                return;
            }
            TItem *item = m_items.Add();
            *item = probe;
            addNode(*item);
        };
        finder.Execute();
    } catch (const EFindFileError &) {
        return false;
    }
    return true;
}

void TWebItem::addNode(const TItem &item)
{
    if (!m_tree)
        return;
    QTreeWidgetItem *category = nullptr;
    // Categories are matched by exact text of the top-level nodes' first column; the first match
    // wins.
    for (int i = 0; i < m_tree->topLevelItemCount() && !category; ++i)
        if (m_tree->topLevelItem(i)->text(0) == item.Category)
            category = m_tree->topLevelItem(i);
    if (!category) {
        category = new QTreeWidgetItem(m_tree, {item.Category});
        category->setIcon(0, imageIcon(FolderImage, QStyle::SP_DirIcon));
    }
    auto *node = new QTreeWidgetItem(category, {item.Title});
    // ItemForNode reads this back; category nodes have none, so they map to no item.
    node->setData(0, FileNameRole, item.FileName);
    node->setIcon(0, imageIcon(ItemImage, QStyle::SP_FileIcon));
}

TItem *TWebItem::ItemForNode(const QTreeWidgetItem *node) const
{
    return node ? m_items.ItemByFileName(node->data(0, FileNameRole).toString()) : nullptr;
}

void TWebItem::ClearTree()
{
    if (m_tree)
        m_tree->clear();
}

void TWebItem::treeChanged(QTreeWidgetItem *node)
{
    TItem *item = ItemForNode(node);
    // The item is null for a category node or when the selection is cleared.
    if (OnSelect)
        OnSelect(this, item, node);
}
