// Personal word list: the input's first line is a word added to the list the rest
// of the input holds. The words read are trimmed, not empty and hold no line break;
// adding a word keeps every byte of the old list, and the list then reads as the old
// words followed by the new one.

#include "FuzzSupport.h"

#include "shell/SpellDictionary.h"

namespace
{

void checkWords(const QStringList &words, const char *which)
{
    for (const QString &word : words) {
        FUZZ_CHECK(!word.isEmpty() && word == word.trimmed() && !word.contains(QLatin1Char('\n')) &&
                       !word.contains(QLatin1Char('\r')),
                   QStringLiteral("%1 list: bad word \"%2\"").arg(QLatin1String(which), word));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    qsizetype end = 0;
    while (end < input.size() && input.at(end) != '\n' && input.at(end) != '\r')
        ++end;
    const QString word = QString::fromUtf8(input.left(end));
    const QByteArray list = input.mid(end + 1);

    const QStringList words = PersonalWords(list);
    checkWords(words, "old");
    if (word.trimmed().isEmpty())
        return 0;
    const QByteArray added = PersonalListWithWord(list, word);
    FUZZ_CHECK(added.startsWith(list), QStringLiteral("bytes of the old list changed"));
    const QStringList after = PersonalWords(added);
    checkWords(after, "new");
    FUZZ_CHECK(after == words + QStringList{word.trimmed()},
               QStringLiteral("adding \"%1\" to %2 words reads back %3 words")
                   .arg(word)
                   .arg(words.size())
                   .arg(after.size()));
    return 0;
}
