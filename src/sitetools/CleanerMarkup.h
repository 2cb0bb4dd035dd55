#pragma once
// What the Code Cleaner does to a page around tidy, so that a cleaned page shows the same
// text and sends the same form values as before, and gains no duplicate id.
//
// Before tidy: tidy turns <xmp> into <pre> and so reads its literal text as markup. An xmp
// becomes a <pre> with its text escaped.
// After tidy: tidy drops the blanks that open a textarea's value where the textarea opens
// a block; such a textarea gets its own text back. tidy gives every <a name> an id of the
// same value, also where the page already has that id; such an id is taken out again.

#include <QString>

namespace CodeCleaner
{

// The text handed to tidy.
QString PrepareForTidy(const QString &text);

// The cleaned text with each textarea whose value tidy changed holding its text as in the
// original again. Nothing changes where the two do not hold the same textareas.
QString RestoreTextareaValues(const QString &original, const QString &cleaned);

// The cleaned text without the ids tidy added that the page already has; original is the
// text before cleaning.
QString DropAddedDuplicateIds(const QString &original, const QString &cleaned);

} // namespace CodeCleaner
