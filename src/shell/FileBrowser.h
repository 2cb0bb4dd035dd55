#pragma once
// The Files page of the side panel: a folder tree, the files of the selected folder that
// the type filter passes, and a delayed preview of one selected picture.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class FolderRowFilter;
class QComboBox;
class QFileSystemModel;
class QTextBrowser;
class QTimer;
class QTreeView;
class QWidget;
class ThumbnailDelegate;

// The mask part of a filter text: after the first "(", less a trailing ")".
QString FilterMask(const QString &filterText);

// The size a picture is shown at in a pane: it fits the pane less 17 pixels each way,
// keeps its aspect and is never enlarged. An unknown size gives an empty size.
QSize PreviewSize(const QSize &image, const QSize &pane);

// Reads a picture at the size a pane shows it (PreviewSize); size gets its full size,
// invalid when the picture is refused (see PictureReader). Null when it is refused or
// cannot be decoded; *refusal gets the reason when it was refused as damaged or too large.
QImage ReadPreviewImage(const QString &path, const QSize &pane, QSize *size = nullptr, QString *refusal = nullptr);

// The enabled states of the file pop-up items for a path.
struct FileMenuStates {
    bool insertAsLink = false, insertImage = false, insertSound = false, openInEditor = false;
    bool convertImage = false, openInAssociated = false, imageWorkbench = false;
};
FileMenuStates UpdateFileMenuStates(const QString &path, int selectedCount, bool documentOpen);

// What a double click on a listed file does: a picture goes into the page, a page, server
// or text file opens, anything else is left alone.
enum class ListedFileAction { InsertImage, OpenDocument, None };
ListedFileAction ListedFileActionFor(const QString &path);

class FileBrowser : public QObject
{
    Q_OBJECT

public:
    struct Widgets {
        QTreeView *tree = nullptr;       // jstFiles
        QTreeView *list = nullptr;       // jslFiles
        QComboBox *filter = nullptr;     // cboFilter
        QWidget *previewPane = nullptr;  // pnlPreview
        QTextBrowser *preview = nullptr; // htmlPreview
        QTimer *previewTimer = nullptr;  // timerImgPreview
        QWidget *upButton = nullptr;     // btnUpDir, off at the top folder
    };
    FileBrowser(const Widgets &widgets, QObject *parent = nullptr);
    ~FileBrowser() override;

    // Double-click actions, set by the window.
    std::function<bool()> documentOpen = [] { return false; };
    std::function<void(const QString &)> insertImage;
    std::function<void(const QString &)> openDocument;
    std::function<void()> focusEditor;
    // True while the Files page is the panel's page (the preview shows only then).
    std::function<bool()> filesPageActive = [] { return true; };

    void SetupFileBrowser(const QString &folder);
    // Shows a folder in the tree and the list.
    void setFolder(const QString &folder);
    QString folder() const;
    void applyFilter();
    void refresh();
    void upOneFolder();
    void viewDesktop();
    void PreviewImageFile(const QString &path);
    void ShowImagePreview(bool show);
    void activate(const QString &path); // jslFilesDblClick on that entry

    // How the file list shows its entries: large or small icons with names only, names in a
    // list, every column under a header, or pictures as small thumbnails.
    enum class ViewStyle { Icons, List, Details, SmallIcons };
    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return m_style; }
    // Pictures as thumbnails of up to 100 x 100, read off the window's thread.
    void setThumbnails(bool on);
    bool thumbnails() const;

    int ImageWidth = 0, ImageHeight = 0;
    QString ImagePreviewFile;
    QString selectedPath() const;
    int selectedCount() const;
    // jslFilesContextPopup at a point of the list's viewport: nothing without a selection;
    // otherwise asks for the pop-up with the path of the item under the point (empty when
    // there is none).
    void contextPopup(const QPoint &point);

signals:
    // After a preview: ImageWidth, ImageHeight and ImagePreviewFile are up to date.
    void previewShown();
    // A picture's thumbnail has been read and is drawn now.
    void thumbnailShown(const QString &path);
    void popupWanted(const QString &path, const QPoint &globalPos);

private:
    void selectionChanged();
    // The list shows that folder's entries that pass the filter.
    void showInList(const QString &path);

    Widgets m_w;
    QFileSystemModel *m_folders = nullptr;
    QFileSystemModel *m_files = nullptr;
    FolderRowFilter *m_rows = nullptr;
    QString m_mask = QStringLiteral("*.*");
    ViewStyle m_style = ViewStyle::Details;
    QPointer<ThumbnailDelegate> m_thumbnails; // the list's
};
