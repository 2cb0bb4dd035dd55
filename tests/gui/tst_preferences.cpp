// The Preferences dialog offscreen: through Tools > Preferences and Document Display
// Properties of the main window, its saving and cancelling, the locked controls without the
// visual editor, the saved bar layouts and the highlighting styles.

#include "FakeVisualEditor.h"
#include "LayoutProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "Shots.h"
#include "TestSupport.h"

#include "app/HighlightStyleForm.h"
#include "app/OpenWebForm.h"
#include "app/PreferencesForm.h"
#include "app/tsEditorForm.h"
#include "platform/Ini_Unit.h"
#include "shell/AboutForm.h"
#include "shell/CommandDialogs.h"
#include "shell/DocumentList.h"
#include "shell/ParserScriptEdit.h"
#include "shell/SynEditUtil.h"
#include "shell/SynMemo.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace
{

// Answers the colour, file and folder dialogs and notes the filters the open dialog offered.
class AnsweringDialogs : public CommandDialogs
{
public:
    // A default QColor is invalid, so pickColor reports a cancelled pick unless a test sets a
    // colour.
    QColor colour;
    // Each open-dialog call appends its filter list; coolSavesAndTheFiltersFollow checks that
    // exactly one call was made.
    QStringList openFilters;

    // Returns no files, so the open command records its filters and then opens nothing.
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &filterList, bool) override
    {
        openFilters << filterList;
        return {};
    }
    std::optional<QColor> pickColor(QWidget *, const QColor &) override
    {
        if (!colour.isValid())
            return std::nullopt;
        return colour;
    }
};

// A missing or unreadable file gives an empty array, so comparisons with expected content fail
// instead of aborting.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Controls a screen reader announces by name: those without a text of their own and
// without an accessible name.
QStringList unnamedControls(const QWidget *window)
{
    QStringList unnamed;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo skips widgets on hidden tab pages. Each Preferences page is checked only
        // when it is the start page, which is why the data function has one row per page.
        if (!w->isVisibleTo(window))
            continue;
        const auto *button = qobject_cast<const QAbstractButton *>(w);
        const bool control = button || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
                             qobject_cast<const QListWidget *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
                             qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTabWidget *>(w) ||
                             qobject_cast<const QsciScintilla *>(w);
        // A button's own text counts as its name. Any other control must carry an accessible name;
        // a neighbouring label does not count.
        if (!control || (button && !button->text().isEmpty()) || !w->accessibleName().isEmpty())
            continue;
        // The editor inside a combo or spin box, and the scroll buttons of a tab bar, are children
        // the user never reaches as separate controls.
        if (qobject_cast<const QComboBox *>(w->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) ||
            qobject_cast<const QTabBar *>(w->parentWidget()))
            continue; // the inner parts of a drop-down, a spin box or a tab bar
        unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
    return unnamed;
}

QString iniValue(const char *section, const char *key)
{
    return IniReadString(IniFileName, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}

} // namespace

class TestPreferences : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // m_dialogs replaces the application's command dialogs for the whole run. m_previousDialogs
    // restores them in cleanupTestCase.
    AnsweringDialogs m_dialogs;
    CommandDialogs *m_previousDialogs = nullptr;

    // Opens the dialog through the window's item, lets act work on it, and waits until it has
    // closed.
    template <class Act> void throughItem(TfrmTSEditor *window, const char *item, Act act)
    {
        bool shown = false;
        // The handler must be registered before the trigger. The dialog is modal, trigger()
        // returns only once it closes, and act is what closes it.
        whenModalShown<TfrmPreferences>([&](TfrmPreferences *form) {
            shown = true;
            act(form);
        });
        QAction *action = window->bars().action(QString::fromLatin1(item));
        QVERIFY(action);
        // Refreshes command states so the action's enabled flag is current before it is checked.
        window->UpdateCommandStates();
        QVERIFY(action->isEnabled());
        action->trigger();
        // shown is still false if no Preferences dialog opened, for example if another modal took
        // its place.
        QVERIFY(shown);
    }

    // Layout files in the program folder, each holding its own name, and the dialog shown
    // on its Toolbars page.
    void showToolbarsPage(TfrmPreferences &form, std::initializer_list<const char *> layouts)
    {
        for (const char *name : layouts) {
            QFile file(m_home + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        // The start page is chosen before show() so the Toolbars page is the one exposed.
        form.setStartPage(QStringLiteral("tsToolbars"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

private slots:
    void initTestCase()
    {
        findProgramFolder();
        // setCommandDialogs hands back the dialogs it replaces; they are kept for cleanupTestCase.
        m_previousDialogs = setCommandDialogs(&m_dialogs);
    }
    void init()
    {
        startCase();
        // Clears the colour and the recorded filters left by the previous case.
        m_dialogs = AnsweringDialogs();
        // lockedControls changes this global, so each case starts with the visual editor enabled.
        VisualEditorDisabled = false;
    }
    void cleanup() { endCase(); }
    void cleanupTestCase() { setCommandDialogs(m_previousDialogs); }

    // OK writes the word wrap, the extension masks and the browser name to the ini file and to
    // AppSettings, and the new masks reach the window's filters.
    void coolSavesAndTheFiltersFollow()
    {
        auto window = makeWindow();
        QVERIFY(window);
        throughItem(window.get(), "miPreferences", [](TfrmPreferences *form) {
            QCOMPARE(form->pcPreferences->currentWidget(), form->tsGeneral);
            form->chkWordWrap->setChecked(true);
            form->txtExtImage->setText(QStringLiteral("*.png;*.webp"));
            form->txtExtHTML->setText(QStringLiteral("*.html;*.xhtml"));
            form->pcPreferences->setCurrentWidget(form->tsTesting);
            // Selecting row 2 relabels the name field for additional browser 2, and the typed name
            // is saved under BrowserDes2.
            form->lstBrowsers->setCurrentRow(2);
            QCOMPARE(form->findChild<QLabel *>(QStringLiteral("lblBrowserName"))->text(),
                     QStringLiteral("Display Name for Additional Browser 2:"));
            form->txtBrowserName->clear();
            // keyClicks types as a user would, so the edit's change signals fire instead of only
            // setText's.
            QTest::keyClicks(form->txtBrowserName, QStringLiteral("Lynx"));
            form->btnOK->click();
        });
        QCOMPARE(iniValue("General", "Wordwrap"), QStringLiteral("1"));
        QCOMPARE(iniValue("FileExt", "Image"), QStringLiteral("*.png;*.webp"));
        QCOMPARE(iniValue("Browsers", "BrowserDes2"), QStringLiteral("Lynx"));
        QCOMPARE(AppSettings->BrowserDes().at(2), QStringLiteral("Lynx"));
        // The file browser's filter list and the open dialog use the new masks.
        QVERIFY(window->cboFilter->findText(QStringLiteral("Image Files (*.png;*.webp)")) >= 0);
        window->MenuClick(window->bars().action(QStringLiteral("miOpen")));
        QCOMPARE(m_dialogs.openFilters.size(), 1);
        // The open dialog's list starts with the HTML entry in the form "Description
        // (masks)|masks|".
        QVERIFY2(
            m_dialogs.openFilters.first().startsWith(QStringLiteral("HTML Files (*.html;*.xhtml)|*.html;*.xhtml|")),
            qPrintable(m_dialogs.openFilters.first()));
    }

    // Cancel drops the General and FileExt changes: the keys stay unwritten and the globals keep
    // their defaults. The browser name typed into row 0 is saved all the same.
    void noWayKeepsOnlyTheBrowser()
    {
        auto window = makeWindow();
        QVERIFY(window);
        throughItem(window.get(), "miPreferences", [](TfrmPreferences *form) {
            form->chkWordWrap->setChecked(true);
            form->txtExtImage->setText(QStringLiteral("*.png"));
            form->pcPreferences->setCurrentWidget(form->tsTesting);
            form->txtBrowserName->clear();
            QTest::keyClicks(form->txtBrowserName, QStringLiteral("Firefox"));
            form->btnCancel->click();
        });
        QCOMPARE(iniValue("General", "Wordwrap"), QStringLiteral("<none>"));
        QCOMPARE(iniValue("FileExt", "Image"), QStringLiteral("<none>"));
        // The default image masks, unchanged by the cancelled edit.
        QCOMPARE(ImageFileMasks, QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.png"));
        QVERIFY(!DefaultWordWrap);
        QCOMPARE(iniValue("Browsers", "BrowserDes0"), QStringLiteral("Firefox"));
        QCOMPARE(AppSettings->BrowserDes().at(0), QStringLiteral("Firefox"));
    }

    // Hiding the visual tab while it is current moves the window to the code view and hides it.
    // Hiding the preview hides that tab as well. Both flags reach the ini file.
    void hidingTheVisualTabLeavesTheVisualView()
    {
        auto window = makeWindowWithFakeVisual();
        QVERIFY(window);
        newBlank(window.get());
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        // QTRY_COMPARE retries until the view switch shows up or the timeout ends.
        QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
        const int visualTab = window->pcEditor->indexOf(window->tsEditDesign);
        QVERIFY(window->pcEditor->isTabVisible(visualTab));

        throughItem(window.get(), "miPreferences", [](TfrmPreferences *form) {
            form->optModeCoder->setChecked(true);
            // Hiding the tab is only enabled in code mode; see the "visual mode" row of
            // lockedControls.
            QVERIFY(form->chkHideVisualTab->isEnabled());
            form->chkHideVisualTab->setChecked(true);
            form->chkHidePreview->setChecked(true);
            form->btnOK->click();
        });
        QTRY_COMPARE(window->ActiveView(), int(DocumentList::CodeView));
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        QVERIFY(!window->pcEditor->isTabVisible(visualTab));
        QVERIFY(!window->pcEditor->isTabVisible(window->pcEditor->indexOf(window->tsEditPreview)));
        QCOMPARE(iniValue("General", "RememberDocMode"), QStringLiteral("1"));
        QCOMPARE(iniValue("General", "NoVisualTab"), QStringLiteral("1"));
    }

    void switchAlertBoxShowsTheInvertedKey()
    {
        // The dialog shows the inverse of the stored "don't show" flag. Checking the box clears
        // the flag, and the ini value checked below is "0".
        AppSettings->setSwitchAlertDontShow(true);
        // Built directly rather than through the window; the check below shows the form reads
        // AppSettings when constructed.
        TfrmPreferences form;
        QVERIFY(!form.chkShowSwitchAlert->isChecked());
        form.chkShowSwitchAlert->setChecked(true);
        form.btnOK->click();
        QVERIFY(!AppSettings->SwitchAlertDontShow());
        QCOMPARE(iniValue("General", "SwitchAlertShow"), QStringLiteral("0"));
    }

    void lockedControls_data()
    {
        QTest::addColumn<bool>("visualDisabled");
        QTest::addColumn<bool>("designChosen");
        QTest::addColumn<bool>("designEnabled");
        QTest::addColumn<bool>("hideTabEnabled");
        // Code mode: both controls enabled. Visual mode: the hide box is disabled and unchecked
        // even though NoVisualTab is set. A disabled visual editor: both controls disabled.
        QTest::newRow("code mode") << false << false << true << true;
        QTest::newRow("visual mode") << false << true << true << false;
        QTest::newRow("visual editor disabled") << true << false << false << false;
    }
    void lockedControls()
    {
        QFETCH(bool, visualDisabled);
        QFETCH(bool, designChosen);
        QFETCH(bool, designEnabled);
        QFETCH(bool, hideTabEnabled);
        VisualEditorDisabled = visualDisabled;
        // NoVisualTab is set so the visual mode row can show the hide box being cleared.
        AppSettings->setNoVisualTab(true);
        TfrmPreferences form;
        if (designChosen)
            form.optModeDesign->setChecked(true);
        QCOMPARE(form.optModeDesign->isEnabled(), designEnabled);
        QCOMPARE(form.chkHideVisualTab->isEnabled(), hideTabEnabled);
        if (designChosen)
            QVERIFY(!form.chkHideVisualTab->isChecked());
        // Reset for later cases; init also resets it, which covers a case that stops early on a
        // failed check.
        VisualEditorDisabled = false;
    }

    void startPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // An empty, unknown or differently cased page name falls back to the General page, so the
        // match is exact and case-sensitive.
        QTest::newRow("empty") << ""
                               << "tsGeneral";
        QTest::newRow("highlighting") << "tsHighlighting2"
                                      << "tsHighlighting2";
        QTest::newRow("toolbars") << "tsToolbars"
                                  << "tsToolbars";
        QTest::newRow("unknown") << "tsNoSuchPage"
                                 << "tsGeneral";
        QTest::newRow("other case") << "TSTOOLBARS"
                                    << "tsGeneral";
    }
    void startPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        TfrmPreferences form;
        form.setStartPage(name);
        QCOMPARE(form.pcPreferences->currentWidget()->objectName(), shown);
    }

    // The list is sorted, so row 0 is "Plain" and row 1 is "Writing". Renaming Writing to the
    // existing Plain shows an error and leaves Plain.tb untouched. Renaming it to "Web: pages"
    // drops the colon.
    void toolbarLayouts()
    {
        TfrmPreferences form;
        showToolbarsPage(form, {"Writing.tb", "Plain.tb"});
        QCOMPARE(form.lstToolbars->count(), 2);
        // Nothing is selected yet, so Rename is disabled.
        QVERIFY(!form.btnRename->isEnabled());
        form.lstToolbars->setCurrentRow(1); // "Writing"
        QVERIFY(form.btnRename->isEnabled() && form.btnDelete->isEnabled());

        // Answers the next input prompt as accepted, with "Plain" as the text.
        m_prompts.queueInput(true, QStringLiteral("Plain"));
        form.btnRename->click();
        QCOMPARE(m_prompts.inputs().last().caption, QStringLiteral("Rename Toolbar"));
        QCOMPARE(m_prompts.inputs().last().prompt, QStringLiteral("Type a new name for the Toolbar."));
        QCOMPARE(m_prompts.inputs().last().initialText, QStringLiteral("Writing"));
        QCOMPARE(m_prompts.messages().last().text,
                 QStringLiteral("Can't rename file, the filename may already exist."));
        // Plain.tb still holds its own name, so the failed rename overwrote nothing.
        QCOMPARE(readBytes(m_home + QStringLiteral("/Plain.tb")), QByteArray("Plain.tb"));

        form.lstToolbars->setCurrentRow(1);
        m_prompts.queueInput(true, QStringLiteral("Web: pages"));
        form.btnRename->click();
        // The new file holds Writing.tb's content, so the file was moved, not recreated.
        QCOMPARE(readBytes(m_home + QStringLiteral("/Web pages.tb")), QByteArray("Writing.tb"));
        QCOMPARE(form.lstToolbars->count(), 2);
        QVERIFY(form.lstToolbars->findItems(QStringLiteral("Web pages"), Qt::MatchExactly).size() == 1);

        form.lstToolbars->setCurrentRow(0);
        form.btnDelete->click();
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/Plain.tb")));
        QCOMPARE(form.lstToolbars->count(), 1);
        // reject() closes without saving the other pages.
        form.reject();
    }

    // Layouts whose file is not "<name>.tb" exactly are listed, renamed and deleted by it.
    void toolbarLayoutFilesInAnyCase()
    {
        TfrmPreferences form;
        // ".TB" counts as the layout extension, and a leading dot stays part of the name.
        showToolbarsPage(form, {"X.TB", ".dotted.tb"});
        QCOMPARE(form.lstToolbars->count(), 2);
        // Sorted order puts ".dotted" before "X".
        QCOMPARE(form.lstToolbars->item(0)->text(), QStringLiteral(".dotted"));
        QCOMPARE(form.lstToolbars->item(1)->text(), QStringLiteral("X"));

        form.lstToolbars->setCurrentRow(1);
        form.btnDelete->click();
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/X.TB")));
        QCOMPARE(form.lstToolbars->count(), 1);

        form.lstToolbars->setCurrentRow(0);
        m_prompts.queueInput(true, QStringLiteral(".renamed"));
        form.btnRename->click();
        QCOMPARE(readBytes(m_home + QStringLiteral("/.renamed.tb")), QByteArray(".dotted.tb"));
        QCOMPARE(form.lstToolbars->count(), 1);
        QCOMPARE(form.lstToolbars->item(0)->text(), QStringLiteral(".renamed"));
        // Neither the delete nor the rename produced a message.
        QVERIFY(m_prompts.messages().isEmpty());
        form.reject();
    }

    void dialogsShowTextsAndNames_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("page");
        // One row per Preferences page, because unnamedControls only sees the current page. The
        // other dialogs have an empty page.
        for (const char *page :
             {"tsGeneral", "tsFiles", "tsTesting", "tsApps", "tsDirs", "tsToolbars", "tsHighlighting2"})
            QTest::newRow(page) << "preferences" << page;
        QTest::newRow("highlighting styles") << "styles"
                                             << "";
        QTest::newRow("open from web") << "openweb"
                                       << "";
        QTest::newRow("about") << "about"
                               << "";
        QTest::newRow("contact") << "contact"
                                 << "";
    }
    void dialogsShowTextsAndNames()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, page);
        // Application sounds are off so showing a dialog plays nothing.
        AppSettings->setPlayAppSounds(false);
        std::unique_ptr<QDialog> window;
        // The styles dialog takes a loaded parser script; loading it is also checked for every
        // row.
        ParserScriptEdit script;
        QVERIFY(script.load(ParserScriptFile(QStringLiteral("html.tsm"))));
        if (dialog == QLatin1String("preferences")) {
            auto form = std::make_unique<TfrmPreferences>();
            form->setStartPage(page);
            window = std::move(form);
        } else if (dialog == QLatin1String("styles")) {
            window = std::make_unique<TfrmHighlightStyle>(script);
        } else if (dialog == QLatin1String("openweb")) {
            auto form = std::make_unique<TfrmOpenWeb>();
            // Both options are checked so the controls they depend on are included in the name and
            // layout checks.
            form->optSave->setChecked(true);
            form->chkUseProxy->setChecked(true);
            window = std::move(form);
        } else if (dialog == QLatin1String("about")) {
            auto about = std::make_unique<TfrmAbout>();
            about->setVersion(ProgramVersionText());
            window = std::move(about);
        } else {
            window = std::make_unique<TfrmContact>();
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The dialog window itself must carry an accessible name.
        QVERIFY(!window->accessibleName().isEmpty());
        const QStringList unnamed = unnamedControls(window.get());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // The About box places its controls on its picture; the others lay theirs out.
        const QStringList clipped = LayoutProbes::clippedControls(window.get(), dialog == QLatin1String("about")
                                                                                    ? LayoutProbes::Heights::Text
                                                                                    : LayoutProbes::Heights::SizeHint);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // Screenshot names join dialog and page, e.g. "dialog-preferencestsToolbars.png" or
        // "dialog-about.png".
        QVERIFY(Shots::saveShot(window.get(), QStringLiteral("dialog-") + dialog + page + QStringLiteral(".png")));
    }

    // A colour picked in the style dialog reaches the editor at once, survives cancelling
    // Preferences, and is saved to the user's copy of the script, leaving the shipped file as it
    // was. A restarted window reads that copy.
    void highlightingColourAppliesAtOnceAndLasts()
    {
        const QString shipped = DefaultParsersFolder() + QStringLiteral("html.tsm");
        const QByteArray shippedBefore = readBytes(shipped);
        QVERIFY(!shippedBefore.isEmpty());
        const QColor tagColour(0x12, 0x34, 0x56);
        // pickColor answers with this colour when the style dialog's colour button is clicked.
        m_dialogs.colour = tagColour;
        {
            auto window = makeWindow();
            QVERIFY(window);
            newBlank(window.get());
            QsciLexer *lexer = window->SynEditor->Editor()->lexer();
            QVERIFY(lexer);
            // Lexer style 1 must start with another colour, or the checks below would prove
            // nothing.
            QVERIFY(lexer->color(1) != tagColour);
            // Word wrap is off here, and it is still off after Cancel, which shows Cancel dropped
            // the Preferences changes.
            window->SynEditor->setWordWrap(false);

            throughItem(window.get(), "miDocDisplayProperties", [&](TfrmPreferences *form) {
                // Document Display Properties opens on the highlighting page with the current
                // document's type selected.
                QCOMPARE(form->pcPreferences->currentWidget(), form->tsHighlighting2);
                QCOMPARE(form->cboHighlightType->currentText(), QStringLiteral("HTML Documents"));
                bool styled = false;
                whenModalShown<TfrmHighlightStyle>([&](TfrmHighlightStyle *style) {
                    styled = true;
                    // Style 1 in the list is "Tag", the same index passed to lexer->color(1).
                    QVERIFY(style->selectStyle(1));
                    QCOMPARE(style->lstStyles->currentItem()->text(), QStringLiteral("Tag"));
                    style->btnStyleColour->click();
                    style->btnOK->click();
                });
                form->btnEditorOptions->click();
                QVERIFY(styled);
                // At once, while the dialog is still open.
                QCOMPARE(window->SynEditor->Editor()->lexer()->color(1), tagColour);
                // Cancelling Preferences keeps the style change, which the style dialog's OK
                // already committed.
                form->btnCancel->click();
            });
            QCOMPARE(window->SynEditor->Editor()->lexer()->color(1), tagColour);
            QVERIFY(!window->SynEditor->WordWrap());
            // The window is closed and destroyed before the files are read.
            window->close();
        }
        QCOMPARE(readBytes(shipped), shippedBefore);
        const QByteArray own = readBytes(UserParsersFolder() + QStringLiteral("html.tsm"));
        // "#123456" is the hex form of the picked colour 0x12, 0x34, 0x56.
        QVERIFY(own.contains("Style=1,#123456,bold"));
        // The user's copy keeps the shipped script's comments and order.
        QVERIFY(own.startsWith("# Tessaline highlighting script for HTML pages"));

        // After a restart the editor reads the user's copy.
        quietStart();
        // A window built after quietStart must load the colour from the user's script.
        auto again = makeWindow();
        QVERIFY(again);
        newBlank(again.get());
        QCOMPARE(again->SynEditor->Editor()->lexer()->color(1), tagColour);
    }

    // A new font size lays the editor out at once as a restart would: line heights (where the
    // underscores of target="_blank" are drawn) and the gutter.
    void fontSizeAppliesAtOnce()
    {
        const QString text = QStringLiteral("<a target=\"_blank\" href=\"x_y.html\">a_b</a>\n__________\n");
        // Caret style 0 hides the caret, so a blinking caret cannot make two grabs differ.
        auto grabEditor = [](TfrmTSEditor *window) {
            TSynMemo *memo = window->SynEditor;
            memo->Editor()->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, 0UL);
            return memo->Editor()->viewport()->grab().toImage();
        };
        QImage changed;
        long changedHeight = 0;
        {
            auto window = makeWindow();
            QVERIFY(window);
            newBlank(window.get());
            window->SynEditor->setText(text);
            // A grab forces layout, so the text height read next reflects the old font size.
            window->SynEditor->Editor()->viewport()->grab();
            const long before = window->SynEditor->Editor()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
            throughItem(window.get(), "miDocDisplayProperties", [&](TfrmPreferences *form) {
                whenModalShown<TfrmHighlightStyle>([&](TfrmHighlightStyle *style) {
                    // Eight points larger than the current size; the style dialog's OK applies it.
                    style->spnFontSize->setValue(style->spnFontSize->value() + 8);
                    style->btnOK->click();
                });
                form->btnEditorOptions->click();
                form->btnCancel->click();
            });
            changed = grabEditor(window.get());
            changedHeight = window->SynEditor->Editor()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
            QVERIFY(changedHeight > before);
            // Both modified flags are cleared so closing the window raises no save prompt.
            window->SynEditor->Editor()->setModified(false);
            window->documents()->DocumentGet(-1)->Modified = false;
            window->close();
        }
        quietStart();
        auto again = makeWindow();
        QVERIFY(again);
        newBlank(again.get());
        again->SynEditor->setText(text);
        const QImage fresh = grabEditor(again.get());
        // Line height and pixels must both match a window started fresh with the saved size.
        QCOMPARE(changedHeight, again->SynEditor->Editor()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        QCOMPARE(changed, fresh);
    }
};

// The window, dialogs and editor are widgets, so the test runs under a QApplication.
TESSALINE_TEST_MAIN(TestPreferences, QApplication)
#include "tst_preferences.moc"
