#pragma once
// The browser pane of the DHTML window designer's preview. It has a profile of its own that
// keeps nothing on disk, and reloads bypass the cache, so each refresh runs the script just
// written.

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

class TDWindowPreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit TDWindowPreviewView(QWidget *parent = nullptr);
    ~TDWindowPreviewView() override;

    void loadFresh(const QUrl &url);
    QWebEngineView *view() const { return m_view; }

signals:
    // The address of the link under the mouse; empty when it leaves the link.
    void statusTextChanged(const QString &text);

private:
    QWebEngineView *m_view;
    QWebEngineProfile *m_profile;
};
