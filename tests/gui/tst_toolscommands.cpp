// The Tools and Help commands of an offscreen main window: testing the page in a browser
// (a real program that records its arguments), the rules for web links and for the help
// view's external browser, the bar layouts (customise,
// save, reset, load, broken files) and the thesaurus on the installed English data.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "app/ToolsCommands.h"
#include "app/tsEditorForm.h"
#include "platform/AppPaths.h"
#include "platform/Ini_Unit.h"
#include "shell/BarCustomizeForm.h"
#include "shell/BarLayouts.h"
#include "shell/BarManager.h"
#include "shell/CommandDialogs.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/FileDialogFilter.h"
#include "shell/SmallPrompts.h"
#include "shell/SynMemo.h"
#include "shell/Thesaurus.h"
#include "shell/ThesaurusForm.h"
#include "shell/WebLinks.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace
{

// Stands in for the program pickers. It records the caption of each picker that comes up and
// answers from a queue, front first. When the queue is empty it answers as if the picker were
// cancelled, so a case that queues nothing sees every picker cancelled.
class ProgramDialogs : public CommandDialogs
{
public:
    // One answer is taken for each picker shown, whichever of the two kinds it is, so the order of
    // entries must match the order in which the command asks.
    QStringList programAnswers;
    // Captions in the order the pickers appeared; the cases compare this list to tell whether a
    // picker came up at all, and how many times.
    QStringList titles;
    QStringList filters; // of the file pickers that list every file

    // Records the caption and hands back the next queued path, or an empty string when nothing is
    // queued.
    QString programFileName(QWidget *, const QString &caption, const QString &) override
    {
        titles << caption;
        return programAnswers.isEmpty() ? QString() : programAnswers.takeFirst();
    }
    // Records the caption and the filter list, then wraps the next answer in a one-element list.
    // An empty answer, queued or from an empty queue, becomes an empty list, which is how "" in
    // the data rows cancels the picker. The multiple-selection flag is ignored.
    QStringList openFileNames(QWidget *, const QString &caption, const QString &, const QString &filterList,
                              bool) override
    {
        titles << caption;
        filters << filterList;
        const QString answer = programAnswers.isEmpty() ? QString() : programAnswers.takeFirst();
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    }
};

// Stands in for the desktop's handlers, so no test starts a browser or a viewer.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates an existing file, so a second write replaces the old content rather than
    // appending to it.
    QFile file(path);
    // True only when the file opens and every byte is written; a short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    // A missing or unreadable file reads as an empty array, so a comparison against the expected
    // content fails instead of stopping the run.
    QFile file(path);
    // Only reached after the open above has succeeded.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each case gets a fresh window and fresh dialog recorders in init. Cleanup takes them down in the
// reverse order, so nothing one case queues or records is seen by the next.
class TestToolsCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void favoriteBrowserGetsTheTemporaryCopyAsOneArgument();
    void browserCopyOfAChangedPage_data();
    void browserCopyOfAChangedPage();
    void browserNamedOnThePath();
    void browserCaptions();
    void listedApplications_data();
    void listedApplications();
    void applicationsMenuItemsKeepTheirPath();
    void safeWebAddress_data();
    void safeWebAddress();
    void webLinkItemsShowOnlyWithAnAddress();
    void webLinkOpensItsWholeAddress();
    void subMenusHideWithTheirItems_data();
    void subMenusHideWithTheirItems();
    void websiteAppItemsShowOnlyWithTheirProgram();
    void externalHelpView_data();
    void externalHelpView();
    void localHelpPagesExist();
    void layoutsCustomiseSaveResetLoad();
    void brokenLayoutFiles_data();
    void brokenLayoutFiles();
    void layoutFilesLoadFromTheMenu_data();
    void layoutFilesLoadFromTheMenu();
    void layoutNameRefused_data();
    void layoutNameRefused();
    void thesaurusLooksUpHappy();
    void thesaurusReplacementKeepsCapitals_data();
    void thesaurusReplacementKeepsCapitals();
    void thesaurusReplaceIsOneUndoStep();

private:
    // Finds a bar item by its object name through the window's bar set; the name is read as
    // Latin-1.
    QAction *item(const char *name) const { return m_window->bars().action(QString::fromLatin1(name)); }
    // A shell script that writes each argument it gets on a line of its own.
    QString recorderProgram(const QString &name);
    // Writes the content into the case folder under the given relative name and opens that file as
    // a document; false if either step fails.
    bool openPage(const QString &name, const QByteArray &content);
    // The copy a browser got of the changed page: a hidden page beside it holding the text
    // as it stands, nothing added, and the only such copy there.
    void checkBrowserCopy(const QString &copy, const QString &pageFolder, const QByteArray &text);
    // The files in the folder and in the program's temporary folder.
    QStringList writtenFiles(const QString &folder) const;

    // Its address is handed to setCommandDialogs, so it must stay alive until cleanup unhooks it,
    // after the window is gone.
    ProgramDialogs m_dialogs;
    // Held by pointer so that cleanup can destroy the window at a chosen moment, before the
    // dialogs are unhooked and the case ends.
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestToolsCommands::initTestCase()
{
    // Registers the compiled-in resource set named resources once, before any case runs;
    // findProgramFolder also runs only here, once for the whole run.
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestToolsCommands::init()
{
    // startCase can fail the current case; then no window is made and the case body is skipped,
    // but cleanup still runs.
    startCase();
    if (QTest::currentTestFailed())
        return;
    // Assigning a fresh value drops answers queued and captions recorded by the previous case.
    m_dialogs = ProgramDialogs();
    // From here on the pickers the commands open come to m_dialogs instead of real file dialogs.
    setCommandDialogs(&m_dialogs);
    m_window = makeWindow();
    QVERIFY(m_window);
}

void TestToolsCommands::cleanup()
{
    // Removes the timers that whenModalShown leaves under the application when their dialog never
    // appeared, so such a timer cannot act on a dialog in a later case.
    qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
    // The window goes first, while the recording dialogs are still installed and before endCase.
    m_window.reset();
    setCommandDialogs(nullptr);
    endCase();
}

QString TestToolsCommands::recorderProgram(const QString &name)
{
    // The recorder lives in the case folder; its log is the same path with ".args" appended.
    const QString path = m_files->filePath(name);
    const QString log = m_files->filePath(name + QStringLiteral(".args"));
    // The script prints each of its arguments on a line of its own into a ".part" file, then
    // renames that file to the log. Because of the rename, the log exists only once it is
    // complete, so a QTRY_VERIFY waiting for the file never reads half a log. For example, the
    // arguments "x y" and "z" give a log reading "x y\nz\n".
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() +
                              ".part'\nmv '" + log.toUtf8() + ".part' '" + log.toUtf8() + "'\n";
    // An empty path tells the caller that the script could not be written.
    if (!writeFile(path, script))
        return QString();
    // Owner read, write and execute only; without the execute bit the script could not be started
    // as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool TestToolsCommands::openPage(const QString &name, const QByteArray &content)
{
    const QString path = m_files->filePath(name);
    // Because of the short-circuit, no document is opened when the write fails.
    return writeFile(path, content) && m_window->documents()->DocumentOpen(path);
}

// ---- Browsers and programs -----------------------------------------------------------------

QStringList TestToolsCommands::writtenFiles(const QString &folder) const
{
    // Collects every file, hidden ones included, from the given folder and from the program's
    // temporary folder, as absolute paths.
    QStringList files;
    for (const QString &where : {folder, AppPaths::tempFolder()})
        for (const QFileInfo &entry : QDir(where).entryInfoList(QDir::Files | QDir::Hidden))
            files << entry.absoluteFilePath();
    // Sorting makes two snapshots equal whatever order the directory listing returns.
    files.sort();
    return files;
}

void TestToolsCommands::checkBrowserCopy(const QString &copy, const QString &pageFolder, const QByteArray &text)
{
    // The copy must sit in the page's own folder, so addresses relative to the page resolve the
    // same way from the copy.
    const QFileInfo info(copy);
    QCOMPARE(info.absolutePath(), QDir(pageFolder).absolutePath());
    // Hidden, with a leading dot, and ending in .html; the path is printed when the check fails.
    QVERIFY2(info.fileName().startsWith(QLatin1Char('.')) && info.suffix() == QLatin1String("html"), qPrintable(copy));
    // The copy holds exactly the editor text, with nothing added or changed.
    QCOMPARE(readFile(copy), text);
    // Exactly one ".~tmp*" entry may exist in the folder, and it must be this copy; a second copy
    // left behind fails the comparison.
    const QStringList beside = QDir(pageFolder).entryList({QStringLiteral(".~tmp*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(beside, QStringList{info.fileName()});
}

// A changed page goes to the browser as a copy beside the page, so that every address in
// it resolves as in the page, and the copy goes when the document closes. When no browser
// takes the copy (none chosen, the desktop has none, the program does not start), no copy
// is left anywhere.
void TestToolsCommands::browserCopyOfAChangedPage_data()
{
    // The browser column picks the route the row takes through the code below; shown says whether
    // a copy is expected to reach a browser.
    QTest::addColumn<QString>("browser");
    QTest::addColumn<bool>("shown");
    QTest::newRow("default browser") << QStringLiteral("default") << true;
    QTest::newRow("no default browser") << QStringLiteral("default missing") << false;
    QTest::newRow("favourite not chosen") << QStringLiteral("none chosen") << false;
    QTest::newRow("browser does not start") << QStringLiteral("broken program") << false;
}

void TestToolsCommands::browserCopyOfAChangedPage()
{
    QFETCH(QString, browser);
    QFETCH(bool, shown);
    UrlCatcher desktop;
    // Only the "default" row installs the catcher as the file handler. The "default missing" row
    // leaves no handler, so the desktop has nothing to open the page with.
    if (browser == QLatin1String("default"))
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    // Runs on every exit from the case, including an early return from a failed QVERIFY, so no
    // handler is left installed for later cases.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    // With favourite slot 0 empty, miTestFavorite asks for a browser. In the "none chosen" row
    // nothing is queued, so that picker is cancelled.
    AppSettings->BrowserExe()[0].clear();
    if (browser == QLatin1String("broken program")) {
        // Marked as a program, but the system cannot run it.
        const QString broken = m_files->filePath(QStringLiteral("broken"));
        QVERIFY(writeFile(broken, "not a program\n"));
        QVERIFY(QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Slot 1 is the program that miBrowser1 starts.
        AppSettings->BrowserExe()[1] = broken;
    }

    const QString site = m_files->filePath(QStringLiteral("site"));
    // The page lives in a subfolder, so a copy placed there can be told apart from anything
    // written in the case folder or the temporary folder.
    QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("site")));
    QVERIFY(openPage(QStringLiteral("site/page.html"), "<p>on disk</p>"));
    // Changing the text makes the document modified, which is what sends a copy to the browser
    // rather than the file on disk.
    m_window->SynEditor->setText(QStringLiteral("<p>edited</p>"));
    // Refreshes the enabled state of the items before they are triggered.
    m_window->UpdateCommandStates();
    // Snapshot taken before the trigger. In the rows where nothing is shown, the later snapshot
    // must match it, proving no copy was left behind in either folder.
    const QStringList before = writtenFiles(site);
    // Both default rows use miTestDefault; they differ only in whether a file handler is
    // installed.
    if (browser.startsWith(QLatin1String("default")))
        item("miTestDefault")->trigger();
    else if (browser == QLatin1String("none chosen"))
        item("miTestFavorite")->trigger();
    else
        item("miBrowser1")->trigger();

    if (!shown) {
        QCOMPARE(writtenFiles(site), before);
        QVERIFY(desktop.urls.isEmpty());
        return;
    }
    // Exactly one address reached the desktop, and it names a local file.
    QCOMPARE(desktop.urls.size(), 1);
    QVERIFY(desktop.urls.first().isLocalFile());
    const QString copy = desktop.urls.first().toLocalFile();
    checkBrowserCopy(copy, site, "<p>edited</p>");
    // Showing the copy leaves the saved page untouched.
    QCOMPARE(readFile(m_files->filePath(QStringLiteral("site/page.html"))), QByteArray("<p>on disk</p>"));

    // Shown again, the same copy holds the page as it now stands.
    m_window->SynEditor->setText(QStringLiteral("<p>edited again</p>"));
    // A second showing goes to the same copy path, now holding the newer text.
    item("miTestDefault")->trigger();
    QCOMPARE(desktop.urls.size(), 2);
    QCOMPARE(desktop.urls.last().toLocalFile(), copy);
    checkBrowserCopy(copy, site, "<p>edited again</p>");

    // No is queued for the question asked when a modified document is closed, so the document
    // closes without saving.
    m_prompts.queueAnswer(PromptAnswer::No);
    QVERIFY(m_window->documents()->DocumentClose(-1));
    // Closing the document removes its copy, leaving only the page itself in the folder.
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(QDir(site).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.html")});
}

void TestToolsCommands::favoriteBrowserGetsTheTemporaryCopyAsOneArgument()
{
    // The recorder stands in for the favourite browser, and its log shows what it was given.
    const QString browser = recorderProgram(QStringLiteral("browser"));
    QVERIFY(!browser.isEmpty());
    const QString log = browser + QStringLiteral(".args");
    AppSettings->BrowserExe()[0].clear();
    // This path is the answer to the favourite-browser picker.
    m_dialogs.programAnswers << browser;

    // Spaces, quotes, "$(x)" and "&" in the name would be split or run by a shell. The recorder
    // must get the whole path as one argument with nothing substituted.
    const QString name = QStringLiteral("a \"b\" $(x) & c.html");
    QVERIFY(openPage(name, "<p>on disk</p>"));
    m_window->SynEditor->setText(QStringLiteral("<p>edited</p>"));
    QVERIFY(m_window->documents()->DocumentIsModified(-1));

    m_window->UpdateCommandStates();
    QVERIFY(item("miTestFavorite")->isEnabled());
    item("miTestFavorite")->trigger();
    // The program runs on its own, so the test waits until the renamed log appears.
    QTRY_VERIFY(QFile::exists(log));
    QCOMPARE(m_dialogs.titles, QStringList{"Select Your Favorite Browser"});
    // The picked program is stored in slot 0 for later use.
    QCOMPARE(AppSettings->BrowserExe().at(0), browser);
    const QList<QByteArray> arguments = readFile(log).split('\n');
    // "path\n" split on line breaks gives the path and an empty last piece, so two entries mean
    // exactly one argument.
    QCOMPARE(arguments.size(), 2); // one argument and the final line break
    const QString shown = QString::fromUtf8(arguments.at(0));
    // The page is modified, so the browser must get a copy rather than the file on disk.
    QVERIFY(shown != m_files->filePath(name));
    checkBrowserCopy(shown, m_files->path(), "<p>edited</p>");

    // Chosen once, it runs directly from then on.
    QVERIFY(QFile::remove(log));
    item("miTestFavorite")->trigger();
    QTRY_VERIFY(QFile::exists(log));
    // Still only one caption recorded, so no second picker appeared.
    QCOMPARE(m_dialogs.titles.size(), 1);
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestToolsCommands::browserNamedOnThePath()
{
    const QString browser = recorderProgram(QStringLiteral("pathbrowser"));
    QVERIFY(!browser.isEmpty());
    const QByteArray oldPath = qgetenv("PATH");
    // The case folder goes to the front of PATH, so the bare name "pathbrowser" resolves to the
    // recorder.
    qputenv("PATH", m_files->path().toLocal8Bit() + ':' + oldPath);
    // Slot 2, started by miBrowser2, holds only the name, with no folder.
    AppSettings->BrowserExe()[2] = QStringLiteral("pathbrowser");
    QVERIFY(openPage(QStringLiteral("saved.html"), "<p>saved</p>"));
    item("miBrowser2")->trigger();
    QTRY_VERIFY(QFile::exists(browser + QStringLiteral(".args")));
    // PATH is put back as soon as the program has run.
    qputenv("PATH", oldPath);
    // An unchanged saved page goes as itself.
    QCOMPARE(readFile(browser + QStringLiteral(".args")),
             m_files->filePath(QStringLiteral("saved.html")).toUtf8() + '\n');
    // Slot 2 was already set, so no picker came up.
    QVERIFY(m_dialogs.titles.isEmpty());
}

void TestToolsCommands::browserCaptions()
{
    // A single "&" in action text marks a shortcut letter, so the caption must double it to show
    // it literally.
    AppSettings->BrowserDes()[1] = QStringLiteral("Fire & Ice");
    AppSettings->BrowserDes()[2].clear();
    // Emitting aboutToShow runs the menu's refresh without showing the menu.
    emit m_window->bars().menu(QStringLiteral("mnuTools"))->aboutToShow();
    QCOMPARE(item("miBrowser1")->text(), QStringLiteral("Test with Fire && Ice"));
    // An empty description leaves only the fixed prefix, trailing space included.
    QCOMPARE(item("miBrowser2")->text(), QStringLiteral("Test with "));
}

void TestToolsCommands::listedApplications_data()
{
    // "@" stands for the case's folder, which is also the folder the editor was started in:
    // it holds programs named "default" and "tool" that must never run.
    QTest::addColumn<QString>("stored"); // the item's path as the menu gives it
    QTest::addColumn<bool>("asked");     // the item says it is not set and asks
    QTest::addColumn<bool>("agree");     // the answer to that
    QTest::addColumn<bool>("picker");    // the file picker comes
    QTest::addColumn<QString>("chosen"); // what is picked there ("" cancels)
    QTest::addColumn<QString>("runs");   // the program started, or none
    QTest::addColumn<QString>("opens");  // the file the desktop opens, or none
    QTest::addColumn<QString>("kept");   // [Application] afterwards
    QTest::newRow("unset, declined") << "default" << true << false << false << ""
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("unset, picker cancelled") << "" << true << true << true << ""
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("unset, program chosen") << "default" << true << true << true << "@/chosen"
                                           << "@/chosen"
                                           << ""
                                           << "@/chosen";
    QTest::newRow("unset, document chosen") << "default" << true << true << true << "@/notes.txt"
                                            << ""
                                            << "@/notes.txt"
                                            << "@/notes.txt";
    QTest::newRow("relative name") << "tool" << false << false << true << ""
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("missing path") << "/no/such/program" << false << false << true << ""
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("stored program") << "@/chosen" << false << false << false << ""
                                    << "@/chosen"
                                    << ""
                                    << "";
    QTest::newRow("stored document") << "@/notes.txt" << false << false << false << ""
                                     << ""
                                     << "@/notes.txt"
                                     << "";
}

void TestToolsCommands::listedApplications()
{
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    QFETCH(bool, agree);
    QFETCH(bool, picker);
    QFETCH(QString, chosen);
    QFETCH(QString, runs);
    QFETCH(QString, opens);
    QFETCH(QString, kept);
    // Replaces every "@" with the case folder; the text is taken by value, so the data value stays
    // as fetched.
    const auto here = [this](QString text) { return text.replace(QLatin1Char('@'), m_files->path()); };
    // "default" and "tool" sit in the start folder as traps, and "chosen" is the program a picker
    // may return.
    for (const char *name : {"default", "tool", "chosen"})
        QVERIFY(!recorderProgram(QString::fromLatin1(name)).isEmpty());
    QVERIFY(writeFile(m_files->filePath(QStringLiteral("notes.txt")), "notes"));
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    const QString started = QDir::currentPath();
    // The current folder becomes the case folder, so a relative name would resolve to the trap
    // programs; the earlier folder is restored right after the call.
    QDir::setCurrent(m_files->path());
    // A Yes or No is queued only in rows where the item is expected to ask.
    if (asked)
        m_prompts.queueAnswer(agree ? PromptAnswer::Yes : PromptAnswer::No);
    if (!chosen.isEmpty())
        m_dialogs.programAnswers << here(chosen);

    // The returned value says whether anything was started or opened.
    const bool ran = RunListedApplication(20607, here(stored), m_window.get());
    QDir::setCurrent(started);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // True exactly when a program ran or the desktop was asked to open a file.
    QCOMPARE(ran, !runs.isEmpty() || !opens.isEmpty());
    QCOMPARE(m_prompts.messages().size(), asked ? 1 : 0);
    if (asked) {
        // The question names Application 3, while the settings key checked below is application2.
        QCOMPARE(m_prompts.messages().constFirst().text,
                 QStringLiteral("Application 3 of the Applications list is not set yet.\n\n"
                                "Choose the program or file it opens?"));
    }
    QCOMPARE(m_dialogs.titles, picker ? QStringList{"Select an Application..."} : QStringList());
    // The filter list must contain "(*)", so any file can be picked, not only programs.
    if (picker) // every file can be chosen, not only programs
        QVERIFY(QtFileDialogFilter(m_dialogs.filters.constFirst()).contains(QLatin1String("(*)")));
    if (!runs.isEmpty())
        QTRY_VERIFY(QFile::exists(here(runs) + QStringLiteral(".args")));
    QCOMPARE(desktop.urls, opens.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(here(opens))});
    // The empty default means an unset key reads as "", matching the rows that keep nothing.
    QCOMPARE(IniReadString(IniFileName, QStringLiteral("Application"), QStringLiteral("application2"), {}), here(kept));
    // The stored description is the file name of the kept path; for example "@/chosen" gives
    // "chosen".
    if (!kept.isEmpty())
        QCOMPARE(IniReadString(IniFileName, QStringLiteral("AppDescription"), QStringLiteral("application2"), {}),
                 QFileInfo(here(kept)).fileName());
    // Nothing named like the item's value in the start folder ran.
    for (const char *name : {"default", "tool"})
        QVERIFY(!QFile::exists(m_files->filePath(QString::fromLatin1(name) + QStringLiteral(".args"))));
}

void TestToolsCommands::applicationsMenuItemsKeepTheirPath()
{
    // Key application1 shows on the second menu item; the first item has no value and reads as
    // unspecified.
    QVERIFY(IniWriteString(IniFileName, QStringLiteral("Application"), QStringLiteral("application1"),
                           QStringLiteral("/opt/tool")));
    QMenu *applications = m_window->bars().menu(QStringLiteral("miApplications"));
    QVERIFY(applications);
    // Emitting aboutToShow fills the menu from the settings.
    emit applications->aboutToShow();
    const QList<QAction *> items = applications->actions();
    // The menu holds five items.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Application 1 Unspecified"));
    // Each item's path is read back from its command description.
    QVERIFY(ListedApplicationUnset(commandDescription(items.at(0))));
    QCOMPARE(ListedApplicationFile(commandDescription(items.at(0))), QString());
    QCOMPARE(ListedApplicationFile(commandDescription(items.at(1))), QStringLiteral("/opt/tool"));
    QVERIFY(!ListedApplicationUnset(commandDescription(items.at(1))));
}

// ---- Web links and help --------------------------------------------------------------------

void TestToolsCommands::safeWebAddress_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Accepted addresses come back exactly as given, query and fragment included.
    QTest::newRow("https") << "https://example.org/help/"
                           << "https://example.org/help/";
    // The query is part of the address: these pages are named by it.
    QTest::newRow("download page") << "https://example.org/download/?011u"
                                   << "https://example.org/download/?011u";
    QTest::newRow("hosting offer") << "https://example.org/cgi-bin/t/swinlink.cgi?011"
                                   << "https://example.org/cgi-bin/t/swinlink.cgi?011";
    QTest::newRow("numbered page") << "https://example.org/track.php?id=51&x=a%20b"
                                   << "https://example.org/track.php?id=51&x=a%20b";
    QTest::newRow("fragment kept") << "https://example.org/a#b"
                                   << "https://example.org/a#b";
    // Each refused row gives an empty string: a scheme other than https, no host, a user name and
    // password, or an empty value.
    QTest::newRow("http refused") << "http://example.org/"
                                  << "";
    QTest::newRow("file refused") << "file:///etc/passwd"
                                  << "";
    QTest::newRow("javascript refused") << "javascript:alert(1)"
                                        << "";
    QTest::newRow("no host") << "https:///path"
                             << "";
    QTest::newRow("credentials refused") << "https://user:pw@example.org/"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestToolsCommands::safeWebAddress()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(WebLinks::safeAddress(value), expected);
}

void TestToolsCommands::webLinkItemsShowOnlyWithAnAddress()
{
    // An https address with a query, stored under code 20704.
    QVERIFY(IniWriteString(IniFileName, QString::fromLatin1(WebLinks::Section), QStringLiteral("20704"),
                           QStringLiteral("https://example.org/help/?ref=editor")));
    // A plain http address, which must not make its item visible.
    QVERIFY(IniWriteString(IniFileName, QString::fromLatin1(WebLinks::Section), QStringLiteral("20715"),
                           QStringLiteral("http://example.org/download/")));
    // Rereads the link section of the settings and shows or hides each link item to match.
    UpdateLinkItems(m_window->bars(), IniFileName);
    QVERIFY(item("miHelpMoreHTML")->isVisible());
    QVERIFY(!item("miUpdates")->isVisible()); // plain http is not opened
    // Nothing is stored for this item, so it stays hidden.
    QVERIFY(!item("miAffiliates")->isVisible());
    QCOMPARE(WebLinks::address(20704, IniFileName), QStringLiteral("https://example.org/help/?ref=editor"));
    // The two public references have defaults; the About and contact boxes are no links.
    QVERIFY(!WebLinks::address(20701, IniFileName).isEmpty());
    QVERIFY(!WebLinks::address(20706, IniFileName).isEmpty());
    // isWebLinkCode returns false for 20712 and 20710 and true for 20912.
    QVERIFY(!WebLinks::isWebLinkCode(20712));
    QVERIFY(!WebLinks::isWebLinkCode(20710));
    QVERIFY(WebLinks::isWebLinkCode(20912));
}

void TestToolsCommands::webLinkOpensItsWholeAddress()
{
    QVERIFY(IniWriteString(IniFileName, QString::fromLatin1(WebLinks::Section), QStringLiteral("20715"),
                           QStringLiteral("https://example.org/download/?011u")));
    UrlCatcher browser;
    // The catcher takes https addresses, so no browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // Opening this menu brings the link items up to date with the settings.
    emit m_window->bars().menu(QStringLiteral("dxBarSubItem4"))->aboutToShow();
    QVERIFY(item("miUpdates")->isVisible());
    item("miUpdates")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/download/?011u"))});
    // The query comes through whole, with nothing added or dropped.
    QCOMPARE(browser.urls.constFirst().query(), QStringLiteral("011u"));
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestToolsCommands::subMenusHideWithTheirItems_data()
{
    // Section and key are written before the menu opens; the last two columns are the expected
    // visibility of the two submenus.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // Only used for WebsiteApps rows: a real recorder, or a path to a file that does not exist.
    QTest::addColumn<bool>("program"); // the value is a program of the case
    QTest::addColumn<bool>("websiteSoftware");
    QTest::addColumn<bool>("otherSoftware");
    QTest::newRow("nothing set") << ""
                                 << "" << false << false << false;
    QTest::newRow("a companion program") << "WebsiteApps"
                                         << "20629" << true << true << false;
    QTest::newRow("a missing companion program") << "WebsiteApps"
                                                 << "20629" << false << false << false;
    QTest::newRow("the form program's page") << "WebLinks"
                                             << "20912" << false << true << false;
    QTest::newRow("a partner page") << "WebLinks"
                                    << "20697" << false << false << true;
    QTest::newRow("the software page") << "WebLinks"
                                       << "20625" << false << false << true;
}

void TestToolsCommands::subMenusHideWithTheirItems()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, program);
    QFETCH(bool, websiteSoftware);
    QFETCH(bool, otherSoftware);
    if (!section.isEmpty()) {
        // WebLinks rows get an https address; WebsiteApps rows get either the recorder or the path
        // of a missing file.
        const QString value = section == QLatin1String("WebLinks") ? QStringLiteral("https://example.org/page")
                              : program                            ? recorderProgram(QStringLiteral("sitetool"))
                                                                   : m_files->filePath(QStringLiteral("gone"));
        QVERIFY(IniWriteString(IniFileName, section, key, value));
    }
    // As the Tools menu opens.
    emit m_window->bars().menu(QStringLiteral("mnuTools"))->aboutToShow();
    QCOMPARE(item("miWebsiteSoftware")->isVisible(), websiteSoftware);
    QCOMPARE(item("miOtherSoftware")->isVisible(), otherSoftware);
    // The toolbar's drop-down is the same item.
    QToolBar *mainBar = m_window->bars().toolBar(QStringLiteral("MainToolbar"));
    // The toolbar holds the same action object as the menu, so one visibility setting covers both.
    QVERIFY(mainBar->actions().contains(item("miWebsiteSoftware")));
    // Menus that hold other items stay.
    QVERIFY(item("miFormItems")->isVisible());
    QVERIFY(m_window->bars().menu(QStringLiteral("dxBarSubItem4"))->menuAction()->isVisible());
}

void TestToolsCommands::websiteAppItemsShowOnlyWithTheirProgram()
{
    const QString program = recorderProgram(QStringLiteral("sitetool"));
    // Code 20629 names a program that exists, 20630 one that does not, and 20631 has no entry at
    // all.
    QVERIFY(IniWriteString(IniFileName, QStringLiteral("WebsiteApps"), QStringLiteral("20629"), program));
    QVERIFY(IniWriteString(IniFileName, QStringLiteral("WebsiteApps"), QStringLiteral("20630"),
                           QStringLiteral("/no/such/program")));
    emit m_window->bars().menu(QStringLiteral("miWebsiteSoftware"))->aboutToShow();
    QVERIFY(item("mi20629")->isVisible());
    // The item's caption is the program's file name.
    QCOMPARE(item("mi20629")->text(), QStringLiteral("sitetool"));
    QVERIFY(!item("mi20630")->isVisible());
    QVERIFY(!item("mi20631")->isVisible());
    item("mi20629")->trigger();
    // Triggering the item starts the program, and the case waits for its log.
    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".args")));
}

void TestToolsCommands::externalHelpView_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("allowed");
    // The help folder with a trailing slash, used to build the page paths below.
    const QString help = AppPaths::dataFolder() + QStringLiteral("/help/");
    QTest::newRow("https") << "https://example.org/" << true;
    QTest::newRow("http") << "http://example.org/page.html" << true;
    QTest::newRow("help page") << QUrl::fromLocalFile(help + QStringLiteral("guide.html")).toString() << true;
    // "../help/" leads back into the help folder, so the page counts as inside it.
    QTest::newRow("help folder by a way round")
        << QUrl::fromLocalFile(help + QStringLiteral("../help/olist.html")).toString() << true;
    QTest::newRow("file outside the help folder")
        << QUrl::fromLocalFile(QStringLiteral("/etc/hostname")).toString() << false;
    // A sibling folder whose name only begins with "help" is refused, so a plain text prefix is
    // not enough to count as inside.
    QTest::newRow("folder named like the help folder")
        << QUrl::fromLocalFile(AppPaths::dataFolder() + QStringLiteral("/help-other/x.html")).toString() << false;
    QTest::newRow("data url") << "data:text/html,<p>x</p>" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
}

void TestToolsCommands::externalHelpView()
{
    QFETCH(QString, location);
    QFETCH(bool, allowed);
    // The help folder is passed without a trailing slash.
    QCOMPARE(WebLinks::externalViewAllowed(QUrl(location), AppPaths::dataFolder() + QStringLiteral("/help")), allowed);
}

void TestToolsCommands::localHelpPagesExist()
{
    // Each of these codes must have a local page file and a handler in the window's dispatcher.
    for (int code : {20714, 20716, 20720}) {
        const QString page = LocalHelpPage(code);
        QVERIFY2(QFileInfo(page).isFile(), qPrintable(page));
        QVERIFY(m_window->dispatcher().hasHandler(code));
    }
    const QByteArray index = readFile(AppPaths::dataFolder() + QStringLiteral("/help/index.html"));
    // The index must link each page with an exact href="name".
    for (const char *page : {"alist.html", "olist.html", "html_faq.html", "guide.html"})
        QVERIFY2(index.contains(QByteArray("href=\"") + page + '"'), page);
}

// ---- Bar layouts ---------------------------------------------------------------------------

void TestToolsCommands::layoutsCustomiseSaveResetLoad()
{
    QToolBar *mainBar = m_window->bars().toolBar(QStringLiteral("MainToolbar"));
    QToolBar *htmlBar = m_window->bars().toolBar(QStringLiteral("HTML"));
    QVERIFY(mainBar && htmlBar);
    // The design layout of the main bar, compared with after customising and after each reset.
    const QStringList designItems = BarManager::barItems(mainBar);

    // Customise: a separator and "Close All" at the front of the main bar, the HTML bar off.
    whenModalShown<TfrmBarCustomize>([](TfrmBarCustomize *dialog) {
        // With bar 0 selected and no item row current, a separator and then Close All are added;
        // the test then expects Close All as the last entry.
        dialog->selectBar(0);
        dialog->lstItems->setCurrentRow(-1);
        dialog->addSeparator();
        dialog->addCommand(QStringLiteral("miCloseAll"));
        // Row 2 of the bar list is unchecked, and the test then expects the HTML bar to be hidden.
        dialog->lstBars->item(2)->setCheckState(Qt::Unchecked);
        dialog->btnOk->click();
    });
    QVERIFY(CustomizeBars(*m_window));
    const QStringList custom = BarManager::barItems(mainBar);
    // Exactly two entries more than the design: the separator and the command.
    QCOMPARE(custom.size(), designItems.size() + 2);
    QCOMPARE(custom.last(), QStringLiteral("miCloseAll"));
    QVERIFY(htmlBar->isHidden());

    // Save as "mine".
    whenModalShown<TfrmToolbarCustomize>([](TfrmToolbarCustomize *dialog) {
        dialog->txtName->setText(QStringLiteral("mine"));
        dialog->btnOk->click();
    });
    QVERIFY(SaveBarLayout(*m_window));
    // A saved layout is a ".tb" file in the program folder.
    QVERIFY(QFile::exists(ProgramFolder + QStringLiteral("mine.tb")));

    // Reset gives the design back; loading "mine" from its menu item brings the custom bars.
    ResetBars(*m_window);
    QCOMPARE(BarManager::barItems(mainBar), designItems);
    QVERIFY(!htmlBar->isHidden());
    QMenu *toolbars = m_window->bars().menu(QStringLiteral("miToolbars"));
    emit toolbars->aboutToShow();
    // Refreshing the menu can leave deleted actions waiting for deletion; flushing them first
    // makes the action count stable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This count of the window's actions is the baseline after a reset.
    const int designCount = m_window->findChildren<QAction *>().size();
    QAction *mine = nullptr;
    for (QAction *action : toolbars->actions())
        if (action->text() == QLatin1String("mine"))
            mine = action;
    QVERIFY(mine);
    // Triggering the menu entry for "mine" brings back both the custom items and the hidden HTML
    // bar.
    mine->trigger();
    QCOMPARE(BarManager::barItems(mainBar), custom);
    QVERIFY(htmlBar->isHidden());
    QVERIFY(m_prompts.messages().isEmpty());
    // Separators made and dropped on the way leave no actions behind.
    ResetBars(*m_window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After a load and a second reset, and once deleted actions are flushed, the window holds as
    // many actions as before.
    QCOMPARE(m_window->findChildren<QAction *>().size(), designCount);
}

void TestToolsCommands::brokenLayoutFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("reported");
    // Unknown item names are dropped while known items and separators stay, leaving "miSave" and
    // "-"; this file is not reported.
    QTest::newRow("unknown items") << QByteArray("[Layout]\nBars=MainToolbar\n[Bar MainToolbar]\nItems=miNope,miSave,"
                                                 "-,miGone\n")
                                   << false;
    // A state value that is not valid base64, stray bytes and an empty file are each reported when
    // loaded from the menu.
    QTest::newRow("garbage state") << QByteArray("[Layout]\nState=@@@notbase64\n") << true;
    QTest::newRow("random bytes") << QByteArray("\x01\x02\x03 not a layout at all") << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void TestToolsCommands::brokenLayoutFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, reported);
    QVERIFY(writeFile(ProgramFolder + QStringLiteral("broken.tb"), content));
    QToolBar *mainBar = m_window->bars().toolBar(QStringLiteral("MainToolbar"));

    // Quietly, as at start: nothing is said.
    LoadBarLayout(*m_window, QStringLiteral("broken.tb"), true);
    QVERIFY(m_prompts.messages().isEmpty());
    // From the menu: a file that is no layout is reported; the bars stay usable.
    LoadBarLayout(*m_window, QStringLiteral("broken.tb"), false);
    QCOMPARE(m_prompts.messages().size(), reported ? 1 : 0);
    QVERIFY(!mainBar->actions().isEmpty());
    // Every action left on the bar is a separator or has an object name.
    for (const QAction *action : mainBar->actions())
        QVERIFY(action->isSeparator() || !action->objectName().isEmpty());
    if (!reported)
        QCOMPARE(BarManager::barItems(mainBar), (QStringList{"miSave", "-"}));

    // A missing layout chosen from the menu is reported; at start it is not.
    m_prompts.clear();
    LoadBarLayout(*m_window, QStringLiteral("missing.tb"), true);
    QVERIFY(m_prompts.messages().isEmpty());
    LoadBarLayout(*m_window, QStringLiteral("missing.tb"), false);
    QCOMPARE(m_prompts.messages().size(), 1);
    QVERIFY(m_prompts.messages().constFirst().text.startsWith(QStringLiteral("The toolbar file could not be found:")));
}

void TestToolsCommands::layoutFilesLoadFromTheMenu_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("item");
    // The menu lists a layout by its name without the extension, whatever the extension's case; a
    // leading dot stays part of the name.
    QTest::newRow("extension in capitals") << "X.TB"
                                           << "X";
    QTest::newRow("name starting with a dot") << ".dotted.tb"
                                              << ".dotted";
}

void TestToolsCommands::layoutFilesLoadFromTheMenu()
{
    QFETCH(QString, file);
    QFETCH(QString, item);
    BarLayoutFile layout;
    // A layout with the main bar holding only "miSave" is written in the layout file format.
    layout.bars.append({QStringLiteral("MainToolbar"), {QStringLiteral("miSave")}, true});
    QVERIFY(writeFile(ProgramFolder + file, BarLayoutText(layout)));
    QMenu *toolbars = m_window->bars().menu(QStringLiteral("miToolbars"));
    emit toolbars->aboutToShow();
    QAction *listed = nullptr;
    for (QAction *action : toolbars->actions())
        if (action->text() == item)
            listed = action;
    QVERIFY(listed);
    listed->trigger();
    // Loading it says nothing, and the main bar ends up holding just "miSave".
    QVERIFY(m_prompts.messages().isEmpty());
    QCOMPARE(BarManager::barItems(m_window->bars().toolBar(QStringLiteral("MainToolbar"))),
             QStringList{QStringLiteral("miSave")});
    ResetBars(*m_window);
}

void TestToolsCommands::layoutNameRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("leading dot") << ".hidden";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("blank") << "   ";
}

void TestToolsCommands::layoutNameRefused()
{
    QFETCH(QString, name);
    // Each row's name is refused, "a/b" is refused too, and "my layout" is accepted.
    QVERIFY(!BarLayoutNameProblem(name).isEmpty());
    QVERIFY(!BarLayoutNameProblem(QStringLiteral("a/b")).isEmpty());
    QVERIFY(BarLayoutNameProblem(QStringLiteral("my layout")).isEmpty());
    // Hidden entries are listed as well, so that a hidden file written by the save would show up.
    const QStringList before = QDir(ProgramFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    whenModalShown<TfrmToolbarCustomize>([name](TfrmToolbarCustomize *dialog) {
        dialog->txtName->setText(name);
        dialog->btnOk->click();
    });
    // The save fails with one message, and the program folder is unchanged afterwards.
    QVERIFY(!SaveBarLayout(*m_window));
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(QDir(ProgramFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// ---- Thesaurus -----------------------------------------------------------------------------

void TestToolsCommands::thesaurusLooksUpHappy()
{
    const Thesaurus &thesaurus = Thesaurus::shared();
    // Needs the installed English thesaurus data; the message says so when the check fails.
    QVERIFY2(thesaurus.isValid(), "mythes-en-us is not installed");
    QVERIFY(item("miThesaurus")->isVisible());
    const QList<ThesaurusMeaning> meanings = thesaurus.lookUp(QStringLiteral("happy"));
    // "happy" has four meanings in that data, and meaning 2 lists "glad".
    QCOMPARE(meanings.size(), 4);
    QVERIFY(meanings.at(0).definition.startsWith(QStringLiteral("(adj)")));
    QVERIFY(meanings.at(2).synonyms.contains(QStringLiteral("glad")));
    // Capitals are looked up in lower case when the word as written is unknown.
    QCOMPARE(thesaurus.lookUp(QStringLiteral("HAPPY")).size(), 4);
    QVERIFY(thesaurus.lookUp(QStringLiteral("qzxqzxnotaword")).isEmpty());
    // Without data there is no thesaurus, and its item is hidden.
    const Thesaurus missing(m_files->filePath(QStringLiteral("none.idx")),
                            m_files->filePath(QStringLiteral("none.dat")));
    QVERIFY(!missing.isValid());
    QVERIFY(missing.lookUp(QStringLiteral("happy")).isEmpty());
}

void TestToolsCommands::thesaurusReplacementKeepsCapitals_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QString>("expected");
    // The replacement follows the original's capitals: lower case, a first capital, or all
    // capitals. A note in parentheses after the synonym is dropped.
    QTest::newRow("lower") << "happy"
                           << "glad"
                           << "glad";
    QTest::newRow("capital") << "Happy"
                             << "glad"
                             << "Glad";
    QTest::newRow("all capitals") << "HAPPY"
                                  << "glad"
                                  << "GLAD";
    QTest::newRow("notes dropped") << "happy"
                                   << "willing (similar term)"
                                   << "willing";
    QTest::newRow("capital with notes") << "Happy"
                                        << "felicitous (related term)"
                                        << "Felicitous";
    // A one-letter capital counts as a first capital, so "I" gives "Myself" rather than "MYSELF".
    QTest::newRow("one capital letter") << "I"
                                        << "myself"
                                        << "Myself";
}

void TestToolsCommands::thesaurusReplacementKeepsCapitals()
{
    QFETCH(QString, original);
    QFETCH(QString, synonym);
    QFETCH(QString, expected);
    QCOMPARE(ThesaurusReplacement(original, synonym), expected);
}

void TestToolsCommands::thesaurusReplaceIsOneUndoStep()
{
    QVERIFY(Thesaurus::shared().isValid());
    newBlank(m_window.get());
    TSynMemo *editor = m_window->SynEditor;
    editor->setText(QStringLiteral("<p>Happy days</p>"));
    // Emptying the undo buffer makes the text set above impossible to undo, so the single undo
    // later can only reverse the replacement.
    editor->Editor()->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    // In "<p>Happy" the "H" sits at offset 3, so offset 6 falls between the two p's of "Happy".
    editor->setSelStart(6); // the caret inside "Happy"
    whenModalShown<TfrmThesaurus>([](TfrmThesaurus *dialog) {
        // The dialog opens already filled with the word at the caret.
        QCOMPARE(dialog->txtWord->text(), QStringLiteral("Happy"));
        QVERIFY(dialog->lstMeanings->count() >= 3);
        // Meaning 2 and its first synonym "glad" are picked; because "Happy" begins with a
        // capital, the replacement becomes "Glad".
        dialog->lstMeanings->setCurrentRow(2); // "(adj) glad"
        QVERIFY(dialog->lstSynonyms->count() > 0);
        dialog->lstSynonyms->setCurrentRow(0);
        dialog->btnReplace->click();
    });
    m_window->UpdateCommandStates();
    item("miThesaurus")->trigger();
    QCOMPARE(editor->Text(), QStringLiteral("<p>Glad days</p>"));
    // One undo gives the original text back, so the replacement was a single undo step.
    editor->Editor()->undo();
    QCOMPARE(editor->Text(), QStringLiteral("<p>Happy days</p>"));
}

TESSALINE_TEST_MAIN(TestToolsCommands, QApplication)
#include "tst_toolscommands.moc"
