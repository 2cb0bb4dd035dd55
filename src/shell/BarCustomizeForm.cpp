/*
 * Builds the toolbar dialog over a copy of the bars it is given, shown in three lists: the bars
 * (checkable for visibility), the selected bar's items, and the commands that may be added. Every
 * edit changes m_bars first and then rebuilds the items list through showItems, so that list
 * always mirrors the current bar. Each list item shows a caption but keeps its command name under
 * Qt::UserRole, which every handler reads back. Selecting a bar sets m_current, which currentBar
 * reads; with no bar selected, every action does nothing.
 */
#include "shell/BarCustomizeForm.h"

#include "shell/CommandTable.h"
#include "shell/FormWidgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Turns a command name into its listed text: the caption without accelerator marks. "&&" is parked
// as \x01 while single "&" marks are removed, so "Save && &Close" shows as "Save & Close". An
// unknown name, or a caption that ends up empty, shows the name itself.
QString shownCaption(const QString &name)
{
    if (name == BarSeparator)
        return QStringLiteral("---- separator ----");
    const CommandDef *def = findCommand(name);
    QString caption = def ? QString::fromUtf8(def->caption) : name;
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption.isEmpty() ? name : caption;
}

QListWidgetItem *itemFor(const QString &name)
{
    auto *item = new QListWidgetItem(shownCaption(name));
    item->setData(Qt::UserRole, name);
    return item;
}

QListWidget *list(const char *name, const QString &accessibleName, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(accessibleName);
    return l;
}

} // namespace

// Walks the command table in order, skipping nameless, template and hidden entries; a name that
// occurs more than once in the table is listed once, at its first place.
QStringList TfrmBarCustomize::availableCommands()
{
    QStringList names;
    for (const CommandDef &def : commandTable()) {
        if (def.name[0] == '\0' || def.has(CommandFlag::Template | CommandFlag::Hidden))
            continue;
        if (def.hasAction() || def.has(CommandFlag::SubMenu))
            if (!names.contains(QString::fromLatin1(def.name)))
                names << QString::fromLatin1(def.name);
    }
    return names;
}

TfrmBarCustomize::TfrmBarCustomize(const QList<Bar> &bars, QWidget *parent) : QDialog(parent), m_bars(bars)
{
    setObjectName(QStringLiteral("frmBarCustomize"));
    setWindowTitle(QStringLiteral("Customize Toolbars"));
    setAccessibleName(windowTitle());

    lstBars = list("lstBars", QStringLiteral("Toolbars"), this);
    lstItems = list("lstItems", QStringLiteral("Items of the toolbar"), this);
    lstCommands = list("lstCommands", QStringLiteral("Commands"), this);
    // Rows are added in m_bars order, so a row of lstBars is also an index into m_bars; the
    // itemChanged handler relies on this.
    for (const Bar &bar : std::as_const(m_bars)) {
        auto *item = new QListWidgetItem(bar.caption.isEmpty() ? bar.name : bar.caption, lstBars);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar.visible ? Qt::Checked : Qt::Unchecked);
    }
    for (const QString &name : availableCommands())
        lstCommands->addItem(itemFor(name));

    btnAdd = makeFormButton("btnAdd", QStringLiteral("<< &Add"), this);
    btnRemove = makeFormButton("btnRemove", QStringLiteral("&Remove"), this);
    btnUp = makeFormButton("btnUp", QStringLiteral("Move &Up"), this);
    btnDown = makeFormButton("btnDown", QStringLiteral("Move &Down"), this);
    btnSeparator = makeFormButton("btnSeparator", QStringLiteral("Add &Separator"), this);
    btnOk = makeFormButton("btnOk", QStringLiteral("OK"), this);
    btnCancel = makeFormButton("btnCancel", QStringLiteral("Cancel"), this);
    btnOk->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Toolbars:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Items:"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Commands:"), this), 0, 3);
    grid->addWidget(lstBars, 1, 0);
    grid->addWidget(lstItems, 1, 1);
    auto *middle = new QVBoxLayout;
    for (QPushButton *b : {btnAdd, btnRemove, btnUp, btnDown, btnSeparator})
        middle->addWidget(b);
    middle->addStretch();
    grid->addLayout(middle, 1, 2);
    grid->addWidget(lstCommands, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(rightAlignedButtons({btnOk, btnCancel}));

    connect(lstBars, &QListWidget::currentRowChanged, this, &TfrmBarCustomize::selectBar);
    connect(lstBars, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = lstBars->row(item);
        if (row >= 0 && row < m_bars.size())
            m_bars[row].visible = item->checkState() == Qt::Checked;
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = lstCommands->currentItem())
            addCommand(item->data(Qt::UserRole).toString());
    });
    connect(lstCommands, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addCommand(item->data(Qt::UserRole).toString()); });
    connect(btnRemove, &QPushButton::clicked, this, &TfrmBarCustomize::removeItem);
    connect(btnUp, &QPushButton::clicked, this, [this] { moveItem(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { moveItem(1); });
    connect(btnSeparator, &QPushButton::clicked, this, &TfrmBarCustomize::addSeparator);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Setting the row emits currentRowChanged and so runs selectBar(0), which fills the items list
    // before the dialog shows; with no bars m_current stays -1.
    if (!m_bars.isEmpty())
        lstBars->setCurrentRow(0);
}

TfrmBarCustomize::Bar *TfrmBarCustomize::currentBar()
{
    return m_current >= 0 && m_current < m_bars.size() ? &m_bars[m_current] : nullptr;
}

// Callable directly as well as from the signal; when it sets the row itself, the re-entrant call
// finds that row already current and does not set it again.
void TfrmBarCustomize::selectBar(int row)
{
    m_current = row;
    if (lstBars->currentRow() != row)
        lstBars->setCurrentRow(row);
    showItems();
}

void TfrmBarCustomize::showItems()
{
    lstItems->clear();
    if (const Bar *bar = currentBar())
        for (const QString &name : bar->items)
            lstItems->addItem(itemFor(name));
}

void TfrmBarCustomize::addCommand(const QString &name)
{
    Bar *bar = currentBar();
    // Only names findCommand knows reach a bar, so a name typed by a caller cannot slip in.
    if (!bar || name.isEmpty() || !findCommand(name))
        return;
    // Each command once per bar: the bar shares the one item of the window.
    if (bar->items.contains(name))
        return;
    insertItem(name);
}

void TfrmBarCustomize::addSeparator()
{
    if (currentBar())
        insertItem(BarSeparator);
}

// Callers must have checked that currentBar is not null. With items [a,b,c] and row 0 selected, at
// is 1, giving [a,X,b,c] with X selected; with no selection, at is 3 and X is appended. Separators
// come here without the duplicate check, so a bar may hold several.
void TfrmBarCustomize::insertItem(const QString &name)
{
    Bar *bar = currentBar();
    // After the selected item, or at the end.
    const int at = lstItems->currentRow() >= 0 ? lstItems->currentRow() + 1 : int(bar->items.size());
    bar->items.insert(at, name);
    showItems();
    lstItems->setCurrentRow(at);
}

void TfrmBarCustomize::removeItem()
{
    Bar *bar = currentBar();
    const int row = lstItems->currentRow();
    if (!bar || row < 0 || row >= bar->items.size())
        return;
    bar->items.removeAt(row);
    showItems();
    // Keeps the selection at the same place or the new last row: removing row 2 of three items
    // selects row 1; removing the only item gives -1, no selection.
    lstItems->setCurrentRow(qMin(row, int(bar->items.size()) - 1));
}

void TfrmBarCustomize::moveItem(int step)
{
    Bar *bar = currentBar();
    const int row = lstItems->currentRow();
    // Step is -1 or +1; moving row 0 up gives -1 and nothing changes. After the rebuild the moved
    // item is selected again.
    const int to = row + step;
    if (!bar || row < 0 || to < 0 || to >= bar->items.size())
        return;
    bar->items.move(row, to);
    showItems();
    lstItems->setCurrentRow(to);
}
