// DHTML menu template: the input's first line is a value the user types (the font
// name and an item's text), the rest is the template file. Filled in, every template
// line without a percent sign comes out unchanged and in order, every line ends with
// CR LF, and a value goes in once, as it is: a placeholder it holds is not filled.

#include "FuzzSupport.h"

#include "authoring/DHTMLMenuScript.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString typed = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QString templateText =
        TextCodec::textOfFile(newline < 0 ? QByteArray() : input.mid(newline + 1)) + QStringLiteral("\n%FontFamily%");

    MenuModel model;
    model.appendRoot(typed, TMyRec());
    MenuOptions options;
    options.fontName = typed;
    const QString out = FillMenuTemplate(templateText, model, options);

    FUZZ_CHECK(out.endsWith(EscapeScriptString(typed) + kCrLf), QStringLiteral("the font name went in changed"));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool crLf = out.at(i) == QLatin1Char('\r') && i + 1 < out.size() && out.at(i + 1) == QLatin1Char('\n');
        FUZZ_CHECK(crLf || (out.at(i) != QLatin1Char('\r') && out.at(i) != QLatin1Char('\n')),
                   QStringLiteral("a line break other than CR LF at %1").arg(i));
        if (crLf)
            ++i;
    }
    qsizetype at = 0;
    for (const QString &line : TextLines(templateText)) {
        if (line.contains(QLatin1Char('%')))
            continue;
        qsizetype found = out.indexOf(line + kCrLf, at);
        while (found > 0 && out.at(found - 1) != QLatin1Char('\n'))
            found = out.indexOf(line + kCrLf, found + 1);
        FUZZ_CHECK(found >= 0, QStringLiteral("template line \"%1\" lost or out of order").arg(line));
        at = found + line.size() + 2;
    }
    return 0;
}
