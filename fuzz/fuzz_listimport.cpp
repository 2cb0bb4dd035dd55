// List import: the lines an imported file puts into the item box are the file's lines
// (as the editor decodes it), whole and in order, none holding a line break; the box
// breaks lines at the line and paragraph separators too. The list built from them has
// one item line per line, each holding the line's text as it stands.

#include "FuzzSupport.h"

#include "authoring/FontMarkup.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"

namespace
{

bool isBoxBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QStringList lines = ImportedListLines(input);
    FUZZ_CHECK(Fuzz::linesCoverText(lines, TextCodec::textOfFile(input), isBoxBreak), QStringLiteral("the lines are not the file's lines"));

    ListValues values;
    values.type = ListType::Numbered;
    values.lines = lines;
    const QStringList built = BuildList(values).split(kCrLf);
    FUZZ_CHECK(built.size() == lines.size() + 2, QStringLiteral("%1 lines gave %2 list lines")
                                                     .arg(lines.size())
                                                     .arg(built.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(built.at(i + 1) == QStringLiteral("    <li>") + lines.at(i) + QStringLiteral("</li>"),
                   QStringLiteral("item %1 is not its line").arg(i));
    return 0;
}
