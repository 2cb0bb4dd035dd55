// The File and Document menu commands on an offscreen main window, with the file,
// print and page-setup dialogs answered by a scripted stand-in: new, open, save, save
// as, close, the recent files sub-menu, the template round trip, bookmarks, the
// highlighter choice and printing the code view within the chosen margins.

#include "FileSystemLimits.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "app/FileCommands.h"
#include "app/tsEditorForm.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/RecentFiles.h"
#include "shell/SmallPrompts.h"
#include "shell/SynEditUtil.h"
#include "shell/SynMemo.h"
#include "shell/Templates.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <memory>

namespace
{

// One record per dialog request. The kind is set by the method that was called, and cancelled
// requests are recorded too.
struct DialogCall {
    QString kind; // "open", "save", "print", "setup"
    QString caption;
    QString folder;
    QString filterList;
};

// The answers are queues taken from the front. An empty queue, an empty printFile or no margins
// makes that dialog return as cancelled. Every request is added to calls first.
class ScriptedDialogs : public CommandDialogs
{
public:
    // Each entry is the list of names one open dialog returns, so one answer can open several
    // files.
    QList<QStringList> openAnswers;
    QList<QString> saveAnswers;
    QList<DialogCall> calls;
    QString printFile;                // print into this PDF file; empty cancels
    std::optional<QMarginsF> margins; // page setup answer (millimetres); none cancels

    // The trailing bool is ignored.
    QStringList openFileNames(QWidget *, const QString &caption, const QString &folder, const QString &filterList,
                              bool) override
    {
        calls.append({QStringLiteral("open"), caption, folder, filterList});
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    // folderOrName is kept in the folder field. The second part of the answer is always empty.
    SaveDialogChoice chooseSaveName(QWidget *, const QString &caption, const QString &folderOrName,
                                    const QString &filterList) override
    {
        calls.append({QStringLiteral("save"), caption, folderOrName, filterList});
        return {saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst(), QString()};
    }
    bool printDialog(QWidget *, QPrinter &printer) override
    {
        calls.append({QStringLiteral("print"), {}, {}, {}});
        if (printFile.isEmpty())
            return false;
        // Printing goes to a PDF file that the test can read back.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    }
    bool pageSetup(QWidget *, QPrinter &printer) override
    {
        calls.append({QStringLiteral("setup"), {}, {}, {}});
        if (!margins)
            return false;
        // The margins are set in millimetres.
        printer.setPageMargins(*margins, QPageLayout::Millimeter);
        return true;
    }
};

// Gives an empty array when the file can't be opened, so a missing file compares as empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFileCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newFromTheChooser();
    void openSaveSaveAsClose();
    void saveAllCloseTabCloseAllExit();
    void ctrlSAsksWhenAnotherProgramChangedThePage_data();
    void ctrlSAsksWhenAnotherProgramChangedThePage();
    void failedCtrlSKeepsThePageUnsaved();
    void recentFilesMenuOpensTheFile();
    void templateRoundTrip();
    void bookmarks();
    void highlighterChoice();
    void printWithinChosenMargins();

private:
    // Gives null when the bars have no action of that name.
    QAction *item(const char *name) const { return m_window->bars().action(QString::fromLatin1(name)); }
    void trigger(const char *name);
    // Opens a sub-menu as the user would, so that it fills itself.
    QList<QAction *> openMenu(const char *name);
    // Ctrl+S pressed in the code editor, as the user does.
    void pressCtrlS();

    // m_dialogs is declared before m_window, so it is destroyed after the window. cleanup also
    // resets the window before uninstalling the dialogs.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestFileCommands::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestFileCommands::init()
{
    startCase();
    // If startCase failed, no window is made.
    if (QTest::currentTestFailed())
        return;
    // Entries are cleared in place, so the recent files list keeps its size but starts empty.
    for (QString &entry : RecentFileList)
        entry.clear();
    // A fresh object empties the answers and calls left from the last test before it is installed.
    m_dialogs = ScriptedDialogs();
    setCommandDialogs(&m_dialogs);

    m_window = makeWindow();
    QVERIFY(m_window);
}

void TestFileCommands::cleanup()
{
    // A watcher whose dialog never came must not act on the next test's dialog.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

void TestFileCommands::trigger(const char *name)
{
    QAction *action = item(name);
    // A missing or disabled item fails the test. The states are refreshed first, so enabled
    // matches the documents open now.
    QVERIFY2(action, name);
    m_window->UpdateCommandStates();
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

QList<QAction *> TestFileCommands::openMenu(const char *name)
{
    QMenu *menu = m_window->bars().menu(QString::fromLatin1(name));
    if (!menu)
        return {};
    // Emitting aboutToShow lets the menu fill itself. A missing menu gives an empty list.
    emit menu->aboutToShow();
    return menu->actions();
}

// ---- New, open, save, close -----------------------------------------------------------------

void TestFileCommands::newFromTheChooser()
{
    whenModalShown([](QWidget *dialog) {
        // Any other dialog fails the cast and the test.
        auto *chooser = dynamic_cast<TfrmNewDocument *>(dialog);
        QVERIFY(chooser);
        // Step 1 shows only on some starts; there coder mode is chosen before Next.
        if (chooser->pnlStep1->isVisible()) {
            chooser->optModeCoder->setChecked(true);
            chooser->btnNext->click();
        }
        chooser->btnBlankPage->click();
    });
    // The chooser has no visible item of its own; its code is dispatched by its key.
    QVERIFY(m_window->dispatcher().MenuCommand(20100, QString(), QString()));
    QCOMPARE(m_window->documents()->DocumentCount(), 1);
    const QString text = m_window->SynEditor->Text();
    QVERIFY(text.contains(QLatin1String("<html>")));
    QVERIFY(text.contains(QLatin1String("<body>")));
}

void TestFileCommands::openSaveSaveAsClose()
{
    // The file is written with LF. The editor loads it as CRLF, and Save writes LF back.
    const QString file = writeTestFile(QStringLiteral("page.html"), "<p>one</p>\n");
    m_dialogs.openAnswers = {{file}};
    trigger("miOpen");
    QCOMPARE(m_dialogs.calls.size(), 1);
    // Nothing open and no folder chosen yet: the user's home (see dialogStartFolder tests).
    QCOMPARE(m_dialogs.calls.first().folder, QDir::homePath());
    // The filter list starts with the HTML filter and its masks, joined by "|".
    QVERIFY(m_dialogs.calls.first().filterList.startsWith(HTMLFilesFilter + QLatin1Char('|') + HTMLFileMasks));
    QCOMPARE(m_window->documents()->DocumentCount(), 1);
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, file);
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>one</p>\r\n"));

    // Save writes the edit back in the file's own line breaks.
    m_window->SynEditor->setSelStart(1);
    m_window->SynEditor->setSelText(QStringLiteral("<h1>t</h1>"));
    trigger("miSave");
    QCOMPARE(readBytes(file), QByteArray("<h1>t</h1><p>one</p>\n"));

    // Save As: the document takes the new name; the old file stays as it was.
    const QString other = m_files->filePath(QStringLiteral("other.html"));
    m_dialogs.saveAnswers = {other};
    trigger("miSaveAs");
    QCOMPARE(m_dialogs.calls.last().kind, QStringLiteral("save"));
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, other);
    QCOMPARE(readBytes(other), QByteArray("<h1>t</h1><p>one</p>\n"));

    // Save As cancelled: nothing changes.
    m_dialogs.saveAnswers.clear();
    trigger("miSaveAs");
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, other);

    trigger("miClose");
    QCOMPARE(m_window->documents()->DocumentCount(), 0);
    // The document was saved, so closing asks nothing.
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestFileCommands::pressCtrlS()
{
    // The window is activated and the editor focused, so the key press reaches the focused widget
    // as the user's would.
    m_window->activateWindow();
    m_window->SynEditor->SetFocus();
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
}

void TestFileCommands::ctrlSAsksWhenAnotherProgramChangedThePage_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("cancel keeps the other program's page") << false;
    QTest::newRow("overwrite writes the editor's text") << true;
}

void TestFileCommands::ctrlSAsksWhenAnotherProgramChangedThePage()
{
    QFETCH(bool, overwrite);
    const QByteArray original = tenKilobytePage('o');
    const QString file = writeTestFile(QStringLiteral("page.html"), original);
    m_dialogs.openAnswers = {{file}};
    trigger("miOpen");
    QCOMPARE(m_window->documents()->DocumentCount(), 1);
    m_window->SynEditor->setSelStart(1);
    m_window->SynEditor->setSelText(QStringLiteral("<!-- mine -->"));

    // Another program saves its own version meanwhile.
    const QByteArray theirs = original + "<!-- theirs -->\n";
    // Rewritten after opening, so the file on disk differs from what the editor loaded.
    QVERIFY(!writeTestFile(QStringLiteral("page.html"), theirs).isEmpty());

    // The answer is queued before the key press: Yes overwrites, and No keeps the disk file and
    // the edit.
    m_prompts.queueAnswer(overwrite ? PromptAnswer::Yes : PromptAnswer::No);
    pressCtrlS();
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(m_prompts.messages().first().text.contains(QLatin1String("changed by another program")));
    QVERIFY(m_prompts.messages().first().text.contains(file));
    if (overwrite) {
        // Overwrite writes the editor's text and clears the modified mark.
        QCOMPARE(readBytes(file), "<!-- mine -->" + original);
        QVERIFY(!m_window->documents()->DocumentIsModified(-1));
    } else {
        QCOMPARE(readBytes(file), theirs);
        QVERIFY(m_window->documents()->DocumentIsModified(-1));
        QVERIFY(m_window->SynEditor->Text().startsWith(QLatin1String("<!-- mine -->")));
    }
}

// The folder of an open page is replaced by a file: the save fails with the system's
// reason, and nothing claims the page was saved.
void TestFileCommands::failedCtrlSKeepsThePageUnsaved()
{
    QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("site")));
    const QString file = writeTestFile(QStringLiteral("site/page.html"), tenKilobytePage('o'));
    m_dialogs.openAnswers = {{file}};
    trigger("miOpen");
    m_window->SynEditor->setSelStart(1);
    m_window->SynEditor->setSelText(QStringLiteral("x"));
    // After the rename, a plain file takes the folder's name, so writing site/page.html fails with
    // ENOTDIR.
    QVERIFY(QDir(m_files->path()).rename(QStringLiteral("site"), QStringLiteral("moved")));
    QVERIFY(!writeTestFile(QStringLiteral("site"), "not a folder").isEmpty());

    pressCtrlS();
    QCOMPARE(m_prompts.messages().size(), 1);
    const QString message = m_prompts.messages().first().text;
    QVERIFY2(message.contains(QLatin1String("could not be saved")), qPrintable(message));
    QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))), qPrintable(message));
    QVERIFY(m_window->documents()->DocumentIsModified(-1));
    // The status text is rebuilt, then must say UNSAVED and must not say Saved.
    m_window->UpdateStatusText();
    QVERIFY2(m_window->statusDoc->text().contains(QLatin1String("UNSAVED")), qPrintable(m_window->statusDoc->text()));
    QVERIFY(!m_window->statusDoc->text().contains(QLatin1String("Saved")));
    // Neither the file called site nor the moved page was touched.
    QCOMPARE(readBytes(m_files->filePath(QStringLiteral("site"))), QByteArray("not a folder"));
    QCOMPARE(readBytes(m_files->filePath(QStringLiteral("moved/page.html"))), tenKilobytePage('o'));
}

void TestFileCommands::saveAllCloseTabCloseAllExit()
{
    const QString a = writeTestFile(QStringLiteral("a.html"), "<p>a</p>\n");
    const QString b = writeTestFile(QStringLiteral("b.html"), "<p>b</p>\n");
    const QString c = writeTestFile(QStringLiteral("c.html"), "<p>c</p>\n");
    // One answer with three names opens three documents.
    m_dialogs.openAnswers = {{a, b, c}};
    trigger("miOpen");
    DocumentList *documents = m_window->documents();
    QCOMPARE(documents->DocumentCount(), 3);

    // Save All writes every changed document.
    documents->DocumentSetActive(0);
    m_window->SynEditor->setSelStart(1);
    m_window->SynEditor->setSelText(QStringLiteral("1"));
    documents->DocumentSetActive(2);
    m_window->SynEditor->setSelStart(1);
    m_window->SynEditor->setSelText(QStringLiteral("3"));
    // Only documents 0 and 2 were edited; b must stay byte for byte.
    trigger("miSaveAll");
    QCOMPARE(readBytes(a), QByteArray("1<p>a</p>\n"));
    QCOMPARE(readBytes(b), QByteArray("<p>b</p>\n"));
    QCOMPARE(readBytes(c), QByteArray("3<p>c</p>\n"));

    // The tab menu's Close closes the tab that was right-clicked, not the active one.
    m_window->PopupTabIndex = 0;
    // PopupTabIndex is 0 while document 2 is active.
    trigger("miFTClose");
    QCOMPARE(documents->DocumentCount(), 2);
    QCOMPARE(documents->DocumentIndexOf(a), -1);
    QVERIFY(documents->DocumentIndexOf(b) >= 0);
    QVERIFY(documents->DocumentIndexOf(c) >= 0);

    trigger("miCloseAll");
    QCOMPARE(documents->DocumentCount(), 0);
    // Every document was saved, so no prompt appears.
    QVERIFY(m_prompts.messages().isEmpty());

    trigger("miExit");
    // QTRY_VERIFY polls until the window hides after Exit.
    QTRY_VERIFY(!m_window->isVisible());
}

void TestFileCommands::recentFilesMenuOpensTheFile()
{
    // The "&" in the name tests the menu escaping.
    const QString file = writeTestFile(QStringLiteral("Tom & Jerry.html"), "<p>cartoon</p>\n");
    m_dialogs.openAnswers = {{file}};
    trigger("miOpen");
    // Opening puts the file first in RecentFileList.
    QCOMPARE(RecentFileList.value(0), file);
    trigger("miClose");
    QCOMPARE(m_window->documents()->DocumentCount(), 0);

    const QList<QAction *> items = openMenu("miRecentFiles");
    QCOMPARE(items.size(), 1);
    QAction *recent = items.first();
    // The caption keeps the raw path, and only the shown text doubles the "&".
    QCOMPARE(commandCaption(recent), file);
    QCOMPARE(recent->text(), escapeMenuText(file)); // the "&" shows literally
    QVERIFY(recent->text().contains(QLatin1String("&&")));
    QVERIFY(recent->isEnabled());
    recent->trigger();
    QCOMPARE(m_window->documents()->DocumentCount(), 1);
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, file);
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>cartoon</p>\r\n"));

    // Opening again refills rather than adds.
    QCOMPARE(openMenu("miRecentFiles").size(), 1);
}

void TestFileCommands::templateRoundTrip()
{
    const QString file = writeTestFile(QStringLiteral("page.html"), "<html>\n<body>\n<p>mine</p>\n</body>\n</html>\n");
    m_dialogs.openAnswers = {{file}};
    trigger("miOpen");

    const QString templateFile = TemplatesFolder() + QStringLiteral("mine.html");
    m_dialogs.saveAnswers = {templateFile};
    trigger("miSaveAsTemplate");
    const DialogCall saveCall = m_dialogs.calls.last();
    QCOMPARE(saveCall.caption, QStringLiteral("Save as Template"));
    QCOMPARE(saveCall.folder, TemplatesFolder());
    QCOMPARE(saveCall.filterList, QStringLiteral("All Files (*.*)|*.*|HTML Files (*.htm;*.html)|*.htm;*.html"));
    // The template is written with the page's own LF breaks.
    QCOMPARE(readBytes(templateFile), QByteArray("<html>\n<body>\n<p>mine</p>\n</body>\n</html>\n"));
    // The document keeps its own name.
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, file);

    m_dialogs.openAnswers = {{templateFile}};
    trigger("miNewFromTemplate");
    const DialogCall openCall = m_dialogs.calls.last();
    // New from Template opens in the templates folder with only the all-files filter.
    QCOMPARE(openCall.folder, TemplatesFolder());
    QCOMPARE(openCall.filterList, QStringLiteral("All Files (*.*)|*.*"));
    QCOMPARE(m_window->documents()->DocumentCount(), 2);
    const TDocumentRec *rec = m_window->documents()->DocumentGet(-1);
    QCOMPARE(rec->Kind, 1);
    // The new document shows the template with CRLF breaks.
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<html>\r\n<body>\r\n<p>mine</p>\r\n</body>\r\n</html>\r\n"));

    // Cancelled: nothing opens.
    m_dialogs.openAnswers.clear();
    trigger("miNewFromTemplate");
    QCOMPARE(m_window->documents()->DocumentCount(), 2);
}

// ---- Bookmarks and the highlighter -----------------------------------------------------------

void TestFileCommands::bookmarks()
{
    newBlank(m_window.get());
    TSynMemo *editor = m_window->SynEditor;
    editor->setText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    // Arguments are column, then line, the same order GetCaretPos fills them.
    editor->SetCaretPos(1, 3);

    QList<QAction *> set = openMenu("miBookmarkSet");
    // Ten items; item 3 is Bookmark 3 with Ctrl+Shift+3, so each index matches its number.
    QCOMPARE(set.size(), 10);
    QCOMPARE(set.at(3)->text(), QStringLiteral("Bookmark &3"));
    QCOMPARE(set.at(3)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3));
    set.at(3)->trigger();
    QVERIFY(editor->BookmarkIsSet(3));

    // Go To lists only the bookmarks that are set.
    QList<QAction *> go = openMenu("miBookmarkGoto");
    QCOMPARE(go.size(), 1);
    QCOMPARE(go.first()->text(), QStringLiteral("Bookmark &3"));
    editor->SetCaretPos(1, 1);
    go.first()->trigger();
    int column = 0, line = 0;
    editor->GetCaretPos(column, line);
    QCOMPARE(line, 3);

    // Going to a bookmark that is not set does nothing and reports nothing.
    QVERIFY(m_window->dispatcher().MenuCommand(21008, QStringLiteral("Bookmark &7"), QString()));
    editor->GetCaretPos(column, line);
    QCOMPARE(line, 3);
    QVERIFY(m_prompts.messages().isEmpty());

    trigger("miBookmarksClear");
    QVERIFY(!editor->BookmarkIsSet(3));
    go = openMenu("miBookmarkGoto");
    QCOMPARE(go.size(), 1);
    QCOMPARE(go.first()->text(), QStringLiteral("(No Bookmarks are set)"));
    // With no bookmarks set, one disabled placeholder item is shown.
    QVERIFY(!go.first()->isEnabled());

    // A caption without a number is an error the user is told about.
    QVERIFY(!m_window->dispatcher().MenuCommand(21007, QStringLiteral("Bookmark"), QString()));
    QCOMPARE(m_prompts.messages().size(), 1);
}

void TestFileCommands::highlighterChoice()
{
    newBlank(m_window.get());
    QList<QAction *> types = openMenu("miCurrentParser");
    // Five items with "(None)" first. Each item's description holds the type number it sets, here
    // "3" at index 3.
    QCOMPARE(types.size(), 5);
    QCOMPARE(types.first()->text(), QStringLiteral("(None)"));
    QVERIFY(types.at(2)->isChecked()); // HTML, the new page's type
    QCOMPARE(commandDescription(types.at(3)), QStringLiteral("3"));
    types.at(3)->trigger();
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileType, 3);
    // Choosing the type also loads that type's parser file.
    QVERIFY(m_window->SynEditor->ParserFile().endsWith(ParserFileOf(3)));
    types = openMenu("miCurrentParser");
    QVERIFY(types.at(3)->isChecked());
    QVERIFY(!types.at(2)->isChecked());
}

// ---- Printing -----------------------------------------------------------------------------------

void TestFileCommands::printWithinChosenMargins()
{
    newBlank(m_window.get());
    m_window->SynEditor->setText(QStringLiteral("<p>printed page</p>"));

    // The margins are left 30, top 25, right 30, bottom 25, in millimetres.
    m_dialogs.margins = QMarginsF(30, 25, 30, 25);
    trigger("miPrinterSetup");
    const CommandHost host = commandHostFor(*m_window);
    // The margins are read back from the page setup record. qRound keeps small floating-point
    // differences from failing the check.
    const QMarginsF kept = PageSetupRecord(host).pageLayout().margins(QPageLayout::Millimeter);
    QCOMPARE(qRound(kept.left()), 30);
    QCOMPARE(qRound(kept.top()), 25);

    // Cancelled: nothing printed.
    trigger("miPrint");
    QCOMPARE(m_dialogs.calls.last().kind, QStringLiteral("print"));

    const QString pdf = m_files->filePath(QStringLiteral("out.pdf"));
    m_dialogs.printFile = pdf;
    trigger("miPrint");
    // The file starts with the PDF signature, so the page was printed to it.
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
    // Printing works on the same page settings: the setup's margins are still there.
    const QMarginsF used = PageSetupRecord(host).pageLayout().margins(QPageLayout::Millimeter);
    QCOMPARE(qRound(used.left()), 30);
}

TESSALINE_TEST_MAIN(TestFileCommands, QApplication)
#include "tst_filecommands.moc"
