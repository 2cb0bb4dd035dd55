/*
 * Drives the document weight and document dependency commands through the real editor window,
 * offscreen, and checks three things: what their modal forms show, what they copy to the clipboard
 * and which prompts they raise. Before each case, init writes a 1536-byte pic.png and a page that
 * refers to it, to a remote image and to a link, then opens that page. cleanup deletes leftover
 * modal watchers before dropping the window. A command is fired by its action name through
 * trigger. Its form is inspected in a callback registered with whenModalShown before the trigger,
 * because the report runs modally inside the command. Prompt answers are queued in m_prompts
 * beforehand, and its recorded messages are checked afterwards.
 */
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/tsEditorForm.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "sitetools/DocDepForm.h"
#include "sitetools/DocReports.h"
#include "sitetools/DocWeightForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

// Holds one editor window per case in m_window and the page written by init in m_page. Both are
// rebuilt for every case, because cleanup resets the window.
class TestDocReportCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void weightOfSavedPage();
    void dependenciesCopiedToClipboard();
    void modifiedPageAnswers_data();
    void modifiedPageAnswers();
    void untitledPageNotSavedShowsNothing();
    void vanishedPageIsReported();

private:
    bool openPage(const QString &path);
    void trigger(const char *name);
    std::unique_ptr<TfrmTSEditor> m_window;
    QString m_page;
};

void TestDocReportCommands::initTestCase()
{
    // Runs once before all cases, so resources and the program folder are set up before any init
    // makes a window.
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestDocReportCommands::init()
{
    startCase();
    // startCase can fail the case by itself. Returning here skips making the window and files, and
    // cleanup still runs afterwards.
    if (QTest::currentTestFailed())
        return;
    m_window = makeWindow();
    QVERIFY(m_window);
    // 1536 bytes is exactly 1.5 KB (1536 / 1024), which is the size text the weight case expects
    // for this image.
    QVERIFY(!writeTestFile("pic.png", QByteArray(1536, 'p')).isEmpty());
    // The page has three references: a local image, a remote image that is never found on disk,
    // and a link to next.html. The report cases count exactly these.
    m_page = writeTestFile("page.html", "<html><body><img src=\"pic.png\"><img src=\"https://example.org/x.png\">"
                                        "<a href=\"next.html\">next</a></body></html>\n");
    QVERIFY(!m_page.isEmpty());
    QVERIFY(openPage(m_page));
}

void TestDocReportCommands::cleanup()
{
    // Removes watchers registered by whenModalShown whose form never appeared, as in cases where
    // no report runs, so none is left pending into the next case. Only direct children of the
    // application named modalWatcher are deleted.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    // Resetting here means each case gets a new window from init.
    m_window.reset();
    endCase();
}

bool TestDocReportCommands::openPage(const QString &path)
{
    // Succeeds only if DocumentOpen reports success and the active record (index -1) now carries
    // exactly this path, so an open that landed on another document is caught too.
    return m_window->documents()->DocumentOpen(path, 0) && m_window->documents()->DocumentGet(-1)->FileName == path;
}

void TestDocReportCommands::trigger(const char *name)
{
    // Looks the action up by its object name. A missing name fails the case, with the name as the
    // message.
    QAction *action = m_window->bars().action(QString::fromLatin1(name));
    QVERIFY2(action, name);
    // Command states are recomputed first so that isEnabled reflects the current document. A
    // disabled action fails the case instead of being triggered for nothing.
    m_window->UpdateCommandStates();
    QVERIFY2(action->isEnabled(), name);
    // QVERIFY2 only returns from this helper, so the caller carries on after a failure here,
    // although QTest has already recorded it.
    action->trigger();
}

void TestDocReportCommands::weightOfSavedPage()
{
    // Read from disk so that the expected totals use the page's real byte count.
    const qint64 pageBytes = QFileInfo(m_page).size();
    bool shown = false;
    // Registered before the trigger because the form is shown modally from inside it. Clicking
    // btnClose at the end lets the command return.
    whenModalShown<TfrmDocWeight>([&](TfrmDocWeight *form) {
        shown = true;
        QCOMPARE(form->windowTitle(), QString("Document Weight"));
        // Two rows: the local image first, then the remote one, whose size shows as Unknown. The
        // link to next.html is not a row here.
        QCOMPARE(form->lvResults->topLevelItemCount(), 2);
        QCOMPARE(form->lvResults->topLevelItem(0)->text(0), m_files->filePath("pic.png"));
        QCOMPARE(form->lvResults->topLevelItem(0)->text(1), QString("1.5 KB"));
        QCOMPARE(form->lvResults->topLevelItem(1)->text(1), QString("Unknown"));
        QCOMPARE(form->txtDeps->text(), QString("1.5 KB"));
        // Worked example: with the page at P bytes, the total is 1536 + P. The KB fields divide by
        // 1024, and the two time fields divide the same total by 3200 and by 32000 and show
        // seconds.
        const qint64 total = 1536 + pageBytes;
        QCOMPARE(form->txtDoc->text(), ReportNumberText(double(pageBytes) / 1024) + " KB");
        QCOMPARE(form->txtTotal->text(), ReportNumberText(double(total) / 1024) + " KB");
        QCOMPARE(form->txt288->text(), ReportNumberText(double(total) / 3200) + " sec");
        QCOMPARE(form->txt144->text(), ReportNumberText(double(total) / 32000) + " sec");
        QVERIFY(!form->accessibleName().isEmpty());
        form->btnClose->click();
    });
    trigger("miDocumentWeight");
    // Polls through the event loop, so the flag set in the callback is seen even if the form
    // appears after trigger returns.
    QTRY_VERIFY(shown);
    // The page is saved and unmodified, so no prompt comes before the report.
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestDocReportCommands::dependenciesCopiedToClipboard()
{
    // Cleared first, so the comparison at the end can only match text put there by the Copy
    // button.
    QApplication::clipboard()->clear();
    bool shown = false;
    whenModalShown<TfrmDocDep>([&](TfrmDocDep *form) {
        shown = true;
        // Three groups (background image, document items and external links), matching the three
        // headings in the copied text below.
        QCOMPARE(form->tvDeps->topLevelItemCount(), 3);
        // The first group is the current item when the form opens.
        QCOMPARE(form->tvDeps->currentItem(), form->tvDeps->topLevelItem(0));
        QCOMPARE(form->tvDeps->topLevelItem(0)->child(0)->text(0), QString("(No Background)"));
        QCOMPARE(form->tvDeps->topLevelItem(1)->childCount(), 2);
        QCOMPARE(form->tvDeps->topLevelItem(2)->child(0)->text(0), m_files->filePath("next.html"));
        form->btnCopy->click();
        form->btnClose->click();
    });
    trigger("miDocumentDepend");
    QTRY_VERIFY(shown);
    const QString dir = m_files->path() + "/";
    // The copied text uses CRLF line breaks and a two-space indent before each entry, with a blank
    // line between groups, and adds (File Not Found) after the remote image.
    QCOMPARE(QApplication::clipboard()->text(),
             "Document Dependencies for " + m_page +
                 "\r\n\r\nBackground Image\r\n  (No Background)\r\n\r\nDocument Items\r\n  " + dir +
                 "pic.png\r\n  https://example.org/x.png (File Not Found)\r\n\r\nExternal Links\r\n  " + dir +
                 "next.html\r\n");
}

void TestDocReportCommands::modifiedPageAnswers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reportShown");
    QTest::addColumn<bool>("saved");
    // Each row gives the command, the answer to the Document Modified prompt, whether a report
    // should then appear and whether the page ends up saved. Cancel stops the command, No reports
    // on the unsaved page, and Yes saves first.
    QTest::newRow("weight, cancel") << "miDocumentWeight" << int(PromptAnswer::Cancel) << false << false;
    QTest::newRow("weight, no") << "miDocumentWeight" << int(PromptAnswer::No) << true << false;
    QTest::newRow("weight, yes") << "miDocumentWeight" << int(PromptAnswer::Yes) << true << true;
    QTest::newRow("dependencies, cancel") << "miDocumentDepend" << int(PromptAnswer::Cancel) << false << false;
    QTest::newRow("dependencies, yes") << "miDocumentDepend" << int(PromptAnswer::Yes) << true << true;
}

void TestDocReportCommands::modifiedPageAnswers()
{
    QFETCH(QString, item);
    QFETCH(int, answer);
    QFETCH(bool, reportShown);
    QFETCH(bool, saved);
    // Replacing the text marks the active document modified, which makes either command prompt
    // before reporting.
    m_window->SynEditor->setText("<html><body><img src=\"pic.png\"></body></html>");
    QVERIFY(m_window->documents()->DocumentIsModified(-1));
    // Consumed by the single prompt the command raises.
    m_prompts.queueAnswer(PromptAnswer(answer));
    bool shown = false;
    // Rejects any dialog, so one callback serves both report forms.
    whenModalShown<QDialog>([&](QDialog *form) {
        shown = true;
        form->reject();
    });
    // The temporary QByteArray from toLatin1 lives until the end of the full expression, so the
    // pointer stays valid for the whole trigger call.
    trigger(item.toLatin1().constData());
    if (reportShown)
        QTRY_VERIFY(shown);
    else
        QVERIFY(!shown); // the report runs modally inside the command, so it would have been seen
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QString("Document Modified"));
    QVERIFY(m_prompts.messages().first().text.startsWith("For the most accurate document "));
    // Only a Yes answer saves, which clears the modified flag; No and Cancel leave it set.
    QCOMPARE(m_window->documents()->DocumentIsModified(-1), !saved);
}

void TestDocReportCommands::untitledPageNotSavedShowsNothing()
{
    // A blank untitled page must be saved before it can be measured, so this path raises a
    // different prompt.
    newBlank(m_window.get());
    QVERIFY(m_window->documents()->DocumentIsUntitled(-1));
    // Declining to save means the command stops and no form appears.
    m_prompts.queueAnswer(PromptAnswer::No);
    bool shown = false;
    whenModalShown<QDialog>([&](QDialog *form) {
        shown = true;
        form->reject();
    });
    trigger("miDocumentWeight");
    QVERIFY(!shown); // the report runs modally inside the command
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QString("Save Document"));
    QCOMPARE(m_prompts.messages().first().text,
             QString("The document must be saved before calculating the download times.\n\n"
                     "Would you like to save the document now?"));
}

void TestDocReportCommands::vanishedPageIsReported()
{
    // Deleting the file after it was opened leaves the editor holding a path that no longer
    // exists.
    QVERIFY(QFile::remove(m_page));
    bool shown = false;
    whenModalShown<TfrmDocWeight>([&](TfrmDocWeight *form) {
        shown = true;
        // With nothing readable, the form still opens, showing a zero total and no rows. One error
        // message is recorded before it.
        QCOMPARE(form->txtTotal->text(), QString("0.0 KB"));
        QCOMPARE(form->lvResults->topLevelItemCount(), 0);
        form->accept();
    });
    trigger("miDocumentWeight");
    QTRY_VERIFY(shown);
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().text, QString("An error occurred while getting dependencies!"));
}

// The cases create widgets, so the generated main needs a QApplication rather than a core
// application.
TESSALINE_TEST_MAIN(TestDocReportCommands, QApplication)
#include "tst_docreportcommands.moc"
