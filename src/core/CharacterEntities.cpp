/*
 * Decodes HTML character references and reads rows of special characters from a file.
 * DecodeCharacterReferences finds each "&" and passes it to decodeNumeric or decodeNamed; each
 * appends its characters to a scratch string and returns how many characters it read. When that
 * count is 0, the "&" stays as plain text. A row is the line's first code point plus the text
 * after the next ";" up to and including the ";" after that.
 */
#include "core/CharacterEntities.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace
{

// Length in UTF-16 units of the line's first code point.
qsizetype firstCodePointLength(const QString &line)
{
    // A surrogate pair counts as one code point of two units.
    if (line.isEmpty())
        return 0;
    return line.size() > 1 && line.at(0).isHighSurrogate() && line.at(1).isLowSurrogate() ? 2 : 1;
}

// What browsers make of the numbers 0x80 to 0x9F in a reference: the Windows-1252
// characters (0 where the number stands for itself).
constexpr char16_t kC1Replacements[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isAsciiAlnum(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendCodePoint(QString &out, char32_t code)
{
    // fromUcs4 gives two UTF-16 units for a code point above U+FFFF.
    out.append(QString::fromUcs4(&code, 1));
}

// The numeric reference at text[pos] ("&#..."): appended to out, and the length read;
// 0 when no digit follows.
qsizetype decodeNumeric(QStringView text, qsizetype pos, QString &out)
{
    // This skips the "&#".
    qsizetype p = pos + 2;
    const bool hex = p < text.size() && (text[p] == u'x' || text[p] == u'X');
    if (hex)
        ++p;
    const qsizetype digitsStart = p;
    char32_t code = 0;
    for (; p < text.size(); ++p) {
        const int digit = hex ? hexDigit(text[p].unicode()) : (text[p] >= u'0' && text[p] <= u'9' ? text[p].unicode() - '0' : -1);
        if (digit < 0)
            break;
        // The clamp stops a long run of digits from wrapping the value. The value stays above
        // 0x10FFFF, so it becomes U+FFFD below.
        code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
    }
    if (p == digitsStart)
        return 0;
    // The closing ";" is optional and is read only when present.
    if (p < text.size() && text[p] == u';')
        ++p;
    // "&#0;" and surrogates become U+FFFD; "&#x9D;" hits a table entry of 0 and stays U+009D.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    else if (code >= 0x80 && code <= 0x9F && kC1Replacements[code - 0x80])
        code = kC1Replacements[code - 0x80];
    appendCodePoint(out, code);
    return p - pos;
}

const NamedCharacterReference *findNamed(const char *name)
{
    // The lower_bound needs the table sorted by strcmp. Names with ";" and without it are found as
    // separate entries.
    const NamedCharacterReference *end = kNamedCharacterReferences + kNamedCharacterReferenceCount;
    const NamedCharacterReference *at =
        std::lower_bound(kNamedCharacterReferences, end, name, [](const NamedCharacterReference &r, const char *n) {
            return std::strcmp(r.name, n) < 0;
        });
    return at != end && std::strcmp(at->name, name) == 0 ? at : nullptr;
}

// The named reference at text[pos] ("&name;"): appended to out, and the length read; 0
// when none matches. With its ";" the whole name must match; without, the longest
// legacy name the letters start with (so "&notit;" is "¬it;").
qsizetype decodeNamed(QStringView text, qsizetype pos, QString &out, ReferencePlace place)
{
    constexpr qsizetype Longest = 32; // the longest name has 31 letters and its ";"
    char name[Longest + 2] = {};
    qsizetype length = 0;
    // Only ASCII letters and digits are collected, at most Longest of them; the zeroed buffer
    // keeps the name terminated.
    for (qsizetype p = pos + 1; p < text.size() && length < Longest && isAsciiAlnum(text[p].unicode()); ++p)
        name[length++] = char(text[p].unicode());
    if (length == 0)
        return 0;
    const NamedCharacterReference *found = nullptr;
    qsizetype used = 0;
    // The first lookup includes the ";", e.g. "amp;", and the terminator is put back afterwards.
    if (pos + 1 + length < text.size() && text[pos + 1 + length] == u';') {
        name[length] = ';';
        found = findNamed(name);
        used = length + 1;
        name[length] = 0;
    }
    const bool closed = found != nullptr;
    // The backoff loop tries shorter and shorter prefixes: "&notit;" fails as "notit;", then
    // matches "not", so 4 characters are read and "it;" stays as text.
    for (qsizetype n = length; !found && n > 0; --n) {
        name[n] = 0;
        found = findNamed(name);
        used = n;
    }
    if (!found)
        return 0;
    // In an attribute value, an unclosed match followed by "=" or a letter or digit stays as text,
    // so "?a=1&copy=2" is kept.
    if (place == ReferencePlace::AttributeValue && !closed && pos + 1 + used < text.size()) {
        const char16_t next = text[pos + 1 + used].unicode();
        if (next == u'=' || isAsciiAlnum(next))
            return 0;
    }
    appendCodePoint(out, found->first);
    // Some references stand for two code points.
    if (found->second)
        appendCodePoint(out, found->second);
    return 1 + used;
}

} // namespace

QString DecodeCharacterReferences(QStringView text, ReferencePlace place)
{
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (qsizetype pos = text.indexOf(u'&'); pos >= 0; pos = text.indexOf(u'&', pos)) {
        QString decoded;
        const bool numeric = pos + 1 < text.size() && text[pos + 1] == u'#';
        const qsizetype length = numeric ? decodeNumeric(text, pos, decoded) : decodeNamed(text, pos, decoded, place);
        // An unmatched "&" is skipped, and the next search starts after it.
        if (length == 0) {
            ++pos;
            continue;
        }
        // The plain text since the last reference is copied before the decoded one.
        out.append(text.mid(last, pos - last));
        out.append(decoded);
        pos += length;
        last = pos;
    }
    out.append(text.mid(last));
    return out;
}

QString EntityOfLine(const QString &line)
{
    // The search starts after the row's own character, so a row for ";" works: ";;&#59;;" gives
    // "&#59;".
    const qsizetype separator = line.indexOf(QLatin1Char(';'), firstCodePointLength(line));
    if (separator < 0)
        return {};
    const qsizetype end = line.indexOf(QLatin1Char(';'), separator + 1);
    if (end < 0)
        return {};
    return line.mid(separator + 1, end - separator);
}

SpecialCharRow ParseSpecialCharRow(const QString &line)
{
    return {line.left(firstCodePointLength(line)), EntityOfLine(line)};
}

QList<SpecialCharRow> ReadSpecialCharRows(const QString &path, int maxRows)
{
    QList<SpecialCharRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QString text = QString::fromUtf8(file.readAll());
    // CR LF and lone CR become LF before splitting.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the final line break ends the last row
    for (const QString &line : std::as_const(lines)) {
        // A negative maxRows means no limit; 0 reads no rows.
        if (maxRows >= 0 && rows.size() >= maxRows)
            break;
        rows.append(ParseSpecialCharRow(line));
    }
    return rows;
}
