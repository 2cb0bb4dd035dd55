#pragma once
// Printing a web view's page (the visual page, the preview, the help pages) and its pages
// for the print preview window. The page is asked for a PDF laid out for the printer's
// page settings; waits for its answer are bounded and guarded against the view going
// away. A PDF file as printer receives that PDF itself, text and all; other printers
// get its pages drawn, with the chosen range and copies.

#include <QByteArray>
#include <QString>

#include <memory>

class QPageLayout;
class QPrinter;
class QWidget;
class TPreviewPageSource;

namespace WebPrint
{
inline constexpr int DefaultTimeoutMs = 60000;

// The page's PDF for a page layout (first..last 0-based pages, or all when last < 0).
// Empty with the reason when the view has no page yet, is still loading, gave no PDF in
// time or went away meanwhile. view is a web view or a widget holding one.
QByteArray pagePdf(QWidget *view, const QPageLayout &layout, QString *error = nullptr, int timeoutMs = DefaultTimeoutMs,
                   int first = 0, int last = -1);
} // namespace WebPrint

// Prints the page the view shows with the printer's settings, range and copies. False
// with the reason in error when nothing (or not all) was printed.
bool PrintWebView(QWidget *view, QPrinter &printer, int timeoutMs = WebPrint::DefaultTimeoutMs,
                  QString *error = nullptr);

// File > Print on a web page: the print dialog on the printer, then the page printed; a
// failure is reported to the user. False when cancelled or failed.
bool PrintWebPage(QWidget *owner, QWidget *view, QPrinter &printer);

// The page's pages laid out for the printer's page settings, for the preview window;
// printing from there runs PrintWebPage on the same view and printer. Null with the
// reason in error when the page gave none.
std::unique_ptr<TPreviewPageSource> WebPreviewPages(QWidget *view, QPrinter &printer, QString *error = nullptr,
                                                    int timeoutMs = WebPrint::DefaultTimeoutMs);
