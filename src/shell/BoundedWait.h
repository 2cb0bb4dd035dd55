#pragma once
// Waiting for an asynchronous answer of a web view without hanging: a local event loop that
// ends when the answer comes, when the time is up, when the guarded object (the window) goes
// away, or when someone aborts it (the window is closing). The hourglass shows meanwhile and
// the previous cursor comes back however the wait ends.

#include <QObject>
#include <QPointer>

#include <functional>

class QEventLoop;

class BoundedWait : public QObject
{
    Q_OBJECT

public:
    enum Result { Done, TimedOut, Aborted };

    // guard: when it is destroyed during the wait, the wait ends with Aborted.
    BoundedWait(QObject *guard, int timeoutMs, QObject *parent = nullptr);
    ~BoundedWait() override;

    // Ends the wait with Done (before exec: exec returns at once).
    void finish();
    // Ends the wait with Aborted.
    void abort();
    bool isRunning() const { return m_loop != nullptr; }

    Result exec();

private:
    void end(Result result);

    QPointer<QObject> m_guard;
    bool m_hadGuard;
    int m_timeoutMs;
    QEventLoop *m_loop = nullptr;
    bool m_ended = false;
    Result m_result = TimedOut;
};
