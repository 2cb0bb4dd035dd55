/*
 * Builds the code view's print pages and replays them for preview and printing. Pagination runs
 * BeginDoc, then NewPage and Canvas for each page, then EndDoc; between those calls m_printing is
 * true, m_canvas paints into the last picture in m_pages, and m_pageStarts records where each page
 * begins in the editor. Each picture reports the printer's metrics, so the editor lays its text
 * out for paper. PaintPage and PrintRange replay the same pictures through playPage, scaled to the
 * target, so preview and print break pages at the same lines. ShowPreviewWindow and PrintPages
 * throw while pagination is open.
 */
#include "sitetools/PrevPrinter.h"

#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "sitetools/PrevForm.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Qt's own default resolution, which QPicture assumes a picture was recorded at.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace
{

// The primary screen's vertical logical resolution, rounded. It falls back to 96 when there is no
// screen or the screen reports zero or less.
int screenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? dpi : 96;
}

// Restores what pagination changes, also when it leaves early.
class PaginationScope
{
public:
    // The steps run in this order: wait cursor, units forced to inches so XPixels and YPixels read
    // lengths as inches during pagination, then the editor's repainting switched off so formatting
    // pages does not redraw it. The editor's earlier update state is kept so it can be restored as
    // it was.
    PaginationScope(TUnits &units, QWidget *editor) : m_units(units), m_saved(units), m_editor(editor)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_units = TUnits::unInches;
        if (m_editor) {
            m_updates = m_editor->updatesEnabled();
            m_editor->setUpdatesEnabled(false);
        }
    }
    // This runs on the normal path and also when PaginateSyntaxMemo rethrows, so the units, the
    // editor's updates and the cursor are never left changed.
    ~PaginationScope()
    {
        m_units = m_saved;
        if (m_editor)
            m_editor->setUpdatesEnabled(m_updates);
        QApplication::restoreOverrideCursor();
    }
    // Copying is deleted because a copy's destructor would restore the units and pop the override
    // cursor a second time.
    PaginationScope(const PaginationScope &) = delete;
    PaginationScope &operator=(const PaginationScope &) = delete;

private:
    TUnits &m_units;
    TUnits m_saved;
    QWidget *m_editor;
    bool m_updates = true;
};

} // namespace

// ---- Device values ------------------------------------------------------------------------------

TLumeMetaFileCanvas::TLumeMetaFileCanvas(const PrintDeviceValues &device) : m_device(device) {}

// The editor sizes its layout against these answers and not QPicture's own. Millimetres are
// derived from pixels and resolution: a width of 2550 at 300 pixels per inch gives 2550 × 25.4 /
// 300 = 215.9, rounded to 216. Any metric not listed, such as depth, is left to QPicture.
int TLumeMetaFileCanvas::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_device.physicalWidth;
    case PdmHeight:
        return m_device.physicalHeight;
    case PdmWidthMM:
        return qRound(m_device.physicalWidth * 25.4 / m_device.pixelsPerInchX);
    case PdmHeightMM:
        return qRound(m_device.physicalHeight * 25.4 / m_device.pixelsPerInchY);
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_device.pixelsPerInchX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_device.pixelsPerInchY;
    default:
        return QPicture::metric(metric);
    }
}

// ---- Conversions and plans ----------------------------------------------------------------------

namespace PreviewPrint
{

// Example: 2.54 cm at 300 pixels per inch with factor 2.54 gives 300 × 2.54 / 2.54 = 300; 1.5 in
// at 96 gives 144.
int pixels(double length, int pixelsPerInch, double unitFactor)
{
    return qRound(pixelsPerInch * length / unitFactor);
}

double unitFactor(TUnits units)
{
    // Every unit other than centimetres counts as inches.
    return units == TUnits::unCentimeters ? 2.54 : 1.0;
}

// Margins are always read as inches here (unit factor 1), whatever Units holds. Example: Letter at
// 96 pixels per inch is 816 × 1056; one-inch margins give x = 96, y = 96, r = 720, b = 960, so the
// rectangle is (96, 96) to (719, 959), 624 × 864.
QRect pageRect(const PrintDeviceValues &device, double left, double top, double right, double bottom)
{
    const int x = pixels(left, device.pixelsPerInchX, 1.0);
    const int y = pixels(top, device.pixelsPerInchY, 1.0);
    const int r = device.physicalWidth - pixels(right, device.pixelsPerInchX, 1.0);
    const int b = device.physicalHeight - pixels(bottom, device.pixelsPerInchY, 1.0);
    // From (x, y) up to, not including, (r, b).
    return QRect(QPoint(x, y), QPoint(r - 1, b - 1));
}

// Pica is divided by 6 because there are six picas to the inch. Units not listed are asked of Qt
// in points and converted from those.
QMarginsF marginsInInches(const QPageLayout &layout)
{
    const QMarginsF m = layout.margins();
    switch (layout.units()) {
    case QPageLayout::Inch:
        return m;
    case QPageLayout::Millimeter:
        return m / 25.4;
    case QPageLayout::Point:
        return m / 72.0;
    case QPageLayout::Pica:
        return m / 6.0;
    default:
        return layout.margins(QPageLayout::Point) / 72.0;
    }
}

// The painter's state is saved and restored, so the caller's transform is left as it was. When the
// target has no device, or reports a resolution of zero, that axis is not corrected (factor 1).
void playPage(QPainter &painter, const TLumeMetaFileCanvas &page, double scaleX, double scaleY)
{
    const QPaintDevice *target = painter.device();
    // Replaying, a picture scales itself from Qt's default resolution to the target's;
    // that is undone here, since the page carries its own resolution.
    const double undoX = target && target->logicalDpiX() > 0 ? double(qt_defaultDpiX()) / target->logicalDpiX() : 1.0;
    const double undoY = target && target->logicalDpiY() > 0 ? double(qt_defaultDpiY()) / target->logicalDpiY() : 1.0;
    painter.save();
    painter.scale(scaleX * undoX, scaleY * undoY);
    painter.drawPicture(0, 0, page);
    painter.restore();
}

} // namespace PreviewPrint

// ---- The engine ---------------------------------------------------------------------------------

TPreviewPrinter::TPreviewPrinter(QObject *owner) : QObject(owner) {}

// The painter is ended while the picture it paints into still exists.
TPreviewPrinter::~TPreviewPrinter()
{
    freeCanvas();
}

// An injected check, when set, decides alone; otherwise any printer known to QPrinterInfo counts.
bool TPreviewPrinter::printerInstalled() const
{
    if (m_printerInstalled)
        return m_printerInstalled();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

// The type codes used here are 0 paginating, 1 printing, 2 pagination complete and 3 print job
// complete. The page is -1 when the message is about no single page.
void TPreviewPrinter::status(const QString &message, int page, int type) const
{
    if (OnStatus)
        OnStatus(message, page, type);
}

// Ending the painter completes the recording of its picture. With no painter this does nothing.
void TPreviewPrinter::freeCanvas()
{
    if (m_canvas) {
        m_canvas->end();
        m_canvas.reset();
    }
}

// Lengths are read in the current Units: 2.54 in centimetres at 300 pixels per inch gives 300.
int TPreviewPrinter::XPixels(double v) const
{
    return PreviewPrint::pixels(v, m_device.pixelsPerInchX, PreviewPrint::unitFactor(Units));
}

int TPreviewPrinter::YPixels(double v) const
{
    return PreviewPrint::pixels(v, m_device.pixelsPerInchY, PreviewPrint::unitFactor(Units));
}

// The old painter is freed first, so NewPage finds no painter to copy and the new document starts
// with the default font and no brush.
void TPreviewPrinter::BeginDoc()
{
    freeCanvas();
    m_printing = true;
    m_pages.clear();
    m_pageStarts.clear();
    NewPage();
}

// The device is measured again on each page, after Orientation is applied to the printer. If any
// of the four printer values is zero or less, or no printer is installed, the page falls back to
// Letter at screen resolution. The callback receives the new page's 1-based number, which equals
// the page count.
void TPreviewPrinter::NewPage()
{
    if (!m_printing)
        throw std::logic_error("Assertion failure");
    PrintDeviceValues device;
    bool bound = false;
    if (m_printer && printerInstalled()) {
        m_printer->setPageOrientation(Orientation);
        device = PrintDeviceValues::of(*m_printer);
        bound = device.pixelsPerInchX > 0 && device.pixelsPerInchY > 0 && device.physicalWidth > 0 &&
                device.physicalHeight > 0;
    }
    if (!bound)
        device = PrintDeviceValues::letterAt(screenPixelsPerInch());
    auto page = std::make_shared<TLumeMetaFileCanvas>(device);
    m_pages.append(page);
    m_device = device;

    // The new painter is made before the old one is freed so that the font, brush and pen carry
    // over from the previous page.
    auto canvas = std::make_unique<QPainter>(page.get());
    if (m_canvas) {
        canvas->setFont(m_canvas->font());
        canvas->setBrush(m_canvas->brush());
        canvas->setPen(m_canvas->pen());
    } else {
        canvas->setFont(QFont(QStringLiteral("Arial"), 10));
        canvas->setBrush(Qt::NoBrush);
    }
    freeCanvas();
    m_canvas = std::move(canvas);
    // The page is marked unused until Canvas is asked for, so that EndDoc can drop a trailing page
    // nobody drew on.
    m_pageUsed = false;
    status(QStringLiteral("Paginating page %1").arg(PageCount()), PageCount(), 0);
    if (OnNewPage)
        OnNewPage(PageCount());
}

// Handing out the painter is taken as drawing, so the page counts as used even if nothing is
// painted.
QPainter &TPreviewPrinter::Canvas()
{
    if (!m_printing || !m_canvas)
        throw std::logic_error("Canvas is not available before BeginDoc");
    m_pageUsed = true;
    return *m_canvas;
}

// A BeginDoc followed directly by EndDoc leaves zero pages, because the only page was never used.
void TPreviewPrinter::EndDoc()
{
    m_printing = false;
    freeCanvas();
    if (!m_pageUsed && !m_pages.isEmpty()) {
        m_pages.removeLast();
        // Only PaginateSyntaxMemo appends page starts, so for other callers the list can be
        // shorter than the pages; a start is removed only when one exists for the dropped page.
        if (m_pageStarts.size() > m_pages.size())
            m_pageStarts.removeLast();
    }
    status(QStringLiteral("Pagination Complete"), -1, 2);
}

// A null editor leaves the earlier pages as they were. The first pass opens the document and each
// later pass adds a page. The text rectangle is computed after the page exists, because m_device
// belongs to that page.
void TPreviewPrinter::PaginateSyntaxMemo(QsciScintilla *editor)
{
    if (!editor)
        return;
    PaginationScope scope(Units, editor);
    const long endPos = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    long pos = 0;
    int page = 0;
    m_leftOutLine = -1;
    // If anything throws, the document is closed before rethrowing. Otherwise m_printing would
    // stay true, and ShowPreviewWindow and PrintPages would throw from then on.
    try {
        do {
            if (page == 0)
                BeginDoc();
            else
                NewPage();
            ++page;
            const TTextOptions &o = TextOptions;
            const QRect area =
                PreviewPrint::pageRect(m_device, o.MarginLeft, o.MarginTop, o.MarginRight, o.MarginBottom);
            // The start is recorded before formatting, so entry i is the first editor position
            // drawn on page i, in step with m_pages.
            m_pageStarts.append(int(pos));
            QPainter &canvas = Canvas();
            // With the draw flag set to 1, Scintilla paints from pos into the rectangle on this
            // painter and returns the position after the last character that fitted.
            const long next =
                editor->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, 1UL, &canvas, area, pos, endPos);
            // Margins that leave no room for a single line would never get further: the
            // rest is left out, and the caller tells the user.
            if (next <= pos) {
                // The line is 0-based; PaginationWarning shows it 1-based.
                m_leftOutLine = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
                break;
            }
            pos = next;
        } while (pos < endPos);
    } catch (...) {
        if (m_printing)
            EndDoc();
        throw;
    }
    EndDoc();
}

QString TPreviewPrinter::PaginationWarning() const
{
    if (m_leftOutLine < 0)
        return QString();
    return QStringLiteral("The page margins leave no room for a line of text: the pages stop at line %1, and the rest "
                          "of the document is left out. Make the margins smaller in Printer Setup.")
        .arg(m_leftOutLine + 1);
}

// The window borrows this engine for as long as it is shown and returns only when it is closed.
void TPreviewPrinter::ShowPreviewWindow(QWidget *parent)
{
    if (m_printing)
        throw std::logic_error("Assertion failure");
    TPreviewForm form(*this, parent);
    form.exec();
}

// With no printer, the user is told and false is returned before any dialog opens. The dialog's
// range is preset to all pages, 1 to the count, and never to less than 1, so zero pages still
// gives a valid range. An accepted dialog with zero pages prints nothing and returns true.
bool TPreviewPrinter::PrintPages(QWidget *owner)
{
    if (m_printing)
        throw std::logic_error("Assertion failure");
    const QString caption = QStringLiteral("Print");
    if (!m_printer) {
        prompts().message(caption, QStringLiteral("The document could not be printed: there is no printer."),
                          PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }
    QPrinter &printer = *m_printer;
    const int count = PageCount();
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, std::max(1, count));
    if (!commandDialogs().print(owner, printer))
        return false;
    if (count == 0)
        return true;
    // The dialog's choice becomes the 0-based first and last page given to PrintRange.
    const PreviewPrint::PageRange range = PreviewPrint::chosenRange(printer, count);
    QString error;
    if (PrintRange(range.first, range.last, &error))
        return true;
    PreviewPrint::reportPrintFailure(owner, error);
    return false;
}

// The error text is written only when the caller passes somewhere to put it. The page range is
// checked against the pages that exist: first below 0, last at or past the count, or first after
// last is refused before anything goes to the printer.
bool TPreviewPrinter::PrintRange(int first, int last, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_printer)
        return fail(QStringLiteral("There is no printer."));
    if (first < 0 || last >= PageCount() || first > last)
        return fail(QStringLiteral("The pages asked for are not in the document."));
    QPrinter &printer = *m_printer;
    printer.setPageOrientation(Orientation);
    printer.setDocName(Title);
    // The scale is the printer's resolution over the picture's. A page recorded on the 96 pixels
    // per inch fallback and printed at 600 dpi is scaled by 6.25.
    const auto draw = [this](QPainter &painter, int index, const PrintDeviceValues &device) {
        const TLumeMetaFileCanvas &page = *m_pages.at(index);
        // The picture's inches to the printer's inches.
        PreviewPrint::playPage(painter, page, double(device.pixelsPerInchX) / page.device().pixelsPerInchX,
                               double(device.pixelsPerInchY) / page.device().pixelsPerInchY);
        return true;
    };
    // Status pages are 1-based, with type 1 for printing.
    const auto announce = [this](int index) {
        status(QStringLiteral("Printing page %1").arg(index + 1), index + 1, 1);
    };
    if (!PreviewPrint::printPages(printer, first, last, draw, error, announce))
        return false;
    status(QStringLiteral("Print Job Complete"), -1, 3);
    return true;
}

// The picture is stretched to the requested size on each axis: an 816 × 1056 page painted into 408
// × 528 is scaled by 0.5 both ways. A page with a width or height of zero is skipped rather than
// divided by.
void TPreviewPrinter::PaintPage(QPainter &painter, int index, const QSize &size) const
{
    const TLumeMetaFileCanvas &page = *m_pages.at(index);
    const PrintDeviceValues &d = page.device();
    if (d.physicalWidth <= 0 || d.physicalHeight <= 0)
        return;
    PreviewPrint::playPage(painter, page, double(size.width()) / d.physicalWidth,
                           double(size.height()) / d.physicalHeight);
}
