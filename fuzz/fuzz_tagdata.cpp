// The Tags page's data files (tag files and their attribute lines), the
// special-characters table, and the script library's item files: whatever the
// lines, the fields taken from them are pieces of the file as documented.

#include "FuzzSupport.h"

#include "core/CharacterEntities.h"
#include "core/GeneralHelpers.h"
#include "shell/WebItem.h"
#include "shell/tsTabRoutines.h"

#include <QDir>
#include <QFile>

namespace
{

// Each line of the input is taken as a tag line: its node text holds no single quote, each split
// field is trimmed and free of double quotes, and the attribute node text starts with the
// lower-cased attribute name.
void checkTagLines(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString node = TagData::TagLineText(line);
        FUZZ_CHECK(!node.contains(QLatin1Char('\'')), node);

        QString remaining = line;
        // At most 64 fields are taken from one line, which bounds the work on lines with many
        // commas.
        for (int field = 0; field < 64; ++field) {
            const qsizetype before = remaining.size();
            const QString value = TagData::SplitTagField(remaining);
            FUZZ_CHECK(!value.contains(QLatin1Char('"')) && value == value.trimmed(), value);
            if (remaining.size() == before)
                break; // no comma left: the last field repeats
            // Equal sizes already broke out above, so this only catches a split that makes
            // remaining longer.
            FUZZ_CHECK(remaining.size() < before, QStringLiteral("a field was taken without shortening the line"));
        }
        const TagData::AttributeFields fields = TagData::SplitAttributeLine(line);
        FUZZ_CHECK(TagData::AttributeNodeText(line).startsWith(fields.name.toLower()), line);
    }
}

void checkSpecialCharacters(const QString &path, const QString &text)
{
    QString normal = text;
    // CR LF and lone CR become LF, and the empty piece after a final break is dropped, so
    // "a\r\nb\n" gives two lines and must give two rows.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    const QList<SpecialCharRow> rows = ReadSpecialCharRows(path);
    FUZZ_CHECK(rows.size() == lines.size(), QStringLiteral("%1 rows for %2 lines").arg(rows.size()).arg(lines.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SpecialCharRow &row = rows.at(i);
        const QString &line = lines.at(i);
        // A row's character starts its line, is at most two UTF-16 units, and is empty only for an
        // empty line.
        FUZZ_CHECK(line.startsWith(row.character) && row.character.size() <= 2, line);
        FUZZ_CHECK(line.isEmpty() == row.character.isEmpty(), line);
        // A found entity ends in ';' and appears in the line after the character, right after a
        // semicolon.
        if (!row.entity.isEmpty())
            FUZZ_CHECK(row.entity.endsWith(QLatin1Char(';')) &&
                           line.indexOf(QLatin1Char(';') + row.entity, row.character.size()) >= 0,
                       line + QStringLiteral(" -> ") + row.entity);
    }
}

void checkScriptItem(const QString &path)
{
    TItem item;
    item.FileName = path;
    QString error;
    // FillItem must succeed on any bytes, and when the file holds text, every field it fills must
    // be a piece of that text.
    FUZZ_CHECK(FillItem(item, true, &error), error);
    QString text;
    FUZZ_CHECK(FileToString(path, text), QStringLiteral("the item file does not read"));
    // An empty file gives nothing to compare and need not count as filled.
    if (text.isEmpty())
        return;
    FUZZ_CHECK(item.ItemState == TItemState::isFilled, QStringLiteral("item not filled"));
    for (const QString *field : {&item.Title, &item.Category, &item.Description, &item.Instructions, &item.Head,
                                 &item.Body, &item.ElementName, &item.ElementAction, &item.ExtraData})
        FUZZ_CHECK(text.contains(*field), QStringLiteral("a field that is not in the file: ") + *field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);
    checkTagLines(text);
    const QDir home(Fuzz::homeFolder());
    const QString path = home.filePath(QStringLiteral("fuzz.dat"));
    // The same file serves as both the special-characters table and the script item, since both
    // readers take a path.
    Fuzz::writeFile(path, input);
    checkSpecialCharacters(path, text);
    checkScriptItem(path);
    return 0;
}
