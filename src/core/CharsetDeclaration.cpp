#include "core/CharsetDeclaration.h"

#include "core/AsciiChars.h"
#include "core/HtmlTokenizer.h"

namespace CharsetDeclaration
{

namespace
{

bool hasLowerCase(const QString &s)
{
    for (const QChar c : s) {
        if (c.isLower())
            return true;
    }
    return false;
}

// The edit that puts the charset in place of the value at [start, start + length).
void addEdit(QList<Edit> &out, const QString &text, qsizetype start, qsizetype length, const QString &charset)
{
    const QString old = text.mid(start, length);
    if (old.trimmed().isEmpty() || old.trimmed().compare(charset, Qt::CaseInsensitive) == 0)
        return;
    out.append({start, length, hasLowerCase(old) ? charset.toLower() : charset.toUpper()});
}

using Ascii::isSpace;

// The value after `name` = in a meta element's content such as "text/html; charset=x"
// (metaContent: the value ends at ";") or the inside of an XML declaration (an unquoted
// value ends at "?"): its start and length, quotes left out.
bool findValue(const QString &text, qsizetype from, qsizetype to, QLatin1StringView name, qsizetype *start,
               qsizetype *length, bool metaContent)
{
    qsizetype at = from;
    while (at < to) {
        at = text.indexOf(name, at, Qt::CaseInsensitive);
        if (at < 0 || at + name.size() > to)
            return false;
        qsizetype p = at + name.size();
        at = p;
        while (p < to && isSpace(text.at(p)))
            ++p;
        if (p >= to || text.at(p) != QLatin1Char('='))
            continue;
        ++p;
        while (p < to && isSpace(text.at(p)))
            ++p;
        QChar quote;
        if (p < to && (text.at(p) == QLatin1Char('"') || text.at(p) == QLatin1Char('\'')))
            quote = text.at(p++);
        const qsizetype valueStart = p;
        while (p < to && text.at(p) != quote && !(quote.isNull() && isSpace(text.at(p))) &&
               !(metaContent && text.at(p) == QLatin1Char(';')) &&
               !(quote.isNull() && !metaContent && text.at(p) == QLatin1Char('?')))
            ++p;
        // In an XML declaration a quote without its closing one holds no value: the rest
        // would take in the "?>" that ends the declaration. (In a meta element's content
        // the value runs to the end, as the file reader reads it.)
        if (!metaContent && !quote.isNull() && p >= to)
            continue;
        *start = valueStart;
        *length = p - valueStart;
        return true;
    }
    return false;
}

} // namespace

bool isCharsetName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const bool letterOrDigit = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (!letterOrDigit && !QStringView(u"-_.:+").contains(c))
            return false;
    }
    return true;
}

QList<Edit> edits(const QString &text, const QString &charset)
{
    QList<Edit> out;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    bool atStart = true; // nothing but white space so far
    while (tokenizer.next(token)) {
        if (token.type == HtmlToken::Text && atStart && text.mid(token.start, token.length()).trimmed().isEmpty())
            continue;
        const bool first = atStart;
        atStart = false;
        if (token.type == HtmlToken::ServerCode && first && text.mid(token.start, 5) == QLatin1String("<?xml")) {
            // The XML declaration comes first in a file or not at all.
            qsizetype start = 0;
            qsizetype length = 0;
            if (findValue(text, token.start + 5, token.end, QLatin1StringView("encoding"), &start, &length, false))
                addEdit(out, text, start, length, charset);
            continue;
        }
        if (token.type != HtmlToken::StartTag)
            continue;
        if (token.name == QLatin1String("body"))
            break;
        if (token.name != QLatin1String("meta"))
            continue;
        // An empty charset attribute declares nothing: a reader goes on to the element's
        // Content-Type, and so does the rewrite.
        if (const HtmlAttribute *value = token.attribute(QStringLiteral("charset"));
            value && value->valueStart >= 0 && !value->value.trimmed().isEmpty()) {
            addEdit(out, text, value->valueStart, value->valueLength, charset);
            continue;
        }
        const HtmlAttribute *equiv = token.attribute(QStringLiteral("http-equiv"));
        const HtmlAttribute *content = token.attribute(QStringLiteral("content"));
        if (!equiv || !content || content->valueStart < 0 ||
            equiv->value.trimmed().compare(QLatin1String("content-type"), Qt::CaseInsensitive) != 0)
            continue;
        qsizetype start = 0;
        qsizetype length = 0;
        if (findValue(text, content->valueStart, content->valueStart + content->valueLength,
                      QLatin1StringView("charset"), &start, &length, true))
            addEdit(out, text, start, length, charset);
    }
    return out;
}

QString apply(const QString &text, const QList<Edit> &edits)
{
    QString out = text;
    for (qsizetype i = edits.size() - 1; i >= 0; --i)
        out.replace(edits.at(i).position, edits.at(i).length, edits.at(i).text);
    return out;
}

} // namespace CharsetDeclaration
