#include "design/ValidationReport.h"

#include "core/TextCodec.h"
#include "platform/AppPaths.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace
{

std::function<void(const QUrl &)> &linkOpener()
{
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return opener;
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Requests of the answer page reach the web only; the one local file is the page's own copy.
class WebOnly : public QWebEngineUrlRequestInterceptor
{
public:
    WebOnly(const QUrl &ownCopy, QObject *parent) : QWebEngineUrlRequestInterceptor(parent), m_ownCopy(ownCopy) {}
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme().toLower();
        if (isWebUrl(url) || scheme == QLatin1String("data"))
            return;
        if (m_ownCopy.isValid() && url.adjusted(QUrl::RemoveFragment) == m_ownCopy &&
            info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        info.block(true);
    }

private:
    const QUrl m_ownCopy;
};

// The answer as the report loads it: relative links resolve against the service (a
// <base> goes into its head unless it has one), and the byte-order mark has it read as
// UTF-8, as the services send it.
QByteArray reportBytes(const QByteArray &answer, const QUrl &base)
{
    static const QRegularExpression hasBase(QStringLiteral("<base[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression headTag(QStringLiteral("<head(\\s[^>]*)?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QByteArray bytes = answer.startsWith("\xEF\xBB\xBF") ? answer.mid(3) : answer;
    // Read byte for byte: the tags looked for are ASCII, and offsets stay byte offsets.
    const QString text = QString::fromLatin1(bytes);
    if (base.isValid() && !hasBase.match(text).hasMatch()) {
        const QByteArray element =
            "<base href=\"" + QString::fromLatin1(base.toEncoded()).toHtmlEscaped().toLatin1() + "\">";
        const QRegularExpressionMatch head = headTag.match(text);
        bytes.insert(head.hasMatch() ? head.capturedEnd() : 0, element);
    }
    return "\xEF\xBB\xBF" + bytes;
}

class ReportPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame)
        if (type == NavigationTypeLinkClicked) {
            if (isWebUrl(url))
                linkOpener()(url);
            return false;
        }
        // The answer itself loads; nothing else replaces it (forms, refreshes, history).
        return type == NavigationTypeTyped || type == NavigationTypeOther;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

} // namespace

ValidationReport::ValidationReport(const QByteArray &answer, const QUrl &base, QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("ValidationReport"));
    setWindowTitle(QStringLiteral("HTML Validation Report"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 700);

    // The answer loads from a private copy: a page given inline may not exceed about 2 MB,
    // and a long report is larger.
    QString error;
    const QString folder = AppPaths::tempFolder();
    if (folder.isEmpty()) {
        error = QStringLiteral("there is no private temporary folder");
    } else {
        QTemporaryFile copy(folder + QStringLiteral("/~validate-report-XXXXXX.html"));
        copy.setAutoRemove(false);
        if (!copy.open()) {
            error = copy.errorString();
        } else {
            // Created for us alone; the write replaces it whole.
            m_file = copy.fileName();
            copy.close();
            if (!TextCodec::saveFileAtomic(m_file, reportBytes(answer, base), &error)) {
                QFile::remove(m_file);
                m_file.clear();
            }
        }
    }
    const QUrl ownCopy = m_file.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_file);

    auto *profile = new QWebEngineProfile(this); // off the record: nothing kept on disk
    profile->setUrlRequestInterceptor(new WebOnly(ownCopy, profile));
    auto *page = new ReportPage(profile, this);
    m_page = page;
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("reportView"));
    m_view->setAccessibleName(QStringLiteral("Validation report"));
    m_view->setPage(page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    if (ownCopy.isValid())
        page->load(ownCopy);
    else
        page->setHtml(
            QStringLiteral("<p>The validation report could not be shown: %1.</p>").arg(error.toHtmlEscaped()));
}

ValidationReport::~ValidationReport()
{
    // The page goes before its profile.
    delete m_view;
    delete m_page;
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

void ValidationReport::setLinkOpener(std::function<void(const QUrl &)> opener)
{
    linkOpener() = opener ? std::move(opener) : [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

ValidationReport *ShowValidationReport(const QString &answerFile, const QUrl &base, QWidget *owner)
{
    QFile file(answerFile);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto *report = new ValidationReport(file.readAll(), base, owner);
    report->show();
    return report;
}
