// Table designer files (*.ttd) and clipboard fragments: a design that reads is written
// and read again to the same design, and it exports without trouble.

#include "FuzzSupport.h"

#include "sitetools/TableDesignExport.h"
#include "sitetools/TableDesignFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const TableDesignFile::ReadResult read = TableDesignFile::parse(input);
    // parse gives a design only when the input reads; when it gives none, problems must hold a
    // reason.
    if (!read.design) {
        FUZZ_CHECK(!read.problems.isEmpty(), QStringLiteral("refused without a reason"));
    } else {
        const QByteArray written = TableDesignFile::write(*read.design);
        const TableDesignFile::ReadResult again = TableDesignFile::parse(written);
        FUZZ_CHECK(again.design.has_value(),
                   QStringLiteral("a written design does not read: ") + again.problems.join(QLatin1Char(' ')));
        // The designs are compared for content, and the second write is compared with the first
        // for a stable file text.
        FUZZ_CHECK(*again.design == *read.design, QStringLiteral("the design changed on the way"));
        FUZZ_CHECK(TableDesignFile::write(*again.design) == written, QStringLiteral("the file changed on the way"));
        // The export only has to produce a page with a body element.
        const QString page = ExportTableDesign(*read.design, PictureLocations::Absolute, QString());
        FUZZ_CHECK(page.contains(QStringLiteral("<body")), QStringLiteral("the export has no body"));
    }

    // The input is also tried as a clipboard fragment, whether or not it read as a design, and a
    // fragment that reads must come back unchanged.
    if (const auto fragment = TableDesignFile::parseFragment(input)) {
        const auto again = TableDesignFile::parseFragment(TableDesignFile::writeFragment(*fragment));
        FUZZ_CHECK(again && *again == *fragment, QStringLiteral("a clipboard fragment changed on the way"));
    }
    return 0;
}
