#pragma once
// Runs one external program: a program and its argument list (never a shell
// string), in a chosen working folder, optionally waited for. Everything is
// reported on the thread that owns the runner, through queued Qt signals of
// QProcess, so no thread of ours is involved.
//
// Besides the exit code, a run can end in a failure that is reported with its
// reason: the program could not be started, it crashed (or was killed by a
// signal), it ran past the time-out, or it was stopped. A time-out or Stop asks
// the program to end and kills it after a short grace.
//
// Deleting the runner (or its owner) while the program runs stops the program;
// no report is sent after that.

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTimer;

class TProcess : public QObject
{
    Q_OBJECT
public:
    // How the program's first window is shown. Linux programs have no such start
    // hint; swHide means the program runs without a terminal and its output is
    // discarded, the other values are kept for callers that name them.
    enum TShowWindow {
        swHide,
        swMaximize,
        swMinimize,
        swRestore,
        swShow,
        swShowDefault,
        swShowMaximized,
        swShowMinimized,
        swShowMinNoActive,
        swShowNA,
        swShowNoActivate,
        swShowNormal
    };
    Q_ENUM(TShowWindow)

    enum class Failure { None, FailedToStart, Crashed, TimedOut, Stopped };
    Q_ENUM(Failure)

    explicit TProcess(QObject *owner = nullptr);
    ~TProcess() override;

    QString Program() const { return m_program; }
    void setProgram(const QString &program) { m_program = program; }
    QStringList Arguments() const { return m_arguments; }
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    // Working folder of the program; empty means ours. Trimmed when the run starts.
    QString Directory() const { return m_directory; }
    void setDirectory(const QString &directory) { m_directory = directory; }
    TShowWindow ShowWindow() const { return m_showWindow; }
    void setShowWindow(TShowWindow value) { m_showWindow = value; }
    // Wait for the program and report how it ended; without it the program is started
    // on its own and only a failure to start is reported.
    bool Wait() const { return m_wait; }
    void setWait(bool value) { m_wait = value; }
    // Milliseconds a waited-for program may run; 0 means no limit.
    int Timeout() const { return m_timeoutMs; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // How long a program asked to end may take before it is killed.
    int Grace() const { return m_graceMs; }
    void setGrace(int milliseconds) { m_graceMs = milliseconds; }

    // Starts the program. False when a run is still going on, or (with failed()
    // emitted first) when the program could not be started.
    bool Run();
    // Ends a running program; the run is reported as stopped.
    void Stop();
    bool isRunning() const;

    Failure failure() const { return m_failure; }
    QString failureReason() const { return m_reason; }

signals:
    // The waited-for program ended by itself with this exit code.
    void OnFinished(TProcess *sender, quint32 exitCode);
    // The run failed; reason is a sentence for the user.
    void failed(TProcess *sender, TProcess::Failure failure, const QString &reason);

private:
    void endRun(Failure failure);
    void onFinished(int exitCode, int exitStatus);
    void fail(Failure failure, const QString &reason);

    QString m_program;
    QStringList m_arguments;
    QString m_directory;
    TShowWindow m_showWindow = swShowNormal;
    bool m_wait = false;
    int m_timeoutMs = 0;
    int m_graceMs = 2000;

    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
    // Set when we asked the program to end, so its end is reported as that.
    Failure m_ending = Failure::None;
    Failure m_failure = Failure::None;
    QString m_reason;
};
