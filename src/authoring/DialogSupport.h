#pragma once
// How every insert dialog is run and dressed:
//  - an entry routine creates the form owned by the main window, presets it, shows it
//    modally, copies its results out when the user confirmed, and frees it (runDialog);
//  - accept and cancel buttons are captioned "Cool" and "No Way!" where the dialog uses
//    them (setCoolCaptions);
//  - the help button and F1 open the help (connectHelp);
//  - the markup itself comes from a plain function of a small struct of the dialog's
//    values, so the builders are tested without a window. Text from outside (file
//    names, page titles) put into an attribute is escaped with EscapeAttributeValue;
//    markup the user types goes in as typed.

#include "shell/HelpTopics.h"

#include <QDialog>
#include <QLayout>
#include <QPointer>
#include <QString>

#include <memory>

class QAbstractButton;
class QBoxLayout;
class QPushButton;
class QsciScintilla;
class QToolButton;
class QWidget;

namespace DialogSupport
{

// The window that owns a dialog: the active window, else the application's first
// visible top-level window, else none.
QWidget *dialogOwner();

void setCoolCaptions(QAbstractButton *okButton, QAbstractButton *cancelButton);

// The row at the foot of a dialog: a help button on the left, then accept and
// cancel on the right ("Cool" and "No Way!" unless the caller recaptions them).
// The accept button is the default one; cancel rejects the dialog.
struct DialogButtons {
    QToolButton *btnHelp = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout);

// The button (when given) and F1 anywhere in the dialog show the help page of the topic.
void connectHelp(QDialog *dialog, QAbstractButton *helpButton, HelpTopic topic);

// A small highlighted edit box for markup typed into a dialog: the source editor's
// edit-box settings, HTML highlighting, CR LF line breaks and the edit pop-up menu
// ("&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Se&lect All").
void prepareMarkupEdit(QsciScintilla *editBox);

// A check box or radio button named for its member (objectName), on the layout's widget.
template <class Button> Button *addNamedButton(QLayout *layout, const QString &caption, const char *name)
{
    auto *button = new Button(caption, layout->parentWidget());
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

// Gives a control its component name and the name screen readers announce (without the
// "&" of a caption's accelerator).
template <class W> W *named(W *widget, const char *objectName, QString accessibleName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName.remove(QLatin1Char('&')).trimmed());
    return widget;
}

// Escapes outside text (a file name, a page title) for a double-quoted attribute.
QString EscapeAttributeValue(const QString &text);

// Creates Form(owner), lets prepare(form) preset it, runs it modally and, when it was
// accepted, lets collect(form) copy its results. The form is freed in any case.
// True exactly when the user confirmed.
template <class Form, class Prepare, class Collect> bool runDialog(Prepare &&prepare, Collect &&collect)
{
    auto form = std::make_unique<Form>(dialogOwner());
    prepare(*form);
    if (form->exec() != QDialog::Accepted)
        return false;
    collect(*form);
    return true;
}

} // namespace DialogSupport
