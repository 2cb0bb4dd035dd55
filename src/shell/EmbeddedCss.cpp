/*
 * Paints the parts of CSS inside HTML style blocks with a Scintilla text-colour indicator whose
 * value is the colour. Edits and vertical scrolls restart a 100 ms single-shot timer, so a burst
 * of changes leads to one pass. Each pass repaints only the bytes in view. It backs up to the
 * style tag that opens before the view, so its small state machine starts from a known state.
 * Nothing is painted while the colour table is empty or the object is suspended, and a pass does
 * nothing unless the control uses the HTML lexer.
 */
#include "shell/EmbeddedCss.h"

#include "shell/ScintillaText.h"

#include "shell/StyleBlocks.h"
#include "shell/VisibleRange.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>

#include <algorithm>

using Sci = QsciScintillaBase;

namespace
{

enum class Part { None, Selector, Property, Value, Comment, AtRule };

// Packs a QColor in Scintilla's blue-green-red order and sets SC_INDICVALUEBIT so the number is
// used as a colour; red 255, green 128, blue 0 give 0x0080FF in the colour bits.
long scintillaColour(const QColor &c)
{
    return (c.red() | (c.green() << 8) | (c.blue() << 16)) | Sci::SC_INDICVALUEBIT;
}

// True when the bytes at i start tag, compared without case, the first byte has the HTML tag
// style, and the next byte is not a letter or digit; so "<styles" does not match "<style", and
// text in other styles is ignored.
bool tagAt(const QByteArray &bytes, const QByteArray &styles, qsizetype i, const char *tag)
{
    const qsizetype n = static_cast<qsizetype>(qstrlen(tag));
    if (styles[i] != StyleBlocks::htmlTagStyle || i + n > bytes.size() || qstrnicmp(bytes.constData() + i, tag, n) != 0)
        return false;
    return i + n == bytes.size() || !QChar::fromLatin1(bytes[i + n]).isLetterOrNumber();
}

} // namespace

EmbeddedCss::EmbeddedCss(QsciScintilla *control, QObject *parent) : QObject(parent), m_control(control)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &EmbeddedCss::colourVisibleLines);
    m_control->SendScintilla(Sci::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicator),
                             static_cast<long>(Sci::INDIC_TEXTFORE));
    m_control->SendScintilla(Sci::SCI_INDICSETFLAGS, static_cast<unsigned long>(Indicator), 1L); // value is the colour
    connect(m_control, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                // Only insertions and deletions reschedule a pass; other modification kinds,
                // indicator changes among them, are ignored.
                if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                    schedule();
            });
    connect(m_control, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & Sci::SC_UPDATE_V_SCROLL)
            schedule();
    });
}

void EmbeddedCss::setColours(const QHash<QString, QColor> &colours)
{
    m_colours = colours;
    // An empty table clears the indicator over the whole document, not just the view, so no
    // colours stay behind.
    if (m_colours.isEmpty()) {
        m_timer.stop();
        m_control->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
        m_control->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, m_control->SendScintilla(Sci::SCI_GETLENGTH));
    } else {
        schedule();
    }
}

void EmbeddedCss::documentChanged()
{
    schedule();
}

void EmbeddedCss::setSuspended(bool suspended)
{
    m_suspended = suspended;
    if (suspended)
        m_timer.stop();
    else
        schedule();
}

void EmbeddedCss::schedule()
{
    // Starting the single-shot timer while it runs restarts its interval, which pushes the pass
    // back.
    if (!m_colours.isEmpty() && !m_suspended)
        m_timer.start();
}

void EmbeddedCss::colourVisibleLines()
{
    // The style bytes are compared with the HTML lexer's tag style, so a pass under any other
    // lexer is skipped.
    if (m_colours.isEmpty() || m_suspended || m_control->SendScintilla(Sci::SCI_GETLEXER) != Sci::SCLEX_HTML)
        return;
    const VisibleRange view = visibleByteRange(m_control);
    const long from = view.from;
    const long to = view.to;

    // Start where the style block around the view opens, so the rule state is known.
    long scanFrom = from;
    // The text is styled through the end of the view first, so the style bytes read below are
    // current.
    StyleBlocks::ensureStyledTo(m_control, to);
    // When no opening tag is found before the view, scanning starts at the view itself, outside
    // any sheet until a "<style" tag appears.
    const long open = StyleBlocks::openingTagBefore(m_control, from);
    if (open >= 0)
        scanFrom = open;

    const qsizetype n = to - scanFrom;
    QByteArray bytes;
    const QByteArray styles = ScintillaText::styles(m_control, scanFrom, to, &bytes);

    // Indexed by Part. A part missing from the table gets a default-constructed QColor here, but
    // wanted keeps it from being painted.
    const long colours[] = {
        0,
        scintillaColour(m_colours.value(QStringLiteral("selector"))),
        scintillaColour(m_colours.value(QStringLiteral("property"))),
        scintillaColour(m_colours.value(QStringLiteral("value"))),
        scintillaColour(m_colours.value(QStringLiteral("comment"))),
        scintillaColour(m_colours.value(QStringLiteral("atrule"))),
    };
    const bool wanted[] = {
        false,
        m_colours.contains(QStringLiteral("selector")),
        m_colours.contains(QStringLiteral("property")),
        m_colours.contains(QStringLiteral("value")),
        m_colours.contains(QStringLiteral("comment")),
        m_colours.contains(QStringLiteral("atrule")),
    };

    m_control->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    // Only the view is cleared and repainted; colours outside it stay from earlier passes.
    m_control->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), to - from);

    qsizetype runStart = 0;
    Part runPart = Part::None;
    // paint closes the current run at offset at and opens a run of part there; the same part just
    // extends the run. A closed run is filled only if its part is wanted and its share inside the
    // view is non-empty. Example: with scanFrom 100 and from 150, a selector run from offset 30 to
    // 70 fills bytes 150 to 170.
    auto paint = [&](qsizetype at, Part part) {
        if (part == runPart)
            return;
        const long a = std::max<long>(scanFrom + runStart, from);
        const long b = scanFrom + at;
        if (runPart != Part::None && wanted[int(runPart)] && b > a) {
            m_control->SendScintilla(Sci::SCI_SETINDICATORVALUE, static_cast<unsigned long>(colours[int(runPart)]));
            m_control->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(a), b - a);
        }
        runStart = at;
        runPart = part;
    };

    bool inSheet = false;
    bool inTag = false; // between "<style" and its ">"
    bool inComment = false;
    bool inValue = false;
    bool atRuleHead = false;
    int depth = 0;
    int ruleDepth = -1; // depth of the innermost declaration block, -1 outside one
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (!inSheet) {
            if (inTag) {
                // The sheet begins after the tag-styled '>' that ends the opening tag, and all
                // rule state is reset there.
                if (c == '>' && styles[i] == StyleBlocks::htmlTagStyle) {
                    inTag = false;
                    inSheet = true;
                    depth = 0;
                    ruleDepth = -1;
                    inComment = inValue = atRuleHead = false;
                }
            } else if (tagAt(bytes, styles, i, "<style")) {
                inTag = true;
            }
            continue;
        }
        // A closing tag met while a comment is open is not taken as the end of the sheet.
        if (!inComment && tagAt(bytes, styles, i, "</style")) {
            paint(i, Part::None);
            inSheet = false;
            continue;
        }
        if (inComment) {
            if (c == '/' && i > 0 && bytes[i - 1] == '*') {
                paint(i + 1, Part::None);
                inComment = false;
            }
            continue;
        }
        if (c == '/' && i + 1 < n && bytes[i + 1] == '*') {
            paint(i, Part::Comment);
            inComment = true;
            continue;
        }
        // Declarations are read only at the depth of the innermost declaration block, not inside a
        // block nested within it.
        const bool inRule = ruleDepth >= 0 && depth == ruleDepth;
        if (c == '{') {
            paint(i, Part::None);
            ++depth;
            // "@media ... {" opens a block of rules, any other head a block of declarations.
            if (!atRuleHead)
                ruleDepth = depth;
            atRuleHead = false;
            inValue = false;
        } else if (c == '}') {
            paint(i, Part::None);
            // Leaving a declaration block returns to selector reading; a stray '}' never drives
            // depth below zero.
            if (depth == ruleDepth)
                ruleDepth = -1;
            depth = std::max(0, depth - 1);
            inValue = false;
        } else if (inRule) {
            if (inValue) {
                if (c == ';') {
                    paint(i, Part::None);
                    inValue = false;
                } else if (!QChar::isSpace(uchar(c))) {
                    paint(i, Part::Value);
                }
            } else if (c == ':') {
                paint(i, Part::None);
                inValue = true;
            } else if (QChar::isSpace(uchar(c)) || c == ';') {
                paint(i, Part::None);
            } else {
                paint(i, Part::Property);
            }
        } else if (c == '@') {
            paint(i, Part::AtRule);
            atRuleHead = true;
        } else if (QChar::isSpace(uchar(c))) {
            if (runPart == Part::AtRule)
                paint(i, Part::None);
        } else if (runPart != Part::AtRule) {
            paint(i, atRuleHead ? Part::None : Part::Selector);
        }
    }
    // Closes the last run at the end of the scanned bytes; coloured is sent only after a pass that
    // ran.
    paint(n, Part::None);
    emit coloured();
}
