#pragma once
// Our own toolbar customisation: which toolbars show, and what each holds (items of the
// command table added, removed, reordered, separators). The dialog edits a copy; the
// caller applies the result when it is confirmed.

#include <QDialog>
#include <QHash>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolBar;

class TfrmBarCustomize : public QDialog
{
    Q_OBJECT

public:
    struct Bar {
        QString name;
        QString caption;
        bool visible = true;
        QStringList items;
    };

    explicit TfrmBarCustomize(const QList<Bar> &bars, QWidget *parent = nullptr);

    QList<Bar> bars() const { return m_bars; }

    // Actions on the selected bar (also what the buttons do).
    void selectBar(int row);
    void addCommand(const QString &name);
    void addSeparator();
    void removeItem();
    void moveItem(int step);

    QListWidget *lstBars = nullptr;
    QListWidget *lstItems = nullptr;
    QListWidget *lstCommands = nullptr;
    QPushButton *btnAdd = nullptr, *btnRemove = nullptr, *btnUp = nullptr, *btnDown = nullptr;
    QPushButton *btnSeparator = nullptr, *btnOk = nullptr, *btnCancel = nullptr;

    // The command-table items a bar may hold: named items with an action or a sub-menu.
    static QStringList availableCommands();

private:
    void showItems();
    void insertItem(const QString &name);
    Bar *currentBar();

    QList<Bar> m_bars;
    int m_current = -1;
};
