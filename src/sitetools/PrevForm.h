#pragma once
// The print preview window: the pages the preview engine made, one or two side by
// side, fitted or zoomed, with an optional one-inch grid, a zoom tool and a hand tool,
// page navigation and a print button.

#include "sitetools/PrevPrinter.h"

#include <QDialog>
#include <QLocale>
#include <QPoint>
#include <QSize>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TPreviewPageBox;

namespace PreviewLayout
{
inline constexpr double MinZoom = 0.1;
inline constexpr double MaxZoom = 8.0;
// The zoom list's entries, by index.
QStringList zoomEntries();
double clampZoom(double factor);
// The factor for a zoom list entry: 0 fits the page's height into the client area,
// 1 its width, 2 keeps the current factor, 3-11 are fixed. Never outside the bounds.
double zoomFactor(int entry, const QSize &client, int screenPixelsPerInch, const PrintDeviceValues &page,
                  double current);
// The size a page is shown at.
QSize panelSize(double factor, int screenPixelsPerInch, const PrintDeviceValues &page);
struct Arrangement {
    QSize container;
    QPoint panel1;
    QPoint panel2;
};
// Where the container and the page panels go for a client area.
Arrangement arrange(const QSize &panel, bool twoPages, const QSize &client);
struct Navigation {
    bool next = false;
    bool previous = false;
    bool pageNumber = false;
    QString label;
    bool operator==(const Navigation &) const = default;
};
Navigation navigation(int current, int pageCount);
// "338%": the factor in whole per cent with the locale's grouping.
QString zoomText(double factor, const QLocale &locale = QLocale());
// The scroll position that brings a point clicked on a page of the old extent to the
// middle of the view once the page has the new extent.
int scrollPosition(int newExtent, int clicked, int oldExtent, int viewExtent);
// The one-inch grid: vertical line positions, then horizontal ones, in page pixels.
QList<int> gridColumns(const PrintDeviceValues &page);
QList<int> gridRows(const PrintDeviceValues &page);
} // namespace PreviewLayout

// How the window starts: the grid, and the first zoom (ZoomVal in per cent for zoCustom).
struct TPreviewStart {
    bool ShowGrid = false;
    TZoomOption ZoomOption = TZoomOption::zoFitToPage;
    int ZoomVal = 100;
};

class TPreviewForm : public QDialog
{
    Q_OBJECT

public:
    // The code view's pages, starting as the engine asks.
    TPreviewForm(TPreviewPrinter &engine, QWidget *parent = nullptr);
    TPreviewForm(TPreviewPageSource &pages, const TPreviewStart &start, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    int currentPage() const { return m_current; }
    double zoomFactor() const { return m_factor; }
    void ShowPage(int index);

    QWidget *ToolBarPanel;
    QToolButton *GridBut;
    QToolButton *ZoomCursorBut;
    QToolButton *HandCursorBut;
    QToolButton *OnePageBut;
    QToolButton *TwoPageBut;
    QToolButton *FitPageBut;
    QToolButton *FitWidthBut;
    QPushButton *PrintBut;
    QPushButton *NextPageBut;
    QPushButton *PrevPageBut;
    QPushButton *CloseBut;
    QComboBox *ZoomBox;
    QWidget *StatBarPanel;
    QLabel *CurPageLabel;
    QToolButton *FirstPageSpeed;
    QToolButton *PrevPageSpeed;
    QToolButton *NextPageSpeed;
    QToolButton *LastPageSpeed;
    QToolButton *PageNumSpeed;
    QLabel *ZoomLabel;
    QLabel *HintLabel;
    QScrollArea *ScrollBox1;
    QWidget *ContainPanel;
    QFrame *PagePanel;
    QFrame *PagePanel2;
    // The paint boxes of the two pages.
    QWidget *PB1;
    QWidget *PB2;

    void ScrollBox1Resize();
    void ZoomBoxChange();
    void TwoPageButClick();
    void OnePageButClick();
    void FitPageButClick();
    void FitWidthButClick();
    void GridButClick();
    void NextPageButClick();
    void PrevPageButClick();
    void FirstPageSpeedClick();
    void LastPageSpeedClick();
    void PrintButClick();
    // The zoom tool's click at a point of the first page box.
    void ZoomAt(const QPoint &point, bool zoomIn);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TPreviewPageBox;
    void updateNavigation();
    void paintPage(QWidget *box, QPainter &painter);
    void pageMouse(QEvent *event);

    TPreviewPageSource &m_pages;
    int m_current = 0;
    double m_factor = 1.0;
    bool m_panning = false;
    bool m_laying = false;
    QPoint m_panStart;
    QButtonGroup *m_toolGroup;
    QButtonGroup *m_pagesGroup;
};
