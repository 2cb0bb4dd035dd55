#pragma once
// A real FTP server for a test: Debian's pyftpdlib on 127.0.0.1, started from
// tests/net/ftp_server.py with its own root folder, logging every command it receives.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

// What a test server's folder holds: the names in a folder under root, sorted, and the
// bytes of a file there.
inline QStringList serverFolderFiles(const QString &root, const QString &folder)
{
    return QDir(root + QLatin1Char('/') + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline QByteArray serverFileBytes(const QString &root, const QString &path)
{
    QFile file(root + QLatin1Char('/') + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FtpTestServerOptions {
    QString user = QStringLiteral("webmaster");
    QString password = QStringLiteral("secret");
    QString perm = QStringLiteral("elradfmw"); // pyftpdlib's permission letters
    int fullAfter = 0;                         // bytes a stored file takes before the disk reads as full; 0: no limit
};

class FtpTestServer
{
public:
    using Options = FtpTestServerOptions;

    ~FtpTestServer() { stop(); }

    // True once the server listens.
    bool start(const Options &options = Options())
    {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("root")))
            return false;
        QStringList arguments = {script(),         QStringLiteral("--root"), root(),       QStringLiteral("--log"),
                                 logFile(),        QStringLiteral("--user"), options.user, QStringLiteral("--password"),
                                 options.password, QStringLiteral("--perm"), options.perm};
        if (options.fullAfter > 0)
            arguments << QStringLiteral("--full-after") << QString::number(options.fullAfter);
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!m_process->waitForStarted(10000))
            return false;
        QByteArray out;
        const bool listening = QTest::qWaitFor(
            [&] {
                out += m_process->readAllStandardOutput();
                return out.contains('\n') || m_process->state() == QProcess::NotRunning;
            },
            30000);
        const QList<QByteArray> words = out.trimmed().split(' ');
        if (!listening || words.size() != 2 || words.at(0) != "PORT") {
            qWarning("FTP server did not start: %s %s", out.constData(), m_process->readAllStandardError().constData());
            return false;
        }
        m_port = words.at(1).toInt();
        return m_port > 0;
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->closeWriteChannel(); // the server stops when its input ends
        if (!m_process->waitForFinished(10000))
            m_process->kill();
        m_process.reset();
    }

    int port() const { return m_port; }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString logFile() const { return m_dir.filePath(QStringLiteral("commands.log")); }

    // The commands received so far, one a line ("PASS ****" for the password).
    QStringList commands() const
    {
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList files(const QString &folder = QString()) const { return serverFolderFiles(root(), folder); }
    QByteArray bytes(const QString &path) const { return serverFileBytes(root(), path); }

private:
    static QString script()
    {
        return QDir::cleanPath(qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/../net/ftp_server.py"));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
