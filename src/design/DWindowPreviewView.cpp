/*
 * Browser pane with a private profile that caches in memory only; a load of the URL already shown
 * reloads it without the cache.
 */
#include "design/DWindowPreviewView.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

TDWindowPreviewView::TDWindowPreviewView(QWidget *parent)
    : QWidget(parent), m_view(new QWebEngineView(this)), m_profile(new QWebEngineProfile(this))
{
    setObjectName(QStringLiteral("DWindowPreview"));
    m_view->setObjectName(QStringLiteral("wbPreview"));
    m_view->setAccessibleName(QStringLiteral("Preview"));
    // Keeps cached responses in memory only.
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    // The page uses the private profile rather than the default one and is owned by the view.
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Hovered link addresses are forwarded as the status text.
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &TDWindowPreviewView::statusTextChanged);
}

TDWindowPreviewView::~TDWindowPreviewView()
{
    // The page goes before the profile it uses.
    delete m_view;
    m_view = nullptr;
}

void TDWindowPreviewView::loadFresh(const QUrl &url)
{
    // The same URL forces a reload that bypasses the cache, so fresh content shows; any other URL
    // simply navigates.
    if (m_view->url() == url)
        m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else
        m_view->setUrl(url);
}
