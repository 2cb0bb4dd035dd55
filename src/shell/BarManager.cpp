/*
 * Moves toolbar contents between the live window and BarLayoutFile records. currentLayout reads
 * each toolbar's actions by object name together with the window's dock state; apply puts items
 * back first, then the dock state, then each bar's visibility from the record. save and load wrap
 * these with the file routines, and reset rebuilds the bars from the design in barLayouts().
 */
#include "shell/BarManager.h"

#include "core/FileWrite.h"
#include "shell/CommandTable.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

QStringList BarManager::barItems(const QToolBar *bar)
{
    QStringList items;
    for (const QAction *action : bar->actions()) {
        if (action->isSeparator())
            items << BarSeparator;
        else if (!action->objectName().isEmpty())
            items << action->objectName();
    }
    return items;
}

void BarManager::setBarItems(QToolBar *bar, const QStringList &items) const
{
    const QList<QAction *> old = bar->actions();
    for (QAction *action : old) {
        bar->removeAction(action);
        // Only actions the bar owns are deleted; the others belong to the window and are reused by
        // fillToolBar.
        if (action->parent() == bar) // separators belong to the bar
            action->deleteLater();
    }
    m_bars.fillToolBar(bar, items);
}

BarLayoutFile BarManager::currentLayout() const
{
    BarLayoutFile layout;
    layout.state = m_window->saveState();
    for (QToolBar *bar : m_bars.toolBars)
        layout.bars.append({bar->objectName(), barItems(bar), !bar->isHidden()});
    return layout;
}

bool BarManager::apply(const BarLayoutFile &layout)
{
    for (const BarLayoutFile::Bar &saved : layout.bars)
        if (QToolBar *bar = m_bars.toolBar(saved.name))
            setBarItems(bar, saved.items);
    // An empty state counts as placed; restoreState returns false when the state does not fit this
    // window.
    const bool placed = layout.state.isEmpty() || m_window->restoreState(layout.state);
    // Whether a bar shows is part of our own record, whatever the dock state says.
    for (const BarLayoutFile::Bar &saved : layout.bars)
        if (QToolBar *bar = m_bars.toolBar(saved.name))
            bar->setVisible(saved.visible);
    return placed;
}

bool BarManager::save(const QString &path, QString *error) const
{
    return FileWrite::replaceFile(path, BarLayoutText(currentLayout()), error);
}

bool BarManager::load(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file does not exist.");
        return false;
    }
    const std::optional<BarLayoutFile> layout = ReadBarLayout(path, error);
    if (!layout)
        return false;
    if (!apply(*layout)) {
        if (error)
            *error = QStringLiteral("The file holds no layout of these bars.");
        return false;
    }
    return true;
}

void BarManager::reset()
{
    for (const BarLayout &design : barLayouts()) {
        if (design.kind != BarKind::ToolBar)
            continue;
        QToolBar *bar = m_bars.toolBar(design.name);
        if (!bar)
            continue;
        setBarItems(bar, design.items);
        // Re-adding each bar in loop order puts the bars back in design order.
        m_window->addToolBar(Qt::TopToolBarArea, bar); // back to its place, in design order
        bar->setVisible(true);
    }
}
