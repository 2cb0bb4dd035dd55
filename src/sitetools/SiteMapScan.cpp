#include "sitetools/SiteMapScan.h"

#include "core/BVFiles.h"
#include "core/BVStrings.h"
#include "core/CharacterEntities.h"
#include "core/FileFinder.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "sitetools/FindBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <sys/stat.h>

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

// The text between the first "<title>" and the first "</title>" (any case), decoded as
// the editor decodes the page.
QString pageTitle(const QByteArray &bytes)
{
    static const FindBytes::BytePattern openTag("<title>", true);
    static const FindBytes::BytePattern closeTag("</title>", true);
    const qsizetype open = openTag.indexIn(bytes, 0);
    const qsizetype close = closeTag.indexIn(bytes, 0);
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || TextCodec::looksLikeUtf16(bytes);
    if (!utf16 && (open < 0 || close < open + 7))
        return {};
    // A page the editor reads as UTF-8 needs only its title decoded.
    if (!utf16 && TextCodec::isValidUtf8(bytes))
        return QString::fromUtf8(bytes.constData() + open + 7, close - open - 7);
    return ExtractBetween(TextCodec::textOfFile(bytes), QStringLiteral("<title>"), QStringLiteral("</title>"), true);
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
    if (!RegularFile::readAll(nativePath, &bytes))
        return name;
    const QString title = DecodeCharacterReferences(pageTitle(bytes));
    // A title of blanks alone (or of no-break spaces, which decode to blanks) would make a
    // link nobody can see or click; the file name stands in. Other titles keep their blanks.
    return title.trimmed().isEmpty() ? name : title;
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

void SiteMapScanner::post(Found found)
{
    // The scanner's thread is woken for a batch: a hundred entries, the end of the walk,
    // or what came within a fiftieth of a second.
    const bool last = found.kind == Found::Finished;
    QMutexLocker lock(&m_mutex);
    m_found.append(std::move(found));
    if (!m_wakePending && (last || m_found.size() >= 100 || m_sinceWake.elapsed() >= 20)) {
        m_wakePending = true;
        m_sinceWake.restart();
        QMetaObject::invokeMethod(this, &SiteMapScanner::handOn, Qt::QueuedConnection);
    }
}

void SiteMapScanner::handOn()
{
    // A bounded batch, so the window stays responsive while a fast walk runs ahead.
    constexpr qsizetype Batch = 1000;
    QList<Found> batch;
    {
        QMutexLocker lock(&m_mutex);
        if (m_found.size() <= Batch) {
            batch.swap(m_found);
            m_wakePending = false;
        } else {
            batch = m_found.first(Batch);
            m_found.remove(0, Batch);
            QMetaObject::invokeMethod(this, &SiteMapScanner::handOn, Qt::QueuedConnection);
        }
    }
    for (const Found &found : std::as_const(batch)) {
        switch (found.kind) {
        case Found::LookingIn:
            emit lookingIn(found.text, found.flag);
            break;
        case Found::FileListed:
            emit fileListed(found.text);
            break;
        case Found::Node:
            emit nodeFound(found.record, found.number);
            break;
        case Found::Skipped:
            emit folderSkipped(found.text, found.reason);
            break;
        case Found::Finished:
            emit finished(found.number, found.flag);
            break;
        }
    }
}

void SiteMapScanner::start(const SiteMapScanOptions &options)
{
    stop();
    m_stop.store(false);
    {
        // What an earlier, stopped scan left is not this scan's.
        QMutexLocker lock(&m_mutex);
        m_found.clear();
        m_sinceWake.start();
    }
    // The worker only reads the options and this object's stop flag; everything it finds
    // it posts to the queue that handOn empties.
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
            post({Found::LookingIn, {}, folder, {}, 0, ignore});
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
            post({Found::Node, rec, {}, {}, int(SiteMapPicture::Folder), false});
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
            post({Found::FileListed, {}, path, {}, 0, false});
            if (path == options.outputFile || options.ignoreFiles.contains(path))
                return;
            TDataRec rec;
            rec.NodePath = path;
            rec.NodeFolder = folder;
            rec.LinkText = PageLinkText(info.NativePath, info.Name, options.usePageTitles);
            rec.LinkURL = SiteMapURL(info.NativePath, nativeRoot);
            ++count;
            const bool image = ExtensionInList(path, QLatin1String(SiteMapImageTypes));
            post({Found::Node, rec, {}, {}, int(image ? SiteMapPicture::Image : SiteMapPicture::File), false});
        };
        finder.OnUnreadableFolder = [&](TBVFileFinder &, const QString &folder, const QString &reason) {
            if (!options.ignoreFolders.contains(folder))
                post({Found::Skipped, {}, folder, reason, 0, false});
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
        post({Found::Finished, {}, {}, {}, count, m_stop.load()});
    });
    m_thread->start();
}
