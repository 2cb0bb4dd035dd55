#pragma once
// The upload dialog: sends files to one remote folder of one server profile, showing the
// file being sent, its progress and the overall progress, and compresses HTML files on the
// way when [Upload] CompressOnUpload is on.

#include "sitetools/FtpTransport.h"
#include "sitetools/UploadSession.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

class TfrmUploadFile : public QDialog
{
    Q_OBJECT

public:
    // transport: the FTP client to use (owned); null means libcurl.
    explicit TfrmUploadFile(QWidget *owner = nullptr, FtpTransport *transport = nullptr);
    ~TfrmUploadFile() override;

    void setFiles(const QStringList &files) { m_files = files; }
    void setProfile(const QString &profile) { m_profile = profile; }
    void setRemoteFolder(const QString &folder) { m_folder = folder; }
    // Certificates to trust instead of the system's.
    void setCertificateFile(const QString &file) { m_caFile = file; }

    const UploadSession *session() const { return m_session; }

    QLabel *statServer = nullptr;
    QLabel *statFile = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *pbStatus = nullptr;
    QLabel *lblTotal = nullptr;
    QProgressBar *pbFullStatus = nullptr;
    QPushButton *btnCancel = nullptr;
    QToolButton *btnHelp = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void StartUpload();
    // The connection of the profile; false when the user declined to give a password.
    bool ReadServerProfile(const QString &profile, FtpConnection &connection);
    void ended(UploadSession::State state);

    FtpTransport *m_transport = nullptr;
    UploadSession *m_session = nullptr;
    QStringList m_files;
    QString m_profile;
    QString m_folder;
    QString m_caFile;
    bool m_started = false;
    qint64 m_fileSize = 0;
};

// Runs the dialog modally over the given files; true when every file arrived.
bool ExecuteUploadDialog(const QStringList &files, const QString &profile, const QString &folder,
                         QWidget *owner = nullptr);

// A progress bar showing a 64-bit count (kibibytes once bytes do not fit).
void setBarRange(QProgressBar *bar, qint64 value, qint64 maximum);
