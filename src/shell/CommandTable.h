#pragma once
// The one list of the main window's commands: every menu item, toolbar button and
// pop-up item with its component name, caption, place and command code, plus the
// ordered contents of the menu bar, the toolbars, the sub-menus and the pop-up menus.
// The main window builds its bars from it; handlers are registered separately by the
// subsystem that owns each command (see tsMenus.h).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QIcon;

namespace CommandFlag
{
enum : unsigned {
    SubMenu = 1u << 0,        // opens a sub-menu; a click runs nothing
    Inert = 1u << 1,          // has no action at all
    NoClickHandler = 1u << 2, // clicking does not even reach the dispatcher
    Checkable = 1u << 3,      // shows a down (checked) state
    RunTimeFilled = 1u << 4,  // sub-menu whose entries are made each time it opens
    RunTimeCode = 1u << 5,    // code carried only by items made at run time (no table item)
    NoItem = 1u << 6,         // code that no item carries; it acts when customisation adds one
    Hidden = 1u << 7,         // an item that is never shown
    NoPlace = 1u << 8,        // an item in no menu or bar (reachable by customisation only)
    Template = 1u << 9,       // never shown; lends its picture to run-time items
};
}

struct CommandDef {
    int code;              // CommandCode::None for containers without a code
    const char *name;      // component name = QAction/QMenu objectName; empty for run-time codes
    const char *caption;   // exact, "&" marks the accelerator and "&&" a literal ampersand
    const char *place;     // first menu or bar that holds the item, or hidden/none/run-time/no item
    const char *action;    // what the command does; empty when it does nothing
    unsigned flags;        // CommandFlag bits
    const char *shortcut;  // portable QKeySequence text, empty for none
    const char *themeIcon; // freedesktop icon name, empty when none fits
    const char *iconFile;  // own picture under :/icons/commands/, empty for none

    bool has(unsigned flag) const { return (flags & flag) != 0; }
    // A command with work of its own that a click (or a customised item) dispatches.
    bool hasAction() const { return action[0] != '\0' && !has(CommandFlag::SubMenu | CommandFlag::Inert); }
};

// Every row of the table, in code order (containers without a code at the end).
std::span<const CommandDef> commandTable();

// Lookups over the table. By name: the one item of that component name. By code: the
// first item carrying the code (a few codes are carried by two items).
const CommandDef *findCommand(const QString &name);
const CommandDef *findCommandByCode(int code);
QList<const CommandDef *> findCommandsByCode(int code);

enum class BarKind { MenuBar, ToolBar, SubMenu, PopupMenu };

// The ordered contents of one bar or menu. "-" stands for a separator line.
struct BarLayout {
    QString name;    // component name of the bar, menu or sub-menu item
    QString caption; // bar caption (menus take theirs from the table)
    BarKind kind;
    QStringList items;
};

inline const QString BarSeparator = QStringLiteral("-");

// The menu bar "Main Menu" and the toolbars "MainToolbar", "Designer", "HTML" and "Preview".
const QList<BarLayout> &barLayouts();
// Every sub-menu's static contents, keyed by the sub-menu item's component name.
const QList<BarLayout> &subMenuLayouts();
// The pop-up menus pumEditor, pumFiles, pumGeneral and pumFilesTab.
const QList<BarLayout> &popupMenuLayouts();
const BarLayout *findLayout(const QString &name);

// The picture of a command: the desktop theme's icon by its standard name when the theme
// has one, else our own drawing. Null for a command without a picture.
QIcon commandIcon(const CommandDef &def);

// What a command reads from the item that was clicked. The caption passed to the dispatcher
// is the item's caption as the commands understand it; for captions made from outside text
// (file names) the shown text is escaped so that "&" stays literal.
int commandCode(const QAction *action);
QString commandCaption(const QAction *action);
QString commandDescription(const QAction *action);
QString commandHint(const QAction *action);
void setCommandCaption(QAction *action, const QString &caption, const QString &shownText);
void setCommandDescription(QAction *action, const QString &description);
void setCommandHint(QAction *action, const QString &hint);

// Makes outside text (a file or folder name) safe as a menu caption: every "&" is doubled
// so that it shows literally and makes no accelerator.
QString escapeMenuText(const QString &text);

// The bars, menus and actions made from the table on one main window. Every item of the
// table that has a component name becomes one QAction (objectName = name, data() = code),
// shared by all menus and bars that hold it; a sub-menu item's action is its QMenu's
// menuAction().
class CommandBars
{
public:
    // Builds on the window: the menu bar, the four toolbars (top area, in order), the
    // sub-menus and the pop-up menus. Everything is owned by the window.
    static CommandBars build(QMainWindow *window);

    QMenuBar *menuBar = nullptr;
    QList<QToolBar *> toolBars;        // MainToolbar, Designer, HTML, Preview
    QHash<QString, QMenu *> menus;     // top menus, sub-menus and pop-up menus by component name
    QHash<QString, QAction *> actions; // every table item by component name

    QAction *action(const QString &name) const { return actions.value(name); }
    QMenu *menu(const QString &name) const { return menus.value(name); }
    QToolBar *toolBar(const QString &name) const;
    QList<QAction *> actionsForCode(int code) const;
    // Adds the named items to the end of a toolbar ("-" a separator); unknown names are
    // passed over.
    void fillToolBar(QToolBar *toolBar, const QStringList &items) const;
};
