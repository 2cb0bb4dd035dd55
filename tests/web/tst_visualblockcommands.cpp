// Paragraph, Break and Preformatted in the visual view of the main window, from their
// items and from their keys, and the preview's status text in the status bar.

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/PreviewBrowser.h"
#include "design/WebVisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QWebEngineView>

using namespace WebProbes;

class TestVisualBlockCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Returns null when the window's visual editor is not a WebVisualEditor, and callers check for
    // that.
    static WebVisualEditor *visual(TfrmTSEditor *window)
    {
        return qobject_cast<WebVisualEditor *>(window->views()->visualEditor());
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }

    void init()
    {
        startCase();
        if (QTest::currentTestFailed())
            return;
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
    }

    void cleanup() { endCase(); }

    void blockCommandsInTheVisualView_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys"); // empty: the item is clicked
        QTest::addColumn<QString>("probe");     // a script that is true once the command did its work
        // The starting page has only a div, so finding a p that holds "one" means the command
        // built a paragraph around the selection.
        const QString paragraph = QStringLiteral("!!document.querySelector('p') && "
                                                 "document.querySelector('p').textContent.indexOf('one') >= 0");
        // The probe looks for the br only inside #d, where the selection is.
        const QString lineBreak = QStringLiteral("!!document.querySelector('#d br')");
        const QString pre = QStringLiteral("!!document.querySelector('pre') && "
                                           "document.querySelector('pre').textContent.indexOf('one') >= 0");
        // Paragraph and Break are tried both from the item and by key; Preformatted only from the
        // item.
        QTest::newRow("Paragraph item") << "miParagraph" << QKeySequence() << paragraph;
        QTest::newRow("Paragraph by Ctrl+Return")
            << "miParagraph" << QKeySequence(Qt::CTRL | Qt::Key_Return) << paragraph;
        QTest::newRow("Break item") << "miBreak" << QKeySequence() << lineBreak;
        QTest::newRow("Break by Shift+Return") << "miBreak" << QKeySequence(Qt::SHIFT | Qt::Key_Return) << lineBreak;
        QTest::newRow("Preformatted item") << "miPreformatted" << QKeySequence() << pre;
    }

    void blockCommandsInTheVisualView()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, probe);
        const QString page =
            writeTestFile(QStringLiteral("page.html"), "<html><body><div id=\"d\">one two</div></body></html>\r\n");
        auto window = makeWindow({page}, WebViewFactories(), QSize(900, 700));
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        // The view switch is reported asynchronously, so the test waits until the window says the
        // visual view is active.
        QTRY_COMPARE(window->ActiveView(), int(DocumentList::VisualView));
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        // As a user does: the page has the focus when its text is selected.
        window->activateWindow();
        // The window must really be active, or the later key click would not reach the page.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        editor->view()->setFocus();
        // "one" selected.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluateInEditor(editor, QStringLiteral("(function(){var d=document.getElementById('d'); if(!d) return "
                                                    "false; d.focus(); var t=d.firstChild; "
                                                    "getSelection().setBaseAndExtent(t, 0, t, 3); return true;})()"))
                .toBool(),
            20000);
        QAction *action = window->bars().action(item);
        QVERIFY(action);
        // The command states are refreshed on each try, because the action is enabled only once
        // the selection has reached the window. The comma runs the refresh and then reads the
        // state.
        QTRY_VERIFY_WITH_TIMEOUT((window->UpdateCommandStates(), action->isEnabled()), 10000);

        if (keys.isEmpty()) {
            window->MenuClick(action);
        } else {
            // The key goes to whichever widget holds the focus, after checking that it belongs to
            // the main window, just as a user's key press would. Each row's sequence has one key,
            // so only keys[0] is sent.
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            QCOMPARE(target->window(), window.get());
            QTest::keyClick(target, keys[0].key(), keys[0].keyboardModifiers());
        }
        // If the check fails, the message shows the body's HTML so the actual result can be seen.
        QTRY_VERIFY2_WITH_TIMEOUT(
            evaluateInEditor(editor, probe).toBool(),
            qPrintable(evaluateInEditor(editor, QStringLiteral("document.body.innerHTML")).toString()), 10000);
        // Besides changing the page, the command must mark the open document as modified.
        QVERIFY(window->documents()->DocumentIsModified(-1));
    }

    void previewStatusTextReachesTheStatusBar()
    {
        // With margin 0, the link is a 400 by 300 block at the top-left, so (60, 40) is on it and
        // (600, 500) is off it.
        const QString page = writeTestFile(
            QStringLiteral("page.html"), "<html><body style=\"margin:0\"><a href=\"http://example.invalid/next.html\" "
                                         "style=\"display:block;width:400px;height:300px\">next</a></body></html>\r\n");
        auto window = makeWindow({page}, WebViewFactories(), QSize(900, 700));
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditPreview);
        auto *preview = qobject_cast<TPreviewBrowser *>(window->views()->previewBrowser());
        QVERIFY(preview);
        QTRY_VERIFY_WITH_TIMEOUT(preview->view() && bodyText(preview->view()).contains(QStringLiteral("next")), 20000);
        // Mouse events are sent to the view's focus proxy, the widget that draws the page.
        QWidget *surface = preview->view()->focusProxy();
        QVERIFY(surface);
        // The mouse over the link: its address shows, as a browser's status line does.
        QTRY_VERIFY_WITH_TIMEOUT((QTest::mouseMove(surface, QPoint(60, 40)),
                                  window->pnlStatusMain->text() == QLatin1String("http://example.invalid/next.html")),
                                 10000);
        // Moving off the link must clear the status text again.
        QTRY_VERIFY_WITH_TIMEOUT((QTest::mouseMove(surface, QPoint(600, 500)), window->pnlStatusMain->text().isEmpty()),
                                 10000);
    }
};

TESSALINE_TEST_MAIN(TestVisualBlockCommands, QApplication)
#include "tst_visualblockcommands.moc"
