/*
 * Plain string functions that place a Tags page entry: the insertion index, the text inserted and
 * the caret afterwards; none keeps state.
 */
#include "core/TagInsertion.h"

namespace
{

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

TagAttributeInsertion PlanTagAttributeInsert(const QString &text, qsizetype caret, const QString &attribute)
{
    TagAttributeInsertion plan;
    // A caret outside the text is clamped to its ends.
    qsizetype at = qBound<qsizetype>(0, caret, text.size());
    // For <img src="" /> with the caret after ">", at steps back over ">", "/" and the blank to
    // 11, just after the closing quote; alt="" then gains a leading blank and the caret lands at
    // 11 + 6 = 17, between its quotes.
    if (at > 0 && text.at(at - 1) == QLatin1Char('>')) {
        --at;
        // An empty-element tag keeps its " />" at the end: <img src="" />.
        if (at > 0 && text.at(at - 1) == QLatin1Char('/')) {
            --at;
            while (at > 0 && text.at(at - 1) == QLatin1Char(' '))
                --at;
        }
    }
    plan.index = at;
    plan.text = attribute;
    if (at > 0 && !isBlank(text.at(at - 1)))
        plan.text.prepend(QLatin1Char(' '));
    const qsizetype quotes = plan.text.indexOf(QLatin1String("\"\""));
    plan.caret = at + (quotes >= 0 ? quotes + 1 : plan.text.size());
    return plan;
}

TagNodeParts SplitTagNode(const QString &nodeText)
{
    const qsizetype end = nodeText.indexOf(QLatin1String("</"));
    if (end < 0)
        return {nodeText, QString()};
    return {nodeText.left(end), nodeText.mid(end)};
}

QString PhpItemText(const QString &parentText, const QString &itemText)
{
    if (parentText == QLatin1String("Functions"))
        return itemText + QStringLiteral("()");
    if (parentText == QLatin1String("Predefined Constants")) {
        const qsizetype cut = itemText.indexOf(QLatin1String(" ("));
        return cut < 0 ? itemText : itemText.left(cut);
    }
    return itemText;
}

qsizetype PhpCaretOffset(const QString &inserted)
{
    const qsizetype open = inserted.indexOf(QLatin1Char('('));
    // For "strlen()" this is 7, between the parentheses; "E_ALL" gives its length, 5.
    return open < 0 ? inserted.size() : open + 1;
}
