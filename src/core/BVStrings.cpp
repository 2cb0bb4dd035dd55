/*
 * Finds a substring's position relative to a starting point, and slices the text between two
 * markers.
 */
#include "core/BVStrings.h"

#include <algorithm>

int PosInTail(const QString &text, const QString &sub, int from)
{
    if (sub.isEmpty())
        return 0;
    const int start = std::max(from, 1);
    if (start > text.size())
        return 0;
    const qsizetype r = text.indexOf(sub, start - 1);
    if (r < 0)
        return 0;
    // For "abcabc", "c" and from 3, the match at index 2 becomes position 1 of the tail.
    return int(r - (start - 1)) + 1;
}

QString ExtractBetween(const QString &text, const QString &startMarker, const QString &endMarker,
                       bool ignoreCase)
{
    const QString haystack = ignoreCase ? AsciiLower(text) : text;
    const QString startText = ignoreCase ? AsciiLower(startMarker) : startMarker;
    const QString endText = ignoreCase ? AsciiLower(endMarker) : endMarker;
    int b = PosInTail(haystack, startText, 0);
    if (b == 0)
        return QString();
    const int e = PosInTail(haystack, endText, 0);
    if (e == 0)
        return QString();
    // b now points just past the start marker; slicing the original text keeps its case. For
    // "a[xy]b": b = 3, e = 5, giving "xy".
    b += int(startText.size());
    if (e < b)
        return QString();
    return MidChars(text, b, e - b);
}
