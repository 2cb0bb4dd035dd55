/*
 * Builders for menu entries made at run time. Each stores its command code in the action's data,
 * and its caption, description and hint through the command-table setters. clearMenu undoes a
 * fill, and clearWhenClosed queues that clearing after each close.
 */
#include "app/RunTimeItems.h"

#include "app/CommandHost.h"
#include "shell/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

QAction *addRunTimeItem(QMenu *menu, const CommandHost &host, int code, const QString &caption,
                        const QString &shownText, const QString &description, const QString &hint)
{
    auto *item = new QAction(menu);
    item->setData(code);
    setCommandCaption(item, caption, shownText);
    setCommandDescription(item, description);
    setCommandHint(item, hint);
    menu->addAction(item);
    // The action is parented to the menu, so clearMenu deletes it. Without a wiring callback, the
    // item is added unwired here.
    if (host.wireRunTimeItem)
        host.wireRunTimeItem(item);
    return item;
}

QAction *addInertItem(QMenu *menu, int code, const QString &shownText, const QString &description)
{
    auto *item = new QAction(shownText, menu);
    item->setData(code);
    setCommandDescription(item, description);
    item->setEnabled(false);
    menu->addAction(item);
    return item;
}

QMenu *addRunTimeSubMenu(QMenu *menu, int code, const QString &caption, const QString &shownText,
                         const QString &description, const QString &hint)
{
    auto *sub = new QMenu(shownText, menu);
    QAction *item = sub->menuAction();
    item->setData(code);
    setCommandCaption(item, caption, shownText);
    setCommandDescription(item, description);
    setCommandHint(item, hint);
    menu->addMenu(sub);
    return sub;
}

void clearMenu(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries) {
        menu->removeAction(entry);
        // The sub-menu test comes first because a sub-menu's action is owned by the sub-menu, not
        // by this menu, so the parent test below would miss it.
        QMenu *sub = entry->menu();
        if (sub && sub->parent() == menu)
            sub->deleteLater(); // takes its own menu action with it
        else if (entry->parent() == menu)
            entry->deleteLater();
    }
}

void clearWhenClosed(QMenu *menu)
{
    // The zero-delay call uses the menu as context, so the queued clear is dropped if the menu is
    // deleted first.
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [menu] { QTimer::singleShot(0, menu, [menu] { clearMenu(menu); }); });
}

void borrowIcon(QAction *item, const char *templateName)
{
    if (const CommandDef *def = findCommand(QString::fromLatin1(templateName)))
        item->setIcon(commandIcon(*def));
}
