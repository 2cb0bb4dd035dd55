/*
 * Runs a modal dialog that posts one saved page to an HTML validation service and keeps the
 * answer. The Validation helpers find the address in mallow.ini or fall back to the default, turn
 * it into an http or https URL, choose the upload field name, and judge whether the answer can be
 * shown as a page. The dialog starts the upload once, after it is first shown. Upload progress
 * drives the bar, and finished() turns every outcome into a status through fail(), which makes
 * Cancel read Close. m_reply is shared by start, finished, buttonClicked, reject and the
 * destructor, and is set to null once the reply is handled.
 */
#include "sitetools/W3CValidatorForm.h"

#include "authoring/DialogSupport.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "sitetools/GlobeFrames.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QLabel>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace Validation
{

namespace
{
// A function-local static, so the timeout starts at 60000 ms before anything sets it and stays
// shared by every dialog.
int &transferTimeoutMs()
{
    static int ms = 60000;
    return ms;
}
} // namespace

QString ConfiguredAddress()
{
    const IniFile ini(AppPaths::programFolder() + QStringLiteral("/mallow.ini"));
    // A missing or blank value falls back to DefaultAddress.
    const QString address = ini.readString(QStringLiteral("Validator"), QStringLiteral("Address")).trimmed();
    return address.isEmpty() ? QString::fromLatin1(DefaultAddress) : address;
}

QUrl ServiceUrl(const QString &address)
{
    QString text = address.trimmed();
    if (!text.contains(QLatin1String("://")))
        text = QStringLiteral("https://") + text;
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An invalid URL, one with no host, or any scheme other than http or https yields an empty
    // QUrl, which start() reports before it reads the page.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QUrl();
    return url;
}

QString UploadFieldName(const QUrl &service)
{
    QString path = service.path();
    // Trailing slashes are dropped so that ".../check/" and ".../check//" match too; the bare
    // "check" case covers a path without a leading slash.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.endsWith(QLatin1String("/check")) || path == QLatin1String("check") ? QStringLiteral("uploaded_file")
                                                                                    : QStringLiteral("file");
}

QString AnswerProblem(const QByteArray &answer, const QString &contentType)
{
    // Skips a UTF-8 byte order mark and then ASCII whitespace, so an answer that holds only those
    // counts as empty.
    qsizetype start = answer.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < answer.size() && QChar::isSpace(uchar(answer.at(start))))
        ++start;
    if (start == answer.size())
        return QStringLiteral("The validation service sent an empty answer.");
    // Keeps only the media type, lowercased: "text/html; charset=utf-8" becomes "text/html".
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    const bool markupType = type == QLatin1String("text/html") || type == QLatin1String("application/xhtml+xml");
    // Without a type, markup shows by its first sign; a NUL byte is never in a page.
    const bool markup = (markupType || (type.isEmpty() && answer.at(start) == '<')) && !answer.contains('\0');
    if (markup)
        return QString();
    return QStringLiteral("The validation service's answer is not a web page (%1), so there is no report to show.")
        .arg(type.isEmpty() ? QStringLiteral("no type given") : type);
}

int TransferTimeout()
{
    return transferTimeoutMs();
}

void SetTransferTimeout(int milliseconds)
{
    // Zero or a negative value resets the timeout to 60000 ms rather than disabling it.
    transferTimeoutMs() = milliseconds > 0 ? milliseconds : 60000;
}

} // namespace Validation

namespace
{

QList<QPixmap> &globe()
{
    // The frames are built once, on first use, and shared by every dialog.
    static QList<QPixmap> frames = GlobeFrames::frames(32);
    return frames;
}

// A file name for a header value: no quotes or line breaks of its own.
QString headerFileName(const QString &name)
{
    QString safe = name;
    // Quote, CR, LF and backslash become "_", so the name cannot close the quoted filename
    // parameter or start a new header line: a"b.html is sent as a_b.html.
    for (QChar &c : safe)
        if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\\'))
            c = QLatin1Char('_');
    return safe;
}

} // namespace

TfrmW3CValidator::TfrmW3CValidator(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmW3CValidator"));
    setWindowTitle(QStringLiteral("W3C HTML Validator"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QVBoxLayout(this);
    auto *statusRow = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Status:"), this);
    caption->setAccessibleName(QStringLiteral("Status:"));
    lblStatus = new QLabel(QStringLiteral("Connecting to the HTML validation service..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAccessibleName(QStringLiteral("Status"));
    lblStatus->setMinimumWidth(300);
    lblStatus->setWordWrap(true);
    statusRow->addWidget(caption);
    statusRow->addWidget(lblStatus, 1);
    RzAnimator1 = new QLabel(this);
    RzAnimator1->setObjectName(QStringLiteral("RzAnimator1"));
    RzAnimator1->setAccessibleName(QStringLiteral("Globe"));
    RzAnimator1->setPixmap(globe().first());
    statusRow->addWidget(RzAnimator1);
    layout->addLayout(statusRow);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Upload progress"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmW3CValidator::buttonClicked);

    m_globeTimer = new QTimer(this);
    m_globeTimer->setInterval(100);
    connect(m_globeTimer, &QTimer::timeout, this, [this] {
        // Steps to the next frame every 100 ms and wraps back to 0 after the last one.
        m_frame = (m_frame + 1) % int(globe().size());
        RzAnimator1->setPixmap(globe().at(m_frame));
    });
    m_network = new QNetworkAccessManager(this);
    // Redirects are followed except from https to http; that case ends as InsecureRedirectError,
    // which finished() reports.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TfrmW3CValidator::~TfrmW3CValidator()
{
    // Disconnects first, so the finished signal raised by abort() never reaches a dialog that is
    // being destroyed.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

QString TfrmW3CValidator::status() const
{
    return lblStatus->text();
}

void TfrmW3CValidator::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog that is shown again does not upload again; the zero-delay timer runs start() once
    // the show event has been handled.
    if (!m_started) {
        m_started = true;
        // After the dialog has been painted once.
        QTimer::singleShot(0, this, &TfrmW3CValidator::start);
    }
}

void TfrmW3CValidator::start()
{
    m_globeTimer->start();
    ProgressBar1->setValue(0);
    const QUrl url = Validation::ServiceUrl(m_address);
    if (!url.isValid()) {
        fail(QStringLiteral("The validator address \"%1\" is not an http or https address.").arg(m_address));
        return;
    }
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(m_pageFile, &bytes, &reason)) {
        fail(QStringLiteral("The page could not be read: %1").arg(reason));
        return;
    }

    // The multipart body is later given the reply as its parent, so it lives as long as the upload
    // and is freed with the reply.
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    const QString fileName = headerFileName(QFileInfo(m_pageFile).fileName());
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                                                                  .arg(Validation::UploadFieldName(url), fileName)
                                                                  .toUtf8());
    // The type is matched by file extension only; an unknown extension is sent as text/html.
    QString type = QMimeDatabase().mimeTypeForFile(m_pageFile, QMimeDatabase::MatchExtension).name();
    if (type == QLatin1String("application/octet-stream"))
        type = QStringLiteral("text/html");
    part.setHeader(QNetworkRequest::ContentTypeHeader, type);
    part.setBody(bytes);
    multi->append(part);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tessaline HTML Editor"));
    request.setRawHeader("Accept", "*/*");
    // If the transfer stalls for longer than this, Qt aborts it, and finished() reports that as
    // not answering in time.
    request.setTransferTimeout(Validation::TransferTimeout());
    m_reply = m_network->post(request, multi);
    multi->setParent(m_reply);
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // The value is a percentage: 512 of 2048 bytes sent gives 25. A total of zero or less
        // (unknown size) leaves the bar as it is.
        if (total > 0)
            ProgressBar1->setValue(int(qBound(qint64(0), sent * 100 / total, qint64(100))));
    });
    connect(m_reply, &QNetworkReply::finished, this, &TfrmW3CValidator::finished);
}

void TfrmW3CValidator::finished()
{
    // m_reply is cleared before any outcome is handled, so Cancel pressed afterwards closes the
    // dialog instead of aborting. deleteLater keeps the reply readable until this method returns.
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();

    // This is checked first because abort() ends the reply with OperationCanceledError, which
    // would otherwise read as a timeout.
    if (m_userAborted) {
        fail(QStringLiteral("Connection aborted by user"));
        return;
    }
    // The HTTP status is checked before the network error, because an error response also sets a
    // network error, and the server's own code tells the user more.
    if (status >= 400) {
        if (status == 404)
            fail(QStringLiteral("HTTP Error #404: Document not found"));
        else if (status == 500)
            fail(QStringLiteral("HTTP Error #500: CGI script failed"));
        else
            fail(QStringLiteral("HTTP Error #") + QString::number(status));
        return;
    }
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        fail(QStringLiteral("Remote host Unreachable"));
        return;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        fail(QStringLiteral("The validation service did not answer in time"));
        return;
    case QNetworkReply::SslHandshakeFailedError:
        fail(QStringLiteral("The secure connection failed: ") + reply->errorString());
        return;
    case QNetworkReply::InsecureRedirectError:
        fail(QStringLiteral("The validation service redirected to an insecure address"));
        return;
    default:
        fail(QStringLiteral("Connection with remote host lost"));
        return;
    }
    // After NoError, a status outside the 2xx range still fails. Status 0 (no HTTP status at all)
    // gives "HTTP Error #0".
    if (status < 200 || status >= 300) {
        fail(QStringLiteral("HTTP Error #") + QString::number(status));
        return;
    }

    const QByteArray answer = reply->readAll();
    const QString problem =
        Validation::AnswerProblem(answer, reply->header(QNetworkRequest::ContentTypeHeader).toString());
    if (!problem.isEmpty()) {
        fail(problem);
        return;
    }
    QString reason;
    // The answer file is replaced only when the whole answer has been written.
    if (!TextCodec::saveFileAtomic(m_answerFile, answer, &reason)) {
        fail(QStringLiteral("The answer could not be saved: ") + reason);
        return;
    }
    stopGlobe();
    lblStatus->setText(QStringLiteral("Done"));
    // Accepting here is the only way the dialog ends as Accepted.
    accept();
}

void TfrmW3CValidator::fail(const QString &status)
{
    // With m_failed set, the button, now labelled Close, rejects the dialog instead of doing
    // nothing.
    m_failed = true;
    lblStatus->setText(status);
    stopGlobe();
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setAccessibleName(QStringLiteral("Close"));
}

void TfrmW3CValidator::stopGlobe()
{
    m_globeTimer->stop();
}

void TfrmW3CValidator::buttonClicked()
{
    // During a transfer, Cancel only aborts it; finished() then shows "Connection aborted by user"
    // and leaves the dialog open with a Close button.
    if (m_reply) {
        m_userAborted = true;
        m_reply->abort();
        return;
    }
    // The dialog closes only after a failure or before the upload has started; in any other state
    // the click is ignored.
    if (m_failed || !m_started)
        QDialog::reject();
}

void TfrmW3CValidator::reject()
{
    // Escape or closing the window: the transfer ends with the dialog.
    if (m_reply) {
        // Disconnecting first keeps finished() from running on the aborted reply after the dialog
        // has been rejected.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    QDialog::reject();
}

bool ExecuteW3CValidation(const QString &pageFile, const QString &answerFile)
{
    FormHolder<TfrmW3CValidator> form(new TfrmW3CValidator(DialogSupport::dialogOwner()));
    form->setPageFile(pageFile);
    form->setAnswerFile(answerFile);
    form->setValidatorAddress(Validation::ConfiguredAddress());
    // True only when finished() accepted the dialog, which happens after the answer file was
    // saved.
    return form->exec() == QDialog::Accepted;
}
