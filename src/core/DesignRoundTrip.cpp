/*
 * Lets a page's HTML be edited as a live DOM in a design view and then written back so that only
 * the changed parts of the source are rewritten. Page::build, run from the constructor, masks
 * server code as numbered placeholders, cuts the source into units with source spans, and makes
 * the design copy, in which every start tag carries its number in IdAttribute and server code in
 * text becomes a comment. The DOM's state comes back as Items parsed from JSON by parseItems or
 * parseChanges. writeBack maps the loaded items onto source spans (mapItems, alignText) and diffs
 * them against the current items (changedRegions, matchItems). It then widens each change to
 * places the source has, and splices markup from itemMarkup and startTagText between copies of the
 * untouched source. Item ids index this Page's tags and server code, so the items must come from
 * this Page's design copy.
 */
#include "core/DesignRoundTrip.h"

#include "core/AsciiChars.h"
#include "core/DocumentText.h"
#include "core/HTMLCompressor.h"
#include "core/HtmlTokenizer.h"
#include "core/TagCase.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

namespace DesignRoundTrip
{

namespace
{

// Server code inside a tag or raw text is loaded as these two characters around its number.
constexpr char16_t PlaceholderOpen = 0xE000;
constexpr char16_t PlaceholderClose = 0xE001;
// Closes the number in a server-code comment of the design copy, so the preview text that follows
// can never be read as more digits.
constexpr char16_t ServerCommentEnd = 0xE003;

using Ascii::isSpace;

// ASCII only, unlike QChar::isLetterOrNumber, so a tag or reference name stops at the first
// non-ASCII character.
bool isAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The void elements, including legacy ones; an End item for one of these writes nothing, and a
// single such start tag counts as a whole block element.
bool isVoid(const QString &lowerName)
{
    static const QStringList names = {QStringLiteral("area"),    QStringLiteral("base"),  QStringLiteral("br"),
                                      QStringLiteral("col"),     QStringLiteral("embed"), QStringLiteral("hr"),
                                      QStringLiteral("img"),     QStringLiteral("input"), QStringLiteral("link"),
                                      QStringLiteral("meta"),    QStringLiteral("param"), QStringLiteral("source"),
                                      QStringLiteral("track"),   QStringLiteral("wbr"),   QStringLiteral("basefont"),
                                      QStringLiteral("bgsound"), QStringLiteral("frame"), QStringLiteral("keygen")};
    return names.contains(lowerName);
}

// Escapes only what would turn text into markup, plus U+00A0 as "&nbsp;" so that a no-break space
// stays visible in the source; "a<b" becomes "a&lt;b". Quotes stay as they are, because text has
// no delimiter.
QString escapeText(const QString &text)
{
    QString out;
    // The extra room covers a few escapes without a reallocation; more still work, just with
    // growth.
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case 0xA0:
            out += QLatin1String("&nbsp;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the quote that delimits the value is escaped, so "it's" inside double quotes stays as
// written. "<" and ">" are left alone, because inside a quoted value they end nothing.
QString escapeAttribute(const QString &value, QChar quote)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('"') && quote == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else if (c == QLatin1Char('\'') && quote == QLatin1Char('\''))
            out += QLatin1String("&#39;");
        else if (c.unicode() == 0xA0)
            out += QLatin1String("&nbsp;");
        else
            out += c;
    }
    return out;
}

// A value that can stay without quotes when the original had none.
bool safeUnquoted(const QString &value)
{
    // An empty value cannot stand after "=" without quotes, so it is always quoted.
    if (value.isEmpty())
        return false;
    // White space ends an unquoted value; quotes, "=", "<", "`" and ">" break or end it; "&" would
    // start a reference. Any of these forces quotes.
    for (const QChar c : value) {
        if (isSpace(c) || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('=') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('`') || c == QLatin1Char('&'))
            return false;
    }
    return true;
}

// Editing turns spaces next to an edit into no-break spaces so that they stay visible; a
// space of the source read back as one is not a change of the user's.
bool sameCharacter(QChar written, QChar now)
{
    // `written` comes from the loaded text and `now` from the current one: a loaded space against
    // a current U+00A0 still counts as unchanged, but not the other way round.
    return written == now || (now.unicode() == 0xA0 && isSpace(written));
}

// Order matters: the same attributes in another order hash differently. The value is only a quick
// filter, and equal hashes are confirmed with Item's operator== wherever it is used.
size_t itemHash(const Item &item)
{
    size_t h = qHash(int(item.kind)) ^ (qHash(item.id) << 1);
    h = h * 31 + qHash(item.data);
    h = h * 31 + qHash(item.tag);
    for (const auto &a : item.attributes)
        h = h * 31 + qHash(a.first) * 7 + qHash(a.second);
    return h;
}

// A change: old items [a, b) became new items [c, d).
struct Region {
    // Half-open ranges; a == b is a pure insertion, and c == d is a pure deletion.
    qsizetype a, b, c, d;
};

// Matches the items of both lists that stay (a shortest edit script); false when the lists
// differ in more than maxEdits places.
bool matchItems(const Items &oldItems, const Items &newItems, const std::vector<size_t> &oldHash,
                const std::vector<size_t> &newHash, qsizetype from, qsizetype oldEnd, qsizetype newEnd,
                std::vector<char> *oldKept, std::vector<char> *newKept)
{
    // The hash comparison rejects most pairs before the full comparison of data, tag and
    // attributes.
    auto equal = [&](qsizetype x, qsizetype y) { return oldHash[x] == newHash[y] && oldItems[x] == newItems[y]; };
    const qsizetype n = oldEnd - from;
    const qsizetype m = newEnd - from;
    // The search stops after 1200 differences: the trace grows with the square of d, and the
    // caller then treats the whole middle as one change.
    constexpr qsizetype maxEdits = 1200;
    const qsizetype limit = std::min(maxEdits, n + m);
    // offset shifts the diagonal k (from -limit-1 to limit+1) to a non-negative index of v.
    const qsizetype offset = limit + 1;
    std::vector<qsizetype> v(size_t(2 * limit + 3), 0);
    std::vector<std::vector<qsizetype>> trace;
    qsizetype found = -1;
    // Round d holds the furthest x reached on each diagonal k = x - y with d insertions or
    // deletions; the first round that reaches (n, m) gives the shortest script.
    for (qsizetype d = 0; d <= limit && found < 0; ++d) {
        for (qsizetype k = -d; k <= d; k += 2) {
            qsizetype x;
            // A step down from diagonal k+1 inserts a new item, and a step right from k-1 deletes
            // an old one; k == -d can only come from above, k == d only from the left, and
            // otherwise the diagonal further along wins.
            if (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                x = v[size_t(offset + k + 1)];
            else
                x = v[size_t(offset + k - 1)] + 1;
            qsizetype y = x - k;
            // Equal items on the diagonal cost nothing: the snake follows them as far as they go.
            while (x < n && y < m && equal(from + x, from + y))
                ++x, ++y;
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        // Keeps diagonals -d-1 to d+1 of this round, read back by `at` at index k+d+1, so the walk
        // back can tell which move reached each diagonal.
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    }
    // Nothing is marked kept then, and the caller falls back to one region.
    if (found < 0)
        return false;
    // Walks back from (n, m). Each round undoes one insertion or deletion, and the equal items on
    // the diagonal after that move are marked kept in both lists.
    qsizetype x = n, y = m;
    auto at = [&](qsizetype d, qsizetype k) { return trace[size_t(d)][size_t(k + d + 1)]; };
    for (qsizetype d = found; d > 0; --d) {
        const qsizetype k = x - y;
        // The same choice as the forward pass, made again from the stored round d-1, tells which
        // neighbouring diagonal the move came from.
        const qsizetype prevK = (k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1))) ? k + 1 : k - 1;
        const qsizetype prevX = at(d - 1, prevK);
        const qsizetype prevY = prevX - prevK;
        // midX and midY are the point right after the move, where the snake of equal items began.
        const qsizetype midX = prevK == k + 1 ? prevX : prevX + 1;
        const qsizetype midY = prevK == k + 1 ? prevY + 1 : prevY;
        while (x > midX && y > midY) {
            --x, --y;
            (*oldKept)[size_t(from + x)] = 1;
            (*newKept)[size_t(from + y)] = 1;
        }
        x = prevX;
        y = prevY;
    }
    // What is left is the snake from (0, 0) that round 0 followed before any edit.
    while (x > 0 && y > 0) {
        --x, --y;
        (*oldKept)[size_t(from + x)] = 1;
        (*newKept)[size_t(from + y)] = 1;
    }
    return true;
}

// Example: old [A, B, C] and new [A, X, C] have a prefix of 1 and a suffix of 1; the middle pairs
// B with X in no way, and the result is one Region{1, 2, 1, 2}.
std::vector<Region> changedRegions(const Items &oldItems, const Items &newItems)
{
    const qsizetype n = qsizetype(oldItems.size());
    const qsizetype m = qsizetype(newItems.size());
    std::vector<size_t> oldHash(static_cast<size_t>(n)), newHash(static_cast<size_t>(m));
    for (qsizetype i = 0; i < n; ++i)
        oldHash[size_t(i)] = itemHash(oldItems[size_t(i)]);
    for (qsizetype i = 0; i < m; ++i)
        newHash[size_t(i)] = itemHash(newItems[size_t(i)]);
    auto equal = [&](qsizetype x, qsizetype y) {
        return oldHash[size_t(x)] == newHash[size_t(y)] && oldItems[size_t(x)] == newItems[size_t(y)];
    };
    // Equal items at both ends are marked first and left out of matchItems, so a small edit in a
    // long page costs little and stays under the edit limit.
    qsizetype prefix = 0;
    while (prefix < n && prefix < m && equal(prefix, prefix))
        ++prefix;
    // The suffix stops at the prefix, so no item is counted twice when one list is all prefix.
    qsizetype suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && equal(n - 1 - suffix, m - 1 - suffix))
        ++suffix;
    std::vector<char> oldKept(size_t(n), 0), newKept(size_t(m), 0);
    for (qsizetype i = 0; i < prefix; ++i)
        oldKept[size_t(i)] = newKept[size_t(i)] = 1;
    for (qsizetype i = 0; i < suffix; ++i)
        oldKept[size_t(n - 1 - i)] = newKept[size_t(m - 1 - i)] = 1;
    if (!matchItems(oldItems, newItems, oldHash, newHash, prefix, n - suffix, m - suffix, &oldKept, &newKept)) {
        // Too many changes to pair up: the middle is one change.
        if (prefix < n - suffix || prefix < m - suffix)
            return {Region{prefix, n - suffix, prefix, m - suffix}};
        return {};
    }
    // Kept items are paired in order, so walking both lists together always meets them in matching
    // pairs; each run of unkept items between pairs becomes one region.
    std::vector<Region> regions;
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && oldKept[size_t(i)] && newKept[size_t(j)]) {
            ++i, ++j;
            continue;
        }
        Region r{i, i, j, j};
        while (i < n && !oldKept[size_t(i)])
            ++i;
        while (j < m && !newKept[size_t(j)])
            ++j;
        r.b = i;
        r.d = j;
        regions.push_back(r);
    }
    return regions;
}

// The lower-case name of the element a start or end tag of markup names ("" for other markup).
QString markupElementName(const QString &markup, bool *endTag)
{
    *endTag = markup.startsWith(QLatin1String("</"));
    // p skips "</" or "<"; `endTag` is already set even when the markup proves to be no tag.
    qsizetype p = *endTag ? 2 : 1;
    if (!markup.startsWith(QLatin1Char('<')))
        return QString();
    const qsizetype from = p;
    // "<br/>" gives "br" and "</UL>" gives "ul"; "<!--" and "<?" give "" because "!" and "?" are
    // not name characters.
    while (p < markup.size() && (isAlnum(markup.at(p)) || markup.at(p) == QLatin1Char('-')))
        ++p;
    return markup.mid(from, p - from).toLower();
}

QString itemElementName(const Item &item, bool *endTag)
{
    // Markup items carry raw text, so their element name comes from that text; Start and End items
    // carry it in `tag`.
    if (item.kind == Item::Markup)
        return markupElementName(item.data, endTag);
    *endTag = item.kind == Item::End;
    return item.kind == Item::Start || item.kind == Item::End ? item.tag.toLower() : QString();
}

// Items inside an element with one of these names (not that element's own tags).
std::vector<char> itemsWithin(const Items &items, const QStringList &names)
{
    // Example: [<pre>, text, </pre>] gives [0, 1, 0]. The start tag is counted before depth rises
    // and the end tag after it falls, so neither tag is inside, and a stray end tag at depth 0
    // changes nothing.
    std::vector<char> inside(items.size(), 0);
    int depth = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        bool endTag = false;
        const QString name = itemElementName(items[i], &endTag);
        const bool root = !name.isEmpty() && names.contains(name);
        if (root && endTag && depth > 0)
            --depth;
        inside[i] = depth > 0;
        if (root && !endTag)
            ++depth;
    }
    return inside;
}

// Whole elements around which white space never shows: from a block start tag to a block end
// tag (or one void block element such as a rule). New markup, or a copy of an element of the
// page (the browser makes a new list item or paragraph so, identity and all).
bool isBlockMarkup(const Items &items)
{
    if (items.empty())
        return false;
    bool endTag = false;
    const QString first = itemElementName(items.front(), &endTag);
    // Only a start tag of a block element can begin such markup; text or an end tag first means
    // white space around it may show.
    if (first.isEmpty() || endTag || !HtmlCompression::isBlockTag(first.toLatin1()))
        return false;
    // One item is whole only when the element has no end tag.
    if (items.size() == 1)
        return isVoid(first);
    const QString last = itemElementName(items.back(), &endTag);
    // The first and last names need not match: [<p>, text, </p>] and [<ul>, ..., </ul>] both
    // count, while [<p>, text] does not.
    return endTag && HtmlCompression::isBlockTag(last.toLatin1());
}

} // namespace

namespace
{

// Anything but a JSON array, including an empty or broken document, is rejected.
bool readArray(const QString &json, QJsonArray *array)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    *array = doc.array();
    return true;
}

// Appends the items of a report.
bool appendItems(const QJsonArray &array, Items *items)
{
    // Each entry is an array whose first element is a one-character kind: Start [kind, id, tag,
    // [name, value, ...]], End [kind, id, tag], Server [kind, id], the text kinds [kind, data],
    // Doctype [kind]. An unknown kind fails, but the items already appended stay.
    items->reserve(items->size() + size_t(array.size()));
    for (const QJsonValue &value : array) {
        const QJsonArray a = value.toArray();
        const QString kind = a.at(0).toString();
        // A missing or longer kind string fails here rather than being cast to a kind.
        if (kind.size() != 1)
            return false;
        Item item;
        item.kind = Item::Kind(kind.at(0).toLatin1());
        switch (item.kind) {
        case Item::Start: {
            item.id = a.at(1).toInt();
            item.tag = a.at(2).toString();
            const QJsonArray attrs = a.at(3).toArray();
            // Attributes come as a flat list of name and value pairs; an odd last element is
            // dropped.
            for (qsizetype k = 0; k + 1 < attrs.size(); k += 2)
                item.attributes.append({attrs.at(k).toString(), attrs.at(k + 1).toString()});
            break;
        }
        case Item::End:
            item.id = a.at(1).toInt();
            item.tag = a.at(2).toString();
            break;
        case Item::Server:
            item.id = a.at(1).toInt();
            break;
        case Item::Text:
        case Item::Raw:
        case Item::Markup:
        case Item::Comment:
            item.data = a.at(1).toString();
            break;
        case Item::Doctype:
            break;
        default:
            return false;
        }
        items->push_back(std::move(item));
    }
    return true;
}

} // namespace

// On failure `items` may hold the entries read before the bad one.
bool parseItems(const QString &json, Items *items)
{
    QJsonArray array;
    items->clear();
    return readArray(json, &array) && appendItems(array, items);
}

// Each part [from, to, items] replaces loaded items [from, to) with the new ones. Example: five
// loaded items and [[1, 3, [X]]] give loaded[0], X, loaded[3], loaded[4]; from == to inserts
// without removing anything.
bool parseChanges(const QString &json, const Items &loaded, Items *items)
{
    QJsonArray array;
    items->clear();
    if (!readArray(json, &array))
        return false;
    qsizetype next = 0; // the first loaded item not copied yet
    const qsizetype count = qsizetype(loaded.size());
    for (const QJsonValue &value : array) {
        const QJsonArray part = value.toArray();
        // A missing position reads as -1 and fails the check below, since next is never negative.
        const qsizetype from = part.at(0).toInteger(-1);
        const qsizetype to = part.at(1).toInteger(-1);
        // Parts must come in ascending order without overlap and stay inside the loaded list.
        if (from < next || to < from || to > count)
            return false;
        items->insert(items->end(), loaded.begin() + next, loaded.begin() + from);
        if (!appendItems(part.at(2).toArray(), items))
            return false;
        next = to;
    }
    // Items after the last part are copied unchanged.
    items->insert(items->end(), loaded.begin() + next, loaded.end());
    return true;
}

Page::Page(const QString &source, const QString &baseHref) : m_source(source)
{
    // One CRLF anywhere makes the whole page count as CRLF; line breaks added by the write-back
    // then use CRLF too.
    m_crlf = source.contains(QLatin1String("\r\n"));
    build(baseHref);
}

// An out-of-range number gives an empty string, so a stale or foreign id writes nothing.
QString Page::serverCode(int n) const
{
    if (n < 0 || size_t(n) >= m_server.size())
        return QString();
    const auto &r = m_server[size_t(n)];
    return m_source.mid(r.first, r.second - r.first);
}

// Fills m_server, m_serverUnit, m_tags, m_units, m_doctypeUnit and m_design, which all other
// methods read; m_server spans are positions in m_source.
void Page::build(const QString &baseHref)
{
    // 1. Server code becomes numbered placeholders; comments are passed over.
    const QString &src = m_source;
    const qsizetype n = src.size();
    QString masked;
    masked.reserve(n);
    struct Hole {
        qsizetype maskedStart, maskedEnd, sourceStart, sourceEnd;
    };
    std::vector<Hole> holes;
    qsizetype p = 0;
    // Only "<!--", "<?" and "<%" matter here. A comment is copied whole, so anything that looks
    // like server code inside it stays unmasked; an unclosed comment runs to the end of the page.
    while (p < n) {
        const qsizetype lt = src.indexOf(QLatin1Char('<'), p);
        // A "<" at the very end, or none at all, leaves the rest to copy as it is.
        if (lt < 0 || lt + 1 >= n) {
            masked += QStringView(src).mid(p);
            break;
        }
        masked += QStringView(src).mid(p, lt - p);
        const QChar c = src.at(lt + 1);
        if (c == QLatin1Char('!') && src.mid(lt + 2, 2) == QLatin1String("--")) {
            qsizetype close = src.indexOf(QLatin1String("-->"), lt + 4);
            close = close < 0 ? n : close + 3;
            masked += QStringView(src).mid(lt, close - lt);
            p = close;
            continue;
        }
        // Server code with its closing "?>" or "%>" becomes PlaceholderOpen, its number,
        // PlaceholderClose, and the hole records both spans. Without a close, the "<" is copied as
        // plain text, and the tokenizer's ServerCode token is handled below.
        if (c == QLatin1Char('?') || c == QLatin1Char('%')) {
            const QString terminator = c == QLatin1Char('?') ? QStringLiteral("?>") : QStringLiteral("%>");
            const qsizetype close = src.indexOf(terminator, lt + 2);
            if (close >= 0) {
                const qsizetype end = close + 2;
                const int number = int(m_server.size());
                m_server.emplace_back(lt, end);
                const qsizetype at = masked.size();
                masked += QChar(PlaceholderOpen);
                masked += QString::number(number);
                masked += QChar(PlaceholderClose);
                holes.push_back({at, masked.size(), lt, end});
                p = end;
                continue;
            }
        }
        masked += QLatin1Char('<');
        p = lt + 1;
    }
    // Server code inside a tag or raw text keeps -1: it gets no unit of its own and comes back
    // through unmask of the text that holds it.
    m_serverUnit.assign(m_server.size(), -1);

    // Example: in "a<?x?>b" the code spans source [1, 6) and masked [1, 4); the "b" at masked 4
    // maps to 4 - 4 + 6 = 6. Positions before the first hole are the same in both texts.
    auto toSource = [&holes](qsizetype maskedPos) {
        // The last hole that ends at or before the position decides the shift.
        auto it = std::upper_bound(holes.begin(), holes.end(), maskedPos,
                                   [](qsizetype pos, const Hole &h) { return pos < h.maskedEnd; });
        if (it == holes.begin())
            return maskedPos;
        --it;
        return maskedPos - it->maskedEnd + it->sourceEnd;
    };

    // 2. The masked text in tokens: units of the source and the design copy.
    m_tags.assign(1, StartTag());
    // m_tags already holds an empty entry at index 0, so tag ids start at 1, and an item id of 0
    // or less names no tag of the source.
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(masked);
    // A base before the doctype would change the page's mode.
    const qsizetype baseBefore = baseHref.isEmpty() ? -1 : DocumentText::BaseElementToken(tokens); // token index
    // The base element exists only in the design copy and is marked with BaseAttribute; it has no
    // unit, so it never reaches the write-back.
    const QString baseElement = QStringLiteral("<base href=\"%1\" %2=\"\">")
                                    .arg(escapeAttribute(baseHref, QLatin1Char('"')), QLatin1String(BaseAttribute));

    QString &design = m_design;
    design.reserve(masked.size() + masked.size() / 6 + 64);
    // Text units that touch merge into one, which is white space only if both parts were, so a
    // text item of the DOM can be aligned against a single unit.
    auto addUnit = [this](Unit unit) {
        if (unit.kind == Unit::Text && !m_units.empty() && m_units.back().kind == Unit::Text &&
            m_units.back().end == unit.start) {
            m_units.back().end = unit.end;
            m_units.back().whitespace = m_units.back().whitespace && unit.whitespace;
            return;
        }
        m_units.push_back(unit);
    };
    // The preview shows at most 60 characters. "--" is split and ">" replaced so that the preview
    // can neither break the comment's syntax nor end it early.
    auto serverComment = [this](int number) {
        QString preview = serverCode(number).left(60);
        preview.replace(QLatin1String("--"), QLatin1String("- -"));
        preview.replace(QLatin1Char('>'), QChar(0x203A));
        return QLatin1String("<!--") + QChar(ServerCommentMark) + QString::number(number) + QChar(ServerCommentEnd) +
               preview + QLatin1String("-->");
    };
    for (qsizetype ti = 0; ti < tokens.size(); ++ti) {
        if (ti == baseBefore)
            design += baseElement;
        const HtmlToken &t = tokens.at(ti);
        const QStringView text = QStringView(masked).mid(t.start, t.length());
        Unit unit;
        // Unit spans are source positions, so every unit can be copied from m_source as written.
        unit.start = toSource(t.start);
        unit.end = toSource(t.end);
        switch (t.type) {
        case HtmlToken::StartTag: {
            // The id is the tag's index in m_tags; the design copy carries it in IdAttribute, and
            // the DOM reports it back as the item's id.
            const int id = int(m_tags.size());
            StartTag tag;
            tag.masked = text.toString();
            // Keeps the source's case of the name: "<LI class=x>" gives "LI", which later spells
            // the end tag.
            tag.writtenName = tag.masked.mid(1, t.name.size());
            tag.unit = qsizetype(m_units.size());
            m_tags.push_back(tag);
            unit.kind = Unit::StartTag;
            unit.id = id;
            unit.name = t.name;
            addUnit(unit);
            // The id goes before the final ">", or before "/" in "/>", so "<br/>" becomes "<br",
            // the id attribute, "/>" and keeps its closing form.
            qsizetype insertAt = text.size() - 1;
            if (t.selfClosing && insertAt > 0 && text.at(insertAt - 1) == QLatin1Char('/'))
                --insertAt;
            design += text.left(insertAt);
            design += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(IdAttribute)).arg(id);
            design += text.mid(insertAt);
            break;
        }
        case HtmlToken::Text: {
            // Raw text stays one unit with its placeholders in the design copy, since a comment
            // there would be read as text.
            if (t.rawText) {
                unit.kind = Unit::RawText;
                addUnit(unit);
                design += text;
                break;
            }
            // Text with server code in it: the code becomes a comment the DOM keeps anywhere.
            qsizetype q = 0;
            // Runs of plain text alternate with server code. Each run is its own Text unit, and
            // each piece of code becomes a Server unit plus a comment the DOM keeps wherever it
            // stands.
            while (q < text.size()) {
                const qsizetype open = text.indexOf(QChar(PlaceholderOpen), q);
                const qsizetype stop = open < 0 ? text.size() : open;
                if (stop > q) {
                    Unit run;
                    run.kind = Unit::Text;
                    run.start = toSource(t.start + q);
                    run.end = toSource(t.start + stop);
                    run.whitespace = std::all_of(text.begin() + q, text.begin() + stop, isSpace);
                    addUnit(run);
                    design += text.mid(q, stop - q);
                }
                if (open < 0)
                    break;
                const qsizetype close = text.indexOf(QChar(PlaceholderClose), open);
                // The markers were written by the masking loop, so a close always follows an open
                // here.
                const int number = text.mid(open + 1, close - open - 1).toInt();
                Unit server;
                server.kind = Unit::Server;
                server.id = number;
                server.start = m_server[size_t(number)].first;
                server.end = m_server[size_t(number)].second;
                // Lets mapItems find the unit of a Server item by its number.
                m_serverUnit[size_t(number)] = qsizetype(m_units.size());
                addUnit(server);
                design += serverComment(number);
                q = close + 1;
            }
            break;
        }
        case HtmlToken::EndTag:
            unit.kind = Unit::EndTag;
            unit.name = t.name;
            addUnit(unit);
            design += text;
            break;
        case HtmlToken::Comment:
            unit.kind = Unit::Comment;
            addUnit(unit);
            design += text;
            break;
        case HtmlToken::Doctype:
            unit.kind = Unit::Doctype;
            // Only the first doctype is remembered; itemMarkup copies that one for a Doctype item.
            if (m_doctypeUnit < 0)
                m_doctypeUnit = qsizetype(m_units.size());
            addUnit(unit);
            design += text;
            break;
        case HtmlToken::ServerCode: {
            // Unclosed server code at the end of the page: kept as text would show it; keep it
            // as a comment the write-back turns back into the original.
            const int number = int(m_server.size());
            // Appended to both m_server and m_serverUnit, which keeps the two lists the same
            // length.
            m_server.emplace_back(unit.start, unit.end);
            m_serverUnit.push_back(qsizetype(m_units.size()));
            unit.kind = Unit::Server;
            unit.id = number;
            addUnit(unit);
            design += serverComment(number);
            break;
        }
        }
    }
    // BaseElementToken may point past the last token; the base element then ends the design copy.
    if (baseBefore == tokens.size())
        design += baseElement;
}

// Example: "a", PlaceholderOpen, "0", PlaceholderClose, "b", with m_server[0] spanning "<?x?>",
// gives "a<?x?>b". A placeholder with an unclosed marker, a bad number or an unknown number stays
// as written.
QString Page::unmask(const QString &text) const
{
    if (!text.contains(QChar(PlaceholderOpen)))
        return text;
    QString out;
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype open = text.indexOf(QChar(PlaceholderOpen), p);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QChar(PlaceholderClose), open);
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(p);
            break;
        }
        out += QStringView(text).mid(p, open - p);
        bool ok = false;
        const int number = text.mid(open + 1, close - open - 1).toInt(&ok);
        if (ok && number >= 0 && size_t(number) < m_server.size())
            out += serverCode(number);
        else
            out += QStringView(text).mid(open, close + 1 - open);
        p = close + 1;
    }
    return out;
}

// Returns markup with line breaks and indentation, so a new block element inserted at source
// position `at` gets a line of its own; `siblingStart` is where the element before it begins, or
// -1.
QString Page::onOwnLine(qsizetype at, const QString &markup, qsizetype siblingStart) const
{
    const QStringView src(m_source);
    const QString lineBreak = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    auto blank = [](QStringView text) {
        return std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    };
    // A line may end with "\n" or "\r", so both CRLF and lone CR pages find their line starts.
    auto startOfLine = [&](qsizetype p) {
        while (p > 0 && src.at(p - 1) != QLatin1Char('\n') && src.at(p - 1) != QLatin1Char('\r'))
            --p;
        return p;
    };
    // The indentation of the line holding `at` is the one the new line copies.
    const qsizetype lineStart = startOfLine(at);
    qsizetype indentEnd = lineStart;
    while (indentEnd < at && (src.at(indentEnd) == QLatin1Char(' ') || src.at(indentEnd) == QLatin1Char('\t')))
        ++indentEnd;
    const QString indent = src.mid(lineStart, indentEnd - lineStart).toString();
    // The indentation of the element before the new one, when that element begins its line:
    // a new last child goes under it, not under its parent's end tag.
    QString siblingIndent;
    bool siblingBeginsLine = false;
    // Only a sibling at or before the insertion point counts.
    if (siblingStart >= 0 && siblingStart <= at) {
        const qsizetype siblingLine = startOfLine(siblingStart);
        siblingBeginsLine = blank(src.mid(siblingLine, siblingStart - siblingLine));
        siblingIndent = src.mid(siblingLine, siblingStart - siblingLine).toString();
    }
    // Whether the insertion point is an end tag, usually the parent's.
    const bool beforeEndTag = src.mid(at).startsWith(QLatin1String("</"));
    // At the start of a line (after its indentation): the line's own content moves down.
    if (indentEnd == at) {
        // Example: in "<ul>\n  <li>a</li>\n</ul>", inserting before "</ul>" (indent "") after the
        // li that begins its line with "  " returns "  <li>b</li>\n", so the new item lines up
        // under the old one.
        if (beforeEndTag && siblingBeginsLine && siblingIndent.startsWith(indent))
            return siblingIndent.mid(indent.size()) + markup + lineBreak + indent;
        return markup + lineBreak + indent;
    }
    // With only blanks after `at`, the markup goes on a new line below, with the line's
    // indentation. Mid-line before an end tag, with the sibling beginning this line, it goes on a
    // new line under the sibling.
    qsizetype lineEnd = at;
    while (lineEnd < src.size() && src.at(lineEnd) != QLatin1Char('\n') && src.at(lineEnd) != QLatin1Char('\r'))
        ++lineEnd;
    // At the end of a line: a new line below it.
    if (blank(src.mid(at, lineEnd - at)))
        return lineBreak + indent + markup;
    // Before the parent's end tag, on the line the element before it begins ("<LI>two</UL>"):
    // a line of its own under that element; the end tag stays where it was.
    if (beforeEndTag && siblingBeginsLine && siblingStart >= lineStart)
        return lineBreak + siblingIndent + markup;
    // In the middle of a line, with no sibling to follow, the markup stays inline, so no visible
    // white space is added.
    return markup;
}

QString Page::lineBreaks(const QString &text) const
{
    // LF pages and text without line breaks are returned as they are.
    if (!m_crlf || !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    // CRLF is first reduced to LF, so that it is not doubled: "a\r\nb\nc" becomes "a\r\nb\r\nc".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

// Matches the DOM's text `data` against source [from, limit) and returns the source position after
// it, or -1. offsets, if given, holds the source position of each data character and, at index m,
// the end.
qsizetype Page::alignText(qsizetype from, qsizetype limit, const QString &data, std::vector<qsizetype> *offsets) const
{
    const QString &src = m_source;
    if (offsets)
        offsets->assign(size_t(data.size() + 1), -1);
    qsizetype i = from;
    qsizetype j = 0;
    const qsizetype m = data.size();
    // The whole of data must be matched; running out of source first fails.
    while (j < m) {
        if (i >= limit)
            return -1;
        const QChar c = src.at(i);
        if (offsets)
            (*offsets)[size_t(j)] = i;
        // The parser reads CR and CRLF as one "\n", so either spelling matches one "\n" of the
        // data.
        if (c == QLatin1Char('\r')) {
            if (data.at(j) != QLatin1Char('\n'))
                return -1;
            i += (i + 1 < limit && src.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
            ++j;
            continue;
        }
        // A reference is not decoded: it stands for whichever character, or surrogate pair, the
        // data holds at this point.
        if (c == QLatin1Char('&') && i + 1 < limit) {
            // A character reference: one character (or a surrogate pair) of the data.
            qsizetype e = i + 1;
            bool terminated = false;
            // A numeric reference needs at least one digit; "&#;" or "&#x" is taken as literal
            // text.
            if (src.at(e) == QLatin1Char('#')) {
                ++e;
                const bool hex = e < limit && (src.at(e) == QLatin1Char('x') || src.at(e) == QLatin1Char('X'));
                if (hex)
                    ++e;
                const qsizetype digits = e;
                while (e < limit && (hex ? isHex(src.at(e)) : src.at(e).isDigit()))
                    ++e;
                if (e == digits)
                    e = -1;
                else if (e < limit && src.at(e) == QLatin1Char(';'))
                    ++e, terminated = true;
            } else {
                // A named reference is a run of ASCII letters and digits after "&", with or
                // without ";".
                while (e < limit && isAlnum(src.at(e)))
                    ++e;
                if (e == i + 1)
                    e = -1;
                else if (e < limit && src.at(e) == QLatin1Char(';'))
                    ++e, terminated = true;
            }
            // Literal when the text has no reference shape, or when the data holds the same
            // characters, as with a name the parser left as text.
            const bool literal = e < 0 || (data.at(j) == QLatin1Char('&') &&
                                           QStringView(src).mid(i, e - i) == QStringView(data).mid(j, e - i));
            if (!literal) {
                // Example: "&copy2023" against data "©2023" tries the longest name first; the cut
                // after "&copy" is the first whose next source character "2" matches the next data
                // character.
                if (!terminated && src.at(i + 1) != QLatin1Char('#')) {
                    // A name without ";" may be a shorter entity followed by letters: take the
                    // longest that lets the text go on.
                    qsizetype best = -1;
                    // A name needs at least two characters, since k stops above i + 2; at the end
                    // of the data the reference must end exactly at limit.
                    for (qsizetype k = e; k > i + 2; --k) {
                        const bool atEnd = j + 1 >= m;
                        if ((atEnd && k == limit) || (!atEnd && k < limit && src.at(k) == data.at(j + 1))) {
                            best = k;
                            break;
                        }
                    }
                    if (best < 0)
                        return -1;
                    e = best;
                }
                // A reference to a character beyond U+FFFF is two UTF-16 units in the data; both
                // offsets point at the reference.
                const qsizetype width = data.at(j).isHighSurrogate() && j + 1 < m ? 2 : 1;
                if (offsets && width == 2)
                    (*offsets)[size_t(j + 1)] = i;
                j += width;
                i = e;
                continue;
            }
        }
        // Any other character must match exactly; nothing else is normalised.
        if (c != data.at(j))
            return -1;
        ++i;
        ++j;
    }
    if (offsets)
        (*offsets)[size_t(m)] = i;
    return i;
}

// Gives each loaded item its source span, or leaves it unplaced. The unit cursor u and the
// position pos only move forward, so spans ascend and never overlap.
std::vector<Page::Mapped> Page::mapItems(const Items &items) const
{
    std::vector<Mapped> mapped(items.size());
    // Start tags whose ids the DOM still reports; units of the others can be passed over.
    std::vector<char> present(m_tags.size(), 0);
    for (const Item &item : items) {
        if (item.kind == Item::Start && item.id > 0 && size_t(item.id) < m_tags.size())
            present[size_t(item.id)] = 1;
    }
    // Units the DOM may leave out between two of its items.
    auto skippable = [&](const Unit &u, bool whitespaceToo) {
        // Units with no DOM item of their own: end tags, Other units, start tags the DOM dropped
        // and, when whitespaceToo is set, white-space text.
        switch (u.kind) {
        case Unit::EndTag:
        case Unit::Other:
            return true;
        case Unit::StartTag:
            return !present[size_t(u.id)];
        case Unit::Text:
            return whitespaceToo && u.whitespace;
        default:
            return false;
        }
    };
    const qsizetype unitCount = qsizetype(m_units.size());
    qsizetype u = 0;   // the first unit not passed yet
    qsizetype pos = 0; // source position up to which everything is placed
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        // A text item may cover only the first part of a text unit; u then stays on that unit, so
        // the next text item continues from pos inside it.
        auto place = [&](qsizetype unit, qsizetype start, qsizetype end) {
            mapped[i] = {start, end};
            pos = end;
            u = end >= m_units[size_t(unit)].end ? unit + 1 : unit;
        };
        switch (item.kind) {
        case Item::Start: {
            if (item.id <= 0 || size_t(item.id) >= m_tags.size())
                break;
            const qsizetype unit = m_tags[size_t(item.id)].unit;
            // A tag found behind the cursor stays unplaced rather than breaking the order of the
            // spans.
            if (unit >= u && m_units[size_t(unit)].start >= pos)
                place(unit, m_units[size_t(unit)].start, m_units[size_t(unit)].end);
            break;
        }
        case Item::Server: {
            if (item.id < 0 || size_t(item.id) >= m_serverUnit.size())
                break;
            const qsizetype unit = m_serverUnit[size_t(item.id)];
            if (unit >= u && m_units[size_t(unit)].start >= pos)
                place(unit, m_units[size_t(unit)].start, m_units[size_t(unit)].end);
            break;
        }
        case Item::Comment:
        case Item::Doctype: {
            const Unit::Kind want = item.kind == Item::Comment ? Unit::Comment : Unit::Doctype;
            // A comment or doctype takes the next unit of its kind, passing only units skippable
            // with white space.
            for (qsizetype k = u; k < unitCount; ++k) {
                const Unit &unit = m_units[size_t(k)];
                if (unit.kind == want && unit.start >= pos) {
                    place(k, unit.start, unit.end);
                    break;
                }
                if (!skippable(unit, true))
                    break;
            }
            break;
        }
        case Item::Text:
        case Item::Raw: {
            for (qsizetype k = u; k < unitCount; ++k) {
                const Unit &unit = m_units[size_t(k)];
                if (unit.kind == Unit::Text || unit.kind == Unit::RawText) {
                    // Continues inside a unit that an earlier text item partly covered.
                    qsizetype from = std::max(pos, unit.start);
                    // Example: for "<pre>\nx" with data "x", from steps past the "\n"; a CRLF
                    // counts as one break.
                    if (from == unit.start && k > 0 && m_units[size_t(k - 1)].kind == Unit::StartTag &&
                        !item.data.startsWith(QLatin1Char('\n'))) {
                        // The parser drops the line break right after these start tags.
                        const QString &name = m_units[size_t(k - 1)].name;
                        if (name == QLatin1String("pre") || name == QLatin1String("textarea") ||
                            name == QLatin1String("listing")) {
                            if (m_source.mid(from, 2) == QLatin1String("\r\n"))
                                from += 2;
                            else if (from < unit.end &&
                                     (m_source.at(from) == QLatin1Char('\n') || m_source.at(from) == QLatin1Char('\r')))
                                ++from;
                        }
                    }
                    // Empty data is never placed, since it would tell nothing about where it
                    // stands.
                    const qsizetype end = alignText(from, unit.end, item.data, nullptr);
                    if (end >= 0 && !item.data.isEmpty())
                        place(k, from, end);
                    break;
                }
                if (!skippable(unit, false))
                    break;
            }
            break;
        }
        case Item::End: {
            // The element's end tag as written, when it is the next end tag of the page: an
            // edit beside it then has a place, and nothing around it is written anew.
            if (item.id <= 0 || size_t(item.id) >= m_tags.size())
                break;
            // Only the next end tag can be the element's: text or a present start tag stops the
            // search. A name that differs leaves the item unplaced.
            for (qsizetype k = u; k < unitCount; ++k) {
                const Unit &unit = m_units[size_t(k)];
                if (unit.kind == Unit::EndTag) {
                    if (unit.start >= pos && unit.name == item.tag.toLower())
                        place(k, unit.start, unit.end);
                    break;
                }
                if (unit.kind != Unit::Other && !(unit.kind == Unit::StartTag && !present[size_t(unit.id)]))
                    break;
            }
            break;
        }
        // Markup items are new, so they never have a source span.
        case Item::Markup:
            break;
        }
    }
    return mapped;
}

// Writes the source start tag of `id` with attributes `now`, changing only what differs from
// `loaded`. With no loaded list, every attribute that stays is written again from its value.
QString Page::startTagText(int id, const QList<std::pair<QString, QString>> *loaded,
                           const QList<std::pair<QString, QString>> &now) const
{
    const StartTag &tag = m_tags[size_t(id)];
    // Unchanged attributes return the tag byte for byte.
    if (loaded && *loaded == now)
        return unmask(tag.masked);
    // The masked tag is tokenized alone, so attribute positions are offsets into tag.masked.
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(tag.masked);
    if (tokens.isEmpty() || tokens.first().type != HtmlToken::StartTag)
        return unmask(tag.masked);
    const HtmlToken &t = tokens.first();
    auto valueOf = [](const QList<std::pair<QString, QString>> &list, const QString &name, bool *found) {
        for (const auto &a : list) {
            if (a.first == name) {
                *found = true;
                return a.second;
            }
        }
        *found = false;
        return QString();
    };
    // Edits from the last attribute to the first keep the earlier positions valid.
    struct Edit {
        qsizetype start, end;
        QString text;
    };
    std::vector<Edit> edits;
    QStringList seen;
    // Just after "<" and the name: "<br>" gives 3, the place for new attributes when the tag has
    // none.
    qsizetype lastEnd = 1 + t.name.size();
    for (const HtmlAttribute &a : t.attributes) {
        lastEnd = a.end;
        // Only the first of repeated names is compared and edited.
        if (seen.contains(a.name))
            continue; // a repeated attribute is ignored by the page; it stays as written
        seen.append(a.name);
        bool inNow = false, inLoaded = false;
        const QString value = valueOf(now, a.name, &inNow);
        const QString before = loaded ? valueOf(*loaded, a.name, &inLoaded) : QString();
        // Removal takes the white space before the name, so "<a href=x title=t>" without title
        // becomes "<a href=x>".
        if (!inNow) {
            qsizetype start = a.nameStart;
            while (start > 0 && isSpace(tag.masked.at(start - 1)))
                --start;
            edits.push_back({start, a.end, QString()});
            continue;
        }
        // An unchanged value keeps its quotes, spacing and references as written.
        if (inLoaded && before == value)
            continue;
        // A bare attribute stays bare while its value is empty, and otherwise gets a double-quoted
        // value.
        if (!a.hasValue) {
            if (!value.isEmpty())
                edits.push_back(
                    {a.end, a.end, QStringLiteral("=\"%1\"").arg(escapeAttribute(value, QLatin1Char('"')))});
            continue;
        }
        const qsizetype valueEnd = a.valueStart + a.valueLength;
        // A quoted value keeps its quote character; an unquoted one stays bare when safeUnquoted
        // allows it, so href=x becoming y.html gives href=y.html and "a b" gives href="a b".
        if (!a.quote.isNull())
            edits.push_back({a.valueStart, valueEnd, escapeAttribute(value, a.quote)});
        else if (safeUnquoted(value))
            edits.push_back({a.valueStart, valueEnd, value});
        else
            edits.push_back({a.valueStart, valueEnd,
                             QLatin1Char('"') + escapeAttribute(value, QLatin1Char('"')) + QLatin1Char('"')});
    }
    // New attributes are written in `now`'s order, each double-quoted.
    QString added;
    for (const auto &a : now) {
        if (!seen.contains(a.first))
            added += QStringLiteral(" %1=\"%2\"").arg(a.first, escapeAttribute(a.second, QLatin1Char('"')));
    }
    QString out = tag.masked;
    // Inserting first is sound: every edit ends at or before lastEnd, and a value insertion at
    // lastEnd lands before the added attributes.
    if (!added.isEmpty())
        out.insert(lastEnd, added);
    // Edits are applied from the last to the first, so earlier positions stay valid.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        out.replace(it->start, it->end - it->start, it->text);
    // Values from the design view still hold placeholders for server code, so unmask restores it
    // both in kept and in new attributes.
    return unmask(out);
}

// The source markup for one current item; loaded gives a known start tag the attributes it had
// when loaded.
QString Page::itemMarkup(const Item &item, const Items &loaded) const
{
    switch (item.kind) {
    case Item::Start: {
        if (item.id > 0 && size_t(item.id) < m_tags.size()) {
            // The loaded attributes of the same element, found by its id, let startTagText keep
            // what did not change.
            const QList<std::pair<QString, QString>> *before = nullptr;
            for (const Item &l : loaded) {
                if (l.kind == Item::Start && l.id == item.id) {
                    before = &l.attributes;
                    break;
                }
            }
            return startTagText(item.id, before, item.attributes);
        }
        // A start tag with no id is a new element and is written plainly, with double-quoted
        // values.
        QString out = QLatin1Char('<') + item.tag;
        for (const auto &a : item.attributes)
            out += QStringLiteral(" %1=\"%2\"").arg(a.first, escapeAttribute(a.second, QLatin1Char('"')));
        return unmask(out + QLatin1Char('>'));
    }
    case Item::End: {
        // A void element has no end tag, so its End item writes nothing.
        if (isVoid(item.tag))
            return QString();
        QString name = item.tag;
        // The end tag copies the start tag's source case, so "<LI>" gets "</LI>".
        if (item.id > 0 && size_t(item.id) < m_tags.size() && !m_tags[size_t(item.id)].writtenName.isEmpty())
            name = m_tags[size_t(item.id)].writtenName;
        return QLatin1String("</") + name + QLatin1Char('>');
    }
    case Item::Text:
        // Escaping leaves the placeholder characters alone, so unmask still finds them afterwards.
        return lineBreaks(unmask(escapeText(item.data)));
    case Item::Raw:
        // Raw text and markup are written without escaping; only placeholders and line breaks
        // change.
        return lineBreaks(unmask(item.data));
    case Item::Markup:
        return lineBreaks(unmask(item.data));
    case Item::Comment:
        return lineBreaks(QLatin1String("<!--") + item.data + QLatin1String("-->"));
    case Item::Server:
        return serverCode(item.id);
    case Item::Doctype:
        // The source's first doctype is copied as written; a page without one gets "<!DOCTYPE
        // html>".
        if (m_doctypeUnit >= 0) {
            const Unit &u = m_units[size_t(m_doctypeUnit)];
            return m_source.mid(u.start, u.end - u.start);
        }
        return QStringLiteral("<!DOCTYPE html>");
    }
    return QString();
}

// Returns the source with each change between loaded and now spliced in, and everything else
// copied from m_source as it is.
QString Page::writeBack(const Items &loaded, const Items &now, WrittenMarkup written) const
{
    // Spans of the loaded items; the write-back can only cut the source where these exist.
    const std::vector<Mapped> mapped = mapItems(loaded);
    const qsizetype n = qsizetype(loaded.size());
    const qsizetype sourceEnd = m_source.size();
    // An unplaced item has a negative start.
    auto isMapped = [&](qsizetype i) { return i >= 0 && i < n && mapped[size_t(i)].start >= 0; };
    // A place between two items that has a position in the source.
    auto clean = [&](qsizetype i) { return i <= 0 || i >= n || isMapped(i - 1) || isMapped(i); };

    // Each change grows to places that have a position in the source; changes that meet are one.
    const std::vector<Region> changes = changedRegions(loaded, now);
    // The items of `now` that are new or changed; a region that grew takes in equal items too,
    // and those keep the spelling of the source.
    std::vector<char> changedNow(now.size(), 0);
    // Only changedNow items get their case converted below.
    for (const Region &r : changes)
        std::fill(changedNow.begin() + r.c, changedNow.begin() + r.d, char(1));
    // Only needed for lower-case writing; otherwise the empty vector is never read, because the
    // condition below checks `written` first.
    const std::vector<char> foreign = written == WrittenMarkup::LowerCase
                                          ? itemsWithin(now, {QStringLiteral("svg"), QStringLiteral("math")})
                                          : std::vector<char>();
    // Where white space shows, a line break would change the page (found when first needed).
    std::vector<char> preformatted;
    // Built once, and only when a new block element asks for it.
    auto isPreformatted = [&](qsizetype i) {
        if (preformatted.empty())
            preformatted = itemsWithin(now, {QStringLiteral("pre"), QStringLiteral("textarea"),
                                             QStringLiteral("listing"), QStringLiteral("xmp"),
                                             QStringLiteral("plaintext")});
        return preformatted[size_t(i)] != 0;
    };
    // Merges the changes, in ascending order, into regions whose ends are clean places, so each
    // region has source positions to cut at.
    std::vector<Region> merged;
    size_t next = 0;
    while (next < changes.size()) {
        Region r = changes[next++];
        // Grows back until the place before r.a has a source position; the first and last places
        // always have one, so the loop ends.
        while (!clean(r.a))
            --r.a, --r.c; // the items passed over are equal in both lists
        // Growing back may reach the previous merged region; the two then become one.
        if (!merged.empty() && r.a <= merged.back().b) {
            r.a = merged.back().a;
            r.c = merged.back().c;
            merged.pop_back();
        }
        // Takes in the next change while it starts at or before the end, and otherwise grows
        // forward one equal item at a time until the end is clean.
        for (;;) {
            if (next < changes.size() && changes[next].a <= r.b) {
                r.b = changes[next].b;
                r.d = changes[next].d;
                ++next;
            } else if (!clean(r.b)) {
                // The items passed over are equal in both lists, so both ends move together.
                ++r.b, ++r.d;
            } else {
                break;
            }
        }
        merged.push_back(r);
    }

    // cut is the source position up to which m_source has been copied.
    QString out;
    out.reserve(m_source.size() + 256);
    qsizetype cut = 0;
    for (const Region &r : merged) {
        qsizetype startPos, endPos;
        // An insertion goes after the previous mapped item, else before the next one, else at the
        // start or end of the page. Clean ends make one of these hold.
        if (r.a == r.b) {
            startPos = isMapped(r.a - 1) ? mapped[size_t(r.a - 1)].end
                       : isMapped(r.a)   ? mapped[size_t(r.a)].start
                       : r.a <= 0        ? 0
                                         : sourceEnd;
            endPos = startPos;
        } else {
            // A replacement runs from its first old item's start, or the previous item's end, to
            // its last old item's end, or the next item's start.
            startPos = isMapped(r.a) ? mapped[size_t(r.a)].start : (r.a <= 0 ? 0 : mapped[size_t(r.a - 1)].end);
            endPos =
                isMapped(r.b - 1) ? mapped[size_t(r.b - 1)].end : (r.b >= n ? sourceEnd : mapped[size_t(r.b)].start);
        }
        Items fresh(now.begin() + r.c, now.begin() + r.d);
        // A changed text keeps its unchanged beginning and end as written.
        if (r.a < r.b && !fresh.empty()) {
            const Item &firstOld = loaded[size_t(r.a)];
            const Item &lastOld = loaded[size_t(r.b - 1)];
            // With one old and one new item, the kept prefix and suffix must not overlap.
            const bool sameOld = r.a == r.b - 1;
            const bool sameNew = fresh.size() == 1;
            const bool textKinds = (firstOld.kind == Item::Text || firstOld.kind == Item::Raw);
            qsizetype prefix = 0;
            // Counts the equal leading characters of the old and new first text; a loaded space
            // against a current U+00A0 still counts as equal.
            if (textKinds && isMapped(r.a) && fresh.front().kind == firstOld.kind) {
                const QString &a = firstOld.data;
                const QString &b = fresh.front().data;
                while (prefix < a.size() && prefix < b.size() && sameCharacter(a.at(prefix), b.at(prefix)))
                    ++prefix;
                // A prefix never ends between the halves of a surrogate pair.
                if (prefix > 0 && a.at(prefix - 1).isHighSurrogate())
                    --prefix;
            }
            qsizetype suffix = 0;
            const bool lastText = (lastOld.kind == Item::Text || lastOld.kind == Item::Raw);
            if (lastText && isMapped(r.b - 1) && fresh.back().kind == lastOld.kind) {
                const QString &a = lastOld.data;
                const QString &b = fresh.back().data;
                // Example: old "Hello wrld", new "Hello world". The prefix is 7 ("Hello w"), so
                // the suffix is capped at 3, "rld"; both cuts meet at "r", and only "o" is
                // written.
                const qsizetype maxA = sameOld ? a.size() - prefix : a.size();
                const qsizetype maxB = sameNew ? b.size() - prefix : b.size();
                while (suffix < maxA && suffix < maxB &&
                       sameCharacter(a.at(a.size() - 1 - suffix), b.at(b.size() - 1 - suffix)))
                    ++suffix;
                // A suffix never starts on the second half of a surrogate pair.
                if (suffix > 0 && a.at(a.size() - suffix).isLowSurrogate())
                    --suffix;
            }
            std::vector<qsizetype> offsets;
            if (prefix > 0) {
                const Mapped &m = mapped[size_t(r.a)];
                // The prefix is cut off only when the old text aligns with its source span; the
                // source spelling of the prefix, references included, then stays.
                if (alignText(m.start, m.end, firstOld.data, &offsets) >= 0 && offsets[size_t(prefix)] >= 0) {
                    startPos = offsets[size_t(prefix)];
                    fresh.front().data.remove(0, prefix);
                }
            }
            if (suffix > 0) {
                const Mapped &m = mapped[size_t(r.b - 1)];
                const qsizetype keepFrom = lastOld.data.size() - suffix;
                // The suffix keeps its source spelling too, unless its position would fall before
                // the new start.
                if (alignText(m.start, m.end, lastOld.data, &offsets) >= 0 && offsets[size_t(keepFrom)] >= 0 &&
                    offsets[size_t(keepFrom)] >= startPos) {
                    endPos = offsets[size_t(keepFrom)];
                    fresh.back().data.chop(suffix);
                }
            }
        }
        // A region never rewrites source that was already copied; an empty or reversed span
        // becomes an insertion at startPos.
        if (startPos < cut)
            startPos = cut;
        if (endPos < startPos)
            endPos = startPos;
        // Source between the previous region and this one is copied as written.
        out += QStringView(m_source).mid(cut, startPos - cut);
        QString markup;
        for (size_t k = 0; k < fresh.size(); ++k) {
            const Item &item = fresh[k];
            QString text = itemMarkup(item, loaded);
            const size_t at = size_t(r.c) + k;
            // In lower-case mode, only tags of new or changed items are converted; items taken in
            // by growing keep their source case, and SVG and MathML names keep theirs.
            const bool tag = item.kind == Item::Start || item.kind == Item::End || item.kind == Item::Markup;
            // Names inside SVG and MathML are case-sensitive: they stay as the design view wrote them.
            if (written == WrittenMarkup::LowerCase && tag && changedNow[at] && !foreign[at])
                ConvertTagCase(true, true, text, QString(text));
            markup += text;
        }
        // Only a pure insertion of whole block elements, outside preformatted content, gets its
        // own line; elsewhere a line break could show on the page.
        if (r.a == r.b && startPos == endPos && isBlockMarkup(fresh) && !isPreformatted(r.c)) {
            // Where the element before the new one begins in the source, when it has a place.
            qsizetype siblingStart = -1;
            // The element before the new one, when it is a source element, gives the indentation
            // to follow.
            const Item *before = r.c > 0 ? &now[size_t(r.c - 1)] : nullptr;
            if (before && before->kind == Item::End && before->id > 0 && size_t(before->id) < m_tags.size()) {
                const qsizetype unit = m_tags[size_t(before->id)].unit;
                if (unit >= 0)
                    siblingStart = m_units[size_t(unit)].start;
            }
            // Lines the new markup up with its neighbours, keeping the page's line breaks.
            markup = onOwnLine(startPos, markup, siblingStart);
        }
        out += markup;
        // The old span [startPos, endPos) is skipped in the copy.
        cut = endPos;
    }
    // The rest of the source after the last region is copied unchanged.
    out += QStringView(m_source).mid(cut);
    return out;
}

} // namespace DesignRoundTrip
