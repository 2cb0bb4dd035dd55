#pragma once
// A browser pane for the preview tab, the split live preview and the help pages. The web view
// inside is made the first time the pane is shown or asked to show something, never before:
// a program that never previews pays nothing for it.

#include <QString>
#include <QUrl>
#include <QWidget>

class QWebEngineView;

class TPreviewBrowser : public QWidget
{
    Q_OBJECT

public:
    // What a page asking to close its window gets: the preview tab shows an empty page; the
    // split preview refuses and stops taking drops.
    enum class CloseRequest { ShowBlank, RefuseAndStopDrops };

    // Pages larger than this (UTF-8 bytes) load from a file: setHtml goes through a data URL
    // that is limited to about 2 MB after encoding.
    static constexpr qsizetype InlineLoadLimit = 1400 * 1024;

    explicit TPreviewBrowser(CloseRequest closeRequest = CloseRequest::ShowBlank, QWidget *parent = nullptr);
    ~TPreviewBrowser() override;

    // Null until the pane was first used.
    QWebEngineView *view() const { return m_view; }
    QWebEngineView *ensureView();

    // The address shown (empty before the first navigation).
    QUrl location() const;
    bool hasLocation() const { return !location().isEmpty(); }

    // Shows "about:blank".
    void BlankPreview();
    // Stops the current navigation and goes to the address (a URL, or a local file's path).
    // An address that is no valid location beeps and tells the user "Unable to navigate to ...".
    bool NavigatePreview(const QString &address);
    // Shows a page from text; relative addresses resolve against the base folder.
    void showText(const QString &html, const QString &baseFolder);

    bool canGoBack() const { return m_back; }
    bool canGoForward() const { return m_forward; }
    bool isLoading() const { return m_loading; }
    void back();
    void forward();
    void stop();
    void reload();

signals:
    void backEnabledChanged(bool enabled);
    void forwardEnabledChanged(bool enabled);
    void stopEnabledChanged(bool enabled);
    void loadFinished(bool ok);
    // What a browser shows in its status line (the address of the link under the mouse).
    void statusTextChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateHistoryStates();
    void setLoading(bool loading);
    void dropTempFile();

    CloseRequest m_closeRequest;
    QWebEngineView *m_view = nullptr;
    QString m_tempFile;
    bool m_back = false;
    bool m_forward = false;
    bool m_loading = false;
};
