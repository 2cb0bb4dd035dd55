/*
 * Escapes text a user typed so it can be placed in an HTML attribute value or element content,
 * leaving any "&" that already opens a character reference as written. CharacterReferenceLength
 * decides whether an "&" starts such a reference. escapeValueFor walks the value once, copying
 * references whole and escaping the other special characters. The public wrappers differ only in
 * whether '"' is escaped, and AttributeText builds a complete double-quoted attribute on top of
 * EscapeAttributeValue.
 */
#include "core/MarkupEscape.h"

namespace
{

bool isReferenceLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isReferenceDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isReferenceHexDigit(QChar c)
{
    return isReferenceDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QString escapeValueFor(const QString &value, bool attribute)
{
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('&')) {
            // A reference is copied whole, and i moves by its length minus one because the loop
            // adds one: in "&copy;x" the length is 6, so i moves from 0 to 5 and the next
            // character read is 'x'.
            const qsizetype reference = CharacterReferenceLength(value, i);
            if (reference > 0) {
                out += QStringView(value).mid(i, reference);
                i += reference - 1;
            } else {
                // A bare "&", "& " or "&#;" has no reference after it, so only the ampersand is
                // escaped.
                out += QLatin1String("&amp;");
            }
        } else if (c == QLatin1Char('<')) {
            out += QLatin1String("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QLatin1String("&gt;");
        } else if (attribute && c == QLatin1Char('"')) {
            out += QLatin1String("&quot;");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

qsizetype CharacterReferenceLength(const QString &text, qsizetype at)
{
    if (at < 0 || at >= text.size() || text.at(at) != QLatin1Char('&'))
        return 0;
    qsizetype i = at + 1;
    if (i < text.size() && text.at(i) == QLatin1Char('#')) {
        ++i;
        const bool hex = i < text.size() && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'));
        if (hex)
            ++i;
        const qsizetype digits = i;
        // At most 8 digits are read, so "&#123456789;" stops at the ninth digit, finds no ';'
        // there, and gives 0.
        while (i < text.size() && i - digits < 8 &&
               (hex ? isReferenceHexDigit(text.at(i)) : isReferenceDigit(text.at(i))))
            ++i;
        if (i == digits)
            return 0;
    } else {
        const qsizetype name = i;
        // A name must begin with a letter and may go on with letters or digits, up to 32
        // characters; it is not checked against any list of known names.
        while (i < text.size() && i - name < 32 &&
               (isReferenceLetter(text.at(i)) || (i > name && isReferenceDigit(text.at(i)))))
            ++i;
        if (i == name)
            return 0;
    }
    // For "&#xA9;" at 0, i passes '#' and 'x', reads "A9" up to 5, finds ';' there, and gives 6.
    return i < text.size() && text.at(i) == QLatin1Char(';') ? i + 1 - at : 0;
}

QString EscapeAttributeValue(const QString &value)
{
    return escapeValueFor(value, true);
}

QString EscapeTextValue(const QString &text)
{
    return escapeValueFor(text, false);
}

QString AttributeText(const QString &name, const QString &value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + EscapeAttributeValue(value) + QLatin1Char('"');
}
