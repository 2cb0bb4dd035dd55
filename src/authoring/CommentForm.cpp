/*
 * Builds the Insert Comment dialog around a Scintilla markup edit and runs it through
 * DialogSupport::runDialog. ExecuteCommentDialog seeds the edit with the caller's text and,
 * through runDialog's second callback, replaces that text with BuildComment of what was typed. OK
 * is routed through btnOKClick, which can veto closing: when CommentTextEndsComment flags the
 * text, the user must answer Yes before the dialog accepts.
 */
#include "authoring/CommentForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/StyleMarkup.h"
#include "platform/Prompts.h"

#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmComment::TfrmComment(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmComment"));
    setWindowTitle(QStringLiteral("Insert Comment"));
    setAccessibleName(windowTitle());
    setMinimumSize(409, 264);
    resize(401, 234);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *caption = new QLabel(QStringLiteral("Comment Text:"), this);
    layout->addWidget(caption);
    synEdit = new QsciScintilla(this);
    synEdit->setObjectName(QStringLiteral("synEdit"));
    synEdit->setAccessibleName(QStringLiteral("Comment Text"));
    // The box is prepared as a markup edit first, and the font is handed to DialogSupport rather
    // than set directly on the widget.
    DialogSupport::prepareMarkupEdit(synEdit);
    // Courier New, 13 pixels high, or the fixed-pitch face the system has in its place.
    QFont boxFont(QStringLiteral("Courier New"));
    boxFont.setStyleHint(QFont::TypeWriter);
    boxFont.setFixedPitch(true);
    boxFont.setPixelSize(13);
    DialogSupport::setMarkupEditFont(synEdit, boxFont);
    layout->addWidget(synEdit, 1);
    lblComments =
        new QLabel(QStringLiteral("Comments are just for readability of your HTML code, they are not rendered "
                                  "by web browsers. You can use them to leave notes for yourself."),
                   this);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setWordWrap(true);
    layout->addWidget(lblComments);
    const DialogSupport::DialogButtons buttons = DialogSupport::addDialogButtons(this, layout);
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    btnHelp = buttons.btnHelp;
    // OK goes through btnOKClick instead of straight to accept(), so the "-->" check can keep the
    // dialog open.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Comment);
    // Focus starts in the comment box so the user can type at once.
    synEdit->setFocus();
}

QString TfrmComment::commentText() const
{
    return synEdit->text();
}

void TfrmComment::setCommentText(const QString &text)
{
    synEdit->setText(text);
}

void TfrmComment::btnOKClick()
{
    // "-->" inside the text would end the comment there and show the rest on the page.
    if (CommentTextEndsComment(commentText()) &&
        prompts().message(QStringLiteral("Insert Comment"),
                          QStringLiteral("The comment text contains \"-->\", which ends the comment early: the text "
                                         "after it will show on the page.\n\nInsert it anyway?"),
                          PromptIcon::Warning, PromptButtons::YesNo, this) != PromptAnswer::Yes)
        return;
    accept();
}

bool ExecuteCommentDialog(QString &text)
{
    // The first callback copies the caller's text into the box before the dialog shows; the second
    // wraps the edited text with BuildComment and writes it back into text.
    return DialogSupport::runDialog<TfrmComment>([&](TfrmComment &form) { form.setCommentText(text); },
                                                 [&](TfrmComment &form) { text = BuildComment(form.commentText()); });
}
