/*
 * A modal dialog that gathers the settings for a new page on three tabs and turns them into page
 * text. The Basic tab holds the title, the body colours, the background picture, the link options
 * and the colour schemes; the Advanced tab holds the meta description and keywords and a timed
 * redirect; the last tab holds the scrollbar colours. Each change on the Basic tab calls
 * refreshPreview, which rebuilds a QuickStartState from every control through state() and renders
 * it with QuickPreviewPage. Colour schemes are files under ProgramFolder, and the first scheme
 * entry stands for the defaults. RunQuickStart hands the dialog to DialogSupport::runDialog and
 * turns the state into page text with GenerateQuickPage.
 */
#include "sitetools/QuickStart.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DialogSupport.h"
#include "authoring/HTMLUtils.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/EditorSettings.h"
#include "shell/PictureTextView.h"
#include "shell/FormWidgets.h"
#include "shell/PictureFiles.h"
#include "shell/tsEditorConst.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/DocPropText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The window title and the title of every error prompt in this dialog.
const char *const kQuickStartCaption = "Quick Start";

// The accessible name also serves as the label text, when the page builders lay out rows of
// pickers in loops.
TColorPickerButton *picker(const char *name, const QString &caption, QWidget *parent)
{
    auto *button =
        new TColorPickerButton(TColorPickerButton::Options{QString(), QStringLiteral("More Colors"), false}, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    return button;
}

// The buddy makes the label's ampersand mnemonic move focus to the field.
QLabel *labelFor(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *lineEdit(const char *name, const QString &accessible, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessible);
    return edit;
}

// Schemes carry only four colours. The active-link colour is not part of them, so saving, loading
// and deleting schemes leave it alone.
DocProps::BodyColors bodyColors(const QuickStartState &s)
{
    DocProps::BodyColors colors;
    colors.background = s.background;
    colors.text = s.text;
    colors.link = s.link;
    colors.visited = s.visited;
    return colors;
}

} // namespace

// The tab pages are built before anything else, because they create the widgets that the rest of
// the constructor and its update calls use, cboScheme among them. The window flags give a title
// bar with only a close button.
TfrmQuickStart::TfrmQuickStart(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmQuickStart"));
    setWindowTitle(QString::fromLatin1(kQuickStartCaption));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    pcQuickStart = new QTabWidget(this);
    pcQuickStart->setObjectName(QStringLiteral("pcQuickStart"));
    pcQuickStart->setAccessibleName(QStringLiteral("Quick Start pages"));
    pcQuickStart->addTab(buildBasicPage(), QStringLiteral("Basic"));
    pcQuickStart->addTab(buildAdvancedPage(), QStringLiteral("Advanced"));
    pcQuickStart->addTab(buildScrollbarPage(), QStringLiteral("Custom Scrollbars"));
    layout->addWidget(pcQuickStart, 1);

    auto *foot = new QHBoxLayout;
    chkOnDemand = new QCheckBox(QStringLiteral("Open with Preview On"), this);
    chkOnDemand->setObjectName(QStringLiteral("chkOnDemand"));
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    DialogSupport::setCoolCaptions(btnOK, btnCancel);
    btnOK->setDefault(true);
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    foot->addWidget(chkOnDemand);
    foot->addStretch(1);
    foot->addWidget(btnOK);
    foot->addWidget(btnCancel);
    foot->addWidget(btnHelp);
    layout->addLayout(foot);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::QuickStart);

    // The first name the list holds is treated as the defaults entry by updateSchemeButtons,
    // chooseScheme, saveScheme and deleteScheme.
    cboScheme->addItems(DocProps::SchemeNames(ProgramFolder));
    cboScheme->setCurrentIndex(0);
    // The enabled states are set once here because no toggle has fired yet: the redirect and
    // scrollbar checkboxes start unchecked, so their controls start disabled.
    updateSchemeButtons();
    updateRedirectStates();
    updateScrollbarStates();
    resizeToDesign(this, QSize(486, 383));
}

// The grid places the title in row 0, the colour group in rows 1 to 2 of column 0, the preview at
// row 1 in columns 1 to 2, the picture row at row 3 across all three columns, the two link
// checkboxes in rows 4 and 5, and the scheme group beside them.
QWidget *TfrmQuickStart::buildBasicPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsBasic"));
    auto *layout = new QGridLayout(page);
    txtTitle = lineEdit("txtTitle", QStringLiteral("Page Title"), page);
    layout->addWidget(labelFor(QStringLiteral("Page &Title:"), txtTitle, page), 0, 0);
    layout->addWidget(txtTitle, 0, 1, 1, 2);

    auto *appearance = new QGroupBox(QStringLiteral("Appearance:"), page);
    auto *colors = new QGridLayout(appearance);
    cpbBackground = picker("cpbBackground", QStringLiteral("Background"), appearance);
    cpbText = picker("cpbText", QStringLiteral("Text"), appearance);
    cpbLink = picker("cpbLink", QStringLiteral("Link"), appearance);
    cpbVisited = picker("cpbVisited", QStringLiteral("Visited Link"), appearance);
    cpbActive = picker("cpbActive", QStringLiteral("Active Link"), appearance);
    int row = 0;
    // Each pick repaints the preview at once.
    for (TColorPickerButton *button : {cpbBackground, cpbText, cpbLink, cpbVisited, cpbActive}) {
        colors->addWidget(labelFor(button->accessibleName(), button, appearance), row, 0);
        colors->addWidget(button, row, 1);
        connect(button, &TColorPickerButton::colorPicked, this, [this] { refreshPreview(); });
        ++row;
    }
    layout->addWidget(appearance, 1, 0, 2, 1);

    htmlPreview = new PictureTextBrowser(page);
    htmlPreview->setObjectName(QStringLiteral("htmlPreview"));
    htmlPreview->setAccessibleName(QStringLiteral("Preview"));
    // The preview is a fixed sample, so scrollbars are hidden and clicking a link does not
    // navigate.
    htmlPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    htmlPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    htmlPreview->setOpenLinks(false);
    QFont previewFont(QStringLiteral("Arial"));
    previewFont.setPointSize(10);
    htmlPreview->document()->setDefaultFont(previewFont);
    layout->addWidget(htmlPreview, 1, 1, 1, 2);

    auto *imageRow = new QHBoxLayout;
    txtImage = lineEdit("txtImage", QStringLiteral("Background Image"), page);
    btnBrowse = new QPushButton(QStringLiteral("..."), page);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAccessibleName(QStringLiteral("Browse for a background image"));
    btnBrowse->setAutoDefault(false);
    imageRow->addWidget(labelFor(QStringLiteral("&Background Image:"), txtImage, page));
    imageRow->addWidget(txtImage, 1);
    imageRow->addWidget(btnBrowse);
    layout->addLayout(imageRow, 3, 0, 1, 3);
    chkDontUnderline = new QCheckBox(QStringLiteral("Don't Underline Links"), page);
    chkDontUnderline->setObjectName(QStringLiteral("chkDontUnderline"));
    chkHover = new QCheckBox(QStringLiteral("Add Hover with Color"), page);
    chkHover->setObjectName(QStringLiteral("chkHover"));
    layout->addWidget(chkDontUnderline, 4, 0);
    layout->addWidget(chkHover, 5, 0);

    auto *schemes = new QGroupBox(QStringLiteral("Use the Following Color Scheme:"), page);
    auto *schemeLayout = new QHBoxLayout(schemes);
    cboScheme = new QComboBox(schemes);
    cboScheme->setObjectName(QStringLiteral("cboScheme"));
    cboScheme->setAccessibleName(QStringLiteral("Color Scheme"));
    // Its names come after the layout is made; room for a name of some length from the start.
    cboScheme->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboScheme->setMinimumContentsLength(14);
    btnSave = new QPushButton(QStringLiteral("Save"), schemes);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSaveAs = new QPushButton(QStringLiteral("Save As..."), schemes);
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    btnDelete = new QPushButton(QStringLiteral("Delete"), schemes);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton *button : {btnSave, btnSaveAs, btnDelete})
        button->setAutoDefault(false);
    schemeLayout->addWidget(cboScheme, 1);
    schemeLayout->addWidget(btnSave);
    schemeLayout->addWidget(btnSaveAs);
    schemeLayout->addWidget(btnDelete);
    layout->addWidget(schemes, 4, 1, 2, 2);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { browsePicture(); });
    // textEdited fires only on typing, not on setText, so choosePicture's own setText does not
    // repaint twice; it calls refreshPreview itself.
    connect(txtImage, &QLineEdit::textEdited, this, [this] { refreshPreview(); });
    connect(chkDontUnderline, &QCheckBox::toggled, this, [this] { refreshPreview(); });
    connect(chkHover, &QCheckBox::toggled, this, [this] { refreshPreview(); });
    connect(txtTitle, &QLineEdit::textEdited, this, [this] { refreshPreview(); });
    // activated fires only on the user's choice and not on setCurrentIndex, so when deleteScheme
    // resets the list to the defaults entry, the colours are not reapplied.
    connect(cboScheme, &QComboBox::activated, this, [this](int index) { chooseScheme(index); });
    connect(btnSave, &QPushButton::clicked, this, [this] { saveScheme(); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] { saveSchemeAs(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteScheme(); });
    return page;
}

// The redirect controls are collected in m_redirectControls so that updateRedirectStates can
// enable them together with the checkbox. The delay starts at 5 seconds.
QWidget *TfrmQuickStart::buildAdvancedPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsAdvanced"));
    auto *layout = new QVBoxLayout(page);
    auto *meta = new QGroupBox(QStringLiteral("Meta Options for Search Engines: (Optional)"), page);
    auto *metaLayout = new QGridLayout(meta);
    txtMetaDesc = lineEdit("txtMetaDesc", QStringLiteral("Meta Description"), meta);
    txtMetaKeywords = lineEdit("txtMetaKeywords", QStringLiteral("Meta Keywords"), meta);
    metaLayout->addWidget(labelFor(QStringLiteral("Meta Description:"), txtMetaDesc, meta), 0, 0);
    metaLayout->addWidget(txtMetaDesc, 0, 1);
    metaLayout->addWidget(new QLabel(QStringLiteral("(A short description of the page)"), meta), 1, 1);
    metaLayout->addWidget(labelFor(QStringLiteral("Meta Keywords:"), txtMetaKeywords, meta), 2, 0);
    metaLayout->addWidget(txtMetaKeywords, 2, 1);
    metaLayout->addWidget(new QLabel(QStringLiteral("(Keywords for the page separated by commas)"), meta), 3, 1);
    layout->addWidget(meta);

    chkPageRedirect = new QCheckBox(QStringLiteral("Automatically Redirect Page"), page);
    chkPageRedirect->setObjectName(QStringLiteral("chkPageRedirect"));
    layout->addWidget(chkPageRedirect);
    auto *redirect = new QGridLayout;
    txtRedirectSeconds = lineEdit("txtRedirectSeconds", QStringLiteral("Refresh after seconds"), page);
    txtRedirectSeconds->setText(QStringLiteral("5"));
    txtRedirectURL = lineEdit("txtRedirectURL", QStringLiteral("URL to Redirect to after timeout"), page);
    auto *after = labelFor(QStringLiteral("Refresh after"), txtRedirectSeconds, page);
    auto *seconds = new QLabel(QStringLiteral("Seconds"), page);
    auto *urlLabel = labelFor(QStringLiteral("URL to Redirect to after timeout:"), txtRedirectURL, page);
    redirect->addWidget(after, 0, 0);
    redirect->addWidget(txtRedirectSeconds, 0, 1);
    redirect->addWidget(seconds, 0, 2);
    redirect->addWidget(urlLabel, 1, 0, 1, 3);
    redirect->addWidget(txtRedirectURL, 2, 0, 1, 3);
    layout->addLayout(redirect);
    layout->addStretch(1);
    m_redirectControls = {after, txtRedirectSeconds, seconds, urlLabel, txtRedirectURL};
    connect(chkPageRedirect, &QCheckBox::toggled, this, [this] { updateRedirectStates(); });
    return page;
}

// The scrollbar type starts with nothing chosen (index -1) so that no type applies until custom
// scrollbars are switched on.
QWidget *TfrmQuickStart::buildScrollbarPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsScrollbars"));
    auto *layout = new QGridLayout(page);
    chkCustomScrollbars = new QCheckBox(QStringLiteral("Use Custom Scrollbar Colors (works in IE 5.5 or later)"), page);
    chkCustomScrollbars->setObjectName(QStringLiteral("chkCustomScrollbars"));
    layout->addWidget(chkCustomScrollbars, 0, 0, 1, 2);
    cboSBType = new QComboBox(page);
    cboSBType->setObjectName(QStringLiteral("cboSBType"));
    cboSBType->setAccessibleName(QStringLiteral("Scrollbar Type"));
    cboSBType->addItems({QStringLiteral("Basic"), QStringLiteral("Flat"), QStringLiteral("Shadow")});
    cboSBType->setCurrentIndex(-1);
    layout->addWidget(labelFor(QStringLiteral("Scrollbar Type:"), cboSBType, page), 1, 0);
    layout->addWidget(cboSBType, 1, 1);
    cpbScrollbarColor = picker("cpbScrollbarColor", QStringLiteral("Scrollbar Color"), page);
    cpbArrowColor = picker("cpbArrowColor", QStringLiteral("Arrow Color"), page);
    cpbBorderColor = picker("cpbBorderColor", QStringLiteral("Border Color"), page);
    cpbBKGColor = picker("cpbBKGColor", QStringLiteral("Background Color"), page);
    cpbShadowColor = picker("cpbShadowColor", QStringLiteral("Shadow Color"), page);
    // The system colours they start with, as the desktop shows them.
    const QPalette pal = palette();
    cpbScrollbarColor->setColor(QColorToColorValue(pal.color(QPalette::Button)));
    cpbArrowColor->setColor(ColorValues::Black);
    cpbBorderColor->setColor(QColorToColorValue(pal.color(QPalette::Dark)));
    cpbBKGColor->setColor(QColorToColorValue(pal.color(QPalette::Mid)));
    cpbShadowColor->setColor(QColorToColorValue(pal.color(QPalette::Dark)));
    int row = 2;
    // The pickers are in the order in which the types unlock them: Basic (0) enables the scrollbar
    // colour; Flat (1) adds the arrow and border; Shadow (2) adds the background and shadow.
    for (TColorPickerButton *button : {cpbScrollbarColor, cpbArrowColor, cpbBorderColor, cpbBKGColor, cpbShadowColor}) {
        layout->addWidget(labelFor(button->accessibleName(), button, page), row, 0);
        layout->addWidget(button, row, 1);
        ++row;
    }
    layout->setRowStretch(row, 1);
    // Switching custom scrollbars on with no type chosen selects Basic, so at least the scrollbar
    // colour becomes editable.
    connect(chkCustomScrollbars, &QCheckBox::toggled, this, [this](bool on) {
        if (on && cboSBType->currentIndex() < 0)
            cboSBType->setCurrentIndex(0);
        updateScrollbarStates();
    });
    connect(cboSBType, &QComboBox::currentIndexChanged, this, [this] { updateScrollbarStates(); });
    return page;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Only Qt's own show resets the colours to the defaults and puts the focus on the title,
// so bringing the window back does not wipe the user's choices.
void TfrmQuickStart::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    QuickStartState defaults;
    setPageColors(defaults);
    txtTitle->setFocus();
}

// Every other key, such as Enter for the default OK button, still goes to QDialog. Cancel still
// rejects through its button.
void TfrmQuickStart::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close this window; No Way! does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// All five pickers are set before the preview is rebuilt, so the preview is rebuilt once and not
// for each colour.
void TfrmQuickStart::setPageColors(const QuickStartState &colors)
{
    cpbBackground->setColor(colors.background);
    cpbText->setColor(colors.text);
    cpbLink->setColor(colors.link);
    cpbVisited->setColor(colors.visited);
    cpbActive->setColor(colors.active);
    refreshPreview();
}

// Every control is read on each call; refreshPreview calls this on each edit. When no scrollbar
// type was chosen the state holds type 0 (Basic). xhtml is false when there are no AppSettings.
QuickStartState TfrmQuickStart::state() const
{
    QuickStartState s;
    s.title = txtTitle->text();
    s.background = cpbBackground->color();
    s.text = cpbText->color();
    s.link = cpbLink->color();
    s.visited = cpbVisited->color();
    s.active = cpbActive->color();
    s.picture = txtImage->text();
    s.dontUnderline = chkDontUnderline->isChecked();
    s.hover = chkHover->isChecked();
    s.description = txtMetaDesc->text();
    s.keywords = txtMetaKeywords->text();
    s.redirect = chkPageRedirect->isChecked();
    s.redirectSeconds = txtRedirectSeconds->text();
    s.redirectUrl = txtRedirectURL->text();
    s.customScrollbars = chkCustomScrollbars->isChecked();
    s.scrollbarType = QuickStartState::Scrollbars(qMax(0, cboSBType->currentIndex()));
    s.scrollbar = cpbScrollbarColor->color();
    s.arrow = cpbArrowColor->color();
    s.border = cpbBorderColor->color();
    s.xhtml = AppSettings && AppSettings->DefaultToXHTML();
    s.designMode = StartDesignMode;
    return s;
}

// Every redirect control follows the checkbox, the labels included.
void TfrmQuickStart::updateRedirectStates()
{
    for (QWidget *control : std::as_const(m_redirectControls))
        control->setEnabled(chkPageRedirect->isChecked());
}

// When custom scrollbars are off the type counts as -1, so all five pickers are disabled. With
// Flat (1) the scrollbar, arrow and border colours are enabled, and the background and shadow
// colours stay disabled.
void TfrmQuickStart::updateScrollbarStates()
{
    const bool on = chkCustomScrollbars->isChecked();
    const int type = on ? cboSBType->currentIndex() : -1;
    cboSBType->setEnabled(on);
    cpbScrollbarColor->setEnabled(type >= 0);
    cpbArrowColor->setEnabled(type >= 1);
    cpbBorderColor->setEnabled(type >= 1);
    cpbBKGColor->setEnabled(type >= 2);
    cpbShadowColor->setEnabled(type >= 2);
}

// The dialog starts in BackgroundFolder, or in the current working folder when BackgroundFolder is
// empty. Only the first chosen file is used.
void TfrmQuickStart::browsePicture()
{
    const QStringList files = commandDialogs().openFileNames(
        this, QString(), BackgroundFolder.isEmpty() ? CurrentWorkingFolder() : BackgroundFolder,
        ImageFilesFilter + QLatin1Char('|') + ImageFileMasks, false);
    if (!files.isEmpty())
        choosePicture(files.first());
}

// The field gets the bare file name for the page, and m_picturePath keeps the full path so the
// preview can load the picture.
void TfrmQuickStart::choosePicture(const QString &file)
{
    const QFileInfo info(file);
    // The page names the picture by its bare name, so a copy goes beside the pages; a
    // different picture of that name already there is replaced only when the user says so,
    // else this one is not taken.
    if (!CopyPictureIntoFolder(info.absoluteFilePath(), CurrentWorkingFolder(), nullptr, this))
        return;
    txtImage->setText(info.fileName());
    m_picturePath = info.absoluteFilePath();
    refreshPreview();
}

// The picture is shown only while its file exists and the field still holds its exact name. Once
// the user types another name, the preview drops the picture and the url stays empty.
void TfrmQuickStart::refreshPreview()
{
    const QuickStartState s = state();
    QString url;
    if (!m_picturePath.isEmpty() && QFileInfo(m_picturePath).isFile() &&
        txtImage->text() == QFileInfo(m_picturePath).fileName())
        url = QUrl::fromLocalFile(m_picturePath).toString();
    // The preview view takes the page's text colour from a style sheet only.
    htmlPreview->document()->setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(ColorToHTML(s.text)));
    htmlPreview->setHtml(QuickPreviewPage(s, url));
}

// Save and Delete need a named scheme, not the defaults entry; Save As is always available.
void TfrmQuickStart::updateSchemeButtons()
{
    const bool named = cboScheme->currentIndex() > 0;
    btnSave->setEnabled(named);
    btnDelete->setEnabled(named);
}

// The index comes from the combo box's activated signal and is checked against the list anyway.
// The defaults entry resets the colours through ApplyQuickStartDefaults. A named scheme is read
// over the current body colours; if its file is missing or cannot be read, the list shows the new
// name but the colours stay as they were. The active-link colour keeps its value either way.
void TfrmQuickStart::chooseScheme(int index)
{
    if (index < 0 || index >= cboScheme->count())
        return;
    cboScheme->setCurrentIndex(index);
    updateSchemeButtons();
    QuickStartState colors = state();
    if (index == 0) {
        ApplyQuickStartDefaults(colors);
    } else {
        DocProps::BodyColors read = bodyColors(colors);
        const QString file = DocProps::SchemeFileName(ProgramFolder, cboScheme->itemText(index));
        if (file.isEmpty() || !QFileInfo::exists(file) || !DocProps::ReadSchemeFile(file, read))
            return;
        colors.background = read.background;
        colors.text = read.text;
        colors.link = read.link;
        colors.visited = read.visited;
    }
    setPageColors(colors);
}

// The current four body colours overwrite the file of the selected name. A failure is reported
// with the path and Qt's error text, and the list is left unchanged.
void TfrmQuickStart::saveScheme()
{
    if (cboScheme->currentIndex() <= 0)
        return;
    const QString file = DocProps::SchemeFileName(ProgramFolder, cboScheme->currentText());
    QString error;
    if (file.isEmpty() || !DocProps::WriteSchemeFile(file, bodyColors(state()), &error))
        prompts().message(QString::fromLatin1(kQuickStartCaption),
                          QStringLiteral("The color scheme could not be saved:\n\n%1\n\n%2").arg(file, error),
                          PromptIcon::Error, PromptButtons::Ok, this);
}

// The helper is given the combo box itself, so the button states are worked out again afterwards
// from whatever entry is then current.
void TfrmQuickStart::saveSchemeAs()
{
    SaveColorSchemeAs(cboScheme, bodyColors(state()), this, QString::fromLatin1(kQuickStartCaption));
    updateSchemeButtons();
}

// The defaults entry cannot be deleted, and nothing is removed unless the user answers Yes. A
// scheme whose file is already gone still loses its entry; a file that cannot be removed keeps its
// entry and shows an error.
void TfrmQuickStart::deleteScheme()
{
    const int index = cboScheme->currentIndex();
    if (index <= 0)
        return;
    const QString name = cboScheme->itemText(index);
    if (prompts().message(QStringLiteral("Confirm"),
                          QStringLiteral("Delete the \"") + name + QStringLiteral("\" Color Scheme?"),
                          PromptIcon::Question, PromptButtons::YesNo, this) != PromptAnswer::Yes)
        return;
    const QString file = DocProps::SchemeFileName(ProgramFolder, name);
    if (!file.isEmpty() && QFileInfo::exists(file) && !QFile::remove(file)) {
        prompts().message(QString::fromLatin1(kQuickStartCaption),
                          QStringLiteral("The color scheme file could not be deleted:\n\n%1").arg(file),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    // After removal the list returns to the defaults entry, but the colours on screen are not
    // changed.
    cboScheme->removeItem(index);
    cboScheme->setCurrentIndex(0);
    updateSchemeButtons();
}

// The first callback does nothing, and the second writes both outputs from the dialog's final
// state. The result is runDialog's own.
bool RunQuickStart(QString &pageText, bool &preview)
{
    return DialogSupport::runDialog<TfrmQuickStart>([](TfrmQuickStart &) {},
                                                    [&](TfrmQuickStart &form) {
                                                        pageText = GenerateQuickPage(form.state());
                                                        preview = form.chkOnDemand->isChecked();
                                                    });
}
