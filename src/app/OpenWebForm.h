#pragma once
// File > Open From Web: fetches one page by HTTP GET and either hands its text to a new
// document or saves it to a local file. The fetch runs on the event loop while the dialog
// stays usable: "No Way!" stops it, closing the dialog never leaves a request running.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfrmOpenWeb : public QDialog
{
    Q_OBJECT

public:
    // The dialog closes with one of these (besides Rejected).
    enum Result { SavedToFile = 10, OpenInEditor = 11 };

    // Why a fetch failed: the status text, and the reason the message gives after its
    // first line.
    struct Failure {
        QString status;
        QString reason;
    };

    explicit TfrmOpenWeb(QWidget *owner = nullptr);
    ~TfrmOpenWeb() override;

    // The response body as text (open mode), after the dialog closed with OpenInEditor.
    QString pageText() const { return m_pageText; }
    QString savedFile() const { return m_savedFile; }
    bool fetching() const;

    // Limits of one fetch: no data for this long ends it, and so does a body past the size.
    void setInactivityTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }

    QLineEdit *txtUrl = nullptr;
    QRadioButton *optOpen = nullptr, *optSave = nullptr;
    QLabel *lblLocalFile = nullptr;
    QLineEdit *txtLocalFile = nullptr;
    QToolButton *btnBrowse = nullptr;
    QCheckBox *chkUseProxy = nullptr;
    QLineEdit *txtProxyServer = nullptr, *txtProxyUserName = nullptr, *txtProxyPassword = nullptr;
    QLineEdit *txtProxyPort = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *pbStatus = nullptr;
    QPushButton *btnGet = nullptr, *btnCancel = nullptr;
    QToolButton *btnHelp = nullptr;

    void btnGetClick();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateControls();
    void browse();
    void finished();
    void fail(const Failure &failure);
    void stopFetch();
    bool saveFetched(const QByteArray &body, const QByteArray &contentType);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_pageText;
    QString m_savedFile;
    QString m_confirmedFile; // a file the save dialog already asked to replace
    Failure m_failure;       // why the running fetch ended early (none while its status is empty)
    int m_timeoutMs = 30000;
    qint64 m_bodyLimit = 16 * 1024 * 1024;
};

enum class OpenWebResult { Cancelled = 0, Opened = 1, Saved = 2 };

// Runs the dialog from the address. Opened: text holds the page and address the address
// fetched. Saved: text holds the local file's path.
OpenWebResult OpenWebDialog(QString &text, QString &address, QWidget *owner = nullptr);
