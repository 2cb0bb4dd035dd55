/*
 * Runs the Create New Project dialog, which takes a project name, a folder and a list of file
 * masks. On OK it makes sure the folder exists and asks before replacing an existing project file.
 * It then scans the folder on a worker thread and writes a project file of four header lines
 * followed by each matching file found. m_worker is non-null exactly while a scan runs: it blocks
 * OK, turns Cancel into a stop request, and is waited for on destruction. The GUI and the worker
 * share only the m_stop and m_found atomics and a result list that is read after the thread
 * finishes.
 */
#include "shell/NewProjectForm.h"

#include "core/FileFinder.h"
#include "core/FileWrite.h"
#include "core/GeneralHelpers.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/ProjectMan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// These are three preset mask lists for the editable combo box; the first is selected by default
// and the last takes every file.
QStringList NewProjectFileTypes()
{
    return {QStringLiteral("*.html;*.htm;*.vtm;*.vtml;*.asp;*.css;*.shtml;*.phtml;*.php;*.php3;*.xml;*.xsl;*.cfm;"
                           "*.cfml;*.txt;*.pl;*.cgi;*.snp;*.js;*.vb;*.vbs;*.bas;*.mid;*.wav;*.au;*.ra;*.ram;*.bmp;"
                           "*.gif;*.jpg;*.jpeg;*.png;*.exe;"),
            QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.png;"), QStringLiteral("*.*")};
}

// Characters not allowed in a file name become spaces, since the name also names the .tpf file.
QString NewProjectName(const QString &typedName)
{
    QString name = typedName;
    ReplaceInvalidFileNameChars(name, QStringLiteral(" "));
    return name;
}

QString ProjectLocationPath(const QString &typed)
{
    // Blanks around a typed or pasted location are taken for no part of a folder's name.
    QString path = typed.trimmed();
    // Only a leading ~, alone or followed by a slash, means the home folder. A relative path is
    // then resolved against the process's current folder and cleaned, so '  ~/web/../site '
    // becomes the home folder followed by /site.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString NewProjectFileName(const QString &location, const QString &name)
{
    // The project file sits in the chosen folder, named after the sanitized project name with .tpf
    // added.
    return AppendSlash(location) + name + QStringLiteral(".tpf");
}

QStringList ScanProjectFiles(const QString &root, bool subFolders, const QString &masks, const std::atomic<bool> *stop,
                             std::atomic<int> *found)
{
    QStringList files;
    TBVFileFinder finder;
    finder.setLocation(root);
    finder.setFilename(QStringLiteral("*.*"));
    finder.setSubfolders(subFolders);
    finder.setAttributes(ffNormal | ffReadonly | ffArchive);
    // Called for each entry the finder reports. The stop flag is checked first, so a cancel ends
    // the search at the next entry, and the files gathered so far are still returned.
    finder.OnFound = [&](TBVFileFinder &sender, const QString &folder, const TSearchRec &entry) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            sender.Stop();
            return;
        }
        if (entry.Directory || !MatchesMaskList(entry.Name, masks))
            return;
        files.append(folder + entry.Name);
        // The count is only shown by the progress timer, so relaxed ordering is enough; the list
        // itself is handed over after the thread finishes.
        if (found)
            found->fetch_add(1, std::memory_order_relaxed);
    };
    finder.Execute();
    return files;
}

TfrmNewProject::TfrmNewProject(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewProject"));
    setWindowTitle(QStringLiteral("Create New Project"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    txtProjectName = new QLineEdit(this);
    txtProjectName->setObjectName(QStringLiteral("txtProjectName"));
    txtProjectName->setAccessibleName(QStringLiteral("Project Name"));
    form->addRow(QStringLiteral("Project &Name:"), txtProjectName);
    auto *locationRow = new QHBoxLayout;
    txtProjectLocation = new QLineEdit(this);
    txtProjectLocation->setObjectName(QStringLiteral("txtProjectLocation"));
    txtProjectLocation->setAccessibleName(QStringLiteral("Project Location"));
    txtProjectLocation->setMinimumWidth(280);
    btnBrowseLocation = new QToolButton(this);
    btnBrowseLocation->setObjectName(QStringLiteral("btnBrowseLocation"));
    btnBrowseLocation->setText(QStringLiteral("..."));
    btnBrowseLocation->setToolTip(QStringLiteral("Browse For Folder"));
    btnBrowseLocation->setAccessibleName(QStringLiteral("Browse For Folder"));
    locationRow->addWidget(txtProjectLocation, 1);
    locationRow->addWidget(btnBrowseLocation);
    form->addRow(QStringLiteral("Project &Location:"), locationRow);
    // The location row is a layout, so its label is fetched and given the line edit as buddy,
    // letting the &L mnemonic focus it.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(locationRow)))
        label->setBuddy(txtProjectLocation);
    layout->addLayout(form);
    chkSubDirs = new QCheckBox(QStringLiteral("&Search Sub Directories when Adding Files"), this);
    chkSubDirs->setObjectName(QStringLiteral("chkSubDirs"));
    chkSubDirs->setChecked(true);
    layout->addWidget(chkSubDirs);
    auto *typesLabel = new QLabel(QStringLiteral("File Types to Add:"), this);
    layout->addWidget(typesLabel);
    cboFileTypes = new QComboBox(this);
    cboFileTypes->setObjectName(QStringLiteral("cboFileTypes"));
    cboFileTypes->setEditable(true);
    cboFileTypes->addItems(NewProjectFileTypes());
    cboFileTypes->setCurrentIndex(0);
    cboFileTypes->setAccessibleName(QStringLiteral("File Types to Add"));
    // The box scrolls its long mask lists; they do not set the dialog's width.
    cboFileTypes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboFileTypes->setMinimumContentsLength(30);
    typesLabel->setBuddy(cboFileTypes);
    layout->addWidget(cboFileTypes);
    lblScan = new QLabel(this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    lblScan->setAccessibleName(QStringLiteral("Scan status"));
    pbScan = new QProgressBar(this);
    pbScan->setObjectName(QStringLiteral("pbScan"));
    pbScan->setAccessibleName(QStringLiteral("Scan progress"));
    // A 0..0 range makes the bar a busy indicator, since the total file count is not known ahead
    // of time.
    pbScan->setRange(0, 0);
    lblScan->hide();
    pbScan->hide();
    layout->addWidget(lblScan);
    layout->addWidget(pbScan);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    // OK starts disabled; updateOk enables it once the name and location are both non-blank.
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // While a scan runs, this timer shows the worker's running count every 100 ms.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this,
            [this] { lblScan->setText(QStringLiteral("Files found: %1").arg(m_found.load())); });
    connect(txtProjectName, &QLineEdit::textChanged, this, &TfrmNewProject::updateOk);
    connect(txtProjectLocation, &QLineEdit::textChanged, this, &TfrmNewProject::updateOk);
    connect(btnBrowseLocation, &QToolButton::clicked, this, &TfrmNewProject::browse);
    connect(btnOk, &QPushButton::clicked, this, &TfrmNewProject::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmNewProject::cancelClicked);
}

TfrmNewProject::~TfrmNewProject()
{
    // A scan still running is told to stop; its thread is waited for so that it never
    // outlives the flags it reads.
    if (m_worker) {
        m_stop = true;
        m_worker->wait();
    }
}

void TfrmNewProject::updateOk()
{
    // Fields holding only blanks count as empty, and OK stays off while a scan runs.
    btnOk->setEnabled(!m_worker && !txtProjectName->text().trimmed().isEmpty() &&
                      !txtProjectLocation->text().trimmed().isEmpty());
}

void TfrmNewProject::browse()
{
    // The dialog opens at the typed location and offers folders only; the first selected folder
    // replaces the field's text.
    const auto dialog = FileDialogs::make(this, QStringLiteral("Select A Folder"), txtProjectLocation->text(),
                                          QString(), QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Select a Folder for the project"));
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        txtProjectLocation->setText(dialog->selectedFiles().constFirst());
}

void TfrmNewProject::okClicked()
{
    if (m_worker)
        return;
    const QString location = ProjectLocationPath(txtProjectLocation->text());
    if (!QFileInfo(location).isDir()) {
        const PromptAnswer answer =
            prompts().message(QStringLiteral("Directory Not Found"),
                              QStringLiteral("The following directory does not exist:\r\n\r\n") + location +
                                  QStringLiteral("\r\n\r\nWould you like to create this directory?"),
                              PromptIcon::Question, PromptButtons::YesNoCancel, this);
        // No or Cancel leave the dialog open and unchanged.
        if (answer != PromptAnswer::Yes)
            return;
        // mkpath also makes any missing parent folders; success is judged by whether the folder
        // exists afterwards.
        QDir().mkpath(location);
        if (!QFileInfo(location).isDir()) {
            prompts().message(QStringLiteral("Cannot Create Directory"),
                              QStringLiteral("The directory was not created. Please check the directory name for "
                                             "invalid characters."),
                              PromptIcon::Warning, PromptButtons::Ok, this);
            return;
        }
    }
    CreateProjectFile();
}

void TfrmNewProject::cancelClicked()
{
    if (m_worker) {
        // Stops the scan only; nothing is written and the dialog stays for another try.
        m_stop = true;
        return;
    }
    // With no scan running, Cancel closes the dialog with empty results.
    ProjectFile.clear();
    ProjectName.clear();
    reject();
}

void TfrmNewProject::CreateProjectFile()
{
    // The root is recorded absolute: the project is opened again from other folders.
    const QString location = ProjectLocationPath(txtProjectLocation->text());
    const QString name = NewProjectName(txtProjectName->text());
    // Lines is rebuilt on each attempt, so a scan cancelled earlier leaves no files in it; the
    // found files are appended in scanDone.
    Lines = {name, QStringLiteral("Version=1"), location, QStringLiteral("Reserved")};
    const QString file = NewProjectFileName(location, name);
    ReplaceQuestion question;
    question.caption = QStringLiteral("Confirm Replace");
    question.text = QStringLiteral("The following file already exists:\r\n%1\r\nDo you wish to replace it?");
    question.buttons = PromptButtons::YesNo;
    // Any answer but Yes to replacing an existing file returns without scanning.
    if (SaveNames::confirmReplace(file, this, question) != PromptAnswer::Yes)
        return;
    // The name and file are held as pending; ProjectFile and ProjectName are set only after the
    // write succeeds.
    m_pendingFile = file;
    m_pendingName = name;
    // Both atomics are reset before the thread starts, so an earlier cancel or count does not
    // carry over.
    m_stop = false;
    m_found = 0;
    const QString root = AppendSlash(location);
    const bool subFolders = chkSubDirs->isChecked();
    const QString masks = cboFileTypes->currentText();
    // The worker fills the result list and the finished handler reads it once the thread is done;
    // the shared pointer keeps the list alive for whichever of the two runs last.
    auto result = std::make_shared<QStringList>();
    m_worker = QThread::create([this, root, subFolders, masks, result] {
        *result = ScanProjectFiles(root, subFolders, masks, &m_stop, &m_found);
    });
    // Runs on the dialog's thread after the scan ends, whether stopped or not. It disposes of the
    // thread object and clears m_worker before updateOk, so OK can come back on. It restores the
    // controls and only then hands the list to scanDone, which may close the dialog.
    connect(m_worker, &QThread::finished, this, [this, result] {
        m_worker->deleteLater();
        m_worker = nullptr;
        m_progressTimer->stop();
        pbScan->hide();
        lblScan->hide();
        txtProjectName->setEnabled(true);
        txtProjectLocation->setEnabled(true);
        btnBrowseLocation->setEnabled(true);
        updateOk();
        scanDone(*result);
    });
    // The inputs are locked during the scan, so the folder and name that get written match what
    // was scanned.
    txtProjectName->setEnabled(false);
    txtProjectLocation->setEnabled(false);
    btnBrowseLocation->setEnabled(false);
    btnOk->setEnabled(false);
    lblScan->setText(QStringLiteral("Files found: 0"));
    lblScan->show();
    pbScan->show();
    m_progressTimer->start();
    m_worker->start();
}

void TfrmNewProject::scanDone(const QStringList &files)
{
    // A stopped scan writes nothing and leaves the dialog open for another try.
    if (m_stop) {
        emit scanFinished(false);
        return;
    }
    Lines += files;
    QString reason;
    // Each line, the last one included, ends in CR LF, and the text is encoded as UTF-8.
    if (!FileWrite::replaceFile(m_pendingFile, (Lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8(),
                                &reason)) {
        prompts().message(
            QStringLiteral("Error"),
            QStringLiteral("The project file could not be written:\n\n%1\n\n%2").arg(m_pendingFile, reason),
            PromptIcon::Warning, PromptButtons::Ok, this);
        // After a failed write the dialog stays open and the results remain unset.
        emit scanFinished(false);
        return;
    }
    ProjectFile = m_pendingFile;
    ProjectName = m_pendingName;
    emit scanFinished(true);
    accept();
}

bool RunNewProject(QWidget *owner, QString *projectFile, QString *projectName)
{
    TfrmNewProject form(owner);
    // The outputs are written only when the dialog was accepted; otherwise they are left as they
    // were.
    if (form.exec() != QDialog::Accepted)
        return false;
    *projectFile = form.ProjectFile;
    *projectName = form.ProjectName;
    return true;
}
