// DHTML window designs: a design that reads is written and read again to the same
// values, and the text escaping undoes itself.

#include "FuzzSupport.h"

#include "authoring/DWindowDesign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    const DWindow::Values base = DWindow::defaultValues();
    const DWindow::ReadResult read = DWindow::ReadWindowDesign(text, base);
    if (!read.values) {
        FUZZ_CHECK(!read.error.isEmpty() && read.errorLine > 0, QStringLiteral("refused without naming a line"));
    } else {
        const QString written = DWindow::WriteWindowDesign(*read.values);
        const DWindow::ReadResult again = DWindow::ReadWindowDesign(written, base);
        FUZZ_CHECK(again.values.has_value(), QStringLiteral("a written design does not read: ") + again.error);
        FUZZ_CHECK(*again.values == *read.values, QStringLiteral("the values changed on the way"));
        FUZZ_CHECK(DWindow::WriteWindowDesign(*again.values) == written, QStringLiteral("the text changed on the way"));
    }

    // Escaping is undone exactly for one-line text (line breaks become "<br>" by design).
    QString line = text;
    line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    FUZZ_CHECK(DWindow::unescapeText(DWindow::escapeText(line)) == line, QStringLiteral("escaping does not undo itself"));
    return 0;
}
