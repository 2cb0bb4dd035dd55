// The side panel's list events on an offscreen main window: a Tags entry double-clicked
// into the code editor (attribute caret rules, tag pairs around the selection, PHP
// entries), the Snippets page's insert button, the Characters list, the right-click
// selection with the states of pumGeneral, and the document routines' panel hooks.

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/SidePanelLists.h"
#include "app/tsEditorForm.h"
#include "core/GeneralHelpers.h"
#include "platform/AppPaths.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/tsTabRoutines.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

class TestSidePanelLists : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    // Runs once before the first case, so every window built later can rely on what
    // findProgramFolder sets up.
    void initTestCase() { findProgramFolder(); }
    void init()
    {
        // startCase can fail the case on its own. The setting is only changed when it did not, so
        // a case that failed to start leaves AppSettings as it was.
        startCase();
        if (!QTest::currentTestFailed())
            AppSettings->setShowSnipAlert(false);
    }
    // Qt runs this after each case, passed or failed, so endCase always pairs with the startCase
    // in init.
    void cleanup() { endCase(); }

    void tagEntriesFollowTheCaretRules_data();
    void tagEntriesFollowTheCaretRules();
    void phpEntriesTakeTheirForm();
    void snippetsAndCharactersInsert();
    void rightClickSelectsAndSetsTheMenuStates();
    void documentHooksReachThePage();

private:
    // Returns null when no window could be made or the tags list did not load the requested mode,
    // so each caller needs only one QVERIFY.
    std::unique_ptr<TfrmTSEditor> tagsWindow(int mode);
};

std::unique_ptr<TfrmTSEditor> TestSidePanelLists::tagsWindow(int mode)
{
    auto window = makeWindow();
    if (!window)
        return nullptr;
    newBlank(window.get());
    window->ShowSidePanelTab(1);
    window->tagsTab()->LoadTagsTab(mode);
    // Comparing loadedMode with the request catches a list that kept another mode. If the mode
    // check fails, the window is destroyed as the unique_ptr leaves scope.
    return window->tagsTab()->loadedMode() == mode ? std::move(window) : nullptr;
}

// "|" marks the caret (and "[...]" a selection) before; the result shows the caret after.
void TestSidePanelLists::tagEntriesFollowTheCaretRules_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("tagNode");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("after");
    // Each row gives the marked text, whether the entry is itself a top-level tag, the entry text,
    // and the expected text with '|' at the caret. For "<p|" the attribute joins the tag after a
    // space, and the caret lands between its quotes.
    QTest::newRow("attribute after <p") << "<p|" << false << R"(align="")"
                                        << R"(<p align="|")";
    // With the caret after '>', the attribute still goes inside the tag before '>', and the text
    // after it is kept.
    QTest::newRow("attribute after >") << "<p>|x" << false << R"(align="")"
                                       << R"(<p align="|">x)";
    // With no tag to join, the attribute goes in bare and the caret lands between its quotes.
    QTest::newRow("attribute at the start") << "|" << false << R"(align="")"
                                            << R"(align="|")";
    // In a self-closing tag the attribute goes before " />", not after it.
    QTest::newRow("attribute in <img />") << "<img />|" << false << R"(src="")"
                                          << R"(<img src="|" />)";
    // (Where the caret ends after wrapping is the wrapping routine's own business.)
    QTest::newRow("pair around the selection") << "[word]" << true << "<b></b>"
                                               << "<b>word</b>";
}

void TestSidePanelLists::tagEntriesFollowTheCaretRules()
{
    QFETCH(QString, before);
    QFETCH(bool, tagNode);
    QFETCH(QString, entry);
    QFETCH(QString, after);
    auto window = tagsWindow(TagsTab::XHTML);
    QVERIFY(window);
    TSynMemo *editor = window->SynEditor;
    QString text = before;
    // open is the index of '[' in the marked text. With the markers removed, the selection starts
    // at that same index.
    const qsizetype open = text.indexOf(QLatin1Char('['));
    text.remove(QRegularExpression(QStringLiteral("[\\[\\]|]")));
    editor->setText(text);
    if (open >= 0) {
        // SelStart counts from 1. For "[word]", open is 0, so the selection starts at 1. It runs
        // for ']' at 5, minus 0, minus 1: 4 characters.
        editor->setSelStart(int(open) + 1);
        editor->setSelLength(int(before.indexOf(QLatin1Char(']')) - open - 1));
    } else {
        // With no selection, the caret is the '|' index plus one. "<p|" gives 2 + 1 = 3, just
        // after "<p".
        editor->setSelStart(int(before.indexOf(QLatin1Char('|'))) + 1);
    }
    // Attribute entries are placed as children of a placeholder tag, while a tag-pair entry is
    // itself the top-level item.
    auto *top = new QTreeWidgetItem(window->tvHTML, {tagNode ? entry : QStringLiteral("<zz></zz>")});
    QTreeWidgetItem *node = tagNode ? top : new QTreeWidgetItem(top, {entry});
    window->tvHTML->setCurrentItem(node);
    // Emitting the signal does what a double-click would, without needing the item's place on
    // screen.
    emit window->tvHTML->itemDoubleClicked(node, 0);
    QString result = editor->Text();
    // Only attribute rows mark the caret. SelStart is 1-based, so minus one gives the 0-based
    // index where '|' goes.
    if (!tagNode)
        result.insert(editor->SelStart() - 1, QLatin1Char('|'));
    QCOMPARE(result, after);
    // One step undoes it.
    editor->Undo();
    QCOMPARE(editor->Text(), text);
}

// Caret 7 sits between the two spaces of "<?php  ?>". strlen goes in as "strlen()" with the caret
// at 14, inside the parentheses. The constant then adds only E_ALL, which moves the caret by five
// to 19, before ')'.
void TestSidePanelLists::phpEntriesTakeTheirForm()
{
    auto window = tagsWindow(TagsTab::PHP);
    QVERIFY(window);
    TSynMemo *editor = window->SynEditor;
    editor->setText(QStringLiteral("<?php  ?>"));
    auto *functions = new QTreeWidgetItem(window->tvHTML, {QStringLiteral("Functions")});
    auto *strlen = new QTreeWidgetItem(functions, {QStringLiteral("strlen")});
    auto *constants = new QTreeWidgetItem(window->tvHTML, {QStringLiteral("Predefined Constants")});
    // The constant's label carries a type in parentheses, which must not reach the text.
    auto *all = new QTreeWidgetItem(constants, {QStringLiteral("E_ALL (integer)")});
    editor->setSelStart(7);
    window->tvHTML->setCurrentItem(strlen);
    // tvHTMLDblClick works on the current item, so setCurrentItem before each call chooses the
    // entry.
    window->sidePanelLists()->tvHTMLDblClick();
    QCOMPARE(editor->Text(), QStringLiteral("<?php strlen() ?>"));
    QCOMPARE(editor->SelStart(), 14);
    window->tvHTML->setCurrentItem(all);
    window->sidePanelLists()->tvHTMLDblClick();
    QCOMPARE(editor->Text(), QStringLiteral("<?php strlen(E_ALL) ?>"));
    QCOMPARE(editor->SelStart(), 19);
    // A category inserts nothing.
    window->tvHTML->setCurrentItem(functions);
    window->sidePanelLists()->tvHTMLDblClick();
    QCOMPARE(editor->Text(), QStringLiteral("<?php strlen(E_ALL) ?>"));
}

void TestSidePanelLists::snippetsAndCharactersInsert()
{
    // The snippet file is written under m_home before makeWindow, so it exists when the list is
    // filled.
    QVERIFY(QDir().mkpath(m_home + QStringLiteral("/snippets")));
    QVERIFY(StringToFile(QStringLiteral("<hr>"), m_home + QStringLiteral("/snippets/rule.snp")));
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    // Empty text makes the expected result exactly the snippet file's contents.
    window->SynEditor->setText(QString());
    window->ShowSidePanelTab(4);
    // The list may fill after ShowSidePanelTab returns, so the check polls.
    QTRY_VERIFY(window->tvSnippets->topLevelItemCount() > 0);
    window->tvSnippets->setCurrentItem(window->tvSnippets->topLevelItem(0));
    QVERIFY(window->btnSnipInsert->isEnabled());
    window->btnSnipInsert->click();
    QCOMPARE(window->SynEditor->Text(), QStringLiteral("<hr>"));

    window->ShowSidePanelTab(6);
    QTRY_VERIFY(window->lvSpecChars->topLevelItemCount() > 0);
    QTreeWidgetItem *first = window->lvSpecChars->topLevelItem(0);
    window->lvSpecChars->setCurrentItem(first);
    emit window->lvSpecChars->itemDoubleClicked(first, 0);
    // The character is inserted after the snippet, where the caret was left, so the text is "<hr>"
    // followed by the first entry's text.
    QCOMPARE(window->SynEditor->Text(), QStringLiteral("<hr>") + first->text(0));
}

void TestSidePanelLists::rightClickSelectsAndSetsTheMenuStates()
{
    QVERIFY(QDir().mkpath(m_home + QStringLiteral("/snippets")));
    QVERIFY(StringToFile(QStringLiteral("x"), m_home + QStringLiteral("/snippets/one.snp")));
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    // The menu's commands belong to other parts; stand-ins let their items show their states.
    for (int code : {20801, 20802, 20907, 20908})
        window->dispatcher().registerHandler(code, [](const CommandInvocation &) {});
    // state reads an action's enabled flag, looked up by name in the window's bars.
    QMenu *menu = window->bars().menu(QStringLiteral("pumGeneral"));
    QVERIFY(menu);
    const auto state = [&](const char *name) { return window->bars().action(QString::fromLatin1(name))->isEnabled(); };

    window->ShowSidePanelTab(4);
    QTRY_VERIFY(window->tvSnippets->topLevelItemCount() > 0);
    // With no current item beforehand, the check below shows that the right-click itself selects
    // the row.
    window->tvSnippets->setCurrentItem(nullptr);
    QTreeWidgetItem *snippet = window->tvSnippets->topLevelItem(0);
    // The rect is in viewport coordinates, matching the widget the click is sent to.
    const QPoint point = window->tvSnippets->visualItemRect(snippet).center();
    QTest::mouseClick(window->tvSnippets->viewport(), Qt::RightButton, Qt::NoModifier, point);
    QCOMPARE(window->tvSnippets->currentItem(), snippet);
    QTRY_VERIFY(menu->isVisible());
    // Closing the menu here lets the last check see that a category click opens none.
    menu->hide();
    QVERIFY(state("miSnippetNew"));
    QVERIFY(state("miSnippetDelete"));
    QVERIFY(state("miInsertIntoDoc"));
    QVERIFY(state("miOpenInNewWindow"));

    window->ShowSidePanelTab(2);
    QTRY_VERIFY(window->tvJava->topLevelItemCount() > 0);
    // Called directly to set the states on this page without a click. Here only miInsertIntoDoc
    // stays enabled.
    window->sidePanelLists()->pumGeneralPopup();
    QVERIFY(!state("miSnippetNew"));
    QVERIFY(!state("miSnippetDelete"));
    QVERIFY(!state("miOpenInNewWindow"));
    QVERIFY(state("miInsertIntoDoc"));
    // A category of a script tree opens no menu.
    QTreeWidgetItem *category = window->tvJava->topLevelItem(0);
    QTest::mouseClick(window->tvJava->viewport(), Qt::RightButton, Qt::NoModifier,
                      window->tvJava->visualItemRect(category).center());
    // The category still becomes current even though no menu appears.
    QCOMPARE(window->tvJava->currentItem(), category);
    QVERIFY(!menu->isVisible());
}

void TestSidePanelLists::documentHooksReachThePage()
{
    auto window = makeWindow();
    QVERIFY(window);
    newBlank(window.get());
    window->ShowSidePanelTab(2);
    QTRY_VERIFY(window->tvJava->topLevelItemCount() > 0);
    // The first child of the first top-level item is an entry, not a category, so it has a file.
    QTreeWidgetItem *item = window->tvJava->topLevelItem(0)->child(0);
    window->tvJava->setCurrentItem(item);
    const QString file = window->sidePanelLists()->selectedScriptItemFile();
    QVERIFY(file.startsWith(AppPaths::dataFolder()));
    const QString before = window->SynEditor->Text();
    // DocumentInsertPanelItem works from the page's current item. A changed text shows it reached
    // the selected entry.
    QVERIFY(window->documents()->DocumentInsertPanelItem());
    QVERIFY(window->SynEditor->Text() != before);
    QVERIFY(window->documents()->DocumentOpenPanelItem());
    // The opened document's FileName must equal the file the page reported for the same item.
    QCOMPARE(window->documents()->DocumentGet(-1)->FileName, file);
}

// Runs the cases under a QApplication, since they build widgets. The moc include after it is
// needed because the Q_OBJECT class is declared in this .cpp.
TESSALINE_TEST_MAIN(TestSidePanelLists, QApplication)
#include "tst_sidepanellists.moc"
