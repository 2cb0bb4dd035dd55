/*
 * Computes page sizes for a printer or a made-up page, plans how copies are sent, and runs the
 * printing loop that every preview page source shares. printPages reads the user's copy count and
 * collation from the printer. It then asks planCopies whether the device makes the copies or the
 * page list must repeat pages itself. Each planned page is drawn through the caller's DrawPage,
 * with the origin moved to the paper's corner. chosenRange turns a print dialog's 1-based range
 * into the 0-based first and last indexes that printPages takes.
 */
#include "shell/PrintPages.h"

#include "platform/Prompts.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

// Example: at 96 pixels per inch the page is 816 x 1056. The offsets stay 0 because a made-up page
// has no unprintable margin.
PrintDeviceValues PrintDeviceValues::letterAt(int pixelsPerInch)
{
    PrintDeviceValues v;
    v.pixelsPerInchX = pixelsPerInch;
    v.pixelsPerInchY = pixelsPerInch;
    // qRound is needed because 8.5 times an odd resolution is fractional: 75 pixels per inch gives
    // 637.5, rounded to 638.
    v.physicalWidth = qRound(pixelsPerInch * 8.5);
    v.physicalHeight = pixelsPerInch * 11;
    return v;
}

// Both sizes are in device pixels. The offset is how far the printable page rectangle sits inside
// the paper rectangle, and printPages translates by minus that offset so drawing can use paper
// coordinates.
PrintDeviceValues PrintDeviceValues::of(const QPrinter &printer)
{
    PrintDeviceValues v;
    v.pixelsPerInchX = printer.logicalDpiX();
    v.pixelsPerInchY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    v.physicalWidth = qRound(paper.width());
    v.physicalHeight = qRound(paper.height());
    v.offsetX = qRound(page.left() - paper.left());
    v.offsetY = qRound(page.top() - paper.top());
    return v;
}

namespace PreviewPrint
{

// Copies below 1 count as 1. When the device makes copies, each page is listed once and the count
// and collation go to the device. Otherwise deviceCopies stays 1 and the list repeats the pages
// itself: for pages 0..1 and 2 copies, collated gives 0,1,0,1 and uncollated gives 0,0,1,1. If
// first is greater than last, the list is empty.
CopyPlan planCopies(int first, int last, int copies, bool collate, bool deviceMakesCopies)
{
    CopyPlan plan;
    copies = std::max(1, copies);
    if (deviceMakesCopies) {
        plan.deviceCopies = copies;
        plan.deviceCollates = collate;
        for (int page = first; page <= last; ++page)
            plan.pages.append(page);
        return plan;
    }
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = first; page <= last; ++page)
                plan.pages.append(page);
    } else {
        for (int page = first; page <= last; ++page)
            for (int copy = 0; copy < copies; ++copy)
                plan.pages.append(page);
    }
    return plan;
}

// Example: for a count of 10 and a dialog range of 3 to 20, first is 2 and last is 9. A toPage of
// 0 means up to the last page. A fromPage of 0, or any setting other than a page range, keeps
// 0..count-1. Raising count to 1 keeps the clamp bounds from crossing.
PageRange chosenRange(const QPrinter &printer, int count)
{
    count = std::max(1, count);
    PageRange range{0, count - 1};
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        range.first = std::clamp(printer.fromPage() - 1, 0, count - 1);
        range.last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : count - 1, range.first, count - 1);
    }
    return range;
}

// The printer's copy settings are swapped for the plan's values only for this job, and the user's
// values are put back on every path. The wait cursor is restored before returning.
bool printPages(QPrinter &printer, int first, int last, const DrawPage &drawPage, QString *error,
                const std::function<void(int)> &beforePage)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int userCopies = printer.copyCount();
    const bool userCollates = printer.collateCopies();
    const CopyPlan plan = planCopies(first, last, userCopies, userCollates, printer.supportsMultipleCopies());
    // When the plan repeats pages itself, its device count is 1, so the device does not multiply
    // the repeats again.
    printer.setCopyCount(plan.deviceCopies);
    printer.setCollateCopies(plan.deviceCollates);
    bool ok = true;
    QString problem;
    {
        QPainter painter;
        // For PDF output, a failed begin is reported as the named file not being written.
        if (!painter.begin(&printer)) {
            ok = false;
            problem = printer.outputFormat() == QPrinter::PdfFormat
                          ? QStringLiteral("The file %1 could not be written.").arg(printer.outputFileName())
                          : QStringLiteral("The printer could not start the job.");
        } else {
            const PrintDeviceValues device = PrintDeviceValues::of(printer);
            // The loop stops at the first failure. newPage is called only between pages, so no
            // blank page follows the last one.
            for (int n = 0; n < plan.pages.size() && ok; ++n) {
                const int index = plan.pages.at(n);
                if (beforePage)
                    beforePage(index);
                // Saving and restoring around each page keeps the translations from adding up from
                // one page to the next.
                painter.save();
                // The painter starts at the printable area; pages are laid out from the
                // paper's corner.
                painter.translate(-device.offsetX, -device.offsetY);
                if (!drawPage(painter, index, device)) {
                    ok = false;
                    problem = QStringLiteral("Page %1 could not be drawn.").arg(index + 1);
                }
                painter.restore();
                if (ok && n + 1 < plan.pages.size() && !printer.newPage()) {
                    ok = false;
                    problem = QStringLiteral("The printer did not take page %1.").arg(plan.pages.at(n + 1) + 1);
                }
            }
            // end is called even after a failure so the job is closed. Its own failure sets the
            // message only when nothing failed earlier.
            if (!painter.end() && ok) {
                ok = false;
                problem = QStringLiteral("The printer did not finish the job.");
            }
        }
    }
    // A printer can take every page and still end in an error state, so this check runs after the
    // job.
    if (ok && printer.printerState() == QPrinter::Error) {
        ok = false;
        problem = QStringLiteral("The printer reported an error.");
    }
    printer.setCopyCount(userCopies);
    printer.setCollateCopies(userCollates);
    QApplication::restoreOverrideCursor();
    // The caller's string is written only on failure and left untouched on success.
    if (!ok && error)
        *error = problem;
    return ok;
}

void reportPrintFailure(QWidget *owner, const QString &reason)
{
    prompts().message(QStringLiteral("Print"),
                      QStringLiteral("The document could not be printed.") + QStringLiteral("\r\n\r\n") + reason,
                      PromptIcon::Error, PromptButtons::Ok, owner);
}

} // namespace PreviewPrint
