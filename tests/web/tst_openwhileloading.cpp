// The main window with the real visual editor and pages of one long line, which the code
// editor shows in its long-line view and the web engine takes a while to load.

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

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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

// A page of one line of about 1.1 MB: the visual view takes seconds to load it.
QByteArray longLinePage()
{
    QByteArray page = "<html><head><title>Page A</title></head><body><p>";
    const QByteArray words = "alpha beta gamma delta epsilon zeta eta theta iota kappa ";
    while (page.size() < 1100 * 1024)
        page += words;
    page += "</p></body></html>";
    return page;
}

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

} // namespace

class TestOpenWhileLoading : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void visualViewTakesTheFocusAfterALongLinePage();

private:
    std::unique_ptr<TfrmTSEditor> makeServingWindow();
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

TESSALINE_TEST_MAIN(TestOpenWhileLoading, QApplication)
#include "tst_openwhileloading.moc"
