// The table designer window: the first Insert New Table, table naming, Table Properties
// (outside a table, widths in and out of the list), typing into cells and paragraphs, the
// table items on selected cells, undo captions, designer files (save, open, damaged files
// that leave the design alone), pictures, the split dialog, the clipboard and "Cool".

#include "ModalWatcher.h"
#include "Shots.h"
#include "TestSupport.h"
#include "authoring/ColorPickerButton.h"
#include "authoring/NewTableForm.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "sitetools/TableDesignDialogs.h"
#include "sitetools/TableDesignExport.h"
#include "sitetools/TableDesignFile.h"
#include "sitetools/TableDesignText.h"
#include "sitetools/TableDesignUndo.h"
#include "sitetools/TableDesignViews.h"
#include "sitetools/TableWizardForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

using namespace TableDesigns;

// Registers the paragraph list type so it can be used as a QTest data column in
// paragraphsThroughAnEditor.
Q_DECLARE_METATYPE(QList<TableDesigns::Paragraph>)

namespace
{

// Stub command dialogs. Every open and save request appends its caption and filter, in call order,
// so cases can check which dialog was asked for. Requests get back the scripted names, and
// pickColor returns the scripted colour, which may be empty.
class ScriptedFiles : public CommandDialogs
{
public:
    QStringList open;
    QString save;
    std::optional<QColor> color;
    QStringList captions;
    QStringList filters;
    QStringList openFileNames(QWidget *, const QString &caption, const QString &, const QString &filter, bool) override
    {
        captions.append(caption);
        filters.append(filter);
        return open;
    }
    SaveDialogChoice chooseSaveName(QWidget *, const QString &caption, const QString &, const QString &filter) override
    {
        captions.append(caption);
        filters.append(filter);
        return {save, QString()};
    }
    std::optional<QColor> pickColor(QWidget *, const QColor &) override { return color; }
};

// Answers the table dialog: rows, columns and a percent width from the list.
void answerNewTable(int rows, int columns, const QString &width, QString *caption = nullptr)
{
    // The dialog's caption is copied before it is answered, so a case can tell Insert New Table
    // apart from other uses of the dialog.
    whenModalShown<TfrmNewTable>([=](TfrmNewTable *dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        dialog->spinRows->setValue(rows);
        dialog->spinCols->setValue(columns);
        dialog->optPercent->setChecked(true);
        dialog->cboWidth->setCurrentIndex(dialog->cboWidth->findText(width));
        dialog->btnOk->click();
    });
}

// Returns the first table block's table. When the design has none, it returns a shared default
// Table so callers can read from it without a null check.
const Table &firstTable(const TableDesignDocument *document)
{
    for (const Block &b : document->design().blocks)
        if (b.kind == Block::TableBlock)
            return b.table;
    static const Table none;
    return none;
}

// Index of the first table block, or -1 when the design has no table.
int firstTableBlock(const TableDesignDocument *document)
{
    const QList<Block> &blocks = document->design().blocks;
    for (int n = 0; n < blocks.size(); ++n)
        if (blocks[n].kind == Block::TableBlock)
            return n;
    return -1;
}

// Plain text of one cell of the first table. Paragraphs are joined by "\n", as the paste checks
// show.
QString cellText(const TableDesignDocument *document, int row, int column)
{
    return firstTable(document).at(row, column).plainText();
}

// Returns an empty array when the file can't be opened.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Exercises the table designer window directly, with scripted prompts and dialogs and a temporary
// folder for each case.
class TestTableWizard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paragraphsThroughAnEditor_data();
    void paragraphsThroughAnEditor();
    void firstActivationInsertsATable();
    void cancelledFirstTableLeavesAnEmptyDesign();
    void twoTablesAreNamedInOrder();
    void tablePropertiesOutsideATable();
    void tablePropertiesKeepTheWidth_data();
    void tablePropertiesKeepTheWidth();
    void typingInACellIsOneUndoStep();
    void typedMarkupIsExportedAsText();
    void paragraphsAreEditedInPlace();
    void mergeAndSplitThroughTheItems();
    void tableItemsFollowTheCaret();
    void saveAndOpenGiveTheSamePage();
    void failedOpenKeepsTheDesign_data();
    void failedOpenKeepsTheDesign();
    void failedSaveIsReported();
    void insertImage();
    void unreadableImageIsReported();
    void damagedImageIsReported();
    void copyAndPasteCells();
    void fillColorAndBold();
    void noWayReturnsNothing();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void unchangedDesignGoesWithoutAQuestion();
    void tableDialogKeepsToTheLimits_data();
    void tableDialogKeepsToTheLimits();
    void largestTablesSaveReopenAndInsert_data();
    void largestTablesSaveReopenAndInsert();

private:
    // A shown designer past its first Insert New Table (rows x columns at 50 %).
    std::unique_ptr<TfrmTableWizard> openWizard(int rows = 3, int columns = 2, const QString &base = QString());
    QTableView *view(TfrmTableWizard *wizard) const;
    QTextEdit *editCell(TfrmTableWizard *wizard, int row, int column) const;
    void trigger(TfrmTableWizard *wizard, const char *name) const;

    // A fresh temporary folder per case. It is removed, with everything written to it, in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records every message the code under test shows and answers questions from the queued
    // answers.
    ScriptedPrompts m_prompts;
    // Keeps m_prompts installed while it lives. It is created in init and reset in cleanup.
    std::unique_ptr<ScopedPrompts> m_scope;
    ScriptedFiles m_files;
    // The command dialogs that were installed before this case, put back in cleanup.
    CommandDialogs *m_previousDialogs = nullptr;
};

void TestTableWizard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompts.clear();
    m_scope = std::make_unique<ScopedPrompts>(&m_prompts);
    m_files = ScriptedFiles();
    // setCommandDialogs returns the dialogs it replaces; they are kept here so cleanup can restore
    // them.
    m_previousDialogs = setCommandDialogs(&m_files);
}

void TestTableWizard::cleanup()
{
    // Watchers whose modal never appeared are deleted so they cannot act in a later case.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    setCommandDialogs(m_previousDialogs);
    m_scope.reset();
    m_dir.reset();
}

// The table dialog is answered before show because the designer asks for its first table when it
// is shown. The waits then ensure the window is exposed, past that dialog (pcMain visible) and
// active, so key clicks reach it. Any timeout returns null, which callers QVERIFY.
std::unique_ptr<TfrmTableWizard> TestTableWizard::openWizard(int rows, int columns, const QString &base)
{
    auto wizard = std::make_unique<TfrmTableWizard>(base);
    answerNewTable(rows, columns, QStringLiteral("50 %"));
    wizard->show();
    if (!QTest::qWaitForWindowExposed(wizard.get()))
        return nullptr;
    if (!QTest::qWaitFor([&] { return wizard->pcMain->isVisible(); }))
        return nullptr;
    wizard->activateWindow();
    if (!QTest::qWaitForWindowActive(wizard.get()))
        return nullptr;
    return wizard;
}

// The first table's view on the design surface.
QTableView *TestTableWizard::view(TfrmTableWizard *wizard) const
{
    return wizard->surface()->tableView(firstTableBlock(wizard->document()));
}

// Opens the cell's editor and returns it when it is a QTextEdit, with focus moved to it so
// QTest::keyClicks types into the cell. Returns null when there is no table or no such editor.
QTextEdit *TestTableWizard::editCell(TfrmTableWizard *wizard, int row, int column) const
{
    QTableView *table = view(wizard);
    if (!table)
        return nullptr;
    const QModelIndex index = table->model()->index(row, column);
    table->setCurrentIndex(index);
    table->edit(index);
    auto *editor = qobject_cast<QTextEdit *>(table->indexWidget(index));
    if (editor)
        editor->setFocus();
    return editor;
}

// Refreshes enabled states first, because they follow the caret and the selection. Fails on a
// missing or disabled item, then triggers it synchronously, so any watcher must already be armed.
void TestTableWizard::trigger(TfrmTableWizard *wizard, const char *name) const
{
    QAction *item = wizard->action(QString::fromLatin1(name));
    QVERIFY2(item, name);
    wizard->UpdateCommandStates();
    QVERIFY2(item->isEnabled(), name);
    item->trigger();
}

// Each row is a paragraph list that must come back unchanged after going into a QTextDocument and
// out again. The rows cover one empty paragraph, plain text, a centred paragraph with a fully
// styled run, an empty line, text with markup characters, and a picture at a path that does not
// exist.
void TestTableWizard::paragraphsThroughAnEditor_data()
{
    QTest::addColumn<QList<Paragraph>>("paragraphs");
    TextStyle loud;
    loud.face = QStringLiteral("Courier New");
    loud.size = 18;
    loud.bold = true;
    loud.italic = true;
    loud.underline = true;
    loud.color = QColor(0x80, 0, 0);
    loud.fill = QColor(0xFF, 0xFF, 0);
    QTest::newRow("empty") << QList<Paragraph>{Paragraph()};
    QTest::newRow("plain") << QList<Paragraph>{Paragraph{ParagraphStyle::Normal, {Inline::run(QStringLiteral("a"))}}};
    QTest::newRow("styles and lines") << QList<Paragraph>{
        Paragraph{ParagraphStyle::Centered,
                  {Inline::run(QStringLiteral("one ")), Inline::run(QStringLiteral("two"), loud)}},
        Paragraph(), Paragraph{ParagraphStyle::Normal, {Inline::run(QStringLiteral("<three> & \"four\""))}}};
    QTest::newRow("picture") << QList<Paragraph>{
        Paragraph{ParagraphStyle::Normal,
                  {Inline::run(QStringLiteral("x")), Inline::picture(QStringLiteral("/nowhere/p.png"), 12, 7)}}};
}

// fill writes the paragraphs into the document and paragraphs reads them back. Equality shows the
// editor keeps every style, empty paragraph and picture size.
void TestTableWizard::paragraphsThroughAnEditor()
{
    QFETCH(QList<Paragraph>, paragraphs);
    QTextDocument document;
    TableDesignText::fill(&document, paragraphs);
    QCOMPARE(TableDesignText::paragraphs(&document), paragraphs);
}

void TestTableWizard::firstActivationInsertsATable()
{
    // The designer is created without a base path and isn't shown yet, so the table dialog has not
    // been asked.
    auto wizard = std::make_unique<TfrmTableWizard>(QString());
    QString caption;
    answerNewTable(3, 2, QStringLiteral("50 %"), &caption);
    QVERIFY(!wizard->pcMain->isVisible());
    wizard->show();
    QTRY_VERIFY(wizard->pcMain->isVisible());
    QCOMPARE(caption, QStringLiteral("Insert New Table"));
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Tessaline Table Designer - Untitled"));
    QCOMPARE(wizard->btnOk->text(), QStringLiteral("Cool"));
    QCOMPARE(wizard->btnCancel->text(), QStringLiteral("No Way!"));
    QCOMPARE(wizard->pcMain->tabText(1), QStringLiteral("Preview"));
    const Table &table = firstTable(wizard->document());
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.columnCount(), 2);
    // The "50 %" choice is stored as -50. Negative best widths are percentages and positive ones
    // are pixels, as tablePropertiesKeepTheWidth shows.
    QCOMPARE(table.properties.bestWidth, -50);
    // Tables are named from tbl0, and each table's view carries its table's name.
    QCOMPARE(table.name, QStringLiteral("tbl0"));
    QCOMPARE(view(wizard.get())->objectName(), QStringLiteral("tbl0"));
    QTRY_VERIFY(view(wizard.get())->isVisible());
    QVERIFY(view(wizard.get())->height() > 20);
    // Block 1 is the paragraph after the table, which gets its own editor on the surface.
    QTRY_VERIFY(wizard->surface()->paragraphEditor(1) && wizard->surface()->paragraphEditor(1)->isVisible());
    QVERIFY(Shots::saveShot(wizard.get(), QStringLiteral("table-designer.png")));
    QCOMPARE(wizard->action(QStringLiteral("miUndo"))->text(), QStringLiteral("Undo Insert Table"));
    QCOMPARE(wizard->action(QStringLiteral("miUndo"))->toolTip(), QStringLiteral("Undo Insert Table"));
    // With nothing to redo, the text is the prefix alone, "Redo " with a trailing space.
    QCOMPARE(wizard->action(QStringLiteral("miRedo"))->text(), QStringLiteral("Redo "));
    QVERIFY(!wizard->action(QStringLiteral("miRedo"))->isEnabled());
    // The caret is in the new table's first cell.
    QVERIFY(wizard->surface()->caret().inCell);
    // Insert Row Below is enabled only because the caret is in a cell.
    QVERIFY(wizard->action(QStringLiteral("miInsertRowBelow"))->isEnabled());
    // Every item has its place in the menus, and the pop-up menu ends with the Table menu.
    QCOMPARE(wizard->mainMenu->actions().size(), 5);
    QCOMPARE(wizard->pmEditor->actions().last()->text(), QStringLiteral("&Table"));
    QCOMPARE(wizard->btnModifyCells->menu()->actions().size(), 8);
}

void TestTableWizard::cancelledFirstTableLeavesAnEmptyDesign()
{
    // Rejecting the first table dialog still shows the designer, with an empty Design.
    auto wizard = std::make_unique<TfrmTableWizard>(QString());
    bool asked = false;
    whenModalShown<TfrmNewTable>([&asked](TfrmNewTable *dialog) {
        asked = true;
        dialog->reject();
    });
    wizard->show();
    QTRY_VERIFY(wizard->pcMain->isVisible());
    QVERIFY(asked);
    QCOMPARE(wizard->document()->design(), Design());
    wizard->btnOk->click();
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    // An empty design exported through Cool is a single CRLF.
    QCOMPARE(wizard->resultText(), QStringLiteral("\r\n"));
}

void TestTableWizard::twoTablesAreNamedInOrder()
{
    // The first table is tbl0, and the next Insert Table must be named tbl1.
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    answerNewTable(2, 2, QStringLiteral("100 %"));
    trigger(wizard.get(), "miInsertTable");
    QStringList names;
    for (const Block &b : wizard->document()->design().blocks)
        if (b.kind == Block::TableBlock)
            names.append(b.table.name);
    QCOMPARE(names, (QStringList{QStringLiteral("tbl0"), QStringLiteral("tbl1")}));
}

void TestTableWizard::tablePropertiesOutsideATable()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    // The paragraph after the table.
    Caret caret;
    // The last block is the paragraph after the table, so the caret lies outside any table.
    caret.block = int(wizard->document()->design().blocks.size()) - 1;
    wizard->surface()->setCaret(caret);
    wizard->UpdateCommandStates();
    QVERIFY(!wizard->action(QStringLiteral("miTableProperties"))->isEnabled());
    QVERIFY(!wizard->action(QStringLiteral("miMergeCells"))->isEnabled());
    // The item is forced on so that its handler runs. The handler reports "Please select a table"
    // instead of opening the dialog.
    wizard->action(QStringLiteral("miTableProperties"))->setEnabled(true);
    wizard->action(QStringLiteral("miTableProperties"))->trigger();
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Please select a table"));
}

// Each row pairs a stored best width with the width the dialog shows. -50 is a list entry, -33 is
// a percent width that is not in the list but still shows as "33 %", and 420 is a pixel width
// shown in the text field.
void TestTableWizard::tablePropertiesKeepTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("percent");
    QTest::newRow("in the list") << -50 << "50 %" << true;
    QTest::newRow("not in the list") << -33 << "33 %" << true;
    QTest::newRow("pixels") << 420 << "420" << false;
}

void TestTableWizard::tablePropertiesKeepTheWidth()
{
    QFETCH(int, width);
    QFETCH(QString, shown);
    QFETCH(bool, percent);
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    const int block = firstTableBlock(wizard->document());
    // The width and colour are changed on a copy of the design and applied as one captioned step.
    // The colour must survive the dialog's OK untouched.
    Design design = wizard->document()->design();
    design.blocks[block].table.properties.bestWidth = width;
    design.blocks[block].table.properties.color = QColor(0x12, 0x34, 0x56);
    wizard->document()->apply(QStringLiteral("Table Properties"), design);
    Caret caret;
    caret.block = block;
    caret.inCell = true;
    wizard->surface()->setCaret(caret);

    QString caption, text;
    bool rowsLocked = false;
    // Records the caption and the width text, checks that the row count is locked at the table's 2
    // rows, and changes only the cell padding.
    whenModalShown<TfrmNewTable>([&](TfrmNewTable *dialog) {
        caption = dialog->windowTitle();
        text = percent ? dialog->cboWidth->currentText() : dialog->txtWidth->text();
        rowsLocked = !dialog->spinRows->isEnabled() && dialog->spinRows->value() == 2;
        QCOMPARE(dialog->optPercent->isChecked(), percent);
        dialog->spinCellPadding->setValue(7);
        dialog->btnOk->click();
    });
    trigger(wizard.get(), "miTableProperties");
    QCOMPARE(caption, QStringLiteral("Table Properties"));
    QCOMPARE(text, shown);
    QVERIFY(rowsLocked);
    const TableProperties &p = firstTable(wizard->document()).properties;
    // After OK the width is exactly the stored value, even when it was not a list entry. The
    // padding is 7 and the colour is kept.
    QCOMPARE(p.bestWidth, width);
    QCOMPARE(p.cellPadding, 7);
    QCOMPARE(p.color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Table Properties"));
}

void TestTableWizard::typingInACellIsOneUndoStep()
{
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    QTextEdit *editor = editCell(wizard.get(), 1, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Hello"));
    QCOMPARE(cellText(wizard->document(), 1, 1), QStringLiteral("Hello"));
    wizard->UpdateCommandStates();
    QCOMPARE(wizard->action(QStringLiteral("miUndo"))->text(), QStringLiteral("Undo Typing"));
    // The undo depth after the first typing. Further typing into the same editor merges into that
    // step instead of adding one.
    const int steps = wizard->document()->undoStack()->count();
    QTest::keyClicks(editor, QStringLiteral(" there"));
    QCOMPARE(wizard->document()->undoStack()->count(), steps);
    // Ctrl+Z reaches the designer's Undo, not the editor's own.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    // Undo takes out "Hello" and " there" together, leaving the cell empty; Redo brings back both.
    QCOMPARE(cellText(wizard->document(), 1, 1), QString());
    QCOMPARE(wizard->action(QStringLiteral("miRedo"))->text(), QStringLiteral("Redo Typing"));
    trigger(wizard.get(), "miRedo");
    QCOMPARE(cellText(wizard->document(), 1, 1), QStringLiteral("Hello there"));
}

void TestTableWizard::typedMarkupIsExportedAsText()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    QTextEdit *editor = editCell(wizard.get(), 0, 0);
    QVERIFY(editor);
    // Angle brackets typed into a cell are text. The export escapes them as &lt;b&gt; rather than
    // writing a bold tag.
    QTest::keyClicks(editor, QStringLiteral("<b>x"));
    wizard->btnOk->click();
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    QVERIFY2(wizard->resultText().contains(QStringLiteral("<td><p>&lt;b&gt;x</p></td>")),
             qPrintable(wizard->resultText()));
    QVERIFY(wizard->resultText().contains(QStringLiteral("width=\"50%\"")));
}

void TestTableWizard::paragraphsAreEditedInPlace()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    // Index of the last block, the paragraph that follows the table.
    const int after = int(wizard->document()->design().blocks.size()) - 1;
    QTextEdit *editor = wizard->surface()->paragraphEditor(after);
    QVERIFY(editor);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("below"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("more"));
    const QList<Block> &blocks = wizard->document()->design().blocks;
    // Return in a paragraph editor splits it into two blocks: "below" stays at `after` and "more"
    // moves to after+1.
    QCOMPARE(blocks.size(), after + 2);
    QCOMPARE(blocks[after].paragraph.plainText(), QStringLiteral("below"));
    QCOMPARE(blocks[after + 1].paragraph.plainText(), QStringLiteral("more"));
    // Insert Table from the second line puts the table after it.
    answerNewTable(1, 1, QStringLiteral("100 %"));
    trigger(wizard.get(), "miInsertTable");
    // With the caret on the second line, the new table lands right after it at after+2, named
    // tbl1.
    QCOMPARE(wizard->document()->design().blocks[after + 2].kind, Block::TableBlock);
    QCOMPARE(wizard->document()->design().blocks[after + 2].table.name, QStringLiteral("tbl1"));
}

void TestTableWizard::mergeAndSplitThroughTheItems()
{
    auto wizard = openWizard(3, 2);
    QVERIFY(wizard);
    QTextEdit *editor = editCell(wizard.get(), 0, 0);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("A"));
    QTableView *table = view(wizard.get());
    table->setFocus();
    // The range covers row 0, columns 0 and 1.
    wizard->surface()->selectRange({0, 0, 0, 1});
    wizard->UpdateCommandStates();
    QVERIFY(wizard->action(QStringLiteral("miMergeCells"))->isEnabled());
    // A snapshot after typing "A" and before the merge, so both the split and the undos can be
    // compared against it.
    const Design before = wizard->document()->design();
    trigger(wizard.get(), "miMergeCells");
    // The merged cell spans 2 columns, both in the model and in the view.
    QCOMPARE(firstTable(wizard->document()).at(0, 0).colSpan, 2);
    QCOMPARE(view(wizard.get())->columnSpan(0, 0), 2);
    QCOMPARE(wizard->action(QStringLiteral("miUndo"))->text(), QStringLiteral("Undo Merge Cells"));
    // The merged cell alone can no longer merge, but it can split.
    wizard->surface()->selectRange({0, 0, 0, 1});
    wizard->UpdateCommandStates();
    QVERIFY(!wizard->action(QStringLiteral("miMergeCells"))->isEnabled());
    QVERIFY(wizard->action(QStringLiteral("miSplitCells"))->isEnabled());
    whenModalShown<TfrmSplitCells>([](TfrmSplitCells *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Split Cells"));
        // Splitting into 1 row and 2 columns undoes the 1x2 merge.
        dialog->spinRows->setValue(1);
        dialog->spinColumns->setValue(2);
        dialog->accept();
    });
    trigger(wizard.get(), "miSplitCells");
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Split Cells"));
    // Split back, the grid is as it was before the merge.
    QCOMPARE(firstTable(wizard->document()), before.blocks[firstTableBlock(wizard->document())].table);
    // The two undos take back the split and then the merge. The typed "A" stays because it came
    // before the snapshot.
    trigger(wizard.get(), "miUndo");
    trigger(wizard.get(), "miUndo");
    QCOMPARE(wizard->document()->design(), before);
}

void TestTableWizard::tableItemsFollowTheCaret()
{
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    Caret caret;
    caret.block = firstTableBlock(wizard->document());
    caret.inCell = true;
    caret.row = 1;
    caret.column = 0;
    // Caret at row 1, column 0 of a 2x2 table.
    wizard->surface()->setCaret(caret);
    trigger(wizard.get(), "miInsertRowAbove");
    // Insert Row Above makes 3 rows and Insert Column Right makes 3 columns. Select Row then spans
    // all 3 columns, and Delete Rows brings the table back to 2 rows.
    QCOMPARE(firstTable(wizard->document()).rowCount(), 3);
    trigger(wizard.get(), "miInsertColRight");
    QCOMPARE(firstTable(wizard->document()).columnCount(), 3);
    trigger(wizard.get(), "miSelectRow");
    QCOMPARE(wizard->surface()->caret().selection->columnCount(), 3);
    trigger(wizard.get(), "miDeleteRows");
    QCOMPARE(firstTable(wizard->document()).rowCount(), 2);
    trigger(wizard.get(), "miAlignBottom");
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Align Cell Contents to Bottom"));
    // The cell is read at the caret's position after the deletion, because that is where Align
    // Bottom applied.
    const Table::Position at{wizard->surface()->caret().row, wizard->surface()->caret().column};
    QCOMPARE(firstTable(wizard->document()).at(at.row, at.column).valign, VAlign::Bottom);
    trigger(wizard.get(), "miSelectTable");
    // Deleting columns while the whole table is selected removes the table from the design.
    trigger(wizard.get(), "miDeleteCols");
    QCOMPARE(wizard->document()->design().tableCount(), 0);
}

void TestTableWizard::saveAndOpenGiveTheSamePage()
{
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    QTextEdit *editor = editCell(wizard.get(), 0, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("kept"));
    const Design saved = wizard->document()->design();
    // The reference export, with picture paths relative to an empty base, that the reopened design
    // must reproduce.
    const QString page = ExportTableDesign(saved, PictureLocations::RelativeToBase, QString());

    // Save on a new design asks for a name.
    m_files.save = m_dir->filePath(QStringLiteral("design"));
    // The name "design" is saved as design.ttd; the extension is added.
    trigger(wizard.get(), "miSave");
    const QString path = m_dir->filePath(QStringLiteral("design.ttd"));
    QCOMPARE(m_files.captions.last(), QStringLiteral("Save"));
    QCOMPARE(m_files.filters.last(), QStringLiteral("Tessaline Table File (*.ttd)|*.ttd"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Tessaline Table Designer - ") + path);

    // New after a save asks nothing. It leaves an empty untitled design with nothing to undo.
    trigger(wizard.get(), "miNew");
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Tessaline Table Designer - Untitled"));
    QCOMPARE(wizard->document()->design().tableCount(), 0);
    QVERIFY(!wizard->document()->undoStack()->canUndo());

    m_files.open = QStringList{path};
    trigger(wizard.get(), "miOpen");
    // A successful open shows no message.
    QVERIFY(m_prompts.messages().isEmpty());
    QCOMPARE(m_files.captions.last(), QStringLiteral("Open"));
    QCOMPARE(wizard->document()->design().blocks, saved.blocks);
    QCOMPARE(ExportTableDesign(wizard->document()->design(), PictureLocations::RelativeToBase, QString()), page);
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Tessaline Table Designer - ") + path);
    // A later table does not reuse a loaded table's name.
    answerNewTable(1, 1, QStringLiteral("100 %"));
    trigger(wizard.get(), "miInsertTable");
    QStringList names;
    for (const Block &b : wizard->document()->design().blocks)
        if (b.kind == Block::TableBlock)
            names.append(b.table.name);
    QCOMPARE(names.size(), 2);
    QVERIFY(names[0] != names[1]);
    // Save now writes to the design's file.
    m_files.save.clear();
    // Save on a design that already has a file must not ask for a name, so the caption count stays
    // the same. The file is then read back and compared with the current blocks.
    const int asked = int(m_files.captions.size());
    trigger(wizard.get(), "miSave");
    QCOMPARE(m_files.captions.size(), asked);
    QCOMPARE(TableDesignFile::parse(readBytes(path)).design->blocks, wizard->document()->design().blocks);
}

// Three damaged inputs, each with its own reason after "\r". The first is bytes of another format.
// The second is the first half of a valid empty-design file. The third is well-formed JSON whose
// only cell spans 4 columns in a 1x1 table.
void TestTableWizard::failedOpenKeepsTheDesign_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("foreign") << QByteArray("GIF89a\x01\x00") << "Error during loading\r(not a table designer file;)";
    const QByteArray good = TableDesignFile::write(Design());
    QTest::newRow("truncated") << good.left(good.size() / 2) << "Error during loading\r(damaged or incomplete file;)";
    QTest::newRow("cell outside its table")
        << QByteArray("{\"format\": \"Tessaline Table Design\", \"version\": 1, \"tableCounter\": 0, \"blocks\": "
                      "[{\"table\": {\"name\": \"t\", \"color\": \"\", \"cellHSpacing\": 1, \"cellVSpacing\": 1, "
                      "\"cellPadding\": 1, \"borderWidth\": 1, \"borderStyle\": \"color\", \"borderColor\": \"\", "
                      "\"borderLightColor\": \"\", \"cellBorderStyle\": \"color\", \"cellBorderColor\": \"\", "
                      "\"cellBorderLightColor\": \"\", \"cellBorderWidth\": 1, \"bestWidth\": 0, \"rows\": 1, "
                      "\"columns\": 1, \"cells\": [{\"row\": 0, \"column\": 0, \"rowSpan\": 1, \"colSpan\": 4, "
                      "\"valign\": \"\", \"fill\": \"\", \"paragraphs\": [{\"style\": \"Normal\", "
                      "\"items\": []}]}]}}]}")
        << "Error during loading\r(table size or cell span out of bounds;)";
}

void TestTableWizard::failedOpenKeepsTheDesign()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    const Design before = wizard->document()->design();
    const int steps = wizard->document()->undoStack()->count();
    const QString path = m_dir->filePath(QStringLiteral("bad.ttd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are written as given, with no encoding applied.
    file.write(bytes);
    file.close();
    m_files.open = QStringList{path};
    trigger(wizard.get(), "miOpen");
    // A failed open shows one Error message and changes nothing: not the design, the undo depth or
    // the Untitled caption.
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
    QCOMPARE(m_prompts.messages().first().text, message);
    QCOMPARE(wizard->document()->design(), before);
    QCOMPARE(wizard->document()->undoStack()->count(), steps);
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Tessaline Table Designer - Untitled"));
}

void TestTableWizard::failedSaveIsReported()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    // A folder cannot be replaced by a file.
    const QString folder = m_dir->filePath(QStringLiteral("taken.ttd"));
    // A folder at the chosen path makes the write fail.
    QVERIFY(QDir().mkpath(folder));
    m_files.save = folder;
    trigger(wizard.get(), "miSaveAs");
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Error during saving"));
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
    // The design keeps no file name after the failed save, so the caption still says Untitled.
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Tessaline Table Designer - Untitled"));
}

void TestTableWizard::insertImage()
{
    // The page path is passed as the designer's base, so the export writes picture sources
    // relative to it.
    const QString page = m_dir->filePath(QStringLiteral("page.html"));
    const QString picture = m_dir->filePath(QStringLiteral("dot.gif"));
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_dir->filePath(QStringLiteral("dot.png"))));
    // Qt writes no GIF: the picture is a PNG under another name, read by its content.
    QVERIFY(QFile::rename(m_dir->filePath(QStringLiteral("dot.png")), picture));
    auto wizard = openWizard(1, 1, page);
    QVERIFY(wizard);
    QVERIFY(editCell(wizard.get(), 0, 0));
    m_files.open = QStringList{picture};
    trigger(wizard.get(), "miInsertImage");
    // The picture filter lists only jpg, jpeg and gif.
    QCOMPARE(m_files.filters.last(), QStringLiteral("Image Files (*.jpg;*.jpeg;*.gif)|*.jpg;*.jpeg;*.gif"));
    const Paragraph &p = firstTable(wizard->document()).at(0, 0).paragraphs.first();
    QCOMPARE(p.items.size(), 1);
    // The inline picture keeps the full path and the size read from the file, 9x5.
    QCOMPARE(p.items.first(), Inline::picture(picture, 9, 5));
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Insert Image"));
    wizard->btnOk->click();
    // Relative to the page base, the export writes src as just the file name, followed by the
    // pixel size.
    QVERIFY2(wizard->resultText().contains(QStringLiteral("<img src=\"dot.gif\" width=\"9\" height=\"5\">")),
             qPrintable(wizard->resultText()));
}

void TestTableWizard::unreadableImageIsReported()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    const QString bad = m_dir->filePath(QStringLiteral("broken.jpg"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Text bytes under a .jpg name can't be read as a picture.
    file.write("not a picture");
    file.close();
    const Design before = wizard->document()->design();
    m_files.open = QStringList{bad};
    trigger(wizard.get(), "miInsertImage");
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Image loading error"));
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
    // The refused picture leaves the design as it was.
    QCOMPARE(wizard->document()->design(), before);
}

// A damaged picture (a PNG text chunk claiming 1.5 GB) is refused before any decoder reads
// it; the message says why under the usual words.
void TestTableWizard::damagedImageIsReported()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    const QString bad = m_dir->filePath(QStringLiteral("damaged.jpg"));
    // The damaged picture comes from the test data folder named by TESSALINE_TEST_DATA.
    QVERIFY(QFile::copy(qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/pictures/text-chunk-claims-1.5gb.png"),
                        bad));
    const Design before = wizard->document()->design();
    m_files.open = QStringList{bad};
    trigger(wizard.get(), "miInsertImage");
    QCOMPARE(m_prompts.messages().size(), 1);
    const QString text = m_prompts.messages().first().text;
    // The main text, a blank line, then the reason.
    QVERIFY2(text.startsWith(QStringLiteral("Image loading error\n\nThe picture is damaged or too large: ")),
             qPrintable(text));
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
    QCOMPARE(wizard->document()->design(), before);
}

void TestTableWizard::copyAndPasteCells()
{
    auto wizard = openWizard(1, 2);
    QVERIFY(wizard);
    QTextEdit *editor = editCell(wizard.get(), 0, 0);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("copied"));
    editor->selectAll();
    // Copying selected editor text puts plain text, HTML and the designer's own fragment format on
    // the clipboard.
    trigger(wizard.get(), "miCopy");
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("copied"));
    QVERIFY(data->html().contains(QStringLiteral("copied")));
    QVERIFY(data->hasFormat(QString::fromLatin1(TableDesignFile::FragmentMimeType)));

    QTextEdit *second = editCell(wizard.get(), 0, 1);
    QVERIFY(second);
    // The paste uses the designer fragment and puts "copied" into the empty cell (0,1).
    trigger(wizard.get(), "miPaste");
    QCOMPARE(cellText(wizard->document(), 0, 1), QStringLiteral("copied"));
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Paste"));

    // Paste Special offers our own form and plain text.
    QStringList offered;
    whenModalShown<TfrmPasteSpecial>([&offered](TfrmPasteSpecial *dialog) {
        for (int n = 0; n < dialog->lstForms->count(); ++n)
            offered.append(dialog->lstForms->item(n)->text());
        // Row 1 is Unformatted Text.
        dialog->lstForms->setCurrentRow(1);
        dialog->accept();
    });
    trigger(wizard.get(), "miPasteSpecial");
    QCOMPARE(offered, (QStringList{QStringLiteral("Table Designer Text"), QStringLiteral("Unformatted Text")}));
    // The dialog took the focus and the cell's editor closed: the text joins the cell's own
    // as paragraphs of their own.
    QCOMPARE(cellText(wizard->document(), 0, 1), QStringLiteral("copied\ncopied"));

    // Plain text from elsewhere comes in as lines.
    QApplication::clipboard()->setText(QStringLiteral("x\ny"));
    trigger(wizard.get(), "miPaste");
    // Outside text splits at each line break into paragraphs that follow the cell's existing ones.
    QCOMPARE(cellText(wizard->document(), 0, 1), QStringLiteral("copied\ncopied\nx\ny"));

    // Cut on selected cells takes their text to the clipboard.
    view(wizard.get())->setFocus();
    wizard->surface()->selectRange({0, 0, 0, 1});
    trigger(wizard.get(), "miCut");
    // Cut takes the text of both selected cells, (0,0) first, joined by line breaks, and empties
    // both cells.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("copied\ncopied\ncopied\nx\ny"));
    QCOMPARE(cellText(wizard->document(), 0, 0), QString());
    QCOMPARE(cellText(wizard->document(), 0, 1), QString());
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Cut"));
}

void TestTableWizard::fillColorAndBold()
{
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    QTextEdit *editor = editCell(wizard.get(), 0, 0);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("word"));
    view(wizard.get())->setFocus();
    // The range covers column 0 of rows 0 and 1, as the fill checks show.
    wizard->surface()->selectRange({0, 0, 1, 0});
    // The colour pickColor will return when Fill Color asks.
    m_files.color = QColor(0x00, 0x80, 0x00);
    trigger(wizard.get(), "miFillColor");
    QCOMPARE(firstTable(wizard->document()).at(0, 0).fill, QColor(0x00, 0x80, 0x00));
    QCOMPARE(firstTable(wizard->document()).at(1, 0).fill, QColor(0x00, 0x80, 0x00));
    // Cell (0,1) is outside the range, so it keeps the default colour.
    QCOMPARE(firstTable(wizard->document()).at(0, 1).fill, QColor());
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Fill Color"));
    trigger(wizard.get(), "miBold");
    QVERIFY(firstTable(wizard->document()).at(0, 0).paragraphs.first().items.first().style.bold);
    QCOMPARE(wizard->document()->undoCaption(), QStringLiteral("Undo Bold"));
    // Bold shows as checked once the selection is on a bold cell.
    wizard->surface()->selectRange({0, 0, 0, 0});
    wizard->UpdateCommandStates();
    QVERIFY(wizard->action(QStringLiteral("miBold"))->isChecked());
    wizard->btnOk->click();
    // The fill exports as a bgcolor in hex and the bold run as <b>.
    QVERIFY2(wizard->resultText().contains(QStringLiteral("<td bgcolor=\"#008000\"><p><b>word</b></p></td>")),
             qPrintable(wizard->resultText()));
}

void TestTableWizard::noWayReturnsNothing()
{
    auto wizard = openWizard(1, 1);
    QVERIFY(wizard);
    wizard->btnCancel->click();
    QCOMPARE(wizard->result(), int(QDialog::Rejected));
    // No Way returns nothing at all, not even the line break that an empty accepted design gives.
    QVERIFY(wizard->resultText().isEmpty());
}

// Five ways to leave or replace the design, each crossed with the three answers, make 15 rows.
// `saved` means the design file was written.
void TestTableWizard::unsavedChangesAreAskedAbout_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // What the designer does after the question: the design goes, or it stays as it is.
    QTest::addColumn<bool>("goes");
    QTest::addColumn<bool>("saved");
    for (const char *how : {"escape", "no way", "exit", "open", "new"}) {
        QTest::addRow("%s, save", how) << QString::fromLatin1(how) << int(PromptAnswer::Yes) << true << true;
        QTest::addRow("%s, discard", how) << QString::fromLatin1(how) << int(PromptAnswer::No) << true << false;
        QTest::addRow("%s, cancel", how) << QString::fromLatin1(how) << int(PromptAnswer::Cancel) << false << false;
    }
}

void TestTableWizard::unsavedChangesAreAskedAbout()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, goes);
    QFETCH(bool, saved);
    // Another design to open.
    Design other;
    // A second design with a 1x3 table, written to a file for the "open" rows.
    insertTable(other, 0, Table::grid(1, 3));
    const QString otherPath = m_dir->filePath(QStringLiteral("other.ttd"));
    {
        QFile file(otherPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TableDesignFile::write(other));
    }
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    // A design just past its first table counts as unchanged; one inserted row makes it changed.
    QVERIFY(!wizard->hasUnsavedChanges());
    trigger(wizard.get(), "miInsertRowBelow");
    QVERIFY(wizard->hasUnsavedChanges());
    const Design changed = wizard->document()->design();
    const QString path = m_dir->filePath(QStringLiteral("kept.ttd"));
    m_files.save = path;
    m_files.open = QStringList{otherPath};
    // The single answer to the unsaved-changes question.
    m_prompts.queueAnswer(PromptAnswer(answer));

    if (how == QLatin1String("escape"))
        QTest::keyClick(wizard.get(), Qt::Key_Escape);
    else if (how == QLatin1String("no way"))
        wizard->btnCancel->click();
    else if (how == QLatin1String("exit"))
        wizard->action(QStringLiteral("miExit"))->trigger();
    else if (how == QLatin1String("open"))
        trigger(wizard.get(), "miOpen");
    else
        trigger(wizard.get(), "miNew");

    QCOMPARE(m_prompts.messages().size(), 1);
    const MessageRequest &question = m_prompts.messages().first();
    QCOMPARE(question.text, QStringLiteral("The current file has changed.\n\nDo you want to save the changes?"));
    QCOMPARE(question.buttons, PromptButtons::YesNoCancel);
    // Save went through the designer's own Save, which asked for a name.
    QCOMPARE(QFileInfo::exists(path), saved);
    if (saved) {
        // The first dialog asked for was Save, and the written file holds the changed design.
        QCOMPARE(m_files.captions.first(), QStringLiteral("Save"));
        QCOMPARE(TableDesignFile::parse(readBytes(path)).design->blocks, changed.blocks);
    }
    // Escape, No Way and Exit close the designer. They hide it and set the result to Rejected
    // unless the answer was Cancel, and the changed design remains in the document either way.
    const bool closing =
        how == QLatin1String("escape") || how == QLatin1String("no way") || how == QLatin1String("exit");
    if (closing) {
        QCOMPARE(wizard->isVisible(), !goes);
        if (goes)
            QCOMPARE(wizard->result(), int(QDialog::Rejected));
        QCOMPARE(wizard->document()->design(), changed);
        return;
    }
    // Open and New keep the window open. Cancel leaves the changed design unsaved; otherwise Open
    // loads the other design and New empties it, both counting as unchanged.
    QVERIFY(wizard->isVisible());
    if (!goes) {
        QCOMPARE(wizard->document()->design(), changed);
        QVERIFY(wizard->hasUnsavedChanges());
    } else if (how == QLatin1String("open")) {
        QCOMPARE(wizard->document()->design().blocks, other.blocks);
        QVERIFY(!wizard->hasUnsavedChanges());
    } else {
        QCOMPARE(wizard->document()->design().tableCount(), 0);
        QVERIFY(!wizard->hasUnsavedChanges());
    }
}

void TestTableWizard::unchangedDesignGoesWithoutAQuestion()
{
    auto wizard = openWizard(2, 2);
    QVERIFY(wizard);
    // Saved: Escape closes at once.
    trigger(wizard.get(), "miInsertRowBelow");
    m_files.save = m_dir->filePath(QStringLiteral("saved.ttd"));
    trigger(wizard.get(), "miSave");
    QVERIFY(!wizard->hasUnsavedChanges());
    // An undone change is no change.
    trigger(wizard.get(), "miInsertRowBelow");
    trigger(wizard.get(), "miUndo");
    QVERIFY(!wizard->hasUnsavedChanges());
    // With nothing changed, Escape closes the designer as Rejected without asking.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    QVERIFY(m_prompts.messages().isEmpty());
    QVERIFY(!wizard->isVisible());
    QCOMPARE(wizard->result(), int(QDialog::Rejected));
}

// The limits the rows check: 1000 rows or columns at most, 10000 cells in all, 100 percent and
// 100000 pixels. For example, 101 x 100 = 10100 cells is refused, while 10 x 1000 = 10000 is
// accepted.
void TestTableWizard::tableDialogKeepsToTheLimits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("most cells") << 100 << 100 << false << "100 %" << QString();
    QTest::newRow("most columns") << 10 << 1000 << false << "50 %" << QString();
    QTest::newRow("most rows") << 1000 << 10 << true << "100000" << QString();
    QTest::newRow("one row too many") << 101 << 100 << false << "50 %"
                                      << "A table can have at most 10000 cells (rows times columns).";
    QTest::newRow("wider than the page") << 2 << 2 << false << "101 %"
                                         << "Width must be at most 100 percent.";
    QTest::newRow("too many pixels") << 2 << 2 << true << "100001"
                                     << "Width must be at most 100000 pixels.";
    QTest::newRow("not a number") << 2 << 2 << true << "12a"
                                  << "Width must be a valid number.";
}

void TestTableWizard::tableDialogKeepsToTheLimits()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, pixels);
    QFETCH(QString, width);
    QFETCH(QString, refusal);
    TfrmNewTable dialog;
    // The spin boxes cap each side at 1000, so the cell count is the only limit the dialog has to
    // check after OK.
    QCOMPARE(dialog.spinRows->maximum(), 1000);
    QCOMPARE(dialog.spinCols->maximum(), 1000);
    dialog.show();
    dialog.spinRows->setValue(rows);
    dialog.spinCols->setValue(columns);
    (pixels ? dialog.optPixels : dialog.optPercent)->setChecked(true);
    if (pixels)
        dialog.txtWidth->setText(width);
    else
        dialog.cboWidth->setEditText(width);
    dialog.btnOk->click();
    if (refusal.isEmpty()) {
        QVERIFY(m_prompts.messages().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // What the dialog accepts, the designer makes.
        QCOMPARE(Table::grid(dialog.rows(), dialog.columns()).rowCount(), rows);
        return;
    }
    // A refused OK keeps the dialog open and shows exactly one message.
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, refusal);
}

// Both rows hit the 10000-cell limit: 1000 x 10 and 10 x 1000.
void TestTableWizard::largestTablesSaveReopenAndInsert_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("most rows") << 1000 << 10;
    QTest::newRow("most columns") << 10 << 1000;
}

void TestTableWizard::largestTablesSaveReopenAndInsert()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    auto wizard = openWizard(rows, columns);
    QVERIFY(wizard);
    QCOMPARE(firstTable(wizard->document()).rowCount(), rows);
    QCOMPARE(firstTable(wizard->document()).columnCount(), columns);
    const QString path = m_dir->filePath(QStringLiteral("large.ttd"));
    m_files.save = path;
    trigger(wizard.get(), "miSave");
    QVERIFY(m_prompts.messages().isEmpty());

    // A second designer whose first table dialog is rejected, so it opens the file into an empty
    // design.
    TfrmTableWizard reopened{QString()};
    whenModalShown<TfrmNewTable>([](TfrmNewTable *dialog) { dialog->reject(); });
    reopened.show();
    QTRY_VERIFY(reopened.pcMain->isVisible());
    m_files.open = QStringList{path};
    reopened.action(QStringLiteral("miOpen"))->trigger();
    // On failure, the first message text is printed to say why the open failed.
    QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
    QCOMPARE(reopened.document()->design(), wizard->document()->design());
    reopened.btnOk->click();
    const QString html = reopened.resultText();
    // The export has one <tr> per row and one attribute-free <td> per cell: 10000 cells in both
    // rows.
    QCOMPARE(html.count(QStringLiteral("<tr>")), rows);
    QCOMPARE(html.count(QStringLiteral("<td>")), rows * columns);
}

TESSALINE_TEST_MAIN(TestTableWizard, QApplication)
#include "tst_tablewizard.moc"
