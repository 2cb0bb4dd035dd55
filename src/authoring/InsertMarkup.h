#pragma once
// The fixed markup of the Insert and Format menus, and where head items and style
// rules go in a page. Everything here works on strings; the command handlers apply
// the result through the document routines (wrap the selection, insert at the caret,
// put into the head), so each is tested without an editor.

#include "core/DocumentText.h"

#include <QString>

#include <optional>

// A start and an end text to put around the selection (the end may be empty: the
// start text then goes in before the selection).
struct TagMarkup {
    QString start;
    QString end;

    bool operator==(const TagMarkup &) const = default;
};

// An item for the page head, with the replace flag and marker the head routine takes.
struct HeadItemMarkup {
    QString item;
    bool replace = false;
    QString marker;

    bool operator==(const HeadItemMarkup &) const = default;
};

// Insert commands that wrap the selection in fixed tags: the head element, headings
// one to six, the form fields and the text area. None for every other code.
std::optional<TagMarkup> FixedInsertTags(int code);
// Insert commands that put a fixed item into the head: the title (code view), the
// description and keywords meta tags and the style block. None for every other code.
std::optional<HeadItemMarkup> FixedHeadItem(int code);

// The tags a Format command puts around the code view's selection. None for the
// colour and font dialog commands and for codes outside the group.
std::optional<TagMarkup> FormatTags(int code);
// Format commands whose tags are the same in the visual view (font size steps, strong,
// emphasis).
bool FormatTagsInVisualView(int code);

// The font tags around the selection for a chosen colour text.
TagMarkup FontColorTags(const QString &colorText);

// A new style sheet class ("." name " {" ... "}") or ID ("#" name " {" ... "}"); the
// name goes in as typed.
TagMarkup StyleSelectorTags(bool isClass, const QString &name);

// Where a head item goes. The head is found by its start tag or its end tag in any
// letter case, so a page never gets a second head: with both tags the item goes
// before the end tag; with only the end tag likewise; with only the start tag (the
// end tag left out) right after it; with neither, a new head after the html start
// tag, or the caret when there is no html element either.
DocumentText::HeadInsertion PlanHeadInsertion(const QString &text, qsizetype caret, const QString &item, bool codeView);

// Where a new style rule ("  " selector "{" declarations "}") goes:
//  - into the first style block, before the end of its CDATA section ("]]>", or
//    "/*]]>" in a comment) or its "-->", whichever comes first, else before its
//    "</style>";
//  - else into a new style block in the head (found as above) or in a new head after
//    the html start tag;
//  - else at the caret.
struct StyleRulePlan {
    bool atCaret = false; // nothing to put it in: insert caretText at the caret
    QString caretText;
    DocumentText::TextEdit edit; // otherwise: this one change of the text
    // In the changed text (0-based): where the new rule's line starts and ends (the caret
    // goes to its end).
    qsizetype ruleStart = 0;
    qsizetype ruleEnd = 0;
};
StyleRulePlan PlanStyleRule(const QString &text, const QString &selector, const QString &declarations);
