// The thesaurus in the visual view: the word selected on the page is looked up in the
// installed English data and the chosen synonym goes in through the visual editor, so the
// page's source follows.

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
#include "shell/Thesaurus.h"
#include "shell/ThesaurusForm.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace WebProbes;

// Each case gets a fresh main window from the fixture and runs with alerts suppressed and
// switch-saving off.
class TestThesaurusVisual : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the resource bundle named resources before any window is made.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }

    void init()
    {
        startCase();
        // If the fixture setup already failed, the settings below are not touched.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
    }

    void cleanup()
    {
        // Deletes timers named modalWatcher that are direct children of the application, so a
        // dialog answer that never fired cannot act in the next case.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        endCase();
    }

    void replacesTheSelectedWordInTheVisualView()
    {
        // Without the installed thesaurus data, the test fails with this message instead of being
        // skipped.
        QVERIFY2(Thesaurus::shared().isValid(), "mythes-en-us is not installed");
        const QString page =
            writeTestFile(QStringLiteral("page.html"), "<html><head><title>T</title></head><body>\r\n"
                                                       "<p id=\"w\">Happy days</p>\r\n</body></html>\r\n");
        QVERIFY(!page.isEmpty());
        auto window = makeWindow(QStringList(), WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(page, 0));
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        auto *editor = qobject_cast<WebVisualEditor *>(window->views()->visualEditor());
        QVERIFY(editor);
        // Select "Happy" as a double-click would.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluateInEditor(editor,
                             QStringLiteral("(function(){var p=document.getElementById('w'); if(!p) return false;"
                                            "var r=document.createRange(); r.setStart(p.firstChild,0);"
                                            "r.setEnd(p.firstChild,5); var s=getSelection(); s.removeAllRanges();"
                                            "s.addRange(r); return true;})()"))
                .toBool(),
            20000);
        // The editor's own idea of the selection must catch up with the page before the command
        // runs, or the dialog would get a different word.
        QTRY_COMPARE_WITH_TIMEOUT(editor->selection().selectedText, QStringLiteral("Happy"), 10000);

        // The answer is set up before the command, because the thesaurus dialog is modal and would
        // otherwise block the test.
        whenModalShown<TfrmThesaurus>([](TfrmThesaurus *dialog) {
            QCOMPARE(dialog->txtWord->text(), QStringLiteral("Happy"));
            // The data is expected to list "(adj) glad" third. Its first synonym must give "Glad"
            // as the replacement.
            dialog->lstMeanings->setCurrentRow(2); // "(adj) glad"
            dialog->lstSynonyms->setCurrentRow(0);
            QCOMPARE(dialog->replacement(), QStringLiteral("Glad"));
            dialog->btnReplace->click();
        });
        QVERIFY(window->dispatcher().MenuCommand(20626, QString(), QString()));
        // The replacement is applied asynchronously, so the test waits for the visual editor to
        // report a change.
        QTRY_VERIFY_WITH_TIMEOUT(editor->isModified(), 10000);

        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        // The source is read after switching back to the HTML tab; finding "Glad days" there shows
        // the visual change reached the page's source.
        const QString text = window->documents()->DocumentGetText();
        QVERIFY2(text.contains(QStringLiteral("Glad days")), qPrintable(text));
        // No prompt of any kind may have been raised during the lookup or the view switches.
        QVERIFY(m_prompts.messages().isEmpty());
    }
};

TESSALINE_TEST_MAIN(TestThesaurusVisual, QApplication)
#include "tst_thesaurusvisual.moc"
