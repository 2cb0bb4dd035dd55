#include "core/HTMLCompressor.h"

#include "core/FileWrite.h"
#include "core/HtmlMarkupScan.h"
#include "core/HtmlOpenElements.h"

#include <QFile>

#include <array>
#include <bit>
#include <cstring>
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
            if (m_passes.blockquotes || m_passes.center) {
                // The tag may be written as another element's: the browser reads that one.
                const qsizetype tagStart = w;
                m_replacedAs = -1;
                startTag(m);
                m_tagCopy.assign(d + tagStart, size_t(w - tagStart));
                w = tagStart;
                openTag(asWritten(m, m_replacedAs), inTable, kept);
                put(m_tagCopy);
            } else {
                openTag(m, inTable, kept);
                startTag(m);
            }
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
            const Markup written = asWritten(m, endReplacement(m));
            beforeTag(m_tree.endTag(written, m_head), inTable, written);
            if ((m.flags & Foreign) && m_foreign > 0)
                --m_foreign;
            endTag(m);
            return m.end;
        }
        }
        return m.end;
    }

    void openTag(const Markup &m, bool inTable, bool kept)
    {
        Effect effect = m_tree.startTag(m, s[m.close - 1] == '/', m_head);
        if (effect == Effect::Ignored && kept)
            effect = Effect::Inline; // white space moved past it would land behind its content
        beforeTag(effect, inTable, m);
    }

    // The tag as the element it is written as (tag: its index, -1 for the same).
    static Markup asWritten(const Markup &m, int tag)
    {
        if (tag < 0)
            return m;
        Markup written = m;
        written.tag = tag;
        written.flags = tagFlags(tag);
        written.key = makeKey(kTags[tag].name, qsizetype(std::strlen(kTags[tag].name)));
        return written;
    }

    // Which element an end tag is written as: a centre element's or a list's that
    // replaced a paragraph or a blockquote; -1 for its own.
    int endReplacement(const Markup &m) const
    {
        if (m.begin == m_centreEnd)
            return ElCenter;
        if (m.tag == ElBlockquote && m_passes.blockquotes) {
            const std::vector<bool> &open = m_synonymStacks[size_t(synonymIndex(m.key))];
            if (!open.empty() && open.back())
                return ElUl;
        }
        return -1;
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
                    if (kSynonyms[index].blockquote)
                        m_replacedAs = ElUl;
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
                m_replacedAs = ElCenter;
            }
        }
    }

    // Where the paragraph whose start tag ends at from has its own end tag: the next
    // </p> before anything that ends the paragraph first (another paragraph, a block,
    // a table part, the end tag of a block around it); -1 when there is none.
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
                if (m.flags & (ClosesP | TablePart))
                    return -1;
                p = (m.flags & (RawText | Nested | ToEnd)) ? protectedEnd(s, n, m.end, m, m_scratch) : m.end;
                continue;
            case Kind::EndTag:
                if (m.key.text() == "p")
                    return m.begin;
                if (m.flags & (Block | Tracked))
                    return -1;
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
    int m_replacedAs = -1;  // the element the start tag just written became (-1: its own)
    std::string m_tagCopy; // a start tag written before the white space that goes before it
    bool m_keptMarkup = false; // inside a pre or listing
};

} // namespace

bool isBlockTag(const QByteArray &lowerName)
{
    return tagFlags(tagIndexOf(makeKey(lowerName.constData(), lowerName.size()))) & Block;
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
