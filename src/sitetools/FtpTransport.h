#pragma once
// What the upload needs of an FTP client: one request at a time, each answered by exactly
// one finished() signal on the thread that made the request. Implemented over libcurl
// (CurlFtpTransport) and, in tests, by a scripted stand-in.

#include <QMetaType>
#include <QObject>
#include <QString>

struct FtpConnection {
    QString host;
    int port = 21;
    QString userName;
    QString password;
    bool passive = true;
    // Plain FTP only where the profile allows it; TLS is always tried first.
    bool allowPlain = false;
    // Certificates to trust instead of the system's (tests hand their own CA here).
    QString caFile;
};

struct FtpReply {
    bool ok = false;
    // The server's last reply code (0 when none came, e.g. the connection failed).
    int code = 0;
    // What went wrong, in the program's words.
    QString message;
    // The request ended because cancel() was called.
    bool cancelled = false;
    // After login: whether the control connection is encrypted.
    bool encrypted = false;
    // The server's last reply line and the FTP client's own words, shown below the message.
    QString detail;
    // A store that failed after the server had opened the remote file, whose incomplete
    // copy could not be removed: it is still on the server.
    bool partialLeft = false;
};
Q_DECLARE_METATYPE(FtpReply)

class FtpTransport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~FtpTransport() override = default;

    virtual void setConnection(const FtpConnection &connection) = 0;
    // Connect and log in.
    virtual void login() = 0;
    // Change into the folder (relative to the login folder, or absolute), as one argument;
    // an empty folder asks for the current one instead.
    virtual void changeFolder(const QString &folder) = 0;
    virtual void makeFolder(const QString &folder) = 0;
    // Sends a local file into the folder under the remote name; progress() meanwhile.
    // When the transfer fails or is cancelled after the server opened the remote file,
    // what arrived of it is deleted again (see FtpReply::partialLeft).
    virtual void store(const QString &localPath, const QString &folder, const QString &remoteName) = 0;
    virtual void rename(const QString &folder, const QString &from, const QString &to) = 0;
    virtual void remove(const QString &folder, const QString &name) = 0;
    // Says goodbye and closes the connection.
    virtual void quit() = 0;
    // From any thread: the running request ends with a cancelled reply at once (the
    // connection is dropped without a goodbye), and so does every later one.
    virtual void cancel() = 0;

signals:
    void finished(const FtpReply &reply);
    // Bytes of the current file sent so far.
    void progress(qint64 sent);
};
