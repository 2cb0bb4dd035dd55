/*
 * Manages a side panel that either sits pinned in a host beside a tab strip or, unpinned, lives in
 * a clipping frame and slides out from under the strip. setPinned moves the panel between the
 * host's layout and that frame; slideOut and slideIn animate its position, and a 200 ms timer
 * polls the pointer to slide it back once it leaves both host and frame. The strip's current page
 * decides which content widget sits in the panel, the others going back into their strip pages.
 * panelMode, mouseOver and loadPage are optional callbacks.
 */
#include "shell/SidePanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

SidePanelModeAction ApplySidePanelMode(bool startUp, int mode, bool pinned, bool pinnedAtLastClose)
{
    // After start-up only mode 1 acts, pinning the files page when unpinned; at start-up mode 2
    // restores the pinned state of the last session and modes 0 and 3 start unpinned.
    if (!startUp)
        return mode == 1 && !pinned ? SidePanelModeAction::PinFiles : SidePanelModeAction::Nothing;
    switch (mode) {
    case 0:
    case 3:
        return pinned ? SidePanelModeAction::Unpin : SidePanelModeAction::Nothing;
    case 1:
        return pinned ? SidePanelModeAction::Nothing : SidePanelModeAction::PinFiles;
    case 2:
        return pinnedAtLastClose && !pinned ? SidePanelModeAction::PinFiles : SidePanelModeAction::Nothing;
    default:
        return SidePanelModeAction::Nothing;
    }
}

bool MouseInSidePanel(const QPoint &pointer, const QRect &hostRect, const QRect &panelRect)
{
    // A hidden frame passes an empty rectangle, which contains no point, so then only the host
    // counts.
    return hostRect.contains(pointer) || panelRect.contains(pointer);
}

SidePanelController::SidePanelController(const Widgets &widgets, QObject *parent) : QObject(parent), m_w(widgets)
{
    // The unpinned panel moves inside a clipping frame beside the strip, so it appears
    // from under the strip's edge and never covers the strip itself.
    auto *clip = new QWidget(m_w.window);
    clip->setObjectName(QStringLiteral("pnlFloatClip"));
    clip->setAccessibleName(QStringLiteral("Side panel"));
    clip->hide();

    m_watch = new QTimer(this);
    m_watch->setInterval(200);
    connect(m_watch, &QTimer::timeout, this, &SidePanelController::checkPointer);

    m_animation = new QPropertyAnimation(m_w.panel, "pos", this);
    // At the end of a slide out, mode 3 pins the panel where it stands; at the end of a slide in
    // the frame is hidden, unless the panel was pinned meanwhile.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_slideOut) {
            emit slideFinished(true);
            if (panelMode && panelMode() == 3)
                setPinned(true);
        } else if (!m_pinned) {
            m_w.panel->parentWidget()->hide();
            emit slideFinished(false);
        }
    });

    m_w.strip->tabBar()->setMouseTracking(true);
    m_watchedBar = m_w.strip->tabBar();
    m_watchedBar->installEventFilter(this);
    connect(m_w.strip, &QTabWidget::currentChanged, this, &SidePanelController::pageChanged);

    // Start unpinned: the panel rests in its frame, hidden.
    if (auto *layout = m_w.host->layout())
        layout->removeWidget(m_w.panel);
    m_w.panel->setParent(clip);
    m_w.panel->setMinimumWidth(0);
    m_w.host->setFixedWidth(m_w.strip->width() + 4);
    if (QWidget *files = m_w.contents.value(0)) {
        m_w.panel->layout()->addWidget(files);
        files->show();
    }
}

QRect SidePanelController::panelPlace() const
{
    // The frame lies just right of the host, in window coordinates, PanelWidth wide and as tall as
    // the host.
    const QPoint topLeft = m_w.host->mapTo(m_w.window, QPoint(m_w.host->width(), 0));
    return {topLeft, QSize(PanelWidth, m_w.host->height())};
}

int SidePanelController::restLeft() const
{
    return -PanelWidth;
}

int SidePanelController::outLeft() const
{
    return 0;
}

QString SidePanelPinGlyph(bool pinned)
{
    return pinned ? QStringLiteral("\u25C2") : QStringLiteral("\u25B8");
}

void SidePanelController::togglePin()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setPinned(!m_pinned);
    QApplication::restoreOverrideCursor();
}

void SidePanelController::setPinned(bool pinned)
{
    // Asking for the state already held does nothing, except that an unpin still goes through
    // while the panel's parent is the host.
    if (pinned == m_pinned && (pinned || m_w.panel->parentWidget() != m_w.host))
        return;
    QWidget *clip = m_w.window->findChild<QWidget *>(QStringLiteral("pnlFloatClip"));
    m_animation->stop();
    m_watch->stop();
    m_pinned = pinned;
    m_sliding = false;
    const int strip = m_w.strip->width();
    if (pinned) {
        m_slideOut = false;
        clip->hide();
        m_w.panel->setParent(m_w.host);
        m_w.panel->setMinimumWidth(PanelWidth);
        if (auto *layout = qobject_cast<QBoxLayout *>(m_w.host->layout()))
            layout->addWidget(m_w.panel, 1);
        m_w.panel->show();
        m_w.host->setMinimumWidth(strip + PanelWidth);
        m_w.host->setMaximumWidth(500);
        if (m_w.splitter) {
            QList<int> sizes = m_w.splitter->sizes();
            if (sizes.size() > 1) {
                // The first pane becomes strip plus PanelWidth and the second takes what is left
                // of their old sum, never below 0, so the splitter's total stays the same.
                const int total = sizes.at(0) + sizes.at(1);
                sizes[0] = strip + PanelWidth;
                sizes[1] = qMax(0, total - sizes[0]);
                m_w.splitter->setSizes(sizes);
            }
            if (QWidget *handle = m_w.splitter->handle(1))
                handle->show();
        }
    } else {
        if (auto *layout = m_w.host->layout())
            layout->removeWidget(m_w.panel);
        m_w.panel->setParent(clip);
        m_w.panel->setMinimumWidth(0);
        m_w.host->setFixedWidth(strip + 4);
        if (m_w.splitter)
            if (QWidget *handle = m_w.splitter->handle(1))
                handle->hide();
        // From where it stood, the panel slides in and hides.
        clip->setGeometry(panelPlace());
        // The panel starts at its out position inside the frame, so slideIn animates it from fully
        // shown to hidden.
        m_w.panel->setGeometry(outLeft(), 0, PanelWidth, clip->height());
        m_w.panel->show();
        clip->show();
        clip->raise();
        slideIn();
    }
    // Every pin button found in the window gets the new tooltip and glyph; names that are not
    // found are skipped.
    for (const char *name : {"btnFloatPin", "btnFloatPinTags", "btnFloatPinJava", "btnFloatPinDhtml", "btnFloatPinSnip",
                             "RzBitBtn1", "btnFloatPinChar"})
        if (auto *pin = m_w.window->findChild<QAbstractButton *>(QString::fromLatin1(name))) {
            pin->setToolTip(pinned ? QStringLiteral("Unpin from Side") : QStringLiteral("Pin to Side"));
            pin->setAccessibleName(pin->toolTip());
            pin->setText(SidePanelPinGlyph(pinned));
        }
    emit pinnedChanged(pinned);
}

void SidePanelController::applyMode(bool startUp, bool pinnedAtLastClose)
{
    // Without a panelMode callback the mode counts as 0.
    switch (ApplySidePanelMode(startUp, panelMode ? panelMode() : 0, m_pinned, pinnedAtLastClose)) {
    case SidePanelModeAction::Nothing:
        break;
    case SidePanelModeAction::Unpin:
        setPinned(false);
        break;
    case SidePanelModeAction::PinFiles:
        m_w.strip->setCurrentIndex(0);
        setPinned(true);
        break;
    }
}

void SidePanelController::ShowSidePanelTab(int page)
{
    if (!m_pinned)
        setPinned(true);
    m_w.strip->setCurrentIndex(page);
}

void SidePanelController::slideOut()
{
    if (m_pinned || m_sliding)
        return;
    m_sliding = true;
    m_slideOut = true;
    QWidget *clip = m_w.panel->parentWidget();
    clip->setGeometry(panelPlace());
    // A slide out that interrupts a running slide in starts from where the panel stands, not from
    // rest.
    m_w.panel->setGeometry(m_animation->state() == QAbstractAnimation::Running ? m_w.panel->x() : restLeft(), 0,
                           PanelWidth, clip->height());
    m_animation->stop();
    m_w.panel->show();
    clip->show();
    clip->raise();
    // Durations scale with the distance left: the full PanelWidth takes 150 ms out, half of it 75
    // ms; sliding in takes 250 ms for the full width; qMax keeps either at least 1 ms.
    m_animation->setDuration(qMax(1, (outLeft() - m_w.panel->x()) * 150 / PanelWidth));
    m_animation->setStartValue(m_w.panel->pos());
    m_animation->setEndValue(QPoint(outLeft(), 0));
    m_animation->start();
    m_watch->start();
}

void SidePanelController::slideIn()
{
    m_slideOut = false;
    m_animation->stop();
    m_animation->setDuration(qMax(1, (m_w.panel->x() - restLeft()) * 250 / PanelWidth));
    m_animation->setStartValue(m_w.panel->pos());
    m_animation->setEndValue(QPoint(restLeft(), 0));
    m_animation->start();
}

void SidePanelController::checkPointer()
{
    if (m_pinned) {
        m_watch->stop();
        return;
    }
    const QRect host(m_w.host->mapToGlobal(QPoint(0, 0)), m_w.host->size());
    const QWidget *clip = m_w.panel->parentWidget();
    const QRect panel = clip->isVisible() ? QRect(clip->mapToGlobal(QPoint(0, 0)), clip->size()) : QRect();
    if (MouseInSidePanel(QCursor::pos(), host, panel))
        return;
    m_watch->stop();
    slideIn();
    // Clearing m_sliding lets the next hover or click slide the panel out again, even while it is
    // still sliding back.
    m_sliding = false;
}

void SidePanelController::pageChanged(int index)
{
    if (index < 0 || index >= m_w.contents.size())
        return;
    if (index != m_page) {
        // The content shown so far goes back into its own strip page before the new one moves into
        // the panel; loadPage runs even when the page is unchanged.
        QWidget *previous = m_w.contents.value(m_page);
        if (previous && m_w.strip->widget(m_page))
            m_w.strip->widget(m_page)->layout()->addWidget(previous);
        QWidget *next = m_w.contents.at(index);
        m_w.panel->layout()->addWidget(next);
        next->show();
        m_page = index;
    }
    if (loadPage)
        loadPage(index);
}

bool SidePanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedBar && !m_pinned) {
        const bool hover = event->type() == QEvent::MouseMove || event->type() == QEvent::Enter;
        const bool click = event->type() == QEvent::MouseButtonPress;
        const bool byMouseOver = mouseOver && mouseOver();
        // With mouseOver set, moving over or entering the strip's tab bar slides the panel out;
        // otherwise a press does, and neither does anything while pinned.
        if ((hover && byMouseOver) || (click && !byMouseOver))
            slideOut();
    }
    return QObject::eventFilter(watched, event);
}
