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

inline bool isAlnum(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9');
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
    // How browsers build the page's tree from the tag (see OpenElements):
    Tracked = 1u << 8,    // held open: a line-breaking container or one that bounds end tags
    Scope = 1u << 9,      // an end tag inside it does not reach the elements around it
    TablePart = 1u << 10, // table, its sections, rows, cells, caption and columns
    ClosesP = 1u << 11,   // its start tag ends an open paragraph
    Container = 1u << 12, // its end tag closes it where it is open, and ends its line
    Heading = 1u << 13,
    ImpliedEnd = 1u << 14, // closed by the end of whatever holds it: li, dd, dt, p
    Bound = 1u << 15,      // inside a pre or listing, an end tag of theirs does not reach past it
    Integration = 1u << 16, // MathML's mi ... and SVG's foreignObject ...: HTML inside foreign content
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

constexpr unsigned Box = Block | Tracked | ClosesP | Container; // div and its kind

// Block-level by the browsers' default style sheet (display block, list-item, table parts),
// br, the elements a head may hold, those whose content is kept as written, the void
// elements, svg and math, and those that decide where an end tag reaches.
constexpr TagEntry kTags[] = {
    {"address", Box},
    {"annotation-xml", Integration},
    {"applet", Tracked | Scope | Bound},
    {"area", Void},
    {"article", Box},
    {"aside", Box},
    {"base", InHead | Void},
    {"basefont", InHead | Void},
    {"bgsound", InHead | Void},
    {"blockquote", Box | Synonym},
    {"body", Block},
    {"br", Block | Void},
    {"button", Tracked | Container},
    {"caption", Block | Tracked | Scope | TablePart | Bound},
    {"center", Box},
    {"col", Block | Void | TablePart},
    {"colgroup", Block | Tracked | TablePart},
    {"dd", Block | Tracked | ClosesP | ImpliedEnd},
    {"desc", Integration},
    {"details", Box},
    {"dialog", Box},
    {"dir", Box},
    {"div", Box},
    {"dl", Box},
    {"dt", Block | Tracked | ClosesP | ImpliedEnd},
    {"em", Synonym},
    {"embed", Void},
    {"fieldset", Box},
    {"figcaption", Box},
    {"figure", Box},
    {"footer", Box},
    {"foreignobject", Integration},
    {"form", Block | Tracked | ClosesP},
    {"frame", Block | Void},
    {"frameset", Block},
    {"h1", Block | Tracked | ClosesP | Heading},
    {"h2", Block | Tracked | ClosesP | Heading},
    {"h3", Block | Tracked | ClosesP | Heading},
    {"h4", Block | Tracked | ClosesP | Heading},
    {"h5", Block | Tracked | ClosesP | Heading},
    {"h6", Block | Tracked | ClosesP | Heading},
    {"head", Block | InHead},
    {"header", Box},
    {"hgroup", Box},
    {"hr", Block | Void | ClosesP},
    {"html", Block | InHead},
    {"iframe", RawText},
    {"img", Void},
    {"input", Void},
    {"keygen", Void},
    {"legend", Block},
    {"li", Block | Tracked | ClosesP | ImpliedEnd},
    {"link", InHead | Void},
    {"listing", Block | Nested | ClosesP | Container},
    {"main", Box},
    {"marquee", Tracked | Scope | Bound},
    {"math", Foreign},
    {"menu", Box},
    {"meta", InHead | Void},
    {"mi", Integration},
    {"mn", Integration},
    {"mo", Integration},
    {"ms", Integration},
    {"mtext", Integration},
    {"nav", Box},
    {"noembed", RawText},
    {"noframes", InHead | RawText},
    {"noscript", InHead | RawText},
    {"object", Tracked | Scope | Bound},
    {"ol", Box},
    {"optgroup", Block},
    {"option", Block},
    {"p", Block | Tracked | ClosesP | ImpliedEnd},
    {"param", Void},
    {"plaintext", Block | ToEnd | ClosesP},
    {"pre", Block | Nested | ClosesP | Container},
    {"rb", 0},
    {"rp", 0},
    {"rt", 0},
    {"rtc", 0},
    {"script", InHead | RawText},
    {"search", Box},
    {"section", Box},
    {"select", Tracked | Bound},
    {"source", Void},
    {"strike", Synonym},
    {"strong", Synonym},
    {"style", InHead | RawText},
    {"summary", Box},
    {"svg", Foreign},
    {"table", Block | Tracked | Scope | TablePart | ClosesP | Bound},
    {"tbody", Block | Tracked | TablePart},
    {"td", Block | Tracked | Scope | TablePart | Bound},
    {"template", InHead | Tracked | Scope | Bound},
    {"textarea", RawText},
    {"tfoot", Block | Tracked | TablePart},
    {"th", Block | Tracked | Scope | TablePart | Bound},
    {"thead", Block | Tracked | TablePart},
    {"title", InHead | RawText},
    {"tr", Block | Tracked | TablePart},
    {"track", Void},
    {"ul", Box},
    {"wbr", Void},
    {"xmp", Block | RawText | ClosesP},
};

constexpr int kTagCount = int(std::size(kTags));
static_assert(kTagCount < 255, "tags are held as bytes");

constexpr int tagIndex(std::string_view name)
{
    for (int i = 0; i < kTagCount; ++i)
        if (std::string_view(kTags[i].name) == name)
            return i;
    return -1;
}

constexpr unsigned tagFlags(int index)
{
    return index < 0 ? 0 : kTags[index].flags;
}

// The tags the tree rules name one by one.
enum : int {
    ElBody = tagIndex("body"),
    ElButton = tagIndex("button"),
    ElCaption = tagIndex("caption"),
    ElCol = tagIndex("col"),
    ElColgroup = tagIndex("colgroup"),
    ElDd = tagIndex("dd"),
    ElDialog = tagIndex("dialog"),
    ElDiv = tagIndex("div"),
    ElDt = tagIndex("dt"),
    ElAddress = tagIndex("address"),
    ElForm = tagIndex("form"),
    ElFrame = tagIndex("frame"),
    ElFrameset = tagIndex("frameset"),
    ElHead = tagIndex("head"),
    ElHtml = tagIndex("html"),
    ElLi = tagIndex("li"),
    ElMath = tagIndex("math"),
    ElOl = tagIndex("ol"),
    ElP = tagIndex("p"),
    ElRb = tagIndex("rb"),
    ElRp = tagIndex("rp"),
    ElRt = tagIndex("rt"),
    ElRtc = tagIndex("rtc"),
    ElScript = tagIndex("script"),
    ElSelect = tagIndex("select"),
    ElSvg = tagIndex("svg"),
    ElTable = tagIndex("table"),
    ElTbody = tagIndex("tbody"),
    ElTd = tagIndex("td"),
    ElTemplate = tagIndex("template"),
    ElTfoot = tagIndex("tfoot"),
    ElTh = tagIndex("th"),
    ElThead = tagIndex("thead"),
    ElTitle = tagIndex("title"),
    ElTr = tagIndex("tr"),
    ElUl = tagIndex("ul"),
};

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
    int tag = -1; // index in kTags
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
qsizetype rawTextEnd(const char *s, qsizetype n, qsizetype from, std::string_view name,
                     std::vector<Attribute> &scratch)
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
qsizetype foreignEnd(const char *s, qsizetype n, qsizetype from, const NameKey &name,
                     std::vector<Attribute> &scratch)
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

qsizetype nestedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start,
                    std::vector<Attribute> &scratch);

// One past the end of the content (and end tag) of an element whose content is kept as
// written; its start tag ends at from. Inside svg or math (foreign), raw text elements
// hold markup: their end is the later of the two readings.
qsizetype protectedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start,
                       std::vector<Attribute> &scratch, bool foreign = false)
{
    if (start.flags & ToEnd)
        return n;
    if (start.flags & Nested)
        return nestedEnd(s, n, from, start, scratch);
    const qsizetype end =
        start.tag == ElScript ? scriptEnd(s, n, from, scratch) : rawTextEnd(s, n, from, start.key.text(), scratch);
    return foreign ? std::max(end, foreignEnd(s, n, from, start.key, scratch)) : end;
}

// One past the end tag of a pre or listing element whose start tag ends at from: the first
// end tag of its name that a browser takes as its end. That is not one inside a comment,
// an attribute value, server code or raw text, nor one that meets an element bounding
// where end tags reach before it meets its own element: a table, cell or caption, a
// select, object, applet, marquee or template, or in svg and math a place that holds HTML
// (mi, mo, mn, ms, mtext, annotation-xml; foreignObject, desc, title). A pre in a pre
// nests. n when there is none. Where the reading is in doubt, the element is taken to
// go on: more of it kept as written reads the same.
qsizetype nestedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start,
                    std::vector<Attribute> &scratch)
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
                popThrough(nearest(m.tag, [](const Entry &e) { return e.kind == Open::Same || e.kind == Open::Foreign; }));
            }
            continue;
        default:
            p = m.end;
            continue;
        }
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
    bool tableText() const
    {
        if (m_open.empty() || m_lost)
            return false;
        const int top = m_open.back();
        return top == ElTable || top == ElTbody || top == ElThead || top == ElTfoot || top == ElTr ||
               top == ElColgroup;
    }

    // headPhase: nothing of the page's body has been seen yet.
    Effect startTag(const Markup &m, bool selfClosing, bool headPhase)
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

    Effect endTag(const Markup &m, bool headPhase)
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

private:
    // Kinds of bounds in find's stop argument besides the flags.
    static constexpr unsigned ButtonScope = 1u << 24;   // button bounds a paragraph
    static constexpr unsigned ListScope = 1u << 25;     // ol and ul bound a list item
    static constexpr unsigned TableBound = 1u << 26;    // only table and template bound table parts
    static constexpr unsigned TemplateBound = 1u << 27; // only a template bounds a table
    static constexpr size_t MaxDepth = 512;

    static bool isSection(int tag) { return tag == ElTbody || tag == ElThead || tag == ElTfoot; }

    void push(int tag) { m_open.push_back(std::uint8_t(tag)); }
    void popThrough(qsizetype i)
    {
        if (i >= 0)
            m_open.resize(size_t(i));
    }

    // Whether an open element stops a search for an element below it.
    static bool stops(int open, unsigned stop)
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

    // Where the nearest open element with this tag stands, looking down from the top and
    // stopping at an element that bounds the search; -1 when there is none.
    qsizetype find(int tag, unsigned stop) const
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
    qsizetype findHeading() const
    {
        for (qsizetype i = qsizetype(m_open.size()) - 1; i >= 0; --i) {
            if (tagFlags(m_open[size_t(i)]) & Heading)
                return i;
            if (tagFlags(m_open[size_t(i)]) & Scope)
                return -1;
        }
        return -1;
    }
    void closeParagraph() { popThrough(find(ElP, Scope | ButtonScope)); }

    std::vector<std::uint8_t> m_open;
    bool m_form = false; // a form is open: another form start tag is ignored
    bool m_lost = false;
};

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
            beforeText();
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
            beforeText();
            m_head = false;
            put(s + m.begin, n - m.begin);
            return n;
        case Kind::Comment:
            if (m_passes.webbots && m.webbot && !joinsText(m.end))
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
            if (m_tree.tableText())
                m_lastBlock = false; // what server code writes may be moved in front of the table
            flush(lineStart);
            put(s + m.begin, m.end - m.begin);
            m_lastBlock = lineStart;
            return m.end;
        }
        case Kind::StartTag: {
            const bool inTable = m_tree.tableText();
            const bool kept = m.flags & (RawText | Nested | ToEnd);
            const bool foreign = m_foreign > 0;
            Effect effect = m_tree.startTag(m, s[m.close - 1] == '/', m_head);
            if (effect == Effect::Ignored && kept)
                effect = Effect::Inline; // white space moved past it would land behind its content
            beforeTag(effect, inTable, m);
            startTag(m);
            qsizetype end = m.end;
            if (kept) {
                end = protectedEnd(s, n, m.end, m, m_scratch, foreign);
                if ((m.flags & Nested) && m_passes.quotes)
                    putKeptMarkup(m.end, end);
                else
                    put(s + m.end, end - m.end);
            }
            return end;
        }
        case Kind::EndTag: {
            const bool inTable = m_tree.tableText();
            beforeTag(m_tree.endTag(m, m_head), inTable, m);
            if ((m.flags & Foreign) && m_foreign > 0)
                --m_foreign;
            endTag(m);
            return m.end;
        }
        }
        return m.end;
    }

    // Writes the pending white space before a tag, as the tag's effect decides, and
    // notes what the tag leaves behind it. An ignored tag leaves the white space pending:
    // it is decided on after the tag, as if the tag were not there.
    void beforeTag(Effect effect, bool inTable, const Markup &m)
    {
        if (effect == Effect::Ignored)
            return;
        if (inTable) {
            // The browser moves text found here in front of the table, beside whatever
            // stands there: only white space between two table parts never shows.
            const bool drop = m_lastBlock && effect == Effect::Breaks && (m.flags & TablePart);
            flushAs(drop, drop);
        } else {
            flush(effect == Effect::Breaks);
        }
        if (!(m.flags & InHead))
            m_head = false;
        m_lastBlock = effect == Effect::Breaks || effect == Effect::BreaksAfter;
    }

    // Writes the pending white space before text.
    void beforeText()
    {
        if (m_tree.tableText())
            m_lastBlock = false; // the text moves in front of the table
        flush(false);
    }

    // Whether taking out the comment that ends at after would join the text on both sides
    // into something else: a "<" before it with what follows into a tag, or the start
    // of a character reference before it with its rest ("&am" and "p;").
    bool joinsText(qsizetype after) const
    {
        if (!m_pending.empty() || w == 0)
            return false;
        if (d[w - 1] == '<')
            return true;
        if (after >= n || !(isAlnum(s[after]) || s[after] == '#' || s[after] == ';'))
            return false;
        for (qsizetype i = w - 1; i >= 0 && w - i <= 40; --i) {
            if (d[i] == '&')
                return true;
            if (!isAlnum(d[i]) && d[i] != '#')
                return false;
        }
        return false;
    }

    // White space inside a tag, between from and to: with Spaces a run of blanks becomes
    // one, and goes beside a line break or before the tag's ">" (atEnd). Line breaks stay,
    // and so does a blank between a "/" and the ">": without it the "/" would close the
    // element in svg and math.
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
            const bool afterSlash = runStart > from && s[runStart - 1] == '/';
            if (!besideBreak && (!(atEnd && i == to) || afterSlash))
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
                    // A value written without quotes keeps the blank that stood after it.
                    if (a.quote == 0 && s[a.valueClose - 1] == '/' && a.valueClose != m.close)
                        slashValueEnd = w;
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
    void flush(bool afterBlock) { flushAs(m_lastBlock, afterBlock); }
    void flushAs(bool before, bool after)
    {
        if (m_pending.empty())
            return;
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
    OpenElements m_tree;
    bool m_keptMarkup = false; // inside a pre or listing
};

} // namespace

bool isBlockTag(const QByteArray &lowerName)
{
    return tagFlags(kTagTable.index(makeKey(lowerName.constData(), lowerName.size()))) & Block;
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
