// The window library on its sample page, with scripts the designer builds: where the window
// opens, dragging and resizing it with real mouse events, the close box, the how-to snippets
// and texts shown as typed. Then the designer from the main window: its live preview, saving,
// and closing with the main window.

#include "DWindowTestSupport.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/DWindowCommands.h"
#include "app/WebViewFactories.h"
#include "authoring/DWindowDesign.h"
#include "design/DWindowPreviewView.h"
#include "platform/AppPaths.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebEngineView>

using namespace DWindow;
using WebProbes::evaluate;

// Runs the window library's sample page with scripts built from designer values, then the designer
// itself, inside preview panes, checking results through JavaScript and real mouse events. Library
// cases call makeSite to copy the sample files and write the built script into the folder init
// makes fresh for each case. They then call load, which opens a new TDWindowPreviewView and waits
// until the library has created its windows. windowRect and centreOf measure the page, and drag
// and click send move, press and release events to the view's input widget. The designer cases use
// the main-window fixture between startCase and cleanup; cleanup deletes any designer still open,
// then drops the view and then the folder.
class TestDWindowWeb : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensCentred();
    void titleBarDrags_data();
    void titleBarDrags();
    void resizeStopsAtMaximum();
    void closeBoxHides();
    void snippetsDoWhatTheySay_data();
    void snippetsDoWhatTheySay();
    void titleShowsQuotesAndBackslashes();

    void savedDesignWorksFromItsFolder();
    void designerFromMainWindow();
    void cancelledDesignerKeepsProgramOpen();

private:
    // A folder with the sample page, the library, its pictures and the design's script; the
    // page is the sample one unless another is given.
    QString makeSite(const Values &values, const QString &page = QString());
    // Shows the page in a preview pane and waits until it has loaded and its windows exist.
    bool load(const QString &folder, const QString &page = QStringLiteral("test.html"));
    // Runs a script in the current preview pane; it only works after load has created m_view.
    QVariant ask(const QString &script) { return evaluate(m_view->view(), script); }
    QRect windowRect(const QString &id);
    QPoint centreOf(const QString &selector);
    void drag(const QPoint &from, const QPoint &to);
    void click(const QPoint &at);

    // Recreated by init for each case, so every case writes into an empty folder.
    std::unique_ptr<QTemporaryDir> m_site;
    // Made by load and dropped by cleanup before the folder its page came from.
    std::unique_ptr<TDWindowPreviewView> m_view;
};

namespace
{
// Starts from the designer's default values and replaces the named ones, so a case lists only what
// it changes.
Values with(std::initializer_list<std::pair<const char *, QVariant>> changes)
{
    Values values = defaultValues();
    for (const auto &[key, value] : changes)
        values.insert(QString::fromLatin1(key), value);
    return values;
}

// The widget that takes mouse input for the page: the view's focus proxy if it has one, otherwise
// the view.
QWidget *surface(QWebEngineView *view)
{
    return view->focusProxy() ? view->focusProxy() : view;
}

// Sends one mouse event straight to the widget, with the local point and its screen position.
// buttons is the state after the event, so moves during a drag carry the left button as held, and
// the release carries none.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
} // namespace

void TestDWindowWeb::initTestCase()
{
    findProgramFolder();
    InstallDWindowPreview();
}

void TestDWindowWeb::init()
{
    m_site = std::make_unique<QTemporaryDir>();
    QVERIFY(m_site->isValid());
}

void TestDWindowWeb::cleanup()
{
    // A failed case may leave designers open; they go without questions.
    for (TfrmDwindow *designer : openDHTMLWindowDesigners())
        delete designer;
    // The view goes before the folder its page was loaded from.
    m_view.reset();
    m_site.reset();
    endCase();
}

QString TestDWindowWeb::makeSite(const Values &values, const QString &page)
{
    // The four files come from the program's Samples folder and keep their relative paths, so the
    // page finds the library and its pictures under img.
    const QString samples = AppPaths::dataFolder() + QStringLiteral("/Samples/");
    const QString folder = m_site->path() + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("img"));
    // A failed copy gives an empty folder name, which load turns into a failed case.
    for (const char *name : {"test.html", "ROZizUze.js", "img/closebox.gif", "img/resize_blue.gif"})
        if (!QFile::copy(samples + QString::fromLatin1(name), folder + QString::fromLatin1(name)))
            return QString();
    QFile script(folder + QStringLiteral("myWindow.js"));
    // The built script is saved as myWindow.js, the name the snippet case also passes to
    // howToStep3.
    if (!script.open(QIODevice::WriteOnly) || script.write(BuildWindowScript(values).toUtf8()) < 0)
        return QString();
    script.close();
    // A custom page is written as page.html beside the sample page, which stays in the folder.
    if (!page.isEmpty()) {
        QFile custom(folder + QStringLiteral("page.html"));
        if (!custom.open(QIODevice::WriteOnly))
            return QString();
        custom.write(page.toUtf8());
    }
    // The folder ends in a slash so that load can append the page name.
    return folder;
}

bool TestDWindowWeb::load(const QString &folder, const QString &page)
{
    if (folder.isEmpty())
        return false;
    // Each load opens a new pane, so no earlier page or window stays in it.
    m_view = std::make_unique<TDWindowPreviewView>();
    m_view->resize(800, 600);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return false;
    QSignalSpy loaded(m_view->view(), &QWebEngineView::loadFinished);
    m_view->loadFresh(QUrl::fromLocalFile(folder + page));
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return false;
    // loadFinished can come before the library has built its windows, so the wait continues until
    // OrvelDHTMLWindow.windows holds at least one.
    return QTest::qWaitFor([this] { return ask(QStringLiteral("OrvelDHTMLWindow.windows.length")).toInt() > 0; },
                           10000);
}

QRect TestDWindowWeb::windowRect(const QString &id)
{
    // Gives an empty array, and so an invalid QRect, for a missing element or one with display
    // none; closeBoxHides relies on this to see the window gone.
    const QVariantList r = ask(QStringLiteral("(function(){var e=document.getElementById('%1');"
                                              "if(!e||e.style.display=='none')return [];"
                                              "var r=e.getBoundingClientRect();"
                                              "return [r.left,r.top,r.width,r.height];})()")
                                   .arg(id))
                               .toList();
    if (r.size() != 4)
        return QRect();
    // Rounding to whole pixels lets the cases compare exactly with QPoint and QSize.
    return QRect(qRound(r[0].toDouble()), qRound(r[1].toDouble()), qRound(r[2].toDouble()), qRound(r[3].toDouble()));
}

QPoint TestDWindowWeb::centreOf(const QString &selector)
{
    // The selector sits inside double quotes in the script, so the selectors passed here use
    // single quotes or none.
    const QVariantList r = ask(QStringLiteral("(function(){var e=document.querySelector(\"%1\");"
                                              "if(!e)return [];var r=e.getBoundingClientRect();"
                                              "return [r.left+r.width/2,r.top+r.height/2];})()")
                                   .arg(selector))
                               .toList();
    // (-1, -1) when nothing matches; the cases check that x is above 0 before using a point.
    if (r.size() != 2)
        return QPoint(-1, -1);
    return QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble()));
}

void TestDWindowWeb::drag(const QPoint &from, const QPoint &to)
{
    QWidget *target = surface(m_view->view());
    // The pointer first moves onto the start point, so the page sees it there before the press.
    sendMouse(target, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        // Eight even steps. For a drag of (60, 40), step 4 lands at from + (30, 20), and the last
        // step lands exactly on to.
        const QPoint at = from + (to - from) * step / steps;
        sendMouse(target, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    // The release at the end point is what finishes the drag in the page.
    sendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void TestDWindowWeb::click(const QPoint &at)
{
    QWidget *target = surface(m_view->view());
    sendMouse(target, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    sendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// ---- The library --------------------------------------------------------------------------

void TestDWindowWeb::opensCentred()
{
    QVERIFY(load(makeSite(defaultValues())));
    QRect rect;
    QTRY_VERIFY((rect = windowRect(QStringLiteral("DHTMLWindow1"))).isValid());
    // 200 by 150 is the default size. The centring checks allow one pixel for halving an odd
    // remainder.
    QCOMPARE(rect.size(), QSize(200, 150));
    const int viewWidth = ask(QStringLiteral("document.documentElement.clientWidth")).toInt();
    const int viewHeight = ask(QStringLiteral("document.documentElement.clientHeight")).toInt();
    QVERIFY(viewWidth > 400 && viewHeight > 300);
    QVERIFY(qAbs(rect.left() - (viewWidth - 200) / 2) <= 1);
    QVERIFY(qAbs(rect.top() - (viewHeight - 150) / 2) <= 1);
    // The default texts and pictures are in place.
    QCOMPARE(ask(QStringLiteral("document.querySelector('.OrvelTitleText').textContent")).toString(),
             QStringLiteral("Title Bar Text"));
    // Pictures can finish loading after the page, so their natural widths are retried; widths of
    // 16 and 15 pixels show the copied close and resize pictures arrived.
    QTRY_VERIFY(ask(QStringLiteral("document.querySelector('.OrvelCloseBox').naturalWidth")).toInt() == 16);
    QTRY_VERIFY(ask(QStringLiteral("document.querySelector('.OrvelResizeBox').naturalWidth")).toInt() == 15);
}

void TestDWindowWeb::titleBarDrags_data()
{
    // dragable is the cboDragable index, and moved is the change expected from a drag of (60, 40):
    // both parts, only y, only x, or none.
    QTest::addColumn<int>("dragable");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("both ways") << 0 << QPoint(60, 40);
    QTest::newRow("vertical only") << 1 << QPoint(0, 40);
    QTest::newRow("horizontal only") << 2 << QPoint(60, 0);
    QTest::newRow("none") << 3 << QPoint(0, 0);
}

void TestDWindowWeb::titleBarDrags()
{
    QFETCH(int, dragable);
    QFETCH(QPoint, moved);
    // Top and left are fixed at 100 so the starting corner is known.
    QVERIFY(load(makeSite(with({{"cboDragable", dragable}, {"aTop", 100}, {"aLeft", 100}}))));
    QRect before;
    QTRY_VERIFY((before = windowRect(QStringLiteral("DHTMLWindow1"))).isValid());
    QCOMPARE(before.topLeft(), QPoint(100, 100));
    const QPoint grip = centreOf(QStringLiteral(".OrvelTitleText"));
    QVERIFY(grip.x() > 0);
    drag(grip, grip + QPoint(60, 40));
    if (moved.isNull()) {
        // The page has the same time to move it as the other rows take; it must not.
        QVERIFY(!QTest::qWaitFor(
            [&] { return windowRect(QStringLiteral("DHTMLWindow1")).topLeft() != before.topLeft(); }, 1000));
    }
    // For the rows that move, this waits for the drag to show; for the none row it confirms the
    // position is unchanged.
    QTRY_COMPARE(windowRect(QStringLiteral("DHTMLWindow1")).topLeft(), before.topLeft() + moved);
    // Dragging the title bar moves the window without resizing it.
    QCOMPARE(windowRect(QStringLiteral("DHTMLWindow1")).size(), before.size());
}

void TestDWindowWeb::resizeStopsAtMaximum()
{
    // The window starts at 200 by 150, with a maximum of 260 by 190.
    QVERIFY(load(makeSite(with({{"aTop", 50}, {"aLeft", 50}, {"aMaxWidth", 260}, {"aMaxHeight", 190}}))));
    QRect before;
    QTRY_VERIFY((before = windowRect(QStringLiteral("DHTMLWindow1"))).isValid());
    const QPoint grip = centreOf(QStringLiteral(".OrvelResizeBox"));
    QVERIFY(grip.x() > 0);
    // A little first: the box follows the mouse.
    drag(grip, grip + QPoint(30, 20));
    // 200 + 30 by 150 + 20.
    QTRY_COMPARE(windowRect(QStringLiteral("DHTMLWindow1")).size(), QSize(230, 170));
    // Far past the maximum: it stops there.
    const QPoint again = centreOf(QStringLiteral(".OrvelResizeBox"));
    drag(again, again + QPoint(200, 200));
    // A further 200 each way would give 430 by 370; the size stops at the maximum instead.
    QTRY_COMPARE(windowRect(QStringLiteral("DHTMLWindow1")).size(), QSize(260, 190));
    // Resizing leaves the top-left corner where it was.
    QCOMPARE(windowRect(QStringLiteral("DHTMLWindow1")).topLeft(), before.topLeft());
}

void TestDWindowWeb::closeBoxHides()
{
    QVERIFY(load(makeSite(defaultValues())));
    QTRY_VERIFY(windowRect(QStringLiteral("DHTMLWindow1")).isValid());
    click(centreOf(QStringLiteral(".OrvelCloseBox")));
    QTRY_VERIFY(!windowRect(QStringLiteral("DHTMLWindow1")).isValid());
    // The close box hides the window with display none; the element stays in the page.
    QCOMPARE(ask(QStringLiteral("document.getElementById('DHTMLWindow1').style.display")).toString(),
             QStringLiteral("none"));
}

void TestDWindowWeb::snippetsDoWhatTheySay_data()
{
    // entry picks one of the how-to snippets, numbered 0 to 7 in the order of the rows.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("before"); // run first, in the page
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // The display value of helpBox, or 'missing' when the window element was never made.
    const QString shown = QStringLiteral("document.getElementById('helpBox') ? "
                                         "document.getElementById('helpBox').style.display : 'missing'");
    QTest::newRow("open with a link") << 0 << QString() << shown << QStringLiteral("block");
    // The close, update and text rows open the window first, so their snippet acts on an open
    // window.
    QTest::newRow("close with a link") << 1 << QStringLiteral("helpBox.OpenWindow()") << shown
                                       << QStringLiteral("none");
    QTest::newRow("open on page load") << 2 << QString() << shown << QStringLiteral("block");
    QTest::newRow("update content") << 3 << QStringLiteral("helpBox.OpenWindow()")
                                    << QStringLiteral("document.querySelector('#helpBox .OrvelContent').innerHTML")
                                    << QStringLiteral("New Content");
    QTest::newRow("status bar html") << 4 << QStringLiteral("helpBox.OpenWindow()")
                                     << QStringLiteral("document.querySelector('#helpBox .OrvelStatusText').innerHTML")
                                     << QStringLiteral("<b>New Status</b>");
    QTest::newRow("status bar text") << 5 << QStringLiteral("helpBox.OpenWindow()")
                                     << QStringLiteral("document.querySelector('#helpBox .OrvelStatusText').innerHTML")
                                     << QStringLiteral("New Status");
    QTest::newRow("title bar html") << 6 << QStringLiteral("helpBox.OpenWindow()")
                                    << QStringLiteral("document.querySelector('#helpBox .OrvelTitleText').innerHTML")
                                    << QStringLiteral("<b>New Title</b>");
    QTest::newRow("title bar text") << 7 << QStringLiteral("helpBox.OpenWindow()")
                                    << QStringLiteral("document.querySelector('#helpBox .OrvelTitleText').innerHTML")
                                    << QStringLiteral("New Title");
}

void TestDWindowWeb::snippetsDoWhatTheySay()
{
    QFETCH(int, entry);
    QFETCH(QString, before);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    const QString snippet = howToSnippet(entry, QStringLiteral("helpBox"));
    // A page of the user's: the two lines of the how-to's Step 3, then the snippet. The
    // window sits away from the link so the link can be clicked.
    const bool onLoad = snippet.startsWith(QStringLiteral("<body"));
    const QString page =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n") +
        howToStep3(QStringLiteral("myWindow.js")) + QStringLiteral("</head>\n") +
        (onLoad ? snippet : QStringLiteral("<body>\n<p id=\"link\">") + snippet + QStringLiteral("</p>")) +
        QStringLiteral("\n</body></html>\n");
    // The window name helpBox matches the name given to howToSnippet, and placing the window at
    // 200, 300 keeps it clear of the link at the top.
    QVERIFY(load(makeSite(with({{"aWindowName", QStringLiteral("helpBox")}, {"aTop", 200}, {"aLeft", 300}}), page),
                 QStringLiteral("page.html")));
    if (!before.isEmpty())
        ask(before);
    // Only link snippets are clicked; the on-load snippet opens the window by itself.
    if (!onLoad) {
        const QPoint link = centreOf(QStringLiteral("#link a"));
        QVERIFY(link.x() > 0);
        // The spy is made before the click, whose first move hovers the link.
        QSignalSpy status(m_view.get(), &TDWindowPreviewView::statusTextChanged);
        click(link);
        // The pointer over the link puts its address on the status line.
        QTRY_VERIFY(!status.isEmpty());
        QVERIFY2(status.first().first().toString().contains(QStringLiteral("helpBox.")),
                 qPrintable(status.first().first().toString()));
    }
    QTRY_COMPARE(ask(probe).toString(), expected);
}

void TestDWindowWeb::titleShowsQuotesAndBackslashes()
{
    // Both kinds of quote, backslashes, a backslash before a quote, and a tag. textContent must
    // return the text unchanged, so the tag shows as text.
    const QString title = QStringLiteral("It's \"C:\\new\" \\' <i>");
    QVERIFY(load(makeSite(with({{"aTitleBarText", title}, {"aStatusBarText", QStringLiteral("a\r\nb")}}))));
    QTRY_VERIFY(windowRect(QStringLiteral("DHTMLWindow1")).isValid());
    QCOMPARE(ask(QStringLiteral("document.querySelector('.OrvelTitleText').textContent")).toString(), title);
    // A line break typed in the text comes out as one.
    QCOMPARE(ask(QStringLiteral("document.querySelector('.OrvelStatusText').innerHTML")).toString(),
             QStringLiteral("a<br>b"));
}

// ---- A saved design --------------------------------------------------------------------------

void TestDWindowWeb::savedDesignWorksFromItsFolder()
{
    startCase();
    ScriptedDesignerDialogs dialogs;
    ScopedDialogs dialogScope(&dialogs);
    TfrmDwindow *designer = ShowDHTMLWindowDesigner();
    // The window is named helpBox and placed at 100, 100; the saved files take their name from
    // help.dwd.
    DWindowProbe::edit(designer, "aWindowName")->setText(QStringLiteral("helpBox"));
    DWindowProbe::spin(designer, "aTop")->setValue(100);
    DWindowProbe::spin(designer, "aLeft")->setValue(100);
    // A folder of the user's site, with nothing of the window library in it.
    const QString folder = m_site->path() + QStringLiteral("/site");
    QVERIFY(QDir().mkpath(folder));
    // The scripted save dialog answers with this path.
    dialogs.saveAnswers << folder + QStringLiteral("/help.dwd");
    // Saving must succeed without showing any message.
    QVERIFY(designer->SaveAs());
    QVERIFY(m_prompts.messages().isEmpty());

    // A page in that folder made as the how-to page says: its two script lines in the head,
    // and the snippet that opens the window when the page loads.
    designer->cboHowTo->setCurrentIndex(2);
    // Index 2 is the on-page-load snippet, which carries its own body tag, so the page adds only a
    // paragraph and the closing tags after it.
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n") +
                         designer->memoStep3->toPlainText() + QStringLiteral("</head>\n") +
                         designer->memoHowTo->toPlainText() + QStringLiteral("\n<p>My page.</p>\n</body></html>\n");
    // The script line names help.js, taken from the saved design's name.
    QVERIFY(page.contains(QStringLiteral("src=\"help.js\"")));
    QFile file(folder + QStringLiteral("/page.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();
    // The designer is deleted before the page is shown, so only the saved files are in use.
    delete designer;

    // The library is found beside the page: the window shows and drags.
    QVERIFY(load(folder + QLatin1Char('/'), QStringLiteral("page.html")));
    QRect before;
    QTRY_VERIFY((before = windowRect(QStringLiteral("helpBox"))).isValid());
    QCOMPARE(before.topLeft(), QPoint(100, 100));
    // The close box picture also loads from the site folder.
    QTRY_VERIFY(ask(QStringLiteral("document.querySelector('#helpBox .OrvelCloseBox').naturalWidth")).toInt() == 16);
    const QPoint grip = centreOf(QStringLiteral("#helpBox .OrvelTitleText"));
    QVERIFY(grip.x() > 0);
    drag(grip, grip + QPoint(60, 40));
    QTRY_COMPARE(windowRect(QStringLiteral("helpBox")).topLeft(), before.topLeft() + QPoint(60, 40));
}

// ---- The designer from the main window ------------------------------------------------------

void TestDWindowWeb::designerFromMainWindow()
{
    startCase();
    auto window = makeWindow({}, WebViewFactories(), QSize(900, 700));
    QVERIFY(window);
    ScriptedDesignerDialogs dialogs;
    ScopedDialogs dialogScope(&dialogs);
    // The Insert items apply to an open page.
    newBlank(window.get());
    QAction *item = window->bars().action(QStringLiteral("miDHTMLWindow"));
    QVERIFY(item);
    QVERIFY(item->isEnabled());

    window->MenuClick(item);
    QCOMPARE(openDHTMLWindowDesigners().size(), 1);
    QPointer<TfrmDwindow> first = openDHTMLWindowDesigners().first();
    // No parent widget, so the designer is a top-level window of its own.
    QVERIFY(first->parentWidget() == nullptr);
    // The main window stays usable beside it: the command returned and the next one runs.
    QVERIFY(window->isEnabled());
    // No modal widget is active, so the designer does not block the main window.
    QVERIFY(!QApplication::activeModalWidget());
    newBlank(window.get());
    QCOMPARE(window->documents()->DocumentCount(), 2);

    window->MenuClick(item);
    QCOMPARE(openDHTMLWindowDesigners().size(), 2);
    QPointer<TfrmDwindow> second = openDHTMLWindowDesigners().last();
    QVERIFY(first != second);
    // Each designer previews from its own folder, so one designer's script does not replace the
    // other's.
    QVERIFY(first->previewFolder() != second->previewFolder());

    auto *view = first->findChild<QWebEngineView *>();
    QVERIFY(view);
    // What the browser shows in its status line goes to the panel below it.
    auto *pane = first->findChild<TDWindowPreviewView *>();
    QVERIFY(pane);
    // Emitted by hand so the panel can be checked without moving a pointer; the panel shows the
    // text after two spaces.
    emit pane->statusTextChanged(QStringLiteral("file:///tmp/x.html"));
    QCOMPARE(first->pnlStatus->text(), QStringLiteral("  file:///tmp/x.html"));
    // The window's height once its element is shown with display block, and -1 before that.
    const QString heightProbe = QStringLiteral("(function(){var e=document.getElementById('DHTMLWindow1');"
                                               "return e && e.style.display=='block' ? "
                                               "e.getBoundingClientRect().height : -1;})()");
    // 150 is the default height; the 30-second limit covers the first preview load.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, heightProbe).toInt(), 150, 30000);

    DWindowProbe::spin(first, "aHeight")->setValue(234);
    // Changing a value marks a refresh as pending; the rebuilt script and the reloaded preview
    // follow later, which the retries below wait for.
    QVERIFY(first->refreshPending());
    // The script holds the new height in this exact line form before the pane shows it.
    QTRY_VERIFY(DWindowProbe::script(first).contains(QStringLiteral("  Height : 234,\n")));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, heightProbe).toInt(), 234, 30000);
    // The other designer still shows its own window.
    auto *otherView = second->findChild<QWebEngineView *>();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(otherView, heightProbe).toInt(), 150, 30000);

    DWindowProbe::edit(first, "aWindowName")->setText(QStringLiteral("tipWindow"));
    const QString path = m_files->filePath(QStringLiteral("win.dwd"));
    dialogs.saveAnswers << path;
    // Saving as win.dwd also writes win.js beside it and updates the Step 2 label, the Step 3
    // lines and the how-to snippet, which now uses tipWindow.
    first->actSaveAs->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::exists(m_files->filePath(QStringLiteral("win.js"))));
    QVERIFY(first->lblStep2->text().contains(QStringLiteral("win.js")));
    QVERIFY(first->memoStep3->toPlainText().contains(QStringLiteral("src=\"win.js\"")));
    QVERIFY(first->memoHowTo->toPlainText().contains(QStringLiteral("tipWindow.OpenWindow()")));

    // Closing the main window closes both designers first; the second has an unsaved change.
    DWindowProbe::spin(second, "aWidth")->setValue(250);
    // The answer to the question about the second designer's unsaved width: No lets it close and
    // drops the change.
    m_prompts.queueAnswer(PromptAnswer::No);
    QVERIFY(window->close());
    // Each QPointer turns null once its designer is deleted.
    QTRY_VERIFY(first.isNull() && second.isNull());
    QVERIFY(openDHTMLWindowDesigners().isEmpty());
}

void TestDWindowWeb::cancelledDesignerKeepsProgramOpen()
{
    startCase();
    auto window = makeWindow({}, WebViewFactories(), QSize(900, 700));
    QVERIFY(window);
    newBlank(window.get());
    window->MenuClick(window->bars().action(QStringLiteral("miDHTMLWindow")));
    QCOMPARE(openDHTMLWindowDesigners().size(), 1);
    QPointer<TfrmDwindow> designer = openDHTMLWindowDesigners().first();
    DWindowProbe::spin(designer, "aHeight")->setValue(199);
    // Cancel at the unsaved-change question stops the close, so the main window and the designer
    // both stay, after exactly one message.
    m_prompts.queueAnswer(PromptAnswer::Cancel);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(designer && designer->isVisible());
    QCOMPARE(m_prompts.messages().size(), 1);
    // With No the close goes through, and the designer is deleted.
    m_prompts.queueAnswer(PromptAnswer::No);
    QVERIFY(window->close());
    QTRY_VERIFY(designer.isNull());
}

TESSALINE_TEST_MAIN(TestDWindowWeb, QApplication)
#include "tst_dwindowweb.moc"
