/*
 * Builds and runs the Preferences dialog. The constructor builds seven tab pages into member
 * widgets, fills them from the values LoadPreferenceValues reads from IniFileName, and the OK
 * handler reads them back through values() and writes them with save(). Settings the form does not
 * show pass through untouched, because values() starts from the loaded copy m_loaded. Browser
 * entries and edited highlighter scripts are written as soon as they change, so closing without OK
 * does not undo them. The compression note and the saved toolbar list are filled lazily, the first
 * time their page is current, guarded by m_compressFilled and m_toolbarsFilled.
 */
#include "app/PreferencesForm.h"

#include "app/HighlightStyleForm.h"
#include "authoring/DialogSupport.h"
#include "core/FileWrite.h"
#include "core/GeneralHelpers.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"
#include "shell/BarLayouts.h"
#include "shell/CommandDialogs.h"
#include "shell/EditorSettings.h"
#include "shell/FormWidgets.h"
#include "shell/GeneralUtils.h"
#include "shell/ParserScriptEdit.h"
#include "shell/SettingsKeys.h"
#include "shell/SynEditUtil.h"
#include "shell/tsEditorConst.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace K = SettingsKeys;

namespace
{

// On Linux a program has no ".exe": the application filters list every file.
const QString BrowserFilter = QStringLiteral("Applications (*.exe)|*");
// Each filter is a list of caption and pattern pairs separated by '|'; this one has two pairs, the
// other two filters have one each.
const QString ApplicationFilter = QStringLiteral("Applications (*.exe)|*|All Files (*.*)|*.*");
const QString AreamarkFilter = QStringLiteral("Applications (*.exe)|*");

using DialogSupport::named;

// Makes the small "..." browse button used on the Testing, Applications and Directories pages,
// parented to the page and given its object and accessible names through DialogSupport::named.
QToolButton *browseButton(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *button = named(new QToolButton(parent), name, accessibleName);
    button->setText(QStringLiteral("..."));
    return button;
}

// Creates an unparented group box whose accessible name is its own title; it gets its parent when
// a layout on the page takes it.
QGroupBox *group(const QString &title, const char *name)
{
    return named(new QGroupBox(title), name, title);
}

// The compression note, filled when the page is first shown.
QString compressNote()
{
    // The lines are joined with newlines, so the empty QString becomes a blank line between the
    // bullet points and the closing paragraph.
    return QStringList{
        QStringLiteral("This option compresses files as they are sent to your server. (The original file IS NOT "
                       "modified.)"),
        QStringLiteral("Compression of the HTML files has the following benefits:"),
        QStringLiteral("* Faster Uploads."),
        QStringLiteral("* Faster Downloads for visitors to your page."),
        QStringLiteral("* Makes it harder for people to \"steal\" (read) your html code."),
        QString(),
        QStringLiteral("Compression consists of removing characters that are not needed and replacing some tags "
                       "with shorter tags with the same functionality."),
    }
        .join(QLatin1Char('\n'));
}

// Pairs the caption shown in the highlighter combo box with the parser script file name stored as
// that item's data; btnEditorOptionsClick reads the script name back, both to load the file and to
// name the saved copy.
struct Highlighter {
    const char *caption;
    const char *script;
};
const Highlighter highlighters[] = {
    {"HTML Documents", "html.tsm"},
    {"Perl Documents", "perl.tsm"},
    {"Text Documents", "text.tsm"},
    {"Style Sheet Documents", "css.tsm"},
};

} // namespace

// The pages are built before anything is loaded, because showValues writes into the widgets the
// build functions create and stores in member pointers.
TfrmPreferences::TfrmPreferences(QWidget *owner, const PreferencesHooks &hooks) : QDialog(owner), m_hooks(hooks)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAccessibleName(QStringLiteral("Preferences"));

    auto *layout = new QVBoxLayout(this);
    pcPreferences = named(new QTabWidget(this), "pcPreferences", QStringLiteral("Preference pages"));
    // Every page's tab stays in sight: the dialog is made wide enough for all seven (unless
    // the screen is not, see below).
    pcPreferences->setUsesScrollButtons(false);
    layout->addWidget(pcPreferences);
    // Each build function assigns its member widget pointers, so every page must exist before
    // showValues, values() or the lazy fill handlers touch them.
    pcPreferences->addTab(tsGeneral = buildGeneral(), QStringLiteral("&General"));
    pcPreferences->addTab(tsFiles = buildFiles(), QStringLiteral("&Files"));
    pcPreferences->addTab(tsTesting = buildTesting(), QStringLiteral("Testing && &Uploading"));
    pcPreferences->addTab(tsApps = buildApps(), QStringLiteral("&Applications"));
    pcPreferences->addTab(tsDirs = buildDirs(), QStringLiteral("&Directories"));
    pcPreferences->addTab(tsToolbars = buildToolbars(), QStringLiteral("&Toolbars"));
    pcPreferences->addTab(tsHighlighting2 = buildHighlighting(), QStringLiteral("&Highlighting"));
    const struct {
        QWidget *page;
        const char *name;
    } pages[] = {{tsGeneral, "tsGeneral"},
                 {tsFiles, "tsFiles"},
                 {tsTesting, "tsTesting"},
                 {tsApps, "tsApps"},
                 {tsDirs, "tsDirs"},
                 {tsToolbars, "tsToolbars"},
                 {tsHighlighting2, "tsHighlighting2"}};
    // Object names let setStartPage find a page by name, such as "tsDirs"; the accessible name is
    // the tab text with its mnemonic ampersands removed, so "&General" becomes "General".
    for (const auto &p : pages) {
        p.page->setObjectName(QString::fromLatin1(p.name));
        p.page->setAccessibleName(pcPreferences->tabText(pcPreferences->indexOf(p.page)).remove(QLatin1Char('&')));
    }

    // The shared helper supplies OK, Cancel and Help; only OK gets a handler in this file, and
    // Help is tied to the Preferences help topic.
    const DialogSupport::DialogButtons buttons = DialogSupport::addDialogButtons(this, layout);
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    btnHelp = buttons.btnHelp;
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Preferences);
    btnHelp->setAccessibleName(QStringLiteral("Help"));
    // save() runs before accept(), so the ini file and the non-preview hook are updated before
    // ShowPreferences sees Accepted. No other code here calls save(), so a dialog closed any other
    // way writes no preference values.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        save();
        accept();
    });
    // Fills a page's lazy content the first time it becomes current; the flags stop a later return
    // to the tab from refilling the note or reloading the toolbar list.
    connect(pcPreferences, &QTabWidget::currentChanged, this, [this] {
        if (pcPreferences->currentWidget() == tsTesting && !m_compressFilled) {
            MemoCompress->setPlainText(compressNote());
            m_compressFilled = true;
        } else if (pcPreferences->currentWidget() == tsToolbars && !m_toolbarsFilled) {
            fillToolbarList();
        }
    });

    // The hook's string, when a pointer is given, is passed to LoadPreferenceValues with the ini
    // file name; save() hands the newly saved string back through the same pointer.
    QString nonPreview = m_hooks.nonPreviewUser ? *m_hooks.nonPreviewUser : QString();
    m_loaded = LoadPreferenceValues(IniFileName, nonPreview);
    // m_loaded is kept because values() copies it and overwrites only the fields the form shows.
    showValues(m_loaded);
    // A screen too narrow for all seven tabs (a large font) gets tabs that scroll.
    pcPreferences->setUsesScrollButtons(minimumSizeHint().width() > screenRoom(this).width());
    resizeToDesign(this);
}

// Lays out the General page on a grid: five radio groups fill columns 0 and 1 (three and two
// groups), the proper-case box takes row 2 of column 1, the check boxes take column 2 across rows
// 0 to 2, and row 3 stretches to keep everything at the top.
QWidget *TfrmPreferences::buildGeneral()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    struct Option {
        QRadioButton **button;
        const char *name;
        const char *caption;
    };
    // A titled group of choices, one under the other, placed in the page's grid.
    const auto choices = [&](const char *title, const char *name, std::initializer_list<Option> options, int row,
                             int column) {
        // Each radio button is written into the member that Option.button points to, so showValues
        // and values() can reach it. The buttons of one call share that group box as parent, and
        // Qt's auto-exclusive radio buttons exclude only their siblings, so each group allows
        // exactly one choice.
        auto *box = group(QString::fromLatin1(title), name);
        auto *boxLayout = new QVBoxLayout(box);
        for (const Option &option : options) {
            const QString caption = QString::fromLatin1(option.caption);
            *option.button = named(new QRadioButton(caption), option.name, caption);
            boxLayout->addWidget(*option.button);
        }
        grid->addWidget(box, row, column);
    };
    choices("&Application Startup", "grpStartup",
            {{&optOpenNone, "optOpenNone", "No Open Document"},
             {&optOpenNew, "optOpenNew", "Open New Document"},
             {&optOpenLast, "optOpenLast", "Open Last Open Document"}},
            0, 0);
    choices("Resources Panel ", "grpResources",
            {{&optResAuto, "optResAuto", "Auto Show and Hide (Slide out on mouseover)"},
             {&optResDock, "optResDock", "Pinned to left side"},
             {&optResMode, "optResMode", "Remember the last state"},
             {&optResPin1, "optResPin1", "Pin to left on first slide out"}},
            1, 0);
    choices("Mouse Action Slide In and Out ", "grpMouse",
            {{&optResMouseOver, "optResMouseOver", "On Mouse Over"},
             {&optResMouseClick, "optResMouseClick", "On Tab Click"}},
            2, 0);
    choices("Initial Document Mode", "grpMode",
            {{&optModeDesign, "optModeDesign", "Visual Editor (WYSIWYG)"},
             {&optModeCoder, "optModeCoder", "Code Editor (HTML)"}},
            0, 1);
    choices(
        "Initial Document Type", "grpType",
        {{&optTypeHTML, "optTypeHTML", "HTML 4.01 Transitional"}, {&optTypeXHTML, "optTypeXHTML", "XHTML 1.0 Strict"}},
        1, 1);

    auto *proper = group(QStringLiteral("Proper Case Conversion"), "grpProperCase");
    auto *properLayout = new QGridLayout(proper);
    auto *properLabel = new QLabel(QStringLiteral("Capitalize characters that follow these characters:"));
    properLabel->setWordWrap(true);
    txtProperCaseChars = named(new QLineEdit, "txtProperCaseChars", properLabel->text());
    properLabel->setBuddy(txtProperCaseChars);
    auto *properReset = named(new QPushButton(QStringLiteral("Reset")), "btnResetProperCase",
                              QStringLiteral("Reset proper case characters"));
    properReset->setToolTip(QStringLiteral("Reset to Default"));
    // Reset puts back the default from SettingsKeys, not the value loaded when the dialog opened;
    // nothing is stored until OK.
    connect(properReset, &QPushButton::clicked, this,
            [this] { txtProperCaseChars->setText(QString::fromUtf8(K::Propercase.defaultValue)); });
    properLayout->addWidget(properLabel, 0, 0, 1, 2);
    properLayout->addWidget(txtProperCaseChars, 1, 0);
    properLayout->addWidget(properReset, 1, 1);
    grid->addWidget(proper, 2, 1);

    auto *checks = new QVBoxLayout;
    const struct {
        QCheckBox **box;
        const char *name;
        const char *caption;
    } boxes[] = {
        {&chkAutoSpell, "chkAutoSpell", "Auto Spell Check on by default"},
        {&chkHideVisualTab, "chkHideVisualTab", "Hide Visual Editor Tab"},
        {&chkHidePreview, "chkHidePreview", "Hide Preview Tab"},
        {&chkShowSwitchAlert, "chkShowSwitchAlert", "Show Alert when switching to Visual Editor"},
        {&chkAlertSounds, "chkAlertSounds", "Play Alert Sounds"},
        {&chkShowStartupTips, "chkShowStartupTips", "Show Tip of the Day at Startup"},
        {&chkForceSave, "chkForceSave", "Force a File Save before switching to Visual Editor"},
        {&chkWordWrap, "chkWordWrap", "Word Wrap on by default"},
    };
    for (const auto &b : boxes) {
        const QString caption = QString::fromLatin1(b.caption);
        *b.box = named(new QCheckBox(caption), b.name, caption);
        checks->addWidget(*b.box);
    }
    checks->addStretch();
    // The column spans grid rows 0 to 2 and ends in a stretch, so the check boxes stay packed
    // together at the top.
    grid->addLayout(checks, 0, 2, 3, 1);
    grid->setRowStretch(3, 1);

    // Either mode button toggling re-runs updateModeControls, which unchecks Hide Visual Editor
    // Tab when Visual Editor mode is chosen and decides whether it can be edited.
    connect(optModeDesign, &QRadioButton::toggled, this, [this] { updateModeControls(); });
    connect(optModeCoder, &QRadioButton::toggled, this, [this] { updateModeControls(); });
    return page;
}

// Builds the file extensions page: one caption, edit and Reset button per row, each Reset wired to
// that row's default, with the user's non-preview extensions edit underneath.
QWidget *TfrmPreferences::buildFiles()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *box = group(QStringLiteral("Recognized File Extensions"), "grpExtensions");
    auto *grid = new QGridLayout(box);
    // resetValue is what the row's Reset button restores: the five file kinds use SettingsKeys
    // defaults, while the Unix row uses the literal list given here.
    const struct {
        QLineEdit **edit;
        const char *name;
        const char *label;
        const char *resetValue;
    } rows[] = {
        {&txtExtHTML, "txtExtHTML", "HTML Files", K::FileExtHTML.defaultValue},
        {&txtExtServer, "txtExtServer", "Server Files", K::FileExtServer.defaultValue},
        {&txtExtText, "txtExtText", "Text Files", K::FileExtText.defaultValue},
        {&txtExtImage, "txtExtImage", "Image Files", K::FileExtImage.defaultValue},
        {&txtExtSound, "txtExtSound", "Sound Files", K::FileExtSound.defaultValue},
        {&txtSaveAsUnix, "txtSaveAsUnix", "Save files with the following extensions as Unix files:", "*.pl;*.cgi"},
    };
    // Each of the six rows gets its own grid row, counting from 0.
    int row = 0;
    for (const auto &r : rows) {
        const QString label = QString::fromLatin1(r.label);
        auto *caption = new QLabel(label);
        *r.edit = named(new QLineEdit, r.name, label);
        caption->setBuddy(*r.edit);
        // named gives every Reset the same object name first; the next line rebuilds it from the
        // edit's name minus its first three letters, so "txtExtHTML" yields "btnResetExtHTML" and
        // "txtSaveAsUnix" yields "btnResetSaveAsUnix".
        auto *reset = named(new QPushButton(QStringLiteral("Reset")), "btnReset", QStringLiteral("Reset ") + label);
        reset->setObjectName(QStringLiteral("btnReset") + QString::fromLatin1(r.name).mid(3));
        reset->setToolTip(QStringLiteral("Reset to Default"));
        // The edit pointer and default text are captured by value, because r and the rows array
        // stop existing when this function returns.
        QLineEdit *edit = *r.edit;
        const QString value = QString::fromLatin1(r.resetValue);
        connect(reset, &QPushButton::clicked, this, [edit, value] { edit->setText(value); });
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(reset, row, 2);
        ++row;
    }
    layout->addWidget(box);
    const QString nonPreviewLabel = QStringLiteral(
        "The following file extensions will be prevented from being previewed or edited in Design (WYSIWYG) Mode. "
        "(These are in addition to the built in file types that are prevented) Format: *.ext;*.ext;");
    auto *label = new QLabel(nonPreviewLabel);
    label->setWordWrap(true);
    txtNonPreviewFilesUser =
        named(new QLineEdit, "txtNonPreviewFilesUser", QStringLiteral("Extensions kept from the preview"));
    label->setBuddy(txtNonPreviewFilesUser);
    layout->addWidget(label);
    layout->addWidget(txtNonPreviewFilesUser);
    layout->addStretch();
    return page;
}

// Builds the Testing and Uploading page. The browser list has K::BrowserCount fixed rows named by
// position; selecting a row shows that browser's stored name and program, and changes go straight
// into AppSettings and the ini file. The compression memo stays empty until the page is first
// shown.
QWidget *TfrmPreferences::buildTesting()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Select a Browser:")), 0, 0);
    lstBrowsers = named(new QListWidget, "lstBrowsers", QStringLiteral("Select a Browser"));
    // Row 0 is "Favorite Browser" and later rows are numbered from 1, so each row index is also
    // the index into the BrowserDes and BrowserExe lists.
    for (int i = 0; i < K::BrowserCount; ++i)
        lstBrowsers->addItem(i == 0 ? QStringLiteral("Favorite Browser")
                                    : QStringLiteral("Additional Browser ") + QString::number(i));
    grid->addWidget(lstBrowsers, 1, 0, 4, 1);
    lblBrowserName = named(new QLabel, "lblBrowserName", QStringLiteral("Display name label"));
    txtBrowserName = named(new QLineEdit, "txtBrowserName", QStringLiteral("Browser display name"));
    lblBrowserName->setBuddy(txtBrowserName);
    txtBrowserExe = named(new QLineEdit, "txtBrowserExe", QStringLiteral("Browser program"));
    // The program path changes only through the browse button, which stores it at once.
    txtBrowserExe->setReadOnly(true);
    btnBrowser = browseButton(page, "btnBrowser", QStringLiteral("Browse for the browser program"));
    grid->addWidget(lblBrowserName, 1, 1, 1, 2);
    grid->addWidget(txtBrowserName, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Program:")), 3, 1, 1, 2);
    grid->addWidget(txtBrowserExe, 4, 1);
    grid->addWidget(btnBrowser, 4, 2);
    layout->addLayout(grid);
    auto *note =
        new QLabel(QStringLiteral("Changes to the Browsers are effective even if you cancel the Preferences dialog."));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *upload = group(QStringLiteral("Upload Options"), "grpUpload");
    auto *uploadLayout = new QVBoxLayout(upload);
    chkCompress = named(new QCheckBox(QStringLiteral("Compress HTML Files On Upload")), "chkCompress",
                        QStringLiteral("Compress HTML Files On Upload"));
    MemoCompress = named(new QPlainTextEdit, "MemoCompress", QStringLiteral("About compression"));
    MemoCompress->setReadOnly(true);
    uploadLayout->addWidget(chkCompress);
    uploadLayout->addWidget(MemoCompress);
    layout->addWidget(upload);

    // textEdited fires only for user typing, not for setText, so browserSelected showing a stored
    // name does not write it back to the ini file.
    connect(lstBrowsers, &QListWidget::currentRowChanged, this, [this] { browserSelected(); });
    connect(txtBrowserName, &QLineEdit::textEdited, this, &TfrmPreferences::browserNameEdited);
    connect(btnBrowser, &QToolButton::clicked, this, &TfrmPreferences::chooseBrowser);
    // Making row 0 current after the connections runs browserSelected, which fills the name and
    // program fields when AppSettings exists.
    lstBrowsers->setCurrentRow(0);
    return page;
}

// Builds the Applications page: a header on row 0, then one row per custom application from grid
// row 1, each with a description, a program and a browse button; the Areamark location sits on the
// fixed row 7 and row 8 stretches.
QWidget *TfrmPreferences::buildApps()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Description:")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Custom Application Exe:")), 0, 2);
    // Object names come from these fixed arrays indexed by i, so each must hold at least
    // PreferenceValues::ApplicationCount entries.
    static const char *const descNames[] = {"txtAppDesc1", "txtAppDesc2", "txtAppDesc3", "txtAppDesc4", "txtAppDesc5"};
    static const char *const exeNames[] = {"txtAppExe1", "txtAppExe2", "txtAppExe3", "txtAppExe4", "txtAppExe5"};
    static const char *const browseNames[] = {"btnAppExe1", "btnAppExe2", "btnAppExe3", "btnAppExe4", "btnAppExe5"};
    for (int i = 0; i < PreferenceValues::ApplicationCount; ++i) {
        const QString number = QString::number(i + 1);
        grid->addWidget(new QLabel(number), i + 1, 0);
        txtAppDesc[i] = named(new QLineEdit, descNames[i], QStringLiteral("Description ") + number);
        txtAppExe[i] = named(new QLineEdit, exeNames[i], QStringLiteral("Application ") + number);
        auto *browse = browseButton(page, browseNames[i], QStringLiteral("Browse for application ") + number);
        // i is captured by value, so each browse button opens the chooser for its own row.
        connect(browse, &QToolButton::clicked, this, [this, i] { chooseApplication(i); });
        grid->addWidget(txtAppDesc[i], i + 1, 1);
        grid->addWidget(txtAppExe[i], i + 1, 2);
        grid->addWidget(browse, i + 1, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Image Areamark Location:")), 7, 0, 1, 2);
    statAreamark = named(new QLineEdit, "statAreamark", QStringLiteral("Image Areamark Location"));
    statAreamark->setReadOnly(true);
    btnAreamark = browseButton(page, "btnAreamark", QStringLiteral("Browse for Areamark"));
    connect(btnAreamark, &QToolButton::clicked, this, &TfrmPreferences::chooseAreamark);
    grid->addWidget(statAreamark, 7, 2);
    grid->addWidget(btnAreamark, 7, 3);
    grid->setRowStretch(8, 1);
    return page;
}

// Builds the Directories page, where every folder field is read-only and changes only through its
// browse button.
QWidget *TfrmPreferences::buildDirs()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const struct {
        QLineEdit **edit;
        const char *name;
        const char *button;
        const char *label;
        const char *kind;
    } rows[] = {
        {&txtWorkingFolder, "txtWorkingFolder", "btnWorkingFolder", "Default Working (Startup) Directory:", "Working"},
        {&txtImagesFolder, "txtImagesFolder", "btnImagesFolder", "Default Image Directory:", "Image"},
        {&txtBackgroundFolder, "txtBackgroundFolder", "btnBackgroundFolder",
         "Default Background Images Directory:", "Background"},
        {&txtSoundsFolder, "txtSoundsFolder", "btnSoundsFolder", "Default Sounds Directory:", "Sound"},
    };
    // Each folder takes two grid rows, its caption above and its edit with browse button below, so
    // the four folders fill rows 0 to 7, the two prompt boxes land on rows 8 and 9, and row 10
    // stretches.
    int row = 0;
    for (const auto &r : rows) {
        const QString label = QString::fromLatin1(r.label);
        auto *caption = new QLabel(label);
        *r.edit = named(new QLineEdit, r.name, label);
        (*r.edit)->setReadOnly(true);
        caption->setBuddy(*r.edit);
        auto *browse = browseButton(page, r.button, QStringLiteral("Browse: ") + label);
        QLineEdit *edit = *r.edit;
        const QString kind = QString::fromLatin1(r.kind);
        // kind only words the dialog title, for example "Select a Default Image Folder".
        connect(browse, &QToolButton::clicked, this, [this, edit, kind] { chooseFolder(edit, kind); });
        grid->addWidget(caption, row++, 0, 1, 2);
        grid->addWidget(edit, row, 0);
        grid->addWidget(browse, row++, 1);
    }
    chkPromptImage = named(
        new QCheckBox(QStringLiteral("When inserting images, prompt me if the image is not in my working directory")),
        "chkPromptImage", QStringLiteral("Prompt for images outside the working directory"));
    chkPromptSaving =
        named(new QCheckBox(QStringLiteral("When saving pages, prompt me if the page is not in my working directory")),
              "chkPromptSaving", QStringLiteral("Prompt for pages outside the working directory"));
    grid->addWidget(chkPromptImage, row++, 0, 1, 2);
    grid->addWidget(chkPromptSaving, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    return page;
}

// Builds the saved toolbar configurations page; fillToolbarList fills the list on first view, and
// Delete and Rename are enabled only while an item is current.
QWidget *TfrmPreferences::buildToolbars()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *box = group(QStringLiteral("Saved Toobar Configurations"), "grpToolbars");
    auto *boxLayout = new QHBoxLayout(box);
    lstToolbars = named(new QListWidget, "lstToolbars", QStringLiteral("Saved Toolbar Configurations"));
    btnDelete = named(new QPushButton(QStringLiteral("&Delete")), "btnDelete", QStringLiteral("Delete"));
    btnRename = named(new QPushButton(QStringLiteral("&Rename")), "btnRename", QStringLiteral("Rename"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnRename);
    buttons->addStretch();
    boxLayout->addWidget(lstToolbars);
    boxLayout->addLayout(buttons);
    layout->addWidget(box);
    chkSaveToolbar = named(new QCheckBox(QStringLiteral("Save &Toolbar and Menu configuration on exit")),
                           "chkSaveToolbar", QStringLiteral("Save Toolbar and Menu configuration on exit"));
    layout->addWidget(chkSaveToolbar);
    const auto updateButtons = [this] {
        const bool selected = lstToolbars->currentItem() != nullptr;
        btnDelete->setEnabled(selected);
        btnRename->setEnabled(selected);
    };
    connect(lstToolbars, &QListWidget::currentRowChanged, this, updateButtons);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmPreferences::deleteLayout);
    connect(btnRename, &QPushButton::clicked, this, &TfrmPreferences::renameLayout);
    // Run once so both buttons start disabled while the list is still empty.
    updateButtons();
    return page;
}

// Builds the Highlighting page: the combo lists the highlighters with their script file names as
// item data, and Modify opens the chosen script for editing.
QWidget *TfrmPreferences::buildHighlighting()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *box = group(QStringLiteral("&Editor Highlighting Colors and Options"), "grpHighlighting");
    auto *boxLayout = new QVBoxLayout(box);
    auto *choose = new QLabel(QStringLiteral("Choose a Highlighter to Edit and then Click Modify"));
    choose->setWordWrap(true);
    cboHighlightType = named(new QComboBox, "cboHighlightType", QStringLiteral("Highlighter"));
    for (const Highlighter &h : highlighters)
        cboHighlightType->addItem(QString::fromLatin1(h.caption), QString::fromLatin1(h.script));
    choose->setBuddy(cboHighlightType);
    auto *explain = new QLabel(QStringLiteral("Change the Editor Tag Highlighting Colors, Font, and various options "
                                              "like tabs, gutter, line number options and more."));
    explain->setWordWrap(true);
    btnEditorOptions =
        named(new QPushButton(QStringLiteral("Modify...")), "btnEditorOptions", QStringLiteral("Modify"));
    connect(btnEditorOptions, &QPushButton::clicked, this, &TfrmPreferences::btnEditorOptionsClick);
    boxLayout->addWidget(choose);
    auto *row = new QHBoxLayout;
    row->addWidget(cboHighlightType, 1);
    row->addWidget(btnEditorOptions);
    boxLayout->addLayout(row);
    boxLayout->addWidget(explain);
    layout->addWidget(box);
    layout->addStretch();
    return page;
}

// Copies loaded values into the widgets, with fallbacks for out-of-range numbers: a startDocMode
// other than 1 or 2 checks No Open Document, and a resPanelMode outside 0 to 3 (a stored 7, say)
// checks index 1, Pinned to left side. The mode rules and the browser fields are applied last,
// since the plain copies above do not set them.
void TfrmPreferences::showValues(const PreferenceValues &v)
{
    (v.startDocMode == 1 ? optOpenNew : v.startDocMode == 2 ? optOpenLast : optOpenNone)->setChecked(true);
    chkAutoSpell->setChecked(v.autoSpell);
    txtProperCaseChars->setText(v.properCaseChars);
    QRadioButton *res[] = {optResAuto, optResDock, optResMode, optResPin1};
    // The array order is the index stored in resPanelMode, the same order values() reads back.
    res[v.resPanelMode >= 0 && v.resPanelMode < 4 ? v.resPanelMode : 1]->setChecked(true);
    (v.resMouseOver ? optResMouseOver : optResMouseClick)->setChecked(true);
    (v.designMode ? optModeDesign : optModeCoder)->setChecked(true);
    (v.xhtml ? optTypeXHTML : optTypeHTML)->setChecked(true);
    chkHideVisualTab->setChecked(v.noVisualTab);
    chkHidePreview->setChecked(v.hidePreview);
    chkShowSwitchAlert->setChecked(v.showSwitchAlert);
    chkAlertSounds->setChecked(v.alertSounds);
    chkShowStartupTips->setChecked(v.startupTips);
    chkForceSave->setChecked(v.forceSave);
    chkWordWrap->setChecked(v.wordWrap);

    txtExtHTML->setText(v.extHtml);
    txtExtServer->setText(v.extServer);
    txtExtText->setText(v.extText);
    txtExtImage->setText(v.extImage);
    txtExtSound->setText(v.extSound);
    txtSaveAsUnix->setText(v.saveAsUnix);
    txtNonPreviewFilesUser->setText(v.nonPreviewUser);

    chkCompress->setChecked(v.compressOnUpload);
    for (int i = 0; i < PreferenceValues::ApplicationCount; ++i) {
        txtAppDesc[i]->setText(v.appDescription[i]);
        txtAppExe[i]->setText(v.appProgram[i]);
    }
    statAreamark->setText(v.areamarkExe);

    txtWorkingFolder->setText(v.workingFolder);
    txtImagesFolder->setText(v.imagesFolder);
    txtBackgroundFolder->setText(v.backgroundFolder);
    txtSoundsFolder->setText(v.soundsFolder);
    chkPromptImage->setChecked(v.promptImage);
    chkPromptSaving->setChecked(v.promptSaving);
    chkSaveToolbar->setChecked(v.saveToolbar);

    // Visual Editor mode can't be chosen while the visual editor is disabled; updateModeControls
    // runs after the mode buttons are set, so the Hide Visual Editor Tab box follows them.
    optModeDesign->setEnabled(!VisualEditorDisabled);
    updateModeControls();
    browserSelected();
}

// Keeps Hide Visual Editor Tab consistent with the initial mode: Visual Editor mode unchecks it,
// and HideVisualTabEditable decides from the mode and VisualEditorDisabled whether the user may
// change it.
void TfrmPreferences::updateModeControls()
{
    const bool design = optModeDesign->isChecked();
    if (design)
        chkHideVisualTab->setChecked(false);
    chkHideVisualTab->setEnabled(HideVisualTabEditable(design, VisualEditorDisabled));
}

// Reads the form into a copy of m_loaded, so settings not on the form keep their loaded values,
// and if no Resources Panel button is checked the loaded resPanelMode stays. Folder paths pass
// through IncludeBackslash here, as chooseFolder does, so loaded paths get the same form as
// browsed ones.
PreferenceValues TfrmPreferences::values() const
{
    PreferenceValues v = m_loaded;
    // Mirrors showValues: Open New Document is 1, Open Last Open Document is 2, anything else is
    // 0.
    v.startDocMode = optOpenNew->isChecked() ? 1 : optOpenLast->isChecked() ? 2 : 0;
    v.autoSpell = chkAutoSpell->isChecked();
    v.properCaseChars = txtProperCaseChars->text();
    const QRadioButton *res[] = {optResAuto, optResDock, optResMode, optResPin1};
    for (int i = 0; i < 4; ++i)
        if (res[i]->isChecked())
            v.resPanelMode = i;
    v.resMouseOver = optResMouseOver->isChecked();
    v.designMode = optModeDesign->isChecked();
    v.xhtml = optTypeXHTML->isChecked();
    v.noVisualTab = chkHideVisualTab->isChecked();
    v.hidePreview = chkHidePreview->isChecked();
    v.showSwitchAlert = chkShowSwitchAlert->isChecked();
    v.alertSounds = chkAlertSounds->isChecked();
    v.startupTips = chkShowStartupTips->isChecked();
    v.forceSave = chkForceSave->isChecked();
    v.wordWrap = chkWordWrap->isChecked();
    v.extHtml = txtExtHTML->text();
    v.extServer = txtExtServer->text();
    v.extText = txtExtText->text();
    v.extImage = txtExtImage->text();
    v.extSound = txtExtSound->text();
    v.saveAsUnix = txtSaveAsUnix->text();
    v.nonPreviewUser = txtNonPreviewFilesUser->text();
    v.compressOnUpload = chkCompress->isChecked();
    for (int i = 0; i < PreferenceValues::ApplicationCount; ++i) {
        v.appDescription[i] = txtAppDesc[i]->text();
        v.appProgram[i] = txtAppExe[i]->text();
    }
    v.areamarkExe = statAreamark->text();
    v.workingFolder = IncludeBackslash(txtWorkingFolder->text());
    v.imagesFolder = IncludeBackslash(txtImagesFolder->text());
    v.backgroundFolder = IncludeBackslash(txtBackgroundFolder->text());
    v.soundsFolder = IncludeBackslash(txtSoundsFolder->text());
    v.promptImage = chkPromptImage->isChecked();
    v.promptSaving = chkPromptSaving->isChecked();
    v.saveToolbar = chkSaveToolbar->isChecked();
    return v;
}

// Remembers the name and shows the tab whose object name matches it; an empty or unknown name
// shows General. ShowPreferences calls this before exec, so the chosen page is the first one seen.
void TfrmPreferences::setStartPage(const QString &pageName)
{
    m_startPage = pageName;
    QWidget *page = tsGeneral;
    for (int i = 0; i < pcPreferences->count(); ++i)
        if (!pageName.isEmpty() && pcPreferences->widget(i)->objectName() == pageName)
            page = pcPreferences->widget(i);
    pcPreferences->setCurrentWidget(page);
}

// The base handler runs first; then whichever page is current when the dialog appears gets its
// lazy content, under the same flags as the tab-change handler so nothing is filled twice.
void TfrmPreferences::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (pcPreferences->currentWidget() == tsTesting && !m_compressFilled) {
        MemoCompress->setPlainText(compressNote());
        m_compressFilled = true;
    }
    if (pcPreferences->currentWidget() == tsToolbars && !m_toolbarsFilled)
        fillToolbarList();
}

// ---- Browsers: applied at once ---------------------------------------------------------

void TfrmPreferences::browserSelected()
{
    // Shows the selected row's display name and program from AppSettings; without a current row or
    // a settings object the fields keep their text.
    const int row = lstBrowsers->currentRow();
    if (row < 0 || !AppSettings)
        return;
    lblBrowserName->setText(QStringLiteral("Display Name for ") + lstBrowsers->item(row)->text() + QLatin1Char(':'));
    // QList::value returns an empty string for a row past the end of the stored list, so a short
    // list shows blank fields.
    txtBrowserName->setText(AppSettings->BrowserDes().value(row));
    txtBrowserExe->setText(AppSettings->BrowserExe().value(row));
}

// Stores a typed display name for the selected browser in memory and in the ini file on every
// edit, so Cancel does not undo it.
void TfrmPreferences::browserNameEdited(const QString &text)
{
    const int row = lstBrowsers->currentRow();
    // The size check keeps the write inside the stored list: a row past its end is ignored rather
    // than growing the list.
    if (row < 0 || !AppSettings || row >= AppSettings->BrowserDes().size())
        return;
    AppSettings->BrowserDes()[row] = text;
    K::BrowserDes.write(AppSettings->IniFile(), row, text);
}

// Picks a program for the selected browser and stores it at once in AppSettings and the ini file.
// An empty display name is set to the program's file name and passed to browserNameEdited by hand,
// since setText does not emit textEdited; focus then moves to the selected name, ready to retype.
void TfrmPreferences::chooseBrowser()
{
    const int row = lstBrowsers->currentRow();
    if (row < 0 || !AppSettings || row >= AppSettings->BrowserExe().size())
        return;
    const QString start = QFileInfo(txtBrowserExe->text()).path();
    // The chooser starts in the folder of the current program; an empty result means the user
    // cancelled, and only the first returned path is used.
    const QStringList chosen =
        commandDialogs().openFileNames(this, QStringLiteral("Select a Browser..."), start, BrowserFilter, false);
    if (chosen.isEmpty())
        return;
    AppSettings->BrowserExe()[row] = chosen.first();
    K::BrowserExe.write(AppSettings->IniFile(), row, chosen.first());
    txtBrowserExe->setText(chosen.first());
    if (txtBrowserName->text().isEmpty()) {
        txtBrowserName->setText(QFileInfo(chosen.first()).fileName());
        browserNameEdited(txtBrowserName->text());
    }
    txtBrowserName->setFocus();
    txtBrowserName->selectAll();
}

// ---- Applications and folders -----------------------------------------------------------

void TfrmPreferences::chooseApplication(int row)
{
    // The chosen program only fills the edit and is saved with everything else on OK; a
    // description left empty gets the program's file name.
    const QStringList chosen =
        commandDialogs().openFileNames(this, QStringLiteral("Select an Application..."),
                                       QFileInfo(txtAppExe[row]->text()).path(), ApplicationFilter, false);
    if (chosen.isEmpty())
        return;
    txtAppExe[row]->setText(chosen.first());
    if (txtAppDesc[row]->text().isEmpty())
        txtAppDesc[row]->setText(QFileInfo(chosen.first()).fileName());
}

// The Areamark path is read-only on the form and changes only here; a cancelled chooser leaves it
// as it was.
void TfrmPreferences::chooseAreamark()
{
    const QStringList chosen =
        commandDialogs().openFileNames(this, QStringLiteral("Select an Application..."),
                                       QFileInfo(statAreamark->text()).path(), AreamarkFilter, false);
    if (!chosen.isEmpty())
        statAreamark->setText(chosen.first());
}

// The chooser starts at the field's current text; an empty result leaves the field alone,
// otherwise the folder is stored with IncludeBackslash applied.
void TfrmPreferences::chooseFolder(QLineEdit *field, const QString &kind)
{
    const QString folder = commandDialogs().folder(
        this, QStringLiteral("Select a Default ") + kind + QStringLiteral(" Folder"), field->text());
    if (!folder.isEmpty())
        field->setText(IncludeBackslash(folder));
}

// ---- Saved bar layouts -------------------------------------------------------------------

void TfrmPreferences::fillToolbarList()
{
    // The flag is set first so the tab-change and show handlers never load the list again; delete
    // and rename call this directly to refresh it.
    m_toolbarsFilled = true;
    lstToolbars->clear();
    // Each item keeps its file: the listed name does not say the extension's letter case.
    for (const BarLayoutEntry &entry : BarLayoutEntries(ProgramFolder)) {
        auto *item = new QListWidgetItem(entry.name, lstToolbars);
        // Delete and rename read this file name back instead of rebuilding it from the shown text.
        item->setData(Qt::UserRole, entry.fileName);
    }
    // After clear no item is current, so both buttons are disabled to match.
    btnDelete->setEnabled(false);
    btnRename->setEnabled(false);
}

// Deletes the selected layout's file from ProgramFolder by its stored file name, then refills the
// list, which also disables the buttons again.
void TfrmPreferences::deleteLayout()
{
    const QListWidgetItem *item = lstToolbars->currentItem();
    if (!item)
        return;
    DeleteFileQuiet(QDir(ProgramFolder).filePath(item->data(Qt::UserRole).toString()));
    fillToolbarList();
}

// Asks for a new name, starting from the current one; a cancelled prompt or empty text does
// nothing. On Refused the user is told the file name may already exist, and in every case the list
// is refilled from the folder.
void TfrmPreferences::renameLayout()
{
    const QListWidgetItem *item = lstToolbars->currentItem();
    if (!item)
        return;
    const QString oldName = item->text();
    const QString oldFile = item->data(Qt::UserRole).toString();
    const InputAnswer answer = prompts().input(QStringLiteral("Rename Toolbar"),
                                               QStringLiteral("Type a new name for the Toolbar."), oldName, this);
    if (!answer.accepted || answer.text.isEmpty())
        return;
    if (RenameToolbarLayout(ProgramFolder, oldFile, answer.text) == LayoutRename::Refused)
        prompts().message(ApplicationTitle(), QStringLiteral("Can't rename file, the filename may already exist."),
                          PromptIcon::Information, PromptButtons::Ok, this);
    fillToolbarList();
}

// ---- Highlighting: applied at once ------------------------------------------------------

void TfrmPreferences::btnEditorOptionsClick()
{
    // The combo's item data is the script file name, such as "css.tsm" for Style Sheet Documents.
    const QString scriptName = cboHighlightType->currentData().toString();
    const QString path = ParserScriptFile(scriptName);
    ParserScriptEdit script;
    // A missing file and a failed load both end here, with the same message naming the path tried.
    if (!QFileInfo(path).isFile() || !script.load(path)) {
        prompts().message(ApplicationTitle(), QStringLiteral("Parser not found: \n\n") + path, PromptIcon::None,
                          PromptButtons::Ok, this);
        return;
    }
    // The style form edits the loaded script; a cancelled form writes nothing.
    TfrmHighlightStyle form(script, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The edited script is saved under the same file name in the user parsers folder, which is
    // made if needed. If mkpath fails, error stays empty, which selects the "folder could not be
    // made" wording.
    const QString target = UserParsersFolder() + scriptName;
    QString error;
    if (!QDir().mkpath(UserParsersFolder()) || !FileWrite::replaceFile(target, form.script().text().toUtf8(), &error)) {
        prompts().message(ApplicationTitle(),
                          QStringLiteral("The highlighting could not be saved to ") + target + QStringLiteral(":\n\n") +
                              (error.isEmpty() ? QStringLiteral("the folder could not be made") : error),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        return;
    }
    // The callback runs only after a successful write, so listeners hear only of highlighting that
    // was actually saved.
    if (m_hooks.highlightingChanged)
        m_hooks.highlightingChanged();
}

// Writes the form's values to IniFileName. A failed write only warns that the values apply until
// the program ends, and the non-preview string SavePreferenceValues returns is handed to the hook
// either way.
void TfrmPreferences::save()
{
    QString nonPreview;
    if (!SavePreferenceValues(values(), IniFileName, &nonPreview))
        prompts().message(ApplicationTitle(),
                          QStringLiteral("Some preferences could not be written to ") + IniFileName +
                              QStringLiteral(". They apply until the program ends."),
                          PromptIcon::Warning, PromptButtons::Ok, this);
    if (m_hooks.nonPreviewUser)
        *m_hooks.nonPreviewUser = nonPreview;
}

// Runs the dialog modally on the given owner, or on DialogSupport::dialogOwner when none is given,
// opening on the named page; returns true only when OK was pressed, after save() has run.
bool ShowPreferences(const QString &pageName, QWidget *owner, const PreferencesHooks &hooks)
{
    TfrmPreferences form(owner ? owner : DialogSupport::dialogOwner(), hooks);
    form.setStartPage(pageName);
    return form.exec() == QDialog::Accepted;
}
