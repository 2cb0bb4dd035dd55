// Switching the active document between the code and visual views, and the split preview's
// timing, over the in-memory visual editor.

#include "FakeVisualEditor.h"
#include "TestSupport.h"

#include "platform/Prompts.h"
#include "shell/SplitPreviewController.h"
#include "shell/ViewSwitching.h"
#include "shell/tsEdPreviewTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

namespace
{

// A visual editor whose page reads back as a given text once it was changed, or that never
// answers at all.
class ScriptedVisualEditor : public FakeVisualEditor
{
public:
    // Text that requestSource hands back once the editor reports a modified page. While it stays a
    // null string (its default), the base fake answers instead, so only tests that set it see a
    // rewritten page.
    QString changedSource;
    // When false, loadSource only marks the editor as loading and records the base folder. The
    // load then never finishes until stop() clears it, which drives the switcher's timeout and
    // abort paths.
    bool answerLoads = true;
    // When false, requestSource records the markup style it was asked for and then never calls
    // back, so the switcher waits for source text that never arrives.
    bool answerSource = true;

    // The silent branch skips the base load entirely, so the editor keeps whatever page it held
    // before. The base folder is still kept in lastBase.
    void loadSource(const QString &html, const QString &baseFolder) override
    {
        if (answerLoads) {
            FakeVisualEditor::loadSource(html, baseFolder);
            return;
        }
        // m_loading feeds isBusy, so the switcher sees an editor stuck in a load until stop()
        // runs.
        m_loading = true;
        lastBase = baseFolder;
    }
    // Busy comes from either a load left hanging while answerLoads is false or from
    // busyWithoutLoad. stop() clears only the first, so busyWithoutLoad models outstanding work
    // that a stop cannot end.
    bool isBusy() const override { return m_loading || busyWithoutLoad; }
    bool busyWithoutLoad = false;
    // Replaces the base stop and ends only the hanging load; busyWithoutLoad stays as the test set
    // it.
    void stop() override { m_loading = false; }
    using FakeVisualEditor::requestSource;
    // The using declaration above keeps the base's other requestSource overloads visible next to
    // this override.
    void requestSource(QObject *context, SourceCallback done, WrittenMarkup written) override
    {
        // Recorded before the early return, so even a request that is never answered leaves the
        // markup style the switcher asked for.
        lastWritten = written;
        if (!answerSource)
            return;
        // Only a modified page is rewritten. An unchanged page falls through to the base fake,
        // which lets the round-trip tests expect the original text back.
        if (isModified() && !changedSource.isNull()) {
            // The guard goes null if the context object is destroyed before the queued answer
            // runs, so a requester deleted in the meantime gets no callback.
            QPointer<QObject> guard(context);
            const QString text = changedSource;
            // A zero-delay timer answers on a later event-loop pass, like an asynchronous script
            // result, so the switcher must really wait rather than get the answer inside the call.
            // The text is copied, so later changes to changedSource do not alter an answer already
            // queued.
            QTimer::singleShot(0, this, [guard, done, text]() {
                if (guard)
                    done(true, text);
            });
            return;
        }
        FakeVisualEditor::requestSource(context, done, written);
    }
    // Base folder seen by the last load that was left hanging.
    QString lastBase;
    // Markup style of the last source request, answered or not.
    WrittenMarkup lastWritten = WrittenMarkup::AsDesigned;

private:
    // True from a silent load until stop(). Only the silent branch of loadSource sets it.
    bool m_loading = false;
};

// The active document and everything the switcher asked of the window.
struct Window {
    // The code view's copy of the document. setDocumentText replaces it and logs "setText", so
    // tests can tell whether the visual view handed any text back.
    QString text;
    QString fileName = QStringLiteral("/site/page.html");
    bool untitled = false;
    bool modified = false;
    bool busy = false;
    // Returned by the baseFolder hook. When cleared, the switcher is expected to use pageFile
    // instead (see baseFallsBackToThePageLocation).
    QString base = QStringLiteral("/site");
    QString pageFile = QStringLiteral("/site/page.html");
    // Returned by value on each call of the settings hook, so a change made after the switcher is
    // built is seen at the next switch, as duplicateTagRefusesAndSelectsIt relies on.
    ViewSwitchSettings settings;
    // Last value passed to setDocumentView; the tests expect 1 after a switch to visual and 0
    // after returning to code.
    int documentView = 0;
    // Ordered log of the hooks whose side effects the tests check, such as setText, save, saveAs,
    // alert, refreshPreview, help and clearSplit.
    QStringList calls;
    // Stays at -1 until selectText is called, so a test can tell whether any selection was made.
    qsizetype selStart = -1;
    qsizetype selLength = -1;
    // Returned by both save and saveAs, so one flag models both a cancelled save-as dialog and a
    // failed save.
    bool saveResult = true;
    bool alertResult = true;
    // Answer written into the alert's "do not show again" out-parameter.
    bool alertDoNotShow = false;
    // Receives what the switcher stores through setSwitchAlertDontShow, so tests can compare it
    // with alertDoNotShow.
    bool storedDoNotShow = false;

    // Every hook captures this. The Window must therefore outlive any switcher built from these
    // hooks; each test declares its Window before its switcher, so the Window is destroyed last.
    TViewSwitcher::Hooks hooks()
    {
        TViewSwitcher::Hooks h;
        h.settings = [this]() { return settings; };
        h.setSwitchAlertDontShow = [this](bool on) { storedDoNotShow = on; };
        h.documentText = [this]() { return text; };
        h.setDocumentText = [this](const QString &t) {
            calls << QStringLiteral("setText");
            text = t;
        };
        h.fileName = [this]() { return fileName; };
        h.isUntitled = [this]() { return untitled; };
        h.setModified = [this](bool on) { modified = on; };
        h.baseFolder = [this]() { return base; };
        h.pageLocation = [this]() { return pageFile; };
        h.setDocumentView = [this](int v) { documentView = v; };
        h.selectText = [this](qsizetype s, qsizetype l) {
            selStart = s;
            selLength = l;
        };
        h.restoreSelection = [this]() { calls << QStringLiteral("restoreSelection"); };
        h.documentBusy = [this]() { return busy; };
        h.save = [this]() {
            calls << QStringLiteral("save");
            return saveResult;
        };
        h.saveAs = [this]() {
            calls << QStringLiteral("saveAs");
            return saveResult;
        };
        // Stands in for the dialog: it writes the test's chosen "do not show again" answer into
        // doNotShow and returns whether the user goes on. The second parameter is ignored.
        h.switchAlert = [this](bool &doNotShow, const std::function<bool()> &) {
            calls << QStringLiteral("alert");
            doNotShow = alertDoNotShow;
            return alertResult;
        };
        h.refreshPreview = [this]() { calls << QStringLiteral("refreshPreview"); };
        h.showHelpContents = [this]() { calls << QStringLiteral("help"); };
        h.clearSplitPreview = [this]() { calls << QStringLiteral("clearSplit"); };
        return h;
    }
};

// CRLF line ends, upper-case tags and unquoted values make any rewriting by a round trip show up
// as a text difference. "Hello" and "<P ALIGN=center>" each occur exactly once, which the edit
// test relies on.
const QString samplePage = QStringLiteral("<!DOCTYPE html>\r\n<HTML><HEAD><TITLE>T</TITLE></HEAD>\r\n"
                                          "<BODY BGCOLOR=white><P ALIGN=center>Hello</P></BODY></HTML>\r\n");

} // namespace

class TestViewSwitching : public QObject
{
    Q_OBJECT

private:
    // Installed as the global prompt sink for the whole run and cleared before each test, so
    // message counts belong to one test.
    ScriptedPrompts m_prompts;
    TPreviewRules m_rules;

    // Switches to the visual view as the main window would.
    static bool toVisual(TViewSwitcher &switcher)
    {
        // Checks first and changes only if allowed, so a refused switch never reaches
        // pcEditorChange, as in the main window's order.
        if (!switcher.pcEditorChanging(EditorView::Visual))
            return false;
        switcher.pcEditorChange(EditorView::Visual);
        return true;
    }
    static bool toCode(TViewSwitcher &switcher)
    {
        if (!switcher.pcEditorChanging(EditorView::Code))
            return false;
        switcher.pcEditorChange(EditorView::Code);
        return true;
    }

private slots:
    void initTestCase() { setPrompts(&m_prompts); }
    void cleanupTestCase() { setPrompts(nullptr); }
    void init()
    {
        m_prompts.clear();
        // Script files are listed as not previewable for the shared rules, and no user patterns
        // remain from an earlier test.
        m_rules.types().NonPreviewFixed = QString::fromUtf8("*.txt;*.js");
        m_rules.types().NonPreviewUser.clear();
    }

    // With no edit in the visual view, returning to code must leave the text byte-for-byte as it
    // was and must not rewrite it.
    void unchangedPageComesBackIdentical()
    {
        Window w;
        w.text = samplePage;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        w.settings.ConvertToLConSwitch = true;
        w.modified = true; // unsaved edits in the code view must not count as changes in the visual view
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());

        QVERIFY(toVisual(switcher));
        QCOMPARE(switcher.ActiveView(), int(ActiveViewVisual));
        QCOMPARE(w.documentView, 1);
        QVERIFY(switcher.DesignerLoaded());
        QCOMPARE(editor.baseFolder(), QStringLiteral("/site"));
        // Entering the visual view clears the split preview.
        QVERIFY(w.calls.contains(QStringLiteral("clearSplit")));

        QVERIFY(toCode(switcher));
        QCOMPARE(w.text, samplePage);
        // No write-back at all, not merely an identical one; an unchanged visual page must never
        // touch the code text.
        QVERIFY(!w.calls.contains(QStringLiteral("setText")));
        QVERIFY(w.calls.contains(QStringLiteral("restoreSelection")));
        QCOMPARE(switcher.ActiveView(), int(ActiveViewCode));
        QCOMPARE(w.documentView, 0);
        QVERIFY(w.modified); // still the document's own flag
        QVERIFY(m_prompts.messages().isEmpty());
        // The visual editor holds an empty page again.
        QCOMPARE(editor.baseFolder(), QString());
    }

    // Four rows cross the kind of edit (typed text versus a changed attribute) with the tag-case
    // setting. Only the attribute rows differ in their output: lower-case quoted markup when the
    // setting is on, the original style when it is off.
    void onlyTheEditTakesTheTagCase_data()
    {
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("attribute"); // empty: a word is typed into the paragraph
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("word typed, setting on") << true << QString() << "Hello"
                                                << "Hello world";
        QTest::newRow("word typed, setting off") << false << QString() << "Hello"
                                                 << "Hello world";
        QTest::newRow("attribute changed, setting on") << true << "left"
                                                       << "<P ALIGN=center>"
                                                       << "<p align=\"left\">";
        QTest::newRow("attribute changed, setting off") << false << "left"
                                                        << "<P ALIGN=center>"
                                                        << "<P ALIGN=left>";
    }

    // The tag case setting applies to the markup written for the edit; the rest of the page,
    // upper-case tags and unquoted values included, comes back as it was written.
    void onlyTheEditTakesTheTagCase()
    {
        QFETCH(bool, convert);
        QFETCH(QString, attribute);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        Window w;
        w.text = samplePage;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        w.settings.ConvertToLConSwitch = convert;
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        QVERIFY(toVisual(switcher));
        // Selects the first p element, the sample's only paragraph, so the edit lands in one known
        // place.
        QVERIFY(editor.select(QStringLiteral("p"), 0, false));
        if (attribute.isEmpty())
            editor.setTextContent(QStringLiteral("Hello world"));
        else
            editor.setAttribute(QStringLiteral("align"), attribute);
        QVERIFY(w.modified); // a change in the visual view marks the document
        QVERIFY(toCode(switcher));
        QString expected = samplePage;
        // Checks that find occurs exactly once, for example "Hello" once in samplePage. The
        // expected text then differs from the original only at the edit.
        QCOMPARE(expected.count(find), 1);
        expected.replace(find, replacement);
        QCOMPARE(w.text, expected);
        // A changed page is written back exactly once.
        QCOMPARE(w.calls.count(QStringLiteral("setText")), 1);
    }

    // The list names tags that may appear only once; the second <body class=x> breaks that, so the
    // switch must be refused before anything is loaded.
    void duplicateTagRefusesAndSelectsIt()
    {
        Window w;
        w.text = QStringLiteral("<html><body><p>a</p>\r\n<body class=x><p>b</p></body></html>");
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        w.settings.BadDuplicateTags = QStringLiteral("body|head|/head|/body|title|/title|html|/html");
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        QVERIFY(!switcher.pcEditorChanging(EditorView::Visual));
        QCOMPARE(switcher.ActiveView(), int(ActiveViewCode));
        QCOMPARE(m_prompts.messages().size(), 1);
        const MessageRequest &m = m_prompts.messages().first();
        QCOMPARE(m.caption, QStringLiteral("Can't Switch to Visual Mode"));
        QCOMPARE(m.text, QStringLiteral("The document appears to have extra <body> tags. \n\nThe extra <body> tag must "
                                        "be removed before switching to Visual Mode."));
        QCOMPARE(m.icon, PromptIcon::Warning);
        // The selection covers exactly the extra tag. The start comes from indexOf and the length
        // equals the 14 characters of "<body class=x>".
        QCOMPARE(w.text.mid(w.selStart, w.selLength), QStringLiteral("<body class=x>"));
        QCOMPARE(w.selStart, w.text.indexOf(QStringLiteral("<body class")));
        // The editor's page never contained the refused text, so no load happened.
        QVERIFY(editor.html().indexOf(QStringLiteral("class")) < 0); // nothing was loaded

        // The same page switches once the list is emptied.
        w.settings.BadDuplicateTags.clear();
        // Cleared so the second attempt can prove that it shows no message.
        m_prompts.clear();
        QVERIFY(toVisual(switcher));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void refusedTypeStaysInCode()
    {
        Window w;
        w.text = QStringLiteral("var a = 1;");
        w.fileName = QStringLiteral("/site/a.js");
        w.settings.SwitchAlertDontShow = true;
        int notices = 0;
        // The fourth callback counts the refusal notices this test checks. The rules are built
        // locally so the notice can be observed.
        TPreviewRules rules({[&]() { return w.fileName; }, [&]() { return w.text; }, nullptr, [&]() { ++notices; }});
        rules.types().NonPreviewFixed = QStringLiteral("*.js");
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &rules, w.hooks());
        QVERIFY(!switcher.pcEditorChanging(EditorView::Visual));
        QCOMPARE(notices, 1);
        // Refused before any save, alert or split-preview clearing took place.
        QVERIFY(w.calls.isEmpty());
    }

    void saveBeforeSwitch_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("switched");
        QTest::newRow("named page: plain save") << false << true << QStringLiteral("save") << true;
        QTest::newRow("untitled page: save as") << true << true << QStringLiteral("saveAs") << true;
        // A false saveResult on an untitled page stands for a cancelled save-as dialog.
        QTest::newRow("cancelled save keeps the code view") << true << false << QStringLiteral("saveAs") << false;
        QTest::newRow("failed save keeps the code view") << false << false << QStringLiteral("save") << false;
    }

    void saveBeforeSwitch()
    {
        QFETCH(bool, untitled);
        QFETCH(bool, saved);
        QFETCH(QString, call);
        QFETCH(bool, switched);
        Window w;
        w.text = samplePage;
        w.untitled = untitled;
        w.saveResult = saved;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = true;
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        QCOMPARE(switcher.pcEditorChanging(EditorView::Visual), switched);
        // Exactly one call is logged: save for a named page and saveAs for an untitled one. No
        // alert appears, since SwitchAlertDontShow is set.
        QCOMPARE(w.calls.value(0), call);
        QCOMPARE(w.calls.size(), 1);
        // The visual editor is loaded only when the save succeeded.
        QCOMPARE(switcher.DesignerLoaded(), switched);
    }

    void switchNotice_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("alertResult");
        QTest::addColumn<bool>("doNotShow");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<bool>("alertShown");
        QTest::newRow("go on, show again") << false << true << false << true << true;
        QTest::newRow("go on, do not show again") << false << true << true << true << true;
        QTest::newRow("cancel") << false << false << false << false << true;
        // While the document is busy, no notice is shown and the switch goes ahead, even though
        // the alert would have answered cancel.
        QTest::newRow("program opening a document: no notice") << true << false << false << true << false;
    }

    void switchNotice()
    {
        QFETCH(bool, busy);
        QFETCH(bool, alertResult);
        QFETCH(bool, doNotShow);
        QFETCH(bool, switched);
        QFETCH(bool, alertShown);
        Window w;
        w.text = samplePage;
        w.busy = busy;
        w.alertResult = alertResult;
        w.alertDoNotShow = doNotShow;
        // Turns the notice on, so the alert hook decides each row.
        w.settings.SwitchAlertDontShow = false;
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        QCOMPARE(switcher.pcEditorChanging(EditorView::Visual), switched);
        QCOMPARE(w.calls.contains(QStringLiteral("alert")), alertShown);
        // The stored setting mirrors the checkbox answer only when the alert was shown.
        if (alertShown)
            QCOMPARE(w.storedDoNotShow, doNotShow);
        QVERIFY(!w.calls.contains(QStringLiteral("save")));
    }

    void baseFallsBackToThePageLocation()
    {
        Window w;
        w.text = samplePage;
        w.base.clear();
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        QVERIFY(toVisual(switcher));
        // With an empty base folder, the visual editor is given the page location itself, e.g.
        // "/site/page.html".
        QCOMPARE(editor.baseFolder(), w.pageFile);
    }

    void loadThatNeverEndsIsRefusedInTime()
    {
        Window w;
        w.text = samplePage;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        ScriptedVisualEditor editor;
        QCoreApplication::processEvents(); // the empty page it starts with has loaded
        editor.answerLoads = false;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        // All three wait limits are shortened to 200 ms, so the stuck load is given up quickly.
        // The 5000 ms bound below leaves wide slack.
        switcher.setWaitLimits(200, 200, 200);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!switcher.pcEditorChanging(EditorView::Visual));
        QVERIFY(clock.elapsed() < 5000);
        // Only stop() clears m_loading, so an idle editor proves the switcher stopped the hanging
        // load.
        QVERIFY(!editor.isBusy()); // the load was stopped
        // The refusal is reported in exactly one message.
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(switcher.ActiveView(), int(ActiveViewCode));
        // The switcher leaves its switching state after the refusal.
        QVERIFY(!switcher.isSwitching());
    }

    void closingWindowEndsTheWaitQuietly()
    {
        Window w;
        w.text = samplePage;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        ScriptedVisualEditor editor;
        QCoreApplication::processEvents(); // the empty page it starts with has loaded
        editor.answerLoads = false;
        // Stands for the main window. Its deleteLater after 50 ms destroys it, and the switcher is
        // expected to notice through the guard.
        auto *window = new QObject;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        switcher.setWindowGuard(window);
        QTimer::singleShot(50, window, &QObject::deleteLater);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!switcher.pcEditorChanging(EditorView::Visual));
        // The wait ends well before the full load timeout, and without any message.
        QVERIFY(clock.elapsed() < TViewSwitcher::LoadTimeoutMs);
        QVERIFY(m_prompts.messages().isEmpty());

        // Closing through the switcher ends a wait as well, and no switch follows.
        TViewSwitcher second(&editor, &m_rules, w.hooks());
        // The timer fires while pcEditorChanging is inside its wait loop, which needs the wait to
        // keep processing events.
        QTimer::singleShot(50, &second, [&second]() { second.abortWaits(); });
        clock.restart();
        QVERIFY(!second.pcEditorChanging(EditorView::Visual));
        QVERIFY(clock.elapsed() < TViewSwitcher::LoadTimeoutMs);
        // After an abort, later switches are refused as well, even to the preview, which otherwise
        // succeeds (see otherViewsCallTheirRefresh).
        QVERIFY(!second.pcEditorChanging(EditorView::Preview));
    }

    void unreadablePageStaysInTheVisualView()
    {
        Window w;
        w.text = samplePage;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        switcher.setWaitLimits(200, 200, 200);
        QVERIFY(toVisual(switcher));
        // The bold command marks the visual page modified, so leaving the view requires reading
        // its source.
        editor.execCommand(QStringLiteral("bold"));
        editor.answerSource = false;
        // The unanswered source request runs into the 200 ms limit. The view stays visual and the
        // code text is untouched.
        QVERIFY(!switcher.pcEditorChanging(EditorView::Code));
        QCOMPARE(switcher.ActiveView(), int(ActiveViewVisual));
        QCOMPARE(w.text, samplePage);
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(editor.isModified()); // the visual editor keeps the changed page

        editor.answerSource = true;
        editor.changedSource = QStringLiteral("<p>changed</p>");
        // With answers back on, the modified page is read through changedSource and replaces the
        // code text.
        QVERIFY(toCode(switcher));
        QCOMPARE(w.text, QStringLiteral("<p>changed</p>"));
    }

    void activeViewKeptByTheDocumentList()
    {
        Window w;
        w.text = samplePage;
        w.settings.SwitchAlertDontShow = true;
        w.settings.SwitchSave = false;
        int listActiveView = ActiveViewCode;
        TViewSwitcher::Hooks hooks = w.hooks();
        // These hooks override the switcher's own record of the active view with the document
        // list's.
        hooks.activeView = [&]() { return listActiveView; };
        hooks.setActiveView = [&](int v) { listActiveView = v; };
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, hooks);
        QVERIFY(toVisual(switcher));
        QCOMPARE(listActiveView, int(ActiveViewVisual));
        // The list says the code editor holds the text (a document was activated in code view):
        // going to code hands nothing back.
        editor.execCommand(QStringLiteral("bold"));
        // The bold edit would normally be written back, but the list now says the code editor
        // holds the text, so nothing is handed back.
        listActiveView = ActiveViewCode;
        QVERIFY(toCode(switcher));
        QVERIFY(!w.calls.contains(QStringLiteral("setText")));
        QCOMPARE(switcher.ActiveView(), int(ActiveViewCode));
    }

    void stopWaitsForTheEditorToSettle()
    {
        Window w;
        ScriptedVisualEditor editor;
        QCoreApplication::processEvents();
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        switcher.setWaitLimits(5000, 5000, 5000);
        // Busy without a load under way (a script answer outstanding): the stop sends no
        // signal, and the wait ends when the editor is idle, not at the limit.
        editor.busyWithoutLoad = true;
        // Ends the busy state after 100 ms from within the wait's event processing.
        QTimer::singleShot(100, &editor, [&editor]() { editor.busyWithoutLoad = false; });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(switcher.WaitDesignerStop());
        // The wait lasted until the editor became idle (90 ms allows for timer coarseness) but
        // ended far below the 5000 ms limit.
        QVERIFY(clock.elapsed() >= 90);
        QVERIFY(clock.elapsed() < 4000);
        QVERIFY(!editor.isBusy());
    }

    void otherViewsCallTheirRefresh()
    {
        Window w;
        w.text = samplePage;
        ScriptedVisualEditor editor;
        TViewSwitcher switcher(&editor, &m_rules, w.hooks());
        // Preview and help only call their refresh hooks, in order, and the active view stays
        // code.
        QVERIFY(switcher.pcEditorChanging(EditorView::Preview));
        switcher.pcEditorChange(EditorView::Preview);
        QVERIFY(switcher.pcEditorChanging(EditorView::Help));
        switcher.pcEditorChange(EditorView::Help);
        QCOMPARE(w.calls, QStringList({QStringLiteral("refreshPreview"), QStringLiteral("help")}));
        QCOMPARE(switcher.ActiveView(), int(ActiveViewCode));
    }

    void splitPreviewFollowsTheLastEdit()
    {
        TSplitPreviewController controller;
        int refreshes = 0;
        bool follow = true;
        // The refresh runs only while this returns true; the test flips it to show that unfollowed
        // edits start no timer.
        controller.setFollowCheck([&]() { return follow; });
        controller.setRefresh([&]() {
            ++refreshes;
            return true;
        });
        QSignalSpy refreshed(&controller, &TSplitPreviewController::refreshed);
        // Three keystrokes 300 ms apart.
        controller.editorTextChanged();
        // Each change restarts the delay, so no refresh happens between keystrokes.
        QTest::qWait(300);
        controller.editorTextChanged();
        QTest::qWait(300);
        QElapsedTimer sinceLast;
        controller.editorTextChanged();
        sinceLast.start();
        QCOMPARE(refreshes, 0);
        QVERIFY(refreshed.wait(3000));
        // The refresh came no earlier than DelayMs after the last keystroke; 20 ms allows for
        // timer coarseness.
        QVERIFY(sinceLast.elapsed() >= TSplitPreviewController::DelayMs - 20);
        QCOMPARE(refreshes, 1);
        // The earlier keystrokes left no second refresh pending.
        QVERIFY(!refreshed.wait(1300));
        QCOMPARE(refreshes, 1);

        // Edits that are not followed start nothing.
        follow = false;
        controller.editorTextChanged();
        // With following off, the change does not start the on-demand timer.
        QVERIFY(!controller.timerOnDemand()->isActive());
        // A direct call refreshes at once and ends a pending wait.
        follow = true;
        controller.editorTextChanged();
        // Calling the timer's slot directly refreshes at once and stops the wait started by the
        // change just before.
        controller.timerOnDemandTimer();
        QCOMPARE(refreshes, 2);
        QVERIFY(!controller.timerOnDemand()->isActive());
    }
};

TESSALINE_TEST_MAIN(TestViewSwitching, QApplication)
#include "tst_viewswitching.moc"
