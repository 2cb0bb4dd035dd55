/*
 * Text helpers over QString that mostly work in 1-based positions, with 0 meaning not found.
 * TextBetween, TextBefore and TextAfter search with PosFrom and cut with MidPart, LeftPart or
 * RightPart, which turn those positions back into QString's 0-based indexes. Case changes touch
 * only ASCII letters, so each result keeps the original's length.
 */
#include "core/StringUtils.h"

#include <algorithm>

QString AsciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Adding 32 turns 'Q' (81) into 'q' (113); every unit outside A to Z is copied unchanged.
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t(u + ('a' - 'A')));
    }
    return result;
}

QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(char16_t(u - ('a' - 'A')));
    }
    return result;
}

QString CenterPad(const QString &text, int width)
{
    const int d = width - int(text.size());
    if (d < 0)
        return text;
    // For "ab" in width 7: d = 5, left = 2, right = 3; d = 0 adds nothing.
    const int left = d / 2;
    const int right = d - left;
    return QString(left, QLatin1Char(' ')) + text + QString(right, QLatin1Char(' '));
}

int CountOccurrences(const QString &text, const QString &pattern)
{
    // indexOf finds an empty pattern at every index, and the step below would add nothing, so the
    // loop would never end.
    if (pattern.isEmpty())
        return 0;
    int count = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(pattern, at)) >= 0) {
        ++count;
        // Skipping the whole match keeps counts non-overlapping: "aaaa" with "aa" gives 2.
        at += pattern.size();
    }
    return count;
}

QString LeftPart(const QString &text, int n)
{
    QString result;
    if (n == 0)
        return result;
    if (n < 0 || n >= text.size())
        result = text;
    else
        result = text.left(n);
    TrimAtNul(result);
    return result;
}

int IndexOfText(const QStringList &items, int high, const QString &text)
{
    const QString wanted = AsciiUpper(text);
    // An empty list or a negative high gives last < 0, so nothing is compared and -1 comes back.
    const int last = std::min(high, int(items.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (AsciiUpper(items.at(i)) == wanted)
            return i;
    }
    return -1;
}

int PosLowerOrUpper(const QString &text, const QString &marker)
{
    const int p = PosFrom(text, AsciiLower(marker), 0);
    // A lower-case match anywhere wins over an earlier upper-case one.
    if (p != 0)
        return p;
    return PosFrom(text, AsciiUpper(marker), 0);
}

QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    int a = PosFrom(text, startMarker, 0);
    if (a == 0)
        return QString();
    // For "x<b>y</b>" with "<b>" and "</b>": a = 2 + 3 = 5, the 'y'; b = 7, one past the end
    // marker's 6; MidPart(text, 5, 1) gives "y".
    a += int(startMarker.size());
    // a >= 2 here, so b is one past the end marker's position.
    const int b = PosFrom(text, endMarker, a);
    if (b == 0 || b < a)
        return QString();
    return MidPart(text, a, b - a - 1);
}

QString RightPart(const QString &text, int n)
{
    // Unlike LeftPart, an n past the length gives an empty string rather than the whole text.
    if (n <= 0 || n > text.size())
        return QString();
    return text.right(n);
}

QString MidPart(const QString &text, int from, int count)
{
    const int length = int(text.size());
    if (from > length || from <= 0 || count < 0)
        return QString();
    // The sum is taken in 64 bits so a huge count cannot wrap; "hello" from 4 with count 3 gives
    // empty.
    if (qint64(from) + count - 1 > length)
        return QString();
    return text.mid(from - 1, count);
}

int PosFrom(const QString &text, const QString &sub, int from)
{
    if (sub.isEmpty())
        return 0;
    if (from <= 1) {
        // A start at or before the first character searches the whole text
        // and gives the ordinary position.
        return int(text.indexOf(sub)) + 1;
    }
    if (from > text.size())
        return 0;
    // For "abcabc", "c", from 4: the search starts at index 3 and finds r = 5, giving (5 - 3 + 1)
    // + 4 = 7.
    const qsizetype r = text.indexOf(sub, from - 1);
    if (r < 0)
        return 0;
    // r is 0-based in the whole text; the position within the tail plus the
    // start is one more than the 1-based position in the whole text.
    return int(r - (from - 1) + 1) + from;
}

void TrimAtNul(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
}

namespace {

// As in HTML, "<" opens a tag only before a letter, "/", "!" or "?"; any
// other "<" is ordinary text.
bool opensTag(const QString &text, qsizetype at)
{
    if (at + 1 >= text.size())
        return false;
    const char16_t next = text.at(at + 1).unicode();
    return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/'
           || next == '!' || next == '?';
}

} // namespace

QString StripTags(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    // at marks the first character not yet copied and search where the next "<" is looked for. A
    // "<" that opens no tag moves only search, so it is copied later with its run: "a<1>b<i>c</i>"
    // gives "a<1>bc".
    qsizetype search = 0;
    while (search < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), search);
        if (open < 0)
            break;
        if (!opensTag(text, open)) {
            search = open + 1;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break; // unclosed tag: it and what follows stay as text
        result += QStringView(text).mid(at, open - at);
        at = search = close + 1;
    }
    result += QStringView(text).mid(at);
    return result;
}

QString TextBefore(const QString &text, const QString &marker, int from)
{
    const int p = PosFrom(text, marker, from);
    if (p == 0)
        return text;
    if (p == 1)
        return QString();
    return LeftPart(text, p - 1);
}

QString TextAfter(const QString &text, const QString &marker, int from)
{
    const int p = PosFrom(text, marker, from);
    if (p == 0)
        return text;
    // "ab::cd" with "::" gives p = 3 and RightPart(3), ":cd"; a marker at the last character gives
    // RightPart(0), empty.
    return RightPart(text, int(text.size()) - p);
}

QString ProperCase(const QString &text, const QString &delimiters)
{
    const QString delims = delimiters.isEmpty() ? QStringLiteral("\" ;:.!?") : delimiters;
    QString result = text;
    // Starting from "_" capitalises the first character, and "_" capitalises what follows even
    // when it is not a delimiter.
    QChar previous = QLatin1Char('_');
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (previous == QLatin1Char('_') || delims.contains(previous)) {
            if (u >= 'a' && u <= 'z')
                c = QChar(char16_t(u - ('a' - 'A')));
        } else if (u >= 'A' && u <= 'Z') {
            c = QChar(char16_t(u + ('a' - 'A')));
        }
        previous = c;
    }
    return result;
}

QStringList TextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        // A CR LF ends one line, not two: "a\r\n\r\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString StripTrailing(const QString &text, const QString &suffix)
{
    // An empty suffix always matches and chop(0) removes nothing, so without this the loop would
    // not end.
    if (suffix.isEmpty())
        return text;
    QString result = text;
    while (result.size() >= suffix.size() && result.endsWith(suffix))
        result.chop(suffix.size());
    return result;
}
