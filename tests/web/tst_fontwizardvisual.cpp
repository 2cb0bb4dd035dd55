// The Font Wizard in the visual view of the main window: the font dialog's tags go
// around the selected text of the page.

#include "InsertDialogProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/WebVisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>

using namespace WebProbes;

// Each private slot below is run by QtTest as a case, and the fixture supplies the window helpers
// used in the case.
class TestFontWizardVisual : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the compiled-in resource bundle named resources once, before any case builds a
        // window that might read from it.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init()
    {
        startCase();
        // If startCase already recorded a failure, the settings are left alone and the case body
        // is skipped.
        if (QTest::currentTestFailed())
            return;
        // Both switches are set after startCase and before the case calls makeWindow.
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
    }
    void cleanup()
    {
        // Removes any timer named modalWatcher that is a direct child of the application, so a
        // watcher whose dialog never appeared cannot fire during the next case.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        endCase();
    }

    void fontWizardWrapsTheSelection()
    {
        // One div with the id d holding the text "one two"; the probes below find it by that id.
        const QString page =
            writeTestFile(QStringLiteral("page.html"), "<html><body><div id=\"d\">one two</div></body></html>\r\n");
        auto window = makeWindow({page}, WebViewFactories(), QSize(900, 700));
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        // Retried until the window reports the visual view as active, since the tab switch may not
        // take effect at once.
        QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
        auto *editor = qobject_cast<WebVisualEditor *>(window->views()->visualEditor());
        QVERIFY(editor);
        window->activateWindow();
        // The window must be active for the focus given to the editor's view to hold while the
        // selection script runs.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        editor->view()->setFocus();
        // "one" selected.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluateInEditor(editor, QStringLiteral("(function(){var d=document.getElementById('d'); if(!d) return "
                                                    "false; d.focus(); var t=d.firstChild; "
                                                    "getSelection().setBaseAndExtent(t, 0, t, 3); return true;})()"))
                .toBool(),
            20000);
        QAction *action = window->bars().action(QStringLiteral("miFontWizard"));
        QVERIFY(action);
        // The comma operator refreshes the command states and then reads the action's enabled
        // flag, retried for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT((window->UpdateCommandStates(), action->isEnabled()), 10000);

        bool shown = false;
        // The handler is registered before MenuClick because the dialog is modal and the click
        // does not return until it closes; shown stays false if the dialog never opened.
        whenModalShown<TfrmFont>([&shown](TfrmFont *form) {
            shown = true;
            form->txtFont1->setText(QStringLiteral("Arial"));
            confirmAnyInsertDialog(form); // bold
        });
        window->MenuClick(action);
        QVERIFY(shown);
        // The page's editing turns the font element into the same look in its own markup
        // (a face style on the bold element), so the probe asks for the look: "one", and
        // only "one", in bold Arial.
        const QString probe = QStringLiteral(
            "(function(){var n=Array.from(document.querySelectorAll('#d *')).filter(function(e){"
            "return e.textContent==='one' && e.tagName==='B';})[0]; if(!n) return false; var s=getComputedStyle(n);"
            "return s.fontFamily.indexOf('Arial')>=0 && parseInt(s.fontWeight)>=700;})()");
        // On failure the message is the body's markup, which shows what the edit actually
        // produced.
        QTRY_VERIFY2_WITH_TIMEOUT(
            evaluateInEditor(editor, probe).toBool(),
            qPrintable(evaluateInEditor(editor, QStringLiteral("document.body.innerHTML")).toString()), 10000);
        // With non-breaking spaces read as spaces, the text must still be "one two", so the wrap
        // neither added nor lost text.
        QVERIFY(evaluateInEditor(editor,
                                 QStringLiteral("document.getElementById('d').textContent.replace(/\\u00a0/g, ' ')"))
                    .toString() == QStringLiteral("one two"));
        QVERIFY(window->documents()->DocumentIsModified(-1));
    }
};

TESSALINE_TEST_MAIN(TestFontWizardVisual, QApplication)
#include "tst_fontwizardvisual.moc"
