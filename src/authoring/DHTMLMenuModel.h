#pragma once
// The DHTML menu designer's design without widgets: the tree of menu items with their
// records, the rules the dialog follows when items are added, deleted and selected, the
// colour and layout options, and the menu files (*.mnu, ini layout) as pure functions
// from bytes and to bytes.

#include "shell/ColorValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One menu item's record.
struct TMyRec {
    QString link = QStringLiteral("http://");
    qint32 height = 20;
    qint32 width = 80;
    // The script name (Menu1, Menu1_2, ...), given by the numbering each time the script
    // is generated or the design saved.
    QString name;
};

struct MenuNode {
    QString text; // the item's text as the menu shows it
    TMyRec rec;
    MenuNode *parent = nullptr;
    std::vector<std::unique_ptr<MenuNode>> children;
};

// An item with the name and place the numbering gives it.
struct NumberedItem {
    const MenuNode *node = nullptr;
    QString name;  // Menu2_1_3
    QString path;  // Menu2\Menu2_1\Menu2_1_3
    int depth = 0; // 0 for a root item
};

class MenuModel
{
public:
    MenuModel() = default;
    MenuModel(const MenuModel &) = delete;
    MenuModel &operator=(const MenuModel &) = delete;
    MenuModel(MenuModel &&) = default;
    MenuModel &operator=(MenuModel &&) = default;

    const std::vector<std::unique_ptr<MenuNode>> &roots() const { return m_roots; }
    bool isEmpty() const { return m_roots.empty(); }
    // Items of every level.
    int count() const;
    // Every item, each followed by its sub-items, recursively, in the order shown.
    QList<MenuNode *> treeOrder() const;

    // The three add buttons: a new item "Untitled" + the raised item counter with a new
    // record, as the last root, as the last child of parent, or as the last child of
    // item's parent (the last root when item is a root). Sub item and sibling add nothing
    // (null) without an item.
    MenuNode *addRootItem();
    MenuNode *addSubItem(MenuNode *parent);
    MenuNode *addSibling(MenuNode *item);
    // Items as read from a file; the item counter is not raised.
    MenuNode *appendRoot(const QString &text, const TMyRec &rec);
    MenuNode *appendChild(MenuNode *parent, const QString &text, const TMyRec &rec);
    // Removes the item with all its sub-items.
    void remove(MenuNode *item);
    // Removes every item. The item counter stays, so names stay unique across an Open.
    void clear();
    // Replaces the items by other's (a design read from a file); the item counter stays.
    void takeItemsFrom(MenuModel &other);

    int itemCounter() const { return m_counter; }

    // A sub-item is first of its group when it is its parent's first child; a root item
    // when it is the very first item.
    bool isFirstOfGroup(const MenuNode *item) const;
    // Which dimensions the designer edits for an item: the first of a group has both,
    // a later root item only its width (roots share the first one's height), a later
    // sub-item only its height (a sub-menu takes its first item's width).
    bool heightApplies(const MenuNode *item) const;
    bool widthApplies(const MenuNode *item) const;

    void applyHeightToAll(qint32 height);
    void applyWidthToAll(qint32 width);

    // The numbering: roots Menu1, Menu2, ...; a sub-item its parent's name, "_" and its
    // place among its siblings. Items in tree order.
    QList<NumberedItem> numbered() const;
    // Stores the numbering's names into the records.
    void assignNames();

    // The last item of the tree (any level) whose record carries that name.
    MenuNode *findByName(const QString &name) const;

private:
    MenuNode *newItem();

    std::vector<std::unique_ptr<MenuNode>> m_roots;
    int m_counter = 0;
};

// The colour and layout choices of a design. The defaults are those of a new design.
struct MenuOptions {
    enum Arrows { NoArrows = 0, LightArrows = 1, DarkArrows = 2 };

    ColorValue mainBG = RGBToColor(0x00, 0x80, 0xFF);
    ColorValue mainMOBG = RGBToColor(0x00, 0x9C, 0xE8);
    ColorValue mainFont = RGBToColor(0xFF, 0xFF, 0xFF);
    ColorValue mainFontMO = RGBToColor(0x00, 0x00, 0xFF);
    ColorValue mainBorder = RGBToColor(0x00, 0x00, 0x00);
    ColorValue subBG = RGBToColor(0x00, 0x80, 0xFF);
    ColorValue subMOBG = RGBToColor(0x00, 0x9C, 0xE8);
    ColorValue subFont = RGBToColor(0xFF, 0xFF, 0xFF);
    ColorValue subFontMO = RGBToColor(0x00, 0x00, 0xFF);
    ColorValue subBorder = RGBToColor(0x00, 0x00, 0x00);

    bool vertical = false;
    int textAlign = 0; // Left, Center, Right
    int horzAlign = 0; // Left, Center, Right
    int vertAlign = 0; // Top, Middle, Bottom, Static
    qint32 menuTop = 1;
    qint32 menuLeft = 1;
    qint32 leftPadding = 3;
    qint32 topPadding = 2;
    int borderWidth = 1;
    bool unfoldOnClick = false;
    QString fontName = QStringLiteral("Tahoma, Verdana, Arial");
    int fontSize = 10;
    bool bold = false;
    bool italic = false;
    int arrows = DarkArrows;
    bool keepHighlighted = true;
    bool borderBetween = true;

    bool operator==(const MenuOptions &) const = default;
};

// The entries of the three alignment lists.
QStringList MenuTextAlignNames();
QStringList MenuHorizontalAlignNames();
QStringList MenuVerticalAlignNames();
inline constexpr int MaxBorderWidth = 20;
inline constexpr int MaxFontSize = 100;

// The hex text of a colour: system colours resolved, then red, green and blue as two
// upper-case hexadecimal digits each, without a number sign (0080FF).
QString MenuColorHex(ColorValue color);
// A hex box's text read as the number 0xRRGGBB; empty or invalid text reads as black.
ColorValue MenuColorFromHex(const QString &text);

struct MenuDesign {
    MenuModel model;
    MenuOptions options;
};

// What a menu file's missing keys read as. These are the file format's own defaults, not a
// new design's: files written without some keys rely on them (all colours black, offsets,
// paddings and border 0, no font name, size 10, bold and italic on, no arrows, the
// highlighted path and the borders between items on).
MenuOptions MenuFileDefaults();

// Reading a menu file. Missing keys read as MenuFileDefaults(), an item's missing height or
// width as 0; MenuCount only bounds the entries read, so a huge count costs nothing and a
// count above the entries present reads those present. An entry whose parent is missing is
// added once, as a root.
struct MenuFileRead {
    bool ok = false;
    QString error; // why nothing could be read
    MenuDesign design;
};
MenuFileRead ReadMenuFile(const QByteArray &bytes);
// The file's bytes after saving the design over old content: [Menus] and [MenuData]
// written anew, the other sections' keys overwritten and anything else kept.
QByteArray WriteMenuFile(const MenuModel &model, const MenuOptions &options, const QByteArray &oldBytes = QByteArray());

// Reads a menu file from disk (a missing file reads as an empty design with the file defaults).
MenuFileRead LoadMenuFile(const QString &path);
// Saves with one write through the program's write routine; a failure leaves the old
// file as it was and gives the reason.
bool SaveMenuFile(const QString &path, const MenuModel &model, const MenuOptions &options, QString *error = nullptr);
