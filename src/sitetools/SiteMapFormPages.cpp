/*
 * Builds the tab pages of the site map form (gathering information, scan status, results tree,
 * output settings and output status) and connects each control to the form's profile and settings.
 * Most edits write straight into m_profile and then call setModified(), and colour picks also call
 * refreshPreview() so the preview follows the profile. Buttons are made by tagButton with a Tag
 * constant and get no handler of their own here. File and folder pickers go through chooser(),
 * which returns the desktop dialogs unless setSiteMapFileChooser has installed another chooser.
 */
#include "authoring/ColorPickerButton.h"
#include "shell/FileDialogs.h"
#include "sitetools/SiteMapFormParts.h"

#include "authoring/DialogSupport.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/PictureTextView.h"
#include "sitetools/GlobeFrames.h"
#include "sitetools/SiteMapItemForm.h"
#include "sitetools/SiteMapScan.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace SiteMapFormParts;

namespace
{

// Chooser installed by setSiteMapFileChooser; null means the desktop dialogs. Only the pointer is
// kept, so the chooser must outlive every call to chooser().
const SiteMapFileChooser *s_chooser = nullptr;

// Adapters that give the FileDialogs functions the shape of the chooser's three fields.
QString desktopOpenFile(QWidget *owner, const QString &caption, const QString &start, const QString &filter)
{
    return FileDialogs::openFileName(owner, caption, start, filter);
}

QStringList desktopOpenFiles(QWidget *owner, const QString &caption, const QString &start, const QString &filter)
{
    return FileDialogs::openFileNames(owner, caption, start, filter);
}

QString desktopFolder(QWidget *owner, const QString &caption, const QString &start)
{
    return FileDialogs::existingFolder(owner, caption, start);
}

} // namespace

const SiteMapFileChooser &SiteMapFormParts::chooser()
{
    // The desktop chooser is built once, on the first call, and the reference returned for it
    // stays valid for the rest of the run.
    static const SiteMapFileChooser desktop{desktopOpenFile, desktopOpenFiles, desktopFolder};
    return s_chooser ? *s_chooser : desktop;
}

void setSiteMapFileChooser(const SiteMapFileChooser *c)
{
    // Passing null restores the desktop dialogs.
    s_chooser = c;
}

QWidget *TfrmSiteMapMain::buildInformationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsInformation"));
    page->setAccessibleName(QStringLiteral("Gathering Information"));
    auto *grid = new QGridLayout(page);

    editIndex = new QLineEdit(page);
    editIndex->setObjectName(QStringLiteral("editIndex"));
    editIndex->setAccessibleName(QStringLiteral("Index Page For Website"));
    // The ampersand in the label makes Alt+P move focus to its buddy, editIndex; the other buddied
    // labels on these pages work the same way.
    auto *indexLabel = new QLabel(
        QStringLiteral("Index &Page For Website: (Starting point for Site Map)  Example: /var/www/index.html"), page);
    indexLabel->setBuddy(editIndex);
    RzBitBtn2 = tagButton(QStringLiteral("Bro&wse..."), "RzBitBtn2", TagBrowseIndex, page);
    grid->addWidget(indexLabel, 0, 0, 1, 3);
    grid->addWidget(editIndex, 1, 0, 1, 2);
    grid->addWidget(RzBitBtn2, 1, 2);
    // Index changes go to indexChanged instead of straight into m_profile, unlike the other fields
    // on this page.
    connect(editIndex, &QLineEdit::textChanged, this, &TfrmSiteMapMain::indexChanged);

    editFileTypes = new QLineEdit(page);
    editFileTypes->setObjectName(QStringLiteral("editFileTypes"));
    editFileTypes->setAccessibleName(QStringLiteral("File Types to include"));
    auto *typesLabel = new QLabel(QStringLiteral("&File Types to include: Format = *.ext1;*.ext2;*.ext3;"), page);
    typesLabel->setBuddy(editFileTypes);
    RzBitBtn1 = tagButton(QStringLiteral("Rese&t..."), "RzBitBtn1", TagResetTypes, page);
    grid->addWidget(typesLabel, 2, 0, 1, 3);
    grid->addWidget(editFileTypes, 3, 0, 1, 2);
    grid->addWidget(RzBitBtn1, 3, 2);
    // Every change updates the profile's FileTypes and marks the profile modified; the text is
    // stored as typed, without any check of the *.ext format.
    connect(editFileTypes, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.FileTypes = text;
        setModified();
    });

    // Both ignore lists allow several items to be selected at once.
    auto makeList = [page](const char *name, const QString &accessible) {
        auto *list = new QListWidget(page);
        list->setObjectName(QLatin1String(name));
        list->setAccessibleName(accessible);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    };
    lstIgnoreFolders = makeList("lstIgnoreFolders", QStringLiteral("Sub Folders to Ignore"));
    auto *foldersLabel = new QLabel(QStringLiteral("Sub Folders to &Ignore:"), page);
    foldersLabel->setBuddy(lstIgnoreFolders);
    btnAddFolder = tagButton(QStringLiteral("&Add..."), "btnAddFolder", TagAddFolder, page);
    btnRemoveFolder = tagButton(QStringLiteral("&Remove"), "btnRemoveFolder", TagRemoveFolder, page);
    lstIgnoreFiles = makeList("lstIgnoreFiles", QStringLiteral("Files to Ignore"));
    auto *filesLabel = new QLabel(QStringLiteral("Files to Ig&nore:"), page);
    filesLabel->setBuddy(lstIgnoreFiles);
    btnFileAdd = tagButton(QStringLiteral("A&dd..."), "btnFileAdd", TagFileAdd, page);
    btnFileRemove = tagButton(QStringLiteral("R&emove"), "btnFileRemove", TagFileRemove, page);
    grid->addWidget(foldersLabel, 4, 0);
    grid->addWidget(filesLabel, 4, 1);
    grid->addWidget(lstIgnoreFolders, 5, 0);
    grid->addWidget(lstIgnoreFiles, 5, 1);
    auto *folderButtons = new QHBoxLayout;
    folderButtons->addWidget(btnAddFolder);
    folderButtons->addWidget(btnRemoveFolder);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(btnFileAdd);
    fileButtons->addWidget(btnFileRemove);
    grid->addLayout(folderButtons, 6, 0);
    grid->addLayout(fileButtons, 6, 1);
    // Each Remove button starts disabled and follows its list's selection, enabled while at least
    // one item is selected. The init-captures copy the two pointers because structured bindings
    // could not be captured by name before C++20, and the event filter sends the lists' events
    // through this form's eventFilter.
    for (auto [list, remove] :
         {std::pair{lstIgnoreFolders, btnRemoveFolder}, std::pair{lstIgnoreFiles, btnFileRemove}}) {
        remove->setEnabled(false);
        connect(list, &QListWidget::itemSelectionChanged, remove,
                [list = list, remove = remove] { remove->setEnabled(!list->selectedItems().isEmpty()); });
        list->installEventFilter(this);
    }

    chkUsePageTitles = new QCheckBox(QStringLiteral("&Use Page Titles from TITLE Tags"), page);
    chkUsePageTitles->setObjectName(QStringLiteral("chkUsePageTitles"));
    chkUsePageTitles->setAccessibleName(QStringLiteral("Use Page Titles from TITLE Tags"));
    // The title option belongs to the saved profile, so a toggle marks the profile modified.
    connect(chkUsePageTitles, &QCheckBox::toggled, this, [this](bool on) {
        m_profile.UsePageTitles = on;
        setModified();
    });
    chkLoadLast = new QCheckBox(QStringLiteral("&Load Last Saved Profile on next Startup"), page);
    chkLoadLast->setObjectName(QStringLiteral("chkLoadLast"));
    chkLoadLast->setAccessibleName(QStringLiteral("Load Last Saved Profile on next Startup"));
    // LoadLast goes into m_settings, not into the profile, and does not call setModified, so
    // toggling it never marks the profile as changed.
    connect(chkLoadLast, &QCheckBox::toggled, this, [this](bool on) { m_settings.LoadLast = on; });
    grid->addWidget(chkUsePageTitles, 7, 0, 1, 3);
    grid->addWidget(chkLoadLast, 8, 0, 1, 3);
    return page;
}

QWidget *TfrmSiteMapMain::buildStatusPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsStatus"));
    page->setAccessibleName(QStringLiteral("Processing Files"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    imgGlobe = new QLabel(page);
    imgGlobe->setObjectName(QStringLiteral("imgGlobe"));
    imgGlobe->setAccessibleName(QStringLiteral("Scanning"));
    // Fixed at 48 by 48 pixels so the label's size does not depend on its content.
    imgGlobe->setFixedSize(48, 48);
    top->addWidget(imgGlobe);
    lblStatusTitle = boldLabel(QString(), page);
    lblStatusTitle->setObjectName(QStringLiteral("lblStatusTitle"));
    lblStatusTitle->setAccessibleName(QStringLiteral("Scan status"));
    top->addWidget(lblStatusTitle, 1);
    layout->addLayout(top);
    auto *form = new QFormLayout;
    // Value labels show plain text, so a file or folder name that holds < or & is shown as written
    // instead of being read as markup.
    auto makeValue = [page](const char *name, const QString &accessible) {
        auto *label = new QLabel(page);
        label->setObjectName(QLatin1String(name));
        label->setAccessibleName(accessible);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    lblLookingIn = makeValue("lblLookingIn", QStringLiteral("Looking in"));
    lblFileFound = makeValue("lblFileFound", QStringLiteral("File"));
    lblFileCount = makeValue("lblFileCount", QStringLiteral("Files Found"));
    form->addRow(QStringLiteral("Looking in:"), lblLookingIn);
    form->addRow(QStringLiteral("File:"), lblFileFound);
    form->addRow(QStringLiteral("Files Found:"), lblFileCount);
    layout->addLayout(form);
    // A list rather than a text box: each line is laid out only when it is shown, so a
    // scan of many thousand files does not lay out every line it logs.
    m_scanLog = new ScanLog(this);
    memoFiles = new QListView(page);
    memoFiles->setObjectName(QStringLiteral("memoFiles"));
    memoFiles->setAccessibleName(QStringLiteral("Files found"));
    // Uniform item sizes let the view size every row from a single one, which keeps scrolling
    // cheap in a long log.
    memoFiles->setUniformItemSizes(true);
    // No selection: the log is only for reading.
    memoFiles->setSelectionMode(QAbstractItemView::NoSelection);
    memoFiles->setModel(m_scanLog);
    layout->addWidget(memoFiles, 1);
    return page;
}

QWidget *TfrmSiteMapMain::buildResultsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsResults"));
    page->setAccessibleName(QStringLiteral("Site Map Results"));
    auto *layout = new QVBoxLayout(page);
    tvMap = new QTreeWidget(page);
    tvMap->setObjectName(QStringLiteral("tvMap"));
    tvMap->setAccessibleName(QStringLiteral("Site Map Results"));
    tvMap->setHeaderHidden(true);
    // Uniform row heights spare the tree from measuring each row of a large site map.
    tvMap->setUniformRowHeights(true); // every row one line of text and a small icon
    tvMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the edit key starts an in-place caption edit, which leaves double click free for the
    // properties dialog connected below.
    tvMap->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // A right click emits customContextMenuRequested, which treeContextMenu handles.
    tvMap->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *label = new QLabel(QStringLiteral("Site Map &Results (Double Click an item to edit its properties)"), page);
    label->setBuddy(tvMap);
    layout->addWidget(label);
    layout->addWidget(tvMap, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File:"), page));
    lblLinkFileName = new QLabel(QStringLiteral("[none]"), page);
    lblLinkFileName->setObjectName(QStringLiteral("lblLinkFileName"));
    lblLinkFileName->setAccessibleName(QStringLiteral("Selected file"));
    lblLinkFileName->setTextFormat(Qt::PlainText);
    row->addWidget(lblLinkFileName, 1);
    layout->addLayout(row);

    // Each change of selection updates lblLinkFileName through showSelectedFile.
    connect(tvMap, &QTreeWidget::itemSelectionChanged, this, &TfrmSiteMapMain::showSelectedFile);
    connect(tvMap, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { editItemProperties(item); });
    connect(tvMap, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int) {
        // An in-place edit of the caption is the node's new link text; nothing else to do.
    });
    connect(tvMap, &QTreeWidget::customContextMenuRequested, this, &TfrmSiteMapMain::treeContextMenu);
    // Key presses and other events on the tree also pass through this form's eventFilter.
    tvMap->installEventFilter(this);
    return page;
}

QWidget *TfrmSiteMapMain::buildOutputSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsOutputSettings"));
    page->setAccessibleName(QStringLiteral("Site Map Output File Settings"));
    auto *layout = new QGridLayout(page);

    auto *typeBox = new QGroupBox(QStringLiteral(" Output Type "), page);
    typeBox->setAccessibleName(QStringLiteral("Output Type"));
    auto *typeGrid = new QGridLayout(typeBox);
    // The accessible name is the caption without ampersands or colons, so "File:" is announced as
    // "File".
    auto radio = [](const QString &caption, const char *name, QWidget *parent) {
        auto *r = new QRadioButton(caption, parent);
        r->setObjectName(QLatin1String(name));
        QString accessible = caption;
        r->setAccessibleName(accessible.remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        return r;
    };
    rbOutputFile = radio(QStringLiteral("File:"), "rbOutputFile", typeBox);
    editOutputFile = new QLineEdit(typeBox);
    editOutputFile->setObjectName(QStringLiteral("editOutputFile"));
    editOutputFile->setAccessibleName(QStringLiteral("Output file"));
    btnOutputFileBrowse = tagButton(QStringLiteral("Browse..."), "btnOutputFileBrowse", TagOutputBrowse, typeBox);
    btnOutputFileBrowse->setAccessibleName(QStringLiteral("Browse for the output file"));
    rbOutputEditor = radio(QStringLiteral("Open as New Document in Tessaline HTML Editor"), "rbOutputEditor", typeBox);
    rbOutputClipBoard =
        radio(QStringLiteral("Clipboard (Site Map HTML only, no <html> or <body> tags)"), "rbOutputClipBoard", typeBox);
    rbOutputInsert = radio(QStringLiteral("Insert into Existing File:"), "rbOutputInsert", typeBox);
    editOutputInsert = new QLineEdit(typeBox);
    editOutputInsert->setObjectName(QStringLiteral("editOutputInsert"));
    editOutputInsert->setAccessibleName(QStringLiteral("File to insert into"));
    btnOutputInsertBrowse = tagButton(QStringLiteral("Browse..."), "btnOutputInsertBrowse", TagInsertBrowse, typeBox);
    btnOutputInsertBrowse->setAccessibleName(QStringLiteral("Browse for the file to insert into"));
    lblInsertHelp =
        new QLabel(QStringLiteral("<a href=\"#\">For instructions on how to do this, click here</a>"), typeBox);
    lblInsertHelp->setObjectName(QStringLiteral("lblInsertHelp"));
    lblInsertHelp->setAccessibleName(QStringLiteral("For instructions on how to do this, click here"));
    connect(lblInsertHelp, &QLabel::linkActivated, this, &TfrmSiteMapMain::insertInstructions);
    typeGrid->addWidget(rbOutputFile, 0, 0);
    typeGrid->addWidget(editOutputFile, 0, 1);
    typeGrid->addWidget(btnOutputFileBrowse, 0, 2);
    typeGrid->addWidget(rbOutputEditor, 1, 0, 1, 3);
    typeGrid->addWidget(rbOutputClipBoard, 2, 0, 1, 3);
    typeGrid->addWidget(rbOutputInsert, 3, 0);
    typeGrid->addWidget(editOutputInsert, 3, 1);
    typeGrid->addWidget(btnOutputInsertBrowse, 3, 2);
    typeGrid->addWidget(lblInsertHelp, 4, 1, 1, 2);
    // The clipboard choice is hidden and the editor choice disabled, so a user can click only File
    // or Insert here.
    rbOutputClipBoard->hide();
    rbOutputEditor->setEnabled(false);
    // Connected to clicked rather than toggled, so outputTypeChosen runs only for a choice the
    // user makes, not for a check set by code.
    connect(rbOutputFile, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutFile); });
    connect(rbOutputEditor, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutEditor); });
    connect(rbOutputClipBoard, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutClipboard); });
    connect(rbOutputInsert, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutInsert); });
    // textChanged also fires for text set by code, so filling this field updates OutputFileName
    // and marks the profile modified as well.
    connect(editOutputFile, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.OutputFileName = text;
        setModified();
    });
    // Typed by the user: the output file no longer follows the index page.
    connect(editOutputFile, &QLineEdit::textEdited, this, [this] { m_outputFollowsIndex = false; });
    connect(editOutputInsert, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.OutputInsert = text;
        setModified();
    });
    layout->addWidget(typeBox, 0, 0, 1, 2);

    grpColors = new QGroupBox(QStringLiteral(" Output Page Colors "), page);
    grpColors->setAccessibleName(QStringLiteral("Output Page Colors"));
    auto *colorForm = new QFormLayout(grpColors);
    // Builds one colour button bound to a TMapProfile member through a pointer to member, so the
    // five colour buttons share the same pair of handlers. A colour pick, or the None default,
    // updates the button, the profile field, the modified flag and the preview, in that order.
    auto picker = [this](const char *name, const QString &caption, ColorValue TMapProfile::*field) {
        TColorPickerButton::Options options;
        options.defaultText = QStringLiteral("None");
        options.customText = QStringLiteral("More Colors");
        auto *button = new TColorPickerButton(options, grpColors);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(caption);
        button->setMinimumWidth(80);
        connect(button, &TColorPickerButton::colorPicked, this, [this, button, field](ColorValue color) {
            setPickerColor(button, color);
            m_profile.*field = color;
            setModified();
            refreshPreview();
        });
        connect(button, &TColorPickerButton::defaultPicked, this, [this, button, field] {
            // None is stored as NoMapColor, so the profile records that there is no colour rather
            // than some real colour.
            setPickerColor(button, NoMapColor);
            m_profile.*field = NoMapColor;
            setModified();
            refreshPreview();
        });
        return button;
    };
    clrBackground = picker("clrBackground", QStringLiteral("Background"), &TMapProfile::clrBackground);
    clrText = picker("clrText", QStringLiteral("Text"), &TMapProfile::clrText);
    clrLink = picker("clrLink", QStringLiteral("Link"), &TMapProfile::clrLink);
    clrVisited = picker("clrVisited", QStringLiteral("Visited Link"), &TMapProfile::clrVisited);
    clrActive = picker("clrActive", QStringLiteral("Active Link"), &TMapProfile::clrActive);
    colorForm->addRow(QStringLiteral("Background"), clrBackground);
    colorForm->addRow(QStringLiteral("Text"), clrText);
    colorForm->addRow(QStringLiteral("Link"), clrLink);
    colorForm->addRow(QStringLiteral("Visited Link"), clrVisited);
    colorForm->addRow(QStringLiteral("Active Link"), clrActive);
    // The reset button carries only its tag; the reset itself is not done on this page.
    btnResetColors = tagButton(QStringLiteral("Reset Colors To Defaults"), "btnResetColors", TagResetColors, grpColors);
    colorForm->addRow(btnResetColors);
    layout->addWidget(grpColors, 1, 0);

    auto *previewBox = new QVBoxLayout;
    htmlPreview = new PictureTextBrowser(page);
    htmlPreview->setObjectName(QStringLiteral("htmlPreview"));
    htmlPreview->setAccessibleName(QStringLiteral("Page Preview"));
    // Clicking a link in the preview does not navigate away from the generated page.
    htmlPreview->setOpenLinks(false);
    auto *previewLabel = new QLabel(QStringLiteral("Page Preview:"), page);
    previewLabel->setBuddy(htmlPreview);
    previewBox->addWidget(previewLabel);
    previewBox->addWidget(htmlPreview, 1);
    layout->addLayout(previewBox, 1, 1);

    auto *formatBox = new QGroupBox(QStringLiteral(" Output Format "), page);
    formatBox->setAccessibleName(QStringLiteral("Output Format"));
    auto *formatLayout = new QVBoxLayout(formatBox);
    rbFormatList = radio(QStringLiteral("Unnumbered Indented Lists"), "rbFormatList", formatBox);
    rbFormatParagraph = radio(QStringLiteral("Simple Paragraphs"), "rbFormatParagraph", formatBox);
    formatLayout->addWidget(rbFormatList);
    formatLayout->addWidget(rbFormatParagraph);
    // The format radios also use clicked, so only a user's choice writes OutputFormat and marks
    // the profile modified.
    connect(rbFormatList, &QRadioButton::clicked, this, [this] {
        m_profile.OutputFormat = mfmtList;
        setModified();
    });
    connect(rbFormatParagraph, &QRadioButton::clicked, this, [this] {
        m_profile.OutputFormat = mfmtParagraph;
        setModified();
    });
    layout->addWidget(formatBox, 2, 0);

    auto *optionsBox = new QGroupBox(QStringLiteral(" Output Options "), page);
    optionsBox->setAccessibleName(QStringLiteral("Output Options"));
    auto *optionsLayout = new QVBoxLayout(optionsBox);
    // Each options box is added to the group's layout as it is built, and on every toggle,
    // including one made by code, it writes its TMapProfile bool member and marks the profile
    // modified.
    auto check = [this, optionsBox, optionsLayout](const QString &caption, const char *name, bool TMapProfile::*field) {
        auto *c = new QCheckBox(caption, optionsBox);
        c->setObjectName(QLatin1String(name));
        c->setAccessibleName(caption);
        optionsLayout->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this, field](bool on) {
            m_profile.*field = on;
            setModified();
        });
        return c;
    };
    chkClassAttribs = check(QStringLiteral("Use Style Sheet for Items"), "chkClassAttribs", &TMapProfile::ClassAttribs);
    chkAddImages = check(QStringLiteral("Add Images for Items"), "chkAddImages", &TMapProfile::AddImages);
    chkNoFolderImages =
        check(QStringLiteral("Don't include images for folders"), "chkNoFolderImages", &TMapProfile::NoFolderImages);
    chkNoFolderLinks = check(QStringLiteral("Don't Link Folders"), "chkNoFolderLinks", &TMapProfile::NoFolderLinks);
    // Folder images matter only when images are added, so the folder images box is enabled or
    // disabled on each toggle of Add Images for Items.
    connect(chkAddImages, &QCheckBox::toggled, chkNoFolderImages, &QWidget::setEnabled);
    layout->addWidget(optionsBox, 2, 1);
    return page;
}

QWidget *TfrmSiteMapMain::buildOutputStatusPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsOutputStatus"));
    page->setAccessibleName(QStringLiteral("Site Map Output File Creation"));
    auto *layout = new QVBoxLayout(page);
    lblGeneratingType = new QLabel(page);
    lblGeneratingType->setObjectName(QStringLiteral("lblGeneratingType"));
    lblGeneratingType->setAccessibleName(QStringLiteral("Output type"));
    layout->addWidget(lblGeneratingType);
    // Progress of writing the output.
    pbGenerate = new QProgressBar(page);
    pbGenerate->setObjectName(QStringLiteral("pbGenerate"));
    pbGenerate->setAccessibleName(QStringLiteral("Generation progress"));
    layout->addWidget(pbGenerate);
    lblGenStatus = new QLabel(page);
    lblGenStatus->setObjectName(QStringLiteral("lblGenStatus"));
    lblGenStatus->setAccessibleName(QStringLiteral("Generation status"));
    // Status and result text are plain, so paths and messages holding markup characters are shown
    // as they are.
    lblGenStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(lblGenStatus);
    lblResult = new QLabel(page);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setAccessibleName(QStringLiteral("Result"));
    lblResult->setTextFormat(Qt::PlainText);
    lblResult->setWordWrap(true);
    layout->addWidget(lblResult);
    // Read-only view of the generated site map.
    memoGenerated = new QPlainTextEdit(page);
    memoGenerated->setObjectName(QStringLiteral("memoGenerated"));
    memoGenerated->setAccessibleName(QStringLiteral("Generated site map"));
    memoGenerated->setReadOnly(true);
    // No wrapping, so each generated HTML line is shown as one line.
    memoGenerated->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memoGenerated, 1);
    auto *row = new QHBoxLayout;
    // Both output buttons carry tags, like the other tagged buttons, and have no handlers here.
    btnViewOutputFile =
        tagButton(QStringLiteral("View Output File in Default Browser..."), "btnViewOutputFile", TagViewOutput, page);
    btnCopyToClipboard =
        tagButton(QStringLiteral("Copy Output to Clipboard"), "btnCopyToClipboard", TagCopyOutput, page);
    row->addWidget(btnViewOutputFile);
    row->addWidget(btnCopyToClipboard);
    row->addStretch();
    layout->addLayout(row);
    return page;
}
