#pragma once
// The visual editor on Qt WebEngine: the page in design mode, a small script in an isolated
// JavaScript world that reports the selection over a web channel, and writes sent as scripts
// into that same world. Page scripts cannot reach the bridge.

#include "core/DesignRoundTrip.h"
#include "platform/VisualEditor.h"

#include <QHash>
#include <QPointer>
#include <future>
#include <memory>
#include <utility>
#include <vector>

class QTimer;
class QWebChannel;
#include <QWebEngineView>
class QWidget;

class WebVisualEditorBridge;

class WebVisualEditor : public VisualEditor
{
    Q_OBJECT
public:
    // Time allowed for a page load and for a script answer.
    static constexpr int LoadTimeoutMs = 30000;
    static constexpr int ScriptTimeoutMs = 5000;
    // Pages larger than this (UTF-8 bytes) load from a file: setHtml goes through a data URL
    // that is limited to about 2 MB after encoding.
    static constexpr qsizetype InlineLoadLimit = 1400 * 1024;

    explicit WebVisualEditor(QObject *parent = nullptr);
    ~WebVisualEditor() override;

    // The view showing the page; put it into a layout (the layout reparents it).
    QWebEngineView *view() const { return m_view; }

    void loadSource(const QString &html, const QString &baseFolder) override;
    void newDocument() override;
    void stop() override;
    bool isBusy() const override { return m_loading || m_pendingRequests > 0; }
    using VisualEditor::requestSource;
    void requestSource(QObject *context, SourceCallback done, WrittenMarkup written) override;
    QString baseFolder() const override { return m_baseFolder; }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override;

    const VisualSelection &selection() const override { return m_selection; }
    QString documentTitle() const override { return m_title; }
    bool commandEnabled(const QString &command) const override;
    bool commandState(const QString &command) const override { return m_state.value(command, false); }
    QString commandValue(const QString &command) const override { return m_values.value(command); }

    void setAttribute(const QString &name, const QString &value) override;
    void removeAttribute(const QString &name) override;
    void setStyleProperty(const QString &name, const QString &value) override;
    void removeStyleProperty(const QString &name) override;
    void setTextContent(const QString &text) override;
    void replaceSelectedElement(const QString &tagName, const QList<VisualAttribute> &attributes) override;

    void execCommand(const QString &command, const QString &value = QString()) override;
    void editAction(const QString &command) override;
    void insertHtml(const QString &html) override;
    void makeLink(const QString &href, const QString &target) override;
    void setBodyAttribute(const QString &name, const QString &value) override;
    void setDocumentTitle(const QString &title) override;
    void moveCaretToPoint(const QPoint &point) override;
    void endObjectSelection() override;
    void editTable(TableEdit edit) override;
    void toggleAbsolutePosition() override;
    void setDisplayAid(DisplayAid aid, bool on) override;
    bool displayAid(DisplayAid aid) const override { return m_aids[int(aid)]; }

    // Runs a script of the isolated world; the callback gets its result or, after the
    // time-out, an invalid value. Used by the editor itself and by tests that inspect the page.
    void runInEditorWorld(const QString &script, QObject *context, std::function<void(const QVariant &)> done);

private:
    friend class WebVisualEditorBridge;
    void onPagePushed(const QString &json);
    void onContentChanged();
    void onLoadFinished(bool ok);
    // Sends an operation on the selected element; the page answers with the element's new state.
    void sendWrite(const QString &operation, const QJsonArray &arguments);
    void applyPush(const QJsonObject &push);
    void clearSelection();
    // Takes the items the page reported right after loading.
    void fetchLoadedItems();
    // The loaded items, once read; false when they could not be read.
    bool loadedItemsReady();
    void removeLoadFile();
    // The page about to load gets the load's number with its script (see WebVisualEditorBridge).
    void numberNextPage();

    QPointer<QWebEngineView> m_view;
    QWebChannel *m_channel = nullptr;
    QString m_channelScript; // the web channel's client, which the page's script starts with
    WebVisualEditorBridge *m_bridge = nullptr;
    QTimer *m_loadTimer = nullptr;
    QString m_loadFile; // the copy in the private temporary folder a large page loads from
    // The loaded page with its identities; the items it reported right after loading.
    std::unique_ptr<DesignRoundTrip::Page> m_page;
    // The page hands its items from the load over once; they are read on a worker thread, so a
    // large page does not hold up the window, and waited for when the page is read back.
    bool m_loadedTaken = false;
    bool m_loadedFetched = false;
    std::future<std::pair<bool, DesignRoundTrip::Items>> m_loadedParse;
    // Reads for pages no longer loaded, kept until they end (nobody waits for them).
    std::vector<std::future<std::pair<bool, DesignRoundTrip::Items>>> m_retiredParses;
    DesignRoundTrip::Items m_loadedItems;
    bool m_loadedOk = false;
    quint64 m_loadSeq = 0;
    QString m_source;
    QString m_baseFolder;
    QString m_title;
    bool m_modified = false;
    bool m_loading = false;
    // The engine reported a load start and not yet its end (its loads run together: one start
    // and one end for pages loaded one after another).
    bool m_engineLoading = false;
    int m_pendingRequests = 0;
    int m_pendingWrites = 0;
    quint64 m_writeSeq = 0;
    VisualSelection m_selection;
    quint64 m_pushes = 0; // states taken into the mirror so far
    QHash<QString, bool> m_enabled;
    QHash<QString, bool> m_state;
    QHash<QString, QString> m_values;
    bool m_aids[3] = {false, false, false};
};
