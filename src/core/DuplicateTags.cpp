/*
 * Finds the first listed tag that appears twice in a page. parseTagList turns the "|"-separated
 * list into lowercase entries, where an entry starting with "/" stands for an end tag.
 * FindBadDuplicateTag then counts those entries over one tokenizer pass.
 */
#include "core/DuplicateTags.h"

#include "core/HtmlTokenizer.h"

#include <QHash>

namespace DuplicateTags
{

QStringList parseTagList(const QString &list)
{
    QStringList entries;
    const QStringList parts = list.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        const QString entry = part.trimmed().toLower();
        // Example: "p | /P||/" gives "p" and "/p"; empty parts and a lone "/" are dropped.
        if (!entry.isEmpty() && entry != QLatin1String("/"))
            entries.append(entry);
    }
    return entries;
}

Hit FindBadDuplicateTag(const QString &text, const QString &tagList)
{
    const QStringList entries = parseTagList(tagList);
    if (entries.isEmpty() || text.isEmpty())
        return {};

    // One pass over the tags: the second occurrence of every listed entry.
    struct Seen {
        int count = 0;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    QHash<QString, Seen> seen;
    for (const QString &entry : entries)
        seen.insert(entry, Seen());

    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        QString key;
        if (token.type == HtmlToken::StartTag)
            key = token.name;
        else if (token.type == HtmlToken::EndTag)
            key = QLatin1Char('/') + token.name;
        else
            continue;
        auto it = seen.find(key);
        // Tags not in the list are skipped, and counting stops at two, so the second occurrence's
        // place is recorded only once.
        if (it == seen.end() || it->count >= 2)
            continue;
        if (++it->count == 2) {
            it->start = token.start;
            it->length = token.length();
        }
    }

    // The entry reported is the first in list order, not the one whose repeat comes earliest in
    // the text.
    for (const QString &entry : entries) {
        const Seen s = seen.value(entry);
        if (s.count >= 2)
            return {true, entry, s.start, s.length};
    }
    return {};
}

} // namespace DuplicateTags
