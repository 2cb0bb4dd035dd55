#pragma once
// One running instance per user. A later start hands its command line to the
// running instance over a per-user local socket and ends.

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;
class QLocalSocket;

// The hand-over block: every parameter followed by one NUL byte, then one
// more NUL byte (no parameters: a single NUL byte). On the socket the block
// travels behind an 8-byte header: the data word and the block length, both
// 32-bit little-endian. The receiver answers with the 32-bit value 1.
namespace InstanceBlock
{

// Largest block a receiver accepts; anything longer is refused unread.
constexpr qsizetype MaxBlockSize = 1024 * 1024;
constexpr qsizetype HeaderSize = 8;
constexpr qsizetype AnswerSize = 4;

QByteArray encode(const QStringList &parameters);
// The parameters of a well-formed block, or nothing when the block does not
// end with its final NUL byte or is empty or too long.
std::optional<QStringList> decode(QByteArrayView block);

// The running instance may have another working folder than the start that
// hands over: file names relative to the sender's folder are made absolute
// against it. The program has no options of its own, so a name starting with
// "-" is a file name like any other; only addresses ("scheme://...") stay as
// given.
QStringList resolveFileNames(const QStringList &parameters, const QString &workingFolder);

QByteArray encodeMessage(const QStringList &parameters, quint32 data = 0);
QByteArray answer();

// Collects one message from a byte stream, checking the header before it
// waits for the block.
class MessageReader
{
public:
    enum class State { NeedMore, Complete, Invalid };

    State feed(QByteArrayView bytes);
    // What the stream amounts to when the sender has gone: a message that is
    // still incomplete is invalid.
    State finish();
    State state() const { return m_state; }
    const QStringList &parameters() const { return m_parameters; }
    quint32 data() const { return m_data; }

private:
    QByteArray m_buffer;
    QStringList m_parameters;
    quint32 m_data = 0;
    State m_state = State::NeedMore;
};

} // namespace InstanceBlock

class InstanceManager : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        FirstInstance, // this process goes on and serves later starts
        HandedOver,    // the running instance took the command line; end now
        NotAnswering   // an instance runs but did not answer in time; end without a window
    };

    // folder: a private folder for the socket and its lock; name: the base name
    // of both. The defaults are the per-user ones the program uses.
    explicit InstanceManager(const QString &folder = privateFolder(), const QString &name = defaultName(),
                             QObject *parent = nullptr);
    ~InstanceManager() override;

    // "tshtmleditor10-<uid>".
    static QString defaultName();
    // $XDG_RUNTIME_DIR when it is a folder of this user closed to others, else
    // a folder "tshtmleditor10-<uid>" in the temporary folder, created with mode
    // 0700. Empty when no such folder can be had safely.
    static QString privateFolder();
    // The instance that serves later starts in this process, if any.
    static InstanceManager *current();

    // Decides which instance this process is. Waits up to waitMs for a first
    // instance that is still starting, then hands parameters over. When nobody
    // answers and the process that owned the name is gone, this process becomes
    // the first instance: it listens at once when the application object
    // exists, else it keeps the start-up lock (so later starts wait) until
    // listen() is called. When the owner still lives (frozen or busy), the name
    // stays with it and the result is NotAnswering; what was sent waits in its
    // socket until it reads it.
    // Needs no application object, so a later start ends before creating one.
    Outcome start(const QStringList &parameters, int waitMs = 5000);
    // Starts serving later starts and lets them in; needs the application
    // object. True when listening.
    bool listen();

    // Sends parameters to the instance listening on this guard's socket;
    // true when it answered 1.
    bool SendCommandLine(const QStringList &parameters, int waitMs = 5000);

    QString ReceivedParameter() const { return m_receivedParameter; }
    quint32 ReceivedData() const { return m_receivedData; }
    bool IsSecondInstance() const { return m_isSecondInstance; }
    // Runs after each hand-over; until it is set, a hand-over is only stored.
    void setInstanceCallback(std::function<void()> callback) { m_callback = std::move(callback); }

    bool isListening() const;
    QString socketPath() const;
    QString lockPath() const;
    // Held by the serving instance for its whole life; a later start may take
    // the name over only when it can take this lock, i.e. its holder is gone.
    QString ownerLockPath() const;

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);

    QString m_folder;
    QString m_name;
    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLockFile> m_ownerLock;
    bool m_listenPending = false;
    // Identity of the socket file this instance made, to tell it from one
    // that replaced it.
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
    QString m_receivedParameter;
    quint32 m_receivedData = 0;
    bool m_isSecondInstance = false;
    std::function<void()> m_callback;

    static QPointer<InstanceManager> s_current;
};
