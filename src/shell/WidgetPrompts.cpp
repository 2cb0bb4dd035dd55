/*
 * Implements the prompt interface with Qt widgets: a message request becomes a QMessageBox and an
 * input request a QInputDialog, each owned by the request's widget or else by the shared dialog
 * owner. Small switch functions translate between the program's prompt enums and Qt's button and
 * icon values. install registers one static instance through setPrompts.
 */
#include "shell/WidgetPrompts.h"

#include "shell/DialogOwner.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace
{

QWidget *ownerWidget(const QPointer<QObject> &owner)
{
    // An owner that is not a widget, or that has been destroyed and left the pointer null, falls
    // back to the shared dialog owner.
    if (auto *w = qobject_cast<QWidget *>(owner.data()))
        return w;
    return DialogOwner::owner();
}

QMessageBox::StandardButton toStandard(PromptAnswer a)
{
    switch (a) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Retry:
        return QMessageBox::Retry;
    case PromptAnswer::Abort:
        return QMessageBox::Abort;
    case PromptAnswer::Ignore:
        return QMessageBox::Ignore;
    case PromptAnswer::None:
        break;
    }
    // None maps to NoButton, which sets no default or escape button.
    return QMessageBox::NoButton;
}

PromptAnswer fromStandard(int b)
{
    switch (b) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Abort:
        return PromptAnswer::Abort;
    case QMessageBox::Ignore:
        return PromptAnswer::Ignore;
    // Any result outside these buttons becomes None.
    default:
        return PromptAnswer::None;
    }
}

QMessageBox::StandardButtons buttonsOf(PromptButtons b)
{
    switch (b) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // A value outside the enum falls back to a single Ok button.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(PromptIcon i)
{
    switch (i) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

PromptAnswer WidgetPrompts::messageBox(const MessageRequest &request)
{
    FormHolder<QMessageBox> box(new QMessageBox(iconOf(request.icon), request.caption, request.text,
                                                buttonsOf(request.buttons), ownerWidget(request.owner)));
    // Plain text, so markup in the message is shown literally.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(toStandard(defaultAnswer(request)));
    box->setEscapeButton(toStandard(escapeAnswer(request.buttons)));
    const int result = box->exec();
    // A box closed by its owner going away counts as closed with Esc.
    const PromptAnswer answer = box ? fromStandard(result) : PromptAnswer::None;
    // A None result is replaced by the escape answer of the request's buttons.
    return answer == PromptAnswer::None ? escapeAnswer(request.buttons) : answer;
}

InputAnswer WidgetPrompts::inputBox(const InputRequest &request)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(ownerWidget(request.owner), request.caption, request.prompt,
                              request.secret ? QLineEdit::Password : QLineEdit::Normal, request.initialText, &ok);
    // On cancel the initial text comes back with false.
    return ok ? InputAnswer{true, text} : InputAnswer{false, request.initialText};
}

void WidgetPrompts::install()
{
    // A function-local static, created on the first call and kept to program end; repeated calls
    // register the same object.
    static WidgetPrompts instance;
    setPrompts(&instance);
}
