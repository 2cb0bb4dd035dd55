/*
 * Implements the pane around a web view that is made only on first need: navigation, text display
 * and the show event all go through ensureView, which creates the view, adds it to the layout and
 * turns its signals into the pane's status, loading and history signals. The loading, back and
 * forward states are kept in members and emitted only when they change. Text goes inline through
 * setHtml up to InlineLoadLimit bytes; larger text goes through a temporary file, which is removed
 * on the next navigation, text load or destruction. Back, forward, stop and reload do nothing
 * while there is no view.
 */
#include "design/PreviewBrowser.h"

#include "core/DocumentFiles.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace
{

// An address starting with "about:" in any case, or containing "://", is parsed strictly as a URL.
// An absolute path becomes a file URL. Anything else gives an empty URL, which NavigatePreview
// refuses: "/site/a.html" loads, but "a.html" is refused.
QUrl addressToUrl(const QString &address)
{
    if (address.startsWith(QLatin1String("about:"), Qt::CaseInsensitive) || address.contains(QLatin1String("://")))
        return QUrl(address, QUrl::StrictMode);
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl();
}

// The trailing slash makes relative addresses resolve inside the folder, not beside it. A path
// naming an existing file gives that file's folder. A folder, or a path that does not exist, is
// taken as the folder itself. Empty means no base.
QUrl folderUrl(const QString &folder)
{
    if (folder.isEmpty())
        return QUrl();
    const QFileInfo info(folder);
    const QString path = info.isDir() || !info.exists() ? QDir(folder).absolutePath() : info.absolutePath();
    return QUrl::fromLocalFile(path + QLatin1Char('/'));
}

} // namespace

TPreviewBrowser::TPreviewBrowser(CloseRequest closeRequest, QWidget *parent)
    : PreviewPane(parent), m_closeRequest(closeRequest)
{
    // Zero margins let the view, which ensureView adds to this layout later, fill the pane.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TPreviewBrowser::~TPreviewBrowser()
{
    if (m_view) {
        // The view is deleted here, while this pane's members still exist, rather than later with
        // the child widgets. Disconnecting first keeps its last signals from reaching the pane's
        // handlers.
        disconnect(m_view, nullptr, this, nullptr);
        disconnect(m_view->page(), nullptr, this, nullptr);
        delete m_view;
        m_view = nullptr;
    }
    dropTempFile();
}

QWebEngineView *TPreviewBrowser::ensureView()
{
    if (m_view)
        return m_view;
    // Later calls return this same view.
    m_view = new QWebEngineView(this);
    layout()->addWidget(m_view);
    QWebEnginePage *page = m_view->page();
    // The browser's status text: the address of the link under the mouse, empty off links.
    connect(page, &QWebEnginePage::linkHovered, this, &TPreviewBrowser::statusTextChanged);
    connect(m_view, &QWebEngineView::loadStarted, this, [this]() { setLoading(true); });
    // History states are refreshed before loadFinished goes out, so a listener already sees the
    // current back and forward states.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        setLoading(false);
        updateHistoryStates();
        emit loadFinished(ok);
    });
    // The history is updated after the address changes: look again once the event has passed.
    const auto recheck = [this]() {
        updateHistoryStates();
        QTimer::singleShot(0, this, &TPreviewBrowser::updateHistoryStates);
    };
    connect(m_view, &QWebEngineView::urlChanged, this, recheck);
    connect(m_view, &QWebEngineView::titleChanged, this, recheck);
    // The close behaviour comes from the constructor: ShowBlank loads about:blank, and the other
    // choice keeps the page but stops the view taking drops.
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this]() {
        if (m_closeRequest == CloseRequest::ShowBlank) {
            BlankPreview();
        } else if (m_view) {
            m_view->setAcceptDrops(false);
        }
    });
    return m_view;
}

QUrl TPreviewBrowser::location() const
{
    return m_view ? m_view->url() : QUrl();
}

void TPreviewBrowser::BlankPreview()
{
    NavigatePreview(QStringLiteral("about:blank"));
}

bool TPreviewBrowser::NavigatePreview(const QString &address)
{
    const QUrl url = addressToUrl(address);
    // An empty URL from addressToUrl has no error text, so the fallback applies: "a.html" gives
    // "Unable to navigate to a.html. Not a valid location."
    if (!url.isValid() || url.isEmpty()) {
        QApplication::beep();
        const QString reason = url.errorString().isEmpty() ? QStringLiteral("Not a valid location") : url.errorString();
        prompts().message(QCoreApplication::applicationName(),
                          QStringLiteral("Unable to navigate to ") + address + QStringLiteral(". ") + reason +
                              QStringLiteral("."),
                          PromptIcon::Error);
        return false;
    }
    QWebEngineView *view = ensureView();
    // The running load is stopped before its temporary file, if any, is deleted.
    view->stop();
    dropTempFile();
    view->load(url);
    return true;
}

void TPreviewBrowser::showText(const QString &html, const QString &baseFolder)
{
    QWebEngineView *view = ensureView();
    view->stop();
    dropTempFile();
    const QUrl base = folderUrl(baseFolder);
    const QByteArray utf8 = html.toUtf8();
    // With the limit of 1,433,600 bytes, a page of 1,000,000 UTF-8 bytes goes inline and one of
    // 1,500,000 bytes goes through a file.
    if (utf8.size() <= InlineLoadLimit) {
        view->setHtml(html, base);
        return;
    }
    // Too large for setHtml: a private copy beside the document, so relative addresses resolve.
    const QString folder = base.isEmpty() ? QString() : base.toLocalFile();
    const QString file = DocumentFiles::CreateDocumentTempFile(folder, AppPaths::tempFolder());
    // The byte-order mark makes the page read as UTF-8 whatever charset its markup declares.
    // The copy was created exclusively above; the write replaces that empty file.
    if (file.isEmpty() || !TextCodec::saveFileAtomic(file, QByteArrayLiteral("\xEF\xBB\xBF") + utf8)) {
        // On failure, a partly written copy is removed, and an empty page with the same base
        // replaces the text.
        if (!file.isEmpty())
            QFile::remove(file);
        view->setHtml(QString(), base);
        return;
    }
    // The file is recorded only after a successful write, so dropTempFile removes only a copy that
    // holds a page.
    m_tempFile = file;
    view->load(QUrl::fromLocalFile(file));
}

void TPreviewBrowser::dropTempFile()
{
    if (!m_tempFile.isEmpty()) {
        QFile::remove(m_tempFile);
        m_tempFile.clear();
    }
}

void TPreviewBrowser::back()
{
    if (m_view)
        m_view->back();
}

void TPreviewBrowser::forward()
{
    if (m_view)
        m_view->forward();
}

void TPreviewBrowser::stop()
{
    if (m_view)
        m_view->stop();
}

void TPreviewBrowser::reload()
{
    if (m_view)
        m_view->reload();
}

void TPreviewBrowser::showEvent(QShowEvent *event)
{
    ensureView();
    // Making the view here gives a shown pane a view even before anything is asked of it.
    PreviewPane::showEvent(event);
}

void TPreviewBrowser::setLoading(bool loading)
{
    // Repeated calls with the same state emit nothing.
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit stopEnabledChanged(loading);
}

void TPreviewBrowser::updateHistoryStates()
{
    if (!m_view)
        return;
    QWebEngineHistory *history = m_view->history();
    const bool back = history->canGoBack();
    const bool forward = history->canGoForward();
    // Each button's signal is emitted only on a real change; the zero-timer recheck often finds
    // nothing new.
    if (back != m_back) {
        m_back = back;
        emit backEnabledChanged(back);
    }
    if (forward != m_forward) {
        m_forward = forward;
        emit forwardEnabledChanged(forward);
    }
}
