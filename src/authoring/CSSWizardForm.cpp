/*
 * Builds and runs a six-page dialog that gathers style sheet choices for font, colour and
 * background, alignment, margins, padding and borders, and turns them into declarations. Small
 * helpers in the anonymous namespace create the named lists, spin boxes, radio buttons, font lists
 * and colour pickers. lengthGroup builds the checkable groups used for margins and padding.
 * Toggling an option calls an update*States method, which enables only the controls that option
 * uses; the constructor runs each of these once so the first view matches. On OK, choices() reads
 * every control into a CssChoices value, BuildCssDeclarations turns it into Result using Prefix
 * and Place, and ExecuteCSSWizard hands Result to its caller only when the dialog was accepted.
 */
#include "authoring/CSSWizardForm.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DialogSupport.h"
#include "shell/CommandDialogs.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace
{

// Description and pattern pairs separated by bars, passed unchanged to openPictureFileName in
// btnImageClick; the first pair covers all four extensions.
const QString kImageFilter = QStringLiteral("All graphics|*.jpg;*.jpeg;*.gif;*.png|JPEG Bitmap (JPG;JPEG)|*.jpg;*.jpeg|"
                                            "CompuServe Bitmap (GIF)|*.gif|Portable Network Graphics (PNG)|*.png");

// An editable drop-down list with no entry chosen and nothing typed.
QComboBox *editableList(const char *name, const QString &accessible, const QStringList &entries, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->setEditable(true);
    // NoInsert keeps typed text out of the entry list. Index -1 with empty edit text means a fresh
    // list shows nothing, which listChoice reports as empty typed text.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

// A drop-down list of fixed entries.
QComboBox *fixedList(const char *name, const QString &accessible, const QStringList &entries, QWidget *parent)
{
    // Not editable, so after addItems it shows the first entry unless the caller sets another
    // index; some callers set -1 so that nothing is shown.
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->addItems(entries);
    return box;
}

// A spin box from minimum to INT_MAX that starts at 0. Callers pass INT_MIN where the length may
// be negative and 0 where it may not.
QSpinBox *spin(const char *name, const QString &accessible, int minimum, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->setRange(minimum, INT_MAX);
    box->setValue(0);
    return box;
}

QRadioButton *radio(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The value of an editable list by the list rule: the entry when one is selected (the
// text shown is that entry), else the typed text.
ListChoice listChoice(const QComboBox *box)
{
    // With entries 8, 10 and 12, picking 10 gives index 1 and text 10, so it counts as an entry.
    // Typing 11 with no entry selected gives typed 11. Whenever the text shown no longer equals
    // the selected entry, as after editing it, the text counts as typed.
    const QString text = box->currentText();
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index) == text)
        return ListChoice::entry(text);
    return ListChoice::typed(text);
}

// The font lists offer an empty first entry, which Delete selects.
class EmptyEntryOnDelete : public QObject
{
public:
    using QObject::QObject;

protected:
    // Delete selects the empty first entry and the key is consumed. Every other event, and a
    // Delete sent to something that is not a combo box, goes on to the default handling.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            if (auto *box = qobject_cast<QComboBox *>(watched)) {
                box->setCurrentIndex(0);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QFontComboBox *fontList(const char *name, const QString &accessible, QWidget *parent)
{
    auto *box = new QFontComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::NonScalableFonts);
    box->setEditable(false);
    // The empty entry at index 0 stands for no font and fontName maps it to an empty string. The
    // filter belongs to the box, so it is deleted with it, and it lets Delete return the box to
    // that entry.
    box->insertItem(0, QString());
    box->setCurrentIndex(0);
    box->installEventFilter(new EmptyEntryOnDelete(box));
    return box;
}

QString fontName(const QFontComboBox *box)
{
    // Index 0 is the empty entry added by fontList and -1 means nothing is selected; both give an
    // empty name.
    return box->currentIndex() <= 0 ? QString() : box->currentText();
}

TColorPickerButton *colorButton(const char *name, const QString &accessible, QWidget *parent)
{
    auto *button = new TColorPickerButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessible);
    button->setDefaultText(QStringLiteral("None"));
    button->setCustomText(QStringLiteral("More Colors"));
    button->setSystemColors(false);
    // The caption says "None" until a colour is chosen.
    button->setText(QStringLiteral("None"));
    // Picking a colour clears the caption and choosing the default entry puts None back. The
    // button is the context of both connections, so they end when the button is deleted.
    QObject::connect(button, &TColorPickerButton::colorPicked, button, [button] { button->setText(QString()); });
    QObject::connect(button, &TColorPickerButton::defaultPicked, button,
                     [button] { button->setText(QStringLiteral("None")); });
    return button;
}

// The colour a picker holds; none until one is chosen and after "None".
std::optional<QColor> pickedColor(const TColorPickerButton *button)
{
    // ColorValues::None marks no colour; any other value is converted with ColorValueToQColor.
    if (button->color() == ColorValues::None)
        return std::nullopt;
    return ColorValueToQColor(button->color());
}

} // namespace

// Builds the six pages in tab order, then the OK and Cancel row, and finally runs each update
// method once.
TfrmCSSWizard::TfrmCSSWizard(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCSSWizard"));
    setWindowTitle(QStringLiteral("Style Sheet Wizard"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    pcWizard = new QTabWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    pcWizard->setAccessibleName(QStringLiteral("Style Sheet Wizard pages"));
    // Each builder creates its page without a parent, and addTab reparents the page into the tab
    // widget; the order of these calls is the tab order.
    pcWizard->addTab(buildFontPage(), QStringLiteral("&Font"));
    pcWizard->addTab(buildColorPage(), QStringLiteral("&Color && Background"));
    pcWizard->addTab(buildAlignmentPage(), QStringLiteral("&Alignment"));
    pcWizard->addTab(buildMarginsPage(), QStringLiteral("&Margins"));
    pcWizard->addTab(buildPaddingPage(), QStringLiteral("&Padding"));
    pcWizard->addTab(buildBorderPage(), QStringLiteral("&Border"));
    pcWizard->setCurrentIndex(0);
    layout->addWidget(pcWizard);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    DialogSupport::setCoolCaptions(btnOK, btnCancel);
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // OK goes through btnOKClick so that Result is built before the dialog is accepted. Cancel
    // rejects directly and leaves Result as it was.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The state slots run only on toggles, and each default option was checked before its slot was
    // connected. These calls therefore set the first enabled states and sample colours. They must
    // come after the page builders, which create every control the calls touch.
    updateFontSizeStates();
    updateBackgroundStates();
    updateAlignmentStates();
    updateSample();
}

// Builds the Font page: the font family group across the top, the font size group below it on the
// left, and five labelled lists for weight, style, decoration, transform and variant on the right.
QWidget *TfrmCSSWizard::buildFontPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsFont"));
    auto *layout = new QGridLayout(page);

    auto *family = new QGroupBox(QStringLiteral("Font Family"), page);
    auto *familyLayout = new QGridLayout(family);
    fcboFont1 = fontList("fcboFont1", QStringLiteral("First font"), family);
    fcboFont2 = fontList("fcboFont2", QStringLiteral("Second font"), family);
    cboFontGeneric = editableList("cboFontGeneric", QStringLiteral("Generic font"),
                                  {QStringLiteral("Serif"), QStringLiteral("Sans-serif"), QStringLiteral("Monospace"),
                                   QStringLiteral("Cursive"), QStringLiteral("Fantasy")},
                                  family);
    familyLayout->addWidget(new QLabel(QStringLiteral("First"), family), 0, 0);
    familyLayout->addWidget(fcboFont1, 0, 1);
    familyLayout->addWidget(new QLabel(QStringLiteral("Second"), family), 1, 0);
    familyLayout->addWidget(fcboFont2, 1, 1);
    familyLayout->addWidget(new QLabel(QStringLiteral("Generic"), family), 2, 0);
    familyLayout->addWidget(cboFontGeneric, 2, 1);
    layout->addWidget(family, 0, 0, 1, 2);

    auto *size = new QGroupBox(QStringLiteral("Font Size"), page);
    auto *sizeLayout = new QGridLayout(size);
    optAbsolute = radio(QStringLiteral("Absolute"), QStringLiteral("optAbsolute"), size);
    cboAbsFontSize = editableList("cboAbsFontSize", QStringLiteral("Absolute font size"),
                                  {QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                                   QStringLiteral("medium"), QStringLiteral("large"), QStringLiteral("x-large"),
                                   QStringLiteral("xx-large")},
                                  size);
    optRelative = radio(QStringLiteral("Relative"), QStringLiteral("optRelative"), size);
    cboRelFontSize =
        editableList("cboRelFontSize", QStringLiteral("Relative font size"),
                     {QStringLiteral("smaller"), QStringLiteral("medium"), QStringLiteral("larger")}, size);
    optPixels = radio(QStringLiteral("Pixels"), QStringLiteral("optPixels"), size);
    cboFontLength = editableList("cboFontLength", QStringLiteral("Font size in pixels"),
                                 {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                                  QStringLiteral("16"), QStringLiteral("18")},
                                 size);
    lblPixels = new QLabel(QStringLiteral("px"), size);
    optPercentage = radio(QStringLiteral("Percentage"), QStringLiteral("optPercentage"), size);
    QStringList percents;
    // Ten entries, from 10 to 100 in steps of 10.
    for (int p = 10; p <= 100; p += 10)
        percents << QString::number(p);
    cboPercent = editableList("cboPercent", QStringLiteral("Font size in per cent"), percents, size);
    lblPercent = new QLabel(QStringLiteral("%"), size);
    sizeLayout->addWidget(optAbsolute, 0, 0);
    sizeLayout->addWidget(cboAbsFontSize, 0, 1);
    sizeLayout->addWidget(optRelative, 1, 0);
    sizeLayout->addWidget(cboRelFontSize, 1, 1);
    sizeLayout->addWidget(optPixels, 2, 0);
    sizeLayout->addWidget(cboFontLength, 2, 1);
    sizeLayout->addWidget(lblPixels, 2, 2);
    sizeLayout->addWidget(optPercentage, 3, 0);
    sizeLayout->addWidget(cboPercent, 3, 1);
    sizeLayout->addWidget(lblPercent, 3, 2);
    // Absolute is checked before the toggled slots are connected, so no slot runs here; the
    // constructor's call to updateFontSizeStates sets the first states.
    optAbsolute->setChecked(true);
    // One click emits toggled both for the option turned off and for the one turned on, so the
    // refresh runs twice, with the same result each time.
    for (QRadioButton *option : {optAbsolute, optRelative, optPixels, optPercentage})
        connect(option, &QRadioButton::toggled, this, [this] { updateFontSizeStates(); });
    // The size group spans rows 1 to 5 of column 0, beside the five lists in column 1.
    layout->addWidget(size, 1, 0, 5, 1);

    cboFontWeight = editableList(
        "cboFontWeight", QStringLiteral("Weight"),
        {QStringLiteral("100 - Extra Light"), QStringLiteral("200 - Light"), QStringLiteral("300 - Semi Light"),
         QStringLiteral("400 - Normal"), QStringLiteral("500 - Medium"), QStringLiteral("600 - Semi Bold"),
         QStringLiteral("700 - Bold"), QStringLiteral("800 - Extra Bold"), QStringLiteral("900 - Heavy")},
        page);
    cboFontStyle = editableList("cboFontStyle", QStringLiteral("Style"),
                                {QStringLiteral("normal"), QStringLiteral("italic"), QStringLiteral("oblique")}, page);
    cboFontDecoration = editableList("cboFontDecoration", QStringLiteral("Decoration"),
                                     {QStringLiteral("none"), QStringLiteral("underline"), QStringLiteral("overline"),
                                      QStringLiteral("line-through"), QStringLiteral("blink")},
                                     page);
    cboFontTransform = editableList("cboFontTransform", QStringLiteral("Transform"),
                                    {QStringLiteral("none"), QStringLiteral("capitalize"), QStringLiteral("uppercase"),
                                     QStringLiteral("lowercase")},
                                    page);
    cboFontVariant = editableList("cboFontVariant", QStringLiteral("Variant"),
                                  {QStringLiteral("normal"), QStringLiteral("small-caps")}, page);
    // Caption and list pairs. The loop puts each pair in its own row, rows 0 to 4, and makes the
    // label the buddy of its list.
    const std::pair<const char *, QComboBox *> rows[] = {{"Weight", cboFontWeight},
                                                         {"Style", cboFontStyle},
                                                         {"Decoration", cboFontDecoration},
                                                         {"Transform", cboFontTransform},
                                                         {"Variant", cboFontVariant}};
    auto *other = new QGridLayout;
    int row = 0;
    for (const auto &[caption, box] : rows) {
        auto *label = new QLabel(QString::fromLatin1(caption), page);
        label->setBuddy(box);
        other->addWidget(label, row, 0);
        other->addWidget(box, row, 1);
        ++row;
    }
    layout->addLayout(other, 1, 1, 5, 1);
    return page;
}

// Builds the Color & Background page: two colour pickers beside a sample label, then the
// background image group, with the image name, repeat and attachment above the position options in
// rows 3 to 6.
QWidget *TfrmCSSWizard::buildColorPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsColor"));
    auto *layout = new QVBoxLayout(page);

    auto *colors = new QGroupBox(QStringLiteral("Color"), page);
    auto *colorsLayout = new QGridLayout(colors);
    cpbColorFore = colorButton("cpbColorFore", QStringLiteral("Foreground Color"), colors);
    cpbColorBack = colorButton("cpbColorBack", QStringLiteral("Background Color"), colors);
    colorsLayout->addWidget(new QLabel(QStringLiteral("Foreground Color"), colors), 0, 0);
    colorsLayout->addWidget(cpbColorFore, 0, 1);
    colorsLayout->addWidget(new QLabel(QStringLiteral("Background Color"), colors), 1, 0);
    colorsLayout->addWidget(cpbColorBack, 1, 1);
    lblSample = new QLabel(QStringLiteral("Sample Text"), colors);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblSample->setAlignment(Qt::AlignCenter);
    // The sample fills its own background, so the Window colour set by updateSample is actually
    // painted.
    lblSample->setAutoFillBackground(true);
    QFont sampleFont(QStringLiteral("Arial"));
    sampleFont.setPixelSize(24);
    lblSample->setFont(sampleFont);
    lblSample->setMinimumSize(200, 48);
    colorsLayout->addWidget(lblSample, 0, 2, 2, 1);
    // Both a picked colour and the default entry refresh the sample, so choosing None brings back
    // the standard colours.
    for (TColorPickerButton *button : {cpbColorFore, cpbColorBack}) {
        connect(button, &TColorPickerButton::colorPicked, this, [this] { updateSample(); });
        connect(button, &TColorPickerButton::defaultPicked, this, [this] { updateSample(); });
    }
    layout->addWidget(colors);

    auto *image = new QGroupBox(QStringLiteral("Background Image"), page);
    auto *imageLayout = new QGridLayout(image);
    auto *imageLabel = new QLabel(QStringLiteral("Image:"), image);
    txtImage = new QLineEdit(image);
    txtImage->setObjectName(QStringLiteral("txtImage"));
    txtImage->setAccessibleName(QStringLiteral("Image"));
    imageLabel->setBuddy(txtImage);
    btnImage = new QToolButton(image);
    btnImage->setObjectName(QStringLiteral("btnImage"));
    btnImage->setText(QStringLiteral("..."));
    btnImage->setAccessibleName(QStringLiteral("Browse for an image"));
    imageLayout->addWidget(imageLabel, 0, 0);
    // The image box spans columns 1 to 3, which puts the browse button in column 4, past the
    // column of the unit labels.
    imageLayout->addWidget(txtImage, 0, 1, 1, 3);
    imageLayout->addWidget(btnImage, 0, 4);
    cboBKGRepeat = editableList(
        "cboBKGRepeat", QStringLiteral("Repeat"),
        {QStringLiteral("repeat"), QStringLiteral("repeat-x"), QStringLiteral("repeat-y"), QStringLiteral("no-repeat")},
        image);
    cboBKGAttachment = editableList("cboBKGAttachment", QStringLiteral("Attachment"),
                                    {QStringLiteral("scroll"), QStringLiteral("fixed")}, image);
    imageLayout->addWidget(new QLabel(QStringLiteral("Repeat"), image), 1, 0);
    imageLayout->addWidget(cboBKGRepeat, 1, 1);
    imageLayout->addWidget(new QLabel(QStringLiteral("Attachment"), image), 1, 2);
    imageLayout->addWidget(cboBKGAttachment, 1, 3);

    optBKGDefault = radio(QStringLiteral("Default"), QStringLiteral("optBKGDefault"), image);
    optBKGPercent = radio(QStringLiteral("Percentage"), QStringLiteral("optBKGPercent"), image);
    optBKGAbsolute = radio(QStringLiteral("Absolute"), QStringLiteral("optBKGAbsolute"), image);
    optBKGKeyword = radio(QStringLiteral("Keyword"), QStringLiteral("optBKGKeyword"), image);
    // Default is checked before any slot exists. updateBackgroundStates in the constructor then
    // disables the position controls while no image is named.
    optBKGDefault->setChecked(true);
    // Background position offsets may be negative, so these boxes allow values down to INT_MIN.
    spinBKGPercentX = spin("spinBKGPercentX", QStringLiteral("X-Pos in per cent"), INT_MIN, image);
    spinBKGPercentY = spin("spinBKGPercentY", QStringLiteral("Y-Pos in per cent"), INT_MIN, image);
    spinBKGPixelX = spin("spinBKGPixelX", QStringLiteral("X-Pos in pixels"), INT_MIN, image);
    spinBKGPixelY = spin("spinBKGPixelY", QStringLiteral("Y-Pos in pixels"), INT_MIN, image);
    cboBKGKeyX = fixedList("cboBKGKeyX", QStringLiteral("X-Pos keyword"),
                           {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}, image);
    cboBKGKeyY = fixedList("cboBKGKeyY", QStringLiteral("Y-Pos keyword"),
                           {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")}, image);
    // Index 1 is center in both keyword lists.
    cboBKGKeyX->setCurrentIndex(1);
    cboBKGKeyY->setCurrentIndex(1);
    imageLayout->addWidget(new QLabel(QStringLiteral("X-Pos"), image), 2, 1);
    imageLayout->addWidget(new QLabel(QStringLiteral("Y-Pos"), image), 2, 2);
    imageLayout->addWidget(optBKGDefault, 3, 0);
    imageLayout->addWidget(optBKGPercent, 4, 0);
    imageLayout->addWidget(spinBKGPercentX, 4, 1);
    imageLayout->addWidget(spinBKGPercentY, 4, 2);
    imageLayout->addWidget(new QLabel(QStringLiteral("%"), image), 4, 3);
    imageLayout->addWidget(optBKGAbsolute, 5, 0);
    imageLayout->addWidget(spinBKGPixelX, 5, 1);
    imageLayout->addWidget(spinBKGPixelY, 5, 2);
    imageLayout->addWidget(new QLabel(QStringLiteral("px"), image), 5, 3);
    imageLayout->addWidget(optBKGKeyword, 6, 0);
    imageLayout->addWidget(cboBKGKeyX, 6, 1);
    imageLayout->addWidget(cboBKGKeyY, 6, 2);
    layout->addWidget(image);

    // Any edit of the image name, including clearing it, decides again which background controls
    // apply.
    connect(txtImage, &QLineEdit::textChanged, this, [this] { updateBackgroundStates(); });
    for (QRadioButton *option : {optBKGDefault, optBKGPercent, optBKGAbsolute, optBKGKeyword})
        connect(option, &QRadioButton::toggled, this, [this] { updateBackgroundStates(); });
    connect(btnImage, &QToolButton::clicked, this, [this] { btnImageClick(); });
    return page;
}

// Builds the Alignment page: the indentation and line height groups side by side, vertical and
// horizontal alignment below them, then spacing and the float lists in the bottom row.
QWidget *TfrmCSSWizard::buildAlignmentPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsAlignment"));
    auto *layout = new QGridLayout(page);

    auto *indent = new QGroupBox(QStringLiteral("Indentation"), page);
    auto *indentLayout = new QGridLayout(indent);
    optIndentDefault = radio(QStringLiteral("Default"), QStringLiteral("optIndentDefault"), indent);
    optIndentLength = radio(QStringLiteral("Length"), QStringLiteral("optIndentLength"), indent);
    optIndentPercent = radio(QStringLiteral("Percentage"), QStringLiteral("optIndentPercent"), indent);
    optIndentDefault->setChecked(true);
    spinIndent = spin("spinIndent", QStringLiteral("Indentation"), INT_MIN, indent);
    // The unit label starts empty; updateAlignmentStates sets it to px or %.
    lblIndentUnit = new QLabel(indent);
    indentLayout->addWidget(optIndentDefault, 0, 0);
    indentLayout->addWidget(optIndentLength, 1, 0);
    indentLayout->addWidget(optIndentPercent, 2, 0);
    indentLayout->addWidget(spinIndent, 1, 1);
    indentLayout->addWidget(lblIndentUnit, 1, 2);
    layout->addWidget(indent, 0, 0);

    auto *line = new QGroupBox(QStringLiteral("Line Height"), page);
    auto *lineLayout = new QGridLayout(line);
    optLineDefault = radio(QStringLiteral("Default"), QStringLiteral("optLineDefault"), line);
    optLineMultiplier = radio(QStringLiteral("Multiplier"), QStringLiteral("optLineMultiplier"), line);
    optLineLength = radio(QStringLiteral("Length"), QStringLiteral("optLineLength"), line);
    optLinePercent = radio(QStringLiteral("Percentage"), QStringLiteral("optLinePercent"), line);
    optLineDefault->setChecked(true);
    spinLineHeight = spin("spinLineHeight", QStringLiteral("Line Height"), INT_MIN, line);
    // Starts empty like the indent unit; updateAlignmentStates sets it to px, % or nothing.
    lblLineUnit = new QLabel(line);
    lineLayout->addWidget(optLineDefault, 0, 0);
    lineLayout->addWidget(optLineMultiplier, 1, 0);
    lineLayout->addWidget(optLineLength, 2, 0);
    lineLayout->addWidget(optLinePercent, 3, 0);
    lineLayout->addWidget(spinLineHeight, 1, 1);
    lineLayout->addWidget(lblLineUnit, 1, 2);
    layout->addWidget(line, 0, 1);

    auto *align = new QGroupBox(QStringLiteral("Alignment"), page);
    auto *alignLayout = new QGridLayout(align);
    chkVertical = new QCheckBox(QStringLiteral("Vertical"), align);
    chkVertical->setObjectName(QStringLiteral("chkVertical"));
    optAlignKeyword = radio(QStringLiteral("Keyword"), QStringLiteral("optAlignKeyword"), align);
    optAlignPercent = radio(QStringLiteral("Percentage"), QStringLiteral("optAlignPercent"), align);
    optAlignKeyword->setChecked(true);
    stkAlign = new QStackedWidget(align);
    cboAlign = fixedList("cboAlign", QStringLiteral("Vertical alignment"),
                         {QStringLiteral("baseline"), QStringLiteral("bottom"), QStringLiteral("middle"),
                          QStringLiteral("sub"), QStringLiteral("super"), QStringLiteral("text-bottom"),
                          QStringLiteral("text-top"), QStringLiteral("top")},
                         align);
    // Index 2 is middle.
    cboAlign->setCurrentIndex(2);
    auto *percentBox = new QWidget(stkAlign);
    auto *percentLayout = new QHBoxLayout(percentBox);
    percentLayout->setContentsMargins(0, 0, 0, 0);
    spinAlign = spin("spinAlign", QStringLiteral("Vertical alignment in per cent"), INT_MIN, percentBox);
    percentLayout->addWidget(spinAlign);
    percentLayout->addWidget(new QLabel(QStringLiteral("%"), percentBox));
    // Page 0 of the stack is the keyword list and page 1 the per cent box; updateAlignmentStates
    // picks the page from the Percentage option.
    stkAlign->addWidget(cboAlign);
    stkAlign->addWidget(percentBox);
    cboHorizontal = editableList(
        "cboHorizontal", QStringLiteral("Horizontal"),
        {QStringLiteral("center"), QStringLiteral("justify"), QStringLiteral("left"), QStringLiteral("right")}, align);
    alignLayout->addWidget(chkVertical, 0, 0);
    alignLayout->addWidget(optAlignKeyword, 0, 1);
    alignLayout->addWidget(optAlignPercent, 0, 2);
    alignLayout->addWidget(stkAlign, 1, 1, 1, 2);
    alignLayout->addWidget(new QLabel(QStringLiteral("Horizontal"), align), 2, 0);
    alignLayout->addWidget(cboHorizontal, 2, 1, 1, 2);
    layout->addWidget(align, 1, 0, 1, 2);

    auto *spacing = new QGridLayout;
    chkWordSpacing = new QCheckBox(QStringLiteral("Word Spacing"), page);
    chkWordSpacing->setObjectName(QStringLiteral("chkWordSpacing"));
    spinWordSpacing = spin("spinWordSpacing", QStringLiteral("Word Spacing"), INT_MIN, page);
    chkLetterSpacing = new QCheckBox(QStringLiteral("Letter Spacing"), page);
    chkLetterSpacing->setObjectName(QStringLiteral("chkLetterSpacing"));
    spinLetterSpacing = spin("spinLetterSpacing", QStringLiteral("Letter Spacing"), INT_MIN, page);
    auto *wordUnit = new QLabel(QStringLiteral("px"), page);
    auto *letterUnit = new QLabel(QStringLiteral("px"), page);
    spacing->addWidget(chkWordSpacing, 0, 0);
    spacing->addWidget(spinWordSpacing, 0, 1);
    spacing->addWidget(wordUnit, 0, 2);
    spacing->addWidget(chkLetterSpacing, 1, 0);
    spacing->addWidget(spinLetterSpacing, 1, 1);
    spacing->addWidget(letterUnit, 1, 2);
    layout->addLayout(spacing, 2, 0);
    // Each spin box and its unit label start disabled, matching the unchecked box, and then follow
    // the check box's state. The target widgets are the context of the connections.
    const auto enableWith = [this](QCheckBox *check, QWidget *box, QWidget *unit) {
        box->setEnabled(false);
        unit->setEnabled(false);
        connect(check, &QCheckBox::toggled, box, &QWidget::setEnabled);
        connect(check, &QCheckBox::toggled, unit, &QWidget::setEnabled);
    };
    enableWith(chkWordSpacing, spinWordSpacing, wordUnit);
    enableWith(chkLetterSpacing, spinLetterSpacing, letterUnit);

    auto *floats = new QGridLayout;
    cboFloat = editableList("cboFloat", QStringLiteral("Float"),
                            {QStringLiteral("none"), QStringLiteral("left"), QStringLiteral("right")}, page);
    cboClear = editableList(
        "cboClear", QStringLiteral("Clear"),
        {QStringLiteral("none"), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("both")}, page);
    floats->addWidget(new QLabel(QStringLiteral("Float"), page), 0, 0);
    floats->addWidget(cboFloat, 0, 1);
    floats->addWidget(new QLabel(QStringLiteral("Clear"), page), 1, 0);
    floats->addWidget(cboClear, 1, 1);
    layout->addLayout(floats, 2, 1);

    // Every option and the Vertical check box trigger one shared refresh of the page's states.
    for (QAbstractButton *control : std::initializer_list<QAbstractButton *>{
             optIndentDefault, optIndentLength, optIndentPercent, optLineDefault, optLineMultiplier, optLineLength,
             optLinePercent, chkVertical, optAlignKeyword, optAlignPercent})
        connect(control, &QAbstractButton::toggled, this, [this] { updateAlignmentStates(); });
    return page;
}

namespace
{

// A group captioned by its check box, with Absolute and Percentage (and Auto) options, a
// box and its unit label.
TfrmCSSWizard::LengthControls lengthGroup(const QString &caption, const QString &name, bool withAuto, int minimum,
                                          QWidget *parent)
{
    // The group starts unchecked, which disables everything inside it, with Absolute chosen.
    TfrmCSSWizard::LengthControls c;
    c.group = new QGroupBox(caption, parent);
    c.group->setObjectName(QStringLiteral("grp") + name);
    c.group->setCheckable(true);
    c.group->setChecked(false);
    auto *layout = new QGridLayout(c.group);
    c.absolute = radio(QStringLiteral("Absolute"), QStringLiteral("opt") + name + QStringLiteral("Absolute"), c.group);
    c.percentage =
        radio(QStringLiteral("Percentage"), QStringLiteral("opt") + name + QStringLiteral("Percentage"), c.group);
    c.absolute->setChecked(true);
    layout->addWidget(c.absolute, 0, 0);
    layout->addWidget(c.percentage, 1, 0);
    // Only groups built withAuto get the Auto option; otherwise c.autoValue is not assigned here,
    // and the null checks below cover its absence.
    if (withAuto) {
        c.autoValue = radio(QStringLiteral("Auto"), QStringLiteral("opt") + name + QStringLiteral("Auto"), c.group);
        layout->addWidget(c.autoValue, 2, 0);
    }
    c.value = new QSpinBox(c.group);
    c.value->setObjectName(QStringLiteral("spin") + name);
    c.value->setAccessibleName(caption);
    // The caller's minimum decides whether negative lengths are allowed; the maximum is INT_MAX.
    c.value->setRange(minimum, INT_MAX);
    c.unit = new QLabel(QStringLiteral("px"), c.group);
    layout->addWidget(c.value, 0, 1);
    layout->addWidget(c.unit, 0, 2);
    // The lambda copies c when it is created, so it must come after every pointer in c is
    // assigned. It disables the box and label under Auto, and sets the unit to % for Percentage
    // and px otherwise.
    const auto update = [c] {
        const bool isAuto = c.autoValue && c.autoValue->isChecked();
        c.value->setEnabled(!isAuto);
        c.unit->setEnabled(!isAuto);
        c.unit->setText(c.percentage->isChecked() ? QStringLiteral("%") : QStringLiteral("px"));
    };
    // autoValue may be null, so the list is filtered before connecting.
    for (QRadioButton *option : {c.absolute, c.percentage, c.autoValue})
        if (option)
            QObject::connect(option, &QRadioButton::toggled, c.group, update);
    // Ticking the group enables its controls again: Auto keeps box and label off.
    QObject::connect(c.group, &QGroupBox::toggled, c.group, [update](bool on) {
        if (on)
            update();
    });
    // One call here sets the unit text and the enabled states before the group is first shown.
    update();
    return c;
}

// Auto wins when present and checked, then Percentage, else Absolute. The value is read even when
// Auto leaves the box disabled. For example, Left Margin ticked with Percentage and 5 gives on,
// Percentage and 5.
CssChoices::LengthGroup lengthChoice(const TfrmCSSWizard::LengthControls &c)
{
    CssChoices::LengthGroup g;
    g.on = c.group->isChecked();
    g.mode = c.autoValue && c.autoValue->isChecked() ? CssChoices::LengthMode::Auto
             : c.percentage->isChecked()             ? CssChoices::LengthMode::Percentage
                                                     : CssChoices::LengthMode::Absolute;
    g.value = c.value->value();
    return g;
}

} // namespace

// Builds six length groups, for the four margins plus width and height, two to a row.
QWidget *TfrmCSSWizard::buildMarginsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsMargins"));
    auto *layout = new QGridLayout(page);
    struct Def {
        const char *caption;
        const char *name;
        bool withAuto;
        bool nonNegative;
    };
    // Widths and heights have no negative values; margins may be negative.
    const Def defs[] = {{"Left Margin", "LeftMargin", true, false},
                        {"Right Margin", "RightMargin", true, false},
                        {"Top Margin", "TopMargin", false, false},
                        {"Bottom Margin", "BottomMargin", false, false},
                        {"Width", "Width", true, true},
                        {"Height", "Height", false, true}};
    // defs has six entries, and margins is filled index for index in that order.
    for (int i = 0; i < 6; ++i) {
        const Def &d = defs[i];
        // nonNegative gives a minimum of 0, otherwise INT_MIN.
        margins[size_t(i)] = lengthGroup(QString::fromLatin1(d.caption), QString::fromLatin1(d.name), d.withAuto,
                                         d.nonNegative ? 0 : INT_MIN, page);
        // Index i goes to row i/2, column i%2: Left and Right in row 0, Top and Bottom in row 1,
        // Width and Height in row 2.
        layout->addWidget(margins[size_t(i)].group, i / 2, i % 2);
    }
    return page;
}

// Four padding groups without Auto and with a minimum of 0, in the same two-column grid as the
// margins.
QWidget *TfrmCSSWizard::buildPaddingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsPadding"));
    auto *layout = new QGridLayout(page);
    const char *const captions[] = {"Left Padding", "Right Padding", "Top Padding", "Bottom Padding"};
    const char *const names[] = {"LeftPadding", "RightPadding", "TopPadding", "BottomPadding"};
    for (int i = 0; i < 4; ++i) {
        paddings[size_t(i)] =
            lengthGroup(QString::fromLatin1(captions[i]), QString::fromLatin1(names[i]), false, 0, page);
        layout->addWidget(paddings[size_t(i)].group, i / 2, i % 2);
    }
    return page;
}

// Builds four checkable border groups, each with width options, a style list and a colour picker.
// They are built here rather than with lengthGroup because a stack swaps the width box for a
// fixed-width list.
QWidget *TfrmCSSWizard::buildBorderPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsBorder"));
    auto *layout = new QGridLayout(page);
    const char *const captions[] = {"Left Border", "Right Border", "Top Border", "Bottom Border"};
    const char *const names[] = {"LeftBorder", "RightBorder", "TopBorder", "BottomBorder"};
    for (int i = 0; i < 4; ++i) {
        BorderControls &b = borders[size_t(i)];
        const QString caption = QString::fromLatin1(captions[i]);
        const QString name = QString::fromLatin1(names[i]);
        b.group = new QGroupBox(caption, page);
        b.group->setObjectName(QStringLiteral("grp") + name);
        b.group->setCheckable(true);
        b.group->setChecked(false);
        auto *g = new QGridLayout(b.group);
        b.absolute =
            radio(QStringLiteral("Absolute"), QStringLiteral("opt") + name + QStringLiteral("Absolute"), b.group);
        b.percentage =
            radio(QStringLiteral("Percentage"), QStringLiteral("opt") + name + QStringLiteral("Percentage"), b.group);
        b.fixed = radio(QStringLiteral("Fixed"), QStringLiteral("opt") + name + QStringLiteral("Fixed"), b.group);
        b.absolute->setChecked(true);
        // Page 0 of the width stack holds the numeric width with its unit, page 1 the fixed
        // keyword list.
        b.widthStack = new QStackedWidget(b.group);
        auto *widthBox = new QWidget(b.widthStack);
        auto *widthLayout = new QHBoxLayout(widthBox);
        widthLayout->setContentsMargins(0, 0, 0, 0);
        b.width = new QSpinBox(widthBox);
        b.width->setObjectName(QStringLiteral("spin") + name);
        b.width->setAccessibleName(caption + QStringLiteral(" width"));
        b.width->setRange(0, INT_MAX);
        b.unit = new QLabel(QStringLiteral("px"), widthBox);
        widthLayout->addWidget(b.width);
        widthLayout->addWidget(b.unit);
        b.fixedWidth = fixedList(
            qPrintable(QStringLiteral("cbo") + name + QStringLiteral("Fixed")),
            caption + QStringLiteral(" fixed width"),
            {QStringLiteral("none"), QStringLiteral("thin"), QStringLiteral("medium"), QStringLiteral("thick")},
            b.widthStack);
        // Index -1 leaves the fixed width unset, which choices() reads as an empty string.
        b.fixedWidth->setCurrentIndex(-1);
        b.widthStack->addWidget(widthBox);
        b.widthStack->addWidget(b.fixedWidth);
        b.style = fixedList(qPrintable(QStringLiteral("cbo") + name + QStringLiteral("Style")),
                            caption + QStringLiteral(" style"),
                            {QStringLiteral("none"), QStringLiteral("dotted"), QStringLiteral("dashed"),
                             QStringLiteral("solid"), QStringLiteral("double"), QStringLiteral("groove"),
                             QStringLiteral("ridge"), QStringLiteral("inset"), QStringLiteral("outset")},
                            b.group);
        // Starts with no style shown; choices() reads index -1 as an empty style.
        b.style->setCurrentIndex(-1);
        b.color = colorButton(qPrintable(QStringLiteral("cpb") + name), caption + QStringLiteral(" color"), b.group);
        g->addWidget(b.absolute, 0, 0);
        g->addWidget(b.percentage, 1, 0);
        g->addWidget(b.fixed, 2, 0);
        g->addWidget(b.widthStack, 0, 1, 1, 2);
        auto *styleLabel = new QLabel(QStringLiteral("Style:"), b.group);
        styleLabel->setBuddy(b.style);
        g->addWidget(styleLabel, 1, 1);
        g->addWidget(b.style, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Color:"), b.group), 2, 1);
        g->addWidget(b.color, 2, 2);
        // CSS has no percentage border width: the option is shown, never offered.
        b.percentage->setEnabled(false);
        b.percentage->setToolTip(QStringLiteral("Border widths cannot be given in per cent."));
        // The lambda copies b after all its pointers are set. It shows the keyword list for Fixed
        // and the number box otherwise, and turns the percentage option off again each time it
        // runs.
        const auto update = [b] {
            b.widthStack->setCurrentIndex(b.fixed->isChecked() ? 1 : 0);
            b.unit->setText(b.percentage->isChecked() ? QStringLiteral("%") : QStringLiteral("px"));
            b.percentage->setEnabled(false);
        };
        // Percentage is not connected because it stays disabled; toggles of Absolute and Fixed
        // between them report every change the user can make.
        for (QRadioButton *option : {b.absolute, b.fixed})
            connect(option, &QRadioButton::toggled, b.group, update);
        // Ticking the group runs update too, so the percentage option stays off when the group's
        // contents are enabled again.
        connect(b.group, &QGroupBox::toggled, b.group, update);
        update();
        layout->addWidget(b.group, i / 2, i % 2);
    }
    return page;
}

// Enables only the size list of the checked option, together with its unit label for Pixels and
// Percentage. The other lists keep their text but cannot be edited.
void TfrmCSSWizard::updateFontSizeStates()
{
    cboAbsFontSize->setEnabled(optAbsolute->isChecked());
    cboRelFontSize->setEnabled(optRelative->isChecked());
    cboFontLength->setEnabled(optPixels->isChecked());
    lblPixels->setEnabled(optPixels->isChecked());
    cboPercent->setEnabled(optPercentage->isChecked());
    lblPercent->setEnabled(optPercentage->isChecked());
}

void TfrmCSSWizard::updateBackgroundStates()
{
    // A name of only whitespace counts as no image, which disables every background control below.
    const bool image = !txtImage->text().trimmed().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{cboBKGRepeat, cboBKGAttachment, optBKGDefault, optBKGPercent,
                                                       optBKGAbsolute, optBKGKeyword})
        w->setEnabled(image);
    // A position box is enabled only when an image is named and its own option is checked; with
    // Default checked none of them is enabled.
    spinBKGPercentX->setEnabled(image && optBKGPercent->isChecked());
    spinBKGPercentY->setEnabled(image && optBKGPercent->isChecked());
    spinBKGPixelX->setEnabled(image && optBKGAbsolute->isChecked());
    spinBKGPixelY->setEnabled(image && optBKGAbsolute->isChecked());
    cboBKGKeyX->setEnabled(image && optBKGKeyword->isChecked());
    cboBKGKeyY->setEnabled(image && optBKGKeyword->isChecked());
}

void TfrmCSSWizard::updateAlignmentStates()
{
    spinIndent->setEnabled(!optIndentDefault->isChecked());
    lblIndentUnit->setEnabled(!optIndentDefault->isChecked());
    // The indent unit is px for Length and % otherwise; under Default the label is disabled, so
    // its text does not matter.
    lblIndentUnit->setText(optIndentLength->isChecked() ? QStringLiteral("px") : QStringLiteral("%"));
    spinLineHeight->setEnabled(!optLineDefault->isChecked());
    lblLineUnit->setEnabled(!optLineDefault->isChecked());
    // A multiplier has no unit, so a line height of 2 shows a bare 2; Length shows px and
    // Percentage shows %.
    lblLineUnit->setText(optLineMultiplier->isChecked() ? QString()
                         : optLineLength->isChecked()   ? QStringLiteral("px")
                                                        : QStringLiteral("%"));
    // The vertical options and the stack follow the Vertical check box. The stack page follows the
    // Percentage option even while it is disabled.
    optAlignKeyword->setEnabled(chkVertical->isChecked());
    optAlignPercent->setEnabled(chkVertical->isChecked());
    stkAlign->setEnabled(chkVertical->isChecked());
    stkAlign->setCurrentIndex(optAlignPercent->isChecked() ? 1 : 0);
}

// Paints the sample in the picked colours. Each missing colour falls back to the application's
// standard colour for the label, not to the label's current one, so choosing None removes an
// earlier pick.
void TfrmCSSWizard::updateSample()
{
    QPalette palette = lblSample->palette();
    const QPalette standard = QApplication::palette(lblSample);
    const std::optional<QColor> fore = pickedColor(cpbColorFore);
    const std::optional<QColor> back = pickedColor(cpbColorBack);
    palette.setColor(QPalette::WindowText, fore.value_or(standard.color(QPalette::WindowText)));
    palette.setColor(QPalette::Window, back.value_or(standard.color(QPalette::Window)));
    lblSample->setPalette(palette);
}

void TfrmCSSWizard::btnImageClick()
{
    // Asks for a picture, starting in the current working folder. Only the file name is kept, so
    // /site/img/bg.png becomes bg.png. A cancelled dialog gives an empty name and leaves the text
    // unchanged.
    const QString file = commandDialogs().openPictureFileName(this, QString(), CurrentWorkingFolder(), kImageFilter);
    if (!file.isEmpty())
        txtImage->setText(QFileInfo(file).fileName());
}

// Reads every control into a CssChoices value, whatever its enabled state; the mode fields and the
// on flags record which values apply.
CssChoices TfrmCSSWizard::choices() const
{
    CssChoices c;
    // A font list left on its empty entry gives an empty name.
    c.font1 = fontName(fcboFont1);
    c.font2 = fontName(fcboFont2);
    // The generic font and the absolute and relative sizes are taken as the text shown. The other
    // lists go through listChoice, which tells a chosen entry from typed text.
    c.generic = cboFontGeneric->currentText();
    // Absolute is the fallback when none of the other three options is checked.
    c.sizeMode = optRelative->isChecked()     ? CssChoices::SizeMode::Relative
                 : optPixels->isChecked()     ? CssChoices::SizeMode::Pixels
                 : optPercentage->isChecked() ? CssChoices::SizeMode::Percentage
                                              : CssChoices::SizeMode::Absolute;
    c.absoluteSize = cboAbsFontSize->currentText();
    c.relativeSize = cboRelFontSize->currentText();
    c.pixelSize = listChoice(cboFontLength);
    c.percentSize = listChoice(cboPercent);
    c.weight = listChoice(cboFontWeight);
    c.style = listChoice(cboFontStyle);
    c.decoration = listChoice(cboFontDecoration);
    c.transform = listChoice(cboFontTransform);
    c.variant = listChoice(cboFontVariant);

    c.foreColor = pickedColor(cpbColorFore);
    c.backColor = pickedColor(cpbColorBack);
    // The name is taken untrimmed, while updateBackgroundStates trims it to decide whether an
    // image is named.
    c.image = txtImage->text();
    c.repeat = listChoice(cboBKGRepeat);
    c.attachment = listChoice(cboBKGAttachment);
    // With Default checked no branch runs, so positionMode, positionX and positionY keep the
    // values CssChoices starts with.
    if (optBKGPercent->isChecked()) {
        c.positionMode = CssChoices::PositionMode::Percentage;
        c.positionX = spinBKGPercentX->value();
        c.positionY = spinBKGPercentY->value();
    } else if (optBKGAbsolute->isChecked()) {
        c.positionMode = CssChoices::PositionMode::Absolute;
        c.positionX = spinBKGPixelX->value();
        c.positionY = spinBKGPixelY->value();
    } else if (optBKGKeyword->isChecked()) {
        c.positionMode = CssChoices::PositionMode::Keyword;
    }
    // The keyword pair is always read, whichever position mode is chosen.
    c.keywordX = cboBKGKeyX->currentText();
    c.keywordY = cboBKGKeyY->currentText();

    // The indent and line height modes fall back to Default, and their spin values are read either
    // way.
    c.indentMode = optIndentLength->isChecked()    ? CssChoices::IndentMode::Length
                   : optIndentPercent->isChecked() ? CssChoices::IndentMode::Percentage
                                                   : CssChoices::IndentMode::Default;
    c.indent = spinIndent->value();
    c.lineHeightMode = optLineMultiplier->isChecked() ? CssChoices::LineHeightMode::Multiplier
                       : optLineLength->isChecked()   ? CssChoices::LineHeightMode::Length
                       : optLinePercent->isChecked()  ? CssChoices::LineHeightMode::Percentage
                                                      : CssChoices::LineHeightMode::Default;
    c.lineHeight = spinLineHeight->value();
    c.vertical = chkVertical->isChecked();
    // Percentage vertical alignment is recorded even when Vertical is off; the vertical field says
    // whether it applies.
    c.verticalPercentage = optAlignPercent->isChecked();
    c.verticalKeyword = cboAlign->currentText();
    c.verticalPercent = spinAlign->value();
    c.horizontal = listChoice(cboHorizontal);
    c.wordSpacingOn = chkWordSpacing->isChecked();
    c.wordSpacing = spinWordSpacing->value();
    c.letterSpacingOn = chkLetterSpacing->isChecked();
    c.letterSpacing = spinLetterSpacing->value();
    c.floatSide = listChoice(cboFloat);
    c.clear = listChoice(cboClear);

    // Margins, paddings and borders are copied index for index, so the order used by the page
    // builders (left, right, top and bottom, then width and height for margins) is the order in
    // CssChoices.
    for (size_t i = 0; i < margins.size(); ++i)
        c.margins[i] = lengthChoice(margins[i]);
    for (size_t i = 0; i < paddings.size(); ++i)
        c.paddings[i] = lengthChoice(paddings[i]);
    for (size_t i = 0; i < borders.size(); ++i) {
        const BorderControls &b = borders[i];
        CssChoices::BorderGroup &g = c.borders[i];
        g.on = b.group->isChecked();
        // The percentage option stays disabled on the page, so the mode comes out Fixed or
        // Absolute unless code checks that option.
        g.widthMode = b.fixed->isChecked()        ? CssChoices::BorderWidthMode::Fixed
                      : b.percentage->isChecked() ? CssChoices::BorderWidthMode::Percentage
                                                  : CssChoices::BorderWidthMode::Absolute;
        g.width = b.width->value();
        // A list still at index -1 gives an empty string rather than its first entry.
        g.fixedWidth = b.fixedWidth->currentIndex() >= 0 ? b.fixedWidth->currentText() : QString();
        g.style = b.style->currentIndex() >= 0 ? b.style->currentText() : QString();
        g.color = pickedColor(b.color);
    }
    return c;
}

// Builds Result from the current choices, with the Prefix and Place set by ExecuteCSSWizard, and
// only then accepts, so Result is filled when exec returns to the caller.
void TfrmCSSWizard::btnOKClick()
{
    Result = BuildCssDeclarations(choices(), Prefix, Place);
    accept();
}

// Runs the wizard modally. It returns true and writes declarations only when the dialog is
// accepted; otherwise declarations keeps its old value.
bool ExecuteCSSWizard(const QString &prefix, QString &declarations, CssPlace place)
{
    // Building the font lists takes a moment; the dialog itself shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FormHolder<TfrmCSSWizard> form(new TfrmCSSWizard(DialogSupport::dialogOwner()));
    QApplication::restoreOverrideCursor();
    // Prefix and Place are set after construction and before exec; they are read only when OK is
    // clicked.
    form->Prefix = prefix;
    form->Place = place;
    // Result is read only when exec reports acceptance and form still tests true afterwards.
    if (form->exec() != QDialog::Accepted || !form)
        return false;
    declarations = form->Result;
    return true;
}
