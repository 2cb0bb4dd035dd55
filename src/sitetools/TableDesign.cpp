/*
 * Edits tables as plain values whose grid keeps every position either an origin cell with spans of
 * at least 1 or a covered cell with spans 0. Rows are inserted and deleted in one place,
 * insertRowsAt and deleteRowsAt, while column operations transpose the table, run the row code and
 * transpose back. Ranges pass through ordered, validRange and normalizedRange before merging or
 * per-cell edits, and originOf and areaOf map any position to the cell that covers it. Operations
 * that can fail check first or work on a copy, so false leaves the table untouched.
 */
#include "sitetools/TableDesign.h"

#include <QStringList>

#include <algorithm>

namespace TableDesigns
{

namespace
{

Cell coveredCell()
{
    // Both spans are zeroed: isCovered reads only rowSpan, but isWhole also rejects a covered cell
    // whose colSpan is not 0.
    Cell cell;
    cell.rowSpan = 0;
    cell.colSpan = 0;
    return cell;
}

bool validRange(const Table &table, const CellRange &range)
{
    // Expects an ordered range; every bound must lie inside the grid.
    return range.top >= 0 && range.left >= 0 && range.top <= range.bottom && range.left <= range.right &&
           range.bottom < table.rowCount() && range.right < table.columnCount();
}

CellRange ordered(const CellRange &range)
{
    // Corners may come in any order, e.g. {3, 4, 1, 2} becomes {1, 2, 3, 4}.
    return {std::min(range.top, range.bottom), std::min(range.left, range.right), std::max(range.top, range.bottom),
            std::max(range.left, range.right)};
}

// Rows and columns swap places, so every column operation is its row twin on the transposed
// table.
Table transposed(const Table &table)
{
    Table result;
    result.name = table.name;
    result.properties = table.properties;
    const int rows = table.rowCount();
    const int columns = table.columnCount();
    result.cells.resize(columns);
    for (int c = 0; c < columns; ++c) {
        result.cells[c].reserve(rows);
        for (int r = 0; r < rows; ++r) {
            Cell cell = table.at(r, c);
            // Spans swap with the axes, so a cell 2 rows tall becomes 2 columns wide, and
            // transposing twice gives the table back.
            std::swap(cell.rowSpan, cell.colSpan);
            result.cells[c].append(cell);
        }
    }
    return result;
}

// New rows before row `at`. Without grow, a cell crossing the line between rows at-1 and at
// grows over them; with grow (splitting), every cell touching row at-1 does.
bool insertRowsAt(Table &table, int at, int count, bool grow)
{
    const int rows = table.rowCount();
    const int columns = table.columnCount();
    // count is compared with MaxRows - rows rather than added to rows, so the sum cannot overflow,
    // and the cell count is multiplied in 64 bits. Every check comes before any change.
    if (at < 0 || at > rows || count < 1 || count > MaxRows - rows || columns == 0 ||
        qint64(rows + count) * columns > MaxCells)
        return false;
    // Growing extends the cells of row at-1, and row 0 has no row above it.
    if (grow && at == 0)
        return false;
    QList<Cell> fresh(columns);
    QList<bool> covered(columns, false);
    for (int c = 0; c < columns; ++c) {
        std::optional<Table::Position> origin;
        // Without grow, only a cell whose origin lies above row `at` crosses the line, so
        // inserting at 0 or at the end grows nothing. Example: a cell at (1, 0) with rowSpan 3
        // covers rows 1 to 3; inserting 2 rows at 2 finds origin row 1 < 2, so its rowSpan becomes
        // 5.
        if (grow)
            origin = table.originOf(at - 1, c);
        else if (at > 0 && at < rows && table.originOf(at, c).row < at)
            origin = table.originOf(at, c);
        if (!origin)
            continue;
        covered[c] = true;
        // A wide cell grows once, through its origin column; its other columns only mark the new
        // positions covered.
        if (origin->column == c)
            table.at(origin->row, origin->column).rowSpan += count;
    }
    // New positions under a growing cell become covered cells; the rest are default 1x1 cells
    // holding one empty paragraph.
    for (int c = 0; c < columns; ++c)
        if (covered[c])
            fresh[c] = coveredCell();
    for (int n = 0; n < count; ++n)
        table.cells.insert(at, fresh);
    return true;
}

// Rows first..first+count-1 removed (the caller checked the bounds).
void deleteRowsAt(Table &table, int first, int count)
{
    const int last = first + count - 1;
    // Spans are read from a snapshot because the loop writes into the table it would otherwise be
    // reading.
    const Table before = table;
    for (int r = 0; r < before.rowCount(); ++r)
        for (int c = 0; c < before.columnCount(); ++c) {
            const Cell &cell = before.at(r, c);
            if (cell.isCovered())
                continue;
            const int end = r + cell.rowSpan - 1;
            if (r < first && end >= first) {
                // A cell from above loses the rows it shares with the deleted block. Rows 1 to 4
                // with rows 3 to 5 deleted share min(4, 5) - 3 + 1 = 2 rows, so rowSpan 4 becomes
                // 2.
                table.at(r, c).rowSpan -= std::min(end, last) - first + 1;
            } else if (r >= first && r <= last && end > last) {
                // A cell starting inside the block and reaching below is rebuilt at row last+1, a
                // covered position it already owned. Origin 3 with rowSpan 4 and rows 3 to 4
                // deleted lands at row 5 with rowSpan 6 - 4 = 2, which becomes row 3 after the
                // removal.
                Cell moved = cell;
                moved.rowSpan = end - last;
                table.at(last + 1, c) = moved;
            }
        }
    table.cells.remove(first, count);
}

QList<Paragraph> withoutEmptyText(const QList<Paragraph> &paragraphs)
{
    QList<Paragraph> result;
    for (const Paragraph &p : paragraphs)
        if (!p.isEmpty())
            result.append(p);
    return result;
}

QList<int> partSizes(int total, int parts)
{
    // The remainder goes to the first parts: 5 into 3 gives 2, 2, 1. splitCell makes total at
    // least parts beforehand, so no part is 0.
    QList<int> sizes(parts, total / parts);
    for (int n = 0; n < total % parts; ++n)
        ++sizes[n];
    return sizes;
}

} // namespace

Inline Inline::run(const QString &text, const TextStyle &style)
{
    Inline item;
    item.kind = Text;
    item.text = text;
    item.style = style;
    return item;
}

Inline Inline::picture(const QString &path, int width, int height)
{
    Inline item;
    item.kind = Picture;
    item.path = path;
    item.width = width;
    item.height = height;
    return item;
}

QString Paragraph::plainText() const
{
    QString text;
    for (const Inline &item : items)
        if (item.kind == Inline::Text)
            text += item.text;
    return text;
}

QString Cell::plainText() const
{
    QStringList lines;
    for (const Paragraph &p : paragraphs)
        lines.append(p.plainText());
    return lines.join(QLatin1Char('\n'));
}

Table Table::grid(int rows, int columns)
{
    Table table;
    if (!TableLimits::fits(rows, columns))
        return table;
    table.cells = QList<QList<Cell>>(rows, QList<Cell>(columns));
    return table;
}

Table::Position Table::originOf(int row, int column) const
{
    // Scans up and left from the position for the nearest origin whose spans reach it; a position
    // no origin reaches counts as its own origin.
    for (int r = row; r >= 0; --r)
        for (int c = column; c >= 0; --c) {
            const Cell &cell = at(r, c);
            if (!cell.isCovered() && r + cell.rowSpan > row && c + cell.colSpan > column)
                return {r, c};
        }
    return {row, column};
}

CellRange Table::areaOf(int row, int column) const
{
    const Position origin = originOf(row, column);
    const Cell &cell = at(origin.row, origin.column);
    // A covered position returned as its own origin still yields a 1x1 area through the max with
    // 1.
    return {origin.row, origin.column, origin.row + std::max(cell.rowSpan, 1) - 1,
            origin.column + std::max(cell.colSpan, 1) - 1};
}

bool Table::isWhole() const
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows < 1 || columns < 1)
        return false;
    // Each position counts the origins that cover it; overlapping spans give 2 and a covered cell
    // no span reaches stays 0, and both are rejected at the end.
    QList<int> owners(rows * columns, 0);
    for (int r = 0; r < rows; ++r) {
        if (cells[r].size() != columns)
            return false;
        for (int c = 0; c < columns; ++c) {
            const Cell &cell = at(r, c);
            if (cell.isCovered()) {
                if (cell.colSpan != 0)
                    return false;
                continue;
            }
            if (cell.rowSpan < 1 || cell.colSpan < 1 || cell.rowSpan > rows - r || cell.colSpan > columns - c)
                return false;
            for (int rr = r; rr < r + cell.rowSpan; ++rr)
                for (int cc = c; cc < c + cell.colSpan; ++cc) {
                    if ((rr != r || cc != c) && !at(rr, cc).isCovered())
                        return false;
                    ++owners[rr * columns + cc];
                }
        }
    }
    return std::all_of(owners.cbegin(), owners.cend(), [](int n) { return n == 1; });
}

Block Block::of(const Paragraph &paragraph)
{
    Block block;
    block.kind = ParagraphBlock;
    block.paragraph = paragraph;
    return block;
}

Block Block::of(const Table &table)
{
    Block block;
    block.kind = TableBlock;
    block.paragraph = Paragraph();
    block.table = table;
    return block;
}

int Design::tableCount() const
{
    return int(
        std::count_if(blocks.cbegin(), blocks.cend(), [](const Block &b) { return b.kind == Block::TableBlock; }));
}

CellRange normalizedRange(const Table &table, const CellRange &range)
{
    CellRange result = ordered(range);
    if (!validRange(table, result))
        return result;
    // Repeats until a full pass adds nothing, since widening to take in one cell can bring another
    // crossing cell inside the range. An invalid range comes back ordered but not grown.
    for (bool grown = true; grown;) {
        grown = false;
        for (int r = result.top; r <= result.bottom; ++r)
            for (int c = result.left; c <= result.right; ++c) {
                const CellRange area = table.areaOf(r, c);
                const CellRange merged{std::min(result.top, area.top), std::min(result.left, area.left),
                                       std::max(result.bottom, area.bottom), std::max(result.right, area.right)};
                if (merged != result) {
                    result = merged;
                    grown = true;
                }
            }
    }
    return result;
}

bool insertRows(Table &table, int row, int count)
{
    return insertRowsAt(table, row, count, false);
}

bool insertColumns(Table &table, int column, int count)
{
    // The transposed call measures its count against MaxRows, so the column limit has to be
    // checked here.
    if (column < 0 || column > table.columnCount() || count < 1 || count > MaxColumns - table.columnCount())
        return false;
    // The row rule checks the cell count, which is the same either way round.
    Table t = transposed(table);
    if (!insertRowsAt(t, column, count, false))
        return false;
    table = transposed(t);
    return true;
}

bool deleteRows(Table &table, int first, int count)
{
    // count >= rowCount refuses deleting every row.
    if (first < 0 || count < 1 || first + count > table.rowCount() || count >= table.rowCount())
        return false;
    deleteRowsAt(table, first, count);
    return true;
}

bool deleteColumns(Table &table, int first, int count)
{
    if (first < 0 || count < 1 || first + count > table.columnCount() || count >= table.columnCount())
        return false;
    Table t = transposed(table);
    deleteRowsAt(t, first, count);
    table = transposed(t);
    return true;
}

bool canMerge(const Table &table, const CellRange &range)
{
    const CellRange r = ordered(range);
    // The range must already consist of whole cells, so normalizing it changes nothing, and must
    // be more than one cell's own area.
    if (!validRange(table, r) || normalizedRange(table, r) != r)
        return false;
    return table.areaOf(r.top, r.left) != r;
}

bool mergeCells(Table &table, const CellRange &range)
{
    if (!canMerge(table, range))
        return false;
    const CellRange r = ordered(range);
    Cell &target = table.at(r.top, r.left);
    // Text is gathered row by row, skipping empty paragraphs and covered positions. If nothing is
    // left the cell keeps one empty paragraph, and the target keeps its own alignment and fill.
    QList<Paragraph> text = withoutEmptyText(target.paragraphs);
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column) {
            if (row == r.top && column == r.left)
                continue;
            Cell &cell = table.at(row, column);
            if (!cell.isCovered())
                text += withoutEmptyText(cell.paragraphs);
            cell = coveredCell();
        }
    if (text.isEmpty())
        text.append(Paragraph());
    target.paragraphs = text;
    target.rowSpan = r.rowCount();
    target.colSpan = r.columnCount();
    return true;
}

bool splitCell(Table &table, int row, int column, int rows, int columns)
{
    if (row < 0 || column < 0 || row >= table.rowCount() || column >= table.columnCount() || rows < 1 || columns < 1 ||
        rows > MaxSplit || columns > MaxSplit)
        return false;
    // Every step runs on a copy, so a failed insertion leaves the table untouched.
    Table work = table;
    CellRange area = work.areaOf(row, column);
    // Growing from area.bottom makes every cell touching that row, the split cell included, span
    // the new rows. Example: a 1x1 cell split into 3 rows gets 2 rows after it and rowSpan 3,
    // which then divides as 1, 1, 1.
    if (rows > area.rowCount() && !insertRowsAt(work, area.bottom + 1, rows - area.rowCount(), true))
        return false;
    if (columns > area.columnCount()) {
        const int count = columns - area.columnCount();
        // The column limit is checked here, since the transposed call measures against MaxRows.
        if (count > MaxColumns - work.columnCount())
            return false;
        Table t = transposed(work);
        if (!insertRowsAt(t, area.right + 1, count, true))
            return false;
        work = transposed(t);
    }
    // The area is read again so that it includes the rows and columns just added.
    area = work.areaOf(area.top, area.left);
    const Cell original = work.at(area.top, area.left);
    const QList<int> heights = partSizes(area.rowCount(), rows);
    const QList<int> widths = partSizes(area.columnCount(), columns);
    int top = area.top;
    for (int i = 0; i < rows; ++i) {
        int left = area.left;
        for (int j = 0; j < columns; ++j) {
            // Each part's origin gets a fresh cell. Every part keeps the alignment and fill, but
            // only the top-left part keeps the text. Positions between part origins stay covered
            // from the original cell.
            Cell cell;
            if (i == 0 && j == 0)
                cell.paragraphs = original.paragraphs;
            cell.valign = original.valign;
            cell.fill = original.fill;
            cell.rowSpan = heights[i];
            cell.colSpan = widths[j];
            work.at(top, left) = cell;
            left += widths[j];
        }
        top += heights[i];
    }
    table = work;
    return true;
}

QString vAlignName(VAlign align)
{
    switch (align) {
    case VAlign::Top:
        return QStringLiteral("top");
    case VAlign::Middle:
        return QStringLiteral("middle");
    case VAlign::Bottom:
        return QStringLiteral("bottom");
    case VAlign::Default:
        break;
    }
    return QString();
}

void forEachCell(Table &table, const CellRange &range, const std::function<void(Cell &)> &act)
{
    // Covered positions are skipped, so each cell whose origin lies in the grown range is acted on
    // once; an invalid range does nothing.
    const CellRange r = normalizedRange(table, range);
    if (!validRange(table, r))
        return;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
            if (!table.at(row, column).isCovered())
                act(table.at(row, column));
}

void setVAlign(Table &table, const CellRange &range, VAlign align)
{
    forEachCell(table, range, [align](Cell &cell) { cell.valign = align; });
}

void setCellFill(Table &table, const CellRange &range, const QColor &fill)
{
    forEachCell(table, range, [&fill](Cell &cell) { cell.fill = fill; });
}

CellRange selectTable(const Table &table)
{
    // An empty table gives -1 for bottom and right.
    return {0, 0, table.rowCount() - 1, table.columnCount() - 1};
}

CellRange selectColumns(const Table &table, const CellRange &range)
{
    const CellRange r = normalizedRange(table, range);
    // The full-height band is normalized again, since a cell reaching sideways out of the band
    // widens it.
    return normalizedRange(table, {0, r.left, table.rowCount() - 1, r.right});
}

CellRange selectRows(const Table &table, const CellRange &range)
{
    const CellRange r = normalizedRange(table, range);
    return normalizedRange(table, {r.top, 0, r.bottom, table.columnCount() - 1});
}

CellRange selectCell(const Table &table, int row, int column)
{
    return table.areaOf(row, column);
}

CommandState commandState(const Design &design, const Caret &caret)
{
    CommandState state;
    if (caret.block < 0 || caret.block >= design.blocks.size())
        return state;
    const Block &block = design.blocks.at(caret.block);
    if (block.kind != Block::TableBlock)
        return state;
    state.inTable = true;
    const Table &table = block.table;
    std::optional<CellRange> range = caret.selection;
    // With no selection, the edited cell counts as a one-cell range.
    if (!range && caret.inCell)
        range = CellRange{caret.row, caret.column, caret.row, caret.column};
    if (range && validRange(table, ordered(*range))) {
        state.range = normalizedRange(table, *range);
        state.hasRange = true;
        state.canMerge = canMerge(table, *state.range);
        // Split is offered for a mergeable range, or whenever a cell is being edited.
        state.canSplit = state.canMerge || caret.inCell;
    }
    return state;
}

int insertTable(Design &design, int atBlock, Table table)
{
    // The counter only grows here, so each insert takes a new number.
    table.name = QStringLiteral("tbl") + QString::number(design.tableCounter++);
    // An empty design first gets one empty paragraph to anchor the table.
    if (design.blocks.isEmpty())
        design.blocks.append(Block());
    atBlock = std::clamp(atBlock, 0, int(design.blocks.size()) - 1);
    const Block &here = design.blocks.at(atBlock);
    int at = atBlock + 1;
    // An empty paragraph at the caret is kept below the table instead of before it, so the table
    // takes its place.
    if (here.kind == Block::ParagraphBlock && here.paragraph.isEmpty())
        at = atBlock;
    design.blocks.insert(at, Block::of(table));
    // Example: blocks [paragraph "a"] with atBlock 0 put the table at 1. Nothing follows it, so an
    // empty paragraph is appended and 1 is returned.
    if (at + 1 >= design.blocks.size() || design.blocks.at(at + 1).kind == Block::TableBlock)
        design.blocks.insert(at + 1, Block());
    return at;
}

} // namespace TableDesigns
