// Printing and print preview of the main window's web pages (visual and preview): File >
// Print into a PDF through the scripted print dialog, page setup's orientation on the
// printed pages, the preview window showing the page's PDF pages, and the failures the
// user is told about (no page ready, a PDF that cannot be written).

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "PdfText.h"
#include "ScriptedPrintDialog.h"
#include "Shots.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/FileCommands.h"
#include "app/LazyViewPage.h"
#include "app/PrintCommands.h"
#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/HelpView.h"
#include "design/PreviewBrowser.h"
#include "design/WebPrint.h"
#include "design/WebVisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/PrintPages.h"
#include "sitetools/PrevForm.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace WebProbes;

namespace
{

// The h1 text of longPage. showPage waits for it to appear, and the print tests look for it on the
// first page.
const QString Heading = QStringLiteral("Quarterly Lighthouse Report");
// Only on the last page: the page is long enough to need more than one.
const QString Closing = QStringLiteral("Closing remarks of the keeper");

// Builds the page with CRLF line endings: a heading, 90 paragraphs and then Closing. The tests
// rely on this printing to at least two pages.
QByteArray longPage()
{
    QByteArray html = "<!DOCTYPE html>\r\n<html><head><title>Report</title></head>\r\n<body>\r\n<h1>" +
                      Heading.toUtf8() + "</h1>\r\n";
    for (int n = 1; n <= 90; ++n)
        html += "<p>Paragraph " + QByteArray::number(n) + " of the report, about the lamp and the weather.</p>\r\n";
    html += "<p>" + Closing.toUtf8() + "</p>\r\n</body></html>\r\n";
    return html;
}

// Which of the main window's web pages is shown and printed. addPageColumn turns it into one data
// row per value.
enum class Page { Visual, Preview };

// Returns -1 when the PDF cannot be loaded, and otherwise the page count. When firstPage is given,
// it receives page 0's size in points, which the landscape test uses to tell orientation.
int pdfPageCount(const QString &path, QSizeF *firstPage = nullptr)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return -1;
    if (firstPage)
        *firstPage = pdf.pagePointSize(0);
    return pdf.pageCount();
}

// A server that takes connections and never answers: a page loading from it stays loading.
class SilentServer : public QTcpServer
{
public:
    // Every pending connection is accepted and its socket kept in m_held, open and unanswered, so
    // a page loading from the server never finishes. The sockets are children of the server and go
    // with it.
    SilentServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Loops until nextPendingConnection returns null, because one newConnection signal can
            // stand for several waiting connections.
            while (QTcpSocket *socket = nextPendingConnection())
                m_held.append(socket);
        });
    }

private:
    QList<QTcpSocket *> m_held;
};

} // namespace

Q_DECLARE_METATYPE(Page)

class TestWebPrint : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // Tests set printFile, the page range, copies, collate and orientation here before triggering
    // a command, then read calls and setupCalls to see how often the dialogs were shown. init
    // replaces it for each case.
    ScriptedPrintDialog m_dialogs;
    std::unique_ptr<TfrmTSEditor> m_window;

    // The window with the long page open and shown on the given page, loaded.
    bool showPage(Page page)
    {
        // Writes the report, makes a 1000 by 760 window and opens the file. Any failure returns
        // false, so the caller's QVERIFY fails.
        const QString file = writeTestFile(QStringLiteral("report.html"), longPage());
        m_window = makeWindow(QStringList(), WebViewFactories(), QSize(1000, 760));
        if (!m_window || file.isEmpty() || !m_window->documents()->DocumentOpen(file, 0))
            return false;
        // The probe gives the h1 text only once the document is complete, and an empty string
        // before that. The waits compare it with Heading.
        const QString probe = QStringLiteral("document.readyState == 'complete' && document.querySelector('h1') ? "
                                             "document.querySelector('h1').textContent : ''");
        if (page == Page::Visual) {
            m_window->pcEditor->setCurrentWidget(m_window->tsEditDesign);
            auto *visual = qobject_cast<WebVisualEditor *>(m_window->views()->visualEditor());
            if (!visual ||
                !QTest::qWaitFor([&] { return evaluateInEditor(visual, probe).toString() == Heading; }, 20000))
                return false;
        } else {
            m_window->pcEditor->setCurrentWidget(m_window->tsEditPreview);
            auto *preview = qobject_cast<TPreviewBrowser *>(m_window->views()->previewBrowser());
            if (!preview ||
                !QTest::qWaitFor([&] { return evaluate(preview->view(), probe).toString() == Heading; }, 20000))
                return false;
            // The preview also waits, up to 10 s, until its page has stopped loading.
            if (!QTest::qWaitFor([&] { return !preview->view()->page()->isLoading(); }, 10000))
                return false;
        }
        // Refreshes the command states so that the menu items' enabled flags reflect the page just
        // shown before tests check them.
        m_window->UpdateCommandStates();
        return true;
    }

    // File > Print into a PDF file of the case's folder; its path.
    QString printInto(const QString &name)
    {
        // The dialog writes to printFile. The returned path is the dialog's printFile as it stands
        // after the print command has run.
        m_dialogs.printFile = m_files->filePath(name);
        item("miPrint")->trigger();
        return m_dialogs.printFile;
    }

    // Looks the action up by its object name in the window's bars.
    QAction *item(const char *name) const { return m_window->bars().action(QString::fromLatin1(name)); }

    // Gives each test that uses it two rows, one for the visual page and one for the preview page.
    static void addPageColumn()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("visual page") << Page::Visual;
        QTest::newRow("preview page") << Page::Preview;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }

    void init()
    {
        startCase();
        // Returns early when startCase has failed, leaving the settings and dialogs unset.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
        // A fresh dialog object for each case, so page ranges, copies and orientation set by an
        // earlier case do not carry over. It is then installed as the commands' dialogs.
        m_dialogs = ScriptedPrintDialog();
        setCommandDialogs(&m_dialogs);
    }

    void cleanup()
    {
        // Deletes any timers named modalWatcher that are direct children of the application, so
        // none left by a case can act during the next one.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        m_window.reset();
        setCommandDialogs(nullptr);
        endCase();
    }

    void printIntoPdfHoldsTheText_data() { addPageColumn(); }
    void printIntoPdfHoldsTheText()
    {
        QFETCH(Page, page);
        QVERIFY(showPage(page));
        // The item name doubles as the failure message, so a failure shows which item is disabled.
        for (const char *name : {"miPrint", "miPrinterSetup", "miPrintPreview"})
            QVERIFY2(item(name)->isEnabled(), name);

        const QString pdf = printInto(QStringLiteral("printed.pdf"));
        // The print dialog must have been shown exactly once.
        QCOMPARE(m_dialogs.calls, 1);
        // value(0) gives a default message when the list is empty, so the failure text can be
        // built even when the check passes.
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
        const QStringList pages = pdfPages(pdf);
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        QVERIFY(pages.first().contains(Heading));
        QVERIFY(pages.last().contains(Closing));
        // The heading on the first page and the closing only on the last show that the whole page
        // printed, in order, across several pages.
        QVERIFY(!pages.first().contains(Closing));
    }

    void rangeIntoPdfHoldsThosePages_data() { addPageColumn(); }
    void rangeIntoPdfHoldsThosePages()
    {
        QFETCH(Page, page);
        QVERIFY(showPage(page));
        const QString all = printInto(QStringLiteral("all.pdf"));
        const QStringList whole = pdfPages(all);
        QVERIFY(whole.size() >= 2);

        // The range is set to the last page number of the full print, so the second print should
        // hold only that page.
        m_dialogs.fromPage = int(whole.size());
        m_dialogs.toPage = int(whole.size());
        const QString last = printInto(QStringLiteral("last.pdf"));
        QVERIFY(m_prompts.messages().isEmpty());
        const QStringList pages = pdfPages(last);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains(Closing));
        QVERIFY(!pages.first().contains(Heading));
    }

    // Copies into a PDF (which makes none itself) are sent collated, each page drawn.
    void copiesAreSentCollated()
    {
        QVERIFY(showPage(Page::Preview));
        // Pages 1 to 2 with two collated copies should give four pages in the order 1, 2, 1, 2.
        m_dialogs.fromPage = 1;
        m_dialogs.toPage = 2;
        m_dialogs.copies = 2;
        m_dialogs.collate = true;
        const QString pdf = printInto(QStringLiteral("copies.pdf"));
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
        QPdfDocument printed;
        QCOMPARE(printed.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 4);
        // Renders every page at a small size so that the pixel comparisons are exact. Pages 1 and
        // 2 must differ, and pages 3 and 4 must repeat them, which rules out the order 1, 1, 2, 2.
        const QSize size(170, 220);
        QImage sent[4];
        for (int n = 0; n < 4; ++n)
            sent[n] = printed.render(n, size).convertToFormat(QImage::Format_RGB32);
        QVERIFY(sent[0] != sent[1]);
        QCOMPARE(sent[2], sent[0]);
        QCOMPARE(sent[3], sent[1]);
        // The user's choice is kept on the page settings for the next time.
        QCOMPARE(PageSetupRecord(commandHostFor(*m_window)).copyCount(), 2);
    }

    void landscapeSetupGivesLandscapePages_data() { addPageColumn(); }
    void landscapeSetupGivesLandscapePages()
    {
        QFETCH(Page, page);
        QVERIFY(showPage(page));
        const QString portrait = printInto(QStringLiteral("portrait.pdf"));
        QSizeF size;
        // The first print uses the default layout, whose first page must be taller than it is
        // wide.
        QVERIFY(pdfPageCount(portrait, &size) >= 1);
        QVERIFY2(size.width() < size.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));

        // Page setup is run with landscape chosen. The choice must be stored in the page setup
        // record and then used by the next print.
        m_dialogs.orientation = QPageLayout::Landscape;
        item("miPrinterSetup")->trigger();
        QCOMPARE(m_dialogs.setupCalls, 1);
        QCOMPARE(PageSetupRecord(commandHostFor(*m_window)).pageLayout().orientation(), QPageLayout::Landscape);

        const QString landscape = printInto(QStringLiteral("landscape.pdf"));
        QVERIFY(m_prompts.messages().isEmpty());
        QVERIFY(pdfPageCount(landscape, &size) >= 1);
        QVERIFY2(size.width() > size.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // The heading still reaches the first landscape page.
        QVERIFY(pdfPages(landscape).first().contains(Heading));
    }

    void previewShowsThePdfPages_data() { addPageColumn(); }
    void previewShowsThePdfPages()
    {
        QFETCH(Page, page);
        QVERIFY(showPage(page));
        const QString pdf = printInto(QStringLiteral("count.pdf"));
        // The page count of a direct print, used to check the preview's page label.
        const int count = pdfPageCount(pdf);
        QVERIFY2(count >= 2, qPrintable(QString::number(count)));

        // The preview's Print button prints into this path, so its result can be compared with the
        // direct print.
        const QString fromWindow = m_files->filePath(QStringLiteral("from-window.pdf"));
        m_dialogs.printFile = fromWindow;
        bool shown = false;
        bool drawn = false;
        // The callback runs while the preview form is modal. A QVERIFY inside it returns only from
        // the lambda, so the shown and drawn flags are checked again after trigger returns.
        whenModalShown<TPreviewForm>([&](TPreviewForm *form) {
            shown = true;
            QCOMPARE(form->CurPageLabel->text(), QStringLiteral("Page 1 of %1").arg(count));
            QVERIFY(form->NextPageBut->isEnabled());
            QVERIFY(!form->PrevPageBut->isEnabled());
            // The page is drawn: a white sheet with dark text on it.
            const QImage sheet = form->PB1->grab().toImage();
            int dark = 0;
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    dark += qGray(sheet.pixel(x, y)) < 100;
            drawn = dark > 20;
            form->GridBut->click();
            form->TwoPageBut->click();
            QVERIFY(form->PagePanel2->isVisible());
            // The screenshot is saved only for the visual row, so the two rows do not both write
            // the same file.
            if (page == Page::Visual)
                QVERIFY(Shots::saveShot(form, QStringLiteral("printpreview-web-two-pages-grid.png")));
            form->LastPageSpeed->click();
            QCOMPARE(form->CurPageLabel->text(), QStringLiteral("Page %1 of %1").arg(count));
            form->PrintBut->click();
            form->CloseBut->click();
        });
        item("miPrintPreview")->trigger();
        QVERIFY(shown);
        QVERIFY(drawn);
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
        // Print from the window takes the web print path: the same pages.
        const QStringList pages = pdfPages(fromWindow);
        // The window's print must give the same number of pages as the direct print.
        QCOMPARE(pages.size(), count);
        QVERIFY(pages.first().contains(Heading));
    }

    void unwritablePdfIsReported_data() { addPageColumn(); }
    void unwritablePdfIsReported()
    {
        QFETCH(Page, page);
        QVERIFY(showPage(page));
        // A folder that does not exist makes the PDF unwritable, so the user gets one message
        // naming the path, and no file is created.
        const QString pdf = printInto(QStringLiteral("missing/folder/out.pdf"));
        QCOMPARE(m_prompts.messages().size(), 1);
        const QString text = m_prompts.messages().first().text;
        QVERIFY2(text.contains(QLatin1String("could not be printed")) && text.contains(pdf), qPrintable(text));
        QVERIFY(!QFile::exists(pdf));

        // Drawn pages (two copies) into the same place fail the same way.
        m_dialogs.copies = 2;
        // printFile is unchanged, so this print aims at the same missing folder.
        item("miPrint")->trigger();
        QCOMPARE(m_prompts.messages().size(), 2);
        QVERIFY(m_prompts.messages().last().text.contains(pdf));
    }

    // The help page prints through the same path.
    void helpPagePrints()
    {
        const QString file = writeTestFile(QStringLiteral("report.html"), longPage());
        m_window = makeWindow(QStringList(), WebViewFactories(), QSize(1000, 760));
        QVERIFY(m_window);
        QVERIFY(m_window->documents()->DocumentOpen(file, 0));
        // Switches to the help tab, checks that it became current, and makes sure its view has
        // been created before using it.
        m_window->pcEditor->setCurrentWidget(m_window->tsEditHelp);
        QCOMPARE(m_window->pcEditor->currentWidget(), m_window->tsEditHelp);
        m_window->pnlHelpView->ensureView();
        auto *help = qobject_cast<THelpView *>(m_window->views()->helpView());
        QVERIFY(help);
        // Waits until the help contents have loaded, with the expected title and loading finished.
        help->showContentsIfEmpty();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(help->view(), QStringLiteral("document.title")).toString() ==
                                         QLatin1String("Tessaline Help") &&
                                     !help->view()->page()->isLoading(),
                                 20000);
        m_window->UpdateCommandStates();
        QVERIFY(item("miPrint")->isEnabled());

        const QString pdf = printInto(QStringLiteral("help.pdf"));
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().value(0).text));
        const QStringList pages = pdfPages(pdf);
        QVERIFY(!pages.isEmpty());
        QVERIFY(pages.first().contains(QLatin1String("Tessaline Help")));
        // The report's heading on none of the pages shows that the help page was printed, not the
        // opened document.
        QVERIFY(!pages.join(QString()).contains(Heading));
    }

    void pageNotReadyIsReported()
    {
        SilentServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QWebEngineView view;
        view.resize(400, 300);
        QSignalSpy started(&view, &QWebEngineView::loadStarted);
        // The page loads from the silent server, so it is still loading when printing is
        // attempted.
        view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/slow.html").arg(server.serverPort())));
        QVERIFY(started.wait(10000));
        QVERIFY(view.page()->isLoading());

        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_files->filePath(QStringLiteral("never.pdf"));
        printer.setOutputFileName(pdf);
        QString error;
        // PrintWebView, given a 5000 ms limit, fails with a "not ready" error and writes no file.
        QVERIFY(!PrintWebView(&view, printer, 5000, &error));
        QVERIFY2(error.contains(QLatin1String("not ready")), qPrintable(error));
        QVERIFY(!QFile::exists(pdf));

        // Through the print dialog the user is told; the preview shows nothing.
        m_dialogs.printFile = pdf;
        // With a null parent, the print path still reports the failure to the user as one message.
        QVERIFY(!PrintWebPage(nullptr, &view, printer));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().text.contains(QLatin1String("not ready")));
        // The preview pages fail the same way and set the same kind of error.
        QVERIFY(!WebPreviewPages(&view, printer, &error));
        QVERIFY(error.contains(QLatin1String("not ready")));

        // A view that never had a page.
        QWebEngineView empty;
        // A view that was never loaded fails with a "no page" error instead.
        QVERIFY(!PrintWebView(&empty, printer, 5000, &error));
        QVERIFY2(error.contains(QLatin1String("no page")), qPrintable(error));
    }
};

// QApplication is needed because the test makes widget windows and web views.
TESSALINE_TEST_MAIN(TestWebPrint, QApplication)
#include "tst_webprint.moc"
