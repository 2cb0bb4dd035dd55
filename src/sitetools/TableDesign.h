#pragma once
// The table designer's document: an ordered list of blocks, each a paragraph of styled runs
// and pictures or a table whose cells hold paragraphs of their own. It is a plain value
// (copied for undo, compared in tests); the views follow it and never hold state of their own.
//
// The table operations keep the grid whole: every grid position is either the origin of a
// cell (its spans at least 1) or covered by exactly one origin's spans (spans 0).

#include "authoring/TableLimits.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace TableDesigns
{

struct TextStyle {
    QString face = QStringLiteral("Arial");
    int size = 10; // points
    QColor color;  // invalid: the default colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor fill; // invalid: no background
    bool operator==(const TextStyle &) const = default;
};

// A piece of a paragraph: a run of text in one style, or an inline picture.
struct Inline {
    enum Kind { Text, Picture };
    Kind kind = Text;
    QString text;    // Text
    TextStyle style; // Text
    QString path;    // Picture: the picture file's full path
    int width = 0;   // Picture: size in pixels
    int height = 0;
    bool operator==(const Inline &) const = default;

    static Inline run(const QString &text, const TextStyle &style = TextStyle());
    static Inline picture(const QString &path, int width, int height);
};

enum class ParagraphStyle { Normal, Centered };

struct Paragraph {
    ParagraphStyle style = ParagraphStyle::Normal;
    QList<Inline> items;
    bool operator==(const Paragraph &) const = default;

    QString plainText() const;
    bool isEmpty() const { return items.isEmpty(); }
};

enum class VAlign { Default, Top, Middle, Bottom };

struct Cell {
    int rowSpan = 1; // 0 for a position covered by another cell's spans
    int colSpan = 1;
    VAlign valign = VAlign::Default;
    QColor fill;
    QList<Paragraph> paragraphs{Paragraph()};
    bool operator==(const Cell &) const = default;

    bool isCovered() const { return rowSpan == 0; }
    QString plainText() const;
};

enum class BorderStyle { Color, LoweredColor };

struct TableProperties {
    QColor color;
    int cellHSpacing = 2;
    int cellVSpacing = 2;
    int cellPadding = 1;
    int borderWidth = 1;
    BorderStyle borderStyle = BorderStyle::LoweredColor;
    QColor borderColor;
    QColor borderLightColor;
    BorderStyle cellBorderStyle = BorderStyle::LoweredColor;
    QColor cellBorderColor;
    QColor cellBorderLightColor;
    int cellBorderWidth = 1;
    int bestWidth = 0; // positive pixels, negative percent, 0 automatic
    bool operator==(const TableProperties &) const = default;
};

// A rectangle of grid positions, inclusive bounds.
struct CellRange {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const CellRange &) const = default;
    int rowCount() const { return bottom - top + 1; }
    int columnCount() const { return right - left + 1; }
    bool contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
};

struct Table {
    QString name;
    TableProperties properties;
    QList<QList<Cell>> cells; // cells[row][column]
    bool operator==(const Table &) const = default;

    // Empty cells; no cells at all when the size lies outside the bounds.
    static Table grid(int rows, int columns);
    int rowCount() const { return int(cells.size()); }
    int columnCount() const { return cells.isEmpty() ? 0 : int(cells.first().size()); }
    const Cell &at(int row, int column) const { return cells[row][column]; }
    Cell &at(int row, int column) { return cells[row][column]; }
    // The origin of the cell that covers a position.
    struct Position {
        int row = 0;
        int column = 0;
        bool operator==(const Position &) const = default;
    };
    Position originOf(int row, int column) const;
    // The area a cell occupies, from its origin.
    CellRange areaOf(int row, int column) const;
    // Whether every position is an origin or covered by exactly one origin.
    bool isWhole() const;
};

struct Block {
    enum Kind { ParagraphBlock, TableBlock };
    Kind kind = ParagraphBlock;
    Paragraph paragraph;
    Table table;
    bool operator==(const Block &) const = default;

    static Block of(const Paragraph &paragraph);
    static Block of(const Table &table);
};

struct Design {
    QList<Block> blocks{Block()};
    int tableCounter = 0;
    bool operator==(const Design &) const = default;

    int tableCount() const;
};

// Where the user works: a block, and inside a table the edited cell and the selected range
// (both given as grid positions; the range need not be normalized).
struct Caret {
    int block = 0;
    bool inCell = false;
    int row = 0;
    int column = 0;
    std::optional<CellRange> selection;
};

// Bounds of a table (those of the table dialog), checked by every operation and by the file
// reader.
inline constexpr int MaxRows = TableLimits::MaxRows;
inline constexpr int MaxColumns = TableLimits::MaxColumns;
inline constexpr int MaxCells = TableLimits::MaxCells;

// --- Table operations (all keep the grid whole; false leaves the table as it was) -------

// The range grown until no cell crosses its edge.
CellRange normalizedRange(const Table &table, const CellRange &range);
// Rows inserted before row (row == rowCount appends). A cell crossing the insertion line
// grows over the new rows.
bool insertRows(Table &table, int row, int count);
bool insertColumns(Table &table, int column, int count);
// A cell starting in the deleted rows and reaching below them keeps its content and moves to
// the first row after them; a cell reaching into them from above shrinks. Deleting every row
// is refused (the caller removes the table instead).
bool deleteRows(Table &table, int first, int count);
bool deleteColumns(Table &table, int first, int count);
// Merging needs more than one cell, and every cell touching the range lying wholly inside it.
bool canMerge(const Table &table, const CellRange &range);
// The top-left cell takes the whole range; the text of the others follows its own.
bool mergeCells(Table &table, const CellRange &range);
// The cell at (row, column) split into rows x columns cells. Where the cell spans fewer rows
// or columns than asked, rows or columns are added after it and its neighbours grow over them.
bool splitCell(Table &table, int row, int column, int rows, int columns);
// The splitting limit per direction.
inline constexpr int MaxSplit = 100;

// The alignment as markup names it: "top", "middle", "bottom"; empty for the default.
QString vAlignName(VAlign align);

// Each cell whose origin lies in the range (grown to whole cells).
void forEachCell(Table &table, const CellRange &range, const std::function<void(Cell &)> &act);
void setVAlign(Table &table, const CellRange &range, VAlign align);
void setCellFill(Table &table, const CellRange &range, const QColor &fill);

// Selections.
CellRange selectTable(const Table &table);
CellRange selectColumns(const Table &table, const CellRange &range);
CellRange selectRows(const Table &table, const CellRange &range);
CellRange selectCell(const Table &table, int row, int column);

// --- Command states ---------------------------------------------------------------------

struct CommandState {
    bool inTable = false;
    bool hasRange = false; // the table reports a selected range
    bool canMerge = false;
    bool canSplit = false;
    std::optional<CellRange> range; // normalized
};
// The states the Table items follow at a caret (the edited cell counts as selected).
CommandState commandState(const Design &design, const Caret &caret);

// --- Document operations ------------------------------------------------------------------

// A table inserted after the caret's block (before it when that block is
// an empty paragraph), named "tbl" + the counter, which then grows. A paragraph always follows
// a table, so the user can write after it. Returns the table's block index.
int insertTable(Design &design, int atBlock, Table table);

} // namespace TableDesigns
