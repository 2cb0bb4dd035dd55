/*
 * Maps fixed command codes to the tag pairs and head items inserted into a page, and plans where
 * head items and style rules go in the document text. Each lookup returns nullopt for a code it
 * does not know. The planners never edit the text: they return a position and the text to insert,
 * and for style rules the span the new rule will occupy, for the caller to apply. Head and html
 * tags are found with case-insensitive patterns that allow attributes after the tag name.
 */
#include "authoring/InsertMarkup.h"

#include "core/StringUtils.h"

#include <QRegularExpression>

namespace
{

// Shared by the style head item and a newly made style block, so both open with the same tag.
const QString kStyleOpen = QStringLiteral("<style type=\"text/css\">");

struct Span {
    qsizetype start = -1;
    // start stays -1 when nothing matched, which is what found() tests.
    qsizetype end = -1; // one past the tag
    bool found() const { return start >= 0; }
};

Span findTag(const QString &text, const QRegularExpression &re)
{
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return {m.capturedStart(), m.capturedEnd()};
}

Span headStartTag(const QString &text)
{
    // After "<head" comes either ">" at once or a space or slash and then anything up to ">", so
    // "<header>" is not taken for the head tag.
    static const QRegularExpression re(QStringLiteral("<head(?:[\\s/][^>]*)?>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return findTag(text, re);
}

Span headEndTag(const QString &text)
{
    // Allows white space before the bracket, as in "</head >".
    static const QRegularExpression re(QStringLiteral("</head\\s*>"), QRegularExpression::CaseInsensitiveOption);
    return findTag(text, re);
}

Span htmlStartTag(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("<html(?:[\\s/][^>]*)?>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return findTag(text, re);
}

bool atLineStart(const QString &text, qsizetype position)
{
    // Either break character counts, so CRLF, LF and CR line endings all give the same answer.
    return position == 0 || text.at(position - 1) == QLatin1Char('\n') || text.at(position - 1) == QLatin1Char('\r');
}

TagMarkup tags(const char *start, const char *end = "")
{
    return {QString::fromLatin1(start), QString::fromLatin1(end)};
}

} // namespace

std::optional<TagMarkup> FixedInsertTags(int code)
{
    // Six consecutive codes give heading levels 1 to 6: 20412 minus 20411 is 1, 20417 gives 6.
    if (code >= 20412 && code <= 20417) {
        const QString level = QString::number(code - 20411);
        return TagMarkup{QStringLiteral("<h") + level + QLatin1Char('>'),
                         QStringLiteral("</h") + level + QLatin1Char('>')};
    }
    switch (code) {
    case 20407:
        return tags("<head>", "</head>");
    case 20424:
        return tags("<input type=\"checkbox\" name=\"\" value=\"\">");
    case 20425:
        return tags("<input type=\"radio\" name=\"\" value=\"\">");
    case 20426:
        return tags("<input type=\"image\" name=\"\" value=\"\">");
    case 20427:
        return tags("<input type=\"text\" name=\"\" value=\"\">");
    case 20428:
        return tags("<input type=\"password\" name=\"\" value=\"\">");
    case 20429:
        return tags("<input type=\"hidden\" name=\"\" value=\"\">");
    case 20430:
        return tags("<input type=\"file\" name=\"\" value=\"\">");
    case 20431:
        return tags("<textarea name=\"\" rows=\"\" cols=\"\">", "</textarea>");
    case 20432:
        return tags("<input type=\"button\" value=\"\">");
    case 20433:
        return tags("<input type=\"submit\">");
    case 20434:
        return tags("<input type=\"reset\">");
    default:
        return std::nullopt;
    }
}

std::optional<HeadItemMarkup> FixedHeadItem(int code)
{
    switch (code) {
    case 20408:
        return HeadItemMarkup{QStringLiteral("<title></title>"), true, QStringLiteral("<title>")};
    case 20418:
        return HeadItemMarkup{QStringLiteral("<meta name=\"description\" content=\"\">"), true,
                              QStringLiteral("meta name=\"description\"")};
    case 20419:
        return HeadItemMarkup{QStringLiteral("<meta name=\"keywords\" content=\"\">"), true,
                              QStringLiteral("meta name=\"keywords\"")};
    case 20449:
        return HeadItemMarkup{kStyleOpen + kCrLf + QStringLiteral("<!--") + kCrLf + kCrLf + QStringLiteral("-->") +
                                  kCrLf + QStringLiteral("</style>"),
                              false, QString()};
    default:
        return std::nullopt;
    }
}

std::optional<TagMarkup> FormatTags(int code)
{
    // Seven consecutive codes give font sizes 1 to 7: 20512 gives size 1, 20518 gives 7.
    if (code >= 20512 && code <= 20518)
        return TagMarkup{QStringLiteral("<font size=\"") + QString::number(code - 20511) + QStringLiteral("\">"),
                         QStringLiteral("</font>")};
    switch (code) {
    case 20501:
        return tags("<b>", "</b>");
    case 20502:
        return tags("<i>", "</i>");
    case 20503:
        return tags("<u>", "</u>");
    case 20504:
        return tags("<strike>", "</strike>");
    case 20505:
        return tags("<div align=\"center\">", "</div>");
    case 20506:
        return tags("<div align=\"left\">", "</div>");
    case 20507:
        return tags("<div align=\"right\">", "</div>");
    case 20508:
        return tags("<p>", "</p>");
    case 20509:
        return tags("<br />");
    case 20520:
        return tags("<font size=\"+1\">", "</font>");
    case 20521:
        return tags("<font size=\"-1\">", "</font>");
    case 20523:
        return tags("<sub>", "</sub>");
    case 20524:
        return tags("<sup>", "</sup>");
    case 20525:
        return tags("<strong>", "</strong>");
    case 20526:
        return tags("<em>", "</em>");
    case 20527:
        return tags("<pre>", "</pre>");
    case 20528:
        return tags("<div align=\"justify\">", "</div>");
    default:
        return std::nullopt;
    }
}

bool FormatTagsInVisualView(int code)
{
    // Preformatted is a block: the visual editor turns the block into one (inserted markup
    // would be merged back into the surrounding paragraph).
    return code == 20520 || code == 20521 || code == 20525 || code == 20526;
}

TagMarkup FontColorTags(const QString &colorText)
{
    return {QStringLiteral("<font color=\"") + colorText + QStringLiteral("\">"), QStringLiteral("</font>")};
}

TagMarkup StyleSelectorTags(bool isClass, const QString &name)
{
    // "." makes a class selector and "#" an id selector; the end text is the lone closing brace,
    // so the declarations go between the two.
    return {(isClass ? QStringLiteral(".") : QStringLiteral("#")) + name + QStringLiteral(" {"), QStringLiteral("}")};
}

DocumentText::HeadInsertion PlanHeadInsertion(const QString &text, qsizetype caret, const QString &item, bool codeView)
{
    const Span open = headStartTag(text);
    const Span close = headEndTag(text);
    // Both tags present or both missing are left to the general planner; only a lone opening or
    // closing head tag is handled here.
    if (open.found() == close.found())
        return DocumentText::PlanInsertInHead(text, caret, item, codeView);

    DocumentText::HeadInsertion plan;
    plan.inHead = true;
    if (close.found()) {
        // Before a lone closing tag; in code view, when the tag starts a line, the item gets a
        // two-space indent and a CRLF so the tag stays on its own line.
        plan.position = close.start;
        plan.insertText = (codeView && atLineStart(text, plan.position)) ? QStringLiteral("  ") + item + kCrLf : item;
    } else {
        // After a lone opening tag; in code view the item starts on a new, indented line.
        plan.position = open.end;
        plan.insertText = codeView ? kCrLf + QStringLiteral("  ") + item : item;
    }
    return plan;
}

StyleRulePlan PlanStyleRule(const QString &text, const QString &selector, const QString &declarations)
{
    StyleRulePlan plan;
    // A rule reads "  selector{declarations}" with no space before the brace unless the selector
    // carries one.
    const QString rule = QStringLiteral("  ") + selector + QLatin1Char('{') + declarations + QLatin1Char('}');
    const QString ruleLine = rule + kCrLf;
    const QString arrow = QStringLiteral("-->");

    // Only the first closing style tag in the page is considered.
    const qsizetype styleClose = text.indexOf(QStringLiteral("</style>"), 0, Qt::CaseInsensitive);
    if (styleClose >= 0) {
        // The "-->" that closes this block's comment, never one further down the page.
        const qsizetype styleOpen = text.lastIndexOf(QStringLiteral("<style"), styleClose, Qt::CaseInsensitive);
        const qsizetype arrowAt = styleOpen >= 0 ? text.indexOf(arrow, styleOpen) : -1;
        // An XHTML page wraps its rules in a CDATA section ("/*<![CDATA[*/ ... /*]]>*/"): the
        // rule goes before the section's end, with the comment that hides that end.
        qsizetype cdataEnd = styleOpen >= 0 ? text.indexOf(QStringLiteral("]]>"), styleOpen) : -1;
        // The CDATA end is used only when it lies wholly inside the block and comes before the
        // comment's closing arrow.
        if (cdataEnd >= 0 && cdataEnd + 3 <= styleClose && (arrowAt < 0 || cdataEnd < arrowAt)) {
            if (cdataEnd >= 2 && text.mid(cdataEnd - 2, 2) == QLatin1String("/*"))
                cdataEnd -= 2;
            plan.edit = {cdataEnd, 0, ruleLine};
            plan.ruleStart = cdataEnd;
        } else if (arrowAt >= 0 && arrowAt + arrow.size() <= styleClose) {
            plan.edit = {arrowAt, 0, ruleLine};
            plan.ruleStart = arrowAt;
        } else {
            plan.edit = {styleClose, 0, ruleLine};
            plan.ruleStart = styleClose;
        }
        // The span covers the rule with its trailing CRLF, as inserted.
        plan.ruleEnd = plan.ruleStart + ruleLine.size();
        return plan;
    }

    // A new block: the style tag, a comment opener, the rule line, the comment closer, the closing
    // style tag.
    const QString blockHead = kStyleOpen + kCrLf + QStringLiteral("<!--") + kCrLf;
    const QString blockTail = arrow + kCrLf + QStringLiteral("</style>");
    const Span headClose = headEndTag(text);
    const Span headOpen = headStartTag(text);
    if (headClose.found()) {
        // Placed before the closing head tag; the trailing CRLF keeps that tag on its own line.
        plan.edit = {headClose.start, 0, blockHead + ruleLine + blockTail + kCrLf};
        plan.ruleStart = headClose.start + blockHead.size();
    } else if (headOpen.found()) {
        // After the opening head tag, so the leading CRLF starts the block on a new line.
        plan.edit = {headOpen.end, 0, kCrLf + blockHead + ruleLine + blockTail};
        plan.ruleStart = headOpen.end + kCrLf.size() + blockHead.size();
    } else if (const Span html = htmlStartTag(text); html.found()) {
        // With only an html tag, a whole head element holding the new block is written straight
        // after it.
        const QString lead = kCrLf + QStringLiteral("<head>") + kCrLf + blockHead;
        plan.edit = {html.end, 0, lead + ruleLine + blockTail + kCrLf + QStringLiteral("</head>") + kCrLf};
        plan.ruleStart = html.end + lead.size();
    } else {
        // With no style, head or html tag, the caller inserts the bare rule at the caret, without
        // a block or line ending; ruleStart and ruleEnd are not set.
        plan.atCaret = true;
        plan.caretText = rule;
        return plan;
    }
    plan.ruleEnd = plan.ruleStart + ruleLine.size();
    return plan;
}
