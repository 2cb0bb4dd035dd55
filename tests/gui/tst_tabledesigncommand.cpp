// Insert > Table Designer in the main window: a designed table with merged cells, text and a
// picture beside the saved page goes into the page in lower case as one undo step; "No Way!"
// inserts nothing; an untitled page is saved first, after asking.

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "authoring/NewTableForm.h"
#include "shell/CommandDialogs.h"
#include "sitetools/TableDesignUndo.h"
#include "sitetools/TableDesignViews.h"
#include "sitetools/TableWizardForm.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>

using namespace TableDesigns;

namespace
{

// Stands in for the process-wide command dialogs and replays scripted answers. Open-file requests
// get the `open` list back unchanged. Save-name requests get `save` back, and each one is counted
// in saveAsked so a case can tell whether the save dialog was reached at all.
class ScriptedFiles : public CommandDialogs
{
public:
    QStringList open;
    QString save;
    // Counts calls to chooseSaveName. It goes back to zero when init assigns a fresh
    // ScriptedFiles.
    int saveAsked = 0;
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        return open;
    }
    SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &, const QString &) override
    {
        ++saveAsked;
        // An empty `save` comes back as the chosen name. The "yes, save cancelled" row relies on
        // this to leave the page untitled and the designer unopened.
        return {save, QString()};
    }
};

// Acts on a modal window of the given class once it is the active modal one and ready; other
// modal windows (the designer while its table dialog is up) are waited out.
template <class Form> void whenModalReady(std::function<bool(Form *)> ready, std::function<void(Form *)> act)
{
    // The timer is parented to qApp so it outlives the test function's frame. Cleanup can then
    // find it by its object name and delete watchers whose modal never appeared.
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("modalWatcher"));
    // The timer keeps ticking inside the nested event loop of the blocking exec that the
    // triggering call starts, so the check runs while the modal is up.
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, ready, act] {
        // activeModalWidget is the topmost modal. While TfrmNewTable sits over the designer, the
        // cast to TfrmTableWizard yields null and the tick is skipped. This is how the wizard
        // watcher waits for the table dialog to finish first.
        auto *form = dynamic_cast<Form *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || !ready(form))
            return;
        // The timer stops before `act` runs. `act` may start further nested loops (Insert Image,
        // Merge), and a still-running timer would call `act` again. deleteLater is used because
        // the timer is still inside its own timeout.
        timer->stop();
        timer->deleteLater();
        act(form);
        // A failed QVERIFY inside `act` returns from the lambda with the form still open.
        // Rejecting the form lets the blocked trigger call return, so the failure is reported
        // instead of the case hanging.
        if (form->isVisible())
            form->reject();
    });
    timer->start();
}

// Arms a watcher that answers the Insert New Table dialog with the given rows and columns. It
// picks a percent width by its list text, such as "50 %", and then presses OK.
void answerNewTable(int rows, int columns, const QString &width)
{
    whenModalReady<TfrmNewTable>([](TfrmNewTable *) { return true; },
                                 [=](TfrmNewTable *dialog) {
                                     dialog->spinRows->setValue(rows);
                                     dialog->spinCols->setValue(columns);
                                     dialog->optPercent->setChecked(true);
                                     dialog->cboWidth->setCurrentIndex(dialog->cboWidth->findText(width));
                                     dialog->btnOk->click();
                                 });
}

// Readiness test for the wizard watcher: the design holds exactly one table and the main tab page
// is visible, meaning the first Insert New Table has been answered. Acting earlier would find an
// empty design.
bool hasTable(TfrmTableWizard *wizard)
{
    return wizard->document()->design().tableCount() == 1 && wizard->pcMain->isVisible();
}

// Scans the design's blocks for the first table and asks the surface for that block's view.
// Returns null when the design has no table.
QTableView *tableOf(TfrmTableWizard *wizard)
{
    const QList<Block> &blocks = wizard->document()->design().blocks;
    for (int n = 0; n < blocks.size(); ++n)
        if (blocks[n].kind == Block::TableBlock)
            return wizard->surface()->tableView(n);
    return nullptr;
}

// Opens the delegate's editor on the cell and returns it when it is a QTextEdit; otherwise returns
// null. Focus is moved to it so QTest::keyClicks types into the cell.
QTextEdit *editCell(QTableView *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    table->setCurrentIndex(index);
    table->edit(index);
    auto *editor = qobject_cast<QTextEdit *>(table->indexWidget(index));
    if (editor)
        editor->setFocus();
    return editor;
}

} // namespace

// Drives the main window's Table Designer command end to end. The window, the test files, the
// scripted prompts and the per-case start and end hooks come from MainWindowFixture.
class TestTableDesignCommand : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void designedTableGoesIntoTheSavedPage();
    void noWayInsertsNothing();
    void untitledPageIsSavedFirst_data();
    void untitledPageIsSavedFirst();

private:
    void openSavedPage();
    void trigger(const char *name);

    // Installed as the command dialogs in init and unhooked in cleanup after the window is gone.
    ScriptedFiles m_dialogs;
    std::unique_ptr<TfrmTSEditor> m_window;
    QString m_page;
    // The page uses CRLF line ends. The undo check compares the editor text with it exactly.
    const QString m_text = QStringLiteral("<html>\r\n<body>\r\nBEFORE\r\n</body>\r\n</html>\r\n");
};

void TestTableDesignCommand::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestTableDesignCommand::init()
{
    // When startCase has already failed the case, the stub is not installed and the case body is
    // left to stop on its own failure check.
    startCase();
    if (QTest::currentTestFailed())
        return;
    // Each case gets a fresh stub so saveAsked and the scripted names don't carry over between
    // cases.
    m_dialogs = ScriptedFiles();
    setCommandDialogs(&m_dialogs);
}

void TestTableDesignCommand::cleanup()
{
    // Removes only the direct qApp children named modalWatcher, so a watcher left armed by a
    // failed case cannot fire in the next one.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    // The window is destroyed before the dialogs are unhooked and the fixture ends the case.
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

// Writes the page to disk and opens it, so the document has a name and the save question never
// comes up. The caret is then placed just after "BEFORE".
void TestTableDesignCommand::openSavedPage()
{
    m_page = writeTestFile(QStringLiteral("page.html"), m_text.toUtf8());
    QVERIFY(!m_page.isEmpty());
    m_window = makeWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(m_page));
    QVERIFY(!m_window->documents()->DocumentIsUntitled(-1));
    // The caret after "BEFORE".
    m_window->SynEditor->setSelStart(int(m_text.indexOf(QStringLiteral("\r\n</body>"))) + 1);
    // Action enabled states follow the document and caret, and trigger() refuses a disabled
    // action, so they are refreshed here.
    m_window->UpdateCommandStates();
}

// Looks up a main-window action by object name and fails the case if it is missing or disabled.
// triggering it runs the designer's modal loop synchronously, so watchers must be armed before
// this call.
void TestTableDesignCommand::trigger(const char *name)
{
    QAction *action = m_window->bars().action(QString::fromLatin1(name));
    QVERIFY2(action, name);
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

void TestTableDesignCommand::designedTableGoesIntoTheSavedPage()
{
    openSavedPage();
    if (QTest::currentTestFailed())
        return;
    // A 9x5 picture saved beside the page. The export is expected to write it as src="dot.png"
    // with width 9 and height 5.
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = m_files->filePath(QStringLiteral("dot.png"));
    QVERIFY(image.save(picture));
    m_dialogs.open = QStringList{picture};

    QString caption;
    bool designed = false;
    // Both watchers are armed before the trigger. The table dialog is answered first, and the
    // wizard callback waits (hasTable) until the 3x2 table exists.
    answerNewTable(3, 2, QStringLiteral("50 %"));
    // The lambda runs inside the wizard's modal loop. The locals captured by reference are still
    // alive because trigger blocks until the wizard closes.
    whenModalReady<TfrmTableWizard>(hasTable, [&](TfrmTableWizard *wizard) {
        caption = wizard->windowTitle();
        QTableView *table = tableOf(wizard);
        QVERIFY(table);
        QTextEdit *editor = editCell(table, 0, 0);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Name"));
        editor = editCell(table, 1, 0);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Price"));
        // The first row's two cells made one.
        table->setFocus();
        wizard->surface()->selectRange({0, 0, 0, 1});
        // Merge's enabled state is derived from the selection only when command states are
        // refreshed.
        wizard->UpdateCommandStates();
        QAction *merge = wizard->action(QStringLiteral("miMergeCells"));
        QVERIFY(merge->isEnabled());
        merge->trigger();
        // The picture goes into the second row's second cell.
        QVERIFY(editCell(tableOf(wizard), 1, 1));
        wizard->action(QStringLiteral("miInsertImage"))->trigger();
        // Set just before OK. Any QVERIFY failure earlier in the lambda leaves it false, and the
        // outer QVERIFY then reports it.
        designed = true;
        wizard->btnOk->click();
    });
    trigger("miTableWizard");
    QVERIFY(designed);
    // The designer has no design file of its own, so its caption says Untitled even though the
    // page is saved.
    QCOMPARE(caption, QStringLiteral("Tessaline Table Designer - Untitled"));

    const QString text = m_window->SynEditor->Text();
    // Exactly one "<table " and no upper-case "<TABLE": the inserted markup is lower case.
    QCOMPARE(text.count(QStringLiteral("<table ")), 1);
    QCOMPARE(text.count(QStringLiteral("<TABLE"), Qt::CaseSensitive), 0);
    // The "50 %" chosen in the table dialog comes out as width="50%".
    QVERIFY2(text.contains(QStringLiteral("<table border=\"1\" cellspacing=\"2\" cellpadding=\"2\" width=\"50%\">")),
             qPrintable(text));
    // The merged first row keeps "Name" in one cell with colspan 2.
    QVERIFY(text.contains(QStringLiteral("<td colspan=\"2\"><p>Name</p></td>")));
    QVERIFY2(text.contains(QStringLiteral("<td><p>Price</p></td>")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<td><p><img src=\"dot.png\" width=\"9\" height=\"5\"></p></td>")));
    // The table sits where the caret was, inside the body; no page of its own came along.
    QVERIFY(text.indexOf(QStringLiteral("BEFORE")) < text.indexOf(QStringLiteral("<table")));
    QVERIFY(text.indexOf(QStringLiteral("</table>")) < text.indexOf(QStringLiteral("</body>")));
    // A single body and no "table test" text show that only the table fragment was inserted, not a
    // page of its own.
    QCOMPARE(text.count(QStringLiteral("<body")), 1);
    QVERIFY(!text.contains(QStringLiteral("table test")));
    // One undo step takes it all out again.
    QVERIFY(m_window->SynEditor->CanUndo());
    // A single Undo restores the page text exactly, so the insertion was recorded as one edit.
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), m_text);
}

void TestTableDesignCommand::noWayInsertsNothing()
{
    openSavedPage();
    if (QTest::currentTestFailed())
        return;
    // `shown` proves the designer was reached; without it, unchanged text would pass even if
    // nothing opened.
    bool shown = false;
    answerNewTable(2, 2, QStringLiteral("100 %"));
    whenModalReady<TfrmTableWizard>(hasTable, [&](TfrmTableWizard *wizard) {
        shown = true;
        wizard->btnCancel->click();
    });
    trigger("miTableWizard");
    QVERIFY(shown);
    QCOMPARE(m_window->SynEditor->Text(), m_text);
    // The document is also left unmodified, not just textually equal.
    QVERIFY(!m_window->documents()->DocumentIsModified(-1));
}

// Each row gives the answer to the save-first question, the name the save dialog returns (empty
// means no name is returned) and whether the designer should open.
void TestTableDesignCommand::untitledPageIsSavedFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("designerShown");
    QTest::newRow("no") << int(PromptAnswer::No) << "page.html" << false;
    QTest::newRow("cancel") << int(PromptAnswer::Cancel) << "page.html" << false;
    QTest::newRow("yes, save cancelled") << int(PromptAnswer::Yes) << "" << false;
    QTest::newRow("yes, saved") << int(PromptAnswer::Yes) << "page.html" << true;
}

void TestTableDesignCommand::untitledPageIsSavedFirst()
{
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, designerShown);
    m_window = makeWindow();
    QVERIFY(m_window);
    newPageWithText(m_window.get(), QStringLiteral("<p>x</p>"));
    QVERIFY(m_window->documents()->DocumentIsUntitled(-1));
    // An empty saveAs makes the save dialog return an empty name.
    m_dialogs.save = saveAs.isEmpty() ? QString() : m_files->filePath(saveAs);
    // The queued answer is consumed by the save-first question that the command asks before
    // opening the designer.
    m_prompts.queueAnswer(PromptAnswer(answer));
    bool shown = false;
    // Watchers are armed only for the row where the designer should open. In the other rows a
    // visible designer would block the trigger call.
    if (designerShown) {
        answerNewTable(1, 1, QStringLiteral("100 %"));
        whenModalReady<TfrmTableWizard>(hasTable, [&](TfrmTableWizard *wizard) {
            shown = true;
            wizard->btnCancel->click();
        });
    }
    trigger("miTableWizard");
    QVERIFY(!m_prompts.messages().isEmpty());
    const MessageRequest &question = m_prompts.messages().first();
    QCOMPARE(question.caption, QStringLiteral("Table Designer"));
    QCOMPARE(question.text, QStringLiteral("In order to resolve image paths for a table, the document needs to be "
                                           "saved.\n\nWould you like to save the file now?."));
    QCOMPARE(question.icon, PromptIcon::Question);
    QCOMPARE(question.buttons, PromptButtons::YesNoCancel);
    // The save dialog is reached only after Yes, including the row where it returns no name.
    QCOMPARE(m_dialogs.saveAsked, answer == int(PromptAnswer::Yes) ? 1 : 0);
    QCOMPARE(shown, designerShown);
    // The page remains untitled in every row where the designer did not open, including Yes with
    // an empty name.
    QCOMPARE(m_window->documents()->DocumentIsUntitled(-1), !designerShown);
    // No row inserts a table: the designer is either never shown or cancelled.
    QVERIFY(!m_window->SynEditor->Text().contains(QStringLiteral("<table")));
}

TESSALINE_TEST_MAIN(TestTableDesignCommand, QApplication)
#include "tst_tabledesigncommand.moc"
