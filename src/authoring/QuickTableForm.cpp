/*
 * A pop-up grid for picking a table size by pointing. Hovering highlights the block from the
 * top-left cell to the pointer, updates the status label, and may grow the grid through
 * QuickTableGrowth. A click turns the pointed cell into markup and accepts. The table widget
 * reports positions as row then column; they are passed on column first, and the markup counts
 * from one.
 */
#include "authoring/QuickTableForm.h"

#include "authoring/DialogSupport.h"

#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kPitch = 16; // a 15-pixel cell and its grid line

} // namespace

TfrmQuickTable::TfrmQuickTable(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmQuickTable"));
    setWindowTitle(QStringLiteral("Quick Table"));
    setAccessibleName(QStringLiteral("Quick Table"));
    // A pop-up: it places itself at the pointer on every desktop (a top-level window
    // cannot under Wayland) and closes on Esc or a click outside.
    setWindowFlags(Qt::Popup);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    lblStatus = new QLabel(QuickTableStatus(0, 0), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblStatus);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("Table size"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // A minimum section size of 1 lets the 16-pixel pitch apply even where the style's minimum
    // would be larger.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kPitch);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kPitch);
    // No scroll bars; setGrid sizes the widget to show every cell.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    // Tracking on both the widget and its viewport makes cellEntered fire while the pointer moves
    // with no button held.
    StringGrid1->setMouseTracking(true);
    StringGrid1->viewport()->setMouseTracking(true);
    layout->addWidget(StringGrid1);

    connect(StringGrid1, &QTableWidget::cellEntered, this, [this](int row, int column) { CellHovered(column, row); });
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int column) { CellClicked(column, row); });

    // Starts from the default QuickTableGrid.
    setGrid(QuickTableGrid{});
}

QuickTableGrid TfrmQuickTable::grid() const
{
    return {StringGrid1->columnCount(), StringGrid1->rowCount()};
}

void TfrmQuickTable::setGrid(const QuickTableGrid &grid)
{
    StringGrid1->setColumnCount(grid.columns);
    StringGrid1->setRowCount(grid.rows);
    // Leaves 4 pixels beyond the cells; for example, 5 columns give 5 * 16 + 4 = 84 pixels wide.
    StringGrid1->setFixedSize(grid.columns * kPitch + 4, grid.rows * kPitch + 4);
    // The pop-up follows the grid when it grows.
    adjustSize();
}

void TfrmQuickTable::CellHovered(int column, int row)
{
    // The cells from the top-left corner to the pointer show as chosen.
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        for (int c = 0; c < StringGrid1->columnCount(); ++c) {
            QTableWidgetItem *item = StringGrid1->item(r, c);
            // Cells get items only when first hovered, since a background needs an item.
            if (!item) {
                item = new QTableWidgetItem;
                StringGrid1->setItem(r, c, item);
            }
            const bool chosen = r <= row && c <= column;
            item->setBackground(chosen ? palette().brush(QPalette::Highlight) : palette().brush(QPalette::Base));
        }
    }
    lblStatus->setText(QuickTableStatus(column, row));
    const QuickTableGrid grown = QuickTableGrowth(grid(), column, row);
    // Resizes only when QuickTableGrowth gives a different size, so moving within the grid does
    // not relayout the pop-up.
    if (!(grown == grid()))
        setGrid(grown);
}

void TfrmQuickTable::CellClicked(int column, int row)
{
    // The zero-based cell becomes counts; for example, row 2, column 3 gives 3 rows and 4 columns.
    Markup = QuickTableMarkup(row + 1, column + 1);
    accept();
}

bool ExecuteQuickTable(QString &markup)
{
    // The pop-up is moved to the pointer before it is shown; the markup is copied out afterwards.
    return DialogSupport::runDialog<TfrmQuickTable>([](TfrmQuickTable &form) { form.move(QCursor::pos()); },
                                                    [&](TfrmQuickTable &form) { markup = form.Markup; });
}
