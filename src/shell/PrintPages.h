#pragma once
// What printing and the print preview window share, whatever made the pages: the code
// view's painted pages or a web page's PDF pages. A device's page in its own pixels, the
// pages a print dialog chose, how copies are sent, the printing loop itself, and the
// page source the preview window draws from.

#include <QList>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QSize;
class QWidget;

// What pagination and printing need to know about a device, in its own pixels.
struct PrintDeviceValues {
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;

    // A US Letter page (8.5 x 11 inches) at the given resolution: what pages are made
    // for when there is no printer to ask.
    static PrintDeviceValues letterAt(int pixelsPerInch);
    // The printer's resolution, paper size and the offset of its printable area.
    static PrintDeviceValues of(const QPrinter &printer);
    bool operator==(const PrintDeviceValues &) const = default;
};

namespace PreviewPrint
{
// How a range of pages is sent to the printer for a number of copies: either each page
// once and the device makes the copies, or the pages in the order to send them with
// the device's own count at 1.
struct CopyPlan {
    int deviceCopies = 1;
    bool deviceCollates = false;
    QList<int> pages; // 0-based page indexes in the order they are sent
    bool operator==(const CopyPlan &) const = default;
};
CopyPlan planCopies(int first, int last, int copies, bool collate, bool deviceMakesCopies);

// The 0-based first and last page the print dialog left in the printer for a document
// of count pages (at least one): all of them, or the chosen range kept inside.
struct PageRange {
    int first = 0;
    int last = 0;
};
PageRange chosenRange(const QPrinter &printer, int count);

// Prints pages first..last (0-based, inside the document) with the copies the printer
// holds, drawing each through drawPage with the painter's origin at the paper's corner
// (device holds the printer's values). beforePage is told each page index as it is
// sent. The printer's copy settings are the user's again afterwards. False and an
// error text when the printer or the file could not take the job.
using DrawPage = std::function<bool(QPainter &painter, int index, const PrintDeviceValues &device)>;
bool printPages(QPrinter &printer, int first, int last, const DrawPage &drawPage, QString *error,
                const std::function<void(int index)> &beforePage = {});

// Tells the user that printing failed and why.
void reportPrintFailure(QWidget *owner, const QString &reason);
} // namespace PreviewPrint

// The pages the print preview window shows, and printing them from there.
class TPreviewPageSource
{
public:
    virtual ~TPreviewPageSource() = default;

    virtual int PageCount() const = 0;
    // The page's size and resolution, in its own pixels.
    virtual PrintDeviceValues PageDevice(int index) const = 0;
    // Draws the page into the rectangle (0, 0, size) of the painter.
    virtual void PaintPage(QPainter &painter, int index, const QSize &size) const = 0;
    // The print dialog, then the chosen pages printed. False when cancelled or when the
    // printing failed (the failure is reported to the user).
    virtual bool PrintPages(QWidget *owner) = 0;
};
