// The visual editor's table edits, positions and display aids on a real page: each table
// edit at chosen cells of a table with spanning cells gives the expected markup and is one
// step of the page's undo history, the states pushed with the selection, make-absolute and
// back, and display aids that never reach the source, the modified flag or the undo history.

#include "TestSupport.h"
#include "WebProbes.h"
#include "design/WebVisualEditor.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace WebProbes;
using Edit = VisualEditor::TableEdit;
using Aid = VisualEditor::DisplayAid;

// Registers TableEdit as a metatype so that QTest::addColumn<Edit> and QFETCH can carry it in
// tableEdits' data table.
Q_DECLARE_METATYPE(VisualEditor::TableEdit)

namespace
{
// a | b b
// c | d | e
// c | f | g
const QString Table = QStringLiteral("<table id=\"t\" border=\"1\"><tbody>"
                                     "<tr><td>a</td><td colspan=\"2\">b</td></tr>"
                                     "<tr><td rowspan=\"2\">c</td><td>d</td><td>e</td></tr>"
                                     "<tr><td>f</td><td>g</td></tr>"
                                     "</tbody></table>");
// The paragraph with id p gives pushedStates a place for a caret outside any table. tableEdits
// builds its expected page by replacing Table inside Page as plain text, so Table must appear in
// Page exactly as written.
const QString Page = QStringLiteral("<html><head><title>t</title></head><body><p id=\"p\">before</p>") + Table +
                     QStringLiteral("</body></html>");

// Cuts from the first "<table" through the end of the first "</table>", which is 8 characters
// long. For example, with "<table" at 80 and "</table>" at 300, the result is mid(80, 228), ending
// at 308. It gives an empty string when either tag is missing.
QString tableOf(const QString &source)
{
    const qsizetype start = source.indexOf(QLatin1String("<table"));
    const qsizetype end = source.indexOf(QLatin1String("</table>"));
    return start < 0 || end < 0 ? QString() : source.mid(start, end + 8 - start);
}

// Puts the selection from the start of one cell's text to the end of another's (the same
// cell: a caret at its start). Cells are found by their text.
QString selectCells(const QString &from, const QString &to)
{
    // The cell helper takes the first td whose whole textContent equals the given text, so every
    // cell text here (a to g) must be unique. The range starts at offset 0 of the first cell's
    // text node and ends at the full length of the second's. The script returns true so that
    // select sees a bool result.
    return QStringLiteral(
               "(function(){const cell=t=>[...document.querySelectorAll('td')].find(c=>c.textContent===t);"
               "const a=cell('%1'), b=cell('%2'); const r=document.createRange(); r.setStart(a.firstChild, 0);"
               "if (a===b) r.collapse(true); else r.setEnd(b.firstChild, b.firstChild.length);"
               "getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()")
        .arg(from, to);
}
} // namespace

// Each test builds its own WebVisualEditor through openPage, and cleanup destroys it, so no page
// state carries from one test or data row to the next.
class TestVisualTables : public QObject
{
    Q_OBJECT

private:
    // The folder passed to loadInEditor as the page's site path. initTestCase checks that it was
    // created.
    QTemporaryDir m_site;
    // Replaced on each openPage and reset in cleanup.
    std::unique_ptr<WebVisualEditor> m_editor;

    bool openPage(const QString &html)
    {
        // make_unique replaces any editor left from an earlier call in the same test.
        m_editor = std::make_unique<WebVisualEditor>();
        // The view is shown at a fixed size, so the page is laid out and its elements have the
        // on-screen boxes that makeAbsoluteTwiceRestores measures.
        m_editor->view()->resize(700, 500);
        m_editor->view()->show();
        // The browser's undo and redo act on the page that has the focus.
        m_editor->view()->activateWindow();
        m_editor->view()->setFocus();
        // The result is loadInEditor's result, with m_site as the page's folder. A failed load
        // makes every QVERIFY(openPage(...)) fail.
        return loadInEditor(m_editor.get(), html, m_site.path());
    }
    // The current source's table markup. It is empty when the source holds no table.
    QString table() const { return tableOf(editorSource(m_editor.get())); }
    // Waits until the pushed selection is inside the given element's tag.
    bool select(const QString &script, const QString &tag)
    {
        // Fails at once if the script does not evaluate to true. Otherwise it waits up to 10 s for
        // the editor's selectedTagName to report the tag, and returns false when that time runs
        // out.
        if (!evaluateInEditor(m_editor.get(), script).toBool())
            return false;
        return QTest::qWaitFor([&] { return m_editor->selectedTagName() == tag; }, 10000);
    }

private slots:
    void initTestCase() { QVERIFY(m_site.isValid()); }
    // Destroying the editor here means each data row of tableEdits and pushedStates starts on a
    // freshly loaded page.
    void cleanup() { m_editor.reset(); }

    // Each row gives the edit, the texts of the cells where the selection starts and ends, and the
    // markup expected between the tbody tags afterwards. top is the first row, unchanged.
    void tableEdits_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("rows");
        const QString top = QStringLiteral("<tr><td>a</td><td colspan=\"2\">b</td></tr>");
        // The caret is in d, which is in row 2, where c begins. The new row goes above it with all
        // three columns, and c moves down with its rowspan of 2 intact.
        QTest::newRow("row above d") << Edit::InsertRow << "d"
                                     << "d"
                                     << top + "<tr><td></td><td></td><td></td></tr>"
                                              "<tr><td rowspan=\"2\">c</td><td>d</td><td>e</td></tr>"
                                              "<tr><td>f</td><td>g</td></tr>";
        // f is in row 3, inside the rows that c spans. The new row lands within c's span, so c's
        // rowspan grows from 2 to 3 and the new row gets only two cells, for columns 2 and 3.
        QTest::newRow("row above f grows c") << Edit::InsertRow << "f"
                                             << "f"
                                             << top + "<tr><td rowspan=\"3\">c</td><td>d</td><td>e</td></tr>"
                                                      "<tr><td></td><td></td></tr>"
                                                      "<tr><td>f</td><td>g</td></tr>";
        // e is in column 3, and b covers columns 2 and 3, so b's colspan grows from 2 to 3. An
        // empty cell is added before e, and another before g, which also sits in column 3.
        QTest::newRow("column left of e grows b")
            << Edit::InsertColumn << "e"
            << "e"
            << QStringLiteral("<tr><td>a</td><td colspan=\"3\">b</td></tr>"
                              "<tr><td rowspan=\"2\">c</td><td>d</td><td></td><td>e</td></tr>"
                              "<tr><td>f</td><td></td><td>g</td></tr>");
        // b covers columns 2 and 3, so both are deleted. d, e, f and g go with them, and the third
        // row is left as an empty <tr></tr>.
        QTest::newRow("columns under b") << Edit::DeleteColumns << "b"
                                         << "b"
                                         << QStringLiteral(
                                                "<tr><td>a</td></tr><tr><td rowspan=\"2\">c</td></tr><tr></tr>");
        // c spans rows 2 and 3, so both rows go and only the first row remains.
        QTest::newRow("rows of c") << Edit::DeleteRows << "c"
                                   << "c" << top;
        // c starts in the deleted row 2. It moves into row 3 as a plain cell ahead of f, and its
        // rowspan is dropped.
        QTest::newRow("row of d moves c down") << Edit::DeleteRows << "d"
                                               << "d" << top + "<tr><td>c</td><td>f</td><td>g</td></tr>";
        // d to g covers a 2 by 2 block. The merged cell joins the texts in document order (d, e,
        // f, g) and takes colspan 2 and rowspan 2, which leaves row 3 empty.
        QTest::newRow("merge d to g")
            << Edit::MergeCells << "d"
            << "g"
            << top + "<tr><td rowspan=\"2\">c</td><td colspan=\"2\" rowspan=\"2\">defg</td></tr>"
                     "<tr></tr>";
        // b's colspan of 2 becomes b plus one empty cell in the same row.
        QTest::newRow("split b") << Edit::SplitCell << "b"
                                 << "b"
                                 << QStringLiteral("<tr><td>a</td><td>b</td><td></td></tr>"
                                                   "<tr><td rowspan=\"2\">c</td><td>d</td><td>e</td></tr>"
                                                   "<tr><td>f</td><td>g</td></tr>");
        // c's rowspan of 2 becomes c in row 2 plus an empty cell at the start of row 3, before f.
        QTest::newRow("split c") << Edit::SplitCell << "c"
                                 << "c"
                                 << top + "<tr><td>c</td><td>d</td><td>e</td></tr>"
                                          "<tr><td></td><td>f</td><td>g</td></tr>";
    }
    void tableEdits()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, rows);
        QVERIFY(openPage(Page));
        // The reported tag depends on the selection. A caret in a cell reports td, while a range
        // across cells reports an ancestor (pushedStates expects tbody for d to g). Each attempt
        // runs the script again and can wait up to 10 s.
        QVERIFY(select(selectCells(from, to), QStringLiteral("td")) ||
                select(selectCells(from, to), QStringLiteral("tr")) ||
                select(selectCells(from, to), QStringLiteral("tbody")));
        m_editor->editTable(edit);
        // The modified flag turning on shows that the edit has been applied to the page.
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->isModified(), 10000);
        const QString expected =
            QStringLiteral("<table id=\"t\" border=\"1\"><tbody>") + rows + QStringLiteral("</tbody></table>");
        // The rest of the page stays as it was.
        const QString edited = QString(Page).replace(Table, expected);
        QCOMPARE(editorSource(m_editor.get()), edited);
        // One step of the page's undo history: undo gives the page as it was, redo the edit.
        m_editor->editAction(QStringLiteral("undo"));
        QTRY_COMPARE_WITH_TIMEOUT(editorSource(m_editor.get()), Page, 10000);
        m_editor->editAction(QStringLiteral("redo"));
        QTRY_COMPARE_WITH_TIMEOUT(editorSource(m_editor.get()), edited, 10000);
        // This second undo checks that the step redo put back is again removed in full by a single
        // undo.
        m_editor->editAction(QStringLiteral("undo"));
        QTRY_COMPARE_WITH_TIMEOUT(editorSource(m_editor.get()), Page, 10000);
    }

    // Table edits take their place among the browser's own steps, typing included.
    void tableEditsUndoInTurnWithTyping()
    {
        QVERIFY(openPage(Page));
        QVERIFY(select(selectCells("d", "d"), QStringLiteral("td")));
        // The caret sits at the start of d's text, so the typed "1" makes the cell read "1d".
        m_editor->execCommand(QStringLiteral("insertText"), QStringLiteral("1"));
        const QString typed = QString(Table).replace(QStringLiteral(">d<"), QStringLiteral(">1d<"));
        QTRY_COMPARE_WITH_TIMEOUT(table(), typed, 10000);
        m_editor->editTable(Edit::InsertRow);
        // The caret is still in the "1d" cell in row 2, so the new three-cell row goes before c's
        // row, the one starting "<tr><td rowspan".
        const QString withRow = QString(typed).replace(QStringLiteral("<tr><td rowspan"),
                                                       QStringLiteral("<tr><td></td><td></td><td></td></tr><tr><td rowspan"));
        QTRY_COMPARE_WITH_TIMEOUT(table(), withRow, 10000);
        // The selection moves to g before the second typing, so "2" is inserted before g's text.
        QVERIFY(select(selectCells("g", "g"), QStringLiteral("td")));
        m_editor->execCommand(QStringLiteral("insertText"), QStringLiteral("2"));
        const QString typedAgain = QString(withRow).replace(QStringLiteral(">g<"), QStringLiteral(">2g<"));
        QTRY_COMPARE_WITH_TIMEOUT(table(), typedAgain, 10000);

        // The states run from newest to oldest. The undo loop steps from index 1 to 3, one undo
        // for each action, so the table edit must be its own step between the two typings. The
        // redo loop walks back from index 2 to 0.
        const QStringList steps{typedAgain, withRow, typed, Table};
        for (qsizetype i = 1; i < steps.size(); ++i) {
            m_editor->editAction(QStringLiteral("undo"));
            QTRY_COMPARE_WITH_TIMEOUT(table(), steps.at(i), 10000);
        }
        for (qsizetype i = steps.size() - 2; i >= 0; --i) {
            m_editor->editAction(QStringLiteral("redo"));
            QTRY_COMPARE_WITH_TIMEOUT(table(), steps.at(i), 10000);
        }
    }

    // Each row gives a script that sets the selection, the tag the push should report, and whether
    // the row and column commands, mergeCells and splitCell should be enabled.
    void pushedStates_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("inTable");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("split");
        // Places a caret at offset 1 of the paragraph's text. The ", true" makes the script
        // evaluate to true, as select requires.
        QTest::newRow("outside a table")
            << QStringLiteral("getSelection().collapse(document.getElementById('p').firstChild, 1), true") << "p"
            << false << false << false;
        QTest::newRow("in a single cell") << selectCells("a", "a") << "td" << true << false << false;
        // b spans two columns, so it can be split. A single cell has nothing to merge with.
        QTest::newRow("in a spanning cell") << selectCells("b", "b") << "td" << true << false << true;
        // d to g is a 2 by 2 rectangle, so merging is enabled. The range spans rows, so the
        // reported tag is tbody.
        QTest::newRow("over a rectangle") << selectCells("d", "g") << "tbody" << true << true << false;
        // The cells from b to d do not form a rectangle, so merging stays disabled even though the
        // selection is inside the table.
        QTest::newRow("over an L-shape") << selectCells("b", "d") << "tbody" << true << false << false;
    }
    void pushedStates()
    {
        QFETCH(QString, script);
        QFETCH(QString, tag);
        QFETCH(bool, inTable);
        QFETCH(bool, merge);
        QFETCH(bool, split);
        QVERIFY(openPage(Page));
        QVERIFY(select(script, tag));
        // The push that reported the tag carried the states too.
        for (const char *name : {"insertColumn", "insertRow", "deleteColumns", "deleteRows"})
            QCOMPARE(m_editor->commandEnabled(QLatin1String(name)), inTable);
        QCOMPARE(m_editor->commandEnabled(QStringLiteral("mergeCells")), merge);
        QCOMPARE(m_editor->commandEnabled(QStringLiteral("splitCell")), split);
    }

    void makeAbsoluteTwiceRestores()
    {
        const QString html = QStringLiteral("<html><body><p>x</p><div id=\"d\" style=\"color: red\">text</div>"
                                            "</body></html>");
        QVERIFY(openPage(html));
        // A caret inside the div's text makes div the selected element, which the toggle then acts
        // on.
        QVERIFY(select(QStringLiteral("getSelection().collapse(document.getElementById('d').firstChild, 1), true"),
                       QStringLiteral("div")));
        // The div's viewport position is kept as a "left,top" string, compared after the toggle.
        const QString before =
            evaluateInEditor(
                m_editor.get(),
                QStringLiteral("(r => r.left + ',' + r.top)(document.getElementById('d').getBoundingClientRect())"))
                .toString();
        m_editor->toggleAbsolutePosition();
        // Waits up to 10 s for the first toggle to show up in the source.
        QTRY_VERIFY_WITH_TIMEOUT(editorSource(m_editor.get()).contains(QLatin1String("position: absolute")), 10000);
        // It stays where it stood (its width now fits its text).
        QCOMPARE(
            evaluateInEditor(
                m_editor.get(),
                QStringLiteral("(r => r.left + ',' + r.top)(document.getElementById('d').getBoundingClientRect())"))
                .toString(),
            before);
        // Also waits until the editor's selected element reports the new position. The null check
        // comes first because selectedElement may return none.
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->selectedElement() &&
                                     m_editor->selectedElement()->styleProperty(QStringLiteral("position")) ==
                                         QLatin1String("absolute"),
                                 10000);
        m_editor->toggleAbsolutePosition();
        // The source must equal the original html exactly, so the second toggle leaves the style
        // as just "color: red", with nothing left over from the absolute position.
        QTRY_COMPARE_WITH_TIMEOUT(editorSource(m_editor.get()), html, 10000);
    }

    void displayAidsStayOutOfTheSource()
    {
        // The page has two br tags (one followed by a newline), a named anchor, a table with
        // border 0 and a doctype, all of which must come back byte for byte.
        const QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
                                            "<p>one<br>two<br>\nthree</p><a name=\"top\"></a>"
                                            "<table border=\"0\"><tbody><tr><td>x</td></tr></tbody></table>\n"
                                            "<div>d</div></body></html>\n");
        QVERIFY(openPage(html));
        for (Aid aid : {Aid::Borders, Aid::Details, Aid::LineBreaks})
            m_editor->setDisplayAid(aid, true);
        // The line-break aid adds one tessaline-br element per br, two here. The test waits up to
        // 10 s for them.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluateInEditor(m_editor.get(), QStringLiteral("document.querySelectorAll('tessaline-br').length"))
                .toInt(),
            2, 10000);
        // With these three aids on, the document carries three adopted style sheets. Turning
        // Details off below leaves two.
        QCOMPARE(evaluateInEditor(m_editor.get(), QStringLiteral("document.adoptedStyleSheets.length")).toInt(), 3);
        // The outline shows on the borderless cell.
        QCOMPARE(evaluateInEditor(m_editor.get(),
                                  QStringLiteral("getComputedStyle(document.querySelector('td')).outlineStyle"))
                     .toString(),
                 QStringLiteral("dotted"));
        // None of the added markers or sheets show in the source, turn on the modified flag, or
        // enable the page's undo command.
        QCOMPARE(editorSource(m_editor.get()), html);
        QVERIFY(!m_editor->isModified());
        QVERIFY(!evaluateInEditor(m_editor.get(), QStringLiteral("document.queryCommandEnabled('undo')")).toBool());

        // Details off leaves the line-break markers; markers off removes them.
        m_editor->setDisplayAid(Aid::Details, false);
        // Turning Details off does not remove the line-break markers, which belong to the
        // LineBreaks aid.
        QCOMPARE(evaluateInEditor(m_editor.get(), QStringLiteral("document.querySelectorAll('tessaline-br').length"))
                     .toInt(),
                 2);
        QCOMPARE(evaluateInEditor(m_editor.get(), QStringLiteral("document.adoptedStyleSheets.length")).toInt(), 2);
        m_editor->setDisplayAid(Aid::LineBreaks, false);
        // Turning LineBreaks off removes every marker.
        QCOMPARE(evaluateInEditor(m_editor.get(), QStringLiteral("document.querySelectorAll('tessaline-br').length"))
                     .toInt(),
                 0);
        // Source and modified flag are checked again after the aids are removed, since removing
        // them also changes the page.
        QCOMPARE(editorSource(m_editor.get()), html);
        QVERIFY(!m_editor->isModified());
    }
};

// QApplication is used because the test shows the editor's view as a widget.
TESSALINE_TEST_MAIN(TestVisualTables, QApplication)
#include "tst_visualtables.moc"
