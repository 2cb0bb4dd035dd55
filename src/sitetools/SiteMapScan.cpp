#include "sitetools/SiteMapScan.h"

#include "core/BVFiles.h"
#include "core/BVStrings.h"
#include "core/FileFinder.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

const char *const SiteMapImageTypes = "*.gif;*.bmp;*.jpg;*.jpeg;*.png;*.swf;";
const char *const SiteMapTitleTypes = "*.htm;*.html;*.php;*.php4;*.php5;";

QString SiteMapURL(const QString &path, const QString &root)
{
    if (path.startsWith(root))
        return path.mid(root.size());
    return QFileInfo(path).fileName();
}

QString DecodeHtmlText(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z]+);"));
    static const QHash<QString, QString> named{{"amp", "&"},       {"lt", "<"},      {"gt", ">"},
                                               {"quot", "\""},     {"apos", "'"},    {"nbsp", QString(QChar(0xA0))},
                                               {"copy", "\u00A9"}, {"reg", "\u00AE"}};
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString replacement;
        const QString body = m.captured(1);
        if (body.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code =
                body.at(1).toLower() == QLatin1Char('x') ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            replacement = named.value(body);
        }
        if (replacement.isEmpty())
            continue; // unknown: left as written
        out += text.mid(last, m.capturedStart() - last) + replacement;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QString PageLinkText(const QString &path, bool usePageTitles)
{
    const QString name = QFileInfo(path).fileName();
    if (!usePageTitles || !ExtensionInList(path, QLatin1String(SiteMapTitleTypes)))
        return name;
    const TextCodec::ReadResult read = TextCodec::readFile(path);
    if (!read.ok)
        return name;
    const QString title =
        DecodeHtmlText(ExtractBetween(read.text, QStringLiteral("<title>"), QStringLiteral("</title>"), true));
    return title.isEmpty() ? name : title;
}

QString FolderDefaultPage(const QString &folder)
{
    for (const char *name : {"index.html", "index.htm", "welcome.html", "index.php", "index.asp"}) {
        if (QFileInfo(folder + QLatin1String(name)).isFile())
            return folder + QLatin1String(name);
    }
    return {};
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
        finder.OnNewFolder = [&](TBVFileFinder &sender, const QString &folder, bool &ignore) {
            if (m_stop.load()) {
                sender.Stop();
                ignore = true;
                return;
            }
            ignore = options.ignoreFolders.contains(folder);
            emit lookingIn(folder, ignore);
            if (ignore)
                return;
            TDataRec rec;
            rec.NodePath = folder;
            rec.NodeFolder = folder;
            rec.IsFolder = true;
            rec.LinkText = first ? QStringLiteral("Home") : folderName(folder);
            const QString page = FolderDefaultPage(folder);
            rec.LinkURL = page.isEmpty() ? QString() : SiteMapURL(page, options.root);
            first = false;
            emit nodeFound(rec, int(SiteMapPicture::Folder));
        };
        finder.OnFound = [&](TBVFileFinder &sender, const QString &folder, const TSearchRec &info) {
            if (m_stop.load()) {
                sender.Stop();
                return;
            }
            if (info.Directory)
                return;
            const QString path = folder + info.Name;
            if (!ExtensionInList(path, options.fileTypes))
                return;
            emit fileListed(path);
            if (path == options.outputFile || options.ignoreFiles.contains(path))
                return;
            TDataRec rec;
            rec.NodePath = path;
            rec.NodeFolder = folder;
            rec.LinkText = PageLinkText(path, options.usePageTitles);
            rec.LinkURL = SiteMapURL(path, options.root);
            ++count;
            const bool image = ExtensionInList(path, QLatin1String(SiteMapImageTypes));
            emit nodeFound(rec, int(image ? SiteMapPicture::Image : SiteMapPicture::File));
        };
        try {
            finder.setLocation(options.root);
            finder.setFilename(QStringLiteral("*.*"));
            finder.setAttributes(ffNormal | ffArchive | ffReadonly | ffHidden | ffSystem);
            finder.setSubfolders(true);
            finder.Execute();
        } catch (const EFindFileError &) {
            // A root that is gone gives an empty map; the window says so.
        }
        emit finished(count, m_stop.load());
    });
    m_thread->start();
}
