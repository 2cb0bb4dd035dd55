#include "core/HtmlMarkupScan.h"

#include <algorithm>

namespace HtmlCompression
{
namespace
{

// An open-addressed table of kTags: looking a name up is a hash and one or two compares.
class TagLookup
{
public:
    TagLookup()
    {
        for (int index = 0; index < kTagCount; ++index) {
            const NameKey key = makeKey(kTags[index].name, qsizetype(std::strlen(kTags[index].name)));
            size_t i = slot(key);
            while (m_used[i])
                i = (i + 1) % Size;
            m_used[i] = true;
            m_keys[i] = key;
            m_index[i] = std::int16_t(index);
        }
    }
    // The name's index in kTags; -1 for any other name.
    int index(const NameKey &key) const
    {
        if (key.length <= 0)
            return -1;
        for (size_t i = slot(key); m_used[i]; i = (i + 1) % Size)
            if (m_keys[i] == key)
                return m_index[i];
        return -1;
    }

private:
    static constexpr size_t Size = 256;
    static size_t slot(const NameKey &key)
    {
        return size_t(((key.words[0] ^ (key.words[1] * 31)) * 0x9E3779B97F4A7C15ull) >> 56) % Size;
    }
    std::array<NameKey, Size> m_keys{};
    std::array<std::int16_t, Size> m_index{};
    std::array<bool, Size> m_used{};
};

const TagLookup kTagTable;

// Where server code that starts at pos ("<?" or "<%") ends; -1 when it never does.
qsizetype serverCodeEnd(const char *s, qsizetype n, qsizetype pos)
{
    const qsizetype close = findText(s, n, pos + 2, s[pos + 1] == '?' ? std::string_view("?>") : "%>");
    return close < 0 ? -1 : close + 2;
}

inline bool startsServerCode(const char *s, qsizetype n, qsizetype pos)
{
    return s[pos] == '<' && pos + 1 < n && (s[pos + 1] == '?' || s[pos + 1] == '%');
}

// Moves pos past server code inside a tag, which the tag then keeps as written; false
// when the code never ends.
bool skipServerCode(const char *s, qsizetype n, qsizetype &pos, Markup &m)
{
    pos = serverCodeEnd(s, n, pos);
    m.serverCode = true;
    return pos >= 0;
}

// Reads a tag's attributes as browsers do, from just behind its name up to its ">".
// False when the page ends inside the tag.
bool readAttributes(const char *s, qsizetype n, Markup &m, std::vector<Attribute> &attributes)
{
    attributes.clear();
    qsizetype p = m.nameEnd;
    for (;;) {
        while (p < n && (isWhite(s[p]) || s[p] == '/'))
            ++p;
        if (p >= n)
            return false;
        if (s[p] == '>') {
            m.close = p;
            m.end = p + 1;
            return true;
        }
        if (startsServerCode(s, n, p)) {
            if (!skipServerCode(s, n, p, m))
                return false;
            continue;
        }
        Attribute a;
        a.nameStart = p++;
        while (p < n && !isWhite(s[p]) && s[p] != '/' && s[p] != '>' && s[p] != '=')
            ++p;
        a.nameEnd = p;
        qsizetype q = p;
        while (q < n && isWhite(s[q]))
            ++q;
        if (q < n && s[q] == '=') {
            ++q;
            while (q < n && isWhite(s[q]))
                ++q;
            if (q >= n)
                return false;
            a.valueOpen = q;
            if (s[q] == '"' || s[q] == '\'') {
                const qsizetype closing = findChar(s, n, q + 1, s[q]);
                if (closing < 0)
                    return false;
                a.quote = s[q];
                a.valueClose = closing + 1;
            } else {
                while (q < n && !isWhite(s[q]) && s[q] != '>') {
                    if (startsServerCode(s, n, q)) {
                        if (!skipServerCode(s, n, q, m))
                            return false;
                        continue;
                    }
                    ++q;
                }
                a.valueClose = q;
            }
            p = a.valueClose;
        }
        attributes.push_back(a);
    }
}

// Whether the byte at pos ends a tag name: white space, "/" or ">".
bool endsName(const char *s, qsizetype n, qsizetype pos)
{
    return pos < n && (isWhite(s[pos]) || s[pos] == '/' || s[pos] == '>');
}

// One past the end tag that starts at pos (its attributes read as a browser reads them);
// n when it never closes.
qsizetype endTagEnd(const char *s, qsizetype n, qsizetype pos, std::vector<Attribute> &scratch)
{
    const Markup m = scanMarkup(s, n, pos, scratch);
    return m.kind == Kind::EndTag ? m.end : n;
}

// Whether an end tag of this name starts at pos.
bool endTagAt(const char *s, qsizetype n, qsizetype pos, std::string_view name)
{
    return pos + 1 < n && s[pos] == '<' && s[pos + 1] == '/' && startsWithNoCase(s, n, pos + 2, name) &&
           endsName(s, n, pos + 2 + qsizetype(name.size()));
}

// Where raw text (style, textarea, title, xmp, iframe, noembed, noframes, noscript) ends:
// one past the element's own end tag, whatever stands before it; n when there is none.
qsizetype rawTextEnd(const char *s, qsizetype n, qsizetype from, std::string_view name, std::vector<Attribute> &scratch)
{
    for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0; ++p)
        if (endTagAt(s, n, p, name))
            return endTagEnd(s, n, p, scratch);
    return n;
}

// Where a script's content ends, as browsers read it: "<!--" escapes it, and inside that
// "<script" escapes it twice, so that a "</script>" written there ends nothing (the way
// document.write('<script src=x></script>') was written in an old-style comment) until
// its own "</script" or "-->". One past the end tag; n when there is none.
qsizetype scriptEnd(const char *s, qsizetype n, qsizetype from, std::vector<Attribute> &scratch)
{
    enum State { Data, Escaped, EscapedDash, EscapedDashes, Double, DoubleDash, DoubleDashes };
    State state = Data;
    // Whether the name "script", ended, stands at nameAt.
    auto scriptName = [&](qsizetype nameAt) {
        return startsWithNoCase(s, n, nameAt, "script") && endsName(s, n, nameAt + 6);
    };
    for (qsizetype p = from; p < n; ++p) {
        const char c = s[p];
        switch (state) {
        case Data:
            if (c != '<')
                break;
            if (endTagAt(s, n, p, "script"))
                return endTagEnd(s, n, p, scratch);
            if (startsWithNoCase(s, n, p, "<!--")) {
                state = EscapedDashes;
                p += 3;
            }
            break;
        case Escaped:
        case EscapedDash:
        case EscapedDashes:
            if (c == '-') {
                state = state == Escaped ? EscapedDash : EscapedDashes;
            } else if (c == '>' && state == EscapedDashes) {
                state = Data;
            } else if (c == '<') {
                if (endTagAt(s, n, p, "script"))
                    return endTagEnd(s, n, p, scratch);
                state = scriptName(p + 1) ? Double : Escaped;
                if (state == Double)
                    p += 6;
            } else {
                state = Escaped;
            }
            break;
        case Double:
        case DoubleDash:
        case DoubleDashes:
            if (c == '-') {
                state = state == Double ? DoubleDash : DoubleDashes;
            } else if (c == '>' && state == DoubleDashes) {
                state = Data;
            } else if (c == '<' && p + 1 < n && s[p + 1] == '/' && scriptName(p + 2)) {
                state = Escaped;
                p += 7;
            } else {
                state = Double;
            }
            break;
        }
    }
    return n;
}

// Where an element whose content is markup ends in svg or math, where style, script, title
// and the like hold markup: its end tag outside comments, CDATA sections and attribute
// values. One past it; n when there is none.
qsizetype foreignEnd(const char *s, qsizetype n, qsizetype from, const NameKey &name, std::vector<Attribute> &scratch)
{
    for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0;) {
        if (p + 9 <= n && std::memcmp(s + p, "<![CDATA[", 9) == 0) {
            // In HTML it would be a bogus comment up to the first ">": the later end holds for both.
            const qsizetype close = findText(s, n, p + 9, "]]>");
            const qsizetype bogus = findChar(s, n, p + 2, '>');
            p = std::max(close < 0 ? n : close + 3, bogus < 0 ? n : bogus + 1);
            continue;
        }
        const Markup m = scanMarkup(s, n, p, scratch);
        if (m.kind == Kind::Text) {
            ++p;
            continue;
        }
        if (m.kind == Kind::Unclosed)
            return n;
        if (m.kind == Kind::EndTag && m.key == name)
            return m.end;
        p = m.end;
    }
    return n;
}

qsizetype nestedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start, std::vector<Attribute> &scratch);

// One past the end tag of a pre or listing element whose start tag ends at from: the first
// end tag of its name that a browser takes as its end. That is not one inside a comment,
// an attribute value, server code or raw text, nor one that meets an element bounding
// where end tags reach before it meets its own element: a table, cell or caption, a
// select, object, applet, marquee or template, or in svg and math a place that holds HTML
// (mi, mo, mn, ms, mtext, annotation-xml; foreignObject, desc, title). A pre in a pre
// nests. n when there is none. Where the reading is in doubt, the element is taken to
// go on: more of it kept as written reads the same.
qsizetype nestedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start, std::vector<Attribute> &scratch)
{
    enum class Open { Same, Bound, Foreign, Integration };
    struct Entry {
        Open kind;
        int tag;
        int starts; // start tags met before it opened
    };
    std::vector<Entry> open;
    int starts = 0;
    // Inside svg or math, and not in a place of it that holds HTML.
    auto inForeign = [&] { return !open.empty() && open.back().kind == Open::Foreign; };
    // The nearest open entry of this tag, looking down from the top past the kinds allowed
    // above it; -1 when another kind or nothing comes first.
    auto nearest = [&](int tag, auto allowedAbove) -> qsizetype {
        for (qsizetype i = qsizetype(open.size()) - 1; i >= 0; --i) {
            if (open[size_t(i)].tag == tag && open[size_t(i)].kind != Open::Same)
                return i;
            if (!allowedAbove(open[size_t(i)]))
                return -1;
        }
        return -1;
    };
    auto popThrough = [&](qsizetype i) {
        if (i >= 0)
            open.resize(size_t(i));
    };
    auto any = [](const Entry &) { return true; };
    for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0;) {
        const bool foreign = inForeign();
        if (foreign && p + 9 <= n && std::memcmp(s + p, "<![CDATA[", 9) == 0) {
            const qsizetype close = findText(s, n, p + 9, "]]>");
            const qsizetype bogus = findChar(s, n, p + 2, '>');
            p = std::max(close < 0 ? n : close + 3, bogus < 0 ? n : bogus + 1);
            continue;
        }
        const Markup m = scanMarkup(s, n, p, scratch);
        switch (m.kind) {
        case Kind::Text:
            ++p;
            continue;
        case Kind::Unclosed:
            return n;
        case Kind::StartTag: {
            ++starts;
            const bool selfClosing = s[m.close - 1] == '/';
            p = m.end;
            if (m.key == start.key) {
                open.push_back({Open::Same, m.tag, starts});
            } else if (m.flags & Foreign) {
                if (!selfClosing)
                    open.push_back({Open::Foreign, m.tag, starts});
            } else if (foreign && (m.flags & Integration || m.tag == ElTitle)) {
                if (!selfClosing)
                    open.push_back({Open::Integration, m.tag, starts});
            } else if (m.flags & Bound) {
                open.push_back({Open::Bound, m.tag, starts});
            } else if (m.flags & (RawText | ToEnd)) {
                p = protectedEnd(s, n, m.end, m, scratch, foreign);
            }
            continue;
        }
        case Kind::EndTag:
            p = m.end;
            if (m.key == start.key) {
                qsizetype i = qsizetype(open.size()) - 1;
                while (i >= 0 && open[size_t(i)].kind == Open::Foreign)
                    --i;
                if (i < 0)
                    return m.end;
                if (open[size_t(i)].kind == Open::Same)
                    popThrough(i);
            } else if (m.flags & Foreign) {
                popThrough(nearest(m.tag, [](const Entry &e) { return e.kind == Open::Foreign; }));
            } else if (m.flags & Integration || m.tag == ElTitle) {
                // Closed only while nothing was opened inside it (an open HTML element there
                // keeps the end tag from reaching it).
                if (!open.empty() && open.back().kind == Open::Integration && open.back().tag == m.tag &&
                    open.back().starts == starts)
                    open.pop_back();
            } else if (m.tag == ElTable) {
                popThrough(nearest(m.tag, [](const Entry &e) { return e.tag != ElTemplate; }));
            } else if (m.tag == ElTd || m.tag == ElTh || m.tag == ElCaption) {
                popThrough(nearest(m.tag, [](const Entry &e) { return e.tag != ElTemplate && e.tag != ElTable; }));
            } else if (m.tag == ElSelect) {
                if (!open.empty() && open.back().tag == ElSelect)
                    open.pop_back();
            } else if (m.tag == ElTemplate) {
                popThrough(nearest(m.tag, any));
            } else if (m.flags & Bound) { // object, applet, marquee
                popThrough(
                    nearest(m.tag, [](const Entry &e) { return e.kind == Open::Same || e.kind == Open::Foreign; }));
            }
            continue;
        default:
            p = m.end;
            continue;
        }
    }
    return n;
}

} // namespace

int tagIndexOf(const NameKey &key)
{
    return kTagTable.index(key);
}

Markup scanMarkup(const char *s, qsizetype n, qsizetype pos, std::vector<Attribute> &attributes)
{
    Markup m;
    m.begin = pos;
    if (pos + 1 >= n)
        return m;
    const char c = s[pos + 1];
    auto unclosed = [&] {
        m.kind = Kind::Unclosed;
        m.end = n;
        return m;
    };
    if (isLetter(c) || (c == '/' && pos + 2 < n && isLetter(s[pos + 2]))) {
        const bool closing = c == '/';
        const qsizetype nameStart = pos + (closing ? 2 : 1);
        qsizetype p = nameStart;
        while (p < n && !isWhite(s[p]) && s[p] != '/' && s[p] != '>')
            ++p;
        m.nameEnd = p;
        m.key = makeKey(s + nameStart, p - nameStart);
        m.tag = kTagTable.index(m.key);
        m.flags = tagFlags(m.tag);
        if (!readAttributes(s, n, m, attributes))
            return unclosed();
        m.kind = closing ? Kind::EndTag : Kind::StartTag;
        m.singleQuote = findChar(s, m.end, pos, '\'') >= 0;
        return m;
    }
    qsizetype end = -1;
    if (c == '!') {
        if (startsWithNoCase(s, n, pos, "<!--")) {
            m.kind = Kind::Comment;
            // "<!-->" and "<!--->" are whole (empty) comments.
            if (startsWithNoCase(s, n, pos + 4, ">"))
                end = pos + 5;
            else if (startsWithNoCase(s, n, pos + 4, "->"))
                end = pos + 6;
            else if (const qsizetype close = findText(s, n, pos + 4, "-->"); close >= 0)
                end = close + 3;
            m.webbot = startsWithNoCase(s, n, pos + 4, "webbot");
        } else {
            m.kind = Kind::Declaration;
            m.doctype = startsWithNoCase(s, n, pos + 2, "doctype");
            const qsizetype close = findChar(s, n, pos + 2, '>');
            end = close < 0 ? -1 : close + 1;
        }
    } else if (c == '?' || c == '%') {
        m.kind = Kind::ServerCode;
        end = serverCodeEnd(s, n, pos);
    } else if (c == '/') {
        // "</>" and "</" before anything but a letter: a bogus comment up to ">".
        m.kind = Kind::Declaration;
        const qsizetype close = findChar(s, n, pos + 2, '>');
        end = close < 0 ? -1 : close + 1;
    } else {
        return m; // a lone "<" is text
    }
    if (end < 0)
        return unclosed();
    m.end = end;
    return m;
}

qsizetype protectedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start, std::vector<Attribute> &scratch,
                       bool foreign)
{
    if (start.flags & ToEnd)
        return n;
    if (start.flags & Nested)
        return nestedEnd(s, n, from, start, scratch);
    const qsizetype end =
        start.tag == ElScript ? scriptEnd(s, n, from, scratch) : rawTextEnd(s, n, from, start.key.text(), scratch);
    return foreign ? std::max(end, foreignEnd(s, n, from, start.key, scratch)) : end;
}

} // namespace HtmlCompression
