/*
 * A print-preview dialog that shows one or two pages from a page source, scaled by a zoom factor,
 * with a zoom tool, a hand tool for panning, an inch grid overlay and page navigation. The
 * PreviewLayout functions do the pure arithmetic (zoom factor, panel size, centring, navigation
 * state, scroll position, grid lines), and TPreviewForm applies their results to its widgets.
 * ScrollBox1Resize is the single re-layout step, reached from viewport resizes, zoom changes and
 * page-mode changes. TPreviewPageBox draws each page through paintPage and passes mouse events
 * from the first page to pageMouse. The form's shared state is the zoom factor m_factor, the
 * current page m_current and the panning pair m_panning and m_panStart.
 */
#include "sitetools/PrevForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Used as the tooltip and status tip of both page boxes, so event() shows it in HintLabel while
// the mouse is over a page.
const char PageBoxHint[] =
    "Page View.  With Zoom Tool, left or right click to zoom in/out.  Click && drag with Hand Tool to pan.";
// Indexed by combo entry minus 3, so its order must match the "25%" to "400%" entries of
// zoomEntries one for one.
constexpr double FixedZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Total margin in screen pixels around a page panel; the fit modes subtract it from the viewport,
// and arrange puts half of it (10 px) on each side.
constexpr int Border = 20;

// Falls back to the plain cross cursor when the SVG resource cannot be loaded and the pixmap is
// null.
QCursor zoomCursor()
{
    const QPixmap picture(QStringLiteral(":/cursors/ZOOM_CURSOR.svg"));
    if (picture.isNull())
        return QCursor(Qt::CrossCursor);
    // The hot spot is the middle of the lens.
    return QCursor(picture, 12, 12);
}
} // namespace

// The paint box of one page.
class TPreviewPageBox : public QWidget
{
public:
    // Auto-filled with the Base role, so the page area shows the palette's base colour wherever
    // the page source does not paint; with mouse tracking off, move events arrive only while a
    // button is held, which is all that panning needs.
    TPreviewPageBox(TPreviewForm &form, QWidget *parent) : QWidget(parent), m_form(form)
    {
        setMouseTracking(false);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    // All drawing is done by the form, which decides from the box whether it shows the current or
    // the next page.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_form.paintPage(this, painter);
    }
    // The tools work on the first page.
    void mousePressEvent(QMouseEvent *event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event); }

private:
    // Only the first page box reacts to the tools; presses and drags on the second page are
    // ignored.
    void forward(QMouseEvent *event)
    {
        if (this == m_form.PB1)
            m_form.pageMouse(event);
    }

    TPreviewForm &m_form;
};

// ---- Layout arithmetic --------------------------------------------------------------------------

namespace PreviewLayout
{

// Positions matter: index 0 is fit to page, 1 fit to width and 2 custom, and zoomFactor,
// ScrollBox1Resize and ZoomAt select modes by these indices.
QStringList zoomEntries()
{
    return {QStringLiteral("Fit To Page"), QStringLiteral("Fit To Width"), QStringLiteral("Custom"),
            QStringLiteral("25%"),         QStringLiteral("50%"),          QStringLiteral("75%"),
            QStringLiteral("100%"),        QStringLiteral("125%"),         QStringLiteral("150%"),
            QStringLiteral("200%"),        QStringLiteral("300%"),         QStringLiteral("400%")};
}

// Bounds every computed or custom factor by MinZoom and MaxZoom.
double clampZoom(double factor)
{
    return std::clamp(factor, MinZoom, MaxZoom);
}

// Converts the page to inches and divides the room left on screen (in inches) by it. Example:
// client height 450, page 3300 units at 300 per inch (11 in), 96 screen ppi: (450 − 20) / 96 / 11
// ≈ 0.41. With any zero or negative resolution or extent, the current factor is kept, only
// clamped.
double zoomFactor(int entry, const QSize &client, int screenPixelsPerInch, const PrintDeviceValues &page,
                  double current)
{
    if (screenPixelsPerInch <= 0 || page.pixelsPerInchX <= 0 || page.pixelsPerInchY <= 0 || page.physicalWidth <= 0 ||
        page.physicalHeight <= 0)
        return clampZoom(current);
    switch (entry) {
    case 0:
        return clampZoom(double(client.height() - Border) / screenPixelsPerInch /
                         (double(page.physicalHeight) / page.pixelsPerInchY));
    case 1:
        return clampZoom(double(client.width() - Border) / screenPixelsPerInch /
                         (double(page.physicalWidth) / page.pixelsPerInchX));
    default:
        // The fixed percentages are returned as they are, without clamping; the custom entry and
        // any unknown index keep the current factor.
        if (entry >= 3 && entry <= 11)
            return FixedZooms[entry - 3];
        return clampZoom(current);
    }
}

// Page inches times screen pixels per inch times factor. Example: width 2550 at 300 per inch is
// 8.5 in; at 96 ppi and 0.5 that gives 408 px. The screen's X resolution is used for both
// dimensions; an empty size comes back when either page resolution is not positive.
QSize panelSize(double factor, int screenPixelsPerInch, const PrintDeviceValues &page)
{
    if (page.pixelsPerInchX <= 0 || page.pixelsPerInchY <= 0)
        return QSize();
    return QSize(int(screenPixelsPerInch * factor * page.physicalWidth / page.pixelsPerInchX),
                 int(screenPixelsPerInch * factor * page.physicalHeight / page.pixelsPerInchY));
}

// The container is never smaller than the viewport minus one pixel, and the page or page pair is
// centred in it when it fits, else placed 10 px from the edge. Example: one 408×528 page in a
// 600×400 viewport: w = 428, h = 548, container 599×548; vertically 548 is not below 548 so top =
// 10; left = 299 − 204 = 95; the second panel would start at 95 + 408 + 20 = 523.
Arrangement arrange(const QSize &panel, bool twoPages, const QSize &client)
{
    Arrangement a;
    int w = panel.width() + Border;
    if (twoPages)
        w += panel.width() + Border;
    const int h = panel.height() + Border;
    a.container = QSize(std::max(w, client.width() - 1), std::max(h, client.height() - 1));
    const int top =
        panel.height() + Border < a.container.height() ? a.container.height() / 2 - panel.height() / 2 : Border / 2;
    const int left = w < a.container.width() ? a.container.width() / 2 - (w - Border) / 2 : Border / 2;
    a.panel1 = QPoint(left, top);
    a.panel2 = QPoint(left + panel.width() + Border, top);
    return a;
}

// Next is possible below the last page and previous above the first; the page-number control is
// enabled only with more than one page. The label counts from one.
Navigation navigation(int current, int pageCount)
{
    Navigation n;
    n.next = current + 1 < pageCount;
    n.previous = current > 0;
    n.pageNumber = pageCount > 1;
    n.label = QStringLiteral("Page %1 of %2").arg(current + 1).arg(pageCount);
    return n;
}

// Rounds to a whole percent and formats the number by the locale, so 0.41 becomes "41%".
QString zoomText(double factor, const QLocale &locale)
{
    return locale.toString(qRound64(factor * 100)) + QLatin1Char('%');
}

// Scales the clicked coordinate to the new extent and subtracts half the view, so the clicked spot
// lands in the middle. Example: old width 408, click at 204, new width 612, view 600: 612 × 204 /
// 408 = 306, minus 300 gives 6. Returns 0 when the old extent is not positive; QScrollBar clamps
// out-of-range values.
int scrollPosition(int newExtent, int clicked, int oldExtent, int viewExtent)
{
    if (oldExtent <= 0)
        return 0;
    return int(double(newExtent) * clicked / oldExtent) - viewExtent / 2;
}

// A line at every whole inch of the extent.
static QList<int> inchLines(int extent, int pixelsPerInch)
{
    // Example: extent 2550 at 300 per inch gives 8 lines, at 300 up to 2400; a line falls exactly
    // on the edge when the extent divides evenly; no lines when the resolution is not positive.
    QList<int> lines;
    if (pixelsPerInch > 0)
        for (int i = 1; i <= extent / pixelsPerInch; ++i)
            lines.append(i * pixelsPerInch);
    return lines;
}

// Positions are in the page's own device units; paintPage scales them to the box.
QList<int> gridColumns(const PrintDeviceValues &page)
{
    return inchLines(page.physicalWidth, page.pixelsPerInchX);
}

QList<int> gridRows(const PrintDeviceValues &page)
{
    return inchLines(page.physicalHeight, page.pixelsPerInchY);
}

} // namespace PreviewLayout

// ---- The window ---------------------------------------------------------------------------------

namespace
{
// The accessible name falls back to the object name when there is no hint; tool and status tips
// are set only for a non-empty hint, so such buttons put nothing in the status bar.
template <class Button> Button *named(Button *button, const char *name, const QString &hint)
{
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(hint.isEmpty() ? QString::fromLatin1(name) : hint);
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setStatusTip(hint);
    }
    return button;
}

// Auto-raised tool buttons; checkable ones are the toggles and tool choices, the others the
// status-bar arrows.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint, bool checkable)
{
    auto *button = named(new QToolButton(parent), name, hint);
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}
} // namespace

// Starts with the grid, zoom option and zoom value stored on the print engine, which also serves
// as the page source.
TPreviewForm::TPreviewForm(TPreviewPrinter &engine, QWidget *parent)
    : TPreviewForm(engine, TPreviewStart{engine.ShowGrid, engine.ZoomOption, engine.ZoomVal}, parent)
{
}

// Builds the toolbar, the scrolling page area and the status bar from top to bottom, connects
// them, then applies the start options before the first layout.
TPreviewForm::TPreviewForm(TPreviewPageSource &pages, const TPreviewStart &start, QWidget *parent)
    : QDialog(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Preview Form"));
    setAccessibleName(QStringLiteral("Preview Form"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(600, 450);

    ToolBarPanel = new QWidget(this);
    ToolBarPanel->setObjectName(QStringLiteral("ToolBarPanel"));
    ToolBarPanel->setAccessibleName(QStringLiteral("Preview tools"));
    auto *tools = new QHBoxLayout(ToolBarPanel);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(2);

    GridBut = toolButton(ToolBarPanel, "GridBut", QStringLiteral("Grid"), QStringLiteral("Turns Grid On/Off"), true);
    ZoomCursorBut = toolButton(ToolBarPanel, "ZoomCursorBut", QString(),
                               QStringLiteral("Selects the Zoom Tool to zoom in or out"), true);
    ZoomCursorBut->setIcon(QIcon(QStringLiteral(":/cursors/ZOOM_CURSOR.svg")));
    HandCursorBut = toolButton(ToolBarPanel, "HandCursorBut", QString(),
                               QStringLiteral("Selects the Hand Tool to pan across the Page"), true);
    HandCursorBut->setText(QStringLiteral("Hand"));
    OnePageBut = toolButton(ToolBarPanel, "OnePageBut", QStringLiteral("&1"),
                            QStringLiteral("Display One page at a time"), true);
    TwoPageBut = toolButton(ToolBarPanel, "TwoPageBut", QStringLiteral("&2"),
                            QStringLiteral("Display Two pages side by side"), true);
    FitPageBut = toolButton(ToolBarPanel, "FitPageBut", QStringLiteral("Page"), QStringLiteral("Fit to Page"), true);
    FitWidthBut =
        toolButton(ToolBarPanel, "FitWidthBut", QStringLiteral("Width"), QStringLiteral("Fit to Width"), true);
    PrintBut = named(new QPushButton(QStringLiteral("&Print..."), ToolBarPanel), "PrintBut",
                     QStringLiteral("Print the Current Document"));
    NextPageBut = named(new QPushButton(QStringLiteral("&Next"), ToolBarPanel), "NextPageBut", QString());
    NextPageBut->setAccessibleName(QStringLiteral("Next"));
    PrevPageBut = named(new QPushButton(QStringLiteral("Pre&v"), ToolBarPanel), "PrevPageBut", QString());
    PrevPageBut->setAccessibleName(QStringLiteral("Previous"));
    // Starts disabled because the first page is shown first; updateNavigation sets it from then
    // on.
    PrevPageBut->setEnabled(false);
    CloseBut = named(new QPushButton(QStringLiteral("&Close"), ToolBarPanel), "CloseBut",
                     QStringLiteral("Close the Print Preview window"));
    // Inside a dialog these buttons would otherwise become auto-default, and pressing Enter could
    // trigger Print.
    for (QPushButton *button : {PrintBut, NextPageBut, PrevPageBut, CloseBut})
        button->setAutoDefault(false);
    ZoomBox = new QComboBox(ToolBarPanel);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    ZoomBox->setAccessibleName(QStringLiteral("Zoom"));
    ZoomBox->addItems(PreviewLayout::zoomEntries());
    ZoomBox->setMaxVisibleItems(12);

    // QButtonGroup is exclusive by default, so exactly one tool and exactly one page mode stay
    // checked.
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->addButton(ZoomCursorBut);
    m_toolGroup->addButton(HandCursorBut);
    m_pagesGroup = new QButtonGroup(this);
    m_pagesGroup->addButton(OnePageBut);
    m_pagesGroup->addButton(TwoPageBut);
    ZoomCursorBut->setChecked(true);
    OnePageBut->setChecked(true);

    for (QWidget *w :
         std::initializer_list<QWidget *>{GridBut, ZoomCursorBut, HandCursorBut, OnePageBut, TwoPageBut, FitPageBut,
                                          FitWidthBut, PrintBut, NextPageBut, PrevPageBut, CloseBut, ZoomBox})
        tools->addWidget(w);
    tools->addStretch(1);
    // 32 pixels high, or what its controls need with a larger font.
    ToolBarPanel->setFixedHeight(std::max(32, tools->sizeHint().height()));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAccessibleName(QStringLiteral("Pages"));
    // The container is sized explicitly by ScrollBox1Resize; scroll bars appear whenever it is
    // larger than the viewport.
    ScrollBox1->setWidgetResizable(false);
    ContainPanel = new QWidget;
    ContainPanel->setObjectName(QStringLiteral("ContainPanel"));
    ContainPanel->setAccessibleName(QStringLiteral("Page area"));
    ContainPanel->setAutoFillBackground(true);
    ContainPanel->setBackgroundRole(QPalette::Dark);
    // Each page sits in a frame with a 1 px border; the page box is its child, and
    // ScrollBox1Resize insets it by that pixel.
    const auto makePanel = [this](const char *name, QWidget *&box, const char *boxName, const QString &what) {
        auto *panel = new QFrame(ContainPanel);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setAccessibleName(what);
        panel->setFrameShape(QFrame::Box);
        panel->setLineWidth(1);
        box = new TPreviewPageBox(*this, panel);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setAccessibleName(what);
        box->setToolTip(QString::fromLatin1(PageBoxHint));
        box->setStatusTip(QString::fromLatin1(PageBoxHint));
        return panel;
    };
    PagePanel = makePanel("PagePanel", PB1, "PB1", QStringLiteral("Page"));
    PagePanel2 = makePanel("PagePanel2", PB2, "PB2", QStringLiteral("Second page"));
    // Shown only when the two-page mode is on.
    PagePanel2->hide();
    ScrollBox1->setWidget(ContainPanel);
    // Resizes of the visible area are caught in eventFilter so that the fit modes follow the
    // window size.
    ScrollBox1->viewport()->installEventFilter(this);

    StatBarPanel = new QWidget(this);
    StatBarPanel->setObjectName(QStringLiteral("StatBarPanel"));
    StatBarPanel->setAccessibleName(QStringLiteral("Preview status"));
    auto *status = new QHBoxLayout(StatBarPanel);
    status->setContentsMargins(4, 2, 4, 2);
    CurPageLabel =
        named(new QLabel(StatBarPanel), "CurPageLabel", QStringLiteral("Displays the Current Page of the Document"));
    const auto speed = [this](const char *name, Qt::ArrowType arrow, const QString &hint) {
        QToolButton *button = toolButton(StatBarPanel, name, QString(), hint, false);
        button->setArrowType(arrow);
        return button;
    };
    FirstPageSpeed = speed("FirstPageSpeed", Qt::UpArrow, QStringLiteral("Go to First Page in Document"));
    PrevPageSpeed = speed("PrevPageSpeed", Qt::LeftArrow, QStringLiteral("Move to Previous Page in Document"));
    NextPageSpeed = speed("NextPageSpeed", Qt::RightArrow, QStringLiteral("Advance to Next Page in Document"));
    LastPageSpeed = speed("LastPageSpeed", Qt::DownArrow, QStringLiteral("Go to Last Page in Document"));
    PageNumSpeed = speed("PageNumSpeed", Qt::NoArrow, QStringLiteral("Go to Page by Page Number"));
    PageNumSpeed->hide();
    ZoomLabel =
        named(new QLabel(StatBarPanel), "ZoomLabel", QStringLiteral("Displays the Current Zoom Level (100% = normal)"));
    HintLabel = named(new QLabel(StatBarPanel), "HintLabel", QString());
    HintLabel->setAccessibleName(QStringLiteral("Hint"));
    for (QWidget *w : std::initializer_list<QWidget *>{CurPageLabel, FirstPageSpeed, PrevPageSpeed, NextPageSpeed,
                                                       LastPageSpeed, PageNumSpeed, ZoomLabel})
        status->addWidget(w);
    status->addWidget(HintLabel, 1);
    StatBarPanel->setFixedHeight(std::max(28, status->sizeHint().height()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBarPanel);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatBarPanel);

    // activated fires only on user choices, not on setCurrentIndex, so the many programmatic index
    // changes do not loop back here.
    connect(ZoomBox, &QComboBox::activated, this, &TPreviewForm::ZoomBoxChange);
    connect(TwoPageBut, &QToolButton::clicked, this, &TPreviewForm::TwoPageButClick);
    connect(OnePageBut, &QToolButton::clicked, this, &TPreviewForm::OnePageButClick);
    connect(FitPageBut, &QToolButton::clicked, this, &TPreviewForm::FitPageButClick);
    connect(FitWidthBut, &QToolButton::clicked, this, &TPreviewForm::FitWidthButClick);
    connect(GridBut, &QToolButton::clicked, this, &TPreviewForm::GridButClick);
    connect(NextPageBut, &QPushButton::clicked, this, &TPreviewForm::NextPageButClick);
    connect(NextPageSpeed, &QToolButton::clicked, this, &TPreviewForm::NextPageButClick);
    connect(PrevPageBut, &QPushButton::clicked, this, &TPreviewForm::PrevPageButClick);
    connect(PrevPageSpeed, &QToolButton::clicked, this, &TPreviewForm::PrevPageButClick);
    connect(FirstPageSpeed, &QToolButton::clicked, this, &TPreviewForm::FirstPageSpeedClick);
    connect(LastPageSpeed, &QToolButton::clicked, this, &TPreviewForm::LastPageSpeedClick);
    connect(PrintBut, &QPushButton::clicked, this, &TPreviewForm::PrintButClick);
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only to the zoom button's toggled signal; because the tool group is exclusive,
    // checking the hand tool unchecks the zoom tool and fires it too.
    const auto chooseTool = [this] {
        const QCursor cursor = ZoomCursorBut->isChecked() ? zoomCursor() : QCursor(Qt::OpenHandCursor);
        PB1->setCursor(cursor);
        PB2->setCursor(cursor);
    };
    connect(ZoomCursorBut, &QToolButton::toggled, this, chooseTool);
    chooseTool();

    // Fit to page is the default; fit to width picks entry 1; two pages keep fit to page, since
    // any other entry forces one page; a custom value is stored first so entry 2 keeps it (150
    // becomes 1.5).
    ZoomBox->setCurrentIndex(0);
    GridBut->setChecked(start.ShowGrid);
    switch (start.ZoomOption) {
    case TZoomOption::zoFitToWidth:
        ZoomBox->setCurrentIndex(1);
        break;
    case TZoomOption::zoTwoPages:
        TwoPageBut->setChecked(true);
        break;
    case TZoomOption::zoCustom:
        m_factor = PreviewLayout::clampZoom(start.ZoomVal / 100.0);
        ZoomBox->setCurrentIndex(2);
        break;
    case TZoomOption::zoFitToPage:
        break;
    }
    // Lays out once with the still-unshown viewport size; showEvent lays out again with the real
    // one.
    ScrollBox1Resize();
}

TPreviewForm::~TPreviewForm() = default;

// Every showing starts at the first page and redoes the layout for the viewport's actual size.
void TPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowPage(0);
    ScrollBox1Resize();
}

bool TPreviewForm::event(QEvent *event)
{
    // The hint of whatever the mouse is over goes to the status bar.
    if (event->type() == QEvent::StatusTip) {
        HintLabel->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// The event is passed on afterwards, so the viewport still gets its own resize handling.
bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize)
        ScrollBox1Resize();
    return QDialog::eventFilter(watched, event);
}

// m_laying blocks re-entry: resizing the container can add or remove scroll bars, which resizes
// the viewport and would call back here through eventFilter. Both panels take the first page's
// size, or a letter page at screen resolution when there are no pages.
void TPreviewForm::ScrollBox1Resize()
{
    if (m_laying)
        return;
    m_laying = true;
    if (ZoomBox->currentIndex() < 0)
        ZoomBox->setCurrentIndex(0);
    const int entry = ZoomBox->currentIndex();
    FitPageBut->setChecked(entry == 0);
    FitWidthBut->setChecked(entry == 1);
    const PrintDeviceValues page =
        m_pages.PageCount() > 0 ? m_pages.PageDevice(0) : PrintDeviceValues::letterAt(logicalDpiY());
    const QSize client = ScrollBox1->viewport()->size();
    const int ppi = logicalDpiX();
    m_factor = PreviewLayout::zoomFactor(entry, client, ppi, page, m_factor);
    // Two pages side by side are kept only with fit to page; any other zoom switches back to one
    // page.
    if (entry != 0)
        OnePageBut->setChecked(true);
    const QSize size = PreviewLayout::panelSize(m_factor, ppi, page);
    const bool two = TwoPageBut->isChecked();
    const PreviewLayout::Arrangement a = PreviewLayout::arrange(size, two, client);
    ContainPanel->resize(a.container);
    PagePanel->setGeometry(QRect(a.panel1, size));
    PagePanel2->setGeometry(QRect(a.panel2, size));
    PagePanel2->setVisible(two);
    // Inset by one pixel so the frame's border stays visible around the page.
    for (QWidget *box : {PB1, PB2})
        box->setGeometry(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1));
    ZoomLabel->setText(PreviewLayout::zoomText(m_factor));
    PB1->update();
    PB2->update();
    m_laying = false;
}

void TPreviewForm::ZoomBoxChange()
{
    // The second pass settles the scroll bars the first one brought or took away.
    ScrollBox1Resize();
    ScrollBox1Resize();
}

// Switching page mode returns to fit to page so that both pages fit the viewport.
void TPreviewForm::TwoPageButClick()
{
    ZoomBox->setCurrentIndex(0);
    ScrollBox1Resize();
}

void TPreviewForm::OnePageButClick()
{
    ZoomBox->setCurrentIndex(0);
    ScrollBox1Resize();
}

void TPreviewForm::FitPageButClick()
{
    ZoomBox->setCurrentIndex(0);
    ZoomBoxChange();
}

void TPreviewForm::FitWidthButClick()
{
    ZoomBox->setCurrentIndex(1);
    ZoomBoxChange();
}

void TPreviewForm::GridButClick()
{
    PB1->update();
    PB2->update();
}

// Clamps into the page range; with no pages the index stays 0. Both boxes repaint because the
// second shows the page after the current one.
void TPreviewForm::ShowPage(int index)
{
    m_current = std::clamp(index, 0, std::max(0, m_pages.PageCount() - 1));
    CurPageLabel->setText(PreviewLayout::navigation(m_current, m_pages.PageCount()).label);
    PB1->update();
    PB2->update();
    updateNavigation();
}

// Last follows the next-page state and First the previous-page state, since both mean there are
// pages in that direction.
void TPreviewForm::updateNavigation()
{
    const PreviewLayout::Navigation n = PreviewLayout::navigation(m_current, m_pages.PageCount());
    NextPageBut->setEnabled(n.next);
    PrevPageBut->setEnabled(n.previous);
    NextPageSpeed->setEnabled(n.next);
    LastPageSpeed->setEnabled(n.next);
    PrevPageSpeed->setEnabled(n.previous);
    FirstPageSpeed->setEnabled(n.previous);
    PageNumSpeed->setEnabled(n.pageNumber);
}

void TPreviewForm::NextPageButClick()
{
    if (m_current + 1 < m_pages.PageCount())
        ShowPage(m_current + 1);
}

void TPreviewForm::PrevPageButClick()
{
    if (m_current > 0)
        ShowPage(m_current - 1);
}

void TPreviewForm::FirstPageSpeedClick()
{
    ShowPage(0);
}

void TPreviewForm::LastPageSpeedClick()
{
    // With no pages this passes −1, which ShowPage clamps to 0.
    ShowPage(m_pages.PageCount() - 1);
}

void TPreviewForm::PrintButClick()
{
    m_pages.PrintPages(this);
}

// The second box shows the page after the current one and stays blank past the last page or in
// one-page mode. The page source paints at the box size inside save/restore, so its painter state
// cannot disturb the grid, which is drawn in page units scaled to the box; a zero-width pen is
// cosmetic and stays one pixel wide.
void TPreviewForm::paintPage(QWidget *box, QPainter &painter)
{
    const int index = box == PB1 ? m_current : m_current + 1;
    if (index >= m_pages.PageCount() || (box == PB2 && !TwoPageBut->isChecked()))
        return;
    const PrintDeviceValues d = m_pages.PageDevice(index);
    if (d.physicalWidth <= 0 || d.physicalHeight <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    m_pages.PaintPage(painter, index, box->size());
    painter.restore();
    const double sx = double(box->width()) / d.physicalWidth;
    const double sy = double(box->height()) / d.physicalHeight;
    painter.scale(sx, sy);
    if (GridBut->isChecked()) {
        painter.setPen(QPen(QColor(192, 192, 192), 0));
        for (int x : PreviewLayout::gridColumns(d))
            painter.drawLine(x, 0, x, d.physicalHeight);
        for (int y : PreviewLayout::gridRows(d))
            painter.drawLine(0, y, d.physicalWidth, y);
    }
}

// Multiplies or divides by 1.5 (0.5 becomes 0.75) and switches to the custom entry so the layout
// keeps the new factor; the old and new box sizes feed scrollPosition so the clicked point stays
// centred.
void TPreviewForm::ZoomAt(const QPoint &point, bool zoomIn)
{
    const QSize oldSize = PB1->size();
    m_factor = PreviewLayout::clampZoom(zoomIn ? m_factor * 1.5 : m_factor / 1.5);
    ZoomBox->setCurrentIndex(2);
    ScrollBox1Resize();
    const QSize newSize = PB1->size();
    const QSize view = ScrollBox1->viewport()->size();
    ScrollBox1->horizontalScrollBar()->setValue(
        PreviewLayout::scrollPosition(newSize.width(), point.x(), oldSize.width(), view.width()));
    ScrollBox1->verticalScrollBar()->setValue(
        PreviewLayout::scrollPosition(newSize.height(), point.y(), oldSize.height(), view.height()));
}

// Zoom tool: left click zooms in, right click zooms out. Hand tool: a left press starts panning,
// moves drag the view and the release ends it.
void TPreviewForm::pageMouse(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (ZoomCursorBut->isChecked()) {
            if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
                ZoomAt(at, mouse->button() == Qt::LeftButton);
        } else if (mouse->button() == Qt::LeftButton) {
            m_panning = true;
            m_panStart = global;
            PB1->setCursor(Qt::ClosedHandCursor);
            PB2->setCursor(Qt::ClosedHandCursor);
        }
        break;
    case QEvent::MouseMove:
        if (m_panning) {
            // Global positions, so that moving the page under the mouse does not feed back.
            QScrollBar *h = ScrollBox1->horizontalScrollBar();
            QScrollBar *v = ScrollBox1->verticalScrollBar();
            // The scroll value moves opposite to the mouse, so the page follows the drag;
            // m_panStart is updated afterwards so each move adds only its own step.
            h->setValue(h->value() + (m_panStart.x() - global.x()));
            v->setValue(v->value() + (m_panStart.y() - global.y()));
            m_panStart = global;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Restores the open hand cursor on both boxes after a drag.
        if (m_panning) {
            m_panning = false;
            PB1->setCursor(Qt::OpenHandCursor);
            PB2->setCursor(Qt::OpenHandCursor);
        }
        break;
    default:
        break;
    }
}
