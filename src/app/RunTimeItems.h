#pragma once
// The pieces every run-time filled sub-menu is made of: an item that carries its code,
// caption, description and hint; a sub-menu item of the same kind; the picture borrowed
// from a table item; and the emptying of a sub-menu that really frees what the last
// fill made (items, separators and nested sub-menus).

#include <QString>

class QAction;
class QMenu;
struct CommandHost;

// A clickable item at the end of the menu. caption is what the command receives,
// shownText what the menu shows (escape outside text with escapeMenuText). The host
// decides whether it can run and wires its click.
QAction *addRunTimeItem(QMenu *menu, const CommandHost &host, int code, const QString &caption,
                        const QString &shownText, const QString &description, const QString &hint);
// A disabled entry that runs nothing ("(No Anchors)", "None").
QAction *addInertItem(QMenu *menu, int code, const QString &shownText, const QString &description = QString());
// A nested sub-menu owned by the menu; its item carries the same strings as an item.
QMenu *addRunTimeSubMenu(QMenu *menu, int code, const QString &caption, const QString &shownText,
                         const QString &description, const QString &hint);

// Removes every entry of the menu and deletes those the menu owns, nested sub-menus
// included (QMenu::clear() would leave those alive). Items owned by the window (table
// items linked into the menu) are only unlinked. Deletion is deferred, so an item that
// is still delivering its click stays valid until control returns to the event loop.
void clearMenu(QMenu *menu);
// Empties the menu each time it closes, queued: the close precedes the click on one of
// its entries, which must still reach its handler.
void clearWhenClosed(QMenu *menu);

// The picture a run-time item borrows from a table item.
void borrowIcon(QAction *item, const char *templateName);
