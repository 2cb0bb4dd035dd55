/*
 * Writes the quick table's markup, grows its grid as the pointer moves, builds its status text and
 * reads the width typed in the table properties dialog.
 */
#include "authoring/TableMarkup.h"

#include "core/StringUtils.h"

QString QuickTableMarkup(int rows, int columns)
{
    // Rows and columns are counted from 1; zero or fewer of either gives only the table tags. (2,
    // 1) gives two rows, each holding one "Col 1" cell.
    QString markup = QStringLiteral("<table border=\"1\"  width=\"100%\">") + kCrLf;
    for (int r = 1; r <= rows; ++r) {
        markup += QStringLiteral("  <tr><!-- Row ") + QString::number(r) + QStringLiteral(" -->") + kCrLf;
        for (int c = 1; c <= columns; ++c)
            markup += QStringLiteral("     <td></td><!-- Col ") + QString::number(c) + QStringLiteral(" -->") + kCrLf;
        markup += QStringLiteral("  </tr>") + kCrLf;
    }
    return markup + QStringLiteral("</table>") + kCrLf;
}

QuickTableGrid QuickTableGrowth(const QuickTableGrid &grid, int column, int row)
{
    QuickTableGrid grown = grid;
    // Only the last row or column grows the grid, by one: an 8 by 8 grid reached at column 7, row
    // 3 becomes 9 columns by 8 rows.
    if (column == grid.columns - 1)
        ++grown.columns;
    if (row == grid.rows - 1)
        ++grown.rows;
    return grown;
}

QString QuickTableStatus(int column, int row)
{
    // Column 2, row 0 gives "3 x 1 Quick Table".
    return QString::number(column + 1) + QStringLiteral(" x ") + QString::number(row + 1) +
           QStringLiteral(" Quick Table");
}

std::optional<int> ParseTableWidth(TableWidthMode mode, const QString &text)
{
    QString number = text.trimmed();
    if (number.isEmpty())
        number = QStringLiteral("0");
    number.remove(QLatin1Char(' '));
    number.remove(QLatin1Char('%'));
    if (number.contains(QLatin1String("(Default)")))
        number = QStringLiteral("0");
    // Any sign or other non-digit is refused here, and toInt then refuses overflow; percent " 50
    // %" gives -50.
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int width = number.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return mode == TableWidthMode::Pixels ? width : -width;
}
