// DHTML menu files (*.mnu): a design that reads is written and read again to
// the same design, also when written over the file it came from.

#include "FuzzSupport.h"

#include "authoring/DHTMLMenuModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const MenuFileRead read = ReadMenuFile(input);
    if (!read.ok) {
        FUZZ_CHECK(!read.error.isEmpty(), QStringLiteral("refused without a reason"));
        return 0;
    }
    const QByteArray written = WriteMenuFile(read.design.model, read.design.options);
    const MenuFileRead again = ReadMenuFile(written);
    FUZZ_CHECK(again.ok, QStringLiteral("a written menu file does not read: ") + again.error);
    FUZZ_CHECK(again.design.options == read.design.options, QStringLiteral("options changed"));
    FUZZ_CHECK(again.design.model.count() == read.design.model.count(), QStringLiteral("item count changed"));
    FUZZ_CHECK(WriteMenuFile(again.design.model, again.design.options) == written,
               QStringLiteral("the design changed on the way"));

    // Saved over the old content: the design still reads back the same.
    const MenuFileRead over = ReadMenuFile(WriteMenuFile(read.design.model, read.design.options, input));
    FUZZ_CHECK(over.ok && WriteMenuFile(over.design.model, over.design.options) == written,
               QStringLiteral("the design changed when written over its file"));
    return 0;
}
