// Projects: the manager over a real folder tree (tree nodes, the selected folder,
// removing folders, exact names, the file kept where it is), the registry list (odd
// names, stale entries, a failed write), a save on a read-only file system, the Create
// New Project dialog, and the Projects page of an offscreen main window end to end.

#include "FileSystemLimits.h"
#include "LayoutProbes.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "TreeProbes.h"

#include "app/SidePanelLists.h"
#include "app/tsEditorForm.h"
#include "core/GeneralHelpers.h"
#include "platform/RegistryStore.h"
#include "shell/NewProjectForm.h"
#include "shell/PreferencesModel.h"
#include "shell/ProjectMan.h"
#include "shell/ProjectsPage.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>

#include <sys/mount.h>

namespace
{

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// the same; callers check contents with contains, endsWith or a whole compare.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first and writes a single byte. The result is true only when the open
// succeeded and exactly one byte was written. The mkpath result is not checked, because a missing
// folder already makes the open fail.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

using TreeProbes::childTexts;

using TreeProbes::childNamed;

// The names the list shows in its folder once the file model has read it.
QStringList listed(QTreeView *list)
{
    // The rows are sorted case-sensitively, so upper-case names come before lower-case ones. For
    // example, "Index.HTML" and "Notes.TXT" come before "about.htm" and "index.html", which is the
    // order the expected lists use.
    QStringList names = TreeProbes::shownRows(list);
    names.sort();
    return names;
}

} // namespace

// QObject is needed for the private slots QtTest runs. MainWindowFixture supplies makeWindow,
// whenModalShown, the m_files folder and the m_prompts record the cases check.
class TestProjects : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    // Runs once before every case. init and cleanup wrap each test function and each data row in
    // startCase and endCase.
    void initTestCase() { findProgramFolder(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void treeShowsMemberFoldersInsideTheRoot();
    void removingAFolderTakesWhatIsBelowItOnly();
    void namesCompareExactlyAndTheFileStaysWhereItIs();
    void openingRefusesMissingAndShortFiles();
    void registryKeepsOddNamesApart_data();
    void registryKeepsOddNamesApart();
    void registryDropsStaleEntries();
    void failedRegistryWriteIsReported();
    void failedSaveIsReportedAndKeepsTheOldFile();
    void newProjectDialogRules();
    void projectsPageEndToEnd();
    void typedLocationBecomesAbsoluteRoot_data();
    void typedLocationBecomesAbsoluteRoot();
    void relativeRootStillRemovesFiles();
    void sameNameKeepsBothProjects();
    void removedProjectIsClosed();
    void failedOpenClosesTheShownProject_data();
    void failedOpenClosesTheShownProject();
    void projectListReadOnEveryVisit();
    void workingFolderChangedMeanwhileStays_data();
    void workingFolderChangedMeanwhileStays();

private:
    // Each case's project lives in a "site" folder below the case's folder, which is a different
    // folder for each case.
    QString site() const { return m_files->filePath(QStringLiteral("site")); }
    // Writes a project file named name inside site(), with root site() and the given members.
    // Returns its path, or an empty string when the write failed.
    QString writeProject(const QString &name, const QStringList &members);
    // A window on its Projects page with the project of that file open.
    std::unique_ptr<TfrmTSEditor> windowWithProject(const QString &file);
};

// Returns null if the window, the registration or the activation fails, so callers need only
// QVERIFY the result. LoadProjects runs after the activation so that the combo box can select the
// entry of the project just opened.
std::unique_ptr<TfrmTSEditor> TestProjects::windowWithProject(const QString &file)
{
    auto window = makeWindow();
    if (!window)
        return nullptr;
    window->ShowSidePanelTab(5);
    ProjectsPage *page = window->sidePanelLists()->projects();
    if (!ProjectRegistry::RegisterProject(file, nullptr) || !page->ActivateProject(file))
        return nullptr;
    page->LoadProjects();
    return window;
}

QString TestProjects::writeProject(const QString &name, const QStringList &members)
{
    const QString file = site() + QLatin1Char('/') + name;
    // Fields are the project name, version, root line and member paths. The root is written
    // without a trailing "/", and the manager adds one when it reads the root back.
    const ProjectFileData data{QStringLiteral("Site"), QStringLiteral("1"), site(), members};
    QDir().mkpath(site());
    return StringToFile(ProjectFileText(data), file) ? file : QString();
}

// The members mix cases: a file in the root, a nested file, a folder ("Img/"), a folder missing on
// disk ("gone/"), and a file and a folder outside the root. The last member contains the root's
// text but does not start with it, so a plain substring test would wrongly place it inside the
// root.
void TestProjects::treeShowsMemberFoldersInsideTheRoot()
{
    const QString s = site();
    for (const QString &file : {s + "/Index.HTML", s + "/img/icons/b.gif", s + "/Img/c.gif"})
        QVERIFY(touch(file));
    QVERIFY(touch(m_files->filePath(QStringLiteral("site2/a.html"))));
    const QString project =
        writeProject(QStringLiteral("site.tpf"),
                     {s + "/Index.HTML", s + "/img/icons/b.gif", s + "/Img/", s + "/gone/",
                      m_files->filePath(QStringLiteral("site2/a.html")), m_files->filePath(QStringLiteral("site2/")),
                      QStringLiteral("/x") + s + QStringLiteral("/deep/a.html")});
    QTreeWidget tree;
    TProjectMan manager;
    manager.setTree(&tree);
    QString error;
    QVERIFY2(manager.OpenProject(project, &error), qPrintable(error));
    QCOMPARE(manager.ProjectFile, project);
    // The root line in the file has no trailing "/", but RootFolder always ends with one.
    QCOMPARE(manager.RootFolder, s + QLatin1Char('/'));
    // The single top item carries the project's name; its first child is the root folder, shown by
    // its last name part.
    QCOMPARE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree.topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("Site"));
    QTreeWidgetItem *root = top->child(0);
    QCOMPARE(root->text(0), QStringLiteral("site"));
    // The file in the root adds nothing; outside members add nothing; letter case counts.
    QCOMPARE(childTexts(root), (QStringList{"img", "Img", "gone"}));
    QCOMPARE(childTexts(childNamed(root, QStringLiteral("img"))), QStringList{"icons"});
    // Opening the project selects the root node, so SelectedFolder has a value right away.
    QCOMPARE(tree.currentItem(), root);

    QCOMPARE(manager.SelectedFolder(), s + QLatin1Char('/'));
    tree.setCurrentItem(top);
    // The project's own node is not a folder, so with it selected no folder is reported.
    QVERIFY(manager.SelectedFolder().isEmpty());
    tree.setCurrentItem(childNamed(childNamed(root, QStringLiteral("img")), QStringLiteral("icons")));
    QCOMPARE(manager.SelectedFolder(), s + QStringLiteral("/img/icons/"));
    // "Img/c.gif" is not a member itself, but it lies under the member folder "Img/", so it is
    // shown. The site2 file is a member, but outside the root, so it is not.
    QVERIFY(manager.ShowsPath(s + QStringLiteral("/Img/c.gif")));
    QVERIFY(!manager.ShowsPath(m_files->filePath(QStringLiteral("site2/a.html"))));

    // A root written with its trailing "/" is the node's whole text.
    TProjectMan slash;
    QTreeWidget slashTree;
    slash.setTree(&slashTree);
    const ProjectFileData data{QStringLiteral("Root"), QStringLiteral("1"), QStringLiteral("/"), {}};
    QVERIFY(StringToFile(ProjectFileText(data), m_files->filePath(QStringLiteral("root.tpf"))));
    QVERIFY(slash.OpenProject(m_files->filePath(QStringLiteral("root.tpf")), &error));
    QCOMPARE(slashTree.topLevelItem(0)->child(0)->text(0), QStringLiteral("/"));
    QCOMPARE(slash.SelectedFolder(), QStringLiteral("/"));
}

// "img/" and "images/" share the prefix "img". Removing "img/" must remove only paths under "img/"
// including its slash, which leaves "images/c.gif".
void TestProjects::removingAFolderTakesWhatIsBelowItOnly()
{
    const QString s = site();
    for (const QString &file : {s + "/img/a.gif", s + "/img/icons/b.gif", s + "/images/c.gif"})
        QVERIFY(touch(file));
    const QString project = writeProject(QStringLiteral("site.tpf"),
                                         {s + "/img/", s + "/img/a.gif", s + "/img/icons/b.gif", s + "/images/c.gif"});
    TProjectMan manager;
    QString error;
    QVERIFY(manager.OpenProject(project, &error));
    QVERIFY(manager.RemoveProjectPath(s + QStringLiteral("/img/"), &error));
    QCOMPARE(manager.Paths, QStringList{s + "/images/c.gif"});
    ProjectFileData saved;
    // RemoveProjectPath saves the file at once; reading it back shows the saved list is the same
    // as the one in memory.
    QVERIFY(ParseProjectFile(QString::fromUtf8(readAll(project)), &saved, nullptr));
    QCOMPARE(saved.paths, manager.Paths);
}

// Two files whose names differ only in letter case both exist, so every comparison here must be
// exact.
void TestProjects::namesCompareExactlyAndTheFileStaysWhereItIs()
{
    const QString s = site();
    QVERIFY(touch(s + "/Index.HTML"));
    QVERIFY(touch(s + "/index.html"));
    const QString project = writeProject(QStringLiteral("My.tpf"), {s + "/Index.HTML"});
    TProjectMan manager;
    QString error;
    QVERIFY(manager.OpenProject(project, &error));
    QVERIFY(manager.ContainsPath(s + "/Index.HTML"));
    QVERIFY(!manager.ContainsPath(s + "/index.html"));
    // Adding an exact duplicate succeeds but adds no second entry.
    QVERIFY(manager.AddProjectPath(s + "/Index.HTML", &error));
    QCOMPARE(manager.Paths.size(), 1);
    QVERIFY(manager.AddProjectPath(s + "/index.html", &error));
    // "img" is stored with a trailing "/" even though the test creates no such folder.
    QVERIFY(manager.AddProjectPath(s + "/img", &error));
    QCOMPARE(manager.Paths, (QStringList{s + "/Index.HTML", s + "/index.html", s + "/img/"}));
    // The call reports success, yet nothing is removed, because no member matches "INDEX.HTML"
    // exactly.
    QVERIFY(manager.RemoveProjectPath(s + "/INDEX.HTML", &error));
    QCOMPARE(manager.Paths.size(), 3);
    // Every edit reached the file as named, and no lower-cased twin appeared.
    QVERIFY(readAll(project).endsWith((s + "/index.html\r\n" + s + "/img/\r\n").toUtf8()));
    QVERIFY(!QFile::exists(s + QStringLiteral("/my.tpf")));
    QVERIFY(manager.CloseProject(&error));
    QVERIFY(!manager.IsProjectOpen());
    // Once the project is closed, editing fails with a fixed message instead of writing anywhere.
    QVERIFY(!manager.AddProjectPath(s + "/x", &error));
    QCOMPARE(error, QStringLiteral("No Project is Currently Open."));
}

void TestProjects::openingRefusesMissingAndShortFiles()
{
    TProjectMan manager;
    QString error;
    const QString good = writeProject(QStringLiteral("good.tpf"), {});
    QVERIFY(manager.OpenProject(good, &error));
    const QString missing = m_files->filePath(QStringLiteral("none.tpf"));
    // A missing file leaves the project that was already open, as the ProjectFile check below
    // shows.
    QVERIFY(!manager.OpenProject(missing, &error));
    QCOMPARE(error, QStringLiteral("Project File Not Found:\n\n") + missing);
    QCOMPARE(manager.ProjectFile, good);
    // Three lines: one fewer than the header of name, version, root and "Reserved" that
    // ProjectFileText writes. A file that exists but is too short closes the open project, unlike
    // a missing one.
    const QString shortFile = writeTestFile(QStringLiteral("short.tpf"), "Site\r\nVersion=1\r\n/w\r\n");
    QVERIFY(!manager.OpenProject(shortFile, &error));
    QCOMPARE(error, QStringLiteral("Invalid Project File Format, too few lines!"));
    QVERIFY(!manager.IsProjectOpen());
}

void TestProjects::registryKeepsOddNamesApart_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a project name holding a character that could act as a separator or escape in a
    // registry key or value. It must stay apart from "Other".
    QTest::newRow("backslash") << R"(a\b)";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("bracket") << "a]b";
    QTest::newRow("equals") << "a=b";
    QTest::newRow("percent") << "100%25";
    QTest::newRow("parent's name") << R"(..\..\Other)";
}

void TestProjects::registryKeepsOddNamesApart()
{
    QFETCH(QString, name);
    QDir().mkpath(site());
    const QString other = site() + QStringLiteral("/other.tpf");
    // A second project, registered first, proves the odd name does not overwrite or merge with
    // another entry.
    QVERIFY(StringToFile(QStringLiteral("Other\r\nVersion=1\r\n/w\r\nReserved\r\n"), other));
    QVERIFY(ProjectRegistry::RegisterProject(other, nullptr));
    const QString file = site() + QStringLiteral("/odd.tpf");
    QVERIFY(StringToFile(name + QStringLiteral("\r\nVersion=1\r\n/w\r\nReserved\r\n"), file));
    QVERIFY(ProjectRegistry::RegisterProject(file, nullptr));
    // Both names come back unchanged and each maps to its own file. Deleting the odd one leaves
    // "Other" in place.
    QCOMPARE(ProjectRegistry::LoadProjects(), (QStringList{name, QStringLiteral("Other")}));
    QCOMPARE(ProjectRegistry::ProjectFileOf(name), file);
    QCOMPARE(ProjectRegistry::ProjectFileOf(QStringLiteral("Other")), other);
    QVERIFY(ProjectRegistry::DeleteProject(name));
    QCOMPARE(ProjectRegistry::LoadProjects(), QStringList{QStringLiteral("Other")});
    // None of these names may cause a message box.
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestProjects::registryDropsStaleEntries()
{
    const QString file = writeProject(QStringLiteral("site.tpf"), {});
    QVERIFY(ProjectRegistry::RegisterProject(file, nullptr));
    // The registered name is line one of the file, "Site" from writeProject, not the file's name.
    QCOMPARE(ProjectRegistry::LoadProjects(), QStringList{QStringLiteral("Site")});
    QVERIFY(QFile::remove(file));
    // When an entry's file is gone, loading drops the entry from the registry itself, not only
    // from the returned list; the subKeyNames check confirms this.
    QVERIFY(ProjectRegistry::LoadProjects().isEmpty());
    const RegistryStore registry(RegistryStore::LocalMachine);
    QVERIFY(registry.subKeyNames(ProjectRegistry::projectsKey()).isEmpty());
    // A missing file and an empty one are refused with their messages.
    QVERIFY(!ProjectRegistry::RegisterProject(file, nullptr));
    QCOMPARE(m_prompts.messages().last().caption, QStringLiteral("File Not Found"));
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("The following file could not be found:\n\n") + file);
    // An empty file exists, so it gets the format message rather than the not-found one.
    QVERIFY(StringToFile(QString(), file));
    QVERIFY(!ProjectRegistry::RegisterProject(file, nullptr));
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("Invalid Project file format."));
}

void TestProjects::failedRegistryWriteIsReported()
{
    const QString file = writeProject(QStringLiteral("site.tpf"), {});
    // A folder where the hive's file belongs: no write can succeed, as root neither.
    const QString hive = RegistryStore::hiveFileName(RegistryStore::LocalMachine);
    // Not checked, because the hive file may not exist yet.
    QFile::remove(hive);
    QVERIFY(QDir().mkpath(hive));
    QVERIFY(!ProjectRegistry::RegisterProject(file, nullptr));
    // Exactly one message: the failed write is reported once, as a warning.
    QCOMPARE(m_prompts.messages().size(), 1);
    QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Error"));
    QCOMPARE(m_prompts.messages().first().text, QStringLiteral("Could not write Project Filename to Registry."));
    QCOMPARE(m_prompts.messages().first().icon, PromptIcon::Warning);
    // Removes the folder so that it does not block later registry writes.
    QVERIFY(QDir(hive).removeRecursively());
}

void TestProjects::failedSaveIsReportedAndKeepsTheOldFile()
{
    // The mount can fail where the needed privileges or tools are missing; the case is then
    // skipped with the reason the helper gives.
    FullFileSystem fs;
    if (!fs.mount())
        QSKIP(qPrintable(fs.reason()));
    const QString file = fs.path(QStringLiteral("site.tpf"));
    // The file is written with QFile directly, so its bytes do not depend on the code under test;
    // the root line is the mounted folder.
    const QByteArray original = "Site\r\nVersion=1\r\n" + QFile::encodeName(fs.folder()) + "\r\nReserved\r\n";
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(original), original.size());
    }
    TProjectMan manager;
    QString error;
    QVERIFY(manager.OpenProject(file, &error));
    // Remounts the file system read-only after the project is open, so that only the save during
    // AddProjectPath meets the failure.
    QCOMPARE(::mount(nullptr, QFile::encodeName(fs.folder()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // The results are stored and the file read before unmount, and checked only afterwards,
    // because a failing QVERIFY returns at once and would leave the file system mounted.
    const bool added = manager.AddProjectPath(fs.path(QStringLiteral("a.html")), &error);
    const QByteArray after = readAll(file);
    fs.unmount();
    QVERIFY(!added);
    QVERIFY(error.startsWith(QStringLiteral("The project file could not be saved:")));
    // The failed save must not truncate or partly overwrite the file: its bytes are unchanged.
    QCOMPARE(after, original);
}

void TestProjects::newProjectDialogRules()
{
    QVERIFY(touch(site() + QStringLiteral("/a.html")));
    TfrmNewProject form;
    // OK starts disabled while the name is empty.
    QVERIFY(!form.btnOk->isEnabled());
    form.show();
    // The clip check needs the real layout sizes, which exist only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Create New Project"));
    const QStringList clipped = LayoutProbes::clippedControls(&form);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    // A name of blanks alone counts as empty. A name with "/" and ":" is accepted; the project
    // file later is named "a b c.tpf".
    form.txtProjectName->setText(QStringLiteral("   "));
    form.txtProjectLocation->setText(site());
    QVERIFY(!form.btnOk->isEnabled());
    form.txtProjectName->setText(QStringLiteral("a/b:c"));
    QVERIFY(form.btnOk->isEnabled());
    QCOMPARE(form.cboFileTypes->count(), 3);
    QCOMPARE(form.cboFileTypes->currentIndex(), 0);
    QVERIFY(form.chkSubDirs->isChecked());

    // A missing folder: not created unless the user says Yes.
    const QString fresh = m_files->filePath(QStringLiteral("new/deeper"));
    form.txtProjectLocation->setText(fresh);
    // The answer to the "create this directory?" question is queued before the click, because the
    // question is asked inside the click.
    m_prompts.queueAnswer(PromptAnswer::Cancel);
    form.btnOk->click();
    QCOMPARE(m_prompts.messages().last().caption, QStringLiteral("Directory Not Found"));
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("The following directory does not exist:\r\n\r\n") +
                                                   fresh +
                                                   QStringLiteral("\r\n\r\nWould you like to create this directory?"));
    QVERIFY(!QFileInfo::exists(fresh));
    // Refusing to create the folder starts no scan.
    QVERIFY(!form.scanning());

    // Cancel during the scan writes nothing and leaves the dialog for another try. (The
    // scan's end is reported through the event loop, so it is still running here.)
    form.txtProjectLocation->setText(site());
    // The spy exists before the click, so a finish signalled at any later point is caught.
    QSignalSpy finished(&form, &TfrmNewProject::scanFinished);
    form.btnOk->click();
    QVERIFY(form.scanning());
    QVERIFY(!form.btnOk->isEnabled());
    form.btnCancel->click();
    QVERIFY(finished.wait());
    // The first argument of scanFinished is false for a scan that was cancelled.
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    QVERIFY(!QFileInfo::exists(site() + QStringLiteral("/a b c.tpf")));
    QVERIFY(form.btnOk->isEnabled());
    QVERIFY(form.ProjectFile.isEmpty());
}

void TestProjects::projectsPageEndToEnd()
{
    const QString s = site();
    // The set mixes letter cases, a type the filter excludes (psd) and files in subfolders the
    // no-subfolders option skips.
    for (const char *name : {"Index.HTML", "index.html", "about.htm", "Notes.TXT", "skip.psd", "img/Logo.gif",
                             "img/icons/a.png", "docs/guide.html"})
        QVERIFY(touch(s + QLatin1Char('/') + QLatin1String(name)));
    QVERIFY(touch(m_files->filePath(QStringLiteral("site2/x.html"))));
    // An existing "a b c.tpf" makes the dialog ask before replacing it.
    QVERIFY(StringToFile(QStringLiteral("old"), s + QStringLiteral("/a b c.tpf")));
    // The working folder before the project opens, to check that closing restores it.
    const QString working = WorkingFolder;

    auto window = makeWindow();
    QVERIFY(window);
    window->ShowSidePanelTab(5);
    ProjectsPage *page = window->sidePanelLists()->projects();
    QVERIFY(page);
    QCOMPARE(window->cboProjects->count(), 0);

    // New Project: a refused replace, then a confirmed one; only web files, no subfolders.
    int tries = 0;
    whenModalShown<TfrmNewProject>([&](TfrmNewProject *form) {
        form->txtProjectName->setText(QStringLiteral("a/b:c"));
        form->txtProjectLocation->setText(s);
        form->chkSubDirs->setChecked(false);
        form->cboFileTypes->setCurrentText(QStringLiteral("*.html;*.htm;*.txt"));
        // The first click is answered No to Confirm Replace: the dialog stays open and no scan
        // starts. The second is answered Yes and waits for a successful scan.
        m_prompts.queueAnswer(PromptAnswer::No);
        form->btnOk->click();
        ++tries;
        QVERIFY(form->isVisible());
        QVERIFY(!form->scanning());
        m_prompts.queueAnswer(PromptAnswer::Yes);
        QSignalSpy finished(form, &TfrmNewProject::scanFinished);
        form->btnOk->click();
        ++tries;
        QVERIFY(finished.wait());
        QVERIFY(finished.constFirst().constFirst().toBool());
    });
    window->findChild<QPushButton *>(QStringLiteral("btnNewProject"))->click();
    QCOMPARE(tries, 2);
    const QString file = s + QStringLiteral("/a b c.tpf");
    // Index 0 is the first message of the case: no other prompt came before Confirm Replace.
    QCOMPARE(m_prompts.messages().at(0).caption, QStringLiteral("Confirm Replace"));
    // Members appear in case-sensitive order: upper-case names first, then "about.htm" and
    // "index.html". The psd file and the files under img and docs are left out.
    QCOMPARE(QString::fromUtf8(readAll(file)),
             QStringLiteral("a b c\r\nVersion=1\r\n%1\r\nReserved\r\n%1/Index.HTML\r\n%1/Notes.TXT\r\n%1/about.htm\r\n"
                            "%1/index.html\r\n")
                 .arg(s));
    QCOMPARE(window->cboProjects->currentText(), QStringLiteral("a b c"));
    QVERIFY(window->ProjectOpen);
    // While a project is open, the working folder is the project root with a "/", and the previous
    // value is kept in SavedWorkingFolder.
    QCOMPARE(WorkingFolder, s + QLatin1Char('/'));
    QCOMPARE(window->SavedWorkingFolder, working);

    // Only members are listed.
    QTreeView *list = window->lvProjects;
    // QTRY_COMPARE keeps polling, because the file model fills the list through the event loop.
    QTRY_COMPARE(listed(list), (QStringList{"Index.HTML", "Notes.TXT", "about.htm", "index.html"}));

    // Add files: one from outside refuses the lot; inside ones are added.
    page->chooseFiles = [&](const QString &) {
        return QStringList{s + "/img/Logo.gif", m_files->filePath(QStringLiteral("site2/x.html"))};
    };
    page->AddFilesToProject();
    QCOMPARE(m_prompts.messages().last().caption, QStringLiteral("Cannot Add File"));
    QVERIFY(!readAll(file).contains("Logo.gif"));
    page->chooseFiles = [&](const QString &) { return QStringList{s + "/img/Logo.gif", s + "/img/icons/a.png"}; };
    page->AddFilesToProject();
    QVERIFY(readAll(file).contains((s + "/img/Logo.gif\r\n" + s + "/img/icons/a.png\r\n").toUtf8()));
    QTreeWidgetItem *root = window->tvProject->topLevelItem(0)->child(0);
    // Both new files lie under img, so the root gains only the one child "img".
    QCOMPARE(childTexts(root), QStringList{"img"});

    // Add folder: the sibling "site2" is refused, the root ignored, a subfolder taken.
    const int before = int(m_prompts.messages().size());
    page->chooseFolder = [&](const QString &) { return m_files->filePath(QStringLiteral("site2")); };
    page->AddFolderToProject();
    QCOMPARE(m_prompts.messages().size(), before + 1);
    QCOMPARE(m_prompts.messages().last().text,
             QStringLiteral("Folders added to a Project must be a sub-folder of the Project."));
    page->chooseFolder = [&](const QString &) { return s; };
    page->AddFolderToProject();
    QCOMPARE(m_prompts.messages().size(), before + 1);
    page->chooseFolder = [&](const QString &) { return s + QStringLiteral("/docs"); };
    page->AddFolderToProject();
    QVERIFY(readAll(file).contains((s + "/docs/\r\n").toUtf8()));
    QCOMPARE(childTexts(window->tvProject->topLevelItem(0)->child(0)), (QStringList{"img", "docs"}));

    // Remove files: the two index pages go, after the question.
    window->tvProject->setCurrentItem(window->tvProject->topLevelItem(0)->child(0));
    // Selecting the root node lists its direct contents. The count polls until the model has read
    // the folder.
    QTRY_COMPARE(listed(list).size(), 5); // the four pages and the docs folder
    list->clearSelection();
    // Selects both index pages by a case-insensitive match, so the two case variants are removed
    // together.
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
        if (index.data().toString().compare(QStringLiteral("index.html"), Qt::CaseInsensitive) == 0)
            list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QCOMPARE(page->selectedFiles().size(), 2);
    QVERIFY(page->item(QStringLiteral("miRemoveSelectedProjectFiles"))->isEnabled());
    m_prompts.queueAnswer(PromptAnswer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(m_prompts.messages().last().text,
             QStringLiteral("Do you wish to remove the selected file(s) from the Project?"));
    QTRY_COMPARE(listed(list), (QStringList{"Notes.TXT", "about.htm", "docs"}));
    // Searching from "ndex" onward matches both "Index" and "index".
    QVERIFY(!readAll(file).contains("ndex.html"));
    QVERIFY(!readAll(file).contains("ndex.HTML"));

    // Hide a folder from the tree.
    QTreeWidgetItem *docs = childNamed(window->tvProject->topLevelItem(0)->child(0), QStringLiteral("docs"));
    QVERIFY(docs);
    window->tvProject->setCurrentItem(docs);
    QVERIFY(page->item(QStringLiteral("miHideFolder"))->isEnabled());
    page->item(QStringLiteral("miHideFolder"))->trigger();
    // Hiding a folder removes its "/docs/" member from the saved file.
    QVERIFY(!readAll(file).contains("/docs/"));

    // Close: the working folder comes back; reopen from the list.
    const QByteArray saved = readAll(file);
    page->item(QStringLiteral("miCloseProject"))->trigger();
    QVERIFY(!window->ProjectOpen);
    QCOMPARE(WorkingFolder, working);
    QVERIFY(window->SavedWorkingFolder.isEmpty());
    QCOMPARE(window->tvProject->topLevelItemCount(), 0);
    QVERIFY(!page->item(QStringLiteral("miCloseProject"))->isEnabled());
    QCOMPARE(readAll(file), saved);
    const int index = window->cboProjects->findText(QStringLiteral("a b c"));
    QVERIFY(index >= 0);
    window->cboProjects->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
    // signal is emitted by hand to reach the open path.
    emit window->cboProjects->activated(index);
    QVERIFY(window->ProjectOpen);
    QCOMPARE(page->manager()->ProjectFile, file);
    // The hidden docs folder no longer shows after reopening.
    QTRY_COMPARE(listed(list), (QStringList{"Notes.TXT", "about.htm"}));

    // A project whose registry entry went missing cannot be loaded.
    QVERIFY(ProjectRegistry::DeleteProject(QStringLiteral("a b c")));
    // The combo box still holds the name, but its registry entry is gone, so opening fails with a
    // message.
    emit window->cboProjects->activated(index);
    QCOMPARE(m_prompts.messages().last().text,
             QStringLiteral("The Registry entry for this project is missing.\r\n\r\nCannot load Project."));
}

void TestProjects::typedLocationBecomesAbsoluteRoot_data()
{
    QTest::addColumn<QString>("typed");
    // HOME and the current folder are both set to the case's folder, so "~" and relative locations
    // resolve to the same place.
    QTest::addColumn<QString>("root"); // below the case's folder, which is home and current here
    QTest::newRow("home folder") << "~/site"
                                 << "site";
    QTest::newRow("relative") << "web/site"
                              << "web/site";
    // ".." is resolved: "web/../site/" becomes "site". The test never creates "web".
    QTest::newRow("dots") << "web/../site/"
                          << "site";
    // Blanks typed or pasted around the location are no part of the folder's name.
    QTest::newRow("trailing blanks") << "web/site   "
                                     << "web/site";
    QTest::newRow("blanks around the home folder") << "  ~/site\t "
                                                   << "site";
}

void TestProjects::typedLocationBecomesAbsoluteRoot()
{
    QFETCH(QString, typed);
    QFETCH(QString, root);
    const QString folder = m_files->path();
    QVERIFY(touch(folder + QLatin1Char('/') + root + QStringLiteral("/a.html")));
    const QByteArray home = qgetenv("HOME");
    const QString current = QDir::currentPath();
    // The guard restores HOME and the current folder even when a QVERIFY returns early. Without
    // it, later cases would run in a changed environment.
    const auto restore = qScopeGuard([home, current] {
        qputenv("HOME", home);
        QDir::setCurrent(current);
    });
    qputenv("HOME", QFile::encodeName(folder));
    QDir::setCurrent(folder);
    QString file, name;
    whenModalShown<TfrmNewProject>([&](TfrmNewProject *form) {
        form->txtProjectName->setText(QStringLiteral("Typed"));
        form->txtProjectLocation->setText(typed);
        QSignalSpy finished(form, &TfrmNewProject::scanFinished);
        form->btnOk->click();
        QVERIFY(finished.wait());
    });
    // RunNewProject returns after the dialog's scan finishes in the callback, giving the project
    // file and name.
    QVERIFY(RunNewProject(nullptr, &file, &name));
    const QString expected = folder + QLatin1Char('/') + root;
    QCOMPARE(file, expected + QStringLiteral("/Typed.tpf"));
    ProjectFileData data;
    QVERIFY(ParseProjectFile(QString::fromUtf8(readAll(file)), &data, nullptr));
    // The root line is stored absolute and without a trailing "/", whatever the form in which it
    // was typed.
    QCOMPARE(data.rootLine, expected);
    QCOMPARE(data.paths, QStringList{expected + QStringLiteral("/a.html")});
    // No folder named after the typed text came about.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/~")));
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestProjects::relativeRootStillRemovesFiles()
{
    // A project file written before roots were made absolute: its root is relative to the
    // folder the program runs in.
    const QString s = site();
    for (const char *name : {"a.html", "b.html"})
        QVERIFY(touch(s + QLatin1Char('/') + QLatin1String(name)));
    const QString file = s + QStringLiteral("/old.tpf");
    const ProjectFileData data{QStringLiteral("Old"),
                               QStringLiteral("1"),
                               QStringLiteral("site"),
                               {s + QStringLiteral("/a.html"), s + QStringLiteral("/b.html")}};
    QVERIFY(StringToFile(ProjectFileText(data), file));
    const QString current = QDir::currentPath();
    const auto restore = qScopeGuard([current] { QDir::setCurrent(current); });
    // Makes the relative root "site" resolve to site() for the open and the remove.
    QDir::setCurrent(m_files->path());
    auto window = windowWithProject(file);
    QVERIFY(window);
    QTreeView *list = window->lvProjects;
    // The members are listed even though the root line is relative.
    QTRY_COMPARE(listed(list), (QStringList{"a.html", "b.html"}));
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex index = list->model()->index(row, 0, root);
        if (index.data().toString() == QLatin1String("a.html"))
            list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Queued before the call, because the question about removing files is asked inside it.
    m_prompts.queueAnswer(PromptAnswer::Yes);
    window->sidePanelLists()->projects()->RemoveFilesFromProject();
    QTRY_COMPARE(listed(list), QStringList{"b.html"});
    ProjectFileData saved;
    QVERIFY(ParseProjectFile(QString::fromUtf8(readAll(file)), &saved, nullptr));
    // Only the selected file is taken out of the saved file; the other member stays.
    QCOMPARE(saved.paths, QStringList{s + QStringLiteral("/b.html")});
}

void TestProjects::sameNameKeepsBothProjects()
{
    const QString first = writeProject(QStringLiteral("site.tpf"), {});
    const QString other = m_files->filePath(QStringLiteral("other/site.tpf"));
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    // Both files carry the same project name on line one, but different paths.
    QVERIFY(QFile::copy(first, other)); // line 1: "Site" in both
    QString listedAs;
    QVERIFY(ProjectRegistry::RegisterProject(first, nullptr, &listedAs));
    QCOMPARE(listedAs, QStringLiteral("Site"));
    QVERIFY(ProjectRegistry::RegisterProject(other, nullptr, &listedAs));
    // A second project of the same name gets a numbered entry instead of replacing the first.
    QCOMPARE(listedAs, QStringLiteral("Site (2)"));
    // The same file again keeps its entry.
    QVERIFY(ProjectRegistry::RegisterProject(first, nullptr, &listedAs));
    QCOMPARE(listedAs, QStringLiteral("Site"));
    // Sorted before the compare, because the order of the list is not what this checks.
    QStringList names = ProjectRegistry::LoadProjects();
    names.sort();
    QCOMPARE(names, (QStringList{"Site", "Site (2)"}));
    QCOMPARE(ProjectRegistry::ProjectFileOf(QStringLiteral("Site")), first);
    QCOMPARE(ProjectRegistry::ProjectFileOf(QStringLiteral("Site (2)")), other);

    // The page shows the entry of the project it opened.
    auto window = makeWindow();
    QVERIFY(window);
    window->ShowSidePanelTab(5);
    ProjectsPage *page = window->sidePanelLists()->projects();
    QVERIFY(page->ActivateProject(other));
    page->LoadProjects();
    // The combo box selects the entry that points to the opened file, not the first entry named
    // "Site".
    QCOMPARE(window->cboProjects->currentText(), QStringLiteral("Site (2)"));
    QVERIFY(m_prompts.messages().isEmpty());
}

void TestProjects::removedProjectIsClosed()
{
    QVERIFY(touch(site() + QStringLiteral("/a.html")));
    const QString file = writeProject(QStringLiteral("site.tpf"), {site() + QStringLiteral("/a.html")});
    const QString working = WorkingFolder;
    auto window = windowWithProject(file);
    QVERIFY(window);
    ProjectsPage *page = window->sidePanelLists()->projects();
    QCOMPARE(window->cboProjects->currentText(), QStringLiteral("Site"));
    QVERIFY(window->ProjectOpen);
    // Answers Yes to the question that removing a project asks.
    m_prompts.queueAnswer(PromptAnswer::Yes);
    page->item(QStringLiteral("miRemoveProject"))->trigger();
    QVERIFY(!window->ProjectOpen);
    QVERIFY(!page->manager()->IsProjectOpen());
    // Removing the open project closes it as well: the working folder comes back, the tree and
    // list are emptied and the project actions are disabled.
    QCOMPARE(WorkingFolder, working);
    QCOMPARE(window->tvProject->topLevelItemCount(), 0);
    QCOMPARE(window->cboProjects->count(), 0);
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("btnAddFileToProject"))->isEnabled());
    QVERIFY(!page->item(QStringLiteral("miCloseProject"))->isEnabled());
    QVERIFY(!page->item(QStringLiteral("miAddFilestoProject"))->isEnabled());
    // Only the registry entry goes; the project file stays on disk.
    QVERIFY(QFile::exists(file));
}

void TestProjects::failedOpenClosesTheShownProject_data()
{
    // With empty content, no file is written, so broken.tpf does not exist.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QByteArray() << "Project File Not Found:";
    QTest::newRow("too few lines") << QByteArray("Other\r\nVersion=1\r\n/w\r\n")
                                   << "Invalid Project File Format, too few lines!";
}

void TestProjects::failedOpenClosesTheShownProject()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString file = writeProject(QStringLiteral("site.tpf"), {});
    const QString working = WorkingFolder;
    auto window = windowWithProject(file);
    QVERIFY(window);
    ProjectsPage *page = window->sidePanelLists()->projects();
    const QString broken = m_files->filePath(QStringLiteral("broken.tpf"));
    if (!content.isEmpty())
        QVERIFY(StringToFile(QString::fromUtf8(content), broken));
    // The failed activation closes the project shown before it, instead of leaving it on screen.
    QVERIFY(!page->ActivateProject(broken));
    QVERIFY(m_prompts.messages().last().text.startsWith(message));
    QVERIFY(!window->ProjectOpen);
    QVERIFY(!page->manager()->IsProjectOpen());
    QCOMPARE(WorkingFolder, working);
    QVERIFY(window->SavedWorkingFolder.isEmpty());
    QCOMPARE(window->tvProject->topLevelItemCount(), 0);
    // No entry stays selected in the combo box.
    QCOMPARE(window->cboProjects->currentIndex(), -1);
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("btnAddFileToProject"))->isEnabled());
    QVERIFY(!page->item(QStringLiteral("miCloseProject"))->isEnabled());
}

void TestProjects::projectListReadOnEveryVisit()
{
    auto window = makeWindow();
    QVERIFY(window);
    window->ShowSidePanelTab(5);
    // With nothing registered, the list starts empty.
    QCOMPARE(window->cboProjects->count(), 0);
    // Registered while the page shows another: listed when it shows again.
    window->ShowSidePanelTab(1);
    const QString file = writeProject(QStringLiteral("site.tpf"), {});
    QVERIFY(ProjectRegistry::RegisterProject(file, nullptr));
    window->ShowSidePanelTab(5);
    QCOMPARE(window->cboProjects->count(), 1);
    QCOMPARE(window->cboProjects->itemText(0), QStringLiteral("Site"));
    // Its file deleted meanwhile: gone from the list the next time.
    window->ShowSidePanelTab(1);
    QVERIFY(QFile::remove(file));
    window->ShowSidePanelTab(5);
    QCOMPARE(window->cboProjects->count(), 0);
}

void TestProjects::workingFolderChangedMeanwhileStays_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("changed in the Preferences") << true;
    QTest::newRow("left as it was") << false;
}

void TestProjects::workingFolderChangedMeanwhileStays()
{
    QFETCH(bool, changed);
    const QString file = writeProject(QStringLiteral("site.tpf"), {});
    const QString working = WorkingFolder;
    auto window = windowWithProject(file);
    QVERIFY(window);
    QCOMPARE(WorkingFolder, site() + QLatin1Char('/'));
    // The Preferences dialog's values, confirmed with or without a new working folder.
    const QString chosen = m_files->filePath(QStringLiteral("chosen/"));
    QVERIFY(QDir().mkpath(chosen));
    PreferenceValues values = LoadPreferenceValues(IniFileName, QString());
    if (changed)
        values.workingFolder = chosen;
    QVERIFY(SavePreferenceValues(values, IniFileName, nullptr));
    window->sidePanelLists()->projects()->item(QStringLiteral("miCloseProject"))->trigger();
    QVERIFY(!window->ProjectOpen);
    // If the working folder was changed while the project was open, closing keeps the new value.
    // Otherwise the folder saved at opening is restored. Either way, SavedWorkingFolder is
    // cleared.
    QCOMPARE(WorkingFolder, changed ? chosen : working);
    QVERIFY(window->SavedWorkingFolder.isEmpty());
}

TESSALINE_TEST_MAIN(TestProjects, QApplication)
#include "tst_projects.moc"
