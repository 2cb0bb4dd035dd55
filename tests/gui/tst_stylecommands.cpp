// The style sheet items, the page transition and the comment on an offscreen main window:
// the dialogs from the menu item to the page, one undo step each, cancels that change
// nothing, and the dialogs' own rules (the tag list filled once, Back keeping the effect,
// refusals that keep a dialog open).

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "authoring/CSSNewItemForm.h"
#include "authoring/CSSWizardForm.h"
#include "authoring/ColorPickerButton.h"
#include "authoring/CommentForm.h"
#include "authoring/PageTransForm.h"
#include "authoring/StylePromptForm.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

namespace
{

// A CommandDialogs whose colour picker hands out the queued answers in order, one per call. Once
// the list is empty, every call returns an empty optional.
class ScriptedColors : public CommandDialogs
{
public:
    QList<std::optional<QColor>> colors;
    std::optional<QColor> pickColor(QWidget *, const QColor &) override
    {
        return colors.isEmpty() ? std::nullopt : colors.takeFirst();
    }
};

// A page with CR LF breaks and a style block whose rules end just before "-->". The wizard cases
// expect new rules to be inserted right before that marker.
const QString StyledPage =
    QStringLiteral("<html>\r\n<head>\r\n<style type=\"text/css\">\r\n<!--\r\n  p{color: red;}\r\n"
                   "-->\r\n</style>\r\n</head>\r\n<body>\r\nsome text\r\n</body>\r\n</html>");

// Chooses a swatch of a colour picker as a user does, through its menu.
void pickSwatch(TColorPickerButton *button, ColorValue color)
{
    // A failed QVERIFY here returns from this helper only. The failure is recorded and the caller
    // carries on.
    QAction *swatch = button->swatchAction(color);
    QVERIFY(swatch);
    swatch->trigger();
}

} // namespace

// Within a case one window is kept and reused: newPage creates it on first use, and cleanup drops
// it. m_dialogs is installed as the command dialogs for each case, so colour choices come from its
// queue.
class TestStyleCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void styleWizardPutsRuleIntoStyleBlock();
    void styleWizardWithoutHeadGoesToCaret();
    void styleWizardCancelledChangesNothing_data();
    void styleWizardCancelledChangesNothing();
    void emptyClassNameKeepsPromptOpen();
    void tagListFilledOnce();
    void newClassAndIdSelectors_data();
    void newClassAndIdSelectors();
    void attributeWizardAtCaret();
    void colourPickersAndCaptions();
    void pageTransitionIntoHead_data();
    void pageTransitionIntoHead();
    void pageTransitionBackKeepsEffect();
    void commentReplacesSelection();
    void commentWithClosingMarkerAsks();

private:
    void newPage(const QString &text, const QString &selected = QString());
    void trigger(const char *name);

    ScriptedColors m_dialogs;
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestStyleCommands::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestStyleCommands::init()
{
    // If startCase failed, the case is already marked failed and the dialogs are not installed.
    // Otherwise the colour queue is emptied, so answers left over from an earlier case cannot be
    // used.
    startCase();
    if (QTest::currentTestFailed())
        return;
    m_dialogs.colors.clear();
    setCommandDialogs(&m_dialogs);
}

void TestStyleCommands::cleanup()
{
    // The watcher timers left on the application, direct children named "modalWatcher", are
    // deleted first, so a watcher that never saw its dialog cannot act in a later case. The window
    // then goes before the dialogs are uninstalled.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

void TestStyleCommands::newPage(const QString &text, const QString &selected)
{
    // The window is made only once per case; later calls only hand new text, and an optional
    // selection, to newPageWithText on the same window.
    if (!m_window) {
        m_window = makeWindow();
        QVERIFY(m_window);
    }
    newPageWithText(m_window.get(), text, selected);
}

void TestStyleCommands::trigger(const char *name)
{
    // The action is looked up by object name and must exist and be enabled, because trigger() on a
    // disabled QAction does nothing and later comparisons would then fail for the wrong reason.
    QAction *action = m_window->bars().action(QString::fromLatin1(name));
    QVERIFY2(action, name);
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

// ---- Style sheet wizard ----------------------------------------------------------------

void TestStyleCommands::styleWizardPutsRuleIntoStyleBlock()
{
    newPage(StyledPage);
    bool wizardShown = false;
    // The wizard's watcher is armed inside the prompt's callback, before btnOk is clicked, because
    // clicking OK is what leads on to the wizard.
    whenModalShown<TfrmStylePrompt>([&](TfrmStylePrompt *prompt) {
        prompt->optTag->setChecked(true);
        QVERIFY(prompt->cboTags->isEnabled());
        QVERIFY(!prompt->txtClass->isEnabled());
        // optTag enables the tag list and disables the class field; "td" must be one of the
        // offered tags.
        const int td = prompt->cboTags->findText(QStringLiteral("td"));
        QVERIFY(td >= 0);
        prompt->cboTags->setCurrentIndex(td);
        whenModalShown<TfrmCSSWizard>([&](TfrmCSSWizard *wizard) {
            wizardShown = true;
            wizard->cboFontGeneric->setEditText(QStringLiteral("Monospace"));
            pickSwatch(wizard->cpbColorFore, 0x0000FF); // red in the blue-green-red colour value
            wizard->btnOK->click();
        });
        prompt->btnOk->click();
    });
    trigger("miStyleWizard");
    QVERIFY(wizardShown);

    // The declarations come in the order font-family, then color; the swatch value 0x0000FF is
    // written out as #FF0000.
    const QString rule = QStringLiteral("  td{font-family: Monospace;color: #FF0000;}\r\n");
    QString expected = StyledPage;
    // The rule is inserted right before "-->", so it follows the existing "  p{color: red;}" line
    // and keeps its own CR LF.
    expected.insert(expected.indexOf(QStringLiteral("-->")), rule);
    TSynMemo *editor = m_window->SynEditor;
    QCOMPARE(editor->Text(), expected);
    // The rule went into the head: the caret stands after it, nothing selected.
    QCOMPARE(editor->SelLength(), 0);
    // SelStart counts from 1. The index of "-->" in the new text plus one puts the caret just
    // after the inserted rule's line break.
    QCOMPARE(editor->SelStart(), int(expected.indexOf(QStringLiteral("-->"))) + 1);
    // A single Undo restores StyledPage, so the insertion is one undo step.
    editor->Undo();
    QCOMPARE(editor->Text(), StyledPage);
}

void TestStyleCommands::styleWizardWithoutHeadGoesToCaret()
{
    const QString page = QStringLiteral("<p>one</p>\r\n<p>two</p>");
    newPage(page);
    // SelStart counts from 1: the index of "<p>two" plus one puts the caret right before that tag.
    m_window->SynEditor->setSelStart(int(page.indexOf(QStringLiteral("<p>two"))) + 1);
    whenModalShown<TfrmStylePrompt>([&](TfrmStylePrompt *prompt) {
        prompt->txtClass->setText(QStringLiteral("note"));
        whenModalShown<TfrmCSSWizard>([](TfrmCSSWizard *wizard) {
            wizard->cboFontStyle->setCurrentIndex(wizard->cboFontStyle->findText(QStringLiteral("italic")));
            wizard->btnOK->click();
        });
        prompt->btnOk->click();
    });
    trigger("miStyleWizard");
    // With no head to hold it, the rule ".note{...}" built from the class name lands at the caret.
    // It comes after the indent and has no trailing line break.
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>one</p>\r\n  .note{font-style: italic;}<p>two</p>"));
}

void TestStyleCommands::styleWizardCancelledChangesNothing_data()
{
    QTest::addColumn<bool>("cancelPrompt");
    QTest::newRow("prompt cancelled") << true;
    QTest::newRow("wizard cancelled") << false;
}

void TestStyleCommands::styleWizardCancelledChangesNothing()
{
    // Row "prompt cancelled" cancels at the first dialog. Row "wizard cancelled" fills the prompt,
    // then cancels the wizard it opens.
    QFETCH(bool, cancelPrompt);
    newPage(StyledPage);
    bool promptClosed = false;
    whenModalShown<TfrmStylePrompt>([&](TfrmStylePrompt *prompt) {
        if (cancelPrompt) {
            prompt->btnCancel->click();
        } else {
            prompt->txtClass->setText(QStringLiteral("x"));
            whenModalShown<TfrmCSSWizard>([](TfrmCSSWizard *wizard) {
                wizard->cboFontStyle->setEditText(QStringLiteral("italic"));
                wizard->btnCancel->click();
            });
            prompt->btnOk->click();
        }
        // This is read after the clicks inside the callback. In the wizard row it shows that
        // cancelling the wizard also closed the prompt.
        promptClosed = !prompt->isVisible();
    });
    trigger("miStyleWizard");
    QVERIFY(promptClosed); // a cancelled wizard cancels the prompt too
    QCOMPARE(m_window->SynEditor->Text(), StyledPage);
}

void TestStyleCommands::emptyClassNameKeepsPromptOpen()
{
    newPage(StyledPage);
    bool stillOpen = false;
    whenModalShown<TfrmStylePrompt>([&](TfrmStylePrompt *prompt) {
        // A name of spaces only counts as empty. OK keeps the prompt visible and records one
        // message, and Cancel then closes it so trigger can return.
        prompt->txtClass->setText(QStringLiteral("   "));
        prompt->btnOk->click(); // no wizard: the prompt says why and stays
        stillOpen = prompt->isVisible();
        prompt->btnCancel->click();
    });
    trigger("miStyleWizard");
    QVERIFY(stillOpen);
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_window->SynEditor->Text(), StyledPage);
}

void TestStyleCommands::tagListFilledOnce()
{
    QTemporaryDir tags;
    // Only the ".ttg" files count, and their extension is dropped. The order "a", "body", "TD"
    // ignores case; a case-sensitive sort would have put "TD" first.
    for (const char *name : {"TD.ttg", "a.ttg", "body.ttg", "notes.txt"}) {
        QFile file(tags.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(StyleTagNames(tags.path()), QStringList({"a", "body", "TD"}));

    TfrmStylePrompt prompt;
    prompt.setTagFolder(tags.path());
    // After three shows the list still has three entries, so it is filled once rather than on
    // every show. Its first entry stays current.
    for (int i = 0; i < 3; ++i) {
        prompt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        prompt.hide();
    }
    QCOMPARE(prompt.cboTags->count(), 3);
    QCOMPARE(prompt.cboTags->currentText(), QStringLiteral("a"));
}

void TestStyleCommands::newClassAndIdSelectors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    // Each row gives the code passed to MenuCommand, the name typed, the expected window caption
    // and the page text after OK. A name of spaces leaves the selected "some" as it was.
    QTest::newRow("class") << 20447 << "note"
                           << "New Style Sheet Class"
                           << ".note {some}";
    QTest::newRow("id") << 20448 << "myID1"
                        << "New Style Sheet ID"
                        << "#myID1 {some}";
    QTest::newRow("empty name") << 20447 << "  "
                                << "New Style Sheet Class"
                                << "some";
}

void TestStyleCommands::newClassAndIdSelectors()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    // The whole page text "some" is selected, so the new selector wraps it, as in ".note {some}".
    newPage(QStringLiteral("some"), QStringLiteral("some"));
    QString shownCaption;
    whenModalShown<TfrmCSSNewItem>([&](TfrmCSSNewItem *form) {
        shownCaption = form->windowTitle();
        QVERIFY(!form->lblPrompt->text().isEmpty());
        QVERIFY(!form->lblNote->text().isEmpty());
        form->txtNew->setText(name);
        form->btnOk->click();
    });
    // MenuCommand must report the code as handled. The dialog's caption is taken inside the
    // watcher while it is shown.
    QVERIFY(m_window->dispatcher().MenuCommand(code, QString(), QString()));
    QCOMPARE(shownCaption, caption);
    QCOMPARE(m_window->SynEditor->Text(), expected);
}

void TestStyleCommands::attributeWizardAtCaret()
{
    newPage(QStringLiteral("<p style=\"\">x</p>"));
    // SelStart counts from 1, and `<p style="` is ten characters long.
    m_window->SynEditor->setSelStart(11); // between the quotes
    whenModalShown<TfrmCSSWizard>([](TfrmCSSWizard *wizard) {
        // The fifth margins entry, switched on with percentage and a value of 50, gives the single
        // declaration "width: 50%;". It is inserted at the caret without braces or a selector.
        wizard->margins[4].group->setChecked(true);
        wizard->margins[4].percentage->setChecked(true);
        wizard->margins[4].value->setValue(50);
        wizard->btnOK->click();
    });
    trigger("miStyleAttribWizard");
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p style=\"width: 50%;\">x</p>"));
    // One Undo removes the inserted declaration again.
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p style=\"\">x</p>"));
}

void TestStyleCommands::colourPickersAndCaptions()
{
    // The wizard is made directly, not through the menu, so its choices can be read with
    // BuildCssDeclarations without touching a page.
    TfrmCSSWizard wizard;
    TColorPickerButton *back = wizard.cpbColorBack;
    // An unset picker shows "None" and contributes nothing. Picking a swatch clears the caption
    // and adds a background declaration, and its default action brings back "None" and an empty
    // result.
    QCOMPARE(back->text(), QStringLiteral("None"));
    pickSwatch(back, 0x00FF00); // green
    QVERIFY(back->text().isEmpty());
    QCOMPARE(BuildCssDeclarations(wizard.choices()), QStringLiteral("background: #00FF00;"));
    QVERIFY(back->defaultAction());
    back->defaultAction()->trigger();
    QCOMPARE(back->text(), QStringLiteral("None"));
    QCOMPARE(BuildCssDeclarations(wizard.choices()), QString());

    // "More Colors" goes through the colour dialog.
    m_dialogs.colors = {QColor(0x12, 0x34, 0x56)};
    QVERIFY(wizard.borders[0].color->customAction());
    QCOMPARE(wizard.borders[0].color->customAction()->text().remove(QLatin1Char('&')), QStringLiteral("More Colors"));
    wizard.borders[0].group->setChecked(true);
    wizard.borders[0].style->setCurrentIndex(wizard.borders[0].style->findText(QStringLiteral("solid")));
    wizard.borders[0].color->customAction()->trigger();
    // The first border entry gives border-left. No width was set, so the width is written as 0px
    // before the chosen style and colour.
    QCOMPARE(BuildCssDeclarations(wizard.choices()), QStringLiteral("border-left: 0px solid #123456;"));

    // Border widths have no percentage; the option is shown but never offered.
    QVERIFY(!wizard.borders[0].percentage->isEnabled());
    // The font lists start on their empty entry, which Delete selects again.
    QCOMPARE(wizard.fcboFont1->currentIndex(), 0);
    wizard.fcboFont1->setCurrentIndex(1);
    QTest::keyClick(wizard.fcboFont1, Qt::Key_Delete);
    QCOMPARE(wizard.fcboFont1->currentIndex(), 0);
    // Unticking a border leaves the margins as they were.
    wizard.margins[0].group->setChecked(true);
    // Turning off the border must not clear or disable the margin entry that was turned on just
    // before.
    wizard.borders[0].group->setChecked(false);
    QVERIFY(wizard.margins[0].group->isChecked());
    QVERIFY(wizard.margins[0].value->isEnabled());
}

// ---- Page transition --------------------------------------------------------------------

void TestStyleCommands::pageTransitionIntoHead_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tagEnd"); // how the meta tag is closed
    const QString rest = QStringLiteral("<head>\r\n</head>\r\n<body>\r\n</body>\r\n</html>");
    // A doctype or namespace naming XHTML closes the meta tag with " />". Plain HTML and an HTML 4
    // doctype close it with ">".
    QTest::newRow("HTML") << "<html>\r\n" + rest << "\">";
    QTest::newRow("XHTML document type") << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n<html>\r\n" +
                                                rest
                                         << "\" />";
    QTest::newRow("XHTML namespace") << "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n" + rest << "\" />";
    QTest::newRow("HTML 4 document type")
        << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n" + rest << "\">";
}

void TestStyleCommands::pageTransitionIntoHead()
{
    QFETCH(QString, page);
    QFETCH(QString, tagEnd);
    newPage(page);
    whenModalShown<TfrmPageTrans>([](TfrmPageTrans *wizard) {
        // On the first step there is nothing to go back to and nothing to finish yet.
        QVERIFY(!wizard->btnBack->isEnabled());
        QVERIFY(!wizard->btnFinish->isEnabled());
        wizard->btnNext->click();
        wizard->optSiteExit->setChecked(true);
        wizard->btnNext->click();
        // On the last step Next is disabled and Finish ends the wizard.
        QVERIFY(!wizard->btnNext->isEnabled());
        wizard->lstTransType->setCurrentRow(TransitionEffects().indexOf(QStringLiteral("Wipe")));
        // Choosing Wipe relabels the option area and offers directions; the third direction button
        // must read "Left".
        QCOMPARE(wizard->lblOption->text(), QStringLiteral("Direction:"));
        wizard->optDir[2]->setChecked(true);
        QCOMPARE(wizard->optDir[2]->text(), QStringLiteral("Left"));
        wizard->btnFinish->click();
    });
    trigger("miPageTrans");
    const QString tag =
        QStringLiteral("<meta http-equiv=\"Site-Exit\" content=\"revealTrans(Duration=2,Transition=7)") + tagEnd;
    const QString text = m_window->SynEditor->Text();
    // The tag must lie between <head> and </head>. If it is missing, indexOf gives -1 and the
    // first comparison fails. On failure the whole text is printed.
    QVERIFY2(text.indexOf(tag) > text.indexOf(QStringLiteral("<head>")) &&
                 text.indexOf(tag) < text.indexOf(QStringLiteral("</head>")),
             qPrintable(text));
    m_window->SynEditor->Undo();
    // One Undo brings back exactly the page, so the insertion was one step.
    QCOMPARE(m_window->SynEditor->Text(), page);
}

void TestStyleCommands::pageTransitionBackKeepsEffect()
{
    TfrmPageTrans wizard;
    // Before any effect is chosen, the option label reads "No Additional Options" and every
    // direction button is hidden.
    QCOMPARE(wizard.lblOption->text(), QStringLiteral("No Additional Options"));
    for (QRadioButton *option : wizard.optDir)
        QVERIFY(option->isHidden());
    // Two Next clicks reach step 2, with steps counted from 0. The choices made there must survive
    // Back to step 1 and Next again.
    wizard.btnNext->click();
    wizard.btnNext->click();
    QCOMPARE(wizard.step(), 2);
    wizard.lstTransType->setCurrentRow(TransitionEffects().indexOf(QStringLiteral("Strips")));
    wizard.optDir[3]->setChecked(true);
    wizard.btnBack->click();
    QCOMPARE(wizard.step(), 1);
    QVERIFY(wizard.btnBack->isEnabled() && wizard.btnNext->isEnabled() && !wizard.btnFinish->isEnabled());
    wizard.btnNext->click();
    QCOMPARE(wizard.lstTransType->currentItem()->text(), QStringLiteral("Strips"));
    QVERIFY(wizard.optDir[3]->isChecked());
    // Nothing chose Site-Exit here, so the tag is Page-Enter, closed with ">".
    QCOMPARE(wizard.transitionTag(),
             QStringLiteral("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=2,Transition=20)\">"));
}

// ---- Comment -------------------------------------------------------------------------------

void TestStyleCommands::commentReplacesSelection()
{
    const QString lines = QStringLiteral("first line\r\nsecond line\r\n");
    // The selection is both whole lines with their CR LFs, and the dialog must show it unchanged.
    newPage(QStringLiteral("<p>\r\n") + lines + QStringLiteral("</p>"), lines);
    QString shown;
    whenModalShown<TfrmComment>([&](TfrmComment *dialog) {
        shown = dialog->commentText();
        dialog->btnOK->click();
    });
    trigger("miComment");
    QCOMPARE(shown, lines);
    // The comment replaces the selection between "<!-- " and " -->", and the selection's trailing
    // CR LF is not kept, so "</p>" follows directly.
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>\r\n<!-- first line\r\nsecond line --></p>"));
    m_window->SynEditor->Undo();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>\r\n") + lines + QStringLiteral("</p>"));
}

void TestStyleCommands::commentWithClosingMarkerAsks()
{
    newPage(QStringLiteral("x"));
    // Answers are used in order: No to the first warning about the closing marker, Yes to the
    // second.
    m_prompts.queueAnswer(PromptAnswer::No);
    m_prompts.queueAnswer(PromptAnswer::Yes);
    bool openAfterNo = false;
    whenModalShown<TfrmComment>([&](TfrmComment *dialog) {
        dialog->setCommentText(QStringLiteral("a --> b"));
        dialog->btnOK->click();
        // After No the dialog stays open for editing. The second OK, answered Yes, inserts the
        // text as it is.
        openAfterNo = dialog->isVisible();
        dialog->btnOK->click();
    });
    trigger("miComment");
    QVERIFY(openAfterNo);
    QCOMPARE(m_prompts.messages().size(), 2);
    // Two warnings were shown, one per OK. The comment goes in at the caret before "x", with its
    // inner "-->" kept.
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<!-- a --> b -->x"));
}

TESSALINE_TEST_MAIN(TestStyleCommands, QApplication)
#include "tst_stylecommands.moc"
