#pragma once
// What the quick table writes, how its grid grows, and how the table properties dialog
// reads its width.

#include <QString>

#include <optional>

// A commented skeleton of rows by columns, each line ended by CR LF.
QString QuickTableMarkup(int rows, int columns);

// The grid's size after the pointer reached the cell at (column, row), counted from 0:
// reaching the last column adds one column, reaching the last row adds one row.
struct QuickTableGrid {
    int columns = 8;
    int rows = 8;
    bool operator==(const QuickTableGrid &) const = default;
};
QuickTableGrid QuickTableGrowth(const QuickTableGrid &grid, int column, int row);
// "c x r Quick Table", columns first.
QString QuickTableStatus(int column, int row);

// The table width as the designer stores it: positive pixels, negative percent, 0 none.
// The text has its blanks and "%" removed; empty text and "(Default)" mean 0. None when
// the rest is not a whole number from 0 to the largest integer (a minus sign would
// swap the meaning of the mode, so it is refused too).
enum class TableWidthMode { Pixels, Percent };
std::optional<int> ParseTableWidth(TableWidthMode mode, const QString &text);
