/*
 * Builds and runs the e-mail link dialog. The constructor lays out the link text box, address,
 * subject, the shared status-message group and the button row; Cool turns values() into StartTag
 * and EndTag before accepting. InsertEmailDialog runs it through runDialog: the caller's link text
 * goes in first, and the tags and edited text come back only when the user confirmed.
 */
#include "authoring/EMailForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/LinkForm.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmEmail::TfrmEmail(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("Insert E-mail Link"));
    // The flags are set explicitly so that the title bar offers the close box and no other button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setMinimumSize(415, 350);
    resize(415, 350);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Link Text:"), this));
    synEdit = new QsciScintilla(this);
    synEdit->setObjectName(QStringLiteral("synEdit"));
    DialogSupport::prepareMarkupEdit(synEdit);
    layout->addWidget(synEdit, 1);

    layout->addWidget(
        new QLabel(QStringLiteral("E-Mail Address to link to: (For Example: someone@example.com)"), this));
    txtEmail = new QLineEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    layout->addWidget(txtEmail);
    layout->addWidget(new QLabel(QStringLiteral("Subject (optional):"), this));
    txtSubject = new QLineEdit(this);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    layout->addWidget(txtSubject);

    // The message check box, its label and edit box come from the shared group builder; values()
    // reads the check box and the edit box.
    const auto message = AddStatusMessageGroup(this, layout);
    chkMessage = message.chkMessage;
    lblMessage = message.lblMessage;
    txtMessage = message.txtMessage;

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;

    // Cool does not accept at once: btnOKClick fills StartTag and EndTag first, so they are set
    // whenever Cool closes the dialog.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::EMail);
    // Never smaller than the controls need: a smaller window squeezes the boxes.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // Only grows the window to the new minimum; a preset size already larger stays.
    resize(size().expandedTo(minimumSize()));
}

void TfrmEmail::setLinkText(const QString &selection)
{
    synEdit->setText(LinkTextIn(selection));
}

QString TfrmEmail::linkText() const
{
    return LinkTextOut(synEdit->text());
}

EmailValues TfrmEmail::values() const
{
    EmailValues v;
    v.address = txtEmail->text();
    v.subject = txtSubject->text();
    v.showMessage = chkMessage->isChecked();
    v.message = txtMessage->text();
    return v;
}

void TfrmEmail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is chosen on the first show alone, so a dialog hidden and shown again keeps the
    // focus where the user left it.
    if (m_shown)
        return;
    m_shown = true;
    // When link text came in from the selection, the address is the next thing to fill in;
    // otherwise the user starts with the link text.
    if (!synEdit->text().isEmpty())
        txtEmail->setFocus();
    else
        synEdit->setFocus();
}

void TfrmEmail::btnOKClick()
{
    StartTag = EmailStartTag(values());
    EndTag = AnchorEndTag();
    accept();
}

bool InsertEmailDialog(QString &startTag, QString &linkText, QString &endTag)
{
    // The three out parameters are written only after acceptance; on No Way! or a closed dialog
    // they keep what the caller passed.
    return DialogSupport::runDialog<TfrmEmail>([&](TfrmEmail &form) { form.setLinkText(linkText); },
                                               [&](TfrmEmail &form) {
                                                   startTag = form.StartTag;
                                                   linkText = form.linkText();
                                                   endTag = form.EndTag;
                                               });
}
