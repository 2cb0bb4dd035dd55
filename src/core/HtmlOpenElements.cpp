#include "core/HtmlOpenElements.h"

#include <array>

namespace HtmlCompression
{
namespace
{

// Kinds of bounds a search for an open element stops at, besides the Scope flag.
constexpr unsigned ButtonScope = 1u << 24;   // button bounds a paragraph
constexpr unsigned ListScope = 1u << 25;     // ol and ul bound a list item
constexpr unsigned TableBound = 1u << 26;    // only table and template bound table parts
constexpr unsigned TemplateBound = 1u << 27; // only a template bounds a table

// For each tag, the searches it stops.
constexpr std::array<unsigned, kTagCount> makeStops()
{
    std::array<unsigned, kTagCount> stops{};
    for (int tag = 0; tag < kTagCount; ++tag) {
        unsigned &bits = stops[size_t(tag)];
        bits = tagFlags(tag) & Scope;
        if (tag == ElButton)
            bits |= ButtonScope;
        if (tag == ElOl || tag == ElUl)
            bits |= ListScope;
        if (tag == ElTable || tag == ElTemplate)
            bits |= TableBound;
        if (tag == ElTemplate)
            bits |= TemplateBound;
    }
    return stops;
}

constexpr std::array<unsigned, kTagCount> kStops = makeStops();

} // namespace

Effect OpenElements::openTag(const Markup &m, bool selfClosing, bool headPhase)
{
    const int tag = m.tag;
    const unsigned flags = m.flags;
    if (m_lost)
        return Effect::Inline;
    if (m_open.size() >= MaxDepth) {
        m_lost = true; // deeper than any page needs: stop telling
        return Effect::Inline;
    }
    const int mode = m_open.empty() ? -1 : m_open.back();
    if (mode == ElSvg || mode == ElMath || mode == ElTemplate || mode == ElSelect) {
        // Which tags the browser takes here, and where, is not told: white space
        // stays where it stands.
        if ((flags & Foreign) && !selfClosing)
            push(tag);
        else if (tag == ElTemplate && mode != ElSvg && mode != ElMath)
            push(tag);
        else if (mode == ElSelect && (m.key.text() == "option" || m.key.text() == "optgroup"))
            return Effect::Breaks;
        return Effect::Inline;
    }
    if (tag == ElHtml || tag == ElHead || tag == ElBody)
        return headPhase ? Effect::Breaks : Effect::Ignored;
    if (tag == ElFrame || tag == ElFrameset)
        return Effect::Ignored;
    if (tag == ElTable) {
        if (inTableMode()) { // a table in a table ends the first
            popThrough(find(ElTable, TemplateBound));
            push(tag);
            return Effect::Breaks;
        }
        closeParagraph();
        push(tag);
        return Effect::BreaksAfter;
    }
    if (flags & TablePart) {
        // Outside a table, the browser ignores them; inside it they close the cell,
        // row or section they end.
        const qsizetype table = find(ElTable, TemplateBound);
        if (table < 0)
            return Effect::Ignored;
        qsizetype keep = table; // what stays open below the new part
        if (tag == ElTd || tag == ElTh) {
            for (qsizetype i = qsizetype(m_open.size()) - 1; i > table; --i)
                if (isSection(m_open[size_t(i)]) || m_open[size_t(i)] == ElTr) {
                    keep = i;
                    break;
                }
        } else if (tag == ElTr) {
            for (qsizetype i = qsizetype(m_open.size()) - 1; i > table; --i)
                if (isSection(m_open[size_t(i)])) {
                    keep = i;
                    break;
                }
        }
        popThrough(keep + 1);
        if (tag != ElCol)
            push(tag);
        return Effect::Breaks;
    }
    if (tag == ElForm) {
        if (m_form)
            return Effect::Ignored; // a form inside a form
        m_form = true;
        closeParagraph();
        if (!inTableMode()) // in a table, the browser closes it at once
            push(tag);
        return Effect::Breaks;
    }
    if (tag == ElLi || tag == ElDd || tag == ElDt) {
        // The previous item closes, unless something other than address, div or p
        // stands between.
        for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
            const int open = m_open[size_t(i)];
            if (open == tag || (tag != ElLi && (open == ElDd || open == ElDt))) {
                popThrough(i);
                break;
            }
            if (open != ElAddress && open != ElDiv && open != ElP && open != ElDialog)
                break;
        }
        closeParagraph();
        push(tag);
        return Effect::Breaks;
    }
    if (tag == ElRb || tag == ElRtc || tag == ElRp || tag == ElRt) {
        // They end open paragraphs and list items around them.
        while (!m_open.empty() && (tagFlags(m_open.back()) & ImpliedEnd))
            popTop();
        return Effect::Inline;
    }
    if (tag == ElButton) {
        popThrough(find(ElButton, Scope));
        push(tag);
        return Effect::Inline;
    }
    if (flags & ClosesP) {
        closeParagraph();
        if ((flags & Heading) && !m_open.empty() && (tagFlags(m_open.back()) & Heading))
            popTop();
    }
    if (flags & Tracked)
        push(tag);
    if ((flags & Foreign) && !selfClosing)
        push(tag);
    return flags & Block ? Effect::Breaks : Effect::Inline;
}

Effect OpenElements::closeTag(const Markup &m, bool headPhase)
{
    const int tag = m.tag;
    const unsigned flags = m.flags;
    const Effect notTaken = flags & Block ? Effect::Ignored : Effect::Inline;
    if (m_lost)
        return Effect::Inline;
    if (flags & Foreign) {
        popThrough(find(tag, 0));
        return Effect::Inline;
    }
    if (tag == ElTemplate) {
        popThrough(find(tag, 0));
        return Effect::Inline;
    }
    const int mode = m_open.empty() ? -1 : m_open.back();
    if (tag == ElSelect) {
        if (mode == ElSelect)
            popTop();
        return Effect::Inline;
    }
    if (mode == ElSvg || mode == ElMath || mode == ElTemplate || mode == ElSelect)
        return Effect::Inline;
    if (tag == ElHead)
        return headPhase ? Effect::Breaks : Effect::Ignored;
    if (tag == ElP) {
        // Without an open paragraph the browser makes an empty one.
        closeParagraph();
        return Effect::Breaks;
    }
    if (tag == ElBr)
        return Effect::Breaks; // read as <br>
    if (tag == ElForm) {
        // The form leaves the elements opened inside it open: nothing ends here.
        m_form = false;
        const qsizetype i = find(ElForm, Scope);
        if (i >= 0) {
            while (qsizetype(m_open.size()) - 1 > i && (tagFlags(m_open.back()) & ImpliedEnd))
                popTop();
            m_open.erase(m_open.begin() + i); // a form, never a paragraph
        }
        return Effect::Ignored;
    }
    qsizetype i = -1;
    if (tag == ElTable)
        i = find(tag, TemplateBound);
    else if ((flags & TablePart) && tag != ElColgroup && tag != ElCol)
        i = find(tag, TableBound);
    else if (tag == ElColgroup)
        i = mode == ElColgroup ? qsizetype(m_open.size()) - 1 : -1;
    else if (tag == ElLi)
        i = find(tag, Scope | ListScope);
    else if (flags & Heading)
        i = findHeading();
    else if (flags & (Container | Tracked))
        i = find(tag, Scope);
    if (i < 0)
        return notTaken;
    popThrough(i);
    if (tag == ElDialog)
        return Effect::Ignored; // the browser may have closed it already
    return flags & Block ? Effect::Breaks : Effect::Inline;
}

bool OpenElements::inTableMode() const
{
    for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
        const int open = m_open[size_t(i)];
        if (open == ElTable || open == ElTbody || open == ElThead || open == ElTfoot || open == ElTr ||
            open == ElColgroup)
            return true;
        if (open == ElTd || open == ElTh || open == ElCaption || open == ElTemplate)
            return false;
    }
    return false;
}

qsizetype OpenElements::find(int tag, unsigned stop) const
{
    for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
        const int open = m_open[size_t(i)];
        if (open == tag)
            return i;
        if (kStops[size_t(open)] & stop)
            return -1;
    }
    return -1;
}

void OpenElements::closeParagraph()
{
    if (m_paragraphs > 0)
        popThrough(find(ElP, Scope | ButtonScope));
}

qsizetype OpenElements::findHeading() const
{
    for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
        if (tagFlags(m_open[size_t(i)]) & Heading)
            return i;
        if (tagFlags(m_open[size_t(i)]) & Scope)
            return -1;
    }
    return -1;
}

} // namespace HtmlCompression
