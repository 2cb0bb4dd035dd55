#pragma once
// The quick table: a small grid that opens at the mouse pointer; moving over it chooses
// a size (the grid grows while the pointer reaches its last column or row) and a click
// gives a commented table skeleton (QuickTableMarkup). It is a pop-up, so Esc or a click
// outside it cancels.

#include "authoring/TableMarkup.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTableWidget;

class TfrmQuickTable : public QDialog
{
public:
    explicit TfrmQuickTable(QWidget *owner = nullptr);

    QuickTableGrid grid() const;
    // The pointer over the cell at (column, row), counted from 0.
    void CellHovered(int column, int row);
    // A click on the cell: the markup for row+1 rows and column+1 columns, and OK.
    void CellClicked(int column, int row);

    // Filled by a click.
    QString Markup;

    QLabel *lblStatus;
    QTableWidget *StringGrid1;

private:
    void setGrid(const QuickTableGrid &grid);
};

// Shows the quick table at the mouse pointer. True with the markup when a cell was
// clicked.
bool ExecuteQuickTable(QString &markup);
