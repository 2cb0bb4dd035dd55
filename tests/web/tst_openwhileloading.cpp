// Pages that come in while the visual view or the preview is still loading another page: a
// second start handing a file over, File > Open, Recent Files, a drop, the side panel's file
// list and a click on another tab. Each document keeps its own text, in the editor and on
// disk after Ctrl+S, on the real main window with the real visual editor and a page of one
// long line, which takes the web engine a while to load; and the window answers soon after,
// the load no longer wanted stopped, also one the web engine had not begun. Also: the visual
// view takes the focus after such a page was shown, and a change a page no longer shown
// reports is dropped.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "ScopedDialogs.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/PreviewPane.h"
#include "design/WebVisualEditor.h"
#include "platform/InstanceManager.h"
#include "platform/Prompts.h"
#include "platform/VisualEditor.h"
#include "shell/CommandDialogs.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/FileBrowser.h"
#include "shell/RecentFiles.h"
#include "shell/SmallPrompts.h"
#include "shell/SynMemo.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace
{

const QString GuardName = QStringLiteral("guard");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page of one long line: the visual view takes seconds to load it.
QByteArray longLinePage()
{
    return WebProbes::longLinePage(QStringLiteral("Page A")).toUtf8();
}

const QByteArray SmallPage = "<html>\n<head><title>Page B</title></head>\n<body>\n<p>Page b keeps its own "
                             "text.</p>\n</body>\n</html>\n";
const QByteArray OtherPage = "<html>\n<head><title>Page C</title></head>\n<body>\n<p>Page c, in the visual "
                             "view.</p>\n</body>\n</html>\n";

// The editor's form of a file's text (lines joined by CR LF).
QString editorText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

class ScriptedOpenDialogs : public CommandDialogs
{
public:
    QList<QStringList> openAnswers;
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
};

// Runs act once, from the event loop, as soon as when() holds; whatever wait is running then
// (the visual view's load, say) is still running while act runs. when() is asked on a short
// timer and each time an event loop, a wait's own included, is about to sleep: that comes
// before the loop handles what arrived meanwhile, so a short wait (the page read back from
// the visual view) cannot end unseen on a busy machine, as between two timer ticks.
class WhenReady : public QObject
{
public:
    WhenReady(std::function<bool()> when, std::function<void()> act) : m_when(std::move(when)), m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, &WhenReady::check);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &WhenReady::check, Qt::DirectConnection);
        m_timer.start(2);
    }
    bool ran() const { return m_ran; }

private:
    void check()
    {
        if (m_ran || !m_when())
            return;
        m_ran = true;
        m_timer.stop();
        disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
        m_act();
    }

    std::function<bool()> m_when;
    std::function<void()> m_act;
    QTimer m_timer;
    bool m_ran = false;
};

// Whether a condition comes to hold before a deadline counted from the watch's start. Its
// timer runs in whatever wait the window is in meanwhile, so a wait that holds the window past
// the deadline is seen as such, however the condition stands once the wait is over.
class Deadline : public QObject
{
public:
    Deadline(std::function<bool()> condition, int ms) : m_condition(std::move(condition)), m_ms(ms)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_clock.elapsed() > m_ms)
                m_missed = true;
            else
                m_met = m_condition();
            if (m_met || m_missed)
                m_timer.stop();
        });
        m_clock.start();
        m_timer.start(5);
    }
    bool met() const { return m_met; }
    bool ended() const { return m_met || m_missed; }

private:
    std::function<bool()> m_condition;
    int m_ms;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_met = false;
    bool m_missed = false;
};

} // namespace

class TestOpenWhileLoading : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void visualViewTakesTheFocusAfterALongLinePage();
    void handOverWhileTheVisualViewLoads();
    void openWhileAPageLoads_data();
    void openWhileAPageLoads();
    void changeOfAPageNoLongerShownIsDropped();

private:
    std::unique_ptr<TfrmTSEditor> makeServingWindow();
    // Hands a file over from a second start on another thread, as the program does, and
    // waits (running the event loop) until the document is open.
    bool handOver(const QString &file);
    // Ctrl+S pressed in the code editor, as the user does.
    void pressCtrlS();
    // Opens the file in one of the ways a user has, and waits (running the event loop) until
    // it is the active document.
    void openBy(const QString &entry, const QString &file);
    // Runs the event loop until no view switch or document change and no preview load is
    // under way.
    bool settle();
    VisualEditor *visual() const { return m_window->views()->visualEditor(); }
    // The visual editor is loading the page of this file.
    bool visualLoads(const QString &file) const
    {
        return visual() && visual()->isBusy() && visual()->baseFolder() == file;
    }
    // The window takes input and the visual view is idle: none of the window's waits runs (they
    // show the hourglass and hold input back), and the visual editor has no load or read under way.
    bool windowAnswers() const { return !QGuiApplication::overrideCursor() && (!visual() || !visual()->isBusy()); }
    // Far below the time a stop the web engine never answers would hold the window, and above
    // what the window takes on a machine five times slower than this one.
    static constexpr int AnswerMs = 5000;

    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<InstanceManager> m_guard;
    std::unique_ptr<TfrmTSEditor> m_window;
    ScriptedOpenDialogs m_dialogs;
    std::unique_ptr<ScopedDialogs> m_scopedDialogs;
};

void TestOpenWhileLoading::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestOpenWhileLoading::init()
{
    startCase();
    if (QTest::currentTestFailed())
        return;
    AppSettings->setSwitchAlertDontShow(true);
    AppSettings->setSwitchSave(false);
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    m_dialogs.openAnswers.clear();
    m_scopedDialogs = std::make_unique<ScopedDialogs>(&m_dialogs);
}

void TestOpenWhileLoading::cleanup()
{
    m_window.reset();
    m_guard.reset();
    m_runtime.reset();
    m_scopedDialogs.reset();
    endCase();
}

std::unique_ptr<TfrmTSEditor> TestOpenWhileLoading::makeServingWindow()
{
    m_guard = std::make_unique<InstanceManager>(m_runtime->path(), GuardName);
    if (m_guard->start({}) != InstanceManager::Outcome::FirstInstance)
        return nullptr;
    auto window = std::make_unique<TfrmTSEditor>(m_guard.get(), QStringList(), WebViewFactories());
    window->resize(1000, 760);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    if (!QTest::qWaitFor([&] { return !window->FirstActivation; }))
        return nullptr;
    return window;
}

bool TestOpenWhileLoading::handOver(const QString &file)
{
    std::atomic<bool> handed = false;
    const QString folder = m_runtime->path();
    std::unique_ptr<QThread> later(QThread::create([folder, file, &handed] {
        InstanceManager second(folder, GuardName);
        handed = second.start({file}) == InstanceManager::Outcome::HandedOver;
    }));
    later->start();
    const bool opened = QTest::qWaitFor([&] { return m_window->documents()->DocumentIndexOf(file) >= 0; }, 60000);
    later->wait();
    return handed && opened;
}

void TestOpenWhileLoading::pressCtrlS()
{
    // A dialog may have had the focus last.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->SynEditor->SetFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
}

void TestOpenWhileLoading::openBy(const QString &entry, const QString &file)
{
    DocumentList *documents = m_window->documents();
    if (entry == QLatin1String("handover")) {
        QVERIFY(handOver(file));
    } else if (entry == QLatin1String("open")) {
        m_dialogs.openAnswers = {{file}};
        QAction *open = m_window->bars().action(QStringLiteral("miOpen"));
        QVERIFY(open);
        open->trigger();
    } else if (entry == QLatin1String("recent")) {
        QMenu *menu = m_window->bars().menu(QStringLiteral("miRecentFiles"));
        QVERIFY(menu);
        emit menu->aboutToShow();
        QAction *item = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().endsWith(QFileInfo(file).fileName()))
                item = action;
        QVERIFY(item);
        item->trigger();
    } else if (entry == QLatin1String("drop")) {
        // Dropped on the window with documents open: the user is asked whether to link or
        // open it, and opens it.
        whenModalShown<TfrmPromptChoice>([](TfrmPromptChoice *choice) { choice->btnTwo->click(); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &drop);
        QVERIFY(drop.isAccepted());
    } else if (entry == QLatin1String("panel")) {
        // A double-click on the file in the side panel's file list.
        m_window->fileBrowser()->activate(file);
    } else if (entry == QLatin1String("tab")) {
        // A click on the tab of the document, open before.
        QTabBar *tabs = documents->TabBar();
        const int index = documents->DocumentIndexOf(file);
        QVERIFY(index >= 0);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    } else {
        QFAIL("unknown entry");
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            const TDocumentRec *rec = documents->DocumentsOpen() ? documents->DocumentGet(-1) : nullptr;
            return rec && rec->FileName == file;
        },
        60000));
}

bool TestOpenWhileLoading::settle()
{
    return QTest::qWaitFor(
        [&] {
            const PreviewPane *preview = m_window->views()->previewBrowser();
            return !m_window->views()->switcher().isSwitching() && !m_window->documents()->DocumentBusy() &&
                   (!preview || !preview->isLoading());
        },
        60000);
}

// A page of one long line is shown in the code editor's long-line view, whose screen-reader
// support is asked about every object that wants one; then the visual view shows the page and
// takes the focus, and the web engine's own objects are asked about too.
void TestOpenWhileLoading::visualViewTakesTheFocusAfterALongLinePage()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), longLinePage());
    QVERIFY(!a.isEmpty());
    m_window = makeServingWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(a, 0));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign);
    QCOMPARE(m_window->ActiveView(), int(DocumentList::VisualView));
    m_window->FocusEditor();
    QTRY_VERIFY(QApplication::focusWidget() && m_window->tsEditDesign->isAncestorOf(QApplication::focusWidget()));
    m_window->pcEditor->setCurrentWidget(m_window->tsEditHTML);
    QCOMPARE(m_window->SynEditor->Text(), editorText(longLinePage()));
}

// The steps of a user who opens a page of one long line, clicks Visual Editor and, while the
// visual view still loads it, starts the program again with another page; then goes back to
// the code view and saves. Several tries, since the order of the web engine's answers varies.
void TestOpenWhileLoading::handOverWhileTheVisualViewLoads()
{
    const QByteArray bigPage = longLinePage();
    QStringList failures;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        const QString a = writeTestFile(QStringLiteral("a%1.html").arg(attempt), bigPage);
        const QString b = writeTestFile(QStringLiteral("b%1.html").arg(attempt), SmallPage);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        m_window = makeServingWindow();
        QVERIFY(m_window);
        DocumentList *documents = m_window->documents();
        QVERIFY(documents->DocumentOpen(a, 0));

        bool handedWhileLoading = false;
        WhenReady during([&] { return visualLoads(a); },
                         [&] { handedWhileLoading = handOver(b) && m_window->views()->switcher().isSwitching(); });
        m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign);
        QVERIFY(during.ran());
        QVERIFY(handedWhileLoading);

        // The page handed over is in front, by name and by text.
        QTRY_VERIFY_WITH_TIMEOUT(!visual() || !visual()->isBusy(), 60000);
        QVERIFY(m_window->windowTitle().endsWith(QStringLiteral("b%1.html").arg(attempt)));
        QCOMPARE(documents->DocumentGet(-1)->FileName, b);
        m_window->pcEditor->setCurrentWidget(m_window->tsEditHTML);
        QCOMPARE(m_window->pcEditor->currentWidget(), m_window->tsEditHTML);
        pressCtrlS();

        const QByteArray savedB = readBytes(b);
        if (savedB != SmallPage)
            failures += QStringLiteral("try %1: b on disk has %2 bytes (%3)")
                            .arg(attempt)
                            .arg(savedB.size())
                            .arg(savedB == bigPage ? QStringLiteral("page a") : QStringLiteral("other"));
        if (readBytes(a) != bigPage)
            failures += QStringLiteral("try %1: a on disk changed").arg(attempt);
        if (m_window->SynEditor->Text() != editorText(SmallPage))
            failures += QStringLiteral("try %1: the code view of b shows %2 characters")
                            .arg(attempt)
                            .arg(m_window->SynEditor->Text().size());
        const int aIndex = documents->DocumentIndexOf(a);
        if (aIndex < 0 || documents->DocumentGetTextOf(aIndex) != editorText(bigPage))
            failures += QStringLiteral("try %1: the document of a lost its text").arg(attempt);
        m_window.reset();
        m_guard.reset();
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestOpenWhileLoading::openWhileAPageLoads_data()
{
    QTest::addColumn<QString>("loading");
    QTest::addColumn<QString>("entry");
    // What loads page a: the user's switch to the visual view (its wait takes no clicks or
    // keys, so a tab click comes after it); its way back to the code view after an edit there;
    // its opening straight into the visual view; a click on its tab while another page is in
    // the visual view; the preview of it, from the visual view, under way or only asked for.
    const QStringList every{"handover", "open", "recent", "drop", "panel", "tab"};
    const QList<std::pair<const char *, QStringList>> rows{
        {"switch", {"handover", "open", "recent", "drop", "panel"}},
        {"back", {"handover", "open"}},
        {"open", every},
        {"tab", every},
        {"preview", {"handover", "open", "tab"}},
        {"preview asked", {"handover", "open", "tab"}},
    };
    for (const auto &[loading, entries] : rows)
        for (const QString &entry : entries)
            QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(loading), entry)))
                << QString::fromLatin1(loading) << entry;
}

// While page a loads, page b comes forward in one of the ways a user has. The window answers
// soon after, with the load of a stopped, unless the user's own switch to the visual view still
// loads it (that switch waits for its page). Back in the code view, Ctrl+S writes b's own text,
// and a (and c) keep theirs.
void TestOpenWhileLoading::openWhileAPageLoads()
{
    QFETCH(QString, loading);
    QFETCH(QString, entry);
    const QByteArray bigPage = longLinePage();
    const QString a = writeTestFile(QStringLiteral("a.html"), bigPage);
    const QString b = writeTestFile(QStringLiteral("b.html"), SmallPage);
    const QString c = writeTestFile(QStringLiteral("c.html"), OtherPage);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
    StartDesignMode = loading == QLatin1String("open");
    if (entry == QLatin1String("recent"))
        AddRecentFile(b);
    m_window = makeServingWindow();
    QVERIFY(m_window);
    DocumentList *documents = m_window->documents();
    const auto toVisual = [&] {
        m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign);
        QCOMPARE(m_window->ActiveView(), int(DocumentList::VisualView));
        QVERIFY(settle());
    };
    if (entry == QLatin1String("tab"))
        QVERIFY(documents->DocumentOpen(b, 0));

    std::function<void()> startLoad;
    std::function<bool()> loads = [&] { return visualLoads(a); };
    bool previewBegan = false;
    QObject previewWatch; // ends the watch on the preview with this case
    QString textOfA = editorText(bigPage);
    if (loading == QLatin1String("back")) {
        // A word typed at the start of the page's paragraph; the page is read back from the
        // visual view on the way to the code view.
        QVERIFY(documents->DocumentOpen(a, 0));
        toVisual();
        auto *editor = qobject_cast<WebVisualEditor *>(visual());
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(
            WebProbes::evaluateInEditor(editor, QStringLiteral("(function(){var p=document.querySelector('p');"
                                                               "if(!p||!window.__tessaline) return false;"
                                                               "getSelection().collapse(p.firstChild, 0);"
                                                               "return true;})()"))
                .toBool(),
            20000);
        editor->execCommand(QStringLiteral("insertText"), QStringLiteral("Typed "));
        QTRY_VERIFY_WITH_TIMEOUT(WebProbes::editorSource(editor).contains(QStringLiteral("<p>Typed alpha")), 20000);
        textOfA.replace(QStringLiteral("<p>alpha"), QStringLiteral("<p>Typed alpha"));
        startLoad = [&] { m_window->pcEditor->setCurrentWidget(m_window->tsEditHTML); };
        loads = [&] { return m_window->views()->switcher().isSwitching() && visual()->isBusy(); };
    } else if (loading == QLatin1String("switch")) {
        QVERIFY(documents->DocumentOpen(a, 0));
        startLoad = [&] { m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign); };
    } else if (loading == QLatin1String("tab")) {
        // a and c both in the visual view, c in front.
        QVERIFY(documents->DocumentOpen(a, 0));
        toVisual();
        QVERIFY(documents->DocumentOpen(c, 0));
        toVisual();
        startLoad = [&] {
            QTabBar *tabs = documents->TabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                              tabs->tabRect(documents->DocumentIndexOf(a)).center());
        };
    } else if (loading == QLatin1String("open")) {
        QVERIFY(settle());
        startLoad = [&] { documents->DocumentOpen(a, 0); };
    } else if (loading == QLatin1String("preview")) {
        QVERIFY(documents->DocumentOpen(a, 0));
        toVisual();
        startLoad = [&] { m_window->pcEditor->setCurrentWidget(m_window->tsEditPreview); };
        loads = [&] {
            const PreviewPane *preview = m_window->views()->previewBrowser();
            return preview && preview->isLoading();
        };
    } else {
        // The preview has been asked for page a, and the web engine has not begun loading it.
        QVERIFY(documents->DocumentOpen(a, 0));
        toVisual();
        startLoad = [&] {
            m_window->pcEditor->setCurrentWidget(m_window->tsEditPreview);
            PreviewPane *preview = m_window->views()->previewBrowser();
            QVERIFY(preview && !preview->isLoading());
            connect(preview, &PreviewPane::stopEnabledChanged, &previewWatch,
                    [&previewBegan](bool on) { previewBegan |= on; });
        };
        loads = [&] { return m_window->pcEditor->currentWidget() == m_window->tsEditPreview; };
    }
    if (QTest::currentTestFailed())
        return;

    std::unique_ptr<Deadline> answered;
    bool begunBeforeB = false;
    WhenReady during(loads, [&] {
        begunBeforeB = previewBegan;
        if (loading != QLatin1String("switch"))
            answered = std::make_unique<Deadline>(
                [&] {
                    const TDocumentRec *rec = documents->DocumentsOpen() ? documents->DocumentGet(-1) : nullptr;
                    return rec && rec->FileName == b && windowAnswers();
                },
                AnswerMs);
        openBy(entry, b);
    });
    startLoad();
    QVERIFY(QTest::qWaitFor([&] { return during.ran(); }, 60000));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!begunBeforeB, "the preview began loading page a before page b came forward");
    if (answered) {
        QVERIFY(QTest::qWaitFor([&] { return answered->ended(); }, 60000));
        QVERIFY2(answered->met(), "the window did not answer in time with page b in front");
    }
    QVERIFY(settle());

    QCOMPARE(documents->DocumentGet(-1)->FileName, b);
    QVERIFY(m_window->windowTitle().endsWith(QStringLiteral("b.html")));
    m_window->pcEditor->setCurrentWidget(m_window->tsEditHTML);
    QCOMPARE(m_window->pcEditor->currentWidget(), m_window->tsEditHTML);
    QCOMPARE(m_window->ActiveView(), int(DocumentList::CodeView));
    QCOMPARE(m_window->SynEditor->Text(), editorText(SmallPage));
    pressCtrlS();
    QCOMPARE(readBytes(b), SmallPage);
    QCOMPARE(readBytes(a), bigPage);
    // a's text, with what was typed into it in the visual view.
    QCOMPARE(documents->DocumentGetTextOf(documents->DocumentIndexOf(a)), textOfA);
    QCOMPARE(documents->DocumentIsModified(documents->DocumentIndexOf(a)), textOfA != editorText(bigPage));
    if (documents->DocumentIndexOf(c) >= 0)
        QCOMPARE(documents->DocumentGetTextOf(documents->DocumentIndexOf(c)), editorText(OtherPage));
    QCOMPARE(documents->DocumentCount(), loading == QLatin1String("tab") ? 3 : 2);
    QVERIFY(m_prompts.messages().isEmpty());
}

// Page a is edited in the visual editor, and page b is loaded before the page's word of that
// edit has arrived: the word is page a's, and page b stays unchanged. Several tries, since the
// edit must reach page a before it goes.
void TestOpenWhileLoading::changeOfAPageNoLongerShownIsDropped()
{
    int exercised = 0;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(WebProbes::loadInEditor(&editor, QStringLiteral("<html><body><p id=\"a\">Page a</p></body></html>"),
                                        m_files->path()));
        QVERIFY(WebProbes::evaluateInEditor(&editor, QStringLiteral("getSelection().collapse(document."
                                                                    "getElementById('a').firstChild, 4), true"))
                    .toBool());
        bool editedA = false;
        QObject context;
        editor.runInEditorWorld(QStringLiteral("(function(){if(!document.getElementById('a')) return false;"
                                               "return document.execCommand('insertText', false, 'X');})()"),
                                &context, [&editedA](const QVariant &value) { editedA = value.toBool(); });
        const QString pageB = QStringLiteral("<html><body><p id=\"b\">Page b</p></body></html>");
        QSignalSpy loaded(&editor, &VisualEditor::loadFinished);
        editor.loadSource(pageB, m_files->path());
        QVERIFY(loaded.wait(30000));
        QVERIFY(loaded.first().first().toBool());
        // Once page b has spoken over the bridge, whatever page a sent before has arrived too.
        QTRY_VERIFY_WITH_TIMEOUT(WebProbes::evaluateInEditor(
                                     &editor, QStringLiteral("!!window.__tessaline && !!document.getElementById('b')"))
                                     .toBool(),
                                 10000);
        QVERIFY(WebProbes::evaluateInEditor(&editor, QStringLiteral("getSelection().collapse(document."
                                                                    "getElementById('b').firstChild, 2), true"))
                    .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(editor.selectedElement() &&
                                     editor.selectedElement()->attribute(QStringLiteral("id")) == QLatin1String("b"),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(editedA || !editor.isBusy(), 10000);
        if (editedA)
            ++exercised;
        QVERIFY2(!editor.isModified(), qPrintable(QStringLiteral("try %1").arg(attempt)));
        QCOMPARE(WebProbes::editorSource(&editor), pageB);
    }
    // The edit reached page a before it went in at least one try.
    QVERIFY(exercised > 0);
}

TESSALINE_TEST_MAIN(TestOpenWhileLoading, QApplication)
#include "tst_openwhileloading.moc"
