/*
 * Drives a two-pane file browser: a folder tree and a file list over file-system models, plus a
 * file-type filter and a picture preview. Picking a folder in the tree shows it in the list. The
 * filter's mask decides which files the row filter passes, and folders always pass. A single
 * selected picture starts the preview timer; when it fires, PreviewImageFile decodes the picture
 * scaled to the pane and stores its size in the ImageWidth and ImageHeight globals. Menu states
 * and double-click actions come from the same mask globals, and work on files goes out through
 * callbacks and signals.
 */
#include "shell/FileBrowser.h"

#include "core/MaskUtils.h"
#include "shell/FileDialogs.h"
#include "shell/FileListIcons.h"
#include "shell/FolderRowFilter.h"
#include "shell/PictureFiles.h"
#include "shell/tsEditorConst.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace
{

const QString ApplicationsMask = QStringLiteral("*.exe");

// Falls back to the home folder when no desktop location is known, it is not a folder, or it is
// the home folder itself.
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir() && desktop != QDir::homePath())
        return desktop;
    return QDir::homePath();
}

} // namespace

// Takes the text after the first '(' and drops a trailing ')', so "HTML Files (*.htm;*.html)"
// gives "*.htm;*.html"; text with no '(' is used whole, trimmed.
QString FilterMask(const QString &filterText)
{
    const qsizetype open = filterText.indexOf(QLatin1Char('('));
    QString mask = open < 0 ? filterText : filterText.mid(open + 1);
    if (mask.endsWith(QLatin1Char(')')))
        mask.chop(1);
    return mask.trimmed();
}

// Fits the picture inside the pane less 17 pixels each way, keeping its shape and never enlarging
// it. Example: a 1000x500 image in a 417x417 pane has room 400x400; 400*500 is at most 400*1000,
// so the width fits and the result is 400x200. A zero or negative image size gives an invalid
// QSize.
QSize PreviewSize(const QSize &image, const QSize &pane)
{
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    // Room is at least one pixel, so a tiny pane still gives a valid size, and 64-bit products
    // keep large pictures from overflowing.
    const qint64 roomW = qMax(1, pane.width() - 17);
    const qint64 roomH = qMax(1, pane.height() - 17);
    if (image.width() <= roomW && image.height() <= roomH)
        return image;
    // Integer arithmetic: the fitting side is exact, the other is rounded down.
    if (roomW * image.height() <= roomH * image.width())
        return {int(roomW), int(qMax<qint64>(1, roomW * image.height() / image.width()))};
    return {int(qMax<qint64>(1, roomH * image.width() / image.height())), int(roomH)};
}

QImage ReadPreviewImage(const QString &path, const QSize &pane, QSize *size, QString *refusal)
{
    PictureReader picture(path);
    // The refusal text is filled only when the reader reports the file as damaged or too large;
    // other failures leave it empty.
    const auto refused = [&] {
        if (refusal && picture.damagedOrTooLarge())
            *refusal = picture.error();
        return QImage();
    };
    const QSize full = picture.naturalSize();
    // The natural size is passed out even when the scaled read below later fails.
    if (size)
        *size = picture.isOpen() ? full : QSize();
    if (!picture.isOpen())
        return refused();
    const QSize shown = PreviewSize(full, pane);
    // With no usable natural size the result is empty, and no refusal text is set.
    if (!shown.isValid())
        return {};
    // Decoded at the size shown, so a big picture costs little more than a small one.
    const QImage image = picture.readScaled(shown);
    return image.isNull() ? refused() : image;
}

// With two or more files selected, a default FileMenuStates is returned. Otherwise inserting needs
// an open document, and opening in the editor needs an HTML, server or text mask match.
FileMenuStates UpdateFileMenuStates(const QString &path, int selectedCount, bool documentOpen)
{
    FileMenuStates states;
    if (selectedCount >= 2)
        return states;
    const bool image = MatchesMaskList(path, ImageFileMasks);
    states.insertAsLink = documentOpen;
    states.insertImage = documentOpen && image;
    states.insertSound = documentOpen && MatchesMaskList(path, SoundFileMasks);
    states.openInEditor = MatchesMaskList(path, HTMLFileMasks) || MatchesMaskList(path, ServerFileMasks) ||
                          MatchesMaskList(path, TextFileMasks);
    states.convertImage = image;
    states.openInAssociated = true;
    states.imageWorkbench = image;
    return states;
}

FileBrowser::~FileBrowser() = default;

FileBrowser::FileBrowser(const Widgets &widgets, QObject *parent) : QObject(parent), m_w(widgets)
{
    m_folders = FileDialogs::newFileModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setReadOnly(true); // no renaming
    m_folders->setRootPath(QStringLiteral("/"));
    m_w.tree->setModel(m_folders);
    m_w.tree->setRootIndex(m_folders->index(QStringLiteral("/")));
    m_w.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the name column is shown in the folder tree.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_w.tree->hideColumn(column);
    m_w.tree->setHeaderHidden(true);
    m_w.tree->setAccessibleName(QStringLiteral("Folders"));

    m_files = FileDialogs::newFileModel(this);
    m_files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_files->setReadOnly(true);
    // The list shows the file model itself (see FolderRowFilter); the model sorts folders
    // before files.
    m_w.list->setModel(m_files);
    // Folders always pass. The applications mask passes only executables, "*.*" passes every file,
    // and any other mask is matched against the file name. The lambda reads m_mask each time it
    // filters, so applyFilter only has to refilter.
    m_rows = new FolderRowFilter(
        m_w.list, m_files,
        [this](const QFileSystemModel &model, const QModelIndex &entry) {
            if (model.isDir(entry))
                return true;
            if (m_mask == ApplicationsMask)
                return model.fileInfo(entry).isExecutable();
            return m_mask == QLatin1String("*.*") || MatchesMaskList(model.fileName(entry), m_mask);
        },
        this);
    m_thumbnails = new ThumbnailDelegate(m_w.list);
    m_w.list->setItemDelegateForColumn(0, m_thumbnails);
    // A thumbnail that arrives repaints the list and reports its path through thumbnailShown.
    connect(m_thumbnails->cache(), &ThumbnailCache::thumbnailReady, this, [this](const QString &path) {
        m_w.list->viewport()->update();
        emit thumbnailShown(path);
    });
    m_w.list->setRootIsDecorated(false);
    m_w.list->setItemsExpandable(false);
    m_w.list->setSortingEnabled(true);
    m_w.list->sortByColumn(0, Qt::AscendingOrder);
    m_w.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_w.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_w.list->setAccessibleName(QStringLiteral("Files"));
    m_w.filter->setAccessibleName(QStringLiteral("File type"));
    m_w.preview->setAccessibleName(QStringLiteral("Picture preview"));

    // Changing folder or filter hides the preview pane, since the picture shown may no longer be
    // in the list.
    connect(m_w.tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            showInList(m_folders->filePath(index));
            ShowImagePreview(false);
        }
    });
    connect(m_w.filter, &QComboBox::currentIndexChanged, this, [this] {
        applyFilter();
        ShowImagePreview(false);
    });
    connect(m_w.list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileBrowser::selectionChanged);
    connect(m_w.list, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { activate(m_files->filePath(index.siblingAtColumn(0))); });
    m_w.list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_w.list, &QWidget::customContextMenuRequested, this, &FileBrowser::contextPopup);
    m_w.previewTimer->setSingleShot(true);
    // The timer previews ImagePreviewFile as it is when the timer fires, which is the last single
    // picture selected.
    connect(m_w.previewTimer, &QTimer::timeout, this, [this] { PreviewImageFile(ImagePreviewFile); });
}

void FileBrowser::SetupFileBrowser(const QString &folder)
{
    // An empty folder opens the home folder.
    setFolder(folder.isEmpty() ? QDir::homePath() : folder);
    applyFilter();
}

void FileBrowser::setFolder(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    // A path with no tree index is still shown in the list; the tree's current folder then stays
    // as it was.
    const QModelIndex index = m_folders->index(path);
    if (index.isValid()) {
        m_w.tree->setCurrentIndex(index);
        m_w.tree->scrollTo(index);
    }
    showInList(path);
}

void FileBrowser::showInList(const QString &path)
{
    // Old thumbnails are dropped only while thumbnail view is on.
    if (thumbnails())
        m_thumbnails->cache()->clear();
    // setRootPath returns the index of the new root, which becomes the list's root.
    m_w.list->setRootIndex(m_files->setRootPath(path));
    m_rows->refilter();
    if (m_w.upButton)
        m_w.upButton->setEnabled(QDir(path).absolutePath() != QDir::rootPath());
}

QString FileBrowser::folder() const
{
    return m_files->rootPath();
}

void FileBrowser::applyFilter()
{
    m_mask = FilterMask(m_w.filter->currentText());
    m_rows->refilter();
}

void FileBrowser::refresh()
{
    const QString current = folder();
    // Clearing the root path first means setting the same folder again is a change of root.
    m_files->setRootPath(QString());
    setFolder(current);
    applyFilter();
}

void FileBrowser::upOneFolder()
{
    QDir dir(folder());
    // cdUp fails at the root, so nothing changes there.
    if (dir.cdUp())
        setFolder(dir.path());
}

void FileBrowser::viewDesktop()
{
    setFolder(desktopFolder());
}

QString FileBrowser::selectedPath() const
{
    // Rows are taken by column 0, so each selected file counts once whatever columns are shown.
    const QModelIndexList rows = m_w.list->selectionModel()->selectedRows(0);
    return rows.isEmpty() ? QString() : m_files->filePath(rows.first());
}

int FileBrowser::selectedCount() const
{
    return int(m_w.list->selectionModel()->selectedRows(0).size());
}

void FileBrowser::contextPopup(const QPoint &point)
{
    // No menu without a selection; a click on empty space still sends an empty path with the
    // global point.
    if (selectedCount() == 0)
        return;
    const QModelIndex index = m_w.list->indexAt(point);
    const QString path = index.isValid() ? m_files->filePath(index.siblingAtColumn(0)) : QString();
    emit popupWanted(path, m_w.list->viewport()->mapToGlobal(point));
}

void FileBrowser::selectionChanged()
{
    if (selectedCount() == 0) {
        m_w.preview->clear();
        return;
    }
    m_w.previewTimer->stop();
    const QString path = selectedPath();
    // Only one selected picture file is previewed, and only once the timer fires, so quick changes
    // of selection do not decode every picture.
    if (selectedCount() == 1 && QFileInfo(path).isFile() && MatchesMaskList(path, ImageFileMasks)) {
        ImagePreviewFile = path;
        m_w.previewTimer->start();
    } else {
        ShowImagePreview(false);
    }
}

void FileBrowser::ShowImagePreview(bool show)
{
    m_w.previewPane->setVisible(show);
}

void FileBrowser::PreviewImageFile(const QString &path)
{
    ShowImagePreview(true);
    // Unknown until this file is read: never the previous picture's size.
    ImageWidth = 0;
    ImageHeight = 0;
    const bool picture = QFileInfo(path).isFile() && MatchesMaskList(path, ImageFileMasks);
    QSize size;
    QImage image;
    QString refusal;
    // The picture is decoded only while filesPageActive() holds; otherwise only its natural size
    // is read for the width and height globals.
    if (picture && filesPageActive())
        image = ReadPreviewImage(path, m_w.preview->viewport()->size(), &size, &refusal);
    else if (picture)
        size = NaturalImageSize(path);
    if (size.isValid()) {
        ImageWidth = size.width();
        ImageHeight = size.height();
    }
    // When that check fails, the preview widget is left as it was and previewShown only reports
    // the new size.
    if (!filesPageActive()) {
        emit previewShown();
        return;
    }
    m_w.preview->clear();
    if (image.isNull()) {
        // Shown by name, and why when it was refused as damaged or too large; the text is
        // plain, never markup. A picture that does not decode has no size to offer.
        ImageWidth = 0;
        ImageHeight = 0;
        m_w.preview->setCurrentCharFormat(QTextCharFormat());
        m_w.preview->setPlainText(QFileInfo(path).fileName() +
                                  (refusal.isEmpty() ? QString() : QStringLiteral("\n\n") + refusal));
        emit previewShown();
        return;
    }
    const QUrl name(QStringLiteral("tessaline-preview:picture"));
    m_w.preview->document()->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    // The image format takes the scaled image's size, so the picture is drawn at the size it was
    // decoded.
    format.setWidth(image.width());
    format.setHeight(image.height());
    QTextCursor cursor(m_w.preview->document());
    cursor.insertImage(format);
    emit previewShown();
}

// Image masks are checked first, so a name that matches both an image mask and a text mask is
// inserted as an image.
ListedFileAction ListedFileActionFor(const QString &path)
{
    if (MatchesMaskList(path, ImageFileMasks))
        return ListedFileAction::InsertImage;
    if (MatchesMaskList(path, HTMLFileMasks) || MatchesMaskList(path, ServerFileMasks) ||
        MatchesMaskList(path, TextFileMasks))
        return ListedFileAction::OpenDocument;
    return ListedFileAction::None;
}

// Folders open in place, and images go only into an open document. Callbacks that are not set are
// skipped, and any file activation then gives the editor focus, even when nothing else was done.
void FileBrowser::activate(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (info.isDir()) {
        setFolder(path);
        return;
    }
    const ListedFileAction action = ListedFileActionFor(path);
    if (action == ListedFileAction::InsertImage) {
        if (documentOpen() && insertImage)
            insertImage(path);
    } else if (action == ListedFileAction::OpenDocument && openDocument) {
        openDocument(path);
    }
    if (focusEditor)
        focusEditor();
}

void FileBrowser::setViewStyle(ViewStyle style)
{
    m_style = style;
    // Any view style turns thumbnails off. Details shows the header and extra columns, Icons uses
    // 32-pixel icons, and the other styles use 16.
    m_thumbnails->setEnabled(false);
    const bool details = style == ViewStyle::Details;
    m_w.list->setHeaderHidden(!details);
    for (int column = 1; column < m_files->columnCount(); ++column)
        m_w.list->setColumnHidden(column, !details);
    const int icon = style == ViewStyle::Icons ? 32 : 16;
    m_w.list->setIconSize(QSize(icon, icon));
}

bool FileBrowser::thumbnails() const
{
    return m_thumbnails && m_thumbnails->isEnabled();
}

void FileBrowser::setThumbnails(bool on)
{
    // Turning thumbnails off restores the last view style chosen.
    if (!on) {
        setViewStyle(m_style);
        return;
    }
    // Pictures are read off this thread and drawn as they arrive.
    m_thumbnails->setEnabled(true);
    m_w.list->setHeaderHidden(true);
    for (int column = 1; column < m_files->columnCount(); ++column)
        m_w.list->setColumnHidden(column, true);
    m_w.list->setIconSize(QSize(ThumbnailSize, ThumbnailSize));
    m_w.list->viewport()->update();
}
