#include "sitetools/CleanerMarkup.h"

#include "core/CharacterEntities.h"
#include "core/HtmlTokenizer.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace CodeCleaner
{

namespace
{

bool startsWithLineBreak(QStringView text)
{
    return text.startsWith(QLatin1Char('\n')) || text.startsWith(QLatin1Char('\r'));
}

// A tag's text with its name (after "<" or "</") replaced.
QString renamedTag(const QString &text, const HtmlToken &tag, const QString &name)
{
    const qsizetype nameAt = tag.start + (tag.type == HtmlToken::EndTag ? 2 : 1);
    return text.mid(tag.start, nameAt - tag.start) + name +
           text.mid(nameAt + tag.name.size(), tag.end - nameAt - tag.name.size());
}

// An attribute's value as a browser reads it.
QString attributeValue(const HtmlAttribute *attribute)
{
    return attribute ? DecodeCharacterReferences(attribute->value, ReferencePlace::AttributeValue) : QString();
}

// An <a name> that tidy gives an id of the same value: one without an id, or one whose
// id is its name (id then indexes that attribute).
struct NamedAnchor {
    HtmlToken tag;
    qsizetype id = -1;
};

struct PageIds {
    QHash<QString, int> count;                        // every element's id
    QHash<QString, QList<NamedAnchor>> namedAnchors; // by name, in text order
};

PageIds idsOf(const QString &text)
{
    PageIds ids;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token)) {
        if (token.type != HtmlToken::StartTag)
            continue;
        const HtmlAttribute *id = token.attribute(QStringLiteral("id"));
        const QString idValue = id ? attributeValue(id) : QString();
        if (id)
            ++ids.count[idValue];
        const HtmlAttribute *name = token.name == QLatin1String("a") ? token.attribute(QStringLiteral("name")) : nullptr;
        if (!name)
            continue;
        const QString value = attributeValue(name);
        if (id && idValue != value)
            continue;
        ids.namedAnchors[value].append({token, id ? qsizetype(id - token.attributes.constData()) : -1});
    }
    return ids;
}

// Where the content of each closed <textarea> lies.
QList<std::pair<qsizetype, qsizetype>> textareaContents(const QString &text)
{
    QList<std::pair<qsizetype, qsizetype>> contents;
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(text);
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens.at(i).type != HtmlToken::StartTag || !tokens.at(i).isTag(QStringLiteral("textarea")))
            continue;
        const qsizetype from = tokens.at(i).end;
        if (tokens.at(i + 1).rawText)
            ++i;
        if (i + 1 < tokens.size() && tokens.at(i + 1).type == HtmlToken::EndTag &&
            tokens.at(i + 1).isTag(QStringLiteral("textarea")))
            contents.append({from, tokens.at(i + 1).start});
        else
            contents.append({from, -1}); // never closed
    }
    return contents;
}

// What a textarea sends: its text decoded, without the line feed that may follow the
// start tag.
QString textareaValue(QStringView content)
{
    if (content.startsWith(u"\r\n"))
        content = content.mid(2);
    else if (startsWithLineBreak(content))
        content = content.mid(1);
    return DecodeCharacterReferences(content);
}

} // namespace

QString PrepareForTidy(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype copied = 0;
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(text);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const HtmlToken &token = tokens.at(i);
        if (token.isTag(QStringLiteral("xmp"))) {
            out += QStringView(text).mid(copied, token.start - copied);
            out += renamedTag(text, token, QStringLiteral("pre"));
            copied = token.end;
            if (token.type == HtmlToken::StartTag && i + 1 < tokens.size() && tokens.at(i + 1).rawText) {
                const HtmlToken &content = tokens.at(++i);
                const QString literal = text.mid(content.start, content.length());
                // A <pre> drops a line feed right after its start tag; an <xmp> does not.
                if (startsWithLineBreak(literal))
                    out += QLatin1Char('\n');
                out += literal.toHtmlEscaped();
                copied = content.end;
            }
        }
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString DropAddedDuplicateIds(const QString &original, const QString &cleaned)
{
    const PageIds before = idsOf(original);
    const PageIds after = idsOf(cleaned);
    // The id attributes to take out, each with the blanks before it.
    QList<std::pair<qsizetype, qsizetype>> cuts;
    for (auto it = after.namedAnchors.cbegin(); it != after.namedAnchors.cend(); ++it) {
        const QString &value = it.key();
        // One element may take a name's id where the page had none.
        qsizetype excess = after.count.value(value) - std::max(before.count.value(value), 1);
        if (excess <= 0)
            continue;
        QList<NamedAnchor> withId;
        for (const NamedAnchor &anchor : it.value())
            if (anchor.id >= 0)
                withId.append(anchor);
        const QList<NamedAnchor> earlier = before.namedAnchors.value(value);
        // The same anchors as before, in the same order: those that had no id lose
        // tidy's. Otherwise the last ones do.
        const bool matched = earlier.size() == withId.size();
        for (qsizetype k = withId.size() - 1; k >= 0 && excess > 0; --k) {
            if (matched && earlier.at(k).id >= 0)
                continue;
            const HtmlToken &tag = withId.at(k).tag;
            const HtmlAttribute &id = tag.attributes.at(withId.at(k).id);
            qsizetype from = id.nameStart;
            while (from > tag.start && cleaned.at(from - 1).isSpace())
                --from;
            cuts.append({from, id.end});
            --excess;
        }
    }
    std::sort(cuts.begin(), cuts.end());
    QString out = cleaned;
    for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut)
        out.remove(cut->first, cut->second - cut->first);
    return out;
}

QString RestoreTextareaValues(const QString &original, const QString &cleaned)
{
    const auto before = textareaContents(original);
    const auto after = textareaContents(cleaned);
    if (before.size() != after.size())
        return cleaned; // not the same textareas
    QString out = cleaned;
    for (qsizetype i = after.size() - 1; i >= 0; --i) {
        const auto [from, to] = after.at(i);
        const auto [originalFrom, originalTo] = before.at(i);
        if (to < 0 || originalTo < 0)
            continue;
        const QStringView content = QStringView(original).mid(originalFrom, originalTo - originalFrom);
        if (textareaValue(content) != textareaValue(QStringView(cleaned).mid(from, to - from)))
            out.replace(from, to - from, content.toString());
    }
    return out;
}

} // namespace CodeCleaner
