/*
 * Prints web views through the engine's PDF output. pagePdf is the shared first step: it finds the
 * web view, asks its page for a PDF, and blocks on a BoundedWait until the answer arrives, the
 * time runs out or the view goes away. PrintWebView then either writes that PDF to the chosen file
 * or renders its pages with QtPdf into images for the printer. PrintWebPage wraps this with the
 * print dialog and a failure report, and WebPreviewPages offers the PDF's pages to the print
 * preview window. A property on the view marks a PDF in progress, so a second request for the same
 * view is refused.
 */
#include "design/WebPrint.h"

#include "core/FileWrite.h"
#include "design/PreviewBrowser.h"
#include "shell/BoundedWait.h"
#include "shell/CommandDialogs.h"
#include "shell/PrintPages.h"

#include <QBuffer>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QSize>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

namespace
{

// Pages are drawn for a printer at no more than this resolution: a page image at a
// printer's 1200 dpi would take half a gigabyte.
constexpr int MaxDrawnPixelsPerInch = 300;

// Takes the view itself, a preview browser's view (null before first use), or else the first web
// view among the widget's children.
QWebEngineView *webViewOf(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (auto *view = qobject_cast<QWebEngineView *>(widget))
        return view;
    if (auto *browser = qobject_cast<TPreviewBrowser *>(widget))
        return browser->view();
    return widget->findChild<QWebEngineView *>();
}

// A PDF held in memory and read by QtPdf.
class PdfPages
{
public:
    explicit PdfPages(const QByteArray &pdf) : m_bytes(pdf)
    {
        // The buffer reads the member copy, so the data outlives the argument. Members are
        // declared in the order bytes, buffer, document, so the document is destroyed before the
        // data it reads.
        m_buffer.setData(m_bytes);
        if (m_buffer.open(QIODevice::ReadOnly))
            m_document.load(&m_buffer);
    }

    int count() const
    {
        // A PDF that does not load counts as zero pages, which callers report as a layout failure.
        return m_document.status() == QPdfDocument::Status::Ready ? std::max(0, m_document.pageCount()) : 0;
    }
    // In points: 72 to the inch.
    QSizeF pointSize(int index) const { return m_document.pagePointSize(index); }
    QImage render(int index, const QSize &size) { return m_document.render(index, size); }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
};

// A page's PDF pages as the preview window shows them. A rendered page is kept while
// the window shows it at the same size.
class WebPreviewPageSource : public TPreviewPageSource
{
public:
    WebPreviewPageSource(const QByteArray &pdf, QWidget *view, QPrinter &printer)
        : m_pages(pdf), m_view(view), m_printer(printer)
    {
    }

    int PageCount() const override { return m_pages.count(); }

    PrintDeviceValues PageDevice(int index) const override
    {
        const QSizeF points = m_pages.pointSize(index);
        PrintDeviceValues device;
        // At 72 pixels per inch the device size is the point size, e.g. an A4 page of 595.3 ×
        // 841.9 points gives 595 × 842.
        device.pixelsPerInchX = 72;
        device.pixelsPerInchY = 72;
        device.physicalWidth = qRound(points.width());
        device.physicalHeight = qRound(points.height());
        return device;
    }

    void PaintPage(QPainter &painter, int index, const QSize &size) const override
    {
        if (size.isEmpty())
            return;
        // A kept image is reused only for the same page at exactly the same size; any resize
        // renders the page again.
        for (const Rendered &kept : m_rendered)
            if (kept.index == index && kept.image.size() == size) {
                painter.drawImage(0, 0, kept.image);
                return;
            }
        const QImage image = m_pages.render(index, size);
        if (image.isNull())
            return;
        // The two boxes of the window: two pages at most are worth keeping.
        if (m_rendered.size() >= 2)
            m_rendered.removeFirst();
        m_rendered.append({index, image});
        painter.drawImage(0, 0, image);
    }

    // Printing from the preview makes a fresh PDF with the printer's current settings. If the view
    // is gone, the QPointer passes null and pagePdf reports there is no page.
    bool PrintPages(QWidget *owner) override { return PrintWebPage(owner, m_view, m_printer); }

private:
    struct Rendered {
        int index;
        QImage image;
    };
    mutable PdfPages m_pages;
    mutable QList<Rendered> m_rendered;
    QPointer<QWidget> m_view;
    // Held by reference: the printer must outlive this source.
    QPrinter &m_printer;
};

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QByteArray WebPrint::pagePdf(QWidget *widget, const QPageLayout &layout, QString *error, int timeoutMs, int first,
                             int last)
{
    QWebEngineView *view = webViewOf(widget);
    // Checked before the empty-address test, so a view still loading its first page gets the
    // loading message.
    if (view && view->page() && view->page()->isLoading()) {
        fail(error, QStringLiteral("The page is not ready to be printed yet: it is still loading."));
        return {};
    }
    if (!view || !view->page() || view->url().isEmpty()) {
        fail(error, QStringLiteral("There is no page to print."));
        return {};
    }
    // The engine makes one PDF of a page at a time.
    if (view->property("tessalinePrinting").toBool()) {
        fail(error, QStringLiteral("The page is being printed already."));
        return {};
    }
    QPageRanges ranges;
    // The arguments are zero-based and the ranges one-based: first 1 and last 2 ask for pages 2 to
    // 3. A negative first, or a last before first, leaves the ranges empty.
    if (first >= 0 && last >= first)
        ranges.addRange(first + 1, last + 1);

    // The answer may come after the wait has given up: it then finds the state alone.
    struct Answer {
        bool given = false;
        QByteArray pdf;
        QPointer<BoundedWait> wait;
    };
    // Shared ownership keeps the state valid if the callback runs after this function has
    // returned. The wait's QPointer is null by then, so finish is not called on a destroyed wait.
    const auto answer = std::make_shared<Answer>();
    QPointer<QWebEngineView> guard(view);
    BoundedWait wait(view, timeoutMs);
    answer->wait = &wait;
    view->setProperty("tessalinePrinting", true);
    view->page()->printToPdf(
        [answer](const QByteArray &pdf) {
            answer->given = true;
            answer->pdf = pdf;
            if (answer->wait)
                answer->wait->finish();
        },
        layout, ranges);
    // An answer given before this point needs no wait.
    const BoundedWait::Result result = answer->given ? BoundedWait::Done : wait.exec();
    // The in-progress mark is cleared whatever the result, as long as the view still exists.
    if (guard)
        guard->setProperty("tessalinePrinting", false);
    if (result == BoundedWait::Aborted || !guard) {
        fail(error, QStringLiteral("The page went away before it was printed."));
        return {};
    }
    if (result == BoundedWait::TimedOut) {
        fail(error, QStringLiteral("The page could not be printed in time."));
        return {};
    }
    // An empty answer from the engine means the page could not be made into a PDF.
    if (answer->pdf.isEmpty()) {
        fail(error, QStringLiteral("The page could not be laid out for printing."));
        return {};
    }
    return answer->pdf;
}

bool PrintWebView(QWidget *view, QPrinter &printer, int timeoutMs, QString *error)
{
    const QPageLayout layout = printer.pageLayout();
    const QByteArray whole = WebPrint::pagePdf(view, layout, error, timeoutMs);
    if (whole.isEmpty())
        return false;
    PdfPages pages(whole);
    const int count = pages.count();
    if (count == 0)
        return fail(error, QStringLiteral("The page could not be laid out for printing."));
    // The range is zero-based: first 0 and last count - 1 mean every page.
    const PreviewPrint::PageRange range = PreviewPrint::chosenRange(printer, count);

    // A PDF file gets the page's own PDF, its text kept, when each page goes in once.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // The PDF goes straight into the file only when a file is named and one copy is wanted; more
    // copies take the drawing path below.
    if (toFile && printer.copyCount() <= 1) {
        QByteArray pdf = whole;
        // A partial range asks for a second PDF of just those pages: count 5 with range 1 to 3
        // gives pages 2 to 4 in the engine's one-based terms.
        if (range.first > 0 || range.last < count - 1) {
            pdf = WebPrint::pagePdf(view, layout, error, timeoutMs, range.first, range.last);
            if (pdf.isEmpty())
                return false;
        }
        QString reason;
        if (!FileWrite::replaceFile(printer.outputFileName(), pdf, &reason))
            return fail(error, QStringLiteral("The file %1 could not be written.").arg(printer.outputFileName()) +
                                   QStringLiteral("\r\n") + reason);
        return true;
    }

    const auto draw = [&pages](QPainter &painter, int index, const PrintDeviceValues &device) {
        // The scale caps the drawing resolution: at 1200 dpi it is 300/1200 = 0.25, so a page 9600
        // pixels wide renders 2400 wide. At 300 dpi or less it stays 1. The inner max keeps a zero
        // resolution from dividing by zero.
        const double scale = std::min(1.0, double(MaxDrawnPixelsPerInch) /
                                               std::max(1, std::max(device.pixelsPerInchX, device.pixelsPerInchY)));
        const QSize size(qMax(1, qRound(device.physicalWidth * scale)), qMax(1, qRound(device.physicalHeight * scale)));
        const QImage image = pages.render(index, size);
        if (image.isNull())
            return false;
        // The smaller image is stretched over the whole device-size rectangle, so it still fills
        // the page.
        painter.drawImage(QRectF(0, 0, device.physicalWidth, device.physicalHeight), image);
        return true;
    };
    return PreviewPrint::printPages(printer, range.first, range.last, draw, error);
}

bool PrintWebPage(QWidget *owner, QWidget *view, QPrinter &printer)
{
    // A range chosen for other pages means nothing here.
    printer.setPrintRange(QPrinter::AllPages);
    // A cancelled dialog returns false without any report.
    if (!commandDialogs().print(owner, printer))
        return false;
    QString error;
    if (PrintWebView(view, printer, WebPrint::DefaultTimeoutMs, &error))
        return true;
    PreviewPrint::reportPrintFailure(owner, error);
    return false;
}

std::unique_ptr<TPreviewPageSource> WebPreviewPages(QWidget *view, QPrinter &printer, QString *error, int timeoutMs)
{
    const QByteArray pdf = WebPrint::pagePdf(view, printer.pageLayout(), error, timeoutMs);
    if (pdf.isEmpty())
        return nullptr;
    auto pages = std::make_unique<WebPreviewPageSource>(pdf, view, printer);
    // A PDF with no readable pages is refused here, so the preview never opens empty.
    if (pages->PageCount() == 0) {
        fail(error, QStringLiteral("The page could not be laid out for printing."));
        return nullptr;
    }
    return pages;
}
