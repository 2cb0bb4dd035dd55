#include "core/DocumentText.h"

#include "core/HtmlTokenizer.h"
#include "core/StringUtils.h"

#include <QRegularExpression>

#include <algorithm>

namespace DocumentText
{

namespace
{

bool isTagBoundary(QChar c)
{
    return c == QLatin1Char('>') || c == QLatin1Char('/') || c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\f');
}

// Start and end of the first start tag "<name ...>" at or after `from`;
// start -1 when there is none.
std::pair<qsizetype, qsizetype> findStartTag(const QString &text, const QString &name, Qt::CaseSensitivity cs)
{
    const QString lead = QLatin1Char('<') + name;
    qsizetype p = 0;
    while ((p = text.indexOf(lead, p, cs)) >= 0) {
        const qsizetype after = p + lead.size();
        if (after < text.size() && isTagBoundary(text.at(after))) {
            if (text.at(after) == QLatin1Char('>'))
                return {p, after + 1};
            // Attributes may hold ">" inside quotes: let the tokenizer find the end.
            HtmlTokenizer tokenizer(text.mid(p));
            HtmlToken token;
            if (tokenizer.next(token) && token.type == HtmlToken::StartTag)
                return {p, p + token.end};
        }
        p = after;
    }
    return {-1, -1};
}

} // namespace

TagPair FindTagPair(const QString &text, const QString &openTag, const QString &closeTag, bool ignoreCase)
{
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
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
    const qsizetype closeStart = text.indexOf(closeTag, 0, cs);

    TagPair pair;
    if (openStart < 0 || closeStart < 0 || openTag.isEmpty() || closeTag.isEmpty())
        return pair;
    pair.found = true;
    pair.closePosition = closeStart + 1;
    pair.afterOpenPosition = openEnd + 1;
    return pair;
}

QString applyEdits(const QString &text, QList<TextEdit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.position < b.position; });
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (const TextEdit &e : edits) {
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
        plan.position = head.closePosition - 1;
        plan.inHead = true;
        const bool atLineStart = plan.position == 0 || text.at(plan.position - 1) == QLatin1Char('\n') ||
                                 text.at(plan.position - 1) == QLatin1Char('\r');
        plan.insertText = (codeView && atLineStart) ? QStringLiteral("  ") + item + kCrLf : item;
        return plan;
    }
    const TagPair html = FindTagPair(text, QStringLiteral("<html>"), QStringLiteral("</html>"), true);
    if (html.found) {
        plan.position = html.afterOpenPosition - 1;
        plan.inHead = true;
        plan.insertText =
            QStringLiteral("<head>") + kCrLf + QStringLiteral("  ") + item + kCrLf + QStringLiteral("</head>") + kCrLf;
        return plan;
    }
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
        if (token.type != HtmlToken::StartTag || token.name != QLatin1String("body"))
            continue;
        if (token.attribute(name))
            return change; // already there: left as the user wrote it
        const QString tag = text.mid(token.start, token.length());
        qsizetype at = tag.size() - 1; // the closing ">"
        if (token.selfClosing && at > 0 && tag.at(at - 1) == QLatin1Char('/'))
            --at;
        change.found = true;
        change.edit.position = token.start;
        change.edit.length = token.length();
        change.edit.text = tag.left(at) + QLatin1Char(' ') + name + QStringLiteral("=\"") + EscapeAttribute(value) +
                           QLatin1Char('"') + tag.mid(at);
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
        if (relative != link)
            edits.append({p, link.size(), relative});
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
    const qsizetype p = text.indexOf(QLatin1String("</body>"));
    if (p < 0)
        return -1;
    auto isBreak = [&](qsizetype i) { return text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r'); };
    qsizetype lineStart = p;
    while (lineStart > 0 && !isBreak(lineStart - 1))
        --lineStart;
    if (lineStart == 0)
        return p; // no line above
    const qsizetype column = p - lineStart;
    // Step back over the line break (CR LF counts as one break).
    qsizetype prevEnd = lineStart - 1;
    if (text.at(prevEnd) == QLatin1Char('\n') && prevEnd > 0 && text.at(prevEnd - 1) == QLatin1Char('\r'))
        --prevEnd;
    qsizetype prevStart = prevEnd;
    while (prevStart > 0 && !isBreak(prevStart - 1))
        --prevStart;
    return prevStart + std::min(column, prevEnd - prevStart);
}

QString EscapeAttribute(const QString &value)
{
    return value.toHtmlEscaped();
}

QString LinkStartTag(const QString &url)
{
    return QStringLiteral("<a href=\"") + EscapeAttribute(url) + QStringLiteral("\">");
}

QString LinkEndTag()
{
    return QStringLiteral("</a>");
}

QString SoundMarkup(const QString &url)
{
    const QString src = EscapeAttribute(url);
    return QStringLiteral("<embed src=\"") + src + QStringLiteral("\" hidden=\"True\">") + kCrLf +
           QStringLiteral("<bgsound src=\"") + src + QStringLiteral("\">") + kCrLf;
}

QString ImageMarkup(const QString &url, int width, int height, const QString &alternativeText, int border,
                    bool visualView)
{
    QString tag = QStringLiteral("<img src=\"") + EscapeAttribute(url) + QLatin1Char('"');
    if (width != 0)
        tag += QStringLiteral(" width=\"") + QString::number(width) + QLatin1Char('"');
    if (height != 0)
        tag += QStringLiteral(" height=\"") + QString::number(height) + QLatin1Char('"');
    tag += QStringLiteral(" alt=\"") + EscapeAttribute(alternativeText) + QLatin1Char('"');
    tag += QStringLiteral(" border=\"") + QString::number(border) + QLatin1Char('"');
    if (visualView)
        tag += QStringLiteral(" style=\"Z-INDEX: 100; POSITION: absolute;\"");
    tag += QLatin1Char('>');
    return tag;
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

} // namespace DocumentText
