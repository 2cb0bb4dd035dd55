// Reading tags and attribute values out of a page: every value stays on one line, so
// the lists split back into as many values as the tags hold, and the tags found by
// name are tags of the full list.

#include "FuzzSupport.h"

#include "core/HTMLParser.h"
#include "core/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QString page = TextCodec::decodeUtf8(Fuzz::bytes(data, size));
    const QString hrefs = GetTagAttribute(page, QStringLiteral("a"), QStringLiteral("href"));
    const QStringList values = ParserListValues(hrefs);
    FUZZ_CHECK(
        values.size() == hrefs.count(QStringLiteral("\r\n")),
        QStringLiteral("%1 values in a list of %2 lines").arg(values.size()).arg(hrefs.count(QStringLiteral("\r\n"))));
    for (const QString &value : values)
        FUZZ_CHECK(!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')),
                   QStringLiteral("a value over two lines"));

    const QStringList tags = GetTagList(page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString named = GetTagsByName(QStringLiteral("img"), page);
    if (!named.isEmpty()) {
        for (const QString &tag : named.split(QLatin1Char('\n')))
            FUZZ_CHECK(tags.contains(tag), QStringLiteral("tag found by name is not in the tag list: ") + tag);
    }
    const QStringList pairs = ParserListValues(GetAttributePairs(page));
    for (const QString &pair : pairs)
        FUZZ_CHECK(pair.contains(QLatin1Char('=')), QStringLiteral("an attribute pair without \"=\": ") + pair);
    return 0;
}
