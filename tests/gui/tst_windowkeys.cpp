// The main window as a new user meets it: every key of the bars and of the window's own
// key table, the editor's right-click menu, titles and status texts, where the file
// dialogs start, the recent files, the split preview of each document and the notice
// before the visual view.

#include "FakeVisualEditor.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "ScopedDialogs.h"

#include "app/FileCommands.h"
#include "app/tsEditorForm.h"
#include "authoring/EMailForm.h"
#include "authoring/LinkForm.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/RecentFiles.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

namespace
{

// Answers the file dialogs and notes the folder each one was started in.
class RecordingDialogs : public CommandDialogs
{
public:
    // Appends the start folder of every open request in call order, so a case reads the nth
    // dialog's folder with openFolders.value(n). The answer is a one-entry list holding
    // openAnswer, or an empty list when openAnswer is empty.
    QStringList openFileNames(QWidget *, const QString &, const QString &folder, const QString &, bool) override
    {
        openFolders << folder;
        return openAnswer.isEmpty() ? QStringList() : QStringList{openAnswer};
    }
    // Appends the folder or name the save dialog was started from, then answers with saveAnswer as
    // the chosen name. The second field of the choice is always empty, and saveAnswer is passed
    // back unchanged, even when it is empty.
    SaveDialogChoice chooseSaveName(QWidget *, const QString &, const QString &folderOrName, const QString &) override
    {
        saveStarts << folderOrName;
        return {saveAnswer, QString()};
    }

    // Filled in call order by the two overrides. Cases read them with value(), which gives an
    // empty string for an index never reached instead of failing.
    QStringList openFolders, saveStarts;
    // Set by each case before the menu click that opens the matching dialog.
    QString openAnswer, saveAnswer;
};

// A visual page whose editor works in memory.
QWidget *makeFakeDesign(QWidget *page)
{
    // The page owns the view, and the FakeVisualEditor is a child of the view, so both go when the
    // page goes. The object name "desEdit" is the one this view is given for the visual page.
    auto *view = new QWidget(page);
    view->setObjectName(QStringLiteral("desEdit"));
    new FakeVisualEditor(view);
    return view;
}

} // namespace

// QObject carries the test slots. MainWindowFixture supplies the per-case state and the members
// the cases use, such as m_files and m_prompts.
class TestWindowKeys : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyItemKeyFromTheCodeEditor_data();
    void everyItemKeyFromTheCodeEditor();
    void windowKeysAndCollisions_data();
    void windowKeysAndCollisions();
    void ctrlNOpensTheNewChooser_data();
    void ctrlNOpensTheNewChooser();
    void escapeClosesLinkDialogsFromTheTextBox_data();
    void escapeClosesLinkDialogsFromTheTextBox();
    void rightClickShowsEditorMenu();
    void windowTitlesAreTheProgramsOwn();
    void tabTextFollowsTheMouseAfterSwitching();
    void visualViewStatusShowsUnsavedWork_data();
    void visualViewStatusShowsUnsavedWork();
    void dialogStartFolder_data();
    void dialogStartFolder();
    void openAndSaveDialogsStartWhereTheUserWorks();
    void recentFilesFollowOpenAndSave();
    void splitPreviewBelongsToEachDocument();
    void switchNoticeRemembersDoNotShow();

private:
    std::unique_ptr<TfrmTSEditor> windowWithText(const QString &text, int selStart, int selLength);
    static void sendToEditor(TfrmTSEditor *window, const QKeySequence &keys);
};

// Runs once before all cases: registers the built-in resources and locates the program folder.
void TestWindowKeys::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestWindowKeys::init()
{
    // Every case starts from the fixture's fresh state. cleanup() ends it, whether or not the case
    // passed.
    startCase();
}

void TestWindowKeys::cleanup()
{
    endCase();
}

// Makes a window with one new blank document and gives its code editor the text and a selection.
// Positions count from 1: on "ab", selStart 2 with length 0 puts the caret between a and b. On
// "ONE two", selStart 1 with length 3 selects "ONE".
std::unique_ptr<TfrmTSEditor> TestWindowKeys::windowWithText(const QString &text, int selStart, int selLength)
{
    auto window = makeWindow();
    // Null when the window could not be made, so every caller checks the result with QVERIFY.
    if (!window)
        return nullptr;
    newBlank(window.get());
    TSynMemo *editor = window->SynEditor;
    editor->setText(text);
    editor->setSelStart(selStart);
    editor->setSelLength(selLength);
    return window;
}

// A failed check here returns only from this helper. The case is already marked failed, and the
// caller's next check reports it.
void TestWindowKeys::sendToEditor(TfrmTSEditor *window, const QKeySequence &keys)
{
    window->activateWindow();
    // Keys sent before the window system reports the window active could miss the window's
    // shortcuts.
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->SynEditor->SetFocus();
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    // The focused widget must be the inner editor control, not the TSynMemo wrapper, so that the
    // key takes the same path as a typed key: first the window's shortcuts, then the editor's own
    // bindings.
    QCOMPARE(target, window->SynEditor->Editor());
    // Only the first combination of the sequence is clicked. Every sequence used in these cases is
    // a single combination.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

// ---- Keys --------------------------------------------------------------------------------

void TestWindowKeys::everyItemKeyFromTheCodeEditor_data()
{
    // Each row is one shortcut of one table item, in one of two states: enabled or disabled.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("enabled");
    // The bars are built on a throwaway main window only to read each action's shortcuts. An
    // action can carry more keys than the table's single string; Paragraph, for one, has both
    // Enter keys.
    QMainWindow host;
    const CommandBars bars = CommandBars::build(&host);
    int rows = 0;
    for (const CommandDef &def : commandTable()) {
        // An empty shortcut string means the item has no key, so it gets no row.
        if (def.shortcut[0] == '\0')
            continue;
        const QString name = QString::fromLatin1(def.name);
        const QAction *action = bars.action(name);
        // Every item with a key in the table must exist as an action on the bars.
        QVERIFY2(action, def.name);
        for (const QKeySequence &keys : action->shortcuts()) {
            for (const bool enabled : {true, false}) {
                // Row names join the item name, the portable key text and "on" or "off", so a
                // failing row names its key.
                const QString row = name + QLatin1Char(' ') + keys.toString(QKeySequence::PortableText) +
                                    (enabled ? QStringLiteral(" on") : QStringLiteral(" off"));
                QTest::newRow(qPrintable(row)) << name << keys << enabled;
                ++rows;
            }
        }
    }
    // Every item with keys in the table, both Enter keys for Paragraph.
    QVERIFY(rows >= 2 * 22);
}

void TestWindowKeys::everyItemKeyFromTheCodeEditor()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, enabled);
    const QString text = QStringLiteral("ONE two\r\n\tthree");
    // Selection start 1 and length 3 select "ONE". Keys that change case, cut or delete would
    // therefore alter the text the final check compares.
    auto window = windowWithText(text, 1, 3);
    QVERIFY(window);
    QAction *action = window->bars().action(item);
    QVERIFY(action);
    // The command's own work is not under test here (it has tests of its own): a counter
    // stands in for it, so that only the key's way to the command is looked at.
    int runs = 0;
    // The counter replaces the handler under the command's code, so the item's real work never
    // runs during this case.
    window->dispatcher().registerHandler(commandCode(action), [&runs](const CommandInvocation &) { ++runs; });
    // Made visible in case the current bar layout hides the item, so that the enabled flag is the
    // only thing the row varies.
    action->setVisible(true);
    action->setEnabled(enabled);

    sendToEditor(window.get(), keys);
    // A disabled item must swallow its key. It runs nothing, and the text check below shows that
    // the key did not fall through to the editor either.
    QCOMPARE(runs, enabled ? 1 : 0);
    // Neither the editor's own binding of the key nor a typed character changed the page.
    QCOMPARE(window->SynEditor->Text(), text);
}

void TestWindowKeys::windowKeysAndCollisions_data()
{
    // Each row gives the key, an item to disable first (empty for none), the page text and
    // selection, and the expected text and clipboard. The clipboard is preset to "clip", so a row
    // expecting "clip" proves nothing was cut or copied.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("disabledItem");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedClipboard");

    const auto keys = [](const char *text) {
        // Parsed from portable text, so "Ctrl+Ins" and "Shift+Del" mean the same keys on every
        // platform.
        return QKeySequence(QString::fromLatin1(text), QKeySequence::PortableText);
    };
    // The editor's own bindings of these keys delete, cut or copy lines, or change case.
    QTest::newRow("Ctrl+Shift+L lowers the case") << keys("Ctrl+Shift+L") << ""
                                                  << "ONE TWO\r\nthree" << 1 << 3 << "one TWO\r\nthree"
                                                  << "clip";
    // Selection start 5 with length 3 on "one two" covers "two", so only that word is raised.
    QTest::newRow("Ctrl+Shift+U raises the case") << keys("Ctrl+Shift+U") << ""
                                                  << "one two\r\nthree" << 5 << 3 << "one TWO\r\nthree"
                                                  << "clip";
    // Caret only, no selection: the tab at the start of the line becomes two spaces, and the
    // second line is untouched.
    QTest::newRow("Ctrl+Shift+T turns tabs into spaces") << keys("Ctrl+Shift+T") << ""
                                                         << "\tone\r\ntwo" << 1 << 0 << "  one\r\ntwo"
                                                         << "clip";
    // Selection start 2 with length 0 on "ab" puts the caret between the letters, so the empty
    // paragraph pair lands there.
    QTest::newRow("Ctrl+Return makes a paragraph") << keys("Ctrl+Return") << ""
                                                   << "ab" << 2 << 0 << "a<p></p>b"
                                                   << "clip";
    QTest::newRow("Shift+Return makes a break") << keys("Shift+Return") << ""
                                                << "ab" << 2 << 0 << "a<br />b"
                                                << "clip";
    // The Ctrl+Shift variant gives the same break as Shift+Return.
    QTest::newRow("Ctrl+Shift+Return makes a break") << keys("Ctrl+Shift+Return") << ""
                                                     << "ab" << 2 << 0 << "a<br />b"
                                                     << "clip";
    // With Break disabled, Shift+Return leaves "ab" as it was: no break and no plain new line from
    // the editor.
    QTest::newRow("Shift+Return with Break off") << keys("Shift+Return") << "miBreak"
                                                 << "ab" << 2 << 0 << "ab"
                                                 << "clip";
    QTest::newRow("Ctrl+Space inserts a fixed space") << keys("Ctrl+Space") << ""
                                                      << "ab" << 2 << 0 << "a&nbsp;b"
                                                      << "clip";
    // Shift+Ins pastes the preset clipboard text at the caret.
    QTest::newRow("Shift+Insert pastes") << keys("Shift+Ins") << ""
                                         << "ab" << 2 << 0 << "aclipb"
                                         << "clip";
    // With Paste disabled, neither the window nor the editor's own binding pastes.
    QTest::newRow("Shift+Insert with Paste off") << keys("Shift+Ins") << "miPaste"
                                                 << "ab" << 2 << 0 << "ab"
                                                 << "clip";
    // Selection start 2 with length 1 on "abc" selects "b". Cut removes it from the text and puts
    // it on the clipboard.
    QTest::newRow("Shift+Delete cuts") << keys("Shift+Del") << ""
                                       << "abc" << 2 << 1 << "ac"
                                       << "b";
    // With Cut disabled, both the text and the clipboard stay as they were.
    QTest::newRow("Shift+Delete with Cut off") << keys("Shift+Del") << "miCut"
                                               << "abc" << 2 << 1 << "abc"
                                               << "clip";
    // Copy leaves the text and puts the selected "b" on the clipboard.
    QTest::newRow("Ctrl+Insert copies") << keys("Ctrl+Ins") << ""
                                        << "abc" << 2 << 1 << "abc"
                                        << "b";
    QTest::newRow("Ctrl+Insert with Copy off") << keys("Ctrl+Ins") << "miCopy"
                                               << "abc" << 2 << 1 << "abc"
                                               << "clip";
    // Selection start 1 with length 5 covers all of "a<b>c"; only the two angle brackets are
    // turned into entities.
    QTest::newRow("Ctrl+F8 escapes markup") << keys("Ctrl+F8") << ""
                                            << "a<b>c" << 1 << 5 << "a&lt;b&gt;c"
                                            << "clip";
}

void TestWindowKeys::windowKeysAndCollisions()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, disabledItem);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    QFETCH(QString, expectedClipboard);
    // Set before the window is made, so every row starts from the same clipboard text.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    auto window = windowWithText(text, selStart, selLength);
    QVERIFY(window);
    // Brings each item's enabled state up to date with the new text and selection. A row's item is
    // disabled only after this, so the update cannot enable it again.
    window->UpdateCommandStates();
    if (!disabledItem.isEmpty()) {
        QAction *item = window->bars().action(disabledItem);
        QVERIFY(item);
        item->setEnabled(false);
    }
    sendToEditor(window.get(), keys);
    QCOMPARE(window->SynEditor->Text(), expected);
    QCOMPARE(QApplication::clipboard()->text(), expectedClipboard);
}

void TestWindowKeys::ctrlNOpensTheNewChooser_data()
{
    QTest::addColumn<bool>("documentOpen");
    // With a document open, the key goes through the code editor; with none, it goes to whatever
    // has focus.
    QTest::newRow("from the code editor") << true;
    QTest::newRow("with no document") << false;
}

void TestWindowKeys::ctrlNOpensTheNewChooser()
{
    QFETCH(bool, documentOpen);
    auto window = makeWindow();
    QVERIFY(window);
    if (documentOpen)
        newBlank(window.get());
    QString caption;
    // The callback only records the chooser's caption. The document count checked below shows that
    // nothing was created.
    whenModalShown<TfrmNewDocument>([&caption](TfrmNewDocument *chooser) { caption = chooser->windowTitle(); });
    if (documentOpen) {
        sendToEditor(window.get(), QKeySequence(Qt::CTRL | Qt::Key_N));
    } else {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // With no document, no widget may hold focus, so the key then goes to the window itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_N,
                        Qt::ControlModifier);
    }
    // QTRY_COMPARE waits, because the chooser is shown modally from inside the key event.
    QTRY_COMPARE(caption, QStringLiteral("New"));
    // Cancelled: nothing new.
    QCOMPARE(window->documents()->DocumentCount(), documentOpen ? 1 : 0);
}

void TestWindowKeys::escapeClosesLinkDialogsFromTheTextBox_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("link") << "link";
    QTest::newRow("e-mail") << "e-mail";
}

void TestWindowKeys::escapeClosesLinkDialogsFromTheTextBox()
{
    QFETCH(QString, dialog);
    // Owns whichever dialog is made; both forms derive from QDialog.
    std::unique_ptr<QDialog> form;
    QsciScintilla *textBox = nullptr;
    if (dialog == QLatin1String("link")) {
        auto *link = new TfrmLink;
        link->setLinkText(QStringLiteral("Speling"));
        textBox = link->synEdit;
        // The form is created without a parent and deleted by the unique_ptr when the case ends.
        form.reset(link);
    } else {
        auto *mail = new TfrmEmail;
        mail->setLinkText(QStringLiteral("Speling"));
        textBox = mail->synEdit;
        form.reset(mail);
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The key is sent to the text box and not to the dialog. The case therefore checks that Escape
    // gets from an editor control that has focus to the dialog's reject.
    textBox->setFocus();
    // Waits, because focus changes arrive through events.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(textBox));
    QTest::keyClick(textBox, Qt::Key_Escape);
    QTRY_VERIFY(!form->isVisible());
    // Escape must reject the dialog; accepting it would apply the link.
    QCOMPARE(form->result(), int(QDialog::Rejected));
}

// ---- Menus and titles --------------------------------------------------------------------

void TestWindowKeys::rightClickShowsEditorMenu()
{
    // The page text with the caret at position 1, its start, and no selection.
    auto window = windowWithText(QStringLiteral("<p>text</p>"), 1, 0);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Any other pop-up (the editor control's own menu) is noted and closed at once.
    QStringList otherMenus;
    // The window's editor menu, looked up by name. It is the only pop-up the right click may open.
    QMenu *editorMenu = window->bars().menu(QStringLiteral("pumEditor"));
    QVERIFY(editorMenu);
    // Polls the active pop-up every 5 ms. Any pop-up that is not the editor menu is named and
    // closed, so the check after the click can list the class names it saw.
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (popup && popup != editorMenu) {
            otherMenus << popup->metaObject()->className();
            popup->close();
        }
    });
    watcher.start(5);

    QWidget *viewport = window->SynEditor->Editor()->viewport();
    // A point 40,8 inside the editor's viewport, mapped into window coordinates because the click
    // goes to the window handle.
    const QPoint inWindow = viewport->mapTo(window.get(), QPoint(40, 8));
    // Through the window, as the mouse does: the press also brings the context-menu event.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
    QTRY_VERIFY(editorMenu->isVisible());
    QVERIFY2(otherMenus.isEmpty(), qPrintable(otherMenus.join(QLatin1Char(','))));

    QStringList shown;
    // The menu is read back as object names, with each separator as BarSeparator. The list must
    // match the stored "pumEditor" layout item for item, in order.
    for (const QAction *action : editorMenu->actions())
        shown << (action->isSeparator() ? BarSeparator : action->objectName());
    const BarLayout *layout = findLayout(QStringLiteral("pumEditor"));
    QVERIFY(layout);
    QCOMPARE(shown, layout->items);
    // Closed here, so that the pop-up does not outlive the window at the end of the case.
    editorMenu->close();
}

void TestWindowKeys::windowTitlesAreTheProgramsOwn()
{
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>x</p>\r\n");
    auto window = makeWindow({page});
    QVERIFY(window);
    // The title is AppTitle, " - " and the opened file's full path as writeTestFile returned it.
    QCOMPARE(window->windowTitle(), AppTitle + QStringLiteral(" - ") + page);
    newBlank(window.get());
    // A blank document is named Untitled1.html, and the title follows the active document.
    QCOMPARE(window->windowTitle(), AppTitle + QStringLiteral(" - Untitled1.html"));
    // Nothing in the window's making gave the application a display name, which the
    // window system would append to every title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // The application name is not AppTitle, so the titles compared above cannot have come from the
    // application name.
    QVERIFY(QCoreApplication::applicationName() != AppTitle);
}

// ---- Status texts ------------------------------------------------------------------------

void TestWindowKeys::tabTextFollowsTheMouseAfterSwitching()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "<p>a</p>");
    const QString b = writeTestFile(QStringLiteral("b.html"), "<p>b</p>");
    // The file opened last becomes the current tab, index 1.
    auto window = makeWindow({a, b});
    QVERIFY(window);
    QTabBar *tabs = window->pcMain;
    QCOMPARE(tabs->currentIndex(), 1);

    // The mouse over the first tab names its file.
    const QPoint overFirst = tabs->tabRect(0).center();
    QCursor::setPos(tabs->mapToGlobal(overFirst));
    // A synthetic move sent straight to the tab bar, with the real cursor placed at the same
    // point. The status text names the file of the tab under the mouse.
    QMouseEvent move(QEvent::MouseMove, overFirst, tabs->mapToGlobal(overFirst), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tabs, &move);
    QCOMPARE(window->pnlStatusMain->text(), a);

    // The mouse goes away over the editor, and the document changes by keys: the text
    // no longer names a tab the mouse is not over.
    QCursor::setPos(window->SynEditor->mapToGlobal(QPoint(20, 20)));
    sendToEditor(window.get(), QKeySequence(Qt::CTRL | Qt::Key_F6));
    QCOMPARE(tabs->currentIndex(), 0);
    // The cursor now rests over the editor, so after the switch the status names no tab.
    QCOMPARE(window->pnlStatusMain->text(), QString());

    // With the mouse resting over the second tab, switching shows that tab's file.
    QCursor::setPos(tabs->mapToGlobal(tabs->tabRect(1).center()));
    sendToEditor(window.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
    QCOMPARE(tabs->currentIndex(), 1);
    // No move event is sent here. The window must read where the cursor rests when the tab
    // changes, and that is over the second tab.
    QCOMPARE(window->pnlStatusMain->text(), b);

    // Leaving the tab strip empties it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tabs, &leave);
    // A Leave event sent to the tab bar clears the status text.
    QCOMPARE(window->pnlStatusMain->text(), QString());
}

void TestWindowKeys::visualViewStatusShowsUnsavedWork_data()
{
    QTest::addColumn<bool>("editFirst");
    QTest::addColumn<QString>("status");
    // One row types into the document before the switch; the other switches with the document as
    // saved on disk.
    QTest::newRow("edited in the code view") << true << "UNSAVED";
    QTest::newRow("as saved") << false << "Saved";
}

void TestWindowKeys::visualViewStatusShowsUnsavedWork()
{
    QFETCH(bool, editFirst);
    QFETCH(QString, status);
    // The switch notice is turned off, so no modal dialog stops the view change. SwitchSave is
    // off, so a change made in the code view must still show as unsaved in the visual view.
    AppSettings->setSwitchAlertDontShow(true);
    AppSettings->setSwitchSave(false);
    const QString page = writeTestFile(QStringLiteral("page.html"), "<html><body><p>one</p></body></html>\r\n");
    EditorViewFactories factories;
    // Only the visual page is replaced; every other view uses the default factories.
    factories.design = makeFakeDesign;
    auto window = makeWindow({page}, factories);
    QVERIFY(window);
    if (editFirst) {
        window->SynEditor->setSelStart(1);
        // An x typed at the start marks the document changed, and the code-view status ends in " -
        // UNSAVED".
        sendToEditor(window.get(), QKeySequence(Qt::Key_X));
        QVERIFY(window->statusDoc->text().endsWith(QStringLiteral(" - UNSAVED")));
    }
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    // The view change completes through events, so the case waits for it.
    QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
    // Rebuilt now so that the status reflects the visual view. There it holds only the word, with
    // no file part.
    window->UpdateStatusText();
    QCOMPARE(window->statusDoc->text(), status);
}

// ---- File dialogs and recent files -------------------------------------------------------

void TestWindowKeys::dialogStartFolder_data()
{
    // Paths are relative to the case's file folder. An empty active document stands for a page
    // never saved, and "~" stands for the home folder.
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("lastUsed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the active document's folder") << "docs/page.html"
                                                  << "last"
                                                  << "docs";
    QTest::newRow("never saved: where the dialog was last used") << ""
                                                                 << "last"
                                                                 << "last";
    QTest::newRow("nothing yet: home") << ""
                                       << ""
                                       << "~";
    // "gone" is never created, so both the document's folder and the last-used folder are skipped,
    // and the home folder is left.
    QTest::newRow("folders that are gone are passed over") << "gone/page.html"
                                                           << "gone"
                                                           << "~";
    QTest::newRow("the document's folder gone: last used") << "gone/page.html"
                                                           << "last"
                                                           << "last";
}

void TestWindowKeys::dialogStartFolder()
{
    QFETCH(QString, active);
    QFETCH(QString, lastUsed);
    QFETCH(QString, expected);
    // "docs" and "last" exist for every row; "gone" never does.
    QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("docs")));
    QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("last")));
    const auto inFiles = [this](const QString &relative) {
        return relative.isEmpty() ? QString() : m_files->filePath(relative);
    };
    // "~" maps to the home folder and other names to paths under the file folder. inFiles keeps an
    // empty name empty, so rows without a document or a last folder pass empty strings.
    const QString want = expected == QLatin1String("~") ? QDir::homePath() : inFiles(expected);
    // As the rows show, the choice takes the active document's folder if it exists, then the
    // last-used folder if it exists, and otherwise home.
    QCOMPARE(DialogStartFolder(inFiles(active), inFiles(lastUsed)), want);
}

void TestWindowKeys::openAndSaveDialogsStartWhereTheUserWorks()
{
    QDir files(m_files->path());
    QVERIFY(files.mkpath(QStringLiteral("a")) && files.mkpath(QStringLiteral("b")) &&
            files.mkpath(QStringLiteral("c")));
    const QString a = writeTestFile(QStringLiteral("a/a.html"), "<p>a</p>");
    const QString b = writeTestFile(QStringLiteral("b/b.html"), "<p>b</p>");
    RecordingDialogs dialogs;
    ScopedDialogs installed(&dialogs);
    auto window = makeWindow();
    QVERIFY(window);
    QAction *open = window->bars().action(QStringLiteral("miOpen"));
    QAction *saveAs = window->bars().action(QStringLiteral("miSaveAs"));

    // Nothing open, nothing chosen yet: the home folder (not the settings folder).
    dialogs.openAnswer = a;
    // The first Open answers with a, which opens it and leaves one document.
    window->MenuClick(open);
    QCOMPARE(dialogs.openFolders.value(0), QDir::homePath());
    QCOMPARE(window->documents()->DocumentCount(), 1);

    // A file open elsewhere: its folder.
    QVERIFY(window->documents()->DocumentOpen(b, 0));
    dialogs.openAnswer.clear();
    window->MenuClick(open);
    QCOMPARE(dialogs.openFolders.value(1), QFileInfo(b).absolutePath());

    // A page never saved: where the open dialog was last confirmed.
    newBlank(window.get());
    window->MenuClick(open);
    QCOMPARE(dialogs.openFolders.value(2), QFileInfo(a).absolutePath());

    // Saving it: no save dialog confirmed yet, so the home folder; then where it was saved.
    dialogs.saveAnswer = files.filePath(QStringLiteral("c/new.html"));
    // Home, although Open has already been used: the save dialog keeps its own last folder.
    // saveStarts holds a name inside the start folder, which is why absolutePath() gives that
    // folder.
    window->MenuClick(saveAs);
    QCOMPARE(QFileInfo(dialogs.saveStarts.value(0)).absolutePath(), QDir::homePath());
    QVERIFY(QFileInfo::exists(dialogs.saveAnswer));
    // A second blank page and a cleared answer. This Save As must start in "c", where the first
    // one saved.
    newBlank(window.get());
    dialogs.saveAnswer.clear();
    window->MenuClick(saveAs);
    QCOMPARE(QFileInfo(dialogs.saveStarts.value(1)).absolutePath(), files.filePath(QStringLiteral("c")));
}

void TestWindowKeys::recentFilesFollowOpenAndSave()
{
    // Reloads the stored recent-file list. In a fresh case it is empty, which the first check
    // below confirms.
    LoadRecentFiles();
    const QString a = writeTestFile(QStringLiteral("a.html"), "<p>a</p>");
    RecordingDialogs dialogs;
    ScopedDialogs installed(&dialogs);
    auto window = makeWindow();
    QVERIFY(window);
    QMenu *recent = window->bars().menu(QStringLiteral("miRecentFiles"));
    QVERIFY(recent);
    const auto firstEntry = [recent]() {
        const QList<QAction *> items = recent->actions();
        // The caption of the menu's first action, or an empty string when the menu has no entries.
        return items.isEmpty() ? QString() : commandCaption(items.constFirst());
    };
    QCOMPARE(firstEntry(), QString());

    QVERIFY(window->documents()->DocumentOpen(a, 0));
    // Waits, because the menu may be rebuilt after the open returns.
    QTRY_COMPARE(firstEntry(), a);

    const QString saved = m_files->filePath(QStringLiteral("saved.html"));
    dialogs.saveAnswer = saved;
    newBlank(window.get());
    window->MenuClick(window->bars().action(QStringLiteral("miSaveAs")));
    QVERIFY(QFileInfo::exists(saved));
    QTRY_COMPARE(firstEntry(), saved);
    // Newest first: the saved file, then a. Two entries in all.
    QCOMPARE(recent->actions().size(), 2);
    QCOMPARE(commandCaption(recent->actions().at(1)), a);

    // An entry of the menu opens its file (here: asks to reload the open one).
    m_prompts.queueAnswer(PromptAnswer::No);
    window->MenuClick(recent->actions().at(1));
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().constFirst().caption, QStringLiteral("Document Already Open"));
    // After the declined reload, the saved file still heads the list.
    QTRY_COMPARE(firstEntry(), saved);
}

// ---- Split preview and the visual view notice --------------------------------------------

void TestWindowKeys::splitPreviewBelongsToEachDocument()
{
    auto window = makeWindow();
    QVERIFY(window);
    // Whether the preview panel would show inside the code page for the active document.
    const auto shown = [&window] { return window->pnlIEHoster->isVisibleTo(window->tsEditHTML); };
    // OnDemandOn is read when a document is made. Each document keeps its own setting: the first
    // blank is on, the second blank off, the opened page on.
    OnDemandOn = true;
    newBlank(window.get());
    QVERIFY(shown());
    OnDemandOn = false;
    newBlank(window.get());
    QVERIFY(!shown()); // not the first page's
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>x</p>");
    OnDemandOn = true;
    QVERIFY(window->documents()->DocumentOpen(page, 0));
    QVERIFY(shown());

    // Index 1 is the second blank, whose preview is off. Switching back to index 0 must bring the
    // first blank's preview back.
    window->documents()->DocumentSetActive(1);
    QVERIFY(!shown());
    window->documents()->DocumentSetActive(0);
    QVERIFY(shown());
    // Reset to off, so that later cases make documents without the preview.
    OnDemandOn = false;
}

void TestWindowKeys::switchNoticeRemembersDoNotShow()
{
    // The notice is set to show, and SwitchSave is off, so the switch itself does nothing but show
    // the notice.
    AppSettings->setSwitchAlertDontShow(false);
    AppSettings->setSwitchSave(false);
    EditorViewFactories factories;
    factories.design = makeFakeDesign;
    auto window = makeWindow({}, factories);
    QVERIFY(window);
    newBlank(window.get());

    int notices = 0;
    // The callback checks the caption and the visible box, ticks "don't show again" and confirms.
    // notices counts every notice shown.
    whenModalShown<TfrmSwitchAlert>([&notices](TfrmSwitchAlert *notice) {
        ++notices;
        QCOMPARE(notice->windowTitle(), QStringLiteral("Please Note"));
        QVERIFY(notice->chkDontShowAgain->isVisible());
        notice->chkDontShowAgain->setChecked(true);
        notice->btnOk->click();
    });
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
    QCOMPARE(notices, 1);
    // Stored at once, not only when the program ends.
    QVERIFY(SettingsKeys::SwitchAlertShow.read(IniFileName));

    window->pcEditor->setCurrentWidget(window->tsEditHTML);
    QTRY_COMPARE(window->ActiveView(), int(DocumentList::CodeView));
    // Any notice now would be a fault: count it and let it go.
    whenModalShown<TfrmSwitchAlert>([&notices](TfrmSwitchAlert *notice) {
        ++notices;
        notice->btnOk->click();
    });
    window->pcEditor->setCurrentWidget(window->tsEditDesign);
    QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
    QCOMPARE(notices, 1);

    // The next run reads the choice back.
    window.reset();
    // After the window is dropped, quietStart reads the settings again, as a new run would, and
    // the stored choice comes back.
    quietStart();
    QVERIFY(AppSettings->SwitchAlertDontShow());
    // The watcher still waiting for a notice goes with the case.
    for (QTimer *timer : qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher")))
        delete timer;
}

TESSALINE_TEST_MAIN(TestWindowKeys, QApplication)
#include "tst_windowkeys.moc"
