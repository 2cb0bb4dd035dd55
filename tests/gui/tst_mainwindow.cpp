// The main window: its components, start-up, hand-over, keys, drops, status text, debug
// page and the close order.

#include "FakeVisualEditor.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "platform/Ini_Unit.h"
#include "platform/InstanceManager.h"
#include "platform/Prompts.h"
#include "shell/CommandCodes.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/RecentFiles.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <stdexcept>

// Qt Test case class: each private slot is run by QtTest as a test function in declaration order,
// a slot named X_data supplies the rows for X, initTestCase runs once before all of them, and init
// and cleanup wrap every function and every data row. The MainWindowFixture base is mixed in next
// to QObject, which must come first so moc can handle the Q_OBJECT class.
class TestMainWindow : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namedComponents_data();
    void namedComponents();
    void menusAndBars();
    void shortcutsOfTheTable_data();
    void shortcutsOfTheTable();
    void webViewsWaitUntilShown();
    void emptyStartShowsBackground();
    void startDocMode_data();
    void startDocMode();
    void startupFilesOpenOnce();
    void handOverOpensOrReports();
    void closeAsksAndCancelKeepsEverything();
    void closeWithUnwritableBarLayoutSaysWhy();
    void closeAllowedWritesFiles();
    void codeEditorFailureEndsStartup();
    void debugPageToggles();
    void debugPageShownWhenMarkerExists();
    void ctrlF8EscapesSelection();
    void ctrlShiftTTurnsTabsToSpaces();
    void ctrlSpaceInsertsNonBreakingSpace();
    void ctrlF6WalksDocuments();
    void ctrlKeyIsFollowed();
    void tabMenuNamesFileLiterally();
    void statusTextFollowsEditor();
    void droppedFilesOpenInsertOrAsk();
    void windowListSelectsDocumentByName();
    void resultPanes();
    void sidePanelShowsSelectedPage();
    void commandStatesFollowDocuments();
    void screenshotWithTwoDocuments();
    void sidePanelDropsOnTheVisualView();

private:
    // Sends a key press and release to the focused control, as typing does.
    void key(TfrmTSEditor *window, int key, Qt::KeyboardModifiers modifiers);
};

void TestMainWindow::initTestCase()
{
    // Registers the embedded resource collection named resources once, before any window is built,
    // so files inside it can be read through ":/" paths.
    Q_INIT_RESOURCE(resources);
    // Runs once for the whole run, ahead of every case that reads ProgramFolder, such as
    // debugPageShownWhenMarkerExists.
    findProgramFolder();
}

void TestMainWindow::init()
{
    // Called before each test function and again before each data row, so every row of a
    // data-driven case starts from a fresh startCase.
    startCase();
}

void TestMainWindow::cleanup()
{
    // QtTest calls cleanup even after a failed QVERIFY or QCOMPARE, so endCase runs for passing
    // and failing cases alike.
    endCase();
}

// The window is activated and focus moved to the code editor first, so the key lands wherever
// SynEditor puts focus rather than on the side panel. A failing QVERIFY inside this void helper
// only returns from the helper: the case is marked failed, but the caller carries on to its next
// line.
void TestMainWindow::key(TfrmTSEditor *window, int key, Qt::KeyboardModifiers modifiers)
{
    window->activateWindow();
    window->SynEditor->SetFocus();
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    // keyClick sends both the press and the release, so handlers that act on either one see the
    // key.
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// ---- Components --------------------------------------------------------------------------

void TestMainWindow::namedComponents_data()
{
    // Each row is tagged with the object name, so a failure report names the component that broke.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // Each pair holds an object name and a class the found object must inherit. A subclass passes
    // because inherits walks the meta-object chain, so "QWidget" accepts any widget.
    const char *const rows[][2] = {
        {"pnlBrowserHost", "QWidget"},
        {"pcFloat", "QTabWidget"},
        {"pnlFloat", "QWidget"},
        {"splitFloat", "QSplitter"},
        {"pnlEditor", "QWidget"},
        {"pcEditor", "QTabWidget"},
        {"tsEditHTML", "QWidget"},
        {"tsEditDesign", "LazyViewPage"},
        {"tsEditPreview", "LazyViewPage"},
        {"tsEditHelp", "QWidget"},
        {"pnlIEHoster", "LazyViewPage"},
        {"splitQuickView", "QSplitter"},
        {"pnlBackground", "QWidget"},
        {"imgBKG", "QLabel"},
        {"pnlExtras", "QWidget"},
        {"pcExtras", "QTabWidget"},
        {"tsSearchResults", "QWidget"},
        {"tsMessages", "QWidget"},
        {"tsTidy", "QWidget"},
        {"tsDebug", "QWidget"},
        {"btnCloseSearchResults", "QToolButton"},
        {"lvSearchResults", "QTreeView"},
        {"lvTidy", "QTreeWidget"},
        {"memoTidy", "QPlainTextEdit"},
        {"btnTidyCopy", "QPushButton"},
        {"memoDebug", "QPlainTextEdit"},
        {"memoTemp", "QPlainTextEdit"},
        {"sgSpecChar", "QTableWidget"},
        {"pcMain", "QTabBar"},
        {"StatusBarMain", "QStatusBar"},
        {"pnlStatusMain", "QLabel"},
        {"statusDoc", "QLabel"},
        {"synEdit", "TSynMemo"},
        {"pnlFiles", "QWidget"},
        {"pnlTags", "QWidget"},
        {"pnlJavascript", "QWidget"},
        {"pnlDHTML", "QWidget"},
        {"pnlSnippets", "QWidget"},
        {"pnlProjects", "QWidget"},
        {"pnlSpecChars", "QWidget"},
        {"jstFiles", "QTreeView"},
        {"jslFiles", "QTreeView"},
        {"cboFilter", "QComboBox"},
        {"htmlPreview", "QTextBrowser"},
        {"tvHTML", "QTreeWidget"},
        {"tvJava", "QTreeWidget"},
        {"tvDHTML", "QTreeWidget"},
        {"tvSnippets", "QTreeWidget"},
        {"tvProject", "QTreeWidget"},
        {"lvProjects", "QTreeView"},
        {"cboProjects", "QComboBox"},
        {"lvSpecChars", "QTreeWidget"},
        {"btnSnipInsert", "QPushButton"},
        {"btnFloatPin", "QToolButton"},
        {"RzBitBtn1", "QToolButton"},
        {"btnHelpBack", "QPushButton"},
        {"btnHelpViewExt", "QPushButton"},
        {"btnEditorClose", "QToolButton"},
        {"timerOnDemand", "QTimer"},
        {"timDelayFileLoad", "QTimer"},
        {"pumEditor", "QMenu"},
        {"pumFiles", "QMenu"},
        {"pumGeneral", "QMenu"},
        {"pumFilesTab", "QMenu"},
        {"pumProject", "QMenu"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

// findChildren searches the whole object tree below the window by object name. A count of exactly
// 1 proves the name exists and is not used twice. On failure, the real class name is printed.
void TestMainWindow::namedComponents()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    auto window = makeWindow();
    QVERIFY(window);
    // The window's own object name is checked again for every row.
    QCOMPARE(window->objectName(), QStringLiteral("frmTSEditor"));
    const QList<QObject *> found = window->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first()->inherits(qPrintable(className)), found.first()->metaObject()->className());
}

void TestMainWindow::menusAndBars()
{
    auto window = makeWindow();
    QVERIFY(window);
    // The window may not be shrunk below 640 by 400.
    QCOMPARE(window->minimumSize(), QSize(640, 400));

    QStringList menus;
    // The menu bar's actions are its top-level menus, so their texts, & mnemonics included, are
    // compared in their exact order.
    for (QAction *menu : window->menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus,
             QStringList({"&File", "&Edit", "&View", "&Document", "&Insert", "F&ormat", "&Tools", "&Window", "&Help"}));

    QStringList bars;
    // Bars parented to the editor pages are found too, because findChildren is recursive. Every
    // action except separators must have an icon, and a failure names the action.
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        bars << bar->objectName();
        for (QAction *item : bar->actions())
            if (!item->isSeparator())
                QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
    }
    // findChildren gives no dependable order, so the names are sorted before they are compared.
    bars.sort();
    QCOMPARE(bars, QStringList({"Designer", "HTML", "MainToolbar", "Preview"}));
    // The main toolbar heads the window; each view has its own bar above it.
    QCOMPARE(window->toolBarArea(window->bars().toolBar(QStringLiteral("MainToolbar"))), Qt::TopToolBarArea);
    // The view bars belong to their pages rather than to the window's bar areas, so they are
    // checked by parent instead of by area.
    QCOMPARE(window->bars().toolBar(QStringLiteral("HTML"))->parentWidget(), window->tsEditHTML);
    QCOMPARE(window->bars().toolBar(QStringLiteral("Designer"))->parentWidget(), window->tsEditDesign);
    QCOMPARE(window->bars().toolBar(QStringLiteral("Preview"))->parentWidget(), window->tsEditPreview);

    // Collects tab texts by index. count includes hidden tabs, so the hidden Help tab still
    // appears at index 3.
    const auto captions = [](QTabWidget *tabs) {
        QStringList list;
        for (int i = 0; i < tabs->count(); ++i)
            list << tabs->tabText(i);
        return list;
    };
    QCOMPARE(captions(window->pcEditor), QStringList({"Code Editor", "Visual Editor", "Preview", "Help"}));
    QCOMPARE(captions(window->pcExtras), QStringList({"Search Results", "Messages", "Conversion Output", "Debug"}));
    QCOMPARE(captions(window->pcFloat),
             QStringList({"Files", "Tags", "Javascript", "DHTML", "Snippets", "Projects", "Characters"}));
    // Index 6 is the "Characters" tab in the list above; its tool tip carries the longer name.
    QCOMPARE(window->pcFloat->tabToolTip(6), QStringLiteral("Special Characters"));
    QVERIFY(!window->pcEditor->isTabVisible(3)); // help
    QVERIFY(!window->pnlExtras->isVisible());
    QCOMPARE(window->btnCloseSearchResults->text(), QStringLiteral("X"));
    QCOMPARE(window->btnCloseSearchResults->toolTip(), QStringLiteral("Close Extras Panel"));
    // The file type filter lists every kind, ending with the applications.
    QCOMPARE(window->cboFilter->count(), 7);
    QCOMPARE(window->cboFilter->itemText(0), QStringLiteral("All Files (*.*)"));
    QCOMPARE(window->cboFilter->itemText(6), QStringLiteral("Applications (*.exe)"));
    // The files page sits in the floating panel after the first activation.
    QCOMPARE(window->pnlFiles->parentWidget(), window->pnlFloat);
    // A null pixmap here would mean the background picture did not load.
    QVERIFY(!window->imgBKG->pixmap().isNull());
}

void TestMainWindow::shortcutsOfTheTable_data()
{
    // Each row is an action name from bars() and a portable key string that must be among that
    // action's shortcuts.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("keys");
    const char *const rows[][2] = {
        {"miNew", "Ctrl+N"},
        {"miNewBlank", "Ctrl+Shift+N"},
        {"miOpen", "Ctrl+O"},
        {"miSave", "Ctrl+S"},
        {"miSaveAs", "Ctrl+Shift+S"},
        {"miPrint", "Ctrl+P"},
        {"miIndent", "Ctrl+Shift+."},
        {"miOutdent", "Ctrl+Shift+,"},
        {"miLowercase", "Ctrl+Shift+L"},
        {"miUppercase", "Ctrl+Shift+U"},
        {"miFindNext", "F3"},
        {"miToggleQuickView", "F12"},
        {"miParagraph", "Ctrl+Return"},
        {"miBrowser1", "Ctrl+Alt+1"},
        {"miBrowser4", "Ctrl+Alt+4"},
        {"miFileViewIcons", "Ctrl+Shift+F4"},
        {"miFileViewList", "Ctrl+Shift+F5"},
        {"miFileViewReport", "Ctrl+Shift+F7"},
        {"miFileViewSmallIcons", "Ctrl+Shift+F8"},
        {"miFileViewThumbnails", "Ctrl+Shift+F9"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
}

void TestMainWindow::shortcutsOfTheTable()
{
    QFETCH(QString, item);
    QFETCH(QString, keys);
    auto window = makeWindow();
    QVERIFY(window);
    QAction *action = window->bars().action(item);
    QVERIFY(action);
    // PortableText reads the strings with the untranslated key names on every platform. contains
    // lets the action carry more shortcuts, as long as this one is among them.
    QVERIFY(action->shortcuts().contains(QKeySequence(keys, QKeySequence::PortableText)));
}

void TestMainWindow::webViewsWaitUntilShown()
{
    // made is declared before window, so it outlives every call of the design factory, which
    // captures it by reference.
    int made = 0;
    EditorViewFactories factories;
    // The factory returns a plain label parented to the page and not a visual editor. That lets
    // the case see the view being made while the page still refuses to become current.
    factories.design = [&made](QWidget *page) {
        ++made;
        return new QLabel(QStringLiteral("design"), page);
    };
    auto window = makeWindow({}, factories);
    QVERIFY(window);
    // Building the window must not call the factory.
    QCOMPARE(made, 0);
    QVERIFY(!window->tsEditDesign->view());
    QVERIFY(!window->tsEditPreview->view()); // no maker yet: stays empty, never fails
    // With a maker, the visual page is offered.
    QVERIFY(window->pcEditor->isTabVisible(1));
    // A document is opened first, so the switch to the design page happens with a page in the
    // editor.
    newBlank(window.get());
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    // QTRY_COMPARE keeps processing events for up to five seconds, so the view may be built after
    // the switch rather than inside it.
    QTRY_COMPARE(made, 1);
    // The factory never sets an object name, so the name desEdit is given by the window after the
    // view is made.
    QCOMPARE(window->tsEditDesign->view()->objectName(), QStringLiteral("desEdit"));
    // A made view without a visual editor cannot take the page: the code view stays.
    QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
    QCOMPARE(window->ActiveView(), 2);
    // Printing works on every page; the spelling dialog on the code view's text only.
    QAction *print = window->bars().action(QStringLiteral("miPrint"));
    QAction *spelling = window->bars().action(QStringLiteral("miSpellCheck"));
    QVERIFY(print);
    QVERIFY(spelling);
    window->pcEditor->setCurrentWidget(window->tsEditPreview);
    // Command states are refreshed explicitly after each page switch, before the actions are
    // checked.
    window->UpdateCommandStates();
    QVERIFY(print->isEnabled());
    QVERIFY(!spelling->isEnabled());
    window->pcEditor->setCurrentWidget(window->tsEditHTML);
    window->UpdateCommandStates();
    QVERIFY(print->isEnabled());
    QVERIFY(spelling->isEnabled());
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    // Showing the design page a second time reuses the view instead of calling the factory again.
    QCOMPARE(made, 1);
}

// ---- Start-up ----------------------------------------------------------------------------

void TestMainWindow::emptyStartShowsBackground()
{
    auto window = makeWindow();
    QVERIFY(window);
    // With no start files and no document, the background panel stands in for the editor and the
    // document tab bar is hidden.
    QVERIFY(window->pnlBackground->isVisible());
    QVERIFY(!window->pnlEditor->isVisible());
    QVERIFY(!window->pcMain->isVisible());
    QCOMPARE(window->documents()->DocumentCount(), 0);
    // AppTitle is compared exactly, so nothing may be appended to it.
    QCOMPARE(window->windowTitle(), AppTitle); // the title alone, no web address
    // Without a visual editor the visual page is not offered.
    QVERIFY(!window->pcEditor->isTabVisible(1));
    // The preview tab at index 2 is still offered without a preview factory; only index 1 depends
    // on having a visual editor.
    QVERIFY(window->pcEditor->isTabVisible(2));
    // An empty start must not raise any prompt.
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestMainWindow::startDocMode_data()
{
    // Columns: the StartDocMode value, whether recent.html exists on disk, and the tab caption
    // expected at start-up. An empty caption means no document at all.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("recentExists");
    QTest::addColumn<QString>("expectedTab");
    QTest::newRow("nothing") << 0 << true << QString();
    QTest::newRow("blank page") << 1 << true << QStringLiteral("Untitled1.html");
    QTest::newRow("last file") << 2 << true << QStringLiteral("recent.html");
    // The recent list still names the file, but it is absent on disk, so nothing is opened and no
    // tab appears.
    QTest::newRow("last file gone") << 2 << false << QString();
    QTest::newRow("unknown mode") << 5 << true << QString();
}

void TestMainWindow::startDocMode()
{
    QFETCH(int, mode);
    QFETCH(bool, recentExists);
    QFETCH(QString, expectedTab);
    // The path is built and added to the recent list even when the file is not written, so the
    // "last file gone" row finds a stale entry.
    const QString recent = m_files->filePath(QStringLiteral("recent.html"));
    if (recentExists)
        QVERIFY(!writeTestFile(QStringLiteral("recent.html"), "<p>recent</p>").isEmpty());
    AddRecentFile(recent);
    // Set before makeWindow, because the window is expected to act on this mode while it starts.
    StartDocMode = mode;
    auto window = makeWindow();
    QVERIFY(window);
    if (expectedTab.isEmpty()) {
        QCOMPARE(window->documents()->DocumentCount(), 0);
    } else {
        // Exactly one document: the start mode opens one page and never two.
        QCOMPARE(window->documents()->DocumentCount(), 1);
        QCOMPARE(window->pcMain->tabText(0), expectedTab);
        QVERIFY(window->pnlEditor->isVisible());
        QVERIFY(!window->pnlBackground->isVisible());
    }
}

void TestMainWindow::startupFilesOpenOnce()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "<p>a</p>");
    const QString b = writeTestFile(QStringLiteral("b.html"), "<p>b</p>");
    // If the mode were applied on top of the parameters, an Untitled1.html tab would make the
    // count 3 instead of 2.
    StartDocMode = 1; // parameters win over the start mode
    // The middle path names a file that is never written, so only a and b can open.
    auto window = makeWindow({a, m_files->filePath(QStringLiteral("missing.html")), b});
    QVERIFY(window);
    QCOMPARE(window->documents()->DocumentCount(), 2);
    // The page opened is where keys go, not the side panel.
    QVERIFY(window->focusWidget());
    // The check uses isAncestorOf, which also accepts a focused widget nested inside the editor,
    // such as an inner viewport.
    QVERIFY(window->SynEditor->isAncestorOf(window->focusWidget()));

    // Activating and showing again opens nothing more.
    window->activateWindow();
    // Activation, hiding and showing again send fresh activate and show events; processEvents then
    // delivers any that were queued before the counts are checked again.
    QApplication::setActiveWindow(window.get());
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    QCOMPARE(window->documents()->DocumentCount(), 2);
    // The tabs keep the order of the start-up parameters.
    QCOMPARE(window->pcMain->tabText(0), QStringLiteral("a.html"));
    QCOMPARE(window->pcMain->tabText(1), QStringLiteral("b.html"));
    // A missing start-up file is skipped without a word.
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestMainWindow::handOverOpensOrReports()
{
    // The temporary folder holds the run-time data that both InstanceManager objects share through
    // the same path and the name "guard".
    QTemporaryDir runtime;
    InstanceManager guard(runtime.path(), QStringLiteral("guard"));
    QCOMPARE(guard.start({}), InstanceManager::Outcome::FirstInstance);
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>handed over</p>");

    // The window is built directly with the guard instead of through makeWindow, so hand-over
    // requests reach it.
    auto window = std::make_unique<TfrmTSEditor>(&guard);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Waits until FirstActivation is cleared, so each hand-over arrives after start-up has
    // finished.
    QTRY_VERIFY(!window->FirstActivation);

    // Each hand-over starts a second InstanceManager on a worker thread, which leaves the GUI
    // thread free to process the request. The file is captured by value because the thread can run
    // after the argument is gone. The thread is returned so the caller can wait for it.
    const auto handOver = [&runtime](const QString &file) {
        std::unique_ptr<QThread> later(QThread::create([&runtime, file] {
            InstanceManager second(runtime.path(), QStringLiteral("guard"));
            second.start({file});
        }));
        later->start();
        return later;
    };

    auto first = handOver(page);
    QTRY_COMPARE(window->documents()->DocumentCount(), 1);
    // Each thread is awaited until it finishes, so no QThread is destroyed while it is still
    // running when the case ends.
    QTRY_VERIFY(first->isFinished());
    // The handed-over path is stored unchanged as the document's FileName.
    QCOMPARE(window->documents()->DocumentGet(0)->FileName, page);
    QVERIFY(m_prompts.messages().isEmpty());

    const QString missing = m_files->filePath(QStringLiteral("gone.html"));
    auto second = handOver(missing);
    // A path that does not exist opens nothing and raises exactly one warning.
    QTRY_COMPARE(m_prompts.messages().size(), 1);
    QTRY_VERIFY(second->isFinished());
    const MessageRequest &report = m_prompts.messages().first();
    QCOMPARE(report.caption, QStringLiteral("File Not Found"));
    // The message is a fixed lead followed by the full path, as handed over.
    QCOMPARE(report.text, QStringLiteral("The following file could not be found:\n\n") + missing);
    QCOMPARE(report.icon, PromptIcon::Warning);
    QCOMPARE(window->documents()->DocumentCount(), 1);
}

// ---- Closing -----------------------------------------------------------------------------

void TestMainWindow::closeAsksAndCancelKeepsEverything()
{
    // Bar saving is turned on, so a toolbar.dat that is still absent after the cancel proves the
    // cancel wrote nothing.
    AppSettings->setSaveToolbar(true);
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    newBlank(window.get());
    QCOMPARE(window->documents()->DocumentCount(), 2);
    // Only the active page, the second blank (Untitled2.html), gets new text, and the question
    // below names that file.
    window->SynEditor->setText(QStringLiteral("<p>unsaved work</p>"));
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());

    // Snapshots of the home folder's file list and of the ini bytes are taken before closing. The
    // lambda yields an empty array when the ini cannot be read, so the comparison works whether or
    // not the file exists.
    const QStringList before = QDir(m_home).entryList(QDir::Files);
    const QByteArray iniBefore = [] {
        QFile ini(IniFileName);
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }();

    // The answer is queued before close, because the question is put and answered inside the close
    // call.
    m_prompts.queueAnswer(PromptAnswer::Cancel);
    // QWidget::close returns false when the close event is ignored, which is what Cancel must
    // cause.
    QVERIFY(!window->close());

    QCOMPARE(m_prompts.messages().size(), 1);
    const MessageRequest &asked = m_prompts.messages().first();
    QCOMPARE(asked.caption, QStringLiteral("Confirm"));
    QCOMPARE(asked.text, QStringLiteral("Would you like to save the changes to the following file?\n\nUntitled2.html"));
    QCOMPARE(asked.buttons, PromptButtons::YesNoCancel);
    QCOMPARE(asked.icon, PromptIcon::Question);

    // The window, its state and the documents stay; nothing was written.
    QVERIFY(window->isVisible());
    QVERIFY(window->isMaximized());
    // The Closing flag stays false after a cancelled close.
    QVERIFY(!window->Closing);
    QCOMPARE(window->documents()->DocumentCount(), 2);
    QCOMPARE(window->SynEditor->Text(), QStringLiteral("<p>unsaved work</p>"));
    QCOMPARE(QDir(m_home).entryList(QDir::Files), before);
    QFile ini(IniFileName);
    QCOMPARE(ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray(), iniBefore);
    QVERIFY(!QFileInfo::exists(m_home + QStringLiteral("/toolbar.dat")));
    QVERIFY(!QFileInfo::exists(RecentFilesPath()));

    // Destroying a window that was never closed writes nothing either.
    window.reset();
    QCOMPARE(QDir(m_home).entryList(QDir::Files), before);
}

// A bar layout that cannot be written does not keep the window open; the reason is logged.
void TestMainWindow::closeWithUnwritableBarLayoutSaysWhy()
{
    AppSettings->setSaveToolbar(true);
    auto window = makeWindow();
    QVERIFY(window);
    // A folder with a child, created where the bar layout file goes, makes writing that file fail
    // with EISDIR, and the child keeps the folder from being an empty directory.
    QVERIFY(QDir().mkpath(m_home + QStringLiteral("/toolbar.dat/kept")));
    // The expected warning text includes the system's error string, which varies by platform, so
    // it is built at run time. QtTest fails the case if the ignored message is never emitted.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The bar layout could not be saved: ") +
                                                  QString::fromLocal8Bit(std::strerror(EISDIR))));
    QVERIFY(window->close());
    // The folder in the way is left as it was: it is neither removed nor replaced.
    QVERIFY(QFileInfo(m_home + QStringLiteral("/toolbar.dat/kept")).isDir());
}

void TestMainWindow::closeAllowedWritesFiles()
{
    AppSettings->setSaveToolbar(true);
    // With panel mode 1 the side panel starts pinned, as checked next.
    AppSettings->setResPanelMode(1);
    auto window = makeWindow();
    QVERIFY(window);
    QVERIFY(window->SidePanelPinned);
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>page</p>");
    // One page comes from disk and is never changed, while the blank page is edited. Only the
    // blank page is therefore asked about.
    QVERIFY(window->documents()->DocumentOpen(page, 0));
    newBlank(window.get());
    window->SynEditor->setText(QStringLiteral("<p>changed</p>"));

    // No means the change is dropped and the close still goes ahead.
    m_prompts.queueAnswer(PromptAnswer::No);
    QVERIFY(window->close());
    // Only the changed document asked.
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(window->Closing);
    // A close that goes ahead leaves no open documents behind.
    QCOMPARE(window->documents()->DocumentCount(), 0);
    QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/toolbar.dat")));
    // The position value under Position/Right is written to the ini during the close itself,
    // before the window is destroyed.
    QVERIFY(IniReadInteger(IniFileName, QStringLiteral("Position"), QStringLiteral("Right"), -1) > 0);

    window.reset();
    // The remaining settings are written when the window is destroyed. AppSettings is null
    // afterwards, so later lines read the ini file directly.
    QVERIFY(!AppSettings); // the settings went with the window, written
    QCOMPARE(IniReadString(IniFileName, QStringLiteral("General"), QStringLiteral("ViewPanelLast"), QString()),
             QStringLiteral("1"));
    QVERIFY(!IniReadString(IniFileName, QStringLiteral("NonPreview"), QStringLiteral("Fixed"), QString()).isEmpty());
    // The in-memory list is emptied and loaded again from disk, proving the saved recent file puts
    // the page first. The unsaved blank page never had a path to record.
    RecentFileList.clear();
    LoadRecentFiles();
    QCOMPARE(RecentFileList.value(0), page);
    InitEditorStartup(); // for cleanup and the next case
}

void TestMainWindow::codeEditorFailureEndsStartup()
{
    EditorViewFactories factories;
    // The factory throws instead of returning an editor, to see how start-up copes.
    factories.codeEditor = [](QWidget *) -> TSynMemo * { throw std::runtime_error("no editor"); };
    // make_unique returns normally, so the constructor handles the exception itself instead of
    // passing it to the caller. It runs with a null guard and no start files.
    auto window = std::make_unique<TfrmTSEditor>(nullptr, QStringList(), factories);
    QVERIFY(!window->codeEditorCreated());
    // Without a code editor, no document list is created.
    QVERIFY(!window->documents());
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text,
             QStringLiteral("MainForm.SetupUI - Fatal Error creating SynEditControl."));
    const QStringList before = QDir(m_home).entryList(QDir::Files);
    // The half-built window still closes when asked, and destroying it writes nothing to the home
    // folder.
    QVERIFY(window->close());
    window.reset();
    QCOMPARE(QDir(m_home).entryList(QDir::Files), before);
}

// ---- Debug page --------------------------------------------------------------------------

void TestMainWindow::debugPageToggles()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    QVERIFY(!window->debugPageVisible());
    window->DebugLog(QStringLiteral("before"));
    // While the page is hidden, lines are dropped rather than kept, so "before" never appears
    // later either.
    QVERIFY(window->memoDebug->toPlainText().isEmpty());

    // Ctrl+Shift+F10 toggles the page, and the same chord hides it again below.
    key(window.get(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(window->debugPageVisible());
    window->DebugLog(QStringLiteral("after"));
    QCOMPARE(window->memoDebug->toPlainText(), QStringLiteral("after"));

    key(window.get(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!window->debugPageVisible());
    window->DebugLog(QStringLiteral("hidden again"));
    // After hiding, new lines are dropped again and the earlier text is left as it was.
    QCOMPARE(window->memoDebug->toPlainText(), QStringLiteral("after"));
    // The key went to the window, not into the text.
    QVERIFY(!window->SynEditor->Text().contains(QLatin1Char('\t')));
}

void TestMainWindow::debugPageShownWhenMarkerExists()
{
    // ProgramFolder is joined to the name directly, so it has to end with a separator. An empty
    // file is enough: only its existence is checked.
    QFile marker(ProgramFolder + QStringLiteral("debug.dat"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    auto window = makeWindow();
    QVERIFY(window);
    QVERIFY(window->debugPageVisible());
    newBlank(window.get());
    // The document routines write their lines there.
    QVERIFY(window->memoDebug->toPlainText().contains(QStringLiteral("DocumentNew")));
}

// ---- Keys --------------------------------------------------------------------------------

void TestMainWindow::ctrlF8EscapesSelection()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    TSynMemo *editor = window->SynEditor;
    editor->setText(QStringLiteral("x a&<b>c y"));
    // Nothing selected: nothing changes.
    editor->setSelStart(3);
    editor->setSelLength(0);
    key(window.get(), Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(editor->Text(), QStringLiteral("x a&<b>c y"));

    editor->setSelStart(3);
    // Start 3 with length 6 covers "a&<b>c", as the SelText check confirms.
    editor->setSelLength(6);
    QCOMPARE(editor->SelText(), QStringLiteral("a&<b>c"));
    key(window.get(), Qt::Key_F8, Qt::ControlModifier);
    // Each of &, < and > is escaped once: the & produced by &lt; is not turned into &amp; again,
    // and the text outside the selection keeps its place.
    QCOMPARE(editor->Text(), QStringLiteral("x a&amp;&lt;b&gt;c y"));
}

void TestMainWindow::ctrlShiftTTurnsTabsToSpaces()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    TSynMemo *editor = window->SynEditor;
    // The caret is placed without a selection, so the whole text is converted.
    editor->setText(QStringLiteral("\ta\r\n\t\tb"));
    editor->setSelStart(1);
    editor->setSelLength(0);
    key(window.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // Each tab becomes two spaces, so "\t\tb" gets four, and the CR LF line break is kept.
    QCOMPARE(editor->Text(), QStringLiteral("  a\r\n    b"));

    editor->setText(QStringLiteral("\ta\t"));
    editor->setSelStart(1);
    // The selection starts at the first character (1-based), so it covers only "\ta". The trailing
    // tab lies outside it and stays a tab.
    editor->setSelLength(2); // "\ta"
    key(window.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->Text(), QStringLiteral("  a\t"));
}

void TestMainWindow::ctrlSpaceInsertsNonBreakingSpace()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    window->SynEditor->setText(QStringLiteral("ab"));
    // With a 1-based start of 2 and no length, the caret sits between a and b.
    window->SynEditor->setSelStart(2);
    window->SynEditor->setSelLength(0);
    key(window.get(), Qt::Key_Space, Qt::ControlModifier);
    // The entity text &nbsp; is inserted, not the U+00A0 character itself.
    QCOMPARE(window->SynEditor->Text(), QStringLiteral("a&nbsp;b"));
}

void TestMainWindow::ctrlF6WalksDocuments()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    newBlank(window.get());
    newBlank(window.get());
    // After three blank pages, the last one (index 2) is active.
    QCOMPARE(window->pcMain->currentIndex(), 2);
    key(window.get(), Qt::Key_F6, Qt::ControlModifier);
    // Forward from the last tab wraps round to the first.
    QCOMPARE(window->pcMain->currentIndex(), 0);
    key(window.get(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    // Backward from the first tab wraps round to the last, and then steps down one place to index
    // 1.
    QCOMPARE(window->pcMain->currentIndex(), 2);
    key(window.get(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window->pcMain->currentIndex(), 1);
}

void TestMainWindow::ctrlKeyIsFollowed()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    window->activateWindow();
    window->SynEditor->SetFocus();
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    // The press carries the Control modifier and the release carries none, as a real Ctrl key
    // press and release do; CtrlDown follows each event.
    QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(window->CtrlDown);
    QTest::keyRelease(target, Qt::Key_Control, Qt::NoModifier);
    QVERIFY(!window->CtrlDown);
}

void TestMainWindow::tabMenuNamesFileLiterally()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "<p>a</p>");
    const QString b = writeTestFile(QStringLiteral("Tom&Jerry.html"), "<p>b</p>");
    auto window = makeWindow({a, b});
    QVERIFY(window);
    // -1 means no tab has been right-clicked yet.
    QCOMPARE(window->PopupTabIndex, -1);
    QTabBar *tabs = window->pcMain;
    // Right-clicking the middle of tab 1 records that tab and opens the tab menu.
    QTest::mouseClick(tabs, Qt::RightButton, Qt::NoModifier, tabs->tabRect(1).center());
    QCOMPARE(window->PopupTabIndex, 1);
    QAction *close = window->bars().action(QStringLiteral("miFTClose"));
    QCOMPARE(commandCaption(close), QStringLiteral("&Close Tom&Jerry.html"));
    // commandCaption returns the caption with the file name as written, while the action text
    // doubles the & of the name so that Qt shows it literally; the & before Close stays a
    // mnemonic.
    QCOMPARE(close->text(), QStringLiteral("&Close Tom&&Jerry.html"));
    QMenu *menu = window->bars().menu(QStringLiteral("pumFilesTab"));
    QTRY_VERIFY(menu->isVisible());
    // The popup is closed so the next click reaches the tab bar instead of the open menu.
    menu->close();
    // Over no tab, nothing happens.
    QTest::mouseClick(tabs, Qt::RightButton, Qt::NoModifier, QPoint(tabs->width() - 2, tabs->height() / 2));
    QCOMPARE(window->PopupTabIndex, 1);
}

// ---- Editor events and drops -------------------------------------------------------------

void TestMainWindow::statusTextFollowsEditor()
{
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>one</p>\r\n<p>two</p>\r\n");
    auto window = makeWindow({page});
    QVERIFY(window);
    QCOMPARE(window->ActiveView(), 2);
    // The arguments are column then line: (3, 2) reads back as LINE: 2 COL: 3.
    window->SynEditor->SetCaretPos(3, 2);
    // The status text is updated after the caret move rather than during it, hence the polling
    // compare.
    QTRY_COMPARE(window->statusDoc->text(), QStringLiteral("LINE: 2  COL: 3 - Saved"));

    key(window.get(), Qt::Key_X, Qt::NoModifier);
    QVERIFY(window->documents()->DocumentGet(-1)->Modified);
    // Typing one character moves the column from 3 to 4 and marks the document unsaved.
    QTRY_COMPARE(window->statusDoc->text(), QStringLiteral("LINE: 2  COL: 4 - UNSAVED"));
    // Back to the saved text: saved again.
    key(window.get(), Qt::Key_Backspace, Qt::NoModifier);
    QTRY_COMPARE(window->statusDoc->text(), QStringLiteral("LINE: 2  COL: 3 - Saved"));
    QVERIFY(!window->documents()->DocumentGet(-1)->Modified);

    // A new page is unsaved until it is saved.
    newBlank(window.get());
    // The new page never had a saved state, so it reports UNSAVED from the start.
    QVERIFY(window->statusDoc->text().endsWith(QStringLiteral(" - UNSAVED")));
}

void TestMainWindow::droppedFilesOpenInsertOrAsk()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "<html><body>\r\n</body></html>");
    // A 4 by 3 picture is saved in PNG format under a .gif name. The inserted tag must carry the
    // real pixel size, whatever the extension says.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString b = m_files->filePath(QStringLiteral("b.gif"));
    QVERIFY(picture.save(b, "PNG"));
    const QString c = writeTestFile(QStringLiteral("c.exe"), "binary");
    auto window = makeWindow();
    QVERIFY(window);

    m_prompts.queueAnswer(PromptAnswer::Yes);
    // The three paths are dropped in one call, in this order: a.html opens as a document, and b
    // and c go into its text. The queued Yes answers the single question asked for c.exe.
    window->WMDropFiles({a, b, c});

    // Only the HTML file becomes a document. The picture and, after Yes, the .exe end up as text
    // in it.
    QCOMPARE(window->documents()->DocumentCount(), 1);
    QCOMPARE(window->pcMain->tabText(0), QStringLiteral("a.html"));
    const QString text = window->SynEditor->Text();
    // The src carries only the file name, since the picture sits in the same folder as a.html.
    QVERIFY2(text.contains(QStringLiteral("<img src=\"b.gif\" width=\"4\" height=\"3\"")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("c.exe")), qPrintable(text));
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(m_prompts.messages().first().text.startsWith(
        QStringLiteral("The file you are attempting to open:\n\n") + c +
        QStringLiteral("\n\nhas an extension that indicates that it may not be a text based file.")));
    QCOMPARE(m_prompts.messages().first().buttons, PromptButtons::YesNo);

    // No skips the unknown file and leaves the text alone.
    m_prompts.clear();
    m_prompts.queueAnswer(PromptAnswer::No);
    window->WMDropFiles({c});
    QCOMPARE(m_prompts.messages().size(), 1);
    // After No, the text is exactly what it was, and no document is added.
    QCOMPARE(window->SynEditor->Text(), text);
    QCOMPARE(window->documents()->DocumentCount(), 1);
}

void TestMainWindow::windowListSelectsDocumentByName()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "<p>a</p>");
    const QString b = writeTestFile(QStringLiteral("b.html"), "<p>b</p>");
    auto window = makeWindow({a, b});
    QVERIFY(window);
    QCOMPARE(window->pcMain->currentIndex(), 1);
    // A local action with no parent, whose data and hint mimic one entry of the window list. The
    // hint carries the full path to look for.
    QAction entry(QStringLiteral("a.html"));
    entry.setData(CommandCode::WindowListItem);
    // The upper-cased path does not match, so the active tab stays at 1.
    setCommandHint(&entry, a.toUpper()); // names are compared with case
    window->MenuClick(&entry);
    QCOMPARE(window->pcMain->currentIndex(), 1);
    setCommandHint(&entry, a);
    // The exact path selects the first document.
    window->MenuClick(&entry);
    QCOMPARE(window->pcMain->currentIndex(), 0);
}

void TestMainWindow::resultPanes()
{
    auto window = makeWindow();
    QVERIFY(window);
    // Index 2 opens the third page of pcExtras, tsTidy, shown in the caption list as "Conversion
    // Output".
    window->ShowResultPane(2);
    QVERIFY(window->pnlExtras->isVisible());
    QCOMPARE(window->pcExtras->currentWidget(), window->tsTidy);
    // The X button hides the whole extras panel, not only the current page.
    window->btnCloseSearchResults->click();
    QVERIFY(!window->pnlExtras->isVisible());
}

void TestMainWindow::sidePanelShowsSelectedPage()
{
    AppSettings->setResPanelMode(1);
    auto window = makeWindow();
    QVERIFY(window);
    QVERIFY(window->SidePanelPinned);
    QVERIFY(window->pnlFloat->isVisible());
    // SidePanelPage follows pcFloat's current index.
    QCOMPARE(window->SidePanelPage, 0);
    window->pcFloat->setCurrentIndex(1);
    QCOMPARE(window->SidePanelPage, 1);
    // The shared pnlFloat hosts the panel of the selected page, while the panels of the other
    // pages go back to their own tab pages, such as pnlFiles to tsFiles.
    QCOMPARE(window->pnlTags->parentWidget(), window->pnlFloat);
    QVERIFY(window->pnlTags->isVisible());
    QCOMPARE(window->pnlFiles->parentWidget()->objectName(), QStringLiteral("tsFiles"));
    window->pcFloat->setCurrentIndex(5);
    // Moving to the Projects page and back leaves Tags in the shared panel and Projects back in
    // tsProjects.
    window->pcFloat->setCurrentIndex(1);
    QCOMPARE(window->pnlTags->parentWidget(), window->pnlFloat);
    QCOMPARE(window->pnlProjects->parentWidget()->objectName(), QStringLiteral("tsProjects"));
    // Unpinning slides the panel in and hides it; the strip stays.
    window->findChild<QToolButton *>(QStringLiteral("btnFloatPinTags"))->click();
    QVERIFY(!window->SidePanelPinned);
    // The panel hides after a delay, so its state is polled; the tab strip pcFloat stays visible.
    QTRY_VERIFY(!window->pnlFloat->isVisible());
    QVERIFY(window->pcFloat->isVisible());
}

void TestMainWindow::commandStatesFollowDocuments()
{
    auto window = makeWindow();
    QVERIFY(window);
    // The new-blank command is on before any document exists.
    QAction *blank = window->bars().action(QStringLiteral("miNewBlank"));
    // Print preview, its handler taken away, stands for a command whose tool is not there yet.
    window->dispatcher().unregisterHandler(CommandCode::PrintPreview);
    // Kept as close, because the handler registered later closes the active document.
    QAction *close = window->bars().action(QStringLiteral("miPrintPreview"));
    QAction *undo = window->bars().action(QStringLiteral("miUndo"));
    QVERIFY(blank->isEnabled());
    newBlank(window.get());
    // A new page starts with the page header and the skeleton.
    QVERIFY(window->SynEditor->Text().startsWith(QStringLiteral("<!DOCTYPE")));
    QVERIFY(window->SynEditor->Text().contains(QStringLiteral("<body>")));
    // A command whose handler is not there yet stays disabled whatever the rules say...
    QVERIFY(!close->isEnabled());
    // A fresh page has nothing to undo, and the snippet insert button is off too.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!window->btnSnipInsert->isEnabled());

    // ...and follows the window's state once it has one.
    int closed = 0;
    // The lambda captures window by reference; the window outlives the handler's single call in
    // this case.
    window->dispatcher().registerHandler(CommandCode::PrintPreview, [&](const CommandInvocation &) {
        ++closed;
        window->documents()->DocumentClose(-1);
    });
    // Registering a handler alone does not enable the action; the states are refreshed explicitly
    // first.
    window->UpdateCommandStates();
    QVERIFY(close->isEnabled());
    window->MenuClick(close);
    QCOMPARE(closed, 1);
    QCOMPARE(window->documents()->DocumentCount(), 0);
    // No explicit refresh follows the close, so closing the last document updates the command
    // states and brings back the background on its own.
    QVERIFY(!close->isEnabled());
    QVERIFY(window->pnlBackground->isVisible());
}

void TestMainWindow::screenshotWithTwoDocuments()
{
    const QString folder = qEnvironmentVariable("TESSALINE_SHOT_DIR");
    // The case runs only when the environment variable names a folder to write into.
    if (folder.isEmpty())
        QSKIP("set TESSALINE_SHOT_DIR to take the screenshot");
    AppSettings->setResPanelMode(1);
    const QString a =
        writeTestFile(QStringLiteral("index.html"),
                      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n  <title>Home</title>\r\n</head>\r\n<body>\r\n"
                      "  <h1>Welcome</h1>\r\n  <p>Tom &amp; Jerry</p>\r\n</body>\r\n</html>\r\n");
    const QString b = writeTestFile(QStringLiteral("about.html"), "<p>About us</p>\r\n");
    auto window = makeWindow({a, b});
    QVERIFY(window);
    // A fixed size keeps the picture's layout the same from one run to the next.
    window->resize(1123, 760);
    window->documents()->DocumentSetActive(0);
    window->SynEditor->SetCaretPos(5, 7);
    // grab renders the window into a pixmap, and the PNG format follows from the file's extension.
    const QPixmap shot = window->grab();
    QVERIFY(shot.save(folder + QStringLiteral("/mainwindow.png")));
}

// A side-panel list dragged onto the visual view: a character goes into the page, a snippet
// gets the notice that snippets are dropped in the code editor.
void TestMainWindow::sidePanelDropsOnTheVisualView()
{
    // QPointer turns null if the FakeVisualEditor is destroyed, so QVERIFY(visual) checks that it
    // was made and is still alive.
    QPointer<FakeVisualEditor> visual;
    EditorViewFactories factories;
    // Unlike the label in webViewsWaitUntilShown, this view has a FakeVisualEditor child, so the
    // design page can become current.
    factories.design = [&visual](QWidget *page) {
        auto *view = new QWidget(page);
        visual = new FakeVisualEditor(view);
        return view;
    };
    // These settings are set before makeWindow, so the window starts with them.
    AppSettings->setSwitchAlertDontShow(true);
    AppSettings->setSwitchSave(false);
    AppSettings->setShowSnipAlert(false); // the Snippets page's own notice is the side panel tests' business
    auto window = makeWindow({}, factories);
    QVERIFY(window);
    newBlank(window.get());
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    // Waits until the window reports the visual view as active.
    QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
    QVERIFY(visual);
    // Earlier messages are dropped, so only the drops below are counted.
    m_prompts.clear();

    // Over the view: only a list as source, and only while there is a text to drop.
    QTreeWidget *characters = window->lvSpecChars;
    QVERIFY(characters);
    window->DragText = QStringLiteral("&copy;");
    // A null source and a source that is not a list, here the tab widget, are both refused.
    QVERIFY(!window->desEditDragOver(nullptr, QPoint(5, 5)));
    QVERIFY(!window->desEditDragOver(window->pcFloat, QPoint(5, 5)));
    QVERIFY(window->desEditDragOver(characters, QPoint(5, 5)));
    window->DragText.clear();
    // The same list is refused once DragText is empty.
    QVERIFY(!window->desEditDragOver(characters, QPoint(5, 5)));

    // The Characters page: the chosen entity goes in at the caret.
    auto *item = new QTreeWidgetItem(characters, {QStringLiteral("&copy;"), QString::fromUtf8("\u00a9")});
    characters->setCurrentItem(item);
    // The pages are found by object name under pcFloat. The checks that follow switch between them
    // to change what a drop does.
    auto *charactersPage = window->pcFloat->findChild<QWidget *>(QStringLiteral("tsCharacters"));
    auto *snippetsPage = window->pcFloat->findChild<QWidget *>(QStringLiteral("tsSnippet"));
    QVERIFY(charactersPage && snippetsPage);
    window->pcFloat->setCurrentWidget(charactersPage);
    window->DragText = QStringLiteral("&copy;");
    // The command count is recorded first, so only the commands issued by this drop are compared.
    const qsizetype before = visual->commands().size();
    window->desEditDragDrop();
    // Exactly one insertHTML command, carrying the entity text as dragged.
    QCOMPARE(visual->commands().mid(before), QStringList{QStringLiteral("insertHTML &copy;")});
    QVERIFY(m_prompts.messages().isEmpty());

    // The Snippets page: nothing goes in, the user is told where snippets drop.
    window->pcFloat->setCurrentWidget(snippetsPage);
    window->DragText = QStringLiteral("<b>saved</b>");
    window->desEditDragDrop();
    // The snippet drop adds no command to the visual editor.
    QCOMPARE(visual->commands().size(), before + 1);
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Please Note"));
    QCOMPARE(m_prompts.messages().first().text,
             QStringLiteral("To drag and drop Snippets please use the code editor."));
    // One information message tells the user that snippets have to be dropped in the code editor.
    QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Information);
}

// Expands to the program's entry point for this case class, built on a QApplication as the widgets
// need.
TESSALINE_TEST_MAIN(TestMainWindow, QApplication)
#include "tst_mainwindow.moc"
