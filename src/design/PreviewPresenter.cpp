/*
 * Decides how the active document reaches the preview tab and the split preview. Both refresh
 * methods pull the document from the m_document callback, check it against the rules, and pass it
 * to show. show picks a blank page, the style sheet test page, the saved file or the editor's
 * text. The panes are held through QPointer, so a deleted pane counts as absent.
 */
#include "design/PreviewPresenter.h"

#include "design/PreviewPane.h"
#include "shell/tsEdPreviewTest.h"

#include <QFileInfo>

TPreviewPresenter::TPreviewPresenter(const TPreviewRules *rules, QObject *parent) : QObject(parent), m_rules(rules) {}

bool TPreviewPresenter::show(PreviewPane *browser, const PreviewDocument &document)
{
    // Without rules, an empty set of non-preview types is used.
    const TNonPreviewTypes types = m_rules ? m_rules->types() : TNonPreviewTypes();
    switch (PreviewKindFor(document.fileName, types)) {
    case PreviewKind::Refused:
        return false;
    case PreviewKind::Blank:
        browser->BlankPreview();
        return true;
    case PreviewKind::StyleSheet: {
        // The test page links to the saved style sheet; no template leaves the page empty.
        const QString page = WriteCssTestPage(document.fileName);
        if (page.isEmpty()) {
            browser->BlankPreview();
            return false;
        }
        return browser->NavigatePreview(page);
    }
    case PreviewKind::Page:
        break;
    }
    // The page loads from disk only when PreviewFromOwnFile agrees for its modified and untitled
    // flags and the file exists; otherwise the editor's text is shown.
    if (PreviewFromOwnFile(document.modified, document.untitled) && QFileInfo::exists(document.fileName))
        return browser->NavigatePreview(document.fileName);
    QString base = document.baseFolder;
    // An untitled document without a base folder keeps an empty base, so its relative addresses
    // resolve against nothing.
    if (base.isEmpty() && !document.untitled)
        base = QFileInfo(document.fileName).absolutePath();
    browser->showText(document.text, base);
    return true;
}

void TPreviewPresenter::RefreshPreview()
{
    if (!m_preview)
        return;
    // Blanking first means a document that is absent or refused leaves an empty page, not the
    // previous one.
    m_preview->BlankPreview();
    const PreviewDocument document = m_document ? m_document() : PreviewDocument();
    if (!document.valid)
        return;
    if (m_rules && !m_rules->CanPreview(document.fileName, true))
        return;
    show(m_preview, document);
}

bool TPreviewPresenter::RefreshSplitPreview()
{
    if (!m_split)
        return false;
    const bool visible = m_splitVisible ? m_splitVisible() : m_split->isVisible();
    if (!visible)
        return false;
    const PreviewDocument document = m_document ? m_document() : PreviewDocument();
    if (!document.valid)
        return false;
    // For example, id 42 and "a.css" give "42\na.css". Another document or a rename changes the
    // key, so the refusal is reported again.
    const QString key = QString::number(document.id) + QLatin1Char('\n') + document.fileName;
    if (m_rules && !m_rules->CanPreview(document.fileName, false)) {
        if (key != m_refusedKey) {
            m_refusedKey = key;
            // This second call, with true, is the one that reports; its result is not needed.
            m_rules->CanPreview(document.fileName, true);
        }
        return false;
    }
    // A previewable document clears the key, so a later refusal of the same name is reported anew.
    m_refusedKey.clear();
    return show(m_split, document);
}

void TPreviewPresenter::ClearSplitPreview()
{
    // A split preview that never showed anything has nothing to clear (and no view to make).
    if (m_split && m_split->hasView())
        m_split->BlankPreview();
}
