#pragma once
// The help view: the local help pages in a browser pane, with its button strip's actions.

#include "design/PreviewBrowser.h"

#include <functional>

class QPrinter;

class THelpView : public TPreviewBrowser
{
    Q_OBJECT

public:
    explicit THelpView(QWidget *parent = nullptr);

    // Asks for the printer before the help page is printed (the print dialog by default;
    // tests choose a PDF file). False cancels.
    using PrinterChooser = std::function<bool(QWidget *owner, QPrinter &printer)>;
    static PrinterChooser setPrinterChooser(PrinterChooser chooser);

    // Prints the page shown; a failure is reported to the user. False when nothing printed.
    bool printPage();
    // Opens the location shown with the desktop's browser: only web addresses and our own
    // help pages go out; anything else is refused with a message. False when refused.
    bool viewInExternalBrowser();

    // Loads the contents when the view has no page yet.
    void showContentsIfEmpty() override;
    // The action of a help button; false for a tag without one here.
    bool HelpButtonClick(int tag) override;
};
