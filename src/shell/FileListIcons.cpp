/*
 * Decides file-list icons and type names from the file name alone, caching each name's look-up
 * behind a mutex, and reads picture thumbnails on a pool of two worker threads. ThumbnailDelegate
 * asks its ThumbnailCache for a path's pixmap while painting. The first ask stores a pending entry
 * and starts a read. The read's result is queued back to the cache's thread and kept only if the
 * cache's generation and the file's modification time still match, after which thumbnailReady is
 * emitted. Clearing the cache raises the generation, so reads already running are dropped when
 * they deliver.
 */
#include "shell/FileListIcons.h"

#include "core/MaskUtils.h"
#include "shell/PictureFiles.h"
#include "shell/tsEditorConst.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QStyle>
#include <QToolTip>

QImage ReadThumbnail(const QString &path, int size, QString *refusal)
{
    return ReadPictureInSquare(path, size, refusal);
}

// ---- Plain icons by name -------------------------------------------------------------------

NameIconProvider::Named NameIconProvider::named(const QString &fileName) const
{
    {
        // The lock is released before the type database is consulted, so two threads may look up
        // the same name at once; the later insert then replaces the earlier one.
        const QMutexLocker held(&m_lock);
        const auto found = m_named.constFind(fileName);
        if (found != m_named.constEnd())
            return *found;
    }
    // MatchExtension decides the type from the name only and never opens the file, so a pipe or
    // device listed here is not read.
    const QMimeType type = m_types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon themed = QIcon::fromTheme(type.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(type.genericIconName());
    // Falls back to the plain File icon when the theme has neither the specific nor the generic
    // icon, and to the type's name when the type has no comment.
    Named found{themed.isNull() ? icon(File) : themed, type.comment().isEmpty() ? type.name() : type.comment()};
    const QMutexLocker held(&m_lock);
    // Names seen in many large folders are forgotten together rather than kept for good.
    if (m_named.size() >= 20000)
        m_named.clear();
    m_named.insert(fileName, found);
    return found;
}

QIcon NameIconProvider::icon(const QFileInfo &info) const
{
    // Folders get the shared Folder icon with no name look-up, so only file names fill the cache.
    return info.isDir() ? icon(Folder) : named(info.fileName()).icon;
}

QString NameIconProvider::type(const QFileInfo &info) const
{
    return info.isDir() ? QStringLiteral("Folder") : named(info.fileName()).type;
}

NameIconProvider *NameIcons()
{
    static auto *const icons = [] {
        auto *provider = new NameIconProvider;
        // The provider keeps these once made: made here, on the window's thread, the file
        // models' threads only read them.
        provider->icon(QAbstractFileIconProvider::Folder);
        provider->icon(QAbstractFileIconProvider::File);
        return provider;
    }();
    return icons;
}

// ---- Thumbnails ----------------------------------------------------------------------------

ThumbnailCache::ThumbnailCache(QObject *parent) : QObject(parent)
{
    // At most two pictures are read at once; further reads wait queued in the pool.
    m_pool.setMaxThreadCount(2);
}

ThumbnailCache::~ThumbnailCache()
{
    // A read still running finishes first: it posts to this object.
    m_pool.clear();
    m_pool.waitForDone();
}

QPixmap ThumbnailCache::thumbnail(const QString &path, const QDateTime &modified)
{
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->modified == modified)
        return found->done ? found->pixmap : QPixmap();
    // A first ask, or an ask after the file's modification time changed, stores a pending entry,
    // so later paints of the same file return null without starting another read until delivery.
    m_entries.insert(path, Entry{modified, false, {}, {}});
    // Captured now so that deliver can recognise and drop a result started before a clear.
    const quint64 generation = m_generation;
    m_pool.start([this, generation, path, modified] {
        QString refusal;
        const QImage image = ReadThumbnail(path, ThumbnailSize, &refusal);
        // The cache waits for its reads before it goes, so this is still alive here.
        QMetaObject::invokeMethod(
            this,
            [this, generation, path, modified, image, refusal] {
                deliver(generation, path, modified, image, refusal);
            },
            Qt::QueuedConnection);
    });
    // Null while the read is pending.
    return {};
}

QString ThumbnailCache::refusal(const QString &path) const
{
    const auto found = m_entries.constFind(path);
    return found != m_entries.constEnd() && found->done ? found->refusal : QString();
}

void ThumbnailCache::clear()
{
    // Raising the generation makes deliver ignore reads already running, and clearing the pool
    // drops the reads still queued.
    ++m_generation;
    m_pool.clear();
    m_entries.clear();
}

void ThumbnailCache::deliver(quint64 generation, const QString &path, const QDateTime &modified, const QImage &image,
                             const QString &refusal)
{
    // A result from before a clear is dropped, and so is one for a file modified since it was
    // asked for, whose newer entry has its own read pending.
    if (generation != m_generation)
        return;
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || found->modified != modified)
        return;
    found->done = true;
    // A null image gives a null pixmap; initStyleOption then keeps the plain icon, or shows the
    // warning sign when a refusal was recorded.
    found->pixmap = QPixmap::fromImage(image);
    found->refusal = refusal;
    emit thumbnailReady(path);
}

ThumbnailDelegate::ThumbnailDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void ThumbnailDelegate::setEnabled(bool on)
{
    m_enabled = on;
    // Switching off forgets every thumbnail, so switching on again reads each picture anew.
    if (!on)
        m_cache.clear();
}

QString ThumbnailDelegate::picturePath(const QModelIndex &index) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
    // Only column 0 of a file-system model, for a non-folder whose name matches the picture masks;
    // names decide, so nothing is opened while painting.
    if (!m_enabled || !files || index.column() != 0 || files->isDir(index) ||
        !MatchesMaskList(files->fileName(index), ImageFileMasks))
        return QString();
    return files->filePath(index);
}

void ThumbnailDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QString path = picturePath(index);
    if (path.isEmpty())
        return;
    // picturePath returned a path only after its qobject_cast succeeded, so this cast holds.
    const auto *files = static_cast<const QFileSystemModel *>(index.model());
    // The first paint of a picture starts its read here; the cache is mutable because this method
    // is const.
    const QPixmap picture = m_cache.thumbnail(path, files->lastModified(index));
    if (!picture.isNull())
        option->icon = QIcon(picture);
    else if (!m_cache.refusal(path).isEmpty())
        option->icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

bool ThumbnailDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    const QString path = picturePath(index);
    const QString refusal = path.isEmpty() ? QString() : m_cache.refusal(path);
    // Only tool-tip events for a refused picture are answered here; other help events, and
    // pictures that are pending or were read fine, get the default handling.
    if (event && event->type() == QEvent::ToolTip && !refusal.isEmpty()) {
        QToolTip::showText(event->globalPos(), refusal, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
