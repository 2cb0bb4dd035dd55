#pragma once
// Where and how a Tags page entry goes into the source text. Positions are 0-based
// indexes into the editor's caller text (lines joined with CR LF).

#include <QString>

// An attribute (e.g. align="") inserted at the caret: after the tag's name inside the
// tag the caret is in or right after. The insertion goes in front of a closing ">" (or
// " />") that ends right before the caret, gets a leading blank unless a blank or a line
// break is before it (none at the text start), and the caret ends between the first
// pair of quotes, or after the text.
struct TagAttributeInsertion {
    qsizetype index = 0;
    QString text;
    qsizetype caret = 0;
};
TagAttributeInsertion PlanTagAttributeInsert(const QString &text, qsizetype caret, const QString &attribute);

// A tag node's text split around its end tag: "<b></b>" gives "<b>" and "</b>";
// without "</" all of it is the start.
struct TagNodeParts {
    QString start, end;
};
TagNodeParts SplitTagNode(const QString &nodeText);

// A PHP entry as it is inserted: "()" after a function, the name alone for a constant
// ("E_ALL (integer)" gives "E_ALL"); parentText is the entry's category.
QString PhpItemText(const QString &parentText, const QString &itemText);
// Where the caret goes within the inserted PHP text: right after its first "(", else
// after it.
qsizetype PhpCaretOffset(const QString &inserted);
