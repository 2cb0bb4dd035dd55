#pragma once
// A small folder browser for dialogs that pick one file: a folder box (editable, with
// completion) over a detail list of the folder's entries, an Up button and a Desktop
// button. Folders are always listed; files only when they match the masks. Hidden files
// are shown. Double-clicking a folder opens it; double-clicking a file does nothing.

#include <QString>
#include <QWidget>

class FolderRowFilter;
class QComboBox;
class QLabel;
class QFileSystemModel;
class QModelIndex;
class QToolButton;
class QTreeView;

class FolderBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit FolderBrowser(QWidget *parent = nullptr);

    // Shows a folder; a path that is no folder is ignored (false).
    bool setFolder(const QString &folder);
    QString folder() const;

    // A caption before the folder box ("Look in:"); none by default.
    void setFolderLabel(const QString &caption);

    // ";"-separated masks, matched without regard to case (MatchesMaskList).
    void setFileMasks(const QString &masks);
    QString fileMasks() const { return m_masks; }

    // The selected entry's full path (a file or a folder), empty without a selection.
    QString selectedPath() const;
    // The selected entry when it is an existing file, else empty.
    QString selectedFile() const;
    // Selects the entry of that name in the folder shown (tests and callers that preset it).
    bool selectFile(const QString &path);

    void upOneFolder();
    void viewDesktop();

    QLabel *lblFolder = nullptr;
    QComboBox *FilesCombo = nullptr;
    QToolButton *btnUpDir = nullptr;
    QToolButton *btnViewDesktop = nullptr;
    QTreeView *FilesList = nullptr;

signals:
    void folderChanged(const QString &folder);
    // The selection changed: the selected entry's path, empty when nothing is selected.
    void selectionChanged(const QString &path);

private:
    void fillFolderCombo(const QString &folder);
    QString pathAt(const QModelIndex &index) const;

    QFileSystemModel *m_model = nullptr;
    FolderRowFilter *m_rows = nullptr;
    QString m_masks;
};

// The desktop folder, or the home folder where there is no separate desktop.
QString DesktopFolder();
