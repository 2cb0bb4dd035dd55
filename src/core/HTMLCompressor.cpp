#include "core/HTMLCompressor.h"

#include "core/FileWrite.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>

namespace HtmlCompression
{
namespace
{

enum class Kind {
    Text,      // character data
    Tag,       // a start or end tag, or a declaration such as <!DOCTYPE>
    Comment,   // <!-- ... -->
    Protected, // a pre, textarea, script or style element, tags and all
    Unclosed,  // a tag that never ends: left as written to the end
};

struct Segment {
    Kind kind = Kind::Text;
    qsizetype begin = 0;
    qsizetype end = 0; // one past the last byte
    std::string name;  // lower-case tag name ("!doctype" for declarations); short ones stay off the heap
    bool closing = false;
};

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Whether the bytes at pos equal the lower-case pattern, ASCII letters compared without case.
bool startsWithLower(const QByteArray &text, qsizetype pos, std::string_view pattern)
{
    if (pos < 0 || pos + qsizetype(pattern.size()) > text.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (lower(text.at(pos + qsizetype(i))) != pattern[i])
            return false;
    return true;
}

bool isProtectedName(const std::string &name)
{
    return name == "pre" || name == "textarea" || name == "script" || name == "style";
}

// The end of a tag that starts at pos: one past its ">", quotes respected; -1 when none.
qsizetype tagEnd(const QByteArray &text, qsizetype pos)
{
    char quote = 0;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const char c = text.at(i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            // Only a quote that opens an attribute value counts; a stray one in a name does not.
            qsizetype j = i - 1;
            while (j > pos && isSpace(text.at(j)))
                --j;
            if (text.at(j) == '=')
                quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return -1;
}

// The end of a protected element whose start tag ends at from: one past the ">" of its
// end tag, or the end of the text when it is never closed.
qsizetype protectedEnd(const QByteArray &text, qsizetype from, const std::string &name)
{
    const std::string closing = "</" + name;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) != '<' || !startsWithLower(text, i, closing))
            continue;
        const qsizetype after = i + qsizetype(closing.size());
        if (after < text.size() && isNameChar(text.at(after)))
            continue; // "</prefix>" does not close "<pre>"
        const qsizetype end = text.indexOf('>', after);
        return end < 0 ? text.size() : end + 1;
    }
    return text.size();
}

QList<Segment> lex(const QByteArray &text)
{
    QList<Segment> segments;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    auto addText = [&](qsizetype begin, qsizetype end) {
        if (end <= begin)
            return;
        if (!segments.isEmpty() && segments.last().kind == Kind::Text && segments.last().end == begin)
            segments.last().end = end;
        else
            segments.append({Kind::Text, begin, end, {}, false});
    };
    while (pos < size) {
        if (text.at(pos) != '<') {
            qsizetype next = text.indexOf('<', pos);
            if (next < 0)
                next = size;
            addText(pos, next);
            pos = next;
            continue;
        }
        if (startsWithLower(text, pos, "<!--")) {
            const qsizetype close = text.indexOf("-->", pos + 4);
            const qsizetype end = close < 0 ? size : close + 3;
            segments.append({close < 0 ? Kind::Unclosed : Kind::Comment, pos, end, {}, false});
            pos = end;
            continue;
        }
        const bool closing = pos + 1 < size && text.at(pos + 1) == '/';
        const qsizetype nameStart = pos + (closing ? 2 : 1);
        const bool declaration =
            !closing && nameStart < size && (text.at(nameStart) == '!' || text.at(nameStart) == '?');
        if (nameStart >= size || (!declaration && !isLetter(text.at(nameStart)))) {
            addText(pos, pos + 1); // a lone "<" is text
            ++pos;
            continue;
        }
        qsizetype nameEnd = nameStart + (declaration ? 1 : 0);
        while (nameEnd < size && isNameChar(text.at(nameEnd)))
            ++nameEnd;
        std::string name(text.constData() + nameStart, size_t(nameEnd - nameStart));
        for (char &c : name)
            c = lower(c);
        const qsizetype end = tagEnd(text, pos);
        if (end < 0) {
            segments.append({Kind::Unclosed, pos, size, name, closing});
            break;
        }
        if (!closing && isProtectedName(name)) {
            const qsizetype blockEnd = protectedEnd(text, end, name);
            segments.append({Kind::Protected, pos, blockEnd, name, false});
            pos = blockEnd;
            continue;
        }
        segments.append({Kind::Tag, pos, end, name, closing});
        pos = end;
    }
    return segments;
}

// What stands beside a run of white space at the edge of a text segment.
enum class Side { Text, Inline, Block };

Side sideOf(const QList<Segment> &segments, qsizetype index)
{
    if (index < 0 || index >= segments.size())
        return Side::Block; // the start or the end of the page
    const Segment &segment = segments.at(index);
    if ((segment.kind == Kind::Tag || segment.kind == Kind::Protected) &&
        isBlockTag(QByteArray::fromRawData(segment.name.data(), qsizetype(segment.name.size()))))
        return Side::Block;
    return Side::Inline;
}

// Rewrites each white-space run of the text segments. decide gets the run, what stands
// before and after it, and returns its replacement (or the run itself to keep it).
template <typename IsRunChar, typename Decide>
QByteArray rewriteRuns(const QByteArray &text, const QList<Segment> &segments, IsRunChar isRunChar, Decide decide)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype s = 0; s < segments.size(); ++s) {
        const Segment &segment = segments.at(s);
        if (segment.kind != Kind::Text) {
            out.append(text.constData() + segment.begin, segment.end - segment.begin);
            continue;
        }
        qsizetype i = segment.begin;
        while (i < segment.end) {
            if (!isRunChar(text.at(i))) {
                out.append(text.at(i++));
                continue;
            }
            qsizetype j = i;
            while (j < segment.end && isRunChar(text.at(j)))
                ++j;
            const Side before = i == segment.begin ? sideOf(segments, s - 1) : Side::Text;
            const Side after = j == segment.end ? sideOf(segments, s + 1) : Side::Text;
            out.append(decide(QByteArrayView(text.constData() + i, j - i), before, after));
            i = j;
        }
    }
    return out;
}

// Replaces start tags without attributes by their synonym (map: long name, short name).
// An end tag is replaced only when its own start tag was, so an element written with
// attributes keeps matching tags.
QByteArray replaceWholeTags(const QByteArray &text,
                            std::initializer_list<std::pair<std::string_view, const char *>> map)
{
    const QList<Segment> segments = lex(text);
    QByteArray out;
    out.reserve(text.size());
    QHash<QByteArray, QList<bool>> open; // per name: whether each unclosed start tag was replaced
    for (const Segment &segment : segments) {
        const char *replacement = nullptr;
        if (segment.kind == Kind::Tag) {
            for (const auto &[name, shortName] : map) {
                if (segment.name != name)
                    continue;
                if (!segment.closing) {
                    const bool bare = segment.end - segment.begin == qsizetype(name.size()) + 2;
                    open[QByteArray::fromStdString(segment.name)].append(bare);
                    if (bare)
                        replacement = shortName;
                } else {
                    QList<bool> &stack = open[QByteArray::fromStdString(segment.name)];
                    const bool replaced = !stack.isEmpty() && stack.takeLast();
                    const bool bare = segment.end - segment.begin == qsizetype(name.size()) + 3;
                    if (replaced && bare)
                        replacement = shortName;
                }
            }
        }
        if (replacement) {
            out.append('<');
            if (segment.closing)
                out.append('/');
            out.append(replacement);
            out.append('>');
        } else {
            out.append(text.constData() + segment.begin, segment.end - segment.begin);
        }
    }
    return out;
}

// A value may go without quotes when nothing in it would end or change it.
bool valueNeedsNoQuotes(const QByteArray &value)
{
    if (value.isEmpty() || value.endsWith('/'))
        return false;
    for (char c : value)
        if (isSpace(c) || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '`')
            return false;
    return true;
}

// One start tag without its double quotes where they are not needed.
QByteArray unquoteTag(const QByteArray &tag)
{
    if (tag.contains('\''))
        return tag; // a tag that mixes quotes is left as written
    QByteArray out;
    out.reserve(tag.size());
    qsizetype i = 0;
    while (i < tag.size()) {
        const char c = tag.at(i);
        if (c == '=' && i + 1 < tag.size() && tag.at(i + 1) == '"') {
            const qsizetype close = tag.indexOf('"', i + 2);
            if (close < 0)
                return tag;
            const QByteArray value = tag.mid(i + 2, close - i - 2);
            out.append('=');
            if (valueNeedsNoQuotes(value))
                out.append(value);
            else
                out.append(tag.constData() + i + 1, close - i);
            i = close + 1;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

bool containsWebbot(const QByteArray &text)
{
    for (qsizetype at = text.indexOf("<!--"); at >= 0; at = text.indexOf("<!--", at + 4))
        if (startsWithLower(text, at, "<!--webbot"))
            return true;
    return false;
}

} // namespace

bool isBlockTag(const QByteArray &lowerName)
{
    static const std::array<std::string_view, 63> names = {
        "!doctype", "html",     "head",     "body",       "title",      "meta",    "link",   "base",     "style",
        "script",   "noscript", "div",      "p",          "h1",         "h2",      "h3",     "h4",       "h5",
        "h6",       "ul",       "ol",       "li",         "dl",         "dt",      "dd",     "menu",     "dir",
        "table",    "thead",    "tbody",    "tfoot",      "tr",         "td",      "th",     "caption",  "col",
        "colgroup", "form",     "fieldset", "legend",     "blockquote", "pre",     "hr",     "br",       "address",
        "center",   "frameset", "frame",    "noframes",   "article",    "aside",   "header", "footer",   "nav",
        "section",  "main",     "figure",   "figcaption", "details",    "summary", "option", "optgroup", "param",
    };
    static const std::unordered_set<std::string_view> set(names.begin(), names.end());
    return set.count(std::string_view(lowerName.constData(), size_t(lowerName.size()))) > 0;
}

QByteArray removeRedundantQuotes(const QByteArray &html)
{
    const QList<Segment> segments = lex(html);
    QByteArray out;
    out.reserve(html.size());
    for (const Segment &segment : segments) {
        const QByteArray piece = html.mid(segment.begin, segment.end - segment.begin);
        const bool startTag = segment.kind == Kind::Tag && !segment.closing && !segment.name.empty() &&
                              segment.name.front() != '!' && segment.name.front() != '?';
        out.append(startTag ? unquoteTag(piece) : piece);
    }
    return out;
}

QByteArray removeLineBreaks(const QByteArray &html, bool removeWebbots)
{
    QByteArray text = html;
    if (removeWebbots && containsWebbot(text)) {
        const QList<Segment> segments = lex(text);
        QByteArray out;
        out.reserve(text.size());
        for (const Segment &segment : segments) {
            if (segment.kind == Kind::Comment && startsWithLower(text, segment.begin, "<!--webbot"))
                continue;
            out.append(text.constData() + segment.begin, segment.end - segment.begin);
        }
        text = out;
    }
    const QList<Segment> segments = lex(text);
    return rewriteRuns(text, segments, isSpace, [](QByteArrayView run, Side before, Side after) -> QByteArrayView {
        if (!run.contains('\r') && !run.contains('\n'))
            return run;
        if (before == Side::Block || after == Side::Block)
            return {};
        return " ";
    });
}

QByteArray collapseRepeatedLineBreaks(const QByteArray &html)
{
    const QList<Segment> segments = lex(html);
    QByteArray out;
    out.reserve(html.size());
    for (const Segment &segment : segments) {
        if (segment.kind != Kind::Text) {
            out.append(html.constData() + segment.begin, segment.end - segment.begin);
            continue;
        }
        for (qsizetype i = segment.begin; i < segment.end; ++i) {
            const char c = html.at(i);
            if ((c == '\r' || c == '\n') && !out.isEmpty() && out.back() == c && i > segment.begin)
                continue;
            out.append(c);
        }
    }
    return out;
}

QByteArray collapseSpaces(const QByteArray &html)
{
    const QList<Segment> segments = lex(html);
    // Inside tags: runs of blanks outside quoted values become one, and a blank before the
    // closing ">" goes.
    QByteArray tagged;
    tagged.reserve(html.size());
    QList<Segment> shifted;
    shifted.reserve(segments.size());
    for (const Segment &segment : segments) {
        Segment moved = segment;
        moved.begin = tagged.size();
        if (segment.kind != Kind::Tag) {
            tagged.append(html.constData() + segment.begin, segment.end - segment.begin);
        } else {
            char quote = 0;
            for (qsizetype i = segment.begin; i < segment.end; ++i) {
                const char c = html.at(i);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    tagged.append(c);
                    continue;
                }
                if ((c == '"' || c == '\'') && !tagged.isEmpty() && tagged.back() == '=') {
                    quote = c;
                } else if (c == ' ') {
                    const char next = i + 1 < segment.end ? html.at(i + 1) : 0;
                    const char prev = tagged.isEmpty() ? 0 : tagged.back();
                    if (next == ' ' || (next == '>' && prev != '/' && prev != '='))
                        continue;
                }
                tagged.append(c);
            }
        }
        moved.end = tagged.size();
        shifted.append(moved);
    }
    return rewriteRuns(tagged, shifted, isBlank, [](QByteArrayView run, Side before, Side after) -> QByteArrayView {
        if (before == Side::Block || after == Side::Block)
            return {};
        return run.size() > 1 ? QByteArrayView(" ") : run;
    });
}

QByteArray replaceSimpleTags(const QByteArray &html)
{
    return replaceWholeTags(html, {{"strong", "b"}, {"em", "i"}, {"strike", "s"}});
}

QByteArray replaceBlockquotes(const QByteArray &html)
{
    return replaceWholeTags(html, {{"blockquote", "ul"}});
}

QByteArray centerParagraphs(const QByteArray &html)
{
    const QList<Segment> segments = lex(html);
    const auto isCentredOpening = [&](const Segment &segment) {
        if (segment.kind != Kind::Tag || segment.closing)
            return false;
        const qsizetype length = segment.end - segment.begin;
        return (length == 16 && startsWithLower(html, segment.begin, "<p align=center>")) ||
               (length == 18 && startsWithLower(html, segment.begin, "<p align=\"center\">"));
    };
    // A paragraph's own end tag: the next </p> before any other paragraph starts.
    QList<qsizetype> closingOf(segments.size(), -1);
    for (qsizetype s = 0; s < segments.size(); ++s) {
        if (!isCentredOpening(segments.at(s)))
            continue;
        for (qsizetype t = s + 1; t < segments.size(); ++t) {
            const Segment &next = segments.at(t);
            if (next.kind != Kind::Tag || next.name != "p")
                continue;
            if (next.closing)
                closingOf[s] = t;
            break;
        }
    }
    QByteArray out;
    out.reserve(html.size());
    QList<bool> isCentreEnd(segments.size(), false);
    for (qsizetype s = 0; s < segments.size(); ++s)
        if (closingOf.at(s) >= 0)
            isCentreEnd[closingOf.at(s)] = true;
    for (qsizetype s = 0; s < segments.size(); ++s) {
        const Segment &segment = segments.at(s);
        if (closingOf.at(s) >= 0)
            out.append("<center>");
        else if (isCentreEnd.at(s))
            out.append("</center>");
        else
            out.append(html.constData() + segment.begin, segment.end - segment.begin);
    }
    return out;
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
    using namespace HtmlCompression;
    if (m_buffer.isEmpty() || m_compressed)
        return;
    QByteArray work = m_buffer;
    if (InvCommas) {
        status("Removing superflious inverted commas in tags");
        work = removeRedundantQuotes(work);
    }
    if (AllReturns) {
        status("Removing all returns (CRLF)");
        work = removeLineBreaks(work, Webbots);
    } else if (Returns) {
        status("Removing returns (CRLF)");
        work = collapseRepeatedLineBreaks(work);
    }
    if (Spaces) {
        status("Removing Extra Spaces");
        work = collapseSpaces(work);
    }
    if (SimpleTags) {
        status("Replacing Simple Tags");
        work = replaceSimpleTags(work);
    }
    if (BlockquoteToUl) {
        status("Replacing Blockquote");
        work = replaceBlockquotes(work);
    }
    if (Center) {
        status("Replacing Center");
        work = centerParagraphs(work);
    }
    m_buffer = std::move(work);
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
