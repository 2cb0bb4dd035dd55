/*
 * Runs the Projects page: the list of known projects kept in the registry, the open project's
 * folder tree, and a file list of the selected folder filtered to the project's members, plus the
 * menu and buttons that act on them. ProjectRegistry keeps each project's file under a subkey
 * named after the project and prunes entries whose file is gone. ProjectsPage owns a TProjectMan
 * and passes combo, tree and list events to it. After each change it updates the shared state it
 * was given (open flag, selected folder, saved working folder), refilters the list through
 * refreshFilter and re-enables actions through pumProjectPopup. Choosing files, folders and new
 * projects, and opening listed files, are left to callbacks that may be unset.
 */
#include "shell/ProjectsPage.h"

#include "core/GeneralHelpers.h"
#include "platform/Prompts.h"
#include "platform/RegistryStore.h"
#include "shell/FileBrowser.h"
#include "shell/FileDialogs.h"
#include "shell/FolderRowFilter.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>

// ---- Registry list ------------------------------------------------------------------

QString ProjectRegistry::projectsKey()
{
    return QStringLiteral("Software\\Tessaline Software\\Projects");
}

// Creates the projects key when it is missing and returns an empty list if that fails. A subkey
// whose File value is empty or no longer names an existing file is deleted as soon as it is met,
// so the list offers only projects whose file still exists.
QStringList ProjectRegistry::LoadProjects()
{
    RegistryStore registry(RegistryStore::LocalMachine);
    const QString key = projectsKey();
    if (!registry.keyExists(key) && !registry.createKey(key))
        return {};
    QStringList names;
    for (const QString &name : registry.subKeyNames(key)) {
        if (name.isEmpty())
            continue;
        const QString subKey = RegistryStore::childKey(key, name);
        const QString file = registry.readString(subKey, QStringLiteral("File"));
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            names.append(name);
        } else {
            registry.deleteValue(subKey, QStringLiteral("File"));
            registry.deleteKey(subKey);
        }
    }
    return names;
}

QString ProjectRegistry::ProjectFileOf(const QString &projectName)
{
    // An empty name returns early, so the parent key itself is never read as a project.
    if (projectName.isEmpty())
        return QString();
    const RegistryStore registry(RegistryStore::LocalMachine);
    return registry.readString(RegistryStore::childKey(projectsKey(), projectName), QStringLiteral("File"));
}

// When both files exist, canonical paths resolve links and ".." parts. Otherwise only the cleaned
// absolute paths are compared, and for relative paths that comparison depends on the current
// folder.
bool ProjectRegistry::SameProjectFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return CleanProjectPath(a) == CleanProjectPath(b);
}

bool ProjectRegistry::RegisterProject(const QString &projectFile, QObject *owner, QString *registeredName)
{
    if (!QFileInfo(projectFile).isFile()) {
        prompts().message(QStringLiteral("File Not Found"),
                          QStringLiteral("The following file could not be found:\n\n") + projectFile,
                          PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    QString text;
    FileToString(projectFile, text);
    // The name is taken from the file's first line. An empty text is refused just below.
    const QString name = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).constFirst();
    if (text.isEmpty()) {
        prompts().message(QStringLiteral("Error"), QStringLiteral("Invalid Project file format."), PromptIcon::Warning,
                          PromptButtons::Ok, owner);
        return false;
    }
    RegistryStore registry(RegistryStore::LocalMachine);
    // A name taken by another project that still exists is not taken over.
    QString listed = name;
    // Suffixes " (2)", " (3)" and so on are tried until the name is free, its file is gone, or it
    // already holds this same file, so registering a file twice reuses its name. Example: "Site"
    // held by another existing file and "Site (2)" free gives "Site (2)".
    for (int n = 2;; ++n) {
        const QString other =
            registry.readString(RegistryStore::childKey(projectsKey(), listed), QStringLiteral("File"));
        if (other.isEmpty() || !QFileInfo(other).isFile() || SameProjectFile(other, projectFile))
            break;
        listed = name + QStringLiteral(" (%1)").arg(n);
    }
    // The chosen name is passed back before the write, so the caller gets it even if the write
    // then fails.
    if (registeredName)
        *registeredName = listed;
    if (!registry.writeString(RegistryStore::childKey(projectsKey(), listed), QStringLiteral("File"), projectFile)) {
        prompts().message(QStringLiteral("Error"), QStringLiteral("Could not write Project Filename to Registry."),
                          PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    return true;
}

bool ProjectRegistry::DeleteProject(const QString &projectName)
{
    RegistryStore registry(RegistryStore::LocalMachine);
    const QString key = RegistryStore::childKey(projectsKey(), projectName);
    // Succeeds when the entry is already gone, so deleting twice is not an error.
    return !registry.keyExists(key) || registry.deleteKey(key);
}

// ---- The page -----------------------------------------------------------------------

ProjectsPage::ProjectsPage(const Widgets &widgets, QObject *parent) : QObject(parent), m_w(widgets)
{
    m_manager = new TProjectMan(this);
    m_manager->setTree(m_w.tvProject);
    m_files = FileDialogs::newFileModel(this);
    m_files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The list views the file model itself (see FolderRowFilter).
    m_rows = new FolderRowFilter(
        m_w.lvProjects, m_files,
        [this](const QFileSystemModel &model, const QModelIndex &entry) {
            // A row is kept only while members are shown and its cleaned path is in m_members,
            // with "/" added for folders. refreshFilter fills m_members in exactly that form.
            if (!m_membersShown)
                return false;
            const QString path = CleanProjectPath(model.filePath(entry));
            return m_members.contains(model.isDir(entry) ? path + QLatin1Char('/') : path);
        },
        this);

    m_w.cboProjects->setAccessibleName(QStringLiteral("Projects"));
    m_w.tvProject->setAccessibleName(QStringLiteral("Project folders"));
    m_w.tvProject->setContextMenuPolicy(Qt::CustomContextMenu);
    m_w.lvProjects->setAccessibleName(QStringLiteral("Project files"));
    m_w.lvProjects->setModel(m_files);
    m_w.lvProjects->setRootIsDecorated(false);
    m_w.lvProjects->setItemsExpandable(false);
    m_w.lvProjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_w.lvProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    m_w.lvProjects->installEventFilter(this);
    // Only the name column stays visible.
    for (int column = 1; column < 4; ++column)
        m_w.lvProjects->hideColumn(column);
    buildMenu();

    connect(m_w.cboProjects, &QComboBox::activated, this, &ProjectsPage::cboProjectsChange);
    connect(m_w.tvProject, &QTreeWidget::currentItemChanged, this, &ProjectsPage::tvProjectChange);
    connect(m_w.tvProject, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        pumProjectPopup();
        m_w.pumProject->popup(m_w.tvProject->viewport()->mapToGlobal(point));
    });
    // The top-level project node keeps its icon. Every other node switches between the open and
    // closed folder icons as it expands or collapses.
    const auto folderIcon = [](QTreeWidgetItem *node, bool open) {
        if (node->parent())
            node->setIcon(
                0, QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    };
    connect(m_w.tvProject, &QTreeWidget::itemExpanded, this,
            [folderIcon](QTreeWidgetItem *node) { folderIcon(node, true); });
    connect(m_w.tvProject, &QTreeWidget::itemCollapsed, this,
            [folderIcon](QTreeWidgetItem *node) { folderIcon(node, false); });
    connect(m_w.lvProjects, &QTreeView::doubleClicked, this, &ProjectsPage::lvProjectsDblClick);
    connect(m_w.lvProjects->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProjectsPage::pumProjectPopup);
    connect(m_w.lvProjects, &QTreeView::customContextMenuRequested, this, [this](const QPoint &point) {
        // The path handed to filePopup is the project folder plus the clicked row's name, or empty
        // when the click is off any row. No popup appears while nothing is selected.
        const QModelIndex index = m_w.lvProjects->indexAt(point);
        const QString path = index.isValid() && m_w.projectFolder
                                 ? *m_w.projectFolder + index.siblingAtColumn(0).data().toString()
                                 : QString();
        if (filePopup && !selectedFiles().isEmpty())
            filePopup(path, m_w.lvProjects->viewport()->mapToGlobal(point));
    });
    // setRootPath loads a folder in the background. When the folder being shown finishes loading,
    // its root index is set again and the rows are refiltered, so the newly arrived rows go
    // through the member test.
    connect(m_files, &QFileSystemModel::directoryLoaded, this, [this](const QString &folder) {
        if (CleanProjectPath(folder) == CleanProjectPath(m_shownFolder)) {
            m_w.lvProjects->setRootIndex(m_files->index(m_shownFolder));
            m_rows->refilter();
        }
    });

    if (m_w.btnNewProject)
        connect(m_w.btnNewProject, &QPushButton::clicked, this, &ProjectsPage::NewProject);
    if (m_w.btnAddFolder)
        connect(m_w.btnAddFolder, &QPushButton::clicked, this, &ProjectsPage::AddFolderToProject);
    if (m_w.btnRemoveProjectFolder)
        connect(m_w.btnRemoveProjectFolder, &QPushButton::clicked, this, &ProjectsPage::HideFolder);
    if (m_w.btnAddFileToProject)
        connect(m_w.btnAddFileToProject, &QPushButton::clicked, this, &ProjectsPage::AddFilesToProject);
    if (m_w.btnRemoveFromProject)
        connect(m_w.btnRemoveFromProject, &QPushButton::clicked, this, &ProjectsPage::RemoveFilesFromProject);
    // Adding files stays disabled until a project has been activated.
    if (m_w.btnAddFileToProject)
        m_w.btnAddFileToProject->setEnabled(false);
    pumProjectPopup();
}

void ProjectsPage::buildMenu()
{
    struct Item {
        const char *name, *caption;
        void (ProjectsPage::*run)();
    };
    const Item items[] = {
        {"miNewProject", "&New Project...", &ProjectsPage::NewProject},
        {"miOpenProject", "&Open Project...", &ProjectsPage::OpenProject},
        {"miRemoveProject", "&Remove Project...", &ProjectsPage::RemoveProject},
        {nullptr, nullptr, nullptr},
        {"miAddFilestoProject", "Add F&ile(s) to Project...", &ProjectsPage::AddFilesToProject},
        {"miAddFolderToProject", "A&dd Folder to Project...", &ProjectsPage::AddFolderToProject},
        {"miRemoveSelectedProjectFiles", "Remove &Selected Files from Project...",
         &ProjectsPage::RemoveFilesFromProject},
        {"miHideFolder", "&Hide Folder", &ProjectsPage::HideFolder},
        {nullptr, nullptr, nullptr},
        {"miCloseProject", "C&lose Project", &ProjectsPage::CloseProject},
    };
    // Null entries become separators. Every action gets an object name so item() can find it later
    // to enable or disable it.
    for (const Item &entry : items) {
        if (!entry.name) {
            m_w.pumProject->addSeparator();
            continue;
        }
        QAction *action = m_w.pumProject->addAction(QString::fromLatin1(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        connect(action, &QAction::triggered, this, entry.run);
    }
    // The enabled states are worked out again each time the menu opens.
    connect(m_w.pumProject, &QMenu::aboutToShow, this, &ProjectsPage::pumProjectPopup);
}

QAction *ProjectsPage::item(const QString &name) const
{
    return m_w.pumProject->findChild<QAction *>(name);
}

void ProjectsPage::reportError(const QString &text)
{
    prompts().message(QStringLiteral("Error"), text, PromptIcon::Error, PromptButtons::Ok, m_w.window);
}

// Refills the combo from the registry, which also prunes dead entries. If the open project's file
// matches no entry, index -1 leaves the combo showing nothing.
void ProjectsPage::LoadProjects()
{
    m_w.cboProjects->clear();
    m_w.cboProjects->addItems(ProjectRegistry::LoadProjects());
    // The open project stays the one shown (found by its file: two may share a name).
    int open = -1;
    for (int i = 0; m_manager->IsProjectOpen() && i < m_w.cboProjects->count() && open < 0; ++i)
        if (ProjectRegistry::SameProjectFile(ProjectRegistry::ProjectFileOf(m_w.cboProjects->itemText(i)),
                                             m_manager->ProjectFile))
            open = i;
    m_w.cboProjects->setCurrentIndex(open);
}

// Opens a project file and points the page at it. On success the open flag is set and the working
// folder becomes the new root. The saved working folder is set to the folder to return to on
// closing. That is the earlier saved one when there was no previous root or the working folder
// still equalled that root. Otherwise it is the working folder as it was.
bool ProjectsPage::ActivateProject(const QString &projectFile)
{
    const bool wasOpen = m_manager->IsProjectOpen();
    const QString previousRoot = m_manager->RootFolder;
    QString error;
    if (!m_manager->OpenProject(projectFile, &error)) {
        // The project shown before is closed as well: the page never shows one project
        // while another was asked for, nor a project the manager has dropped.
        if (wasOpen)
            closeProject(previousRoot);
        reportError(error);
        pumProjectPopup();
        return false;
    }
    if (m_w.projectOpen)
        *m_w.projectOpen = true;
    if (m_w.savedWorkingFolder) {
        restoreWorkingFolder(previousRoot);
        *m_w.savedWorkingFolder = WorkingFolder;
    }
    WorkingFolder = m_manager->RootFolder;
    if (m_w.btnAddFileToProject)
        m_w.btnAddFileToProject->setEnabled(m_manager->IsProjectOpen());
    // An empty folder shows the program folder, which clears the list until the new root is known.
    showFolder(QString());
    if (m_manager->IsProjectOpen()) {
        // After OpenProject's rebuild the root node is current, so this is the root folder. The
        // list moves there only if the folder exists on disk.
        const QString folder = m_manager->SelectedFolder();
        if (m_w.projectFolder)
            *m_w.projectFolder = folder;
        if (QFileInfo(folder).isDir())
            showFolder(folder);
    }
    pumProjectPopup();
    return true;
}

// runNewProject supplies the new file and its name. The registered name can differ from the one
// asked for when that name is taken, so the combo is searched for the name RegisterProject gave
// back, case-sensitively and exactly.
void ProjectsPage::NewProject()
{
    QString file, name;
    if (!runNewProject || !runNewProject(&file, &name))
        return;
    QString listed = name;
    ProjectRegistry::RegisterProject(file, m_w.window, &listed);
    LoadProjects();
    const int index = m_w.cboProjects->findText(listed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_w.cboProjects->setCurrentIndex(index);
    if (ActivateProject(file))
        m_w.cboProjects->setCurrentIndex(index);
}

void ProjectsPage::OpenProject()
{
    const QString file = chooseProjectFile ? chooseProjectFile() : QString();
    // A file that cannot be registered is not opened. The list is reloaded either way, so the
    // combo selects the open project's entry.
    if (!file.isEmpty() && ProjectRegistry::RegisterProject(file, m_w.window))
        ActivateProject(file);
    LoadProjects();
}

void ProjectsPage::RemoveProject()
{
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Confirm Removal"),
        QStringLiteral("Remove Project from List?\r\n\r\n(The actual Project file will not be deleted)"),
        PromptIcon::Question, PromptButtons::YesNo, m_w.window);
    const QString name = m_w.cboProjects->currentText();
    if (answer != PromptAnswer::Yes || m_w.cboProjects->currentIndex() < 0 || name.isEmpty())
        return;
    // Whether the entry belongs to the open project is decided by its file, and this must happen
    // before the entry is deleted, because the file is looked up through the entry.
    const bool removesOpen =
        m_manager->IsProjectOpen() &&
        ProjectRegistry::SameProjectFile(ProjectRegistry::ProjectFileOf(name), m_manager->ProjectFile);
    ProjectRegistry::DeleteProject(name);
    // A project taken off the list is closed, not left half shown.
    if (removesOpen)
        CloseProject();
    LoadProjects();
}

void ProjectsPage::AddFilesToProject()
{
    if (!m_manager->IsProjectOpen()) {
        reportError(TProjectMan::noProjectText());
        return;
    }
    // The file dialog starts at the selected folder, or at the root when the project node or no
    // node is selected.
    QString start = m_manager->SelectedFolder();
    if (start.isEmpty())
        start = m_manager->RootFolder;
    const QStringList files = chooseFiles ? chooseFiles(start) : QStringList();
    if (files.isEmpty())
        return;
    // Every file is checked, not only the first one: one from elsewhere refuses them all.
    for (const QString &file : files)
        if (!PathInsideFolder(file, m_manager->RootFolder)) {
            prompts().message(QStringLiteral("Cannot Add File"),
                              QStringLiteral("Files added to a Project must be from the Project Folder or a "
                                             "sub-folder of the Project."),
                              PromptIcon::Warning, PromptButtons::Ok, m_w.window);
            return;
        }
    QString error;
    // All the files are added inside one update, so the tree is rebuilt once at EndUpdate and the
    // file is written once by the save after it.
    m_manager->BeginUpdate();
    for (const QString &file : files)
        m_manager->AddProjectPath(file, &error);
    m_manager->EndUpdate();
    if (!m_manager->SaveProject(&error))
        reportError(error);
    // The list is pointed away and then back at the selected folder, which also rebuilds the
    // member filter.
    showFolder(QString());
    showFolder(m_manager->SelectedFolder());
}

void ProjectsPage::AddFolderToProject()
{
    if (!m_manager->IsProjectOpen()) {
        reportError(TProjectMan::noProjectText());
        return;
    }
    const QString folder = chooseFolder ? chooseFolder(m_manager->RootFolder) : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Choosing the root itself does nothing, and a folder outside the root is refused with a
    // message.
    if (CleanProjectPath(folder) == CleanProjectPath(m_manager->RootFolder))
        return;
    if (!PathInsideFolder(folder, m_manager->RootFolder)) {
        prompts().message(QStringLiteral("Cannot Add Folder"),
                          QStringLiteral("Folders added to a Project must be a sub-folder of the Project."),
                          PromptIcon::Warning, PromptButtons::Ok, m_w.window);
        return;
    }
    QString error;
    if (!m_manager->AddProjectPath(folder, &error))
        reportError(error);
    refreshFilter();
    pumProjectPopup();
}

// Gives one path per selected row, taken from column 0 through selectedRows. The list is empty
// while the view has no selection model.
QStringList ProjectsPage::selectedFiles() const
{
    QStringList files;
    if (!m_w.lvProjects->selectionModel())
        return files;
    for (const QModelIndex &index : m_w.lvProjects->selectionModel()->selectedRows())
        files.append(m_files->filePath(index));
    return files;
}

void ProjectsPage::RemoveFilesFromProject()
{
    if (!m_manager->IsProjectOpen() || selectedFiles().isEmpty())
        return;
    const PromptAnswer answer =
        prompts().message(QStringLiteral("Confirm Removal"),
                          QStringLiteral("Do you wish to remove the selected file(s) from the Project?"),
                          PromptIcon::Question, PromptButtons::YesNo, m_w.window);
    if (answer != PromptAnswer::Yes)
        return;
    // The folder comes from the shared projectFolder when one was given, otherwise from the tree's
    // selection.
    const QString folder = m_w.projectFolder ? *m_w.projectFolder : m_manager->SelectedFolder();
    QString error;
    m_manager->BeginUpdate();
    for (const QModelIndex &index : m_w.lvProjects->selectionModel()->selectedRows()) {
        const QString name = m_files->fileName(index);
        // Each member path is rebuilt from the folder plus the row's name, with "/" added for
        // folders. Removing a folder row this way also drops every member inside it.
        m_manager->RemoveProjectPath(folder + name + (m_files->isDir(index) ? QStringLiteral("/") : QString()), &error);
    }
    m_manager->EndUpdate();
    if (!m_manager->SaveProject(&error))
        reportError(error);
    refreshFilter();
    pumProjectPopup();
}

void ProjectsPage::HideFolder()
{
    const QTreeWidgetItem *node = m_w.tvProject->currentItem();
    // Only a node at least two levels below the project node, that is a folder under the root, can
    // be hidden.
    if (!m_manager->IsProjectOpen() || !node || !node->parent() || !node->parent()->parent())
        return;
    QString error;
    // This removes the folder's own member and every member inside it, and saves at once. The node
    // therefore leaves the rebuilt tree even when it was drawn only for the files in it.
    if (!m_manager->RemoveProjectPath(m_manager->SelectedFolder(), &error))
        reportError(error);
    pumProjectPopup();
}

void ProjectsPage::CloseProject()
{
    const QString root = m_manager->RootFolder; // the manager forgets it on closing
    closeProject(root);
}

void ProjectsPage::restoreWorkingFolder(const QString &projectRoot)
{
    if (!m_w.savedWorkingFolder)
        return;
    // The working folder is given back only when one was saved and either no root is given or the
    // working folder is still that root. A folder the user moved to is kept. The saved value is
    // cleared whenever it exists.
    if (!m_w.savedWorkingFolder->isEmpty() &&
        (projectRoot.isEmpty() || CleanProjectPath(WorkingFolder) == CleanProjectPath(projectRoot)))
        WorkingFolder = *m_w.savedWorkingFolder;
    m_w.savedWorkingFolder->clear();
}

void ProjectsPage::closeProject(const QString &projectRoot)
{
    if (m_w.projectOpen)
        *m_w.projectOpen = false;
    QString error;
    // Closing carries on after a failed save: the error is shown and the page is reset anyway.
    if (!m_manager->CloseProject(&error))
        reportError(error);
    restoreWorkingFolder(projectRoot);
    if (m_w.projectFolder)
        m_w.projectFolder->clear();
    showFolder(QString());
    if (m_w.btnAddFileToProject)
        m_w.btnAddFileToProject->setEnabled(false);
    m_w.cboProjects->setCurrentIndex(-1);
    pumProjectPopup();
}

void ProjectsPage::cboProjectsChange(int index)
{
    // QComboBox::activated fires only on the user's choice, so refilling or selecting in code does
    // not reopen a project.
    const QString name = m_w.cboProjects->itemText(index);
    const QString file = ProjectRegistry::ProjectFileOf(name);
    if (file.isEmpty()) {
        prompts().message(QStringLiteral("Error"),
                          QStringLiteral("The Registry entry for this project is missing.\r\n\r\nCannot load Project."),
                          PromptIcon::Warning, PromptButtons::Ok, m_w.window);
        return;
    }
    ActivateProject(file);
}

void ProjectsPage::tvProjectChange()
{
    // This also runs when RebuildTree makes the root current. The list follows the selected folder
    // only when that folder exists on disk, and the open flag is set again each time.
    if (m_manager->IsProjectOpen()) {
        const QString folder = m_manager->SelectedFolder();
        if (m_w.projectFolder)
            *m_w.projectFolder = folder;
        if (QFileInfo(folder).isDir())
            showFolder(folder);
        if (m_w.projectOpen)
            *m_w.projectOpen = true;
    }
    pumProjectPopup();
}

void ProjectsPage::pumProjectPopup()
{
    // Project-wide actions need an open project. Removing files also needs a selected row. Hiding
    // needs a node below the root node.
    const bool open = m_manager->IsProjectOpen();
    const bool files = open && !selectedFiles().isEmpty();
    const QTreeWidgetItem *node = m_w.tvProject->currentItem();
    const bool deep = open && node && node->parent() && node->parent()->parent();
    for (const char *name : {"miAddFilestoProject", "miRemoveProject", "miCloseProject", "miAddFolderToProject"})
        if (QAction *action = item(QString::fromLatin1(name)))
            action->setEnabled(open);
    if (m_w.btnAddFolder)
        m_w.btnAddFolder->setEnabled(open);
    if (QAction *action = item(QStringLiteral("miRemoveSelectedProjectFiles")))
        action->setEnabled(files);
    if (m_w.btnRemoveFromProject)
        m_w.btnRemoveFromProject->setEnabled(files);
    if (QAction *action = item(QStringLiteral("miHideFolder")))
        action->setEnabled(deep);
    if (m_w.btnRemoveProjectFolder)
        m_w.btnRemoveProjectFolder->setEnabled(deep);
}

void ProjectsPage::lvProjectsDblClick(const QModelIndex &index)
{
    // Folder rows are ignored. ListedFileActionFor decides whether the file is inserted as an
    // image or opened, and either callback may be unset. The editor is focused after any file row
    // is double-clicked.
    if (!index.isValid() || m_files->isDir(index))
        return;
    const QString path = m_files->filePath(index);
    const ListedFileAction action = ListedFileActionFor(path);
    if (action == ListedFileAction::InsertImage && insertImage)
        insertImage(path);
    else if (action == ListedFileAction::OpenDocument && openDocument)
        openDocument(path);
    if (focusEditor)
        focusEditor();
}

void ProjectsPage::showFolder(const QString &folder)
{
    // An empty folder shows the program folder. Loading finishes in the background, and the
    // directoryLoaded handler sets the root again when it ends.
    m_shownFolder = folder.isEmpty() ? ProgramFolder : folder;
    m_w.lvProjects->setRootIndex(m_files->setRootPath(m_shownFolder));
    refreshFilter();
}

void ProjectsPage::refreshFilter()
{
    // Only members inside the root go into the set, in the same cleaned form with "/" for folders
    // that the row test builds.
    QSet<QString> members;
    for (const QString &path : std::as_const(m_manager->Paths))
        if (m_manager->ShowsPath(path))
            members.insert(CleanProjectPath(path) +
                           (path.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString()));
    m_members = members;
    // When the page was given an open flag, members are shown only while that flag is set.
    m_membersShown = m_manager->IsProjectOpen() && (!m_w.projectOpen || *m_w.projectOpen);
    m_rows->refilter();
}

bool ProjectsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The Delete key in the file list asks to remove the selected files and is consumed, so the
    // view never handles it.
    if (watched == m_w.lvProjects && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveFilesFromProject();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
