#pragma once
// How every insert dialog is run and dressed:
//  - an entry routine creates the form owned by the main window (or by the dialog that
//    opened it), presets it, shows it modally, copies its results out when the user
//    confirmed, and frees it (runDialog);
//  - accept and cancel buttons are captioned "Cool" and "No Way!" where the dialog uses
//    them (setCoolCaptions);
//  - the help button and F1 open the help (connectHelp);
//  - the markup itself comes from a plain function of a small struct of the dialog's
//    values, so the builders are tested without a window. A value put into an
//    attribute or text is escaped (core/MarkupEscape.h); markup the user types goes
//    in as typed.

#include "shell/DialogOwner.h"

#include "shell/HelpTopics.h"

#include <QDialog>
#include <QLayout>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QFont;
class QPushButton;
class QsciScintilla;
class QToolButton;
class QWidget;

namespace DialogSupport
{

// The window that owns a modal dialog: the modal dialog that opened it, else the main
// window (see DialogOwner::owner).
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
// Shows the box's text in font, every highlighting style alike (a bold or italic style
// stays so).
void setMarkupEditFont(QsciScintilla *editBox, const QFont &font);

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

// Creates Form(owner), lets prepare(form) preset it, runs it modally and, when it was
// accepted, lets collect(form) copy its results. The form is freed in any case, by this
// routine alone. True exactly when the user confirmed.
template <class Form, class Prepare, class Collect> bool runDialog(Prepare &&prepare, Collect &&collect)
{
    FormHolder<Form> form(new Form(dialogOwner()));
    prepare(*form);
    if (form->exec() != QDialog::Accepted || !form)
        return false;
    collect(*form);
    return true;
}

} // namespace DialogSupport
