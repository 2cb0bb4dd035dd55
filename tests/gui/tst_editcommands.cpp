// The Edit commands on a document list and on an offscreen main window:
// clipboard, case and table commands in both views, Extended Find filling the
// results pane, and Extended Find and Replace over the open documents.

#include "FakeVisualEditor.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestBytes.h"
#include "TestSupport.h"

#include "app/CommandHost.h"
#include "app/EditCommands.h"
#include "app/SearchCommands.h"
#include "app/SearchResults.h"
#include "app/tsEditorForm.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/GeneralUtils.h"
#include "shell/LongLineView.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsMenus.h"
#include "sitetools/FindExForm.h"
#include "sitetools/FindInFiles.h"
#include "sitetools/ReplaceExForm.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace
{

// Builds the design view the main window gets in place of a real visual editor. It is a QWidget
// named "desEdit" with a FakeVisualEditor child, and both belong to the given page. openWindow
// passes it as the design factory.
QWidget *makeFakeDesign(QWidget *page)
{
    auto *view = new QWidget(page);
    view->setObjectName(QStringLiteral("desEdit"));
    new FakeVisualEditor(view);
    return view;
}

// The Edit and search commands on a dispatcher of their own over a document list, registered
// as the main window registers them.
struct EditCommandRig {
    // The page lambda captures the ViewPage by value, so each command sees the same page for the
    // life of the rig. The results view is set up before the search commands are registered.
    // SearchHost gets the addresses of this rig's own results and searchText, so searches write
    // into the rig rather than into a window.
    EditCommandRig(DocumentList *documents, TSynMemo *editor, QWidget *window, ViewPage page)
    {
        host.documents = documents;
        host.editor = editor;
        host.window = window;
        host.page = [page] { return page; };
        RegisterEditCommands(dispatcher, host);
        SetUpSearchResults(&results);
        RegisterSearchCommands(dispatcher, host, SearchHost{&results, &searchText, {}});
    }
    CommandHost host;
    CommandDispatcher dispatcher;
    // Tree view the search commands fill, prepared by SetUpSearchResults in the constructor.
    QTreeView results;
    // Text of the last search, written by the search commands through the pointer in SearchHost.
    QString searchText;
};

} // namespace

// QObject lets QtTest find the private slots, and MainWindowFixture supplies startCase, endCase,
// makeWindow, newBlank, whenModalShown, m_prompts and m_files. QtTest runs initTestCase once, then
// init, the test and cleanup around each slot. Each *_data slot feeds rows to the test of the same
// name.
class TestEditCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each row gives a command code, the page text, the substring to select (empty for none), the
    // caption and the expected text.
    void codeViewCommands_data();
    void codeViewCommands();
    void visualViewCommands_data();
    void visualViewCommands();
    // Needs a window, so it calls openWindow; the rig-based tests build their own DocumentList
    // instead.
    void everyEditItemWorksOrIsDisabled();
    void dateTimeItemsInsertTheirText();
    void linesToTable_data();
    void linesToTable();
    void editItemsActOnTheTextOfALongLine_data();
    void editItemsActOnTheTextOfALongLine();

    // These tests drive TfrmReplaceEx by clicking its buttons directly, with no modal loop.
    void findNextWalksTheDocument();
    void replaceAllDoesNotOverlap();
    void replaceAllAfterFindNextResumesAfterTheMatch();
    void replaceOneThenFindsTheNext();
    void allOpenDocumentsWalksTheTabs();
    void folderReplaceReportsWhatItWrote();

    // These tests reach TfrmFindEx either through the window's menu with whenModalShown, or by
    // building the form directly.
    void replaceCommandShowsTheCodeView();
    void findFillsTheResultsPane();
    void fruitlessFindEmptiesTheResults();
    void enterInFindTextSearches_data();
    void enterInFindTextSearches();
    void findPlaysTheSearchingSound();
    void findNextResultWalksTheRows();

private:
    // Writes the text as UTF-8 through writeTestFile and returns the path that DocumentOpen takes.
    QString writeFile(const QString &name, const QString &text);
    void openWindow();

    // Created only by openWindow, so tests built on an EditCommandRig leave it empty. cleanup
    // resets it, so no window lives on into the next test.
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestEditCommands::initTestCase()
{
    // Registers the resource collection named resources before any window is made.
    // findProgramFolder then runs once for the whole run.
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestEditCommands::init()
{
    startCase();
}

void TestEditCommands::cleanup()
{
    // Any modalWatcher timer that never saw its dialog is deleted first, so it cannot fire on a
    // dialog of a later test. The window goes next and endCase runs last.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    endCase();
}

QString TestEditCommands::writeFile(const QString &name, const QString &text)
{
    return writeTestFile(name, text.toUtf8());
}

void TestEditCommands::openWindow()
{
    // Only the design factory is replaced; the other views come from the default factories.
    EditorViewFactories factories;
    factories.design = makeFakeDesign;
    m_window = makeWindow({}, factories);
    QVERIFY(m_window);
}

// ---- Commands on the code view and the visual view ----------------------------------------

void TestEditCommands::codeViewCommands_data()
{
    // The caption is passed as both text arguments of MenuCommand. Only the date row fills it.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");

    // Only ASCII letters change case: "ß" and "é" stay as they are. The selection starts after "x
    // " and ends before " y", so those letters stay lower case.
    QTest::newRow("upper, ASCII only") << 20221 << QString::fromUtf8("x straße é y") << QString::fromUtf8("straße é")
                                       << QString() << QString::fromUtf8("x STRAßE é y");
    // The same ASCII-only rule downwards: "É" is kept and "COLE AB" becomes "cole ab".
    QTest::newRow("lower, ASCII only") << 20222 << QString::fromUtf8("ÉCOLE AB") << QString::fromUtf8("ÉCOLE AB")
                                       << QString() << QString::fromUtf8("École ab");
    // Each word's first letter rises and the rest falls. The underscore also starts a word, so
    // "next_one" becomes "Next_One".
    QTest::newRow("proper") << 20232 << "hello WORLD. next_one"
                            << "hello WORLD. next_one" << QString() << "Hello World. Next_One";
    // Tags are removed and only the text between them is kept.
    QTest::newRow("strip HTML") << 20224 << "<p><b>bold</b> text</p>"
                                << "<p><b>bold</b> text</p>" << QString() << "bold text";
    // With no selection the case command leaves the text as it was.
    QTest::newRow("case without selection") << 20221 << "abc" << QString() << QString() << "abc";
    // The selection " two" includes its leading space, so only "one" is left.
    QTest::newRow("delete") << 20213 << "one two"
                            << " two" << QString() << "one";
    // The caption is the inserted text. It goes in before the selected "x", and the "x" stays.
    QTest::newRow("date item before the selection") << 20238 << "<p>x</p>"
                                                    << "x"
                                                    << "12/05/2026"
                                                    << "<p>12/05/2026x</p>";
}

void TestEditCommands::codeViewCommands()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, caption);
    QFETCH(QString, expected);

    QWidget window;
    auto *memo = new TSynMemo(&window);
    // No visual editor is passed, so the list has only a code view.
    DocumentList documents(memo, nullptr, &window);
    // Opening the file gives the list an active document. The memo text is then set straight from
    // the row.
    QVERIFY(documents.DocumentOpen(writeFile(QStringLiteral("c.html"), text)));
    memo->setText(text);
    if (!selected.isEmpty()) {
        // SelStart is 1-based. For example, "straße é" starts at index 2 of "x straße é y", so the
        // selection starts at 3 and is 8 characters long.
        const qsizetype at = text.indexOf(selected);
        memo->setSelStart(int(at) + 1);
        memo->setSelLength(int(selected.size()));
    }
    EditCommandRig rig(&documents, memo, &window, ViewPage::Code);
    QVERIFY(rig.dispatcher.MenuCommand(code, caption, caption));
    QCOMPARE(memo->Text(), expected);
}

void TestEditCommands::visualViewCommands_data()
{
    QTest::addColumn<int>("code");
    // Each row names the FakeVisualEditor method the command must reach.
    QTest::addColumn<QString>("recorded");
    QTest::newRow("undo") << 20201 << "undo";
    QTest::newRow("redo") << 20202 << "redo";
    QTest::newRow("cut") << 20210 << "cut";
    QTest::newRow("copy") << 20211 << "copy";
    QTest::newRow("paste") << 20212 << "paste";
    QTest::newRow("delete") << 20213 << "delete";
    QTest::newRow("select all") << 20214 << "selectAll";
    QTest::newRow("indent") << 20235 << "indent";
    QTest::newRow("outdent") << 20236 << "outdent";
}

void TestEditCommands::visualViewCommands()
{
    QFETCH(int, code);
    QFETCH(QString, recorded);
    QWidget window;
    auto *memo = new TSynMemo(&window);
    auto *visual = new FakeVisualEditor(&window);
    // This time the list gets both the code memo and the visual editor.
    DocumentList documents(memo, visual, &window);
    // StartDesignMode is set only around DocumentOpen, so this document opens in the visual view.
    // The global goes back to false before any later test opens a page.
    StartDesignMode = true;
    QVERIFY(documents.DocumentOpen(writeFile(QStringLiteral("v.html"), "<html><body><p>hi</p></body></html>")));
    StartDesignMode = false;
    QCOMPARE(documents.ActiveView(), int(DocumentList::VisualView));
    // A p element is selected, so the selection commands have something to act on.
    QVERIFY(visual->select(QStringLiteral("p")));
    EditCommandRig rig(&documents, memo, &window, ViewPage::Visual);
    // The source is kept to show afterwards that the command reached only the visual editor and
    // left the code text alone.
    const QString source = memo->Text();
    QVERIFY(rig.dispatcher.MenuCommand(code, QString(), QString()));
    QVERIFY(!visual->commands().isEmpty());
    // Only the last recorded call is compared, so calls made while opening and selecting don't
    // matter.
    QCOMPARE(visual->commands().last(), recorded);
    QCOMPARE(memo->Text(), source);
}

void TestEditCommands::everyEditItemWorksOrIsDisabled()
{
    openWindow();
    // UpdateCommandStates runs after the blank page exists, so each action's enabled state matches
    // a document being open.
    newBlank(m_window.get());
    m_window->UpdateCommandStates();
    // Only Edit-group entries that have an action are checked, and entries whose action is not on
    // the bars are skipped. An Edit item with no registered handler must be disabled.
    for (const CommandDef &def : commandTable()) {
        if (commandGroup(def.code) != CommandGroup::Edit || !def.hasAction())
            continue;
        QAction *action = m_window->bars().action(QString::fromLatin1(def.name));
        if (!action)
            continue;
        if (!m_window->dispatcher().hasHandler(def.code))
            QVERIFY2(!action->isEnabled(), def.name);
    }
    // Every Edit item of this program has its handler.
    for (int code : {20201, 20202, 20210, 20211, 20212, 20213, 20214, 20221, 20222, 20224, 20232, 20233, 20234, 20235,
                     20236, 20238, 20239, 20240})
        QVERIFY2(m_window->dispatcher().hasHandler(code), qPrintable(QString::number(code)));
}

void TestEditCommands::dateTimeItemsInsertTheirText()
{
    // A fixed moment in the C locale makes each caption predictable. Index 1 is day/month/year,
    // index 2 is month/day/year, and index 0 starts with the 12-hour time, "02:05 " for 14:05.
    const QDateTime moment(QDate(2026, 5, 12), QTime(14, 5));
    const QStringList captions = DateTimeCaptions(moment, QLocale::c());
    QCOMPARE(captions.size(), 6);
    QCOMPARE(captions.at(1), QStringLiteral("12/05/2026"));
    QCOMPARE(captions.at(2), QStringLiteral("05/12/2026"));
    QVERIFY(captions.at(0).startsWith(QStringLiteral("02:05 ")));

    openWindow();
    newBlank(m_window.get());
    m_window->SynEditor->setText(QStringLiteral("<p></p>"));
    // With a 1-based caret, position 4 lies just after "<p>", inside the empty paragraph.
    m_window->SynEditor->setSelStart(4);
    QMenu *menu = m_window->bars().menu(QStringLiteral("miInsertDateTime"));
    QVERIFY(menu);
    // Emitting aboutToShow fills the menu the way opening it would. Six items appear, one per
    // caption.
    emit menu->aboutToShow();
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 6);
    // The item's tooltip holds the text it inserts, so the expectation is built from it rather
    // than from the clock.
    const QString text = items.at(1)->toolTip();
    items.at(1)->trigger();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>") + text + QStringLiteral("</p>"));
}

void TestEditCommands::linesToTable_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("page");     // the text before, "[" and "]" around the selection
    QTest::addColumn<QString>("expected"); // the text after, "|" at the caret
    // Two one-cell rows make up every expected table that has "a" and "b".
    const QString rows = QStringLiteral("<tr><td>a</td></tr><tr><td>b</td></tr>");
    QTest::newRow("LF") << "a\nb"
                        << "[]"
                        << "<table>" + rows + "</table>|";
    // A trailing line break adds no empty row.
    QTest::newRow("CR LF") << "a\r\nb\r\n"
                           << "[]"
                           << "<table>" + rows + "</table>|";
    // A lone CR also splits lines.
    QTest::newRow("CR") << "a\rb"
                        << "[]"
                        << "<table>" + rows + "</table>|";
    // Empty lines are dropped, not turned into empty rows.
    QTest::newRow("empty line") << "a\n\nb"
                                << "[]"
                                << "<table>" + rows + "</table>|";
    // An empty clipboard still gives an empty table.
    QTest::newRow("empty clipboard") << ""
                                     << "[]"
                                     << "<table></table>|";
    // "&", "<" and ">" in plain text are escaped, but the "&" of the existing "&copy;" is kept as
    // it is.
    QTest::newRow("text is escaped") << "blue & <x>\n&copy; 2024"
                                     << "[]"
                                     << "<table><tr><td>blue &amp; &lt;x&gt;</td></tr>"
                                        "<tr><td>&copy; 2024</td></tr></table>|";
    // The selected "old" is replaced, and the caret ends just after the table, inside the p.
    QTest::newRow("selection is replaced") << "a\nb"
                                           << "<p>[old]</p>"
                                           << "<p><table>" + rows + "</table>|</p>";
}

void TestEditCommands::linesToTable()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QWidget window;
    auto *memo = new TSynMemo(&window);
    DocumentList documents(memo, nullptr, &window);
    QVERIFY(documents.DocumentOpen(writeFile(QStringLiteral("t.html"), QString())));
    // Both markers are removed from the text. to subtracts 1 because the "[" before the "]" is
    // gone. For "<p>[old]</p>": from is 3, "]" sits at 7, to is 6, so SelStart is 4 and the length
    // is 3.
    const int from = int(page.indexOf(QLatin1Char('[')));
    const int to = int(page.indexOf(QLatin1Char(']'))) - 1;
    memo->setText(QString(page).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
    memo->setSelStart(from + 1);
    memo->setSelLength(to - from);
    EditCommandRig rig(&documents, memo, &window, ViewPage::Code);
    // The clipboard is set just before the command, which reads the system clipboard.
    QApplication::clipboard()->setText(clipboard);
    QVERIFY(rig.dispatcher.MenuCommand(20240, QString(), QString()));
    // The caret index becomes a 1-based SelStart. For example, "<table></table>|" gives index 15
    // and SelStart 16.
    const int caret = int(expected.indexOf(QLatin1Char('|')));
    QCOMPARE(memo->Text(), QString(expected).remove(QLatin1Char('|')));
    QCOMPARE(memo->SelStart(), caret + 1);
    QCOMPARE(memo->SelLength(), 0);
}

// A page with a line shown in display pieces: every Edit item acts on a selection across a
// piece break, and at a caret on either side of one, as it does on the same selection made
// in the text itself.
void TestEditCommands::editItemsActOnTheTextOfALongLine_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("place"); // 0 a selection across a break, 1 before it, 2 after it
    CommandDispatcher registered;
    // Registering on an empty CommandHost only shows which codes have handlers. Those handlers
    // never run here.
    RegisterEditCommands(registered, CommandHost());
    int rows = 0;
    for (const CommandDef &def : commandTable()) {
        if (def.code <= 0 || !registered.hasHandler(def.code))
            continue;
        // A command without a name is labelled by its code, so row names stay distinct.
        const QString name = def.name[0] ? QString::fromLatin1(def.name) : QString::number(def.code);
        QTest::addRow("%s, selection across a break", qPrintable(name)) << def.code << 0;
        QTest::addRow("%s, caret before a break", qPrintable(name)) << def.code << 1;
        QTest::addRow("%s, caret after a break", qPrintable(name)) << def.code << 2;
        ++rows;
    }
    // The check needs at least 14 codes with handlers.
    QVERIFY(rows >= 14);
}

void TestEditCommands::editItemsActOnTheTextOfALongLine()
{
    using Sci = QsciScintillaBase;
    QFETCH(int, code);
    QFETCH(int, place);
    QString line;
    // Items are appended until the line is longer than LongLineBytes. They are ASCII, so
    // characters and bytes agree.
    for (int n = 0; line.size() <= TSynMemo::LongLineBytes; ++n)
        line += QStringLiteral("<div class=\"item\" id=\"i%1\"><a href=\"/p/%1.html\">Item %1</a></div>").arg(n);
    // The long line sits between two short ones, so it is the file's second line.
    const QString file = writeFile(QStringLiteral("long.html"),
                                   QStringLiteral("<p>above</p>\n") + line + QStringLiteral("\n<p>below</p>\n"));
    QWidget window;
    // The same file opens in two memos with their own lists. shownMemo is driven through its
    // display control, and textMemo is the reference, set in text positions through Editor().
    auto *shownMemo = new TSynMemo(&window);
    auto *textMemo = new TSynMemo(&window);
    DocumentList shownDocuments(shownMemo, nullptr, &window);
    DocumentList textDocuments(textMemo, nullptr, &window);
    QVERIFY(shownDocuments.DocumentOpen(file));
    QVERIFY(textDocuments.DocumentOpen(file));
    auto *view = shownMemo->findChild<LongLineView *>();
    QVERIFY(view && view->isAttached());
    // The fourth break is used. It must lie beyond 13, the length of "<p>above</p>\n".
    const long cut = view->breaks().at(3);
    QVERIFY(cut > 13);
    // Place 0 selects from 7 before the break to 9 after it; places 1 and 2 leave an empty
    // selection at the break. For example, with a cut of 1000 the anchor is 993 and the caret
    // 1009.
    const long anchor = place == 0 ? cut - 7 : cut;
    const long caret = place == 0 ? cut + 9 : cut;
    // For place 2 the display positions come from shownAfter, the caret after the break. The other
    // places use shownFromText.
    const long shownAnchor = place == 2 ? view->shownAfter(anchor) : view->shownFromText(anchor);
    const long shownCaret = place == 2 ? view->shownAfter(caret) : view->shownFromText(caret);

    textMemo->Editor()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    shownMemo->shownControl()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(shownAnchor), shownCaret);
    // Any input: the text control takes the view's selection after it.
    QTest::keyClick(shownMemo->shownControl(), Qt::Key_Shift);
    // Lets the selection taken after the key press settle before both memos are compared.
    QApplication::processEvents();
    // Both memos now hold the same selection in text terms, so each command starts from equal
    // ground.
    QCOMPARE(shownMemo->SelStart(), textMemo->SelStart());
    QCOMPARE(shownMemo->SelLength(), textMemo->SelLength());

    // The clipboard text has markup and a line break, so the paste and lines-to-table rows get
    // content. The caption feeds the date and time item.
    const QString clip = QStringLiteral("<i>clip</i>\none");
    const QString caption = QStringLiteral("12:00 PM");
    EditCommandRig textRig(&textDocuments, textMemo, &window, ViewPage::Code);
    QApplication::clipboard()->setText(clip);
    // The reference run on textMemo fixes both the expected text and the clipboard afterwards,
    // since cut and copy change it.
    QVERIFY(textRig.dispatcher.MenuCommand(code, caption, QString()));
    const QString expected = textMemo->Text();
    const QString expectedClip = QApplication::clipboard()->text();

    EditCommandRig shownRig(&shownDocuments, shownMemo, &window, ViewPage::Code);
    // The clipboard is reset because the reference run may have changed it.
    QApplication::clipboard()->setText(clip);
    QVERIFY(shownRig.dispatcher.MenuCommand(code, caption, QString()));
    // Lets the shown memo process its edit before its text is read.
    QApplication::processEvents();
    const QString got = shownMemo->Text();
    // firstDifference points at where the long texts part.
    QVERIFY2(got == expected, qPrintable(TestBytes::firstDifference(got.toUtf8(), expected.toUtf8())));
    QCOMPARE(QApplication::clipboard()->text(), expectedClip);
    QCOMPARE(shownMemo->SelStart(), textMemo->SelStart());
    QCOMPARE(shownMemo->SelLength(), textMemo->SelLength());
}

// ---- Extended Find and Replace in documents -----------------------------------------------

void TestEditCommands::findNextWalksTheDocument()
{
    openWindow();
    QVERIFY(m_window->documents()->DocumentOpen(writeFile(QStringLiteral("cat.html"), "cat cat")));
    TSynMemo *editor = m_window->SynEditor;
    // The form works on the window's list and editor. Its buttons are clicked without it being
    // shown.
    TfrmReplaceEx form(m_window->documents(), editor, m_window.get());
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    QVERIFY(form.btnFind->isEnabled());
    form.btnFind->click();
    // Selections are 1-based: the first "cat" starts at 1 and the second at 5.
    QCOMPARE(editor->SelStart(), 1);
    QCOMPARE(editor->SelLength(), 3);
    form.btnFind->click();
    QCOMPARE(editor->SelStart(), 5);
    QVERIFY(m_prompts.messages().isEmpty());
    form.btnFind->click();
    // The third search finds nothing after the last match and reports it once, without wrapping.
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Search String not found."));
}

void TestEditCommands::replaceAllDoesNotOverlap()
{
    openWindow();
    QVERIFY(m_window->documents()->DocumentOpen(writeFile(QStringLiteral("a.html"), "aaaa")));
    TfrmReplaceEx form(m_window->documents(), m_window->SynEditor, m_window.get());
    form.txtFindText->setPlainText(QStringLiteral("aa"));
    form.txtReplace->setPlainText(QStringLiteral("X"));
    form.btnReplaceAll->click();
    // Matching resumes after each replaced match. In "aaaa", "aa" matches at 1 and 3 but not at 2,
    // which gives "XX" and 2 replacements.
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("XX"));
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("No more occurrences found.\n\nReplacements made: 2."));
    // One undo step brings the text back.
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("aaaa"));
}

void TestEditCommands::replaceAllAfterFindNextResumesAfterTheMatch()
{
    openWindow();
    QVERIFY(m_window->documents()->DocumentOpen(writeFile(QStringLiteral("c.html"), "cat\nCAT cat")));
    TfrmReplaceEx form(m_window->documents(), m_window->SynEditor, m_window.get());
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    form.txtReplace->setPlainText(QStringLiteral("dog"));
    // Find selects the first "cat", and Replace All starts after that selection, so the first
    // "cat" stays. "CAT" is replaced too, so matching ignores case here. The LF comes back as CRLF
    // in the editor.
    form.btnFind->click();
    form.btnReplaceAll->click();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("cat\r\ndog dog"));
}

void TestEditCommands::replaceOneThenFindsTheNext()
{
    openWindow();
    QVERIFY(m_window->documents()->DocumentOpen(writeFile(QStringLiteral("c.html"), "cat cat")));
    TSynMemo *editor = m_window->SynEditor;
    TfrmReplaceEx form(m_window->documents(), editor, m_window.get());
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    form.txtReplace->setPlainText(QStringLiteral("tiger"));
    form.btnFind->click();
    QVERIFY(form.btnReplace->isEnabled());
    form.btnReplace->click();
    QCOMPARE(editor->Text(), QStringLiteral("tiger cat"));
    // After replacing, the next match is selected: "tiger " is 6 characters, so the selection
    // starts at 7.
    QCOMPARE(editor->SelStart(), 7);
    QCOMPARE(editor->SelText(), QStringLiteral("cat"));
}

void TestEditCommands::allOpenDocumentsWalksTheTabs()
{
    openWindow();
    DocumentList *documents = m_window->documents();
    QVERIFY(documents->DocumentOpen(writeFile(QStringLiteral("one.html"), "<p>cat</p>")));
    QVERIFY(documents->DocumentOpen(writeFile(QStringLiteral("two.html"), "<html><body><p>cat</p></body></html>")));
    AppSettings->setSwitchAlertDontShow(true);
    // Only document two is put in the visual view before three is opened. QTRY_COMPARE polls until
    // the list reports the change.
    m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign);
    QTRY_COMPARE(documents->ActiveView(), int(DocumentList::VisualView));
    QVERIFY(documents->DocumentOpen(writeFile(QStringLiteral("three.html"), "<p>a cat</p>")));
    documents->DocumentSetActive(0);

    TfrmReplaceEx form(documents, m_window->SynEditor, m_window.get());
    // The hook replaces the form's page switch, so reaching a visual-view document shows the code
    // page. The page number is ignored.
    form.selectViewPage = [this](int) { m_window->pcEditor->setCurrentWidget(m_window->tsEditHTML); };
    form.optAllOpen->setChecked(true);
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    form.btnFind->click();
    QCOMPARE(documents->TabBar()->currentIndex(), 0);
    QCOMPARE(m_window->SynEditor->SelText(), QStringLiteral("cat"));
    form.btnFind->click(); // none left in one: on to the visual tab, shown in code
    QCOMPARE(documents->TabBar()->currentIndex(), 1);
    QCOMPARE(m_window->pcEditor->currentWidget(), m_window->tsEditHTML);
    QCOMPARE(m_window->SynEditor->SelText(), QStringLiteral("cat"));
    form.btnFind->click();
    QCOMPARE(documents->TabBar()->currentIndex(), 2);
    // In "<p>a cat</p>", "cat" follows 5 characters, so it starts at 6.
    QCOMPARE(m_window->SynEditor->SelStart(), 6);
    form.btnFind->click();
    // A fourth search finds nothing in any tab and reports that once.
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("No more search occurrences found."));

    // Replace All from the first tab: later tabs change in memory and count as modified.
    documents->DocumentSetActive(0);
    // The scope goes to current document and back to all open before Replace All starts from the
    // first tab.
    form.optCurrentDoc->setChecked(true);
    form.optAllOpen->setChecked(true);
    form.txtReplace->setPlainText(QStringLiteral("dog"));
    form.btnReplaceAll->click();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>dog</p>"));
    // One match in each of the three documents gives 3 replacements.
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("No more occurrences found.\n\nReplacements made: 3."));
    QVERIFY(documents->DocumentIsModified(1));
    QVERIFY(documents->DocumentIsModified(2));
    // The third document's new text is read once it is active. QTRY_COMPARE waits until the editor
    // holds it.
    documents->DocumentSetActive(2);
    QTRY_COMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>a dog</p>"));
}

void TestEditCommands::folderReplaceReportsWhatItWrote()
{
    openWindow();
    writeFile(QStringLiteral("a.html"), "cat cat");
    const QString locked = writeFile(QStringLiteral("locked.html"), "cat");
    // The owner and group may only read the file, so writing the replacement into it fails.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TfrmReplaceEx form(m_window->documents(), m_window->SynEditor, m_window.get());
    form.optInFolder->setChecked(true);
    form.txtFolder->setText(WorkingFolder);
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    form.txtReplace->setPlainText(QStringLiteral("dog"));
    // The folder run finishes on its own time, so the test waits for folderRunFinished, up to 20
    // seconds.
    QSignalSpy finished(&form, &TfrmReplaceEx::folderRunFinished);
    form.btnReplaceAll->click();
    QVERIFY(finished.wait(20000));
    // The file left alone is named, and its match is not counted as replaced.
    QCOMPARE(form.lblProgress->text(), QStringLiteral("2 searched, 2 replaced"));
    const QString message = m_prompts.messages().last().text;
    QVERIFY2(message.startsWith(QStringLiteral("Search and Replace Complete.\n\nReplacements made in 1 File(s).")),
             qPrintable(message));
    QVERIFY2(message.contains(locked), qPrintable(message));
}

// ---- Extended Find into the results pane ---------------------------------------------------

void TestEditCommands::replaceCommandShowsTheCodeView()
{
    openWindow();
    DocumentList *documents = m_window->documents();
    QVERIFY(documents->DocumentOpen(writeFile(QStringLiteral("v.html"), "<html><body><p>cat</p></body></html>")));
    AppSettings->setSwitchAlertDontShow(true);
    m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign);
    QTRY_COMPARE(documents->ActiveView(), int(DocumentList::VisualView));
    bool codeShown = false;
    // The watcher records the page while the modal form is up, so the code page must be current
    // before the form opens.
    whenModalShown<TfrmReplaceEx>([&](TfrmReplaceEx *) {
        codeShown = m_window->pcEditor->currentWidget() == m_window->tsEditHTML;
    });
    // The dispatcher returns only after the modal form, closed by the watcher, has gone.
    QVERIFY(m_window->dispatcher().MenuCommand(20234, QString(), QString()));
    QVERIFY(codeShown);
    QCOMPARE(documents->ActiveView(), int(DocumentList::CodeView));
}

void TestEditCommands::findFillsTheResultsPane()
{
    openWindow();
    // The name has "?" and "&", and the row must still show the exact path. sub/c.html's "CAT"
    // tests subfolders and case-blind matching.
    writeFile(QStringLiteral("a?b&c.html"), "one cat\ntwo cat");
    writeFile(QStringLiteral("b.htm"), "no match");
    QDir(m_files->path()).mkpath(QStringLiteral("sub"));
    writeFile(QStringLiteral("sub/c.html"), "CAT");
    const QAbstractItemModel *rows = m_window->lvSearchResults->model();
    int rowsWhileRunning = -1;
    whenModalShown<TfrmFindEx>([&](TfrmFindEx *form) {
        // With no document open, the form starts in folder mode, with the current-document option
        // disabled.
        QVERIFY(form->optInFolder->isChecked());
        QVERIFY(!form->optCurrentDoc->isEnabled());
        QCOMPARE(form->txtFolder->text(), WorkingFolder);
        form->chkSubfolders->setChecked(true);
        form->txtFindText->setPlainText(QStringLiteral("cat"));
        // hitsFound fires while the search runs, so a count above zero shows that rows appear
        // before the form closes.
        QObject::connect(form, &TfrmFindEx::hitsFound, form, [&] { rowsWhileRunning = rows->rowCount(); });
        form->btnFind->click();
        QTRY_VERIFY(!form->isVisible());
    });
    m_window->bars().action(QStringLiteral("miFind"))->trigger();
    QVERIFY(rowsWhileRunning > 0);
    // Three hits plus the total row make 4 rows.
    QCOMPARE(rows->rowCount(), 4);
    const QString a = m_files->filePath(QStringLiteral("a?b&c.html"));
    QCOMPARE(rows->index(0, 0).data().toString(), a);
    // Offsets are 1-based: "cat" follows "one ", so 5. The 14 matches the second hit once the
    // break counts as "\r\n", the way the editor holds text.
    QCOMPARE(rows->index(0, 1).data().toString(), QStringLiteral("5"));
    QCOMPARE(rows->index(1, 1).data().toString(), QStringLiteral("14"));
    QCOMPARE(rows->index(2, 0).data().toString(), m_files->filePath(QStringLiteral("sub/c.html")));
    QCOMPARE(rows->index(3, 0).data().toString(), QStringLiteral("Total Found: 3"));
    QCOMPARE(m_window->SearchText, QStringLiteral("cat"));
    QVERIFY(m_window->pnlExtras->isVisible());
    // The first hit is selected in its opened document.
    QCOMPARE(SelectedSearchResult(m_window->lvSearchResults), 0);
    // The first hit's file is opened, and its match is selected at 5.
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, a);
    QCOMPARE(m_window->SynEditor->SelStart(), 5);
    QCOMPARE(m_window->SynEditor->SelText(), QStringLiteral("cat"));
}

void TestEditCommands::fruitlessFindEmptiesTheResults()
{
    openWindow();
    writeFile(QStringLiteral("a.html"), "cat");
    QTreeView *list = m_window->lvSearchResults;
    // Old results and an open pane are set up first, to show what a search with no hits does to
    // them.
    AddSearchResults(list, SearchHits{{QStringLiteral("/old.html"), 1}});
    SetSearchResultsTotal(list, 1);
    m_window->SearchText = QStringLiteral("old");
    m_window->ShowResultPane(0);
    QVERIFY(m_window->pnlExtras->isVisible());
    whenModalShown<TfrmFindEx>([&](TfrmFindEx *form) {
        form->txtFindText->setPlainText(QStringLiteral("dog"));
        form->btnFind->click();
        // After a search with no hits the form stays visible, so the watcher closes it with
        // Cancel.
        QTRY_VERIFY(!form->isSearching());
        QVERIFY(form->isVisible());
        form->btnCancel->click();
    });
    m_window->bars().action(QStringLiteral("miFind"))->trigger();
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("Search Complete. No results found."));
    // The search ran: its (empty) results replace the old ones; the pane stays as it was.
    QCOMPARE(list->model()->rowCount(), 0);
    QCOMPARE(m_window->SearchText, QStringLiteral("dog"));
    QVERIFY(m_window->pnlExtras->isVisible());
}

void TestEditCommands::enterInFindTextSearches_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad Enter comes with KeypadModifier, the way a real keypad sends it.
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestEditCommands::enterInFindTextSearches()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    openWindow();
    writeFile(QStringLiteral("a.html"), "one cat");
    TfrmFindEx form(m_window->documents(), m_window.get());
    form.txtFolder->setText(WorkingFolder);
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.txtFindText->setFocus();
    QTest::keyClick(form.txtFindText, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Enter starts the search and puts no line break into the find text.
    QCOMPARE(form.txtFindText->toPlainText(), QStringLiteral("cat"));
    QTRY_COMPARE(form.result(), int(QDialog::Accepted));
    // The form closes as Accepted, and its Results hold the single hit at 5.
    QCOMPARE(flattenHits(form.Results), (SearchHits{{m_files->filePath(QStringLiteral("a.html")), 5}}));
}

void TestEditCommands::findPlaysTheSearchingSound()
{
    openWindow();
    writeFile(QStringLiteral("a.html"), "cat");
    // The query returns true so that this search plays its sound.
    SetPlayAppSoundsQuery([] { return true; });
    // A sound an earlier search started is put aside, so that only this one counts.
    if (auto *earlier = qApp->findChild<QSoundEffect *>()) {
        earlier->stop();
        earlier->setSource(QUrl());
    }
    TfrmFindEx form(m_window->documents(), m_window.get());
    form.txtFolder->setText(WorkingFolder);
    form.txtFindText->setPlainText(QStringLiteral("cat"));
    form.btnFind->click();
    auto *effect = qApp->findChild<QSoundEffect *>();
    QVERIFY(effect);
    QCOMPARE(effect->source(), QUrl::fromLocalFile(AppPaths::dataFolder() + QStringLiteral("/AppSounds/searching.wav")));
    // The test waits for the search to end, so no folder run outlives it.
    QTRY_VERIFY(!form.isSearching());
}

void TestEditCommands::findNextResultWalksTheRows()
{
    openWindow();
    const QString a = writeFile(QStringLiteral("a.html"), "cat\r\nx cat");
    QTreeView *list = m_window->lvSearchResults;
    // Hits at 1 and 8: "cat\r\nx " is 7 characters, so the second "cat" starts at 8.
    AddSearchResults(list, SearchHits{{a, 1}, {a, 8}});
    SetSearchResultsTotal(list, 2);
    m_window->SearchText = QStringLiteral("cat");
    QAction *next = m_window->bars().action(QStringLiteral("miFindNext"));
    m_window->dispatcher().MenuCommand(20239, QString(), QString());
    QCOMPARE(m_window->SynEditor->SelStart(), 1);
    // Checks that the Find Next item exists, even though the code is dispatched directly.
    QVERIFY(next);
    m_window->dispatcher().MenuCommand(20239, QString(), QString());
    QCOMPARE(m_window->SynEditor->SelStart(), 8);
    QCOMPARE(m_window->SynEditor->SelText(), QStringLiteral("cat"));
    // Past the last hit the walk wraps, skipping the total row.
    m_window->dispatcher().MenuCommand(20239, QString(), QString());
    QCOMPARE(m_window->SynEditor->SelStart(), 1);
    // A moved text is reported, not selected.
    m_window->SynEditor->setText(QStringLiteral("changed"));
    m_window->dispatcher().MenuCommand(20239, QString(), QString());
    QVERIFY(m_prompts.messages().last().text.startsWith(QStringLiteral("Can't go to search result.")));
}

TESSALINE_TEST_MAIN(TestEditCommands, QApplication)
#include "tst_editcommands.moc"
