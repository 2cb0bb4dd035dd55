/*
 * Matches a find text against decoded text, treating every kind of line break as the same, and
 * turns the matched indices into 1-based selection positions in which each line break counts two.
 * TextMatcher splits the find text at its breaks: find locates the first segment and matchRest
 * checks each break and the segments that follow. positions and replaceAll call find repeatedly
 * without letting matches overlap. FileSearcher builds a byte pattern only when bytes can stand
 * for the find text, and its whole-file positions falls back to decodedPositions whenever the
 * stream search does not report Searched. FileMaskList compiles a ";"-separated list of file
 * masks.
 */
#include "sitetools/FindEngine.h"

#include "core/FileFinder.h"
#include "core/MaskUtils.h"
#include "core/TextCodec.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

bool isBreakChar(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QStringList splitAtBreaks(const QString &text)
{
    // CR LF is listed first so it splits as one break; otherwise "a\r\nb" would split into "a", ""
    // and "b".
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
    // The neighbours are read even outside [from, to), so a range that ends between a CR and its
    // LF counts neither of them, and the pair adds nothing across two calls.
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
    // For example, index 4 ('c') in "ab\r\ncd" gives 1 + 4 + 0 = 5, and index 3 in "ab\ncd" gives
    // 1 + 3 + 1 = 5: both texts put 'c' at the same position.
    return 1 + index + extraUnits(text, 0, index);
}

TextMatcher::TextMatcher(const QString &findText, bool matchCase)
    : m_cs(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
{
    m_empty = findText.isEmpty();
    // Splitting always yields at least one segment (an empty find text gives one empty segment),
    // so first() has an element; a find text such as "\nfoo" gives "" and "foo".
    m_segments = splitAtBreaks(findText);
    m_first = QStringMatcher(m_segments.first(), m_cs);
}

qsizetype TextMatcher::matchRest(const QString &text, qsizetype index) const
{
    // The result counts the breaks as they appear in the searched text: for the find text "a\nb"
    // against "a\r\nb", at goes 1, then 3 after the two-unit break, then 4, and 4 is returned.
    qsizetype at = index + m_segments.first().size();
    for (qsizetype k = 1; k < m_segments.size(); ++k) {
        const qsizetype brk = lineBreakLengthAt(text, at);
        if (brk == 0)
            return -1;
        at += brk;
        const QString &segment = m_segments.at(k);
        // A trailing empty segment, as in "a\n", only requires the break, because an empty compare
        // always succeeds.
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
            // Without a first segment to search for, the candidate is the next break that begins a
            // break: a CR, a lone LF, but not the LF of a CR LF.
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
        // A single segment matches with exactly its own length, because case folding maps one unit
        // to one unit.
        if (m_segments.size() == 1)
            return {candidate, m_segments.first().size()};
        const qsizetype length = matchRest(text, candidate);
        if (length >= 0)
            return {candidate, length};
        // When the rest fails, the search resumes one unit past the candidate, so a later start
        // that overlaps this failed one is still tried.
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
        // Extra units are summed only from the previous hit onward, so the text is walked once
        // overall rather than once per hit.
        extra += extraUnits(text, counted, m.index);
        counted = m.index;
        result.append(1 + m.index + extra);
        // qMax keeps from moving forward even if a match had length 0.
        from = m.index + qMax<qsizetype>(m.length, 1);
    }
    return result;
}

QString TextMatcher::replaceAll(const QString &text, const QString &replacement, qsizetype *count,
                                const QString &lineBreak) const
{
    // Breaks in the replacement are normalised, so "x\ny" is written as "x\r\ny" with the default
    // lineBreak.
    const QString with = splitAtBreaks(replacement).join(lineBreak);
    QString result;
    qsizetype done = 0;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const Match m = find(text, from);
        if (!m.found())
            break;
        // Memory is reserved once, at the first match: the text plus sixteen times what one
        // replacement adds over its match; appending grows it further if that is not enough.
        if (done == 0)
            result.reserve(text.size() + qMax<qsizetype>(0, with.size() - m.length) * 16);
        result.append(QStringView(text).mid(copied, m.index - copied));
        result.append(with);
        copied = m.index + m.length;
        // After an empty match the search steps one more unit, so find does not return the same
        // index again.
        from = copied + (m.length == 0 ? 1 : 0);
        ++done;
    }
    if (count)
        *count = done;
    // With no match the original string is returned unchanged and result is never built.
    if (done == 0)
        return text;
    result.append(QStringView(text).mid(copied));
    return result;
}

namespace
{

// A first block this large decides whether a file is binary.
constexpr qsizetype binaryTestBlock = 8192;

bool hasUtf16Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool hasUtf8Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// The ASCII characters that some other character of the Basic Multilingual
// Plane folds to (U+212A KELVIN SIGN to k, U+017F LONG S to s), as their
// folded forms. Case-insensitive matching folds every UTF-16 unit on its own.
const std::array<bool, 128> &asciiFoldTargets()
{
    // Built once, on first use: every BMP code point from 0x80 up, surrogates skipped, whose case
    // fold is an ASCII code marks that ASCII code.
    static const std::array<bool, 128> targets = [] {
        std::array<bool, 128> found{};
        for (char32_t u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            const char32_t folded = QChar::toCaseFolded(u);
            if (folded < 0x80)
                found[folded] = true;
        }
        return found;
    }();
    return targets;
}

} // namespace

QString decodeForSearch(const QByteArray &bytes, bool *binary)
{
    if (binary)
        *binary = false;
    // The common case (no byte-order mark, no NUL, valid UTF-8) is decoded directly; only the
    // other files are tested for being binary, using their first 8192 bytes.
    if (!hasUtf8Bom(bytes) && !hasUtf16Bom(bytes) && !bytes.contains('\0') && QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    if (looksBinaryBlock(bytes.left(binaryTestBlock))) {
        if (binary)
            *binary = true;
        return {};
    }
    // As the editor reads it, UTF-8 with broken bytes included, so that the
    // hits are where the editor shows them.
    return TextCodec::textOfFile(bytes);
}

FileSearcher::FileSearcher(const QString &findText, bool matchCase)
    : m_matcher(findText, matchCase), m_bytes(QByteArrayView(), false)
{
    // Line breaks must match any kind of break, which a fixed byte string cannot express, so such
    // find texts are left to the text matcher.
    if (findText.isEmpty() || findText.contains(QLatin1Char('\r')) || findText.contains(QLatin1Char('\n')) ||
        !QStringView(findText).isValidUtf16())
        return;
    if (matchCase) {
        // Well-formed UTF-8 matches byte for byte exactly where its characters do.
        m_bytes = FindBytes::BytePattern(findText.toUtf8(), false);
        m_useBytes = true;
        return;
    }
    // With case ignored, the byte pattern is the Latin-1 form of an all-ASCII find text with its
    // letters folded.
    const std::array<bool, 128> &targets = asciiFoldTargets();
    for (QChar c : findText) {
        if (c.unicode() >= 0x80)
            return; // folding beyond ASCII is left to the text matcher
        // If any non-ASCII character folds to this letter, a non-ASCII file could hold a match
        // that the bytes miss, so the byte search is limited to ASCII files.
        if (targets[c.toCaseFolded().unicode()])
            m_asciiTextOnly = true;
    }
    m_bytes = FindBytes::BytePattern(findText.toLatin1(), true);
    m_useBytes = true;
}

FindBytes::StreamResult FileSearcher::positions(const FindBytes::ReadChunk &read, QByteArray &buffer,
                                                QList<qint64> *found, qsizetype chunkSize) const
{
    if (!m_useBytes)
        return FindBytes::StreamResult::NotUtf8;
    return FindBytes::searchStream(m_bytes, m_asciiTextOnly, read, chunkSize, buffer, found);
}

QList<qint64> FileSearcher::positions(const QByteArray &bytes, bool *binary, qsizetype chunkSize) const
{
    if (binary)
        *binary = false;
    if (m_useBytes) {
        qsizetype done = 0;
        // The array is handed out in pieces of up to room bytes; once done reaches its size, n is
        // 0, which signals the end.
        const FindBytes::ReadChunk fromMemory = [&bytes, &done](char *into, qsizetype room) {
            const qsizetype n = std::min(room, bytes.size() - done);
            std::memcpy(into, bytes.constData() + done, size_t(n));
            done += n;
            return n;
        };
        QByteArray buffer;
        QList<qint64> found;
        // Any result other than Searched discards the partial hits and searches the decoded text
        // from the start.
        if (positions(fromMemory, buffer, &found, chunkSize) == FindBytes::StreamResult::Searched)
            return found;
    }
    return decodedPositions(bytes, binary);
}

QList<qint64> FileSearcher::decodedPositions(const QByteArray &bytes, bool *binary) const
{
    bool isBinary = false;
    const QString text = decodeForSearch(bytes, &isBinary);
    if (binary)
        *binary = isBinary;
    return isBinary ? QList<qint64>() : m_matcher.positions(text);
}

bool looksBinaryBlock(const QByteArray &firstBlock)
{
    // A block without NUL is never binary; a UTF-16 byte-order mark makes it text even with NULs.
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
        // Masks with a folder part never go into m_masks; only the first of them is kept.
        if (mask.contains(QLatin1Char('/'))) {
            if (m_withFolder.isEmpty())
                m_withFolder = mask;
            continue;
        }
        const QString pattern = TBVFileFinder::normalizedPattern(mask);
        // Duplicates are dropped ignoring case, so "*.TXT;*.txt" keeps one.
        if (!m_masks.contains(pattern, Qt::CaseInsensitive))
            m_masks.append(pattern);
    }
}

bool FileMaskList::matches(const QString &fileName) const
{
    for (const QString &pattern : m_masks) {
        if (MatchesMask(fileName, pattern))
            return true;
        // A pattern ending in ".*" is tried again with those two characters removed; "*.*", for
        // instance, is also tried as "*".
        if (pattern.endsWith(QLatin1String(".*")) && MatchesMask(fileName, pattern.chopped(2)))
            return true;
    }
    return false;
}
