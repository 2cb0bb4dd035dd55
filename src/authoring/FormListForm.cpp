/*
 * Builds the dialog for one form-list kind, fixed at construction, and turns its name, item grid,
 * alignment and multi-select choice into start and end text through BuildFormList. The kind
 * decides which controls show: alignment is hidden for RadioGroup and multi-select appears only
 * for ListBox, but values() reads them all in every case. btnOKClick stores the text before
 * accepting, and ExecuteFormList clamps an integer kind, runs the dialog and copies that text out.
 */
#include "authoring/FormListForm.h"

#include "authoring/DialogSupport.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFormList::TfrmFormList(FormListKind kind, QWidget *owner) : QDialog(owner), m_kind(kind)
{
    setObjectName(QStringLiteral("frmFormList"));
    setWindowTitle(FormListCaption(kind));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    body->addLayout(left, 1);
    auto *nameRow = new QFormLayout;
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    nameRow->addRow(QStringLiteral("Name:"), txtName);
    left->addLayout(nameRow);
    // The grid starts with one row of two columns, item and value; Add appends empty rows at the
    // end.
    grdItems = new QTableWidget(1, 2, this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setAccessibleName(QStringLiteral("Items"));
    grdItems->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    grdItems->verticalHeader()->hide();
    // Rows are at least 17 pixels high, or the font height plus 4 when that is taller.
    grdItems->verticalHeader()->setDefaultSectionSize(qMax(17, grdItems->fontMetrics().height() + 4));
    grdItems->setColumnWidth(0, 90);
    grdItems->setColumnWidth(1, 95);
    grdItems->setTabKeyNavigation(true);
    grdItems->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdItems->setCurrentCell(0, 0);
    left->addWidget(grdItems, 1);
    btnAdd = new QPushButton(QStringLiteral("Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    left->addWidget(btnAdd, 0, Qt::AlignLeft);
    connect(btnAdd, &QPushButton::clicked, this, [this] { grdItems->setRowCount(grdItems->rowCount() + 1); });

    auto *right = new QVBoxLayout;
    body->addLayout(right);
    grpAlignment = new QGroupBox(QStringLiteral("Alignment"), this);
    grpAlignment->setObjectName(QStringLiteral("grpAlignment"));
    auto *alignLayout = new QGridLayout(grpAlignment);
    const QList<FormListAlignment> &alignments = FormListAlignments();
    for (int i = 0; i < alignments.size(); ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(alignments.at(i).caption), grpAlignment);
        option->setObjectName(QString::fromLatin1(alignments.at(i).objectName));
        // Options fill columns of five from the top: index 7 goes to row 2 of column 1.
        alignLayout->addWidget(option, i % 5, i / 5);
        alignmentOptions << option;
    }
    // FormListDefaultAlignment indexes the option list, so it has to be below the number of
    // alignments.
    alignmentOptions.at(FormListDefaultAlignment)->setChecked(true);
    right->addWidget(grpAlignment);
    chkMultiSelect = new QCheckBox(QStringLiteral("Allow MultiSelect"), this);
    chkMultiSelect->setObjectName(QStringLiteral("chkMultiSelect"));
    right->addWidget(chkMultiSelect);
    right->addStretch(1);
    grpAlignment->setVisible(kind != FormListKind::RadioGroup);
    chkMultiSelect->setVisible(kind == FormListKind::ListBox);

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::FormList);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    resize(493, 228);
    setMinimumSize(minimumSizeHint().expandedTo(QSize(493, 228)));
}

FormListValues TfrmFormList::values() const
{
    FormListValues v;
    v.kind = m_kind;
    v.name = txtName->text();
    // Takes the index of the checked option; when none is checked, the alignment FormListValues
    // starts with stays.
    for (int i = 0; i < alignmentOptions.size(); ++i)
        if (alignmentOptions.at(i)->isChecked())
            v.alignment = i;
    v.multiSelect = chkMultiSelect->isChecked();
    // Cells that were never edited have no item and are read as empty text.
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem *item = grdItems->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < grdItems->rowCount(); ++row)
        v.rows.append({cell(row, 0), cell(row, 1)});
    // currentRow() is -1 with no current cell; that is reported as row 0.
    v.currentRow = qMax(0, grdItems->currentRow());
    return v;
}

void TfrmFormList::btnOKClick()
{
    // A cell still being edited counts with what it holds now: taking the focus from
    // its editor commits it.
    btnOK->setFocus();
    const TagMarkup tags = BuildFormList(values());
    StartText = tags.start;
    EndText = tags.end;
    accept();
}

bool ExecuteFormList(int kind, QString &startText, QString &endText)
{
    // Kinds outside 0..2 are clamped before the cast: 5 becomes 2 and -1 becomes 0.
    const FormListKind listKind = static_cast<FormListKind>(qBound(0, kind, 2));
    FormHolder<TfrmFormList> form(new TfrmFormList(listKind, DialogSupport::dialogOwner()));
    // Returns false when the dialog was not accepted or when the holder no longer holds a form
    // after exec, leaving the caller's strings untouched.
    if (form->exec() != QDialog::Accepted || !form)
        return false;
    startText = form->StartText;
    endText = form->EndText;
    return true;
}
