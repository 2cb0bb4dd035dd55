#pragma once
// The code view's print preview engine: the source editor paints its text page by page
// into pictures laid out for the printer (or, with no printer installed, a US Letter
// page at screen resolution); the preview window shows those pictures and printing
// replays them, so both break pages at the same lines.

#include "shell/PrintPages.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPicture>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QsciScintilla;
class QWidget;

enum class TUnits { unInches, unCentimeters };
enum class TDrawStyle { dsStandard, dsOwnerDrawFixed, dsOwnerDrawVariable };
enum class TPrintPageNumber { pnBottom, pnTop, pnNone };
enum class TZoomOption { zoFitToPage, zoFitToWidth, zoTwoPages, zoCustom };

// Page layout options. Only the margins take part in paginating the code editor; the
// rest are kept for owner-drawn pages.
struct TTextOptions {
    TDrawStyle DrawStyle = TDrawStyle::dsStandard;
    double MarginLeft = 1.0;
    double MarginTop = 1.0;
    double MarginRight = 1.0;
    double MarginBottom = 1.0;
    QFont BodyFont{QStringLiteral("Arial"), 10};
    QFont HeaderFont{QStringLiteral("Times New Roman"), 18, QFont::Bold};
    QFont FooterFont{QStringLiteral("Times New Roman"), 10, QFont::Normal, true};
    QFont PageNumFont{QStringLiteral("Times New Roman"), 10, QFont::Normal, true};
    QString Header;
    QString Footer;
    double HeaderMargin = 0.5;
    double FooterMargin = 0.75;
    Qt::Alignment HeaderAlign = Qt::AlignHCenter;
    Qt::Alignment FooterAlign = Qt::AlignHCenter;
    TPrintPageNumber PrintPageNumber = TPrintPageNumber::pnBottom;
    Qt::Alignment PageNumAlign = Qt::AlignRight;
    QString PageNumText = QStringLiteral("Page %d");
};

// A page picture that answers the device questions as the printer would, so that the
// editor lays out its text for the paper and not for the screen.
class TLumeMetaFileCanvas : public QPicture
{
public:
    explicit TLumeMetaFileCanvas(const PrintDeviceValues &device);
    const PrintDeviceValues &device() const { return m_device; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    PrintDeviceValues m_device;
};

namespace PreviewPrint
{
// A length in the given unit as device pixels (nearest integer); the unit factor is 1
// for inches and 2.54 for centimetres.
int pixels(double length, int pixelsPerInch, double unitFactor);
double unitFactor(TUnits units);
// The rectangle the text is painted in: the page less the margins (in inches).
QRect pageRect(const PrintDeviceValues &device, double left, double top, double right, double bottom);
// Page-setup margins in their own unit as inches (left, top, right, bottom).
QMarginsF marginsInInches(const QPageLayout &layout);

// Draws a page picture at the painter's origin, its pixels scaled by the given factors.
void playPage(QPainter &painter, const TLumeMetaFileCanvas &page, double scaleX, double scaleY);
} // namespace PreviewPrint

class TPreviewPrinter : public QObject, public TPreviewPageSource
{
    Q_OBJECT

public:
    using TStatusProc = std::function<void(const QString &statMsg, int pageNum, int statusType)>;
    using TNewPageProc = std::function<void(int page)>;
    using TOwnerHeightProc = std::function<void(int line, int &height, bool &forceNewPage)>;
    using TOwnerDrawProc = std::function<void(int page, int line, const QRect &r, QPainter &canvas)>;

    explicit TPreviewPrinter(QObject *owner = nullptr);
    ~TPreviewPrinter() override;

    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QString Title;
    TTextOptions TextOptions;
    TUnits Units = TUnits::unInches;
    bool ShowGrid = false;
    TZoomOption ZoomOption = TZoomOption::zoFitToPage;
    int ZoomVal = 100;
    TOwnerHeightProc OnOwnerHeight;
    TOwnerDrawProc OnOwnerDraw;
    TNewPageProc OnNewPage;
    TStatusProc OnStatus;

    // The printer pages are made for and printed on (not owned; the window's page-setup
    // record). Without one, or with no printer installed, pages are US Letter at screen
    // resolution.
    void setPrinter(QPrinter *printer) { m_printer = printer; }
    QPrinter *printer() const { return m_printer; }
    // Tests and machines without a print system: whether a printer is installed.
    void setPrinterInstalled(std::function<bool()> installed) { m_printerInstalled = std::move(installed); }

    void BeginDoc();
    void NewPage();
    // The current page's painter; only between BeginDoc and EndDoc.
    QPainter &Canvas();
    void EndDoc();
    int PageCount() const override { return m_pages.size(); }
    PrintDeviceValues PageDevice(int index) const override { return m_pages.at(index)->device(); }
    void PaintPage(QPainter &painter, int index, const QSize &size) const override;
    const TLumeMetaFileCanvas &Page(int index) const { return *m_pages.at(index); }
    bool Printing() const { return m_printing; }
    // The editor position each page starts at, from the last pagination.
    int PageStartPosition(int index) const { return m_pageStarts.value(index, -1); }

    int XPixels(double v) const;
    int YPixels(double v) const;
    const PrintDeviceValues &DeviceValues() const { return m_device; }

    // Paints the editor's whole text into pages within the margins. Where a line does not
    // fit between the margins the pages end before it (see PaginationWarning).
    void PaginateSyntaxMemo(QsciScintilla *editor);
    // Empty when the last pagination took the whole text; else what was left out and why.
    QString PaginationWarning() const;
    // The preview window for these pages, shown modally.
    void ShowPreviewWindow(QWidget *parent = nullptr);
    // The print dialog, then the chosen pages printed. False when cancelled or when the
    // printing failed (the failure is reported to the user).
    bool PrintPages(QWidget *owner = nullptr) override;
    // Prints pages first..last (0-based) with the copies the printer holds. False and
    // an error text when the printer could not take the job.
    bool PrintRange(int first, int last, QString *error = nullptr);

private:
    void status(const QString &message, int page, int type) const;
    bool printerInstalled() const;
    void freeCanvas();

    QList<std::shared_ptr<TLumeMetaFileCanvas>> m_pages;
    QList<int> m_pageStarts;
    int m_leftOutLine = -1; // 0-based line the last pagination stopped at, -1 when none
    std::unique_ptr<QPainter> m_canvas;
    bool m_printing = false;
    bool m_pageUsed = false;
    PrintDeviceValues m_device;
    QPrinter *m_printer = nullptr;
    std::function<bool()> m_printerInstalled;
};
