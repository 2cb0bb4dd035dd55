// The code view's print preview: the engine's arithmetic (pixels, page rectangle, copy
// plan), pagination of a real editor, the preview window's zoom, layout and navigation,
// and File > Print Preview... on an offscreen main window printing into a PDF that
// pdftotext reads back.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "PdfText.h"
#include "ScriptedPrintDialog.h"
#include "Shots.h"
#include "TestSupport.h"

#include "app/FileCommands.h"
#include "app/PrintCommands.h"
#include "app/tsEditorForm.h"
#include "shell/CommandDialogs.h"
#include "shell/SynMemo.h"
#include "sitetools/PrevForm.h"
#include "sitetools/PrevPrinter.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QToolButton>

#include <memory>

namespace
{

// The first line of the document's text on a printed page (line numbers in the margin
// may come out as lines of their own).
QString firstTextLine(const QString &page)
{
    // Searches the whole page text rather than its first line, because margin line numbers may
    // print ahead of the document text; the three-digit pattern matches every line numberedLines
    // makes. With no match it returns an empty string, and the contains checks below still pass on
    // an empty expected line.
    static const QRegularExpression documentLine(QStringLiteral("Line \\d{3} of the printed page"));
    const QRegularExpressionMatch match = documentLine.match(page);
    return match.hasMatch() ? match.captured(0) : QString();
}

QString numberedLines(int count)
{
    QString text;
    for (int n = 1; n <= count; ++n)
        text += QStringLiteral("Line %1 of the printed page\n").arg(n, 3, 10, QLatin1Char('0'));
    return text;
}

// The editor's line that begins a page, as the engine placed it.
QString lineStartingPage(QsciScintilla &editor, const TPreviewPrinter &engine, int page)
{
    // PageStartPosition gives a character position in the editor; lineIndexFromPosition turns it
    // into a line, and the trimmed text of that line is what the printed page should begin with.
    // The editor must still hold the text it was paginated from.
    int line = 0;
    int index = 0;
    editor.lineIndexFromPosition(engine.PageStartPosition(page), &line, &index);
    return editor.text(line).trimmed();
}

std::unique_ptr<TPreviewPrinter> paginated(QsciScintilla &editor, const QString &text)
{
    // With no printer installed the engine lays pages out as US Letter at the screen's 96 pixels
    // per inch (see emptyDocumentGivesOnePage), so page counts don't depend on the machine's
    // printers.
    auto engine = std::make_unique<TPreviewPrinter>();
    engine->setPrinterInstalled([] { return false; });
    editor.setText(text);
    engine->PaginateSyntaxMemo(&editor);
    return engine;
}

} // namespace

class TestPrintPreview : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pixelConversions_data();
    void pixelConversions();
    void pageRectangle();
    void pageSetupMarginsInInches_data();
    void pageSetupMarginsInInches();
    void copyPlan_data();
    void copyPlan();
    void zoomFactorPerEntry_data();
    void zoomFactorPerEntry();
    void panelSizes_data();
    void panelSizes();
    void panelPositions_data();
    void panelPositions();
    void navigationStates_data();
    void navigationStates();
    void gridOnLetter();

    void emptyDocumentGivesOnePage();
    void unitsComeBackAfterPagination();
    void marginsLeavingNoRoom_data();
    void marginsLeavingNoRoom();
    void canvasOnlyWhilePaginating();
    void printingRangeTwiceIntoPdf();
    void everyPageBeginsWhereTheEnginePlacedIt();
    void unwritablePdfIsAFailure();

    void onePageWindow();
    void otherEntriesFallBackToOnePage();
    void zoomToolClicks();
    void zoomToolStopsAtTheBounds();
    void lastPageOfTwoLeavesRightBoxEmpty();
    void hintLabelShowsStatusTips();
    void screenshotTwoPagesWithGrid();

    void previewAndPrintFromMainWindow();
    void previewSaysWhatTheMarginsLeaveOut();

private:
    // Scripted answers for the print dialog: printFile, page range, copies and collate, and a
    // count of calls. init replaces it before every case.
    ScriptedPrintDialog m_dialogs;
    // Only the main-window cases fill this; cleanup destroys it so no window outlives its case.
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestPrintPreview::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestPrintPreview::init()
{
    startCase();
    // A fresh ScriptedPrintDialog drops the answers and call count that an earlier case left
    // behind.
    m_dialogs = ScriptedPrintDialog();
    setCommandDialogs(&m_dialogs);
}

void TestPrintPreview::cleanup()
{
    // A modalWatcher timer is left behind when a case's modal never appeared; deleting the ones
    // directly under qApp keeps it from firing into the next case.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    // The window is destroyed while the scripted dialogs are still installed; endCase runs last.
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

// ---- Arithmetic ---------------------------------------------------------------------------------

void TestPrintPreview::pixelConversions_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<double>("unitFactor");
    QTest::addColumn<int>("pixels");
    QTest::newRow("1 inch at 600") << 1.0 << 600 << 1.0 << 600;
    QTest::newRow("2.54 cm at 600") << 2.54 << 600 << 2.54 << 600;
    QTest::newRow("half inch at 96") << 0.5 << 96 << 1.0 << 48;
    QTest::newRow("1 cm at 96 rounds") << 1.0 << 96 << 2.54 << 38;
    QTest::newRow("0.75 inch at 300") << 0.75 << 300 << 1.0 << 225;
}

void TestPrintPreview::pixelConversions()
{
    QFETCH(double, length);
    QFETCH(int, ppi);
    QFETCH(double, unitFactor);
    QFETCH(int, pixels);
    // pixels rounds length / unitFactor × ppi: 1 cm at 96 is 96 / 2.54 ≈ 37.8, which comes out as
    // 38.
    QCOMPARE(PreviewPrint::pixels(length, ppi, unitFactor), pixels);
}

void TestPrintPreview::pageRectangle()
{
    // Letter is 8.5 × 11 inches, so at 600 pixels per inch it is 5100 × 6600 pixels.
    const PrintDeviceValues device = PrintDeviceValues::letterAt(600);
    QCOMPARE(device.physicalWidth, 5100);
    QCOMPARE(device.physicalHeight, 6600);
    // One-inch margins at 600 ppi cut 600 pixels from each side, so the right and bottom edges
    // fall at 4500 and 6000.
    const QRect r = PreviewPrint::pageRect(device, 1.0, 1.0, 1.0, 1.0);
    QCOMPARE(r.topLeft(), QPoint(600, 600));
    QCOMPARE(r.left() + r.width(), device.physicalWidth - 600);
    QCOMPARE(r.top() + r.height(), device.physicalHeight - 600);
    // Millimetre margins from the page setup reach it as inches.
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(25.4, 12.7, 50.8, 25.4),
                             QPageLayout::Millimeter);
    const QMarginsF m = PreviewPrint::marginsInInches(layout);
    // The margins 25.4, 12.7 and 50.8 mm are 1, 0.5 and 2 inches, giving a left edge at 600, a top
    // at 300 and a right edge at 5100 − 1200.
    const QRect mm = PreviewPrint::pageRect(device, m.left(), m.top(), m.right(), m.bottom());
    QCOMPARE(mm.topLeft(), QPoint(600, 300));
    QCOMPARE(mm.left() + mm.width(), 5100 - 1200);
}

void TestPrintPreview::pageSetupMarginsInInches_data()
{
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QMarginsF>("inches");
    QTest::newRow("millimetres") << QMarginsF(25.4, 12.7, 50.8, 6.35) << int(QPageLayout::Millimeter)
                                 << QMarginsF(1, 0.5, 2, 0.25);
    QTest::newRow("points") << QMarginsF(72, 36, 144, 18) << int(QPageLayout::Point) << QMarginsF(1, 0.5, 2, 0.25);
    QTest::newRow("inches") << QMarginsF(1, 0.5, 2, 0.25) << int(QPageLayout::Inch) << QMarginsF(1, 0.5, 2, 0.25);
}

void TestPrintPreview::pageSetupMarginsInInches()
{
    QFETCH(QMarginsF, margins);
    QFETCH(int, unit);
    QFETCH(QMarginsF, inches);
    // A4 is used here because marginsInInches converts only the margins; the page size doesn't
    // enter the result.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Unit(unit));
    const QMarginsF got = PreviewPrint::marginsInInches(layout);
    // The margins are compared within a thousandth of an inch; millimetre and point conversions
    // carry floating-point error.
    QVERIFY(qAbs(got.left() - inches.left()) < 1e-3);
    QVERIFY(qAbs(got.top() - inches.top()) < 1e-3);
    QVERIFY(qAbs(got.right() - inches.right()) < 1e-3);
    QVERIFY(qAbs(got.bottom() - inches.bottom()) < 1e-3);
}

void TestPrintPreview::copyPlan_data()
{
    QTest::addColumn<bool>("deviceCopies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("expectedDeviceCopies");
    QTest::addColumn<bool>("expectedDeviceCollates");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("device, collated") << true << true << 2 << 2 << true << QList<int>{1, 2};
    QTest::newRow("device, not collated") << true << false << 2 << 2 << false << QList<int>{1, 2};
    QTest::newRow("engine, collated") << false << true << 2 << 1 << false << QList<int>{1, 2, 1, 2};
    QTest::newRow("engine, not collated") << false << false << 2 << 1 << false << QList<int>{1, 1, 2, 2};
    QTest::newRow("engine, one copy") << false << true << 1 << 1 << false << QList<int>{1, 2};
    QTest::newRow("no copies asked counts as one") << false << false << 0 << 1 << false << QList<int>{1, 2};
}

void TestPrintPreview::copyPlan()
{
    QFETCH(bool, deviceCopies);
    QFETCH(bool, collate);
    QFETCH(int, copies);
    QFETCH(int, expectedDeviceCopies);
    QFETCH(bool, expectedDeviceCollates);
    QFETCH(QList<int>, pages);
    // Pages 1 to 2 with the given copies. When the device makes copies it gets the whole count and
    // the collate flag, and each page appears once. When the engine makes them the device is asked
    // for one copy and the page list repeats: 1,2,1,2 collated, 1,1,2,2 otherwise. Zero copies is
    // treated as one.
    const PreviewPrint::CopyPlan plan = PreviewPrint::planCopies(1, 2, copies, collate, deviceCopies);
    QCOMPARE(plan.deviceCopies, expectedDeviceCopies);
    QCOMPARE(plan.deviceCollates, expectedDeviceCollates);
    QCOMPARE(plan.pages, pages);
}

void TestPrintPreview::zoomFactorPerEntry_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("factor");
    // A US Letter page at 96 pixels per inch on a 96 pixels-per-inch screen.
    QTest::newRow("fit to page") << 0 << QSize(600, 420) << 1.0 << (400.0 / 96 / 11);
    // Fit to width: (428 − 20) / 96 inches of screen across 8.5 inches of page gives exactly 0.5.
    QTest::newRow("fit to width") << 1 << QSize(428, 420) << 1.0 << (408.0 / 96 / 8.5);
    // Entry 2, Custom, returns the current factor unchanged.
    QTest::newRow("custom keeps") << 2 << QSize(600, 420) << 1.7 << 1.7;
    // Entries 3 to 11 are fixed percentages: 3 is 25%, 6 is 100%, 9 is 200% and 11 is 400%.
    QTest::newRow("25%") << 3 << QSize(600, 420) << 1.0 << 0.25;
    QTest::newRow("100%") << 6 << QSize(600, 420) << 0.3 << 1.0;
    QTest::newRow("400%") << 11 << QSize(600, 420) << 1.0 << 4.0;
    // A 15-pixel client leaves a negative room after the 20-pixel border, so the factor is clamped
    // to MinZoom; a 0 × 0 client gets the same.
    QTest::newRow("fit to page, tiny client") << 0 << QSize(15, 15) << 1.0 << PreviewLayout::MinZoom;
    QTest::newRow("fit to width, no client") << 1 << QSize(0, 0) << 1.0 << PreviewLayout::MinZoom;
    // 19980 / 96 / 11 ≈ 18.9 is clamped to MaxZoom. The width, which would allow only about 0.71,
    // is not consulted for fit to page.
    QTest::newRow("fit to page, huge client") << 0 << QSize(600, 20000) << 1.0 << PreviewLayout::MaxZoom;
}

void TestPrintPreview::zoomFactorPerEntry()
{
    QFETCH(int, entry);
    QFETCH(QSize, client);
    QFETCH(double, current);
    QFETCH(double, factor);
    QCOMPARE(PreviewLayout::zoomFactor(entry, client, 96, PrintDeviceValues::letterAt(96), current), factor);
}

void TestPrintPreview::panelSizes_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("pagePpi");
    QTest::addColumn<QSize>("size");
    QTest::newRow("100% of a screen page") << 1.0 << 96 << QSize(816, 1056);
    QTest::newRow("50% of a 600 dpi page") << 0.5 << 600 << QSize(408, 528);
    // The panel is factor × 96 × page inches, so the page's own resolution doesn't matter. The
    // result is truncated, not rounded: 0.333 × 816 = 271.7 gives 271, and 0.333 × 1056 = 351.6
    // gives 351.
    QTest::newRow("truncated") << 0.333 << 96 << QSize(271, 351);
}

void TestPrintPreview::panelSizes()
{
    QFETCH(double, factor);
    QFETCH(int, pagePpi);
    QFETCH(QSize, size);
    QCOMPARE(PreviewLayout::panelSize(factor, 96, PrintDeviceValues::letterAt(pagePpi)), size);
}

void TestPrintPreview::panelPositions_data()
{
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<bool>("two");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("container");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::newRow("one page, centred across")
        << QSize(408, 528) << false << QSize(600, 400) << QSize(599, 548) << QPoint(95, 10) << QPoint(523, 10);
    QTest::newRow("two pages, wider than the client")
        << QSize(408, 528) << true << QSize(600, 400) << QSize(856, 548) << QPoint(10, 10) << QPoint(438, 10);
    QTest::newRow("small page, centred both ways")
        << QSize(100, 130) << false << QSize(600, 400) << QSize(599, 399) << QPoint(249, 134) << QPoint(369, 134);
}

void TestPrintPreview::panelPositions()
{
    QFETCH(QSize, panel);
    QFETCH(bool, two);
    QFETCH(QSize, client);
    QFETCH(QSize, container);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    const PreviewLayout::Arrangement a = PreviewLayout::arrange(panel, two, client);
    QCOMPARE(a.container, container);
    QCOMPARE(a.panel1, first);
    QCOMPARE(a.panel2, second);
}

void TestPrintPreview::navigationStates_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("pageNumber");
    QTest::addColumn<QString>("label");
    // The page-number control is disabled only when there is a single page. Next is disabled on
    // the last page and Previous on the first; the label is one-based.
    QTest::newRow("one page") << 0 << 1 << false << false << false << QStringLiteral("Page 1 of 1");
    QTest::newRow("first of three") << 0 << 3 << true << false << true << QStringLiteral("Page 1 of 3");
    QTest::newRow("middle") << 1 << 3 << true << true << true << QStringLiteral("Page 2 of 3");
    QTest::newRow("last") << 2 << 3 << false << true << true << QStringLiteral("Page 3 of 3");
}

void TestPrintPreview::navigationStates()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(bool, next);
    QFETCH(bool, previous);
    QFETCH(bool, pageNumber);
    QFETCH(QString, label);
    const PreviewLayout::Navigation n = PreviewLayout::navigation(current, count);
    QCOMPARE(n.next, next);
    QCOMPARE(n.previous, previous);
    QCOMPARE(n.pageNumber, pageNumber);
    QCOMPARE(n.label, label);
}

void TestPrintPreview::gridOnLetter()
{
    for (int ppi : {96, 600}) {
        const PrintDeviceValues letter = PrintDeviceValues::letterAt(ppi);
        // One grid line per whole inch: 8 columns across 8.5 inches and 11 rows down 11 inches,
        // the same at both resolutions. The first column lies one inch in, at ppi pixels.
        QCOMPARE(PreviewLayout::gridColumns(letter).size(), 8);
        QCOMPARE(PreviewLayout::gridRows(letter).size(), 11);
        QCOMPARE(PreviewLayout::gridColumns(letter).first(), ppi);
    }
}

// ---- The engine ---------------------------------------------------------------------------------

void TestPrintPreview::emptyDocumentGivesOnePage()
{
    QsciScintilla editor;
    QStringList statuses;
    TPreviewPrinter engine;
    engine.setPrinterInstalled([] { return false; });
    engine.OnStatus = [&](const QString &text, int, int) { statuses.append(text); };
    // An empty editor still paginates to one page, and each pagination reports a status per page
    // followed by "Pagination Complete".
    engine.PaginateSyntaxMemo(&editor);
    QCOMPARE(engine.PageCount(), 1);
    QCOMPARE(statuses, (QStringList{QStringLiteral("Paginating page 1"), QStringLiteral("Pagination Complete")}));
    // No printer: a US Letter page at the screen's resolution.
    QCOMPARE(engine.Page(0).device(), PrintDeviceValues::letterAt(96));
}

void TestPrintPreview::unitsComeBackAfterPagination()
{
    QsciScintilla editor;
    TPreviewPrinter engine;
    engine.setPrinterInstalled([] { return false; });
    // Pagination must hand the engine's Units back as they were set, and leave the editor's
    // updates enabled.
    engine.Units = TUnits::unCentimeters;
    editor.setText(numberedLines(300));
    engine.PaginateSyntaxMemo(&editor);
    QCOMPARE(engine.Units, TUnits::unCentimeters);
    QVERIFY(engine.PageCount() > 1);
    QVERIFY(editor.updatesEnabled());
    // Margins taken as inches: with 2.54 read as centimetres the pages would hold more lines.
    TPreviewPrinter inches;
    inches.setPrinterInstalled([] { return false; });
    inches.PaginateSyntaxMemo(&editor);
    // An engine with default units gives the same page count, so the margins were read as inches
    // whatever Units held.
    QCOMPARE(engine.PageCount(), inches.PageCount());
}

// Margins that leave no room for one line: the pages stop there, and the engine says so.
void TestPrintPreview::marginsLeavingNoRoom_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<bool>("leftOut");
    QTest::newRow("page full of margins") << 5.5 << 5.5 << true;
    QTest::newRow("a tenth of an inch left") << 5.45 << 5.45 << true;
    QTest::newRow("usual margins") << 1.0 << 1.0 << false;
}

void TestPrintPreview::marginsLeavingNoRoom()
{
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(bool, leftOut);
    QsciScintilla editor;
    editor.setText(numberedLines(120));
    TPreviewPrinter engine;
    engine.setPrinterInstalled([] { return false; });
    engine.TextOptions.MarginTop = top;
    engine.TextOptions.MarginBottom = bottom;
    // 120 lines are more than one page holds with one-inch margins, which is what the "usual
    // margins" row checks.
    engine.PaginateSyntaxMemo(&editor);
    if (leftOut) {
        QCOMPARE(engine.PageCount(), 1);
        QCOMPARE(engine.PaginationWarning(),
                 QStringLiteral("The page margins leave no room for a line of text: the pages stop at line 1, and the "
                                "rest of the document is left out. Make the margins smaller in Printer Setup."));
    } else {
        QVERIFY(engine.PageCount() > 1);
        QVERIFY(engine.PaginationWarning().isEmpty());
    }
    // A later pagination with room forgets the warning.
    engine.TextOptions.MarginTop = 1.0;
    engine.TextOptions.MarginBottom = 1.0;
    engine.PaginateSyntaxMemo(&editor);
    QVERIFY(engine.PaginationWarning().isEmpty());
}

void TestPrintPreview::canvasOnlyWhilePaginating()
{
    TPreviewPrinter engine;
    // Canvas and NewPage throw std::logic_error outside a BeginDoc/EndDoc pair.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, engine.Canvas());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, engine.NewPage());
    engine.setPrinterInstalled([] { return false; });
    engine.BeginDoc();
    engine.Canvas().drawText(100, 100, QStringLiteral("used"));
    // A page opened by NewPage and never drawn on is dropped at EndDoc, so only the drawn page
    // counts.
    engine.NewPage(); // never handed out: dropped at the end
    engine.EndDoc();
    QCOMPARE(engine.PageCount(), 1);
}

void TestPrintPreview::printingRangeTwiceIntoPdf()
{
    QsciScintilla editor;
    // 300 lines make at least three Letter pages at 96 ppi with the default margins, so page
    // indices 1 and 2 exist.
    auto engine = paginated(editor, numberedLines(300));
    QVERIFY2(engine->PageCount() >= 3, qPrintable(QString::number(engine->PageCount())));
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_files->filePath(QStringLiteral("range.pdf"));
    printer.setOutputFileName(pdf);
    // Two uncollated copies. The PDF holds four pages, so the engine repeats each page itself
    // rather than asking the device for copies.
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
    engine->setPrinter(&printer);
    QStringList statuses;
    engine->OnStatus = [&](const QString &text, int, int) { statuses.append(text); };
    QString error;
    // The range is zero-based (indices 1 and 2), while the statuses name pages one-based:
    // "Printing page 2" twice, then page 3 twice.
    QVERIFY2(engine->PrintRange(1, 2, &error), qPrintable(error));
    QCOMPARE(statuses, (QStringList{QStringLiteral("Printing page 2"), QStringLiteral("Printing page 2"),
                                    QStringLiteral("Printing page 3"), QStringLiteral("Printing page 3"),
                                    QStringLiteral("Print Job Complete")}));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 4);
    const QString second = lineStartingPage(editor, *engine, 1);
    const QString third = lineStartingPage(editor, *engine, 2);
    QVERIFY2(firstTextLine(pages.at(0)).contains(second), qPrintable(pages.at(0).left(200)));
    QVERIFY(firstTextLine(pages.at(1)).contains(second));
    QVERIFY(firstTextLine(pages.at(2)).contains(third));
    QVERIFY(firstTextLine(pages.at(3)).contains(third));
    // The user's own copy count is kept for the next dialog.
    QCOMPARE(printer.copyCount(), 2);
}

void TestPrintPreview::everyPageBeginsWhereTheEnginePlacedIt()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(300));
    const int count = engine->PageCount();
    QVERIFY(count >= 3);
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_files->filePath(QStringLiteral("all.pdf"));
    printer.setOutputFileName(pdf);
    engine->setPrinter(&printer);
    QString error;
    // Prints every page once into the PDF, so page n of the PDF can be matched against the
    // engine's page n.
    QVERIFY2(engine->PrintRange(0, count - 1, &error), qPrintable(error));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), count);
    QCOMPARE(lineStartingPage(editor, *engine, 0), QStringLiteral("Line 001 of the printed page"));
    for (int n = 0; n < count; ++n)
        QCOMPARE(firstTextLine(pages.at(n)), lineStartingPage(editor, *engine, n));
    // The last page ends with the last line: nothing was lost between pages.
    QVERIFY(pages.last().contains(QLatin1String("Line 300 of the printed page")));
}

void TestPrintPreview::unwritablePdfIsAFailure()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(20));
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the PDF cannot be created.
    printer.setOutputFileName(m_files->filePath(QStringLiteral("missing/folder/out.pdf")));
    engine->setPrinter(&printer);
    bool completed = false;
    engine->OnStatus = [&](const QString &text, int, int) { completed |= text == QLatin1String("Print Job Complete"); };
    QString error;
    // A failed print returns false and fills error. The final "Print Job Complete" status is not
    // sent.
    QVERIFY(!engine->PrintRange(0, 0, &error));
    QVERIFY2(error.contains(QLatin1String("could not be written")), qPrintable(error));
    QVERIFY(!completed);

    // Through the print dialog the user is told.
    m_dialogs.printFile = printer.outputFileName();
    QVERIFY(!engine->PrintPages(nullptr));
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(m_prompts.messages().first().text.contains(QLatin1String("could not be printed")));
}

// ---- The window ---------------------------------------------------------------------------------

void TestPrintPreview::onePageWindow()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(5));
    QCOMPARE(engine->PageCount(), 1);
    // The form works on the engine's pages; the engine must outlive it.
    TPreviewForm form(*engine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.CurPageLabel->text(), QStringLiteral("Page 1 of 1"));
    // With a single page, all six navigation controls are disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{form.NextPageBut, form.PrevPageBut, form.NextPageSpeed,
                                                       form.PrevPageSpeed, form.FirstPageSpeed, form.LastPageSpeed})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // Twelve zoom entries: Fit To Page, Fit To Width, Custom, and nine percentages from 25% to
    // 400%.
    QCOMPARE(form.ZoomBox->count(), 12);
    QCOMPARE(form.ZoomBox->currentText(), QStringLiteral("Fit To Page"));
    QVERIFY(form.FitPageBut->isChecked());
    QVERIFY(form.ZoomCursorBut->isChecked());
    QVERIFY(form.OnePageBut->isChecked());
    QCOMPARE(form.windowTitle(), QStringLiteral("Preview Form"));
    // Every named widget that is not internal to Qt (name beginning "qt_") must carry an
    // accessible name.
    for (QWidget *w : form.findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
}

void TestPrintPreview::otherEntriesFallBackToOnePage()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(300));
    TPreviewForm form(*engine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.TwoPageBut->click();
    QVERIFY(form.TwoPageBut->isChecked());
    QVERIFY(form.PagePanel2->isVisible());
    QCOMPARE(form.PagePanel2->size(), form.PagePanel->size());
    // The second panel matches the first in size and sits 20 pixels to its right, the gap used by
    // PreviewLayout::arrange.
    QCOMPARE(form.PagePanel2->x(), form.PagePanel->x() + form.PagePanel->width() + 20);

    form.ZoomBox->setCurrentIndex(9); // 200%
    // ZoomBoxChange is called by hand after the index is set. Picking a fixed percentage turns
    // two-page view back into one page and unchecks Fit To Page.
    form.ZoomBoxChange();
    QVERIFY(form.OnePageBut->isChecked());
    QVERIFY(!form.PagePanel2->isVisible());
    QCOMPARE(form.zoomFactor(), 2.0);
    QCOMPARE(form.ZoomLabel->text(), QStringLiteral("200%"));
    QVERIFY(!form.FitPageBut->isChecked());
    form.FitWidthBut->click();
    // The Fit To Width button selects entry 1 in the zoom box and takes the check away from Fit To
    // Page.
    QCOMPARE(form.ZoomBox->currentIndex(), 1);
    QVERIFY(form.FitWidthBut->isChecked());
    QVERIFY(!form.FitPageBut->isChecked());
}

void TestPrintPreview::zoomToolClicks()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(10));
    TPreviewForm form(*engine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ZoomBox->setCurrentIndex(6); // 100%
    // Starts from exactly 100% so the tool's steps can be worked out.
    form.ZoomBoxChange();
    for (int n = 0; n < 3; ++n)
        QTest::mouseClick(form.PB1, Qt::LeftButton, {}, QPoint(20, 20));
    // Each left click multiplies by 1.5: 1.5³ = 3.375. The label rounds 337.5 to 338%, and the box
    // switches to Custom.
    QCOMPARE(form.zoomFactor(), 3.375);
    QCOMPARE(form.ZoomLabel->text(), QStringLiteral("338%"));
    QCOMPARE(form.ZoomBox->currentText(), QStringLiteral("Custom"));
    QTest::mouseClick(form.PB1, Qt::RightButton, {}, QPoint(20, 20));
    // A right click divides by 1.5: 3.375 / 1.5 = 2.25.
    QCOMPARE(form.zoomFactor(), 2.25);
    QCOMPARE(form.ZoomLabel->text(), QStringLiteral("225%"));
    QCOMPARE(form.PB1->cursor().shape(), Qt::BitmapCursor);
    form.HandCursorBut->click();
    // The zoom tool shows a bitmap cursor over the page box; the hand tool shows the open hand.
    QCOMPARE(form.PB1->cursor().shape(), Qt::OpenHandCursor);
}

void TestPrintPreview::zoomToolStopsAtTheBounds()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(10));
    TPreviewForm form(*engine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int n = 0; n < 12; ++n)
        form.ZoomAt(QPoint(5, 5), true);
    QCOMPARE(form.zoomFactor(), PreviewLayout::MaxZoom);
    QCOMPARE(form.ZoomLabel->text(), QStringLiteral("800%"));
    for (int n = 0; n < 20; ++n)
        form.ZoomAt(QPoint(5, 5), false);
    QCOMPARE(form.zoomFactor(), PreviewLayout::MinZoom);
    QCOMPARE(form.ZoomLabel->text(), QStringLiteral("10%"));
}

void TestPrintPreview::lastPageOfTwoLeavesRightBoxEmpty()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(300));
    const int count = engine->PageCount();
    QVERIFY(count >= 3);
    TPreviewForm form(*engine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.TwoPageBut->click();
    // Showing the second-to-last page in two-page view puts the last page in the right box; this
    // grab is the filled reference image.
    form.ShowPage(count - 2);
    // Two pages shown: the right box holds text.
    const QImage full = form.PB2->grab().toImage();
    // On the last page the right box has no page to show. It must be one colour, sampled every
    // third pixel against its centre, and must differ from the filled grab.
    form.LastPageSpeed->click();
    QCOMPARE(form.currentPage(), count - 1);
    QCOMPARE(form.CurPageLabel->text(), QStringLiteral("Page %1 of %1").arg(count));
    QVERIFY(!form.NextPageBut->isEnabled());
    QVERIFY(form.PrevPageBut->isEnabled());
    const QImage empty = form.PB2->grab().toImage();
    const QRgb background = empty.pixel(empty.width() / 2, empty.height() / 2);
    bool uniform = true;
    for (int y = 0; y < empty.height() && uniform; y += 3)
        for (int x = 0; x < empty.width() && uniform; x += 3)
            uniform = empty.pixel(x, y) == background;
    QVERIFY(uniform);
    QVERIFY(full != empty);
}

void TestPrintPreview::hintLabelShowsStatusTips()
{
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(5));
    TPreviewForm form(*engine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStatusTipEvent tip(form.GridBut->statusTip());
    // Sending the button's status tip as an event is what hovering would do; the form's HintLabel
    // must show it.
    QApplication::sendEvent(form.GridBut, &tip);
    QCOMPARE(form.HintLabel->text(), QStringLiteral("Turns Grid On/Off"));
    QCOMPARE(form.PB1->statusTip(),
             QStringLiteral("Page View.  With Zoom Tool, left or right click to zoom in/out.  Click && drag with Hand "
                            "Tool to pan."));
}

void TestPrintPreview::screenshotTwoPagesWithGrid()
{
    // The screenshot is taken only when TESSALINE_SHOT_DIR is set; otherwise the case is skipped.
    if (qEnvironmentVariableIsEmpty("TESSALINE_SHOT_DIR"))
        QSKIP("set TESSALINE_SHOT_DIR to take the screenshot");
    QsciScintilla editor;
    auto engine = paginated(editor, numberedLines(300));
    // Grid and two-page zoom are set on the engine before the form exists; the form must take its
    // initial button and panel states from them.
    engine->ShowGrid = true;
    engine->ZoomOption = TZoomOption::zoTwoPages;
    TPreviewForm form(*engine);
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.GridBut->isChecked());
    QVERIFY(form.PagePanel2->isVisible());
    QVERIFY(Shots::saveShot(&form, QStringLiteral("printpreview-two-pages-grid.png")));
}

// ---- On the main window -------------------------------------------------------------------------

void TestPrintPreview::previewAndPrintFromMainWindow()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    newBlank(m_window.get());
    QsciScintilla *editor = m_window->SynEditor->Editor();
    // 300 lines give at least four pages, so the scripted range 2 to 3 lies inside the document.
    editor->setText(numberedLines(300));

    const QString pdf = m_files->filePath(QStringLiteral("preview.pdf"));
    m_dialogs.printFile = pdf;
    // The scripted dialog answers pages 2 to 3 (one-based) with two collated copies, printing into
    // a PDF.
    m_dialogs.fromPage = 2;
    m_dialogs.toPage = 3;
    m_dialogs.copies = 2;
    m_dialogs.collate = true;

    QAction *action = m_window->bars().action(QStringLiteral("miPrintPreview"));
    QVERIFY(action);
    // UpdateCommandStates must enable Print Preview once a document is open.
    m_window->UpdateCommandStates();
    QVERIFY(action->isEnabled());

    const CommandHost host = commandHostFor(*m_window);
    TPreviewPrinter &engine = PreviewPrinterOf(host);
    bool shown = false;
    int count = 0;
    // The lambda runs once the modal preview is showing. trigger() below returns only after it
    // clicks Close, so the checks and the printing happen inside the modal loop.
    whenModalShown<TPreviewForm>([&](TPreviewForm *form) {
        shown = true;
        count = engine.PageCount();
        QCOMPARE(form->CurPageLabel->text(), QStringLiteral("Page 1 of %1").arg(count));
        QVERIFY(form->NextPageBut->isEnabled());
        QVERIFY(!form->PrevPageBut->isEnabled());
        QCOMPARE(form->ZoomBox->itemText(11), QStringLiteral("400%"));
        form->TwoPageBut->click();
        QVERIFY(form->PagePanel2->isVisible());
        form->NextPageBut->click();
        QCOMPARE(form->CurPageLabel->text(), QStringLiteral("Page 2 of %1").arg(count));
        // Printing from the preview goes through the scripted dialog exactly once, which
        // m_dialogs.calls checks afterwards.
        form->PrintBut->click();
        form->CloseBut->click();
    });
    action->trigger();
    QVERIFY(shown);
    QVERIFY2(count >= 4, qPrintable(QString::number(count)));
    QCOMPARE(m_dialogs.calls, 1);
    QVERIFY(m_prompts.messages().isEmpty());

    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 4);
    // Pages 2 and 3, collated twice, are zero-based engine pages 1, 2, 1, 2 in the PDF.
    const int order[] = {1, 2, 1, 2};
    for (int n = 0; n < 4; ++n) {
        const QString expected = lineStartingPage(*editor, engine, order[n]);
        QVERIFY2(firstTextLine(pages.at(n)).contains(expected),
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(n).arg(expected, firstTextLine(pages.at(n)))));
    }
    // The page-setup record holds the user's copies again.
    QCOMPARE(PageSetupRecord(host).copyCount(), 2);
}

void TestPrintPreview::previewSaysWhatTheMarginsLeaveOut()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    newBlank(m_window.get());
    m_window->SynEditor->Editor()->setText(numberedLines(50));
    const CommandHost host = commandHostFor(*m_window);
    // 5.45 inches above and below leave 0.1 inch of an 11-inch page, less than one line.
    // Pagination stops after the first page, and the preview warns the user once.
    QVERIFY(PageSetupRecord(host).setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                            QMarginsF(1.0, 5.45, 1.0, 5.45), QPageLayout::Inch)));
    int pages = -1;
    whenModalShown<TPreviewForm>([&](TPreviewForm *form) {
        pages = PreviewPrinterOf(host).PageCount();
        form->CloseBut->click();
    });
    m_window->bars().action(QStringLiteral("miPrintPreview"))->trigger();
    QCOMPARE(pages, 1);
    // The warning is the one PaginationWarning gives: one message captioned "Print Preview" with
    // the warning icon.
    QCOMPARE(m_prompts.messages().size(), 1);
    const MessageRequest &said = m_prompts.messages().at(0);
    QCOMPARE(said.caption, QStringLiteral("Print Preview"));
    QCOMPARE(said.icon, PromptIcon::Warning);
    QVERIFY2(said.text.startsWith(QStringLiteral("The page margins leave no room for a line of text")),
             qPrintable(said.text));
}

TESSALINE_TEST_MAIN(TestPrintPreview, QApplication)
#include "tst_printpreview.moc"
