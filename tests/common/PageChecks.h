#pragma once
// What a page shows and sends, read with the program's tokenizer, for comparing a page
// before and after a tool rewrote it: its visible text, the text of its preformatted
// elements, its form values and its duplicate ids.

#include "core/CharacterEntities.h"
#include "core/HtmlTokenizer.h"

#include <QHash>
#include <QStringList>

namespace PageChecks
{

struct PageReading {
    QString text;          // the visible text without any blank (where blanks go is layout)
    QStringList preformatted; // each <pre>'s and <xmp>'s text, blanks and all
    QStringList formValues;   // "input name=value", "textarea name=value", "option value"
    int duplicateIds = 0;     // elements whose id an earlier element already has
};

inline QString attributeOf(const HtmlToken &token, const char *name)
{
    const HtmlAttribute *attribute = token.attribute(QLatin1String(name));
    return attribute ? DecodeCharacterReferences(attribute->value, ReferencePlace::AttributeValue) : QString();
}

inline QString withoutBlanks(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// A line feed right after <pre> and <textarea> is not part of their content.
inline QString dropFirstLineFeed(QString text)
{
    if (text.startsWith(QLatin1String("\r\n")))
        return text.mid(2);
    if (text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r')))
        return text.mid(1);
    return text;
}

inline PageReading readPage(const QString &page)
{
    PageReading reading;
    QHash<QString, int> ids;
    int preDepth = 0;
    QString pre;
    QString textareaName;
    bool inTextarea = false;
    bool inXmp = false;
    bool hidden = false; // script, style
    HtmlTokenizer tokenizer(page);
    HtmlToken token;
    while (tokenizer.next(token)) {
        const QString raw = page.mid(token.start, token.length());
        switch (token.type) {
        case HtmlToken::StartTag: {
            if (const HtmlAttribute *id = token.attribute(QStringLiteral("id")))
                if (ids[DecodeCharacterReferences(id->value, ReferencePlace::AttributeValue)]++ > 0)
                    ++reading.duplicateIds;
            if (token.name == QLatin1String("script") || token.name == QLatin1String("style")) {
                hidden = true;
            } else if (token.name == QLatin1String("pre") || token.name == QLatin1String("listing")) {
                if (preDepth++ == 0)
                    pre.clear();
            } else if (token.name == QLatin1String("xmp")) {
                inXmp = true;
                pre.clear();
            } else if (token.name == QLatin1String("textarea")) {
                inTextarea = true;
                textareaName = attributeOf(token, "name");
                reading.formValues << QStringLiteral("textarea ") + textareaName + QLatin1Char('=');
            } else if (token.name == QLatin1String("input")) {
                reading.formValues << QStringLiteral("input ") + attributeOf(token, "name") + QLatin1Char('=') +
                                          attributeOf(token, "value");
            } else if (token.name == QLatin1String("option") && token.attribute(QStringLiteral("value"))) {
                reading.formValues << QStringLiteral("option ") + attributeOf(token, "value");
            } else if (token.name == QLatin1String("br") && preDepth > 0) {
                pre += QLatin1Char('\n');
            }
            break;
        }
        case HtmlToken::EndTag:
            if (token.name == QLatin1String("script") || token.name == QLatin1String("style")) {
                hidden = false;
            } else if ((token.name == QLatin1String("pre") || token.name == QLatin1String("listing")) && preDepth > 0) {
                if (--preDepth == 0)
                    reading.preformatted << dropFirstLineFeed(pre);
            } else if (token.name == QLatin1String("xmp") && inXmp) {
                inXmp = false;
                reading.preformatted << pre;
            } else if (token.name == QLatin1String("textarea")) {
                inTextarea = false;
            }
            break;
        case HtmlToken::Text: {
            if (hidden)
                break;
            // An xmp shows its text as written; elsewhere references are decoded.
            const QString text = inXmp ? raw : DecodeCharacterReferences(raw);
            if (inTextarea) {
                reading.formValues.last() += dropFirstLineFeed(text);
                break;
            }
            reading.text += withoutBlanks(text);
            if (preDepth > 0 || inXmp)
                pre += text;
            break;
        }
        default:
            break;
        }
    }
    return reading;
}

} // namespace PageChecks
