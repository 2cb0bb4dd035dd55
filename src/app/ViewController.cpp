/*
 * Ties the main window's view tabs to the active document. The constructor gives the preview
 * rules, the presenter and the view switcher callbacks into the document list and the editor,
 * wires the split preview and the lazily made web views, and registers the preview and quick-view
 * commands. A tab change goes through pageChanged to runChange, which asks the switcher whether
 * the switch may happen and then either completes it or puts the tab back. m_currentIndex holds
 * the page the switcher last accepted. The visual editor is attached when its page first makes
 * one; from then on its change signals drive the status line, the document's modified flag and the
 * property strip.
 */
#include "app/ViewController.h"

#include "app/tsEditorForm.h"

#include "core/TextCodec.h"
#include "design/DHTMLPropPanel.h"
#include "design/PreviewPane.h"
#include "design/PreviewPresenter.h"
#include "platform/VisualEditor.h"
#include "shell/CommandCodes.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/FileDialogs.h"
#include "shell/SettingsKeys.h"
#include "shell/SplitPreviewController.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

namespace
{

// Command codes handled in registerCommands; the four preview codes act on the preview tab's
// browser.
constexpr int PreviewBack = 23001, PreviewForward = 23002, PreviewStop = 23003, PreviewRefresh = 23004;
constexpr int ToggleQuickView = 20312;
// Minimum height given to the property strip when ShowPropertyPanel makes it.
constexpr int PropertyPanelHeight = 54;

} // namespace

ViewController::ViewController(TfrmTSEditor *window)
    : QObject(window), m_window(window), m_documents(window->documents())
{
    // The preview rules get three callbacks: the active file name, its text, and opening the saved
    // temporary copy in the system browser. Each returns empty or does nothing when no document is
    // open. The fourth hook is left empty.
    window->PreviewRules.setHooks({
        [this] {
            const TDocumentRec *rec = m_documents->DocumentsOpen() ? m_documents->DocumentGet(-1) : nullptr;
            return rec ? rec->FileName : QString();
        },
        [this] { return m_documents->DocumentsOpen() ? m_documents->DocumentGetText() : QString(); },
        [this] {
            // The default browser shows the page as saved to its temporary copy.
            if (m_documents->DocumentsOpen() && m_documents->DocumentSaveTempFile(-1))
                QDesktopServices::openUrl(QUrl::fromLocalFile(m_documents->DocumentTempFileName(-1)));
        },
        {},
    });

    // The presenter reads the active document through this snapshot; valid stays false when no
    // document is open.
    m_presenter = new TPreviewPresenter(&window->PreviewRules, this);
    m_presenter->setActiveDocument([this] {
        PreviewDocument document;
        TDocumentRec *rec = m_documents->DocumentsOpen() ? m_documents->DocumentGet(-1) : nullptr;
        if (!rec)
            return document;
        document.valid = true;
        document.id = quintptr(rec->Id);
        document.fileName = rec->FileName;
        document.modified = m_documents->DocumentIsModified(-1);
        document.untitled = rec->Untitled;
        document.text = m_documents->DocumentGetText();
        // The base folder is the record's own when set, empty for an untitled page, and otherwise
        // the file's folder: C:/site/a.htm gives C:/site.
        document.baseFolder = !rec->BaseFolder.isEmpty() ? rec->BaseFolder
                              : rec->Untitled            ? QString()
                                                         : QFileInfo(rec->FileName).absolutePath();
        return document;
    });
    m_presenter->setSplitVisible([this] { return splitPreviewShown(); });

    // The switcher has no Qt parent: the unique_ptr owns it, so it is destroyed with this
    // controller.
    m_switcher = std::make_unique<TViewSwitcher>(nullptr, &window->PreviewRules, switcherHooks());
    m_switcher->setWindowGuard(window);

    // wireSplitPreview must run before the next two lines, because they read m_split. The window's
    // timer is deleted and its name now points at the split controller's timer, so only one
    // live-preview timer exists.
    wireSplitPreview();
    // One live-preview timer: the window's name for it is the controller's.
    delete window->timerOnDemand;
    window->timerOnDemand = m_split->timerOnDemand();
    wireBrowsers();
    registerCommands();

    // The property strip belongs to the active document: a panel of the one left behind
    // goes; the new document's own selection brings its panel.
    connect(m_documents, &DocumentList::activeDocumentChanged, this, [this](int) {
        if (m_propPanel)
            m_propPanel->ClearPanel();
    });

    // Before another document tab takes over, a load under way in the visual editor stops.
    connect(m_documents->TabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the tab already current, or on a spot without a tab (index -1), changes no
        // document, so the switcher's load is not stopped.
        if (index >= 0 && index != m_documents->TabBar()->currentIndex())
            m_switcher->pcMainChanging();
    });

    // New documents start in the visual view when the user chose so: it must exist by then.
    if (StartDesignMode && !VisualEditorDisabled && !(AppSettings && AppSettings->NoVisualTab()))
        ensureVisualEditor();

    // Records the page now showing, so the first refused change has a page to go back to.
    m_currentIndex = window->pcEditor->currentIndex();
    connect(window->pcEditor, &QTabWidget::currentChanged, this, &ViewController::pageChanged);
}

ViewController::~ViewController() = default;

// Builds the callbacks the switcher uses to read and write the active document and the window. The
// document hooks return empty values or do nothing when no document is open. They capture the
// window and the list by pointer, and some capture this, so they must not outlive either.
TViewSwitcher::Hooks ViewController::switcherHooks()
{
    TfrmTSEditor *w = m_window;
    DocumentList *docs = m_documents;
    TViewSwitcher::Hooks h;
    // Without app settings, the switcher gets ViewSwitchSettings' defaults.
    h.settings = [] {
        ViewSwitchSettings s;
        if (AppSettings) {
            s.BadDuplicateTags = AppSettings->BadDuplicateTags();
            s.SwitchAlertDontShow = AppSettings->SwitchAlertDontShow();
            s.SwitchSave = AppSettings->SwitchSave();
            s.ConvertToLConSwitch = AppSettings->ConvertToLConSwitch();
        }
        return s;
    };
    h.setSwitchAlertDontShow = [](bool value) {
        // Stored at once: the choice must hold in this run and in the next one, however
        // this one ends.
        if (AppSettings)
            AppSettings->setSwitchAlertDontShow(value);
        if (!IniFileName.isEmpty())
            SettingsKeys::SwitchAlertShow.write(IniFileName, value);
    };
    // The switcher reads the text only while the code editor holds it.
    h.documentText = [docs] { return docs->DocumentsOpen() ? docs->DocumentGetText() : QString(); };
    // The key is the live document's id, the same value runChange compares before and after asking
    // the switcher.
    h.documentKey = [docs] { return docs->LiveDocumentId(); };
    h.setDocumentText = [w](const QString &text) {
        // The page comes back into the code editor as one undo step.
        // (Setting the whole text would empty the undo history.)
        QsciScintilla *control = w->SynEditor->Editor();
        w->SynEditor->BeginUndoGroup();
        control->selectAll();
        // Line breaks are normalised to LF before the text replaces the whole selection.
        control->replaceSelectedText(TextCodec::normalizeLineBreaks(text, TextCodec::LineBreak::LF));
        w->SynEditor->EndUndoGroup();
    };
    h.fileName = [docs] {
        const TDocumentRec *rec = docs->DocumentsOpen() ? docs->DocumentGet(-1) : nullptr;
        return rec ? rec->FileName : QString();
    };
    h.isUntitled = [docs] { return docs->DocumentsOpen() && docs->DocumentIsUntitled(-1); };
    // Sets the record's flag directly rather than going through the document list.
    h.setModified = [docs](bool modified) {
        if (TDocumentRec *rec = docs->DocumentsOpen() ? docs->DocumentGet(-1) : nullptr)
            rec->Modified = modified;
    };
    h.baseFolder = [docs] {
        const TDocumentRec *rec = docs->DocumentsOpen() ? docs->DocumentGet(-1) : nullptr;
        return rec ? rec->BaseFolder : QString();
    };
    h.pageLocation = [docs] { return docs->DocumentsOpen() ? docs->DocumentDesignBase(-1) : QString(); };
    h.setDocumentView = [docs](int view) {
        if (TDocumentRec *rec = docs->DocumentsOpen() ? docs->DocumentGet(-1) : nullptr)
            rec->View = view;
    };
    h.selectText = [w](qsizetype start, qsizetype length) {
        // start indexes the editor's text with CR LF line breaks, as SelStart counts them.
        w->SynEditor->setSelStart(int(start) + 1);
        w->SynEditor->setSelLength(int(length));
    };
    h.restoreSelection = [w, docs] {
        const TDocumentRec *rec = docs->DocumentsOpen() ? docs->DocumentGet(-1) : nullptr;
        // A record with SelStart below 1 restores nothing; a SelLength of 0 or less places only
        // the start.
        if (!rec || rec->SelStart < 1)
            return;
        w->SynEditor->setSelStart(rec->SelStart);
        if (rec->SelLength > 0)
            w->SynEditor->setSelLength(rec->SelLength);
    };
    // m_showingDocumentView makes the document count as busy while showActiveDocumentView selects
    // its page.
    h.documentBusy = [this, docs] { return docs->DocumentBusy() || m_showingDocumentView; };
    h.save = [docs] { return docs->DocumentSave(-1); };
    h.saveAs = [docs] { return docs->DocumentSaveAs(-1); };
    h.refreshPreview = [this] {
        // The preview page's view is made first if needed, so the presenter has a browser (set in
        // wireBrowsers) before it refreshes.
        m_window->tsEditPreview->ensureView();
        m_presenter->RefreshPreview();
    };
    h.showHelpContents = [this] {
        m_window->pnlHelpView->ensureView();
        if (PreviewPane *help = helpView())
            help->showContentsIfEmpty();
    };
    h.clearSplitPreview = [this] { ClearSplitPreview(); };
    // Runs after a completed switch: it hides the code-only items outside the code view, then
    // gives focus back and refreshes the command states, the status text and the preview items.
    h.afterViewChange = [this] {
        // Items that only serve the code view.
        const bool code = m_window->pcEditor->currentWidget() == m_window->tsEditHTML;
        for (const char *name : {"miToggleQuickView", "miToggleGutter", "miToggleWordWrap", "miToggleLineNumbers"})
            if (QAction *item = m_window->bars().action(QString::fromLatin1(name)))
                item->setVisible(code);
        m_window->FocusEditor();
        m_window->UpdateCommandStates();
        m_window->UpdateStatusText();
        updatePreviewItems();
    };
    h.debugLog = [w](const QString &line) { w->DebugLog(line); };
    h.activeView = [docs] { return docs->ActiveView(); };
    h.setActiveView = [docs](int view) { docs->setActiveView(view); };
    return h;
}

// ---- View tabs -----------------------------------------------------------------------------

EditorView ViewController::viewOf(int index) const
{
    // Any page other than the three named ones counts as the code view. That includes an index
    // with no page, for which widget returns null.
    QWidget *page = m_window->pcEditor->widget(index);
    if (page == m_window->tsEditDesign)
        return EditorView::Visual;
    if (page == m_window->tsEditPreview)
        return EditorView::Preview;
    if (page == m_window->tsEditHelp)
        return EditorView::Help;
    return EditorView::Code;
}

void ViewController::pageChanged(int index)
{
    // Reverting in runChange calls setCurrentIndex, which emits currentChanged again; m_reverting
    // keeps that signal from starting a second switch.
    if (m_reverting)
        return;
    runChange(m_currentIndex, index);
}

// The switcher is asked first (pcEditorChanging), and only then is the change committed
// (m_currentIndex, pcEditorChange). The live id is taken before asking, because another document
// can come forward while the switcher waits.
void ViewController::runChange(int fromIndex, int toIndex)
{
    const EditorView target = viewOf(toIndex);
    // The visual editor must exist before the switcher is asked about the visual view.
    if (target == EditorView::Visual)
        ensureVisualEditor();
    const quint64 document = m_documents->LiveDocumentId();
    if (!m_switcher->pcEditorChanging(target)) {
        // Another document came forward while the switch waited (a file handed over, say):
        // the page shown is that document's view, which its own activation could not show
        // while this switch ran.
        if (m_documents->LiveDocumentId() != document) {
            showActiveDocumentView();
            return;
        }
        // The tab has already moved: put it back where the document still is.
        if (m_window->pcEditor->currentIndex() == toIndex && fromIndex != toIndex) {
            m_reverting = true;
            m_window->pcEditor->setCurrentIndex(fromIndex);
            m_reverting = false;
        }
        return;
    }
    m_currentIndex = toIndex;
    m_switcher->pcEditorChange(target);
}

void ViewController::showActiveDocumentView()
{
    // Takes the page now shown as current, since the cut-short switch never recorded it.
    m_currentIndex = m_window->pcEditor->currentIndex();
    const TDocumentRec *rec = m_documents->DocumentsOpen() ? m_documents->DocumentGet(-1) : nullptr;
    if (!rec)
        return;
    // A switch the program makes, as the activation would have: no questions.
    m_showingDocumentView = true;
    // When the document list is in its visual view, that overrides the record's view: 1 is the
    // visual page in selectViewPage's order.
    selectViewPage(m_documents->ActiveView() == DocumentList::VisualView ? 1 : rec->View);
    m_showingDocumentView = false;
}

void ViewController::selectViewPage(int view)
{
    // The order matches the record's View values: 0 code, 1 visual, 2 preview, 3 help. A value out
    // of range, or a page whose tab is hidden, falls back to the code page.
    QWidget *pages[] = {m_window->tsEditHTML, m_window->tsEditDesign, m_window->tsEditPreview, m_window->tsEditHelp};
    QWidget *page = view >= 0 && view < 4 ? pages[view] : m_window->tsEditHTML;
    QTabWidget *tabs = m_window->pcEditor;
    if (!tabs->isTabVisible(tabs->indexOf(page)))
        page = m_window->tsEditHTML;
    // setCurrentWidget on the page already current emits no currentChanged, so the switch is run
    // directly with from and to equal.
    if (tabs->currentWidget() == page)
        runChange(tabs->currentIndex(), tabs->currentIndex());
    else
        tabs->setCurrentWidget(page);
}

// ---- Visual editor and property panel ----------------------------------------------------

bool ViewController::ensureVisualEditor()
{
    // If the viewCreated handler in wireBrowsers did not attach an editor, the design page's
    // children are searched. The result is false when the page holds no VisualEditor, for example
    // when WebViewUnavailable's label stands in its place.
    if (m_visual)
        return true;
    m_window->tsEditDesign->ensureView(); // attaches the visual editor when the view is made
    if (!m_visual)
        if (auto *editor = m_window->tsEditDesign->findChild<VisualEditor *>())
            attachVisualEditor(editor);
    return m_visual != nullptr;
}

namespace
{

// Side-panel drags over the visual editor go to the main window's handlers rather than
// to the page: it watches the design view and every widget inside it (the web view makes its
// own as it goes). Other drags, files say, pass on.
class DesignDropFilter : public QObject
{
public:
    // Parented to the view, so it is deleted with the view. It watches the view and its present
    // children at once.
    DesignDropFilter(TfrmTSEditor *window, QWidget *view) : QObject(view), m_window(window), m_view(view)
    {
        watch(view);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        // A widget polished inside a watched one is watched too, along with its own children, so
        // views the web engine adds later are covered.
        case QEvent::ChildPolished:
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watch(child);
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!qobject_cast<QAbstractItemView *>(drag->source()))
                break;
            auto *widget = static_cast<QWidget *>(watched);
            // desEditDragOver takes the point in the design view's coordinates. A point over a
            // child is mapped up: (10,5) in a child placed at (100,40) gives (110,45).
            const QPoint point =
                widget == m_view ? drag->position().toPoint() : widget->mapTo(m_view, drag->position().toPoint());
            if (m_window->desEditDragOver(drag->source(), point))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true keeps the watched widget from handling the drag as well.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!qobject_cast<QAbstractItemView *>(drop->source()))
                break;
            // The drop is accepted before the window's handler runs; the handler gets no position.
            drop->acceptProposedAction();
            m_window->desEditDragDrop();
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    TfrmTSEditor *m_window;
    QWidget *m_view;
};

} // namespace

void ViewController::attachVisualEditor(VisualEditor *editor)
{
    // The same editor goes to the switcher and the document list, and both of its change signals
    // go to desEditDisplayChanged.
    m_visual = editor;
    if (QWidget *view = m_window->tsEditDesign->view())
        new DesignDropFilter(m_window, view);
    m_switcher->setVisualEditor(editor);
    m_documents->setDesignEditor(editor);
    connect(editor, &VisualEditor::selectionChanged, this, &ViewController::desEditDisplayChanged);
    connect(editor, &VisualEditor::elementChanged, this, &ViewController::desEditDisplayChanged);
    // Paste in the visual view is there while the clipboard holds something.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, editor, [this] {
        if (!m_window->Closing)
            m_window->UpdateCommandStates();
    });
}

void ViewController::desEditDisplayChanged()
{
    // Nothing happens while the window closes, or once the editor is gone (m_visual is a QPointer
    // and reads null then).
    if (m_window->Closing || !m_visual)
        return;
    m_window->UpdateCommandStates();
    m_window->UpdateStatusText();
    // The command states and status text are refreshed even with the editor panel hidden; the rest
    // needs a visible panel and an open document.
    if (!m_window->pnlEditor->isVisible() || !m_documents->DocumentsOpen())
        return;
    // A change to another document's page is no change of this one.
    if (m_visual->isModified())
        if (TDocumentRec *rec = m_documents->DocumentGet(-1); rec && m_visual->pageDocument() == rec->Id)
            rec->Modified = true;
    m_window->pnlStatusMain->setText(m_visual->selectedTagName());
    // The strip is shown only while the document list is in its visual view; otherwise a panel
    // already made is emptied.
    if (m_documents->ActiveView() == DocumentList::VisualView)
        ShowPropertyPanel();
    else if (m_propPanel)
        m_propPanel->ClearPanel();
}

void ViewController::ShowPropertyPanel()
{
    // The strip is made on first use and only refreshed after that. m_propPanel is a QPointer, so
    // if the panel is destroyed, the next call makes a new one.
    if (m_propPanel) {
        m_propPanel->UpdatePropertyPanel();
        return;
    }
    auto *panel = new TDHTMLPropPanel(m_window->tsEditDesign);
    panel->setObjectName(QStringLiteral("DHTMLPropPanel"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setMinimumHeight(PropertyPanelHeight);
    panel->AutoHide = true;
    // The panel's file browsing is taken over: handled stops it browsing itself, and a cancelled
    // dialog (empty name) leaves fileName as it was.
    panel->OnBeforeBrowseForFile = [this](QObject *, QString &fileName, QString &, QString &, bool &handled) {
        handled = true;
        QCoreApplication::processEvents();
        const QString chosen =
            FileDialogs::openFileName(m_window, QString(), QString(), QStringLiteral("All Files (*)"));
        if (!chosen.isEmpty())
            fileName = chosen;
    };
    // Actions 0 to 4 map in order to the menu items named below, so action 1 runs miBold; any
    // other value does nothing.
    panel->OnButtonAction = [this](QObject *, qint32 action, const QString &) {
        static const char *const items[] = {"miFontWizard", "miBold", "miItalic", "miUnderLine", "miFontColor"};
        if (action < 0 || action > 4)
            return;
        if (QAction *item = m_window->bars().action(QString::fromLatin1(items[action])))
            m_window->MenuClick(item);
    };
    // Goes into the design page's layout. m_propPanel is set before setDHTMLEdit runs.
    m_window->tsEditDesign->layout()->addWidget(panel);
    m_propPanel = panel;
    panel->setDHTMLEdit(m_visual);
}

// ---- Preview, split preview and help -----------------------------------------------------

PreviewPane *ViewController::previewBrowser() const
{
    // These three accessors return null until their page's view is made, and also when a label
    // stands in for the web view.
    return qobject_cast<PreviewPane *>(m_window->tsEditPreview->view());
}

PreviewPane *ViewController::splitBrowser() const
{
    return qobject_cast<PreviewPane *>(m_window->pnlIEHoster->view());
}

PreviewPane *ViewController::helpView() const
{
    return qobject_cast<PreviewPane *>(m_window->pnlHelpView->view());
}

void ViewController::wireBrowsers()
{
    // Each lazy page reports its view once it is made. The preview browser goes to the presenter
    // and drives the navigation items and the status line. The split browser goes to the
    // presenter. The design view's editor is attached. A view that is not a PreviewPane is
    // ignored.
    connect(m_window->tsEditPreview, &LazyViewPage::viewCreated, this, [this](QWidget *view) {
        auto *browser = qobject_cast<PreviewPane *>(view);
        if (!browser)
            return;
        m_presenter->setPreviewBrowser(browser);
        connect(browser, &PreviewPane::backEnabledChanged, this, &ViewController::updatePreviewItems);
        connect(browser, &PreviewPane::forwardEnabledChanged, this, &ViewController::updatePreviewItems);
        connect(browser, &PreviewPane::stopEnabledChanged, this, &ViewController::updatePreviewItems);
        connect(browser, &PreviewPane::statusTextChanged, m_window->pnlStatusMain, &QLabel::setText);
        updatePreviewItems();
    });
    connect(m_window->pnlIEHoster, &LazyViewPage::viewCreated, this, [this](QWidget *view) {
        if (auto *browser = qobject_cast<PreviewPane *>(view))
            m_presenter->setSplitBrowser(browser);
    });
    connect(m_window->tsEditDesign, &LazyViewPage::viewCreated, this, [this](QWidget *) {
        if (!m_visual)
            if (auto *editor = m_window->tsEditDesign->findChild<VisualEditor *>())
                attachVisualEditor(editor);
    });
}

// Without a preview browser, all four items are disabled. Refresh needs only the browser; the
// other three follow its back, forward and loading state.
void ViewController::updatePreviewItems()
{
    const PreviewPane *browser = previewBrowser();
    const auto set = [this](const char *name, bool enabled) {
        if (QAction *item = m_window->bars().action(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    };
    set("miPreviewBack", browser && browser->canGoBack());
    set("miPreviewForward", browser && browser->canGoForward());
    set("miPreviewStop", browser && browser->isLoading());
    set("miPreviewRefresh", browser != nullptr);
}

void ViewController::wireSplitPreview()
{
    m_split = new TSplitPreviewController(this);
    m_split->setFollowCheck([this] {
        // Live updates follow only while the split is shown, a document is open and idle, and no
        // view switch is in progress.
        return splitPreviewShown() && m_documents->DocumentsOpen() && !m_documents->DocumentBusy() &&
               !m_switcher->isSwitching();
    });
    m_split->setRefresh([this] {
        // The split page's view is made first, so the presenter has its browser; the presenter's
        // result is returned.
        m_window->pnlIEHoster->ensureView();
        return m_presenter->RefreshSplitPreview();
    });
    connect(m_window->SynEditor, &TSynMemo::OnChange, m_split, [this](QObject *) { m_split->editorTextChanged(); });
    // A document brought forward shows in the split preview at once.
    connect(m_documents, &DocumentList::activeDocumentChanged, this, [this](int index) {
        // Index -1 (no document) triggers nothing; otherwise the timer's handler is called
        // directly instead of waiting for the timer.
        if (index >= 0 && splitPreviewShown())
            m_split->timerOnDemandTimer();
    });
}

bool ViewController::splitPreviewShown() const
{
    // isVisibleTo the code page: true when the split host would show together with that page, even
    // while another tab hides the code page.
    return m_window->pnlIEHoster->isVisibleTo(m_window->tsEditHTML);
}

void ViewController::ShowSplitPreview(bool show, int height)
{
    m_window->pnlIEHoster->setVisible(show);
    if (show) {
        // The split host gets height and the editor the rest: a 600-pixel splitter and height 200
        // give 400 and 200. A height beyond the total leaves the editor 0.
        const int total = m_window->splitQuickView->height();
        m_window->splitQuickView->setSizes({qMax(0, total - height), height});
    } else {
        // The split controller is cancelled before the split page is cleared.
        m_split->cancel();
        ClearSplitPreview();
    }
}

void ViewController::ClearSplitPreview()
{
    m_presenter->ClearSplitPreview();
}

// ---- Commands ------------------------------------------------------------------------------

void ViewController::registerCommands()
{
    CommandDispatcher &dispatcher = m_window->dispatcher();
    dispatcher.registerHandler(ToggleQuickView, [this](const CommandInvocation &) {
        TDocumentRec *rec = m_documents->DocumentsOpen() ? m_documents->DocumentGet(-1) : nullptr;
        if (!rec)
            return;
        // Toggles from what is on screen, not from the record, then stores the choice in the
        // record so the document keeps it. Turning the split on clears the presenter's refusal and
        // refreshes at once.
        const bool on = !splitPreviewShown();
        rec->SplitPreview = on;
        ShowSplitPreview(on, rec->SplitHeight);
        if (on) {
            m_presenter->resetSplitRefusal();
            m_split->timerOnDemandTimer();
        }
    });
    dispatcher.registerHandler(PreviewBack, [this](const CommandInvocation &) {
        if (PreviewPane *browser = previewBrowser())
            browser->back();
    });
    dispatcher.registerHandler(PreviewForward, [this](const CommandInvocation &) {
        if (PreviewPane *browser = previewBrowser())
            browser->forward();
    });
    dispatcher.registerHandler(PreviewStop, [this](const CommandInvocation &) {
        if (PreviewPane *browser = previewBrowser())
            browser->stop();
    });
    dispatcher.registerHandler(PreviewRefresh, [this](const CommandInvocation &) {
        if (PreviewPane *browser = previewBrowser())
            browser->reload();
    });
}

void ViewController::windowClosing()
{
    m_split->cancel();
    m_switcher->abortWaits();
}
