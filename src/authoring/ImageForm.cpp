/*
 * An insert-image dialog: the user picks a picture in a folder browser, sets size, alignment,
 * border, alt text and a link, and sees the result in a preview. Two paths are kept apart.
 * m_source is the file picked in the browser, while the hidden label behind picturePath holds the
 * file to insert, which OK may replace with a thumbnail or a working-folder copy.
 * InsertImageDialog sets links, document and absolute mode before the dialog shows, then turns
 * values() into markup with BuildImageMarkup. showEvent fills the link list once; done remembers
 * the browsed folder.
 */
#include "authoring/ImageForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/FolderBrowser.h"
#include "authoring/PictureIO.h"
#include "core/DocumentFiles.h"
#include "core/DocumentText.h"
#include "core/MaskUtils.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/EditorSettings.h"
#include "shell/GeneralUtils.h"
#include "shell/PictureFiles.h"
#include "shell/PictureTextView.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/WebLinks.h"
#include "shell/tsEditorConst.h"
#include "shell/tsLinks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

constexpr HelpTopic kImageHelpTopic = HelpTopic::Images;
// Files the browser lists; only those matching ImageFileMasks also have their size read when
// picked.
const QString kPictureMasks = QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.png");

// Each candidate folder is used only while it still exists as a folder; the current working folder
// is the last fallback.
QString startFolder()
{
    if (!LastImageFolder.isEmpty() && QFileInfo(LastImageFolder).isDir())
        return LastImageFolder;
    if (!ImagesFolder.isEmpty() && QFileInfo(ImagesFolder).isDir())
        return ImagesFolder;
    return CurrentWorkingFolder();
}

// The graphics page of the web links; empty while none is set.
QString freeGraphicsAddress()
{
    return WebLinks::address(WebLinks::GraphicsPage, IniFileName);
}

} // namespace

TfrmImage::TfrmImage(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImage"));
    setWindowTitle(QStringLiteral("Insert Image"));
    setAccessibleName(QStringLiteral("Insert Image"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    browser = new FolderBrowser(this);
    browser->setFileMasks(kPictureMasks);
    htmlPreview = new PictureTextBrowser(this);
    htmlPreview->setObjectName(QStringLiteral("htmlPreview"));
    htmlPreview->setAccessibleName(QStringLiteral("Preview"));
    htmlPreview->setOpenLinks(false);
    htmlPreview->setOpenExternalLinks(false);
    htmlPreview->setFont(QFont(QStringLiteral("Times New Roman")));
    htmlPreview->setFrameShadow(QFrame::Sunken);
    lblActualPath = new QLabel(this);
    lblActualPath->setObjectName(QStringLiteral("lblActualPath"));
    // The hidden label holds the path to insert; picturePath and setPicturePath read and write it.
    lblActualPath->hide();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(browser);
    splitter->addWidget(htmlPreview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(buildGeneralTab(), QStringLiteral("General"));
    tabs->addTab(buildThumbnailTab(), QStringLiteral("Thumbnail"));
    // The browser and preview take the room the window gets; the tabs keep their own height.
    tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(tabs);
    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    btnGetFree = new QPushButton(QStringLiteral("Get Free Graphics..."), this);
    btnGetFree->setObjectName(QStringLiteral("btnGetFree"));
    // The button goes second in the last layout item, the button row added by addDialogButtons,
    // when that item is a horizontal layout.
    if (auto *row = qobject_cast<QHBoxLayout *>(layout->itemAt(layout->count() - 1)->layout()))
        row->insertWidget(1, btnGetFree);
    // Shown only while a graphics page is set; the click handler reads the address again before
    // opening it.
    btnGetFree->setVisible(!freeGraphicsAddress().isEmpty());
    // OK stays off until a file is picked.
    btnOK->setEnabled(false);

    connect(browser, &FolderBrowser::selectionChanged, this,
            [this](const QString &path) { FilesListSelectItem(path); });
    // The tabs are built above, so these fields exist when connected; every edit redraws the
    // preview.
    for (QLineEdit *box : {txtWidth, txtHeight, txtAltText})
        connect(box, &QLineEdit::textChanged, this, [this] { RefreshPreview(); });
    connect(txtBorder, &QSpinBox::textChanged, this, [this] { RefreshPreview(); });
    connect(cboAlign, &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
    connect(cboLinkTo, &QComboBox::editTextChanged, this, [this] { RefreshPreview(); });
    connect(chkIncludeSize, &QCheckBox::toggled, this, [this] { RefreshPreview(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnGetFree, &QPushButton::clicked, this, [this] {
        const QString address = freeGraphicsAddress();
        if (!address.isEmpty())
            ShellOpen(address, this);
    });
    connect(chkCreateThumbnail, &QCheckBox::toggled, this, [this] { UpdateThumbnailControls(); });
    connect(optFormatJPEG, &QRadioButton::toggled, this, [this] { UpdateThumbnailControls(); });
    DialogSupport::connectHelp(this, btnHelp, kImageHelpTopic);

    // CheckWorkingFolder asks its question through this function member, passing the picture's
    // path.
    askWorkingFolder = [this](const QString &) { return AskPictureOutsideWorkingFolder(this); };
    browser->setFolder(startFolder());
    UpdateThumbnailControls();
    // The minimum never cuts into the layout's own size hint.
    setMinimumSize(QSize(530, 430).expandedTo(minimumSizeHint()));
    // Room for a few rows of the list above the tabs.
    resize(minimumSize().expandedTo(QSize(560, 540)));
}

TfrmImage::~TfrmImage() = default;

QWidget *TfrmImage::buildGeneralTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    txtImage = new QLineEdit(page);
    txtImage->setObjectName(QStringLiteral("txtImage"));
    // Read-only: the path is set only by picking, by a thumbnail or by a working-folder copy.
    txtImage->setReadOnly(true);
    form->addRow(QStringLiteral("Image:"), txtImage);

    txtWidth = new QLineEdit(page);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtHeight = new QLineEdit(page);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    btnReset = new QPushButton(QStringLiteral("Reset"), page);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    chkIncludeSize = new QCheckBox(QStringLiteral("Include Size"), page);
    chkIncludeSize->setObjectName(QStringLiteral("chkIncludeSize"));
    chkIncludeSize->setChecked(true);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(txtWidth);
    auto *heightLabel = new QLabel(QStringLiteral("Height:"), page);
    heightLabel->setBuddy(txtHeight);
    sizeRow->addWidget(heightLabel);
    sizeRow->addWidget(txtHeight);
    sizeRow->addWidget(btnReset);
    sizeRow->addWidget(chkIncludeSize);
    form->addRow(QStringLiteral("Width:"), sizeRow);
    txtWidth->setAccessibleName(QStringLiteral("Width"));
    txtHeight->setAccessibleName(QStringLiteral("Height"));

    cboAlign = new QComboBox(page);
    cboAlign->setObjectName(QStringLiteral("cboAlign"));
    cboAlign->addItems(ImageAlignItems());
    txtBorder = new QSpinBox(page);
    txtBorder->setObjectName(QStringLiteral("txtBorder"));
    // Border stays within 0..9999; its text, not its number, goes into values().
    txtBorder->setRange(0, 9999);
    txtBorder->setValue(0);
    auto *alignRow = new QHBoxLayout;
    alignRow->addWidget(cboAlign, 1);
    auto *borderLabel = new QLabel(QStringLiteral("Border:"), page);
    borderLabel->setBuddy(txtBorder);
    alignRow->addWidget(borderLabel);
    alignRow->addWidget(txtBorder);
    form->addRow(QStringLiteral("Align:"), alignRow);
    cboAlign->setAccessibleName(QStringLiteral("Align"));
    txtBorder->setAccessibleName(QStringLiteral("Border"));

    txtAltText = new QLineEdit(page);
    txtAltText->setObjectName(QStringLiteral("txtAltText"));
    form->addRow(QStringLiteral("Alt Text:"), txtAltText);

    cboLinkTo = new QComboBox(page);
    cboLinkTo->setObjectName(QStringLiteral("cboLinkTo"));
    cboLinkTo->setEditable(true);
    // Typed text is not added to the list; the link is stored through m_links when OK succeeds.
    cboLinkTo->setInsertPolicy(QComboBox::NoInsert);
    cboLinkTo->setAccessibleName(QStringLiteral("Create Image as Link to"));
    btnBrowse = new QToolButton(page);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnBrowse->setToolTip(QStringLiteral("Browse"));
    btnBrowse->setAccessibleName(QStringLiteral("Browse"));
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(cboLinkTo, 1);
    linkRow->addWidget(btnBrowse);
    form->addRow(QStringLiteral("Create Image as Link to:"), linkRow);
    return page;
}

QWidget *TfrmImage::buildThumbnailTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    chkCreateThumbnail = new QCheckBox(QStringLiteral("Create and Insert Image as Thumbnail"), page);
    chkCreateThumbnail->setObjectName(QStringLiteral("chkCreateThumbnail"));
    layout->addWidget(chkCreateThumbnail);

    auto *form = new QFormLayout;
    // Starts as DefaultThumbnailPrefix and is restored to it by MakeThumbnail when left empty.
    txtTNSuffix = new QLineEdit(DefaultThumbnailPrefix(), page);
    txtTNSuffix->setObjectName(QStringLiteral("txtTNSuffix"));
    form->addRow(QStringLiteral("Thumbnail Filename Prefix:"), txtTNSuffix);
    spinTNWidth = new QSpinBox(page);
    spinTNWidth->setObjectName(QStringLiteral("spinTNWidth"));
    spinTNHeight = new QSpinBox(page);
    spinTNHeight->setObjectName(QStringLiteral("spinTNHeight"));
    for (QSpinBox *spin : {spinTNWidth, spinTNHeight}) {
        // Both sides start at 50 and stay within 10..1000; they bound the box FitThumbnail fits
        // the picture into.
        spin->setRange(10, 1000);
        spin->setValue(50);
    }
    form->addRow(QStringLiteral("Thumbnail Width"), spinTNWidth);
    form->addRow(QStringLiteral("Thumbnail Height"), spinTNHeight);
    form->addRow(QString(), new QLabel(QStringLiteral("(Aspect ratio is maintained)"), page));
    layout->addLayout(form);

    auto *formatGroup = new QGroupBox(QStringLiteral("Thumbnail &Format"), page);
    formatGroup->setObjectName(QStringLiteral("grpFormat"));
    auto *formatRow = new QHBoxLayout(formatGroup);
    optFormatGIF = new QRadioButton(QStringLiteral("GIF"), formatGroup);
    optFormatGIF->setObjectName(QStringLiteral("optFormatGIF"));
    optFormatJPEG = new QRadioButton(QStringLiteral("JPG"), formatGroup);
    optFormatJPEG->setObjectName(QStringLiteral("optFormatJPEG"));
    // JPEG is the default format, so quality becomes usable as soon as the thumbnail box is
    // checked.
    optFormatJPEG->setChecked(true);
    cboJPGQuality = new QComboBox(formatGroup);
    cboJPGQuality->setObjectName(QStringLiteral("cboJPGQuality"));
    // Offers 65, 70 and so on up to 95; 65, the first, is selected until the user changes it.
    for (int quality = 65; quality <= 95; quality += 5)
        cboJPGQuality->addItem(QString::number(quality));
    cboJPGQuality->setAccessibleName(QStringLiteral("Quality"));
    auto *qualityLabel = new QLabel(QStringLiteral("Quality"), formatGroup);
    qualityLabel->setBuddy(cboJPGQuality);
    formatRow->addWidget(optFormatGIF);
    formatRow->addWidget(optFormatJPEG);
    formatRow->addWidget(qualityLabel);
    formatRow->addWidget(cboJPGQuality);
    formatRow->addStretch(1);
    layout->addWidget(formatGroup);

    chkTNLinkToOrginal = new QCheckBox(QStringLiteral("Link to Original Image"), page);
    chkTNLinkToOrginal->setObjectName(QStringLiteral("chkTNLinkToOrginal"));
    chkTNLinkToOrginal->setChecked(true);
    layout->addWidget(chkTNLinkToOrginal);
    return page;
}

void TfrmImage::setDocument(const QString &urlBase, const QString &documentFile)
{
    // urlBase makes links relative to the page; the folder of documentFile is where Browse opens.
    m_urlBase = urlBase;
    m_documentFile = documentFile;
}

void TfrmImage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs each time the dialog is shown; the guard fills the link list and sets focus
    // only the first time.
    if (m_shown)
        return;
    m_shown = true;
    if (m_links) {
        // Blank links are skipped; clearing the edit text afterwards keeps the first link from
        // being preselected.
        for (const QString &link : m_links->Links())
            if (!link.trimmed().isEmpty())
                cboLinkTo->addItem(link);
        cboLinkTo->setEditText(QString());
    }
    browser->FilesList->setFocus();
}

void TfrmImage::done(int result)
{
    // done runs for both OK and Cancel, so the folder is remembered either way.
    LastImageFolder = browser->folder();
    QDialog::done(result);
}

QString TfrmImage::picturePath() const
{
    return lblActualPath->text();
}

void TfrmImage::setPicturePath(const QString &path)
{
    lblActualPath->setText(path);
    txtImage->setText(path);
}

ImageValues TfrmImage::values() const
{
    ImageValues v;
    // The path to insert, which may already be the thumbnail or the working-folder copy rather
    // than m_source.
    v.picturePath = picturePath();
    v.urlBase = m_urlBase;
    v.linkTo = cboLinkTo->currentText();
    v.includeSize = chkIncludeSize->isChecked();
    v.width = txtWidth->text();
    v.height = txtHeight->text();
    v.align = cboAlign->currentText();
    v.border = txtBorder->text();
    v.altText = txtAltText->text();
    v.absolute = m_absolute;
    return v;
}

void TfrmImage::FilesListSelectItem(const QString &path)
{
    if (path.isEmpty()) {
        btnOK->setEnabled(false);
        return;
    }
    const QFileInfo info(path);
    // Picking a folder changes nothing but the OK state, which still follows any file picked
    // before.
    if (info.isFile()) {
        m_source = path;
        setPicturePath(path);
        PictureReader picture(path);
        // m_refusal keeps the reader's reason for a damaged or oversized picture; RefreshPreview
        // shows that reason instead of the picture.
        m_refusal = picture.damagedOrTooLarge() ? picture.error() : QString();
        // For files outside ImageFileMasks, the width and height boxes keep what they held; an
        // unreadable size leaves them blank.
        if (MatchesMaskList(path, ImageFileMasks)) {
            m_natural = picture.naturalSize();
            const bool measured = !m_natural.isEmpty();
            txtWidth->setText(measured ? QString::number(m_natural.width()) : QString());
            txtHeight->setText(measured ? QString::number(m_natural.height()) : QString());
        }
        // Setting the size texts already redraws the preview through textChanged; this call covers
        // a file whose size text did not change.
        RefreshPreview();
    }
    btnOK->setEnabled(!picturePath().isEmpty());
}

void TfrmImage::RefreshPreview()
{
    const QString path = picturePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A refused picture is not shown: the preview says why, in plain text.
    if (!m_refusal.isEmpty() && path == m_source) {
        htmlPreview->setPlainText(QFileInfo(path).fileName() + QStringLiteral("\n\n") + m_refusal);
        return;
    }
    // The preview renders the same values the inserted markup is later built from.
    htmlPreview->setHtml(ImagePreviewHtml(values()));
}

void TfrmImage::UpdateThumbnailControls()
{
    const bool on = chkCreateThumbnail->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{txtTNSuffix, spinTNWidth, spinTNHeight, optFormatGIF,
                                                             optFormatJPEG, chkTNLinkToOrginal})
        control->setEnabled(on);
    // Quality matters only for JPEG thumbnails.
    cboJPGQuality->setEnabled(on && optFormatJPEG->isChecked());
}

void TfrmImage::btnResetClick()
{
    // Restores the size read when the picture was picked; both boxes go blank when none could be
    // read.
    const bool measured = !m_natural.isEmpty();
    txtWidth->setText(measured ? QString::number(m_natural.width()) : QString());
    txtHeight->setText(measured ? QString::number(m_natural.height()) : QString());
}

void TfrmImage::btnBrowseClick()
{
    // Starts in the images folder, or the working folder, but in the page's own folder once the
    // page exists on disk and has a base URL.
    QString folder = ImagesFolder.isEmpty() ? CurrentWorkingFolder() : ImagesFolder;
    if (!m_urlBase.isEmpty() && !m_documentFile.isEmpty() && QFileInfo(m_documentFile).isFile())
        folder = QFileInfo(m_documentFile).absolutePath();
    const QStringList files =
        commandDialogs().openFileNames(this, QString(), folder, QStringLiteral("All Files (*.*)|*.*"), false);
    // Cancelling leaves the link as it was; of several chosen files only the first is used.
    if (files.isEmpty())
        return;
    const QString &file = files.constFirst();
    // A link as the picture's own address is made: relative to the page, percent-encoded
    // (a file:// URL while the page has never been saved).
    cboLinkTo->setEditText(MakeRelativeURL(file, m_urlBase));
}

bool TfrmImage::MakeThumbnail()
{
    // An empty prefix falls back to the default, and the box shows it.
    if (txtTNSuffix->text().isEmpty())
        txtTNSuffix->setText(DefaultThumbnailPrefix());
    // Always starts from the picked picture, so a second OK never makes a thumbnail of the
    // thumbnail.
    const QString source = m_source;
    const bool gif = optFormatGIF->isChecked();
    QString error;
    const QString target = ThumbnailPath(source, txtTNSuffix->text(), gif, &error);
    // ThumbnailPath returns an empty path, with the reason in error, when no target can be named.
    if (target.isEmpty()) {
        prompts().message(QStringLiteral("Thumbnail"), error, PromptIcon::Warning, PromptButtons::Ok, this);
        return false;
    }
    QImage picture;
    if (!ReadPicture(source, &picture, &error)) {
        prompts().message(QStringLiteral("Thumbnail"), error, PromptIcon::Warning, PromptButtons::Ok, this);
        return false;
    }
    // FitThumbnail gives the size for the box of the two spin values; an empty size stops here.
    const QSize size = FitThumbnail(picture.size(), QSize(spinTNWidth->value(), spinTNHeight->value()));
    if (size.isEmpty()) {
        prompts().message(QStringLiteral("Thumbnail"), QStringLiteral("The picture has no size:\n\n") + source,
                          PromptIcon::Warning, PromptButtons::Ok, this);
        return false;
    }
    // IgnoreAspectRatio is used because size is already the fitted size; scaling is skipped when
    // the size is unchanged.
    if (size != picture.size())
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A file this dialog wrote on an earlier OK is replaced without asking; any other existing
    // file needs a Yes.
    if (QFileInfo::exists(target) && target != m_madeThumbnail) {
        const PromptAnswer answer = prompts().message(QStringLiteral("Replace Thumbnail?"),
                                                      QStringLiteral("The thumbnail file already exists:\n\n") +
                                                          target + QStringLiteral("\n\nReplace it?"),
                                                      PromptIcon::Question, PromptButtons::YesNo, this);
        if (answer != PromptAnswer::Yes)
            return false;
    }
    // The chosen quality is 65..95; a GIF thumbnail gets -1 in its place.
    const int quality = cboJPGQuality->currentText().toInt();
    if (!SavePicture(picture, target, gif ? QByteArray("gif") : QByteArray("jpeg"), gif ? -1 : quality, &error)) {
        prompts().message(QStringLiteral("Thumbnail"), error, PromptIcon::Warning, PromptButtons::Ok, this);
        return false;
    }
    // The link is made against the same base as the picture's address, so in a page never
    // saved it is a file:// URL rather than one relative to the private preview copy.
    if (chkTNLinkToOrginal->isChecked())
        cboLinkTo->setEditText(MakeRelativeURL(source, m_urlBase));
    // From here on, the thumbnail, at its own size, is what gets inserted.
    m_madeThumbnail = target;
    setPicturePath(target);
    txtWidth->setText(QString::number(picture.width()));
    txtHeight->setText(QString::number(picture.height()));
    return true;
}

bool TfrmImage::CheckWorkingFolder()
{
    const QString path = picturePath();
    // No question is asked when the picture is already in the working folder or the image prompt
    // is turned off in the settings.
    if (DocumentFiles::IsInWorkingFolder(path, CurrentWorkingFolder()) || !SettingsKeys::PromptsImage.read(IniFileName))
        return true;
    // Without a question function the answer counts as Cancelled, which keeps the dialog open.
    const int answer = askWorkingFolder ? askWorkingFolder(path) : TfrmWorkingPrompt::Cancelled;
    if (answer == TfrmWorkingPrompt::Yes) {
        // The prompt may have changed the working folder; its folder now is the one.
        QString copy;
        if (!CopyPictureIntoFolder(path, CurrentWorkingFolder(), &copy, this))
            return false;
        setPicturePath(copy);
        return true;
    }
    // No inserts the picture where it is; Cancelled or any other answer returns false and keeps
    // the dialog open.
    return answer == TfrmWorkingPrompt::No;
}

void TfrmImage::btnOKClick()
{
    // A second Cool (after a question kept the dialog open) starts again from the picked picture.
    setPicturePath(m_source);
    // The thumbnail is made before the working-folder check, so the file checked, and perhaps
    // copied, is the thumbnail.
    if (chkCreateThumbnail->isChecked() && !MakeThumbnail())
        return;
    if (!CheckWorkingFolder())
        return;
    // The link is stored only after every step has passed, just before accept.
    if (m_links)
        m_links->AddLink(cboLinkTo->currentText());
    accept();
}

bool InsertImageDialog(QString &markup, bool absolute, const QString &urlBase, const QString &documentFile)
{
    return DialogSupport::runDialog<TfrmImage>(
        [&](TfrmImage &form) {
            // Without settings the dialog gets no link list, so its drop-down stays empty and no
            // link is stored.
            form.setLinks(AppSettings ? AppSettings->Links() : nullptr);
            form.setDocument(urlBase, documentFile);
            form.setAbsolute(absolute);
        },
        [&](TfrmImage &form) { markup = BuildImageMarkup(form.values()); });
}
