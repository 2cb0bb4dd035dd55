#pragma once
// Checks on generated list markup: only <li> stands directly in a <ul>, and every list
// and item is closed, in order.

#include "core/HtmlTokenizer.h"

#include <QString>
#include <QStringList>

// Empty when the structure is sound; else what is wrong.
inline QString listProblems(const QString &html)
{
    QStringList open;
    for (const HtmlToken &t : HtmlTokenizer::tokenize(html)) {
        const bool inList = !open.isEmpty() && open.last() == QLatin1String("ul");
        if (t.type == HtmlToken::Text) {
            if (inList && !html.mid(t.start, t.length()).trimmed().isEmpty())
                return QStringLiteral("text directly in a list: ") + html.mid(t.start, t.length()).trimmed();
        } else if (t.type == HtmlToken::StartTag) {
            if (inList && t.name != QLatin1String("li"))
                return QStringLiteral("<%1> directly in a list").arg(t.name);
            if (t.name == QLatin1String("ul") || t.name == QLatin1String("li"))
                open.append(t.name);
        } else if (t.type == HtmlToken::EndTag && (t.name == QLatin1String("ul") || t.name == QLatin1String("li"))) {
            if (open.isEmpty() || open.takeLast() != t.name)
                return QStringLiteral("</%1> out of order").arg(t.name);
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("left open: ") + open.join(QLatin1Char(','));
}
