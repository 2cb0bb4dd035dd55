/*
 * Connects the side panel's pages (tags, snippets, special characters, the JavaScript and DHTML
 * script libraries, and projects) to the active document; the object is a child of the window.
 * Double-clicks, insert buttons, drops and insertItem all lead into the same insert routines.
 * These check that a document is open and, mostly, that the code view is shown, insert through
 * DocumentList or the editor, and give the focus back to the editor. Each script library has its
 * own TWebItem reader, and WebItemSelect tells by the reader which panel to update. Right-clicks
 * on the trees pass through eventFilter to the pumGeneral menu, whose items pumGeneralPopup
 * enables for the active page. The Projects page is run by a ProjectsPage that gets the window's
 * widgets, pointers to its project state, and callbacks.
 */
#include "app/SidePanelLists.h"

#include "app/FileCommands.h"
#include "app/tsEditorForm.h"
#include "core/TagInsertion.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/DocumentList.h"
#include "shell/FileDialogs.h"
#include "shell/NewProjectForm.h"
#include "shell/ProjectsPage.h"
#include "shell/Snippets.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsTabRoutines.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>

SidePanelLists::SidePanelLists(TfrmTSEditor &window) : QObject(&window), m_window(window)
{
    // The readers are children of this object, and they are created before the two library records
    // that hold them.
    m_javaReader = new TWebItem(this);
    m_dhtmlReader = new TWebItem(this);
    // Each record holds the library's tab page, found by object name (null when absent), its tree
    // and its reader.
    m_java = {window.pcFloat->findChild<QWidget *>(QStringLiteral("tsJava")), window.tvJava, m_javaReader};
    m_dhtml = {window.pcFloat->findChild<QWidget *>(QStringLiteral("tsDHTML")), window.tvDHTML, m_dhtmlReader};
    wireScriptPage(JavascriptKind, window.pnlJavascript, "btnJavaRefresh", "btnJavaInsert", "btnJavaEdit");
    wireScriptPage(DhtmlKind, window.pnlDHTML, "btnDHTMLRefresh", "btnDHTMLInsert", "btnDHTMLEdit");

    // Tags, snippets and characters.
    connect(window.tvHTML, &QTreeWidget::itemDoubleClicked, this, [this] { tvHTMLDblClick(); });
    connect(window.tvSnippets, &QTreeWidget::itemDoubleClicked, this, [this] { tvSnippetsDblClick(); });
    connect(window.tvSnippets, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { snippetSelected(node); });
    connect(window.lvSpecChars, &QTreeWidget::itemDoubleClicked, this, [this] { lvSpecCharsDblClick(); });
    if (window.btnSnipInsert) {
        window.btnSnipInsert->setProperty(InertButtonProperty, QVariant());
        connect(window.btnSnipInsert, &QPushButton::clicked, this, [this] { tvSnippetsDblClick(); });
    }
    // A panel button runs the window's bar action of the given name through MenuClick, the same
    // path a menu click takes; a missing button or action leaves it unwired.
    const auto runItem = [this](const char *button, const char *item) {
        if (auto *b = m_window.pnlSnippets->findChild<QPushButton *>(QString::fromLatin1(button)))
            connect(b, &QPushButton::clicked, this, [this, item] {
                if (QAction *action = m_window.bars().action(QString::fromLatin1(item)))
                    m_window.MenuClick(action);
            });
    };
    runItem("btnSnipEdit", "miOpenInNewWindow");
    runItem("btnNewSnippet", "miSnippetNew");
    // Mouse events reach the viewports, not the trees, so the filter sits on each viewport and
    // eventFilter finds the tree again as the viewport's parent.
    for (QTreeWidget *tree : {window.tvHTML, window.tvSnippets, window.tvJava, window.tvDHTML})
        tree->viewport()->installEventFilter(this);
    // Each time the menu is about to show, its items are enabled again for the page that is active
    // then.
    if (QMenu *menu = window.bars().menu(QStringLiteral("pumGeneral")))
        connect(menu, &QMenu::aboutToShow, this, &SidePanelLists::pumGeneralPopup);
    wireDrags();
    wireProjects();
}

bool SidePanelLists::documentOpen() const
{
    return m_window.documents() && m_window.documents()->DocumentsOpen();
}

bool SidePanelLists::codeView() const
{
    // The code view counts only when a document is open.
    return documentOpen() && m_window.documents()->ActiveView() == DocumentList::CodeView;
}

void SidePanelLists::note(const QString &caption, const QString &text)
{
    prompts().message(caption, text, PromptIcon::Information, PromptButtons::Ok, &m_window);
}

QString SidePanelLists::activePage() const
{
    const int index = m_window.pcFloat->currentIndex();
    // The tab's caption; activeSheet gives the page's object name, which the page checks below
    // compare against.
    return index >= 0 ? m_window.pcFloat->tabText(index) : QString();
}

QString SidePanelLists::activeSheet() const
{
    const QWidget *page = m_window.pcFloat->currentWidget();
    return page ? page->objectName() : QString();
}

void SidePanelLists::loadPage(int page)
{
    switch (page) {
    case 2:
    case 3:
        // Pages 2 and 3 load their library without forcing it, so opening the page again keeps a
        // tree that has already been read.
        loadLibrary(page == 2 ? JavascriptKind : DhtmlKind, false);
        break;
    case 5:
        // Read afresh each time: projects registered or removed meanwhile show.
        m_projects->LoadProjects();
        // With no project open, the page is shown an empty folder path.
        if (!m_window.ProjectOpen)
            m_projects->showFolder(QString());
        break;
    default:
        break;
    }
}

// ---- Script libraries -----------------------------------------------------------------

void SidePanelLists::wireScriptPage(int kind, QWidget *panel, const char *refresh, const char *insert, const char *edit)
{
    QTreeWidget *tree = kind == DhtmlKind ? m_window.tvDHTML : m_window.tvJava;
    // The library kind is stored in the tree and each button under the "Tag" property.
    tree->setProperty("Tag", kind);
    for (const char *name : {refresh, insert, edit})
        if (auto *button = panel->findChild<QPushButton *>(QString::fromLatin1(name)))
            button->setProperty("Tag", kind);
    if (auto *button = panel->findChild<QPushButton *>(QString::fromLatin1(refresh)))
        connect(button, &QPushButton::clicked, this, [this, kind] { WebItemRefresh(kind); });
    if (auto *button = panel->findChild<QPushButton *>(QString::fromLatin1(insert)))
        connect(button, &QPushButton::clicked, this, [this, kind] { WebItemInsert(kind); });
    if (auto *button = panel->findChild<QPushButton *>(QString::fromLatin1(edit)))
        connect(button, &QPushButton::clicked, this, [this, kind] { WebItemEdit(kind); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, kind](QTreeWidgetItem *node) {
        // Only child nodes are items; a double-click on a top-level node inserts nothing.
        if (node && node->parent())
            WebItemInsert(kind);
    });
}

void SidePanelLists::WebItemSelect(TWebItem *sender, TItem *item, QTreeWidgetItem *node)
{
    // The reader that sent the selection tells which library's panel to update.
    const bool dhtml = sender == m_dhtmlReader;
    QWidget *panel = dhtml ? m_window.pnlDHTML : m_window.pnlJavascript;
    const bool isItem = node && node->parent();
    if (auto *insert =
            panel->findChild<QPushButton *>(dhtml ? QStringLiteral("btnDHTMLInsert") : QStringLiteral("btnJavaInsert")))
        insert->setEnabled(isItem && documentOpen());
    if (auto *edit =
            panel->findChild<QPushButton *>(dhtml ? QStringLiteral("btnDHTMLEdit") : QStringLiteral("btnJavaEdit")))
        edit->setEnabled(isItem);
    if (auto *preview = panel->findChild<QPlainTextEdit *>(dhtml ? QStringLiteral("txtPreviewDHTML")
                                                                 : QStringLiteral("txtPreviewJava")))
        preview->setPlainText(WebItemPreviewText(item));
}

void SidePanelLists::WebItemRefresh(int kind)
{
    loadLibrary(kind, true);
}

void SidePanelLists::loadLibrary(int kind, bool force)
{
    // An unforced load skips a tree that has already been read; Refresh always forces.
    if (!force && ScriptTreeLoaded(library(kind)))
        return;
    QString error;
    const auto select = [this](TWebItem *sender, TItem *item, QTreeWidgetItem *node) {
        WebItemSelect(sender, item, node);
    };
    // A failed load that gives no message is not reported, and the skipped items are still read.
    if (!LoadScriptTree(library(kind), kind, force, select, &error) && !error.isEmpty()) {
        prompts().message(QStringLiteral("Error"), error, PromptIcon::Error, PromptButtons::Ok, &m_window);
        return;
    }
    // Item files that could not be read are left out; the user is told which.
    const QStringList skipped = library(kind).reader->Skipped();
    for (const QString &item : skipped)
        m_window.DebugLog(QStringLiteral("Script item skipped: ") + item);
    if (!skipped.isEmpty())
        prompts().message(QStringLiteral("Error"), SkippedScriptItemsText(skipped), PromptIcon::Warning,
                          PromptButtons::Ok, &m_window);
}

void SidePanelLists::WebItemEdit(int kind)
{
    // Edit opens the item's own file as a document.
    if (const TItem *item = SelectedScriptItem(library(kind)); item && m_window.documents())
        m_window.documents()->DocumentOpen(item->FileName, 0);
}

void SidePanelLists::WebItemInsert(int kind)
{
    // The open-document check comes before the view check, so each case gets its own note.
    if (!documentOpen()) {
        note(QStringLiteral("Please note"), QStringLiteral("Please open a document to insert the script into."));
        return;
    }
    if (!codeView()) {
        note(QStringLiteral("Please note"),
             kind == DhtmlKind ? QStringLiteral("To drag and drop DHTML please use the code editor.")
                               : QStringLiteral("To drag and drop JavaScript's please use the code editor."));
        return;
    }
    if (const TItem *item = SelectedScriptItem(library(kind)))
        InsertScriptItem(*item, m_window.documents());
    // The focus goes back to the editor even when no item is selected.
    m_window.FocusEditor();
}

QString SidePanelLists::selectedScriptItemFile() const
{
    const QString sheet = activeSheet();
    // The kind is worked out first, but any sheet other than the two script pages returns an empty
    // name.
    const int kind = sheet == QLatin1String("tsDHTML") ? DhtmlKind : JavascriptKind;
    if (sheet != QLatin1String("tsJava") && sheet != QLatin1String("tsDHTML"))
        return QString();
    const TItem *item = SelectedScriptItem(library(kind));
    return item ? item->FileName : QString();
}

// ---- Tags, snippets, characters --------------------------------------------------------

void SidePanelLists::tvHTMLDblClick()
{
    if (!documentOpen())
        return;
    // Only the visual view is refused here; any other view goes on to the insert.
    if (m_window.ActiveView() == DocumentList::VisualView) {
        note(QStringLiteral("Please Note"), QStringLiteral("To drag and drop Tags please use the code editor."));
        return;
    }
    const QTreeWidgetItem *node = m_window.tvHTML->currentItem();
    if (!node) {
        m_window.FocusEditor();
        return;
    }
    const QString text = node->text(0);
    TSynMemo *editor = m_window.SynEditor;
    // Mode 0 is used when there is no tags tab.
    const int mode = m_window.tagsTab() ? m_window.tagsTab()->loadedMode() : 0;
    if (mode == TagsTab::PHP) {
        // In PHP mode only child nodes insert; the text is built from the parent's caption and the
        // node's, and the caret is placed at an offset from where the insert began, all in one
        // undo step.
        if (node->parent()) {
            const QString inserted = PhpItemText(node->parent()->text(0), text);
            editor->BeginUndoGroup();
            const int start = editor->SelStart();
            editor->setSelText(inserted);
            editor->setSelStart(start + int(PhpCaretOffset(inserted)));
            editor->EndUndoGroup();
        }
    } else if (node->parent()) {
        // SelStart is 1-based, so 1 is taken off for the plan's 0-based indexes and added back
        // when the selection is set: a caret at selection position 11 plans from index 10.
        const TagAttributeInsertion plan = PlanTagAttributeInsert(editor->Text(), editor->SelStart() - 1, text);
        editor->BeginUndoGroup();
        editor->setSelStart(int(plan.index) + 1);
        editor->setSelLength(0);
        editor->setSelText(plan.text);
        editor->setSelStart(int(plan.caret) + 1);
        editor->EndUndoGroup();
    } else {
        // A top-level tag node is split into its start and end tags, which are inserted as a pair.
        const TagNodeParts parts = SplitTagNode(text);
        m_window.InsertTagPair(parts.start, parts.end, QString());
    }
    m_window.FocusEditor();
}

void SidePanelLists::snippetSelected(QTreeWidgetItem *node)
{
    // Selection changes during snippet loading are ignored.
    if (m_window.LoadingSnippets)
        return;
    if (m_window.btnSnipInsert)
        m_window.btnSnipInsert->setEnabled(node && documentOpen());
    if (auto *edit = m_window.pnlSnippets->findChild<QPushButton *>(QStringLiteral("btnSnipEdit")))
        edit->setEnabled(node != nullptr);
}

void SidePanelLists::tvSnippetsDblClick()
{
    // A snippet is inserted only when one is selected and a document is open; outside the code
    // view a note is shown instead, and the focus is returned in every case.
    if (m_window.tvSnippets->currentItem() && documentOpen()) {
        if (codeView()) {
            // The file's text, never the preview's (a memo turns no-break spaces into blanks).
            m_window.documents()->DocumentInsertText(ReadSnippet(m_window.tvSnippets->currentItem()), false);
        } else {
            note(QStringLiteral("Please note"),
                 QStringLiteral("To drag and drop Snippets please use the code editor."));
        }
    }
    m_window.FocusEditor();
}

void SidePanelLists::lvSpecCharsDblClick()
{
    const QTreeWidgetItem *item = m_window.lvSpecChars->currentItem();
    if (documentOpen() && item)
        m_window.documents()->DocumentInsertText(item->text(0), false);
    m_window.FocusEditor();
}

void SidePanelLists::insertItem(const QString &page)
{
    // The page caption picks the same handler that a double-click or the page's insert button
    // runs; other captions do nothing.
    if (page == QLatin1String("Tags"))
        tvHTMLDblClick();
    else if (page == QLatin1String("Javascript"))
        WebItemInsert(JavascriptKind);
    else if (page == QLatin1String("DHTML"))
        WebItemInsert(DhtmlKind);
    else if (page == QLatin1String("Snippets"))
        tvSnippetsDblClick();
    else if (page == QLatin1String("Characters"))
        lvSpecCharsDblClick();
}

// ---- Menus and drags --------------------------------------------------------------------

void SidePanelLists::pumGeneralPopup()
{
    const QString sheet = activeSheet();
    const bool snippets = sheet == QLatin1String("tsSnippet");
    // An item whose command has no handler yet stays off whatever the page.
    const auto enable = [this](const char *name, bool on) {
        if (QAction *action = m_window.bars().action(QString::fromLatin1(name)))
            action->setEnabled(on && m_window.dispatcher().hasHandler(action->data().toInt()));
    };
    enable("miSnippetNew", snippets);
    enable("miSnippetDelete", snippets && m_window.tvSnippets->currentItem());
    enable("miInsertIntoDoc", documentOpen());
    // Open in New Window is off on the tags page and the two script pages.
    enable("miOpenInNewWindow",
           sheet != QLatin1String("tsHTML") && sheet != QLatin1String("tsJava") && sheet != QLatin1String("tsDHTML"));
}

bool SidePanelLists::eventFilter(QObject *watched, QEvent *event)
{
    // On a right-button release over a node, that node becomes current first, so the menu's
    // commands act on it; on the script trees only child items pop the menu. The event is always
    // passed on.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        auto *tree = qobject_cast<QTreeWidget *>(watched->parent());
        const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
        QTreeWidgetItem *node = tree ? tree->itemAt(point) : nullptr;
        if (node) {
            tree->setCurrentItem(node);
            const bool scripts = tree == m_window.tvJava || tree == m_window.tvDHTML;
            QMenu *menu = m_window.bars().menu(QStringLiteral("pumGeneral"));
            if (menu && (!scripts || node->parent()))
                menu->popup(tree->viewport()->mapToGlobal(point));
        }
    }
    return QObject::eventFilter(watched, event);
}

void SidePanelLists::wireDrags()
{
    // The drag's text is computed from the current item when a drag starts and kept in the
    // window's DragText; empty text gives an empty payload, and the focus then stays where it is.
    const auto source = [this](QTreeWidget *tree, const char *sheet, std::function<QString(QTreeWidgetItem *)> text) {
        new PanelDragSource(tree, [this, tree, sheet, text] {
            QTreeWidgetItem *node = tree->currentItem();
            m_window.DragText = node ? text(node) : QString();
            if (m_window.DragText.isEmpty())
                return PanelDragPayload{};
            m_window.FocusEditor();
            return PanelDragPayload{QString::fromLatin1(sheet), m_window.DragText};
        });
    };
    source(m_window.tvHTML, "tsHTML", [](QTreeWidgetItem *node) { return node->text(0); });
    source(m_window.lvSpecChars, "tsCharacters", [](QTreeWidgetItem *node) { return node->text(0); });
    source(m_window.tvSnippets, "tsSnippet", [](QTreeWidgetItem *node) { return ReadSnippet(node); });
    // A script travels as a marker only: the drop inserts the page's selected item.
    const auto scriptMarker = [](QTreeWidgetItem *node) {
        // A script drag carries a fixed marker for child items only; a top-level node gives empty
        // text.
        return node->parent() ? QStringLiteral("Javascript:{34816A10-4427-44A1-BCF8-E6B541F89DF1}") : QString();
    };
    source(m_window.tvJava, "tsJava", scriptMarker);
    source(m_window.tvDHTML, "tsDHTML", scriptMarker);
}

void SidePanelLists::dropPayload(const PanelDragPayload &payload)
{
    // Tag and script drops run the double-click and insert paths on the selected node or item, not
    // on the payload's text; snippet and character drops insert the payload's text.
    if (payload.page == QLatin1String("tsHTML")) {
        tvHTMLDblClick();
    } else if (payload.page == QLatin1String("tsJava")) {
        WebItemInsert(JavascriptKind);
    } else if (payload.page == QLatin1String("tsDHTML")) {
        WebItemInsert(DhtmlKind);
    } else if (payload.page == QLatin1String("tsSnippet") || payload.page == QLatin1String("tsCharacters")) {
        // A snippet dropped outside the code view, or with no document open, gets the note; a
        // character drop has no view check and needs only an open document.
        if (payload.page == QLatin1String("tsSnippet") && !codeView())
            note(QStringLiteral("Please Note"),
                 QStringLiteral("To drag and drop Snippets please use the code editor."));
        else if (documentOpen() && !payload.text.isEmpty())
            m_window.documents()->DocumentInsertText(payload.text, false);
    }
    // DragText is cleared after every drop, whatever the page.
    m_window.DragText.clear();
}

// ---- Projects ----------------------------------------------------------------------------

void SidePanelLists::wireProjects()
{
    // The page gets the window's widgets and pointers to its ProjectOpen, SavedWorkingFolder and
    // ProjectFolder, which it reads and writes directly.
    ProjectsPage::Widgets w;
    w.window = &m_window;
    w.cboProjects = m_window.cboProjects;
    w.tvProject = m_window.tvProject;
    w.lvProjects = m_window.lvProjects;
    w.pumProject = m_window.pumProject;
    const auto button = [this](const char *name) {
        return m_window.pnlProjects->findChild<QPushButton *>(QString::fromLatin1(name));
    };
    w.btnNewProject = button("btnNewProject");
    w.btnAddFolder = button("btnAddFolder");
    w.btnRemoveProjectFolder = button("btnRemoveProjectFolder");
    w.btnAddFileToProject = button("btnAddFileToProject");
    w.btnRemoveFromProject = button("btnRemoveFromProject");
    w.projectOpen = &m_window.ProjectOpen;
    w.savedWorkingFolder = &m_window.SavedWorkingFolder;
    w.projectFolder = &m_window.ProjectFolder;
    // The page is a child of this object and is deleted with it.
    m_projects = new ProjectsPage(w, this);
    m_projects->runNewProject = [this](QString *file, QString *name) { return RunNewProject(&m_window, file, name); };
    m_projects->chooseFiles = [this](const QString &folder) {
        return ChooseFilesToOpen(&m_window, QStringLiteral("All Files (*.*)|*.*"), folder);
    };
    m_projects->chooseFolder = [this](const QString &folder) {
        return FileDialogs::existingFolder(&m_window, QStringLiteral("Select a folder to add"), folder);
    };
    m_projects->chooseProjectFile = [this] {
        const QStringList files =
            commandDialogs().openFileNames(&m_window, QString(), CurrentWorkingFolder(),
                                           QStringLiteral("Tessaline Project Files (*.tpf)|*.tpf"), false);
        // The first chosen file, or an empty name when none was chosen.
        return files.isEmpty() ? QString() : files.constFirst();
    };
    m_projects->openDocument = [this](const QString &file) { m_window.documents()->DocumentOpen(file, 0); };
    m_projects->insertImage = [this](const QString &file) {
        if (documentOpen())
            m_window.documents()->DocumentInsertImage(file, QString(), 0);
    };
    m_projects->focusEditor = [this] { m_window.FocusEditor(); };
    m_projects->filePopup = [this](const QString &path, const QPoint &globalPos) {
        // The file menu gets the path under the pointer and the number of files selected in the
        // page.
        m_window.popupFileMenu(path, int(m_projects->selectedFiles().size()), globalPos);
    };
    // The hidden character grid only hands the focus back.
    connect(m_window.sgSpecChar, &QTableWidget::cellClicked, this, [this] { m_window.FocusEditor(); });
}
