// The help view: our own help pages load and link to each other, the A to Z and Topics
// buttons open them, Print writes the page to a PDF file through the print routine, and
// only web addresses and our own help pages go to the external browser.

#include "TestSupport.h"

#include "design/HelpView.h"
#include "design/WebPrint.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

class TestHelpView : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a help strip button with the page file it must open and that page's title.
    void pagesLoad_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("contents") << int(THelpView::Contents) << "index.html"
                                  << "Tessaline Help";
        QTest::newRow("A to Z") << int(THelpView::AtoZ) << "alist.html"
                                << "Help from A to Z";
        QTest::newRow("topics") << int(THelpView::Organizational) << "olist.html"
                                << "Help topics";
    }

    void pagesLoad()
    {
        QFETCH(int, button);
        QFETCH(QString, page);
        QFETCH(QString, title);
        THelpView help;
        help.resize(640, 480);
        // The spy is attached before the click so an early loadFinished is not missed.
        QSignalSpy loaded(&help, &TPreviewBrowser::loadFinished);
        QVERIFY(help.HelpButtonClick(button));
        QVERIFY(loaded.wait(20000));
        // The first argument of loadFinished is the load's success flag.
        QVERIFY(loaded.last().first().toBool());
        QCOMPARE(help.location(), QUrl::fromLocalFile(THelpView::helpFolder() + QLatin1Char('/') + page));
        QCOMPARE(help.view()->title(), title);
    }

    void guideAndQuestionsLoad()
    {
        THelpView help;
        help.resize(640, 480);
        QSignalSpy loaded(&help, &TPreviewBrowser::loadFinished);
        // Both pages load in turn into the same view, so the spy's last entry always belongs to
        // the page just requested; QVERIFY2 names that page on failure.
        for (const char *page : {"guide.html", "html_faq.html"}) {
            QVERIFY(help.NavigatePreview(THelpView::helpFolder() + QLatin1Char('/') + QLatin1String(page)));
            QVERIFY(loaded.wait(20000));
            QVERIFY2(loaded.last().first().toBool(), page);
            QVERIFY(!help.view()->title().isEmpty());
        }
    }

    void printWritesAPdf()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("help.pdf"));
        // The replacement chooser sends output to a PDF file in the temporary folder and returns
        // true, so no print dialog appears; the previous chooser is kept and put back at the end.
        const THelpView::PrinterChooser previous = THelpView::setPrinterChooser([pdf](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        THelpView help;
        help.resize(640, 480);
        QSignalSpy loaded(&help, &TPreviewBrowser::loadFinished);
        // The view starts empty, so this loads the contents page, and printing waits until that
        // load finishes.
        help.showContentsIfEmpty();
        QVERIFY(loaded.wait(20000));
        QVERIFY(help.HelpButtonClick(THelpView::Print));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A size above 1000 bytes and the "%PDF-" header show that a real PDF was written, not an
        // empty file.
        QVERIFY(file.size() > 1000);
        QVERIFY(file.read(5) == "%PDF-");
        THelpView::setPrinterChooser(previous);
    }

    void printWithoutAPageFails()
    {
        QWebEngineView view;
        QPrinter printer;
        QString error;
        // A view with no page loaded makes PrintWebView return false and fill in the error text; a
        // null view also returns false.
        QVERIFY(!PrintWebView(&view, printer, 1000, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!PrintWebView(nullptr, printer, 1000, &error));
    }

    void externalBrowserRefusesOtherFiles()
    {
        ScriptedPrompts prompts;
        ScopedPrompts scope(&prompts);
        QTemporaryDir folder;
        const QString outside = folder.filePath(QStringLiteral("outside.html"));
        {
            QFile file(outside);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<title>outside</title><p>x</p>");
        }
        THelpView help;
        help.resize(640, 480);
        QSignalSpy loaded(&help, &TPreviewBrowser::loadFinished);
        QVERIFY(help.NavigatePreview(outside));
        QVERIFY(loaded.wait(20000));
        // The page lies outside the help folder, so the external browser is refused and exactly
        // one message, naming the file, is expected.
        QVERIFY(!help.HelpButtonClick(THelpView::ViewExternal));
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY(prompts.messages().constFirst().text.contains(QStringLiteral("outside.html")));
    }
};

TESSALINE_TEST_MAIN(TestHelpView, QApplication)
#include "tst_helpview.moc"
