#include "shell/ViewSwitching.h"

#include "core/DuplicateTags.h"
#include "platform/Prompts.h"
#include "platform/VisualEditor.h"
#include "shell/BoundedWait.h"
#include "shell/SmallPrompts.h"
#include "shell/tsEdPreviewTest.h"

#include <QTimer>
#include <QWidget>

EditorView TargetViewForTab(int visibleIndex, bool visualTabHidden)
{
    int index = visibleIndex;
    if (visualTabHidden && index > 0)
        ++index;
    switch (index) {
    case 1:
        return EditorView::Visual;
    case 2:
        return EditorView::Preview;
    case 3:
        return EditorView::Help;
    default:
        return EditorView::Code;
    }
}

namespace
{

const char *const switchFailedCaption = "Visual Editor";

} // namespace

TViewSwitcher::TViewSwitcher(VisualEditor *editor, const TPreviewRules *rules, Hooks hooks, QObject *parent)
    : QObject(parent), m_editor(editor), m_rules(rules), m_hooks(std::move(hooks))
{
    if (editor) {
        // A change made in the visual view marks the document modified.
        connect(editor, &VisualEditor::modifiedChanged, this, [this](bool modified) {
            if (modified && ActiveView() == ActiveViewVisual && m_editor && m_editor->pageDocument() == documentKey() &&
                m_hooks.setModified)
                m_hooks.setModified(true);
        });
    }
}

TViewSwitcher::~TViewSwitcher()
{
    if (m_wait)
        m_wait->abort();
}

int TViewSwitcher::ActiveView() const
{
    return m_hooks.activeView ? m_hooks.activeView() : m_activeView;
}

void TViewSwitcher::setActiveView(int view)
{
    m_activeView = view;
    if (m_hooks.setActiveView)
        m_hooks.setActiveView(view);
}

void TViewSwitcher::abortWaits()
{
    m_closing = true;
    if (m_wait)
        m_wait->abort();
}

void TViewSwitcher::log(const QString &line) const
{
    if (m_hooks.debugLog)
        m_hooks.debugLog(line);
}

bool TViewSwitcher::documentChanged(quint64 document) const
{
    if (documentKey() == document)
        return false;
    log(QStringLiteral("view switch: another document came forward; the switch is left"));
    return true;
}

ViewSwitchSettings TViewSwitcher::settings() const
{
    return m_hooks.settings ? m_hooks.settings() : ViewSwitchSettings();
}

TViewSwitcher::WaitOutcome TViewSwitcher::waitForLoad(const std::function<void()> &start)
{
    if (!m_editor || m_closing)
        return WaitAborted;
    BoundedWait wait(m_window, m_loadTimeoutMs);
    m_wait = &wait;
    bool ok = false;
    const QMetaObject::Connection connection =
        connect(m_editor, &VisualEditor::loadFinished, &wait, [&wait, &ok](bool success) {
            ok = success;
            wait.finish();
        });
    connect(m_editor, &QObject::destroyed, &wait, &BoundedWait::abort);
    start();
    const BoundedWait::Result result = wait.exec();
    disconnect(connection);
    if (result == BoundedWait::Aborted || m_closing || !m_editor)
        return WaitAborted;
    if (result == BoundedWait::TimedOut) {
        log(QStringLiteral("visual editor: load timed out"));
        m_editor->stop();
        return WaitFailed;
    }
    return ok ? WaitOk : WaitFailed;
}

bool TViewSwitcher::WaitDesignerStop()
{
    return waitDesignerIdle(true);
}

bool TViewSwitcher::waitDesignerIdle(bool stop)
{
    if (!m_editor || !m_editor->isBusy())
        return true;
    BoundedWait wait(m_window, stop ? m_stopTimeoutMs : m_loadTimeoutMs);
    m_wait = &wait;
    connect(m_editor, &VisualEditor::loadFinished, &wait, &BoundedWait::finish);
    connect(m_editor, &QObject::destroyed, &wait, &BoundedWait::abort);
    if (stop)
        m_editor->stop();
    if (m_editor && !m_editor->isBusy())
        return true;
    // Outstanding script answers end without a signal: look again now and then.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, &wait, [this, &wait]() {
        if (!m_editor || !m_editor->isBusy())
            wait.finish();
    });
    poll.start();
    const BoundedWait::Result result = wait.exec();
    if (result == BoundedWait::TimedOut)
        log(QStringLiteral("visual editor: stop timed out"));
    return result == BoundedWait::Done;
}

bool TViewSwitcher::WaitDesignerNewDocument()
{
    return waitForLoad([this]() { m_editor->newDocument(); }) == WaitOk;
}

bool TViewSwitcher::WaitDesignerSetSource(const QString &text, const QString &baseFolder)
{
    return waitForLoad([this, &text, &baseFolder]() { m_editor->loadSource(text, baseFolder); }) == WaitOk;
}

TViewSwitcher::WaitOutcome TViewSwitcher::takeSourceBack(QString *source)
{
    if (!m_editor || m_closing)
        return WaitAborted;
    BoundedWait wait(m_window, m_sourceTimeoutMs);
    m_wait = &wait;
    connect(m_editor, &QObject::destroyed, &wait, &BoundedWait::abort);
    bool ok = false;
    // Only the markup written for the changes made in the visual view takes the tag case of
    // the setting; what the user did not touch comes back as it was written.
    const VisualEditor::WrittenMarkup written = settings().ConvertToLConSwitch
                                                    ? VisualEditor::WrittenMarkup::LowerCase
                                                    : VisualEditor::WrittenMarkup::AsDesigned;
    // The callback is tied to the wait object: an answer after the wait has ended is dropped.
    m_editor->requestSource(
        &wait,
        [&wait, &ok, source](bool success, const QString &text) {
            ok = success;
            if (success)
                *source = text;
            wait.finish();
        },
        written);
    const BoundedWait::Result result = wait.exec();
    if (result == BoundedWait::Aborted || m_closing || !m_editor)
        return WaitAborted;
    return result == BoundedWait::Done && ok ? WaitOk : WaitFailed;
}

bool HasBadDuplicateTags(const QString &text, const QString &tagList, bool report,
                         const std::function<void(qsizetype, qsizetype)> &select)
{
    const DuplicateTags::Hit hit = DuplicateTags::FindBadDuplicateTag(text, tagList);
    if (!hit.found)
        return false;
    if (report) {
        prompts().message(QStringLiteral("Can't Switch to Visual Mode"),
                          QStringLiteral("The document appears to have extra <%1> tags. \n\nThe extra <%1> tag must "
                                         "be removed before switching to Visual Mode.")
                              .arg(hit.tag),
                          PromptIcon::Warning);
        if (select)
            select(hit.start, hit.length);
    }
    return true;
}

bool TViewSwitcher::HasBadDuplicateTags(const QString &text, bool report)
{
    return ::HasBadDuplicateTags(text, settings().BadDuplicateTags, report, m_hooks.selectText);
}

bool TViewSwitcher::saveBeforeSwitch()
{
    const bool untitled = m_hooks.isUntitled && m_hooks.isUntitled();
    const std::function<bool()> &save = untitled ? m_hooks.saveAs : m_hooks.save;
    return save && save();
}

bool TViewSwitcher::ConfirmSwitchToVisual()
{
    if (settings().SwitchAlertDontShow)
        return true;
    bool doNotShow = false;
    const std::function<bool()> save = [this]() { return saveBeforeSwitch(); };
    bool goOn;
    if (m_hooks.switchAlert)
        goOn = m_hooks.switchAlert(doNotShow, save);
    else
        goOn = ShowSwitchAlert(doNotShow, save, qobject_cast<QWidget *>(m_window.data()));
    if (m_hooks.setSwitchAlertDontShow)
        m_hooks.setSwitchAlertDontShow(doNotShow);
    return goOn;
}

bool TViewSwitcher::switchToVisual()
{
    if (m_rules && !m_rules->CanUseVisualEditor(QString(), true))
        return false;
    if (ActiveView() != ActiveViewCode) {
        m_designerLoaded = false;
        return true;
    }
    // Without a visual editor there is nothing to ask the user about.
    if (!m_editor)
        return false;
    const quint64 document = documentKey();
    const bool busy = m_hooks.documentBusy && m_hooks.documentBusy();
    if (!busy && !ConfirmSwitchToVisual())
        return false;
    const QString text = m_hooks.documentText ? m_hooks.documentText() : QString();
    if (HasBadDuplicateTags(text, true))
        return false;
    const ViewSwitchSettings s = settings();
    if (s.SwitchAlertDontShow && s.SwitchSave && !busy && !saveBeforeSwitch())
        return false;
    // A load still under way would end the wait below with its own answer. The blank page
    // the visual editor took on the way to the code view is let finish: the web engine may
    // never answer a stop of it.
    const bool emptying = m_emptying;
    m_emptying = false;
    if (m_editor->isBusy() && !waitDesignerIdle(!emptying) && m_closing)
        return false;
    if (documentChanged(document) || !m_editor)
        return false;

    // The document may have been saved under a new name above: read its state afresh.
    QString base = m_hooks.baseFolder ? m_hooks.baseFolder() : QString();
    if (base.isEmpty() && m_hooks.pageLocation)
        base = m_hooks.pageLocation();
    const QString page = m_hooks.documentText ? m_hooks.documentText() : text;
    const WaitOutcome outcome = waitForLoad([this, &page, &base, document]() {
        m_editor->loadSource(page, base);
        m_editor->setPageDocument(document);
    });
    if (outcome == WaitAborted || documentChanged(document))
        return false;
    if (outcome == WaitFailed) {
        prompts().message(QString::fromLatin1(switchFailedCaption),
                          QStringLiteral("The page could not be loaded into the visual editor."), PromptIcon::Warning);
        return false;
    }
    // The editor's flag tells whether the page changed in the visual view; the document keeps
    // its own modified flag.
    m_editor->setModified(false);
    m_designerLoaded = true;
    return true;
}

bool TViewSwitcher::handBackToCode()
{
    const quint64 document = documentKey();
    if (!WaitDesignerStop() && m_closing)
        return false;
    if (!m_editor || documentChanged(document))
        return false;
    // The page's text goes back only into the document it was loaded for; another page
    // leaves the code editor's text as it is.
    const bool own = m_editor->pageDocument() == document;
    if (!own)
        log(QStringLiteral("view switch: the visual editor holds another document's page; it is not taken back"));
    if (own && m_editor->isModified()) {
        QString source;
        const WaitOutcome outcome = takeSourceBack(&source);
        if (outcome == WaitAborted || documentChanged(document) || !m_editor || m_editor->pageDocument() != document)
            return false;
        if (outcome == WaitFailed) {
            prompts().message(QString::fromLatin1(switchFailedCaption),
                              QStringLiteral("The page could not be read back from the visual editor, so it stays "
                                             "in the visual view."),
                              PromptIcon::Warning);
            return false;
        }
        if (m_hooks.setDocumentText)
            m_hooks.setDocumentText(source);
    }
    // A page not changed in the visual view is left exactly as the code editor holds it.
    setActiveView(ActiveViewCode);
    // The visual editor lets its page go (its memory), but the code view does not wait for
    // that: unloading a large page takes the web engine longer than the whole switch
    // otherwise. The next use of the visual editor first waits for its loads to end, and
    // emptying it can fail without loss: the text is back in the code editor.
    m_editor->newDocument();
    m_emptying = true;
    if (m_hooks.restoreSelection)
        m_hooks.restoreSelection();
    return true;
}

bool TViewSwitcher::pcEditorChanging(EditorView target)
{
    log(QStringLiteral("pcEditorChanging: NewIndex: %1").arg(int(target)));
    if (m_switching || m_closing)
        return false;
    m_switching = true;
    bool allowed = true;
    switch (target) {
    case EditorView::Visual:
        allowed = switchToVisual();
        break;
    case EditorView::Code:
        allowed = ActiveView() == ActiveViewVisual ? handBackToCode() : (WaitDesignerStop() || !m_closing);
        break;
    case EditorView::Preview:
        allowed = WaitDesignerStop() || !m_closing;
        break;
    case EditorView::Help:
        break;
    }
    m_switching = false;
    if (allowed)
        log(QStringLiteral("pcEditorChanging_Exit: NewIndex: %1").arg(int(target)));
    return allowed;
}

void TViewSwitcher::pcEditorChange(EditorView now)
{
    log(QStringLiteral("pcEditorChange, active page: %1").arg(int(now)));
    switch (now) {
    case EditorView::Visual:
        setActiveView(ActiveViewVisual);
        if (m_hooks.setDocumentView)
            m_hooks.setDocumentView(int(EditorView::Visual));
        if (m_hooks.clearSplitPreview)
            m_hooks.clearSplitPreview();
        break;
    case EditorView::Code:
        // The page came back from the visual editor before the change (pcEditorChanging).
        setActiveView(ActiveViewCode);
        if (m_hooks.setDocumentView)
            m_hooks.setDocumentView(int(EditorView::Code));
        break;
    case EditorView::Preview:
        if (m_hooks.refreshPreview)
            m_hooks.refreshPreview();
        break;
    case EditorView::Help:
        if (m_hooks.showHelpContents)
            m_hooks.showHelpContents();
        break;
    }
    if (m_hooks.afterViewChange)
        m_hooks.afterViewChange();
    log(QStringLiteral("pcEditorChange_exit, active page: %1").arg(int(now)));
}

void TViewSwitcher::setVisualEditor(VisualEditor *editor)
{
    m_editor = editor;
}

void TViewSwitcher::pcMainChanging()
{
    if (m_editor && m_editor->isBusy())
        m_editor->stop();
}
