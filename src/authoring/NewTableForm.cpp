/*
 * Builds the table properties dialog and checks its values on OK. The constructor sets up spin
 * boxes bounded by TableLimits, two colour pickers, and a width chooser. The width chooser's
 * percent list and pixel field share a stacked layout that the Pixels option switches. Picker
 * signals set the m_noBackground and m_noBorder flags that the colour queries read. btnOkClick
 * parses and bounds the width, stores it in m_width and accepts; the other queries read their
 * widgets directly.
 */
#include "authoring/NewTableForm.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DialogSupport.h"
#include "authoring/TableLimits.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The range is set before the value because setValue clamps to the current range; the other order
// would cut any start value above the default maximum of 99.
QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

} // namespace

TfrmNewTable::TfrmNewTable(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmNewTable"));
    setWindowTitle(QStringLiteral("Table Properties"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    const TColorPickerButton::Options pickerOptions{QStringLiteral("None"), QStringLiteral("Custom"), false};
    // Rows and columns start at 2 and cannot go below 1.
    spinRows = spinBox(this, "spinRows", 1, TableLimits::MaxRows, 2);
    form->addRow(QStringLiteral("Number of Rows:"), spinRows);
    spinCols = spinBox(this, "spinCols", 1, TableLimits::MaxColumns, 2);
    form->addRow(QStringLiteral("Number of Columns:"), spinCols);
    cpbColor = new TColorPickerButton(pickerOptions, this);
    cpbColor->setObjectName(QStringLiteral("cpbColor"));
    cpbColor->setAccessibleName(QStringLiteral("Background colour"));
    form->addRow(QStringLiteral("Background Color:"), cpbColor);
    spinCellSpacing = spinBox(this, "spinCellSpacing", 0, TableLimits::MaxSpacing, 2);
    form->addRow(QStringLiteral("Cell Spacing:"), spinCellSpacing);
    spinCellPadding = spinBox(this, "spinCellPadding", 0, TableLimits::MaxSpacing, 2);
    form->addRow(QStringLiteral("Cell Padding:"), spinCellPadding);
    cpbBorder = new TColorPickerButton(pickerOptions, this);
    cpbBorder->setObjectName(QStringLiteral("cpbBorder"));
    cpbBorder->setAccessibleName(QStringLiteral("Border colour"));
    form->addRow(QStringLiteral("Border Color:"), cpbBorder);
    spinBorderWidth = spinBox(this, "spinBorderWidth", 0, TableLimits::MaxSpacing, 1);
    form->addRow(QStringLiteral("Border Width:"), spinBorderWidth);

    optPixels = new QRadioButton(QStringLiteral("Pixels"), this);
    optPixels->setObjectName(QStringLiteral("optPixels"));
    optPercent = new QRadioButton(QStringLiteral("Percent"), this);
    optPercent->setObjectName(QStringLiteral("optPercent"));
    optPercent->setChecked(true);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(optPixels);
    modeRow->addWidget(optPercent);
    form->addRow(QStringLiteral("Table Width:"), modeRow);
    cboWidth = new QComboBox(this);
    cboWidth->setObjectName(QStringLiteral("cboWidth"));
    cboWidth->setAccessibleName(QStringLiteral("Width in percent"));
    cboWidth->setEditable(true);
    // Typed text is not added to the list, but it stays as currentText, which btnOkClick parses.
    cboWidth->setInsertPolicy(QComboBox::NoInsert);
    // The list holds "(Default)" at index 0, then 10 % to 100 % at indexes 1 to 10, so count() - 1
    // = 10 selects "100 %".
    cboWidth->addItem(QStringLiteral("(Default)"));
    for (int p = 10; p <= 100; p += 10)
        cboWidth->addItem(QString::number(p) + QStringLiteral(" %"));
    cboWidth->setCurrentIndex(cboWidth->count() - 1);
    txtWidth = new QLineEdit(QStringLiteral("100"), this);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtWidth->setAccessibleName(QStringLiteral("Width in pixels"));
    auto *widthHolder = new QWidget(this);
    auto *widthStack = new QStackedLayout(widthHolder);
    widthStack->setContentsMargins(0, 0, 0, 0);
    widthStack->addWidget(cboWidth);
    widthStack->addWidget(txtWidth);
    // The stack starts on cboWidth, its first widget, which matches Percent being checked.
    form->addRow(QString(), widthHolder);
    // toggled fires both when Pixels is checked and when it is unchecked, so choosing Percent
    // brings the list back.
    connect(optPixels, &QRadioButton::toggled, this, [this, widthStack](bool pixels) {
        widthStack->setCurrentWidget(pixels ? static_cast<QWidget *>(txtWidth) : cboWidth);
    });

    // The swatch starts as the button face; only a picked colour counts.
    for (TColorPickerButton *picker : {cpbColor, cpbBorder}) {
        // noColor refers to a member of this dialog, which is also the connection context, so the
        // lambdas never outlive the flag.
        bool &noColor = picker == cpbColor ? m_noBackground : m_noBorder;
        connect(picker, &TColorPickerButton::colorPicked, this, [&noColor] { noColor = false; });
        connect(picker, &TColorPickerButton::defaultPicked, this, [&noColor] { noColor = true; });
    }

    // The shared button row, captioned as a plain properties dialog and without help.
    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    // This dialog has no help button; deleting the widget also takes it out of its layout.
    delete buttons.btnHelp;
    btnOk = buttons.btnOK;
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setText(QStringLiteral("OK"));
    btnCancel = buttons.btnCancel;
    btnCancel->setText(QStringLiteral("Cancel"));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });

    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TfrmNewTable::rows() const
{
    return spinRows->value();
}

int TfrmNewTable::columns() const
{
    return spinCols->value();
}

ColorValue TfrmNewTable::backgroundColor() const
{
    // m_noBackground starts true, so an untouched picker gives None, and so does one reset to its
    // default.
    return m_noBackground ? ColorValues::None : cpbColor->color();
}

ColorValue TfrmNewTable::borderColor() const
{
    return m_noBorder ? ColorValues::None : cpbBorder->color();
}

int TfrmNewTable::cellSpacing() const
{
    return spinCellSpacing->value();
}

int TfrmNewTable::cellPadding() const
{
    return spinCellPadding->value();
}

int TfrmNewTable::borderWidth() const
{
    return spinBorderWidth->value();
}

void TfrmNewTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the screen it opens on; this runs after the base class so the dialog
    // already has its size.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmNewTable::btnOkClick()
{
    // The mode decides both how the width is read and which widget's text is parsed: the pixel
    // field, or the list's text such as "50 %".
    const bool pixels = optPixels->isChecked();
    const std::optional<int> width = ParseTableWidth(pixels ? TableWidthMode::Pixels : TableWidthMode::Percent,
                                                     pixels ? txtWidth->text() : cboWidth->currentText());
    // No value means the text could not be parsed, and the dialog stays open.
    if (!width) {
        prompts().message(QStringLiteral("Error"), QStringLiteral("Width must be a valid number."), PromptIcon::Warning,
                          PromptButtons::Ok, this);
        return;
    }
    // Within the bounds the designer saves and reads back.
    QString refused;
    // The width is checked first, so only one message shows at a time. The cell count is checked
    // only while the row box is enabled.
    if (!TableLimits::widthFits(*width))
        refused = pixels ? QStringLiteral("Width must be at most %1 pixels.").arg(TableLimits::MaxPixels)
                         : QStringLiteral("Width must be at most %1 percent.").arg(TableLimits::MaxPercent);
    else if (spinRows->isEnabled() && !TableLimits::fits(rows(), columns()))
        refused = QStringLiteral("A table can have at most %1 cells (rows times columns).").arg(TableLimits::MaxCells);
    if (!refused.isEmpty()) {
        prompts().message(QStringLiteral("Error"), refused, PromptIcon::Warning, PromptButtons::Ok, this);
        return;
    }
    // m_width is set only here, so it stays 0 after Cancel.
    m_width = *width;
    accept();
}
