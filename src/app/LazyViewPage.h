#pragma once
// A page that makes its web view only when it is first shown, so that starting the
// program never pays for a browser engine nobody looks at.

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

class LazyViewPage : public QWidget
{
    Q_OBJECT
public:
    // Makes the view as a child of the given page; may return null (nothing to show yet).
    using Factory = std::function<QWidget *(QWidget *page)>;

    explicit LazyViewPage(const QString &viewName, QWidget *parent = nullptr);

    void setFactory(Factory factory) { m_factory = std::move(factory); }
    // The view once made (objectName = the view name), else null.
    QWidget *view() const { return m_view; }
    // Puts a bar above the view.
    void addTopBar(QWidget *bar);
    // Makes the view now when it is not made yet and a factory is set.
    QWidget *ensureView();

signals:
    void viewCreated(QWidget *view);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_viewName;
    Factory m_factory;
    QPointer<QWidget> m_view;
    QVBoxLayout *m_layout = nullptr;
};
