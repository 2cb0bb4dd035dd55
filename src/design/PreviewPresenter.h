#pragma once
// Shows the active document in the preview tab and in the split live preview, by the rules of
// which types are previewed and how (style sheets through the test page, scripts as an empty
// page, a page from its own file or, when it holds unsaved changes, from the editor's text).

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class PreviewPane;
class TPreviewRules;

// The active document as the preview sees it.
struct PreviewDocument {
    bool valid = false; // false: no document is open
    quintptr id = 0;    // tells documents apart (the record's address will do)
    QString fileName;
    bool modified = false;
    bool untitled = false;
    QString text;       // the editor's text (shared, not copied)
    QString baseFolder; // where relative addresses of an unsaved page resolve
};

class TPreviewPresenter : public QObject
{
    Q_OBJECT

public:
    TPreviewPresenter(const TPreviewRules *rules, QObject *parent = nullptr);

    void setActiveDocument(std::function<PreviewDocument()> document) { m_document = std::move(document); }
    // The preview tab's browser and the split preview's browser; either may be absent.
    void setPreviewBrowser(PreviewPane *browser) { m_preview = browser; }
    void setSplitBrowser(PreviewPane *browser) { m_split = browser; }
    // Whether the split preview panel is shown now; without it, the split browser's own visibility.
    void setSplitVisible(std::function<bool()> visible) { m_splitVisible = std::move(visible); }

    // The preview tab shows the active document.
    void RefreshPreview();
    // The split preview shows the active document; true when a page was shown. A type the
    // preview refuses is reported once for a document and name, not after every pause in typing.
    bool RefreshSplitPreview();
    // The split preview shows an empty page.
    void ClearSplitPreview();
    // The next refusal in the split preview is reported again (it was switched on anew).
    void resetSplitRefusal() { m_refusedKey.clear(); }

private:
    bool show(PreviewPane *browser, const PreviewDocument &document);

    const TPreviewRules *m_rules;
    std::function<PreviewDocument()> m_document;
    std::function<bool()> m_splitVisible;
    QPointer<PreviewPane> m_preview;
    QPointer<PreviewPane> m_split;
    QString m_refusedKey;
};
