#include "core/KeptBytes.h"

#include "core/ByteScan.h"
#include "core/Utf8Bytes.h"

#include <QHashFunctions>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <vector>

namespace KeptBytes
{

namespace
{

// Diffs that need more edits than this are not worked out: the stretch counts as edited.
// The trace of a diff takes (edits + 1)^2 integers.
constexpr int MaxEdits = 1000;
// Nor are character diffs of changed stretches longer than this, together.
constexpr qsizetype MaxCharacterDiff = qsizetype(1) << 16;

// A stretch that two sequences share: a[i] equals b[i - a + b] for i in [a, a + length).
struct Run {
    int a = 0;
    int b = 0;
    int length = 0;
};

// The longest common subsequence of two sequences as runs in order (Myers' diff), or none
// when it takes more than maxEdits insertions and deletions.
template <class Equal> std::optional<std::vector<Run>> commonRuns(int n, int m, Equal equal, int maxEdits)
{
    const int offset = maxEdits + 1;
    std::vector<int> v(size_t(2 * maxEdits + 3), 0);
    // trace[d] holds v[k] for k in [-d, d] after step d.
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= maxEdits; ++d) {
        bool done = false;
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                        ? v[size_t(offset + k + 1)]
                        : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && equal(x, y)) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                done = true;
                break;
            }
        }
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        if (!done)
            continue;

        std::vector<Run> runs;
        int x = n;
        int y = m;
        for (int step = d; step > 0; --step) {
            const std::vector<int> &before = trace[size_t(step - 1)];
            const auto at = [&](int k) { return before[size_t(k + step - 1)]; };
            const int k = x - y;
            const bool down = k == -step || (k != step && at(k - 1) < at(k + 1));
            const int previousK = down ? k + 1 : k - 1;
            const int previousX = at(previousK);
            // Where the snake of this step starts, after its one insertion or deletion.
            const int snakeX = down ? previousX : previousX + 1;
            if (x > snakeX)
                runs.push_back({snakeX, snakeX - k, x - snakeX});
            x = previousX;
            y = previousX - previousK;
        }
        if (x > 0)
            runs.push_back({0, 0, x});
        std::reverse(runs.begin(), runs.end());
        return runs;
    }
    return std::nullopt;
}

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A line without its line break, and whether it has one (of any kind).
struct Line {
    qsizetype start = 0;
    qsizetype contentEnd = 0;
    qsizetype end = 0;
    size_t hash = 0;
    bool hasBreak() const { return end > contentEnd; }
};

std::vector<Line> splitLines(QStringView text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && !isBreak(text.at(i)))
            ++i;
        Line line;
        line.start = start;
        line.contentEnd = i;
        line.end = i < n ? (text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n') ? i + 2
                                                                                                                : i + 1)
                         : n;
        line.hash = qHash(text.sliced(start, i - start)) ^ (line.hasBreak() ? 0x9E3779B9u : 0u);
        lines.push_back(line);
        start = line.end;
    }
    return lines;
}

// One character, or one line break of any kind, of a stretch of text.
struct Unit {
    qsizetype position = 0;
    QChar c;
    bool lineBreak = false;
    bool operator==(const Unit &o) const { return lineBreak == o.lineBreak && (lineBreak || c == o.c); }
};

std::vector<Unit> splitUnits(QStringView text, qsizetype from, qsizetype to)
{
    std::vector<Unit> units;
    units.reserve(size_t(to - from));
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text.at(i);
        units.push_back({i, c, isBreak(c)});
        if (c == QLatin1Char('\r') && i + 1 < to && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    return units;
}

// The positions of `before` in [beforeFrom, beforeTo) kept in `after` [afterFrom, afterTo),
// character by character.
void keepInStretch(QStringView before, qsizetype beforeFrom, qsizetype beforeTo, QStringView after, qsizetype afterFrom,
                   qsizetype afterTo, const QList<qsizetype> &positions, qsizetype first, qsizetype last,
                   QList<qsizetype> &result)
{
    if (afterFrom >= afterTo || (beforeTo - beforeFrom) + (afterTo - afterFrom) > MaxCharacterDiff)
        return;
    const std::vector<Unit> a = splitUnits(before, beforeFrom, beforeTo);
    const std::vector<Unit> b = splitUnits(after, afterFrom, afterTo);
    const auto runs = commonRuns(
        int(a.size()), int(b.size()), [&](int i, int j) { return a[size_t(i)] == b[size_t(j)]; }, MaxEdits);
    if (!runs)
        return;
    auto run = runs->begin();
    for (qsizetype p = first; p < last; ++p) {
        const auto unit = std::lower_bound(a.begin(), a.end(), positions.at(p),
                                           [](const Unit &u, qsizetype position) { return u.position < position; });
        if (unit == a.end() || unit->position != positions.at(p))
            continue;
        const int index = int(unit - a.begin());
        while (run != runs->end() && run->a + run->length <= index)
            ++run;
        if (run != runs->end() && run->a <= index)
            result[p] = b[size_t(run->b + index - run->a)].position;
    }
}

} // namespace

std::optional<UnreadBytes> findUnread(QByteArrayView bytes, Form form, qsizetype textUnits)
{
    UnreadBytes found;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype units = 0;
    if (form == Form::Utf8) {
        qsizetype i = 0;
        while (i < n) {
            const qsizetype ascii = ByteScan::skipAsciiWords(p, i, n);
            units += ascii - i;
            i = ascii;
            if (i >= n)
                break;
            if (p[i] < 0x80) {
                ++units;
                ++i;
                continue;
            }
            const int length = Utf8Bytes::sequenceLength(p + i, n - i);
            if (length == 0) {
                found.units.append({units, i, 1});
                ++units;
                ++i;
            } else {
                units += length == 4 ? 2 : 1;
                i += length;
            }
        }
    } else {
        const bool little = form == Form::Utf16LE;
        const qsizetype count = n / 2;
        const auto unitAt = [&](qsizetype i) {
            return char16_t(little ? qFromLittleEndian<quint16>(p + 2 * i) : qFromBigEndian<quint16>(p + 2 * i));
        };
        for (qsizetype i = 0; i < count; ++i) {
            const char16_t u = unitAt(i);
            bool lone = false;
            if (QChar::isHighSurrogate(u)) {
                lone = i + 1 >= count || !QChar::isLowSurrogate(unitAt(i + 1));
                if (!lone)
                    ++i;
            } else {
                lone = QChar::isLowSurrogate(u);
            }
            if (lone)
                found.units.append({i, 2 * i, 2});
        }
        units = count;
        found.trailing = n - 2 * count;
    }
    if (units != textUnits)
        return std::nullopt;
    return found;
}

QList<qsizetype> keptPositions(QStringView before, QStringView after, const QList<qsizetype> &positions)
{
    QList<qsizetype> result(positions.size(), -1);
    if (positions.isEmpty() || before.size() > INT_MAX || after.size() > INT_MAX)
        return result;
    const std::vector<Line> a = splitLines(before);
    const std::vector<Line> b = splitLines(after);
    const auto lineEqual = [&](int i, int j) {
        const Line &x = a[size_t(i)];
        const Line &y = b[size_t(j)];
        return x.hash == y.hash && x.hasBreak() == y.hasBreak() &&
               before.sliced(x.start, x.contentEnd - x.start) == after.sliced(y.start, y.contentEnd - y.start);
    };
    // Too many lines changed: the whole is one changed stretch.
    const std::vector<Run> runs =
        commonRuns(int(a.size()), int(b.size()), lineEqual, MaxEdits).value_or(std::vector<Run>());

    // Unchanged lines keep their characters where they are in the line; each stretch of
    // changed lines between them is diffed character by character.
    const auto lineStart = [](const std::vector<Line> &lines, int index, qsizetype textEnd) {
        return size_t(index) < lines.size() ? lines[size_t(index)].start : textEnd;
    };
    qsizetype p = 0;
    int doneA = 0;
    int doneB = 0;
    for (size_t r = 0; r <= runs.size() && p < positions.size(); ++r) {
        const Run run = r < runs.size() ? runs[r] : Run{int(a.size()), int(b.size()), 0};
        // The changed stretch before this run.
        const qsizetype gapEnd = lineStart(a, run.a, before.size());
        qsizetype first = p;
        while (p < positions.size() && positions.at(p) < gapEnd)
            ++p;
        if (p > first)
            keepInStretch(before, lineStart(a, doneA, before.size()), gapEnd, after, lineStart(b, doneB, after.size()),
                          lineStart(b, run.b, after.size()), positions, first, p, result);
        // The run's lines.
        const qsizetype runEnd = lineStart(a, run.a + run.length, before.size());
        for (; p < positions.size() && positions.at(p) < runEnd; ++p) {
            const auto line = std::upper_bound(a.begin() + run.a, a.begin() + run.a + run.length, positions.at(p),
                                               [](qsizetype position, const Line &l) { return position < l.start; }) -
                              1;
            const int index = int(line - a.begin());
            result[p] = b[size_t(run.b + index - run.a)].start + (positions.at(p) - line->start);
        }
        doneA = run.a + run.length;
        doneB = run.b + run.length;
    }
    return result;
}

} // namespace KeptBytes
