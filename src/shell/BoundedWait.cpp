/*
 * Runs a nested event loop until finish, abort, the guard's destruction or a single-shot timer
 * ends it, and reports whichever came first. end keeps only the first outcome and stops the loop
 * once exec has published it through m_loop. exec owns the loop, timer and wait cursor on its
 * stack, and user input stays queued while the loop runs.
 */
#include "shell/BoundedWait.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace
{

// The hourglass for the length of a wait (only where there is a screen to show it).
class WaitCursor
{
public:
    WaitCursor() : m_set(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        // The destructor restores only what was set here, so a run without a GUI application never
        // pops an override cursor it did not push.
        if (m_set)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set;
};

} // namespace

BoundedWait::BoundedWait(QObject *guard, int timeoutMs, QObject *parent)
    : QObject(parent), m_guard(guard), m_hadGuard(guard != nullptr), m_timeoutMs(timeoutMs)
{
    if (guard)
        connect(guard, &QObject::destroyed, this, [this]() { end(Aborted); });
}

BoundedWait::~BoundedWait()
{
    if (m_loop)
        m_loop->exit();
}

void BoundedWait::finish()
{
    end(Done);
}

void BoundedWait::abort()
{
    end(Aborted);
}

void BoundedWait::end(Result result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    if (m_loop)
        m_loop->exit();
}

BoundedWait::Result BoundedWait::exec()
{
    if (m_ended)
        return m_result;
    if (m_hadGuard && m_guard.isNull())
        return Aborted; // the guarded object is already gone
    WaitCursor cursor;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this]() { end(TimedOut); });
    timer.start(m_timeoutMs);
    m_loop = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_loop = nullptr;
    // The loop can also stop without end, as when the destructor exits it; the wait then counts as
    // timed out, so the result is always defined.
    if (!m_ended)
        end(TimedOut);
    return m_result;
}
