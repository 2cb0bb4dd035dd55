#pragma once
// The scrolling credits panel of the About box.
//
// MarqueeScroll is the scroll itself as plain numbers (where the text stands, when it
// restarts or stops); TddgMarquee paints it on a panel and moves it on a 50 ms timer.

#include <QFrame>
#include <QPixmap>
#include <QStringList>

class QTimer;

enum class TJustification { tjCenter, tjLeft, tjRight };

class MarqueeScroll
{
public:
    enum class Step { Moved, Restarted, Stopped };

    void setLines(const QStringList &lines) { m_lines = lines; }
    const QStringList &lines() const { return m_lines; }
    bool scrollDown = false;
    bool continuousScroll = false;

    // Line 0 and every line after an empty line open a group: they are drawn as headings.
    bool isHeading(int line) const;

    // Sets up the scroll for a panel: lineHeight per line, the panel's and its client area's
    // heights. The offset starts at the top (or, scrolling down, at the bottom).
    void start(int lineHeight, int panelHeight, int clientHeight);
    // One timer tick: 2 pixels on, or a restart, or the end.
    Step tick();

    int offset() const { return m_offset; }
    int lineHeight() const { return m_lineHeight; }
    // Height of the picture that holds every line with a blank panel above and below.
    int fullHeight() const { return int(m_lines.size()) * m_lineHeight + 2 * m_panelHeight; }
    // Where line i is drawn in that picture.
    int lineTop(int line) const { return m_panelHeight + line * m_lineHeight; }

private:
    int startOffset() const { return scrollDown ? fullHeight() - m_panelHeight : 0; }

    QStringList m_lines;
    int m_lineHeight = 0;
    int m_panelHeight = 0;
    int m_clientHeight = 0;
    int m_offset = 0;
};

class TddgMarquee : public QFrame
{
    Q_OBJECT

public:
    explicit TddgMarquee(QWidget *parent = nullptr);

    QStringList Items() const { return m_scroll.lines(); }
    void setItems(const QStringList &items) { m_scroll.setLines(items); }
    bool ScrollDown() const { return m_scroll.scrollDown; }
    void setScrollDown(bool value) { m_scroll.scrollDown = value; }
    TJustification Justify() const { return m_justify; }
    void setJustify(TJustification value) { m_justify = value; }
    bool ContinuousScroll() const { return m_scroll.continuousScroll; }
    void setContinuousScroll(bool value) { m_scroll.continuousScroll = value; }

    bool Active() const { return m_active; }
    // On: only when not active and there is at least one line; the picture is drawn and the
    // timer starts. Off: the timer stops, OnDone is emitted, the panel paints plainly again.
    void SetActive(bool value);

    const MarqueeScroll &scroll() const { return m_scroll; }
    QTimer *timer() const { return m_timer; }

signals:
    void OnDone();

protected:
    // Draws every line into the picture the panel scrolls through.
    virtual void FillBitmap();
    void paintEvent(QPaintEvent *event) override;

private:
    void timerTick();
    QRect innerRect() const;

    MarqueeScroll m_scroll;
    TJustification m_justify = TJustification::tjCenter;
    bool m_active = false;
    QPixmap m_bitmap;
    QTimer *m_timer = nullptr;
};
