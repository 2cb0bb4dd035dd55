#pragma once
// The Create New Project dialog: a name and a root folder; the root is scanned for
// files of the chosen types (on a worker, with progress and Cancel) and a new project
// file is written into it.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QToolButton;
class TBVFileFinder;

// The mask lists offered for the scan, the first chosen.
QStringList NewProjectFileTypes();
// The name with each of / \ : * ? " < > | replaced by a blank.
QString NewProjectName(const QString &typedName);
// The root folder a typed location stands for, without blanks around it: "~" at its start is the home folder, and a
// relative location is taken from the current folder; the result is absolute and clean.
QString ProjectLocationPath(const QString &typed);
// root (with a trailing "/") + name + ".tpf".
QString NewProjectFileName(const QString &location, const QString &name);
// The full paths of the files below root (sub-folders when asked) whose names match the
// mask list, in the finder's order. stop ends the walk early.
QStringList ScanProjectFiles(const QString &root, bool subFolders, const QString &masks,
                             const std::atomic<bool> *stop = nullptr, std::atomic<int> *found = nullptr);

class TfrmNewProject : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmNewProject(QWidget *parent = nullptr);
    ~TfrmNewProject() override;

    QLineEdit *txtProjectName = nullptr;
    QLineEdit *txtProjectLocation = nullptr;
    QToolButton *btnBrowseLocation = nullptr;
    QCheckBox *chkSubDirs = nullptr;
    QComboBox *cboFileTypes = nullptr;
    QProgressBar *pbScan = nullptr;
    QLabel *lblScan = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // After OK: the written project file and the project name (empty otherwise).
    QString ProjectFile;
    QString ProjectName;
    // The lines last written (or about to be).
    QStringList Lines;

    bool scanning() const { return m_worker != nullptr; }

signals:
    // The scan of one OK ended: written or not (cancelled, failed).
    void scanFinished(bool written);

private:
    void updateOk();
    void browse();
    void okClicked();
    void cancelClicked();
    // Checks, then starts the scan; the file is written when it ends.
    void CreateProjectFile();
    void scanDone(const QStringList &files);

    QThread *m_worker = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_found{0};
    QString m_pendingFile;
    QString m_pendingName;
    class QTimer *m_progressTimer = nullptr;
};

// Shows the dialog; true with the written file and the name on OK.
bool RunNewProject(QWidget *owner, QString *projectFile, QString *projectName);
