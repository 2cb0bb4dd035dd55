/*
 * Builds and runs the horizontal rule dialog, whose widgets are read by values() both for the tag
 * and for the sample. Changes to alignment, width, thickness or shading call DrawSample, which
 * places and frames pnlSample inside frameExample using RuleSampleGeometry. Colour changes call
 * PaintSample, which only fills the sample's background. The Percent and Pixels radio buttons
 * choose which width editor the stacked layout shows. btnOK stores BuildRuleTag's result in Tag
 * before accepting, and ExecuteRuleDialog hands Tag back to the caller.
 */
#include "authoring/RuleForm.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRule::TfrmRule(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRule"));
    setWindowTitle(QStringLiteral("Insert Horizontal Rule"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *attributes = new QGroupBox(QStringLiteral("Attributes"), this);
    auto *attributesLayout = new QVBoxLayout(attributes);
    layout->addWidget(attributes, 1);
    auto *form = new QFormLayout;
    attributesLayout->addLayout(form);

    cboAlign = new QComboBox(attributes);
    cboAlign->setObjectName(QStringLiteral("cboAlign"));
    cboAlign->addItems(RuleAlignItems());
    form->addRow(QStringLiteral("Alignment:"), cboAlign);

    cboWidth = new QComboBox(attributes);
    cboWidth->setObjectName(QStringLiteral("cboWidth"));
    cboWidth->setEditable(true);
    cboWidth->setInsertPolicy(QComboBox::NoInsert);
    cboWidth->addItems(RuleWidthItems());
    cboWidth->setAccessibleName(QStringLiteral("Width"));
    txtWidth = new QLineEdit(attributes);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtWidth->setAccessibleName(QStringLiteral("Width in pixels"));
    // The percent list and the pixel box share one place in the width row; the stack shows the
    // list first, which matches optPercent starting checked.
    auto *widthHolder = new QWidget(attributes);
    auto *widthStack = new QStackedLayout(widthHolder);
    widthStack->setContentsMargins(0, 0, 0, 0);
    widthStack->addWidget(cboWidth);
    widthStack->addWidget(txtWidth);
    optPercent = new QRadioButton(QStringLiteral("Percent"), attributes);
    optPercent->setObjectName(QStringLiteral("optPercent"));
    optPixels = new QRadioButton(QStringLiteral("Pixels"), attributes);
    optPixels->setObjectName(QStringLiteral("optPixels"));
    optPercent->setChecked(true);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(widthHolder, 1);
    widthRow->addWidget(optPercent);
    widthRow->addWidget(optPixels);
    form->addRow(QStringLiteral("Width:"), widthRow);

    cboThickness = new QComboBox(attributes);
    cboThickness->setObjectName(QStringLiteral("cboThickness"));
    cboThickness->setEditable(true);
    cboThickness->setInsertPolicy(QComboBox::NoInsert);
    cboThickness->addItems(RuleThicknessItems());
    form->addRow(QStringLiteral("Thickness:"), cboThickness);

    auto *lower = new QHBoxLayout;
    attributesLayout->addLayout(lower);
    auto *shading = new QGroupBox(QStringLiteral("Shading:"), attributes);
    auto *shadingLayout = new QVBoxLayout(shading);
    opt3D = DialogSupport::addNamedButton<QRadioButton>(shadingLayout, QStringLiteral("3D"), "opt3D");
    optNone = DialogSupport::addNamedButton<QRadioButton>(shadingLayout, QStringLiteral("None"), "optNone");
    opt3D->setChecked(true);
    lower->addWidget(shading);
    auto *colorGroup = new QGroupBox(QStringLiteral("Color (Internet Explorer Only)"), attributes);
    auto *colorLayout = new QFormLayout(colorGroup);
    cpbColor = new TColorPickerButton({QString(), QStringLiteral("More Colors"), false}, colorGroup);
    cpbColor->setObjectName(QStringLiteral("cpbColor"));
    cpbColor->setAccessibleName(QStringLiteral("Rule colour"));
    cpbColor->setColor(ColorValues::Black);
    colorLayout->addRow(QStringLiteral("Color:"), cpbColor);
    chkColor = new QCheckBox(QStringLiteral("Include Color"), colorGroup);
    chkColor->setObjectName(QStringLiteral("chkColor"));
    colorLayout->addRow(chkColor);
    lower->addWidget(colorGroup, 1);

    // pnlSample is not in any layout, so DrawSample sets its geometry by hand each time.
    frameExample = new QGroupBox(QStringLiteral("Example"), attributes);
    frameExample->setObjectName(QStringLiteral("frameExample"));
    frameExample->setMinimumHeight(50);
    pnlSample = new QFrame(frameExample);
    pnlSample->setObjectName(QStringLiteral("pnlSample"));
    pnlSample->setAccessibleName(QStringLiteral("Sample rule"));
    pnlSample->setAutoFillBackground(true);
    attributesLayout->addWidget(frameExample);

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Rule);

    // Each of these signals redraws the sample from the current widget values. Colour is not among
    // them, because colour only changes the painting.
    const auto redraw = [this] { DrawSample(); };
    connect(cboWidth, &QComboBox::currentTextChanged, this, redraw);
    connect(cboAlign, &QComboBox::currentIndexChanged, this, redraw);
    connect(cboThickness, &QComboBox::currentTextChanged, this, redraw);
    connect(txtWidth, &QLineEdit::textChanged, this, redraw);
    connect(opt3D, &QRadioButton::toggled, this, redraw);
    // SwitchWidthMode runs before the stack switches, so the pixel box already holds its prefilled
    // width when it appears.
    connect(optPixels, &QRadioButton::toggled, this, [this, widthStack] {
        SwitchWidthMode();
        widthStack->setCurrentWidget(optPixels->isChecked() ? static_cast<QWidget *>(txtWidth) : cboWidth);
    });
    connect(chkColor, &QCheckBox::toggled, this, [this] { PaintSample(); });
    // Checking the box fires its toggled signal, which paints. A picked colour is therefore
    // painted once whether or not Include Color was already on, and picking a colour turns colour
    // on.
    connect(cpbColor, &TColorPickerButton::colorPicked, this, [this] {
        if (chkColor->isChecked())
            PaintSample();
        else
            chkColor->setChecked(true);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    resize(392, 296);
    setMinimumSize(minimumSizeHint());
    // Include Color starts unchecked, so this first paint gives the sample the button colour.
    PaintSample();
}

// Both width editors are read whatever the mode; RuleValues::percent decides which one
// BuildRuleTag and RuleSampleGeometry use.
RuleValues TfrmRule::values() const
{
    RuleValues v;
    v.align = cboAlign->currentText();
    v.percent = optPercent->isChecked();
    v.widthText = cboWidth->currentText();
    v.pixelText = txtWidth->text();
    v.thicknessText = cboThickness->currentText();
    v.noShade = optNone->isChecked();
    v.includeColor = chkColor->isChecked();
    v.color = cpbColor->color();
    return v;
}

QRect TfrmRule::sampleGeometry() const
{
    return pnlSample->geometry();
}

// The example group's real width is known only once the dialog is shown and laid out, so the
// sample is placed again here.
void TfrmRule::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DrawSample();
}

// The group's width changes with every resize, and percent widths and centring depend on it.
void TfrmRule::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    DrawSample();
}

void TfrmRule::DrawSample()
{
    // pnlSample's current width is passed as the width to keep when the pixel box holds no whole
    // number.
    const RuleSample sample = RuleSampleGeometry(values(), frameExample->width(), pnlSample->width());
    // Centres the rule vertically in the group, 6 pixels lower to clear the title. With a 50-pixel
    // group and a 2-pixel rule, top is 24 + 6 = 30. qMax stops a rule taller than the group from
    // getting a negative top.
    const int top = qMax(0, (frameExample->height() - sample.height) / 2 + 6);
    pnlSample->setGeometry(sample.left, top, sample.width, sample.height);
    // A sunken panel imitates the shaded (3D) rule; None shows a flat, frameless bar.
    pnlSample->setFrameStyle(optNone->isChecked() ? QFrame::NoFrame : int(QFrame::Panel | QFrame::Sunken));
}

void TfrmRule::PaintSample()
{
    // The fill is the picked colour only while Include Color is checked, otherwise the dialog's
    // button colour. autoFillBackground, set in the constructor, makes the Window role the fill.
    QPalette palette = pnlSample->palette();
    palette.setColor(QPalette::Window, chkColor->isChecked() ? ColorValueToQColor(ColorToRGB(cpbColor->color()))
                                                             : this->palette().color(QPalette::Button));
    pnlSample->setPalette(palette);
}

void TfrmRule::SwitchWidthMode()
{
    // Entering pixel mode with an empty box copies the sample's current width into it, so the box
    // starts from the width the percent choice gave.
    if (optPixels->isChecked() && txtWidth->text().isEmpty())
        txtWidth->setText(QString::number(pnlSample->width()));
    DrawSample();
}

void TfrmRule::btnOKClick()
{
    // Tag is filled before accept, so it is ready once the dialog's result is known.
    Tag = BuildRuleTag(values());
    accept();
}

bool ExecuteRuleDialog(QString &tag)
{
    // Nothing is set up before the dialog runs; the second callback copies Tag into the caller's
    // string.
    return DialogSupport::runDialog<TfrmRule>([](TfrmRule &) {}, [&](TfrmRule &form) { tag = form.Tag; });
}
