#include "shell/RestyleLimiter.h"

#include "shell/ScintillaText.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

#include <QPaintEvent>
#include <QWidget>
#include <QRegion>
#include <QTimer>

using Sci = QsciScintillaBase;

namespace
{

// Lines styled one by one past the edit while looking for the old state, and the most
// text styled so; past either the control styles on by itself.
constexpr long ShortLineBytes = 64 * 1024;
constexpr long SearchBytes = 256 * 1024;

// An edit in a line longer than this is styled where it happened. After the edit the
// styles must agree with the old ones over AgreeBytes. The styling spans at most SpotBytes
// either side of the edit.
constexpr long SpotLineBytes = ShortLineBytes;
constexpr long AgreeBytes = 1024;
constexpr long SpotBytes = 32 * 1024;
// Edits styled so between two paints; past them (a replacement all through the line) the
// line is styled once, when the view paints it.
constexpr int SpotsBetweenPaints = 32;

// Whether markup may switch the HTML highlighter between its HTML, script and server
// modes, which it keeps apart from the styles it gives: a script or comment element's
// tags, a server block's delimiters.
bool setsHiddenState(QByteArrayView text)
{
    for (const char *delimiter : {"<?", "?>", "<%", "%>"}) {
        if (text.contains(QByteArrayView(delimiter)))
            return true;
    }
    const QByteArray lower = text.toByteArray().toLower();
    for (const char *tag : {"<script", "</script", "<comment", "</comment"}) {
        if (lower.contains(tag))
            return true;
    }
    return false;
}

} // namespace

RestyleLimiter::RestyleLimiter(QsciScintillaBase *control, QObject *parent) : QObject(parent), m_control(control)
{
    connect(m_control, &Sci::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int linesAdded, int, int, int, int, int) {
                if (m_active && (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
                    changed(position, length, linesAdded, type & Sci::SC_MOD_DELETETEXT, text);
            });
    m_control->viewport()->installEventFilter(this);
}

long RestyleLimiter::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_control->SendScintilla(message, wParam, lParam);
}

void RestyleLimiter::setActive(bool active)
{
    m_active = active;
    reset();
}

void RestyleLimiter::reset()
{
    m_pending.reset();
    m_styledBefore = 0;
    m_spots = 0;
}

void RestyleLimiter::changed(long position, long length, long linesAdded, bool deletion, const char *text)
{
    const long delta = deletion ? -length : length;
    // The first character the change left as it was.
    const long kept = deletion ? position : position + length;
    if (m_pending) {
        // A later change before the boundary's line break keeps what was recorded; one
        // that reaches the text after it leaves that text to the control.
        if (kept - delta < m_pending->boundary) {
            m_pending->boundary += delta;
            m_pending->styledTo += delta;
        } else {
            m_pending.reset();
        }
        return;
    }
    // Where the styles ran before the change: the control has already drawn that back
    // to the change, so it is known from the last look, if it reached the change at all.
    const long styledBefore = m_styledBefore;
    m_styledBefore = 0;
    if (send(Sci::SCI_GETENDSTYLED) < position || styledBefore < position || !ScintillaText::lexerStylesItself(m_control))
        return;
    // Lines taken out take the highlighter's state of the line whose break is left.
    if (deletion && linesAdded != 0)
        return;
    const long styledTo = std::max(position, styledBefore + delta);
    // What the text after the edited lines was styled from, read before anything is styled
    // again.
    std::optional<Pending> pending;
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(kept));
    if (line + 1 < send(Sci::SCI_GETLINECOUNT)) {
        const long boundary = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        // The line break before the boundary was there before the change, with its style.
        // The highlighter's state of its line stays with the line the change began on:
        // lines put in take copies of the states after them.
        const long startLine = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
        if (styledTo > boundary) // else nothing after the edited lines was styled
            pending = Pending{boundary, int(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(boundary - 1))),
                              int(send(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(startLine))), styledTo};
    }
    const QByteArrayView deleted = deletion && text ? QByteArrayView(text, length) : QByteArrayView();
    if (linesAdded == 0 && (!deletion || text) && m_spots < SpotsBetweenPaints &&
        styleInLine(position, kept, styledTo, deleted)) {
        ++m_spots;
        m_styledBefore = styledTo; // styled as far as before, with nothing left to style
        return;
    }
    m_pending = pending;
}

bool RestyleLimiter::styleInLine(long position, long kept, long styledTo, QByteArrayView deleted)
{
    if (send(Sci::SCI_GETLEXER) != Sci::SCLEX_HTML)
        return false;
    const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = send(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long length = send(Sci::SCI_GETLENGTH);
    const bool last = line + 1 >= send(Sci::SCI_GETLINECOUNT);
    const long nextLine = last ? length : send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    if (lineEnd - lineStart < SpotLineBytes || styledTo < nextLine)
        return false;
    const auto styleAt = [this](long at) { return int(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at))); };

    // Start just after plain text, where the highlighter starts afresh.
    long from = position;
    while (from > lineStart && styleAt(from - 1) != 0) {
        if (position - from >= SpotBytes)
            return false;
        --from;
    }
    // Stop in plain text past the edit: first close to it, then further on if the styles
    // had not come back by then. Past the line's end, stop at the next line's start.
    const auto stopAfter = [&](long reach) {
        long to = std::min(nextLine, kept + reach);
        while (to < lineEnd && styleAt(to - 1) != 0 && to - kept < SpotBytes)
            ++to;
        return to >= lineEnd ? nextLine : to;
    };
    const long nearStop = stopAfter(2 * AgreeBytes);
    const long farStop = stopAfter(SpotBytes - AgreeBytes);

    // The text around the edit, as it is and as it was, must not hold what sets the
    // highlighter's state beyond the styles (a script or comment element, a server block):
    // then the state where the styling stops is the one the text after it was styled from.
    const auto *around = reinterpret_cast<const char *>(
        send(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), farStop - from));
    if (!around)
        return false;
    const QByteArrayView now(around, farStop - from);
    const QByteArray was =
        now.first(position - from).toByteArray() + deleted.toByteArray() + now.sliced(kept - from).toByteArray();
    if (setsHiddenState(now) || setsHiddenState(was))
        return false;

    const QByteArray before = ScintillaText::styles(m_control, from, farStop);
    const auto styleBefore = [&](long at) { return int(static_cast<unsigned char>(before.at(int(at - from)))); };
    const int lineState = int(send(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line)));

    const auto styledAsBefore = [&](long to) {
        colourise(from, to);
        if (send(Sci::SCI_GETENDSTYLED) < to)
            return false;
        if (to == length)
            return true; // nothing after it
        // From the end back, the stretch styled as before.
        long agree = to;
        while (agree > kept && styleAt(agree - 1) == styleBefore(agree - 1))
            --agree;
        if (to == nextLine)
            return agree < to && styleAt(to - 1) == 0 &&
                   int(send(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line))) == lineState;
        return to - agree >= AgreeBytes && styleAt(to - 1) == 0;
    };
    if (!styledAsBefore(nearStop) && (farStop == nearStop || !styledAsBefore(farStop))) {
        // The control styles the line from its start, as it would have.
        send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(position), 0xff);
        return false;
    }
    send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(styledTo), 0xff);
    return true;
}

void RestyleLimiter::colourise(long from, long to)
{
    QWidget *view = m_control->viewport();
    const bool blocked = view->testAttribute(Qt::WA_UpdatesDisabled);
    view->setAttribute(Qt::WA_UpdatesDisabled, true);
    send(Sci::SCI_COLOURISE, static_cast<unsigned long>(from), to);
    view->setAttribute(Qt::WA_UpdatesDisabled, blocked);
}

void RestyleLimiter::repaintLines(long from, long to, const QRegion &painting)
{
    // From line numbers alone: asking the control where a position is would lay its
    // line out.
    const auto shownLine = [this](long position) {
        return send(Sci::SCI_VISIBLEFROMDOCLINE,
                    static_cast<unsigned long>(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))));
    };
    const long first = shownLine(from);
    const long last = shownLine(std::max(from, to - 1));
    const long top = send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long height = send(Sci::SCI_TEXTHEIGHT, 0UL);
    QWidget *view = m_control->viewport();
    const long y0 = std::max(0L, (first - top) * height);
    const long y1 = std::min(long(view->height()), (last - top + 1) * height);
    if (y1 <= y0)
        return;
    const QRegion lines = QRegion(0, int(y0), view->width(), int(y1 - y0)).subtracted(painting);
    if (!lines.isEmpty())
        view->update(lines);
}

void RestyleLimiter::settle(const QRegion &painting)
{
    if (!m_pending)
        return;
    const Pending pending = *m_pending;
    m_pending.reset();
    const long length = send(Sci::SCI_GETLENGTH);
    long styled = send(Sci::SCI_GETENDSTYLED);
    // Already styled up to the boundary or past it by someone else: nothing to spare.
    if (styled >= pending.boundary || pending.styledTo > length || !ScintillaText::lexerStylesItself(m_control))
        return;
    const long start = send(Sci::SCI_POSITIONFROMLINE,
                            static_cast<unsigned long>(send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled))));
    long from = start;
    long boundary = pending.boundary;
    int oldStyle = pending.style;
    int oldLineState = pending.lineState;
    const long searchEnd = boundary + SearchBytes;
    for (;;) {
        colourise(from, boundary);
        styled = send(Sci::SCI_GETENDSTYLED);
        if (styled < boundary)
            break; // the highlighter stopped short: the control carries on
        const long line = send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(boundary)) - 1;
        const int style = int(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(boundary - 1)));
        const int lineState = int(send(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
        if (style == 0 && style == oldStyle && lineState == oldLineState) {
            // The text from here on is styled as it would be styled again.
            if (styled < pending.styledTo)
                send(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(pending.styledTo), 0xff);
            break;
        }
        // Try the end of the next line, if it is short and was styled before.
        if (line + 2 >= send(Sci::SCI_GETLINECOUNT))
            break;
        const long next = send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 2));
        if (next > pending.styledTo || next - boundary > ShortLineBytes || next > searchEnd)
            break;
        // Its old states, read before it is styled again.
        oldStyle = int(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(next - 1)));
        oldLineState = int(send(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line + 1)));
        from = boundary;
        boundary = next;
    }
    repaintLines(start, std::min(styled, boundary), painting);
    m_styledBefore = send(Sci::SCI_GETENDSTYLED);
}

void RestyleLimiter::watchPaints(QObject *viewport)
{
    viewport->installEventFilter(this);
}

bool RestyleLimiter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_active) {
        m_spots = 0;
        if (m_pending)
            settle(static_cast<QPaintEvent *>(event)->region());
        // The control styles what it paints; look where the styles run once it has.
        if (!m_lookPosted) {
            m_lookPosted = true;
            QTimer::singleShot(0, this, [this] {
                m_lookPosted = false;
                if (!m_pending)
                    m_styledBefore = send(Sci::SCI_GETENDSTYLED);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
