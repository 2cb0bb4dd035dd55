/*
 * Planning routines that read a page's text and return the change to make, mostly as TextEdit
 * values that applyEdits splices in. Where attributes matter, tag searches use HtmlTokenizer, so a
 * ">" inside a quoted value does not end a tag. FindTagPair gives 1-based positions that
 * PlanInsertInHead turns back into 0-based indices. PlanSetBodyAttribute and FindFileLinkEdits
 * give edits in the original text's coordinates, and editsOverlap lets a caller check a batch
 * before applyEdits, which refuses overlapping batches. The remaining functions build markup
 * strings and keep no state.
 */
#include "core/DocumentText.h"

#include "core/AsciiChars.h"
#include "core/HtmlTokenizer.h"
#include "core/MarkupEscape.h"
#include "core/StringUtils.h"

#include <QRegularExpression>

#include <algorithm>

namespace DocumentText
{

namespace
{

bool isTagBoundary(QChar c)
{
    // Accepting only these characters after "<name" keeps "<head" from matching "<header".
    return c == QLatin1Char('>') || c == QLatin1Char('/') || Ascii::isSpace(c);
}

// Start and end of the first start tag "<name ...>" at or after `from`;
// start -1 when there is none.
std::pair<qsizetype, qsizetype> findStartTag(const QString &text, const QString &name, Qt::CaseSensitivity cs)
{
    const QString lead = QLatin1Char('<') + name;
    // Attributes may hold ">" inside quotes: the tokenizer finds the end. One reader
    // for every candidate, so that candidates that close nowhere cost no more than one.
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    qsizetype p = 0;
    // Each "<name" candidate is tried in turn. A candidate the tokenizer does not read as a start
    // tag is skipped, and the search resumes just past its name.
    while ((p = text.indexOf(lead, p, cs)) >= 0) {
        const qsizetype after = p + lead.size();
        if (after < text.size() && isTagBoundary(text.at(after))) {
            // A bare "<name>" needs no tokenizing: its end is the index after the ">".
            if (text.at(after) == QLatin1Char('>'))
                return {p, after + 1};
            tokenizer.seek(p);
            if (tokenizer.next(token) && token.type == HtmlToken::StartTag)
                return {p, token.end};
        }
        p = after;
    }
    return {-1, -1};
}

bool isEventHandlerName(const QString &name)
{
    // "on" by itself is not a handler name; "onload" or "ONCLICK" are.
    return name.size() > 2 && name.startsWith(QLatin1String("on"), Qt::CaseInsensitive);
}

// The script with a ";" after its last statement.
QString endedStatement(const QString &script)
{
    QString out = script;
    // Example: "a()  " becomes "a();", "a();" stays as it is, and a blank script comes back empty.
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out.isEmpty() || out.endsWith(QLatin1Char(';')) ? out : out + QLatin1Char(';');
}

// Whether the script has the statement (ended by ";") as one of its own, not as the end of
// a longer one ("tab();" does not hold "b();").
bool holdsStatement(const QString &script, const QString &statement)
{
    for (qsizetype at = script.indexOf(statement); at >= 0; at = script.indexOf(statement, at + 1)) {
        // Only the text before each occurrence is checked, and it must be empty or end in ";". For
        // "tab();" and "b();" that text is "ta", so it does not count.
        const QStringView before = QStringView(script).left(at).trimmed();
        if (before.isEmpty() || before.endsWith(QLatin1Char(';')))
            return true;
    }
    return false;
}

// The handler attribute with the script added after the one it has ("a(); b();"),
// written with the quote it had (double quotes when it had none); null when it holds
// that script already.
QString mergedHandler(const QString &nameText, const HtmlAttribute &present, const QString &script)
{
    const QString added = endedStatement(script);
    const QString own = endedStatement(present.value);
    // The script is looked for both as written and escaped, so it is recognised in either form the
    // handler may hold; an empty script adds nothing.
    if (added.isEmpty() || holdsStatement(own, added) || holdsStatement(own, EscapeAttributeValue(added)))
        return QString();
    // A single-quoted value stays single-quoted; a double-quoted or unquoted one is written in
    // double quotes.
    const QChar quote = present.quote == QLatin1Char('\'') ? present.quote : QLatin1Char('"');
    QString addedText = EscapeAttributeValue(added);
    if (quote == QLatin1Char('\''))
        addedText.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    QString ownText = own;
    if (present.quote.isNull())
        ownText = EscapeAttributeValue(own); // unquoted: now inside double quotes
    // Example: onload="a()" with the script "b()" becomes onload="a(); b();".
    const QString joined = ownText.isEmpty() ? addedText : ownText + QLatin1Char(' ') + addedText;
    return nameText + QLatin1Char('=') + quote + joined + quote;
}

} // namespace

TagPair FindTagPair(const QString &text, const QString &openTag, const QString &closeTag, bool ignoreCase)
{
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Only an open tag written plainly as "<name>" goes through the tokenizer, so it also finds
    // that tag with attributes; anything else is searched as literal text.
    static const QRegularExpression bareTag(QStringLiteral("^<([A-Za-z][A-Za-z0-9]*)>$"));

    qsizetype openStart = -1;
    qsizetype openEnd = -1;
    const QRegularExpressionMatch m = bareTag.match(openTag);
    if (m.hasMatch()) {
        std::tie(openStart, openEnd) = findStartTag(text, m.captured(1), cs);
    } else {
        openStart = text.indexOf(openTag, 0, cs);
        openEnd = openStart + openTag.size();
    }
    // The close tag is searched on its own from the start of the text, not from after the open
    // tag.
    const qsizetype closeStart = text.indexOf(closeTag, 0, cs);

    TagPair pair;
    if (openStart < 0 || closeStart < 0 || openTag.isEmpty() || closeTag.isEmpty())
        return pair;
    pair.found = true;
    // Both positions move to the 1-based scale. For "<head>x</head>" the open tag ends at index 6
    // and the close tag starts at 7, giving afterOpenPosition 7 and closePosition 8.
    pair.closePosition = closeStart + 1;
    pair.afterOpenPosition = openEnd + 1;
    return pair;
}

namespace
{

// In text order; an insertion before a replacement at the same place.
void sortEdits(QList<TextEdit> &edits)
{
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) {
        // Ties go to the shorter edit, so a zero-length insertion sorts before a replacement at
        // the same position.
        return a.position != b.position ? a.position < b.position : a.length < b.length;
    });
}

bool sortedEditsOverlap(const QList<TextEdit> &edits)
{
    for (qsizetype i = 1; i < edits.size(); ++i) {
        // An edit that starts before the previous one ends overlaps it; one that starts exactly at
        // that end does not.
        if (edits.at(i).position < edits.at(i - 1).position + edits.at(i - 1).length)
            return true;
    }
    return false;
}

} // namespace

bool editsOverlap(QList<TextEdit> edits)
{
    // The list is taken by value, so sorting here leaves the caller's list untouched.
    sortEdits(edits);
    return sortedEditsOverlap(edits);
}

QString applyEdits(const QString &text, QList<TextEdit> edits)
{
    sortEdits(edits);
    if (sortedEditsOverlap(edits))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (const TextEdit &e : edits) {
        // Copies the original text from the previous edit's end to this edit's start. Example:
        // "abcdef" with {1, 2, "X"} gives "aXdef".
        out.append(QStringView(text).mid(pos, e.position - pos));
        out.append(e.text);
        pos = e.position + e.length;
    }
    out.append(QStringView(text).mid(pos));
    return out;
}

HeadInsertion PlanInsertInHead(const QString &text, qsizetype caret, const QString &item, bool codeView)
{
    HeadInsertion plan;
    const TagPair head = FindTagPair(text, QStringLiteral("<head>"), QStringLiteral("</head>"), true);
    if (head.found) {
        // Converts back to the 0-based index where "</head>" starts, so the item goes in just
        // before the close tag.
        plan.position = head.closePosition - 1;
        plan.inHead = true;
        // The position 0 test guards the look at the character before the close tag.
        const bool atLineStart = plan.position == 0 || text.at(plan.position - 1) == QLatin1Char('\n') ||
                                 text.at(plan.position - 1) == QLatin1Char('\r');
        // In the code view, when "</head>" begins its line, the item gets its own indented line
        // ending in CR LF, so the close tag stays at the start of a line.
        plan.insertText = (codeView && atLineStart) ? QStringLiteral("  ") + item + kCrLf : item;
        return plan;
    }
    const TagPair html = FindTagPair(text, QStringLiteral("<html>"), QStringLiteral("</html>"), true);
    if (html.found) {
        // Without a head, a whole head element goes right after the html start tag.
        plan.position = html.afterOpenPosition - 1;
        plan.inHead = true;
        plan.insertText =
            QStringLiteral("<head>") + kCrLf + QStringLiteral("  ") + item + kCrLf + QStringLiteral("</head>") + kCrLf;
        return plan;
    }
    // With neither element, the item goes at the caret, clamped into the text.
    plan.position = std::clamp<qsizetype>(caret, 0, text.size());
    plan.insertText = item;
    plan.inHead = false;
    return plan;
}

BodyAttributeChange PlanSetBodyAttribute(const QString &text, const QString &name, const QString &value)
{
    BodyAttributeChange change;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        // Only the first body start tag is considered, because every branch below returns.
        if (token.type != HtmlToken::StartTag || token.name != QLatin1String("body"))
            continue;
        const QString tag = text.mid(token.start, token.length());
        if (const HtmlAttribute *present = token.attribute(name)) {
            // An event handler takes the new script after its own; any other attribute the
            // user wrote is left alone.
            if (!isEventHandlerName(name))
                return change;
            const QString merged =
                mergedHandler(tag.mid(present->nameStart - token.start, present->nameLength), *present, value);
            if (merged.isNull())
                return change;
            change.found = true;
            change.edit.position = token.start;
            change.edit.length = token.length();
            // The tag is rebuilt from the part before the attribute name, the merged attribute,
            // and everything after the old attribute's end.
            change.edit.text = tag.left(present->nameStart - token.start) + merged + tag.mid(present->end - token.start);
            return change;
        }
        qsizetype at = tag.size() - 1; // the closing ">"
        // For "<body/>" the new attribute goes before the "/", keeping the self-closing form.
        if (token.selfClosing && at > 0 && tag.at(at - 1) == QLatin1Char('/'))
            --at;
        change.found = true;
        change.edit.position = token.start;
        change.edit.length = token.length();
        // Example: "<body>" with bgcolor and red becomes <body bgcolor="red">.
        change.edit.text = tag.left(at) + QLatin1Char(' ') + name + QStringLiteral("=\"") +
                           EscapeAttributeValue(value) + QLatin1Char('"') + tag.mid(at);
        return change;
    }
    return change;
}

QList<TextEdit> FindFileLinkEdits(const QString &text, const UrlConverter &toRelative)
{
    static const QString scheme = QStringLiteral("file://");
    QList<TextEdit> edits;
    qsizetype from = 0;
    qsizetype p;
    while ((p = text.indexOf(scheme, from)) >= 0) {
        // The link's own value ends at its closing double quote. A line
        // break or a tag bracket first means it is not such a value; a link
        // opened by an apostrophe ends at the next one.
        const bool apostrophe = p > 0 && text.at(p - 1) == QLatin1Char('\'');
        qsizetype j = p + scheme.size();
        while (j < text.size()) {
            const QChar c = text.at(j);
            if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('<') ||
                c == QLatin1Char('>') || (apostrophe && c == QLatin1Char('\'')))
                break;
            ++j;
        }
        if (j >= text.size() || text.at(j) != QLatin1Char('"')) {
            from = p + scheme.size();
            continue;
        }
        const QString link = text.mid(p, j - p);
        const QString relative = toRelative(link);
        // A link that the converter leaves unchanged produces no edit.
        if (relative != link)
            edits.append({p, link.size(), relative});
        // Resumes at the closing quote, so the next search starts after this link.
        from = j;
    }
    return edits;
}

QString FixFileLinks(const QString &text, const UrlConverter &toRelative)
{
    return applyEdits(text, FindFileLinkEdits(text, toRelative));
}

qsizetype CaretToBodyPosition(const QString &text)
{
    // The search is case-sensitive, unlike the one in AddCreditFooter.
    const qsizetype p = text.indexOf(QLatin1String("</body>"));
    if (p < 0)
        return -1;
    auto isBreak = [&](qsizetype i) { return text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r'); };
    qsizetype lineStart = p;
    while (lineStart > 0 && !isBreak(lineStart - 1))
        --lineStart;
    // The close tag is on the first line, so the caret goes to the tag itself.
    if (lineStart == 0)
        return p; // no line above
    const qsizetype column = p - lineStart;
    // Step back over the line break (CR LF counts as one break).
    qsizetype prevEnd = lineStart - 1;
    // Example: in "a\r\nxyz\r\n  </body>" the close tag is at column 2 and the line above is
    // "xyz", so the result is index 5, between "y" and "z".
    if (text.at(prevEnd) == QLatin1Char('\n') && prevEnd > 0 && text.at(prevEnd - 1) == QLatin1Char('\r'))
        --prevEnd;
    qsizetype prevStart = prevEnd;
    while (prevStart > 0 && !isBreak(prevStart - 1))
        --prevStart;
    // When the line above is shorter than the column, the caret goes to that line's end.
    return prevStart + std::min(column, prevEnd - prevStart);
}

QString LinkStartTag(const QString &url)
{
    return QStringLiteral("<a href=\"") + EscapeAttributeValue(url) + QStringLiteral("\">");
}

QString LinkEndTag()
{
    return QStringLiteral("</a>");
}

QString SoundMarkup(const QString &url)
{
    // Escaped once and used in both tags.
    const QString src = EscapeAttributeValue(url);
    return QStringLiteral("<embed src=\"") + src + QStringLiteral("\" hidden=\"True\">") + kCrLf +
           QStringLiteral("<bgsound src=\"") + src + QStringLiteral("\">") + kCrLf;
}

QString ImageMarkup(const QString &url, int width, int height, const QString &alternativeText, int border,
                    bool visualView)
{
    QString tag = QStringLiteral("<img src=\"") + EscapeAttributeValue(url) + QLatin1Char('"');
    // Width and height are left out at 0, while alt and border are always written, with alt
    // possibly empty.
    if (width != 0)
        tag += QStringLiteral(" width=\"") + QString::number(width) + QLatin1Char('"');
    if (height != 0)
        tag += QStringLiteral(" height=\"") + QString::number(height) + QLatin1Char('"');
    tag += QStringLiteral(" alt=\"") + EscapeAttributeValue(alternativeText) + QLatin1Char('"');
    tag += QStringLiteral(" border=\"") + QString::number(border) + QLatin1Char('"');
    if (visualView)
        tag += QStringLiteral(" style=\"Z-INDEX: 100; POSITION: absolute;\"");
    tag += QLatin1Char('>');
    return tag;
}

bool IsXhtmlPage(const QString &text)
{
    HtmlTokenizer tokens(text);
    HtmlToken token;
    while (tokens.next(token)) {
        const QStringView piece = QStringView(text).mid(token.start, token.length());
        switch (token.type) {
        // Server code counts only when it is an XML declaration; any other server code is passed
        // over.
        case HtmlToken::ServerCode:
            if (piece.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive))
                return true;
            break;
        case HtmlToken::Doctype:
            // The first document type decides the result either way.
            return piece.contains(QLatin1String("xhtml"), Qt::CaseInsensitive);
        case HtmlToken::StartTag:
            // The first start tag also decides: only an html tag whose xmlns names XHTML gives
            // true.
            if (token.name == QLatin1String("html")) {
                const HtmlAttribute *ns = token.attribute(QStringLiteral("xmlns"));
                return ns && ns->value.contains(QLatin1String("xhtml"), Qt::CaseInsensitive);
            }
            return false; // markup before any html tag: not a page that declares itself
        default:
            break;
        }
    }
    return false;
}

QString XhtmlEmptyTag(const QString &tag)
{
    // Example: "<br>" becomes "<br />"; a text that does not end with ">" also comes back
    // unchanged.
    if (!tag.endsWith(QLatin1Char('>')) || tag.endsWith(QLatin1String("/>")))
        return tag;
    return tag.chopped(1) + QStringLiteral(" />");
}

QString NewPageSkeleton(const QString &pageHeader, bool startDesignMode)
{
    return pageHeader + QStringLiteral("<head>") + kCrLf + QStringLiteral("  <title></title>") + kCrLf +
           QStringLiteral("</head>") + kCrLf + QStringLiteral("<body>") + kCrLf +
           (startDesignMode ? QStringLiteral("<div></div>") + kCrLf : kCrLf) + QStringLiteral("</body>") + kCrLf +
           QStringLiteral("</html>") + kCrLf + kCrLf;
}

QString CreditFooter()
{
    return QStringLiteral("\n<div style=\"font:normal 11px arial,sans-serif;text-align:center; margin:1em auto;\">"
                          "::: Made with Tessaline :::</div>\n");
}

QString AddCreditFooter(const QString &text, bool *added)
{
    // Only the first "</body>" is used, found in any case.
    const qsizetype p = text.indexOf(QLatin1String("</body>"), 0, Qt::CaseInsensitive);
    if (added)
        *added = p >= 0;
    if (p < 0)
        return text;
    // The footer goes in front of the body's end tag, which keeps its own spelling.
    QString out = text;
    out.insert(p, CreditFooter());
    return out;
}

qsizetype BaseElementToken(const QList<HtmlToken> &tokens)
{
    // Any base start tag anywhere means the page has its own base, so no position is given.
    for (const HtmlToken &t : tokens)
        if (t.type == HtmlToken::StartTag && t.name == QLatin1String("base"))
            return -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const HtmlToken &t = tokens.at(i);
        // The html start tag and all tokens other than start tags, such as the doctype, are passed
        // over.
        if (t.type != HtmlToken::StartTag || t.name == QLatin1String("html"))
            continue;
        // Example: for the tokens doctype, html, head, title the result is 3, right after the head
        // tag.
        return t.name == QLatin1String("head") ? i + 1 : i;
    }
    return tokens.size();
}

} // namespace DocumentText
