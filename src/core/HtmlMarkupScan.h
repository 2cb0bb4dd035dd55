#pragma once
// How the HTML compressor reads markup: tag names and what they tell, tags with their
// attributes, comments, server code, and where an element whose content is kept as
// written ends, each as a browser reads it. For the compressor's own files.

#include "core/AsciiChars.h"

#include <QtGlobal>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace HtmlCompression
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

inline constexpr std::array<unsigned char, 256> kCharClass = makeCharClasses();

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
inline bool startsWithNoCase(const char *s, qsizetype n, qsizetype pos, std::string_view pattern)
{
    if (pos < 0 || pos + qsizetype(pattern.size()) > n)
        return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (toLower(s[pos + qsizetype(i)]) != pattern[i])
            return false;
    return true;
}

inline qsizetype findText(const char *s, qsizetype n, qsizetype from, std::string_view pattern)
{
    if (from >= n)
        return -1;
    const size_t at = std::string_view(s, size_t(n)).find(pattern, size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

inline qsizetype findChar(const char *s, qsizetype n, qsizetype from, char c)
{
    if (from >= n)
        return -1;
    const void *at = std::memchr(s + from, c, size_t(n - from));
    return at ? qsizetype(static_cast<const char *>(at) - s) : -1;
}

// What a tag name tells about the element.
enum TagFlag : unsigned {
    Block = 1,     // starts or ends a line box: white space beside it never shows
    InHead = 2,    // may stand in a page's head without ending it
    RawText = 4,   // content runs to the element's own end tag, markup or not
    Nested = 8,    // content is markup kept to the matching end tag; same-named elements nest
    ToEnd = 16,    // content runs to the end of the page
    Synonym = 32,  // has a shorter synonym
    Void = 64,     // has no content: a "/" before its ">" means nothing to HTML
    Foreign = 128, // svg and math: inside them a "/" before ">" ends the element
    // How browsers build the page's tree from the tag (see OpenElements):
    Tracked = 1u << 8,    // held open: a line-breaking container or one that bounds end tags
    Scope = 1u << 9,      // an end tag inside it does not reach the elements around it
    TablePart = 1u << 10, // table, its sections, rows, cells, caption and columns
    ClosesP = 1u << 11,   // its start tag ends an open paragraph
    Container = 1u << 12, // its end tag closes it where it is open, and ends its line
    Heading = 1u << 13,
    ImpliedEnd = 1u << 14,  // closed by the end of whatever holds it: li, dd, dt, p
    Bound = 1u << 15,       // inside a pre or listing, an end tag of theirs does not reach past it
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
    std::string_view text() const { return {reinterpret_cast<const char *>(words), size_t(length > 0 ? length : 0)}; }
};

inline NameKey makeKey(const char *name, qsizetype length)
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

inline constexpr unsigned Box = Block | Tracked | ClosesP | Container; // div and its kind

// Block-level by the browsers' default style sheet (display block, list-item, table parts),
// br, the elements a head may hold, those whose content is kept as written, the void
// elements, svg and math, and those that decide where an end tag reaches.
inline constexpr TagEntry kTags[] = {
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

inline constexpr int kTagCount = int(std::size(kTags));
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
    ElBlockquote = tagIndex("blockquote"),
    ElBody = tagIndex("body"),
    ElBr = tagIndex("br"),
    ElButton = tagIndex("button"),
    ElCaption = tagIndex("caption"),
    ElCenter = tagIndex("center"),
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

// The name's index in kTags; -1 for any other name.
int tagIndexOf(const NameKey &key);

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

// The markup that starts at pos (a "<"); Kind::Text when the "<" starts none.
Markup scanMarkup(const char *s, qsizetype n, qsizetype pos, std::vector<Attribute> &attributes);

// One past the end of the content (and end tag) of an element whose content is kept as
// written; its start tag ends at from. Inside svg or math (foreign), raw text elements
// hold markup: their end is the later of the two readings.
qsizetype protectedEnd(const char *s, qsizetype n, qsizetype from, const Markup &start, std::vector<Attribute> &scratch,
                       bool foreign = false);

} // namespace HtmlCompression
