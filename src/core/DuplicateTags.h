#pragma once
// Tags that must occur once in a page (body, head, title, html): a page with a second one
// breaks the visual editor, so switching to it is refused and the extra tag is shown.

#include <QString>
#include <QStringList>

namespace DuplicateTags
{

struct Hit {
    bool found = false;
    QString tag;          // the list entry that matched, lower case ("body", "/head")
    qsizetype start = 0;  // 0-based index of the second tag's "<"
    qsizetype length = 0; // up to and including its ">"
};

// Splits a "|"-separated list into lower-case entries; blanks around entries and empty
// entries are dropped. An entry "/name" stands for the end tag of name.
QStringList parseTagList(const QString &list);

// The first entry of the list, in list order, that occurs twice in the text as a whole tag:
// "head" does not match "<header>", and tags inside comments, scripts, styles and server
// code do not count. The hit covers the second occurrence exactly.
Hit FindBadDuplicateTag(const QString &text, const QString &tagList);

} // namespace DuplicateTags
