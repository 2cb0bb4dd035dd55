#pragma once
// The FTP client over libcurl. Requests run one at a time on a worker thread that keeps
// one connection for the whole upload; answers and progress come back as queued signals.
// Passive mode unless the profile says otherwise, 15-second time-outs, no proxy, TLS 1.2
// tried on every connection (required unless the profile allows plain FTP), and the
// server's certificate always verified.
//
// Cancelling drops the connection at once; the worker finishes on its own afterwards
// (removing an incomplete remote file when there is one), so neither cancel() nor the
// destructor waits for the server.

#include "sitetools/FtpTransport.h"

#include <memory>

class CurlFtpWorker;
class QThread;
struct CurlFtpShared;

class CurlFtpTransport : public FtpTransport
{
    Q_OBJECT

public:
    explicit CurlFtpTransport(QObject *parent = nullptr);
    ~CurlFtpTransport() override;

    void setConnection(const FtpConnection &connection) override;
    void login() override;
    void changeFolder(const QString &folder) override;
    void makeFolder(const QString &folder) override;
    void store(const QString &localPath, const QString &folder, const QString &remoteName) override;
    void rename(const QString &folder, const QString &from, const QString &to) override;
    void remove(const QString &folder, const QString &name) override;
    void quit() override;
    void cancel() override;

    enum class Request { Login, ChangeFolder, MakeFolder, Store, Rename, Remove };
    // What went wrong, in the program's words, for a request that ended with libcurl's
    // result code and the server's last reply code (0 when none came).
    static QString failureText(Request request, int curlResult, int replyCode);
    // Fills in the message and the detail of a failed reply whose code is set: the server's
    // last reply line (shown for a refusal, code 400 and up) and the FTP client's words.
    static void describeFailure(FtpReply &reply, Request request, int curlResult, const QString &serverLine,
                                const QString &clientText);

private:
    template <typename Call> void post(Call call);

    std::shared_ptr<CurlFtpShared> m_shared;
    QThread *m_thread = nullptr;
    CurlFtpWorker *m_worker = nullptr;
};
