/*
 * Builds a dialog telling the user that a file type cannot be previewed, edited in Design mode or
 * tested externally, and that Preferences lets them change which file types are not allowed; OK
 * accepts and closes it.
 */
#include "shell/PreviewNotAllowedForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TfrmPreviewNotAllowed::TfrmPreviewNotAllowed(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreviewNotAllowed"));
    setWindowTitle(QStringLiteral("Preview/Design mode not allowed"));
    // The window keeps a title, a system menu and a close button, with no minimize or maximize
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    imgNote = new QLabel(this);
    imgNote->setObjectName(QStringLiteral("imgNote"));
    imgNote->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblNote = new QLabel(
        QStringLiteral("This file type cannot be Previewed, edited in Design mode, or Tested externally."), this);
    lblNote->setWordWrap(true);
    lblPreferences = new QLabel(
        QStringLiteral("You may add or remove some of the file types that are not allowed in the Preferences dialog."),
        this);
    lblPreferences->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Enter.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The icon spans both text rows, aligned to the top, so the two notes sit beside it and OK
    // sits under them at the right.
    layout->addWidget(imgNote, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(lblNote, 0, 1);
    layout->addWidget(lblPreferences, 1, 1);
    layout->addWidget(btnOK, 2, 1, Qt::AlignRight);
    // The window takes the size its texts need (a fixed size clipped them), and keeps it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
