/*
 * Builds the view on demand: each show calls ensureView, which keeps asking the factory until it
 * returns a widget, and top bars always sit above that widget.
 */
#include "app/LazyViewPage.h"

#include <QVBoxLayout>

LazyViewPage::LazyViewPage(const QString &viewName, QWidget *parent) : QWidget(parent), m_viewName(viewName)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QWidget *LazyViewPage::ensureView()
{
    if (m_view || !m_factory)
        return m_view;
    QWidget *view = m_factory(this);
    // A null view is not kept, so the next show asks the factory again.
    if (!view)
        return nullptr;
    view->setObjectName(m_viewName);
    m_layout->addWidget(view);
    m_view = view;
    emit viewCreated(view);
    return view;
}

void LazyViewPage::addTopBar(QWidget *bar)
{
    m_layout->insertWidget(0, bar);
}

void LazyViewPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureView();
}
