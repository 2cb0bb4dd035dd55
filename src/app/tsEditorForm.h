#pragma once
// The one main window. It assembles the bars, the side strip, the document tabs, the
// editor views, the result panes and the status bar, runs the start-up and shutdown
// order, and hands every command to the dispatcher. The work of each command lives
// with the subsystem that owns it.

#include "app/LazyViewPage.h"
#include "core/SearchHit.h"
#include "shell/CommandTable.h"
#include "shell/tsEdPreviewTest.h"
#include "shell/tsMenus.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class DocumentList;
class EditorFormDocumentHost;
class HandOverQueue;
class InstanceManager;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QTimer;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QVBoxLayout;
class SidePanelController;
class SidePanelLists;
class FileBrowser;
class TagsTab;
class TSynMemo;
class ViewController;

// Makers of the code editor and of the views that are created when first shown.
struct EditorViewFactories {
    // Makes the code editor; null means the ordinary TSynMemo. A maker that throws or
    // returns null leaves the window without an editor (codeEditorCreated() is false).
    std::function<TSynMemo *(QWidget *parent)> codeEditor;
    LazyViewPage::Factory design;      // desEdit, the visual editor
    LazyViewPage::Factory preview;     // ewbPreview
    LazyViewPage::Factory help;        // ewbHelp
    LazyViewPage::Factory livePreview; // ewbOnDemand, the split live preview
};

class TfrmTSEditor : public QMainWindow
{
    Q_OBJECT

public:
    // guard: the single-instance guard whose hand-overs this window takes (may be null).
    // parameters: the command-line file names, opened at the first activation.
    explicit TfrmTSEditor(InstanceManager *guard = nullptr, const QStringList &parameters = {},
                          const EditorViewFactories &factories = {}, QWidget *parent = nullptr);
    ~TfrmTSEditor() override;

    // The window the rest of the program reaches by name; null when none exists.
    static TfrmTSEditor *instance();

    // False when the code editor could not be made; the program must not go on.
    bool codeEditorCreated() const { return SynEditor != nullptr; }

    // ---- Routines other parts call ----------------------------------------------------
    void MenuClick(QAction *item);
    void FocusEditor();
    void ShowFileNotFound(const QString &fileName);
    void OpenStartupFiles();
    void OpenInstanceFile();
    void DebugLog(const QString &text);
    void UpdateStatusText();
    void UpdateCommandStates();
    void InsertTagPair(const QString &startText, const QString &endText, const QString &text);
    // A side-panel list dragged over the visual editor: true when the drag may drop there
    // (a list view as source and DragText set); the caret follows the point.
    bool desEditDragOver(QObject *source, const QPoint &point);
    // A side-panel drag dropped on the visual editor: acts on the side panel's active page.
    void desEditDragDrop();
    void ShowResultPane(int index);
    // Pins the side panel when it is not pinned, then shows the page (0 Files, 1 Tags,
    // 2 Javascript, 3 DHTML, 4 Snippets, 5 Projects, 6 Characters).
    void ShowSidePanelTab(int page);
    void ArrangePanels();
    void SelectAdjacentDocument(bool next);
    // The spelling dialog over the code editor's text (code view only for now: the visual
    // view brings its own checker).
    void SpellCheckDocument();
    void FillFileFilterList();
    // The visual and preview tabs shown as the settings and the visual editor allow.
    void applyViewTabVisibility();
    // The side panel's slide and pin behaviour; null only when the code editor could not be made.
    SidePanelController *sidePanel() const { return m_sidePanel; }
    // Fills the page just selected on the side strip (tsEditorFormSidePanel.cpp).
    void LoadSidePanelPage(int page);
    TagsTab *tagsTab() const { return m_tagsTab; }
    // The Files pop-up for a file of a side-panel list (empty path: none under the mouse).
    void popupFileMenu(const QString &path, int selectedCount, const QPoint &globalPos);
    // The side panel lists' handlers and the Projects page (SidePanelLists.cpp).
    SidePanelLists *sidePanelLists() const { return m_lists; }
    // Fills the search results pane with the hits and goes to the first one (SearchCommands.cpp).
    void showSearchResults(const QString &searchText, const SearchHits &hits);
    FileBrowser *fileBrowser() const { return m_fileBrowser; }
    // The snippets listed on the Snippets page, and their preview.
    void reloadSnippets();
    QString selectedSnippetName() const;
    QString selectedSnippetFile() const;
    // Files dropped on the window from the file manager, in drop order.
    void WMDropFiles(const QStringList &files);
    // Shows or hides the Debug page of the result panes.
    void setDebugPageVisible(bool visible);
    bool debugPageVisible() const;

    // Shows or hides the split live preview of the active document.
    void ShowSplitPreview(bool show);
    // The views of the active document; null only when the code editor could not be made.
    ViewController *views() const { return m_views; }

    // The open documents; null only when the code editor could not be made.
    DocumentList *documents() const { return m_documents; }
    // 0 no live editor, 1 the visual editor holds the document, 2 the code editor does.
    int ActiveView() const;
    CommandDispatcher &dispatcher() { return m_dispatcher; }
    const CommandBars &bars() const { return m_bars; }
    // How the window's web views are made (the help window makes its view the same way).
    const EditorViewFactories &viewFactories() const { return m_factories; }
    // The state the command-state rules look at, taken from the window as it is now.
    CommandStateInput commandStateInput() const;

    // ---- Components (objectName = member name) -----------------------------------------
    QWidget *pnlBrowserHost = nullptr;
    QTabWidget *pcFloat = nullptr;
    QWidget *pnlFloat = nullptr;
    QSplitter *splitFloat = nullptr;
    QWidget *pnlEditor = nullptr;
    QTabWidget *pcEditor = nullptr;
    QWidget *tsEditHTML = nullptr;
    LazyViewPage *tsEditDesign = nullptr;
    LazyViewPage *tsEditPreview = nullptr;
    QWidget *tsEditHelp = nullptr;
    LazyViewPage *pnlHelpView = nullptr;
    QSplitter *splitQuickView = nullptr;
    LazyViewPage *pnlIEHoster = nullptr;
    QWidget *pnlBackground = nullptr;
    QLabel *imgBKG = nullptr;
    QWidget *pnlExtras = nullptr;
    QTabWidget *pcExtras = nullptr;
    QWidget *tsSearchResults = nullptr, *tsMessages = nullptr, *tsTidy = nullptr, *tsDebug = nullptr;
    QToolButton *btnCloseSearchResults = nullptr;
    QTreeView *lvSearchResults = nullptr;
    QTreeWidget *lvTidy = nullptr;
    QPlainTextEdit *memoTidy = nullptr;
    QPushButton *btnTidyCopy = nullptr;
    QPlainTextEdit *memoDebug = nullptr;
    QPlainTextEdit *memoTemp = nullptr;
    QTableWidget *sgSpecChar = nullptr;
    QTabBar *pcMain = nullptr;
    QLabel *pnlStatusMain = nullptr;
    QLabel *statusDoc = nullptr;
    TSynMemo *SynEditor = nullptr;

    // Side panel pages and their lists.
    QWidget *pnlFiles = nullptr, *pnlTags = nullptr, *pnlJavascript = nullptr, *pnlDHTML = nullptr;
    QWidget *pnlSnippets = nullptr, *pnlProjects = nullptr, *pnlSpecChars = nullptr;
    QTreeView *jstFiles = nullptr;
    QTreeView *jslFiles = nullptr;
    QComboBox *cboFilter = nullptr;
    QWidget *pnlPreview = nullptr;
    QTextBrowser *htmlPreview = nullptr;
    QTreeWidget *tvHTML = nullptr, *tvJava = nullptr, *tvDHTML = nullptr, *tvSnippets = nullptr;
    QTreeWidget *tvProject = nullptr;
    QTreeView *lvProjects = nullptr;
    QComboBox *cboProjects = nullptr;
    QTreeWidget *lvSpecChars = nullptr;
    QPushButton *btnSnipInsert = nullptr;
    QMenu *pumProject = nullptr;

    // Which file types the preview and the visual editor refuse.
    TPreviewRules PreviewRules;

    QTimer *timerOnDemand = nullptr, *timerFloat = nullptr, *timerFloatPop = nullptr;
    QTimer *timDelayFileLoad = nullptr, *timerImgPreview = nullptr;

    // ---- Window state read and written across the program ---------------------------------
    // (The live view, the running document counter and the tab-switching flag are kept by
    // the document list.)
    bool FirstActivation = true;
    int PopupTabIndex = -1;
    bool SidePanelSliding = false, SidePanelSlideOut = false;
    bool SidePanelPinned = false;
    int SidePanelPage = -1;
    QString BarLayoutName;
    QString ImagePreviewFile;
    QString SelectedFilePath;
    QString QuickLinkFolder;
    int QuickLinkCount = 0;
    bool DesignerNewDone = false, DesignerStopped = false, DesignerSourceSet = false;
    QString DragText;
    QString DelayedDropFile;
    bool LoadingSnippets = false;
    bool ProjectOpen = false;
    QString SavedWorkingFolder;
    QString ProjectFolder;
    bool DesignerLoaded = false;
    QString SearchText;
    bool Closing = false;
    QString ConvertedFileName;
    bool CtrlDown = false;
    int StartWindowState = 0;
    int ImageHeight = 0, ImageWidth = 0;

signals:
    // After the first activation has run (start-up files opened).
    void firstActivationDone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Creation (tsEditorForm.cpp).
    void FormCreate();
    void SetupUI();
    bool CreateCodeEditor();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void ApplySidePanelStartMode();
    void setSidePanelPinned(bool pinned);
    // Side panel wiring (tsEditorFormSidePanel.cpp).
    void wireSidePanel();
    void registerSidePanelCommands();
    void wireDispatcher();
    void wireMenuPopups();
    void runItem(const QString &name);
    void registerDocumentCommands();
    void registerSpellingCommands();
    void selectWindowListDocument(const QString &fileName);
    void showDocumentPanels(bool documentsOpen);
    void selectViewPage(int view);
    bool visualPageAvailable() const;
    friend class EditorFormDocumentHost;

    // Layout (tsEditorFormLayout.cpp).
    void buildRegions();
    QWidget *buildSidePanel();
    QWidget *buildEditorPanel();
    QWidget *buildBackground();
    QWidget *buildResultPanes();
    void buildStatusBar();
    void placeTabBar(QTabBar *tabs);
    void placePageBars();
    void buildSidePanelPages();

    // Keys, drops, editor events and the status bar (tsEditorFormEvents.cpp).
    bool FormKeyDown(QKeyEvent *event);
    bool FormKeyUp(QKeyEvent *event);
    void synEditOnChange();
    void synEditSelectionChanged();
    void synEditMouseUp(QMouseEvent *event);
    void synEditKeyDown(QKeyEvent *event);
    void synEditKeyUp(QKeyEvent *event);
    void EditorFileDropped(const QString &fileName);
    void timDelayFileLoadTimer();
    void pcMainMouseMove(const QPoint &point);
    void showTabUnderMouse();
    void pcMainMouseUp(const QPoint &point, Qt::MouseButton button);
    void SpellWordCheck(const QString &word, bool &misspelt);
    bool itemEnabled(const QString &name) const;
    void reserveWindowKeys();
    bool isCommandKey(const QKeyEvent *event) const;
    qint64 codeTextUnits() const;
    void synEditDragDrop(QDropEvent *event);
    void insertChosenCharacter();

    CommandBars m_bars; // the menu bar, toolbars and pop-up menus, made from the command table
    InstanceManager *m_guard = nullptr;
    HandOverQueue *m_handOvers = nullptr; // files from later starts, waiting for open boxes to close
    QStringList m_parameters;
    EditorViewFactories m_factories;
    CommandDispatcher m_dispatcher;
    QVBoxLayout *m_centreLayout = nullptr;
    DocumentList *m_documents = nullptr;
    std::unique_ptr<EditorFormDocumentHost> m_documentHost;
    ViewController *m_views = nullptr;
    QSet<int> m_commandKeys;                    // every key combination an item of the bars carries
    QString m_lastOpenFolder, m_lastSaveFolder; // where the open and save dialogs were last confirmed
    SidePanelController *m_sidePanel = nullptr;
    TagsTab *m_tagsTab = nullptr;
    SidePanelLists *m_lists = nullptr;
    FileBrowser *m_fileBrowser = nullptr;
    bool m_closeAccepted = false;
    bool m_destroyed = false;
};
