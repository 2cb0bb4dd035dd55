// Runs the built program: a second start hands its file name to the running
// instance and ends; a start after a crash takes over.

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

#include <functional>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSecondStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondStartHandsOverAndEnds();
    void secondStartNeedsNoDisplay();
    void startAfterCrashTakesOver();
    void frozenInstanceKeepsItsName();
    void dashNamesAreFileNames_data();
    void dashNamesAreFileNames();

private:
    // Starts the program with its own program folder; its standard output
    // collects into *output.
    std::unique_ptr<QProcess> launch(const QStringList &arguments, const QString &home,
                                     std::shared_ptr<QByteArray> output,
                                     const std::function<void(QProcessEnvironment &)> &adjust = {});

    QString m_binary;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_homes;
    std::vector<std::unique_ptr<QProcess>> m_running;
};

void TestSecondStart::initTestCase()
{
    m_binary = qEnvironmentVariable("TESSALINE_BINARY");
    QVERIFY2(QFileInfo(m_binary).isExecutable(), "TESSALINE_BINARY must name the built program");
}

void TestSecondStart::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_homes = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid() && m_homes->isValid());
}

void TestSecondStart::cleanup()
{
    for (auto &process : m_running) {
        // A case that stopped its instance may have failed before going on.
        if (process->processId() > 0)
            ::kill(pid_t(process->processId()), SIGCONT);
        process->kill();
        process->waitForFinished(5000);
    }
    m_running.clear();
}

std::unique_ptr<QProcess> TestSecondStart::launch(const QStringList &arguments, const QString &home,
                                                  std::shared_ptr<QByteArray> output,
                                                  const std::function<void(QProcessEnvironment &)> &adjust)
{
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("TESSALINE_REPORT_STARTUP"), QStringLiteral("1"));
    if (adjust)
        adjust(env);
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QProcess *raw = process.get();
    connect(raw, &QProcess::readyReadStandardOutput, this, [raw, output] { *output += raw->readAllStandardOutput(); });
    // Each start runs in its own folder, so a relative name handed over must reach
    // the running instance resolved against the folder of the start that sent it.
    process->setWorkingDirectory(home);
    process->start(m_binary, arguments);
    return process;
}

void TestSecondStart::secondStartHandsOverAndEnds()
{
    auto firstOutput = std::make_shared<QByteArray>();
    m_running.push_back(launch({}, m_homes->filePath("first"), firstOutput));
    QProcess *first = m_running.back().get();
    QVERIFY(first->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput->contains("shown\n"), 20000);

    const QString secondHome = m_homes->filePath("second");
    auto secondOutput = std::make_shared<QByteArray>();
    QElapsedTimer clock;
    clock.start();
    auto second = launch({"a.html", "b.html"}, secondHome, secondOutput);
    QVERIFY(second->waitForFinished(10000));
    const qint64 elapsed = clock.elapsed();
    *secondOutput += second->readAllStandardOutput();

    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // Well under the five seconds it would wait for a silent instance.
    QVERIFY2(elapsed < 4000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    QTRY_VERIFY(firstOutput->contains("received: " + QFile::encodeName(secondHome) + "/a.html\n"));
    QVERIFY(!firstOutput->contains("b.html"));
    // The second start showed nothing and left its program folder alone.
    QVERIFY(!secondOutput->contains("shown"));
    QVERIFY(QDir(secondHome).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    QCOMPARE(first->state(), QProcess::Running);
}

void TestSecondStart::secondStartNeedsNoDisplay()
{
    auto firstOutput = std::make_shared<QByteArray>();
    m_running.push_back(launch({}, m_homes->filePath("first"), firstOutput));
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput->contains("shown\n"), 20000);

    // With no X server to reach, a start that had to open a window would fail.
    auto secondOutput = std::make_shared<QByteArray>();
    auto second = launch({"b.html"}, m_homes->filePath("second"), secondOutput, [](QProcessEnvironment &env) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    });
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY(firstOutput->contains("received: " + QFile::encodeName(m_homes->filePath("second")) + "/b.html\n"));
}

void TestSecondStart::startAfterCrashTakesOver()
{
    auto crashedOutput = std::make_shared<QByteArray>();
    m_running.push_back(launch({}, m_homes->filePath("crashed"), crashedOutput));
    QProcess *crashed = m_running.back().get();
    QTRY_VERIFY_WITH_TIMEOUT(crashedOutput->contains("shown\n"), 20000);
    crashed->kill(); // no chance to remove its socket
    QVERIFY(crashed->waitForFinished(5000));

    auto nextOutput = std::make_shared<QByteArray>();
    m_running.push_back(launch({"a.html"}, m_homes->filePath("next"), nextOutput));
    QProcess *next = m_running.back().get();
    QTRY_VERIFY_WITH_TIMEOUT(nextOutput->contains("shown\n"), 20000);
    QCOMPARE(next->state(), QProcess::Running);

    // And it serves the start after it.
    auto laterOutput = std::make_shared<QByteArray>();
    auto later = launch({"c.html"}, m_homes->filePath("later"), laterOutput);
    QVERIFY(later->waitForFinished(10000));
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY(nextOutput->contains("received: " + QFile::encodeName(m_homes->filePath("later")) + "/c.html\n"));
}

void TestSecondStart::frozenInstanceKeepsItsName()
{
    auto firstOutput = std::make_shared<QByteArray>();
    m_running.push_back(launch({}, m_homes->filePath("first"), firstOutput));
    QProcess *first = m_running.back().get();
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput->contains("shown\n"), 20000);
    const QString socket = m_runtime->filePath(QStringLiteral("tshtmleditor10-%1").arg(::getuid()));
    struct stat before {
    };
    QCOMPARE(::lstat(QFile::encodeName(socket).constData(), &before), 0);
    const pid_t pid = pid_t(first->processId());

    // Frozen as by a page that takes seconds per key: alive, but not answering.
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    const QString secondHome = m_homes->filePath("second");
    auto secondOutput = std::make_shared<QByteArray>();
    auto second = launch({"a.html"}, secondHome, secondOutput);
    const bool ended = second->waitForFinished(30000);
    const QByteArray errors = second->readAllStandardError();
    *secondOutput += second->readAllStandardOutput();
    // The frozen instance goes on before anything can fail, so no case leaves it stopped.
    QCOMPARE(::kill(pid, SIGCONT), 0);

    QVERIFY(ended);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    QVERIFY2(errors.contains("The running Tessaline HTML Editor does not answer"), errors.constData());
    QVERIFY2(errors.contains(QFile::encodeName(secondHome) + "/a.html"), errors.constData());
    QVERIFY(!secondOutput->contains("shown"));
    // The name stayed with the first instance, which opens the file once it is back.
    struct stat after {
    };
    QCOMPARE(::lstat(QFile::encodeName(socket).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput->contains("received: " + QFile::encodeName(secondHome) + "/a.html\n"), 20000);
    QCOMPARE(first->state(), QProcess::Running);

    // And it still serves later starts.
    auto laterOutput = std::make_shared<QByteArray>();
    auto later = launch({"c.html"}, m_homes->filePath("later"), laterOutput);
    QVERIFY(later->waitForFinished(10000));
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY(firstOutput->contains("received: " + QFile::encodeName(m_homes->filePath("later")) + "/c.html\n"));
}

void TestSecondStart::dashNamesAreFileNames_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("handedOver"); // relative to the start's own folder
    QTest::newRow("dash name") << QStringList{"-dash.html"} << QStringLiteral("-dash.html");
    QTest::newRow("double dash, then a dash name") << QStringList{"--", "-x.html"} << QStringLiteral("-x.html");
    QTest::newRow("double dash, then a qt option") << QStringList{"--", "-style", "b.html"} << QStringLiteral("-style");
    QTest::newRow("qt option, double dash, name")
        << QStringList{"-style", "fusion", "--", "--c.html"} << QStringLiteral("--c.html");
}

void TestSecondStart::dashNamesAreFileNames()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, handedOver);
    auto firstOutput = std::make_shared<QByteArray>();
    m_running.push_back(launch({}, m_homes->filePath("first"), firstOutput));
    QTRY_VERIFY_WITH_TIMEOUT(firstOutput->contains("shown\n"), 20000);

    const QString secondHome = m_homes->filePath("second");
    auto secondOutput = std::make_shared<QByteArray>();
    auto second = launch(arguments, secondHome, secondOutput);
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY(firstOutput->contains("received: "));
    QCOMPARE(firstOutput->mid(firstOutput->indexOf("received: ")),
             "received: " + QFile::encodeName(secondHome + QLatin1Char('/') + handedOver) + "\n");
}

TESSALINE_TEST_MAIN(TestSecondStart, QCoreApplication)
#include "tst_secondstart.moc"
