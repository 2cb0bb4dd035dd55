#include "sitetools/CurlFtpTransport.h"

#include <curl/curl.h>

#include <QFile>
#include <QUrl>

#include <mutex>

namespace
{

constexpr long TimeoutSeconds = 15;

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A path for the URL: every byte but "/" percent-encoded, so that names with blanks,
// "#", "?" or "%" reach the server as written. An absolute folder keeps its leading "/".
QByteArray urlPath(const QString &path)
{
    QByteArray encoded = QUrl::toPercentEncoding(path, "/");
    if (encoded.startsWith('/'))
        encoded = "%2F" + encoded.mid(1);
    return encoded;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

} // namespace

class CurlFtpWorker : public QObject
{
    Q_OBJECT

public:
    explicit CurlFtpWorker(std::shared_ptr<std::atomic<bool>> cancelled) : m_cancelled(std::move(cancelled)) {}
    ~CurlFtpWorker() override { close(); }

    FtpConnection connection;

    void login() { emit finished(perform(folderUrl(QString()), {}, nullptr, true)); }

    void changeFolder(const QString &folder) { emit finished(perform(folderUrl(folder), {}, nullptr, true)); }

    void makeFolder(const QString &folder)
    {
        if (hasLineBreak(folder))
            return emit finished(refused(folder));
        emit finished(perform(folderUrl(QString()), {QStringLiteral("MKD ") + folder}, nullptr, true));
    }

    void store(const QString &localPath, const QString &folder, const QString &remoteName)
    {
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly)) {
            FtpReply reply;
            reply.message = QStringLiteral("%1: %2").arg(localPath, file.errorString());
            return emit finished(reply);
        }
        m_lastSent = -1;
        emit finished(perform(folderUrl(folder) + urlPath(remoteName), {}, &file, false));
    }

    void rename(const QString &folder, const QString &from, const QString &to)
    {
        if (hasLineBreak(from) || hasLineBreak(to))
            return emit finished(refused(from));
        emit finished(
            perform(folderUrl(folder), {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to}, nullptr, true));
    }

    void remove(const QString &folder, const QString &name)
    {
        if (hasLineBreak(name))
            return emit finished(refused(name));
        emit finished(perform(folderUrl(folder), {QStringLiteral("DELE ") + name}, nullptr, true));
    }

    void quit()
    {
        close(); // curl says QUIT on a connection it still holds
        FtpReply reply;
        reply.ok = true;
        reply.code = 221;
        emit finished(reply);
    }

signals:
    void finished(const FtpReply &reply);
    void progress(qint64 sent);

private:
    static FtpReply refused(const QString &name)
    {
        FtpReply reply;
        reply.message = QStringLiteral("The name \"%1\" holds a line break and cannot be sent.").arg(name);
        return reply;
    }

    QByteArray folderUrl(const QString &folder) const
    {
        QString host = connection.host;
        if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        QByteArray url = "ftp://" + QUrl::toAce(host) + ':' + QByteArray::number(connection.port) + '/';
        if (url.contains("://:"))
            url = "ftp://" + host.toUtf8() + ':' + QByteArray::number(connection.port) + '/';
        if (!folder.isEmpty()) {
            url += urlPath(folder);
            if (!url.endsWith('/'))
                url += '/';
        }
        return url;
    }

    static size_t readFile(char *buffer, size_t size, size_t count, void *user)
    {
        auto *file = static_cast<QFile *>(user);
        const qint64 read = file->read(buffer, qint64(size * count));
        return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
    }

    static int transferInfo(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
    {
        auto *self = static_cast<CurlFtpWorker *>(user);
        if (self->m_cancelled->load())
            return 1;
        if (self->m_uploading && sent != self->m_lastSent) {
            self->m_lastSent = sent;
            emit self->progress(qint64(sent));
        }
        return 0;
    }

    // Keeps the server's last reply line for the messages.
    static int debugLine(CURL *, curl_infotype type, char *data, size_t size, void *user)
    {
        if (type != CURLINFO_HEADER_IN)
            return 0;
        auto *self = static_cast<CurlFtpWorker *>(user);
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            self->m_lastLine = line;
        // "234": the server accepted AUTH; curl goes on only once the TLS handshake succeeded.
        if (line.startsWith(QLatin1String("234 ")))
            self->m_encrypted = true;
        return 0;
    }

    FtpReply perform(const QByteArray &url, const QStringList &commands, QFile *upload, bool noBody)
    {
        FtpReply reply;
        if (m_cancelled->load()) {
            reply.cancelled = true;
            return reply;
        }
        if (!m_curl)
            m_curl = curl_easy_init();
        if (!m_curl) {
            reply.message = QStringLiteral("The FTP client could not be started.");
            return reply;
        }
        // A reset keeps the open connection; every option is set again below.
        curl_easy_reset(m_curl);
        char errors[CURL_ERROR_SIZE] = {};
        const QByteArray user = connection.userName.toUtf8();
        const QByteArray password = connection.password.toUtf8();
        const QByteArray caFile = QFile::encodeName(connection.caFile);
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errors);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, TimeoutSeconds);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, TimeoutSeconds);
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(connection.allowPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, caFile.constData());
        if (!connection.passive)
            curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlFtpWorker::transferInfo);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &CurlFtpWorker::debugLine);
        curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
        curl_slist *quote = nullptr;
        QList<QByteArray> commandBytes;
        for (const QString &command : commands) {
            commandBytes.append(command.toUtf8());
            quote = curl_slist_append(quote, commandBytes.last().constData());
        }
        if (quote)
            curl_easy_setopt(m_curl, CURLOPT_POSTQUOTE, quote);
        if (noBody)
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        if (upload) {
            curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlFtpWorker::readFile);
            curl_easy_setopt(m_curl, CURLOPT_READDATA, upload);
            curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->size()));
        }
        m_lastLine.clear();
        m_uploading = upload != nullptr;
        const CURLcode result = curl_easy_perform(m_curl);
        m_uploading = false;
        curl_slist_free_all(quote);

        long code = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
        reply.code = int(code);
        reply.ok = result == CURLE_OK;
        reply.encrypted = reply.ok && m_encrypted;
        if (reply.ok)
            return reply;
        if (result == CURLE_ABORTED_BY_CALLBACK && m_cancelled->load()) {
            reply.cancelled = true;
            close();
            return reply;
        }
        if (result == CURLE_USE_SSL_FAILED)
            reply.message = QStringLiteral("The server offers no encrypted connection (TLS), and this server profile "
                                           "does not allow unencrypted FTP.");
        else if (result == CURLE_PEER_FAILED_VERIFICATION || result == CURLE_SSL_CACERT_BADFILE ||
                 result == CURLE_SSL_CONNECT_ERROR)
            reply.message = QStringLiteral("The server's certificate could not be verified: ") +
                            QString::fromUtf8(*errors ? errors : curl_easy_strerror(result));
        else if (code >= 400 && !m_lastLine.isEmpty())
            reply.message = m_lastLine;
        else
            reply.message = QString::fromUtf8(*errors ? errors : curl_easy_strerror(result));
        return reply;
    }

    void close()
    {
        m_encrypted = false;
        if (m_curl) {
            curl_easy_cleanup(m_curl);
            m_curl = nullptr;
        }
    }

    std::shared_ptr<std::atomic<bool>> m_cancelled;
    CURL *m_curl = nullptr;
    QString m_lastLine;
    bool m_uploading = false;
    bool m_encrypted = false; // the control connection of the open connection
    curl_off_t m_lastSent = -1;
};

CurlFtpTransport::CurlFtpTransport(QObject *parent)
    : FtpTransport(parent), m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    initCurlOnce();
    qRegisterMetaType<FtpReply>();
    m_worker = new CurlFtpWorker(m_cancelled);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CurlFtpWorker::finished, this, &FtpTransport::finished, Qt::QueuedConnection);
    connect(m_worker, &CurlFtpWorker::progress, this, &FtpTransport::progress, Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("ftp upload"));
    m_thread.start();
}

CurlFtpTransport::~CurlFtpTransport()
{
    // A transfer still running ends at its next progress call.
    m_cancelled->store(true);
    m_thread.quit();
    m_thread.wait();
}

template <typename Call> void CurlFtpTransport::post(Call call)
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call] { call(*worker); }, Qt::QueuedConnection);
}

void CurlFtpTransport::setConnection(const FtpConnection &connection)
{
    post([connection](CurlFtpWorker &worker) { worker.connection = connection; });
}

void CurlFtpTransport::login()
{
    post([](CurlFtpWorker &worker) { worker.login(); });
}

void CurlFtpTransport::changeFolder(const QString &folder)
{
    post([folder](CurlFtpWorker &worker) { worker.changeFolder(folder); });
}

void CurlFtpTransport::makeFolder(const QString &folder)
{
    post([folder](CurlFtpWorker &worker) { worker.makeFolder(folder); });
}

void CurlFtpTransport::store(const QString &localPath, const QString &folder, const QString &remoteName)
{
    post([=](CurlFtpWorker &worker) { worker.store(localPath, folder, remoteName); });
}

void CurlFtpTransport::rename(const QString &folder, const QString &from, const QString &to)
{
    post([=](CurlFtpWorker &worker) { worker.rename(folder, from, to); });
}

void CurlFtpTransport::remove(const QString &folder, const QString &name)
{
    post([=](CurlFtpWorker &worker) { worker.remove(folder, name); });
}

void CurlFtpTransport::quit()
{
    post([](CurlFtpWorker &worker) { worker.quit(); });
}

void CurlFtpTransport::cancel()
{
    m_cancelled->store(true);
}

#include "CurlFtpTransport.moc"
