#pragma once
// After an edit the control restyles from the edited line on, through the lines in view,
// so a key typed above a line of megabytes restyles that whole line. While active, this
// styles the edited lines itself as the view is about to paint them, and where the
// highlighter leaves them in the state the text after them was styled from, it keeps
// that text's styles: the edit did not touch it, so styling it again gives the same.
//
// The state compared at a line start is the style of the line break before it and the
// highlighter's state of the line it ends, both as they were before the edit (a change
// that takes out line breaks is left to the control: the state of the line whose break
// is left goes with them). Only the plain-text style counts as a match:
// inside a tag or a script the HTML highlighter starts further back than the line.
// Where the states differ, the next short lines are styled one by one until they agree;
// otherwise the control styles on as it always does.
//
// An edit inside a line of many kilobytes is styled at once, from the plain text before it
// to a little after it, before the control lays the line out for the caret. Where the
// styles after it come back to the old ones, ending in plain text, and no markup around it
// switches the highlighter into or out of a script or server block, the rest of the line
// keeps its styles. Otherwise the line is left to the control as before.
//
// The styling is done without asking for the whole view to be painted again: the control
// would lay out every line in view afresh, and it does not keep a line's layout across a
// change of styles when the line's break is styled unlike its last character, which is
// the case for a long line of markup. Only the lines styled here are painted again.

#include <QByteArrayView>
#include <QObject>

#include <optional>

class QsciScintillaBase;
class QRegion;

class RestyleLimiter : public QObject
{
    Q_OBJECT

public:
    explicit RestyleLimiter(QsciScintillaBase *control, QObject *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The text was replaced without the control announcing it.
    void reset();
    // Styles what the edits since the last call left; `painting` is what the view is
    // about to paint anyway. The view calls it before it paints.
    void settle(const QRegion &painting);
    // Another widget paints the text in the control's place.
    void watchPaints(QObject *viewport);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending {
        long boundary = 0; // the start of the first line after the edits
        int style = 0;     // the style before the boundary, before the edits
        int lineState = 0; // the highlighter's state of the line before it, before the edits
        long styledTo = 0; // where the styles ran to before the edits
    };

    void changed(long position, long length, long linesAdded, bool deletion, const char *text);
    // Styles an edit inside a long line where it happened; false if that was not done.
    // `deleted` is the text a deletion took out.
    bool styleInLine(long position, long kept, long styledTo, QByteArrayView deleted);
    // Styles [from, to) without the control asking for a repaint of the whole view.
    void colourise(long from, long to);
    // Paints the lines of [from, to) again, where `painting` does not cover them.
    void repaintLines(long from, long to, const QRegion &painting);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintillaBase *m_control;
    bool m_active = false;
    std::optional<Pending> m_pending;
    long m_styledBefore = 0; // where the styles ran when last looked at, with no change since
    bool m_lookPosted = false;
    int m_spots = 0; // edits styled where they happened since the last paint
};
