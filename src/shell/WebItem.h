#pragma once
// The script library reader behind the Javascript and DHTML pages: it walks a folder
// tree for item files, reads each one's title and category, builds the category tree
// in an attached tree view and reads an item's other fields when it is first selected.
//
// An item file marks its fields with tag pairs such as <tsTitle>...</tsTitle>; the tags
// are found without regard to case and the text between them is taken as it stands
// (it need not be well-formed XML). Anything else in the file is ignored.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include <QTreeWidget>

enum class TItemState { isEmpty, isTitled, isFilled };

class TItem
{
public:
    TItemState ItemState = TItemState::isEmpty;
    QString FileName;
    QString Title;
    QString Category;
    QString Description;
    QString Instructions;
    QString Head;
    QString Body;
    QString ElementName;
    QString ElementAction;
    QString ExtraData;

    // Copies the file name only: the fields are read again from that file.
    void Assign(const TItem &source) { FileName = source.FileName; }
};

class TItems
{
public:
    TItem *Add();
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TItem *Item(int index) const { return m_items.at(size_t(index)).get(); }
    // The item of that file (compared exactly), filled completely first; null for an
    // empty or unknown name.
    TItem *ItemByFileName(const QString &fileName) const;

private:
    std::vector<std::unique_ptr<TItem>> m_items;
};

// The value between the first startTag and the first endTag (both searched from the
// text's start without regard to case), trimmed of blanks and control characters.
// False when either tag is missing; an end tag before the start tag gives "".
bool ReadItemField(const QString &text, const QString &startTag, const QString &endTag, QString &value);

// Reads the item's file: title and category (then isTitled), and with all the other
// fields as well (then isFilled). An empty or unreadable file changes nothing; false
// with the reason in error when it cannot be read.
bool FillItem(TItem &item, bool all, QString *error = nullptr);

class TWebItem : public QObject
{
    Q_OBJECT

public:
    using TResourceItemSelectEvent = std::function<void(TWebItem *sender, TItem *item, QTreeWidgetItem *node)>;

    // The role of a tree node's data that holds its item's file name (empty for categories).
    static constexpr int FileNameRole = Qt::UserRole;

    explicit TWebItem(QObject *parent = nullptr);
    ~TWebItem() override;

    QTreeWidget *AttachedTreeView() const { return m_tree; }
    // Takes over the tree's selection changes.
    void setAttachedTreeView(QTreeWidget *tree);
    QString Filter = QStringLiteral("*.xml");
    int FolderImage = -1;
    int ItemImage = -1;
    int MaxItems = -1;
    TItems &Resources() { return m_items; }
    QString SourceDir() const { return m_sourceDir; }
    // A folder that does not exist is refused with "Source Directory not found!" in error;
    // otherwise it is kept with a trailing "/".
    bool setSourceDir(const QString &folder, QString *error = nullptr);
    TResourceItemSelectEvent OnSelect;

    // SourceDir := folder, AttachedTreeView := tree, then Scan. error as setSourceDir.
    bool LoadItems(const QString &folder, QTreeWidget *tree, QString *error = nullptr);
    // Rebuilds the items and the tree from SourceDir. An item file that cannot be read is
    // left out (see Skipped) and the scan goes on.
    bool Scan();
    TItem *ItemForNode(const QTreeWidgetItem *node) const;
    void ClearTree();
    // The item files the last scan could not read, each with its reason.
    QStringList Skipped() const { return m_skipped; }

private:
    void addNode(const TItem &item);
    void treeChanged(QTreeWidgetItem *node);

    QPointer<QTreeWidget> m_tree;
    QMetaObject::Connection m_treeConnection;
    TItems m_items;
    QString m_sourceDir;
    QStringList m_skipped;
};
