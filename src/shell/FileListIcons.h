#pragma once
// Icons of the file lists that never wait on a listed file. A file list may show any
// folder: a named pipe, a socket, a device or a file such as /proc/kmsg blocks whoever
// opens or reads it, and the file model asks its icon provider about every entry, on its
// own thread and on the window's. So plain icons and type names are decided by the name
// alone, and pictures are read for their thumbnails on worker threads, and only when they
// are regular files.

#include <QDateTime>
#include <QFileIconProvider>
#include <QHash>
#include <QImage>
#include <QMimeDatabase>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QThreadPool>

// The side of the square a thumbnail fits into.
inline constexpr int ThumbnailSize = 100;

// The picture in a regular file, scaled to fit a square of the size (never enlarged); null
// when the file is not a regular file or holds no readable picture. *refusal gets the
// reason when the picture was refused as damaged or too large (see PictureReader).
QImage ReadThumbnail(const QString &path, int size = ThumbnailSize, QString *refusal = nullptr);

// The desktop's icons for folders and plain files; a file's own type by its name.
// The file model asks about every entry of a folder each time the folder changes, on the
// window's thread too, and a look-up in the type database by name matches the name against
// hundreds of patterns: so each name is looked up once, for its icon and type together.
class NameIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    struct Named {
        QIcon icon;
        QString type;
    };
    Named named(const QString &fileName) const;

    QMimeDatabase m_types;
    mutable QMutex m_lock; // the models' threads and the window's ask at once
    mutable QHash<QString, Named> m_named;
};

// The provider every file list uses. It lives as long as the program: a file model asks
// its provider from its own thread until the model is gone.
NameIconProvider *NameIcons();

// Thumbnails read on worker threads, kept by path and modification time.
class ThumbnailCache : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailCache(QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The thumbnail once it has been read (null for a file that holds no picture);
    // until then it is asked for, once, and a null pixmap is returned.
    QPixmap thumbnail(const QString &path, const QDateTime &modified);
    // Why the picture was refused as damaged or too large, once read; empty otherwise.
    QString refusal(const QString &path) const;
    // Forgets every thumbnail; reads still running are not delivered.
    void clear();

signals:
    void thumbnailReady(const QString &path);

private:
    struct Entry {
        QDateTime modified;
        bool done = false;
        QPixmap pixmap;
        QString refusal;
    };
    void deliver(quint64 generation, const QString &path, const QDateTime &modified, const QImage &image,
                 const QString &refusal);

    QHash<QString, Entry> m_entries;
    quint64 m_generation = 0;
    QThreadPool m_pool;
};

// Draws a listed picture's thumbnail in place of its icon while on; a picture refused as
// damaged or too large shows a warning sign, and its tool tip says why. The list's model
// is a file-system model; only its first column is touched.
class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ThumbnailDelegate(QObject *parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    ThumbnailCache *cache() { return &m_cache; }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // The thumbnail's path for a listed picture while on; empty for anything else.
    QString picturePath(const QModelIndex &index) const;

    bool m_enabled = false;
    mutable ThumbnailCache m_cache;
};
