#pragma once
// A real vsftpd for a test: Debian's vsftpd on 127.0.0.1, on a free port, with its own
// configuration in a temporary folder and anonymous upload into a folder there; with
// explicit TLS (the certificates made by ftp_server.py) and a throttled rate when asked.
// Run as root (as in CI), sessions are locked into the folder and run as the "ftp" user
// that Debian's package makes; run as anyone else, vsftpd runs as that user. A server
// can be made to fail writing: a file size limit, or a small file system for a folder.

#include "FtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

struct VsftpdTestOptions {
    bool tls = false;
    int maxRate = 0; // bytes per second of a transfer; 0: no limit
    // The largest file the server may write (RLIMIT_FSIZE; a write beyond fails with
    // EFBIG, as on a full disk); 0: no limit.
    qint64 fileSizeLimit = 0;
};

class VsftpdTestServer
{
public:
    using Options = VsftpdTestOptions;

    ~VsftpdTestServer()
    {
        stop();
        for (const QString &mount : std::as_const(m_mounts))
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
    }

    // True once the server answers on its port.
    bool start(const Options &options = Options())
    {
        // The root itself stays closed to the sessions' user: vsftpd refuses to lock a
        // session into a folder it may write to.
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("root")) ||
            !QDir(m_dir.path()).mkpath(QStringLiteral("empty")))
            return false;
        if (options.tls && !makeCertificates())
            return false;
        // A port free a moment ago; taken by something else meanwhile, vsftpd exits and
        // the next try takes another.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost))
                return false;
            m_port = probe.serverPort();
            probe.close();
            if (!writeConfig(options))
                return false;
            if (launch(options.fileSizeLimit))
                return true;
        }
        return false;
    }

    // Stops the server with every session it started: they run on after the listener (a
    // throttled one until it has read all that was sent to it).
    void stop()
    {
        if (!m_process)
            return;
        // Nothing of a test server is worth keeping: no grace period.
        for (const qint64 pid : processes())
            ::kill(pid_t(pid), SIGKILL);
        m_process->waitForFinished(10000);
        if (!QTest::qWaitFor([&] { return processes().isEmpty(); }, 10000))
            qWarning("vsftpd processes outlived SIGKILL");
        m_process.reset();
    }

    int port() const { return m_port; }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }

    // A folder under the root that the server's sessions may write into.
    bool makeFolder(const QString &folder)
    {
        QString path = root();
        for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            if (!QDir().mkpath(path) || !openUp(path))
                return false;
        }
        return true;
    }

    // A folder under the root that the sessions may not write into.
    bool makeReadOnlyFolder(const QString &folder)
    {
        return makeFolder(folder) &&
               QFile::setPermissions(root() + QLatin1Char('/') + folder,
                                     QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }

    // A folder under the root on a file system of its own that holds only so many bytes
    // (a tmpfs, unmounted with the server). False where mounting is not allowed.
    bool makeSmallFolder(const QString &folder, int kibibytes)
    {
        if (!runningAsRoot() || !makeFolder(folder))
            return false;
        const QString path = root() + QLatin1Char('/') + folder;
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k,mode=0777").arg(kibibytes),
                                              QStringLiteral("tmpfs"), path});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            return false;
        m_mounts << path;
        return true;
    }

    QStringList files(const QString &folder = QString()) const { return serverFolderFiles(root(), folder); }
    QByteArray bytes(const QString &path) const { return serverFileBytes(root(), path); }

    // The commands the server received, in order ("PASS <password>" for the password).
    QStringList commands() const
    {
        QFile file(m_dir.filePath(QStringLiteral("vsftpd.log")));
        QStringList result;
        if (!file.open(QIODevice::ReadOnly))
            return result;
        static const QRegularExpression command(QStringLiteral("FTP command: Client \"[^\"]*\", \"(.*)\"$"));
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = command.match(line);
            if (match.hasMatch())
                result << match.captured(1);
        }
        return result;
    }

private:
    static bool runningAsRoot() { return ::geteuid() == 0; }

    // The sessions run as another user when vsftpd runs as root.
    static bool openUp(const QString &path)
    {
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther);
    }

    bool makeCertificates()
    {
        const QString script =
            QDir::cleanPath(qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/../net/ftp_server.py"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {script, QStringLiteral("--certificates"), m_dir.path()});
        if (!python.waitForFinished(60000) || python.exitCode() != 0) {
            qWarning("Test certificates not made: %s", python.readAllStandardError().constData());
            return false;
        }
        return QFile::exists(caFile());
    }

    bool writeConfig(const Options &options) const
    {
        QStringList lines = {
            QStringLiteral("listen=YES"),
            QStringLiteral("listen_ipv6=NO"),
            QStringLiteral("listen_address=127.0.0.1"),
            QStringLiteral("listen_port=%1").arg(m_port),
            QStringLiteral("background=NO"),
            QStringLiteral("anonymous_enable=YES"),
            QStringLiteral("local_enable=NO"),
            QStringLiteral("write_enable=YES"),
            QStringLiteral("anon_upload_enable=YES"),
            QStringLiteral("anon_mkdir_write_enable=YES"),
            QStringLiteral("anon_other_write_enable=YES"),
            QStringLiteral("anon_umask=022"),
            QStringLiteral("anon_root=") + root(),
            // Debian's default folder may be missing where /run is fresh.
            QStringLiteral("secure_chroot_dir=") + m_dir.filePath(QStringLiteral("empty")),
            QStringLiteral("connect_from_port_20=NO"),
            QStringLiteral("pasv_enable=YES"),
            QStringLiteral("seccomp_sandbox=NO"),
            QStringLiteral("xferlog_enable=YES"),
            QStringLiteral("log_ftp_protocol=YES"),
            QStringLiteral("vsftpd_log_file=") + m_dir.filePath(QStringLiteral("vsftpd.log")),
        };
        if (runningAsRoot())
            lines << QStringLiteral("ftp_username=ftp") << QStringLiteral("nopriv_user=nobody");
        else
            lines << QStringLiteral("run_as_launching_user=YES");
        if (options.maxRate > 0)
            lines << QStringLiteral("anon_max_rate=%1").arg(options.maxRate);
        if (options.tls)
            lines << QStringLiteral("ssl_enable=YES") << QStringLiteral("allow_anon_ssl=YES")
                  << QStringLiteral("force_anon_logins_ssl=NO") << QStringLiteral("force_anon_data_ssl=NO")
                  << QStringLiteral("rsa_cert_file=") + m_dir.filePath(QStringLiteral("server.pem"))
                  << QStringLiteral("rsa_private_key_file=") + m_dir.filePath(QStringLiteral("server.key"));
        QFile file(configFile());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') > 0;
    }

    QString configFile() const { return m_dir.filePath(QStringLiteral("vsftpd.conf")); }

    // The processes running this server's configuration: the listener and its sessions.
    QList<qint64> processes() const
    {
        const QByteArray command = "/usr/sbin/vsftpd" + QByteArray(1, '\0') + QFile::encodeName(configFile()) + '\0';
        QList<qint64> found;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            QFile line(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (number && line.open(QIODevice::ReadOnly) && line.readAll() == command)
                found << pid;
        }
        return found;
    }

    bool launch(qint64 fileSizeLimit)
    {
        m_process = std::make_unique<QProcess>();
        if (fileSizeLimit > 0) {
            // Ignored, SIGXFSZ leaves the write failing with EFBIG instead of ending vsftpd.
            m_process->setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            });
        }
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(QStringLiteral("/usr/sbin/vsftpd"), {configFile()});
        if (!m_process->waitForStarted(10000))
            return false;
        const bool answering = QTest::qWaitFor(
            [&] {
                if (m_process->state() == QProcess::NotRunning)
                    return true;
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
                return socket.waitForConnected(200) && socket.waitForReadyRead(2000) &&
                       socket.readAll().startsWith("220");
            },
            20000);
        if (answering && m_process->state() == QProcess::Running)
            return true;
        qWarning("vsftpd did not start: %s", m_process->readAll().constData());
        stop();
        return false;
    }

    QTemporaryDir m_dir;
    QStringList m_mounts;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
