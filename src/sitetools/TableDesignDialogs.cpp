/*
 * Builds two small modal dialogs for the table designer and reads their answers back. The split
 * dialog asks for a row count and a column count, each held between 1 and TableDesigns::MaxSplit,
 * and opens at 1 row by 2 columns. The paste dialog lists the forms it is given and reports the
 * selected index. Both share one OK/Cancel row from okCancel, and the getters just read the
 * widgets' current values, so they mean something once the dialog has been accepted.
 */
#include "sitetools/TableDesignDialogs.h"

#include "sitetools/TableDesign.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The box is parented to the dialog, so it is deleted with it; OK and Cancel end the dialog with
// the Accepted or Rejected result that the caller checks.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TfrmSplitCells::TfrmSplitCells(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSplitCells"));
    setWindowTitle(QStringLiteral("Split Cells"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    spinRows = new QSpinBox(this);
    spinRows->setObjectName(QStringLiteral("spinRows"));
    spinRows->setAccessibleName(QStringLiteral("Rows"));
    // The lower bound of 1 means neither direction can be split into zero parts.
    spinRows->setRange(1, TableDesigns::MaxSplit);
    spinRows->setValue(1);
    spinColumns = new QSpinBox(this);
    spinColumns->setObjectName(QStringLiteral("spinColumns"));
    spinColumns->setAccessibleName(QStringLiteral("Columns"));
    spinColumns->setRange(1, TableDesigns::MaxSplit);
    spinColumns->setValue(2);
    form->addRow(QStringLiteral("&Rows:"), spinRows);
    form->addRow(QStringLiteral("&Columns:"), spinColumns);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
    // SetFixedSize pins the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TfrmSplitCells::rows() const
{
    return spinRows->value();
}

int TfrmSplitCells::columns() const
{
    return spinColumns->value();
}

TfrmPasteSpecial::TfrmPasteSpecial(const QStringList &forms, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPasteSpecial"));
    setWindowTitle(QStringLiteral("Paste Special"));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Paste as:"), this);
    lstForms = new QListWidget(this);
    lstForms->setObjectName(QStringLiteral("lstForms"));
    lstForms->setAccessibleName(QStringLiteral("Paste as"));
    lstForms->addItems(forms);
    // This preselects the first form. With an empty list there is no row 0, so the current row
    // stays -1 and choice() returns that.
    lstForms->setCurrentRow(0);
    label->setBuddy(lstForms);
    layout->addWidget(label);
    layout->addWidget(lstForms);
    layout->addWidget(okCancel(this));
    // A double-click makes the clicked item current before accepting, so choice() reports the item
    // that was double-clicked.
    connect(lstForms, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TfrmPasteSpecial::choice() const
{
    return lstForms->currentRow();
}
