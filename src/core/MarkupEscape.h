#pragma once
// Escaping a value the user typed for the place it lands in a page. An "&" that already
// starts a character reference ("&copy;", "&#169;", "&#xA9;") is kept, so an entity the
// user typed on purpose stays as typed; every other "&" becomes "&amp;".

#include <QString>

// For a double-quoted attribute value: "&", "\"", "<" and ">" escaped.
QString EscapeAttributeValue(const QString &value);

// For element content: "&", "<" and ">" escaped.
QString EscapeTextValue(const QString &text);

// " name=\"value\"" with the value escaped.
QString AttributeText(const QString &name, const QString &value);

// The length of the character reference that starts at text[at] ("&...;"), or 0 when
// the "&" there starts none.
qsizetype CharacterReferenceLength(const QString &text, qsizetype at);
