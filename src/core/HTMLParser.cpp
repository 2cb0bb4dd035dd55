/*
 * Each public routine reads the page text and keeps only the start tags that carry at least one
 * attribute value. It then either prints those tags, one per line, or gathers their attribute
 * values into lists with one value per line. Every call builds its own tokenizer, so the routines
 * share no state. The file routines read the page through the text codec first and give an empty
 * result, or false, when that read fails.
 */
#include "core/HTMLParser.h"

#include "core/HtmlTokenizer.h"
#include "core/TextCodec.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace
{

// Ends each value in a list so that ParserListValues can split it; joinLines keeps any line break
// out of the value itself.
const QString kValueEnd = QStringLiteral("\r\n");

// Line breaks become blanks, so that a tag or value written over several lines is one line.
QString joinLines(QString text)
{
    // The pair is replaced first so that a CRLF becomes one blank, not two: "a\r\nb" gives "a b".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool hasValuedAttribute(const HtmlToken &token)
{
    for (const HtmlAttribute &a : token.attributes) {
        if (a.hasValue)
            return true;
    }
    return false;
}

// The start tags that carry at least one attribute value; comments, end tags, text and
// scripts' contents are passed over by the tokenizer.
QList<HtmlToken> valuedTags(const QString &text)
{
    QList<HtmlToken> tags;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        if (token.type == HtmlToken::StartTag && hasValuedAttribute(token))
            tags.append(token);
    }
    return tags;
}

QString tagLine(const QString &text, const HtmlToken &tag)
{
    // After joinLines, "<img\r\n  src=x>" reads "<img   src=x>", and this folds it to "<img
    // src=x>"; only blanks are folded, not tabs.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QString line = joinLines(text.mid(tag.start, tag.length()));
    line.replace(blanks, QStringLiteral(" "));
    return line;
}

// Values (or name=value pairs) of the tags, for one attribute name or, when empty, all.
QString attributeList(const QString &text, const QList<HtmlToken> &tags, const QString &attrName, bool pairs)
{
    QString out;
    for (const HtmlToken &tag : tags) {
        for (const HtmlAttribute &a : tag.attributes) {
            if (!a.hasValue)
                continue;
            // An empty attrName takes every valued attribute; otherwise the names are compared
            // without regard to case.
            if (!attrName.isEmpty() && a.name.compare(attrName, Qt::CaseInsensitive) != 0)
                continue;
            if (pairs)
                out += text.mid(a.nameStart, a.nameLength) + QLatin1Char('=');
            out += joinLines(a.value) + kValueEnd;
        }
    }
    return out;
}

QList<HtmlToken> tagsNamed(const QString &text, const QString &tagName)
{
    QList<HtmlToken> tags = valuedTags(text);
    const QString lower = tagName.toLower();
    // Only tags from valuedTags remain candidates, so a tag of the right name with no attribute
    // values is never returned.
    tags.removeIf([&lower](const HtmlToken &t) { return t.name != lower; });
    return tags;
}

bool readPage(const QString &path, QString *text)
{
    // A folder or a missing path fails here, before the codec is asked to read it.
    if (!QFileInfo(path).isFile())
        return false;
    const TextCodec::ReadResult read = TextCodec::readFile(path);
    if (!read.ok)
        return false;
    *text = read.text;
    return true;
}

QString bodyBackgroundOf(const QString &text)
{
    const QStringList values = ParserListValues(
        attributeList(text, tagsNamed(text, QStringLiteral("body")), QStringLiteral("background"), false));
    // Only the first value counts: with two body tags that both have a background, the first tag's
    // value wins.
    return values.isEmpty() ? QString() : values.first();
}

} // namespace

QString GetTagList(const QString &text, const QString &baseFolder)
{
    Q_UNUSED(baseFolder)
    QString out;
    for (const HtmlToken &tag : valuedTags(text))
        out += tagLine(text, tag) + QLatin1Char('\n');
    return out;
}

QString GetTagsByName(const QString &tagName, const QString &text, const QString &baseFolder)
{
    Q_UNUSED(baseFolder)
    QStringList lines;
    for (const HtmlToken &tag : tagsNamed(text, tagName))
        lines.append(tagLine(text, tag));
    return lines.join(QLatin1Char('\n'));
}

QString GetTagAttribute(const QString &text, const QString &tagName, const QString &attrName, const QString &baseFolder)
{
    Q_UNUSED(baseFolder)
    if (attrName.isEmpty())
        return {};
    return attributeList(text, tagsNamed(text, tagName), attrName, false);
}

QString GetAttributePairs(const QString &text)
{
    if (text.isEmpty())
        return {};
    return attributeList(text, valuedTags(text), QString(), true);
}

QString GetAnchorNames(const QString &text, const QString &baseFolder)
{
    return GetTagAttribute(text, QStringLiteral("a"), QStringLiteral("name"), baseFolder);
}

QString GetAnchorNamesFromFile(const QString &path)
{
    QString text;
    if (!readPage(path, &text))
        return {};
    return GetAnchorNames(text);
}

QString GetBodyBackground(const QString &path)
{
    QString text;
    if (!readPage(path, &text))
        return {};
    return bodyBackgroundOf(text);
}

bool GetDependencies(const QString &path, QString &list)
{
    QString text;
    if (!readPage(path, &text))
        return false;
    // The background line always comes first, even when it is empty, and ends with "\n" while the
    // other values end with "\r\n"; ParserListValues splits on both.
    list = bodyBackgroundOf(text) + QLatin1Char('\n');
    list += GetTagAttribute(text, QStringLiteral("img"), QStringLiteral("src"));
    list += GetTagAttribute(text, QStringLiteral("td"), QStringLiteral("background"));
    return true;
}

QStringList ParserListValues(const QString &list)
{
    QString text = list;
    // Both separators become "\n": "a\r\nb\r\n" splits into "a", "b" and "", and the trailing ""
    // is dropped. Empty input gives an empty list.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList values = text.split(QLatin1Char('\n'));
    if (!values.isEmpty() && values.constLast().isEmpty())
        values.removeLast();
    return values;
}
