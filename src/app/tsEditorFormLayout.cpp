// The regions of the main window and their named components.

#include "app/HelpWindow.h"
#include "app/SearchResults.h"
#include "app/tsEditorForm.h"
#include "shell/FlowLayout.h"
#include "shell/PictureTextView.h"
#include "shell/SidePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Sets the Qt object name from a Latin-1 string and hands back the same pointer, still typed as W,
// so that creating, naming and storing a widget fit in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Installs the layout on the widget at once, so later code can fetch it with widget->layout() and
// cast it to QVBoxLayout, as buildSidePanelPages and placePageBars do. The layout has no margins
// and 2 px spacing, and several callers then cut the spacing to 0.
QVBoxLayout *column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

// Without a widget, the layout is returned with no parent. The caller must add it to another
// layout with addLayout, which then owns it.
QHBoxLayout *row(QWidget *widget = nullptr)
{
    auto *layout = widget ? new QHBoxLayout(widget) : new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

// When no hint is given, the tooltip falls back to the caption. For example, button(p,
// "btnRefresh", "Refresh") gets the tooltip "Refresh", while the Up button shows "Up One Folder".
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint = QString())
{
    auto *result = named(new QPushButton(text, parent), name);
    result->setToolTip(hint.isEmpty() ? text : hint);
    return result;
}

// The header is hidden, so the tree reads as a plain one-column list.
QTreeWidget *treeList(QWidget *parent, const char *name)
{
    auto *tree = named(new QTreeWidget(parent), name);
    tree->setHeaderHidden(true);
    return tree;
}

QPlainTextEdit *readOnlyMemo(QWidget *parent, const char *name)
{
    auto *memo = named(new QPlainTextEdit(parent), name);
    memo->setReadOnly(true);
    return memo;
}

// The interval is in milliseconds. The timer is only created and named here, never started.
QTimer *timer(QObject *parent, const char *name, int interval)
{
    auto *result = named(new QTimer(parent), name);
    result->setInterval(interval);
    return result;
}

} // namespace

// Builds the window's central widget in one pass. The side panel goes into splitFloat first, so it
// is pane 0, and the centre column second, as pane 1. Only then can placePageBars run, because it
// needs the pages that buildEditorPanel creates. m_centreLayout is kept so that placeTabBar can
// later append the document tabs below everything built here.
void TfrmTSEditor::buildRegions()
{
    setMinimumSize(640, 400);
    resize(1123, 908);

    // Only timerOnDemand fires once per start. The other four keep QTimer's default and repeat.
    timerOnDemand = timer(this, "timerOnDemand", 1000);
    timerOnDemand->setSingleShot(true);
    timerFloat = timer(this, "timerFloat", 200);
    timerFloatPop = timer(this, "timerFloatPop", 1);
    timDelayFileLoad = timer(this, "timDelayFileLoad", 250);
    timerImgPreview = timer(this, "timerImgPreview", 200);

    auto *client = named(new QWidget(this), "pnlClient");
    auto *clientLayout = row(client);
    clientLayout->setSpacing(0);

    splitFloat = named(new QSplitter(Qt::Horizontal, client), "splitFloat");
    // Neither side of the splitter can be dragged down to nothing.
    splitFloat->setChildrenCollapsible(false);
    splitFloat->addWidget(buildSidePanel());

    auto *centre = named(new QWidget(splitFloat), "pnlCentre");
    auto *centreLayout = column(centre);
    centreLayout->setSpacing(0);
    // The editor panel and the background share spare height equally. The result panes take only
    // their own height, which buildResultPanes limits to 50–150 px.
    centreLayout->addWidget(buildEditorPanel(), 1);
    centreLayout->addWidget(buildBackground(), 1);
    centreLayout->addWidget(buildResultPanes());

    // A grid of 2 rows by 35 columns of 20 px cells, with both headers hidden. Its fixed height of
    // 2 × 20 + 4 = 44 px holds both rows plus a small allowance for the frame.
    sgSpecChar = named(new QTableWidget(2, 35, centre), "sgSpecChar");
    sgSpecChar->horizontalHeader()->setDefaultSectionSize(20);
    sgSpecChar->verticalHeader()->setDefaultSectionSize(20);
    sgSpecChar->horizontalHeader()->hide();
    sgSpecChar->verticalHeader()->hide();
    sgSpecChar->setFixedHeight(2 * 20 + 4);
    sgSpecChar->hide();
    centreLayout->addWidget(sgSpecChar);

    // The document tabs come with the document list (placeTabBar).
    m_centreLayout = centreLayout;

    splitFloat->addWidget(centre);
    // Index 1 is the centre column, because it was added after the side panel. Extra width
    // therefore goes to the documents, not the side panel.
    splitFloat->setStretchFactor(1, 1);
    clientLayout->addWidget(splitFloat);
    setCentralWidget(client);

    buildStatusBar();
    // Must follow buildEditorPanel, which ran through the calls above. Bars missing from m_bars
    // are skipped.
    placePageBars();

    memoTemp = named(new QPlainTextEdit(this), "memoTemp");
    memoTemp->hide();
    // Created with the window as parent, so the window owns it; nothing here attaches it to a
    // widget or action.
    pumProject = named(new QMenu(this), "pumProject");
}

void TfrmTSEditor::placePageBars()
{
    // Each view has its own bar docked above it; only the main toolbar stays in the window.
    const auto move = [this](const char *name, QWidget *page) {
        // Bars are looked up by name; if the name is not found, that page simply keeps no bar.
        QToolBar *bar = m_bars.toolBar(QString::fromLatin1(name));
        if (!bar)
            return;
        // Detaches the bar from the window's toolbar area before reparenting it into the page.
        removeToolBar(bar);
        bar->setParent(page);
        bar->setIconSize(QSize(16, 16));
        // A LazyViewPage takes the bar through addTopBar. The other page, tsEditHTML, has the
        // QVBoxLayout that column() gave it, and index 0 puts the bar above splitQuickView.
        if (auto *lazy = qobject_cast<LazyViewPage *>(page))
            lazy->addTopBar(bar);
        else
            static_cast<QVBoxLayout *>(page->layout())->insertWidget(0, bar);
        // In Qt, reparenting hides a widget, so the bar has to be shown again.
        bar->show();
    };
    move("HTML", tsEditHTML);
    move("Designer", tsEditDesign);
    move("Preview", tsEditPreview);
}

// Takes a tab bar built elsewhere and keeps it as pcMain at the foot of the centre column, below
// sgSpecChar. This needs buildRegions to have run first, since m_centreLayout is set there. The
// event filter routes the bar's events, including the mouse moves that tracking enables, through
// this window's eventFilter. The bar starts hidden.
void TfrmTSEditor::placeTabBar(QTabBar *tabs)
{
    pcMain = tabs;
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setShape(QTabBar::RoundedSouth);
    pcMain->setExpanding(false);
    pcMain->setDocumentMode(true);
    pcMain->setMinimumHeight(21);
    pcMain->setMouseTracking(true);
    pcMain->installEventFilter(this);
    pcMain->hide();
    m_centreLayout->addWidget(pcMain);
}

// The host is a row: the fixed-width tab strip on the left, then pnlFloat, which takes all
// remaining width. The whole host is capped at 500 px wide.
QWidget *TfrmTSEditor::buildSidePanel()
{
    pnlBrowserHost = named(new QWidget(this), "pnlBrowserHost");
    pnlBrowserHost->setMaximumWidth(500);
    auto *layout = row(pnlBrowserHost);
    layout->setSpacing(0);

    // The strip's own pages stay empty: the selected page's content lives in pnlFloat.
    pcFloat = named(new QTabWidget(pnlBrowserHost), "pcFloat");
    pcFloat->setTabPosition(QTabWidget::West);
    pcFloat->setDocumentMode(true);
    // The pages must exist before the width is measured, because the tab bar's size hint depends
    // on its tabs.
    buildSidePanelPages();
    // The strip is 23 px wide at 96 dpi or less, 27 px above that, or wider if the tab bar asks
    // for more. For example, a hint of 30 px gives 30.
    const int stripWidth = logicalDpiX() <= 96 ? 23 : 27;
    pcFloat->setFixedWidth(qMax(stripWidth, pcFloat->tabBar()->sizeHint().width()));
    layout->addWidget(pcFloat);

    pnlFloat = named(new QWidget(pnlBrowserHost), "pnlFloat");
    auto *floatLayout = column(pnlFloat);
    floatLayout->setSpacing(0);
    // Shown, the panel is at least 185 px wide; it starts hidden, leaving only the strip.
    pnlFloat->setMinimumWidth(185);
    pnlFloat->resize(185, pnlFloat->height());
    pnlFloat->hide();
    layout->addWidget(pnlFloat, 1);
    return pnlBrowserHost;
}

void TfrmTSEditor::buildSidePanelPages()
{
    // The object names for a tab's sheet, caption, tooltip, content panel and pin button, plus the
    // address of the member that receives the content panel.
    struct Page {
        const char *sheet, *caption, *hint, *panel, *pin;
        QWidget **content;
    };
    const Page pages[] = {
        {"tsFiles", "Files", "Files", "pnlFiles", "btnFloatPin", &pnlFiles},
        {"tsHTML", "Tags", "Tags", "pnlTags", "btnFloatPinTags", &pnlTags},
        {"tsJava", "Javascript", "Javascript", "pnlJavascript", "btnFloatPinJava", &pnlJavascript},
        {"tsDHTML", "DHTML", "DHTML", "pnlDHTML", "btnFloatPinDhtml", &pnlDHTML},
        {"tsSnippet", "Snippets", "Snippets", "pnlSnippets", "btnFloatPinSnip", &pnlSnippets},
        {"tsProjects", "Projects", "Projects", "pnlProjects", "RzBitBtn1", &pnlProjects},
        {"tsCharacters", "Characters", "Special Characters", "pnlSpecChars", "btnFloatPinChar", &pnlSpecChars},
    };
    // Each page gets a content widget whose first row is a right-aligned pin button. The content
    // pointer is written into its member, so pnlFiles and the others are set before the code below
    // reads their layouts.
    for (const Page &page : pages) {
        // Created without a parent; addTab reparents it to pcFloat.
        auto *sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(page.sheet));
        column(sheet);
        auto *content = new QWidget(sheet);
        content->setObjectName(QString::fromLatin1(page.panel));
        auto *contentLayout = column(content);
        auto *header = row();
        header->addStretch(1);
        auto *pin = named(new QToolButton(content), page.pin);
        pin->setText(SidePanelPinGlyph(false));
        pin->setToolTip(QStringLiteral("Pin To Side"));
        pin->setAccessibleName(pin->toolTip());
        pin->setAutoRaise(true);
        // Every page's pin toggles the same m_sidePanel. The click does nothing while that pointer
        // is null.
        connect(pin, &QToolButton::clicked, this, [this] {
            if (m_sidePanel)
                m_sidePanel->togglePin();
        });
        header->addWidget(pin);
        contentLayout->addLayout(header);
        sheet->layout()->addWidget(content);
        const int index = pcFloat->addTab(sheet, QString::fromLatin1(page.caption));
        pcFloat->setTabToolTip(index, QString::fromLatin1(page.hint));
        *page.content = content;
    }

    // Files: folder tree, file list, type filter and the picture preview.
    auto *files = static_cast<QVBoxLayout *>(pnlFiles->layout());
    // FlowLayout lets these buttons wrap onto more lines when the panel is narrow.
    auto *fileButtons = new FlowLayout;
    fileButtons->addWidget(button(pnlFiles, "btnRefresh", QStringLiteral("Refresh")));
    fileButtons->addWidget(button(pnlFiles, "btnUpDir", QStringLiteral("Up"), QStringLiteral("Up One Folder")));
    fileButtons->addWidget(button(pnlFiles, "btnDeskTop", QStringLiteral("Desktop"), QStringLiteral("View Desktop")));
    files->addLayout(fileButtons);
    // The picture preview is the lower pane of a splitter of its own: its handle shows
    // with the pane, right above it.
    auto *previewSplit = named(new QSplitter(Qt::Vertical, pnlFiles), "splitImgPreview");
    previewSplit->setChildrenCollapsible(false);
    auto *browse = named(new QWidget(previewSplit), "pnlFileBrowse");
    auto *browseLayout = column(browse);
    auto *fileSplit = named(new QSplitter(Qt::Vertical, browse), "splitFiles");
    // The folder tree above and the file list below share splitFiles, with the type filter beneath
    // them.
    jstFiles = named(new QTreeView(fileSplit), "jstFiles");
    jslFiles = named(new QTreeView(fileSplit), "jslFiles");
    browseLayout->addWidget(fileSplit, 1);
    cboFilter = named(new QComboBox(browse), "cboFilter");
    browseLayout->addWidget(cboFilter);
    pnlPreview = named(new QWidget(previewSplit), "pnlPreview");
    column(pnlPreview)->addWidget(htmlPreview = named(new PictureTextBrowser(pnlPreview), "htmlPreview"));
    // Shown, the pane takes at least this much; dragging the handle gives it more.
    pnlPreview->setMinimumHeight(150);
    pnlPreview->hide();
    files->addWidget(previewSplit, 1);

    // Tags.
    auto *tags = static_cast<QVBoxLayout *>(pnlTags->layout());
    auto *tagButtons = row();
    // This button is hidden, so only the PHP and Tags buttons show in the row.
    auto *htmlTags = button(pnlTags, "btnViewHTMLTags", QStringLiteral("HTML"), QStringLiteral("HTML 4.0 Tags"));
    htmlTags->hide();
    tagButtons->addWidget(htmlTags);
    tagButtons->addWidget(button(pnlTags, "btnViewPHPtags", QStringLiteral("PHP"), QStringLiteral("PHP Functions")));
    tagButtons->addWidget(button(pnlTags, "btnViewXHTMLtags", QStringLiteral("Tags"), QStringLiteral("Tags")));
    tags->addLayout(tagButtons);
    tags->addWidget(tvHTML = treeList(pnlTags, "tvHTML"), 1);

    // The two script libraries share one shape.
    const auto scriptPage = [this](QWidget *panel, const char *tree, const char *preview, const char *refresh,
                                   const char *insert, const char *edit) {
        // Relies on the panel's layout being the QVBoxLayout from column(). The tree gets stretch
        // 2 and the preview memo stretch 1, so the tree takes two thirds of the spare height.
        // Insert starts disabled and Edit hidden. The tree is returned so the caller can keep it.
        auto *layout = static_cast<QVBoxLayout *>(panel->layout());
        auto *buttons = row();
        buttons->addWidget(button(panel, refresh, QStringLiteral("Refresh")));
        auto *insertButton = button(panel, insert, QStringLiteral("Insert"));
        insertButton->setEnabled(false);
        buttons->addWidget(insertButton);
        auto *editButton = button(panel, edit, QStringLiteral("Edit"));
        editButton->hide();
        buttons->addWidget(editButton);
        layout->addLayout(buttons);
        auto *treeWidget = treeList(panel, tree);
        layout->addWidget(treeWidget, 2);
        layout->addWidget(readOnlyMemo(panel, preview), 1);
        return treeWidget;
    };
    tvJava = scriptPage(pnlJavascript, "tvJava", "txtPreviewJava", "btnJavaRefresh", "btnJavaInsert", "btnJavaEdit");
    tvDHTML = scriptPage(pnlDHTML, "tvDHTML", "txtPreviewDHTML", "btnDHTMLRefresh", "btnDHTMLInsert", "btnDHTMLEdit");

    // Snippets.
    auto *snippets = static_cast<QVBoxLayout *>(pnlSnippets->layout());
    auto *snipButtons = new FlowLayout;
    snipButtons->addWidget(button(pnlSnippets, "btnSnipRefresh", QStringLiteral("Refresh")));
    // Starts disabled and carries InertButtonProperty, like btnTidyCopy in the results pane.
    btnSnipInsert = button(pnlSnippets, "btnSnipInsert", QStringLiteral("Insert"), QStringLiteral("Insert Snippet"));
    btnSnipInsert->setEnabled(false);
    btnSnipInsert->setProperty(InertButtonProperty, true);
    snipButtons->addWidget(btnSnipInsert);
    snipButtons->addWidget(button(pnlSnippets, "btnSnipEdit", QStringLiteral("Edit"), QStringLiteral("Edit Snippet")));
    snipButtons->addWidget(button(pnlSnippets, "btnNewSnippet", QStringLiteral("New"), QStringLiteral("New Snippet")));
    snippets->addLayout(snipButtons);
    snippets->addWidget(tvSnippets = treeList(pnlSnippets, "tvSnippets"), 2);
    snippets->addWidget(readOnlyMemo(pnlSnippets, "txtPreviewSnippet"), 1);

    // Projects.
    auto *projects = static_cast<QVBoxLayout *>(pnlProjects->layout());
    projects->addWidget(cboProjects = named(new QComboBox(pnlProjects), "cboProjects"));
    auto *projectButtons = new FlowLayout;
    // Each pair is an object name and a caption. No hint is passed, so each tooltip equals its
    // caption.
    for (const auto &[name, text] :
         {std::pair{"btnNewProject", "New"}, std::pair{"btnAddFolder", "Add Folder"},
          std::pair{"btnRemoveProjectFolder", "Hide Folder"}, std::pair{"btnAddFileToProject", "Add Files"},
          std::pair{"btnRemoveFromProject", "Remove"}})
        projectButtons->addWidget(button(pnlProjects, name, QString::fromLatin1(text)));
    projects->addLayout(projectButtons);
    projects->addWidget(tvProject = treeList(pnlProjects, "tvProject"), 1);
    projects->addWidget(lvProjects = named(new QTreeView(pnlProjects), "lvProjects"), 1);

    // Characters.
    lvSpecChars = named(new QTreeWidget(pnlSpecChars), "lvSpecChars");
    lvSpecChars->setHeaderLabels({QStringLiteral("HTML Entity"), QStringLiteral("Char")});
    lvSpecChars->setColumnWidth(0, 90);
    lvSpecChars->setRootIsDecorated(false);
    pnlSpecChars->layout()->addWidget(lvSpecChars);

    // The panel is narrow: rows of buttons wrap (FlowLayout) rather than squeeze their
    // captions, and the file-type list does not ask for the width of its longest entry.
    cboFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboFilter->setMinimumContentsLength(10);
}

// The row of small buttons sits above pcEditor. pcEditor holds four pages in a fixed order: code
// 0, visual 1, preview 2, help 3. The design, preview and help pages get their factories from
// m_factories. The whole panel starts hidden, leaving the background in view.
QWidget *TfrmTSEditor::buildEditorPanel()
{
    pnlEditor = named(new QWidget(this), "pnlEditor");
    auto *layout = column(pnlEditor);
    layout->setSpacing(0);

    // Small buttons above the views, forwarding to their bar items; hidden once a view shows.
    auto *buttons = row();
    buttons->addStretch(1);
    // Each tuple is a button name, the name of the item it runs through runItem, and its caption.
    // The item name is copied into a QString that the lambda captures by value.
    for (const auto &[name, item, text] :
         {std::tuple{"btnEditorLineNumbers", "miToggleLineNumbers", "#"},
          std::tuple{"btnEditorWordWrap", "miToggleWordWrap", "W"},
          std::tuple{"btnEditorGutter", "miToggleGutter", "G"},
          std::tuple{"btnEditorQuickView", "miToggleQuickView", "P"}, std::tuple{"btnEditorClose", "miClose", "X"}}) {
        auto *small = named(new QToolButton(pnlEditor), name);
        small->setText(QString::fromLatin1(text));
        small->setAutoRaise(true);
        // Only the close button gets its own tooltip; the others have just their one-character
        // caption.
        if (qstrcmp(name, "btnEditorClose") == 0)
            small->setToolTip(QStringLiteral("Close Current Document"));
        const QString itemName = QString::fromLatin1(item);
        connect(small, &QToolButton::clicked, this, [this, itemName] { runItem(itemName); });
        small->hide();
        buttons->addWidget(small);
    }
    layout->addLayout(buttons);

    pcEditor = named(new QTabWidget(pnlEditor), "pcEditor");
    pcEditor->setDocumentMode(true);

    // A plain widget with a column layout, so placePageBars can insert its bar at the top.
    tsEditHTML = named(new QWidget, "tsEditHTML");
    auto *codeLayout = column(tsEditHTML);
    splitQuickView = named(new QSplitter(Qt::Vertical, tsEditHTML), "splitQuickView");
    splitQuickView->setChildrenCollapsible(false);
    codeLayout->addWidget(splitQuickView);
    // Created with no parent, given a white window background, and kept hidden; nothing in this
    // code adds it to a layout.
    pnlIEHoster = named(new LazyViewPage(QStringLiteral("ewbOnDemand")), "pnlIEHoster");
    pnlIEHoster->setAutoFillBackground(true);
    QPalette white = pnlIEHoster->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlIEHoster->setPalette(white);
    pnlIEHoster->setFactory(m_factories.livePreview);
    pnlIEHoster->hide();

    tsEditDesign = named(new LazyViewPage(QStringLiteral("desEdit")), "tsEditDesign");
    tsEditDesign->setFactory(m_factories.design);
    tsEditPreview = named(new LazyViewPage(QStringLiteral("ewbPreview")), "tsEditPreview");
    tsEditPreview->setFactory(m_factories.preview);

    auto *helpPage = named(new THelpPage(m_factories.help), "tsEditHelp");
    tsEditHelp = helpPage;
    pnlHelpView = helpPage->viewHost();

    pcEditor->addTab(tsEditHTML, QStringLiteral("Code Editor"));
    pcEditor->addTab(tsEditDesign, QStringLiteral("Visual Editor"));
    pcEditor->addTab(tsEditPreview, QStringLiteral("Preview"));
    pcEditor->addTab(tsEditHelp, QStringLiteral("Help"));
    // The code editor tab is current from the start.
    pcEditor->setCurrentWidget(tsEditHTML);
    layout->addWidget(pcEditor, 1);
    pnlEditor->hide();
    return pnlEditor;
}

QWidget *TfrmTSEditor::buildBackground()
{
    pnlBackground = named(new QWidget(this), "pnlBackground");
    // The empty document area takes the desktop palette's recessed colour (as an empty
    // workspace does), so it follows light and dark themes alike.
    pnlBackground->setAutoFillBackground(true);
    pnlBackground->setBackgroundRole(QPalette::Dark);
    // Drops on the background go on to the window, which takes them.
    auto *layout = column(pnlBackground);
    // A centred label that stretches to fill the whole background.
    imgBKG = named(new QLabel(pnlBackground), "imgBKG");
    imgBKG->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgBKG, 1);
    return pnlBackground;
}

// The panel's height is held between 50 and 150 px, and it starts hidden. Its corner X button
// calls ShowResultPane(-1). Of the four tabs, Debug is added but hidden.
QWidget *TfrmTSEditor::buildResultPanes()
{
    pnlExtras = named(new QWidget(this), "pnlExtras");
    pnlExtras->setMinimumHeight(50);
    pnlExtras->setMaximumHeight(150);
    auto *layout = column(pnlExtras);
    pcExtras = named(new QTabWidget(pnlExtras), "pcExtras");
    pcExtras->setDocumentMode(true);
    btnCloseSearchResults = named(new QToolButton(pcExtras), "btnCloseSearchResults");
    btnCloseSearchResults->setText(QStringLiteral("X"));
    btnCloseSearchResults->setToolTip(QStringLiteral("Close Extras Panel"));
    btnCloseSearchResults->setAutoRaise(true);
    connect(btnCloseSearchResults, &QToolButton::clicked, this, [this] { ShowResultPane(-1); });
    pcExtras->setCornerWidget(btnCloseSearchResults, Qt::TopRightCorner);

    tsSearchResults = named(new QWidget, "tsSearchResults");
    lvSearchResults = named(new QTreeView(tsSearchResults), "lvSearchResults");
    // The view is set up before it goes into the page's layout.
    SetUpSearchResults(lvSearchResults);
    column(tsSearchResults)->addWidget(lvSearchResults);

    tsMessages = named(new QWidget, "tsMessages");
    lvTidy = named(new QTreeWidget(tsMessages), "lvTidy");
    lvTidy->setRootIsDecorated(false);
    lvTidy->setHeaderLabels({QStringLiteral("Row"), QStringLiteral("Col"), QStringLiteral("Message")});
    // Column 2 holds the message text, so it gets most of the width.
    lvTidy->setColumnWidth(2, 400);
    lvTidy->setAccessibleName(QStringLiteral("Conversion messages"));
    column(tsMessages)->addWidget(lvTidy);

    tsTidy = named(new QWidget, "tsTidy");
    auto *tidyLayout = column(tsTidy);
    memoTidy = readOnlyMemo(tsTidy, "memoTidy");
    memoTidy->setAccessibleName(QStringLiteral("Conversion output"));
    tidyLayout->addWidget(memoTidy, 1);
    // The caption is longer than the tooltip. The button starts disabled and carries
    // InertButtonProperty.
    btnTidyCopy = button(tsTidy, "btnTidyCopy", QStringLiteral("Copy to active code editor"),
                         QStringLiteral("Copy to Active Editor"));
    btnTidyCopy->setEnabled(false);
    btnTidyCopy->setProperty(InertButtonProperty, true);
    // Left-aligned, so the button keeps its natural width instead of stretching across the page.
    tidyLayout->addWidget(btnTidyCopy, 0, Qt::AlignLeft);

    tsDebug = named(new QWidget, "tsDebug");
    memoDebug = readOnlyMemo(tsDebug, "memoDebug");
    column(tsDebug)->addWidget(memoDebug);

    pcExtras->addTab(tsSearchResults, QStringLiteral("Search Results"));
    pcExtras->addTab(tsMessages, QStringLiteral("Messages"));
    pcExtras->addTab(tsTidy, QStringLiteral("Conversion Output"));
    pcExtras->addTab(tsDebug, QStringLiteral("Debug"));
    // Index 3 is Debug, going by the order of the addTab calls above.
    pcExtras->setTabVisible(3, false);
    layout->addWidget(pcExtras);
    pnlExtras->hide();
    return pnlExtras;
}

// pnlStatusMain takes all spare width on the left. statusDoc is a permanent widget, so it stays at
// the right edge, at least 220 px wide.
void TfrmTSEditor::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBarMain"));
    pnlStatusMain = named(new QLabel(bar), "pnlStatusMain");
    statusDoc = named(new QLabel(bar), "statusDoc");
    statusDoc->setMinimumWidth(220);
    bar->addWidget(pnlStatusMain, 1);
    bar->addPermanentWidget(statusDoc);
}
