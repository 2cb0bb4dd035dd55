#pragma once
// Which elements a browser holds open while it reads a page, as far as they decide what a
// tag does to its lines: for the HTML compressor, which removes white space only where
// no line shows it.

#include "core/HtmlMarkupScan.h"

#include <cstdint>
#include <vector>

namespace HtmlCompression
{

// What a tag does to the lines a browser lays out, for the white space beside it.
enum class Effect {
    Inline,      // shows inside a line: white space beside it stays (one blank)
    Breaks,      // starts or ends a line: white space beside it never shows
    BreaksAfter, // a table's start: what the browser moves in front of the table may
                 // follow the text before it, so the white space there stays
    Ignored,     // the browser makes nothing of it: white space moves past it
};

// The elements a browser holds open while it reads a page, as far as they decide what a
// line-breaking tag does: whether it closes or opens an element, or is ignored (a second
// body, a td outside a table, an end tag whose element is not open or lies beyond an
// element that bounds end tags). Only elements of that kind are held: those that
// end a line (div, p, li, table parts, ...) and those that bound where an end tag reaches
// (button, object, applet, marquee, template, select). Elements the browser may close
// where this model cannot tell are closed here too, so an end tag is never taken as
// closing an element the browser already closed; where the model cannot tell what a tag
// does, it counts as ignored, which reads the same whichever the browser does. Inside
// svg and math, a template or a select, no tag counts as breaking a line.
class OpenElements
{
public:
    // Whether text here is moved in front of the table by the browser (inside a table,
    // its sections, rows or column groups, but not in a cell or caption).
    bool tableText() const { return m_tableText; }

    // headPhase: nothing of the page's body has been seen yet.
    Effect startTag(const Markup &m, bool selfClosing, bool headPhase)
    {
        const Effect effect = openTag(m, selfClosing, headPhase);
        settle();
        return effect;
    }
    Effect endTag(const Markup &m, bool headPhase)
    {
        const Effect effect = closeTag(m, headPhase);
        settle();
        return effect;
    }

private:
    static constexpr size_t MaxDepth = 512;

    Effect openTag(const Markup &m, bool selfClosing, bool headPhase);
    Effect closeTag(const Markup &m, bool headPhase);
    // Whether the browser reads tags here by a table's rules (inside a table, its sections
    // or rows, and elements it moved in front of the table), not a cell's or a caption's.
    bool inTableMode() const;
    // Notes whether text goes in front of a table now, once the open elements changed.
    void settle()
    {
        const int top = m_open.empty() || m_lost ? -1 : m_open.back();
        m_tableText =
            top == ElTable || top == ElTbody || top == ElThead || top == ElTfoot || top == ElTr || top == ElColgroup;
    }

    static bool isSection(int tag) { return tag == ElTbody || tag == ElThead || tag == ElTfoot; }

    void push(int tag)
    {
        m_open.push_back(std::uint8_t(tag));
        m_paragraphs += tag == ElP;
    }
    void popTop()
    {
        m_paragraphs -= m_open.back() == ElP;
        m_open.pop_back();
    }
    // Closes the open element at i and all above it (nothing for -1).
    void popThrough(qsizetype i)
    {
        while (i >= 0 && qsizetype(m_open.size()) > i)
            popTop();
    }

    // Where the nearest open element with this tag stands, looking down from the top and
    // stopping at an element that bounds the search; -1 when there is none.
    qsizetype find(int tag, unsigned stop) const;
    qsizetype findHeading() const;
    void closeParagraph();

    std::vector<std::uint8_t> m_open;
    int m_paragraphs = 0; // p elements in m_open
    bool m_tableText = false;
    bool m_form = false; // a form is open: another form start tag is ignored
    bool m_lost = false;
};

} // namespace HtmlCompression
