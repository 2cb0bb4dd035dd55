#include "sitetools/SiteMapScan.h"

#include "core/BVFiles.h"
#include "core/BVStrings.h"
#include "core/CharacterEntities.h"
#include "core/FileFinder.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char *const SiteMapImageTypes = "*.gif;*.bmp;*.jpg;*.jpeg;*.png;*.swf;";
const char *const SiteMapTitleTypes = "*.htm;*.html;*.php;*.php4;*.php5;";

QString SiteMapURL(const QByteArray &nativePath, const QByteArray &nativeRoot)
{
    const QByteArray relative = nativePath.startsWith(nativeRoot) ? nativePath.mid(nativeRoot.size())
                                                                  : nativePath.mid(nativePath.lastIndexOf('/') + 1);
    return QString::fromLatin1(relative.toPercentEncoding(QByteArrayLiteral("/")));
}

QString SiteMapURL(const QString &path, const QString &root)
{
    return SiteMapURL(QFile::encodeName(path), QFile::encodeName(root));
}

namespace
{

// The whole file at a path as the file system names it; false when it cannot be read.
bool readNativeFile(const QByteArray &path, QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(fd);
            return got == 0;
        }
        bytes.append(buffer, qsizetype(got));
    }
}

bool isRegularFile(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString PageLinkText(const QByteArray &nativePath, const QString &name, bool usePageTitles)
{
    if (!usePageTitles || !ExtensionInList(name, QLatin1String(SiteMapTitleTypes)))
        return name;
    QByteArray bytes;
    if (!readNativeFile(nativePath, bytes))
        return name;
    QString text;
    TextCodec::TextFile::fromBytes(bytes, &text);
    const QString title =
        DecodeCharacterReferences(ExtractBetween(text, QStringLiteral("<title>"), QStringLiteral("</title>"), true));
    return title.isEmpty() ? name : title;
}

QString PageLinkText(const QString &path, bool usePageTitles)
{
    return PageLinkText(QFile::encodeName(path), QFileInfo(path).fileName(), usePageTitles);
}

QByteArray FolderDefaultPage(const QByteArray &nativeFolder)
{
    for (const char *name : {"index.html", "index.htm", "welcome.html", "index.php", "index.asp"}) {
        if (isRegularFile(nativeFolder + name))
            return nativeFolder + name;
    }
    return {};
}

QString FolderDefaultPage(const QString &folder)
{
    return QFile::decodeName(FolderDefaultPage(QFile::encodeName(folder)));
}

namespace
{

QString folderName(const QString &folder)
{
    QString path = folder;
    if (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

SiteMapScanner::SiteMapScanner(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<TDataRec>();
}

SiteMapScanner::~SiteMapScanner()
{
    stop();
}

bool SiteMapScanner::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void SiteMapScanner::stop()
{
    m_stop.store(true);
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

void SiteMapScanner::start(const SiteMapScanOptions &options)
{
    stop();
    m_stop.store(false);
    // The worker only reads the options and this object's stop flag; everything it finds
    // is posted back by queued signals.
    m_thread = QThread::create([this, options] {
        TBVFileFinder finder;
        int count = 0;
        bool first = true;
        const QByteArray nativeRoot = QFile::encodeName(options.root);
        // Folders as the file system names them, told by their parents' listing: a name
        // that is no UTF-8 has lost its bytes in the folder's path as text.
        QHash<QString, QByteArray> nativeFolders{{options.root, nativeRoot}};
        finder.OnNewFolder = [&](TBVFileFinder &sender, const QString &folder, bool &ignore) {
            if (m_stop.load()) {
                sender.Stop();
                ignore = true;
                return;
            }
            const QByteArray nativeFolder =
                nativeFolders.contains(folder) ? nativeFolders.take(folder) : QFile::encodeName(folder);
            ignore = options.ignoreFolders.contains(folder);
            emit lookingIn(folder, ignore);
            if (ignore)
                return;
            TDataRec rec;
            rec.NodePath = folder;
            rec.NodeFolder = folder;
            rec.IsFolder = true;
            rec.LinkText = first ? QStringLiteral("Home") : folderName(folder);
            const QByteArray page = FolderDefaultPage(nativeFolder);
            rec.LinkURL = page.isEmpty() ? QString() : SiteMapURL(page, nativeRoot);
            first = false;
            emit nodeFound(rec, int(SiteMapPicture::Folder));
        };
        finder.OnFound = [&](TBVFileFinder &sender, const QString &folder, const TSearchRec &info) {
            if (m_stop.load()) {
                sender.Stop();
                return;
            }
            if (info.Directory) {
                nativeFolders.insert(folder + info.Name + QLatin1Char('/'), info.NativePath + '/');
                return;
            }
            const QString path = folder + info.Name;
            if (!ExtensionInList(path, options.fileTypes))
                return;
            emit fileListed(path);
            if (path == options.outputFile || options.ignoreFiles.contains(path))
                return;
            TDataRec rec;
            rec.NodePath = path;
            rec.NodeFolder = folder;
            rec.LinkText = PageLinkText(info.NativePath, info.Name, options.usePageTitles);
            rec.LinkURL = SiteMapURL(info.NativePath, nativeRoot);
            ++count;
            const bool image = ExtensionInList(path, QLatin1String(SiteMapImageTypes));
            emit nodeFound(rec, int(image ? SiteMapPicture::Image : SiteMapPicture::File));
        };
        finder.OnUnreadableFolder = [&](TBVFileFinder &, const QString &folder, const QString &reason) {
            if (!options.ignoreFolders.contains(folder))
                emit folderSkipped(folder, reason);
        };
        try {
            finder.setLocation(options.root);
            finder.setFilename(QStringLiteral("*.*"));
            finder.setAttributes(ffNormal | ffArchive | ffReadonly | ffHidden | ffSystem | ffDirectory);
            finder.setSubfolders(true);
            finder.Execute();
        } catch (const EFindFileError &) {
            // A root that is gone gives an empty map; the window says so.
        }
        emit finished(count, m_stop.load());
    });
    m_thread->start();
}
