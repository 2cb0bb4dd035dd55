#pragma once
// The print and page-setup dialogs answered as a user would: printing into a PDF file,
// with a page range and copies; page setup choosing an orientation.

#include "shell/CommandDialogs.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <optional>

class ScriptedPrintDialog : public CommandDialogs
{
public:
    QString printFile; // empty cancels
    int fromPage = 0;  // 0 prints all pages
    int toPage = 0;
    int copies = 1;
    bool collate = true;
    int calls = 0;
    // Page setup: the orientation chosen; none cancels.
    std::optional<QPageLayout::Orientation> orientation;
    int setupCalls = 0;

    bool printDialog(QWidget *, QPrinter &printer) override
    {
        ++calls;
        if (printFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        return true;
    }

    bool pageSetup(QWidget *, QPrinter &printer) override
    {
        ++setupCalls;
        if (!orientation)
            return false;
        printer.setPageOrientation(*orientation);
        return true;
    }
};
