#pragma once
// The views of the active document in the main window: the code editor, the visual editor
// with its property strip, the preview, the help pages and the split live preview under the
// code editor. The window owns one; it ties the view tabs, the document list and the web
// views together, so the window itself only assembles.

#include "design/DHTMLPropPanel.h"
#include "platform/VisualEditor.h"
#include "shell/ViewSwitching.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DocumentList;
class PreviewPane;
class TPreviewPresenter;
class TSplitPreviewController;
class TfrmTSEditor;

class ViewController : public QObject
{
    Q_OBJECT

public:
    // The window's view pages and its document list must exist.
    explicit ViewController(TfrmTSEditor *window);
    ~ViewController() override;

    TViewSwitcher &switcher() { return *m_switcher; }
    TPreviewPresenter &presenter() { return *m_presenter; }
    TSplitPreviewController &splitPreview() { return *m_split; }

    // The visual editor, once the design view was made; null before and without one.
    VisualEditor *visualEditor() const { return m_visual; }
    // The property strip under the design view, once made.
    TDHTMLPropPanel *propertyPanel() const { return m_propPanel; }
    PreviewPane *previewBrowser() const;
    PreviewPane *splitBrowser() const;
    PreviewPane *helpView() const;

    // Shows the page of a record's view (0 code, 1 visual, 2 preview, 3 help) through the
    // same steps as a click on its tab.
    void selectViewPage(int view);
    // The split live preview of the active document.
    void ShowSplitPreview(bool show, int height);
    void ClearSplitPreview();
    bool splitPreviewShown() const;
    // The window is closing: waits end, no further switch is made.
    void windowClosing();
    // Shows the property panel of the element selected in the visual editor.
    void ShowPropertyPanel();
    // Back, forward, stop and refresh of the preview follow its browser.
    void updatePreviewItems();

private:
    void pageChanged(int index);
    void runChange(int fromIndex, int toIndex);
    // Shows the page of the active document's view after a switch that another document's
    // coming forward cut short.
    void showActiveDocumentView();
    EditorView viewOf(int index) const;
    bool ensureVisualEditor();
    void attachVisualEditor(VisualEditor *editor);
    void desEditDisplayChanged();
    void wireBrowsers();
    void wireSplitPreview();
    void registerCommands();
    TViewSwitcher::Hooks switcherHooks();

    TfrmTSEditor *m_window;
    DocumentList *m_documents;
    std::unique_ptr<TViewSwitcher> m_switcher;
    TPreviewPresenter *m_presenter = nullptr;
    TSplitPreviewController *m_split = nullptr;
    QPointer<VisualEditor> m_visual;
    QPointer<TDHTMLPropPanel> m_propPanel;
    int m_currentIndex = 0;
    bool m_reverting = false;
    bool m_showingDocumentView = false;
};
