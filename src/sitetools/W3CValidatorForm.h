#pragma once
// Sends a saved page to an HTML validation service and keeps the answer page.
//
// The service's address is a setting ([Validator] Address in mallow.ini); by default
// the public Nu checker. The page goes up as one multipart field named as the service
// expects ("file" for a Nu checker, "uploaded_file" for an address ending in "/check"),
// under its base name only. An address without a scheme is reached over https;
// certificates are verified and no redirect leads to plain http. The answer replaces
// the answer file only when it has been written whole.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Validation
{
inline constexpr char DefaultAddress[] = "https://validator.w3.org/nu/";
// The address from the settings, or the default.
QString ConfiguredAddress();
// The address as a URL: https when no scheme is given; invalid for other schemes.
QUrl ServiceUrl(const QString &address);
// "uploaded_file" for an address ending in "/check", else "file".
QString UploadFieldName(const QUrl &service);
// Why a successful answer cannot be shown as a report (empty, or not a web page), as the
// dialog's status; empty when it can. contentType is the answer's Content-Type header.
QString AnswerProblem(const QByteArray &answer, const QString &contentType);
// How long the transfer may stall before it is given up, in milliseconds.
int TransferTimeout();
void SetTransferTimeout(int milliseconds);
} // namespace Validation

class TfrmW3CValidator : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmW3CValidator(QWidget *owner = nullptr);
    ~TfrmW3CValidator() override;

    void setPageFile(const QString &file) { m_pageFile = file; }
    void setAnswerFile(const QString &file) { m_answerFile = file; }
    void setValidatorAddress(const QString &address) { m_address = address; }

    QString status() const;

    QLabel *lblStatus = nullptr;
    QLabel *RzAnimator1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void finished();
    void fail(const QString &status);
    void buttonClicked();
    void stopGlobe();

    QString m_pageFile;
    QString m_answerFile;
    QString m_address;
    bool m_started = false;
    bool m_failed = false;
    bool m_userAborted = false;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_globeTimer = nullptr;
    int m_frame = 0;
};

// Runs the dialog; true exactly when the answer was saved to answerFile.
bool ExecuteW3CValidation(const QString &pageFile, const QString &answerFile);
