/*
 * Lays out the dialog that asks for the name of a new style sheet class or ID: a prompt and a note
 * above a single-line edit, with OK and Cancel stacked in a column to its right. The caller
 * supplies the caption and both texts. OK accepts and Cancel rejects, and the typed name is read
 * from txtNew afterwards.
 */
#include "authoring/CSSNewItemForm.h"

#include "authoring/DialogSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCSSNewItem::TfrmCSSNewItem(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCSSNewItem"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // The dialog takes its size from the layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->setTextFormat(Qt::PlainText);
    lblPrompt->setMinimumSize(257, 41);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setTextFormat(Qt::PlainText);
    lblNote->setMinimumSize(255, 57);
    txtNew = new QLineEdit(this);
    txtNew->setObjectName(QStringLiteral("txtNew"));
    txtNew->setAccessibleName(QStringLiteral("Name"));
    // A mnemonic in the prompt text moves focus to the name box.
    lblPrompt->setBuddy(txtNew);
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    DialogSupport::setCoolCaptions(btnOk, btnCancel);
    // Enter in the name box presses OK.
    btnOk->setDefault(true);
    layout->addWidget(lblPrompt, 0, 0);
    layout->addWidget(lblNote, 1, 0);
    layout->addWidget(txtNew, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    // The button column spans all three rows in column 1, with the stretch pushing both buttons to
    // the top.
    layout->addLayout(buttons, 0, 1, 3, 1);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The caption is the caller's; it names the window for screen readers too.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString &title) { setAccessibleName(title); });
    // The name box has focus when the dialog opens, so typing starts there.
    txtNew->setFocus();
}
