#pragma once
// The side panel's Projects page: the list of registered projects (cboProjects), the
// open project's folder tree (tvProject), the member files of the chosen folder
// (lvProjects, a file-system list that passes members only), its buttons and the
// pop-up pumProject. It owns the project manager and keeps the registry list.

#include "shell/ProjectMan.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class FolderRowFilter;
class QAction;
class QComboBox;
class QFileSystemModel;
class QMenu;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QWidget;

// The registry list of projects: key "Software\Tessaline Software\Projects" of the
// LocalMachine hive, one subkey per project name (encoded, so any name stays one key)
// with the value "File".
namespace ProjectRegistry
{
QString projectsKey();
// Names of the registered projects whose file exists; entries whose file is gone are
// removed from the registry.
QStringList LoadProjects();
// Empty when not registered.
QString ProjectFileOf(const QString &projectName);
// Records the project under the name in line 1 of its file. When another project file is
// listed under that name already, both are kept: this one under the name followed by
// " (2)", " (3)", ... The name used goes to registeredName. Messages as the page shows
// them go to the prompts; false when nothing was recorded.
bool RegisterProject(const QString &projectFile, QObject *owner, QString *registeredName = nullptr);
// Whether two paths name the same project file.
bool SameProjectFile(const QString &a, const QString &b);
bool DeleteProject(const QString &projectName);
} // namespace ProjectRegistry

class ProjectsPage : public QObject
{
    Q_OBJECT

public:
    struct Widgets {
        QWidget *window = nullptr;
        QComboBox *cboProjects = nullptr;
        QTreeWidget *tvProject = nullptr;
        QTreeView *lvProjects = nullptr;
        QMenu *pumProject = nullptr;
        QPushButton *btnNewProject = nullptr, *btnAddFolder = nullptr, *btnRemoveProjectFolder = nullptr;
        QPushButton *btnAddFileToProject = nullptr, *btnRemoveFromProject = nullptr;
        // The window's state, kept up to date here.
        bool *projectOpen = nullptr;
        QString *savedWorkingFolder = nullptr;
        QString *projectFolder = nullptr;
    };

    ProjectsPage(const Widgets &widgets, QObject *parent = nullptr);

    TProjectMan *manager() const { return m_manager; }
    QFileSystemModel *fileModel() const { return m_files; }
    QAction *item(const QString &name) const;

    // What the page asks of the window (set by the window; tests replace the choosers).
    std::function<bool(QString *file, QString *name)> runNewProject;
    std::function<QStringList(const QString &startFolder)> chooseFiles;
    std::function<QString(const QString &startFolder)> chooseFolder;
    std::function<QString()> chooseProjectFile;
    std::function<void(const QString &file)> openDocument;
    std::function<void(const QString &file)> insertImage;
    std::function<void()> focusEditor;
    std::function<void(const QString &path, const QPoint &globalPos)> filePopup;

    // The page's routines.
    void LoadProjects();
    bool ActivateProject(const QString &projectFile);
    void NewProject();
    void OpenProject();
    void RemoveProject();
    void AddFilesToProject();
    void AddFolderToProject();
    void RemoveFilesFromProject();
    void HideFolder();
    void CloseProject();
    void cboProjectsChange(int index);
    void tvProjectChange();
    void pumProjectPopup();
    void lvProjectsDblClick(const QModelIndex &index);
    // The list shows the folder (empty: the program folder) with the member filter.
    void showFolder(const QString &folder);
    // The full paths of the files selected in lvProjects.
    QStringList selectedFiles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void refreshFilter();
    // Gives the working folder back as it was before the project opened, unless it was
    // changed away from the project's root meanwhile (in the Preferences, say).
    void restoreWorkingFolder(const QString &projectRoot);
    // Closes the project whose root that is (the manager may have dropped it already).
    void closeProject(const QString &projectRoot);
    void reportError(const QString &text);

    Widgets m_w;
    TProjectMan *m_manager = nullptr;
    QFileSystemModel *m_files = nullptr;
    // lvProjects shows the members of the shown folder only (none while no project is open).
    FolderRowFilter *m_rows = nullptr;
    QSet<QString> m_members; // cleaned paths, folders with a trailing "/"
    bool m_membersShown = false;
    QString m_shownFolder;
};
