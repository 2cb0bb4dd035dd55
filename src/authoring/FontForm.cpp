/*
 * Builds the font-tag dialog and keeps its sample label in step with the controls the sample
 * reads. The constructor lays out a family list, three face boxes with copy buttons, a
 * generic-family combo, a size list, a colour button, effect check boxes and position options, and
 * connects the face boxes, size, effects and colour to UpdateSample. values() reads all controls
 * into one FontValues, and both UpdateSample and btnOKClick go through it, so the sample and the
 * written tags come from the same reading. m_colorChosen records whether a colour was picked,
 * because the button's colour is read only while it is set. InsertFontDialog runs the dialog and
 * hands back the tags that OK stored.
 */
#include "authoring/FontForm.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The colour button's caption while no colour is chosen: set at construction and on defaultPicked,
// cleared on colorPicked.
const QString kNoColorCaption = QStringLiteral("(None)");

} // namespace

TfrmFont::TfrmFont(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(QStringLiteral("Insert Font Tag"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top, 1);

    auto *listColumn = new QVBoxLayout;
    auto *fontLabel = new QLabel(QStringLiteral("&Font:"), this);
    lstFontList = new QListWidget(this);
    lstFontList->setObjectName(QStringLiteral("lstFontList"));
    lstFontList->setAccessibleName(QStringLiteral("Font"));
    fontLabel->setBuddy(lstFontList);
    // Each family drawn in its own face.
    for (const QString &family : QFontDatabase::families()) {
        auto *item = new QListWidgetItem(family, lstFontList);
        QFont face(family);
        // A list font given in pixels has no point size (pointSize() is -1), so 10 points is used
        // instead.
        face.setPointSize(lstFontList->font().pointSize() > 0 ? lstFontList->font().pointSize() : 10);
        item->setFont(face);
    }
    listColumn->addWidget(fontLabel);
    listColumn->addWidget(lstFontList, 1);
    top->addLayout(listColumn, 1);

    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto *faces = new QGridLayout;
    right->addLayout(faces);
    // Builds one face row: copy button in column 0, label in column 1, box in column 2, storing
    // the new widgets through the references so the members are set; the label's buddy is the box,
    // so its mnemonic focuses the box.
    const auto fontRow = [this, faces](int row, const QString &caption, const char *boxName, const char *buttonName,
                                       QLineEdit *&box, QPushButton *&button) {
        button = new QPushButton(QStringLiteral("-->"), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setAccessibleName(caption + QStringLiteral(" from list"));
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(boxName));
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        faces->addWidget(button, row, 0);
        faces->addWidget(label, row, 1);
        faces->addWidget(box, row, 2);
    };
    fontRow(0, QStringLiteral("Font &1:"), "txtFont1", "btnFont1", txtFont1, btnFont1);
    fontRow(1, QStringLiteral("Font &2:"), "txtFont2", "btnFont2", txtFont2, btnFont2);
    fontRow(2, QStringLiteral("Font &3:"), "txtFont3", "btnFont3", txtFont3, btnFont3);
    // The generic combo takes row 3 with no copy button; its first item is empty, so no generic
    // family is chosen at the start.
    cboFont4 = new QComboBox(this);
    cboFont4->setObjectName(QStringLiteral("cboFont4"));
    cboFont4->addItems(GenericFontFamilies());
    auto *genericLabel = new QLabel(QStringLiteral("Generic:"), this);
    genericLabel->setBuddy(cboFont4);
    faces->addWidget(genericLabel, 3, 1);
    faces->addWidget(cboFont4, 3, 2);

    auto *sizeColor = new QHBoxLayout;
    right->addLayout(sizeColor, 1);
    auto *sizeColumn = new QVBoxLayout;
    auto *sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    lstSize = new QListWidget(this);
    lstSize->setObjectName(QStringLiteral("lstSize"));
    lstSize->setAccessibleName(QStringLiteral("Size"));
    lstSize->addItems(FontSizeItems());
    // Row 0 is "(None)", so values() starts with size 0 and no size attribute is written.
    lstSize->setCurrentRow(0);
    sizeLabel->setBuddy(lstSize);
    sizeColumn->addWidget(sizeLabel);
    sizeColumn->addWidget(lstSize, 1);
    sizeColor->addLayout(sizeColumn, 1);

    auto *effectsColumn = new QVBoxLayout;
    sizeColor->addLayout(effectsColumn, 1);
    // m_colorChosen starts false, so values() reports ColorValues::None until colorPicked fires,
    // whatever colour the button holds.
    cpbFontColor = new TColorPickerButton({QStringLiteral("No Color"), QStringLiteral("More Colors"), false}, this);
    cpbFontColor->setObjectName(QStringLiteral("cpbFontColor"));
    cpbFontColor->setAccessibleName(QStringLiteral("Font colour"));
    cpbFontColor->setText(kNoColorCaption);
    auto *colorLabel = new QLabel(QStringLiteral("Color:"), this);
    colorLabel->setBuddy(cpbFontColor);
    effectsColumn->addWidget(colorLabel);
    effectsColumn->addWidget(cpbFontColor);
    auto *effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto *effectsLayout = new QVBoxLayout(effects);
    const auto check = [effectsLayout](const QString &caption, const char *name) {
        return DialogSupport::addNamedButton<QCheckBox>(effectsLayout, caption, name);
    };
    chkBold = check(QStringLiteral("&Bold"), "chkBold");
    chkItalic = check(QStringLiteral("&Italic"), "chkItalic");
    chkStrikeout = check(QStringLiteral("S&trikethrough"), "chkStrikeout");
    chkUnderline = check(QStringLiteral("&Underline"), "chkUnderline");
    effectsColumn->addWidget(effects);
    auto *position = new QGroupBox(QStringLiteral("Text Position"), this);
    auto *positionLayout = new QVBoxLayout(position);
    const auto option = [positionLayout](const QString &caption, const char *name) {
        return DialogSupport::addNamedButton<QRadioButton>(positionLayout, caption, name);
    };
    optNormal = option(QStringLiteral("Normal"), "optNormal");
    optSubScript = option(QStringLiteral("Subscript"), "optSubScript");
    optSuperScript = option(QStringLiteral("Superscript"), "optSuperScript");
    // Only one option can be checked; values() checks Subscript, then Superscript, and otherwise
    // gives Normal.
    optNormal->setChecked(true);
    effectsColumn->addWidget(position);

    auto *sampleGroup = new QGroupBox(QStringLiteral("Sample Text"), this);
    auto *sampleLayout = new QVBoxLayout(sampleGroup);
    pnlSample = new QLabel(QStringLiteral("AaBbCcDdEeFf"), sampleGroup);
    pnlSample->setObjectName(QStringLiteral("pnlSample"));
    pnlSample->setAlignment(Qt::AlignCenter);
    pnlSample->setMinimumHeight(60);
    sampleLayout->addWidget(pnlSample);
    layout->addWidget(sampleGroup);

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Font);

    // A click fills the first empty face box; the arrow buttons below overwrite one chosen box
    // instead.
    connect(lstFontList, &QListWidget::itemClicked, this, [this] { lstFontListClick(); });
    connect(btnFont1, &QPushButton::clicked, this, [this] { copySelectedFont(txtFont1); });
    connect(btnFont2, &QPushButton::clicked, this, [this] { copySelectedFont(txtFont2); });
    connect(btnFont3, &QPushButton::clicked, this, [this] { copySelectedFont(txtFont3); });
    for (QLineEdit *box : {txtFont1, txtFont2, txtFont3})
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
    connect(lstSize, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
    for (QCheckBox *box : {chkBold, chkItalic, chkStrikeout, chkUnderline})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    // A picked colour is reported from now on, and the caption is cleared.
    connect(cpbFontColor, &TColorPickerButton::colorPicked, this, [this] {
        m_colorChosen = true;
        cpbFontColor->setText(QString());
        UpdateSample();
    });
    // The default choice means no colour again: values() goes back to None and the caption
    // returns.
    connect(cpbFontColor, &TColorPickerButton::defaultPicked, this, [this] {
        m_colorChosen = false;
        cpbFontColor->setText(kNoColorCaption);
        UpdateSample();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    // Draws the sample once so it matches the preset controls before any signal has fired.
    UpdateSample();
    resize(492, 385);
    setMinimumSize(minimumSizeHint());
}

FontValues TfrmFont::values() const
{
    FontValues v;
    v.font1 = txtFont1->text();
    v.font2 = txtFont2->text();
    v.font3 = txtFont3->text();
    v.generic = cboFont4->currentText();
    // currentRow() is -1 when the size list has no current row; qMax maps that to 0, the "(None)"
    // entry.
    v.size = qMax(0, lstSize->currentRow());
    // The button's colour counts only after a colour was picked; before that, or after the default
    // choice, the value is None.
    v.color = m_colorChosen ? cpbFontColor->color() : ColorValues::None;
    v.bold = chkBold->isChecked();
    v.italic = chkItalic->isChecked();
    v.strikeout = chkStrikeout->isChecked();
    v.underline = chkUnderline->isChecked();
    v.position = optSubScript->isChecked()     ? FontValues::Subscript
                 : optSuperScript->isChecked() ? FontValues::Superscript
                                               : FontValues::Normal;
    return v;
}

QFont TfrmFont::sampleFont() const
{
    return pnlSample->font();
}

// Puts the clicked family into the first empty face box: with box 1 "Arial" and boxes 2 and 3
// empty, box 2 gets the name. When all three hold text nothing is copied, but the sample is still
// redrawn.
void TfrmFont::lstFontListClick()
{
    QListWidgetItem *item = lstFontList->currentItem();
    if (item) {
        for (QLineEdit *box : {txtFont1, txtFont2, txtFont3}) {
            if (box->text().isEmpty()) {
                box->setText(item->text());
                break;
            }
        }
    }
    UpdateSample();
}

void TfrmFont::copySelectedFont(QLineEdit *box)
{
    // Overwrites the box even when it holds text; with no current family nothing changes. setText
    // fires textChanged, which redraws the sample.
    if (QListWidgetItem *item = lstFontList->currentItem())
        box->setText(item->text());
}

// Applies the first non-empty face box as the sample's only family (generic family and position
// are not shown), the size's points, the effects and the colour. Example: size 3 gives
// FontSamplePoints(3) = 12 points.
void TfrmFont::UpdateSample()
{
    const FontValues v = values();
    QFont font = pnlSample->font();
    for (const QString &face : {v.font1, v.font2, v.font3}) {
        if (!face.isEmpty()) {
            font.setFamilies({face});
            break;
        }
    }
    font.setPointSize(FontSamplePoints(v.size));
    font.setBold(v.bold);
    font.setItalic(v.italic);
    font.setUnderline(v.underline);
    font.setStrikeOut(v.strikeout);
    pnlSample->setFont(font);
    QPalette palette = pnlSample->palette();
    // No colour draws the sample in black; otherwise the value goes through ColorToRGB and
    // ColorValueToQColor.
    palette.setColor(QPalette::WindowText,
                     v.color == ColorValues::None ? QColor(Qt::black) : ColorValueToQColor(ColorToRGB(v.color)));
    pnlSample->setPalette(palette);
}

void TfrmFont::btnOKClick()
{
    // Tags are built from the same values() the sample shows and stored before accept(), so the
    // caller can read them once exec returns.
    const TagMarkup tags = BuildFontTags(values());
    StartTags = tags.start;
    EndTags = tags.end;
    accept();
}

bool InsertFontDialog(QString &startTags, QString &endTags)
{
    // Nothing is preset; the second lambda copies the tags that btnOKClick stored into the
    // caller's strings.
    return DialogSupport::runDialog<TfrmFont>([](TfrmFont &) {},
                                              [&](TfrmFont &form) {
                                                  startTags = form.StartTags;
                                                  endTags = form.EndTags;
                                              });
}
