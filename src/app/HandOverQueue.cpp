#include "app/HandOverQueue.h"

#include "core/RegularFile.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace
{

// The names once each, in their order.
QStringList distinct(const QStringList &names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &name : names) {
        if (!seen.contains(name)) {
            seen.insert(name);
            result += name;
        }
    }
    return result;
}

// At most HandOverListLimit lines, then how many more there are.
QString listOf(const QStringList &names)
{
    QStringList lines = names.mid(0, HandOverListLimit);
    if (names.size() > HandOverListLimit)
        lines += QStringLiteral("... and %1 more").arg(names.size() - HandOverListLimit);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

HandOverReport handOverReport(const QStringList &missingNames, const QStringList &folderNames)
{
    const QStringList missing = distinct(missingNames);
    const QStringList folders = distinct(folderNames);
    QStringList parts;
    if (missing.size() == 1)
        parts += QStringLiteral("The following file could not be found:\n\n%1").arg(missing.constFirst());
    else if (missing.size() > 1)
        parts +=
            QStringLiteral("The following %1 files could not be found:\n\n%2").arg(missing.size()).arg(listOf(missing));
    if (folders.size() == 1)
        parts += QStringLiteral("The following is a folder, not a file, and was not opened:\n\n%1")
                     .arg(folders.constFirst());
    else if (folders.size() > 1)
        parts += QStringLiteral("The following %1 are folders, not files, and were not opened:\n\n%2")
                     .arg(folders.size())
                     .arg(listOf(folders));
    if (parts.isEmpty())
        return {};
    const QString caption = missing.isEmpty() ? QStringLiteral("Folder Not Opened") : QStringLiteral("File Not Found");
    return {caption, parts.join(QStringLiteral("\n\n"))};
}

HandOverQueue::HandOverQueue(QWidget *window, OpenFile open)
    : QObject(window), m_window(window), m_open(std::move(open))
{
    // Queued, so the names are handled from the event loop after the box's
    // caller has gone on, not inside its stack.
    connect(
        PromptActivity::instance(), &PromptActivity::allClosed, this,
        [this] {
            if (hasWork())
                scheduleHandling();
        },
        Qt::QueuedConnection);
}

void HandOverQueue::add(const QString &name)
{
    if (name.isEmpty())
        return;
    m_pending += name;
    scheduleHandling();
}

bool HandOverQueue::waitWhileBoxOpen()
{
    if (PromptActivity::instance()->openCount() == 0 && !QApplication::activeModalWidget())
        return false;
    // A message box of ours says so when it closes (allClosed); a dialog by hiding.
    if (QWidget *modal = QApplication::activeModalWidget())
        waitForModal(modal);
    return true;
}

void HandOverQueue::scheduleHandling()
{
    // A thousand hand-overs in one burst are handled in one pass.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        handlePending();
    });
}

void HandOverQueue::waitForModal(QWidget *modal)
{
    if (m_watchedModal == modal)
        return;
    if (m_watchedModal)
        m_watchedModal->removeEventFilter(this);
    m_watchedModal = modal;
    modal->installEventFilter(this);
    connect(modal, &QObject::destroyed, this, [this] {
        if (hasWork())
            scheduleHandling();
    });
}

bool HandOverQueue::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedModal && event->type() == QEvent::Hide) {
        m_watchedModal->removeEventFilter(this);
        m_watchedModal = nullptr;
        if (hasWork())
            scheduleHandling();
    }
    return QObject::eventFilter(watched, event);
}

void HandOverQueue::handlePending()
{
    // A box a file's opening asks (an encoding question, say) runs an event
    // loop: names arriving meanwhile join the pass already running.
    if (m_handling || !hasWork())
        return;
    if (waitWhileBoxOpen())
        return;
    {
        m_handling = true;
        const auto done = qScopeGuard([this] { m_handling = false; });
        while (!m_pending.isEmpty()) {
            const QString name = m_pending.takeFirst();
            // A pipe, a device or a socket goes to the open, which says what it is.
            const RegularFile::Kind kind = RegularFile::kindOf(name);
            if (kind == RegularFile::Kind::Folder)
                m_folders += name;
            else if (kind == RegularFile::Kind::Missing)
                m_missing += name;
            else
                m_open(name);
        }
    }
    // Opening a file may have left a dialog open; the report waits for it too.
    if (waitWhileBoxOpen())
        return;
    const HandOverReport report = handOverReport(m_missing, m_folders);
    m_missing.clear();
    m_folders.clear();
    if (!report.isEmpty())
        prompts().message(report.caption, report.text, PromptIcon::Warning, PromptButtons::Ok, m_window.data());
}
