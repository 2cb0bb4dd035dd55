// The preview, the split live preview, the help view and the hand-over of a page between the
// code view and the WebEngine visual editor.

#include "TestSupport.h"
#include "WebProbes.h"

#include "design/HelpView.h"
#include "design/PreviewBrowser.h"
#include "design/PreviewPresenter.h"
#include "design/WebVisualEditor.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/SplitPreviewController.h"
#include "shell/ViewSwitching.h"
#include "shell/tsEdPreviewTest.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace WebProbes;

// Each private slot builds its own preview pieces on the temporary site below, so pages that link
// to the picture and style sheet by relative paths must be shown with that folder as their base.
// Every message the code under test would show goes to m_prompts, which lets a case check that
// nothing was reported, or that exactly one message was.
class TestPreview : public QObject
{
    Q_OBJECT

private:
    // Holds page.html, other.html, pics/pic.png and style/site.css, written once in initTestCase;
    // the folder and its files go away with the test object.
    QTemporaryDir m_site;
    // Installed by setPrompts in initTestCase and removed again in cleanupTestCase; init clears
    // it, so each case sees only its own messages.
    ScriptedPrompts m_prompts;

    QString sitePath(const QString &name) const { return m_site.filePath(name); }

    // A failed QVERIFY or QCOMPARE here marks the current test as failed but returns only from
    // this helper, so the calling slot goes on. Comparing the written count with the size catches
    // a short write as well as a failed one.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // %1 goes just before </body>, after the picture paragraph. For example, page("<!--xx-->")
    // adds nine characters there and nothing visible.
    static QString page(const QString &extra = QString())
    {
        return QStringLiteral("<!DOCTYPE html>\n<html><head><title>Page</title>"
                              "<link rel=\"stylesheet\" href=\"style/site.css\"></head>\n"
                              "<body><h1>Heading</h1><p><img src=\"pics/pic.png\"></p>%1</body></html>\n")
            .arg(extra);
    }

private slots:
    // The 40 by 30 dark green picture is the colour the screenshot step later looks for at the
    // picture's centre.
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        setPrompts(&m_prompts);
        QVERIFY(QDir(m_site.path()).mkpath(QStringLiteral("pics")));
        QVERIFY(QDir(m_site.path()).mkpath(QStringLiteral("style")));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(sitePath(QStringLiteral("pics/pic.png"))));
        writeFile(sitePath(QStringLiteral("style/site.css")), "h1 { color: #336699; }\n");
        writeFile(sitePath(QStringLiteral("page.html")), page().toUtf8());
        writeFile(sitePath(QStringLiteral("other.html")),
                  "<html><head><title>Other page</title></head><body><p id=\"o\">other</p></body></html>");
    }

    // Removes the prompts hook before m_prompts is destroyed with the test object.
    void cleanupTestCase() { setPrompts(nullptr); }
    void init() { m_prompts.clear(); }

    // Only the first row is unmodified, and only that one is expected to be shown from the page's
    // own file. The third row pads the text 1000 characters past TPreviewBrowser::InlineLoadLimit.
    void previewShowsRelativePictureAndStyleSheet_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("padding"); // characters added to the page
        QTest::addColumn<bool>("fromOwnFile");
        QTest::newRow("saved page from its file") << false << 0 << true;
        QTest::newRow("modified page from the editor's text") << true << 0 << false;
        QTest::newRow("modified page over the inline limit")
            << true << int(TPreviewBrowser::InlineLoadLimit + 1000) << false;
    }

    // The presenter asks the lambda for the active document on each refresh, so the document set
    // up here is what it shows. Whether the location is the page's own file tells which path the
    // presenter took.
    void previewShowsRelativePictureAndStyleSheet()
    {
        QFETCH(bool, modified);
        QFETCH(int, padding);
        QFETCH(bool, fromOwnFile);

        TPreviewRules rules;
        rules.types() = LoadNonPreviewTypes(QString());
        TPreviewPresenter presenter(&rules);
        TPreviewBrowser preview;
        QVERIFY(!preview.view()); // nothing is made before it is needed
        preview.resize(640, 480);
        presenter.setPreviewBrowser(&preview);
        PreviewDocument document;
        document.valid = true;
        document.fileName = sitePath(QStringLiteral("page.html"));
        document.modified = modified;
        // Padding goes inside an HTML comment, so it adds length without changing what shows; with
        // padding 0 the page gets an empty comment "<!---->".
        document.text = page(QStringLiteral("<!--") + QString(padding, QLatin1Char('x')) + QStringLiteral("-->"));
        presenter.setActiveDocument([&]() { return document; });

        presenter.RefreshPreview();
        QVERIFY(preview.view());
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(preview.view()), 20000);
        const QUrl shown = preview.location();
        if (fromOwnFile)
            QCOMPARE(shown, QUrl::fromLocalFile(document.fileName));
        else
            QVERIFY(shown != QUrl::fromLocalFile(document.fileName));
        // Only the row over the inline limit comes here: the text is written to a file, checked to
        // lie in the page's own folder so relative links still resolve, and checked to be deleted
        // once BlankPreview replaces it.
        if (padding > 0) {
            // The private copy lies beside the page and goes with the next page shown.
            QVERIFY(shown.isLocalFile());
            const QString copy = shown.toLocalFile();
            QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(document.fileName).absolutePath());
            QVERIFY(QFile::exists(copy));
            preview.BlankPreview();
            QVERIFY(!QFile::exists(copy));
        }
        QVERIFY(m_prompts.messages().isEmpty());

        // A picture of the preview, when asked for (not part of the result).
        const QString shots = qEnvironmentVariable("TESSALINE_SCREENSHOT_DIR");
        // Runs only when TESSALINE_SCREENSHOT_DIR is set, and then only for the first row.
        if (!shots.isEmpty() && fromOwnFile) {
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            const QVariantList box =
                evaluate(preview.view(), QStringLiteral("(function(){var r=document.images[0].getBoundingClientRect();"
                                                        " return [r.x + r.width / 2, r.y + r.height / 2];})()"))
                    .toList();
            QCOMPARE(box.size(), 2);
            // The centre comes from getBoundingClientRect, measured from the top left of the
            // page's viewport.
            const QPoint centre(box[0].toInt(), box[1].toInt());
            QImage shot;
            // Taken once the page is painted: the green picture shows at its place.
            QTRY_VERIFY_WITH_TIMEOUT(
                (shot = preview.grab().toImage(), shot.pixelColor(centre) == QColor(Qt::darkGreen)), 10000);
            QVERIFY(shot.save(shots + QStringLiteral("/preview.png")));
        }
    }

    // For a style sheet the presenter shows CSSTest.html from the application's temporary folder
    // instead of the sheet itself. The red rule in document.text is not saved, so the heading is
    // expected to show headingColour, not red.
    void styleSheetPreviewsThroughTheTestPage()
    {
        TPreviewRules rules;
        rules.types() = LoadNonPreviewTypes(QString());
        TPreviewPresenter presenter(&rules);
        TPreviewBrowser preview;
        presenter.setPreviewBrowser(&preview);
        PreviewDocument document;
        document.valid = true;
        document.fileName = sitePath(QStringLiteral("style/site.css"));
        document.text = QStringLiteral("h1 { color: red; }"); // unsaved changes show only after saving
        presenter.setActiveDocument([&]() { return document; });
        presenter.RefreshPreview();
        QTRY_COMPARE_WITH_TIMEOUT(preview.location(),
                                  QUrl::fromLocalFile(AppPaths::tempFolder() + QStringLiteral("/CSSTest.html")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(preview.view(), QStringLiteral("getComputedStyle(document.querySelector('h1')).color")).toString(),
            headingColour, 20000);
    }

    // The fourth hook in TPreviewRules counts refusal notices. Three refreshes of the same refused
    // script give one notice; resetSplitRefusal brings a second one; changing document.id from 7
    // to 8 brings a third. Every refresh returns false, and no web view is ever made.
    void refusedTypeLeavesTheSplitPreviewAndIsReportedOnce()
    {
        int notices = 0;
        TPreviewRules rules({nullptr, nullptr, nullptr, [&]() { ++notices; }});
        rules.types() = LoadNonPreviewTypes(QString());
        TPreviewPresenter presenter(&rules);
        TPreviewBrowser split(TPreviewBrowser::CloseRequest::RefuseAndStopDrops);
        presenter.setSplitBrowser(&split);
        presenter.setSplitVisible([]() { return true; });
        PreviewDocument document;
        document.valid = true;
        document.id = 7;
        document.fileName = sitePath(QStringLiteral("script.js"));
        document.modified = true;
        presenter.setActiveDocument([&]() { return document; });

        QVERIFY(!presenter.RefreshSplitPreview());
        QVERIFY(!presenter.RefreshSplitPreview()); // the next pause in typing
        QVERIFY(!presenter.RefreshSplitPreview());
        QCOMPARE(notices, 1);
        // Switched on anew, or another document: reported again.
        presenter.resetSplitRefusal();
        QVERIFY(!presenter.RefreshSplitPreview());
        QCOMPARE(notices, 2);
        document.id = 8;
        QVERIFY(!presenter.RefreshSplitPreview());
        QCOMPARE(notices, 3);
        QVERIFY(!split.view()); // nothing was shown
    }

    // The controller gets each textChanged from the plain editor and calls the refresh lambda only
    // after typing pauses. The presenter then reads the editor's current text as a modified
    // page.html.
    void livePreviewFollowsTypingAfterThePause()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *code = new QPlainTextEdit(&window);
        auto *split = new TPreviewBrowser(TPreviewBrowser::CloseRequest::RefuseAndStopDrops, &window);
        layout->addWidget(code);
        layout->addWidget(split);
        window.resize(640, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        TPreviewRules rules;
        rules.types() = LoadNonPreviewTypes(QString());
        TPreviewPresenter presenter(&rules);
        presenter.setSplitBrowser(split);
        presenter.setActiveDocument([&]() {
            PreviewDocument d;
            d.valid = true;
            d.fileName = sitePath(QStringLiteral("page.html"));
            d.modified = true;
            d.text = code->toPlainText();
            return d;
        });
        TSplitPreviewController controller;
        controller.setRefresh([&]() { return presenter.RefreshSplitPreview(); });
        // Without this connection no typing would reach the controller, and refreshed would never
        // be emitted.
        connect(code, &QPlainTextEdit::textChanged, &controller, &TSplitPreviewController::editorTextChanged);
        QSignalSpy refreshed(&controller, &TSplitPreviewController::refreshed);

        // Loading the whole page counts as one change; the wait is for the refresh that follows
        // it.
        code->setPlainText(page());
        QVERIFY(refreshed.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(split->view()), 20000);
        refreshed.clear();

        // Type at the end of the paragraph of the page.
        QTextCursor cursor = code->textCursor();
        cursor.setPosition(code->toPlainText().indexOf(QStringLiteral("</body>")));
        code->setTextCursor(cursor);
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("Typed words"));
        // Straight after the keystrokes the preview still shows the old text, since the refresh
        // waits for the pause.
        QVERIFY(!bodyText(split->view()).contains(QStringLiteral("Typed words")));
        QCOMPARE(refreshed.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(split->view()).contains(QStringLiteral("Typed words")), 20000);
        // Eleven keystrokes produce one refresh, not eleven.
        QCOMPARE(refreshed.size(), 1); // once for the whole run of keystrokes
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(split->view()), 20000);
    }

    // The window title is set beforehand and checked after each navigation, so the title of a page
    // loaded in the preview must not replace the window's caption.
    void linkInThePreviewKeepsTheCaptionAndSetsTheButtons()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Tessaline - page.html"));
        auto *layout = new QVBoxLayout(&window);
        auto *preview = new TPreviewBrowser(TPreviewBrowser::CloseRequest::ShowBlank, &window);
        layout->addWidget(preview);
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy stop(preview, &TPreviewBrowser::stopEnabledChanged);
        QSignalSpy loaded(preview, &TPreviewBrowser::loadFinished);

        writeFile(
            sitePath(QStringLiteral("links.html")),
            "<html><head><title>Links</title></head><body><a id=\"l\" href=\"other.html\">other</a></body></html>");
        QVERIFY(preview->NavigatePreview(sitePath(QStringLiteral("links.html"))));
        QVERIFY(loaded.wait(20000));
        QVERIFY(!stop.isEmpty());
        // The stop state is switched on first and switched off last, so the Stop button is lit
        // only while the page loads.
        QCOMPARE(stop.first().first().toBool(), true);
        QCOMPARE(stop.last().first().toBool(), false);
        QVERIFY(!preview->canGoBack());

        // A click of the user's (the history skips pages left without one).
        const QVariantList box =
            evaluate(preview->view(), QStringLiteral("(function(){var r=document.getElementById('l')"
                                                     ".getBoundingClientRect(); return [r.x + r.width / 2,"
                                                     " r.y + r.height / 2];})()"))
                .toList();
        QCOMPARE(box.size(), 2);
        // Mouse events go to the view's focus proxy when it has one, since that child widget takes
        // the engine's input.
        QWidget *target = preview->view()->focusProxy() ? preview->view()->focusProxy() : preview->view();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(box[0].toInt(), box[1].toInt()));
        QTRY_COMPARE_WITH_TIMEOUT(preview->location(), QUrl::fromLocalFile(sitePath(QStringLiteral("other.html"))),
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(preview->view()->title(), QStringLiteral("Other page"), 20000);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessaline - page.html"));
        QTRY_VERIFY_WITH_TIMEOUT(preview->canGoBack(), 10000);
        QVERIFY(!preview->canGoForward());

        preview->back();
        QTRY_COMPARE_WITH_TIMEOUT(preview->location(), QUrl::fromLocalFile(sitePath(QStringLiteral("links.html"))),
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(preview->canGoForward(), 10000);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessaline - page.html"));
    }

    // A relative name cannot be turned into an address: the call returns false, one message is
    // shown, and no web view is made.
    void badAddressIsReported()
    {
        TPreviewBrowser preview;
        QVERIFY(!preview.NavigatePreview(QStringLiteral("relative/name.html")));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(
            m_prompts.messages().first().text.startsWith(QStringLiteral("Unable to navigate to relative/name.html. ")));
        QVERIFY(!preview.view());
    }

    // In ShowBlank mode a page that closes its own window is replaced by about:blank instead of
    // closing the preview.
    void pageClosingItsWindowLeavesABlankPreview()
    {
        TPreviewBrowser preview(TPreviewBrowser::CloseRequest::ShowBlank);
        preview.resize(400, 300);
        preview.show();
        QSignalSpy loaded(&preview, &TPreviewBrowser::loadFinished);
        preview.showText(QStringLiteral("<html><body><p>closing</p></body></html>"), m_site.path());
        QVERIFY(loaded.wait(20000));
        evaluate(preview.view(), QStringLiteral("window.close()"));
        QTRY_COMPARE_WITH_TIMEOUT(preview.location(), QUrl(QStringLiteral("about:blank")), 20000);
    }

    // A stop of a preview load the web engine has not begun: the engine drops the load without
    // a word, so the preview stays idle (its Stop button off), and the next page shows as itself.
    void stopBeforeThePreviewLoadBeganLeavesItIdle()
    {
        TPreviewBrowser preview;
        preview.resize(400, 300);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QSignalSpy loaded(&preview, &TPreviewBrowser::loadFinished);
        QSignalSpy stopButton(&preview, &PreviewPane::stopEnabledChanged);
        const QString longPage = WebProbes::longLinePage(QStringLiteral("Long"));
        preview.showText(longPage, m_site.path());
        // The engine begins a load from the event loop only.
        QCOMPARE(stopButton.size(), 0);
        preview.stop();
        QVERIFY(!preview.isLoading());
        preview.showText(QStringLiteral("<html><body><p>next page</p></body></html>"), m_site.path());
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.size(), 1);
        QVERIFY(loaded.first().first().toBool());
        QVERIFY(!preview.isLoading());
        // Two signals, on then off, both from the second page, which shows that the stopped first
        // load never switched the button on.
        QCOMPARE(stopButton.size(), 2);
        QCOMPARE(stopButton.last().first().toBool(), false);
        QCOMPARE(bodyText(preview.view()), QStringLiteral("next page"));
    }

    // The help view is made without a web view; showContentsIfEmpty loads help/index.html from the
    // data folder only when nothing is shown yet.
    void helpViewShowsTheLocalContentsOnce()
    {
        THelpView help;
        help.resize(640, 480);
        QVERIFY(!help.view());
        QSignalSpy loaded(&help, &TPreviewBrowser::loadFinished);
        help.showContentsIfEmpty();
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.last().first().toBool());
        QCOMPARE(help.location(), QUrl::fromLocalFile(AppPaths::dataFolder() + QStringLiteral("/help/index.html")));
        QCOMPARE(help.view()->title(), QStringLiteral("Tessaline Help"));

        // A help page already shown is kept.
        QVERIFY(help.NavigatePreview(sitePath(QStringLiteral("other.html"))));
        QVERIFY(loaded.wait(20000));
        help.showContentsIfEmpty();
        // No load within half a second shows that the second call left other.html in place.
        QVERIFY(!loaded.wait(500));
        QCOMPARE(help.location(), QUrl::fromLocalFile(sitePath(QStringLiteral("other.html"))));
    }

    // The switcher reads and writes the document only through the hooks, so text and setTextCalls
    // record what it hands back. Each switch calls pcEditorChanging and then pcEditorChange, and
    // the changing call must return true before the change is made.
    void codeToVisualAndBack()
    {
        WebVisualEditor editor;
        editor.view()->resize(640, 480);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));

        QString text = QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<Head><title>T</title>"
                                      "<link rel=stylesheet href=\"style/site.css\"></head>\r\n"
                                      "<BODY BGCOLOR=#FFFFFF>\r\n  <P id=p ALIGN=left>Hello   there</P>\r\n"
                                      "<IMG SRC=\"pics/pic.png\" WIDTH=40>\r\n</BODY>\r\n</HTML>\r\n");
        // Mixed-case tags, unquoted attributes and CR LF line ends in the original show whether
        // the markup comes back untouched.
        const QString original = text;
        int setTextCalls = 0;
        TViewSwitcher::Hooks hooks;
        hooks.settings = []() {
            ViewSwitchSettings s;
            s.SwitchAlertDontShow = true;
            s.SwitchSave = false;
            s.ConvertToLConSwitch = true;
            s.BadDuplicateTags = QStringLiteral("body|head|/head|/body|title|/title|html|/html");
            return s;
        };
        hooks.documentText = [&]() { return text; };
        hooks.setDocumentText = [&](const QString &t) {
            ++setTextCalls;
            text = t;
        };
        hooks.fileName = [&]() { return sitePath(QStringLiteral("page.html")); };
        hooks.baseFolder = [&]() { return m_site.path(); };
        TPreviewRules rules;
        rules.types() = LoadNonPreviewTypes(QString());
        TViewSwitcher switcher(&editor, &rules, hooks);

        // Unchanged: the text comes back exactly.
        QVERIFY(switcher.pcEditorChanging(EditorView::Visual));
        switcher.pcEditorChange(EditorView::Visual);
        QVERIFY(switcher.pcEditorChanging(EditorView::Code));
        switcher.pcEditorChange(EditorView::Code);
        QCOMPARE(text, original);
        // An unchanged visual view writes nothing back, so the original text is kept byte for
        // byte.
        QCOMPARE(setTextCalls, 0);

        // Bold applied in the visual view comes back as markup.
        QVERIFY(switcher.pcEditorChanging(EditorView::Visual));
        switcher.pcEditorChange(EditorView::Visual);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluateInEditor(&editor, QStringLiteral("(function(){var p=document.getElementById('p'); if(!p) return "
                                                    "false; getSelection().selectAllChildren(p); return true;})()"))
                .toBool(),
            20000);
        // Bold is applied only after the editor reports the command as enabled, which needs the
        // selection above to be in place.
        QTRY_VERIFY_WITH_TIMEOUT(editor.commandEnabled(QStringLiteral("bold")), 10000);
        editor.execCommand(QStringLiteral("bold"));
        QTRY_VERIFY_WITH_TIMEOUT(editor.isModified(), 10000);
        QVERIFY(switcher.pcEditorChanging(EditorView::Code));
        switcher.pcEditorChange(EditorView::Code);
        // The edit is written back exactly once, on the way to the code view.
        QCOMPARE(setTextCalls, 1);
        // Lower-case tag names apply to the new markup only; the rest stays as written.
        const QString bold = QString(original).replace(QStringLiteral("Hello   there"),
                                                       QStringLiteral("<b>Hello   there</b>"));
        const QString collapsed = QString(original).replace(QStringLiteral("Hello   there"),
                                                            QStringLiteral("<b>Hello there</b>"));
        // Either form passes, since the run of three spaces may come back as it was or collapsed
        // to one.
        QVERIFY2(text == bold || text == collapsed, qPrintable(text));
        QVERIFY(m_prompts.messages().isEmpty());
    }
};

// The moc output included after this line is needed because TestPreview declares Q_OBJECT in this
// .cpp file.
TESSALINE_TEST_MAIN(TestPreview, QApplication)
#include "tst_preview.moc"
