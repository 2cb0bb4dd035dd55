#pragma once
// The site map's folder scan: the index page's folder and its subfolders are walked on
// a worker thread; every folder and every listed page comes back to the window's
// thread as a node record, in the finder's order (a folder, its files, its subfolders).

#include "sitetools/SiteMapOutput.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>

class QThread;

// Pictures shown for these extensions.
extern const char *const SiteMapImageTypes; // "*.gif;*.bmp;*.jpg;*.jpeg;*.png;*.swf;"
// Pages whose title is read.
extern const char *const SiteMapTitleTypes; // "*.htm;*.html;*.php;*.php4;*.php5;"

// The link target of a file below the scan root (root with a trailing "/"), as it goes
// into a page: the rest of the path after the root with its bytes percent-encoded (all
// but letters, digits, "-._~" and "/"), so that names with blanks, "#" or "?" and names
// that are no UTF-8 still lead to their file.
QString SiteMapURL(const QByteArray &nativePath, const QByteArray &nativeRoot);
// The same for paths as text, named as the file system names them.
QString SiteMapURL(const QString &path, const QString &root);

// The file's name, or with usePageTitles the text of its title element with its
// character references decoded, when it has a non-empty one. A file that cannot be read
// keeps its name. nativePath is the path as the file system names the file.
QString PageLinkText(const QByteArray &nativePath, const QString &name, bool usePageTitles);
QString PageLinkText(const QString &path, bool usePageTitles);

// The first of index.html, index.htm, welcome.html, index.php and index.asp in the
// folder (with a trailing "/"); empty when it has none.
QByteArray FolderDefaultPage(const QByteArray &nativeFolder);
QString FolderDefaultPage(const QString &folder);

struct SiteMapScanOptions {
    QString root; // the index page's folder, with a trailing "/"
    QString fileTypes;
    QSet<QString> ignoreFolders; // exact paths with trailing "/"
    QSet<QString> ignoreFiles;   // exact paths
    QString outputFile;          // left out of its own map; exact path, may be empty
    bool usePageTitles = true;
};

// Runs one scan on a thread of its own. Its signals come on the thread that created the
// scanner, in the order of the walk: the worker queues what it finds, and that thread
// hands it on in batches (one wake-up for many entries, not one for each).
class SiteMapScanner : public QObject
{
    Q_OBJECT
public:
    explicit SiteMapScanner(QObject *parent = nullptr);
    ~SiteMapScanner() override;

    void start(const SiteMapScanOptions &options);
    // Asks the walk to stop and waits until the worker has ended.
    void stop();
    bool isRunning() const;

signals:
    void lookingIn(const QString &folder, bool ignored);
    // A folder that could not be read, with the system's reason; it is not in the map.
    void folderSkipped(const QString &folder, const QString &reason);
    void fileListed(const QString &path);
    void nodeFound(const TDataRec &record, int picture);
    void finished(int filesFound, bool stopped);

private:
    struct Found {
        enum Kind { LookingIn, FileListed, Node, Skipped, Finished };
        Kind kind = Node;
        TDataRec record;   // Node
        QString text;      // the folder or file of LookingIn, FileListed and Skipped
        QString reason;    // Skipped
        int number = 0;    // the picture of a Node; the files found when Finished
        bool flag = false; // LookingIn: ignored; Finished: stopped
    };
    void post(Found found); // from the worker
    void handOn();          // on the scanner's thread

    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex; // guards the three below
    QList<Found> m_found;      // queued by the worker, not handed on yet
    bool m_wakePending = false; // handOn is on its way
    QElapsedTimer m_sinceWake;
};

Q_DECLARE_METATYPE(TDataRec)
