// Times the live preview and the visual view on big pages, offscreen:
//  - the cost of one keystroke to the split preview (restarting its timer);
//  - from an edit to the refreshed split preview of a 200 KB page (the one-second pause
//    included, and the page load alone);
//  - switching a 1 MB page to the visual view and back, unchanged and after a change;
//  - the same two on the main window, through its view tabs, split preview and documents.
// Prints the median of several runs.
//
// Usage: bench_preview [--runs N]

#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/PreviewBrowser.h"
#include "design/PreviewPresenter.h"
#include "design/WebVisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SplitPreviewController.h"
#include "shell/SynMemo.h"
#include "shell/ViewSwitching.h"
#include "shell/tsEdPreviewTest.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTabWidget>

#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// A page of about `bytes` characters: paragraphs, a table, pictures and a style sheet.
QString makePage(qsizetype bytes)
{
    // Paragraphs are appended until the size reaches `bytes`, so the page ends up longer by up to
    // one paragraph, a table and the closing tags. The relative links to site.css and pic.png
    // resolve to files that main writes into the same site folder.
    QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><title>Bench</title>"
                                  "<link rel=\"stylesheet\" href=\"site.css\"></head>\n<body>\n<h1>Bench page</h1>\n");
    // Numbers the paragraphs so that each gets its own id (p0, p1, ...); the visual-view run edits
    // p100, so a page must hold at least 101 paragraphs.
    int n = 0;
    while (page.size() < bytes) {
        page += QStringLiteral("<p id=\"p%1\">Paragraph %1 with <b>bold</b>, <i>italic</i> and "
                               "<a href=\"page%1.html\">a link</a>. Lorem ipsum dolor sit amet, consectetur "
                               "adipiscing elit, sed do eiusmod tempor incididunt ut labore.</p>\n")
                    .arg(n);
        // A table follows every 50th paragraph, counting from n = 0, so the very first paragraph
        // already has one after it.
        if (n % 50 == 0)
            page += QStringLiteral("<table><tr><td>a</td><td>b</td></tr><tr><td><img src=\"pic.png\" "
                                   "alt=\"p\"></td><td>d</td></tr></table>\n");
        ++n;
    }
    page += QStringLiteral("</body></html>\n");
    return page;
}

// Waits for the browser's next finished load; false after the time limit.
bool waitForLoad(TPreviewBrowser &browser, int &loads, int timeoutMs)
{
    // `loads` is counted by a slot the caller connects and resets to 0 before each edit, so a load
    // that finished before this call returns at once.
    if (loads > 0)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&browser, &TPreviewBrowser::loadFinished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // exec() returns when either the load signal or the time-out quits it; the loop is re-entered
    // only while no load has been counted and time remains.
    while (loads == 0 && timer.isActive())
        loop.exec();
    return loads > 0;
}

// Runs the event loop until the condition holds or the time is up.
void waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // On a time-out this just returns and the caller cannot tell; the callers record the elapsed
    // time either way.
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Takes the values by copy, so sorting leaves the caller's series in run order. For an even count
// it picks the upper middle: {1, 2, 3, 4} gives values[2] = 3. An empty series gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-58s median %9.1f ms  (min %.1f, max %.1f, %zu runs)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), ms.size());
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables are set only when empty, and before QApplication is built, because the
    // platform plugin is chosen when the application object is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QTemporaryDir home;
    // Gives the run a fresh, empty home folder of its own, set before any settings are loaded.
    qputenv("TESSALINE_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);

    int runs = 5;
    const QStringList args = app.arguments();
    // A missing value after --runs keeps 5. A value below 1, or one that is not a number (toInt
    // gives 0), becomes 1.
    const int at = int(args.indexOf(QStringLiteral("--runs")));
    if (at >= 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());

    QTemporaryDir site;
    // The pages reference pic.png and site.css relatively, so each preview load also fetches these
    // two files.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(site.filePath(QStringLiteral("pic.png")));
    {
        QFile css(site.filePath(QStringLiteral("site.css")));
        if (css.open(QIODevice::WriteOnly))
            css.write("body { font-family: sans-serif; } h1 { color: #336699; } td { border: 1px solid #ccc; }");
    }

    TPreviewRules rules;
    rules.types() = LoadNonPreviewTypes(QString());

    // ---- Split live preview, 200 KB ------------------------------------------------------
    {
        QString text = makePage(200 * 1024);
        std::printf("split preview page: %lld characters\n", static_cast<long long>(text.size()));
        TPreviewBrowser split(TPreviewBrowser::CloseRequest::RefuseAndStopDrops);
        split.resize(800, 300);
        split.show();
        TPreviewPresenter presenter(&rules);
        presenter.setSplitBrowser(&split);
        // The lambda captures `text` by reference, so each refresh reads the page with every
        // character inserted so far. page.html itself is never written; the name only places the
        // page in the site folder.
        presenter.setActiveDocument([&]() {
            PreviewDocument d;
            d.valid = true;
            d.fileName = site.filePath(QStringLiteral("page.html"));
            d.modified = true;
            d.text = text;
            return d;
        });
        TSplitPreviewController controller;
        QElapsedTimer refreshClock;
        controller.setRefresh([&]() {
            // The clock starts only when the controller actually refreshes, after its pause, so
            // `load` measures the page load alone while `total` starts before the edit.
            refreshClock.start();
            return presenter.RefreshSplitPreview();
        });
        int loads = 0;
        QObject::connect(&split, &TPreviewBrowser::loadFinished, [&loads]() { ++loads; });

        // Warm up the web engine.
        controller.timerOnDemandTimer();
        waitForLoad(split, loads, 30000);

        std::vector<double> keystroke, total, load;
        for (int run = 0; run < runs; ++run) {
            loads = 0;
            // An edit: one character typed into the text, then the editor's change signal.
            QElapsedTimer clock;
            clock.start();
            // 16 places from the end falls just before the newline that precedes the 15-character
            // "</body></html>\n", so each run adds one letter after the last block.
            text.insert(text.size() - 16, QLatin1Char('x'));
            QElapsedTimer keyClock;
            keyClock.start();
            // 1000 calls give a measurable span: nanoseconds / 1e3 / 1000 is microseconds per
            // call. Each call restarts the timer, so only one refresh follows the burst.
            for (int i = 0; i < 1000; ++i)
                controller.editorTextChanged();
            keystroke.push_back(keyClock.nsecsElapsed() / 1e3 / 1000.0); // microseconds per call
            // A missing load ends the whole bench with exit code 1, since later timings would be
            // meaningless.
            if (!waitForLoad(split, loads, 30000)) {
                std::printf("split preview: no load within 30 s\n");
                return 1;
            }
            total.push_back(clock.nsecsElapsed() / 1e6);
            load.push_back(refreshClock.nsecsElapsed() / 1e6);
        }
        std::printf("%-58s median %9.2f us\n", "keystroke: restart the split preview timer", median(keystroke));
        report("edit to refreshed split preview (1000 ms pause included)", total);
        report("split preview refresh to page loaded", load);
    }

    // ---- Visual view, 1 MB -------------------------------------------------------------------
    {
        QString text = makePage(1024 * 1024);
        std::printf("visual view page: %lld characters\n", static_cast<long long>(text.size()));
        WebVisualEditor editor;
        editor.view()->resize(800, 600);
        editor.view()->show();
        TViewSwitcher::Hooks hooks;
        // These settings suppress the switch alert and the save on switch, so no dialog or file
        // write enters the timing. The text hooks bind the switcher to the local `text`, which is
        // compared with `original` below.
        hooks.settings = []() {
            ViewSwitchSettings s;
            s.SwitchAlertDontShow = true;
            s.SwitchSave = false;
            s.ConvertToLConSwitch = true;
            s.BadDuplicateTags = QStringLiteral("body|head|/head|/body|title|/title|html|/html");
            return s;
        };
        hooks.documentText = [&]() { return text; };
        hooks.setDocumentText = [&](const QString &t) { text = t; };
        hooks.fileName = [&]() { return site.filePath(QStringLiteral("page.html")); };
        hooks.baseFolder = [&]() { return site.path(); };
        TViewSwitcher switcher(&editor, &rules, hooks);
        const QString original = text;

        std::vector<double> toVisual, backUnchanged, backChanged, serialized, writeBack;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            // pcEditorChanging decides whether the switch may happen; pcEditorChange then performs
            // it. A refusal ends the bench.
            if (!switcher.pcEditorChanging(EditorView::Visual)) {
                std::printf("visual view: switch refused\n");
                return 1;
            }
            switcher.pcEditorChange(EditorView::Visual);
            toVisual.push_back(clock.nsecsElapsed() / 1e6);

            clock.restart();
            switcher.pcEditorChanging(EditorView::Code);
            switcher.pcEditorChange(EditorView::Code);
            backUnchanged.push_back(clock.nsecsElapsed() / 1e6);
            // An unchanged round trip must leave the text identical, character for character.
            if (text != original) {
                std::printf("visual view: an unchanged page came back different\n");
                return 1;
            }

            // Once more, with a change made in the visual view: one letter typed into a
            // paragraph. First the write-back alone, beside a plain serialization of the page
            // (how the page used to be read back).
            switcher.pcEditorChanging(EditorView::Visual);
            switcher.pcEditorChange(EditorView::Visual);
            bool edited = false;
            // Appends Z to the first text node of p100, turning "Paragraph 100 with " into
            // "Paragraph 100 with Z". The returned true sets `edited` through the callback.
            editor.runInEditorWorld(QStringLiteral("(function(){var p=document.getElementById('p100');"
                                                   "p.firstChild.data += 'Z'; return true;})()"),
                                    &editor, [&](const QVariant &v) { edited = v.toBool(); });
            waitUntil([&] { return edited; }, 10000);
            editor.setModified(true); // the page must be read back from the editor
            {
                bool done = false;
                clock.restart();
                // Clones the document and reads outerHTML: a full serialization, timed as a
                // reference beside the write-back.
                editor.runInEditorWorld(QStringLiteral("(function(){var d=document.documentElement.cloneNode(true);"
                                                       "return d.outerHTML;})()"),
                                        &editor, [&](const QVariant &v) { done = v.isValid(); });
                waitUntil([&] { return done; }, 20000);
                serialized.push_back(clock.nsecsElapsed() / 1e6);
                QString back;
                done = false;
                clock.restart();
                // `done` is set even when ok is false. `back` then stays empty and fails the
                // comparison below.
                editor.requestSource(&editor, [&](bool ok, const QString &source) {
                    done = true;
                    if (ok)
                        back = source;
                });
                waitUntil([&] { return done; }, 20000);
                writeBack.push_back(clock.nsecsElapsed() / 1e6);
                QString expected = original;
                expected.replace(QStringLiteral("Paragraph 100 with "), QStringLiteral("Paragraph 100 with Z"));
                // The write-back must equal the original page with only the typed Z added; any
                // other difference ends the bench.
                if (back != expected) {
                    std::printf("visual view: the write-back holds more than the edit\n");
                    return 1;
                }
            }
            clock.restart();
            switcher.pcEditorChanging(EditorView::Code);
            switcher.pcEditorChange(EditorView::Code);
            backChanged.push_back(clock.nsecsElapsed() / 1e6);
            // Restores the page so that every run starts from the same text.
            text = original;
        }
        report("1 MB page: code to visual view", toVisual);
        report("1 MB page: visual to code, unchanged", backUnchanged);
        report("1 MB page: visual to code, changed (read back, case)", backChanged);
        report("1 MB page: page serialized as markup (old read-back)", serialized);
        report("1 MB page: write-back of one typed letter", writeBack);
    }

    // ---- The same on the main window ---------------------------------------------------------
    {
        // The AppSettings calls mirror the hooks above: no tip box, no switch alert, no save when
        // switching views.
        Q_INIT_RESOURCE(resources);
        InitEditorStartup();
        AppSettings->setShowTipOfTheDay(false);
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
        StartDocMode = 0;
        const auto writePage = [&site](const QString &name, qsizetype bytes) {
            QFile file(site.filePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(makePage(bytes).toUtf8());
            return site.filePath(name);
        };
        const QString small = writePage(QStringLiteral("window200k.html"), 200 * 1024);
        const QString big = writePage(QStringLiteral("window1m.html"), 1024 * 1024);

        TfrmTSEditor window(nullptr, QStringList(), WebViewFactories());
        window.resize(1000, 760);
        window.show();
        QElapsedTimer startClock;
        startClock.start();
        // Waits up to 10 s for the first activation to finish, so startup work does not fall into
        // the timings.
        while (window.FirstActivation && startClock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

        window.documents()->DocumentOpen(small, 0);
        // The same menu action turns the split preview on here and off again after the loop,
        // before the visual-view runs.
        window.MenuClick(window.bars().action(QStringLiteral("miToggleQuickView")));
        // qobject_cast yields null if the window's split browser is missing or is not a
        // TPreviewBrowser; the bench then stops.
        auto *split = qobject_cast<TPreviewBrowser *>(window.views()->splitBrowser());
        if (!split) {
            std::printf("main window: no split preview\n");
            return 1;
        }
        int loads = 0;
        QObject::connect(split, &TPreviewBrowser::loadFinished, [&loads]() { ++loads; });
        waitForLoad(*split, loads, 30000);
        std::vector<double> total;
        QsciScintilla *control = window.SynEditor->Editor();
        for (int run = 0; run < runs; ++run) {
            loads = 0;
            QElapsedTimer clock;
            clock.start();
            // The page ends with a newline, so lines() - 1 is the empty last line and lines() - 2
            // holds "</body></html>". The letter goes through the editor control, so its change
            // signal drives the preview as typing does.
            control->insertAt(QStringLiteral("x"), control->lines() - 2, 0);
            if (!waitForLoad(*split, loads, 30000)) {
                std::printf("main window split preview: no load within 30 s\n");
                return 1;
            }
            total.push_back(clock.nsecsElapsed() / 1e6);
        }
        report("window: 200 KB edit to refreshed split preview (pause incl.)", total);
        window.MenuClick(window.bars().action(QStringLiteral("miToggleQuickView")));

        window.documents()->DocumentOpen(big, 0);
        const QString original = window.documents()->DocumentGetText();
        std::vector<double> toVisual, back;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            // Changing the current widget of the view tabs stands for a tab click. ActiveView then
            // shows whether the switch was accepted.
            window.pcEditor->setCurrentWidget(window.tsEditDesign);
            if (window.ActiveView() != DocumentList::VisualView) {
                std::printf("main window: switch to the visual view refused\n");
                return 1;
            }
            toVisual.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            window.pcEditor->setCurrentWidget(window.tsEditHTML);
            back.push_back(clock.nsecsElapsed() / 1e6);
            // The unchanged round trip is checked through the document list, against the text read
            // right after opening.
            if (window.documents()->DocumentGetText() != original) {
                std::printf("main window: an unchanged page came back different\n");
                return 1;
            }
        }
        report("window: 1 MB page, code to visual view", toVisual);
        report("window: 1 MB page, visual to code, unchanged", back);
        // Closes every document before the window is destroyed at the end of the block.
        window.documents()->DocumentCloseAll();
    }
    return 0;
}
