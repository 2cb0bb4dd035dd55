#pragma once
// Small text routines shared across the program. Positions are 1-based
// character positions; callers depend on the exact results at the edges
// (empty results, zero for "not found"), so each routine states them.

#include <QString>
#include <QStringList>

// The line break the program writes into pages and the files it makes.
inline const QString kCrLf = QStringLiteral("\r\n");

// Blanks on both sides up to width; an odd extra blank goes to the right.
// A text already wider than width comes back unchanged.
QString CenterPad(const QString &text, int width);

// Non-overlapping occurrences of pattern, left to right, case-sensitive;
// 0 for an empty pattern.
int CountOccurrences(const QString &text, const QString &pattern);

// The first n characters: empty for n = 0, the whole text for n < 0 or
// n >= length. The result is cut at its first NUL character.
QString LeftPart(const QString &text, int n);

// First index in items[0..high] equal to text ignoring ASCII case, or -1.
// A high beyond the list is clamped to its last entry.
int IndexOfText(const QStringList &items, int high, const QString &text);

// Position of the marker's lower-case form, else of its upper-case form,
// else 0. A marker written in mixed case in the text is not found.
int PosLowerOrUpper(const QString &text, const QString &marker);

// The characters after the first start marker up to the first end marker
// that follows it; empty when either is missing.
QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker);

// The last n characters; empty for n <= 0 or n > length.
QString RightPart(const QString &text, int n);

// count characters from position from; empty when from is past the end,
// from <= 0, count < 0 or the range runs past the end.
QString MidPart(const QString &text, int from, int count);

// Position of sub searching from position from. With from = 1 (or below)
// the ordinary position; with from >= 2 one more than the occurrence's
// position in the whole text (callers' arithmetic is written against this).
// 0 when absent, when from is past the end or when sub is empty.
int PosFrom(const QString &text, const QString &sub, int from);

// Cuts the string at its first NUL character.
void TrimAtNul(QString &text);

// The text with markup removed: a "<" before a letter, "/", "!" or "?" that
// has a ">" after it starts a tag running to that ">". A stray ">", any other
// "<" and an unclosed tag with what follows it are kept as text.
QString StripTags(const QString &text);

// The text before the marker found by PosFrom; the whole text when the
// marker is absent.
QString TextBefore(const QString &text, const QString &marker, int from);

// The text after the first character of the marker found by PosFrom; the
// whole text when the marker is absent.
QString TextAfter(const QString &text, const QString &marker, int from);

// Capital after every delimiter (and after "_" or at the start), lower case
// elsewhere; only ASCII letters change. Empty delimiters mean the double
// quote, the blank and ; : . ! ?
QString ProperCase(const QString &text, const QString &delimiters = QString());

// The lines of a text: CR LF, LF and a lone CR each end a line; a final line
// break starts no new line; an empty text has no lines. No line holds CR or LF.
QStringList TextLines(const QString &text);

// The text with every trailing repetition of suffix removed.
QString StripTrailing(const QString &text, const QString &suffix);

// ASCII-only case mapping: the rest of the text is left as it is, so
// positions in the result match positions in the original.
QString AsciiLower(const QString &text);
QString AsciiUpper(const QString &text);
