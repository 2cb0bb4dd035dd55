// Creation, first activation, the start-up files, the hand-over from later starts, the
// commands' way in and out, and the close and shutdown order of the main window.

#include "app/tsEditorForm.h"

#include "app/DHTMLMenuCommands.h"
#include "app/DWindowCommands.h"
#include "app/DesignCommands.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/HandOverQueue.h"
#include "app/ImageCommands.h"
#include "app/InsertDialogCommands.h"
#include "app/InsertFormatCommands.h"
#include "app/ItemCommands.h"
#include "app/PrintCommands.h"
#include "app/ProgramDialogCommands.h"
#include "app/RunTimeMenus.h"
#include "app/SearchCommands.h"
#include "app/SidePanelLists.h"
#include "app/SiteReportCommands.h"
#include "app/SiteToolCommands.h"
#include "app/StyleCommands.h"
#include "app/TableDesignCommands.h"
#include "app/UploadCommands.h"
#include "app/WizardCommands.h"
#include "sitetools/QuickStart.h"
#include "app/ToolsCommands.h"
#include "app/UploadCommands.h"
#include "app/ViewController.h"
#include "app/WizardCommands.h"
#include "app/XhtmlCommands.h"
#include "authoring/DWindowForm.h"
#include "authoring/HTMLUtils.h"
#include "core/PathNames.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "platform/InstanceManager.h"
#include "platform/Prompts.h"
#include "platform/VisualEditor.h"
#include "shell/CommandCodes.h"
#include "shell/DialogOwner.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/GeneralUtils.h"
#include "shell/PictureFiles.h"
#include "shell/RecentFiles.h"
#include "shell/SettingsKeys.h"
#include "shell/SidePanel.h"
#include "shell/SmallPrompts.h"
#include "shell/Snippets.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "sitetools/QuickStart.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace CC = CommandCode;

namespace
{

// Cleared automatically when the window is destroyed, so instance() returns null afterwards; it is
// set in the constructor before FormCreate runs, so code reached during creation can already find
// the window.
QPointer<TfrmTSEditor> s_instance;

// Shown word for word in a message box when CreateCodeEditor fails; ParentingFailureText below is
// shown when the files panel cannot be moved during the first activation.
const char SetupFailureText[] = "MainForm.SetupUI - Fatal Error creating SynEditControl.";
const char ParentingFailureText[] = "[MainFormActivate]: Error Parenting Files Panel.";

} // namespace

// What the document routines ask of the window.
class EditorFormDocumentHost : public DocumentHost
{
public:
    // The form owns this host through m_documentHost, made in SetupUI, so m_form stays valid for
    // as long as the host exists.
    explicit EditorFormDocumentHost(TfrmTSEditor *form) : m_form(form) {}

    QWidget *window() override { return m_form; }
    void debugLog(const QString &line) override { m_form->DebugLog(line); }
    void updateStatusText() override { m_form->UpdateStatusText(); }
    void clearStatusText() override { m_form->statusDoc->clear(); }
    void updateCommandStates() override { m_form->UpdateCommandStates(); }
    void focusEditor() override { m_form->FocusEditor(); }
    void showDocumentPanels(bool documentsOpen) override { m_form->showDocumentPanels(documentsOpen); }
    void selectViewPage(int view) override { m_form->selectViewPage(view); }
    // True only while the Preview page is the current page of the editor tabs, not while the split
    // preview shows beside the code.
    bool previewPageShowing() override { return m_form->pcEditor->currentWidget() == m_form->tsEditPreview; }
    void showSplitPreview(bool show, int height) override
    {
        // m_views is made after the DocumentList in SetupUI, so calls that arrive while the list
        // is being built find it null and are dropped.
        if (m_form->m_views)
            m_form->m_views->ShowSplitPreview(show, height);
    }
    void clearSplitPreview() override
    {
        if (m_form->m_views)
            m_form->m_views->ClearSplitPreview();
    }
    // Asked after a page was opened into the visual view: the user is told and the extra tag
    // is selected in the code editor.
    bool hasBadDuplicateTags() override
    {
        // The code editor holds the page just opened.
        const TDocumentRec *rec = m_form->m_documents ? m_form->m_documents->DocumentGet(-1) : nullptr;
        // rec is only checked for null, which means a document is open; the text tested is always
        // the code editor's, not the record's.
        return rec && m_form->m_views &&
               m_form->m_views->switcher().HasBadDuplicateTags(m_form->SynEditor->Text(), true);
    }
    // Visibility is measured relative to the code page, so the answer holds even while another
    // page of the editor tabs is showing.
    bool splitPreviewVisible() override { return m_form->pnlIEHoster->isVisibleTo(m_form->tsEditHTML); }
    int splitPreviewHeight() override
    {
        // Index 1 is pnlIEHoster, which CreateCodeEditor adds after the editor. A collapsed or
        // missing pane gives 150: sizes {400, 0} give 150, while {300, 120} give 120.
        const QList<int> sizes = m_form->splitQuickView->sizes();
        return sizes.size() > 1 && sizes.at(1) > 0 ? sizes.at(1) : 150;
    }
    bool autoSpellCheck() override
    {
        // The menu item's checked state is read rather than the AutoSpellCheck setting; the
        // spelling switch handler keeps the two in step.
        QAction *item = m_form->m_bars.action(QStringLiteral("miAutoSpellCheck"));
        return item && item->isChecked();
    }
    void clearConversionMessages(const QString &fileName) override
    {
        // The conversion output belongs to that document only.
        if (fileName == m_form->ConvertedFileName) {
            // Both the message list and the converted text go together, so the panes never show
            // one document's messages beside another's output.
            m_form->lvTidy->clear();
            m_form->memoTidy->clear();
        }
    }

    void createSiteMap(const QString &fileName) override { CreateSiteMap(commandHostFor(*m_form), fileName); }
    QString newPageHeader(bool xhtml) override { return NewPageHeader(xhtml); }
    bool canUseVisualEditor(const QString &fileName, const QString &text) override
    {
        // The same test as a switch to the visual view (framesets, objects, the file's type,
        // style sheets included), without its notices.
        return VisualRefusalFor(text, fileName, m_form->PreviewRules.types()) == VisualRefusal::None;
    }
    // dlgOpen: several files, each must exist. Both dialogs start where the user works
    // (see DialogStartFolder), not in the folder the document list proposes.
    QStringList chooseFilesToOpen(const QString &filter, const QString &folder) override
    {
        // The folder the list proposes is ignored; startFolder picks the active document's folder,
        // or the last folder used when the document is untitled.
        Q_UNUSED(folder);
        // The first chosen file's folder becomes the next starting point; a cancelled dialog
        // returns an empty list and keeps the old one.
        const QStringList files = ChooseFilesToOpen(m_form, filter, startFolder(m_form->m_lastOpenFolder));
        if (!files.isEmpty())
            m_form->m_lastOpenFolder = QFileInfo(files.constFirst()).absolutePath();
        return files;
    }
    // dlgSave: the name typed and the filter chosen; the document list completes the name
    // and asks before replacing that file.
    SaveDialogChoice chooseSaveName(const QString &filter, const QString &folder, const QString &proposed) override
    {
        Q_UNUSED(folder);
        const SaveDialogChoice choice =
            ChooseSaveFileName(m_form, filter, startFolder(m_form->m_lastSaveFolder), proposed);
        // An empty name means the dialog was cancelled, so the last save folder stays as it was.
        if (!choice.fileName.isEmpty())
            m_form->m_lastSaveFolder = QFileInfo(choice.fileName).absolutePath();
        return choice;
    }
    int chooseNewDocument() override { return RunNewDocument(m_form); }
    bool newFromTemplate() override { return NewFromTemplate(commandHostFor(*m_form)); }
    bool runQuickStart(QString &pageText, bool &splitPreview) override { return RunQuickStart(pageText, splitPreview); }

    QString chooseSnippetFile(const QString &text) override { return SaveSnippetDialog(text, m_form); }
    void reloadSnippets() override { m_form->reloadSnippets(); }
    QString selectedSnippetName() override { return m_form->selectedSnippetName(); }
    QString sidePanelPage() override { return m_form->m_lists ? m_form->m_lists->activePage() : QString(); }
    void insertSidePanelItem(const QString &page) override
    {
        if (m_form->m_lists)
            m_form->m_lists->insertItem(page);
    }
    QString selectedScriptItemFile() override
    {
        return m_form->m_lists ? m_form->m_lists->selectedScriptItemFile() : QString();
    }

    int askOutsideWorkingFolder(const QString &file) override
    {
        // The file itself is not looked at; the answer depends only on the user's choice in the
        // prompt.
        Q_UNUSED(file);
        return AskPictureOutsideWorkingFolder(m_form);
    }

private:
    // With no open document, or an untitled one, DialogStartFolder gets an empty file name and is
    // left with lastUsed.
    QString startFolder(const QString &lastUsed) const
    {
        DocumentList *documents = m_form->m_documents;
        const TDocumentRec *rec = documents && documents->DocumentsOpen() ? documents->DocumentGet(-1) : nullptr;
        return DialogStartFolder(rec && !rec->Untitled ? rec->FileName : QString(), lastUsed);
    }

    TfrmTSEditor *m_form;
};

TfrmTSEditor::TfrmTSEditor(InstanceManager *guard, const QStringList &parameters, const EditorViewFactories &factories,
                           QWidget *parent)
    : QMainWindow(parent), m_guard(guard), m_parameters(parameters), m_factories(factories)
{
    setObjectName(QStringLiteral("frmTSEditor"));
    // Set before FormCreate so that instance() already answers while the window builds its
    // commands and panels.
    s_instance = this;
    // Dialogs opened from the window's commands belong to it, whatever window was active.
    DialogOwner::setMainWindow(this);
    FormCreate();
}

TfrmTSEditor::~TfrmTSEditor()
{
    // Removes the application-wide filter that FormCreate installs; Qt accepts the call when the
    // filter was never installed because the editor could not be made.
    qApp->removeEventFilter(this);
    // The callback captures this, so it is cleared before the window's members go to keep a late
    // hand-over from reaching a half-destroyed window.
    if (m_guard)
        m_guard->setInstanceCallback({});
    // The document list hands the editor's text stores back as it goes, so it goes while
    // the editor (and the settings it reads) are still there.
    delete m_documents;
    // Nulled so that anything run from FormDestroy, which checks m_documents, sees no list.
    m_documents = nullptr;
    // Runs last: the settings it writes and deletes were still needed by the document list above.
    FormDestroy();
}

TfrmTSEditor *TfrmTSEditor::instance()
{
    return s_instance.data();
}

int TfrmTSEditor::ActiveView() const
{
    // 0 is reported when the editor could not be made and no document list exists.
    return m_documents ? m_documents->ActiveView() : 0;
}

// ---- Creation --------------------------------------------------------------------------

void TfrmTSEditor::FormCreate()
{
    // The bars come first; the regions and the code editor are placed among the widgets and
    // actions they create.
    m_bars = CommandBars::build(this);
    buildRegions();
    // The returned state is kept for the first activation, where 1 maximizes the window.
    StartWindowState = LoadFormPosition(this, true, IniFileName);
    // -1 until SetupUI succeeds and sets page 0; a failed setup leaves it at -1.
    SidePanelPage = -1;
    FirstActivation = true;
    // Files handed over by later starts are opened through the document list; the null check
    // covers a window whose editor could not be made.
    m_handOvers = new HandOverQueue(this, [this](const QString &fileName) {
        if (m_documents)
            m_documents->DocumentOpen(TrueFileName(fileName), 0);
    });
    // main replaces this callback when the report variable is set, so that one also prints what
    // arrived before opening it.
    if (m_guard)
        m_guard->setInstanceCallback([this] { OpenInstanceFile(); });
    SetupUI();
    // Without the editor the window gets no key filter and no debug page; main sees
    // codeEditorCreated() false and ends with 1.
    if (!codeEditorCreated())
        return;
    // The window sees every key first, and follows the Ctrl key for the whole program.
    qApp->installEventFilter(this);
    // ProgramFolder is joined directly to the name, so it must already end with a separator for
    // the test to find the file.
    setDebugPageVisible(QFileInfo::exists(ProgramFolder + QStringLiteral("debug.dat")));
}

void TfrmTSEditor::SetupUI()
{
    // On failure m_documents, m_views and m_documentHost stay null, which is why the methods below
    // test them before use.
    if (!CreateCodeEditor()) {
        // Nothing works without the editor: say so; the program then ends.
        prompts().message(AppTitle, QString::fromLatin1(SetupFailureText), PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    PopupTabIndex = -1;
    ImageHeight = 0;
    ImageWidth = 0;

    m_documentHost = std::make_unique<EditorFormDocumentHost>(this);
    // Built before m_views exists (see showSplitPreview in the host); the list takes the code
    // editor it works on and the host it reports to.
    m_documents = new DocumentList(SynEditor, nullptr, this, m_documentHost.get(), this);
    placeTabBar(m_documents->TabBar());
    connect(m_documents, &DocumentList::mainCaptionChanged, this, &QWidget::setWindowTitle);
    // Only one pending name is kept: a second request before the timer fires replaces the first.
    connect(m_documents, &DocumentList::insertOrOpenRequested, this, [this](const QString &file) {
        DelayedDropFile = file;
        timDelayFileLoad->start();
    });
    // The caption for no open document, until the list reports its own.
    setWindowTitle(DocumentList::MainCaptionFor(QString()));
    connect(m_documents, &DocumentList::activeDocumentChanged, this, [this] { showTabUnderMouse(); });
    m_views = new ViewController(this);

    LoadBackgroundImage(imgBKG);
    // Each item's keys come with it from the command table.
    if (QAction *autoSpell = m_bars.action(QStringLiteral("miAutoSpellCheck")))
        autoSpell->setChecked(AutoSpellCheck);
    // Loaded after the bars and their keys exist, so a stored layout has items to arrange.
    if (AppSettings && AppSettings->SaveToolbar())
        LoadBarLayout(*this, QStringLiteral("toolbar.dat"), true); // a layout that does not fit is ignored
    FillFileFilterList();
    setAcceptDrops(true);
    SidePanelPage = 0;
    // The Help page stays hidden until something shows it.
    pcEditor->setTabVisible(pcEditor->indexOf(tsEditHelp), false);

    // Loaded before the dispatcher is wired, because updatePreviewItems below and the visual-view
    // test in the host read these rules.
    PreviewRules.LoadNonPreviewTypes(IniFileName);
    SynEditor->setWordWrap(DefaultWordWrap);
    SynEditor->setAutoGutter(true);
    SynEditor->setLineNumbers(AppSettings && AppSettings->LineNumbers());

    // Needs m_documents and m_views in place, since the handlers registered here use both.
    wireDispatcher();
    m_views->updatePreviewItems();
    wireMenuPopups();
    wireSidePanel();
    // Switching between code, visual and preview changes which commands apply and what the status
    // bar reports.
    connect(pcEditor, &QTabWidget::currentChanged, this, [this] {
        UpdateCommandStates();
        UpdateStatusText();
    });
    connect(timDelayFileLoad, &QTimer::timeout, this, &TfrmTSEditor::timDelayFileLoadTimer);
}

bool TfrmTSEditor::CreateCodeEditor()
{
    TSynMemo *editor = nullptr;
    try {
        // A factory may supply the editor; without one a plain TSynMemo is made. Any exception
        // counts as failure.
        editor = m_factories.codeEditor ? m_factories.codeEditor(tsEditHTML) : new TSynMemo(tsEditHTML);
    } catch (...) {
        editor = nullptr;
    }
    // An editor without its inner Scintilla widget is useless, so it is deleted; the preview pane
    // still goes into the splitter so the layout keeps its place.
    if (!editor || !editor->Editor()) {
        delete editor;
        splitQuickView->addWidget(pnlIEHoster);
        return false;
    }
    SynEditor = editor;
    SynEditor->setObjectName(QStringLiteral("synEdit"));
    reserveWindowKeys();
    SynEditor->setParserFolder(ParsersFolder);
    // The order matters: the editor is pane 0 and the preview pane 1, which splitPreviewHeight
    // relies on; stretch factor 1 on pane 0 gives the editor any extra height.
    splitQuickView->addWidget(SynEditor);
    splitQuickView->addWidget(pnlIEHoster);
    splitQuickView->setStretchFactor(0, 1);

    connect(SynEditor, &TSynMemo::OnMouseUp, this, [this](QObject *, QMouseEvent *event) { synEditMouseUp(event); });
    connect(SynEditor, &TSynMemo::OnUpdateSelection, this, [this](QObject *) { synEditSelectionChanged(); });
    // Caret moves by key or by program also move the line and column shown.
    connect(SynEditor->Editor(), &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatusText(); });
    connect(SynEditor->Editor(), &QsciScintilla::selectionChanged, this, [this] { UpdateCommandStates(); });
    connect(SynEditor, &TSynMemo::OnKeyDown, this, [this](QObject *, QKeyEvent *event) { synEditKeyDown(event); });
    connect(SynEditor, &TSynMemo::OnKeyUp, this, [this](QObject *, QKeyEvent *event) { synEditKeyUp(event); });
    connect(SynEditor, &TSynMemo::OnChange, this, [this](QObject *) { synEditOnChange(); });
    connect(SynEditor, &TSynMemo::OnFileDropped, this,
            [this](QObject *, const QString &file, bool &) { EditorFileDropped(file); });
    // Every drag over the editor is accepted so that the drop reaches synEditDragDrop.
    connect(SynEditor, &TSynMemo::OnDragOver, this, [](QObject *, QDragMoveEvent *event) { event->accept(); });
    connect(SynEditor, &TSynMemo::OnDragDrop, this, [this](QObject *, QDropEvent *event) { synEditDragDrop(event); });
    connect(SynEditor, &TSynMemo::OnSpellWord, this,
            [this](QObject *, const QString &word, bool &misspelt) { SpellWordCheck(word, misspelt); });
    return true;
}

void TfrmTSEditor::wireDispatcher()
{
    // The after-command hook first lets pending events run, then returns focus to the editor and
    // recomputes the edit states, so each command leaves the items matching the new selection and
    // document.
    m_dispatcher.setMessageOwner(this);
    m_dispatcher.setAfterCommandHook([this] {
        QCoreApplication::processEvents();
        FocusEditor();
        CommandStates states;
        UpdateEditStates(commandStateInput(), states);
        applyCommandStates(this, states, m_dispatcher);
    });
    m_dispatcher.setStatusHook([this] { UpdateStatusText(); });
    m_dispatcher.setWindowListHandler([this](const QString &hint) { selectWindowListDocument(hint); });
    // Handlers are registered before connectActions, which connects only the actions that are
    // children of the window at that moment; actions created later are not connected here.
    registerDocumentCommands();
    registerSpellingCommands();
    registerSidePanelCommands();
    RegisterFileCommands(*this);
    RegisterInsertFormatCommands(*this);
    RegisterStyleCommands(*this);
    RegisterWizardCommands(*this);
    RegisterEditCommands(*this);
    RegisterSearchCommands(*this);
    RegisterSiteToolCommands(*this);
    RegisterToolsCommands(*this);
    RegisterRunTimeMenus(*this);
    RegisterImageCommands(*this);
    RegisterInsertDialogCommands(*this);
    RegisterXhtmlCommands(*this);
    RegisterItemCommands(*this);
    RegisterDesignCommands(*this);
    RegisterSiteReportCommands(*this);
    RegisterProgramDialogCommands(*this);
    RegisterUploadCommands(*this);
    RegisterPrintCommands(*this);
    RegisterDHTMLMenuCommands(*this);
    RegisterDWindowCommands(*this);
    RegisterTableDesignCommands(*this);
    m_dispatcher.connectActions(findChildren<QAction *>(), this);
    enableRunnableItems(this, m_dispatcher);
}

void TfrmTSEditor::registerDocumentCommands()
{
    // The start-up runs "New Blank Page" through its item, so the item works from the start.
    m_dispatcher.registerHandler(CC::NewBlank, [this](const CommandInvocation &) {
        FocusEditor();
        // The last argument is 1 when new pages default to XHTML and 0 otherwise.
        m_documents->DocumentNew(true, true, QString(), QString(), QString(),
                                 AppSettings && AppSettings->DefaultToXHTML() ? 1 : 0);
    });
}

void TfrmTSEditor::registerSpellingCommands()
{
    m_dispatcher.registerHandler(20623, [this](const CommandInvocation &) { SpellCheckDocument(); });
    // The item's checked state is the switch; the start-up key follows it.
    m_dispatcher.registerHandler(20624, [this](const CommandInvocation &) {
        // With the item missing, automatic spelling is switched off.
        QAction *item = m_bars.action(QStringLiteral("miAutoSpellCheck"));
        AutoSpellCheck = item && item->isChecked();
        SynEditor->setLiveSpell(AutoSpellCheck);
    });
}

void TfrmTSEditor::wireMenuPopups()
{
    // File and Insert items are brought up to date only when their menu opens, not after every
    // command.
    if (QMenu *file = m_bars.menu(QStringLiteral("mnuFile")))
        connect(file, &QMenu::aboutToShow, this, [this] {
            CommandStates states;
            UpdateFileStates(commandStateInput(), states);
            applyCommandStates(this, states, m_dispatcher);
        });
    if (QMenu *insert = m_bars.menu(QStringLiteral("mnuInsert")))
        connect(insert, &QMenu::aboutToShow, this, [this] {
            CommandStates states;
            UpdateInsertStates(commandStateInput(), states);
            applyCommandStates(this, states, m_dispatcher);
        });
}

void TfrmTSEditor::MenuClick(QAction *item)
{
    m_dispatcher.MenuClick(item);
}

void TfrmTSEditor::runItem(const QString &name)
{
    // A disabled or unknown item does nothing, so the start-up's New Blank Page runs only while
    // that item is enabled.
    QAction *item = m_bars.action(name);
    if (item && item->isEnabled())
        MenuClick(item);
}

void TfrmTSEditor::selectWindowListDocument(const QString &fileName)
{
    if (!m_documents)
        return;
    // The first document whose name matches exactly becomes active; with no match the active
    // document stays.
    for (int i = 0; i < m_documents->DocumentCount(); ++i) {
        const TDocumentRec *rec = m_documents->DocumentGet(i);
        if (rec && rec->FileName == fileName) {
            m_documents->DocumentSetActive(i);
            return;
        }
    }
}

// ---- Views and panels ------------------------------------------------------------------

bool TfrmTSEditor::visualPageAvailable() const
{
    return pcEditor->isTabVisible(pcEditor->indexOf(tsEditDesign));
}

void TfrmTSEditor::applyViewTabVisibility()
{
    // The visual page is hidden when the settings ask for it, when the visual editor is disabled,
    // or when no design view can be created.
    const bool noVisual = (AppSettings && AppSettings->NoVisualTab()) || VisualEditorDisabled || !m_factories.design;
    pcEditor->setTabVisible(pcEditor->indexOf(tsEditDesign), !noVisual);
    pcEditor->setTabVisible(pcEditor->indexOf(tsEditPreview), !(AppSettings && AppSettings->PreviewTabHidden()));
}

void TfrmTSEditor::showDocumentPanels(bool documentsOpen)
{
    // The background picture shows only when no document is open, and the editor area only when
    // one is.
    pnlBackground->setVisible(!documentsOpen);
    pnlEditor->setVisible(documentsOpen);
    if (pcMain)
        pcMain->setVisible(documentsOpen);
    ArrangePanels();
}

void TfrmTSEditor::selectViewPage(int view)
{
    if (m_views) {
        m_views->selectViewPage(view);
        return;
    }
    QWidget *pages[] = {tsEditHTML, tsEditDesign, tsEditPreview, tsEditHelp};
    // Used only when m_views is missing. Views 0 to 3 name the code, visual, preview and help
    // pages; anything else, or a hidden page, falls back to code: view 1 with the visual tab
    // hidden gives the code page and CodeView.
    QWidget *page = view >= 0 && view < 4 ? pages[view] : tsEditHTML;
    if (!pcEditor->isTabVisible(pcEditor->indexOf(page)))
        page = tsEditHTML;
    pcEditor->setCurrentWidget(page);
    // The visual page without a design editor counts as no view, as do preview and help.
    if (m_documents)
        m_documents->setActiveView(page == tsEditHTML                                    ? DocumentList::CodeView
                                   : page == tsEditDesign && m_documents->DesignEditor() ? DocumentList::VisualView
                                                                                         : DocumentList::NoView);
}

void TfrmTSEditor::ShowSplitPreview(bool show)
{
    // Without an open document the preview opens at 150 pixels.
    const TDocumentRec *rec = m_documents && m_documents->DocumentsOpen() ? m_documents->DocumentGet(-1) : nullptr;
    if (m_views)
        m_views->ShowSplitPreview(show, rec ? rec->SplitHeight : 150);
}

void TfrmTSEditor::FocusEditor()
{
    if (!m_documents || !m_documents->DocumentsOpen())
        return;
    // Focus goes only to a widget that is enabled and visible; on the preview or help page nothing
    // takes focus.
    if (pcEditor->currentWidget() == tsEditHTML) {
        if (SynEditor && SynEditor->isEnabled() && SynEditor->isVisible())
            SynEditor->SetFocus();
    } else if (pcEditor->currentWidget() == tsEditDesign) {
        if (QWidget *view = tsEditDesign->view(); view && view->isEnabled() && view->isVisible())
            view->setFocus();
    }
}

void TfrmTSEditor::ShowFileNotFound(const QString &fileName)
{
    prompts().message(QStringLiteral("File Not Found"),
                      QStringLiteral("The following file could not be found:\n\n%1").arg(fileName), PromptIcon::Warning,
                      PromptButtons::Ok, this);
}

void TfrmTSEditor::InsertTagPair(const QString &startText, const QString &endText, const QString &text)
{
    if (m_documents)
        m_documents->DocumentInsertTags(startText, endText, text);
}

void TfrmTSEditor::ShowResultPane(int index)
{
    // A negative index hides the result panes; an index past the last page changes nothing, though
    // the layout is still refreshed.
    if (index < 0) {
        pnlExtras->hide();
    } else if (index < pcExtras->count()) {
        pnlExtras->show();
        pcExtras->setCurrentIndex(index);
    }
    ArrangePanels();
}

void TfrmTSEditor::ArrangePanels()
{
    // The strips under the editor stand in a fixed order in the layout (result panes,
    // the character grid, the document tabs), so only the layout needs to catch up.
    if (QWidget *client = centralWidget())
        client->updateGeometry();
}

void TfrmTSEditor::FillFileFilterList()
{
    // The selection survives a refill: -1 becomes 0 and too high an index is clamped, so 9 becomes
    // 6 with the seven entries below.
    const int selected = cboFilter->currentIndex();
    cboFilter->clear();
    cboFilter->addItems({QStringLiteral("All Files (*.*)"), HTMLFilesFilter, ServerFilesFilter, TextFilesFilter,
                         ImageFilesFilter, SoundFilesFilter, QStringLiteral("Applications (*.exe)")});
    cboFilter->setCurrentIndex(selected < 0 ? 0 : qMin(selected, cboFilter->count() - 1));
}

// ---- Side panel -------------------------------------------------------------------------

void TfrmTSEditor::setSidePanelPinned(bool pinned)
{
    if (m_sidePanel)
        m_sidePanel->setPinned(pinned);
}

void TfrmTSEditor::ShowSidePanelTab(int page)
{
    if (m_sidePanel)
        m_sidePanel->ShowSidePanelTab(page);
}

void TfrmTSEditor::ApplySidePanelStartMode()
{
    if (m_sidePanel)
        m_sidePanel->applyMode(true, AppSettings && AppSettings->ViewPanelLast());
}

// ---- Show and first activation ---------------------------------------------------------

void TfrmTSEditor::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized; only a show
    // by the program runs FormShow.
    if (event->spontaneous())
        return;
    FormShow();
    // A window manager may never activate the window (no desktop, focus stealing
    // prevention): the first activation then runs once the window is up all the same.
    if (FirstActivation)
        QTimer::singleShot(0, this, &TfrmTSEditor::FormActivate);
}

void TfrmTSEditor::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A later activation does nothing once FirstActivation is false.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation)
        FormActivate();
}

void TfrmTSEditor::FormShow()
{
    if (!codeEditorCreated())
        return;
    try {
        UpdateCommandStates();
        const int index = AppSettings ? AppSettings->FileTypeIndex() : 0;
        // A stored index out of range, negative or too high, selects the last entry: 12 gives 6,
        // the Applications filter.
        cboFilter->setCurrentIndex(index >= 0 && index < cboFilter->count() ? index : cboFilter->count() - 1);
    } catch (...) {
    }
}

void TfrmTSEditor::FormActivate()
{
    // Cleared before any work, so the timer from showEvent and a real activation can both call
    // this while it still runs only once.
    if (!FirstActivation || !codeEditorCreated())
        return;
    FirstActivation = false;

    // The files panel moves into the floating panel only once; a failure is reported and the
    // activation goes on.
    if (pnlFiles->parentWidget() != pnlFloat) {
        try {
            pnlFloat->layout()->addWidget(pnlFiles);
            pnlFiles->show();
        } catch (...) {
            prompts().message(AppTitle, QString::fromLatin1(ParentingFailureText), PromptIcon::None, PromptButtons::Ok,
                              this);
        }
    }
    ApplySidePanelStartMode();
    // 1 is the maximized state read by LoadFormPosition in FormCreate.
    if (StartWindowState == 1)
        showMaximized();

    // The document list is told which view is current; any other page is logged and treated as
    // code.
    if (pcEditor->currentWidget() == tsEditHTML) {
        m_documents->setActiveView(DocumentList::CodeView);
    } else if (pcEditor->currentWidget() == tsEditDesign) {
        m_documents->setActiveView(DocumentList::VisualView);
    } else {
        DebugLog(QStringLiteral("WARNING: pcEditor.ActivePageDefault is not Coder or Design."));
        m_documents->setActiveView(DocumentList::CodeView);
    }

    // Tab visibility is set only now, after the settings have been read.
    applyViewTabVisibility();

    // Start-up files open before the tip of the day, and firstActivationDone is emitted only after
    // both.
    OpenStartupFiles();
    ShowTipOfTheDay(false, this);
    emit firstActivationDone();
}

void TfrmTSEditor::OpenStartupFiles()
{
    if (!m_documents)
        return;
    // Files named on the command line replace the start mode, even when none of them is a regular
    // file and nothing opens.
    if (!m_parameters.isEmpty()) {
        for (const QString &parameter : std::as_const(m_parameters)) {
            // Directories and missing names are skipped without a message.
            if (RegularFile::kindOf(parameter) == RegularFile::Kind::Regular)
                m_documents->DocumentOpen(TrueFileName(parameter), 0);
        }
        return;
    }
    // Mode 1 runs New Blank Page through its item; mode 2 reopens the most recent file when it
    // still is a regular file; other modes open nothing.
    if (StartDocMode == 1) {
        runItem(QStringLiteral("miNewBlank"));
    } else if (StartDocMode == 2) {
        const QString first = RecentFileList.value(0);
        if (RegularFile::kindOf(first) == RegularFile::Kind::Regular)
            m_documents->DocumentOpen(first, 0);
    }
}

void TfrmTSEditor::OpenInstanceFile()
{
    // A minimized window is restored even when the hand-over cannot be handled.
    if (isMinimized())
        showNormal();
    if (!m_guard || !m_documents)
        return;
    // Opened, or reported with the others that could not be, once no box is open.
    m_handOvers->add(m_guard->ReceivedParameter());
}

// ---- Close and shutdown ----------------------------------------------------------------

void TfrmTSEditor::closeEvent(QCloseEvent *event)
{
    // A window without its editor closes at once, asking nothing and writing nothing.
    if (!codeEditorCreated()) {
        event->accept();
        return;
    }
    // A refused query keeps the window open with its settings unwritten.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TfrmTSEditor::FormCloseQuery()
{
    // Designers beside the window close first; one kept open keeps the program open.
    if (!CloseDHTMLWindowDesigners())
        return false;
    // The documents are asked first: when one is kept, nothing is written and the window
    // keeps its place, size and state.
    for (int index = m_documents->DocumentCount() - 1; index >= 0; --index) {
        // Closing from the last document down keeps the indexes of the ones not yet asked
        // unchanged; the first one kept stops the loop, leaving the earlier documents open.
        if (!m_documents->DocumentClose(index))
            return false;
    }
    // Reached only when every document closed, so the saved position and panel state belong to a
    // window that really closes.
    SaveFormPosition(this, IniFileName);
    if (AppSettings)
        AppSettings->setViewPanelLast(SidePanelPinned);
    // Set only after every document has closed and the position is saved.
    Closing = true;
    if (AppSettings && AppSettings->SaveToolbar()) {
        // The window closes either way; a layout that could not be written only
        // means the next start shows the bars as they were last saved.
        QString error;
        // A failed write is only logged: the window still closes.
        if (!SaveStartupBarLayout(*this, &error))
            qWarning("The bar layout could not be saved: %s", qPrintable(error));
    }
    return true;
}

void TfrmTSEditor::FormClose()
{
    // Read by FormDestroy: only a window whose close was accepted writes the recent files, preview
    // types and settings.
    m_closeAccepted = true;
    // The views are told before the settings are written and the design view is hidden.
    if (m_views)
        m_views->windowClosing();
    // Any exception ends these steps quietly; the close goes on all the same.
    try {
        if (AppSettings)
            AppSettings->setFileTypeIndex(cboFilter->currentIndex());
        SaveStartupSettings();
        if (QWidget *design = tsEditDesign->view())
            design->hide();
    } catch (...) {
    }
}

void TfrmTSEditor::FormDestroy()
{
    // Only a window that was closed writes its files; one that is merely destroyed (or
    // never got its editor) leaves the user's files as they were.
    if (!m_closeAccepted)
        return;
    // Each write has its own try block, so a failure in one does not stop the writes after it.
    try {
        SaveRecentFiles();
    } catch (...) {
    }
    try {
        // Written to IniFileName, the same file they were loaded from in SetupUI.
        PreviewRules.SaveNonPreviewTypes(IniFileName);
    } catch (...) {
    }
    try {
        // Deleting the settings object writes the settings file.
        delete AppSettings;
        // Nulled so that later code testing AppSettings finds no settings object rather than a
        // deleted one.
        AppSettings = nullptr;
    } catch (...) {
    }
}
