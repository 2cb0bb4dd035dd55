/*
 * A folder browser: an editable box listing the current folder and the folders above it, Up and
 * Desktop buttons, and a list of the folder's entries in which folders always show and files only
 * when they match the masks. setFolder is where every change of folder goes through: it clears the
 * selection, roots the model and the list at the folder, refilters, refills the box and emits
 * folderChanged. Two file models are used, one holding only folders for the box's completer and
 * one with all entries for the list. A change of selection is passed on as selectionChanged with
 * the selected path, empty when nothing is selected.
 */
#include "authoring/FolderBrowser.h"

#include "core/MaskUtils.h"
#include "shell/FileDialogs.h"
#include "shell/FolderRowFilter.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

// The drop-down shows this many rows before scrolling, and its list is made at least this wide so
// that long paths fit.
constexpr int kComboRows = 20;
constexpr int kDropDownWidth = 365;

} // namespace

QString DesktopFolder()
{
    // Falls back to the home folder when the platform gives no desktop path or the path is not an
    // existing folder.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

FolderBrowser::FolderBrowser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FolderBrowser"));
    setAccessibleName(QStringLiteral("Folder browser"));

    FilesCombo = new QComboBox(this);
    FilesCombo->setObjectName(QStringLiteral("FilesCombo"));
    FilesCombo->setAccessibleName(QStringLiteral("Folder"));
    FilesCombo->setEditable(true);
    FilesCombo->setInsertPolicy(QComboBox::NoInsert);
    FilesCombo->setMaxVisibleItems(kComboRows);
    FilesCombo->view()->setMinimumWidth(kDropDownWidth);
    auto *folderModel = FileDialogs::newFileModel(this);
    folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Rooted at the empty path, the completer's model starts at the top of the file system, so
    // folders can be completed from any path typed.
    folderModel->setRootPath(QString());
    auto *completer = new QCompleter(folderModel, this);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    FilesCombo->setCompleter(completer);

    btnUpDir = new QToolButton(this);
    btnUpDir->setObjectName(QStringLiteral("btnUpDir"));
    btnUpDir->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    btnUpDir->setToolTip(QStringLiteral("Up One Folder"));
    btnUpDir->setAccessibleName(QStringLiteral("Up One Folder"));
    btnViewDesktop = new QToolButton(this);
    btnViewDesktop->setObjectName(QStringLiteral("btnViewDesktop"));
    btnViewDesktop->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    btnViewDesktop->setToolTip(QStringLiteral("Go To Desktop"));
    btnViewDesktop->setAccessibleName(QStringLiteral("Go To Desktop"));

    m_model = FileDialogs::newFileModel(this);
    // Unlike the completer's model this one lists files as well; the masks are applied by the row
    // filter, not by the model's name filters.
    m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    m_model->setReadOnly(true);
    FilesList = new QTreeView(this);
    FilesList->setObjectName(QStringLiteral("FilesList"));
    FilesList->setAccessibleName(QStringLiteral("Files"));
    // The list views the file model itself (see FolderRowFilter); the model sorts folders
    // first. Folders always show, files when they match the masks.
    FilesList->setModel(m_model);
    // The predicate reads m_masks on each pass, so setFileMasks only needs to refilter for new
    // masks to take effect.
    m_rows = new FolderRowFilter(
        FilesList, m_model,
        [this](const QFileSystemModel &model, const QModelIndex &entry) {
            return model.isDir(entry) || MatchesMaskList(model.fileName(entry), m_masks);
        },
        this);
    FilesList->setRootIsDecorated(false);
    FilesList->setItemsExpandable(false);
    FilesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilesList->setSelectionMode(QAbstractItemView::SingleSelection);
    FilesList->setSortingEnabled(true);
    FilesList->sortByColumn(0, Qt::AscendingOrder);
    FilesList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FilesList->header()->setStretchLastSection(false);

    lblFolder = new QLabel(this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->setBuddy(FilesCombo);
    lblFolder->hide();
    auto *top = new QHBoxLayout;
    top->addWidget(lblFolder);
    top->addWidget(FilesCombo, 1);
    top->addWidget(btnUpDir);
    top->addWidget(btnViewDesktop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(FilesList, 1);

    connect(btnUpDir, &QToolButton::clicked, this, &FolderBrowser::upOneFolder);
    connect(btnViewDesktop, &QToolButton::clicked, this, &FolderBrowser::viewDesktop);
    // Picking one of the listed folders above goes to it.
    connect(FilesCombo, &QComboBox::activated, this, [this](int index) { setFolder(FilesCombo->itemText(index)); });
    connect(FilesCombo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A typed path that is not a folder is replaced by the current folder, so the box does not
        // keep showing a path the list is not showing.
        if (!setFolder(FilesCombo->currentText()))
            FilesCombo->setEditText(folder());
    });
    connect(FilesList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(selectedPath()); });
    // A double-clicked folder is opened; a double-clicked file does nothing here.
    connect(FilesList, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString path = pathAt(index);
        if (QFileInfo(path).isDir())
            setFolder(path);
    });

    // Starts in the home folder.
    setFolder(QDir::homePath());
}

void FolderBrowser::setFolderLabel(const QString &caption)
{
    lblFolder->setText(caption);
    // An empty caption hides the label again, as it is hidden from the start.
    lblFolder->setVisible(!caption.isEmpty());
}

bool FolderBrowser::setFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // A refused path changes nothing; the false result lets the Enter handler put the current
    // folder back into the box.
    if (folder.isEmpty() || !info.isDir())
        return false;
    // For example "/home/u/docs/../pics/" becomes "/home/u/pics", so one folder always gives the
    // same root and the same box entries.
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // Cleared first: a selection left in the folder before would still count as chosen.
    FilesList->clearSelection();
    FilesList->setRootIndex(m_model->setRootPath(path));
    // Refiltered after the root moves, so the masks are applied to the new folder's rows.
    m_rows->refilter();
    fillFolderCombo(path);
    // At QDir::rootPath() there is no folder above, so Up is disabled there.
    btnUpDir->setEnabled(path != QDir::rootPath());
    emit folderChanged(path);
    return true;
}

QString FolderBrowser::folder() const
{
    // The model's root path is the current folder, as setFolder sets it along with the list's
    // root.
    return m_model->rootPath();
}

void FolderBrowser::setFileMasks(const QString &masks)
{
    m_masks = masks;
    m_rows->refilter();
}

QString FolderBrowser::pathAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    // Any column of a row is mapped to its first column, whose path is the entry's path.
    return m_model->filePath(index.siblingAtColumn(0));
}

QString FolderBrowser::selectedPath() const
{
    // Only a selected row's first column is read; with single selection there is at most one row.
    const QModelIndexList rows = FilesList->selectionModel()->selectedRows(0);
    return rows.isEmpty() ? QString() : pathAt(rows.first());
}

QString FolderBrowser::selectedFile() const
{
    const QString path = selectedPath();
    // A selected folder gives an empty result here, unlike selectedPath.
    return QFileInfo(path).isFile() ? path : QString();
}

bool FolderBrowser::selectFile(const QString &path)
{
    const QModelIndex index = m_model->index(path);
    // Only an entry shown directly in the current folder, and not hidden by the masks, can be
    // selected; anything else returns false and leaves the selection as it was.
    if (!index.isValid() || index.parent() != FilesList->rootIndex() || m_rows->isHidden(index))
        return false;
    FilesList->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FilesList->setCurrentIndex(index);
    return true;
}

void FolderBrowser::upOneFolder()
{
    QDir dir(folder());
    // cdUp fails at the root, and nothing changes then.
    if (dir.cdUp())
        setFolder(dir.path());
}

void FolderBrowser::viewDesktop()
{
    setFolder(DesktopFolder());
}

void FolderBrowser::fillFolderCombo(const QString &folder)
{
    // The folder and the folders above it, as a shell folder box lists them.
    QStringList chain;
    QDir dir(folder);
    // For "/home/u/pics" the list is "/home/u/pics", "/home/u", "/home", "/"; the do-while adds
    // the starting folder even when it is the root already.
    do {
        chain.append(dir.path());
    } while (dir.cdUp());
    FilesCombo->clear();
    FilesCombo->addItems(chain);
    // The first item is the folder itself, so it is the text the box shows.
    FilesCombo->setCurrentIndex(0);
}
