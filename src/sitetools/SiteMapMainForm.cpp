#include "sitetools/SiteMapMainForm.h"

#include "authoring/DialogSupport.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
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
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

namespace
{

const QString kTitle = QStringLiteral("Tessaline Linkchart");
const QString kProfileFilter = QStringLiteral("Tessaline Linkchart Profile (*.tlp)");
const QString kCrLf = QStringLiteral("\r\n");

enum ButtonTag {
    TagNext = 1,
    TagBack,
    TagCancel,
    TagOpenProfile,
    TagSaveProfile,
    TagAddFolder,
    TagRemoveFolder,
    TagResetTypes,
    TagBrowseIndex,
    TagOutputBrowse,
    TagInsertBrowse,
    TagSaveProfileAs,
    TagResetColors,
    TagViewOutput,
    TagFileAdd,
    TagFileRemove,
    TagCopyOutput,
};

// Node fields kept on the tree items; the caption is the link text.
enum NodeRole { RolePath = Qt::UserRole, RoleFolder, RoleIsFolder, RoleURL, RolePicture };

const SiteMapFileChooser *s_chooser = nullptr;

QString desktopOpenFile(QWidget *owner, const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner, caption, start, filter);
}

QStringList desktopOpenFiles(QWidget *owner, const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileNames(owner, caption, start, filter);
}

QString desktopSaveFile(QWidget *owner, const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getSaveFileName(owner, caption, start, filter);
}

QString desktopFolder(QWidget *owner, const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(owner, caption, start);
}

const SiteMapFileChooser &chooser()
{
    static const SiteMapFileChooser desktop{desktopOpenFile, desktopOpenFiles, desktopSaveFile, desktopFolder};
    return s_chooser ? *s_chooser : desktop;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    QStringList lines = t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

QPixmap swatch(ColorValue color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorValueToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    return pixmap;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

void setBold(QLabel *label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

void setSiteMapFileChooser(const SiteMapFileChooser *c)
{
    s_chooser = c;
}

// ---- MapColorButton -----------------------------------------------------------------------

MapColorButton::MapColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMinimumWidth(80);
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("None"), this, [this] { choose(NoMapColor); });
    menu->addSeparator();
    const std::pair<const char *, ColorValue> basics[] = {
        {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
        {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF}};
    for (const auto &[name, value] : basics) {
        const ColorValue v = value;
        menu->addAction(QIcon(swatch(v)), QLatin1String(name), this, [this, v] { choose(v); });
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("More Colors..."), this, [this] {
        const QColor picked = QColorDialog::getColor(ColorValueToQColor(m_color), this);
        if (picked.isValid())
            choose(QColorToColorValue(picked));
    });
    setMenu(menu);
    setColor(NoMapColor);
}

void MapColorButton::setColor(ColorValue color)
{
    m_color = color;
    if (color == NoMapColor) {
        setIcon(QIcon());
        setText(QStringLiteral("None"));
    } else {
        setIcon(QIcon(swatch(color)));
        setText(QString());
    }
}

void MapColorButton::choose(ColorValue color)
{
    setColor(color);
    emit colorChosen(color);
}

// ---- The window ---------------------------------------------------------------------------

TfrmSiteMapMain::TfrmSiteMapMain(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSiteMapMain"));
    setAccessibleName(kTitle);
    setMinimumSize(640, 500);
    resize(700, 560);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    m_scanner = new SiteMapScanner(this);
    connect(m_scanner, &SiteMapScanner::lookingIn, this, &TfrmSiteMapMain::scanLookingIn);
    connect(m_scanner, &SiteMapScanner::fileListed, this, &TfrmSiteMapMain::scanFileListed);
    connect(m_scanner, &SiteMapScanner::nodeFound, this, &TfrmSiteMapMain::AddSiteMapNode);
    connect(m_scanner, &SiteMapScanner::finished, this, &TfrmSiteMapMain::scanFinished);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgHeader"));
    logo->setAccessibleName(kTitle);
    logo->setPixmap(GlobeFrames::frames(48).value(0));
    header->addWidget(logo);
    lblHeader = boldLabel(kTitle, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setAccessibleName(QStringLiteral("Wizard step"));
    header->addWidget(lblHeader, 1);
    layout->addLayout(header);

    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setAccessibleName(QStringLiteral("Wizard pages"));
    tsInformation = buildInformationPage();
    tsStatus = buildStatusPage();
    tsResults = buildResultsPage();
    tsOutputSettings = buildOutputSettingsPage();
    tsOutputStatus = buildOutputStatusPage();
    for (QWidget *page : {tsInformation, tsStatus, tsResults, tsOutputSettings, tsOutputStatus})
        pcMain->addWidget(page);
    layout->addWidget(pcMain, 1);

    auto *buttons = new QHBoxLayout;
    btnOpenProfile = tagButton(QStringLiteral("&Open..."), "btnOpenProfile", TagOpenProfile, this);
    btnOpenProfile->setToolTip(QStringLiteral("Open Saved Profile"));
    btnSaveProfile = tagButton(QStringLiteral("&Save"), "btnSaveProfile", TagSaveProfile, this);
    btnSaveProfile->setToolTip(QStringLiteral("Save Profile"));
    btnSaveProfileAs = tagButton(QStringLiteral("Sa&ve As..."), "btnSaveProfileAs", TagSaveProfileAs, this);
    btnSaveProfileAs->setToolTip(QStringLiteral("Save Profile As"));
    btnBack = tagButton(QStringLiteral("&Back"), "btnBack", TagBack, this);
    btnNext = tagButton(QStringLiteral("&Next"), "btnNext", TagNext, this);
    btnCancel = tagButton(QStringLiteral("Cancel"), "btnCancel", TagCancel, this);
    for (QPushButton *b : {btnOpenProfile, btnSaveProfile, btnSaveProfileAs})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {btnBack, btnNext, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_globeTimer = new QTimer(this);
    m_globeTimer->setInterval(90);
    connect(m_globeTimer, &QTimer::timeout, this, [this] {
        if (m_globe.isEmpty())
            return;
        m_globeFrame = (m_globeFrame + 1) % int(m_globe.size());
        imgGlobe->setPixmap(m_globe.at(m_globeFrame));
    });

    m_loading = true;
    editFileTypes->setText(m_profile.FileTypes);
    profileToControls();
    m_loading = false;
    showPage(0);
    m_profile.Modified = false;
    setCaption();
}

TfrmSiteMapMain::~TfrmSiteMapMain()
{
    m_scanner->stop();
    SaveSiteMapSettings(m_settings);
}

QPushButton *TfrmSiteMapMain::tagButton(const QString &caption, const char *name, int tag, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    QString accessible = caption;
    accessible.remove(QLatin1Char('&'));
    accessible.remove(QStringLiteral("..."));
    button->setAccessibleName(accessible.trimmed());
    button->setProperty("tag", tag);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &TfrmSiteMapMain::ButtonClick);
    return button;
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
    auto *indexLabel =
        new QLabel(QStringLiteral("Index &Page For Website: (Starting point for Site Map)  Example: /var/www/index.html"),
                   page);
    indexLabel->setBuddy(editIndex);
    RzBitBtn2 = tagButton(QStringLiteral("Bro&wse..."), "RzBitBtn2", TagBrowseIndex, page);
    grid->addWidget(indexLabel, 0, 0, 1, 3);
    grid->addWidget(editIndex, 1, 0, 1, 2);
    grid->addWidget(RzBitBtn2, 1, 2);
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
    connect(editFileTypes, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.FileTypes = text;
        setModified();
    });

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
    for (auto [list, remove] : {std::pair{lstIgnoreFolders, btnRemoveFolder}, std::pair{lstIgnoreFiles, btnFileRemove}}) {
        remove->setEnabled(false);
        connect(list, &QListWidget::itemSelectionChanged, remove,
                [list, remove] { remove->setEnabled(!list->selectedItems().isEmpty()); });
        list->installEventFilter(this);
    }

    chkUsePageTitles = new QCheckBox(QStringLiteral("&Use Page Titles from TITLE Tags"), page);
    chkUsePageTitles->setObjectName(QStringLiteral("chkUsePageTitles"));
    chkUsePageTitles->setAccessibleName(QStringLiteral("Use Page Titles from TITLE Tags"));
    connect(chkUsePageTitles, &QCheckBox::toggled, this, [this](bool on) {
        m_profile.UsePageTitles = on;
        setModified();
    });
    chkLoadLast = new QCheckBox(QStringLiteral("&Load Last Saved Profile on next Startup"), page);
    chkLoadLast->setObjectName(QStringLiteral("chkLoadLast"));
    chkLoadLast->setAccessibleName(QStringLiteral("Load Last Saved Profile on next Startup"));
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
    imgGlobe->setFixedSize(48, 48);
    top->addWidget(imgGlobe);
    lblStatusTitle = boldLabel(QString(), page);
    lblStatusTitle->setObjectName(QStringLiteral("lblStatusTitle"));
    lblStatusTitle->setAccessibleName(QStringLiteral("Scan status"));
    top->addWidget(lblStatusTitle, 1);
    layout->addLayout(top);
    auto *form = new QFormLayout;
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
    memoFiles = new QPlainTextEdit(page);
    memoFiles->setObjectName(QStringLiteral("memoFiles"));
    memoFiles->setAccessibleName(QStringLiteral("Files found"));
    memoFiles->setReadOnly(true);
    memoFiles->setLineWrapMode(QPlainTextEdit::NoWrap);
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
    tvMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvMap->setEditTriggers(QAbstractItemView::EditKeyPressed);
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

    connect(tvMap, &QTreeWidget::itemSelectionChanged, this, &TfrmSiteMapMain::showSelectedFile);
    connect(tvMap, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { editItemProperties(item); });
    connect(tvMap, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int) {
        // An in-place edit of the caption is the node's new link text; nothing else to do.
    });
    connect(tvMap, &QTreeWidget::customContextMenuRequested, this, &TfrmSiteMapMain::treeContextMenu);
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
    btnOutputInsertBrowse =
        tagButton(QStringLiteral("Browse..."), "btnOutputInsertBrowse", TagInsertBrowse, typeBox);
    btnOutputInsertBrowse->setAccessibleName(QStringLiteral("Browse for the file to insert into"));
    lblInsertHelp = new QLabel(QStringLiteral("<a href=\"#\">For instructions on how to do this, click here</a>"), typeBox);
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
    rbOutputClipBoard->hide();
    rbOutputEditor->setEnabled(false);
    connect(rbOutputFile, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutFile); });
    connect(rbOutputEditor, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutEditor); });
    connect(rbOutputClipBoard, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutClipboard); });
    connect(rbOutputInsert, &QRadioButton::clicked, this, [this] { outputTypeChosen(moutInsert); });
    connect(editOutputFile, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.OutputFileName = text;
        setModified();
    });
    connect(editOutputInsert, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_profile.OutputInsert = text;
        setModified();
    });
    layout->addWidget(typeBox, 0, 0, 1, 2);

    grpColors = new QGroupBox(QStringLiteral(" Output Page Colors "), page);
    grpColors->setAccessibleName(QStringLiteral("Output Page Colors"));
    auto *colorForm = new QFormLayout(grpColors);
    auto picker = [this](const char *name, const QString &caption, ColorValue TMapProfile::*field) {
        auto *button = new MapColorButton(grpColors);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(caption);
        connect(button, &MapColorButton::colorChosen, this, [this, field](ColorValue color) {
            m_profile.*field = color;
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
    btnResetColors = tagButton(QStringLiteral("Reset Colors To Defaults"), "btnResetColors", TagResetColors, grpColors);
    colorForm->addRow(btnResetColors);
    layout->addWidget(grpColors, 1, 0);

    auto *previewBox = new QVBoxLayout;
    htmlPreview = new QTextBrowser(page);
    htmlPreview->setObjectName(QStringLiteral("htmlPreview"));
    htmlPreview->setAccessibleName(QStringLiteral("Page Preview"));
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
    pbGenerate = new QProgressBar(page);
    pbGenerate->setObjectName(QStringLiteral("pbGenerate"));
    pbGenerate->setAccessibleName(QStringLiteral("Generation progress"));
    layout->addWidget(pbGenerate);
    lblGenStatus = new QLabel(page);
    lblGenStatus->setObjectName(QStringLiteral("lblGenStatus"));
    lblGenStatus->setAccessibleName(QStringLiteral("Generation status"));
    lblGenStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(lblGenStatus);
    lblResult = new QLabel(page);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setAccessibleName(QStringLiteral("Result"));
    lblResult->setTextFormat(Qt::PlainText);
    lblResult->setWordWrap(true);
    layout->addWidget(lblResult);
    memoGenerated = new QPlainTextEdit(page);
    memoGenerated->setObjectName(QStringLiteral("memoGenerated"));
    memoGenerated->setAccessibleName(QStringLiteral("Generated site map"));
    memoGenerated->setReadOnly(true);
    memoGenerated->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memoGenerated, 1);
    auto *row = new QHBoxLayout;
    btnViewOutputFile =
        tagButton(QStringLiteral("View Output File in Default Browser..."), "btnViewOutputFile", TagViewOutput, page);
    btnCopyToClipboard = tagButton(QStringLiteral("Copy Output to Clipboard"), "btnCopyToClipboard", TagCopyOutput, page);
    row->addWidget(btnViewOutputFile);
    row->addWidget(btnCopyToClipboard);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

// ---- Buttons and pages --------------------------------------------------------------------

void TfrmSiteMapMain::ButtonClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    switch (button->property("tag").toInt()) {
    case TagNext:
        nextPage();
        break;
    case TagBack:
        previousPage();
        break;
    case TagCancel:
        // A running scan is stopped before anything closes.
        m_scanner->stop();
        if (btnCancel->text() == QLatin1String("Close"))
            accept();
        else
            reject();
        break;
    case TagOpenProfile:
        openProfile();
        break;
    case TagSaveProfile:
        if (m_profile.FileName == QLatin1String(UntitledMapProfile))
            SaveMapProfileAs();
        else
            SaveMapProfile();
        break;
    case TagAddFolder:
        addIgnoreFolder();
        break;
    case TagRemoveFolder:
        removeSelected(lstIgnoreFolders);
        break;
    case TagResetTypes:
        resetFileTypes();
        break;
    case TagBrowseIndex:
        browseIndex();
        break;
    case TagOutputBrowse:
        browseOutputFile(false);
        break;
    case TagInsertBrowse:
        browseOutputFile(true);
        break;
    case TagSaveProfileAs:
        SaveMapProfileAs();
        break;
    case TagResetColors:
        resetColors();
        break;
    case TagViewOutput:
        viewOutputFile();
        break;
    case TagFileAdd:
        addIgnoreFiles();
        break;
    case TagFileRemove:
        removeSelected(lstIgnoreFiles);
        break;
    case TagCopyOutput:
        copyOutput();
        break;
    default:
        break;
    }
}

void TfrmSiteMapMain::showPage(int page)
{
    static const char *const titles[] = {"Gathering Information", "Processing Files", "Site Map Results",
                                         "Site Map Output File Settings", "Site Map Output File Creation"};
    static const bool backOn[] = {false, false, true, true, true};
    static const bool nextOn[] = {true, false, true, true, false};
    m_page = qBound(0, page, 4);
    lblHeader->setText(kTitle + QStringLiteral(" - ") + QLatin1String(titles[m_page]));
    btnCancel->setText(QStringLiteral("Cancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    btnBack->setEnabled(backOn[m_page]);
    btnNext->setEnabled(nextOn[m_page]);
    btnNext->setText(m_page >= 3 ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
    btnNext->setAccessibleName(m_page >= 3 ? QStringLiteral("Finish") : QStringLiteral("Next"));
    pcMain->setCurrentIndex(m_page);
    if (m_page == 3) {
        updateOutputControls();
        refreshPreview();
    }
}

void TfrmSiteMapMain::nextPage()
{
    if (m_page == 0 && !QFileInfo(indexFolder()).isDir()) {
        prompts().message(kTitle, QStringLiteral("The Index Page folder cannot be found, please enter a valid path."),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        editIndex->setFocus();
        return;
    }
    if (m_page == 3) {
        if (tvMap->topLevelItemCount() == 0) {
            prompts().message(kTitle,
                              QStringLiteral("The site map is empty: no pages were found to list, so nothing "
                                             "was written."),
                              PromptIcon::Information, PromptButtons::Ok, this);
            return;
        }
        if (!checkOutputPaths())
            return;
    }
    showPage(m_page + 1);
    if (m_page == 1)
        ScanSiteFolder();
    else if (m_page == 4)
        WriteSiteMapOutput();
}

void TfrmSiteMapMain::previousPage()
{
    showPage(m_page == 2 ? 0 : m_page - 1);
}

bool TfrmSiteMapMain::checkOutputPaths()
{
    const QString index = indexFolder();
    const QString question = QStringLiteral(
        "The folder for the output file is not the same as the index folder.\n\nLinks to the pages in your site map "
        "are based on the index file location.\n\nWould you like to fix this now?\n\n");
    if (m_profile.OutputType == moutFile) {
        const QFileInfo out(m_profile.OutputFileName);
        if (withSlash(out.absolutePath()) != index) {
            const PromptAnswer answer = prompts().message(
                QStringLiteral("File Paths"),
                question + QStringLiteral("Yes\t= Fix it for me.\nNo\t= Leave it as it is.\nCancel\t= I'll fix it "
                                          "myself.\n"),
                PromptIcon::Question, PromptButtons::YesNoCancel, this);
            if (answer == PromptAnswer::Yes) {
                editOutputFile->setText(index + out.fileName());
            } else if (answer != PromptAnswer::No) {
                editOutputFile->setFocus();
                return false;
            }
        }
    } else if (m_profile.OutputType == moutInsert) {
        const QFileInfo out(m_profile.OutputInsert);
        if (withSlash(out.absolutePath()) != index) {
            const PromptAnswer answer = prompts().message(
                QStringLiteral("File Paths"),
                question + QStringLiteral("Yes\t= Allow me to edit it.\nNo\t= Leave it as it is.\n"),
                PromptIcon::Question, PromptButtons::YesNo, this);
            if (answer == PromptAnswer::Yes) {
                editOutputInsert->setFocus();
                return false;
            }
        } else if (!out.isFile()) {
            prompts().message(QStringLiteral("File Not Found"),
                              QStringLiteral("The file to insert into could not be found:\n\n") +
                                  m_profile.OutputInsert,
                              PromptIcon::Error, PromptButtons::Ok, this);
            editOutputInsert->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmSiteMapMain::enableEditorOutput(bool on)
{
    m_editorOutput = on;
    rbOutputEditor->setEnabled(on);
}

QString TfrmSiteMapMain::indexFolder() const
{
    if (m_profile.IndexPage.trimmed().isEmpty())
        return {};
    return withSlash(QFileInfo(m_profile.IndexPage.trimmed()).absolutePath());
}

QString TfrmSiteMapMain::profilesFolder() const
{
    return AppPaths::programFolder() + QStringLiteral("/Profiles/");
}

void TfrmSiteMapMain::setCaption()
{
    setWindowTitle(kTitle + QStringLiteral(" - ") + m_profile.FileName);
}

void TfrmSiteMapMain::setModified()
{
    if (!m_loading)
        m_profile.Modified = true;
}

// ---- Profiles -----------------------------------------------------------------------------

void TfrmSiteMapMain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void TfrmSiteMapMain::firstActivation()
{
    QString message;
    if (!LoadSiteMapSettings(m_settings, &message))
        prompts().message(kTitle, message, PromptIcon::Warning, PromptButtons::Ok, this);
    m_loading = true;
    chkLoadLast->setChecked(m_settings.LoadLast);
    m_loading = false;
    if (m_profileFile.isEmpty()) {
        if (m_settings.LoadLast && QFileInfo(m_settings.LastFile).isFile())
            LoadMapProfile(m_settings.LastFile);
    } else if (QFileInfo(m_profileFile).isFile()) {
        LoadMapProfile(m_profileFile);
    }
    editIndex->setFocus();
    m_globe = GlobeFrames::frames(48);
}

void TfrmSiteMapMain::profileToControls()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    const TMapProfile p = m_profile; // the box handlers below write into m_profile
    editIndex->setText(p.IndexPage);
    editFileTypes->setText(p.FileTypes);
    lstIgnoreFolders->clear();
    lstIgnoreFolders->addItems(splitLines(p.IgnoreFolders));
    lstIgnoreFiles->clear();
    lstIgnoreFiles->addItems(splitLines(p.IgnoreFiles));
    editOutputFile->setText(p.OutputFileName.isEmpty() ? m_profile.OutputFileName : p.OutputFileName);
    editOutputInsert->setText(p.OutputInsert);
    chkUsePageTitles->setChecked(p.UsePageTitles);
    chkClassAttribs->setChecked(p.ClassAttribs);
    chkAddImages->setChecked(p.AddImages);
    chkNoFolderImages->setChecked(p.NoFolderImages);
    chkNoFolderImages->setEnabled(p.AddImages);
    chkNoFolderLinks->setChecked(p.NoFolderLinks);
    // The clipboard choice is not offered: such a profile writes a file.
    m_profile.OutputType = p.OutputType == moutClipboard ? moutFile : p.OutputType;
    if (m_profile.OutputType == moutEditor && !m_editorOutput)
        m_profile.OutputType = moutFile;
    // Every picker is set from its value, "None" included, so no earlier profile's
    // choice lingers.
    clrBackground->setColor(p.clrBackground);
    clrText->setColor(p.clrText);
    clrLink->setColor(p.clrLink);
    clrVisited->setColor(p.clrVisited);
    clrActive->setColor(p.clrActive);
    (p.OutputFormat == mfmtList ? rbFormatList : rbFormatParagraph)->setChecked(true);
    updateOutputControls();
    m_loading = wasLoading;
    m_profile.Modified = false;
}

void TfrmSiteMapMain::LoadMapProfile(const QString &path)
{
    m_settings.LastFile = path;
    QString message;
    if (!LoadMapProfileFile(path, m_profile, &message)) {
        prompts().message(kTitle, message, PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    profileToControls();
    setCaption();
}

bool TfrmSiteMapMain::SaveMapProfile()
{
    m_settings.LastFile = m_profile.FileName;
    QString message;
    if (!SaveMapProfileFile(m_profile.FileName, m_profile, &message)) {
        prompts().message(kTitle, message, PromptIcon::Error, PromptButtons::Ok, this);
        return false;
    }
    m_profile.Modified = false;
    setCaption();
    return true;
}

bool TfrmSiteMapMain::SaveMapProfileAs()
{
    QString start;
    if (m_profile.FileName == QLatin1String(UntitledMapProfile)) {
        QDir().mkpath(profilesFolder());
        start = profilesFolder() + QLatin1String(UntitledMapProfile);
    } else {
        const QFileInfo info(m_profile.FileName);
        start = info.dir().exists() ? info.absoluteFilePath() : profilesFolder() + info.fileName();
    }
    QString path = chooser().saveFile(this, QStringLiteral("Save Profile As"), start, kProfileFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".tlp");
    m_profile.FileName = path;
    return SaveMapProfile();
}

bool TfrmSiteMapMain::SaveProfilePrompt()
{
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Save Profile"),
        QStringLiteral("The settings for the current profile have changed.\n\nDo you wish to save this profile?"),
        PromptIcon::Question, PromptButtons::YesNoCancel, this);
    if (answer == PromptAnswer::Cancel || answer == PromptAnswer::None)
        return false;
    if (answer == PromptAnswer::Yes) {
        const bool saved =
            m_profile.FileName == QLatin1String(UntitledMapProfile) ? SaveMapProfileAs() : SaveMapProfile();
        return saved;
    }
    return true;
}

void TfrmSiteMapMain::openProfile()
{
    if (m_profile.Modified && !SaveProfilePrompt())
        return;
    const QFileInfo current(m_profile.FileName);
    const QString start = current.isAbsolute() && current.dir().exists() ? current.absolutePath() : profilesFolder();
    const QString path = chooser().openFile(this, QStringLiteral("Open Profile"), start, kProfileFilter);
    if (path.isEmpty())
        return;
    if (m_page != 0) {
        m_scanner->stop();
        showPage(0);
    }
    LoadMapProfile(path);
}

void TfrmSiteMapMain::done(int result)
{
    // Closing asks about unsaved profile changes; a scan never outlives the window.
    if (m_profile.Modified && !SaveProfilePrompt())
        return;
    m_scanner->stop();
    m_globeTimer->stop();
    QDialog::done(result);
}

void TfrmSiteMapMain::closeEvent(QCloseEvent *event)
{
    // The window's close box is Cancel.
    event->ignore();
    reject();
}

bool TfrmSiteMapMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == lstIgnoreFolders && key->key() == Qt::Key_Delete && btnRemoveFolder->isEnabled()) {
            removeSelected(lstIgnoreFolders);
            return true;
        }
        if (watched == lstIgnoreFiles && key->key() == Qt::Key_Delete && btnFileRemove->isEnabled()) {
            removeSelected(lstIgnoreFiles);
            return true;
        }
        if (watched == tvMap) { // while a caption is edited, keys go to the edit box
            if (key->key() == Qt::Key_Delete) {
                deleteSelectedNodes();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers().testFlag(Qt::AltModifier)) {
                editItemProperties(tvMap->currentItem());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Page 0 -------------------------------------------------------------------------------

void TfrmSiteMapMain::indexChanged(const QString &text)
{
    m_profile.IndexPage = text;
    setModified();
    if (m_profile.OutputFileName.isEmpty() && !text.trimmed().isEmpty()) {
        const bool wasLoading = m_loading;
        m_loading = true; // filled in for the user, not a change of theirs
        editOutputFile->setText(indexFolder() + QStringLiteral("sitemap.html"));
        m_loading = wasLoading;
    }
}

void TfrmSiteMapMain::browseIndex()
{
    QString start = indexFolder();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QFileInfo(profilesFolder()).isDir() ? profilesFolder() : QString();
    const QString path = chooser().openFile(
        this, QStringLiteral("Index Page"), start,
        QStringLiteral("HTML Files (*.htm *.html *.php *.php4 *.php5 *.asp);;All Files (*)"));
    if (path.isEmpty())
        return;
    editIndex->setText(path);
    const QString folder = indexFolder();
    QList<QListWidgetItem *> invalid;
    for (int i = 0; i < lstIgnoreFolders->count(); ++i) {
        if (!lstIgnoreFolders->item(i)->text().startsWith(folder))
            invalid.append(lstIgnoreFolders->item(i));
    }
    if (invalid.isEmpty())
        return;
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Subfolders Invalid"),
        QStringLiteral("One or more the subfolders in the folder ignore list is no longer valid for the index file "
                       "path.\r\n\r\nKeeping these in the list won't affect the output.\r\n\r\nWould you like to "
                       "remove the invalid entries?"),
        PromptIcon::Question, PromptButtons::YesNo, this);
    if (answer == PromptAnswer::Yes) {
        qDeleteAll(invalid);
        storeIgnoreLists();
    }
}

void TfrmSiteMapMain::resetFileTypes()
{
    const QString types = QLatin1String(DefaultMapFileTypes);
    const PromptAnswer answer = prompts().message(
        QStringLiteral("Reset File Types"),
        QStringLiteral("Do you wish to reset the File Types to include to the following default?\n\n") + types,
        PromptIcon::Question, PromptButtons::YesNo, this);
    if (answer == PromptAnswer::Yes)
        editFileTypes->setText(types);
}

void TfrmSiteMapMain::addIgnoreFolder()
{
    const QString index = indexFolder();
    if (index.isEmpty() || !QFileInfo(index).isDir()) {
        prompts().message(QStringLiteral("Select Index File First"),
                          QStringLiteral("Folders to ignore is based on the path of the index file, please select the "
                                         "index file before selecting folders to ignore."),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        editIndex->setFocus();
        return;
    }
    if (m_folderDialogRoot.isEmpty())
        m_folderDialogRoot = index;
    const QString chosen = chooser().folder(this, QStringLiteral("Select a Folder to Ignore"), m_folderDialogRoot);
    if (chosen.isEmpty())
        return;
    const QString folder = withSlash(QDir::cleanPath(chosen));
    const QList<QListWidgetItem *> existing = lstIgnoreFolders->findItems(folder, Qt::MatchExactly);
    if (!existing.isEmpty()) {
        prompts().message(kTitle, QStringLiteral("The folder you selected is already in the list."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        lstIgnoreFolders->setCurrentItem(existing.first());
        lstIgnoreFolders->setFocus();
        return;
    }
    lstIgnoreFolders->addItem(folder);
    storeIgnoreLists();
}

void TfrmSiteMapMain::addIgnoreFiles()
{
    QString start = indexFolder();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = AppPaths::programFolder();
    const QStringList files =
        chooser().openFiles(this, QStringLiteral("Files to Ignore"), start, QStringLiteral("All Files (*)"));
    for (const QString &file : files) {
        const QString path = QDir::cleanPath(file);
        if (lstIgnoreFiles->findItems(path, Qt::MatchExactly).isEmpty())
            lstIgnoreFiles->addItem(path);
    }
    if (!files.isEmpty())
        storeIgnoreLists();
}

void TfrmSiteMapMain::removeSelected(QListWidget *list)
{
    qDeleteAll(list->selectedItems());
    storeIgnoreLists();
}

void TfrmSiteMapMain::storeIgnoreLists()
{
    m_profile.IgnoreFolders = listLines(lstIgnoreFolders).join(kCrLf);
    m_profile.IgnoreFiles = listLines(lstIgnoreFiles).join(kCrLf);
    setModified();
}

// ---- Page 1: the scan ---------------------------------------------------------------------

bool TfrmSiteMapMain::isScanning() const
{
    return m_scanner->isRunning();
}

void TfrmSiteMapMain::ScanSiteFolder()
{
    m_filesFound = 0;
    lblStatusTitle->setText(QStringLiteral("Searching for files, please wait...."));
    btnNext->setEnabled(false);
    btnBack->setEnabled(false);
    memoFiles->clear();
    tvMap->clear();
    m_folderNodes.clear();
    lblLinkFileName->setText(QStringLiteral("[none]"));
    lblFileCount->setText(QStringLiteral("0"));
    if (!m_globe.isEmpty()) {
        imgGlobe->setPixmap(m_globe.first());
        m_globeTimer->start();
    }

    SiteMapScanOptions options;
    options.root = indexFolder();
    options.fileTypes = m_profile.FileTypes;
    for (const QString &folder : listLines(lstIgnoreFolders))
        options.ignoreFolders.insert(withSlash(folder));
    for (const QString &file : listLines(lstIgnoreFiles))
        options.ignoreFiles.insert(file);
    if (m_profile.OutputType == moutFile)
        options.outputFile = QDir::cleanPath(QFileInfo(m_profile.OutputFileName).absoluteFilePath());
    else if (m_profile.OutputType == moutInsert)
        options.outputFile = QDir::cleanPath(QFileInfo(m_profile.OutputInsert).absoluteFilePath());
    options.usePageTitles = m_profile.UsePageTitles;
    m_scanner->start(options);
}

void TfrmSiteMapMain::scanLookingIn(const QString &folder, bool ignored)
{
    lblLookingIn->setText(folder);
    memoFiles->appendPlainText((ignored ? QStringLiteral("Ignoring Folder: ") : QStringLiteral("Scanning Folder: ")) +
                               folder);
}

void TfrmSiteMapMain::scanFileListed(const QString &path)
{
    lblFileFound->setText(path);
    memoFiles->appendPlainText(QStringLiteral("  ") + path);
}

QTreeWidgetItem *TfrmSiteMapMain::FindFolderNode(const QString &folder) const
{
    return m_folderNodes.value(folder, nullptr);
}

void TfrmSiteMapMain::AddSiteMapNode(const TDataRec &rec, int picture)
{
    QTreeWidgetItem *parent = nullptr;
    if (rec.IsFolder) {
        QString path = rec.NodePath;
        path.chop(1);
        parent = FindFolderNode(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    } else {
        parent = FindFolderNode(rec.NodeFolder);
        ++m_filesFound;
        lblFileCount->setText(QString::number(m_filesFound));
    }
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvMap);
    item->setText(0, rec.LinkText);
    item->setToolTip(0, rec.NodePath);
    item->setData(0, RolePath, rec.NodePath);
    item->setData(0, RoleFolder, rec.NodeFolder);
    item->setData(0, RoleIsFolder, rec.IsFolder);
    item->setData(0, RoleURL, rec.LinkURL);
    item->setData(0, RolePicture, picture);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    const QStyle::StandardPixmap icon = picture == int(SiteMapPicture::Folder) ? QStyle::SP_DirIcon
                                        : picture == int(SiteMapPicture::Image) ? QStyle::SP_FileDialogContentsView
                                                                                : QStyle::SP_FileIcon;
    item->setIcon(0, style()->standardIcon(icon));
    if (rec.IsFolder && !m_folderNodes.contains(rec.NodeFolder))
        m_folderNodes.insert(rec.NodeFolder, item);
}

void TfrmSiteMapMain::scanFinished(int filesFound, bool stopped)
{
    m_globeTimer->stop();
    memoFiles->appendPlainText(QStringLiteral("Total Files: ") + QString::number(filesFound));
    m_folderNodes.clear();
    if (stopped)
        return;
    RemoveEmptyFolders();
    if (QTreeWidgetItem *first = tvMap->topLevelItem(0)) {
        first->setExpanded(true);
        tvMap->expandAll();
        tvMap->setCurrentItem(first);
        tvMap->scrollToItem(first);
        lblLinkFileName->setText(first->data(0, RolePath).toString());
    }
    lblLookingIn->clear();
    lblFileFound->clear();
    lblStatusTitle->setText(QStringLiteral("Search Complete! Press Next to View Results."));
    if (m_page == 1)
        showPage(2);
}

void TfrmSiteMapMain::RemoveEmptyFolders()
{
    QList<QTreeWidgetItem *> all;
    for (QTreeWidgetItemIterator it(tvMap); *it; ++it)
        all.append(*it);
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = all[i];
        if (item->data(0, RoleIsFolder).toBool() && item->childCount() == 0)
            delete item;
    }
}

QList<SiteMapNode> TfrmSiteMapMain::mapNodes() const
{
    QList<SiteMapNode> nodes;
    for (QTreeWidgetItemIterator it(tvMap); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        SiteMapNode node;
        node.data.NodePath = item->data(0, RolePath).toString();
        node.data.LinkText = item->text(0);
        node.data.NodeFolder = item->data(0, RoleFolder).toString();
        node.data.IsFolder = item->data(0, RoleIsFolder).toBool();
        node.data.LinkURL = item->data(0, RoleURL).toString();
        node.picture = SiteMapPicture(item->data(0, RolePicture).toInt());
        for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            ++node.level;
        nodes.append(node);
    }
    return nodes;
}

// ---- Page 2 -------------------------------------------------------------------------------

void TfrmSiteMapMain::showSelectedFile()
{
    const QList<QTreeWidgetItem *> selected = tvMap->selectedItems();
    lblLinkFileName->setText(selected.size() == 1 ? selected.first()->data(0, RolePath).toString()
                                                  : QStringLiteral("[none]"));
}

void TfrmSiteMapMain::editItemProperties(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QString text = item->text(0);
    QString url = item->data(0, RoleURL).toString();
    if (EditSiteMapItem(item->data(0, RolePath).toString(), text, url, this)) {
        item->setText(0, text);
        item->setData(0, RoleURL, url);
    }
}

void TfrmSiteMapMain::deleteSelectedNodes()
{
    const QList<QTreeWidgetItem *> selected = tvMap->selectedItems();
    if (selected.isEmpty())
        return;
    if (m_profile.ConfirmDelete &&
        prompts().message(QStringLiteral("Confirm Removal"),
                          QStringLiteral("Do you wish to remove the selected site map nodes from the tree?"),
                          PromptIcon::Question, PromptButtons::YesNo, this) != PromptAnswer::Yes)
        return;
    // A selected node inside another selected one goes with its ancestor.
    QList<QTreeWidgetItem *> roots;
    for (QTreeWidgetItem *item : selected) {
        bool inside = false;
        for (QTreeWidgetItem *p = item->parent(); p && !inside; p = p->parent())
            inside = selected.contains(p);
        if (!inside)
            roots.append(item);
    }
    qDeleteAll(roots);
    showSelectedFile();
}

void TfrmSiteMapMain::treeContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = tvMap->itemAt(pos);
    if (!item)
        return;
    tvMap->setCurrentItem(item);
    const bool first = item == tvMap->topLevelItem(0);
    const bool folder = item->data(0, RoleIsFolder).toBool();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmMap"));
    menu.setAccessibleName(QStringLiteral("Site map item"));
    QAction *ignoreFolder = menu.addAction(QStringLiteral("Add Folder to Ignore List"));
    ignoreFolder->setEnabled(folder && !first);
    QAction *ignoreFile = menu.addAction(QStringLiteral("Add File to Ignore List"));
    ignoreFile->setEnabled(!folder && !first);
    QAction *remove = menu.addAction(QStringLiteral("Delete Item and SubItems"));
    remove->setEnabled(!first);
    menu.addSeparator();
    QAction *editText = menu.addAction(QStringLiteral("Edit Item Text"));
    QAction *properties = menu.addAction(QStringLiteral("Properties..."));
    QAction *chosen = menu.exec(tvMap->viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    if (chosen == ignoreFolder) {
        const QString path = item->data(0, RoleFolder).toString();
        if (lstIgnoreFolders->findItems(path, Qt::MatchExactly).isEmpty())
            lstIgnoreFolders->addItem(path);
        storeIgnoreLists();
        delete item;
    } else if (chosen == ignoreFile) {
        const QString path = item->data(0, RolePath).toString();
        if (lstIgnoreFiles->findItems(path, Qt::MatchExactly).isEmpty())
            lstIgnoreFiles->addItem(path);
        storeIgnoreLists();
        delete item;
        showSelectedFile();
    } else if (chosen == remove) {
        tvMap->clearSelection();
        item->setSelected(true);
        deleteSelectedNodes();
    } else if (chosen == editText) {
        tvMap->editItem(item);
    } else if (chosen == properties) {
        editItemProperties(item);
    }
}

// ---- Page 3 -------------------------------------------------------------------------------

void TfrmSiteMapMain::outputTypeChosen(TMapOutputType type)
{
    m_profile.OutputType = type;
    setModified();
    updateOutputControls();
}

void TfrmSiteMapMain::updateOutputControls()
{
    const TMapOutputType type = m_profile.OutputType;
    rbOutputFile->setChecked(type == moutFile);
    rbOutputEditor->setChecked(type == moutEditor);
    rbOutputClipBoard->setChecked(type == moutClipboard);
    rbOutputInsert->setChecked(type == moutInsert);
    editOutputFile->setEnabled(type == moutFile);
    btnOutputFileBrowse->setEnabled(type == moutFile);
    // Inserting is offered only to a profile that asks for it, and then its target shows.
    const bool insert = type == moutInsert;
    for (QWidget *w : std::initializer_list<QWidget *>{rbOutputInsert, editOutputInsert, btnOutputInsertBrowse,
                                                       lblInsertHelp}) {
        w->setVisible(insert);
        w->setEnabled(insert);
    }
    grpColors->setEnabled(type == moutFile || type == moutEditor);
}

void TfrmSiteMapMain::browseOutputFile(bool insert)
{
    const QString current = insert ? m_profile.OutputInsert : m_profile.OutputFileName;
    const QString start = current.isEmpty() ? indexFolder() + QStringLiteral("sitemap.html") : current;
    const QString path = chooser().saveFile(this, QStringLiteral("Output File"), start,
                                            QStringLiteral("HTML Files (*.htm *.html)"));
    if (path.isEmpty())
        return;
    (insert ? editOutputInsert : editOutputFile)->setText(path);
}

void TfrmSiteMapMain::insertInstructions()
{
    const QString start = QLatin1String(SiteMapStartMarker);
    const QString end = QLatin1String(SiteMapEndMarker);
    const PromptAnswer answer = prompts().message(
        QStringLiteral("File Insert Instructions"),
        QStringLiteral("To insert the site map HTML into an existing file, simply place the following HTML comments "
                       "in the document:\n\n%1\n%2\n\nWhen the file is saved, all existing text between these "
                       "markers will be replaced with the currently generated site map.\n\nWould you like to copy "
                       "these HTML comments to the clipboard at this time?")
            .arg(start, end),
        PromptIcon::Question, PromptButtons::YesNo, this);
    if (answer == PromptAnswer::Yes)
        QApplication::clipboard()->setText(start + kCrLf + end);
}

void TfrmSiteMapMain::resetColors()
{
    clrBackground->choose(ColorValues::White);
    clrText->choose(ColorValues::Black);
    clrLink->choose(ColorValues::Blue);
    clrVisited->choose(ColorValues::Purple);
    clrActive->choose(ColorValues::Red);
}

void TfrmSiteMapMain::refreshPreview()
{
    const SiteMapPageOptions o = m_profile.pageOptions();
    const QString html =
        QStringLiteral("<html>\r\n") + BuildSiteMapBodyTag(o) + QStringLiteral("Page Text will look like this!<BR><BR>\r\n") +
        QStringLiteral("<font color=\"%1\"><u>Links will look like this!</u></font><BR>\r\n").arg(SiteMapColorText(o.link)) +
        QStringLiteral("<font color=\"%1\"><U>Visited Links will look like this!</U></font><BR>\r\n")
            .arg(SiteMapColorText(o.visited)) +
        QStringLiteral("<font color=\"%1\"><U>Active Links will look like this!</U></font><BR><BR>\r\n")
            .arg(SiteMapColorText(o.active)) +
        QStringLiteral("</body>\r\n</html>");
    htmlPreview->setHtml(html);
}

// ---- Page 4 -------------------------------------------------------------------------------

void TfrmSiteMapMain::WriteSiteMapOutput()
{
    const QList<SiteMapNode> nodes = mapNodes();
    const SiteMapPageOptions options = m_profile.pageOptions();
    pbGenerate->setRange(0, qMax(1, int(nodes.size())));
    pbGenerate->setValue(0);
    btnViewOutputFile->setEnabled(false);
    btnCopyToClipboard->setEnabled(false);
    setBold(lblGenStatus, false);
    setBold(lblResult, false);
    lblResult->clear();
    lblGenStatus->clear();

    static const char *const kinds[] = {
        "Generating Site Map to the clipboard...", "Generating Site Map to specified file...",
        "Generating Site Map, Inserting into specified file...", "Generating Site Map to Open in Editor..."};
    lblGeneratingType->setText(QLatin1String(kinds[int(m_profile.OutputType)]));

    const bool fragment = m_profile.OutputType == moutClipboard || m_profile.OutputType == moutInsert;
    m_generated = GenerateSiteMapHtml(nodes, options, fragment);
    pbGenerate->setValue(pbGenerate->maximum());

    bool ok = true;
    QString error;
    switch (m_profile.OutputType) {
    case moutClipboard:
        QApplication::clipboard()->setText(m_generated);
        lblResult->setText(QStringLiteral("Your generated Site Map is on the Clipboard."));
        memoGenerated->setPlainText(m_generated);
        break;
    case moutFile: {
        m_generated = BuildSiteMapPage(m_generated, options);
        const QString path = m_profile.OutputFileName;
        ok = TextCodec::saveFileAtomic(path, m_generated.toUtf8(), &error);
        if (ok) {
            if (options.addImages)
                CopyMapPictures(path);
            lblResult->setText(QStringLiteral("Your generated Site Map was saved to the following file:\n") + path);
            btnViewOutputFile->setEnabled(true);
            btnCopyToClipboard->setEnabled(true);
        } else {
            prompts().message(kTitle, QStringLiteral("The site map could not be saved to %1:\n\n%2").arg(path, error),
                              PromptIcon::Error, PromptButtons::Ok, this);
            lblResult->setText(QStringLiteral("The site map was not saved."));
        }
        memoGenerated->setPlainText(m_generated);
        break;
    }
    case moutInsert: {
        const QString path = m_profile.OutputInsert;
        const SiteMapInsertResult result = InsertSiteMapIntoFile(path, m_generated, &error);
        ok = result == SiteMapInsertResult::Inserted;
        if (result == SiteMapInsertResult::FileMissing) {
            prompts().message(QStringLiteral("File Not Found"),
                              QStringLiteral("Could not locate the following file:\n\n%1\n\nPlease check the Output "
                                             "Settings.")
                                  .arg(path),
                              PromptIcon::Error, PromptButtons::Ok, this);
        } else if (result == SiteMapInsertResult::MarkersMissing) {
            prompts().message(QStringLiteral("Site Map Tags Missing"),
                              QStringLiteral("The file does not appear to have Site Map Tags in it.\n\nPlease ensure "
                                             "the file has the following tags in it:\n\n<!-- sitemap --><!-- sitemap "
                                             "end -->"),
                              PromptIcon::Error, PromptButtons::Ok, this);
        } else if (result == SiteMapInsertResult::WriteFailed) {
            prompts().message(kTitle, QStringLiteral("The site map could not be written to %1:\n\n%2").arg(path, error),
                              PromptIcon::Error, PromptButtons::Ok, this);
        }
        if (ok) {
            if (options.addImages)
                CopyMapPictures(path);
            lblResult->setText(QStringLiteral("Your generated Site Map was inserted into the following file:\n") +
                               path);
            btnViewOutputFile->setEnabled(true);
            btnCopyToClipboard->setEnabled(true);
            memoGenerated->setPlainText(TextCodec::readFile(path).text);
        } else {
            lblResult->setText(QStringLiteral("The site map was not inserted; the file was left as it was."));
            memoGenerated->setPlainText(m_generated);
        }
        break;
    }
    case moutEditor:
        m_generated = BuildSiteMapPage(m_generated, options);
        lblResult->setText(QStringLiteral("Your generated Site Map is ready to be opened in the Editor."));
        memoGenerated->setPlainText(m_generated);
        break;
    }
    lblGenStatus->setText(ok ? QStringLiteral("Generation Complete!") : QStringLiteral("Generation Failed!"));
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setAccessibleName(QStringLiteral("Close"));
    setBold(lblGenStatus, true);
    setBold(lblResult, true);
    if (ok && m_profile.OutputType == moutEditor)
        accept();
}

void TfrmSiteMapMain::viewOutputFile()
{
    const QString path = m_profile.OutputType == moutInsert ? m_profile.OutputInsert : m_profile.OutputFileName;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmSiteMapMain::copyOutput()
{
    QApplication::clipboard()->setText(memoGenerated->toPlainText());
}

// ---- Entry --------------------------------------------------------------------------------

bool ExecuteSiteMap(const QString &profilePath, QString &pageText, QString &outputFile)
{
    auto form = std::make_unique<TfrmSiteMapMain>(DialogSupport::dialogOwner());
    form->enableEditorOutput(true);
    form->setProfileFile(profilePath);
    if (form->exec() != QDialog::Accepted || form->generatedText().isEmpty())
        return false;
    const TMapProfile &p = form->profile();
    pageText = form->generatedText();
    switch (p.OutputType) {
    case moutEditor: {
        outputFile = withSlash(QFileInfo(p.IndexPage.trimmed()).absolutePath()) + QStringLiteral("sitemap.html");
        return true;
    }
    case moutFile:
        outputFile = p.OutputFileName;
        return false;
    case moutInsert:
        outputFile = p.OutputInsert;
        return false;
    case moutClipboard:
        outputFile.clear();
        return false;
    }
    return false;
}
