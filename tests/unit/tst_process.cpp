// The external program runner: exit codes, start failures, crashes, time-out and
// Stop, the working folder, and an owner that goes away while the program runs.

#include "TestSupport.h"
#include "sitetools/process.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

// Runs /bin/sh scripts and missing programs through TProcess. Each run must report through exactly
// one of its two signals, OnFinished or failed.
class TestProcess : public QObject
{
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void directoryIsTrimmed();
    void ownerDeletedMidRun();
    void runWithoutWait();
};

// How each run ends: "exit N" (OnFinished with N) or the failure's name.
void TestProcess::outcome_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("expected");

    // Every row that starts runs /bin/sh -c, so the script's exit status, a signal or a sleep
    // decides how the run ends.
    const QString sh = QStringLiteral("/bin/sh");
    QTest::newRow("exit code 3") << sh << QStringList{"-c", "exit 3"} << "" << true << "exit 3";
    QTest::newRow("exit code 0") << sh << QStringList{"-c", "exit 0"} << "" << true << "exit 0";
    QTest::newRow("exit code 255") << sh << QStringList{"-c", "exit 255"} << "" << true << "exit 255";
    // A missing absolute path and a name not found in the search path both fail inside Run, so
    // starts is false.
    QTest::newRow("missing program") << "/nonexistent/cleaner" << QStringList{} << "" << false << "FailedToStart";
    QTest::newRow("not in the path") << "tessaline-no-such-program" << QStringList{} << "" << false << "FailedToStart";
    // kill -KILL $$ kills the shell itself, so it ends by a signal rather than with an exit code,
    // and the run reports Crashed.
    QTest::newRow("killed by a signal") << sh << QStringList{"-c", "kill -KILL $$"} << "" << true << "Crashed";
    // exec replaces the shell with sleep, so only one process is left to end when the time-out
    // strikes.
    QTest::newRow("time-out") << sh << QStringList{"-c", "exec sleep 30"} << "timeout" << true << "TimedOut";
    // This script ignores TERM and loops, yet the row still expects TimedOut, so the runner must
    // end a program that ignores that request.
    QTest::newRow("time-out, ends ignored")
        << sh << QStringList{"-c", "trap '' TERM; while :; do sleep 0.05; done"} << "timeout" << true << "TimedOut";
    QTest::newRow("stop") << sh << QStringList{"-c", "exec sleep 30"} << "stop" << true << "Stopped";
    // Arguments go to the program as they are: no shell splits or expands them.
    QTest::newRow("arguments verbatim") << sh
                                        << QStringList{"-c", "test \"$1\" = 'a b;$HOME' && exit 7", "x", "a b;$HOME"}
                                        << "" << true << "exit 7";
}

void TestProcess::outcome()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, action);
    QFETCH(bool, starts);
    QFETCH(QString, expected);

    TProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setShowWindow(TProcess::swHide);
    // With wait set, Run returns while the program runs and the end is reported later by a signal.
    // runWithoutWait shows that without it no OnFinished ever comes.
    process.setWait(true);
    process.setGrace(200);
    // The time-out is set only for the timeout rows; the other rows run with none.
    if (action == QLatin1String("timeout"))
        process.setTimeout(300);

    QString outcome;
    int reports = 0;
    // OnFinished carries the sender and the exit code, which is turned into "exit N" to match the
    // row; for example, exit 255 arrives as 255 and becomes "exit 255".
    connect(&process, &TProcess::OnFinished, this, [&](TProcess *sender, quint32 code) {
        QCOMPARE(sender, &process);
        outcome = QStringLiteral("exit ") + QString::number(code);
        ++reports;
    });
    // failed carries a Failure value, and QMetaEnum turns it into its enumerator name, such as
    // TimedOut, to compare with the row.
    connect(&process, &TProcess::failed, this, [&](TProcess *sender, TProcess::Failure failure, const QString &) {
        QCOMPARE(sender, &process);
        outcome = QString::fromLatin1(QMetaEnum::fromType<TProcess::Failure>().valueToKey(int(failure)));
        ++reports;
    });

    QCOMPARE(process.Run(), starts);
    // A start failure is reported inside Run itself, so outcome is already set before any event is
    // processed.
    if (!starts) {
        // Reported at once, not later.
        QCOMPARE(outcome, expected);
        QVERIFY(!process.isRunning());
        QVERIFY(process.failureReason().contains(QStringLiteral("could not be started")));
        return;
    }
    QVERIFY(process.isRunning());
    if (action == QLatin1String("stop"))
        process.Stop();
    // QTRY_VERIFY_WITH_TIMEOUT runs the event loop for up to 20000 ms until a report arrives.
    QTRY_VERIFY_WITH_TIMEOUT(reports > 0, 20000);
    QCOMPARE(outcome, expected);
    QVERIFY(!process.isRunning());
    // Every ending that is not a normal exit must leave a failure reason.
    if (!expected.startsWith(QLatin1String("exit")))
        QVERIFY(!process.failureReason().isEmpty());
    // Exactly one report per run.
    QCoreApplication::processEvents();
    QCOMPARE(reports, 1);
}

// Spaces and a tab around the folder are removed: Directory() returns the bare path, and pwd run
// there names the same folder. canonicalPath compares the two even when the temp folder is reached
// through a symbolic link.
void TestProcess::directoryIsTrimmed()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), QStringLiteral("pwd > where.txt")});
    process.setDirectory(QStringLiteral("  ") + folder.path() + QStringLiteral(" \t"));
    process.setShowWindow(TProcess::swHide);
    process.setWait(true);
    QSignalSpy finished(&process, &TProcess::OnFinished);
    QVERIFY(process.Run());
    QCOMPARE(process.Directory(), folder.path());
    QVERIFY(finished.wait(20000));
    // The second argument of OnFinished is the exit code, and 0 shows the script ran to its end.
    QCOMPARE(finished.at(0).at(1).value<quint32>(), 0u);
    QFile where(folder.filePath(QStringLiteral("where.txt")));
    QVERIFY(where.open(QIODevice::ReadOnly));
    QCOMPARE(QDir(QString::fromLocal8Bit(where.readAll().trimmed())).canonicalPath(),
             QDir(folder.path()).canonicalPath());
}

void TestProcess::ownerDeletedMidRun()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    auto owner = std::make_unique<QObject>();
    // The process is a child of owner, so resetting owner deletes the process while the program
    // still runs.
    auto *process = new TProcess(owner.get());
    process->setProgram(QStringLiteral("/bin/sh"));
    // The program tells its own process id, then waits.
    process->setArguments({QStringLiteral("-c"), QStringLiteral("echo $$ > pid.txt; exec sleep 30")});
    process->setDirectory(folder.path());
    process->setShowWindow(TProcess::swHide);
    process->setWait(true);
    int reports = 0;
    // A separate context object that outlives the process keeps the counting connections alive, so
    // a report sent while the process is being destroyed would still be counted.
    QObject observer;
    connect(process, &TProcess::OnFinished, &observer, [&] { ++reports; });
    connect(process, &TProcess::failed, &observer, [&] { ++reports; });
    QVERIFY(process->Run());

    QFile pidFile(folder.filePath(QStringLiteral("pid.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(pidFile.exists() && pidFile.size() > 0, 20000);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const qint64 pid = pidFile.readAll().trimmed().toLongLong();
    QVERIFY(pid > 0);
    // kill with signal 0 sends nothing and only checks that the pid exists; 0 means the sleeping
    // program is alive.
    QCOMPARE(::kill(pid_t(pid), 0), 0);

    owner.reset();
    // The program is gone (and reaped), and nothing was reported.
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    // Processing events lets any queued report arrive, so a count of zero also rules out a late
    // signal.
    QCoreApplication::processEvents();
    QCOMPARE(reports, 0);
}

// Without wait, Run starts the program and returns with isRunning false. The program still runs,
// as mark.txt shows, but OnFinished never fires. A start failure on the same object still reports
// failed once, inside Run.
void TestProcess::runWithoutWait()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), QStringLiteral("echo done > mark.txt")});
    process.setDirectory(folder.path());
    process.setShowWindow(TProcess::swHide);
    QSignalSpy finished(&process, &TProcess::OnFinished);
    QVERIFY(process.Run());
    QVERIFY(!process.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("mark.txt"))), 20000);
    QCOMPARE(finished.count(), 0);

    process.setProgram(QStringLiteral("/nonexistent/program"));
    QSignalSpy failed(&process, &TProcess::failed);
    QVERIFY(!process.Run());
    QCOMPARE(failed.count(), 1);
}

TESSALINE_TEST_MAIN(TestProcess, QCoreApplication)
#include "tst_process.moc"
