#include "sitetools/FindEngine.h"

#include "core/FileFinder.h"
#include "core/MaskUtils.h"
#include "core/TextCodec.h"

#include <QRegularExpression>

namespace
{

bool isBreakChar(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QStringList splitAtBreaks(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

} // namespace

qsizetype lineBreakLengthAt(const QString &text, qsizetype index)
{
    if (index >= text.size())
        return 0;
    const QChar c = text.at(index);
    if (c == QLatin1Char('\r'))
        return index + 1 < text.size() && text.at(index + 1) == QLatin1Char('\n') ? 2 : 1;
    return c == QLatin1Char('\n') ? 1 : 0;
}

namespace
{

// Extra selection units of the characters in [from, to): a lone CR or LF
// counts two, so it adds one; the two characters of a CR LF add nothing.
qint64 extraUnits(const QString &text, qsizetype from, qsizetype to)
{
    qint64 extra = 0;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\r') {
            if (i + 1 >= n || d[i + 1].unicode() != u'\n')
                ++extra;
        } else if (c == u'\n') {
            if (i == 0 || d[i - 1].unicode() != u'\r')
                ++extra;
        }
    }
    return extra;
}

} // namespace

qint64 selectionPosition(const QString &text, qsizetype index)
{
    return 1 + index + extraUnits(text, 0, index);
}

TextMatcher::TextMatcher(const QString &findText, bool matchCase)
    : m_cs(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
{
    m_empty = findText.isEmpty();
    m_segments = splitAtBreaks(findText);
    m_first = QStringMatcher(m_segments.first(), m_cs);
}

qsizetype TextMatcher::matchRest(const QString &text, qsizetype index) const
{
    qsizetype at = index + m_segments.first().size();
    for (qsizetype k = 1; k < m_segments.size(); ++k) {
        const qsizetype brk = lineBreakLengthAt(text, at);
        if (brk == 0)
            return -1;
        at += brk;
        const QString &segment = m_segments.at(k);
        if (at + segment.size() > text.size())
            return -1;
        if (QStringView(text).mid(at, segment.size()).compare(segment, m_cs) != 0)
            return -1;
        at += segment.size();
    }
    return at - index;
}

TextMatcher::Match TextMatcher::find(const QString &text, qsizetype from) const
{
    if (m_empty)
        return {};
    const bool firstEmpty = m_segments.first().isEmpty();
    qsizetype i = qMax<qsizetype>(from, 0);
    while (i <= text.size()) {
        qsizetype candidate;
        if (firstEmpty) {
            // The find text starts with a line break: try each break.
            candidate = -1;
            for (qsizetype j = i; j < text.size(); ++j) {
                if (isBreakChar(text.at(j))) {
                    // The LF of a CR LF is not a break of its own.
                    if (text.at(j) == QLatin1Char('\n') && j > 0 && text.at(j - 1) == QLatin1Char('\r'))
                        continue;
                    candidate = j;
                    break;
                }
            }
        } else {
            candidate = m_first.indexIn(text, i);
        }
        if (candidate < 0)
            return {};
        if (m_segments.size() == 1)
            return {candidate, m_segments.first().size()};
        const qsizetype length = matchRest(text, candidate);
        if (length >= 0)
            return {candidate, length};
        i = candidate + 1;
    }
    return {};
}

QList<qint64> TextMatcher::positions(const QString &text) const
{
    QList<qint64> result;
    qsizetype from = 0;
    qsizetype counted = 0; // extra units known up to this index
    qint64 extra = 0;
    for (;;) {
        const Match m = find(text, from);
        if (!m.found())
            break;
        extra += extraUnits(text, counted, m.index);
        counted = m.index;
        result.append(1 + m.index + extra);
        from = m.index + qMax<qsizetype>(m.length, 1);
    }
    return result;
}

QString TextMatcher::replaceAll(const QString &text, const QString &replacement, qsizetype *count,
                                const QString &lineBreak) const
{
    const QString with = splitAtBreaks(replacement).join(lineBreak);
    QString result;
    qsizetype done = 0;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const Match m = find(text, from);
        if (!m.found())
            break;
        if (done == 0)
            result.reserve(text.size() + qMax<qsizetype>(0, with.size() - m.length) * 16);
        result.append(QStringView(text).mid(copied, m.index - copied));
        result.append(with);
        copied = m.index + m.length;
        from = copied + (m.length == 0 ? 1 : 0);
        ++done;
    }
    if (count)
        *count = done;
    if (done == 0)
        return text;
    result.append(QStringView(text).mid(copied));
    return result;
}

bool looksBinaryBlock(const QByteArray &firstBlock)
{
    if (!firstBlock.contains('\0'))
        return false;
    if (firstBlock.startsWith("\xFF\xFE") || firstBlock.startsWith("\xFE\xFF"))
        return false;
    // An odd-length first block may cut a UTF-16 code unit: judge the even part.
    const QByteArray even = firstBlock.left(firstBlock.size() & ~qsizetype(1));
    return !TextCodec::looksLikeUtf16(even);
}

FileMaskList::FileMaskList(const QString &maskList)
{
    for (const QString &part : maskList.split(QLatin1Char(';'))) {
        const QString mask = part.trimmed();
        if (mask.isEmpty())
            continue;
        if (mask.contains(QLatin1Char('/'))) {
            if (m_withFolder.isEmpty())
                m_withFolder = mask;
            continue;
        }
        const QString pattern = TBVFileFinder::normalizedPattern(mask);
        if (!m_masks.contains(pattern, Qt::CaseInsensitive))
            m_masks.append(pattern);
    }
}

bool FileMaskList::matches(const QString &fileName) const
{
    for (const QString &pattern : m_masks) {
        if (MatchesMask(fileName, pattern))
            return true;
        if (pattern.endsWith(QLatin1String(".*")) && MatchesMask(fileName, pattern.chopped(2)))
            return true;
    }
    return false;
}
