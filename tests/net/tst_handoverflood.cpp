// Files handed over by later starts over the real local socket while a box is
// open: nothing opens inside the box, and the names that cannot be opened are
// reported together in one message once it has closed.

#include "app/HandOverQueue.h"
#include "platform/InstanceManager.h"
#include "shell/DocumentList.h"

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace
{

// Both the guard started in init and every later start in the script use this name and the same
// runtime folder, so each later start finds the running guard instead of becoming a first instance
// itself.
const QString GuardName = QStringLiteral("guard");

// A script that starts the program once per name, one after the other, as a
// loop in a shell would; on its own thread, so that this one can answer.
std::unique_ptr<QThread> startScript(const QString &folder, const QStringList &names, std::atomic<int> &handedOver)
{
    // The folder and the names are captured by value. The counter is captured by reference, so the
    // caller must keep it alive until the thread ends. It is atomic because the script thread
    // increments it while the test thread reads it.
    std::unique_ptr<QThread> script(QThread::create([folder, names, &handedOver] {
        for (const QString &name : names) {
            // A fresh instance is made for each name and destroyed at the end of the iteration.
            // The next start begins only after the previous one has returned.
            InstanceManager later(folder, GuardName);
            // Only HandedOver is counted. Any other outcome leaves the total short, and the test's
            // comparison of the count then fails.
            if (later.start({name}) == InstanceManager::Outcome::HandedOver)
                ++handedOver;
        }
    }));
    // The thread is already running when it is returned. The caller owns it and waits on it.
    script->start();
    return script;
}

// Runs the event loop, as an open box does, until the script has ended.
bool waitForScript(QThread *script)
{
    // Without this check, a thread that finished before the connect below would never deliver its
    // finished signal to this loop. The wait would then last until the timeout.
    if (script->isFinished())
        return true;
    // The guard serves on this thread, so a nested loop has to keep processing events here while
    // the script waits for answers.
    QEventLoop loop;
    QObject::connect(script, &QThread::finished, &loop, &QEventLoop::quit);
    // A cap of 240000 ms, four minutes, so a stuck script ends the wait instead of hanging the
    // whole test run.
    QTimer::singleShot(240000, &loop, &QEventLoop::quit);
    loop.exec();
    // The loop quits on either finished or timeout. Checking again tells the two apart, and false
    // means the timeout fired.
    return script->isFinished();
}

} // namespace

// QTest runs initTestCase once, and runs init and cleanup around each remaining slot.
// MainWindowFixture supplies startCase and endCase.
class TestHandOverFlood : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Each row added in reportText_data becomes one run of reportText.
    void reportText_data();
    void reportText();
    void thousandMissingWhilePromptOpenMakeOneMessage();
    void handOversWaitForAnOpenDialog();
    void folderSaysItIsAFolder();

private:
    std::unique_ptr<TfrmTSEditor> makeServingWindow();

    // A new temporary folder for each case keeps each guard separate from the guards of other
    // cases.
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<InstanceManager> m_guard;
};

void TestHandOverFlood::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestHandOverFlood::init()
{
    startCase();
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    // The folder is brand new, so this start with no names must become the first instance that
    // later starts hand over to.
    m_guard = std::make_unique<InstanceManager>(m_runtime->path(), GuardName);
    QCOMPARE(m_guard->start({}), InstanceManager::Outcome::FirstInstance);
}

void TestHandOverFlood::cleanup()
{
    // The guard is released before the folder it was started in is deleted.
    m_guard.reset();
    m_runtime.reset();
    endCase();
}

std::unique_ptr<TfrmTSEditor> TestHandOverFlood::makeServingWindow()
{
    // The window keeps a raw pointer to the guard. The window is local to each test function, so
    // it is destroyed before cleanup resets the guard.
    auto window = std::make_unique<TfrmTSEditor>(m_guard.get());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    // The test waits until first activation is done before any handover is sent. A timeout returns
    // null, which makes the caller's QVERIFY fail.
    if (!QTest::qWaitFor([&] { return !window->FirstActivation; }))
        return nullptr;
    return window;
}

void TestHandOverFlood::reportText_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    // There are 25 names, and only the first 20 appear in the expected text. The remaining 25 − 20
    // = 5 are summarised as "... and 5 more".
    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many += QStringLiteral("/w/m%1.html").arg(i);
    const QString firstTwenty = QStringList(many.mid(0, 20)).join(QLatin1Char('\n'));

    // Empty inputs must give an empty caption and empty text, which reportText checks through
    // isEmpty.
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QString() << QString();
    QTest::newRow("one missing") << QStringList{"/w/a.html"} << QStringList{} << "File Not Found"
                                 << "The following file could not be found:\n\n/w/a.html";
    // Repeats of one name count once, so the wording stays singular.
    QTest::newRow("the same name again and again")
        << QStringList{"/w/a.html", "/w/a.html", "/w/a.html"} << QStringList{} << "File Not Found"
        << "The following file could not be found:\n\n/w/a.html";
    QTest::newRow("two missing") << QStringList{"/w/a.html", "/w/b.html"} << QStringList{} << "File Not Found"
                                 << "The following 2 files could not be found:\n\n/w/a.html\n/w/b.html";
    QTest::newRow("twenty-five missing") << many << QStringList{} << "File Not Found"
                                         << "The following 25 files could not be found:\n\n" + firstTwenty +
                                                "\n... and 5 more";
    QTest::newRow("one folder") << QStringList{} << QStringList{"/w/site"} << "Folder Not Opened"
                                << "The following is a folder, not a file, and was not opened:\n\n/w/site";
    QTest::newRow("two folders") << QStringList{} << QStringList{"/w/a", "/w/b"} << "Folder Not Opened"
                                 << "The following 2 are folders, not files, and were not opened:\n\n/w/a\n/w/b";
    // When both kinds occur, the missing section comes first and sets the caption. The folder
    // section follows after a blank line.
    QTest::newRow("missing and folder") << QStringList{"/w/a.html"} << QStringList{"/w/site"} << "File Not Found"
                                        << "The following file could not be found:\n\n/w/a.html\n\n"
                                           "The following is a folder, not a file, and was not opened:\n\n/w/site";
}

void TestHandOverFlood::reportText()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, folders);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    // The report is built from the lists alone, with no window or socket involved.
    const HandOverReport report = handOverReport(missing, folders);
    QCOMPARE(report.isEmpty(), text.isEmpty());
    QCOMPARE(report.caption, caption);
    QCOMPARE(report.text, text);
}

void TestHandOverFlood::thousandMissingWhilePromptOpenMakeOneMessage()
{
    auto window = makeServingWindow();
    QVERIFY(window);
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names += m_files->filePath(QStringLiteral("missing-%1.html").arg(i, 4, 10, QLatin1Char('0')));

    std::atomic<int> handedOver{0};
    std::unique_ptr<QThread> script;
    int messagesWhileOpen = -1;
    bool scriptEnded = false;
    // The check on the caption below keeps the later report box from starting the script a second
    // time.
    m_prompts.setWhileOpen([&](const MessageRequest &request) {
        if (request.caption != QLatin1String("Busy"))
            return;
        // The user has not answered yet; meanwhile a script hands over a
        // thousand names of files that do not exist.
        script = startScript(m_runtime->path(), names, handedOver);
        scriptEnded = waitForScript(script.get());
        // This counts messages while the Busy box is still open, before the deferred report could
        // appear.
        messagesWhileOpen = int(m_prompts.messages().size());
    });
    prompts().message(QStringLiteral("Busy"), QStringLiteral("A question the user leaves open."), PromptIcon::Question,
                      PromptButtons::Ok, window.get());

    QVERIFY(scriptEnded);
    QCOMPARE(handedOver.load(), 1000);
    QCOMPARE(messagesWhileOpen, 1); // only the open box itself
    // QTRY is needed because the report only arrives through the event loop after the Busy box has
    // closed.
    QTRY_COMPARE(m_prompts.messages().size(), 2);
    const MessageRequest &report = m_prompts.messages().at(1);
    QCOMPARE(report.caption, QStringLiteral("File Not Found"));
    QCOMPARE(report.icon, PromptIcon::Warning);
    QVERIFY(report.text.startsWith(QStringLiteral("The following 1000 files could not be found:\n\n") + names.first() +
                                   QLatin1Char('\n')));
    // With 20 names listed, 1000 − 20 gives 980. The last listed name is index 19.
    QVERIFY(report.text.endsWith(names.at(HandOverListLimit - 1) + QStringLiteral("\n... and 980 more")));

    // The instance lives and serves the next start as before.
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>after the flood</p>");
    std::atomic<int> more{0};
    auto next = startScript(m_runtime->path(), {page}, more);
    // After the flood, a normal start must still open its page and must add no further message.
    QTRY_COMPARE(window->documents()->DocumentCount(), 1);
    QTRY_VERIFY(next->isFinished());
    QCOMPARE(more.load(), 1);
    QCOMPARE(window->documents()->DocumentGet(0)->FileName, page);
    QCOMPARE(m_prompts.messages().size(), 2);
}

void TestHandOverFlood::handOversWaitForAnOpenDialog()
{
    auto window = makeServingWindow();
    QVERIFY(window);
    const QString page = writeTestFile(QStringLiteral("page.html"), "<p>handed over</p>");
    const QString missing = m_files->filePath(QStringLiteral("gone.html"));

    // A plain modal QDialog stands in for the user's dialog. The singleShot(0) fires only once
    // exec has started its loop.
    QDialog dialog(window.get());
    dialog.setObjectName(QStringLiteral("busyDialog"));
    dialog.setAccessibleName(QStringLiteral("A dialog the user has open"));
    std::atomic<int> handedOver{0};
    std::unique_ptr<QThread> script;
    int documentsWhileOpen = -1;
    int messagesWhileOpen = -1;
    QTimer::singleShot(0, &dialog, [&] {
        script = startScript(m_runtime->path(), {page, missing}, handedOver);
        // If the script times out, both counts stay −1 and the comparisons below fail. The dialog
        // is accepted either way, so exec returns.
        if (waitForScript(script.get())) {
            documentsWhileOpen = window->documents()->DocumentCount();
            messagesWhileOpen = int(m_prompts.messages().size());
        }
        dialog.accept();
    });
    dialog.exec();

    QCOMPARE(handedOver.load(), 2);
    QCOMPARE(documentsWhileOpen, 0);
    QCOMPARE(messagesWhileOpen, 0);
    // Once it closed: the page opened, the missing name reported.
    QTRY_COMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(window->documents()->DocumentCount(), 1);
    QCOMPARE(window->documents()->DocumentGet(0)->FileName, page);
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("File Not Found"));
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("The following file could not be found:\n\n") + missing);
}

void TestHandOverFlood::folderSaysItIsAFolder()
{
    auto window = makeServingWindow();
    QVERIFY(window);
    const QString folder = m_files->filePath(QStringLiteral("site"));
    // The directory must exist, so that the handed-over name exists but is a folder rather than a
    // missing file.
    QVERIFY(QDir().mkpath(folder));
    std::atomic<int> handedOver{0};
    auto script = startScript(m_runtime->path(), {folder}, handedOver);
    // The message can arrive before the script thread has finished, so each condition is awaited
    // separately.
    QTRY_COMPARE(m_prompts.messages().size(), 1);
    QTRY_VERIFY(script->isFinished());
    QCOMPARE(handedOver.load(), 1);
    const MessageRequest &report = m_prompts.messages().first();
    QCOMPARE(report.caption, QStringLiteral("Folder Not Opened"));
    QCOMPARE(report.text, QStringLiteral("The following is a folder, not a file, and was not opened:\n\n") + folder);
    QCOMPARE(window->documents()->DocumentCount(), 0);
}

// A full QApplication is used because the test shows real windows. The moc include is needed for a
// Q_OBJECT class declared inside the cpp file.
TESSALINE_TEST_MAIN(TestHandOverFlood, QApplication)
#include "tst_handoverflood.moc"
