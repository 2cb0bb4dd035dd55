#include "core/HTMLCompressor.h"

#include "core/AsciiChars.h"
#include "core/FileWrite.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace HtmlCompression
{
namespace
{

enum : unsigned char { ChPlain = 0, ChSpace = 1, ChOpen = 2 };

constexpr std::array<unsigned char, 256> makeCharClasses()
{
    std::array<unsigned char, 256> table{};
    for (unsigned char c : {' ', '\t', '\r', '\n', '\f'})
        table[c] = ChSpace;
    table['<'] = ChOpen;
    return table;
}

constexpr std::array<unsigned char, 256> kCharClass = makeCharClasses();

inline unsigned char charClass(char c)
{
    return kCharClass[static_cast<unsigned char>(c)];
}

inline bool isWhite(char c)
{
    return charClass(c) == ChSpace;
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

using Ascii::toLower;

// Whether the bytes at pos equal the lower-case pattern, ASCII letters compared without case.
bool startsWithNoCase(const char *s, qsizetype n, qsizetype pos, std::string_view pattern)
{
    if (pos < 0 || pos + qsizetype(pattern.size()) > n)
        return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (toLower(s[pos + qsizetype(i)]) != pattern[i])
            return false;
    return true;
}

qsizetype findText(const char *s, qsizetype n, qsizetype from, std::string_view pattern)
{
    if (from >= n)
        return -1;
    const size_t at = std::string_view(s, size_t(n)).find(pattern, size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

qsizetype findChar(const char *s, qsizetype n, qsizetype from, char c)
{
    if (from >= n)
        return -1;
    const void *at = std::memchr(s + from, c, size_t(n - from));
    return at ? qsizetype(static_cast<const char *>(at) - s) : -1;
}

// What a tag name tells about the element.
enum TagFlag : unsigned {
    Block = 1,    // starts or ends a line box: white space beside it never shows
    InHead = 2,   // may stand in a page's head without ending it
    RawText = 4,  // content runs to the element's own end tag, markup or not
    Nested = 8,   // content is markup kept to the matching end tag; same-named elements nest
    ToEnd = 16,   // content runs to the end of the page
    Synonym = 32, // has a shorter synonym
};

// A lower-case tag name of up to 16 characters; longer names match nothing.
struct NameKey {
    char name[16] = {};
    int length = 0; // -1: too long to be one of ours
    bool operator==(const NameKey &other) const
    {
        return length == other.length && std::memcmp(name, other.name, sizeof name) == 0;
    }
    std::string_view text() const { return {name, size_t(length > 0 ? length : 0)}; }
};

NameKey makeKey(const char *name, qsizetype length)
{
    NameKey key;
    if (length > qsizetype(sizeof key.name)) {
        key.length = -1;
        return key;
    }
    for (qsizetype i = 0; i < length; ++i)
        key.name[i] = toLower(name[i]);
    key.length = int(length);
    return key;
}

struct TagEntry {
    const char *name;
    unsigned flags;
};

// Block-level by the browsers' default style sheet (display block, list-item, table parts),
// br, the elements a head may hold, and those whose content is kept as written.
constexpr TagEntry kTags[] = {
    {"address", Block},
    {"article", Block},
    {"aside", Block},
    {"base", InHead},
    {"basefont", InHead},
    {"bgsound", InHead},
    {"blockquote", Block | Synonym},
    {"body", Block},
    {"br", Block},
    {"caption", Block},
    {"center", Block},
    {"col", Block},
    {"colgroup", Block},
    {"dd", Block},
    {"details", Block},
    {"dialog", Block},
    {"dir", Block},
    {"div", Block},
    {"dl", Block},
    {"dt", Block},
    {"em", Synonym},
    {"fieldset", Block},
    {"figcaption", Block},
    {"figure", Block},
    {"footer", Block},
    {"form", Block},
    {"frame", Block},
    {"frameset", Block},
    {"h1", Block},
    {"h2", Block},
    {"h3", Block},
    {"h4", Block},
    {"h5", Block},
    {"h6", Block},
    {"head", Block | InHead},
    {"header", Block},
    {"hgroup", Block},
    {"hr", Block},
    {"html", Block | InHead},
    {"legend", Block},
    {"li", Block},
    {"link", InHead},
    {"listing", Block | Nested},
    {"main", Block},
    {"menu", Block},
    {"meta", InHead},
    {"nav", Block},
    {"noframes", InHead},
    {"noscript", InHead},
    {"ol", Block},
    {"optgroup", Block},
    {"option", Block},
    {"p", Block},
    {"plaintext", Block | ToEnd},
    {"pre", Block | Nested},
    {"script", InHead | RawText},
    {"search", Block},
    {"section", Block},
    {"strike", Synonym},
    {"strong", Synonym},
    {"style", InHead | RawText},
    {"summary", Block},
    {"table", Block},
    {"tbody", Block},
    {"td", Block},
    {"template", InHead},
    {"textarea", RawText},
    {"tfoot", Block},
    {"th", Block},
    {"thead", Block},
    {"title", InHead | RawText},
    {"tr", Block},
    {"ul", Block},
    {"xmp", Block | RawText},
};

// An open-addressed table of kTags: looking a name up is a hash and one or two compares.
class TagTable
{
public:
    TagTable()
    {
        for (const TagEntry &entry : kTags) {
            const NameKey key = makeKey(entry.name, qsizetype(std::strlen(entry.name)));
            size_t i = slot(key);
            while (m_used[i])
                i = (i + 1) % Size;
            m_used[i] = true;
            m_keys[i] = key;
            m_flags[i] = entry.flags;
        }
    }
    unsigned flags(const NameKey &key) const
    {
        if (key.length <= 0)
            return 0;
        for (size_t i = slot(key); m_used[i]; i = (i + 1) % Size)
            if (m_keys[i] == key)
                return m_flags[i];
        return 0;
    }

private:
    static constexpr size_t Size = 256;
    static size_t slot(const NameKey &key)
    {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        std::memcpy(&lo, key.name, 8);
        std::memcpy(&hi, key.name + 8, 8);
        return size_t(((lo ^ (hi * 31)) * 0x9E3779B97F4A7C15ull) >> 56) % Size;
    }
    std::array<NameKey, Size> m_keys{};
    std::array<unsigned, Size> m_flags{};
    std::array<bool, Size> m_used{};
};

const TagTable kTagTable;

// The shorter synonyms: index into the open-element stacks, and the short name.
struct SynonymEntry {
    std::string_view name;
    const char *shortName;
    bool blockquote;
};
constexpr SynonymEntry kSynonyms[] = {
    {"strong", "b", false},
    {"em", "i", false},
    {"strike", "s", false},
    {"blockquote", "ul", true},
};

int synonymIndex(const NameKey &key)
{
    for (int i = 0; i < int(std::size(kSynonyms)); ++i)
        if (key.text() == kSynonyms[i].name)
            return i;
    return -1;
}

struct Attribute {
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueOpen = -1;  // the value's first byte, its quote included; -1: no value
    qsizetype valueClose = -1; // one past the value, its quote included
    char quote = 0;
};

enum class Kind { Text, StartTag, EndTag, Comment, Declaration, ServerCode, Unclosed };

struct Markup {
    Kind kind = Kind::Text;
    qsizetype begin = 0;
    qsizetype end = 0;     // one past the markup
    qsizetype nameEnd = 0; // tags: one past the name
    qsizetype close = 0;   // tags: the closing ">"
    NameKey key;
    unsigned flags = 0;
    bool serverCode = false; // a tag with server code inside: kept as written
    bool singleQuote = false;
    bool doctype = false;
    bool webbot = false;
};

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

// The markup that starts at pos (a "<"); Kind::Text when the "<" starts none.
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
        m.flags = kTagTable.flags(m.key);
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

bool isNameDelimiter(const char *s, qsizetype n, qsizetype pos)
{
    return pos >= n || isWhite(s[pos]) || s[pos] == '/' || s[pos] == '>';
}

// One past the end of the content (and end tag) of an element whose content is kept as
// written; its start tag ends at from.
qsizetype protectedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start)
{
    if (start.flags & ToEnd)
        return n;
    const std::string_view name = start.key.text();
    const bool nested = start.flags & Nested;
    int depth = 1;
    for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0; ++p) {
        if (nested && startsWithNoCase(s, n, p, "<!--")) {
            const qsizetype close = findText(s, n, p + 4, "-->");
            if (close < 0)
                return n;
            p = close + 2;
            continue;
        }
        const bool closing = p + 1 < n && s[p + 1] == '/';
        const qsizetype at = p + (closing ? 2 : 1);
        if (!startsWithNoCase(s, n, at, name) || !isNameDelimiter(s, n, at + qsizetype(name.size())))
            continue;
        if (!closing) {
            if (nested)
                ++depth;
            continue;
        }
        if (--depth > 0)
            continue;
        const qsizetype close = findChar(s, n, at, '>');
        return close < 0 ? n : close + 1;
    }
    return n;
}

// A double-quoted value may lose its quotes when HTML reads it back the same without
// them: nothing in it ends an unquoted value or changes how it is read.
bool valueNeedsNoQuotes(const char *value, qsizetype length)
{
    if (length == 0 || value[length - 1] == '/')
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = value[i];
        if (isWhite(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

class Walker
{
public:
    Walker(const QByteArray &input, const Passes &passes)
        : s(input.constData()), n(input.size()), m_passes(passes)
    {
        if (m_passes.allReturns)
            m_passes.returns = false;
        else
            m_passes.webbots = false;
        m_rewriteTags = m_passes.quotes || m_passes.spaces;
        m_out.resize(n + 16);
        d = m_out.data();
    }

    QByteArray run()
    {
        qsizetype pos = 0;
        while (pos < n) {
            const unsigned char cls = charClass(s[pos]);
            if (cls == ChSpace) {
                qsizetype q = pos + 1;
                while (q < n && isWhite(s[q]))
                    ++q;
                m_pending.append(s + pos, size_t(q - pos));
                pos = q;
                continue;
            }
            if (cls == ChOpen) {
                const Markup m = scanMarkup(s, n, pos, m_attributes);
                if (m.kind != Kind::Text) {
                    pos = markup(m);
                    continue;
                }
            }
            // Text: one blank between two runs of text is never changed, so it goes along.
            flush(false);
            m_head = false;
            m_lastBlock = false;
            qsizetype q = pos + 1;
            for (;;) {
                while (q < n && charClass(s[q]) == ChPlain)
                    ++q;
                if (q + 1 < n && s[q] == ' ' && charClass(s[q + 1]) == ChPlain) {
                    q += 2;
                    continue;
                }
                break;
            }
            put(s + pos, q - pos);
            pos = q;
        }
        flush(true);
        m_out.resize(w);
        return std::move(m_out);
    }

private:
    void reserve(qsizetype more)
    {
        if (w + more <= m_out.size())
            return;
        m_out.resize(qMax(m_out.size() * 2, w + more));
        d = m_out.data();
    }
    void put(char c)
    {
        reserve(1);
        d[w++] = c;
    }
    void put(const char *p, qsizetype length)
    {
        reserve(length);
        std::memcpy(d + w, p, size_t(length));
        w += length;
    }
    void put(std::string_view text) { put(text.data(), qsizetype(text.size())); }

    qsizetype markup(const Markup &m)
    {
        switch (m.kind) {
        case Kind::Text:
            break;
        case Kind::Unclosed:
            flush(false);
            m_head = false;
            put(s + m.begin, n - m.begin);
            return n;
        case Kind::Comment:
            if (m_passes.webbots && m.webbot)
                return m.end; // the white space on both sides becomes one run
            flush(false);
            put(s + m.begin, m.end - m.begin);
            m_lastBlock = false;
            return m.end;
        case Kind::Declaration:
        case Kind::ServerCode:
            flush(m.doctype);
            put(s + m.begin, m.end - m.begin);
            m_lastBlock = m.doctype;
            return m.end;
        case Kind::StartTag: {
            const bool block = m.flags & Block;
            flush(block);
            if (!(m.flags & InHead))
                m_head = false;
            startTag(m);
            qsizetype end = m.end;
            if (m.flags & (RawText | Nested | ToEnd)) {
                end = protectedEnd(s, n, m.end, m);
                put(s + m.end, end - m.end);
            }
            m_lastBlock = block;
            return end;
        }
        case Kind::EndTag: {
            const bool block = m.flags & Block;
            flush(block);
            if (!(m.flags & InHead))
                m_head = false;
            endTag(m);
            m_lastBlock = block;
            return m.end;
        }
        }
        return m.end;
    }

    // White space inside a tag, between from and to: with Spaces a run of blanks becomes
    // one, and goes beside a line break or before the tag's ">" (atEnd). Line breaks stay.
    void putTagSpace(qsizetype from, qsizetype to, bool atEnd)
    {
        if (!m_passes.spaces) {
            put(s + from, to - from);
            return;
        }
        for (qsizetype i = from; i < to;) {
            if (!isBlank(s[i])) {
                put(s[i++]);
                continue;
            }
            const qsizetype runStart = i;
            while (i < to && isBlank(s[i]))
                ++i;
            const bool besideBreak =
                (runStart > from && isLineBreak(s[runStart - 1])) || (i < to && isLineBreak(s[i]));
            if (!besideBreak && !(atEnd && i == to))
                put(' ');
        }
    }

    // Whether what follows a value that ends at from (the next attribute at to, or the
    // tag's end) starts with white space or ">", so that the value could go unquoted.
    bool endsValue(qsizetype from, qsizetype to, bool last) const
    {
        return from == to ? last : isWhite(s[from]);
    }

    void startTag(const Markup &m)
    {
        const qsizetype tagStart = w;
        if (!m_rewriteTags || m.serverCode) {
            put(s + m.begin, m.end - m.begin);
        } else {
            put(s + m.begin, m.nameEnd - m.begin);
            const bool unquote = m_passes.quotes && !m.singleQuote;
            qsizetype previous = m.nameEnd;
            for (size_t i = 0; i < m_attributes.size(); ++i) {
                const Attribute &a = m_attributes[i];
                putTagSpace(previous, a.nameStart, false);
                put(s + a.nameStart, a.nameEnd - a.nameStart);
                previous = a.nameEnd;
                if (a.valueOpen < 0)
                    continue;
                // Blanks around "=" go; line breaks in a tag are left alone.
                for (qsizetype i = a.nameEnd; i < a.valueOpen; ++i)
                    if (!m_passes.spaces || !isBlank(s[i]))
                        put(s[i]);
                const bool last = i + 1 == m_attributes.size();
                const qsizetype next = last ? m.close : m_attributes[i + 1].nameStart;
                const qsizetype inner = a.valueOpen + 1;
                const qsizetype innerLength = a.valueClose - a.valueOpen - 2;
                if (unquote && a.quote == '"' && valueNeedsNoQuotes(s + inner, innerLength) &&
                    endsValue(a.valueClose, next, last))
                    put(s + inner, innerLength);
                else
                    put(s + a.valueOpen, a.valueClose - a.valueOpen);
                previous = a.valueClose;
            }
            putTagSpace(previous, m.close, true);
            put('>');
        }
        replaceStartTag(m, tagStart);
    }

    // The synonyms and the centred paragraph, on the tag as written so far.
    void replaceStartTag(const Markup &m, qsizetype tagStart)
    {
        const qsizetype written = w - tagStart;
        if (m.flags & Synonym) {
            const int index = synonymIndex(m.key);
            if (index >= 0 && (kSynonyms[index].blockquote ? m_passes.blockquotes : m_passes.simpleTags)) {
                const bool bare = written == m.key.length + 2;
                m_synonymStacks[size_t(index)].push_back(bare);
                if (bare) {
                    w = tagStart;
                    put('<');
                    put(kSynonyms[index].shortName);
                    put('>');
                }
            }
        }
        if (m_passes.center && m.key.text() == "p" &&
            ((written == 16 && startsWithNoCase(d, w, tagStart, "<p align=center>")) ||
             (written == 18 && startsWithNoCase(d, w, tagStart, "<p align=\"center\">")))) {
            const qsizetype closing = paragraphEnd(m.end);
            if (closing >= 0) {
                m_centreEnd = closing;
                w = tagStart;
                put("<center>");
            }
        }
    }

    // Where the paragraph whose start tag ends at from has its own end tag: the next
    // </p> before any other paragraph starts; -1 when there is none.
    qsizetype paragraphEnd(qsizetype from)
    {
        for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0;) {
            const Markup m = scanMarkup(s, n, p, m_scratch);
            switch (m.kind) {
            case Kind::Text:
                ++p;
                continue;
            case Kind::Unclosed:
                return -1;
            case Kind::StartTag:
                if (m.key.text() == "p")
                    return -1;
                p = (m.flags & (RawText | Nested | ToEnd)) ? protectedEnd(s, n, m.end, m) : m.end;
                continue;
            case Kind::EndTag:
                if (m.key.text() == "p")
                    return m.begin;
                break;
            default:
                break;
            }
            p = m.end;
        }
        return -1;
    }

    void endTag(const Markup &m)
    {
        if (m.begin == m_centreEnd) {
            m_centreEnd = -1;
            put("</center>");
            return;
        }
        if (m.flags & Synonym) {
            const int index = synonymIndex(m.key);
            if (index >= 0 && (kSynonyms[index].blockquote ? m_passes.blockquotes : m_passes.simpleTags)) {
                std::vector<bool> &open = m_synonymStacks[size_t(index)];
                const bool replaced = !open.empty() && open.back();
                if (!open.empty())
                    open.pop_back();
                if (replaced) {
                    // Whatever the end tag held, it must close the short element.
                    put("</");
                    put(kSynonyms[index].shortName);
                    put('>');
                    return;
                }
            }
        }
        if (m_passes.spaces && !m.serverCode && m_attributes.empty()) {
            put(s + m.begin, m.nameEnd - m.begin);
            putTagSpace(m.nameEnd, m.close, true);
            put('>');
            return;
        }
        put(s + m.begin, m.end - m.begin);
    }

    // Writes the pending run of white space, now that what follows it is known.
    void flush(bool afterBlock)
    {
        if (m_pending.empty())
            return;
        bool before = m_lastBlock;
        bool after = afterBlock;
        if (m_head)
            before = after = true; // nothing in a page's head shows
        writeRun(m_pending.data(), qsizetype(m_pending.size()), before, after);
        m_pending.clear();
    }

    void writeRun(const char *run, qsizetype length, bool beforeBlock, bool afterBlock)
    {
        bool lineBreak = false;
        for (qsizetype i = 0; i < length && !lineBreak; ++i)
            lineBreak = isLineBreak(run[i]);
        if (m_passes.allReturns && lineBreak) {
            if (!beforeBlock && !afterBlock)
                put(' ');
            return;
        }
        if (m_passes.returns && lineBreak) {
            m_collapsed.clear();
            for (qsizetype i = 0; i < length; ++i)
                if (!(isLineBreak(run[i]) && i > 0 && run[i - 1] == run[i]))
                    m_collapsed.push_back(run[i]);
            run = m_collapsed.data();
            length = qsizetype(m_collapsed.size());
        }
        if (!m_passes.spaces) {
            put(run, length);
            return;
        }
        for (qsizetype i = 0; i < length;) {
            if (!isBlank(run[i])) {
                put(run[i++]);
                continue;
            }
            qsizetype j = i;
            while (j < length && isBlank(run[j]))
                ++j;
            const bool besideBlock = (i == 0 && beforeBlock) || (j == length && afterBlock);
            if (!besideBlock)
                put(j - i > 1 ? ' ' : run[i]);
            i = j;
        }
    }

    const char *s;
    const qsizetype n;
    Passes m_passes;
    bool m_rewriteTags = false;
    QByteArray m_out;
    char *d = nullptr;
    qsizetype w = 0;
    std::string m_pending;
    std::string m_collapsed;
    bool m_lastBlock = true; // the start of the page is a line's start
    bool m_head = true;      // before the page's first content nothing shows
    std::vector<Attribute> m_attributes;
    std::vector<Attribute> m_scratch;
    std::array<std::vector<bool>, std::size(kSynonyms)> m_synonymStacks;
    qsizetype m_centreEnd = -1;
};

} // namespace

bool isBlockTag(const QByteArray &lowerName)
{
    return kTagTable.flags(makeKey(lowerName.constData(), lowerName.size())) & Block;
}

QByteArray compress(const QByteArray &html, const Passes &passes)
{
    return Walker(html, passes).run();
}

QByteArray removeRedundantQuotes(const QByteArray &html)
{
    Passes passes;
    passes.quotes = true;
    return compress(html, passes);
}

QByteArray removeLineBreaks(const QByteArray &html, bool removeWebbots)
{
    Passes passes;
    passes.allReturns = true;
    passes.webbots = removeWebbots;
    return compress(html, passes);
}

QByteArray collapseRepeatedLineBreaks(const QByteArray &html)
{
    Passes passes;
    passes.returns = true;
    return compress(html, passes);
}

QByteArray collapseSpaces(const QByteArray &html)
{
    Passes passes;
    passes.spaces = true;
    return compress(html, passes);
}

QByteArray replaceSimpleTags(const QByteArray &html)
{
    Passes passes;
    passes.simpleTags = true;
    return compress(html, passes);
}

QByteArray replaceBlockquotes(const QByteArray &html)
{
    Passes passes;
    passes.blockquotes = true;
    return compress(html, passes);
}

QByteArray centerParagraphs(const QByteArray &html)
{
    Passes passes;
    passes.center = true;
    return compress(html, passes);
}

} // namespace HtmlCompression

THTMLCompressor THTMLCompressor::forUpload()
{
    THTMLCompressor compressor;
    compressor.InvCommas = false;
    compressor.AllReturns = true;
    compressor.Returns = true;
    compressor.Spaces = true;
    compressor.SimpleTags = true;
    compressor.BlockquoteToUl = false;
    compressor.Center = false;
    compressor.Webbots = true;
    return compressor;
}

bool THTMLCompressor::LoadFromFile(const QString &path)
{
    m_compressed = false;
    m_loaded = false;
    m_buffer.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    m_buffer = std::move(bytes);
    m_loaded = true;
    return true;
}

void THTMLCompressor::LoadFromBytes(const QByteArray &bytes)
{
    m_buffer = bytes;
    m_loaded = true;
    m_compressed = false;
}

void THTMLCompressor::status(const char *text) const
{
    if (OnStatus)
        OnStatus(QString::fromLatin1(text));
}

void THTMLCompressor::Compress()
{
    if (m_buffer.isEmpty() || m_compressed)
        return;
    HtmlCompression::Passes passes;
    passes.quotes = InvCommas;
    passes.allReturns = AllReturns;
    passes.returns = Returns;
    passes.spaces = Spaces;
    passes.simpleTags = SimpleTags;
    passes.blockquotes = BlockquoteToUl;
    passes.center = Center;
    passes.webbots = Webbots;
    if (InvCommas)
        status("Removing superflious inverted commas in tags");
    if (AllReturns)
        status("Removing all returns (CRLF)");
    else if (Returns)
        status("Removing returns (CRLF)");
    if (Spaces)
        status("Removing Extra Spaces");
    if (SimpleTags)
        status("Replacing Simple Tags");
    if (BlockquoteToUl)
        status("Replacing Blockquote");
    if (Center)
        status("Replacing Center");
    m_buffer = HtmlCompression::compress(m_buffer, passes);
    m_compressed = true;
}

bool THTMLCompressor::SaveToFile(const QString &path, QString *error) const
{
    if (!m_loaded) {
        if (error)
            *error = QStringLiteral("Nothing is loaded.");
        return false;
    }
    return FileWrite::replaceFile(path, m_buffer, error);
}
