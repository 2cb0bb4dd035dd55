#pragma once
// The bar layout files: "toolbar.dat" kept between runs and the layouts the user saves
// under a name ("<name>.tb" in the program folder). A layout holds the window's dock
// state (QMainWindow::saveState) and, for each toolbar, its items by component name, in
// an ini-style text:
//
//   [Layout]
//   Version=1
//   State=<the dock state, Base64>
//   Bars=MainToolbar,Designer,HTML,Preview
//   [Bar MainToolbar]
//   Items=miNew,miOpen,-,miSave
//   Visible=1
//
// "-" is a separator. Reading is bounded and forgiving: unknown keys, sections and item
// names are ignored. A file that does not start as such a text is the raw dock state an
// earlier version wrote to "toolbar.dat"; it still loads.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct BarLayoutFile {
    struct Bar {
        QString name;
        QStringList items;
        bool visible = true;
    };
    QByteArray state;
    QList<Bar> bars; // empty for a raw dock state
};

// Layout files larger than this are refused unread.
inline constexpr qint64 BarLayoutMaxBytes = 256 * 1024;
// Items beyond this many on one bar are ignored.
inline constexpr int BarLayoutMaxItems = 400;

QByteArray BarLayoutText(const BarLayoutFile &layout);
// None, with the reason in error, for bytes that are no layout at all.
std::optional<BarLayoutFile> ParseBarLayout(const QByteArray &bytes, QString *error = nullptr);
// Reads and parses a file within the size limit.
std::optional<BarLayoutFile> ReadBarLayout(const QString &path, QString *error = nullptr);

// A saved layout: its name as listed ("my" for "my.tb") and its file in the folder, whose
// extension may be in any letter case ("X.TB").
struct BarLayoutEntry {
    QString name;
    QString fileName;
};
// The saved layouts in the folder, sorted by name: every "*.tb" file, hidden ones (a name
// starting with ".") included; "toolbar.dat" and folders named like a layout are none.
// Everything that lists, loads, renames or deletes layouts goes by this list.
QList<BarLayoutEntry> BarLayoutEntries(const QString &folder);
// The names of those layouts.
QStringList BarLayoutNames(const QString &folder);
// Why a typed layout name cannot be a file name of the program folder (empty when it
// can): it is empty, holds "/", or starts with ".".
QString BarLayoutNameProblem(const QString &name);
