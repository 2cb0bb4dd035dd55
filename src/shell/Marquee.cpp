/*
 * Plays the About box's credits. MarqueeScroll keeps the scroll offset as plain numbers.
 * TddgMarquee draws every line once into a tall picture, then on each 50 ms timer tick moves the
 * scroll 2 pixels and paints the slice of the picture at the offset inside its bevel.
 * SetActive(true) must come first, because it draws the picture and sizes the scroll before the
 * timer runs. When tick reports Stopped, the widget turns itself off and emits OnDone.
 */
#include "shell/Marquee.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>

bool MarqueeScroll::isHeading(int line) const
{
    // The bounds check lets line == size ask about the line after the last one; a negative line is
    // never a heading.
    return line == 0 || (line > 0 && line <= m_lines.size() && m_lines.at(line - 1).isEmpty());
}

void MarqueeScroll::start(int lineHeight, int panelHeight, int clientHeight)
{
    m_lineHeight = lineHeight;
    m_panelHeight = panelHeight;
    m_clientHeight = clientHeight;
    m_offset = startOffset();
}

MarqueeScroll::Step MarqueeScroll::tick()
{
    if (!scrollDown) {
        // Upward, the scroll runs while the offset is at most the client height plus all the
        // lines' height, less 2. With 3 lines of 14 pixels in a 70 pixel client area, it moves
        // until the offset passes 110 and ends at 112.
        if (m_offset <= m_clientHeight + int(m_lines.size()) * m_lineHeight - 2) {
            m_offset += 2;
            return Step::Moved;
        }
    } else if (m_offset >= 2) {
        m_offset -= 2;
        return Step::Moved;
    }
    if (!continuousScroll)
        return Step::Stopped;
    // Scrolling down starts again from the bottom; from the top it would stand still.
    m_offset = startOffset();
    return Step::Restarted;
}

TddgMarquee::TddgMarquee(QWidget *parent) : QFrame(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ddgMarquee"));
    setAccessibleName(QStringLiteral("Credits"));
    resize(100, 75);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &TddgMarquee::timerTick);
}

QRect TddgMarquee::innerRect() const
{
    const int bevel = lineWidth();
    return QRect(QPoint(bevel, bevel), QPoint(width() - 2 * bevel, height() - 2 * bevel));
}

void TddgMarquee::SetActive(bool value)
{
    if (value && !m_active && !m_scroll.lines().isEmpty()) {
        m_active = true;
        FillBitmap();
        m_timer->start();
    } else if (!value && m_active) {
        m_timer->stop();
        m_active = false;
        emit OnDone();
        m_bitmap = QPixmap();
        update();
    }
}

void TddgMarquee::FillBitmap()
{
    const QFontMetrics metrics(font());
    // The line height comes from the widget's own font, though headings are drawn bold at 10
    // points.
    m_scroll.start(metrics.height() + metrics.leading(), height(), contentsRect().height());
    m_bitmap = QPixmap(width(), std::max(1, m_scroll.fullHeight()));
    const QColor paper = palette().color(backgroundRole());
    m_bitmap.fill(paper);
    QPainter painter(&m_bitmap);
    const QRect inner = innerRect();
    const Qt::Alignment align = m_justify == TJustification::tjLeft    ? Qt::AlignLeft
                                : m_justify == TJustification::tjRight ? Qt::AlignRight
                                                                       : Qt::AlignHCenter;
    const QStringList &lines = m_scroll.lines();
    for (int i = 0; i < lines.size(); ++i) {
        QFont lineFont = font();
        const bool heading = m_scroll.isHeading(i);
        lineFont.setBold(heading);
        lineFont.setPointSize(heading ? 10 : 8);
        painter.setFont(lineFont);
        painter.setPen(heading ? QColor(Qt::yellow) : QColor(Qt::white));
        const QRect line(inner.left(), m_scroll.lineTop(i), inner.width(), m_scroll.lineHeight());
        painter.drawText(line, int(align | Qt::AlignVCenter | Qt::TextSingleLine), lines.at(i));
    }
}

void TddgMarquee::timerTick()
{
    if (m_scroll.tick() == MarqueeScroll::Step::Stopped) {
        SetActive(false);
        return;
    }
    update(innerRect());
}

void TddgMarquee::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_active || m_bitmap.isNull())
        return;
    QPainter painter(this);
    const QRect inner = innerRect();
    painter.drawPixmap(QRect(inner.topLeft(), inner.size()), m_bitmap,
                       QRect(0, m_scroll.offset(), inner.width(), inner.height()));
}
