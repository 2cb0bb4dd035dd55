#pragma once
// The view of a text that holds a line of megabytes. The control that holds the text
// lays a whole line out again after every change to it: most of a second a key on such a
// line, whatever is done to its styling. So while the text holds one, a second control
// shows the text in the first one's place, with every line longer than LongestPiece
// bytes cut into pieces, each on a display line of its own; a key typed then lays out
// one piece.
//
// The pieces are only shown. The text control keeps the bytes and stays what the rest of
// the program reads and changes: an edit made in the view is made in the text control at
// once, and every change made there (commands, undo, a load) is brought into the view.
// The shown text is the text with a line feed put in before each break; the breaks are
// kept as offsets in the text.

#include <QByteArray>
#include <QObject>

#include <vector>

class QsciScintilla;
class QsciScintillaBase;
class QKeyEvent;

class LongLineView : public QObject
{
    Q_OBJECT

public:
    // Bytes of a line shown on one display line at most; a cut is made at the end of a
    // tag or at a space when there is one in the last half of that.
    static constexpr long LongestPiece = 160;
    // A piece is cut again once edits make it longer than this: typing at a piece's end
    // keeps to that piece for a while.
    static constexpr long LongestEditedPiece = 2 * LongestPiece;
    // A change brought in from the text that is larger than this shows the text afresh.
    static constexpr long LargeChange = 256 * 1024;
    // The control asks for the styles of everything before what it paints; of more than
    // FarOutOfView bytes, only the last StyledAhead are styled then.
    static constexpr long FarOutOfView = 1024 * 1024;
    static constexpr long StyledAhead = 256 * 1024;

    LongLineView(QsciScintilla *text, QsciScintilla *shown, QObject *parent = nullptr);

    // Shows the text control's text afresh (it was loaded, or its store swapped) with its
    // selection, or stops following it.
    void attach();
    void detach();
    bool isAttached() const { return m_attached; }

    QsciScintilla *shown() const { return m_shown; }
    const std::vector<long> &breaks() const { return m_breaks; }

    // Positions between the two texts. A break's offset shows at the end of the piece
    // before it; `shownAfter` gives the start of the piece after it instead.
    long shownFromText(long pos) const;
    long shownAfter(long pos) const;
    long textFromShown(long pos) const;

    // The text control's look (styles, tabs, margins, marks) given to the view again.
    void copyLook();
    // Only the margins' kinds and widths.
    void copyMargins();
    // The text's styles are to be read afresh (the highlighter changed).
    void restyle();
    // The view's selection given to the text control, and the other way.
    void selectionToText();
    void selectionToShown();
    // What a copy of the view's selection (the shown bytes given) holds of the text: the
    // selected text without the line feeds of breaks. Empty for bytes that are not the
    // selection, and for a column selection.
    QByteArray textOfShownSelection(const QByteArray &shown) const;

signals:
    // A key the view took before the control saw it (it ran on the text control, or moved
    // the caret by the text's lines).
    void keyTaken(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(int position, int type, int length);
    void shownChanged(int position, int type, int length);
    void styleNeeded(int position);
    // Gives the view the text's styles for [shownFrom, shownTo).
    void copyStyles(long shownFrom, long shownTo);
    // Styles the lines in view that were passed over, before the view paints them.
    void styleInView();
    // Moves the stretches passed over with a change of delta bytes at pos.
    void shiftUnstyled(long pos, long delta);
    // Cuts the display lines of [from, to) (shown positions) that are too long, and drops
    // breaks that stand beside a line break. Done after the change that called for it.
    void tidyLater(long from, long to);
    void tidy();
    // Where to cut the text [start, end) (offsets in the text) so that no piece is longer
    // than LongestPiece.
    std::vector<long> cutsIn(long start, long end) const;
    void insertBreaks(const std::vector<long> &cuts);
    void removeBreak(std::size_t index);
    void updateMargin();
    bool keyPressed(QKeyEvent *event);
    // Runs one of the control's commands on the text control, with the view's selection.
    void runOnText(int command);
    // Before a key that deletes or types over one character: off a break's line feed.
    void stepOverFeed(bool backwards);
    // Whether the Tab key types a tab character at the caret, in the view as in the text.
    bool tabTypesATab() const;
    // A column or several selections in the view reduced to its main selection.
    void keepOneSelection();
    // Which breaks' line feeds lie in [from, to) of the shown text: indexes [first, last).
    std::pair<std::size_t, std::size_t> breaksShownIn(long from, long to) const;
    // How many breaks' line feeds stand before pos in the view.
    std::size_t feedsBefore(long pos) const;
    char textAt(long pos) const;
    // Whether the view's length is the text's with one line feed a break.
    bool inStep() const;
    // Shows the text afresh, once the control's report of a change is over, for a change
    // the view could not follow.
    void resync();

    long sendText(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    long sendShown(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintilla *m_text;
    QsciScintilla *m_shown;
    std::vector<long> m_breaks; // ascending offsets in the text
    // Stretches of the text the view has not styled yet, though the control takes them
    // as styled (offsets in the text).
    std::vector<std::pair<long, long>> m_unstyled;
    bool m_attached = false;
    int m_applying = 0; // a change made here to one control; the other's report is ours
    bool m_syncingSelection = false;
    bool m_outOfStep = false;
    // The selection last given to the text control (or taken from it).
    long m_pushedAnchor = -1;
    long m_pushedCaret = -1;
    bool m_tidyPosted = false;
    bool m_selectionPosted = false;
    long m_tidyFrom = -1;
    long m_tidyTo = -1;
};
