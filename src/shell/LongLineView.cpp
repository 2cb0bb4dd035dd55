#include "shell/LongLineView.h"

#include "shell/ScintillaText.h"
#include "shell/StyleBlocks.h"
#include "shell/VisibleRange.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

using Sci = QsciScintillaBase;

namespace
{

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Styles are read from the text in slices of this many bytes.
constexpr long StyleSlice = 64 * 1024;

} // namespace

LongLineView::LongLineView(QsciScintilla *text, QsciScintilla *shown, QObject *parent)
    : QObject(parent), m_text(text), m_shown(shown)
{
    // The view keeps no history of its own: undo and redo are the text control's, and
    // what they change comes back here like any other change.
    sendShown(Sci::SCI_SETUNDOCOLLECTION, 0);
    sendShown(Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    sendShown(Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_NONE);
    connect(m_text, &Sci::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                textChanged(position, type, length);
            });
    connect(m_shown, &Sci::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                shownChanged(position, type, length);
            });
    connect(m_shown, &Sci::SCN_STYLENEEDED, this, [this](int position) { styleNeeded(position); });
    connect(m_shown, &Sci::SCN_UPDATEUI, this, [this](int) { selectionToText(); });
    // The text control reports a moved selection at once; it reports the state of its
    // view (SCN_UPDATEUI) only when it paints, which it does not while the view shows.
    connect(m_text, &QsciScintilla::selectionChanged, this, [this] { selectionToShown(); });
    m_shown->installEventFilter(this);
    m_shown->viewport()->installEventFilter(this);
}

long LongLineView::sendText(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_text->SendScintilla(message, wParam, lParam);
}

long LongLineView::sendShown(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_shown->SendScintilla(message, wParam, lParam);
}

long LongLineView::shownFromText(long pos) const
{
    return pos + static_cast<long>(std::lower_bound(m_breaks.begin(), m_breaks.end(), pos) - m_breaks.begin());
}

long LongLineView::shownAfter(long pos) const
{
    return pos + static_cast<long>(std::upper_bound(m_breaks.begin(), m_breaks.end(), pos) - m_breaks.begin());
}

std::size_t LongLineView::feedsBefore(long pos) const
{
    // Break i's line feed stands at m_breaks[i] + i in the view.
    std::size_t low = 0;
    std::size_t high = m_breaks.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (m_breaks[middle] + static_cast<long>(middle) < pos)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

long LongLineView::textFromShown(long pos) const
{
    return pos - static_cast<long>(feedsBefore(pos));
}

std::pair<std::size_t, std::size_t> LongLineView::breaksShownIn(long from, long to) const
{
    return {feedsBefore(from), feedsBefore(to)};
}

char LongLineView::textAt(long pos) const
{
    return static_cast<char>(sendText(Sci::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
}

std::vector<long> LongLineView::cutsIn(long start, long end) const
{
    std::vector<long> cuts;
    if (end - start <= LongestPiece)
        return cuts;
    // One look at the stretch; the control hands out a pointer into its buffer, which
    // moves its gap only if the stretch spans it.
    const auto *data = reinterpret_cast<const char *>(
        sendText(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), static_cast<long>(end - start)));
    if (!data)
        return cuts;
    auto at = [&](long pos) { return data[pos - start]; };
    long pos = start;
    while (end - pos > LongestPiece) {
        const long limit = pos + LongestPiece;
        const long earliest = pos + LongestPiece / 2;
        long cut = -1;
        for (long c = limit; c > earliest && cut < 0; --c)
            if (at(c - 1) == '>')
                cut = c;
        for (long c = limit; c > earliest && cut < 0; --c)
            if (at(c - 1) == ' ' || at(c - 1) == '\t')
                cut = c;
        if (cut < 0) {
            // Never inside a character.
            cut = limit;
            while (cut > pos + 1 && (static_cast<unsigned char>(at(cut)) & 0xC0) == 0x80)
                --cut;
        }
        cuts.push_back(cut);
        pos = cut;
    }
    return cuts;
}

void LongLineView::attach()
{
    m_attached = true;
    m_outOfStep = false; // shown afresh: a pending new start has nothing left to do
    m_breaks.clear();
    const QByteArrayView text = ScintillaText::controlBytes(m_text);
    const long length = long(text.size());
    const char *data = text.data();
    QByteArray shownText;
    if (length > 0) {
        long lineStart = 0;
        for (long pos = 0; pos <= length; ++pos) {
            if (pos < length && !isLineEnd(data[pos]))
                continue;
            if (pos - lineStart > LongestPiece) {
                const std::vector<long> cuts = cutsIn(lineStart, pos);
                m_breaks.insert(m_breaks.end(), cuts.begin(), cuts.end());
            }
            lineStart = pos + 1;
        }
        shownText.reserve(length + static_cast<qsizetype>(m_breaks.size()));
        long from = 0;
        for (const long cut : m_breaks) {
            shownText.append(data + from, cut - from);
            shownText.append('\n');
            from = cut;
        }
        shownText.append(data + from, length - from);
    }
    ++m_applying;
    sendShown(Sci::SCI_CLEARALL);
    sendShown(Sci::SCI_ALLOCATE, static_cast<unsigned long>(shownText.size() + shownText.size() / 8 + 1));
    if (!shownText.isEmpty())
        m_shown->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(shownText.size()), shownText.constData());
    --m_applying;
    sendShown(Sci::SCI_SETSAVEPOINT);
    m_unstyled.clear();
    // The view reads the text's styles anywhere in it, and the highlighter styles a line
    // only from its start: the text is styled through once, as the editor would when
    // painting the long line.
    if (ScintillaText::lexerStylesItself(m_text))
        StyleBlocks::ensureStyledTo(m_text, length);
    m_pushedAnchor = -1;
    m_pushedCaret = -1;
    copyLook();
    restyle();
    selectionToShown();
    sendShown(Sci::SCI_SCROLLCARET);
}

void LongLineView::detach()
{
    m_attached = false;
    m_outOfStep = false;
    m_breaks.clear();
    m_unstyled.clear();
    ++m_applying;
    sendShown(Sci::SCI_CLEARALL);
    --m_applying;
}

bool LongLineView::inStep() const
{
    return sendShown(Sci::SCI_GETLENGTH) == sendText(Sci::SCI_GETLENGTH) + static_cast<long>(m_breaks.size());
}

void LongLineView::resync()
{
    // A change the view could not follow: show the text afresh rather than guess. Not
    // from inside the control's report of a change, where it takes no changes.
    m_outOfStep = true;
    QTimer::singleShot(0, this, [this] {
        if (m_attached && m_outOfStep) {
            m_outOfStep = false;
            attach();
        }
    });
}

void LongLineView::textChanged(int position, int type, int length)
{
    if (!m_attached || m_applying || m_outOfStep || !(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    const long pos = position;
    const long n = length;
    if (type & Sci::SC_MOD_INSERTTEXT) {
        if (n > LargeChange) {
            resync();
            return;
        }
        // The control reports the text only while it keeps an undo history; it is in
        // the text now either way.
        const QByteArray inserted = ScintillaText::bytes(m_text, pos, pos + n);
        const long shownAt = shownFromText(pos);
        // The text goes in before a break at its offset: the break moves on with the byte
        // after it.
        for (auto it = std::lower_bound(m_breaks.begin(), m_breaks.end(), pos); it != m_breaks.end(); ++it)
            *it += n;
        ++m_applying;
        sendShown(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(shownAt), shownAt);
        m_shown->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(n), inserted.constData());
        --m_applying;
        shiftUnstyled(pos, n);
        tidyLater(pos, pos + n);
    } else {
        // [pos, pos + n) is gone from the text; a break at pos stays (its line feed is
        // before the bytes taken out), those inside go, those after move back.
        const long from = shownAfter(pos);
        const long to = shownFromText(pos + n);
        const auto first = std::upper_bound(m_breaks.begin(), m_breaks.end(), pos);
        const auto last = std::lower_bound(first, m_breaks.end(), pos + n);
        const auto kept = m_breaks.erase(first, last);
        for (auto it = kept; it != m_breaks.end(); ++it)
            *it -= n;
        ++m_applying;
        sendShown(Sci::SCI_DELETERANGE, static_cast<unsigned long>(from), to - from);
        --m_applying;
        shiftUnstyled(pos, -n);
        tidyLater(pos, pos);
    }
    if (!inStep())
        resync();
}

void LongLineView::shownChanged(int position, int type, int length)
{
    if (!m_attached || m_applying || !(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    const long at = position;
    const long n = length;
    const bool insertion = type & Sci::SC_MOD_INSERTTEXT;
    // The view has changed already; before the change it must have shown the text.
    if (m_outOfStep ||
        sendShown(Sci::SCI_GETLENGTH) + (insertion ? -n : n) != sendText(Sci::SCI_GETLENGTH) + long(m_breaks.size())) {
        resync();
        return;
    }
    long textFrom = 0;
    long textLength = 0;
    if (insertion) {
        textFrom = textFromShown(at);
        // Typed at the start of a piece (after a break's line feed), the text stays with
        // that piece: the break keeps its offset. Otherwise the break moves on.
        const auto it = std::lower_bound(m_breaks.begin(), m_breaks.end(), textFrom);
        const bool afterFeed =
            it != m_breaks.end() && *it == textFrom && at == textFrom + static_cast<long>(it - m_breaks.begin()) + 1;
        for (auto moved = afterFeed ? it + 1 : it; moved != m_breaks.end(); ++moved)
            *moved += n;
        const QByteArray inserted = ScintillaText::bytes(m_shown, at, at + n);
        ++m_applying;
        if (inserted.contains('\0')) {
            sendText(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(textFrom), textFrom);
            m_text->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(n), inserted.constData());
        } else {
            // Keys typed one after another are undone together, as in the text control
            // itself; a replacement would make each its own step.
            m_text->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(textFrom), inserted.constData());
        }
        --m_applying;
        shiftUnstyled(textFrom, n);
        textLength = n;
    } else {
        // The line feeds of breaks in [at, at + n) were only shown; the rest was text.
        const auto [first, last] = breaksShownIn(at, at + n);
        textFrom = textFromShown(at);
        const long removed = n - static_cast<long>(last - first);
        const auto kept = m_breaks.erase(m_breaks.begin() + first, m_breaks.begin() + last);
        for (auto it = kept; it != m_breaks.end(); ++it)
            *it -= removed;
        if (removed > 0) {
            ++m_applying;
            sendText(Sci::SCI_DELETERANGE, static_cast<unsigned long>(textFrom), removed);
            --m_applying;
            shiftUnstyled(textFrom, -removed);
        }
    }
    tidyLater(textFrom, textFrom + textLength);
    // The text control may have refused the change (read-only): show it as it is.
    if (sendShown(Sci::SCI_GETLENGTH) != sendText(Sci::SCI_GETLENGTH) + long(m_breaks.size()))
        resync();
}

void LongLineView::tidyLater(long from, long to)
{
    m_tidyFrom = m_tidyFrom < 0 ? from : std::min(m_tidyFrom, from);
    m_tidyTo = std::max(m_tidyTo, to);
    if (m_tidyPosted)
        return;
    m_tidyPosted = true;
    QTimer::singleShot(0, this, [this] { tidy(); });
}

void LongLineView::removeBreak(std::size_t index)
{
    const long feed = m_breaks[index] + static_cast<long>(index);
    m_breaks.erase(m_breaks.begin() + static_cast<std::ptrdiff_t>(index));
    ++m_applying;
    sendShown(Sci::SCI_DELETERANGE, static_cast<unsigned long>(feed), 1);
    --m_applying;
}

void LongLineView::insertBreaks(const std::vector<long> &cuts)
{
    for (const long cut : cuts) {
        const auto it = std::lower_bound(m_breaks.begin(), m_breaks.end(), cut);
        if (it != m_breaks.end() && *it == cut)
            continue;
        const long feed = cut + static_cast<long>(it - m_breaks.begin());
        m_breaks.insert(it, cut);
        ++m_applying;
        m_shown->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(feed), "\n");
        --m_applying;
    }
}

void LongLineView::tidy()
{
    m_tidyPosted = false;
    const long length = sendText(Sci::SCI_GETLENGTH);
    long from = std::clamp(m_tidyFrom, 0L, length);
    long to = std::clamp(m_tidyTo, from, length);
    m_tidyFrom = m_tidyTo = -1;
    if (!m_attached || m_outOfStep || !inStep())
        return;
    // The display lines around the change, in the text's offsets.
    const long firstLine = sendShown(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(shownFromText(from)));
    const long lastLine = sendShown(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(shownAfter(to)));
    from = textFromShown(sendShown(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(std::max(0L, firstLine - 1))));
    to = textFromShown(sendShown(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine + 1)));
    // A break beside a line break, at an end of the text or twice at one offset would
    // show an empty piece.
    auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), from);
    for (std::size_t index = static_cast<std::size_t>(std::upper_bound(m_breaks.begin(), m_breaks.end(), to) -
                                                      m_breaks.begin());
         index-- > static_cast<std::size_t>(first - m_breaks.begin());) {
        const long cut = m_breaks[index];
        if (cut <= 0 || cut >= length || isLineEnd(textAt(cut - 1)) || isLineEnd(textAt(cut)) ||
            (index > 0 && m_breaks[index - 1] == cut))
            removeBreak(index);
    }
    // Display lines grown too long are cut again, the last first so that the line numbers
    // before it hold.
    const long lineFrom = sendShown(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(shownFromText(from)));
    const long lineTo = sendShown(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(shownAfter(to)));
    for (long line = lineTo; line >= lineFrom; --line) {
        const long start = sendShown(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = sendShown(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (end - start > LongestEditedPiece)
            insertBreaks(cutsIn(textFromShown(start), textFromShown(end)));
    }
    if (!inStep())
        resync();
}

void LongLineView::restyle()
{
    sendShown(Sci::SCI_STARTSTYLING, 0, 0xff);
    m_shown->viewport()->update();
}

void LongLineView::styleNeeded(int position)
{
    if (!m_attached)
        return;
    const long shownFrom = sendShown(Sci::SCI_POSITIONFROMLINE,
                                     static_cast<unsigned long>(sendShown(
                                         Sci::SCI_LINEFROMPOSITION,
                                         static_cast<unsigned long>(sendShown(Sci::SCI_GETENDSTYLED)))));
    const long shownTo = std::min<long>(position, sendShown(Sci::SCI_GETLENGTH));
    if (shownTo <= shownFrom)
        return;
    // The control asks for everything from where its styles end to the end of what it
    // paints: after a jump to the end of a long text, all of it. What is far out of view
    // is styled when it comes into view.
    if (shownTo - shownFrom > FarOutOfView) {
        const long copyFrom = sendShown(Sci::SCI_POSITIONFROMLINE,
                                        static_cast<unsigned long>(sendShown(
                                            Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(shownTo - StyledAhead))));
        if (copyFrom > shownFrom) {
            sendShown(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(shownFrom), 0xff);
            sendShown(Sci::SCI_SETSTYLING, static_cast<unsigned long>(copyFrom - shownFrom), 0);
            m_unstyled.emplace_back(textFromShown(shownFrom), textFromShown(copyFrom));
            copyStyles(copyFrom, shownTo);
            return;
        }
    }
    copyStyles(shownFrom, shownTo);
}

void LongLineView::styleInView()
{
    if (m_unstyled.empty())
        return;
    const VisibleRange view = visibleByteRange(m_shown);
    const long from = textFromShown(view.from);
    const long to = textFromShown(view.to);
    std::vector<std::pair<long, long>> left;
    for (const auto &[start, end] : m_unstyled) {
        if (end <= from || start >= to) {
            left.emplace_back(start, end);
            continue;
        }
        // What is in view is styled now; what is not stays for later.
        const long styleFrom = std::max(start, from);
        const long styleTo = std::min(end, to);
        copyStyles(shownFromText(styleFrom), shownAfter(styleTo));
        if (start < styleFrom)
            left.emplace_back(start, styleFrom);
        if (styleTo < end)
            left.emplace_back(styleTo, end);
    }
    m_unstyled = std::move(left);
}

void LongLineView::shiftUnstyled(long pos, long delta)
{
    for (auto &[start, end] : m_unstyled) {
        if (delta > 0) {
            start += start >= pos ? delta : 0;
            end += end > pos ? delta : 0;
        } else {
            start = start > pos ? std::max(pos, start + delta) : start;
            end = end > pos ? std::max(pos, end + delta) : end;
        }
    }
    std::erase_if(m_unstyled, [](const std::pair<long, long> &gap) { return gap.second <= gap.first; });
}

void LongLineView::copyStyles(long shownFrom, long shownTo)
{
    const long textFrom = textFromShown(shownFrom);
    const long textTo = textFromShown(shownTo);
    // The text control styles as it would for painting, from the start of the first line
    // it has not styled.
    if (ScintillaText::lexerStylesItself(m_text))
        StyleBlocks::ensureStyledTo(m_text, textTo);
    // The text's styles, with each break's line feed styled as the byte before it.
    QByteArray styles;
    styles.reserve(shownTo - shownFrom);
    // The first break whose line feed is in the stretch (one at textFrom may be or not).
    auto nextBreak = m_breaks.begin() + static_cast<std::ptrdiff_t>(breaksShownIn(shownFrom, shownTo).first);
    char last = 0;
    for (long pos = textFrom; pos < textTo; pos += StyleSlice) {
        const long end = std::min(textTo, pos + StyleSlice);
        const QByteArray slice = ScintillaText::styles(m_text, pos, end);
        for (long at = pos; at < end; ++at) {
            while (nextBreak != m_breaks.end() && *nextBreak == at) {
                styles.append(last);
                ++nextBreak;
            }
            last = slice.at(at - pos);
            styles.append(last);
        }
    }
    // Line feeds of breaks at the end of the stretch.
    while (styles.size() < shownTo - shownFrom && nextBreak != m_breaks.end() && *nextBreak == textTo) {
        styles.append(last);
        ++nextBreak;
    }
    styles.resize(std::min<qsizetype>(styles.size(), shownTo - shownFrom));
    sendShown(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(shownFrom), 0xff);
    m_shown->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.constData());
}

void LongLineView::selectionToText()
{
    if (!m_attached || m_syncingSelection || m_outOfStep)
        return;
    const long anchor = textFromShown(sendShown(Sci::SCI_GETANCHOR));
    const long caret = textFromShown(sendShown(Sci::SCI_GETCURRENTPOS));
    m_pushedAnchor = anchor;
    m_pushedCaret = caret;
    if (anchor == sendText(Sci::SCI_GETANCHOR) && caret == sendText(Sci::SCI_GETCURRENTPOS))
        return;
    m_syncingSelection = true;
    // Not scrolling the text control: it would lay the long line out to do so.
    ScintillaText::selectWithoutScrolling(m_text, anchor, caret);
    m_syncingSelection = false;
}

void LongLineView::selectionToShown()
{
    // Not while a view edit is being made in the text: the view moves its own caret.
    if (!m_attached || m_syncingSelection || m_outOfStep || m_applying)
        return;
    const long anchor = sendText(Sci::SCI_GETANCHOR);
    const long caret = sendText(Sci::SCI_GETCURRENTPOS);
    // What the view put there itself: the view has the finer position (either side of a
    // break) and may have moved on since.
    if (anchor == m_pushedAnchor && caret == m_pushedCaret)
        return;
    m_pushedAnchor = anchor;
    m_pushedCaret = caret;
    if (textFromShown(sendShown(Sci::SCI_GETANCHOR)) == anchor && textFromShown(sendShown(Sci::SCI_GETCURRENTPOS)) == caret)
        return;
    m_syncingSelection = true;
    sendShown(Sci::SCI_SETSEL, static_cast<unsigned long>(shownFromText(anchor)), shownFromText(caret));
    m_syncingSelection = false;
}

void LongLineView::copyLook()
{
    char font[256];
    for (unsigned long style = 0; style <= Sci::STYLE_MAX; ++style) {
        sendShown(Sci::SCI_STYLESETFORE, style, sendText(Sci::SCI_STYLEGETFORE, style));
        sendShown(Sci::SCI_STYLESETBACK, style, sendText(Sci::SCI_STYLEGETBACK, style));
        sendShown(Sci::SCI_STYLESETSIZEFRACTIONAL, style, sendText(Sci::SCI_STYLEGETSIZEFRACTIONAL, style));
        sendShown(Sci::SCI_STYLESETWEIGHT, style, sendText(Sci::SCI_STYLEGETWEIGHT, style));
        sendShown(Sci::SCI_STYLESETITALIC, style, sendText(Sci::SCI_STYLEGETITALIC, style));
        sendShown(Sci::SCI_STYLESETUNDERLINE, style, sendText(Sci::SCI_STYLEGETUNDERLINE, style));
        sendShown(Sci::SCI_STYLESETEOLFILLED, style, sendText(Sci::SCI_STYLEGETEOLFILLED, style));
        sendShown(Sci::SCI_STYLESETCASE, style, sendText(Sci::SCI_STYLEGETCASE, style));
        sendShown(Sci::SCI_STYLESETCHARACTERSET, style, sendText(Sci::SCI_STYLEGETCHARACTERSET, style));
        sendShown(Sci::SCI_STYLESETVISIBLE, style, sendText(Sci::SCI_STYLEGETVISIBLE, style));
        sendShown(Sci::SCI_STYLESETHOTSPOT, style, sendText(Sci::SCI_STYLEGETHOTSPOT, style));
        const long fontLength = m_text->SendScintilla(Sci::SCI_STYLEGETFONT, style, font);
        if (fontLength > 0 && fontLength < long(sizeof font)) {
            font[fontLength] = '\0';
            m_shown->SendScintilla(Sci::SCI_STYLESETFONT, style, font);
        }
    }
    static constexpr std::pair<unsigned int, unsigned int> settings[] = {
        {Sci::SCI_SETCODEPAGE, Sci::SCI_GETCODEPAGE},
        {Sci::SCI_SETEOLMODE, Sci::SCI_GETEOLMODE},
        {Sci::SCI_SETTABWIDTH, Sci::SCI_GETTABWIDTH},
        {Sci::SCI_SETUSETABS, Sci::SCI_GETUSETABS},
        {Sci::SCI_SETINDENT, Sci::SCI_GETINDENT},
        {Sci::SCI_SETTABINDENTS, Sci::SCI_GETTABINDENTS},
        {Sci::SCI_SETBACKSPACEUNINDENTS, Sci::SCI_GETBACKSPACEUNINDENTS},
        {Sci::SCI_SETCARETFORE, Sci::SCI_GETCARETFORE},
        {Sci::SCI_SETCARETWIDTH, Sci::SCI_GETCARETWIDTH},
        {Sci::SCI_SETCARETLINEVISIBLE, Sci::SCI_GETCARETLINEVISIBLE},
        {Sci::SCI_SETCARETLINEBACK, Sci::SCI_GETCARETLINEBACK},
        {Sci::SCI_SETVIEWWS, Sci::SCI_GETVIEWWS},
        {Sci::SCI_SETVIEWEOL, Sci::SCI_GETVIEWEOL},
        {Sci::SCI_SETEDGEMODE, Sci::SCI_GETEDGEMODE},
        {Sci::SCI_SETEDGECOLUMN, Sci::SCI_GETEDGECOLUMN},
        {Sci::SCI_SETEDGECOLOUR, Sci::SCI_GETEDGECOLOUR},
        {Sci::SCI_SETZOOM, Sci::SCI_GETZOOM},
        {Sci::SCI_SETREADONLY, Sci::SCI_GETREADONLY},
        {Sci::SCI_SETOVERTYPE, Sci::SCI_GETOVERTYPE},
        {Sci::SCI_SETINDENTATIONGUIDES, Sci::SCI_GETINDENTATIONGUIDES},
        {Sci::SCI_SETEXTRAASCENT, Sci::SCI_GETEXTRAASCENT},
        {Sci::SCI_SETEXTRADESCENT, Sci::SCI_GETEXTRADESCENT},
    };
    for (const auto &[set, get] : settings)
        sendShown(set, static_cast<unsigned long>(sendText(get)));
    m_shown->setAutoIndent(m_text->autoIndent());
    m_shown->setBackspaceUnindents(m_text->backspaceUnindents());
    copyMargins();
}

void LongLineView::copyMargins()
{
    for (unsigned long margin = 0; margin < 5; ++margin) {
        const long type = sendText(Sci::SCI_GETMARGINTYPEN, margin);
        // Line numbers are the text's, not the view's: they are written in per piece.
        sendShown(Sci::SCI_SETMARGINTYPEN, margin, type == Sci::SC_MARGIN_NUMBER ? long(Sci::SC_MARGIN_RTEXT) : type);
        sendShown(Sci::SCI_SETMARGINWIDTHN, margin, sendText(Sci::SCI_GETMARGINWIDTHN, margin));
        sendShown(Sci::SCI_SETMARGINMASKN, margin, sendText(Sci::SCI_GETMARGINMASKN, margin));
        sendShown(Sci::SCI_SETMARGINSENSITIVEN, margin, sendText(Sci::SCI_GETMARGINSENSITIVEN, margin));
    }
    m_shown->viewport()->update();
}

void LongLineView::updateMargin()
{
    if (!m_attached)
        return;
    const VisibleRange view = visibleByteRange(m_shown);
    QByteArray label;
    QByteArray current(32, '\0');
    for (long line = view.firstLine; line <= view.lastLine; ++line) {
        const long start = sendShown(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long pos = textFromShown(start);
        const auto it = std::lower_bound(m_breaks.begin(), m_breaks.end(), pos);
        const bool continued =
            it != m_breaks.end() && *it == pos && start == pos + static_cast<long>(it - m_breaks.begin()) + 1;
        const long textLine = sendText(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        label = continued ? QByteArray() : QByteArray::number(qlonglong(textLine) + 1);
        const long currentLength = m_shown->SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                                          static_cast<void *>(nullptr));
        bool same = currentLength == label.size();
        if (same && currentLength > 0) {
            current.resize(currentLength + 1);
            m_shown->SendScintilla(Sci::SCI_MARGINGETTEXT, static_cast<unsigned long>(line), current.data());
            same = QByteArrayView(current.constData(), currentLength) == label;
        }
        if (!same) {
            m_shown->SendScintilla(Sci::SCI_MARGINSETTEXT, static_cast<unsigned long>(line),
                                   label.isEmpty() ? "" : label.constData());
            sendShown(Sci::SCI_MARGINSETSTYLE, static_cast<unsigned long>(line), Sci::STYLE_LINENUMBER);
        }
        // Bookmarks show on a line's first piece.
        const long marks = continued ? 0 : sendText(Sci::SCI_MARKERGET, static_cast<unsigned long>(textLine));
        if (sendShown(Sci::SCI_MARKERGET, static_cast<unsigned long>(line)) != marks) {
            sendShown(Sci::SCI_MARKERDELETE, static_cast<unsigned long>(line), -1);
            if (marks)
                sendShown(Sci::SCI_MARKERADDSET, static_cast<unsigned long>(line), marks);
        }
    }
}

namespace
{

// What the view does itself with a key bound to one of these: it moves the caret or the
// selection, scrolls or zooms, and touches no text.
bool movesOrScrolls(int command)
{
    switch (command) {
    case QsciCommand::LineDown:
    case QsciCommand::LineDownExtend:
    case QsciCommand::LineScrollDown:
    case QsciCommand::LineUp:
    case QsciCommand::LineUpExtend:
    case QsciCommand::LineScrollUp:
    case QsciCommand::ScrollToStart:
    case QsciCommand::ScrollToEnd:
    case QsciCommand::VerticalCentreCaret:
    case QsciCommand::ParaDown:
    case QsciCommand::ParaDownExtend:
    case QsciCommand::ParaUp:
    case QsciCommand::ParaUpExtend:
    case QsciCommand::CharLeft:
    case QsciCommand::CharLeftExtend:
    case QsciCommand::CharRight:
    case QsciCommand::CharRightExtend:
    case QsciCommand::WordLeft:
    case QsciCommand::WordLeftExtend:
    case QsciCommand::WordRight:
    case QsciCommand::WordRightExtend:
    case QsciCommand::WordLeftEnd:
    case QsciCommand::WordLeftEndExtend:
    case QsciCommand::WordRightEnd:
    case QsciCommand::WordRightEndExtend:
    case QsciCommand::WordPartLeft:
    case QsciCommand::WordPartLeftExtend:
    case QsciCommand::WordPartRight:
    case QsciCommand::WordPartRightExtend:
    case QsciCommand::Home:
    case QsciCommand::HomeExtend:
    case QsciCommand::HomeDisplay:
    case QsciCommand::HomeDisplayExtend:
    case QsciCommand::HomeWrap:
    case QsciCommand::HomeWrapExtend:
    case QsciCommand::VCHome:
    case QsciCommand::VCHomeExtend:
    case QsciCommand::VCHomeWrap:
    case QsciCommand::VCHomeWrapExtend:
    case QsciCommand::LineEnd:
    case QsciCommand::LineEndExtend:
    case QsciCommand::LineEndDisplay:
    case QsciCommand::LineEndDisplayExtend:
    case QsciCommand::LineEndWrap:
    case QsciCommand::LineEndWrapExtend:
    case QsciCommand::DocumentStart:
    case QsciCommand::DocumentStartExtend:
    case QsciCommand::DocumentEnd:
    case QsciCommand::DocumentEndExtend:
    case QsciCommand::PageUp:
    case QsciCommand::PageUpExtend:
    case QsciCommand::PageDown:
    case QsciCommand::PageDownExtend:
    case QsciCommand::StutteredPageUp:
    case QsciCommand::StutteredPageUpExtend:
    case QsciCommand::StutteredPageDown:
    case QsciCommand::StutteredPageDownExtend:
    case QsciCommand::SelectAll:
    case QsciCommand::Cancel:
    case QsciCommand::ZoomIn:
    case QsciCommand::ZoomOut:
        return true;
    default:
        return false;
    }
}

// A column selection, in the view, would be one of display pieces, not of the text's lines.
bool makesAColumn(int command)
{
    switch (command) {
    case QsciCommand::LineDownRectExtend:
    case QsciCommand::LineUpRectExtend:
    case QsciCommand::CharLeftRectExtend:
    case QsciCommand::CharRightRectExtend:
    case QsciCommand::HomeRectExtend:
    case QsciCommand::VCHomeRectExtend:
    case QsciCommand::LineEndRectExtend:
    case QsciCommand::PageUpRectExtend:
    case QsciCommand::PageDownRectExtend:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray LongLineView::textOfShownSelection(const QByteArray &shown) const
{
    if (!m_attached)
        return shown;
    // Only a plain selection maps onto the text: a column of pieces (made with the mouse)
    // is none of the text's, and bytes that are not the selection cannot be told from the
    // line feeds of breaks in them. Those give nothing.
    if (sendShown(Sci::SCI_GETSELECTIONS) != 1 || sendShown(Sci::SCI_SELECTIONISRECTANGLE) != 0)
        return QByteArray();
    const long from = sendShown(Sci::SCI_GETSELECTIONSTART);
    const long to = sendShown(Sci::SCI_GETSELECTIONEND);
    if (to - from != shown.size())
        return QByteArray();
    return ScintillaText::bytes(m_text, textFromShown(from), textFromShown(to));
}

void LongLineView::keepOneSelection()
{
    if (sendShown(Sci::SCI_GETSELECTIONS) == 1 && sendShown(Sci::SCI_SELECTIONISRECTANGLE) == 0)
        return;
    ScintillaText::selectWithoutScrolling(m_shown, sendShown(Sci::SCI_GETANCHOR), sendShown(Sci::SCI_GETCURRENTPOS));
}

void LongLineView::runOnText(int command)
{
    // The selection as the text has it; what the command changes comes back into the
    // view like any change made in the text control.
    selectionToText();
    m_text->SendScintilla(static_cast<unsigned int>(command));
    sendShown(Sci::SCI_SETOVERTYPE, static_cast<unsigned long>(sendText(Sci::SCI_GETOVERTYPE)));
    selectionToShown();
}

void LongLineView::stepOverFeed(bool backwards)
{
    // A selection of break line feeds alone holds nothing of the text: the key acts at
    // the caret, as it would in the text.
    const long start = textFromShown(sendShown(Sci::SCI_GETSELECTIONSTART));
    if (start == textFromShown(sendShown(Sci::SCI_GETSELECTIONEND)) && !sendShown(Sci::SCI_GETSELECTIONEMPTY))
        sendShown(Sci::SCI_SETEMPTYSELECTION,
                  static_cast<unsigned long>(backwards ? shownAfter(start) : shownFromText(start)));
    if (!sendShown(Sci::SCI_GETSELECTIONEMPTY))
        return;
    // A break's line feed is no character of the text: the key deletes (or types over)
    // the text's character beyond it.
    const long caret = sendShown(Sci::SCI_GETCURRENTPOS);
    const long feed = backwards ? caret - 1 : caret;
    const auto [first, last] = breaksShownIn(feed, feed + 1);
    if (first != last)
        sendShown(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(backwards ? caret - 1 : caret + 1));
}

bool LongLineView::tabTypesATab() const
{
    // Beyond the indentation of both the piece and the text's line, Tab types a tab
    // character in either control. Elsewhere it indents the line, or (with spaces) fills
    // to a column, which a piece does not share with its line.
    if (!sendShown(Sci::SCI_GETSELECTIONEMPTY) || !sendShown(Sci::SCI_GETUSETABS) || !sendText(Sci::SCI_GETUSETABS))
        return false;
    const long caret = sendShown(Sci::SCI_GETCURRENTPOS);
    const long shownLine = sendShown(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    if (caret <= sendShown(Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(shownLine)))
        return false;
    const long textCaret = textFromShown(caret);
    const long textLine = sendText(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(textCaret));
    return textCaret > sendText(Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(textLine));
}

bool LongLineView::keyPressed(QKeyEvent *event)
{
    // The view handles by itself only what it can map onto the text exactly: typed
    // characters (a tab among them), caret and selection moves, scrolling, Backspace,
    // Delete and Enter.
    // Every other key runs on the text control; a key the view cannot map never edits.
    keepOneSelection();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The keys as the control's key map knows them.
    int key = event->key();
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    else if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const QsciCommand *bound = m_shown->standardCommands()->boundTo(QKeyCombination(modifiers, Qt::Key(key)).toCombined());
    if (!bound) {
        const QString typed = event->text();
        // A key without a command or a character: the control does nothing with it.
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        if (sendShown(Sci::SCI_GETOVERTYPE))
            stepOverFeed(false);
        return false;
    }
    const int command = bound->command();
    if (command == QsciCommand::Undo || command == QsciCommand::Redo) {
        if (command == QsciCommand::Undo)
            m_text->undo();
        else
            m_text->redo();
        return true;
    }
    if (makesAColumn(command))
        return true;
    if (command == QsciCommand::Delete || command == QsciCommand::DeleteBack ||
        command == QsciCommand::DeleteBackNotLine) {
        stepOverFeed(command != QsciCommand::Delete);
        return false;
    }
    if (command == QsciCommand::Newline || (command == QsciCommand::Tab && tabTypesATab()))
        return false;
    if (!movesOrScrolls(command)) {
        runOnText(command);
        return true;
    }
    // Home and End go to the ends of the text's line, as they do on a wrapped line, not
    // to those of the piece.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        const long caret = sendShown(Sci::SCI_GETCURRENTPOS);
        const long line = sendText(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(textFromShown(caret)));
        const long start = shownFromText(sendText(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
        const long end = shownFromText(sendText(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
        const long shownLine = sendShown(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        // A line shown whole keeps the control's own keys (Home to the first word).
        if (start < sendShown(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(shownLine)) ||
            end > sendShown(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(shownLine))) {
            const long target = event->key() == Qt::Key_Home ? start : end;
            if (modifiers == Qt::ShiftModifier)
                sendShown(Sci::SCI_SETSEL, static_cast<unsigned long>(sendShown(Sci::SCI_GETANCHOR)), target);
            else
                sendShown(Sci::SCI_GOTOPOS, static_cast<unsigned long>(target));
            sendShown(Sci::SCI_CHOOSECARETX);
            return true;
        }
    }
    return false;
}

bool LongLineView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_attached) {
        // The view moves its selection once it has the key or the click; the text control
        // takes it then, whether or not the view reports it.
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseMove) &&
            !m_selectionPosted) {
            m_selectionPosted = true;
            QTimer::singleShot(0, this, [this] {
                m_selectionPosted = false;
                selectionToText();
            });
        }
        // A press of the button may start a drag of the selection, and a drag carries the
        // text's bytes of a plain selection only: a column of pieces, which a move would
        // delete whole, becomes a plain selection first, as it does at a key.
        if (watched == m_shown->viewport() && type == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() == Qt::LeftButton && !(press->modifiers() & Qt::ShiftModifier))
                keepOneSelection();
        }
        if (watched == m_shown && type == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent *>(event))) {
            emit keyTaken(static_cast<QKeyEvent *>(event));
            return true;
        }
        if (watched == m_shown->viewport() && event->type() == QEvent::Paint) {
            styleInView();
            updateMargin();
        }
    }
    return QObject::eventFilter(watched, event);
}
