/*
 * Help browser built on the preview browser, showing a blank page when closed. It adds printing,
 * opening the current page in the external browser, and navigation from help button tags. Printing
 * goes through a printer chooser that is shared by all help views and can be swapped out, with the
 * command dialogs' print dialog used whenever none is set.
 */
#include "design/HelpView.h"

#include "design/WebPrint.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/WebLinks.h"

#include <QPrinter>
#include <QWebEngineView>

namespace
{

// A function-local static: a single chooser for every help view, empty until one is set.
THelpView::PrinterChooser &printerChooser()
{
    static THelpView::PrinterChooser chooser;
    return chooser;
}

} // namespace

THelpView::THelpView(QWidget *parent) : TPreviewBrowser(CloseRequest::ShowBlank, parent)
{
    setObjectName(QStringLiteral("ewbHelp"));
}

// Returns the chooser it replaced, so a caller can put it back later.
THelpView::PrinterChooser THelpView::setPrinterChooser(PrinterChooser chooser)
{
    PrinterChooser previous = std::move(printerChooser());
    printerChooser() = std::move(chooser);
    return previous;
}

bool THelpView::printPage()
{
    QWebEngineView *page = view();
    // With no view or no page loaded there is nothing to print, so it returns false before any
    // dialog shows.
    if (!page || !hasLocation())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    bool chosen = false;
    // An assigned chooser answers in place of the print dialog; false from either means cancelled.
    if (printerChooser())
        chosen = printerChooser()(window(), printer);
    else
        chosen = commandDialogs().print(window(), printer);
    if (!chosen)
        return false;
    QString error;
    // On failure the error text PrintWebView filled in is shown, and the method returns false.
    if (PrintWebView(page, printer, 60000, &error))
        return true;
    prompts().message(QStringLiteral("Print"), error, PromptIcon::Error, PromptButtons::Ok, window());
    return false;
}

bool THelpView::viewInExternalBrowser()
{
    if (!hasLocation())
        return false;
    const QUrl url = location();
    // The URL is checked against the help folder; a refused URL gets a warning and nothing opens.
    if (!WebLinks::externalViewAllowed(url, helpFolder())) {
        prompts().message(QStringLiteral("View In External Browser"),
                          QStringLiteral("Only web pages and the editor's own help pages can be opened in the "
                                         "external browser:\n\n") +
                              url.toDisplayString(),
                          PromptIcon::Warning, PromptButtons::Ok, window());
        return false;
    }
    // Local files are passed on as paths, all other URLs as their string form.
    ShellOpen(url.isLocalFile() ? url.toLocalFile() : url.toString(), window());
    return true;
}

void THelpView::showContentsIfEmpty()
{
    const QUrl url = location();
    // An empty location or about:blank counts as empty, so the help home page is loaded.
    if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
        NavigatePreview(helpHomePage());
}

bool THelpView::HelpButtonClick(int tag)
{
    // Back and Forward always report true; the page tags report the navigation result; unknown
    // tags return false.
    switch (tag) {
    case Back:
        back();
        return true;
    case Forward:
        forward();
        return true;
    case Contents:
        return NavigatePreview(helpHomePage());
    case AtoZ:
        return NavigatePreview(helpFolder() + QStringLiteral("/alist.html"));
    case Organizational:
        return NavigatePreview(helpFolder() + QStringLiteral("/olist.html"));
    case Print:
        return printPage();
    case ViewExternal:
        return viewInExternalBrowser();
    default:
        return false;
    }
}
