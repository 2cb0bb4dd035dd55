/*
 * Builds the link, anchor and e-mail start tags, and the text around them, from plain values, with
 * no widgets involved. The target table maps the target box's captions to target names;
 * TargetAttribute looks a caption up there, and LinkStartTag uses it. Attributes come from
 * AttributeText and EscapeAttributeValue. The trimming helpers share trimmedBounds, so LinkTextIn
 * and SplitLinkSelection cut a selection at the same places, and LinkReplacement puts the trimmed
 * ends back outside the anchor.
 */
#include "authoring/LinkMarkup.h"

#include "core/MarkupEscape.h"
#include "core/StringUtils.h"

#include <QUrl>

#include <algorithm>

namespace
{

// The five entries of the target box and the attribute each stands for.
struct TargetEntry {
    const char *item;
    const char *target;
};
// A null target means no attribute at all. LinkTargetItems keeps this order, so the box's first
// item is the one meaning no target.
constexpr TargetEntry kTargets[] = {
    {"Page Default (none)", nullptr},
    {"Same Frame (target=\"_self\")", "_self"},
    {"Whole Page (target=\"_top\")", "_top"},
    {"New Browser Window (target=\"_blank\")", "_blank"},
    {"Parent Frame (target=\"_parent\")", "_parent"},
};

QString targetAttributeOf(const QString &name)
{
    return AttributeText(QStringLiteral("target"), name);
}

bool isTrimmed(QChar c)
{
    // Every code unit up to 0x20 counts: space, tab, line breaks and the other control characters.
    return c.unicode() <= 0x20;
}

} // namespace

QString AnchorEndTag()
{
    return QStringLiteral("</a>");
}

QStringList LinkTargetItems()
{
    QStringList items;
    for (const TargetEntry &entry : kTargets)
        items.append(QString::fromLatin1(entry.item));
    return items;
}

QString LinkTitleHint()
{
    return QStringLiteral("(Description of link for tooltip pop-up - Optional)");
}

QString TargetAttribute(const QString &targetText)
{
    // The whole trimmed caption must match. "Whole Page (target=\"_top\")" gives target _top,
    // while any other text, such as "mainFrame", is used as the frame name itself.
    const QString text = targetText.trimmed();
    if (text.isEmpty())
        return QString();
    for (const TargetEntry &entry : kTargets) {
        if (text == QLatin1String(entry.item))
            return entry.target ? targetAttributeOf(QString::fromLatin1(entry.target)) : QString();
    }
    return targetAttributeOf(text);
}

QString LinkStartTag(const LinkValues &values)
{
    QString tag = QStringLiteral("<a") + AttributeText(QStringLiteral("href"), values.url);
    tag += TargetAttribute(values.target);
    if (!values.title.isEmpty() && values.title != LinkTitleHint())
        tag += AttributeText(QStringLiteral("title"), values.title);
    if (values.showMessage)
        tag += QStringLiteral(" onMouseOver=\"window.status='") + EscapeAttributeValue(values.message) +
               QStringLiteral("'; return true\" onMouseOut=\"window.status=' '\"");
    return tag + QLatin1Char('>');
}

QString AnchorStartTag(const QString &name)
{
    return QStringLiteral("<a") + AttributeText(QStringLiteral("name"), name) + QLatin1Char('>');
}

QString EmailStartTag(const EmailValues &values)
{
    // The address is attribute-escaped and the subject percent-encoded, and both go inside the one
    // quoted href.
    QString tag = QStringLiteral("<a href=\"mailto:") + EscapeAttributeValue(values.address);
    if (!values.subject.isEmpty())
        tag += QStringLiteral("?subject=") + MailtoSubject(values.subject);
    tag += QLatin1Char('"');
    if (values.showMessage)
        tag += QStringLiteral(" onMouseOver=\"window.status='") + EscapeAttributeValue(values.message) +
               QStringLiteral("'; return true;\" onMouseOut=\"window.status=' '; return true;\"");
    return tag + QLatin1Char('>');
}

QString MailtoSubject(const QString &subject)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

namespace
{

// The bounds of the selection without its blank and control-character ends.
std::pair<qsizetype, qsizetype> trimmedBounds(const QString &selection)
{
    qsizetype first = 0;
    qsizetype last = selection.size();
    // For example, "  Speling \n" (11 units) gives first 2 and last 9, so the text is "Speling",
    // the leading part "  " and the trailing part " \n". An all-blank selection gives empty text,
    // and all of it becomes the leading part.
    while (first < last && isTrimmed(selection.at(first)))
        ++first;
    while (last > first && isTrimmed(selection.at(last - 1)))
        --last;
    return {first, last};
}

} // namespace

QString LinkTextIn(const QString &selection)
{
    const auto [first, last] = trimmedBounds(selection);
    return selection.mid(first, last - first);
}

LinkSelectionEnds SplitLinkSelection(const QString &selection)
{
    const auto [first, last] = trimmedBounds(selection);
    return {selection.left(first), selection.mid(last)};
}

QString LinkReplacement(const QString &selection, const QString &startTag, const QString &linkText,
                        const QString &endTag)
{
    const LinkSelectionEnds ends = SplitLinkSelection(selection);
    return ends.leading + startTag + linkText + endTag + ends.trailing;
}

QString LinkTextOut(const QString &boxText)
{
    return StripTrailing(boxText, QStringLiteral("\r\n"));
}

FilteredMessage FilterStatusMessage(const QString &text, int cursor)
{
    FilteredMessage result;
    result.text = text;
    result.text.remove(QLatin1Char('\''));
    result.text.remove(QLatin1Char('"'));
    // The cursor moves back by the total number of quotes removed, even those after it. For
    // example, "a''" with the cursor at 1 gives 1-2 = -1, which is clamped to 0.
    const int removed = int(text.size() - result.text.size());
    result.cursor = std::clamp(cursor - removed, 0, int(result.text.size()));
    return result;
}
