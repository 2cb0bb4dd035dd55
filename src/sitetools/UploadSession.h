#pragma once
// One upload as an explicit state machine over an FtpTransport:
//
//   LoggingIn -> ChangingFolder (CWD, or PWD for an empty folder)
//     550 to that CWD -> AskingCreate (once) -> MakingFolder (MKD) -> ChangingFolder
//   per file, last of the list first: Preparing (compress HTML when asked) -> Storing
//     under a temporary name -> Renaming to the real name; where the server refuses the
//     rename, RemovingTemporary -> StoringDirect under the real name
//   Quitting -> Done
//
// Every other failed request ends the upload (Quitting -> Failed) with "Error " and what
// went wrong, naming the file or folder (and any copy left on the server); a cancelled one
// ends it silently (Cancelled); "No" to creating the folder ends it quietly (Stopped).

#include "sitetools/FtpTransport.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryFile;

class UploadSession : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Idle,
        LoggingIn,
        ChangingFolder,
        AskingCreate,
        MakingFolder,
        Preparing,
        Storing,
        Renaming,
        RemovingTemporary,
        StoringDirect,
        Quitting,
        Done,
        Failed,
        Stopped,
        Cancelled,
    };
    Q_ENUM(State)

    UploadSession(FtpTransport *transport, QObject *parent = nullptr);
    ~UploadSession() override;

    void setFiles(const QStringList &files);
    void setRemoteFolder(const QString &folder) { m_folder = folder; }
    void setConnection(const FtpConnection &connection) { m_connection = connection; }
    void setCompress(bool compress) { m_compress = compress; }
    // Asked once when the remote folder does not exist; true creates it.
    void setAskCreateFolder(std::function<bool()> ask) { m_askCreate = std::move(ask); }

    // An empty list ends at once (Done) without connecting.
    void start();
    // Ends the upload at once (Cancelled, no message); the transport drops its connection.
    void cancel();

    State state() const { return m_state; }
    bool finished() const;
    // Local paths whose file arrived complete under its own name, in the order sent.
    const QStringList &sentFiles() const { return m_sent; }
    // "Error " and the reason, with the file or folder it concerns (Failed only).
    const QString &errorText() const { return m_error; }
    qint64 totalBytes() const { return m_total; }
    qint64 uncompressedBytes() const { return m_uncompressed; }
    qint64 compressedBytes() const { return m_compressed; }
    bool encrypted() const { return m_encrypted; }

    // The message when the upload ended: "Transfer Completed." (with the compression
    // figures when compression was on and HTML was compressed) when every file arrived,
    // else the error and which files were sent.
    QString summaryText() const;

    // ---- pure pieces ------------------------------------------------------------
    // The remote name of a local file: its file name; empty (with the reason) when the
    // name holds control characters.
    static QString remoteNameFor(const QString &localPath, QString *reason = nullptr);
    static QString temporaryName(const QString &remoteName);
    // 100 - compressed * 100 div uncompressed, for uncompressed > 0.
    static qint64 savingsPercent(qint64 uncompressed, qint64 compressed);
    static QString completionText(bool compress, qint64 uncompressed, qint64 compressed);
    // The progress label: the phase up to and including its first "...", a blank, the count.
    static QString progressText(const QString &phase, qint64 sent);

signals:
    void stateChanged(UploadSession::State state);
    void phaseChanged(const QString &text);
    // The file now being sent: its shown path (with " (Compressed)") and the bytes to send.
    void fileStarted(const QString &shownPath, qint64 size);
    void fileProgress(qint64 sent);
    void totalProgress(qint64 sent, qint64 total);
    void ended(UploadSession::State state);

private:
    void setState(State state);
    void phase(const QString &text);
    void onReply(const FtpReply &reply);
    void onProgress(qint64 sent);
    void nextFile();
    void storeCurrent(const QString &remoteName, State state);
    void fileArrived();
    // Ends the upload with "Error " and the reply's message, where it happened (the file or
    // folder) and the reply's detail.
    void fail(const FtpReply &reply, const QString &where);
    // "name" in the remote folder on the server, for messages.
    QString remotePlace(const QString &name) const;
    // "File: " and the local path, and where an incomplete copy stays when it could not be removed.
    QString fileAndLeftOver(const FtpReply &reply, const QString &remoteName) const;
    void finish(State state);
    void cleanupTemporary();

    QPointer<FtpTransport> m_transport;
    FtpConnection m_connection;
    QString m_folder;
    QStringList m_files;
    bool m_compress = false;
    std::function<bool()> m_askCreate;

    State m_state = State::Idle;
    State m_endState = State::Done;
    bool m_asked = false;
    bool m_cancelRequested = false;
    bool m_encrypted = false;
    int m_remaining = 0;
    QString m_current;  // local path of the file being sent
    QString m_sendPath; // what is sent: the file or its compressed copy
    QString m_remoteName;
    qint64 m_sendSize = 0;
    qint64 m_sentBefore = 0;
    qint64 m_total = 0;
    qint64 m_uncompressed = 0;
    qint64 m_compressed = 0;
    std::unique_ptr<QTemporaryFile> m_temporary;
    QStringList m_sent;
    QString m_error;
    QString m_phase;
};
