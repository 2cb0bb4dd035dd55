#include "core/TagCase.h"

#include "core/HtmlTokenizer.h"

#include <QRegularExpression>

namespace
{

bool isForeignRoot(const QString &name)
{
    return name == QLatin1String("svg") || name == QLatin1String("math");
}

void copyName(QString &out, const QString &text, qsizetype start, qsizetype length, bool lower)
{
    const QString name = text.mid(start, length);
    out += lower ? name.toLower() : name.toUpper();
}

// Appends the tag token with its names recased; positions inside the token are copied
// verbatim between the pieces that change.
void writeTag(QString &out, const QString &text, const HtmlToken &token, bool recaseTagName, bool recaseAttributes,
              bool quoteValues, bool lowerTags, bool lowerAttributes)
{
    qsizetype pos = token.start;
    const qsizetype nameStart = token.start + (token.type == HtmlToken::EndTag ? 2 : 1);
    if (recaseTagName && text.mid(nameStart, token.name.size()).compare(token.name, Qt::CaseInsensitive) == 0) {
        out += QStringView(text).mid(pos, nameStart - pos);
        copyName(out, text, nameStart, token.name.size(), lowerTags);
        pos = nameStart + token.name.size();
    }
    for (const HtmlAttribute &a : token.attributes) {
        if (recaseAttributes) {
            out += QStringView(text).mid(pos, a.nameStart - pos);
            copyName(out, text, a.nameStart, a.nameLength, lowerAttributes);
            pos = a.nameStart + a.nameLength;
        }
        if (quoteValues && a.hasValue && a.quote.isNull() && a.valueLength > 0) {
            const QString value = text.mid(a.valueStart, a.valueLength);
            QChar quote;
            if (!value.contains(QLatin1Char('"')))
                quote = QLatin1Char('"');
            else if (!value.contains(QLatin1Char('\'')))
                quote = QLatin1Char('\'');
            if (!quote.isNull()) {
                out += QStringView(text).mid(pos, a.valueStart - pos);
                out += quote;
                out += value;
                out += quote;
                pos = a.valueStart + a.valueLength;
            }
        }
    }
    out += QStringView(text).mid(pos, token.end - pos);
}

} // namespace

bool ConvertTagCase(bool lowerTags, bool lowerAttributes, QString &output, const QString &text)
{
    if (text.isEmpty())
        return false;

    QString out;
    out.reserve(text.size() + text.size() / 16);
    int foreignDepth = 0;
    // A tag whose attribute quote never closes is text, and so is all after it up to a
    // quote character; a quote added to a value further on would close it and turn that
    // text into the tag's value. After such a tag no quotes are added.
    bool quoteValues = true;
    static const QRegularExpression tagStart(QStringLiteral("<[A-Za-z]"));
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        const bool isTag = token.type == HtmlToken::StartTag || token.type == HtmlToken::EndTag;
        const QStringView raw = QStringView(text).mid(token.start, token.length());
        if (token.type == HtmlToken::Text && !token.rawText && raw.contains(tagStart))
            quoteValues = false;
        if (!isTag || raw.contains(QLatin1String("<?")) || raw.contains(QLatin1String("<%"))) {
            out += raw;
            continue;
        }
        const bool root = isForeignRoot(token.name);
        if (token.type == HtmlToken::EndTag && root && foreignDepth > 0)
            --foreignDepth;
        const bool inForeign = foreignDepth > 0;
        // The root's own name is not case-sensitive; names below it and its attributes are.
        writeTag(out, text, token, !inForeign, !inForeign && !root, quoteValues, lowerTags, lowerAttributes);
        if (token.type == HtmlToken::StartTag && root && !token.selfClosing)
            ++foreignDepth;
    }
    output = out;
    return true;
}
