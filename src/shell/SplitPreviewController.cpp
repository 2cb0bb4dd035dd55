/*
 * Debounces preview refreshes: an edit restarts the single-shot timer unless the follow check
 * refuses. The timeout runs the refresh callback and emits refreshed with its result, or with
 * false when none is set.
 */
#include "shell/SplitPreviewController.h"

#include <QTimer>

TSplitPreviewController::TSplitPreviewController(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("timerOnDemand"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(DelayMs);
    connect(m_timer, &QTimer::timeout, this, &TSplitPreviewController::timerOnDemandTimer);
}

void TSplitPreviewController::editorTextChanged()
{
    if (m_follow && !m_follow())
        return;
    m_timer->start(DelayMs);
}

void TSplitPreviewController::timerOnDemandTimer()
{
    // A direct call stops a pending timeout so the refresh does not run twice.
    m_timer->stop();
    const bool shown = m_refresh ? m_refresh() : false;
    emit refreshed(shown);
}

void TSplitPreviewController::cancel()
{
    m_timer->stop();
}
