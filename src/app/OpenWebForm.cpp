/*
 * Runs the Open From Web dialog. The constructor builds the form, btnGetClick checks the address,
 * proxy fields and save target before it starts one GET, and finished turns the reply into either
 * a failure message or a result code that ends the dialog. m_reply is the shared sign of a running
 * fetch; finished and stopFetch clear it before anything else, so each reply is handled once. The
 * reply's handlers store a size failure in m_failure before they abort, and finished reports that
 * ahead of the abort's own error. OpenWebDialog runs the dialog modally and reads back the page
 * text, the address or the saved file.
 */
#include "app/OpenWebForm.h"

#include "authoring/DialogSupport.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "core/WebPage.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/RecentFiles.h"
#include "shell/tsEditorConst.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace
{

using DialogSupport::named;

// fail puts this first line above every failure reason.
const QString UnableText = QStringLiteral("Unable to get document!");

// Rounds down to whole units. For example, 16*1024*1024 gives "16 MiB", 1536 gives "1 KiB", and
// anything under 1024 gives "0 KiB".
QString sizeText(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB")
                                : QString::number(bytes / 1024) + QStringLiteral(" KiB");
}

using Failure = TfrmOpenWeb::Failure;

// Turns a Qt network error into a short status text and a full sentence for the message.
// compressed lets a plain ProtocolFailure count as a failed unpack when the reply had a
// Content-Encoding header.
Failure networkFailure(QNetworkReply::NetworkError error, const QString &errorText, const QString &host,
                       bool compressed = false)
{
    // Qt unpacks a compressed page itself. A damaged one, and one that unpacks to far more
    // than was sent (a decompression bomb), it refuses with "Decompression failed: ", often
    // with no reason after it, and at times before the reply has its headers.
    if (errorText.startsWith(QLatin1String("Decompression failed")) ||
        (compressed && error == QNetworkReply::ProtocolFailure)) {
        // The detail is whatever follows the first colon. For example, "Decompression failed: bad
        // data" gives "bad data". With no colon, or nothing after it, the stock explanation below
        // is used.
        const qsizetype colon = errorText.indexOf(QLatin1Char(':'));
        QString detail = colon < 0 ? QString() : errorText.mid(colon + 1).trimmed();
        if (detail.isEmpty())
            detail = QStringLiteral("it is damaged, or it unpacks to far more than the server sent (a possible "
                                    "decompression bomb)");
        return {QStringLiteral("Get Failed: the compressed page could not be unpacked: ") + detail,
                QStringLiteral("The compressed page could not be unpacked: ") + detail + QLatin1Char('.')};
    }
    const QString refused = QStringLiteral("Connection Failed!");
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return {QStringLiteral("Invalid Host!"), QStringLiteral("The host \"%1\" was not found.").arg(host)};
    case QNetworkReply::ConnectionRefusedError:
        return {refused, QStringLiteral("The server refused the connection.")};
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the inactivity time-out
        return {refused, QStringLiteral("The server did not answer in time.")};
    case QNetworkReply::RemoteHostClosedError:
        return {refused, QStringLiteral("The server closed the connection before the page came.")};
    case QNetworkReply::ProxyConnectionRefusedError:
        return {refused, QStringLiteral("The proxy server refused the connection.")};
    case QNetworkReply::ProxyConnectionClosedError:
        return {refused, QStringLiteral("The proxy server closed the connection before the page came.")};
    case QNetworkReply::ProxyNotFoundError:
        return {refused, QStringLiteral("The proxy server was not found.")};
    case QNetworkReply::ProxyTimeoutError:
        return {refused, QStringLiteral("The proxy server did not answer in time.")};
    case QNetworkReply::TooManyRedirectsError:
        return {QStringLiteral("Get Failed: too many redirects"),
                QStringLiteral("The server sent the request on too many times.")};
    case QNetworkReply::InsecureRedirectError:
        return {QStringLiteral("Get Failed: redirected to a less safe address"),
                QStringLiteral("The server sent the request on to a less safe address.")};
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return {QStringLiteral("Get Failed: the proxy did not accept the user name and password"),
                QStringLiteral("The proxy server did not accept the user name and password.")};
    default:
        // Any other error uses Qt's own text, with a full stop added only when it lacks one.
        return {QStringLiteral("Get Failed: ") + errorText,
                errorText.endsWith(QLatin1Char('.')) ? errorText : errorText + QLatin1Char('.')};
    }
}

// Both the status and the message name the limit, e.g. "Get Failed: the page is larger than 16
// MiB".
Failure tooLarge(qint64 limit)
{
    return {QStringLiteral("Get Failed: the page is larger than ") + sizeText(limit),
            QStringLiteral("The page is larger than ") + sizeText(limit) + QLatin1Char('.')};
}

} // namespace

// The network manager is a child of the dialog and serves every Get made from it.
TfrmOpenWeb::TfrmOpenWeb(QWidget *owner) : QDialog(owner), m_network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("frmOpenWeb"));
    setWindowTitle(QStringLiteral("Open From Web"));
    setAccessibleName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    auto *urlLabel =
        new QLabel(QStringLiteral("&URL to Open from the Web: (for example https://www.example.org/index.html)"));
    // The field starts with the bare scheme; the event filter moves the caret past it on focus.
    txtUrl = named(new QLineEdit(QStringLiteral("http://")), "txtUrl", QStringLiteral("URL to Open from the Web"));
    urlLabel->setBuddy(txtUrl);
    txtUrl->installEventFilter(this);
    layout->addWidget(urlLabel);
    layout->addWidget(txtUrl);
    auto *note = new QLabel(QStringLiteral("Web pages may not display exactly as they would in a browser because of "
                                           "external file paths (images, style sheets, javascripts  etc.)"));
    note->setWordWrap(true);
    layout->addWidget(note);

    optOpen = named(new QRadioButton(QStringLiteral("&Open in Editor")), "optOpen", QStringLiteral("Open in Editor"));
    optOpen->setChecked(true);
    optSave = named(new QRadioButton(QStringLiteral("&Save to Disk")), "optSave", QStringLiteral("Save to Disk"));
    lblLocalFile = new QLabel(QStringLiteral("&File:"));
    txtLocalFile = named(new QLineEdit, "txtLocalFile", QStringLiteral("File"));
    lblLocalFile->setBuddy(txtLocalFile);
    btnBrowse = named(new QToolButton, "btnBrowse", QStringLiteral("Browse for the file"));
    btnBrowse->setText(QStringLiteral("..."));
    auto *modeGrid = new QGridLayout;
    modeGrid->addWidget(optOpen, 0, 0, 1, 3);
    modeGrid->addWidget(optSave, 1, 0, 1, 3);
    modeGrid->addWidget(lblLocalFile, 2, 0);
    modeGrid->addWidget(txtLocalFile, 2, 1);
    modeGrid->addWidget(btnBrowse, 2, 2);
    layout->addLayout(modeGrid);

    chkUseProxy =
        named(new QCheckBox(QStringLiteral("Use Proxy Server")), "chkUseProxy", QStringLiteral("Use Proxy Server"));
    layout->addWidget(chkUseProxy);
    auto *proxyGrid = new QGridLayout;
    // Each row makes an edit and its caption. The caption is named "lbl" plus the edit's name
    // minus its three-letter prefix ("txtProxyServer" gives "lblProxyServer"), and the edit's
    // accessible name is the label minus its colon. updateControls finds the captions by that same
    // rule, so the names must stay in step.
    const struct {
        QLineEdit **edit;
        const char *name;
        const char *label;
    } proxyRows[] = {
        {&txtProxyServer, "txtProxyServer", "Proxy Server:"},
        {&txtProxyUserName, "txtProxyUserName", "Proxy Username:"},
        {&txtProxyPassword, "txtProxyPassword", "Proxy Password:"},
        {&txtProxyPort, "txtProxyPort", "Port:"},
    };
    int row = 0;
    for (const auto &r : proxyRows) {
        *r.edit = new QLineEdit;
        (*r.edit)->setObjectName(QString::fromLatin1(r.name));
        const QString label = QString::fromLatin1(r.label);
        (*r.edit)->setAccessibleName(label.chopped(1));
        auto *caption = new QLabel(label);
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(r.name).mid(3));
        caption->setBuddy(*r.edit);
        proxyGrid->addWidget(caption, row, 0);
        proxyGrid->addWidget(*r.edit, row++, 1);
    }
    txtProxyPassword->setEchoMode(QLineEdit::Password);
    // A new proxy setup starts on port 80; btnGetClick accepts only 1 to 65535.
    txtProxyPort->setText(QStringLiteral("80"));
    layout->addLayout(proxyGrid);

    lblStatus = named(new QLabel, "lblStatus", QStringLiteral("Status"));
    pbStatus = named(new QProgressBar, "pbStatus", QStringLiteral("Progress"));
    pbStatus->hide();
    layout->addWidget(lblStatus);
    layout->addWidget(pbStatus);

    // The shared OK button becomes Get. Its click runs btnGetClick, which ends the dialog only
    // when a fetch succeeds.
    const DialogSupport::DialogButtons buttons = DialogSupport::addDialogButtons(this, layout);
    btnGet = buttons.btnOK;
    btnGet->setText(QStringLiteral("&Get"));
    btnGet->setObjectName(QStringLiteral("btnGet"));
    btnCancel = buttons.btnCancel;
    btnHelp = buttons.btnHelp;
    btnHelp->setAccessibleName(QStringLiteral("Help"));
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::OpenWeb);

    connect(btnGet, &QPushButton::clicked, this, &TfrmOpenWeb::btnGetClick);
    connect(btnBrowse, &QToolButton::clicked, this, &TfrmOpenWeb::browse);
    // Switching mode or proxy, or typing a file name, re-evaluates which controls are enabled.
    for (QAbstractButton *toggle : {static_cast<QAbstractButton *>(optOpen), static_cast<QAbstractButton *>(optSave),
                                    static_cast<QAbstractButton *>(chkUseProxy)})
        connect(toggle, &QAbstractButton::toggled, this, &TfrmOpenWeb::updateControls);
    connect(txtLocalFile, &QLineEdit::textChanged, this, &TfrmOpenWeb::updateControls);
    updateControls();
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtUrl->setFocus();
    txtUrl->setCursorPosition(int(txtUrl->text().size()));
}

// QPointer also reads as null once the reply object is destroyed.
bool TfrmOpenWeb::fetching() const
{
    return !m_reply.isNull();
}

// Stops a running request, so no reply signal reaches a dialog that is gone.
TfrmOpenWeb::~TfrmOpenWeb()
{
    stopFetch();
}

bool TfrmOpenWeb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtUrl && event->type() == QEvent::FocusIn && txtUrl->text() == QLatin1String("http://"))
        QTimer::singleShot(0, txtUrl, [edit = txtUrl] { edit->setCursorPosition(int(edit->text().size())); });
    return QDialog::eventFilter(watched, event);
}

void TfrmOpenWeb::updateControls()
{
    const bool save = optSave->isChecked();
    lblLocalFile->setEnabled(save);
    txtLocalFile->setEnabled(save);
    btnBrowse->setEnabled(save);
    // Get is off while a reply runs, and in save mode until a file name is typed.
    btnGet->setEnabled(!fetching() && (!save || !txtLocalFile->text().isEmpty()));
    const bool proxy = chkUseProxy->isChecked();
    for (QLineEdit *edit : {txtProxyServer, txtProxyUserName, txtProxyPassword, txtProxyPort}) {
        edit->setEnabled(proxy);
        // Finds each caption by the naming rule used when the rows were built.
        if (QWidget *label = findChild<QWidget *>(QStringLiteral("lbl") + edit->objectName().mid(3)))
            label->setEnabled(proxy);
    }
}

void TfrmOpenWeb::browse()
{
    const QString chosen =
        commandDialogs().saveFileName(this, QStringLiteral("Save the Page As"), CurrentWorkingFolder(),
                                      QStringLiteral("HTML Files (*.htm;*.html)|*.htm;*.html"));
    if (chosen.isEmpty())
        return;
    // The save dialog has asked about replacing this file already.
    m_confirmedFile = chosen;
    txtLocalFile->setText(chosen);
}

void TfrmOpenWeb::btnGetClick()
{
    // A second click while a reply runs is ignored.
    if (fetching())
        return;
    const QString typed = txtUrl->text().trimmed();
    // Each rejected address gets its own message and leaves the dialog open to edit.
    switch (WebPage::checkAddress(typed)) {
    case WebPage::AddressCheck::NotText:
        prompts().message(ApplicationTitle(), QStringLiteral("Only text based files can be opened with this feature."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        return;
    case WebPage::AddressCheck::NoScheme:
        prompts().message(ApplicationTitle(), QStringLiteral("URL must start with \"http://\"."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        return;
    case WebPage::AddressCheck::NoAddress:
        prompts().message(ApplicationTitle(), QStringLiteral("No URL to Get!"), PromptIcon::Information,
                          PromptButtons::Ok, this);
        return;
    case WebPage::AddressCheck::Ok:
        break;
    }
    // The completed address is written back to the field, which OpenWebDialog later reports as the
    // address fetched.
    const QString address = WebPage::completeAddress(typed);
    txtUrl->setText(address);

    // NoProxy is set explicitly, so an unchecked box means a direct connection.
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (chkUseProxy->isChecked()) {
        bool ok = false;
        // For example, "8080" passes, while "0", "70000" and "abc" are refused.
        const int port = txtProxyPort->text().trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            prompts().message(ApplicationTitle(), QStringLiteral("The proxy port must be a number from 1 to 65535."),
                              PromptIcon::Information, PromptButtons::Ok, this);
            txtProxyPort->setFocus();
            return;
        }
        if (txtProxyServer->text().trimmed().isEmpty()) {
            prompts().message(ApplicationTitle(), QStringLiteral("Please type the name of the proxy server."),
                              PromptIcon::Information, PromptButtons::Ok, this);
            txtProxyServer->setFocus();
            return;
        }
        // The credentials are the proxy's: they never go to the web server.
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, txtProxyServer->text().trimmed(), quint16(port),
                              txtProxyUserName->text(), txtProxyPassword->text());
    }

    if (optSave->isChecked()) {
        const QString file = txtLocalFile->text();
        const RegularFile::Kind kind = RegularFile::kindOf(file);
        // Only an existing regular file or a missing path is accepted as the save target.
        if (kind != RegularFile::Kind::Regular && kind != RegularFile::Kind::Missing) {
            // The page is opened from there once saved: never a pipe or a device.
            prompts().message(
                ApplicationTitle(),
                QStringLiteral("The page cannot be saved to:\n\n%1\n\n%2").arg(file, RegularFile::notAFileText(kind)),
                PromptIcon::Information, PromptButtons::Ok, this);
            txtLocalFile->setFocus();
            return;
        }
        // A missing file needs no question. An existing one is asked about once: after browsing,
        // or after a Yes here, m_confirmedFile spares the question on a repeated Get.
        if (kind == RegularFile::Kind::Regular && file != m_confirmedFile) {
            const PromptAnswer answer = prompts().message(
                ApplicationTitle(), file + QStringLiteral(" already exists.\n\nDo you want to replace it?"),
                PromptIcon::Question, PromptButtons::YesNo, this);
            if (answer != PromptAnswer::Yes)
                return;
            m_confirmedFile = file;
        }
    }

    // The proxy is set anew on each Get. Clearing the access cache drops kept connections and
    // credentials, so a changed proxy or login takes effect.
    m_network->setProxy(proxy);
    m_network->clearAccessCache();
    // No early failure yet for this fetch; the handlers below may set one.
    m_failure = {};
    QNetworkRequest request{QUrl(address)};
    // A redirect from https to http is refused with InsecureRedirectError, and the eleventh
    // redirect gives TooManyRedirectsError; finished reports both by that reason.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    // A transfer that gets no data for m_timeoutMs is cancelled, and that reaches finished as
    // OperationCanceledError.
    request.setTransferTimeout(m_timeoutMs);
    // Cookies are neither stored from nor sent with this request.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);

    lblStatus->clear();
    // A 0..0 range shows a busy bar until the total size is known.
    pbStatus->setRange(0, 0);
    pbStatus->show();
    m_reply = m_network->get(request);
    // Run after m_reply is set, so that Get turns off.
    updateControls();

    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this,
            [this] { lblStatus->setText(QStringLiteral("Host Resolved")); });
    connect(reply, &QNetworkReply::requestSent, this, [this] { lblStatus->setText(QStringLiteral("Connected!")); });
    connect(reply, &QNetworkReply::redirected, this, [this] { lblStatus->setText(QStringLiteral("Redirected")); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // An announced Content-Length over the limit stops the fetch before the body comes. A
        // missing header reads as 0 and passes, leaving the check to downloadProgress.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > m_bodyLimit) {
            m_failure = tooLarge(m_bodyLimit);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // The bytes actually received are checked as well, which catches bodies with no length or
        // a wrong one.
        if (received > m_bodyLimit) {
            m_failure = tooLarge(m_bodyLimit);
            reply->abort();
            return;
        }
        // An unknown total (-1), or one too big for the bar's int range, leaves the bar busy.
        if (total > 0 && total <= std::numeric_limits<int>::max()) {
            pbStatus->setRange(0, int(total));
            pbStatus->setValue(int(std::min(received, total)));
        }
    });
    connect(reply, &QNetworkReply::finished, this, &TfrmOpenWeb::finished);
    // An origin that asks for a login gets none: the page is reported as refused.
    connect(m_network, &QNetworkAccessManager::proxyAuthenticationRequired, reply,
            [asked = 0](const QNetworkProxy &used, QAuthenticator *authenticator) mutable {
                // The proxy's own credentials are offered once; a second request means they
                // were refused, and asking again would loop.
                if (asked++ == 0 && !used.user().isEmpty()) {
                    // The handler is tied to the reply, so its count ends with this fetch and the
                    // next Get may offer the credentials again.
                    authenticator->setUser(used.user());
                    authenticator->setPassword(used.password());
                }
            });
}

void TfrmOpenWeb::finished()
{
    // The reply is taken out of m_reply first, so fetching() is false and updateControls turns Get
    // back on. deleteLater keeps the reply readable for the rest of this method.
    QNetworkReply *reply = m_reply;
    // stopFetch has already cleared the reply; nothing is left to report.
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    pbStatus->hide();
    updateControls();

    // With no HTTP answer at all (for example, an unknown host), the attribute is invalid and the
    // status check below is skipped.
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    // Checked first: a size abort ends as OperationCanceledError, which would otherwise be
    // reported as a time-out.
    if (!m_failure.status.isEmpty()) {
        fail(m_failure);
        return;
    }
    const QString host = reply->url().host();
    // A redirect that was not followed leaves its 3xx status: the redirect is the reason.
    if (reply->error() == QNetworkReply::TooManyRedirectsError ||
        reply->error() == QNetworkReply::InsecureRedirectError) {
        fail(networkFailure(reply->error(), reply->errorString(), host));
        return;
    }
    // Any non-2xx answer is reported with its code and phrase. For example, 404 "Not Found" gives
    // "Get Failed: 404 Not Found" and "The server answered 404 Not Found."
    if (statusAttribute.isValid() && (status < 200 || status > 299)) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const QString answer = QString::number(status) + (phrase.isEmpty() ? QString() : QLatin1Char(' ') + phrase);
        fail({QStringLiteral("Get Failed: ") + answer,
              QStringLiteral("The server answered ") + answer + QLatin1Char('.')});
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A Content-Encoding header marks the body as compressed, so a protocol failure is read as
        // a failed unpack.
        fail(networkFailure(reply->error(), reply->errorString(), host,
                            !reply->rawHeader("Content-Encoding").isEmpty()));
        return;
    }
    const QByteArray body = reply->readAll();
    // A 2xx answer with no body, such as 204, still counts as a failure.
    if (body.isEmpty()) {
        fail({QStringLiteral("Get Failed: the server sent an empty page"),
              QStringLiteral("The server sent an empty page.")});
        return;
    }
    lblStatus->setText(QStringLiteral("Get Succeeded"));
    const QByteArray contentType = reply->rawHeader("Content-Type");
    // Open mode decodes the body using the Content-Type header and ends exec with OpenInEditor.
    if (optOpen->isChecked()) {
        m_pageText = WebPage::decodeBody(body, contentType).text;
        done(OpenInEditor);
        return;
    }
    // If the save fails, the dialog stays open so another file can be chosen.
    if (saveFetched(body, contentType))
        done(SavedToFile);
}

bool TfrmOpenWeb::saveFetched(const QByteArray &body, const QByteArray &contentType)
{
    // The body is decoded, turned into the text to be saved, and encoded back with the page's own
    // encoding and BOM. It is written atomically, and only a successful write adds the file to the
    // recent list and records it for savedFile.
    const WebPage::DecodedBody decoded = WebPage::decodeBody(body, contentType);
    const QString text = WebPage::savedPageText(decoded.text);
    const QString file = txtLocalFile->text();
    QString error;
    if (!TextCodec::saveFileAtomic(file, TextCodec::encodeText(text, decoded.encoding, decoded.bom), &error)) {
        prompts().message(ApplicationTitle(), QStringLiteral("Unable to Save File, the filename may be invalid."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        return false;
    }
    AddRecentFile(file);
    m_savedFile = file;
    return true;
}

// The status label gets the short text; the message gets the full reason.
void TfrmOpenWeb::fail(const Failure &failure)
{
    lblStatus->setText(failure.status);
    prompts().message(ApplicationTitle(), UnableText + QStringLiteral("\n\n") + failure.reason, PromptIcon::Information,
                      PromptButtons::Ok, this);
}

// Disconnecting before abort keeps finished and the progress handlers from running on the aborted
// reply.
void TfrmOpenWeb::stopFetch()
{
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Cancel or Escape during a fetch stops the request before the dialog closes.
void TfrmOpenWeb::reject()
{
    stopFetch();
    QDialog::reject();
}

// The dialog lives on the stack and falls back to the shared dialog owner. Any exec result other
// than the two result codes counts as Cancelled. The note is shown after both an open and a save.
OpenWebResult OpenWebDialog(QString &text, QString &address, QWidget *owner)
{
    TfrmOpenWeb form(owner ? owner : DialogSupport::dialogOwner());
    form.txtUrl->setText(address);
    form.txtUrl->setCursorPosition(int(address.size()));
    const int result = form.exec();
    if (result != TfrmOpenWeb::SavedToFile && result != TfrmOpenWeb::OpenInEditor)
        return OpenWebResult::Cancelled;
    prompts().message(QStringLiteral("Please Note"),
                      QStringLiteral("If your page does not display correctly or appears blank, the server maybe "
                                     "responding slowing, simply repeat the Open from Web function again."),
                      PromptIcon::Information, PromptButtons::Ok, owner);
    if (result == TfrmOpenWeb::SavedToFile) {
        text = form.savedFile();
        return OpenWebResult::Saved;
    }
    text = form.pageText();
    // This is the completed address that btnGetClick wrote into the field.
    address = form.txtUrl->text();
    return OpenWebResult::Opened;
}
