#pragma once
// The second set of text routines. CountOccurrences and TrimAtNul are the
// ones of StringUtils; LeftChars, MidChars and RightChars are LeftPart,
// MidPart and RightPart under the names some callers use.

#include "core/StringUtils.h"

// The text between the first start marker and the first end marker, both
// searched from the beginning of the text (in its lower-cased form when
// ignoreCase is set). An end marker whose first occurrence lies before the
// end of the start marker gives an empty result, even when another follows.
QString ExtractBetween(const QString &text, const QString &startMarker, const QString &endMarker,
                       bool ignoreCase);

// Like PosFrom, but for a start other than 1 the result is the position
// within the tail that begins at max(from, 1).
int PosInTail(const QString &text, const QString &sub, int from);

inline QString LeftChars(const QString &text, int n)
{
    return LeftPart(text, n);
}

inline QString MidChars(const QString &text, int from, int count)
{
    return MidPart(text, from, count);
}

inline QString RightChars(const QString &text, int n)
{
    return RightPart(text, n);
}
