/*
 * Runs a modal dialog that sends a list of files to one folder of one server profile through an
 * UploadSession. The constructor hands the transport to the dialog, creates the session on it, and
 * connects the session's signals to the phase label, the file name and the two progress bars. The
 * first show event queues StartUpload, which loads the profile, asks for a password if the keyring
 * has none, and starts the session. ended() reports the outcome. Cancel goes through reject(),
 * which stops the session before the dialog closes.
 */
#include "sitetools/UploadFileForm.h"

#include "authoring/DialogSupport.h"
#include "platform/Prompts.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"
#include "sitetools/CurlFtpTransport.h"
#include "sitetools/ServerProfiles.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace
{
const QString kUploadCaption = QStringLiteral("Upload File To Server");
}

// QProgressBar only takes int ranges, so large counts are shifted right in steps of 10 bits until
// the maximum fits. A zero or negative maximum gets a 0..1 range instead, filled only when value
// is positive.
void setBarRange(QProgressBar *bar, qint64 value, qint64 maximum)
{
    // An empty file still has a defined bar: full once it is sent.
    if (maximum <= 0) {
        bar->setRange(0, 1);
        bar->setValue(value > 0 ? 1 : 0);
        return;
    }
    int shift = 0;
    // For example, a maximum of 5,368,709,120 is above 2,147,483,647, so shift becomes 10 and the
    // range is 0..5,242,880. The value is clamped to 0..maximum and then shifted by the same
    // amount.
    while ((maximum >> shift) > std::numeric_limits<int>::max())
        shift += 10;
    bar->setRange(0, int(maximum >> shift));
    bar->setValue(int(qBound<qint64>(0, value, maximum) >> shift));
}

TfrmUploadFile::TfrmUploadFile(QWidget *owner, FtpTransport *transport) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmUploadFile"));
    setWindowTitle(kUploadCaption);
    setAccessibleName(kUploadCaption);
    // Whichever transport is used, it becomes a child of the dialog, so Qt deletes it together
    // with the dialog.
    m_transport = transport ? transport : new CurlFtpTransport;
    m_transport->setParent(this);
    // The session connects to the transport's signals in its own constructor, so it must be built
    // after the transport is set.
    m_session = new UploadSession(m_transport, this);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    statServer = new QLabel(this);
    statServer->setObjectName(QStringLiteral("statServer"));
    statServer->setAccessibleName(QStringLiteral("Server"));
    statFile = new QLabel(this);
    statFile->setObjectName(QStringLiteral("statFile"));
    statFile->setAccessibleName(QStringLiteral("File"));
    statFile->setMinimumWidth(360);
    form->addRow(QStringLiteral("Server:"), statServer);
    form->addRow(QStringLiteral("File:"), statFile);
    layout->addLayout(form);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAccessibleName(QStringLiteral("Progress"));
    layout->addWidget(lblProgress);
    pbStatus = new QProgressBar(this);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    pbStatus->setAccessibleName(QStringLiteral("File progress"));
    layout->addWidget(pbStatus);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAccessibleName(QStringLiteral("Total"));
    layout->addWidget(lblTotal);
    pbFullStatus = new QProgressBar(this);
    pbFullStatus->setObjectName(QStringLiteral("pbFullStatus"));
    pbFullStatus->setAccessibleName(QStringLiteral("Total progress"));
    layout->addWidget(pbFullStatus);
    auto *buttons = new QHBoxLayout;
    btnHelp = new QToolButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setText(QStringLiteral("Help"));
    btnHelp->setAccessibleName(QStringLiteral("Help"));
    btnHelp->setAutoRaise(true);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Upload);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmUploadFile::reject);

    connect(m_session, &UploadSession::phaseChanged, lblProgress, &QLabel::setText);
    // fileProgress only carries the bytes sent, so the size of the current file is kept here for
    // the file bar's maximum.
    connect(m_session, &UploadSession::fileStarted, this, [this](const QString &shown, qint64 size) {
        statFile->setText(shown);
        m_fileSize = size;
        setBarRange(pbStatus, 0, size);
    });
    connect(m_session, &UploadSession::fileProgress, this,
            [this](qint64 sent) { setBarRange(pbStatus, sent, m_fileSize); });
    connect(m_session, &UploadSession::totalProgress, this,
            [this](qint64 sent, qint64 total) { setBarRange(pbFullStatus, sent, total); });
    connect(m_session, &UploadSession::ended, this, &TfrmUploadFile::ended);
}

// Removes a busy cursor that StartUpload set and ended() has not yet removed, for example when the
// dialog is destroyed during a transfer.
TfrmUploadFile::~TfrmUploadFile()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Show events arrive each time the dialog is shown; m_started makes the upload start only once.
// The zero timer lets StartUpload run after the dialog is visible and exec()'s event loop is
// running, so its prompts and rejects act on a shown dialog.
void TfrmUploadFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, &TfrmUploadFile::StartUpload);
}

bool TfrmUploadFile::ReadServerProfile(const QString &profile, FtpConnection &connection)
{
    const ServerProfiles::ServerProfile values = ServerProfiles::LoadProfile(profile);
    connection.host = values.host;
    bool ok = false;
    const int port = values.port.trimmed().toInt(&ok);
    // A port that is not a number, or lies outside 1..65535, falls back to 21. For example, " 2121
    // " gives 2121, while "ftp" or "70000" gives 21.
    connection.port = ok && port > 0 && port < 65536 ? port : 21;
    connection.userName = values.userName;
    connection.passive = values.passive;
    connection.allowPlain = values.allowPlain;
    connection.caFile = m_caFile;
    const ServerProfiles::PasswordRead password = ServerProfiles::ReadPassword(profile);
    if (password.status == ServerProfiles::PasswordStatus::Found) {
        connection.password = password.password;
        return true;
    }
    // No password to send (the keyring does not answer, or it was locked when the profile
    // was saved): ask rather than log in with an empty one.
    InputRequest request;
    request.caption = kUploadCaption;
    const QString login = QStringLiteral("\n\nPassword for %1 on %2:").arg(values.userName, values.host);
    // A missing entry and an unavailable keyring get different explanations. An unavailable
    // keyring that gives no reason is reported as "no answer".
    if (password.status == ServerProfiles::PasswordStatus::Missing)
        request.prompt =
            QStringLiteral("The desktop keyring holds no password for the server profile \"%1\".").arg(profile) + login;
    else
        request.prompt = QStringLiteral("The desktop keyring is not available, so the password of the server profile "
                                        "\"%1\" is not stored (%2).")
                             .arg(profile, password.reason.isEmpty() ? QStringLiteral("no answer") : password.reason) +
                         login;
    request.owner = this;
    request.secret = true;
    const InputAnswer answer = prompts().inputBox(request);
    if (!answer.accepted)
        return false;
    connection.password = answer.text;
    return true;
}

// setFiles runs first so that the total label and bar show the summed file sizes. The early exits
// call the base reject: the overridden reject would cancel the still idle session and turn it into
// Cancelled.
void TfrmUploadFile::StartUpload()
{
    statServer->setText(m_profile);
    m_session->setFiles(m_files);
    lblTotal->setText(QStringLiteral("Total Transfer Progress: (") + QString::number(m_session->totalBytes()) +
                      QStringLiteral(" bytes to transfer)"));
    setBarRange(pbFullStatus, 0, m_session->totalBytes());
    if (m_files.isEmpty()) {
        prompts().message(kUploadCaption, QStringLiteral("There is no file to upload."), PromptIcon::Information,
                          PromptButtons::Ok, this);
        QDialog::reject();
        return;
    }
    FtpConnection connection;
    if (!ReadServerProfile(m_profile, connection)) {
        QDialog::reject();
        return;
    }
    m_session->setConnection(connection);
    m_session->setRemoteFolder(m_folder);
    // The compression choice is read from the settings at each start, not when the dialog is
    // built.
    m_session->setCompress(SettingsKeys::CompressOnUpload.read(IniFileName));
    // The session calls this synchronously while it handles a "folder not found" reply. The modal
    // question therefore runs inside that call, and only a Yes answer creates the folder.
    m_session->setAskCreateFolder([this] {
        return prompts().message(kUploadCaption, QStringLiteral("Host Directory Does not exist. Do you want to create it?"),
                                 PromptIcon::Warning, PromptButtons::YesNo, this) == PromptAnswer::Yes;
    });
    // This busy cursor is removed in ended() or, at the latest, in the destructor.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_session->start();
}

// Done closes the dialog with accept, after showing a summary if the setting asks for one. Failed
// leaves the dialog open. Stopped and Cancelled show nothing.
void TfrmUploadFile::ended(UploadSession::State state)
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    switch (state) {
    case UploadSession::State::Done:
        if (SettingsKeys::ShowCompleteMessage.read(IniFileName))
            prompts().message(kUploadCaption, m_session->summaryText(), PromptIcon::Information, PromptButtons::Ok, this);
        accept();
        break;
    case UploadSession::State::Failed:
        // The dialog stays open with the last phase until the user closes it.
        prompts().message(kUploadCaption, m_session->summaryText(), PromptIcon::Warning, PromptButtons::Ok, this);
        break;
    default:
        break;
    }
}

// The Cancel button and QDialog's own rejection both arrive here. cancel() stops the transport and
// ends the session as Cancelled, which removes the busy cursor through ended(), before the dialog
// closes. A session that has already finished is left unchanged.
void TfrmUploadFile::reject()
{
    m_session->cancel();
    QDialog::reject();
}

// This is true only for a non-empty list that ended Done with as many files sent as given. An
// empty list never starts a session, so it returns false.
bool ExecuteUploadDialog(const QStringList &files, const QString &profile, const QString &folder, QWidget *owner)
{
    TfrmUploadFile form(owner ? owner : DialogSupport::dialogOwner());
    form.setFiles(files);
    form.setProfile(profile);
    form.setRemoteFolder(folder);
    form.exec();
    const UploadSession *session = form.session();
    return session->state() == UploadSession::State::Done && session->sentFiles().size() == files.size() &&
           !files.isEmpty();
}
