// Toolbar layout files: a layout that reads is written and read again to the
// same layout.

#include "FuzzSupport.h"

#include "shell/BarLayouts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Input that does not parse is no finding; only inputs that read as a layout are checked.
    const std::optional<BarLayoutFile> layout = ParseBarLayout(Fuzz::bytes(data, size));
    if (!layout)
        return 0;
    // Every parsed bar must keep within BarLayoutMaxItems; the bar's name is the reported detail.
    for (const BarLayoutFile::Bar &bar : layout->bars)
        FUZZ_CHECK(bar.items.size() <= BarLayoutMaxItems, bar.name);
    const QByteArray text = BarLayoutText(*layout);
    QString error;
    // The error string carries the parser's reason into the failure message.
    const std::optional<BarLayoutFile> again = ParseBarLayout(text, &error);
    FUZZ_CHECK(again.has_value(), QStringLiteral("a written layout does not read: ") + error);
    FUZZ_CHECK(again->state == layout->state, QStringLiteral("dock state changed"));
    FUZZ_CHECK(again->bars.size() == layout->bars.size(), QStringLiteral("bar count changed"));
    // Bars are compared index by index, so a reordering fails too.
    for (qsizetype i = 0; i < layout->bars.size(); ++i) {
        const BarLayoutFile::Bar &was = layout->bars.at(i);
        const BarLayoutFile::Bar &is = again->bars.at(i);
        FUZZ_CHECK(was.name == is.name && was.items == is.items && was.visible == is.visible,
                   QStringLiteral("bar %1 changed").arg(was.name));
    }
    // Writing the reread layout must give the same text, so saving twice changes nothing.
    FUZZ_CHECK(BarLayoutText(*again) == text, QStringLiteral("the text of the layout changed"));
    return 0;
}
