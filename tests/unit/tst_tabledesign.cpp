// The table designer's model: row and column edits through merged cells, merging and
// splitting, selections, the command states, table naming, and undo and redo of named steps.

#include "TableLayouts.h"
#include "TestSupport.h"
#include "sitetools/TableDesign.h"
#include "sitetools/TableDesignUndo.h"

#include <QUndoStack>
#include <QtTest/QtTest>

using namespace TableDesigns;

// Registering CellRange with the meta-type system lets QTest::addColumn<CellRange> use it as a
// data column and lets QFETCH read it back.
Q_DECLARE_METATYPE(TableDesigns::CellRange)

class TestTableDesign : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test, and a slot named X_data fills a table of named rows
    // that X then runs once per row, reading each column with QFETCH.
    void layoutHelperRoundTrips();
    void insertRows_data();
    void insertRows();
    void insertColumns_data();
    void insertColumns();
    void deleteRows_data();
    void deleteRows();
    void deleteColumns_data();
    void deleteColumns();
    void refusedEdits_data();
    void refusedEdits();
    void cellCountBound_data();
    void cellCountBound();
    void merge_data();
    void merge();
    void mergeKeepsAllText();
    void split_data();
    void split();
    void mergeThenSplitGivesTheShapeBack();
    void selections_data();
    void selections();
    void commandStates_data();
    void commandStates();
    void tablesAreNamedInOrder();
    void insertTablePlacesAParagraphAfter();
    void undoRedoGiveTheExactDesign();
    void typingFoldsIntoOneStep();
};

void TestTableDesign::layoutHelperRoundTrips()
{
    // The three layouts cover plain cells, a cell two wide and two tall ("AAB/CDB": A spans two
    // columns and B two rows) and empty positions written '.'. If tableFromLayout and layoutOf
    // undo each other, the other tests can use layout strings both to build tables and to state
    // the result.
    for (const QString &layout : {QStringLiteral("AB/CD"), QStringLiteral("AAB/CDB"), QStringLiteral("A./.B")}) {
        const Table table = tableFromLayout(layout);
        // QVERIFY2 prints the failing layout, so a failure names the string it came from.
        QVERIFY2(table.isWhole(), qPrintable(layout));
        QCOMPARE(layoutOf(table), layout);
    }
}

void TestTableDesign::insertRows_data()
{
    // Inserting at a row boundary gives a full empty row. Inserting inside a tall cell stretches
    // it instead: in "AB/AC/DE" at row 1, A already covers rows 0 and 1, so it grows to three rows
    // and only column 1 gets a new empty cell, giving "AB/A./AC/DE".
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "AB/CD" << 1 << 1 << "AB/../CD";
    QTest::newRow("first") << "AB/CD" << 0 << 2 << "../../AB/CD";
    // A row index equal to rowCount (2 here) appends after the last row.
    QTest::newRow("append") << "AB/CD" << 2 << 1 << "AB/CD/..";
    QTest::newRow("through a tall cell") << "AB/AC/DE" << 1 << 1 << "AB/A./AC/DE";
    QTest::newRow("under a wide cell") << "AA/BC" << 1 << 1 << "AA/../BC";
    // At row 0 or row 2 the insert lies on the edge of the tall cell A rather than inside it, so A
    // keeps its two rows and the new row is fully empty.
    QTest::newRow("above a tall cell") << "AB/AC/DE" << 0 << 1 << "../AB/AC/DE";
    QTest::newRow("below a tall cell") << "AB/AC/DE" << 2 << 1 << "AB/AC/../DE";
}

void TestTableDesign::insertRows()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QString, expected);
    Table table = tableFromLayout(layout);
    // The namespace is written out because inside this slot a bare insertRows would find the
    // member slot TestTableDesign::insertRows. Class scope hides the namespace function.
    QVERIFY(TableDesigns::insertRows(table, row, count));
    QVERIFY(table.isWhole());
    QCOMPARE(layoutOf(table), expected);
}

void TestTableDesign::insertColumns_data()
{
    // Inserting inside a wide cell widens it. In "AA/BC" at column 1, A becomes three wide and row
    // 1 gets one new empty cell ("AAA/B.C"). Next to a tall cell the column goes between cells, so
    // "AB/AC" gives "A.B/A.C".
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "AB/CD" << 1 << "A.B/C.D";
    QTest::newRow("first") << "AB/CD" << 0 << ".AB/.CD";
    QTest::newRow("append") << "AB/CD" << 2 << "AB./CD.";
    QTest::newRow("through a wide cell") << "AA/BC" << 1 << "AAA/B.C";
    QTest::newRow("beside a tall cell") << "AB/AC" << 1 << "A.B/A.C";
}

void TestTableDesign::insertColumns()
{
    QFETCH(QString, layout);
    QFETCH(int, column);
    QFETCH(QString, expected);
    Table table = tableFromLayout(layout);
    // Only one column is inserted per row; the count argument is tried with larger values in
    // refusedEdits and cellCountBound.
    QVERIFY(TableDesigns::insertColumns(table, column, 1));
    QVERIFY(table.isWhole());
    QCOMPARE(layoutOf(table), expected);
}

void TestTableDesign::deleteRows_data()
{
    // Deleting rows that a tall cell covers shrinks its span but keeps the cell and its text.
    // "AB/AC/DE" loses row 0 and still shows A in the remaining row ("AC/DE"). A cell is removed
    // only when all its rows go, as in "whole tall cell", where only "DE" is left.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "AB/CD/EF" << 1 << 1 << "AB/EF";
    QTest::newRow("start of a tall cell") << "AB/AC/DE" << 0 << 1 << "AC/DE";
    QTest::newRow("end of a tall cell") << "AB/AC/DE" << 1 << 1 << "AB/DE";
    QTest::newRow("middle of a tall cell") << "AB/AC/AD" << 1 << 1 << "AB/AD";
    // Rows 0 and 1 are two of A's three rows, so A survives with one row: "AD/EF".
    QTest::newRow("two through a tall cell") << "AB/AC/AD/EF" << 0 << 2 << "AD/EF";
    QTest::newRow("whole tall cell") << "AB/AC/DE" << 0 << 2 << "DE";
}

void TestTableDesign::deleteRows()
{
    QFETCH(QString, layout);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QString, expected);
    Table table = tableFromLayout(layout);
    QVERIFY(TableDesigns::deleteRows(table, first, count));
    QVERIFY(table.isWhole());
    QCOMPARE(layoutOf(table), expected);
}

void TestTableDesign::deleteColumns_data()
{
    // A wide cell loses one column of its span whichever column is deleted. "AAB/CDE" without
    // column 0 gives "AB/DE", and without column 1 gives "AB/CE". The cell in the deleted column
    // of row 1 goes each time.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start of a wide cell") << "AAB/CDE" << 0 << "AB/DE";
    QTest::newRow("end of a wide cell") << "AAB/CDE" << 1 << "AB/CE";
    QTest::newRow("plain") << "AB/CD" << 1 << "A/C";
}

void TestTableDesign::deleteColumns()
{
    QFETCH(QString, layout);
    QFETCH(int, first);
    QFETCH(QString, expected);
    Table table = tableFromLayout(layout);
    QVERIFY(TableDesigns::deleteColumns(table, first, 1));
    QVERIFY(table.isWhole());
    QCOMPARE(layoutOf(table), expected);
}

void TestTableDesign::refusedEdits_data()
{
    // Each row is "operation a b" and is applied to the 2x2 table "AB/CD". Deleting both rows or
    // both columns would leave nothing. "deleteRows 1 2" reaches past the last row, "insertRows 5
    // 1" starts past rowCount 2, and the 999-row and 999-column inserts go past the cell bound.
    // The split rows call splitCell(table, 0, 0, a, b), so they ask for 101 by 1 and 0 by 1 parts.
    QTest::addColumn<QString>("operation");
    QTest::newRow("delete every row") << "deleteRows 0 2";
    QTest::newRow("delete every column") << "deleteColumns 0 2";
    QTest::newRow("delete past the end") << "deleteRows 1 2";
    QTest::newRow("insert far out") << "insertRows 5 1";
    QTest::newRow("insert past the bound") << "insertRows 0 999";
    QTest::newRow("columns past the bound") << "insertColumns 0 999";
    QTest::newRow("split too far") << "split 101 1";
    QTest::newRow("split to nothing") << "split 0 1";
}

void TestTableDesign::refusedEdits()
{
    QFETCH(QString, operation);
    // Every data row holds exactly three words, so indexes 1 and 2 always exist.
    const QStringList words = operation.split(QLatin1Char(' '));
    const int a = words[1].toInt();
    const int b = words[2].toInt();
    Table table = tableFromLayout(QStringLiteral("AB/CD"));
    // The copy taken before the edit lets the comparison below prove that a refused edit leaves
    // the table exactly as it was, not merely that it returned false.
    const Table before = table;
    bool done = true;
    if (words[0] == QLatin1String("deleteRows"))
        done = TableDesigns::deleteRows(table, a, b);
    else if (words[0] == QLatin1String("deleteColumns"))
        done = TableDesigns::deleteColumns(table, a, b);
    else if (words[0] == QLatin1String("insertRows"))
        done = TableDesigns::insertRows(table, a, b);
    else if (words[0] == QLatin1String("insertColumns"))
        done = TableDesigns::insertColumns(table, a, b);
    else
        done = TableDesigns::splitCell(table, 0, 0, a, b);
    QVERIFY(!done);
    QCOMPARE(table, before);
}

void TestTableDesign::cellCountBound_data()
{
    // The rows test the cell bound from both sides. A 100x100 grid counts as full, so adding one
    // row, one column or one split part is refused. 99x100 plus a row reaches 100x100. 1000x9 plus
    // a column gives 1000x10. Splitting one cell of a 50x199 grid into 1 by 2 adds one column,
    // giving 50x200. All three reach the same product of 10000 and are accepted.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("done");
    QTest::newRow("row below a full table") << 100 << 100 << "row" << false;
    QTest::newRow("column beside a full table") << 100 << 100 << "column" << false;
    QTest::newRow("split in a full table") << 100 << 100 << "split" << false;
    QTest::newRow("row that fills the table") << 99 << 100 << "row" << true;
    QTest::newRow("column that fills the table") << 1000 << 9 << "column" << true;
    QTest::newRow("split that fills the table") << 50 << 199 << "split" << true;
}

void TestTableDesign::cellCountBound()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, operation);
    QFETCH(bool, done);
    // The size check shows the grid itself was built, since Table::grid gives back an empty table
    // past the bound (see tst_tabledesignfile).
    Table table = Table::grid(rows, columns);
    QCOMPARE(table.rowCount(), rows);
    const Table before = table;
    bool result = false;
    if (operation == QLatin1String("row"))
        result = TableDesigns::insertRows(table, rows, 1);
    else if (operation == QLatin1String("column"))
        result = TableDesigns::insertColumns(table, columns, 1);
    else
        result = TableDesigns::splitCell(table, 0, 0, 1, 2);
    QCOMPARE(result, done);
    // The product is taken in qint64 so that the check itself cannot overflow int, whatever the
    // edit did.
    QVERIFY(qint64(table.rowCount()) * table.columnCount() <= MaxCells);
    if (!done)
        QCOMPARE(table, before);
}

void TestTableDesign::merge_data()
{
    // CellRange fields run top, left, bottom, right: {0, 1, 1, 1} is column 1 from row 0 to row 1.
    // A range given backwards, {1, 1, 0, 0}, is read as the same area. Merging is refused when the
    // range is a single cell, is exactly one existing merged cell, cuts through a merged cell or
    // runs outside the table. A range that wholly contains a merged cell is allowed: in "AAB/CDE",
    // {0, 0, 1, 1} takes in A, C and D and gives "AAB/AAE".
    QTest::addColumn<QString>("layout");
    QTest::addColumn<CellRange>("range");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two across") << "AB/CD" << CellRange{0, 0, 0, 1} << true << "AA/CD";
    QTest::newRow("two down") << "AB/CD" << CellRange{0, 1, 1, 1} << true << "AB/CB";
    QTest::newRow("all four, given backwards") << "AB/CD" << CellRange{1, 1, 0, 0} << true << "AA/AA";
    QTest::newRow("one cell") << "AB/CD" << CellRange{1, 1, 1, 1} << false << "AB/CD";
    QTest::newRow("one merged cell") << "AAB/CDE" << CellRange{0, 0, 0, 1} << false << "AAB/CDE";
    QTest::newRow("partly over a merged cell") << "AAB/CDE" << CellRange{0, 1, 1, 2} << false << "AAB/CDE";
    QTest::newRow("wholly over a merged cell") << "AAB/CDE" << CellRange{0, 0, 1, 1} << true << "AAB/AAE";
    QTest::newRow("outside the table") << "AB/CD" << CellRange{0, 0, 0, 2} << false << "AB/CD";
}

void TestTableDesign::merge()
{
    QFETCH(QString, layout);
    QFETCH(CellRange, range);
    QFETCH(bool, allowed);
    QFETCH(QString, expected);
    Table table = tableFromLayout(layout);
    // canMerge must give the same answer mergeCells gives. For refused rows the expected layout
    // equals the input, so a refused merge must not change the table.
    QCOMPARE(canMerge(table, range), allowed);
    QCOMPARE(mergeCells(table, range), allowed);
    QVERIFY(table.isWhole());
    QCOMPARE(layoutOf(table), expected);
}

void TestTableDesign::mergeKeepsAllText()
{
    // Merging all four cells of "AB/.D" joins their text in reading order, one line per cell, into
    // the one cell left, which then spans 2 by 2. The text is "A\nB\nD" with no line for the empty
    // cell.
    Table table = tableFromLayout(QStringLiteral("AB/.D"));
    QVERIFY(mergeCells(table, {0, 0, 1, 1}));
    QCOMPARE(table.at(0, 0).rowSpan, 2);
    QCOMPARE(table.at(0, 0).colSpan, 2);
    // The empty cell adds no empty line.
    QCOMPARE(table.at(0, 0).plainText(), QStringLiteral("A\nB\nD"));
    // The expected counts agree with the number of distinct cells in the expected layout, so one
    // cell remains here.
    QCOMPARE(originCount(table), 1);
}

void TestTableDesign::split_data()
{
    // The columns are splitCell(table, row, column, rows, columns), the expected layout and the
    // expected cell count. A position covered by a merged cell splits that whole cell: (0, 1) lies
    // inside A. The first part keeps the text and the new parts are empty. When a plain cell
    // splits, the table gets new rows or columns and its neighbours stretch over them: splitting A
    // of "AB/CD" into 2 by 2 gives "A.B/..B/CCD", where B and C stretch and 7 cells remain.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cells");
    QTest::newRow("wide cell in two") << "AAB/CDE" << 0 << 0 << 1 << 2 << "A.B/CDE" << 6;
    QTest::newRow("from a covered position") << "AAB/CDE" << 0 << 1 << 1 << 2 << "A.B/CDE" << 6;
    // Splitting the tall A of "AB/AC" from its covered position (1, 0) gives A one row and an
    // empty cell under it: "AB/.C".
    QTest::newRow("tall cell in two") << "AB/AC" << 1 << 0 << 2 << 1 << "AB/.C" << 4;
    QTest::newRow("plain cell in two rows") << "AB/CD" << 0 << 1 << 2 << 1 << "AB/A./CD" << 5;
    QTest::newRow("plain cell in two columns") << "AB/CD" << 1 << 0 << 1 << 2 << "AAB/C.D" << 5;
    QTest::newRow("plain cell in four") << "AB/CD" << 0 << 0 << 2 << 2 << "A.B/..B/CCD" << 7;
    // A four-row cell split into two rows gives two parts of two rows each, the second one empty.
    // That leaves 2 cells and the table keeps four rows.
    QTest::newRow("four by one in two") << "A/A/A/A" << 0 << 0 << 2 << 1 << "A/A/./." << 2;
    // Splitting into 1 by 1 changes nothing but still returns true.
    QTest::newRow("one by one") << "AB" << 0 << 0 << 1 << 1 << "AB" << 2;
}

void TestTableDesign::split()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, expected);
    QFETCH(int, cells);
    Table table = tableFromLayout(layout);
    QVERIFY(splitCell(table, row, column, rows, columns));
    QVERIFY(table.isWhole());
    QCOMPARE(layoutOf(table), expected);
    QCOMPARE(originCount(table), cells);
}

void TestTableDesign::mergeThenSplitGivesTheShapeBack()
{
    // Merging the top-left 2x2 of a 3x3 grid leaves 9 - 4 + 1 = 6 cells. Splitting it back from
    // (1, 1), a covered position, must give parts equal to fresh grid cells, because the whole
    // table has to compare equal to the original.
    const Table original = Table::grid(3, 3);
    Table table = original;
    QVERIFY(mergeCells(table, {0, 0, 1, 1}));
    QCOMPARE(originCount(table), 6);
    QVERIFY(splitCell(table, 1, 1, 2, 2));
    QCOMPARE(table, original);
}

void TestTableDesign::selections_data()
{
    // Each selection grows to whole cells. In "AAB/CDE", the column of D (column 1) also takes in
    // column 0 because A spans both, giving {0, 0, 1, 1}. In "AB/AC/DE", the row of C (row 1) also
    // takes in row 0 because A spans both. Selecting the cell at (0, 1) gives all of A, {0, 0, 0,
    // 1}.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("what");
    QTest::addColumn<CellRange>("from");
    QTest::addColumn<CellRange>("expected");
    QTest::newRow("table") << "AB/CD"
                           << "table" << CellRange{1, 1, 1, 1} << CellRange{0, 0, 1, 1};
    QTest::newRow("column") << "AB/CD/EF"
                            << "column" << CellRange{1, 1, 1, 1} << CellRange{0, 1, 2, 1};
    QTest::newRow("column through a wide cell") << "AAB/CDE"
                                                << "column" << CellRange{1, 1, 1, 1} << CellRange{0, 0, 1, 1};
    QTest::newRow("row") << "AB/CD"
                         << "row" << CellRange{1, 0, 1, 0} << CellRange{1, 0, 1, 1};
    QTest::newRow("row through a tall cell") << "AB/AC/DE"
                                             << "row" << CellRange{1, 1, 1, 1} << CellRange{0, 0, 1, 1};
    QTest::newRow("cell of a merged area") << "AAB/CDE"
                                           << "cell" << CellRange{0, 1, 0, 1} << CellRange{0, 0, 0, 1};
}

void TestTableDesign::selections()
{
    QFETCH(QString, layout);
    QFETCH(QString, what);
    QFETCH(CellRange, from);
    QFETCH(CellRange, expected);
    const Table table = tableFromLayout(layout);
    // Every branch below assigns result, so its default value is never compared.
    CellRange result;
    if (what == QLatin1String("table"))
        result = selectTable(table);
    else if (what == QLatin1String("column"))
        result = selectColumns(table, from);
    else if (what == QLatin1String("row"))
        result = selectRows(table, from);
    else
        result = selectCell(table, from.top, from.left);
    QCOMPARE(result, expected);
}

void TestTableDesign::commandStates_data()
{
    // The design built in commandStates has a paragraph as block 0, the table "AB/CC" as block 1
    // and a default Block as block 2. The caret sits at row 1, column 1, inside C, which spans
    // both columns of row 1. A paragraph caret or block 5, past the three blocks, gives all states
    // false. A table caret with no cell or selection gives only inTable.
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("inCell");
    QTest::addColumn<bool>("withSelection");
    QTest::addColumn<CellRange>("selection");
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<bool>("hasRange");
    QTest::addColumn<bool>("canMergeCells");
    QTest::addColumn<bool>("canSplit");
    // The default CellRange stands for no selection. When withSelection is false the caret's own
    // selection is left untouched, so this value is never read.
    const CellRange none;
    QTest::newRow("paragraph") << 0 << false << false << none << false << false << false << false;
    QTest::newRow("table, no cell") << 1 << false << false << none << true << false << false << false;
    // Editing inside C with no selection gives a range and allows a split but not a merge, since
    // only one cell is involved.
    QTest::newRow("edited cell") << 1 << true << false << none << true << true << false << true;
    QTest::newRow("two cells") << 1 << false << true << CellRange{0, 0, 0, 1} << true << true << true << true;
    // A selection of only position (1, 0) of C, without editing, allows neither merge nor split.
    // With editing and the selection exactly covering C, split is allowed.
    QTest::newRow("merged cell only") << 1 << false << true << CellRange{1, 0, 1, 0} << true << true << false << false;
    QTest::newRow("merged cell, editing")
        << 1 << true << true << CellRange{1, 0, 1, 1} << true << true << false << true;
    QTest::newRow("part of a merged cell")
        << 1 << false << true << CellRange{0, 0, 1, 0} << true << true << true << true;
    QTest::newRow("past the last block") << 5 << true << false << none << false << false << false << false;
}

void TestTableDesign::commandStates()
{
    QFETCH(int, block);
    QFETCH(bool, inCell);
    QFETCH(bool, withSelection);
    QFETCH(CellRange, selection);
    Design design;
    design.blocks = {Block::of(Paragraph{ParagraphStyle::Normal, {Inline::run(QStringLiteral("x"))}}),
                     Block::of(tableFromLayout(QStringLiteral("AB/CC"))), Block()};
    Caret caret;
    caret.block = block;
    caret.inCell = inCell;
    // Row and column are fixed at (1, 1) for every data row; the cell they name matters only when
    // inCell is set.
    caret.row = 1;
    caret.column = 1;
    if (withSelection)
        caret.selection = selection;
    const CommandState state = commandState(design, caret);
    // QTEST fetches the named data column and compares it with the value.
    QTEST(state.inTable, "inTable");
    QTEST(state.hasRange, "hasRange");
    QTEST(state.canMerge, "canMergeCells");
    QTEST(state.canSplit, "canSplit");
}

void TestTableDesign::tablesAreNamedInOrder()
{
    Design design;
    // insertTable returns the index of the new table block. The second table is inserted at the
    // last block, which is the paragraph insertTable placed after the first table. Names come from
    // tableCounter in insertion order ("tbl0", then "tbl1"), and the counter ends at 2.
    const int first = insertTable(design, 0, Table::grid(2, 2));
    const int second = insertTable(design, int(design.blocks.size()) - 1, Table::grid(1, 1));
    QCOMPARE(design.blocks[first].table.name, QStringLiteral("tbl0"));
    QCOMPARE(design.blocks[second].table.name, QStringLiteral("tbl1"));
    QCOMPARE(design.tableCounter, 2);
    QCOMPARE(design.tableCount(), 2);
}

void TestTableDesign::insertTablePlacesAParagraphAfter()
{
    Design design;
    // With a paragraph holding text at index 0, the table goes after it at 1, and an empty
    // paragraph is added at 2, giving 3 blocks.
    design.blocks = {Block::of(Paragraph{ParagraphStyle::Normal, {Inline::run(QStringLiteral("intro"))}})};
    const int at = insertTable(design, 0, Table::grid(1, 1));
    QCOMPARE(at, 1);
    QCOMPARE(design.blocks.size(), 3);
    QCOMPARE(design.blocks[2].kind, Block::ParagraphBlock);
    QVERIFY(design.blocks[2].paragraph.isEmpty());
    // On an empty paragraph the table takes its place and the paragraph follows it.
    const int next = insertTable(design, 2, Table::grid(1, 1));
    // Inserting at the empty paragraph at index 2 puts the table at 2 and a new empty paragraph at
    // 3, giving 4 blocks.
    QCOMPARE(next, 2);
    QCOMPARE(design.blocks.size(), 4);
    QCOMPARE(design.blocks[3].kind, Block::ParagraphBlock);
}

void TestTableDesign::undoRedoGiveTheExactDesign()
{
    TableDesignDocument document;
    QUndoStack *stack = document.undoStack();
    // With nothing to undo, the caption is "Undo " with an empty step name.
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo "));
    QVERIFY(!stack->canUndo());

    // states[0] is the starting design and states[n + 1] is the design after step n. This pairing
    // is what the undo and redo loops compare against.
    QList<Design> states{document.design()};
    QStringList names;
    // Each step copies the current design, changes the copy and hands it to apply under the step's
    // name. It then records the design the document holds afterwards. The change parameter is auto
    // so that each lambda type is accepted.
    auto step = [&](const QString &name, auto change) {
        Design d = document.design();
        change(d);
        document.apply(name, d);
        states.append(document.design());
        names.append(name);
    };
    step(QStringLiteral("Insert Table"), [](Design &d) { insertTable(d, 0, Table::grid(3, 2)); });
    // The merge joins column 0 of rows 0 and 1. The row inserted at 1 then goes through that tall
    // cell, stretching it to three rows. The split at (0, 0) into 3 by 1 breaks it back into
    // single rows, and the table must still be whole.
    step(QStringLiteral("Merge Cells"), [](Design &d) { mergeCells(d.blocks[0].table, {0, 0, 1, 0}); });
    step(QStringLiteral("Insert Row Below"), [](Design &d) { TableDesigns::insertRows(d.blocks[0].table, 1, 1); });
    step(QStringLiteral("Fill Color"), [](Design &d) { setCellFill(d.blocks[0].table, {2, 1, 2, 1}, Qt::red); });
    step(QStringLiteral("Split Cells"), [](Design &d) { splitCell(d.blocks[0].table, 0, 0, 3, 1); });
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Split Cells"));
    QVERIFY(document.design().blocks[0].table.isWhole());

    // Walking back from the last step, the undo caption names step n, undoing it restores
    // states[n], and the redo caption then names the same step.
    for (qsizetype n = names.size() - 1; n >= 0; --n) {
        QCOMPARE(document.undoCaption(), QStringLiteral("Undo ") + names[n]);
        stack->undo();
        QCOMPARE(document.design(), states[n]);
        QCOMPARE(document.redoCaption(), QStringLiteral("Redo ") + names[n]);
    }
    QVERIFY(!stack->canUndo());
    // Redoing in order must reach each recorded design again, ending at the last one, with nothing
    // left to redo.
    for (qsizetype n = 0; n < names.size(); ++n) {
        stack->redo();
        QCOMPARE(document.design(), states[n + 1]);
    }
    QCOMPARE(document.redoCaption(), QStringLiteral("Redo "));

    // A change equal to the design adds no step.
    const int count = stack->count();
    document.apply(QStringLiteral("Nothing"), document.design());
    QCOMPARE(stack->count(), count);
}

void TestTableDesign::typingFoldsIntoOneStep()
{
    TableDesignDocument document;
    QSignalSpy changes(&document, &TableDesignDocument::changed);
    const Design start = document.design();
    // All three edits use the typing name with the same last argument, 0. Each one emits changed,
    // but together they fold into a single undo step.
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
        Design d = document.design();
        d.blocks[0].paragraph.items = {Inline::run(text)};
        document.apply(TableDesignDocument::typingName(), d, 0);
    }
    QCOMPARE(changes.size(), 3);
    QCOMPARE(document.undoStack()->count(), 1);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Typing"));
    Design other = document.design();
    // A typing step with a different last argument, 1, starts a second step instead of folding
    // into the first. Undoing twice returns to the starting design.
    other.blocks.append(Block::of(Paragraph{ParagraphStyle::Centered, {Inline::run(QStringLiteral("z"))}}));
    document.apply(TableDesignDocument::typingName(), other, 1);
    QCOMPARE(document.undoStack()->count(), 2);
    document.undoStack()->undo();
    document.undoStack()->undo();
    QCOMPARE(document.design(), start);
}

TESSALINE_TEST_MAIN(TestTableDesign, QCoreApplication)
#include "tst_tabledesign.moc"
