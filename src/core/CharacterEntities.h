#pragma once
// The special-characters table: one row a line, the character itself, a ";" and its
// HTML entity with the entity's own closing ";". Read as UTF-8.
// And the decoding of character references in HTML text.

#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>

struct SpecialCharRow {
    QString character;
    QString entity;
};

// The entity of a row: after the ";" that follows the row's first character, up to and
// including the next ";". Taking the separator after the first character lets ";"
// itself be listed. Empty when the row has no such entity.
QString EntityOfLine(const QString &line);

// The row's character (its first code point) and entity.
SpecialCharRow ParseSpecialCharRow(const QString &line);

// The rows of a table file, at most maxRows (negative: all); a missing file gives none.
QList<SpecialCharRow> ReadSpecialCharRows(const QString &path, int maxRows = -1);

// One named character reference: its name after the "&" (with its ";", or without for
// the legacy names browsers also read so) and the one or two code points it stands for.
struct NamedCharacterReference {
    const char *name;
    char32_t first;
    char32_t second; // 0 when there is none
};
// Every named reference of HTML, sorted by name (byte order).
extern const NamedCharacterReference kNamedCharacterReferences[];
extern const size_t kNamedCharacterReferenceCount;

// Where the text stands: an attribute value keeps a named reference written without its
// ";" when a letter, a digit or "=" follows it ("?a=1&copy=2" is a URL, not "?a=1(c)=2").
enum class ReferencePlace { Text, AttributeValue };
// HTML text or an attribute value with its character references decoded as browsers
// decode them: every named reference, decimal and hexadecimal ones (with or without the
// closing ";"); what is no reference stays as written.
QString DecodeCharacterReferences(QStringView text, ReferencePlace place = ReferencePlace::Text);
