#include "shell/FileListIcons.h"

#include "core/MaskUtils.h"
#include "shell/PictureFiles.h"
#include "shell/tsEditorConst.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>

QImage ReadThumbnail(const QString &path, int size)
{
    return ReadPictureInSquare(path, size);
}

// ---- Plain icons by name -------------------------------------------------------------------

NameIconProvider::Named NameIconProvider::named(const QString &fileName) const
{
    {
        const QMutexLocker held(&m_lock);
        const auto found = m_named.constFind(fileName);
        if (found != m_named.constEnd())
            return *found;
    }
    const QMimeType type = m_types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon themed = QIcon::fromTheme(type.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(type.genericIconName());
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
    m_entries.insert(path, Entry{modified, false, {}});
    const quint64 generation = m_generation;
    m_pool.start([this, generation, path, modified] {
        const QImage image = ReadThumbnail(path);
        // The cache waits for its reads before it goes, so this is still alive here.
        QMetaObject::invokeMethod(
            this, [this, generation, path, modified, image] { deliver(generation, path, modified, image); },
            Qt::QueuedConnection);
    });
    return {};
}

void ThumbnailCache::clear()
{
    ++m_generation;
    m_pool.clear();
    m_entries.clear();
}

void ThumbnailCache::deliver(quint64 generation, const QString &path, const QDateTime &modified, const QImage &image)
{
    if (generation != m_generation)
        return;
    const auto found = m_entries.find(path);
    if (found == m_entries.end() || found->modified != modified)
        return;
    found->done = true;
    found->pixmap = QPixmap::fromImage(image);
    emit thumbnailReady(path);
}

ThumbnailDelegate::ThumbnailDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void ThumbnailDelegate::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        m_cache.clear();
}

void ThumbnailDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
    if (!m_enabled || !files || index.column() != 0 || files->isDir(index))
        return;
    const QString name = files->fileName(index);
    if (!MatchesMaskList(name, ImageFileMasks))
        return;
    const QPixmap picture = m_cache.thumbnail(files->filePath(index), files->lastModified(index));
    if (!picture.isNull())
        option->icon = QIcon(picture);
}
