#pragma once
// A browser pane for the preview tab, the split live preview and the help pages. The web view
// inside is made the first time the pane is shown or asked to show something, never before:
// a program that never previews pays nothing for it.

#include "design/PreviewPane.h"

class QWebEngineView;

class TPreviewBrowser : public PreviewPane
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
    bool hasView() const override { return m_view; }

    QUrl location() const override;
    void BlankPreview() override;
    bool NavigatePreview(const QString &address) override;
    void showText(const QString &html, const QString &baseFolder) override;
    bool canGoBack() const override { return m_back; }
    bool canGoForward() const override { return m_forward; }
    bool isLoading() const override { return m_loading; }
    void back() override;
    void forward() override;
    void stop() override;
    void reload() override;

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
