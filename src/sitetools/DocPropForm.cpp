/*
 * Implements the Document Properties dialog in two modes: setPage reads a whole page's text (code
 * mode), setFields takes separate values (fields mode). Both reset the chosen picture and the set
 * flags, fix the base folder, then redraw the colour swatches and the preview. Colour edits go
 * through setColor or setColors and picture choices through choosePicture, each recording in m_set
 * what the user changed. On OK in code mode the edits planned by DocProps are applied to m_page
 * unless the title element holds the body tag. Colour schemes are files in the program folder;
 * list entry 0 stands for the default colours and has no file.
 */
#include "sitetools/DocPropForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/HTMLUtils.h"
#include "core/FileWrite.h"
#include "core/PathNames.h"
#include "platform/Prompts.h"
#include "shell/FileDialogs.h"
#include "shell/PictureFiles.h"
#include "shell/PictureTextView.h"
#include "shell/CommandDialogs.h"
#include "shell/tsEditorConst.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// Used both as the window title and as the caption of this dialog's messages.
const char Caption[] = "Document Properties";
// Size of the colour picture drawn on each colour button.
constexpr QSize SwatchSize(32, 14);

// "Label|masks|Label|masks" as the desktop file dialog wants it.
QString dialogFilter(const QString &filter)
{
    // Pairs of label and masks become "label (masks)", joined by ";;". Example:
    // "Images|*.png;*.gif" gives "Images (*.png *.gif)". A trailing label with no masks is
    // dropped, since the loop needs both halves.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1);
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        out.append(parts.at(i) + QStringLiteral(" (") + masks + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

// The swatch is a picture filled with the very colour that will be written, beside its
// value; a styled button background is repainted by some styles (hover, default button).
void showSwatch(QPushButton *button, ColorValue color)
{
    const QString value = ColorToHTML(color);
    QPixmap swatch(SwatchSize);
    swatch.fill(ColorValueToQColor(color));
    button->setIcon(QIcon(swatch));
    button->setIconSize(SwatchSize);
    button->setText(value);
    button->setToolTip(value);
}

// Maps a colour field to its member of BodyColors; any value other than the first three falls to
// visited, which is why setColor checks the range before writing.
ColorValue DocProps::BodyColors::*memberOf(DocProps::BodyField field)
{
    switch (field) {
    case DocProps::BackgroundField:
        return &DocProps::BodyColors::background;
    case DocProps::TextField:
        return &DocProps::BodyColors::text;
    case DocProps::LinkField:
        return &DocProps::BodyColors::link;
    default:
        return &DocProps::BodyColors::visited;
    }
}

// True when the path itself or its file name starts with "untitled" in any case; such documents
// get the working folder as their base instead of their own folder.
bool beginsWithUntitled(const QString &path)
{
    return path.startsWith(QLatin1String("untitled"), Qt::CaseInsensitive) ||
           QFileInfo(path).fileName().startsWith(QLatin1String("untitled"), Qt::CaseInsensitive);
}

} // namespace

TfrmDocProps::TfrmDocProps(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDocProps"));
    setWindowTitle(QString::fromLatin1(Caption));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(560, 470);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    form->addRow(QStringLiteral("Document &Title:"), txtTitle);
    layout->addLayout(form);

    auto *middle = new QHBoxLayout;
    auto *colorsBox = new QGroupBox(QStringLiteral("Colors"), this);
    auto *grid = new QGridLayout(colorsBox);
    // Each colour row has a label whose buddy is the button, so the label's mnemonic focuses it; a
    // click opens the colour dialog for that row's field.
    const auto addColor = [&](int row, const QString &label, const char *name, const QString &accessible,
                              DocProps::BodyField field) {
        auto *button = new QPushButton(colorsBox);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(accessible);
        button->setAutoDefault(false);
        auto *caption = new QLabel(label, colorsBox);
        caption->setBuddy(button);
        grid->addWidget(caption, row, 0);
        grid->addWidget(button, row, 1);
        connect(button, &QPushButton::clicked, this, [this, field] { pickColor(field); });
        return button;
    };
    btnBackground = addColor(0, QStringLiteral("Back&ground:"), "btnBackground", QStringLiteral("Background colour"),
                             DocProps::BackgroundField);
    btnText = addColor(1, QStringLiteral("Te&xt:"), "btnText", QStringLiteral("Text colour"), DocProps::TextField);
    btnLink = addColor(2, QStringLiteral("&Link:"), "btnLink", QStringLiteral("Link colour"), DocProps::LinkField);
    btnVisited = addColor(3, QStringLiteral("&Visited Link:"), "btnVisited", QStringLiteral("Visited link colour"),
                          DocProps::VisitedField);
    middle->addWidget(colorsBox);

    htmlPreview = new PictureTextBrowser(this);
    htmlPreview->setObjectName(QStringLiteral("htmlPreview"));
    // Clicking a link in the preview must not navigate away from the preview page.
    htmlPreview->setOpenLinks(false);
    middle->addWidget(htmlPreview, 1);
    layout->addLayout(middle, 1);

    auto *imageRow = new QHBoxLayout;
    auto *imageLabel = new QLabel(QStringLiteral("&Background Image:"), this);
    txtImage = new QLineEdit(this);
    txtImage->setObjectName(QStringLiteral("txtImage"));
    imageLabel->setBuddy(txtImage);
    btnImage = new QToolButton(this);
    btnImage->setObjectName(QStringLiteral("btnImage"));
    btnImage->setText(QStringLiteral("..."));
    btnImage->setToolTip(QStringLiteral("Choose a background picture"));
    imageRow->addWidget(imageLabel);
    imageRow->addWidget(txtImage, 1);
    imageRow->addWidget(btnImage);
    layout->addLayout(imageRow);

    auto *schemeBox = new QGroupBox(QStringLiteral("Use the Following Color Scheme:"), this);
    auto *schemeRow = new QHBoxLayout(schemeBox);
    cbSchemes = new QComboBox(schemeBox);
    cbSchemes->setObjectName(QStringLiteral("cbSchemes"));
    btnSaveScheme = new QPushButton(QStringLiteral("Save"), schemeBox);
    btnSaveScheme->setObjectName(QStringLiteral("btnSaveScheme"));
    btnSaveSchemeAs = new QPushButton(QStringLiteral("Save As..."), schemeBox);
    btnSaveSchemeAs->setObjectName(QStringLiteral("btnSaveSchemeAs"));
    btnDeleteScheme = new QPushButton(QStringLiteral("Delete"), schemeBox);
    btnDeleteScheme->setObjectName(QStringLiteral("btnDeleteScheme"));
    schemeRow->addWidget(cbSchemes, 1);
    schemeRow->addWidget(btnSaveScheme);
    schemeRow->addWidget(btnSaveSchemeAs);
    schemeRow->addWidget(btnDeleteScheme);
    layout->addWidget(schemeBox);

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;

    // Entry 0 counts as the default scheme: choosing it restores default colours, and Save and
    // Delete stay disabled on it.
    cbSchemes->addItems(DocProps::SchemeNames(ProgramFolder));
    cbSchemes->setCurrentIndex(0);
    updateSchemeButtons();
    // With no document yet, the base folder is the working folder and the swatches show default
    // colours until setPage or setFields runs.
    setBaseFolder(QString());
    showColors();

    connect(btnImage, &QToolButton::clicked, this, [this] { browsePicture(); });
    // textEdited fires only for the user's typing; setPage and setFields set the text
    // programmatically and draw the preview themselves.
    connect(txtImage, &QLineEdit::textEdited, this, [this] { drawPreview(); });
    connect(cbSchemes, &QComboBox::activated, this, [this](int index) { chooseScheme(index); });
    connect(btnSaveScheme, &QPushButton::clicked, this, [this] { saveScheme(); });
    connect(btnSaveSchemeAs, &QPushButton::clicked, this, [this] { saveSchemeAs(); });
    connect(btnDeleteScheme, &QPushButton::clicked, this, [this] { deleteScheme(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::DocumentProps);
}

void TfrmDocProps::setBaseFolder(const QString &documentPath)
{
    // Relative background values are appended directly to m_baseFolder (setPage, setFields,
    // previewPicture), so the base is the document's folder when it has a real path, else the
    // working folder.
    m_documentPath = documentPath;
    if (!documentPath.isEmpty() && !beginsWithUntitled(documentPath))
        m_baseFolder = IncludeBackslash(QFileInfo(documentPath).absolutePath());
    else
        m_baseFolder = CurrentWorkingFolder();
}

void TfrmDocProps::setPage(const QString &page, const QString &documentPath)
{
    // Code mode makes OK rewrite m_page from the edited values.
    m_codeMode = true;
    m_page = page;
    // State from an earlier load is cleared so no previous picture or set flag carries over into
    // this page.
    m_imagePath.clear();
    m_pictureChosen = false;
    m_set = {};
    setBaseFolder(documentPath);
    const DocProps::PageProps props = DocProps::ReadPageProps(page);
    m_colors = props.colors;
    m_givenBackground = props.background;
    txtImage->setText(props.background);
    // Example: base "/site/" and background "img/bg.gif" give the image path "/site/img/bg.gif". A
    // page without a background leaves the path empty.
    if (props.hasBackground)
        m_imagePath = m_baseFolder + props.background;
    txtTitle->setText(props.title);
    showColors();
    drawPreview();
}

void TfrmDocProps::setFields(const QString &documentPath, const DocProps::BodyColors &colors, const QString &title,
                             const QString &backgroundImage)
{
    m_codeMode = false;
    m_imagePath.clear();
    m_pictureChosen = false;
    m_set = {};
    setBaseFolder(documentPath);
    m_colors = colors;
    txtTitle->setText(title);
    txtImage->setText(backgroundImage);
    m_givenBackground = backgroundImage;
    // An empty background leaves the image path empty, as setPage does for a page without one.
    if (!backgroundImage.isEmpty())
        m_imagePath = m_baseFolder + backgroundImage;
    showColors();
    drawPreview();
}

void TfrmDocProps::setColors(const DocProps::BodyColors &colors)
{
    m_colors = colors;
    // Relies on the four colour fields lying contiguously from Background to Visited; all four
    // count as set, as when a scheme is applied.
    for (int n = DocProps::BackgroundField; n <= DocProps::VisitedField; ++n)
        m_set[n] = true;
    showColors();
    drawPreview();
}

void TfrmDocProps::setColor(DocProps::BodyField field, ColorValue color)
{
    // Values outside the four colour fields are ignored, so memberOf's fallback to visited is
    // never written through here.
    if (field < DocProps::BackgroundField || field > DocProps::VisitedField)
        return;
    m_colors.*memberOf(field) = color;
    m_set[field] = true;
    showColors();
    drawPreview();
}

QString TfrmDocProps::title() const
{
    return txtTitle->text();
}

QString TfrmDocProps::backgroundValue() const
{
    // Without a picture chosen through the button the value goes back exactly as the page or
    // caller gave it. A chosen picture becomes relative to the document, or stays a full path when
    // the document has no path.
    if (!m_pictureChosen)
        return m_givenBackground;
    return m_documentPath.isEmpty() ? m_imagePath : MakeRelativeURL(m_imagePath, m_documentPath);
}

void TfrmDocProps::showColors()
{
    showSwatch(btnBackground, m_colors.background);
    showSwatch(btnText, m_colors.text);
    showSwatch(btnLink, m_colors.link);
    showSwatch(btnVisited, m_colors.visited);
}

void TfrmDocProps::pickColor(DocProps::BodyField field)
{
    // The colour dialog opens on the current colour; cancelling gives an invalid colour, and then
    // nothing changes or is marked set.
    const QColor chosen = QColorDialog::getColor(ColorValueToQColor(m_colors.*memberOf(field)), this);
    if (chosen.isValid())
        setColor(field, QColorToColorValue(chosen));
}

void TfrmDocProps::browsePicture()
{
    // Label and masks are joined with '|' first so dialogFilter can turn the pair into the desktop
    // dialog's form.
    const QString filter = dialogFilter(ImageFilesFilter + QLatin1Char('|') + ImageFileMasks);
    // An empty BackgroundFolder falls back to the working folder.
    const QString folder = BackgroundFolder.isEmpty() ? CurrentWorkingFolder() : BackgroundFolder;
    const QString file = FileDialogs::openFileName(this, QString(), folder, filter);
    if (!file.isEmpty())
        choosePicture(file);
}

void TfrmDocProps::choosePicture(const QString &file)
{
    const QFileInfo info(file);
    // A copy beside untitled pages; a different file of that name already there is
    // replaced only when the user says so, else this picture is not taken.
    if (!CopyPictureIntoFolder(info.absoluteFilePath(), CurrentWorkingFolder(), nullptr, this))
        return;
    // The field shows only the file name while m_imagePath keeps the chosen file's full path;
    // previewPicture resolves the name against that path's folder.
    txtImage->setText(info.fileName());
    m_imagePath = info.absoluteFilePath();
    m_pictureChosen = true;
    m_set[DocProps::PictureField] = true;
    drawPreview();
}

void TfrmDocProps::updateSchemeButtons()
{
    // The default entry at index 0 can be neither saved over nor deleted.
    const bool named = cbSchemes->currentIndex() > 0;
    btnSaveScheme->setEnabled(named);
    btnDeleteScheme->setEnabled(named);
}

void TfrmDocProps::chooseScheme(int index)
{
    // chooseScheme is public as well as a signal handler, so the index is checked and the
    // selection set here.
    if (index < 0 || index >= cbSchemes->count())
        return;
    cbSchemes->setCurrentIndex(index);
    updateSchemeButtons();
    // A scheme file that is missing or unreadable returns early, leaving the colours and the set
    // flags untouched.
    DocProps::BodyColors chosen = m_colors;
    if (index == 0) {
        // Index 0 restores default-constructed colours.
        chosen = DocProps::BodyColors();
    } else {
        const QString file = DocProps::SchemeFileName(ProgramFolder, cbSchemes->itemText(index));
        if (file.isEmpty() || !QFileInfo::exists(file) || !DocProps::ReadSchemeFile(file, chosen))
            return;
    }
    // setColors marks all four colours as set and redraws the swatches and the preview.
    setColors(chosen);
}

void TfrmDocProps::saveScheme()
{
    if (cbSchemes->currentIndex() <= 0)
        return;
    const QString file = DocProps::SchemeFileName(ProgramFolder, cbSchemes->currentText());
    QString error;
    // A name that yields no file name is reported with the same message as a failed write.
    if (file.isEmpty() || !DocProps::WriteSchemeFile(file, m_colors, &error))
        prompts().message(QString::fromLatin1(Caption),
                          QStringLiteral("The color scheme could not be saved:\n\n%1\n\n%2").arg(file, error),
                          PromptIcon::Error, PromptButtons::Ok, this);
}

void TfrmDocProps::saveSchemeAs()
{
    SaveColorSchemeAs(cbSchemes, m_colors, this, QString::fromLatin1(Caption));
    // SaveColorSchemeAs can add and select an entry, so the buttons follow the new selection.
    updateSchemeButtons();
}

void TfrmDocProps::deleteScheme()
{
    const int index = cbSchemes->currentIndex();
    if (index <= 0)
        return;
    const QString name = cbSchemes->itemText(index);
    // Anything but Yes leaves both the list and the file in place.
    if (prompts().message(QStringLiteral("Confirm"),
                          QStringLiteral("Delete the \"") + name + QStringLiteral("\" Color Scheme?"),
                          PromptIcon::Question, PromptButtons::YesNo, this) != PromptAnswer::Yes)
        return;
    // The entry leaves the list whether or not the file removal succeeds; a failed removal is not
    // reported.
    cbSchemes->removeItem(index);
    const QString file = DocProps::SchemeFileName(ProgramFolder, name);
    if (!file.isEmpty())
        QFile::remove(file);
    // The selection returns to the default entry but the current colours are kept.
    cbSchemes->setCurrentIndex(0);
    updateSchemeButtons();
}

QString TfrmDocProps::previewPicture() const
{
    const QString typed = txtImage->text();
    if (typed.isEmpty())
        return QString();
    // Candidates are tried in order: the typed name under the base folder, beside the image path,
    // then the percent-decoded name in the same two places. Example: "my%20bg.gif" also tries "my
    // bg.gif". The first existing file wins.
    const QString decoded = QUrl::fromPercentEncoding(typed.toUtf8());
    QStringList candidates;
    for (const QString &name : {typed, decoded}) {
        // cleanPath folds ".." and doubled separators out of the joined path.
        candidates.append(QDir::cleanPath(m_baseFolder + name));
        if (!m_imagePath.isEmpty())
            candidates.append(QDir::cleanPath(QFileInfo(m_imagePath).absolutePath() + QLatin1Char('/') + name));
    }
    for (const QString &candidate : std::as_const(candidates))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return QString();
}

void TfrmDocProps::drawPreview()
{
    const QString picture = previewPicture();
    // The preview page needs a file URL; with no picture found the page gets an empty URL.
    const QString url = picture.isEmpty() ? QString() : QUrl::fromLocalFile(picture).toString();
    // The preview view takes the page's text colour from a style sheet only.
    htmlPreview->document()->setDefaultStyleSheet(
        QStringLiteral("body { color: %1; }").arg(ColorToHTML(m_colors.text)));
    htmlPreview->setHtml(DocProps::PreviewPage(txtTitle->text(), m_colors, url));
}

void TfrmDocProps::btnOKClick()
{
    // Fields mode edits nothing here: the caller reads the values back after the dialog closes.
    if (m_codeMode) {
        // The edit carries m_set, telling the planner which body attributes the user changed.
        const DocProps::PageEdit edit{txtTitle->text(), m_colors, backgroundValue(), m_set};
        const DocProps::PagePlan plan = DocProps::PlanWritePageProps(m_page, edit);
        // A missing body tag only warns; the planned edits are still applied unless the title
        // overlaps.
        if (!plan.bodyFound)
            prompts().message(QString::fromLatin1(Caption), QStringLiteral("Can't find original Body tag to replace"),
                              PromptIcon::Warning, PromptButtons::Ok, this);
        // When the title element holds the body tag, m_page stays as loaded, and the dialog is
        // still accepted below.
        if (plan.overlapping)
            prompts().message(QString::fromLatin1(Caption),
                              QStringLiteral("The page's title element holds its Body tag, so the page was left "
                                             "unchanged. Correct the title element and try again."),
                              PromptIcon::Warning, PromptButtons::Ok, this);
        else
            m_page = DocumentText::applyEdits(m_page, plan.edits);
    }
    // OK always accepts, in both modes and after any warning.
    accept();
}

bool ExecuteDocProps(QString &pageText, const QString &documentPath)
{
    // The first lambda loads the page text into the form; the second copies the edited page back
    // into pageText.
    return DialogSupport::runDialog<TfrmDocProps>([&](TfrmDocProps &form) { form.setPage(pageText, documentPath); },
                                                  [&](TfrmDocProps &form) { pageText = form.page(); });
}

bool ExecuteDocPropsFields(const QString &documentPath, QString &backgroundColor, QString &textColor,
                           QString &backgroundImage, QString &title, QString &visitedColor, QString &linkColor,
                           DocProps::FieldsSet *set)
{
    // A colour the caller has no value for starts black.
    const auto colorOf = [](const QString &text) {
        ColorValue color = ColorValues::Black;
        DocProps::ReadMarkupColor(text, color);
        return color;
    };
    DocProps::BodyColors colors;
    colors.background = colorOf(backgroundColor);
    colors.text = colorOf(textColor);
    colors.link = colorOf(linkColor);
    colors.visited = colorOf(visitedColor);
    return DialogSupport::runDialog<TfrmDocProps>(
        [&](TfrmDocProps &form) { form.setFields(documentPath, colors, title, backgroundImage); },
        [&](TfrmDocProps &form) {
            // All four colours go back as HTML colour text, changed or not; *set tells the caller
            // which ones the user set.
            const DocProps::BodyColors out = form.colors();
            backgroundColor = ColorToHTML(out.background);
            textColor = ColorToHTML(out.text);
            linkColor = ColorToHTML(out.link);
            visitedColor = ColorToHTML(out.visited);
            title = form.title();
            backgroundImage = form.backgroundValue();
            if (set)
                *set = form.fieldsSet();
        });
}

bool SaveColorSchemeAs(QComboBox *schemes, const DocProps::BodyColors &colors, QWidget *owner, const QString &caption)
{
    // askName writes name and unnamed by reference, so after settle they hold the last answer
    // given.
    QString name;
    bool unnamed = false;
    // A scheme is its file: the name with ".tcs". No asks for another name.
    const auto askName = [&](const QString &) -> SaveDialogChoice {
        const InputAnswer answer = prompts().input(
            QStringLiteral("Save Scheme As"), QStringLiteral("Enter the Name of the Scheme to be Saved"), name, owner);
        name = answer.text;
        // Cancelling or entering an empty name returns an empty choice.
        if (!answer.accepted || name.isEmpty())
            return {};
        const QString file = DocProps::SchemeFileName(ProgramFolder, name);
        // A name from which no scheme file name can be made is remembered, so it can be reported
        // after settle.
        unnamed = file.isEmpty();
        return {file, QString()};
    };
    ReplaceQuestion question;
    question.caption = QStringLiteral("Save Scheme As");
    const QString file = SaveNames::settle(askName, QString(), QString(), {}, owner, question);
    // Checked before the empty-file test, so such a name gets its own warning instead of a silent
    // false.
    if (unnamed) {
        prompts().message(
            caption,
            QStringLiteral("\"%1\" cannot name a color scheme: nothing of it is left for a file name.").arg(name),
            PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    if (file.isEmpty())
        return false;
    QString error;
    if (!DocProps::WriteSchemeFile(file, colors, &error)) {
        prompts().message(caption, QStringLiteral("The color scheme could not be saved:\n\n%1\n\n%2").arg(name, error),
                          PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }
    int index = -1;
    // The search skips the default entry and compares scheme file names, not entry texts, so two
    // names that map to one file share a single entry.
    for (int i = 1; i < schemes->count() && index < 0; ++i)
        if (DocProps::SchemeFileName(ProgramFolder, schemes->itemText(i)) == file)
            index = i;
    if (index < 0) {
        // A scheme not yet listed is appended under the name as typed and selected.
        schemes->addItem(name);
        index = schemes->count() - 1;
    }
    schemes->setCurrentIndex(index);
    return true;
}
