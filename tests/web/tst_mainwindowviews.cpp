// The views of the main window on the web engine: code to visual and back, bold from the
// visual view, the preview with relative addresses, the split live preview and the property
// strip under the design view.

#include "MainWindowFixture.h"
#include "Shots.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/DHTMLPropPanel.h"
#include "design/HelpView.h"
#include "design/PreviewBrowser.h"
#include "design/WebVisualEditor.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SplitPreviewController.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace WebProbes;

// Test class for the main window's views. QtTest runs initTestCase once, then init and cleanup
// around each private slot, so each case builds its own window with openWindow and gets it
// destroyed when the case ends. The site folder written once in initTestCase serves every case.
class TestMainWindowViews : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Site folder holding page.html, panels.html, pics/pic.png and style/site.css. It lives as
    // long as the test object, so the relative addresses in the pages resolve for the whole run.
    // QTemporaryDir removes it on destruction by default.
    QTemporaryDir m_site;
    // Exact text written to page.html, CR LF breaks included. Cases compare the code view against
    // it character for character to prove a view switch or a click rewrote nothing.
    QString m_pageText;

    // The name may include a subfolder, as in "pics/pic.png", and the result is a path inside
    // m_site.
    QString sitePath(const QString &name) const { return m_site.filePath(name); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // A failed check in this helper returns from the helper and marks the running case as
        // failed.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Comparing the written count with the size also catches a short write, not just an open
        // failure.
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Builds a 1000 by 760 window with the web view factories and opens one site file in it. Both
    // a failed window and a failed open give nullptr, so the caller's QVERIFY(window) stops the
    // case before any use.
    std::unique_ptr<TfrmTSEditor> openWindow(const QString &file = QStringLiteral("page.html"))
    {
        auto window = makeWindow(QStringList(), WebViewFactories(), QSize(1000, 760));
        if (!window || !window->documents()->DocumentOpen(sitePath(file), 0))
            return nullptr;
        return window;
    }

    // Null when the window has no visual editor or it is not a WebVisualEditor. Callers QVERIFY
    // the result before using it.
    static WebVisualEditor *visual(TfrmTSEditor *window)
    {
        return qobject_cast<WebVisualEditor *>(window->views()->visualEditor());
    }

    // Text of the document as DocumentGetText returns it, so the line endings and letter case can
    // be compared exactly with m_pageText.
    static QString codeText(TfrmTSEditor *window) { return window->documents()->DocumentGetText(); }

    // Runs a selection script on the paragraph "p" (named p there) once the page has it.
    static bool selectInParagraph(WebVisualEditor *editor, const QString &selection)
    {
        return QTest::qWaitFor(
            [&] {
                return evaluateInEditor(editor, QStringLiteral("(function(){var p=document.getElementById('p'); "
                                                               "if(!p) return false; %1; return true;})()")
                                                    .arg(selection))
                    .toBool();
            },
            20000);
    }

private slots:
    void initTestCase()
    {
        // Registers the compiled-in resource set named resources before any window is made.
        Q_INIT_RESOURCE(resources);
        QVERIFY(m_site.isValid());
        // pics and style must exist before the picture and stylesheet are saved into them, since
        // QImage::save and QFile do not create folders.
        QVERIFY(QDir(m_site.path()).mkpath(QStringLiteral("pics")));
        QVERIFY(QDir(m_site.path()).mkpath(QStringLiteral("style")));
        // An 80 by 60 picture. page.html shows it with WIDTH=80, and panels.html with width="150",
        // the value the property-strip rows start from.
        QImage picture(80, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(sitePath(QStringLiteral("pics/pic.png"))));
        writeFile(sitePath(QStringLiteral("style/site.css")), "h1 { color: #336699; }\n");
        // Markup a browser would write differently: upper-case names, unquoted values,
        // spacing and CR LF line breaks.
        m_pageText = QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<Head><title>Page</title>"
                                    "<link rel=stylesheet href=\"style/site.css\"></head>\r\n"
                                    "<BODY BGCOLOR=#FFFFFF>\r\n<h1>Heading</h1>\r\n"
                                    "  <P id=p ALIGN=left>Hello   there</P>\r\n"
                                    "<p><IMG id=pic SRC=\"pics/pic.png\" WIDTH=80></p>\r\n</BODY>\r\n</HTML>\r\n");
        writeFile(sitePath(QStringLiteral("page.html")), m_pageText.toUtf8());
        // Each of the three elements with the ids pic, lnk and cell carries the starting value of
        // one data row: width 150, href page1.html and width 150.
        writeFile(sitePath(QStringLiteral("panels.html")),
                  "<html><head><title>Panels</title><link rel=stylesheet href=\"style/site.css\"></head>\r\n"
                  "<body>\r\n<h1>Panels</h1>\r\n<p><img id=pic src=\"pics/pic.png\" width=\"150\"></p>\r\n"
                  "<p>Go <a id=lnk href=\"page1.html\">there</a> now</p>\r\n"
                  "<table border=1><tr><td id=cell width=\"150\">cell text</td></tr></table>\r\n"
                  "</body></html>\r\n");
    }

    // Runs before every case, after the previous case's cleanup.
    void init()
    {
        // The program folder and the site stay for the whole run.
        quietStart();
        // When the start failed, the settings and prompt setup are skipped and the case is already
        // marked failed.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
        AppSettings->setConvertToLConSwitch(true);
        // Later checks read m_prompts.messages() to tell whether a case raised no prompt or
        // exactly one.
        scriptPrompts();
    }

    // Runs after every case, including failed ones.
    void cleanup() { endCase(); }

    // Round trip with no edits: code view, then visual view, then code view must give back
    // page.html unchanged, with no modified flag and no prompt.
    void unchangedPageComesBackIdentical()
    {
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(codeText(window.get()), m_pageText);

        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditDesign);
        QCOMPARE(window->ActiveView(), int(DocumentList::VisualView));
        QVERIFY(visual(window.get()));
        // View is 1 once the document is in the visual view; pageWithExtraBodyStaysInCodeView
        // expects 0 for a document kept in the code view.
        QCOMPARE(window->documents()->DocumentGet(-1)->View, 1);
        // Waits for the page, picture and stylesheet to load before checking the modified flag, so
        // a change made while loading would be caught.
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(visual(window.get())), 20000);
        QVERIFY(!window->documents()->DocumentIsModified(-1));

        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        // Switching the tab back must also switch the active view, not only the visible widget.
        QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
        QCOMPARE(codeText(window.get()), m_pageText);
        QVERIFY(!window->documents()->DocumentIsModified(-1));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // A bold made in the visual view must reach the code as a minimal change to the original text,
    // and one undo must restore it.
    void boldComesBackAsMarkup()
    {
        auto window = openWindow();
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        // Selects the whole content of the paragraph, so bold applies to all of "Hello   there".
        QVERIFY(selectInParagraph(editor, QStringLiteral("getSelection().selectAllChildren(p)")));
        // Waits for the command to be enabled, because the selection reaches the editor
        // asynchronously.
        QTRY_VERIFY_WITH_TIMEOUT(editor->commandEnabled(QStringLiteral("bold")), 10000);
        editor->execCommand(QStringLiteral("bold"));
        QTRY_VERIFY_WITH_TIMEOUT(editor->isModified(), 10000);
        QVERIFY(window->documents()->DocumentIsModified(-1));

        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        const QString text = codeText(window.get());
        // Only the bold is new; the page's upper-case names and unquoted values stay, though
        // tag names are set to come back in lower case (that applies to the new markup).
        QString expected = m_pageText;
        expected.replace(QStringLiteral("Hello   there"), QStringLiteral("<b>Hello   there</b>"));
        // A second accepted result: the three spaces of "Hello   there" may come back as one,
        // giving "<b>Hello there</b>". The first variant keeps all three.
        QString collapsed = m_pageText;
        collapsed.replace(QStringLiteral("Hello   there"), QStringLiteral("<b>Hello there</b>"));
        QVERIFY2(text == expected || text == collapsed, qPrintable(text));
        QVERIFY(window->documents()->DocumentIsModified(-1));
        // One undo step brings the page back as it was.
        window->SynEditor->Editor()->undo();
        QCOMPARE(codeText(window.get()), m_pageText);
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // Edit > Paste and its toolbar button in the visual view follow the clipboard.
    void pasteInTheVisualViewFollowsTheClipboard()
    {
        auto window = openWindow();
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        // Puts the caret at offset 5 of the paragraph's first text node, right after "Hello". That
        // is why the pasted text must appear as "HelloPasted".
        QVERIFY(selectInParagraph(editor, QStringLiteral("getSelection().collapse(p.firstChild, 5)")));
        QTRY_COMPARE_WITH_TIMEOUT(editor->selectedTagName(), QStringLiteral("p"), 10000);
        QAction *paste = window->bars().action(QStringLiteral("miPaste"));
        QVERIFY(paste);
        // Clearing and then filling the clipboard proves that the Paste action tracks clipboard
        // changes, not merely a state set once when the view opened.
        QApplication::clipboard()->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!paste->isEnabled(), 10000);
        QApplication::clipboard()->setText(QStringLiteral("Pasted"));
        QTRY_VERIFY_WITH_TIMEOUT(paste->isEnabled(), 10000);
        // Focus goes back to the page first, so the menu's paste is delivered into it.
        editor->view()->setFocus();
        window->MenuClick(paste);
        QTRY_VERIFY_WITH_TIMEOUT(editorSource(editor).contains(QStringLiteral("HelloPasted")), 10000);
        QApplication::clipboard()->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!paste->isEnabled(), 10000);
    }

    // Paste is on as soon as the visual view shows a page, with text on the clipboard, also
    // where the page never had the focus (another window was active as the view switched);
    // back in the window, it pastes at the start of the page.
    void pasteIsOnBeforeAClickIntoThePage()
    {
        // The clipboard is filled before the window opens, so text is already there when the
        // visual view shows.
        QApplication::clipboard()->setText(QStringLiteral("Pasted"));
        auto window = openWindow();
        QVERIFY(window);
        QWidget other;
        other.setWindowTitle(QStringLiteral("Other window"));
        other.show();
        // A second window takes the activation, so the page never gets keyboard focus while the
        // view switches.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        // Polls the page until window.__tessaline is truthy. The case treats that as the point
        // where the view is ready for edit commands.
        QTRY_VERIFY_WITH_TIMEOUT(evaluateInEditor(editor, QStringLiteral("!!window.__tessaline")).toBool(), 20000);
        QAction *paste = window->bars().action(QStringLiteral("miPaste"));
        QVERIFY(paste);
        QTRY_VERIFY_WITH_TIMEOUT(paste->isEnabled(), 10000);
        // Confirms that Paste became enabled while the main window was not active.
        QVERIFY(QApplication::activeWindow() != window.get());
        // The user comes back to the window to choose Edit > Paste.
        other.hide();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(paste->isEnabled());
        window->MenuClick(paste);
        // "PastedHeading" shows the text went in at the very start of the page, before the h1
        // text, since no caret had been placed. The next check proves the paragraph was left
        // alone.
        QTRY_VERIFY_WITH_TIMEOUT(editorSource(editor).contains(QStringLiteral("PastedHeading")), 10000);
        QVERIFY(editorSource(editor).contains(QStringLiteral("Hello   there")));
        QApplication::clipboard()->clear();
    }

    // Cut, Copy and Paste follow the page's selection from the moment the visual view shows,
    // without a click into the page first: Edit > Select All turns Cut and Copy on.
    void clipboardItemsFollowTheSelectionWithoutAClick()
    {
        // The clipboard holds text from the start, so Paste should be on as soon as the view
        // shows.
        QApplication::clipboard()->setText(QStringLiteral("Pasted"));
        auto window = openWindow();
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(evaluateInEditor(editor, QStringLiteral("!!window.__tessaline")).toBool(), 20000);
        QAction *cut = window->bars().action(QStringLiteral("miCut"));
        QAction *copy = window->bars().action(QStringLiteral("miCopy"));
        QAction *paste = window->bars().action(QStringLiteral("miPaste"));
        QVERIFY(cut && copy && paste);
        // Shown: the caret is in the page, so what the clipboard holds can go in there.
        QTRY_VERIFY_WITH_TIMEOUT(paste->isEnabled(), 10000);
        // Nothing is selected yet, so Cut and Copy start disabled.
        QVERIFY(!cut->isEnabled());
        QVERIFY(!copy->isEnabled());

        // Select All through the menu, not through a page script, so the actions must follow a
        // selection made by the window itself.
        window->MenuClick(window->bars().action(QStringLiteral("miSelectAll")));
        QTRY_VERIFY_WITH_TIMEOUT(copy->isEnabled(), 10000);
        QVERIFY(cut->isEnabled());
        QVERIFY(paste->isEnabled());
        // And Copy does copy what is selected.
        QApplication::clipboard()->clear();
        window->MenuClick(copy);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text().contains(QStringLiteral("Hello")), 10000);
        QApplication::clipboard()->clear();
    }

    void savedInVisualViewIsWhatCodeViewShows()
    {
        // Works on its own copy, saved.html, so saving leaves page.html equal to m_pageText for
        // the other cases.
        const QString file = sitePath(QStringLiteral("saved.html"));
        writeFile(file, m_pageText.toUtf8());
        auto window = openWindow(QStringLiteral("saved.html"));
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        QVERIFY(selectInParagraph(editor, QStringLiteral("getSelection().selectAllChildren(p)")));
        QTRY_VERIFY_WITH_TIMEOUT(editor->commandEnabled(QStringLiteral("bold")), 10000);
        editor->execCommand(QStringLiteral("bold"));
        QTRY_VERIFY_WITH_TIMEOUT(editor->isModified(), 10000);

        // Saving from the visual view must clear the modified flag.
        QVERIFY(window->documents()->DocumentSave(-1));
        QVERIFY(!window->documents()->DocumentIsModified(-1));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString onDisk = QString::fromUtf8(saved.readAll());
        // Only the opening of the bold is checked, since the spaces inside it may come back
        // collapsed, as boldComesBackAsMarkup allows.
        QVERIFY2(onDisk.contains(QStringLiteral("<b>Hello")), qPrintable(onDisk));

        // The code view shows what was saved, not the page from before the visual edits.
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        QVERIFY2(codeText(window.get()).contains(QStringLiteral("<b>Hello")), qPrintable(codeText(window.get())));
        QVERIFY(!window->documents()->DocumentIsModified(-1));
    }

    // The preview must load page.html by its file URL, so the relative picture and stylesheet
    // addresses resolve against the site folder.
    void previewShowsRelativePictureAndStyleSheet()
    {
        auto window = openWindow();
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditPreview);
        auto *preview = qobject_cast<TPreviewBrowser *>(window->views()->previewBrowser());
        QVERIFY(preview);
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(preview->view()), 20000);
        QCOMPARE(preview->location(), QUrl::fromLocalFile(sitePath(QStringLiteral("page.html"))));
        // The browser's own history states drive the navigation items.
        QVERIFY(!window->bars().action(QStringLiteral("miPreviewBack"))->isEnabled());
        QVERIFY(window->bars().action(QStringLiteral("miPreviewRefresh"))->isEnabled());
        // Stop is only checked after waiting, because it may stay on until the load finishes.
        QTRY_VERIFY_WITH_TIMEOUT(!window->bars().action(QStringLiteral("miPreviewStop"))->isEnabled(), 10000);

        // The screenshot is taken only when TESSALINE_SHOT_DIR is set, so an ordinary run writes
        // no file.
        const QString shots = qEnvironmentVariable("TESSALINE_SHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(window->grab().save(QDir(shots).filePath(QStringLiteral("mainwindow-preview.png"))));

        // Back in the code view nothing was reloaded or changed.
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(codeText(window.get()), m_pageText);
    }

    // The split live preview shows typed text only after a pause in typing, and still resolves
    // relative addresses for the unsaved text.
    void livePreviewFollowsTypingAfterThePause()
    {
        auto window = openWindow();
        QVERIFY(window);
        QAction *toggle = window->bars().action(QStringLiteral("miToggleQuickView"));
        QVERIFY(toggle);
        // The same menu action both shows and hides the split preview; the second click near the
        // end hides it.
        window->MenuClick(toggle);
        QVERIFY(window->views()->splitPreviewShown());
        QVERIFY(window->documents()->DocumentGet(-1)->SplitPreview);
        auto *split = qobject_cast<TPreviewBrowser *>(window->views()->splitBrowser());
        QVERIFY(split);
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(split->view()), 20000);

        // Type before the end of the body.
        QsciScintilla *control = window->SynEditor->Editor();
        // Offset of the closing body tag in the editor text. lineIndexFromPosition turns it into
        // the line and index that setCursorPosition takes, so the typing lands just before
        // "</BODY>".
        const int at = control->text().indexOf(QStringLiteral("</BODY>"));
        QVERIFY(at > 0);
        int line = 0, index = 0;
        control->lineIndexFromPosition(at, &line, &index);
        control->setCursorPosition(line, index);
        control->setFocus();
        QTest::keyClicks(control, QStringLiteral("Typed words"));
        QVERIFY(control->text().contains(QStringLiteral("Typed words")));
        // The refresh waits for the pause.
        QVERIFY(window->views()->splitPreview().timerOnDemand()->isActive());
        QVERIFY(!bodyText(split->view()).contains(QStringLiteral("Typed words")));
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(split->view()).contains(QStringLiteral("Typed words")), 20000);
        // The unsaved page still resolves its relative addresses.
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(split->view()), 20000);

        window->MenuClick(toggle);
        QVERIFY(!window->views()->splitPreviewShown());
        // Once hidden, the split browser is sent to about:blank; the check waits because the
        // navigation is asynchronous.
        QTRY_COMPARE_WITH_TIMEOUT(split->location(), QUrl(QStringLiteral("about:blank")), 10000);
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // Each open document remembers its own view. Switching tabs restores the visual view for the
    // first page and the code view for the blank one, without touching either text.
    void eachDocumentKeepsItsOwnView()
    {
        auto window = openWindow();
        QVERIFY(window);
        DocumentList *documents = window->documents();
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        QCOMPARE(window->ActiveView(), int(DocumentList::VisualView));
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(visual(window.get())), 20000);

        // A new page opens in the code view.
        window->MenuClick(window->bars().action(QStringLiteral("miNewBlank")));
        // miNewBlank adds a second document to the one opened by openWindow.
        QCOMPARE(documents->DocumentCount(), 2);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
        const QString blank = codeText(window.get());
        // The new document holds its own text, not a copy of page.html.
        QVERIFY(!blank.contains(QStringLiteral("Hello")));

        // Back to the first: the visual view with its page, unchanged.
        documents->TabBar()->setCurrentIndex(0);
        // The tab switch restores the view asynchronously, hence the wait of up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(window->pcEditor->currentWidget(), window->tsEditDesign, 20000);
        QCOMPARE(window->ActiveView(), int(DocumentList::VisualView));
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(visual(window.get())), 20000);
        QVERIFY(!documents->DocumentIsModified(0));

        // And to the second again: the code view with its own text.
        documents->TabBar()->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(window->pcEditor->currentWidget(), window->tsEditHTML, 20000);
        QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
        QCOMPARE(codeText(window.get()), blank);

        // The first document's text was never rewritten by the visual view.
        documents->TabBar()->setCurrentIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(window->pcEditor->currentWidget(), window->tsEditDesign, 20000);
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(codeText(window.get()), m_pageText);
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void newPageStartsInVisualViewWhenChosen()
    {
        // StartDesignMode is set before the window is built. The window is made directly, not
        // through openWindow, so it starts with no document loaded.
        StartDesignMode = true;
        auto window = std::make_unique<TfrmTSEditor>(nullptr, QStringList(), WebViewFactories());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // New documents are only made after the first activation has finished.
        QTRY_VERIFY(!window->FirstActivation);
        QVERIFY(window->views()->visualEditor());
        window->MenuClick(window->bars().action(QStringLiteral("miNewBlank")));
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditDesign);
        QCOMPARE(window->ActiveView(), int(DocumentList::VisualView));
        // The new blank page goes straight to the visual view, so View is 1.
        QCOMPARE(window->documents()->DocumentGet(-1)->View, 1);
        // A program-made switch asks nothing.
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // A page with a second body tag is refused by the visual view. Both when opened with
    // StartDesignMode on and when the user switches by hand, it stays in the code view with the
    // second body tag selected and its text untouched.
    void pageWithExtraBodyStaysInCodeView()
    {
        const QString text = QStringLiteral("<html><head><title>T</title></head>\r\n<body><p>one</p>\r\n"
                                            "<body class=x><p>two</p></body></html>\r\n");
        writeFile(sitePath(QStringLiteral("twobodies.html")), text.toUtf8());
        // Opened straight into the visual view, and asked for by the user.
        for (const bool startInVisual : {true, false}) {
            StartDesignMode = startInVisual;
            // Clearing the recorded prompts each round lets the size check below expect exactly
            // one per round.
            m_prompts.clear();
            auto window = openWindow(QStringLiteral("twobodies.html"));
            QVERIFY(window);
            if (!startInVisual)
                window->pcEditor->setCurrentWidget(window->tsEditDesign);
            QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
            QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
            QCOMPARE(window->documents()->DocumentGet(-1)->View, 0);
            QCOMPARE(m_prompts.messages().size(), 1);
            QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Can't Switch to Visual Mode"));
            // The editor selects the offending second body tag, so the user sees what blocked the
            // switch.
            QCOMPARE(window->SynEditor->Editor()->selectedText(), QStringLiteral("<body class=x>"));
            QCOMPARE(codeText(window.get()), text);
        }
    }

    // The help view opens its local home page and leaves the document's view and text as they
    // were.
    void helpViewShowsTheLocalHelpPages()
    {
        auto window = openWindow();
        QVERIFY(window);
        auto *back = window->findChild<QAbstractButton *>(QStringLiteral("btnHelpBack"));
        auto *contents = window->findChild<QAbstractButton *>(QStringLiteral("btnHelpContents"));
        QVERIFY(back && contents);
        // The help tab is made visible first, since setting the current widget presumes a shown
        // tab.
        window->pcEditor->setTabVisible(window->pcEditor->indexOf(window->tsEditHelp), true);
        window->pcEditor->setCurrentWidget(window->tsEditHelp);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHelp);
        auto *help = qobject_cast<THelpView *>(window->views()->helpView());
        QVERIFY(help);
        QTRY_COMPARE_WITH_TIMEOUT(help->location(), QUrl::fromLocalFile(THelpView::helpHomePage()), 20000);
        QVERIFY(contents->isEnabled());
        // Contents is on while Back is off, because the help browser has only the home page in its
        // history.
        QVERIFY(!back->isEnabled());
        // The help pages leave the document where it was.
        QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(codeText(window.get()), m_pageText);
    }

    // Clicking the picture in the visual view brings up the property strip for img beneath the
    // design view, with the tag in the status bar.
    void propertyPanelShowsForClickedPicture()
    {
        auto window = openWindow();
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        // No strip exists before anything is selected; it only appears after the click.
        QVERIFY(!window->views()->propertyPanel());
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(editor), 20000);
        // Centre of the picture in page coordinates, read from getBoundingClientRect. For the 80
        // pixel wide picture, the x is left plus 40.
        const QVariantList rect =
            evaluateInEditor(editor, QStringLiteral("(function(){var r=document.getElementById('pic')"
                                                    ".getBoundingClientRect(); return [r.left+r.width/2, "
                                                    "r.top+r.height/2];})()"))
                .toList();
        QCOMPARE(rect.size(), 2);
        const QPoint centre(int(rect[0].toDouble()), int(rect[1].toDouble()));
        // The click goes to the view's focus proxy when there is one, since that widget receives
        // the input for the page.
        QWidget *target = editor->view()->focusProxy() ? editor->view()->focusProxy() : editor->view();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, centre);

        QTRY_VERIFY_WITH_TIMEOUT(window->views()->propertyPanel(), 10000);
        TDHTMLPropPanel *panel = window->views()->propertyPanel();
        QTRY_COMPARE_WITH_TIMEOUT(panel->CurrentTag(), QStringLiteral("img"), 10000);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->parentWidget(), window->tsEditDesign);
        // Under the design view.
        QVERIFY(panel->geometry().top() >= editor->view()->geometry().bottom());
        QCOMPARE(window->pnlStatusMain->text(), QStringLiteral("img"));
        QVERIFY(Shots::saveShot(window.get(), QStringLiteral("mainwindow-propertypanel.png")));
        // Clicking the picture changes nothing in the page.
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(codeText(window.get()), m_pageText);
    }

    // Editing inside a value of the property strip: every keystroke writes, the page answers
    // with a change of the element, and the box keeps what the user typed and where.
    void panelEditingKeepsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("panelClass");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key"); // removes one character at the cursor
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("image width") << "pic"
                                     << "TDHTMLPropImage"
                                     << "widthBox"
                                     << "150" << 1 << int(Qt::Key_Delete) << "2"
                                     << "120"
                                     << "width";
        QTest::newRow("link address") << "lnk"
                                      << "TDHTMLPropLink"
                                      << "hrefBox"
                                      << "page1.html" << 5 << int(Qt::Key_Backspace) << "2"
                                      << "page2.html"
                                      << "href";
        QTest::newRow("cell width") << "cell"
                                    << "TDHTMLPropCell"
                                    << "widthBox"
                                    << "150" << 1 << int(Qt::Key_Delete) << "2"
                                    << "120"
                                    << "width";
    }
    // Each keystroke in a strip box must reach the element's attribute at once, while the box
    // keeps its text and caret place through the element change the page reports back.
    void panelEditingKeepsWhatIsTyped()
    {
        QFETCH(QString, element);
        QFETCH(QString, panelClass);
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, attribute);

        auto window = openWindow(QStringLiteral("panels.html"));
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(editor), 20000);
        // A picture is selected as an object by clicking it. The link and the cell instead get a
        // caret at offset 2 of their first text node.
        if (element == QLatin1String("pic")) {
            // A picture is selected as an object by clicking it.
            const QVariantList rect = evaluateInEditor(editor, QStringLiteral("(function(){var r=document."
                                                                              "getElementById('pic').getBoundingClient"
                                                                              "Rect(); return [r.left+r.width/2, "
                                                                              "r.top+r.height/2];})()"))
                                          .toList();
            QCOMPARE(rect.size(), 2);
            QWidget *target = editor->view()->focusProxy() ? editor->view()->focusProxy() : editor->view();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                              QPoint(int(rect[0].toDouble()), int(rect[1].toDouble())));
        } else {
            QVERIFY(
                evaluateInEditor(editor, QStringLiteral("(function(){var e=document.getElementById('%1');"
                                                        "getSelection().collapse(e.firstChild, 2); return true;})()")
                                             .arg(element))
                    .toBool());
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->views()->propertyPanel(), 10000);
        TDHTMLPropPanel *strip = window->views()->propertyPanel();
        // Waits for the strip to show the panel of the expected class, matched by its meta-object
        // class name.
        QTRY_VERIFY_WITH_TIMEOUT(strip->CurrentPanel() &&
                                     QString::fromLatin1(strip->CurrentPanel()->metaObject()->className()) ==
                                         panelClass,
                                 10000);
        auto *edit = strip->CurrentPanel()->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QCOMPARE(edit->text(), before);

        // Reads the attribute afresh from the page on each call, so the QTRY checks below see the
        // live value.
        const auto pageValue = [&] {
            return evaluateInEditor(
                       editor,
                       QStringLiteral("document.getElementById('%1').getAttribute('%2')").arg(element, attribute))
                .toString();
        };
        // Counts the element changes the page reports, to show that each edit went through the
        // page and came back.
        QSignalSpy changes(editor, &VisualEditor::elementChanged);
        // The window must be active for the box to take focus and get the keys.
        window->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setCursorPosition(cursor);
        QTest::keyClick(edit, Qt::Key(key));
        // Delete removes the character at the caret, Backspace the one before it. For the link,
        // Backspace at 5 removes index 4 and leaves the caret at 4.
        const QString removed = QString(before).remove(key == Qt::Key_Delete ? cursor : cursor - 1, 1);
        const int at = key == Qt::Key_Delete ? cursor : cursor - 1;
        // The page has the shortened value and has told the editor so.
        QTRY_COMPARE_WITH_TIMEOUT(pageValue(), removed, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(changes.count() > 0, 10000);
        // The report from the page must leave the box's text and caret as the user left them.
        QCOMPARE(edit->text(), removed);
        QCOMPARE(edit->cursorPosition(), at);

        changes.clear();
        QTest::keyClicks(edit, typed);
        QTRY_COMPARE_WITH_TIMEOUT(pageValue(), after, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(changes.count() > 0, 10000);
        QCOMPARE(edit->text(), after);
        // The caret moves on by the typed length. For the image width, 1 plus the one character of
        // "2" gives 2.
        QCOMPARE(edit->cursorPosition(), at + int(typed.size()));

        // Once the user has left the box, a refresh shows the element's value again.
        editor->view()->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        strip->UpdatePropertyPanel();
        QCOMPARE(edit->text(), after);
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        // The code view must carry the new value as a quoted attribute, such as width="120".
        QVERIFY(codeText(window.get()).contains(QStringLiteral("%1=\"%2\"").arg(attribute, after)));
    }

    // The property strip belongs to the active document: after a switch to another document
    // the panel of the first one is gone.
    void propertyStripFollowsTheActiveDocument()
    {
        auto window = openWindow(QStringLiteral("panels.html"));
        QVERIFY(window);
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        WebVisualEditor *editor = visual(window.get());
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(editor), 20000);
        // A caret at offset 2 of the cell text selects the td element without a click.
        QVERIFY(evaluateInEditor(editor, QStringLiteral("(function(){var e=document.getElementById('cell');"
                                                        "getSelection().collapse(e.firstChild, 2); return true;})()"))
                    .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(window->views()->propertyPanel(), 10000);
        TDHTMLPropPanel *strip = window->views()->propertyPanel();
        QTRY_COMPARE_WITH_TIMEOUT(strip->CurrentTag(), QStringLiteral("td"), 10000);
        QVERIFY(strip->isVisible());
        QVERIFY(Shots::saveShot(window.get(), QStringLiteral("mainwindow-cellpanel.png")));

        // Another document, in the code view.
        QVERIFY(window->documents()->DocumentOpen(sitePath(QStringLiteral("page.html")), 0));
        QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
        QTRY_VERIFY(!strip->CurrentPanel());
        QVERIFY(strip->CurrentTag().isEmpty());
        // isVisibleTo relative to the window tests the strip's own shown state, independent of
        // whether the window itself is on screen.
        QVERIFY(!strip->isVisibleTo(window.get()));
    }
};

// The class is declared in this source file, so its meta-object code comes from the moc file
// included below.
TESSALINE_TEST_MAIN(TestMainWindowViews, QApplication)
#include "tst_mainwindowviews.moc"
