#include "sitetools/CurlFtpTransport.h"

#include "sitetools/FtpReplyLines.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// What the transport (main thread) and its worker share: the cancel flag and the sockets
// libcurl holds open, so that a cancel can cut them from outside the worker.
struct CurlFtpShared {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    QSet<curl_socket_t> sockets;

    void cancel()
    {
        if (cancelled.exchange(true))
            return;
        // Whatever libcurl waits for (a reply, room to send) ends at once, and the
        // connection goes without a QUIT that a stalled server would never answer.
        const std::lock_guard<std::mutex> lock(mutex);
        for (const curl_socket_t socket : std::as_const(sockets))
            ::shutdown(socket, SHUT_RDWR);
    }
};

namespace
{

constexpr long TimeoutSeconds = 15;
// Removing an incomplete file after a cancel: nobody waits for it, but it should not
// linger either.
constexpr long CleanupTimeoutSeconds = 5;
// How long a failed transfer waits for the server's reply about it.
constexpr int LateReplyMilliseconds = 3000;

// Workers still running after their transport was destroyed; the program waits for them,
// briefly, as it ends.
std::mutex ftpWorkersMutex;
std::condition_variable ftpWorkersDone;
int ftpLiveWorkers = 0;

void waitForFtpWorkers()
{
    std::unique_lock<std::mutex> lock(ftpWorkersMutex);
    ftpWorkersDone.wait_for(lock, std::chrono::seconds(CleanupTimeoutSeconds * 2), [] { return ftpLiveWorkers == 0; });
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        qAddPostRoutine(waitForFtpWorkers);
    });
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

// The server said no to the request.
QString refusalText(CurlFtpTransport::Request request)
{
    using Request = CurlFtpTransport::Request;
    switch (request) {
    case Request::ChangeFolder:
        return QStringLiteral("The server refused to open the remote folder: it does not exist or may not be entered.");
    case Request::MakeFolder:
        return QStringLiteral("The server refused to create the remote folder (a folder above it may be missing, or "
                              "writing there is not allowed).");
    case Request::Store:
        return QStringLiteral("The server refused to store the file (writing there may not be allowed).");
    case Request::Rename:
        return QStringLiteral("The server refused to rename the file.");
    case Request::Remove:
        return QStringLiteral("The server refused to delete the file.");
    case Request::Login:
        break;
    }
    return QStringLiteral("The server refused access.");
}

} // namespace

QString CurlFtpTransport::failureText(Request request, int curlResult, int replyCode)
{
    // What the client found itself comes first; the server's last reply may be about
    // something else then (a 530 to AUTH TLS from a server without TLS).
    switch (curlResult) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The server's address could not be found.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("The server could not be reached: nothing answers at its address and port.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The server did not answer in time.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The server offers no encrypted connection (TLS), and this server profile does not allow "
                              "unencrypted FTP.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("The server's certificate could not be verified, so nothing was sent to it.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("The encrypted connection (TLS) to the server could not be set up.");
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QStringLiteral("No data connection to the server could be opened; switching \"Use Passive Mode\" in the "
                              "server profile may help.");
    case CURLE_READ_ERROR:
        return QStringLiteral("The file could not be read.");
    default:
        break;
    }
    // Then the server's reply, where it names a reason.
    switch (replyCode) {
    case 421:
        return QStringLiteral("The server closed the connection (it may be busy or shutting down).");
    case 426:
        return QStringLiteral("The server broke off the transfer of the file.");
    case 451:
        if (request == Request::Store)
            return QStringLiteral("The server could not write the file on its side: its disk may be full, or the "
                                  "file larger than it allows.");
        return QStringLiteral("The server could not go on because of an error on its side.");
    case 452:
    case 552:
        return QStringLiteral("The server has no room left for the file.");
    case 530:
        return QStringLiteral("The server refused the login: check the user name and password of the server profile.");
    case 522:
        return QStringLiteral("The server refused the encrypted data connection.");
    case 553:
        if (request == Request::Store)
            return QStringLiteral("The server refused to create the file (writing into the remote folder may not be "
                                  "allowed, or the file name is not accepted).");
        return QStringLiteral("The server does not accept this file name.");
    case 450:
    case 550:
        return refusalText(request);
    default:
        break;
    }
    switch (curlResult) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The server refused the login: check the user name and password of the server profile.");
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("The server has no room left for the file.");
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        return refusalText(request);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return request == Request::Store
                   ? QStringLiteral("The connection to the server broke off while the file was being sent.")
                   : QStringLiteral("The connection to the server broke off.");
    default:
        return request == Request::Store ? QStringLiteral("The file could not be sent.")
                                         : QStringLiteral("The server did not do what was asked.");
    }
}

void CurlFtpTransport::describeFailure(FtpReply &reply, Request request, int curlResult, const QString &serverLine,
                                       const QString &clientText)
{
    reply.message = failureText(request, curlResult, reply.code);
    QStringList detail;
    if (reply.code >= 400 && !serverLine.isEmpty())
        detail << QStringLiteral("Server's reply: ") + serverLine;
    detail << QStringLiteral("FTP client: ") + clientText;
    reply.detail = detail.join(QLatin1Char('\n'));
}

class CurlFtpWorker : public QObject
{
    Q_OBJECT

public:
    using Request = CurlFtpTransport::Request;

    explicit CurlFtpWorker(std::shared_ptr<CurlFtpShared> shared) : m_shared(std::move(shared))
    {
        const std::lock_guard<std::mutex> lock(ftpWorkersMutex);
        ++ftpLiveWorkers;
    }
    ~CurlFtpWorker() override
    {
        close();
        const std::lock_guard<std::mutex> lock(ftpWorkersMutex);
        --ftpLiveWorkers;
        ftpWorkersDone.notify_all();
    }

    FtpConnection connection;

    void login() { emit finished(perform(Request::Login, folderUrl(QString()), {}, nullptr)); }

    void changeFolder(const QString &folder)
    {
        emit finished(perform(Request::ChangeFolder, folderUrl(folder), {}, nullptr));
    }

    void makeFolder(const QString &folder)
    {
        if (hasLineBreak(folder))
            return emit finished(refused(folder));
        emit finished(perform(Request::MakeFolder, folderUrl(QString()), {QStringLiteral("MKD ") + folder}, nullptr));
    }

    void store(const QString &localPath, const QString &folder, const QString &remoteName)
    {
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly)) {
            FtpReply reply;
            reply.message = QStringLiteral("The file could not be read.");
            reply.detail = QStringLiteral("%1: %2").arg(localPath, file.errorString());
            return emit finished(reply);
        }
        m_lastSent = -1;
        FtpReply reply = perform(Request::Store, folderUrl(folder) + urlPath(remoteName), {}, &file);
        if (!reply.ok && m_lines.storeOpened()) {
            // The server had opened the remote file: what arrived of it goes again, also
            // after a cancel, on a connection of its own where the old one is gone.
            m_cleaning = true;
            reply.partialLeft =
                !perform(Request::Remove, folderUrl(folder), {QStringLiteral("DELE ") + remoteName}, nullptr).ok;
            m_cleaning = false;
        }
        emit finished(reply);
    }

    void rename(const QString &folder, const QString &from, const QString &to)
    {
        if (hasLineBreak(from) || hasLineBreak(to))
            return emit finished(refused(from));
        emit finished(perform(Request::Rename, folderUrl(folder),
                              {QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to}, nullptr));
    }

    void remove(const QString &folder, const QString &name)
    {
        if (hasLineBreak(name))
            return emit finished(refused(name));
        emit finished(perform(Request::Remove, folderUrl(folder), {QStringLiteral("DELE ") + name}, nullptr));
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

    // Only the removal of an incomplete file runs after a cancel.
    bool cancelled() const { return m_shared->cancelled.load() && !m_cleaning; }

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
        if (self->cancelled())
            return 1;
        if (self->m_uploading && sent != self->m_lastSent) {
            self->m_lastSent = sent;
            emit self->progress(qint64(sent));
        }
        return 0;
    }

    // Whether the control connection of the running transfer is a TLS one, as libcurl
    // holds it: a reply line can claim anything.
    static bool controlConnectionEncrypted(CURL *curl)
    {
        curl_tlssessioninfo *info = nullptr;
        return curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &info) == CURLE_OK && info &&
               info->backend != CURLSSLBACKEND_NONE && info->internals;
    }

    // Hands the command and reply lines to the reader, with whether the connection they
    // went over is a TLS one.
    static int debugLine(CURL *curl, curl_infotype type, char *data, size_t size, void *user)
    {
        if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
            return 0;
        auto *self = static_cast<CurlFtpWorker *>(user);
        const QByteArrayView bytes(data, qsizetype(size));
        if (type == CURLINFO_HEADER_OUT)
            self->m_lines.commandSent(bytes, controlConnectionEncrypted(curl));
        else
            self->m_lines.replyReceived(bytes, controlConnectionEncrypted(curl));
        return 0;
    }

    // Every socket libcurl opens is known, so that a cancel can cut it.
    static curl_socket_t openSocket(void *user, curlsocktype, curl_sockaddr *address)
    {
        auto *self = static_cast<CurlFtpWorker *>(user);
        const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket == CURL_SOCKET_BAD)
            return socket;
        const std::lock_guard<std::mutex> lock(self->m_shared->mutex);
        if (self->cancelled()) {
            ::close(socket);
            return CURL_SOCKET_BAD;
        }
        self->m_shared->sockets.insert(socket);
        return socket;
    }

    static int closeSocket(void *user, curl_socket_t socket)
    {
        auto *self = static_cast<CurlFtpWorker *>(user);
        if (self->m_uploading && !self->cancelled() && self->isPlainControlConnection(socket))
            self->readLateReply(socket);
        const std::lock_guard<std::mutex> lock(self->m_shared->mutex);
        self->m_shared->sockets.remove(socket);
        return ::close(socket);
    }

    // The control connection: the one to the server's port. Its lines are only readable
    // here where they do not go over TLS.
    bool isPlainControlConnection(curl_socket_t socket) const
    {
        if (m_encrypted || m_lines.encrypted())
            return false;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        int port = -1;
        if (address.ss_family == AF_INET)
            port = ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
        else if (address.ss_family == AF_INET6)
            port = ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
        return port == connection.port;
    }

    // libcurl drops the connection when sending a file fails, without reading the reply
    // the server sent about it: a server that could not write the file ("451 Failure
    // writing to local file") closes the data connection, and libcurl only sees that as
    // a reset. The reply, which names the cause, is read before the connection goes.
    void readLateReply(curl_socket_t socket)
    {
        const int repliesBefore = m_lines.replyCount();
        QDeadlineTimer deadline(LateReplyMilliseconds);
        char buffer[1024];
        while (m_lines.replyCount() == repliesBefore && !cancelled()) {
            pollfd readable{socket, POLLIN, 0};
            if (::poll(&readable, 1, int(deadline.remainingTime())) <= 0)
                return;
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0)
                return;
            m_lines.replyReceived(QByteArrayView(buffer, qsizetype(got)), false);
        }
    }

    FtpReply perform(Request request, const QByteArray &url, const QStringList &commands, QFile *upload)
    {
        FtpReply reply;
        if (cancelled()) {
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
        const long timeout = m_shared->cancelled.load() ? CleanupTimeoutSeconds : TimeoutSeconds;
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errors);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        if (m_shared->cancelled.load())
            curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, timeout * 2);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(connection.allowPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        // TLS 1.2 at most. On TLS 1.3 the server sends session tickets on each data
        // connection once it has read our side of the handshake, which can be after
        // libcurl has sent a whole file and closed the connection. Meeting a closed
        // socket, the tickets are answered with a reset, and the reset makes the server's
        // system drop the end of the file it had not read yet ("426 Failure reading
        // network stream"). Later data connections of the same upload, which must resume
        // the TLS session (vsftpd's default), are then refused too ("522 SSL connection
        // failed: session reuse required"). TLS 1.2 sends nothing after its handshake.
        curl_easy_setopt(m_curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, caFile.constData());
        if (!connection.passive)
            curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlFtpWorker::transferInfo);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETFUNCTION, &CurlFtpWorker::openSocket);
        curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtpWorker::closeSocket);
        curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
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
        if (!upload)
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        if (upload) {
            curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &CurlFtpWorker::readFile);
            curl_easy_setopt(m_curl, CURLOPT_READDATA, upload);
            curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->size()));
        }
        m_lines = FtpReplyLines();
        m_uploading = upload != nullptr;
        const CURLcode result = curl_easy_perform(m_curl);
        m_uploading = false;
        curl_slist_free_all(quote);
        // A request that exchanged commands tells which connection it used (it may be a
        // new one); one that did not leaves the open connection as it was.
        if (m_lines.exchanged())
            m_encrypted = m_lines.encrypted();

        long code = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
        reply.code = int(code);
        reply.ok = result == CURLE_OK;
        reply.encrypted = reply.ok && m_encrypted;
        if (reply.ok)
            return reply;
        // A reply libcurl did not read (see readLateReply) is the server's last word.
        if (m_lines.lastReplyCode() >= 400 && reply.code < 400)
            reply.code = m_lines.lastReplyCode();
        if (cancelled()) {
            // Whatever libcurl made of the cut connection, the user ended it.
            reply.cancelled = true;
            close();
            return reply;
        }
        CurlFtpTransport::describeFailure(reply, request, int(result), m_lines.lastReply(),
                                          QString::fromUtf8(*errors ? errors : curl_easy_strerror(result)));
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

    std::shared_ptr<CurlFtpShared> m_shared;
    CURL *m_curl = nullptr;
    FtpReplyLines m_lines; // of the request now running (or just ended)
    bool m_uploading = false;
    bool m_cleaning = false;    // removing an incomplete file, also after a cancel
    bool m_encrypted = false;   // the control connection of the open connection
    curl_off_t m_lastSent = -1;
};

CurlFtpTransport::CurlFtpTransport(QObject *parent) : FtpTransport(parent), m_shared(std::make_shared<CurlFtpShared>())
{
    initCurlOnce();
    qRegisterMetaType<FtpReply>();
    // The thread has no parent: once the transport is gone it ends after the request it is
    // on, and it and the worker delete themselves.
    m_thread = new QThread;
    m_worker = new CurlFtpWorker(m_shared);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    connect(m_worker, &CurlFtpWorker::finished, this, &FtpTransport::finished, Qt::QueuedConnection);
    connect(m_worker, &CurlFtpWorker::progress, this, &FtpTransport::progress, Qt::QueuedConnection);
    m_thread->setObjectName(QStringLiteral("ftp upload"));
    m_thread->start();
}

CurlFtpTransport::~CurlFtpTransport()
{
    // No waiting here: the running request ends at once, and the worker goes by itself.
    m_shared->cancel();
    m_thread->quit();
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
    m_shared->cancel();
}

#include "CurlFtpTransport.moc"
