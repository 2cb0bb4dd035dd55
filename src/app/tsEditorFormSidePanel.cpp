// The main window's side panel wiring: the slide and pin controller, the page loads, the
// Files page and the Tags, Snippets and Characters pages' buttons, and their commands.

#include "app/tsEditorForm.h"

#include "app/SidePanelLists.h"
#include "platform/AppPaths.h"
#include "shell/CharactersList.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/FileBrowser.h"
#include "shell/SidePanel.h"
#include "shell/SmallPrompts.h"
#include "shell/Snippets.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsTabRoutines.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace
{

// Joins a file name to the application data folder with a forward slash, which Qt file functions
// accept as a separator on every platform; for example specchar.dat becomes the data folder
// followed by /specchar.dat.
QString dataFile(const QString &name)
{
    return AppPaths::dataFolder() + QLatin1Char('/') + name;
}

} // namespace

// Creates the side panel controller and the file browser, gives them their callbacks and connects
// the page buttons found by object name. SidePanelLists is created last, and LoadSidePanelPage
// checks m_lists for null, so a page load before that point skips only the lists.
void TfrmTSEditor::wireSidePanel()
{
    SidePanelController::Widgets panel;
    panel.window = this;
    panel.host = pnlBrowserHost;
    panel.strip = pcFloat;
    panel.panel = pnlFloat;
    panel.splitter = splitFloat;
    // The page numbers used in this file follow this order: 0 is Files (filesPageActive), and 1
    // Tags, 4 Snippets and 6 the special characters (LoadSidePanelPage). Reordering this list
    // means renumbering those cases.
    panel.contents = {pnlFiles, pnlTags, pnlJavascript, pnlDHTML, pnlSnippets, pnlProjects, pnlSpecChars};
    m_sidePanel = new SidePanelController(panel, this);
    // Both settings callbacks read AppSettings each time they run, and fall back to mode 0 and no
    // mouse-over while it is null.
    m_sidePanel->panelMode = [] { return AppSettings ? AppSettings->ResPanelMode() : 0; };
    m_sidePanel->mouseOver = [] { return AppSettings && AppSettings->ResMouseOver(); };
    // The page number is recorded in SidePanelPage before the load, so code run by the load
    // already sees the new page.
    m_sidePanel->loadPage = [this](int page) {
        SidePanelPage = page;
        LoadSidePanelPage(page);
    };
    connect(m_sidePanel, &SidePanelController::pinnedChanged, this, [this](bool pinned) { SidePanelPinned = pinned; });
    // A finished slide clears the sliding flag. The file filter is applied again only after a
    // slide out with a file browser present; a slide in leaves it alone.
    connect(m_sidePanel, &SidePanelController::slideFinished, this, [this](bool out) {
        SidePanelSlideOut = out;
        SidePanelSliding = false;
        if (out && m_fileBrowser)
            m_fileBrowser->applyFilter();
    });

    // Files.
    FileBrowser::Widgets files;
    files.tree = jstFiles;
    files.list = jslFiles;
    files.filter = cboFilter;
    files.previewPane = pnlPreview;
    files.preview = htmlPreview;
    files.previewTimer = timerImgPreview;
    // Looked up by object name, so this is null if the Files page has no such button; the same
    // name is connected to upOneFolder further down.
    files.upButton = pnlFiles->findChild<QPushButton *>(QStringLiteral("btnUpDir"));
    m_fileBrowser = new FileBrowser(files, this);
    // Answers false while the document list does not exist, so the browser can ask before any
    // document is created.
    m_fileBrowser->documentOpen = [this] { return m_documents && m_documents->DocumentsOpen(); };
    m_fileBrowser->insertImage = [this](const QString &file) { m_documents->DocumentInsertImage(file, QString(), 0); };
    m_fileBrowser->openDocument = [this](const QString &file) { m_documents->DocumentOpen(file, 0); };
    m_fileBrowser->focusEditor = [this] { FocusEditor(); };
    // Page 0 is Files in the contents order above.
    m_fileBrowser->filesPageActive = [this] { return m_sidePanel->page() == 0; };
    // Each time the browser shows a preview, the size and file of that image are copied into this
    // window's fields.
    connect(m_fileBrowser, &FileBrowser::previewShown, this, [this] {
        ImageWidth = m_fileBrowser->ImageWidth;
        ImageHeight = m_fileBrowser->ImageHeight;
        ImagePreviewFile = m_fileBrowser->ImagePreviewFile;
    });
    connect(m_fileBrowser, &FileBrowser::popupWanted, this, [this](const QString &path, const QPoint &globalPos) {
        popupFileMenu(path, m_fileBrowser->selectedCount(), globalPos);
    });
    // The browser starts in the current working folder.
    m_fileBrowser->SetupFileBrowser(CurrentWorkingFolder());
    // Each button is optional: when findChild finds no button of that name, nothing is connected
    // and that command is absent.
    if (auto *refresh = pnlFiles->findChild<QPushButton *>(QStringLiteral("btnRefresh")))
        connect(refresh, &QPushButton::clicked, m_fileBrowser, &FileBrowser::refresh);
    if (auto *up = pnlFiles->findChild<QPushButton *>(QStringLiteral("btnUpDir")))
        connect(up, &QPushButton::clicked, m_fileBrowser, &FileBrowser::upOneFolder);
    if (auto *desktop = pnlFiles->findChild<QPushButton *>(QStringLiteral("btnDeskTop")))
        connect(desktop, &QPushButton::clicked, m_fileBrowser, &FileBrowser::viewDesktop);

    // Tags.
    m_tagsTab = new TagsTab(tvHTML, AppPaths::dataFolder(), this);
    // Each button loads the tags tab in its own mode: HTML 1, PHP 2 and XHTML 3. The init-capture
    // copies mode because C++17 lambdas cannot capture a structured binding by name.
    for (const auto &[name, mode] :
         {std::pair{"btnViewHTMLTags", 1}, std::pair{"btnViewPHPtags", 2}, std::pair{"btnViewXHTMLtags", 3}})
        if (auto *button = pnlTags->findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, [this, mode = mode] { m_tagsTab->LoadTagsTab(mode); });

    // Snippets.
    if (auto *refresh = pnlSnippets->findChild<QPushButton *>(QStringLiteral("btnSnipRefresh")))
        connect(refresh, &QPushButton::clicked, this, &TfrmTSEditor::reloadSnippets);
    // reloadSnippets hands LoadingSnippets to LoadSnippets by address. While the flag is set,
    // selection changes skip the preview, and a page with no preview box skips it too.
    connect(tvSnippets, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (LoadingSnippets)
            return;
        if (auto *preview = pnlSnippets->findChild<QPlainTextEdit *>(QStringLiteral("txtPreviewSnippet")))
            preview->setPlainText(ReadSnippet(item));
    });

    // What the lists do, and the Projects page.
    m_lists = new SidePanelLists(*this);
}

// Enables each file menu entry for the clicked path and selection count, then opens the menu.
// QMenu::popup returns at once, so the path is kept in SelectedFilePath for whatever runs later
// when an entry is chosen.
void TfrmTSEditor::popupFileMenu(const QString &path, int selectedCount, const QPoint &globalPos)
{
    SelectedFilePath = path;
    // UpdateFileMenuStates is told whether a document is open, which is false while m_documents is
    // null.
    const FileMenuStates states =
        UpdateFileMenuStates(path, selectedCount, m_documents && m_documents->DocumentsOpen());
    // Entries are looked up by name in m_bars; a name with no action is skipped and changes
    // nothing.
    for (const auto &[name, enabled] :
         {std::pair{"miInsertAsLink", states.insertAsLink}, std::pair{"miFileBrowserInsertImage", states.insertImage},
          std::pair{"miFileBrowserInsertSound", states.insertSound},
          std::pair{"miFileBrowserOpenInEditor", states.openInEditor},
          std::pair{"miConvertImageFormat", states.convertImage}, std::pair{"miOpenInAss", states.openInAssociated},
          std::pair{"miImageWorkbench", states.imageWorkbench}})
        if (QAction *item = m_bars.action(QString::fromLatin1(name)))
            item->setEnabled(enabled);
    if (QMenu *menu = m_bars.menu(QStringLiteral("pumFiles")))
        menu->popup(globalPos);
}

// Registers with the dispatcher the command codes that open the Tags page in a set mode, and the
// Save Selected Text as Snippet command.
void TfrmTSEditor::registerSidePanelCommands()
{
    // The Tags page in a chosen mode.
    for (const auto &[code, mode] : {std::pair{20304, 2}, std::pair{20308, 1}, std::pair{20311, 3}})
        m_dispatcher.registerHandler(code, [this, mode = mode](const CommandInvocation &) {
            // The tab is shown first and the chosen mode is loaded after it, so that mode replaces
            // whatever the page shows once it is open. Codes 20304, 20308 and 20311 load modes 2,
            // 1 and 3.
            ShowSidePanelTab(1);
            m_tagsTab->LoadTagsTab(mode);
        });
    // Save Selected Text as Snippet.
    m_dispatcher.registerHandler(20115, [this](const CommandInvocation &) {
        // In the visual view its selection, as markup; the code editor's selection is stale there.
        const bool visual = m_documents && m_documents->ActiveView() == DocumentList::VisualView;
        const QString text = visual ? m_documents->DocumentGetSelText() : SynEditor->SelText();
        // The snippet list is reloaded only when the dialog returns a non-empty result; an empty
        // one leaves the tree untouched.
        if (!SaveSnippetDialog(text, this).isEmpty())
            reloadSnippets();
    });
}

// Loads a page's content when the page is shown: Tags in mode 0, Snippets with an alert that can
// be switched off, and the special characters from the data folder. Any other page goes through
// SidePanelLists.
void TfrmTSEditor::LoadSidePanelPage(int page)
{
    switch (page) {
    case 1:
        m_tagsTab->LoadTagsTab(0);
        break;
    case 4:
        reloadSnippets();
        // The alert appears while the ShowSnipAlert setting is on. When ShowSnippetsAlert returns
        // true, the setting is switched off, so the alert is not shown again.
        if (AppSettings && AppSettings->ShowSnipAlert() && ShowSnippetsAlert(this))
            AppSettings->setShowSnipAlert(false);
        break;
    case 6:
        // The characters file is read from the data folder on every visit to page 6.
        LoadSpecialCharacters(lvSpecChars, dataFile(QStringLiteral("specchar.dat")));
        break;
    default:
        // Files needs nothing; the script libraries and Projects load through the lists.
        if (m_lists)
            m_lists->loadPage(page);
        break;
    }
}

void TfrmTSEditor::reloadSnippets()
{
    // Fills tvSnippets and its preview box from the snippets folder. The preview lookup gives null
    // when the page has no box of that name.
    LoadSnippets(tvSnippets, pnlSnippets->findChild<QPlainTextEdit *>(QStringLiteral("txtPreviewSnippet")),
                 SnippetsFolder(), &LoadingSnippets);
}

QString TfrmTSEditor::selectedSnippetName() const
{
    const QTreeWidgetItem *item = tvSnippets->currentItem();
    // The name is in column 0; with nothing selected the result is an empty string.
    return item ? item->text(0) : QString();
}

QString TfrmTSEditor::selectedSnippetFile() const
{
    // The current item is null when nothing is selected, and SnippetFileOf receives it unchanged.
    return SnippetFileOf(tvSnippets->currentItem());
}
