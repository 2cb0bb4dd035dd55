/*
 * Builds a small modal dialog that shows one file path as read-only text and lets the user edit a
 * link's text and URL. EditSiteMapItem wraps it: it fills the public widget pointers before exec()
 * and copies the two line edits back only when the dialog was accepted, so the caller's strings
 * stay as they were after Cancel or a closed window.
 */
#include "sitetools/SiteMapItemForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmSiteMapItemProp::TfrmSiteMapItemProp(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSiteMapItemProp"));
    setWindowTitle(QStringLiteral("Edit Site Map Item"));
    setAccessibleName(windowTitle());
    resize(460, 160);

    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" Selected Link Properties "), this);
    group->setAccessibleName(QStringLiteral("Selected Link Properties"));
    auto *form = new QFormLayout(group);
    lblFile = new QLabel(group);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setAccessibleName(QStringLiteral("File"));
    // Plain text keeps a path containing characters such as < or & from being shown as rich text.
    lblFile->setTextFormat(Qt::PlainText);
    form->addRow(QStringLiteral("File:"), lblFile);
    editText = new QLineEdit(group);
    editText->setObjectName(QStringLiteral("editText"));
    editText->setAccessibleName(QStringLiteral("Link Text"));
    auto *textLabel = new QLabel(QStringLiteral("Link &Text:"), group);
    textLabel->setBuddy(editText);
    form->addRow(textLabel, editText);
    editURL = new QLineEdit(group);
    editURL->setObjectName(QStringLiteral("editURL"));
    editURL->setAccessibleName(QStringLiteral("Link URL"));
    auto *urlLabel = new QLabel(QStringLiteral("Link &URL:"), group);
    urlLabel->setBuddy(editURL);
    form->addRow(urlLabel, editURL);
    layout->addWidget(group);

    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAccessibleName(QStringLiteral("OK"));
    // Auto-default is off on both buttons, so Enter in a line edit is handled only by the
    // returnPressed connections below and not by a focused button.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    btnCancel->setAutoDefault(false);
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    layout->addLayout(row);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the text box moves on to the URL; Enter in the URL box confirms.
    connect(editText, &QLineEdit::returnPressed, editURL, qOverload<>(&QWidget::setFocus));
    connect(editURL, &QLineEdit::returnPressed, this, &QDialog::accept);
}

bool EditSiteMapItem(const QString &filePath, QString &linkText, QString &linkURL, QWidget *owner)
{
    // The unique_ptr deletes the dialog when the function returns, even though owner is also its
    // Qt parent, so the edits must be read before returning.
    auto form = std::make_unique<TfrmSiteMapItemProp>(owner);
    form->lblFile->setText(filePath);
    form->editText->setText(linkText);
    form->editURL->setText(linkURL);
    // Any result other than Accepted leaves linkText and linkURL exactly as passed in.
    if (form->exec() != QDialog::Accepted)
        return false;
    linkText = form->editText->text();
    linkURL = form->editURL->text();
    return true;
}
