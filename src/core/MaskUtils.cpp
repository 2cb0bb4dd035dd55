/*
 * Matches file names against "*" and "?" masks, ignoring case. Both public functions drop
 * everything up to the last '/', case-fold the name and the mask, and pass each trimmed, non-empty
 * mask to wildcardMatch.
 */
#include "core/MaskUtils.h"

#include <QList>
#include <QStringView>

namespace
{

// Iterative wildcard match with one backtrack point for the last "*": linear in
// practice and never recursive, so long names or many stars cannot blow the stack.
bool wildcardMatch(QStringView name, QStringView mask)
{
    qsizetype n = 0, m = 0;
    qsizetype starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask.at(m) == QLatin1Char('?') || mask.at(m) == name.at(n))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask.at(m) == QLatin1Char('*')) {
            // Remembers the star and where in the name it began, so a later mismatch can retry
            // with the star taking one more character.
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            // For name "abc" and mask "*c", 'a' fails against 'c', so the star takes "a" and
            // matching resumes at 'b'. 'b' fails the same way, and then 'c' matches.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match the empty rest of the name.
    while (m < mask.size() && mask.at(m) == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

QString baseName(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? fileName : fileName.mid(slash + 1);
}

} // namespace

bool MatchesMask(const QString &fileName, const QString &mask)
{
    const QString m = mask.trimmed();
    if (m.isEmpty())
        return false;
    return wildcardMatch(baseName(fileName).toCaseFolded(), m.toCaseFolded());
}

bool MatchesMaskList(const QString &fileName, const QString &maskList)
{
    const QString name = baseName(fileName).toCaseFolded();
    // A path ending in '/' leaves an empty name, which no list matches.
    if (name.isEmpty())
        return false;
    const QString list = maskList.toCaseFolded();
    for (QStringView mask : QStringView(list).split(QLatin1Char(';'))) {
        mask = mask.trimmed();
        if (!mask.isEmpty() && wildcardMatch(name, mask))
            return true;
    }
    return false;
}
