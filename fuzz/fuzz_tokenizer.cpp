// The tag tokenizer: its tokens cover the text in order, without gaps or
// overlaps, and every attribute lies inside its tag; reading a text looks at each
// character a few times at most, however many tags in it never close.

#include "FuzzSupport.h"

#include "core/HtmlTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(text);
    qsizetype at = 0;
    for (const HtmlToken &token : tokens) {
        FUZZ_CHECK(token.start == at,
                   QStringLiteral("token starts at %1, previous ended at %2").arg(token.start).arg(at));
        FUZZ_CHECK(token.end > token.start, QStringLiteral("empty token at %1").arg(token.start));
        FUZZ_CHECK(token.end <= text.size(),
                   QStringLiteral("token ends at %1 past %2").arg(token.end).arg(text.size()));
        if (token.type == HtmlToken::StartTag || token.type == HtmlToken::EndTag)
            FUZZ_CHECK(token.name == token.name.toLower(), token.name);
        for (const HtmlAttribute &attribute : token.attributes) {
            FUZZ_CHECK(attribute.nameStart > token.start && attribute.end <= token.end,
                       QStringLiteral("attribute %1 outside its tag").arg(attribute.name));
            FUZZ_CHECK(text.mid(attribute.nameStart, attribute.nameLength).toLower() == attribute.name, attribute.name);
            if (attribute.valueStart >= 0) {
                FUZZ_CHECK(attribute.valueStart + attribute.valueLength <= attribute.end, attribute.name);
                FUZZ_CHECK(text.mid(attribute.valueStart, attribute.valueLength) == attribute.value, attribute.value);
            }
        }
        at = token.end;
    }
    FUZZ_CHECK(at == text.size(), QStringLiteral("tokens end at %1 of %2").arg(at).arg(text.size()));

    // The step-by-step reader gives the same tokens.
    HtmlTokenizer reader(text);
    HtmlToken token;
    qsizetype count = 0;
    while (reader.next(token)) {
        FUZZ_CHECK(count < tokens.size() && tokens.at(count).start == token.start && tokens.at(count).end == token.end,
                   QStringLiteral("token %1 differs").arg(count));
        ++count;
    }
    FUZZ_CHECK(count == tokens.size(),
               QStringLiteral("%1 tokens step by step, %2 at once").arg(count).arg(tokens.size()));
    FUZZ_CHECK(reader.charactersRead() <= 8 * (text.size() + 8),
               QStringLiteral("%1 characters read for %2").arg(reader.charactersRead()).arg(text.size()));
    return 0;
}
