#pragma once
// The split live preview follows the code editor: every edit restarts a single-shot timer,
// and the preview is refreshed once the typing has paused for a second. An edit costs a timer
// restart, whatever the size of the page.

#include <QObject>

#include <functional>

class QTimer;

class TSplitPreviewController : public QObject
{
    Q_OBJECT

public:
    static constexpr int DelayMs = 1000;

    explicit TSplitPreviewController(QObject *parent = nullptr);

    // Whether edits are followed now: the active document shows the split preview, a document
    // is open and no document switch is under way.
    void setFollowCheck(std::function<bool()> follow) { m_follow = std::move(follow); }
    // Refreshes the split preview; true when a page was shown.
    void setRefresh(std::function<bool()> refresh) { m_refresh = std::move(refresh); }

    // Called on every change of the code editor's text.
    void editorTextChanged();
    // The timer's handler; also called directly to refresh at once (a document was activated).
    void timerOnDemandTimer();
    // Drops a pending refresh (the split preview was hidden or its document closed).
    void cancel();

    QTimer *timerOnDemand() const { return m_timer; }

signals:
    void refreshed(bool shown);

private:
    QTimer *m_timer;
    std::function<bool()> m_follow;
    std::function<bool()> m_refresh;
};
