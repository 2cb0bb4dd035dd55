#pragma once
// Tables written as letter pictures for the designer's tests: "AAB/CDB" is a table of two
// rows where A spans two columns and B two rows. Each letter is one cell holding that letter
// as its text; "." is an empty cell of its own.

#include "sitetools/TableDesign.h"

#include <QHash>
#include <QStringList>

inline TableDesigns::Table tableFromLayout(const QString &layout)
{
    using namespace TableDesigns;
    const QStringList rows = layout.split(QLatin1Char('/'));
    Table table = Table::grid(int(rows.size()), int(rows.first().size()));
    QHash<QChar, bool> seen;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QChar letter = rows[r][c];
            if (letter == QLatin1Char('.'))
                continue;
            if (seen.contains(letter)) {
                table.at(r, c) = Cell();
                table.at(r, c).rowSpan = 0;
                table.at(r, c).colSpan = 0;
                continue;
            }
            seen.insert(letter, true);
            int rowSpan = 1;
            while (r + rowSpan < rows.size() && rows[r + rowSpan][c] == letter)
                ++rowSpan;
            int colSpan = 1;
            while (c + colSpan < rows[r].size() && rows[r][c + colSpan] == letter)
                ++colSpan;
            Cell &cell = table.at(r, c);
            cell.rowSpan = rowSpan;
            cell.colSpan = colSpan;
            cell.paragraphs = {Paragraph{ParagraphStyle::Normal, {Inline::run(QString(letter))}}};
        }
    return table;
}

// The picture of a table: each position shows the first letter of its cell's text, "." when
// the cell is empty.
inline QString layoutOf(const TableDesigns::Table &table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QString row;
        for (int c = 0; c < table.columnCount(); ++c) {
            const auto origin = table.originOf(r, c);
            const QString text = table.at(origin.row, origin.column).plainText();
            row += text.isEmpty() ? QStringLiteral(".") : text.left(1);
        }
        rows.append(row);
    }
    return rows.join(QLatin1Char('/'));
}

inline int originCount(const TableDesigns::Table &table)
{
    int count = 0;
    for (const auto &row : table.cells)
        for (const auto &cell : row)
            count += cell.isCovered() ? 0 : 1;
    return count;
}
