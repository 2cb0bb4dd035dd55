/*
 * Sends a list of files over an FtpTransport as a state machine, one request at a time. start()
 * logs in, and each finished request comes back to onReply. Depending on the current state,
 * onReply issues the next request: change folder, optionally make it, store under a temporary name
 * and rename, or remove and store directly, then quit. Files are taken from the end of the list.
 * HTML files may first be compressed into a temporary file, which shrinks the total. Failures and
 * user stops go through Quitting, and the quit reply reaches finish(), which emits ended.
 */
#include "sitetools/UploadSession.h"

#include "core/HTMLCompressor.h"
#include "core/MaskUtils.h"
#include "platform/AppPaths.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace
{
const char HtmlMasks[] = "*.html; *.htm";
}

UploadSession::UploadSession(FtpTransport *transport, QObject *parent) : QObject(parent), m_transport(transport)
{
    connect(transport, &FtpTransport::finished, this, &UploadSession::onReply);
    connect(transport, &FtpTransport::progress, this, &UploadSession::onProgress);
}

UploadSession::~UploadSession() = default;

// The total is the sum of the file sizes on disk at this moment; a file that does not exist counts
// as 0 bytes.
void UploadSession::setFiles(const QStringList &files)
{
    m_files = files;
    m_total = 0;
    for (const QString &file : files)
        m_total += QFileInfo(file).size();
}

// Idle and every working state count as not finished. Once finished, replies and cancel requests
// are ignored.
bool UploadSession::finished() const
{
    return m_state == State::Done || m_state == State::Failed || m_state == State::Stopped ||
           m_state == State::Cancelled;
}

void UploadSession::setState(State state)
{
    m_state = state;
    emit stateChanged(state);
}

void UploadSession::phase(const QString &text)
{
    m_phase = text;
    emit phaseChanged(text);
}

// Only an Idle session starts, so a second call does nothing. m_remaining counts down as nextFile
// takes files from the end of the list.
void UploadSession::start()
{
    if (m_state != State::Idle)
        return;
    m_remaining = int(m_files.size());
    emit totalProgress(0, m_total);
    if (m_files.isEmpty()) {
        // Nothing to send: no connection at all.
        finish(State::Done);
        return;
    }
    phase(QStringLiteral("Connecting to ") + m_connection.host + QStringLiteral("..."));
    setState(State::LoggingIn);
    m_transport->setConnection(m_connection);
    m_transport->login();
}

// The state becomes Cancelled at once, so a late reply to the interrupted request is dropped by
// the finished() check in onReply.
void UploadSession::cancel()
{
    if (finished())
        return;
    m_cancelRequested = true;
    if (m_transport)
        m_transport->cancel();
    // Done at once: the transport's answer to the request it was on changes nothing now.
    finish(State::Cancelled);
}

// The phase text gets the byte count through the signal only; m_phase keeps its base text so the
// next update does not repeat the count. The total adds the bytes of files already sent, for
// example 12,000 + 4,096.
void UploadSession::onProgress(qint64 sent)
{
    if (m_state != State::Storing && m_state != State::StoringDirect)
        return;
    emit fileProgress(sent);
    emit totalProgress(m_sentBefore + sent, m_total);
    emit phaseChanged(progressText(m_phase, sent));
}

void UploadSession::onReply(const FtpReply &reply)
{
    if (finished())
        return;
    // A cancel that interrupted a request makes the transport's reply end the session as
    // Cancelled, whatever state it reached.
    if (reply.cancelled || m_cancelRequested) {
        finish(State::Cancelled);
        return;
    }
    switch (m_state) {
    case State::LoggingIn:
        if (!reply.ok)
            return fail(reply, QString());
        m_encrypted = reply.encrypted;
        phase(QStringLiteral("Connected to ") + m_connection.host + QStringLiteral("...") +
              (m_encrypted ? QStringLiteral(" (encrypted)") : QStringLiteral(" (not encrypted)")));
        setState(State::ChangingFolder);
        m_transport->changeFolder(m_folder);
        break;
    case State::ChangingFolder:
        if (!reply.ok) {
            // Only a missing remote folder is worth creating, and only once.
            if (reply.code == 550 && !m_folder.isEmpty() && !m_asked) {
                m_asked = true;
                setState(State::AskingCreate);
                // The callback can run a modal prompt whose event loop may delete or cancel this
                // session. The QPointer and the finished() check stop it from going on in that
                // case.
                const QPointer<UploadSession> alive(this);
                const bool create = m_askCreate && m_askCreate();
                if (!alive || finished())
                    return;
                if (m_cancelRequested)
                    return finish(State::Cancelled);
                // Declining stops the upload without an error: the quit reply ends it as Stopped.
                if (!create) {
                    m_endState = State::Stopped;
                    setState(State::Quitting);
                    m_transport->quit();
                    return;
                }
                phase(QStringLiteral("Making Directory..."));
                setState(State::MakingFolder);
                m_transport->makeFolder(m_folder);
                return;
            }
            return fail(reply, QStringLiteral("Remote folder: ") + m_folder);
        }
        // Both phases are emitted in turn; the label is left showing "Transferring...".
        phase(QStringLiteral("Finding Initial Directory..."));
        phase(QStringLiteral("Transferring..."));
        nextFile();
        break;
    case State::MakingFolder:
        if (!reply.ok)
            return fail(reply, QStringLiteral("Remote folder: ") + m_folder);
        setState(State::ChangingFolder);
        m_transport->changeFolder(m_folder);
        break;
    // The file is stored under a temporary name, so it appears under its real name only through
    // the rename after it was stored completely.
    case State::Storing:
        if (!reply.ok)
            return fail(reply, fileAndLeftOver(reply, temporaryName(m_remoteName)));
        setState(State::Renaming);
        m_transport->rename(m_folder, temporaryName(m_remoteName), m_remoteName);
        break;
    case State::Renaming:
        // When the rename fails, the temporary copy is removed and the file is sent again under
        // its real name. storeCurrent then restarts the file bar at 0.
        if (reply.ok)
            return fileArrived();
        // The server keeps no two names for one file: send it again under its own name.
        setState(State::RemovingTemporary);
        m_transport->remove(m_folder, temporaryName(m_remoteName));
        break;
    case State::RemovingTemporary:
        if (!reply.ok) {
            FtpReply refused = reply;
            refused.message =
                QStringLiteral("The server refused to rename the file to \"%1\" and to delete it.").arg(m_remoteName);
            return fail(refused, QStringLiteral("File: ") + m_current +
                                     QStringLiteral("\n\nThe whole file is left on the server as ") +
                                     remotePlace(temporaryName(m_remoteName)) + QLatin1Char('.'));
        }
        storeCurrent(m_remoteName, State::StoringDirect);
        break;
    case State::StoringDirect:
        if (!reply.ok)
            return fail(reply, fileAndLeftOver(reply, m_remoteName));
        fileArrived();
        break;
    // Any reply to quit, successful or not, ends the session with the end state chosen before
    // quitting.
    case State::Quitting:
        finish(m_endState);
        break;
    default:
        break;
    }
}

// The compressed copy of the previous file is dropped first. Files go last to first: for [a, b, c]
// the order is c, b, a.
void UploadSession::nextFile()
{
    cleanupTemporary();
    if (m_remaining <= 0) {
        emit totalProgress(m_total, m_total);
        m_endState = State::Done;
        setState(State::Quitting);
        m_transport->quit();
        return;
    }
    setState(State::Preparing);
    --m_remaining;
    m_current = m_files.at(m_remaining);
    QString reason;
    m_remoteName = remoteNameFor(m_current, &reason);
    // Without a usable name, no request is made for the file, and the upload fails with the reason
    // remoteNameFor gave.
    if (m_remoteName.isEmpty()) {
        FtpReply refused;
        refused.message = reason;
        return fail(refused, QStringLiteral("File: ") + m_current);
    }
    m_sendPath = m_current;
    QString shown = m_current;
    const qint64 size = QFileInfo(m_current).size();
    m_sendSize = size;
    // Only file names that match the HTML masks are compressed. Their original size is always
    // added to m_uncompressed. If compression fails, that size is added to m_compressed unchanged,
    // so the savings report stays consistent.
    if (m_compress && MatchesMaskList(QFileInfo(m_current).fileName(), QString::fromLatin1(HtmlMasks))) {
        m_uncompressed += size;
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        const QString folder = AppPaths::tempFolder();
        // The XXXXXX part is filled in by QTemporaryFile when open() creates the file. The file is
        // closed again before the compressor writes to it by name.
        auto temporary = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/~~comp-XXXXXX.tmp"));
        bool compressed = false;
        if (!folder.isEmpty() && temporary->open() && compressor.LoadFromFile(m_current)) {
            temporary->close();
            compressor.Compress();
            compressed = compressor.SaveToFile(temporary->fileName());
        }
        if (compressed) {
            m_sendPath = temporary->fileName();
            m_sendSize = QFileInfo(m_sendPath).size();
            m_compressed += m_sendSize;
            // For example, a 10,000-byte page compressed to 7,000 bytes lowers the total by 3,000.
            m_total -= size - m_sendSize; // the overall bar counts what is really sent
            // Moving the file into m_temporary keeps it on disk until cleanupTemporary. Otherwise
            // it would be deleted with this scope's pointer, as happens when compression fails.
            m_temporary = std::move(temporary);
            shown += QStringLiteral(" (Compressed)");
        } else {
            m_compressed += size; // sent as it is
        }
    }
    emit fileStarted(shown, m_sendSize);
    emit totalProgress(m_sentBefore, m_total);
    storeCurrent(temporaryName(m_remoteName), State::Storing);
}

// Each store, including the second try under the real name, starts the file bar again at 0.
void UploadSession::storeCurrent(const QString &remoteName, State state)
{
    setState(state);
    emit fileProgress(0);
    m_transport->store(m_sendPath, m_folder, remoteName);
}

// m_sentBefore grows by the bytes actually sent, which is the compressed size for a compressed
// file.
void UploadSession::fileArrived()
{
    m_sent.append(m_current);
    m_sentBefore += m_sendSize;
    emit fileProgress(m_sendSize);
    emit totalProgress(m_sentBefore, m_total);
    nextFile();
}

QString UploadSession::remotePlace(const QString &name) const
{
    const QString folder =
        m_folder.isEmpty() ? QStringLiteral("the login folder") : QStringLiteral("the folder \"%1\"").arg(m_folder);
    return QStringLiteral("\"%1\" in %2 on %3").arg(name, folder, m_connection.host);
}

// The left-over note appears only when the transport reports a partial copy that it could not
// delete.
QString UploadSession::fileAndLeftOver(const FtpReply &reply, const QString &remoteName) const
{
    QString text = QStringLiteral("File: ") + m_current;
    if (reply.partialLeft)
        text += QStringLiteral("\n\nAn incomplete copy is left on the server as ") + remotePlace(remoteName) +
                QStringLiteral(": the server refused to delete it.");
    return text;
}

// The message is built as "Error " plus the reply message, then the place of the failure, then the
// reply detail, separated by blank lines and skipping empty parts. The session becomes Failed only
// when the quit reply arrives.
void UploadSession::fail(const FtpReply &reply, const QString &where)
{
    m_error = QStringLiteral("Error ") + reply.message;
    if (!where.isEmpty())
        m_error += QStringLiteral("\n\n") + where;
    if (!reply.detail.isEmpty())
        m_error += QStringLiteral("\n\n") + reply.detail;
    // The bars show what arrived, not what went out before the failure.
    emit fileProgress(0);
    emit totalProgress(m_sentBefore, m_total);
    m_endState = State::Failed;
    setState(State::Quitting);
    m_transport->quit();
}

// The temporary file is removed before the end state is announced.
void UploadSession::finish(State state)
{
    cleanupTemporary();
    setState(state);
    emit ended(state);
}

void UploadSession::cleanupTemporary()
{
    m_temporary.reset();
}

// A complete upload gives the completion text. Otherwise the text is the error followed by the
// files sent. A cancel or stop with no error and no file sent gives an empty string.
QString UploadSession::summaryText() const
{
    if (m_state == State::Done && m_sent.size() == m_files.size())
        return completionText(m_compress, m_uncompressed, m_compressed);
    // After a cancel there is no error to lead with: the parts go between blank lines only.
    QStringList parts;
    if (!m_error.isEmpty())
        parts << m_error;
    if (!m_sent.isEmpty())
        parts << QStringLiteral("Files sent:\n") + m_sent.join(QLatin1Char('\n'));
    else if (!m_error.isEmpty())
        parts << QStringLiteral("No file was sent.");
    return parts.join(QStringLiteral("\n\n"));
}

// The remote name is the local file name with its folder removed. Any control character rejects
// it. A path without a file name, such as one ending in a slash, returns an empty name along with
// a reason.
QString UploadSession::remoteNameFor(const QString &localPath, QString *reason)
{
    const QString name = QFileInfo(localPath).fileName();
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control) {
            if (reason)
                *reason = QStringLiteral("The file name holds control characters and cannot be sent.");
            return QString();
        }
    }
    if (name.isEmpty() && reason)
        *reason = QStringLiteral("The file has no name.");
    return name;
}

QString UploadSession::temporaryName(const QString &remoteName)
{
    return remoteName + QStringLiteral(".tessaline-upload");
}

// This uses integer division, and the caller makes sure uncompressed is positive. For example,
// 10,000 bytes down to 7,000 gives 100 - 70 = 30, and down to 6,999 gives 100 - 69 = 31.
qint64 UploadSession::savingsPercent(qint64 uncompressed, qint64 compressed)
{
    return 100 - compressed * 100 / uncompressed;
}

// The byte counts and savings are added only when compression was on and some HTML was counted.
QString UploadSession::completionText(bool compress, qint64 uncompressed, qint64 compressed)
{
    QString text = QStringLiteral("Transfer Completed.");
    if (!compress || uncompressed <= 0)
        return text;
    text += QStringLiteral("\n\nTotal Bytes of Original HTML: \t\t\t") + QString::number(uncompressed) +
            QStringLiteral("\nTotal Bytes of Compressed HTML Uploaded: \t") + QString::number(compressed) +
            QStringLiteral("\n\n") + QString::number(savingsPercent(uncompressed, compressed)) +
            QStringLiteral("% savings in file size for HTML files.");
    return text;
}

// The phase is cut just after its first "...", so "Connected to h... (encrypted)" with 512 bytes
// becomes "Connected to h... 512 bytes". A phase without "..." is kept whole.
QString UploadSession::progressText(const QString &phase, qint64 sent)
{
    const qsizetype dots = phase.indexOf(QStringLiteral("..."));
    const QString head = dots < 0 ? phase : phase.left(dots + 3);
    return head + QLatin1Char(' ') + QString::number(sent) + QStringLiteral(" bytes");
}
