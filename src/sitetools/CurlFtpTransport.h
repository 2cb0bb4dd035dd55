#pragma once
// The FTP client over libcurl. Requests run one at a time on a worker thread that keeps
// one connection for the whole upload; answers and progress come back as queued signals.
// Passive mode unless the profile says otherwise, 15-second time-outs, no proxy, TLS
// tried on every connection (required unless the profile allows plain FTP), and the
// server's certificate always verified.

#include "sitetools/FtpTransport.h"

#include <QThread>

#include <atomic>
#include <memory>

class CurlFtpWorker;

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

private:
    template <typename Call> void post(Call call);

    std::shared_ptr<std::atomic<bool>> m_cancelled;
    QThread m_thread;
    CurlFtpWorker *m_worker = nullptr;
};
