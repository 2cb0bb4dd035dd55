/*
 * Edits one window part's font as four values: colour, family, size and style index. The "..."
 * button builds a starting font from the fields and the last font chosen, hands it to the current
 * chooser, and copies a confirmed result back into the fields. The chooser sits in one
 * function-local static shared by every dialog, and setFontChooser swaps it. DWindowFontDialog
 * presets a modal dialog and copies the values out only when it is accepted.
 */
#include "authoring/DWindowFontForm.h"

#include "authoring/ColorPanel.h"
#include "authoring/DWindowDesign.h"
#include "authoring/EditTextForm.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
// The default chooser runs QFontDialog::getFont, and a cancelled dialog gives no font. It is built
// once on first use and replaced only through setFontChooser.
TfrmDWindowFont::FontChooser &fontChooser()
{
    static TfrmDWindowFont::FontChooser chooser = [](QWidget *owner, const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, owner);
        if (!ok)
            return std::nullopt;
        return font;
    };
    return chooser;
}
} // namespace

// Bold wins over italic in the order of the checks. A bold italic font gives 3, bold alone 1,
// italic alone 2, and anything else 0. This matches the order of the FontStyle list entries.
int fontStyleIndex(const QFont &font)
{
    const bool bold = font.bold();
    const bool italic = font.italic();
    if (bold && italic)
        return 3;
    if (bold)
        return 1;
    if (italic)
        return 2;
    return 0;
}

// A size of 0 or less keeps the previous font's point size. Index 0 leaves bold and italic as the
// previous font had them. Index 2, for example, sets bold off and italic on, and index 3 sets both
// on.
QFont fontForStyle(const QString &family, int size, int styleIndex, const QFont &previous)
{
    QFont font = previous;
    font.setFamily(family);
    if (size > 0)
        font.setPointSize(size);
    if (styleIndex != 0) {
        font.setBold(styleIndex == 1 || styleIndex == 3);
        font.setItalic(styleIndex == 2 || styleIndex == 3);
    }
    return font;
}

TfrmDWindowFont::TfrmDWindowFont(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDWindowFont"));
    setWindowTitle(QStringLiteral("Font"));
    setAccessibleName(QStringLiteral("Font"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    aFontColor = new TColorPanel(this);
    aFontColor->setObjectName(QStringLiteral("aFontColor"));
    aFontColor->setAccessibleName(QStringLiteral("Color"));
    aFontColor->setText(QStringLiteral("white"));
    form->addRow(QStringLiteral("Color"), aFontColor);

    auto *familyRow = new QHBoxLayout;
    aFontFamily = new QLineEdit(QStringLiteral("Tahoma"), this);
    aFontFamily->setObjectName(QStringLiteral("aFontFamily"));
    aFontFamily->setAccessibleName(QStringLiteral("Family"));
    btnFontTitle = new QPushButton(QStringLiteral("..."), this);
    btnFontTitle->setObjectName(QStringLiteral("btnFontTitle"));
    btnFontTitle->setAccessibleName(QStringLiteral("Choose Font"));
    // As narrow as its "..." lets it be, at any font size.
    btnFontTitle->setMaximumWidth(
        btnFontTitle->fontMetrics().horizontalAdvance(btnFontTitle->text()) +
        2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    familyRow->addWidget(aFontFamily);
    familyRow->addWidget(btnFontTitle);
    form->addRow(QStringLiteral("Family"), familyRow);

    aFontSize = new QSpinBox(this);
    aFontSize->setObjectName(QStringLiteral("aFontSize"));
    aFontSize->setAccessibleName(QStringLiteral("Size"));
    // Values given to setValues outside 4 to 100 are clamped by the spin box.
    aFontSize->setRange(4, 100);
    aFontSize->setValue(11);
    form->addRow(QStringLiteral("Size"), aFontSize);

    cboFontStyle = new QComboBox(this);
    cboFontStyle->setObjectName(QStringLiteral("cboFontStyle"));
    cboFontStyle->setAccessibleName(QStringLiteral("Style"));
    // The list's index is the style index that fontStyleIndex and fontForStyle use, so the entries
    // must come in the order Normal, Bold, Italic, Bold and Italic.
    cboFontStyle->addItems(DWindow::entries(DWindow::Kind::FontStyle));
    form->addRow(QStringLiteral("Style"), cboFontStyle);

    addOkCancelRow(this, layout, btnOk, btnCancel);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnFontTitle, &QPushButton::clicked, this, &TfrmDWindowFont::chooseFont);
}

// Returns the chooser that was installed, so a test can put it back. The change applies to every
// dialog, open or created later.
TfrmDWindowFont::FontChooser TfrmDWindowFont::setFontChooser(FontChooser chooser)
{
    FontChooser previous = fontChooser();
    fontChooser() = std::move(chooser);
    return previous;
}

void TfrmDWindowFont::setValues(const DWindowFontValues &values)
{
    aFontColor->setText(values.colour);
    aFontFamily->setText(values.family);
    aFontSize->setValue(values.size);
    // A style index outside 0..3 is clamped, so 7 selects 3 and -1 selects 0.
    cboFontStyle->setCurrentIndex(qBound(0, values.styleIndex, 3));
}

DWindowFontValues TfrmDWindowFont::values() const
{
    return {aFontColor->Text(), aFontFamily->text(), aFontSize->value(), cboFontStyle->currentIndex()};
}

void TfrmDWindowFont::chooseFont()
{
    // m_lastFont starts as a default QFont. Until a font has been chosen, list index 0 therefore
    // starts from the default font's style.
    const QFont initial =
        fontForStyle(aFontFamily->text(), aFontSize->value(), cboFontStyle->currentIndex(), m_lastFont);
    const std::optional<QFont> chosen = fontChooser()(this, initial);
    if (!chosen)
        return;
    // The whole chosen font is kept, so the next "..." starts from its exact style and weight, not
    // only from the four fields.
    m_lastFont = *chosen;
    aFontFamily->setText(chosen->family());
    // pointSize() is -1 for a font sized in pixels. The box then keeps its size.
    if (chosen->pointSize() > 0)
        aFontSize->setValue(chosen->pointSize());
    cboFontStyle->setCurrentIndex(fontStyleIndex(*chosen));
}

// On cancel, values is left as it was.
bool DWindowFontDialog(QWidget *owner, DWindowFontValues &values)
{
    TfrmDWindowFont dialog(owner);
    dialog.setValues(values);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.values();
    return true;
}
