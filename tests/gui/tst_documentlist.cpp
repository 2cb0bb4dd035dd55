// The document list on an offscreen editor: switching and closing several documents,
// opening and the already-open prompt, Save As rules, the preview copy, and the text
// routines in the code and the visual view. Saving byte for byte: tst_documentsaving.

#include "FakeVisualEditor.h"
#include "TestBytes.h"
#include "core/TextCodec.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "shell/SettingsKeys.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include "DocumentFixture.h"
#include "DocumentListHost.h"
#include "FileSystemLimits.h"
#include "TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace TestBytes;

using DocumentFixture::readBytes;
using DocumentFixture::writeBytes;
using DocumentListTests::TestHost;
using DocumentListTests::utf16le;

// The fixture supplies a fresh document list, memo, prompt recorder and host to each case through
// start, and stop tears them down. makeFile and path create and name files inside the case's
// temporary folder m_dir.
class TestDocumentList : public QObject, protected DocumentListTests::Fixture
{
    Q_OBJECT

private slots:
    // A failed start fails init, so the case body is skipped.
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // ---- several documents ------------------------------------------------------------------

    void threeDocumentsSwitched_data()
    {
        // One row per order of the three documents. next_permutation, starting from the sorted
        // 0,1,2, yields all six orders, named 012 through 210, before it returns false and ends
        // the loop.
        QTest::addColumn<QList<int>>("order");
        QList<int> order{0, 1, 2};
        do {
            QTest::newRow(QStringLiteral("%1%2%3").arg(order[0]).arg(order[1]).arg(order[2]).toLatin1()) << order;
        } while (std::next_permutation(order.begin(), order.end()));
    }

    void threeDocumentsSwitched()
    {
        QFETCH(QList<int>, order);
        // The pages have one, one and three CRLF-ended lines, so only document 2 has a second line
        // that a selection can reach.
        const QStringList originals{QStringLiteral("<p>first</p>\r\n<p>one</p>\r\n"),
                                    QStringLiteral("<p>second</p>\r\n"),
                                    QStringLiteral("<p>third</p>\r\n<p>3</p>\r\n<p>three</p>\r\n")};
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("doc%1.html").arg(i), originals[i].toUtf8())));

        // Document 0 and 2 are edited; 1 only gets a selection.
        QStringList texts = originals;
        // Positions are 1-based, as the setSelStart(1) inserts at the very start show. On edited
        // pages, the selection is set after the two-character E0 or E2 prefix has been inserted.
        const QList<int> selStart{4, 2, 10};
        const QList<int> selLength{3, 5, 6};
        QList<int> readLength{0, 0, 0}; // as read back: a line break inside counts two
        for (int i : order) {
            m_docs->DocumentSetActive(i);
            if (i != 1) {
                m_memo->setSelStart(1);
                m_memo->setSelText(QStringLiteral("E%1").arg(i));
                texts[i] = QStringLiteral("E%1").arg(i) + originals[i];
            }
            m_memo->setSelStart(selStart[i]);
            m_memo->setSelLength(selLength[i]);
            readLength[i] = m_memo->SelLength();
        }
        // Worked example: document 2 becomes E2 followed by its text. Selecting 6 from position 10
        // starts at the d of third and runs over the closing tag and the first line break, so it
        // reads back as 7.
        QCOMPARE(readLength[2], selLength[2] + 1);
        // Visit in the order given twice more, checking each on arrival.
        for (int round = 0; round < 2; ++round) {
            for (int i : order) {
                m_docs->DocumentSetActive(i);
                // Each arrival restores this document's own text, selection and modified flag,
                // whatever document was active before, and the tab bar follows DocumentSetActive.
                QCOMPARE(m_docs->TabBar()->currentIndex(), i);
                QCOMPARE(m_memo->Text(), texts[i]);
                QCOMPARE(m_memo->SelStart(), selStart[i]);
                QCOMPARE(m_memo->SelLength(), readLength[i]);
                QCOMPARE(m_docs->DocumentIsModified(-1), i != 1);
            }
        }
        // Read by index after all the visits, the stored texts still hold every edit, and only the
        // unedited document 1 is unmodified.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(textOf(i), texts[i]);
            QCOMPARE(m_docs->DocumentIsModified(i), i != 1);
        }

        // Closing the middle one (not saved) leaves the other two as they were.
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(m_docs->DocumentClose(1));
        QCOMPARE(m_docs->DocumentCount(), 2);
        // Names are joined with CRLF in tab order, so the two remaining documents now sit at
        // indices 0 and 1.
        QCOMPARE(m_docs->DocumentListFileNames(),
                 path(QStringLiteral("doc0.html")) + QStringLiteral("\r\n") + path(QStringLiteral("doc2.html")));
        for (int k = 0; k < 2; ++k) {
            // Maps the new index back to the original document: 0 stays 0, and 1 is former
            // document 2.
            const int original = k == 0 ? 0 : 2;
            m_docs->DocumentSetActive(k);
            QCOMPARE(m_memo->Text(), texts[original]);
            QCOMPARE(m_memo->SelStart(), selStart[original]);
            QCOMPARE(m_memo->SelLength(), readLength[original]);
            QVERIFY(m_docs->DocumentIsModified(-1));
        }
        QCOMPARE(readBytes(path(QStringLiteral("doc1.html"))), originals[1].toUtf8());
    }

    // Closing the active tab with the mouse-side change signal: its text must not reach the
    // tab that becomes current.
    void closingActiveDoesNotStoreIntoNeighbour()
    {
        // Both pages start with the given text and are unmodified. The edit below goes into beta,
        // the active one.
        m_docs->DocumentNew(false, false, QStringLiteral("alpha"));
        m_docs->DocumentNew(false, false, QStringLiteral("beta"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("changed "));
        m_prompts->queueAnswer(PromptAnswer::No);
        // beta is closed without saving, and alpha becomes active. Its record and the memo must
        // both still hold just alpha and stay unmodified.
        QVERIFY(m_docs->DocumentClose(-1));
        QCOMPARE(m_docs->DocumentCount(), 1);
        QCOMPARE(m_memo->Text(), QStringLiteral("alpha"));
        QCOMPARE(m_docs->DocumentGetTextOf(-1), QStringLiteral("alpha"));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // A new document does not overwrite the one that was active.
    void newDocumentKeepsPrevious()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("first page"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("typed "));
        // Making the blank page stores the typed text into record 0 first, so it keeps its edit
        // and modified flag.
        m_docs->DocumentNew(true, true);
        QCOMPARE(textOf(0), QStringLiteral("typed first page"));
        QVERIFY(m_docs->DocumentIsModified(0));
        QVERIFY(!m_docs->DocumentIsModified(1));
    }

    void untitledNumbering()
    {
        // Numbering counts up from Untitled1 for each new untitled page.
        for (int i = 0; i < 3; ++i)
            m_docs->DocumentNew(true, true);
        QCOMPARE(m_docs->DocumentListFileNames(), QStringLiteral("Untitled1.html\r\nUntitled2.html\r\nUntitled3.html"));
        // Closing Untitled2 does not free its number: the next new page is Untitled4, and the tab
        // caption matches the list name.
        QVERIFY(m_docs->DocumentClose(1));
        m_docs->DocumentNew(true, true);
        QCOMPARE(m_docs->DocumentListFileNames(), QStringLiteral("Untitled1.html\r\nUntitled3.html\r\nUntitled4.html"));
        QCOMPARE(m_docs->TabBar()->tabText(2), QStringLiteral("Untitled4.html"));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // The blank page: the caret on the empty line of the body, and not modified.
    void newPageSkeleton()
    {
        // Spied on so the test can check that the new page's name reaches the main caption.
        QSignalSpy caption(m_docs.get(), &DocumentList::mainCaptionChanged);
        m_docs->DocumentNew(true, true);
        QCOMPARE(m_memo->Text(), QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n  <title></title>\r\n"
                                                "</head>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n\r\n"));
        int column = 0, line = 0;
        m_memo->GetCaretPos(column, line);
        QCOMPARE(line, 7);
        QCOMPARE(column, 1);
        QVERIFY(!m_docs->DocumentIsModified(-1));
        QVERIFY(!caption.isEmpty());
        QVERIFY(caption.last().first().toString().endsWith(QLatin1String(" - Untitled1.html")));
    }

    void newDocumentChooser_data()
    {
        // choice is what the host's chooser returns: 0 cancels, 1 is the quick start, 2 is the
        // blank page and 3 the template dialog. The template path opens no document here and asks
        // the host for templates once.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("documents");
        QTest::newRow("cancelled") << 0 << false << 0;
        QTest::newRow("quick start") << 1 << true << 1;
        QTest::newRow("blank page") << 2 << true << 1;
        QTest::newRow("template") << 3 << true << 0;
    }

    void newDocumentChooser()
    {
        QFETCH(int, choice);
        QFETCH(bool, result);
        QFETCH(int, documents);
        m_host->newChoice = choice;
        m_host->quickStartText = QStringLiteral("<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        // Starts off, so that the check below shows the quick start does not turn it on.
        OnDemandOn = false;
        QCOMPARE(m_docs->DocumentNewPrompt(), result);
        QCOMPARE(m_docs->DocumentCount(), documents);
        QCOMPARE(m_host->templatesAsked, choice == 3 ? 1 : 0);
        if (choice == 1) {
            TDocumentRec *rec = m_docs->DocumentGet(-1);
            // The wizard's split-preview choice holds for its page only.
            QVERIFY(rec->SplitPreview);
            QVERIFY(!OnDemandOn);
            QVERIFY(!rec->HasInitialText);
            QVERIFY(!m_docs->DocumentIsModified(-1));
            int column = 0, line = 0;
            m_memo->GetCaretPos(column, line);
            QCOMPARE(line, 3);
        }
        if (choice == 2)
            QVERIFY(m_memo->Text().startsWith(QLatin1String("<!DOCTYPE html>")));
    }

    void closingLastShowsNoDocument()
    {
        QSignalSpy caption(m_docs.get(), &DocumentList::mainCaptionChanged);
        // After the last close there is no record at all. The caption becomes whatever
        // MainCaptionFor returns for an empty name.
        m_docs->DocumentNew(false, false, QStringLiteral("x"));
        QVERIFY(m_docs->DocumentClose(-1));
        QVERIFY(!m_docs->DocumentsOpen());
        QCOMPARE(m_docs->DocumentGet(-1), nullptr);
        QCOMPARE(caption.last().first().toString(), DocumentList::MainCaptionFor(QString()));
    }

    void closeAsksOnlyWhenChanged_data()
    {
        // An empty typed value means no edit. An edit that is undone brings the text back to its
        // saved state, so no prompt is expected for it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<bool>("asks");
        QTest::newRow("untouched") << QString() << false << false;
        QTest::newRow("edited") << QStringLiteral("x") << false << true;
        QTest::newRow("edited and undone") << QStringLiteral("x") << true << false;
    }

    void closeAsksOnlyWhenChanged()
    {
        QFETCH(QString, typed);
        QFETCH(bool, undone);
        QFETCH(bool, asks);
        const QString file = makeFile(QStringLiteral("a.html"), "<p>a</p>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        if (!typed.isEmpty()) {
            m_memo->setSelStart(1);
            m_memo->setSelText(typed);
        }
        if (undone)
            m_memo->Undo();
        // Another document in front, so the check runs on the stored record.
        m_docs->DocumentNew(false, false, QStringLiteral("front"));
        // Cancel to the save prompt aborts the close, so the result is false exactly when a prompt
        // was raised, and both documents remain.
        m_prompts->queueAnswer(PromptAnswer::Cancel);
        QCOMPARE(m_docs->DocumentClose(0), !asks);
        QCOMPARE(m_prompts->messages().size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Confirm"));
            QCOMPARE(m_prompts->messages().first().text,
                     QStringLiteral("Would you like to save the changes to the following file?\n\n") + file);
            QCOMPARE(m_docs->DocumentCount(), 2);
        }
    }

    void closeAllStopsAtCancel()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("one"));
        m_docs->DocumentNew(false, false, QStringLiteral("two"));
        // Only Untitled2 changes: the text goes in at the caret, ahead of its text.
        m_memo->setSelText(QStringLiteral("changed"));
        m_docs->DocumentNew(false, false, QStringLiteral("three"));
        m_prompts->queueAnswer(PromptAnswer::Cancel);
        // The close runs from the last page down. Untitled3 is unmodified and closes without
        // asking, Untitled2 asks and Cancel stops there, so Untitled1 is never reached.
        QVERIFY(!m_docs->DocumentCloseAll());
        QCOMPARE(m_docs->DocumentListFileNames(), QStringLiteral("Untitled1.html\r\nUntitled2.html"));
        // The cancelled page stays active with its edit.
        QCOMPARE(m_memo->Text(), QStringLiteral("changedtwo"));
    }

    // ---- opening -----------------------------------------------------------------------------

    void alreadyOpen_data()
    {
        // reload is the answer to the already-open prompt; inFront says whether the already-open
        // page is the active one when the prompt comes.
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("inFront");
        QTest::newRow("yes, active") << true << true;
        QTest::newRow("yes, in the background") << true << false;
        QTest::newRow("no") << false << true;
    }

    void alreadyOpen()
    {
        QFETCH(bool, reload);
        QFETCH(bool, inFront);
        const QString file = makeFile(QStringLiteral("a.html"), "<p>disk</p>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("edit "));
        // The file changes on disk after opening, so a reload shows the newer text.
        QVERIFY(writeBytes(file, "<p>newer on disk</p>\n"));
        if (!inFront)
            m_docs->DocumentNew(false, false, QStringLiteral("other"));

        m_prompts->queueAnswer(reload ? PromptAnswer::Yes : PromptAnswer::No);
        // Opening a file that is already open returns false whatever the answer. The existing
        // record stays at index 0, and no second copy is added.
        QVERIFY(!m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->DocumentIndexOf(file), 0);
        QCOMPARE(m_prompts->messages().size(), 1);
        const MessageRequest &asked = m_prompts->messages().first();
        QCOMPARE(asked.caption, QStringLiteral("Document Already Open"));
        QVERIFY(asked.text.startsWith(QStringLiteral("The following file is already open in the editor:\n\n") + file));
        QCOMPARE(m_docs->DocumentCount(), inFront ? 1 : 2);
        if (reload) {
            QCOMPARE(m_docs->TabBar()->currentIndex(), 0);
            // Reloading brings the page to the front, even from the background. It reads the text
            // with CRLF breaks and sets the saved digest from that text, so the page counts as
            // unmodified.
            QCOMPARE(m_memo->Text(), QStringLiteral("<p>newer on disk</p>\r\n"));
            QCOMPARE(m_docs->DocumentGet(0)->SavedDigest, TextCodec::digestText(u"<p>newer on disk</p>\r\n"));
            QVERIFY(!m_docs->DocumentIsModified(0));
            // Nothing to ask at close: the reloaded text is the saved one.
            QVERIFY(m_docs->DocumentClose(0));
            QCOMPARE(m_prompts->messages().size(), 1);
        } else {
            // With No, the edit and the modified flag are kept, and the disk change is ignored.
            QCOMPARE(m_memo->Text(), QStringLiteral("edit <p>disk</p>\r\n"));
            QVERIFY(m_docs->DocumentIsModified(0));
        }
    }

    void missingFileReported()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("kept"));
        // A missing file adds no document, leaves the untitled one alone and raises one prompt
        // naming the full path.
        QVERIFY(!m_docs->DocumentOpen(path(QStringLiteral("none.html"))));
        QCOMPARE(m_docs->DocumentCount(), 1);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("File Not Found"));
        QCOMPARE(m_prompts->messages().first().text,
                 QStringLiteral("The following file could not be found:\n\n") + path(QStringLiteral("none.html")));
    }

    // Something that exists but cannot be read leaves every document as it was.
    void unreadableFileChangesNothing()
    {
        // A folder with a page-like name exists, but it cannot be read as a file.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.html")));
        m_docs->DocumentNew(false, false, QStringLiteral("kept"));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("typed "));
        QVERIFY(!m_docs->DocumentOpen(path(QStringLiteral("folder.html"))));
        QCOMPARE(m_docs->DocumentCount(), 1);
        // The untitled counter stays at 1, so the failed open neither used up a number nor touched
        // the kept page.
        QCOMPARE(m_docs->UntitledCounter(), 1);
        QCOMPARE(m_memo->Text(), QStringLiteral("typed kept"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().text.contains(path(QStringLiteral("folder.html"))));
    }

    void siteMapProfileNotOpened()
    {
        const QString file = makeFile(QStringLiteral("site.TLP"), "x");
        // A file ending .TLP is refused by DocumentOpen, and no document is left open.
        QVERIFY(!m_docs->DocumentOpen(file));
        QVERIFY(!m_docs->DocumentsOpen());
    }

    void browseOpensEachFile()
    {
        // The host returns two names, and each opens as its own tab in that order, whatever the
        // extension.
        m_host->openNames << makeFile(QStringLiteral("a.html"), "a") << makeFile(QStringLiteral("b.txt"), "b");
        QVERIFY(!m_docs->DocumentBrowseToOpen());
        QCOMPARE(m_docs->DocumentListFileNames(), m_host->openNames.join(QStringLiteral("\r\n")));
        QCOMPARE(m_docs->TabBar()->tabText(1), QStringLiteral("b.txt"));
    }

    void ampersandInTabCaptionShowsLiterally()
    {
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("Tom&Jerry.html"), "x")));
        // QTabBar takes a single & as a mnemonic marker. Doubling it makes the tab show the name
        // literally.
        QCOMPARE(m_docs->TabBar()->tabText(0), QStringLiteral("Tom&&Jerry.html"));
    }

    void panelItems()
    {
        m_host->panelPage = QStringLiteral("Tags");
        // With no document open yet, inserting from the panel fails, and the host records nothing.
        QVERIFY(!m_docs->DocumentInsertPanelItem());
        QVERIFY(m_host->panelInserts.isEmpty());

        // The Snippets page opens the named snippet's .snp file from the snippets folder inside
        // the working folder.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("snippets")));
        m_host->panelPage = QStringLiteral("Snippets");
        m_host->snippetName = QStringLiteral("footer");
        const QString snippet = makeFile(QStringLiteral("snippets/footer.snp"), "<p>snippet</p>");
        QVERIFY(m_docs->DocumentOpenPanelItem());
        QCOMPARE(m_docs->DocumentGet(-1)->FileName, snippet);

        m_host->panelPage = QStringLiteral("Javascript");
        m_host->scriptFile = makeFile(QStringLiteral("clock.js"), "var x;");
        QVERIFY(m_docs->DocumentOpenPanelItem());
        QCOMPARE(m_docs->DocumentGet(-1)->FileName, m_host->scriptFile);
        // With no script file chosen, the Javascript page opens nothing and returns false.
        m_host->scriptFile.clear();
        QVERIFY(!m_docs->DocumentOpenPanelItem());

        // The Tags page has nothing to open, but it inserts through the host, which records the
        // page name. The two documents opened above remain.
        m_host->panelPage = QStringLiteral("Tags");
        QVERIFY(!m_docs->DocumentOpenPanelItem());
        QVERIFY(m_docs->DocumentInsertPanelItem());
        QCOMPARE(m_host->panelInserts, QStringList{QStringLiteral("Tags")});
        QCOMPARE(m_docs->DocumentCount(), 2);
    }

    // ---- Save As, templates, credit, save all --------------------------------------------------

    void saveAsNames_data()
    {
        // typed is the name the save dialog returns, written is the file actually created, and
        // footers is how many credit lines it holds. A missing extension or a bare dot becomes
        // .html, and a .php page gets no footer.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("footers");
        QTest::newRow("no extension") << QStringLiteral("index") << QStringLiteral("index.html") << 1;
        QTest::newRow("bare dot") << QStringLiteral("index.") << QStringLiteral("index.html") << 1;
        QTest::newRow("htm") << QStringLiteral("index.htm") << QStringLiteral("index.htm") << 1;
        QTest::newRow("php") << QStringLiteral("index.php") << QStringLiteral("index.php") << 0;
    }

    void saveAsNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(int, footers);
        m_docs->DocumentNew(true, true);
        m_host->saveNames << path(typed);
        QVERIFY(m_docs->DocumentSaveByType(-1));
        const QString file = path(written);
        QCOMPARE(m_docs->DocumentGet(-1)->FileName, file);
        QCOMPARE(m_docs->TabBar()->tabText(0), written);
        const QString saved = QString::fromUtf8(readBytes(file));
        // The footer is placed just before </body>, ending with ::: and a closing div.
        QCOMPARE(saved.count(QStringLiteral("::: Made with Tessaline :::")), footers);
        if (footers)
            QVERIFY(saved.contains(QStringLiteral(":::</div>\n</body>")));
        // Saving again adds no second footer.
        m_memo->setSelText(QStringLiteral(" "));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(QString::fromUtf8(readBytes(file)).count(QStringLiteral("Made with Tessaline")), footers);
    }

    void saveAsAppendedNameAsksBeforeReplacing_data()
    {
        QTest::addColumn<QList<int>>("answers"); // PromptAnswer values
        QTest::addColumn<bool>("saved");
        // Answers to the replace prompt. Yes writes over index.html, Cancel stops the save, and No
        // returns to the save dialog, which has no names left and so is cancelled.
        QTest::newRow("yes") << QList<int>{int(PromptAnswer::Yes)} << true;
        QTest::newRow("cancel") << QList<int>{int(PromptAnswer::Cancel)} << false;
        QTest::newRow("no, then cancel the dialog") << QList<int>{int(PromptAnswer::No)} << false;
    }

    void saveAsAppendedNameAsksBeforeReplacing()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, saved);
        const QString existing = makeFile(QStringLiteral("index.html"), "old");
        m_docs->DocumentNew(false, false, QStringLiteral("new page"));
        // The name has no extension, so .html is appended. That name already exists, which raises
        // the replace prompt.
        m_host->saveNames << path(QStringLiteral("index"));
        for (int a : answers)
            m_prompts->queueAnswer(PromptAnswer(a));
        QCOMPARE(m_docs->DocumentSaveAs(-1), saved);
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Save As"));
        QCOMPARE(m_prompts->messages().first().text,
                 existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
        QCOMPARE(readBytes(existing), saved ? QByteArray("new page") : QByteArray("old"));
    }

    void templateAsksFirst()
    {
        const QString file = makeFile(QStringLiteral("tpl.html"), "<p>template</p>\n");
        // Opened with 1, so saving raises the Save Template File prompt.
        QVERIFY(m_docs->DocumentOpen(file, 1));
        m_memo->setSelText(QStringLiteral("X"));
        // Answering No saves to the name from the dialog instead of over the template, and the
        // original template bytes stay untouched.
        m_prompts->queueAnswer(PromptAnswer::No);
        m_host->saveNames << path(QStringLiteral("copy.html"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(m_prompts->messages().first().caption, QStringLiteral("Save Template File"));
        QCOMPARE(readBytes(file), QByteArray("<p>template</p>\n"));
        QCOMPARE(readBytes(path(QStringLiteral("copy.html"))), QByteArray("X<p>template</p>\n"));
        // Only a never-saved page gets the footer.
        QVERIFY(!readBytes(path(QStringLiteral("copy.html"))).contains("Tessaline"));
        // Saved under its own name it is an ordinary page: later saves ask nothing and
        // leave the template alone.
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("Y"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(readBytes(path(QStringLiteral("copy.html"))), QByteArray("YX<p>template</p>\n"));
        QCOMPARE(readBytes(file), QByteArray("<p>template</p>\n"));
    }

    // Save As straight from the File menu makes a template page ordinary too.
    void saveAsEndsTheTemplateWarning()
    {
        const QString file = makeFile(QStringLiteral("tpl.html"), "<p>template</p>\n");
        QVERIFY(m_docs->DocumentOpen(file, 1));
        m_host->saveNames << path(QStringLiteral("mine.html"));
        QVERIFY(m_docs->DocumentSaveAs(-1));
        m_memo->setSelText(QStringLiteral("X"));
        QVERIFY(m_docs->DocumentSaveByType(-1));
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(readBytes(path(QStringLiteral("mine.html"))), QByteArray("X<p>template</p>\n"));
        QCOMPARE(readBytes(file), QByteArray("<p>template</p>\n"));
    }

    // Save All runs from the last tab to the first and stops at a cancelled Save As.
    void saveAllStopsAtCancel()
    {
        // Three tabs: a changed first page, an untitled page with no name to save under, and a
        // changed third page.
        const QString first = makeFile(QStringLiteral("first.html"), "1");
        QVERIFY(m_docs->DocumentOpen(first));
        m_memo->setSelText(QStringLiteral("changed "));
        m_docs->DocumentNew(false, false, QStringLiteral("untitled"));
        const QString third = makeFile(QStringLiteral("third.html"), "3");
        QVERIFY(m_docs->DocumentOpen(third));
        m_memo->setSelText(QStringLiteral("changed "));
        // Save All writes third first. The untitled page's Save As then finds no name and is
        // cancelled, which stops the run before first is reached.
        QVERIFY(!m_docs->DocumentSaveAll());
        QCOMPARE(readBytes(third), QByteArray("changed 3"));
        QCOMPARE(readBytes(first), QByteArray("1"));
    }

    // ---- saving and the caret, bookmarks, links ---------------------------------------------------

    void saveFixesLinksKeepsCaretAndBookmarks()
    {
        const QString file = makeFile(QStringLiteral("index.html"), "<p>top</p>\n<p>end</p>\n");
        QVERIFY(m_docs->DocumentOpen(file));
        const QString link =
            QStringLiteral("<img src=\"file://") + path(QStringLiteral("img/a.gif")) + QStringLiteral("\">\r\n");
        m_memo->setSelStart(1);
        m_memo->setSelText(link);
        // Caret inside "end", bookmark 9 on the last line.
        const int endPos = int(m_memo->Text().indexOf(QLatin1String("end"))) + 1;
        m_memo->SetCaretPos(1, 2);
        m_memo->SetBookmark(9);
        // The caret goes one past that e, inside end. After the save has shortened the link, it
        // must keep the same place relative to end, which is the +2 checked below.
        m_memo->setSelStart(endPos + 1);
        QVERIFY(m_docs->DocumentSave(-1));
        QCOMPARE(readBytes(file), QByteArray("<img src=\"img/a.gif\">\n<p>top</p>\n<p>end</p>\n"));
        QCOMPARE(m_memo->SelStart(), int(m_memo->Text().indexOf(QLatin1String("end"))) + 2);
        QVERIFY(m_memo->BookmarkIsSet(9));
        m_memo->GotoBookmark(9);
        int column = 0, line = 0;
        m_memo->GetCaretPos(column, line);
        QCOMPARE(line, 2);
        // Saving's own change is one undo step.
        m_memo->Undo();
        QVERIFY(m_memo->Text().contains(QLatin1String("file://")));
    }

    void linkFixOnBackgroundDocument()
    {
        // The file on disk ends with LF, and the editor's copy of it uses CRLF.
        const QString file = makeFile(QStringLiteral("index.html"), "<a href=\"x\">\n");
        QVERIFY(m_docs->DocumentOpen(file));
        m_memo->setSelStart(1);
        m_memo->setSelText(QStringLiteral("<a href=\"file://") + path(QStringLiteral("sub/p.html")) +
                           QStringLiteral("\">"));
        m_docs->DocumentNew(false, false, QStringLiteral("front"));
        // The background document is saved by its index, with page front active. The link is fixed
        // both on disk and in the stored record, which is then no longer modified.
        QVERIFY(m_docs->DocumentSave(0));
        QCOMPARE(readBytes(file), QByteArray("<a href=\"sub/p.html\"><a href=\"x\">\n"));
        QCOMPARE(m_docs->DocumentGetTextOf(0), QStringLiteral("<a href=\"sub/p.html\"><a href=\"x\">\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(0));
        m_docs->DocumentSetActive(0);
        // Activated afterwards, the memo shows the fixed text, so the stored record was updated
        // rather than only the file.
        QCOMPARE(m_memo->Text(), QStringLiteral("<a href=\"sub/p.html\"><a href=\"x\">\r\n"));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // ---- the preview copy ---------------------------------------------------------------------

    void previewCopy()
    {
        // The page holds a non-ASCII byte and a CRLF, which the preview copy must keep byte for
        // byte.
        const QString file = makeFile(QStringLiteral("page.html"), "<p>\xE9</p>\r\n");
        QVERIFY(m_docs->DocumentOpen(file));
        m_docs->DocumentNew(false, false, QStringLiteral("<p>new</p>"));
        // Each document gets its own preview name. The untitled page's name is taken only to check
        // that the saved page's name differs from it.
        const QString untitledTemp = m_docs->DocumentTempFileName(-1);
        m_docs->DocumentSetActive(0);
        const QString temp = m_docs->DocumentTempFileName(-1);
        QVERIFY(!temp.isEmpty());
        QVERIFY(temp != untitledTemp);
        // The copy sits in the page's folder with an .html ending, and asking again returns the
        // same name.
        QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(file).absolutePath());
        QVERIFY(temp.endsWith(QLatin1String(".html")));
        QCOMPARE(m_docs->DocumentTempFileName(-1), temp);
        m_memo->setSelText(QStringLiteral("live "));
        // The copy takes the live, unsaved text, and the page on disk stays as saved.
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        QCOMPARE(readBytes(temp), QByteArray("live <p>\xE9</p>\r\n"));
        QCOMPARE(readBytes(file), QByteArray("<p>\xE9</p>\r\n"));
        m_prompts->queueAnswer(PromptAnswer::No);
        // Closing the document deletes its copy.
        QVERIFY(m_docs->DocumentClose(0));
        QVERIFY(!QFileInfo::exists(temp));
    }

    // The copy sits beside the page wherever the page now is: saved into another folder,
    // the page gets a new copy there and the old one goes. A copy removed is never written
    // again under its old name, and none outlives the document list (the program's end).
    void previewCopyFollowsThePage()
    {
        const QString file = makeFile(QStringLiteral("page.html"), "<p>a</p>\n");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("other")));
        QVERIFY(m_docs->DocumentOpen(file));
        const QString first = m_docs->DocumentTempFileName(-1);
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(file).absolutePath());

        m_host->saveNames << path(QStringLiteral("other/page.html"));
        // Save As into other makes the next copy name fall in that folder and deletes the old
        // copy.
        QVERIFY(m_docs->DocumentSaveAs(-1));
        const QString moved = m_docs->DocumentTempFileName(-1);
        QCOMPARE(QFileInfo(moved).absolutePath(), QFileInfo(path(QStringLiteral("other/page.html"))).absolutePath());
        QVERIFY(!QFileInfo::exists(first));
        m_memo->setSelText(QStringLiteral("b"));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        QCOMPARE(readBytes(moved), QByteArray("b<p>a</p>\n"));

        // Removed, the name is not reused: someone else's file of that name stays as it is.
        m_docs->DocumentRemoveTempFile(-1);
        QVERIFY(!QFileInfo::exists(moved));
        // Another file now has the removed copy's name. The next write must choose a fresh name
        // and leave that file alone.
        QVERIFY(writeBytes(moved, "not ours"));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        const QString again = m_docs->DocumentTempFileName(-1);
        QVERIFY(again != moved);
        QCOMPARE(readBytes(moved), QByteArray("not ours"));
        QCOMPARE(readBytes(again), QByteArray("b<p>a</p>\n"));

        // Destroying the list deletes the current copy, but not the foreign file under the old
        // name.
        m_docs.reset();
        QVERIFY(!QFileInfo::exists(again));
        QCOMPARE(readBytes(moved), QByteArray("not ours"));
    }

    // A preview copy of a Latin-1 page holding text Latin-1 cannot store is written as UTF-8
    // and says so; the page itself is not touched.
    void previewCopyOfReencodedPageNamesUtf8()
    {
        const QByteArray original("<html><head><meta charset=\"iso-8859-1\"></head><body>\xE9</body></html>");
        const QString file = makeFile(QStringLiteral("page.html"), original);
        QVERIFY(m_docs->DocumentOpen(file));
        // The inserted character has no Latin-1 form, so the copy cannot be written in the page's
        // own encoding.
        m_memo->setSelText(QStringLiteral("\u65e5"));
        QVERIFY(m_docs->DocumentSaveTempFile(-1));
        const QByteArray copy = readBytes(m_docs->DocumentTempFileName(-1));
        // The copy is UTF-8 throughout, the former single Latin-1 byte included, and its meta
        // charset now says utf-8. The editor text still names iso-8859-1.
        QCOMPARE(copy,
                 QByteArray("\xE6\x97\xA5<html><head><meta charset=\"utf-8\"></head><body>\xC3\xA9</body></html>"));
        QCOMPARE(readBytes(file), original);
        QVERIFY(m_memo->Text().contains(QLatin1String("iso-8859-1")));
        // The switch happens for the copy only and raises no prompt.
        QVERIFY(m_prompts->messages().isEmpty());
        m_prompts->queueAnswer(PromptAnswer::No);
        QVERIFY(m_docs->DocumentClose(0));
    }

    // ---- text routines in the code view -------------------------------------------------------

    void insertInHead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("inHead");
        // inHead says whether a head was found or made. With no head and no html tag, the text
        // goes in at the caret and the call returns false.
        QTest::newRow("head end on its own line")
            << QStringLiteral("<html>\r\n<head>\r\n</head>\r\n<body></body>")
            << QStringLiteral("<html>\r\n<head>\r\n  <title></title>\r\n</head>\r\n<body></body>") << true;
        QTest::newRow("head end after an element")
            << QStringLiteral("<head><meta></head>") << QStringLiteral("<head><meta><title></title></head>") << true;
        QTest::newRow("head with attributes, upper case")
            << QStringLiteral("<HEAD lang=\"en\">\r\n</HEAD>")
            << QStringLiteral("<HEAD lang=\"en\">\r\n  <title></title>\r\n</HEAD>") << true;
        QTest::newRow("no head, html") << QStringLiteral("<html><body></body></html>")
                                       << QStringLiteral("<html><head>\r\n  <title></title>\r\n</head>\r\n"
                                                         "<body></body></html>")
                                       << true;
        QTest::newRow("neither") << QStringLiteral("<p>x</p>") << QStringLiteral("<title></title><p>x</p>") << false;
    }

    void insertInHead()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, inHead);
        m_docs->DocumentNew(false, false, text);
        // The caret is put at the start, which only matters for the neither row, where the title
        // lands before the existing text.
        m_memo->setSelStart(1);
        QCOMPARE(m_docs->DocumentInsertInHead(QStringLiteral("<title></title>"), 1, QStringLiteral("<title>")), inHead);
        QCOMPARE(m_memo->Text(), expected);
        // One Undo restores the original text, so each kind of insert is a single undo step.
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), text);
    }

    void bodyAttribute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The new attribute goes last in the body tag. An existing one is matched without regard
        // to case and kept, and link must not match inside vlink. Quotes and ampersands in the
        // value are escaped, and without a body tag nothing changes.
        QTest::newRow("bare") << QStringLiteral("<body>") << QStringLiteral("bgcolor") << QStringLiteral("#FFFFFF")
                              << QStringLiteral("<body bgcolor=\"#FFFFFF\">");
        QTest::newRow("added last") << QStringLiteral("<body text=\"#000000\">x") << QStringLiteral("bgcolor")
                                    << QStringLiteral("#FFFFFF")
                                    << QStringLiteral("<body text=\"#000000\" bgcolor=\"#FFFFFF\">x");
        QTest::newRow("present") << QStringLiteral("<BODY BGCOLOR=\"red\">") << QStringLiteral("bgcolor")
                                 << QStringLiteral("#FFFFFF") << QStringLiteral("<BODY BGCOLOR=\"red\">");
        QTest::newRow("link is not vlink")
            << QStringLiteral("<body vlink=\"#0000FF\">") << QStringLiteral("link") << QStringLiteral("#FF0000")
            << QStringLiteral("<body vlink=\"#0000FF\" link=\"#FF0000\">");
        QTest::newRow("value escaped") << QStringLiteral("<body>") << QStringLiteral("background")
                                       << QStringLiteral("a\"b&c.gif")
                                       << QStringLiteral("<body background=\"a&quot;b&amp;c.gif\">");
        QTest::newRow("no body") << QStringLiteral("<p>") << QStringLiteral("bgcolor") << QStringLiteral("#FFFFFF")
                                 << QStringLiteral("<p>");
    }

    void bodyAttribute()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        m_docs->DocumentNew(false, false, text);
        m_docs->DocumentSetBodyAttribute(name, value);
        QCOMPARE(m_memo->Text(), expected);
    }

    void insertTextAndTags()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("abc def"));
        // Selects def (from 5 for 3). The tags wrap it, and the selection stays on the wrapped
        // word.
        m_memo->setSelStart(5);
        m_memo->setSelLength(3);
        m_docs->DocumentInsertTags(QStringLiteral("<b>"), QStringLiteral("</b>"), QString());
        QCOMPARE(m_memo->Text(), QStringLiteral("abc <b>def</b>"));
        QCOMPARE(m_docs->DocumentGetSelText(), QStringLiteral("def"));
        m_memo->setSelStart(1);
        // Worked example: inserting x, CRLF, y at position 1 moves the caret past all four
        // characters to 5. With true, KEEP goes in at 5 and the caret stays before it.
        m_docs->DocumentInsertText(QStringLiteral("x\r\ny"), false);
        QCOMPARE(m_memo->SelStart(), 5);
        m_docs->DocumentInsertText(QStringLiteral("KEEP"), true);
        QCOMPARE(m_memo->SelStart(), 5);
        QCOMPARE(m_docs->DocumentGetText(), QStringLiteral("x\r\nyKEEPabc <b>def</b>"));
        // Replacing the whole text can be undone in one step.
        m_docs->DocumentSetText(QStringLiteral("new\r\ntext \u00e9\rend"));
        QCOMPARE(m_memo->Text(), QStringLiteral("new\r\ntext \u00e9\r\nend"));
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), QStringLiteral("x\r\nyKEEPabc <b>def</b>"));
    }

    void emptyCodeTextReadsAsBlankPage()
    {
        // An empty code view reads back as a minimal page instead of empty text, and the host logs
        // that it was empty.
        m_docs->DocumentNew(false, false);
        QCOMPARE(m_docs->DocumentGetText(), QStringLiteral("<html><body></body></html>"));
        QVERIFY(m_host->log.contains(QStringLiteral("DocumentGetText: SynEditor.text was empty")));
    }

    void insertFiles()
    {
        QVERIFY(SettingsKeys::PromptsImage.write(IniFileName, false));
        const QString page = makeFile(QStringLiteral("index.html"), "");
        QVERIFY(m_docs->DocumentOpen(page));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("img")));
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString image = path(QStringLiteral("img/a b.png"));
        QVERIFY(picture.save(image));
        // The path becomes relative, with its space written as %20. Width and height are read from
        // the image file itself, the alt text has its quotes escaped, and border is 0. The image
        // is inside the working folder, so no outside question is asked.
        QVERIFY(m_docs->DocumentInsertImage(image, QStringLiteral("say \"hi\""), 0));
        QCOMPARE(m_memo->Text(),
                 QStringLiteral("<img src=\"img/a%20b.png\" width=\"3\" height=\"2\" alt=\"say &quot;hi&quot;\" "
                                "border=\"0\">"));
        QVERIFY(m_host->outsideAsked.isEmpty());

        m_memo->setText(QString());
        // A .wav inserts both an embed line and a bgsound line, while a .zip inserts nothing.
        m_docs->DocumentOpenByType(makeFile(QStringLiteral("ding.wav"), "RIFF"));
        QCOMPARE(m_memo->Text(),
                 QStringLiteral("<embed src=\"ding.wav\" hidden=\"True\">\r\n<bgsound src=\"ding.wav\">\r\n"));
        m_memo->setText(QString());
        m_docs->DocumentOpenByType(makeFile(QStringLiteral("a.zip"), "PK"));
        QCOMPARE(m_memo->Text(), QString());

        // An HTML file is not inserted directly: the list emits insertOrOpenRequested with its
        // path. Inserting it as a link then uses a relative href.
        QSignalSpy asked(m_docs.get(), &DocumentList::insertOrOpenRequested);
        const QString other = makeFile(QStringLiteral("other.html"), "o");
        m_docs->DocumentOpenByType(other);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), other);
        QVERIFY(m_docs->DocumentInsertLink(other));
        QCOMPARE(m_memo->Text(), QStringLiteral("<a href=\"other.html\"></a>"));
    }

    void imageOutsideWorkingFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        // answer is the host's reply to the outside-folder question. 6 copies the image into the
        // working folder and inserts it with its 1 by 1 size, while 2 copies nothing and inserts
        // nothing.
        QTest::newRow("copy") << 6
                              << QStringLiteral("<img src=\"pic.png\" width=\"1\" height=\"1\" alt=\"\" border=\"0\">");
        QTest::newRow("cancel") << 2 << QString();
    }

    void imageOutsideWorkingFolder()
    {
        QFETCH(int, answer);
        QFETCH(QString, expected);
        QTemporaryDir outside;
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString image = outside.filePath(QStringLiteral("pic.png"));
        QVERIFY(picture.save(image));
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("index.html"), "")));
        m_host->outsideAnswer = answer;
        QCOMPARE(m_docs->DocumentInsertImage(image, QString(), 0), !expected.isEmpty());
        // Exactly one question is asked, naming the outside image.
        QCOMPARE(m_host->outsideAsked, QStringList{image});
        QCOMPARE(m_memo->Text(), expected);
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("pic.png"))), answer == 6);
    }

    // ---- the visual view, through the fake editor ----------------------------------------------

    void visualViewRoutines()
    {
        // With this set, the page opens in the visual view, and its record's View is 1.
        StartDesignMode = true;
        const QString file = makeFile(QStringLiteral("v.html"), "<html><head></head><body><p>hi</p></body></html>");
        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::VisualView));
        QCOMPARE(m_docs->DocumentGet(-1)->View, 1);
        // The fake visual editor is given the page's own path as its base folder.
        QCOMPARE(m_visual->baseFolder(), file);
        QCOMPARE(m_docs->DocumentGetText(), QStringLiteral("<html><head></head><body><p>hi</p></body></html>"));
        QVERIFY(!m_docs->DocumentIsModified(-1));

        // In the visual view, the attribute is set through the editor and marks the page modified.
        m_docs->DocumentSetBodyAttribute(QStringLiteral("bgcolor"), QStringLiteral("#FFFFFF"));
        QCOMPARE(m_visual->attributeOf(QStringLiteral("body"), 0, QStringLiteral("bgcolor")),
                 QStringLiteral("#FFFFFF"));
        QVERIFY(m_docs->DocumentIsModified(-1));

        QVERIFY(m_visual->select(QStringLiteral("p")));
        m_docs->DocumentInsertTags(QStringLiteral("<b>"), QStringLiteral("</b>"), QString());
        // Wrapping the selected paragraph is sent to the editor as an insertHTML command.
        QVERIFY(m_visual->commands().last().startsWith(QLatin1String("insertHTML <b><p>hi</p></b>")));

        QVERIFY(m_docs->DocumentInsertInHead(QStringLiteral("<title>T</title>"), 1, QStringLiteral("<title>")));
        QCOMPARE(m_visual->documentTitle(), QStringLiteral("T"));
        QVERIFY(m_docs->DocumentIsModified(-1));

        // No names are queued, so saving this already-named file must not ask for one.
        m_host->saveNames.clear();
        QVERIFY(m_docs->DocumentSave(-1));
        const QString saved = QString::fromUtf8(readBytes(file));
        // The save gathers text from the visual view, so both the title and the bgcolor reach the
        // file.
        QVERIFY(saved.contains(QLatin1String("<title>T</title>")));
        QVERIFY(saved.contains(QLatin1String("bgcolor")));
        QVERIFY(!m_docs->DocumentIsModified(-1));
    }

    // Merely activating a page in the visual view does not mark it modified; a change made
    // there survives the switch.
    void visualActivationKeepsModifiedState()
    {
        StartDesignMode = true;
        const QString a = makeFile(QStringLiteral("a.html"), "<html><body><p>a</p></body></html>\n");
        const QString b = makeFile(QStringLiteral("b.html"), "<html><body><p>b</p></body></html>\n");
        QVERIFY(m_docs->DocumentOpen(a));
        QVERIFY(m_docs->DocumentOpen(b));
        m_docs->DocumentSetActive(0);
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::VisualView));
        QVERIFY(!m_docs->DocumentIsModified(-1));
        m_prompts->clear();
        // After the prompts are cleared, closing the unmodified page raises nothing. That shows
        // that activating it in the visual view left it clean.
        QVERIFY(m_docs->DocumentClose(-1));
        QVERIFY(m_prompts->messages().isEmpty());

        QSignalSpy modified(m_docs.get(), &DocumentList::modifiedChanged);
        m_docs->DocumentSetBodyAttribute(QStringLiteral("bgcolor"), QStringLiteral("#000000"));
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(!modified.isEmpty());
        QCOMPARE(modified.last().first().toBool(), true);
        // Switching to a new page stores the visual edit in record 0, which stays modified and
        // keeps that flag when activated again.
        m_docs->DocumentNew(false, false, QStringLiteral("<p>other</p>"));
        QVERIFY(m_docs->DocumentGetTextOf(0).contains(QLatin1String("bgcolor")));
        QVERIFY(m_docs->DocumentIsModified(0));
        m_docs->DocumentSetActive(0);
        QVERIFY(m_docs->DocumentIsModified(-1));
        QVERIFY(m_docs->DocumentGetText().contains(QLatin1String("bgcolor")));
    }

    // The window may delete its children, the editor among them, before the document list.
    void editorDeletedFirst()
    {
        m_docs->DocumentNew(false, false, QStringLiteral("one"));
        m_docs->DocumentNew(false, false, QStringLiteral("two"));
        // Once the editor is gone, the list reports no editor, and destroying the list afterwards
        // must still succeed.
        delete m_memo;
        m_memo = nullptr;
        QCOMPARE(m_docs->SynEditor(), nullptr);
        m_docs.reset();
    }

    // A frameset starts in the code view even with the visual view preferred.
    void framesetStartsInCode()
    {
        StartDesignMode = true;
        // The FRAMESET tag, in capitals, is still recognised and keeps the page in the code view,
        // with View 0.
        const QString file = makeFile(QStringLiteral("f.html"), "<html><FRAMESET></FRAMESET></html>");
        QVERIFY(m_docs->DocumentOpen(file));
        QCOMPARE(m_docs->DocumentGet(-1)->View, 0);
        QCOMPARE(m_docs->ActiveView(), int(DocumentList::CodeView));
    }

    // A file opens with the caret before its first character and its top left in view,
    // whatever the document before it showed.
    void openedFileShowsItsStart()
    {
        // The window is shown and sized with word wrap off, so that scroll positions are real and
        // can be checked.
        m_window->resize(500, 300);
        m_window->show();
        m_memo->resize(500, 300);
        m_memo->setWordWrap(false);
        QByteArray page;
        // 200 lines, each over 300 characters long, so the view can scroll far down and far right.
        for (int i = 0; i < 200; ++i)
            page += "<p>line " + QByteArray::number(i) + " " + QByteArray(300, 'x') + "</p>\n";
        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("first.html"), page)));
        // Far down and far right.
        m_memo->SetCaretPos(300, 150);
        QsciScintilla *control = m_memo->Editor();
        // Both vertical and horizontal scrolling are in effect before the second open.
        QVERIFY(control->firstVisibleLine() > 0);
        QVERIFY(control->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);

        QVERIFY(m_docs->DocumentOpen(makeFile(QStringLiteral("second.html"), page)));
        // The second file opens with the caret at 1, no selection, its first line at the top and
        // no horizontal offset, despite the scroll left by the first file.
        QCOMPARE(m_memo->SelStart(), 1);
        QCOMPARE(m_memo->SelLength(), 0);
        QCOMPARE(control->firstVisibleLine(), 0);
        QCOMPARE(control->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0L);
    }
};

// The cases create and show widgets, so the generated main needs a QApplication.
TESSALINE_TEST_MAIN(TestDocumentList, QApplication)

#include "tst_documentlist.moc"
