#include "core/HtmlOpenElements.h"

namespace HtmlCompression
{

Effect OpenElements::startTag(const Markup &m, bool selfClosing, bool headPhase)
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
        if (tableText()) { // a table in a table ends the first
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
        m_open.resize(size_t(keep) + 1);
        if (tag != ElCol)
            push(tag);
        return Effect::Breaks;
    }
    if (tag == ElForm) {
        if (m_form)
            return Effect::Ignored; // a form inside a form
        m_form = true;
        closeParagraph();
        if (!tableText()) // in a table, the browser closes it at once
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
            m_open.pop_back();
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
            m_open.pop_back();
    }
    if (flags & Tracked)
        push(tag);
    if ((flags & Foreign) && !selfClosing)
        push(tag);
    return flags & Block ? Effect::Breaks : Effect::Inline;
}

Effect OpenElements::endTag(const Markup &m, bool headPhase)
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
            m_open.pop_back();
        return Effect::Inline;
    }
    if (mode == ElSvg || mode == ElMath || mode == ElTemplate || mode == ElSelect)
        return Effect::Inline;
    if (tag == ElHead)
        return headPhase ? Effect::Breaks : Effect::Ignored;
    if (tag == ElP) {
        // Without an open paragraph the browser makes an empty one.
        popThrough(find(ElP, Scope | ButtonScope));
        return Effect::Breaks;
    }
    if (m.key.text() == "br")
        return Effect::Breaks; // read as <br>
    if (tag == ElForm) {
        // The form leaves the elements opened inside it open: nothing ends here.
        m_form = false;
        const qsizetype i = find(ElForm, Scope);
        if (i >= 0) {
            while (qsizetype(m_open.size()) - 1 > i && (tagFlags(m_open.back()) & ImpliedEnd))
                m_open.pop_back();
            m_open.erase(m_open.begin() + i);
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

bool OpenElements::stops(int open, unsigned stop)
{
    if (stop & TemplateBound)
        return open == ElTemplate;
    if (stop & TableBound)
        return open == ElTable || open == ElTemplate;
    if ((stop & ButtonScope) && open == ElButton)
        return true;
    if ((stop & ListScope) && (open == ElOl || open == ElUl))
        return true;
    return (stop & Scope) && (tagFlags(open) & Scope);
}

qsizetype OpenElements::find(int tag, unsigned stop) const
{
    for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
        const int open = m_open[size_t(i)];
        if (open == tag)
            return i;
        if (stop && stops(open, stop))
            return -1;
    }
    return -1;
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
