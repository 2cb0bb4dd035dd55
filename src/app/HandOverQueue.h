#pragma once
// Files handed over by later starts. A later start may arrive at any moment,
// also while a message box or dialog is open; a hand-over never opens a box
// inside another. Every name waits here until no box is open, then the files
// are opened in order and the names that could not be opened are reported
// together in one message, however many arrived.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The one message about names that were handed over and could not be opened.
struct HandOverReport {
    QString caption;
    QString text;
    bool isEmpty() const { return text.isEmpty(); }
};

// Each list is shown in the order given, each name once, at most
// HandOverListLimit names; the rest are counted.
HandOverReport handOverReport(const QStringList &missing, const QStringList &folders);
inline constexpr int HandOverListLimit = 20;

class HandOverQueue : public QObject
{
public:
    using OpenFile = std::function<void(const QString &fileName)>;

    // window: owner of the report box; open: opens an existing file.
    HandOverQueue(QWidget *window, OpenFile open);

    void add(const QString &name);
    qsizetype pendingCount() const { return m_pending.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True while a box is open; handling goes on when it closes.
    bool waitWhileBoxOpen();
    bool hasWork() const { return !m_pending.isEmpty() || !m_missing.isEmpty() || !m_folders.isEmpty(); }
    void scheduleHandling();
    void handlePending();
    void waitForModal(QWidget *modal);

    QPointer<QWidget> m_window;
    OpenFile m_open;
    QStringList m_pending;
    // Names handled but not yet reported.
    QStringList m_missing;
    QStringList m_folders;
    QPointer<QWidget> m_watchedModal;
    bool m_scheduled = false;
    bool m_handling = false;
};
