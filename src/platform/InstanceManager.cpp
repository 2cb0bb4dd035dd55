#include "platform/InstanceManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QtEndian>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace InstanceBlock
{

QByteArray encode(const QStringList &parameters)
{
    QByteArray block;
    for (const QString &parameter : parameters) {
        block += QFile::encodeName(parameter);
        block += '\0';
    }
    block += '\0';
    return block;
}

std::optional<QStringList> decode(QByteArrayView block)
{
    if (block.isEmpty() || block.size() > MaxBlockSize || block.back() != '\0')
        return std::nullopt;
    // Without the final NUL byte, what is left must be whole parameters, each
    // closed by its own NUL byte.
    const QByteArrayView body = block.first(block.size() - 1);
    if (!body.isEmpty() && body.back() != '\0')
        return std::nullopt;
    QStringList parameters;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        parameters += QFile::decodeName(body.sliced(start, end - start).toByteArray());
        start = end + 1;
    }
    return parameters;
}

QStringList resolveFileNames(const QStringList &parameters, const QString &workingFolder)
{
    QStringList resolved;
    resolved.reserve(parameters.size());
    const QDir base(workingFolder);
    for (const QString &parameter : parameters) {
        const bool isAddress = parameter.contains(QLatin1String("://"));
        if (parameter.isEmpty() || isAddress || QDir::isAbsolutePath(parameter))
            resolved += parameter;
        else
            resolved += QDir::cleanPath(base.absoluteFilePath(parameter));
    }
    return resolved;
}

QByteArray encodeMessage(const QStringList &parameters, quint32 data)
{
    QByteArray block = encode(parameters);
    // The receiver uses only the first parameter, so a command line too long
    // for one block still hands that one over.
    if (block.size() > MaxBlockSize && !parameters.isEmpty())
        block = encode(parameters.mid(0, 1));
    QByteArray message(HeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(data, message.data());
    qToLittleEndian<quint32>(quint32(block.size()), message.data() + 4);
    return message + block;
}

QByteArray answer()
{
    QByteArray bytes(AnswerSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(1, bytes.data());
    return bytes;
}

MessageReader::State MessageReader::feed(QByteArrayView bytes)
{
    if (m_state != State::NeedMore) {
        // Anything after a whole message is not ours to read.
        if (!bytes.isEmpty())
            m_state = State::Invalid;
        return m_state;
    }
    m_buffer += bytes;
    if (m_buffer.size() < HeaderSize)
        return m_state;
    const quint32 length = qFromLittleEndian<quint32>(m_buffer.constData() + 4);
    if (length == 0 || length > quint32(MaxBlockSize)) {
        m_state = State::Invalid;
        return m_state;
    }
    const qsizetype total = HeaderSize + qsizetype(length);
    if (m_buffer.size() < total)
        return m_state;
    if (m_buffer.size() > total) {
        m_state = State::Invalid;
        return m_state;
    }
    const std::optional<QStringList> parameters = decode(QByteArrayView(m_buffer).sliced(HeaderSize));
    if (!parameters) {
        m_state = State::Invalid;
        return m_state;
    }
    m_data = qFromLittleEndian<quint32>(m_buffer.constData());
    m_parameters = *parameters;
    m_buffer.clear();
    m_state = State::Complete;
    return m_state;
}

MessageReader::State MessageReader::finish()
{
    if (m_state == State::NeedMore)
        m_state = State::Invalid;
    return m_state;
}

} // namespace InstanceBlock

namespace
{

// How long a receiver waits for a connected sender to finish its message.
constexpr int ReceiveTimeoutMs = 5000;

bool isPrivateFolder(const QString &path, bool followLinks)
{
    struct stat info {
    };
    const QByteArray native = QFile::encodeName(path);
    const int result = followLinks ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info);
    return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

QPointer<InstanceManager> InstanceManager::s_current;

InstanceManager::InstanceManager(const QString &folder, const QString &name, QObject *parent)
    : QObject(parent), m_folder(folder), m_name(name)
{
}

InstanceManager::~InstanceManager()
{
    if (m_server) {
        // The name may have passed to a later instance that found this one
        // silent; its socket is not ours to remove.
        struct stat info {
        };
        const QByteArray path = QFile::encodeName(socketPath());
        if (::lstat(path.constData(), &info) == 0 && info.st_dev == m_socketDevice && info.st_ino == m_socketInode)
            ::unlink(path.constData());
        m_server->close();
    }
    m_receivedParameter.clear();
}

QString InstanceManager::defaultName()
{
    return QStringLiteral("tshtmleditor10-%1").arg(::getuid());
}

QString InstanceManager::privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, true))
        return QDir::cleanPath(runtime);
    // The temporary folder is shared: the folder must be made by us, or be ours
    // already and closed to others, and must not be a link planted there.
    const QString fallback = QDir::tempPath() + QStringLiteral("/tshtmleditor10-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    if (isPrivateFolder(fallback, false))
        return fallback;
    return {};
}

InstanceManager *InstanceManager::current()
{
    return s_current.data();
}

QString InstanceManager::socketPath() const
{
    return m_folder + QLatin1Char('/') + m_name;
}

QString InstanceManager::lockPath() const
{
    return socketPath() + QStringLiteral(".lock");
}

QString InstanceManager::ownerLockPath() const
{
    return socketPath() + QStringLiteral(".owner");
}

bool InstanceManager::isListening() const
{
    return m_server && m_server->isListening();
}

InstanceManager::Outcome InstanceManager::start(const QStringList &parameters, int waitMs)
{
    m_isSecondInstance = false;
    if (m_folder.isEmpty()) {
        qWarning("No private folder for the single-instance socket; running without it.");
        return Outcome::FirstInstance;
    }
    // The start-up lock orders two starts: the holder checks for a running
    // instance and, when there is none, listens before it lets the next one in.
    // A lock whose process has died is taken over by QLockFile (stale time 0:
    // only a dead holder makes it stale, never its age).
    auto lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);
    const bool locked = lock->tryLock(waitMs);
    // Held by a live process that did not let go in time (as opposed to a lock
    // that cannot be made at all, which only loses the ordering).
    const bool lockBusy = !locked && lock->error() == QLockFile::LockFailedError;
    if (!locked)
        qWarning("The single-instance lock stayed taken; trying the running instance anyway.");

    if (SendCommandLine(parameters, waitMs)) {
        m_isSecondInstance = true;
        return Outcome::HandedOver;
    }
    // Nobody answered: either no instance runs, or its socket outlived it, or
    // it is alive but frozen. Only the first two may be replaced; the owner
    // lock tells them apart, since it can be had only when its holder is gone.
    auto owner = std::make_unique<QLockFile>(ownerLockPath());
    owner->setStaleLockTime(0);
    const bool ownerGone = owner->tryLock(0);
    const bool ownerBusy = !ownerGone && owner->error() == QLockFile::LockFailedError;
    if (ownerBusy || lockBusy) {
        m_isSecondInstance = true;
        return Outcome::NotAnswering;
    }
    if (locked)
        m_lock = std::move(lock);
    if (ownerGone)
        m_ownerLock = std::move(owner);
    m_listenPending = true;
    if (QCoreApplication::instance())
        listen();
    return Outcome::FirstInstance;
}

bool InstanceManager::listen()
{
    if (!m_listenPending)
        return isListening();
    m_listenPending = false;
    // Only the holder of both locks may clear the name: then no other start is
    // deciding, and whoever served the name has gone. Otherwise listening
    // simply fails while the name is taken.
    if (m_lock && m_ownerLock)
        QLocalServer::removeServer(socketPath());
    // The socket is made under a name of this process and then linked to the
    // shared name, which fails rather than replace a socket someone else
    // serves. QLocalServer removes only its own name when it closes.
    const QString ownName = socketPath() + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    const QByteArray ownPath = QFile::encodeName(ownName);
    const QByteArray sharedPath = QFile::encodeName(socketPath());
    QLocalServer::removeServer(ownName);
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = server->listen(ownName);
    if (listening) {
        listening = ::link(ownPath.constData(), sharedPath.constData()) == 0;
        struct stat info {
        };
        if (listening && ::lstat(sharedPath.constData(), &info) == 0) {
            m_socketDevice = info.st_dev;
            m_socketInode = info.st_ino;
        }
        ::unlink(ownPath.constData());
    }
    m_lock.reset();
    if (!listening) {
        m_ownerLock.reset();
        qWarning("Could not listen on %s; later starts will open their own window.", qPrintable(socketPath()));
        return false;
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, &InstanceManager::acceptConnections);
    s_current = this;
    return true;
}

bool InstanceManager::SendCommandLine(const QStringList &parameters, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(InstanceBlock::encodeMessage(parameters));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    QByteArray reply;
    while (reply.size() < InstanceBlock::AnswerSize) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply += socket.read(InstanceBlock::AnswerSize - reply.size());
    }
    socket.abort();
    return reply == InstanceBlock::answer();
}

void InstanceManager::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection())
        serve(socket);
}

void InstanceManager::serve(QLocalSocket *socket)
{
    auto reader = std::make_shared<InstanceBlock::MessageReader>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A sender that stalls midway must not keep its connection forever.
    QTimer::singleShot(ReceiveTimeoutMs, socket, [socket, reader] {
        if (reader->state() == InstanceBlock::MessageReader::State::NeedMore)
            socket->abort();
    });

    auto readMessage = [this, socket, reader] {
        if (reader->state() != InstanceBlock::MessageReader::State::NeedMore) {
            socket->readAll();
            return;
        }
        const auto state = reader->feed(socket->readAll());
        if (state == InstanceBlock::MessageReader::State::Invalid) {
            socket->abort();
            return;
        }
        if (state != InstanceBlock::MessageReader::State::Complete)
            return;
        m_receivedParameter = reader->parameters().value(0);
        m_receivedData = reader->data();
        // Answer before the handler runs: a message box it may show must not
        // keep the sender waiting.
        socket->write(InstanceBlock::answer());
        socket->flush();
        socket->disconnectFromServer();
        if (m_callback)
            m_callback();
    };
    connect(socket, &QLocalSocket::readyRead, this, readMessage);
    if (socket->bytesAvailable() > 0)
        readMessage();
}
