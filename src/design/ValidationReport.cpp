#include "design/ValidationReport.h"

#include <QDesktopServices>
#include <QFile>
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

// Requests of the answer page reach the web only.
class WebOnly : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme().toLower();
        if (!isWebUrl(info.requestUrl()) && scheme != QLatin1String("data"))
            info.block(true);
    }
};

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

    auto *profile = new QWebEngineProfile(this); // off the record: nothing kept on disk
    profile->setUrlRequestInterceptor(new WebOnly(profile));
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
    page->setHtml(QString::fromUtf8(answer), base);
}

ValidationReport::~ValidationReport()
{
    // The page goes before its profile.
    delete m_view;
    delete m_page;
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
