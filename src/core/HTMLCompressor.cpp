#include "core/HTMLCompressor.h"

#include "core/AsciiChars.h"
#include "core/FileWrite.h"

#include <QFile>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    Void = 64,    // has no content: a "/" before its ">" means nothing to HTML
    Foreign = 128, // svg and math: inside them a "/" before ">" ends the element
};

// A lower-case tag name of up to 16 characters; longer names match nothing. The name is
// gathered in two words in registers: a key written byte by byte and read back as words
// stalls the processor on every tag.
struct NameKey {
    std::uint64_t words[2] = {0, 0};
    int length = 0; // -1: too long to be one of ours
    bool operator==(const NameKey &other) const
    {
        return length == other.length && words[0] == other.words[0] && words[1] == other.words[1];
    }
    std::string_view text() const
    {
        return {reinterpret_cast<const char *>(words), size_t(length > 0 ? length : 0)};
    }
};

NameKey makeKey(const char *name, qsizetype length)
{
    NameKey key;
    if (length > 16) {
        key.length = -1;
        return key;
    }
    std::uint64_t words[2] = {0, 0};
    for (qsizetype i = 0; i < length; ++i) {
        const int byte = std::endian::native == std::endian::little ? int(i & 7) : 7 - int(i & 7);
        words[i >> 3] |= std::uint64_t(static_cast<unsigned char>(toLower(name[i]))) << (8 * byte);
    }
    key.words[0] = words[0];
    key.words[1] = words[1];
    key.length = int(length);
    return key;
}

struct TagEntry {
    const char *name;
    unsigned flags;
};

// Block-level by the browsers' default style sheet (display block, list-item, table parts),
// br, the elements a head may hold, those whose content is kept as written, the void
// elements, and svg and math.
constexpr TagEntry kTags[] = {
    {"address", Block},
    {"area", Void},
    {"article", Block},
    {"aside", Block},
    {"base", InHead | Void},
    {"basefont", InHead | Void},
    {"bgsound", InHead | Void},
    {"blockquote", Block | Synonym},
    {"body", Block},
    {"br", Block | Void},
    {"caption", Block},
    {"center", Block},
    {"col", Block | Void},
    {"colgroup", Block},
    {"dd", Block},
    {"details", Block},
    {"dialog", Block},
    {"dir", Block},
    {"div", Block},
    {"dl", Block},
    {"dt", Block},
    {"em", Synonym},
    {"embed", Void},
    {"fieldset", Block},
    {"figcaption", Block},
    {"figure", Block},
    {"footer", Block},
    {"form", Block},
    {"frame", Block | Void},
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
    {"hr", Block | Void},
    {"html", Block | InHead},
    {"img", Void},
    {"input", Void},
    {"keygen", Void},
    {"legend", Block},
    {"li", Block},
    {"link", InHead | Void},
    {"listing", Block | Nested},
    {"main", Block},
    {"math", Foreign},
    {"menu", Block},
    {"meta", InHead | Void},
    {"nav", Block},
    {"noframes", InHead},
    {"noscript", InHead},
    {"ol", Block},
    {"optgroup", Block},
    {"option", Block},
    {"p", Block},
    {"param", Void},
    {"plaintext", Block | ToEnd},
    {"pre", Block | Nested},
    {"script", InHead | RawText},
    {"search", Block},
    {"section", Block},
    {"source", Void},
    {"strike", Synonym},
    {"strong", Synonym},
    {"style", InHead | RawText},
    {"summary", Block},
    {"svg", Foreign},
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
    {"track", Void},
    {"ul", Block},
    {"wbr", Void},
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
        return size_t(((key.words[0] ^ (key.words[1] * 31)) * 0x9E3779B97F4A7C15ull) >> 56) % Size;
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
qsizetype protectedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start,
                       std::vector<Attribute> &scratch)
{
    if (start.flags & ToEnd)
        return n;
    const std::string_view name = start.key.text();
    if (!(start.flags & Nested)) {
        // Raw text: only the element's own end tag ends it.
        for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0; ++p) {
            if (p + 1 >= n || s[p + 1] != '/')
                continue;
            const qsizetype at = p + 2;
            if (!startsWithNoCase(s, n, at, name) || !isNameDelimiter(s, n, at + qsizetype(name.size())))
                continue;
            const qsizetype close = findChar(s, n, at, '>');
            return close < 0 ? n : close + 1;
        }
        return n;
    }
    // Markup: the end tag counts only where a browser reads one, not inside a comment,
    // an attribute value, server code or a script, style or textarea element.
    int depth = 1;
    for (qsizetype p = from; (p = findChar(s, n, p, '<')) >= 0;) {
        const Markup m = scanMarkup(s, n, p, scratch);
        switch (m.kind) {
        case Kind::Text:
            ++p;
            continue;
        case Kind::Unclosed:
            return n;
        case Kind::StartTag:
            if (m.key.text() == name)
                ++depth;
            p = (m.flags & (RawText | ToEnd)) ? protectedEnd(s, n, m.end, m, scratch) : m.end;
            continue;
        case Kind::EndTag:
            if (m.key.text() == name && --depth == 0)
                return m.end;
            break;
        default:
            break;
        }
        p = m.end;
    }
    return n;
}

// A double-quoted value may lose its quotes when HTML reads it back the same without
// them: nothing in it ends an unquoted value or changes how it is read.
bool valueNeedsNoQuotes(const char *value, qsizetype length)
{
    if (length == 0)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = value[i];
        if (isWhite(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

// Where a run of text that goes to the output as it is ends: at a "<", a white-space
// character other than a blank, or a blank beside other white space or a "<" (a single
// blank between two pieces of text is never changed).
qsizetype textEnd(const char *s, qsizetype n, qsizetype q)
{
#if defined(__SSE2__)
    // Sixteen bytes at a time, with the byte after each of them.
    const __m128i open = _mm_set1_epi8('<');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i ff = _mm_set1_epi8('\f');
    const __m128i cr = _mm_set1_epi8('\r');
    auto stops = [&](__m128i v) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, tab)),
                            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, ff)),
                                         _mm_cmpeq_epi8(v, cr)));
    };
    while (q + 17 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + q));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + q + 1));
        const __m128i nextNotPlain = _mm_or_si128(stops(next), _mm_cmpeq_epi8(next, blank));
        const __m128i end = _mm_or_si128(stops(v), _mm_and_si128(_mm_cmpeq_epi8(v, blank), nextNotPlain));
        const unsigned mask = unsigned(_mm_movemask_epi8(end));
        if (mask)
            return q + std::countr_zero(mask);
        q += 16;
    }
#endif
    for (;;) {
        while (q < n && charClass(s[q]) == ChPlain)
            ++q;
        if (q + 1 < n && s[q] == ' ' && charClass(s[q + 1]) == ChPlain) {
            q += 2;
            continue;
        }
        return q;
    }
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
            const qsizetype q = textEnd(s, n, pos + 1);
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
            // A comment shows nothing: the white space before it goes after it and
            // joins the white space there, decided on once what follows is known.
            put(s + m.begin, m.end - m.begin);
            return m.end;
        case Kind::Declaration:
            if (!m.doctype) { // a bogus comment ("<!x>", "</ x>")
                put(s + m.begin, m.end - m.begin);
                return m.end;
            }
            [[fallthrough]];
        case Kind::ServerCode: {
            // A doctype after the page's first content is ignored by browsers: the text
            // on both sides of it stays apart, as beside a comment.
            const bool lineStart = m.doctype && m_head;
            flush(lineStart);
            put(s + m.begin, m.end - m.begin);
            m_lastBlock = lineStart;
            return m.end;
        }
        case Kind::StartTag: {
            const bool block = m.flags & Block;
            flush(block);
            if (!(m.flags & InHead))
                m_head = false;
            startTag(m);
            qsizetype end = m.end;
            if (m.flags & (RawText | Nested | ToEnd)) {
                end = protectedEnd(s, n, m.end, m, m_scratch);
                if ((m.flags & Nested) && m_passes.quotes)
                    putKeptMarkup(m.end, end);
                else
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
            if ((m.flags & Foreign) && m_foreign > 0)
                --m_foreign;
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
        writeStartTag(m);
        if ((m.flags & Foreign) && s[m.close - 1] != '/')
            ++m_foreign;
        replaceStartTag(m, tagStart);
    }

    // The content of a pre or listing element, from to to (its end tag included), when
    // quotes go: its tags lose their quotes as anywhere else; everything else, the white
    // space in its tags included, stays as written.
    void putKeptMarkup(qsizetype from, qsizetype to)
    {
        const bool spaces = m_passes.spaces;
        m_passes.spaces = false;
        m_keptMarkup = true;
        for (qsizetype p = from; p < to;) {
            const qsizetype open = findChar(s, to, p, '<');
            if (open < 0) {
                put(s + p, to - p);
                break;
            }
            put(s + p, open - p);
            const Markup m = scanMarkup(s, n, open, m_attributes);
            if (m.kind == Kind::Text) {
                put('<');
                p = open + 1;
                continue;
            }
            if (m.kind != Kind::StartTag) {
                put(s + open, m.end - open);
                p = m.end;
                continue;
            }
            writeStartTag(m);
            p = m.end;
            if (m.flags & (RawText | ToEnd)) {
                p = protectedEnd(s, n, m.end, m, m_scratch);
                put(s + m.end, p - m.end);
            }
        }
        m_passes.spaces = spaces;
        m_keptMarkup = false;
    }

    void writeStartTag(const Markup &m)
    {
        if (!m_rewriteTags || m.serverCode) {
            put(s + m.begin, m.end - m.begin);
        } else {
            put(s + m.begin, m.nameEnd - m.begin);
            // Outside svg and math, the "/" of a void element's "<br />" goes with the
            // blanks before it: HTML reads the tag the same without it.
            const bool dropSlash = m_passes.spaces && (m.flags & Void) && m_foreign == 0;
            const bool unquote = m_passes.quotes && !m.singleQuote;
            qsizetype slashValueEnd = -1; // where an unquoted value that ends in "/" ends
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
                // A value ending in "/" right before ">" would need a blank added,
                // which a pre's markup does not get.
                const bool blankNeeded = last && a.valueClose == m.close && innerLength > 0 &&
                                         s[inner + innerLength - 1] == '/';
                if (unquote && a.quote == '"' && valueNeedsNoQuotes(s + inner, innerLength) &&
                    (endsValue(a.valueClose, next, last) || (last && dropSlash)) &&
                    !(m_keptMarkup && blankNeeded)) {
                    put(s + inner, innerLength);
                    if (s[inner + innerLength - 1] == '/')
                        slashValueEnd = w;
                } else {
                    put(s + a.valueOpen, a.valueClose - a.valueOpen);
                }
                previous = a.valueClose;
            }
            if (!dropSlash)
                putTagSpace(previous, m.close, true);
            // "<a href=x/>" would read as a "/" that ends the tag: a blank keeps it apart.
            if (w == slashValueEnd)
                put(' ');
            put('>');
        }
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
                p = (m.flags & (RawText | Nested | ToEnd)) ? protectedEnd(s, n, m.end, m, m_scratch) : m.end;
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
    int m_foreign = 0;         // svg and math elements open
    bool m_keptMarkup = false; // inside a pre or listing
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
