/*
 * Keeps the menu tree and converts it to and from menu files in INI form. MenuModel owns its items
 * through vectors of unique_ptr, each item holding a non-owning pointer to its parent. numbered()
 * walks the tree in the order children follow their parent, giving each item a name and a
 * backslash path. writeDesign writes the options, then one entry per item in that order. readItems
 * rebuilds the tree by matching each path against items already added, so an entry only attaches
 * to a parent whose entry was read before it.
 */
#include "authoring/DHTMLMenuModel.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

// ---- MenuModel -------------------------------------------------------------

namespace
{

// Depth-first and pre-order: each item is appended before its children, so a parent always
// precedes its descendants.
void collect(const std::vector<std::unique_ptr<MenuNode>> &items, QList<MenuNode *> &out)
{
    for (const auto &item : items) {
        out.append(item.get());
        collect(item->children, out);
    }
}

// An item without a parent belongs to the root list.
std::vector<std::unique_ptr<MenuNode>> &siblingsOf(std::vector<std::unique_ptr<MenuNode>> &roots, MenuNode *item)
{
    return item->parent ? item->parent->children : roots;
}

} // namespace

// Walks the whole tree on every call.
int MenuModel::count() const
{
    return int(treeOrder().size());
}

QList<MenuNode *> MenuModel::treeOrder() const
{
    QList<MenuNode *> items;
    collect(m_roots, items);
    return items;
}

// The counter only grows: remove and clear leave it alone. After Untitled1 to Untitled3, deleting
// one still makes the next item Untitled4. The caller must place the new node in a vector, which
// then owns it.
MenuNode *MenuModel::newItem()
{
    ++m_counter;
    auto *node = new MenuNode;
    node->text = QStringLiteral("Untitled") + QString::number(m_counter);
    return node;
}

MenuNode *MenuModel::addRootItem()
{
    // The root vector takes ownership of the raw pointer from newItem.
    m_roots.emplace_back(newItem());
    return m_roots.back().get();
}

MenuNode *MenuModel::addSubItem(MenuNode *parent)
{
    // A null parent returns before newItem, so no caption number is used up.
    if (!parent)
        return nullptr;
    MenuNode *node = newItem();
    node->parent = parent;
    parent->children.emplace_back(node);
    return node;
}

MenuNode *MenuModel::addSibling(MenuNode *item)
{
    if (!item)
        return nullptr;
    // The new sibling goes at the end of its group, not directly after item.
    if (!item->parent)
        return addRootItem();
    return addSubItem(item->parent);
}

// Used when reading files: the caption and record come from the caller, and the caption counter is
// not advanced.
MenuNode *MenuModel::appendRoot(const QString &text, const TMyRec &rec)
{
    auto *node = new MenuNode;
    node->text = text;
    node->rec = rec;
    m_roots.emplace_back(node);
    return node;
}

// parent must be non-null; it is dereferenced without a check.
MenuNode *MenuModel::appendChild(MenuNode *parent, const QString &text, const TMyRec &rec)
{
    auto *node = new MenuNode;
    node->text = text;
    node->rec = rec;
    node->parent = parent;
    parent->children.emplace_back(node);
    return node;
}

// Erasing the owning pointer destroys the item and its whole subtree, so pointers to any of them
// are invalid afterwards.
void MenuModel::remove(MenuNode *item)
{
    if (!item)
        return;
    auto &siblings = siblingsOf(m_roots, item);
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [item](const auto &p) { return p.get() == item; }),
                   siblings.end());
}

void MenuModel::clear()
{
    m_roots.clear();
}

// The explicit clear leaves other empty, since a moved-from vector is only guaranteed to be valid.
// The caption counter is not taken over.
void MenuModel::takeItemsFrom(MenuModel &other)
{
    m_roots = std::move(other.m_roots);
    other.m_roots.clear();
}

// The first child of its parent, or the first root for an item without a parent.
bool MenuModel::isFirstOfGroup(const MenuNode *item) const
{
    if (!item)
        return false;
    const auto &siblings = item->parent ? item->parent->children : m_roots;
    return !siblings.empty() && siblings.front().get() == item;
}

// Roots A and B, with A holding C and D: height applies to A, C and D; width applies to A, B and
// C.
bool MenuModel::heightApplies(const MenuNode *item) const
{
    return item && (item->parent || isFirstOfGroup(item));
}

bool MenuModel::widthApplies(const MenuNode *item) const
{
    return item && (!item->parent || isFirstOfGroup(item));
}

// Sets every item, including those for which heightApplies is false.
void MenuModel::applyHeightToAll(qint32 height)
{
    for (MenuNode *item : treeOrder())
        item->rec.height = height;
}

void MenuModel::applyWidthToAll(qint32 width)
{
    for (MenuNode *item : treeOrder())
        item->rec.width = width;
}

// Names count from 1 within each group, and a child's prefix is its parent's name plus an
// underscore. The second root's first child is Menu2_1, with path Menu2\Menu2_1 and depth 1.
QList<NumberedItem> MenuModel::numbered() const
{
    QList<NumberedItem> items;
    struct Walk {
        QList<NumberedItem> &out;
        void operator()(const std::vector<std::unique_ptr<MenuNode>> &level, const QString &prefix,
                        const QString &parentPath, int depth) const
        {
            int number = 0;
            for (const auto &node : level) {
                ++number;
                NumberedItem item;
                item.node = node.get();
                item.name = prefix + QString::number(number);
                item.path = parentPath.isEmpty() ? item.name : parentPath + QLatin1Char('\\') + item.name;
                item.depth = depth;
                out.append(item);
                (*this)(node->children, item.name + QLatin1Char('_'), item.path, depth + 1);
            }
        }
    };
    Walk{items}(m_roots, QStringLiteral("Menu"), QString(), 0);
    return items;
}

// const_cast is needed because NumberedItem holds a const pointer. Names follow the current
// positions, so they change whenever items move or are removed.
void MenuModel::assignNames()
{
    for (const NumberedItem &item : numbered())
        const_cast<MenuNode *>(item.node)->rec.name = item.name;
}

// The loop does not stop at a match, so among equal names the last one in tree order is returned.
MenuNode *MenuModel::findByName(const QString &name) const
{
    MenuNode *found = nullptr;
    for (MenuNode *item : treeOrder())
        if (item->rec.name == name)
            found = item;
    return found;
}

// ---- Options and colours ---------------------------------------------------

QStringList MenuTextAlignNames()
{
    // The stored alignment values are indexes into these lists, and readChoice uses their sizes as
    // the valid range.
    return {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
}

QStringList MenuHorizontalAlignNames()
{
    return MenuTextAlignNames();
}

QStringList MenuVerticalAlignNames()
{
    return {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom"), QStringLiteral("Static")};
}

// Two upper-case hex digits per channel in red, green, blue order: red 255, green 0, blue 16 gives
// FF0010.
QString MenuColorHex(ColorValue color)
{
    return QStringLiteral("%1%2%3")
        .arg(ColorRed(color), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(color), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Text that does not parse as hex, or exceeds six digits' worth, gives black. "00ff80" gives red
// 0, green 255, blue 128.
ColorValue MenuColorFromHex(const QString &text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    if (!ok || value > 0xFFFFFF)
        return ColorValues::Black;
    return RGBToColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// ---- Menu files ------------------------------------------------------------

namespace
{

const QString kMainColors = QStringLiteral("Main Colors");
const QString kSubColors = QStringLiteral("Sub Colors");
const QString kOptions = QStringLiteral("Options");
const QString kMenus = QStringLiteral("Menus");
const QString kMenuData = QStringLiteral("MenuData");

// The member pointer ties each colour field to its section and key, so writer, reader and defaults
// all loop over the same table.
struct ColorKey {
    const QString *section;
    const char *key;
    ColorValue MenuOptions::*member;
};

const ColorKey kColorKeys[] = {
    {&kMainColors, "MainBG", &MenuOptions::mainBG},         {&kMainColors, "MainMOBG", &MenuOptions::mainMOBG},
    {&kMainColors, "MainFont", &MenuOptions::mainFont},     {&kMainColors, "MainFontMO", &MenuOptions::mainFontMO},
    {&kMainColors, "MainBorder", &MenuOptions::mainBorder}, {&kSubColors, "SubBG", &MenuOptions::subBG},
    {&kSubColors, "SubMOBG", &MenuOptions::subMOBG},        {&kSubColors, "SubFont", &MenuOptions::subFont},
    {&kSubColors, "SubFontMO", &MenuOptions::subFontMO},    {&kSubColors, "SubBorder", &MenuOptions::subBorder},
};

// Composes the design over the content: the item sections anew, the others key by key.
void writeDesign(IniText &ini, const MenuModel &model, const MenuOptions &o)
{
    // The item sections are erased first so that entries from an earlier, longer design do not
    // remain. Other sections are updated key by key, so keys unknown here survive.
    ini.eraseSection(kMenus);
    ini.eraseSection(kMenuData);
    for (const ColorKey &c : kColorKeys)
        ini.writeInteger(*c.section, QString::fromLatin1(c.key), o.*c.member);
    const auto integer = [&](const char *key, int value) {
        ini.writeInteger(kOptions, QString::fromLatin1(key), value);
    };
    integer("MenuType", o.vertical ? 1 : 0);
    integer("TextAlign", o.textAlign);
    integer("HorzAlign", o.horzAlign);
    integer("VertAlign", o.vertAlign);
    integer("MenuTop", o.menuTop);
    integer("MenuLeft", o.menuLeft);
    integer("LeftPadding", o.leftPadding);
    integer("TopPadding", o.topPadding);
    integer("BorderWidth", o.borderWidth);
    // Stored as 1 when menus unfold on click, whatever the key's name suggests.
    integer("OnMouseOver", o.unfoldOnClick ? 1 : 0);
    ini.writeString(kOptions, QStringLiteral("MenuFont"), o.fontName);
    integer("FontSize", o.fontSize);
    integer("FontBold", o.bold ? 1 : 0);
    integer("FontItalic", o.italic ? 1 : 0);
    integer("Arrows", o.arrows);
    integer("KeepHighlighted", o.keepHighlighted ? 1 : 0);
    integer("BorderBetween", o.borderBetween ? 1 : 0);

    // Index i follows tree order, so a parent's entry always has a lower number than its
    // children's.
    const QList<NumberedItem> items = model.numbered();
    ini.writeInteger(kMenus, QStringLiteral("MenuCount"), int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        const NumberedItem &item = items.at(i);
        const QString n = QString::number(i);
        ini.writeString(kMenus, QStringLiteral("Menu_") + n, item.path);
        ini.writeString(kMenuData, QStringLiteral("MenuName_") + n, item.name);
        ini.writeString(kMenuData, QStringLiteral("MenuText_") + n, item.node->text);
        ini.writeString(kMenuData, QStringLiteral("MenuLink_") + n, item.node->rec.link);
        // Unlike the other item keys, the height and width keys have no underscore before the
        // number.
        ini.writeInteger(kMenuData, QStringLiteral("MenuHeight") + n, item.node->rec.height);
        ini.writeInteger(kMenuData, QStringLiteral("MenuWidth") + n, item.node->rec.width);
    }
}

// Values outside 0 to count-1 fall back to the default: a TextAlign of 5 against three names reads
// as the default.
int readChoice(const IniText &ini, const char *key, int count, int defaultValue)
{
    const int value = ini.readInteger(kOptions, QString::fromLatin1(key), defaultValue);
    return value >= 0 && value < count ? value : defaultValue;
}

MenuOptions readOptions(const IniText &ini)
{
    // Every key absent from the file takes its value from these defaults.
    const MenuOptions d = MenuFileDefaults();
    MenuOptions o;
    for (const ColorKey &c : kColorKeys)
        o.*c.member = ini.readInteger(*c.section, QString::fromLatin1(c.key), d.*c.member);
    const auto integer = [&](const char *key, int defaultValue) {
        return ini.readInteger(kOptions, QString::fromLatin1(key), defaultValue);
    };
    const auto flag = [&](const char *key, bool defaultValue) {
        return ini.readBool(kOptions, QString::fromLatin1(key), defaultValue);
    };
    // Choices outside their lists read as the defaults.
    o.vertical = readChoice(ini, "MenuType", 2, d.vertical ? 1 : 0) == 1;
    o.textAlign = readChoice(ini, "TextAlign", int(MenuTextAlignNames().size()), d.textAlign);
    o.horzAlign = readChoice(ini, "HorzAlign", int(MenuHorizontalAlignNames().size()), d.horzAlign);
    o.vertAlign = readChoice(ini, "VertAlign", int(MenuVerticalAlignNames().size()), d.vertAlign);
    o.menuTop = integer("MenuTop", d.menuTop);
    o.menuLeft = integer("MenuLeft", d.menuLeft);
    o.leftPadding = integer("LeftPadding", d.leftPadding);
    o.topPadding = integer("TopPadding", d.topPadding);
    // A stored BorderWidth of -3 reads as 0; values above MaxBorderWidth read as the maximum.
    o.borderWidth = std::clamp(integer("BorderWidth", d.borderWidth), 0, MaxBorderWidth);
    o.unfoldOnClick = readChoice(ini, "OnMouseOver", 2, d.unfoldOnClick ? 1 : 0) == 1;
    o.fontName = ini.readString(kOptions, QStringLiteral("MenuFont"), d.fontName);
    o.fontSize = std::clamp(integer("FontSize", d.fontSize), 0, MaxFontSize);
    o.bold = flag("FontBold", d.bold);
    o.italic = flag("FontItalic", d.italic);
    o.arrows = readChoice(ini, "Arrows", 3, d.arrows);
    o.keepHighlighted = flag("KeepHighlighted", d.keepHighlighted);
    o.borderBetween = flag("BorderBetween", d.borderBetween);
    return o;
}

// The numbers i of the Menu_i keys present, ascending, below count.
QList<int> entryNumbers(const IniText &ini, int count)
{
    // Accepts decimal numbers without leading zeros, up to ten digits. The match is read as a long
    // long because ten digits can exceed int.
    static const QRegularExpression pattern(QStringLiteral("^Menu_(0|[1-9][0-9]{0,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<int> numbers;
    for (const QString &key : ini.keys(kMenus)) {
        const QRegularExpressionMatch m = pattern.match(key);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qlonglong n = m.captured(1).toLongLong(&ok);
        // Entries numbered at or above MenuCount are ignored, so a missing or negative count
        // yields no items.
        if (ok && n < count)
            numbers.append(int(n));
    }
    std::sort(numbers.begin(), numbers.end());
    // Ascending order puts parents before their children as writeDesign numbered them. unique
    // drops keys that differ only in case and share a number.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void readItems(const IniText &ini, MenuModel &model)
{
    const int count = ini.readInteger(kMenus, QStringLiteral("MenuCount"), 0);
    for (int i : entryNumbers(ini, count)) {
        const QString n = QString::number(i);
        const QString path = ini.readString(kMenus, QStringLiteral("Menu_") + n);
        // An entry with no path is skipped entirely.
        if (path.isEmpty())
            continue;
        const QString text = ini.readString(kMenuData, QStringLiteral("MenuText_") + n);
        TMyRec rec;
        rec.name = ini.readString(kMenuData, QStringLiteral("MenuName_") + n);
        rec.link = ini.readString(kMenuData, QStringLiteral("MenuLink_") + n);
        rec.height = ini.readInteger(kMenuData, QStringLiteral("MenuHeight") + n, 0);
        rec.width = ini.readInteger(kMenuData, QStringLiteral("MenuWidth") + n, 0);

        // The first part is looked up anywhere in the tree by name. For "Menu1\Menu1_2": Menu1 is
        // found, Menu1_2 is not among its children and is the last part, so it is appended there.
        // A path whose final item already exists adds nothing.
        const QStringList parts = path.split(QLatin1Char('\\'));
        MenuNode *reached = model.findByName(parts.first());
        bool parentMissing = false;
        for (int p = 1; p < parts.size() && reached; ++p) {
            MenuNode *next = nullptr;
            for (const auto &child : reached->children)
                if (child->rec.name == parts.at(p))
                    next = child.get();
            // A missing part before the last one means the entry's parent was never read.
            if (!next && p < parts.size() - 1) {
                parentMissing = true;
                break;
            }
            // A new child is named after the path part, not after its MenuName key. A root added
            // below instead keeps the name from MenuName.
            if (!next) {
                TMyRec childRec = rec;
                childRec.name = parts.at(p);
                next = model.appendChild(reached, text, childRec);
            }
            reached = next;
        }
        // No such first item, or a parent along the path missing: the entry goes in
        // once, as a root item, rather than as a root named after it plus a copy.
        if (!reached || parentMissing)
            model.appendRoot(text, rec);
    }
}

} // namespace

MenuOptions MenuFileDefaults()
{
    MenuOptions o;
    for (const ColorKey &c : kColorKeys)
        o.*c.member = ColorValues::Black;
    // Numeric placements and sizes default to zero; vertical layout and the alignment choices keep
    // MenuOptions' own initial values.
    o.menuTop = 0;
    o.menuLeft = 0;
    o.leftPadding = 0;
    o.topPadding = 0;
    o.borderWidth = 0;
    o.fontName = QString();
    o.fontSize = 10;
    o.bold = true;
    o.italic = true;
    o.arrows = MenuOptions::NoArrows;
    o.keepHighlighted = true;
    o.borderBetween = true;
    return o;
}

MenuFileRead ReadMenuFile(const QByteArray &bytes)
{
    MenuFileRead result;
    // Checked before parsing, so oversized input is never handed to IniText.
    if (bytes.size() > IniFile::MaxFileSize) {
        result.error = QStringLiteral("The file is too large to be a menu file.");
        return result;
    }
    const IniText ini(bytes);
    result.design.options = readOptions(ini);
    // Options and items are read independently, so a file without items still yields its options.
    readItems(ini, result.design.model);
    result.ok = true;
    return result;
}

QByteArray WriteMenuFile(const MenuModel &model, const MenuOptions &options, const QByteArray &oldBytes)
{
    // Building on the old bytes keeps sections and keys the design does not write. Empty bytes
    // give the design alone.
    IniText ini(oldBytes);
    writeDesign(ini, model, options);
    return ini.bytes();
}

MenuFileRead LoadMenuFile(const QString &path)
{
    MenuFileRead result;
    QFile file(path);
    // A file that does not exist reads as an empty design: success, with default options and no
    // items.
    if (!file.exists())
        return ReadMenuFile(QByteArray());
    if (QFileInfo(path).size() > IniFile::MaxFileSize) {
        result.error = QStringLiteral("The file is too large to be a menu file.");
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Reading one byte past the limit lets ReadMenuFile reject a file that grew after the size
    // check.
    return ReadMenuFile(file.read(IniFile::MaxFileSize + 1));
}

bool SaveMenuFile(const QString &path, const MenuModel &model, const MenuOptions &options, QString *error)
{
    IniFile file(path);
    // writeBatch hands the lambda the file's current content, so unrelated keys survive as in
    // WriteMenuFile.
    const bool ok = file.writeBatch([&](IniText &ini) {
        writeDesign(ini, model, options);
        return true;
    });
    // The message is filled in only when the caller passed a place for it.
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
