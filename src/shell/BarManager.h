#pragma once
// The window's toolbars as one layout: what each bar holds (by component name) and where
// the bars stand. Saves and loads the layout files (BarLayouts.h) and rebuilds the bars
// from the command table's design.

#include "shell/BarLayouts.h"

#include <QString>

class CommandBars;
class QMainWindow;
class QToolBar;

class BarManager
{
public:
    BarManager(QMainWindow *window, const CommandBars &bars) : m_window(window), m_bars(bars) {}

    // The bars as they are now.
    BarLayoutFile currentLayout() const;
    // Puts the listed items on each named bar (unknown bars and items are passed over),
    // then the dock state. False when the dock state did not fit this window (the items
    // are applied anyway).
    bool apply(const BarLayoutFile &layout);
    // Writes the layout through the program's checked write routine.
    bool save(const QString &path, QString *error = nullptr) const;
    // Reads and applies a layout file; false, with the reason, when it is missing or is no
    // layout (the bars stay as they were).
    bool load(const QString &path, QString *error = nullptr);
    // Every toolbar back to its design-time items, shown, in its design-time order.
    void reset();

    // The items of one bar by component name ("-" for a separator).
    static QStringList barItems(const QToolBar *bar);
    // Replaces a bar's items; names the window has no item for are ignored.
    void setBarItems(QToolBar *bar, const QStringList &items) const;

private:
    QMainWindow *m_window;
    const CommandBars &m_bars;
};
