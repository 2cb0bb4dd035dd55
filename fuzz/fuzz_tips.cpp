// Tips: the tips of a tips file are its lines, whole and in order, none holding a
// line break. From any index, a step lands inside the list, on a tip that is not
// blank whenever the file has one, passing over blank tips only; "Next" from a tip
// visits every other non-blank tip once before it comes back, and "Previous" undoes it.

#include "FuzzSupport.h"

#include "core/TextCodec.h"
#include "shell/SmallPrompts.h"

#include <QSet>

#include <limits>

namespace
{

bool isTipBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool blank(const QString &tip)
{
    return tip.trimmed().isEmpty();
}

// The step from index to the tip shown: within the list, and every tip passed over
// on the way (in the direction of travel) is blank.
void checkStep(const QStringList &tips, int index, int step, bool anyTip)
{
    const int count = int(tips.size());
    const int shown = TipIndexAfter(tips, index, step);
    FUZZ_CHECK(shown >= 0 && shown < count, QStringLiteral("index %1 outside %2 tips").arg(shown).arg(count));
    if (!anyTip)
        return;
    FUZZ_CHECK(!blank(tips.at(shown)), QStringLiteral("a blank tip at %1 is shown").arg(shown));
    const int direction = step < 0 ? -1 : 1;
    const qint64 first = ((qint64(index) + step) % count + count) % count;
    for (qint64 at = first; at != shown; at = ((at + direction) % count + count) % count)
        FUZZ_CHECK(blank(tips.at(int(at))), QStringLiteral("tip %1 skipped on the way to %2").arg(at).arg(shown));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QStringList tips = TipLines(input);
    FUZZ_CHECK(Fuzz::linesCoverText(tips, TextCodec::textOfFile(input), isTipBreak), QStringLiteral("the tips are not the file's lines"));
    if (tips.isEmpty())
        return 0;

    const int count = int(tips.size());
    QSet<int> nonBlank;
    for (int i = 0; i < count; ++i)
        if (!blank(tips.at(i)))
            nonBlank.insert(i);
    const bool anyTip = !nonBlank.isEmpty();
    const int probes[] = {0,         1,         count / 2,
                          count - 1, count,     -1,
                          -count,    std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const int index : probes)
        for (const int step : {-1, 0, 1})
            checkStep(tips, index, step, anyTip);
    if (!anyTip)
        return 0;

    // A round of "Next" from the first tip shown shows each non-blank tip once.
    const int start = TipIndexAfter(tips, 0, 0);
    QSet<int> seen{start};
    int at = start;
    for (qsizetype round = 1; round < nonBlank.size(); ++round) {
        const int next = TipIndexAfter(tips, at, 1);
        FUZZ_CHECK(TipIndexAfter(tips, next, -1) == at, QStringLiteral("Previous after Next leaves tip %1").arg(at));
        FUZZ_CHECK(!seen.contains(next), QStringLiteral("tip %1 shown twice in a round").arg(next));
        seen.insert(next);
        at = next;
    }
    FUZZ_CHECK(TipIndexAfter(tips, at, 1) == start, QStringLiteral("a round of Next does not come back"));
    return 0;
}
