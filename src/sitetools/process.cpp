/*
 * Implements TProcess on top of QProcess. Run reads the settings into a new QProcess. A run that
 * is not waited for is started detached, and its QProcess is deleted at once. A waited-for run
 * keeps its QProcess in m_process, and that pointer is the only running flag. The finished signal
 * goes to onFinished. A time-out or Stop goes through endRun, which records the reason in
 * m_ending, so the end that follows is reported as that reason rather than as a crash. onFinished
 * clears m_process and the timer before it reports, so a handler may call Run again at once.
 */
#include "sitetools/process.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace
{

// Gives the last path part for messages. For example, "/usr/bin/tidy" gives "tidy". When that part
// is empty, as for "" or a path ending in a slash, the string is returned as it came.
QString programName(const QString &program)
{
    const QString name = QFileInfo(program).fileName();
    return name.isEmpty() ? program : name;
}

} // namespace

TProcess::TProcess(QObject *owner) : QObject(owner) {}

TProcess::~TProcess()
{
    // Nothing may be reported to an object going away, and the program must not
    // outlive the window that waits for it.
    if (m_process) {
        disconnect(m_process, nullptr, this, nullptr);
        m_process->kill();
        // The wait is bounded by the grace, so destruction never blocks longer than m_graceMs on a
        // program that will not die.
        m_process->waitForFinished(m_graceMs);
        delete m_process;
        m_process = nullptr;
    }
}

bool TProcess::isRunning() const
{
    return m_process != nullptr;
}

void TProcess::fail(Failure failure, const QString &reason)
{
    m_failure = failure;
    m_reason = reason;
    emit failed(this, failure, reason);
}

// Each run starts from a clear state: the last failure, its reason and any pending end request are
// reset before anything can fail again.
bool TProcess::Run()
{
    if (m_process)
        return false;
    m_failure = Failure::None;
    m_reason.clear();
    m_ending = Failure::None;
    // The trimmed folder is stored back, so Directory() shows it after the run starts.
    m_directory = m_directory.trimmed();

    auto *process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments(m_arguments);
    if (!m_directory.isEmpty())
        process->setWorkingDirectory(m_directory);
    // With standard input on the null device, a program that reads input sees end of file instead
    // of waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    if (m_showWindow == swHide) {
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
    } else {
        process->setProcessChannelMode(QProcess::ForwardedChannels);
    }

    const QString name = programName(m_program);
    if (!m_wait) {
        // Here the QProcess only carries the settings to startDetached. The error text is read
        // before it is deleted, and with an empty program nothing is started.
        const bool started = !m_program.isEmpty() && process->startDetached();
        const QString error = process->errorString();
        delete process;
        if (!started)
            fail(Failure::FailedToStart,
                 QStringLiteral("The program \"%1\" could not be started: %2").arg(name, error));
        return started;
    }

    if (!m_program.isEmpty()) {
        process->start();
        // Starting is a fork and an exec: waiting for it tells at once whether the
        // program runs, so a missing program is reported right away.
        process->waitForStarted(-1);
    }
    // This one check covers both an empty program name and a start that failed.
    if (process->state() != QProcess::Running) {
        const QString error = m_program.isEmpty() ? QStringLiteral("no program was named") : process->errorString();
        delete process;
        fail(Failure::FailedToStart, QStringLiteral("The program \"%1\" could not be started: %2").arg(name, error));
        return false;
    }

    // m_process is set only once the program is running, so isRunning() is true only for a live
    // waited-for run.
    m_process = process;
    connect(process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { onFinished(exitCode, int(status)); });
    // A time-out of 0 or less starts no timer, so the run has no limit.
    if (m_timeoutMs > 0) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] { endRun(Failure::TimedOut); });
        m_timer->start(m_timeoutMs);
    }
    return true;
}

void TProcess::Stop()
{
    endRun(Failure::Stopped);
}

void TProcess::endRun(Failure failure)
{
    // Only the first end request counts. For example, a time-out followed by Stop is still
    // reported as a time-out, and a later request sends no second terminate.
    if (!m_process || m_ending != Failure::None)
        return;
    m_ending = failure;
    m_process->terminate();
    // A program that ignores the request is killed after the grace.
    QTimer::singleShot(m_graceMs, m_process, &QProcess::kill);
}

// The process is released with deleteLater because this runs inside its own finished signal.
void TProcess::onFinished(int exitCode, int exitStatus)
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    QProcess *process = m_process;
    m_process = nullptr;
    if (process) {
        disconnect(process, nullptr, this, nullptr);
        process->deleteLater();
    }

    const QString name = programName(m_program);
    const Failure ending = m_ending;
    m_ending = Failure::None;
    // An end we asked for wins over the exit status. A program killed after the grace gives
    // CrashExit, yet it is still reported as timed out or stopped.
    if (ending == Failure::TimedOut) {
        fail(ending, QStringLiteral("The program \"%1\" did not finish within %2 seconds and was stopped.")
                         .arg(name)
                         .arg((m_timeoutMs + 999) / 1000));
    } else if (ending == Failure::Stopped) {
        fail(ending, QStringLiteral("The program \"%1\" was stopped.").arg(name));
    } else if (exitStatus == QProcess::CrashExit) {
        fail(Failure::Crashed,
             QStringLiteral("The program \"%1\" ended abnormally (it crashed or was killed).").arg(name));
    } else {
        // The exit code is cast to quint32, so -1 arrives as 4294967295.
        emit OnFinished(this, quint32(exitCode));
    }
}
