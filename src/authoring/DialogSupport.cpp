/*
 * Builds the parts the insert dialogs share: the owner window, the foot row of help, accept and
 * cancel buttons with their captions, F1 help, and the markup edit box with its highlighting, Esc
 * handling, pop-up menu and font. addDialogButtons connects only Cancel; each dialog connects its
 * accept button to its own routine, which builds the markup before accepting. The edit box's Esc
 * goes to the dialog through an event filter owned by the box, so the key closes the dialog rather
 * than staying in the editor.
 */
#include "authoring/DialogSupport.h"

#include "core/DocumentText.h"
#include "shell/GeneralUtils.h"
#include "shell/SynEditUtil.h"
#include "shell/tsEditorConst.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace DialogSupport
{

QWidget *dialogOwner()
{
    return DialogOwner::owner();
}

DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout)
{
    DialogButtons b;
    b.btnHelp = new QToolButton(dialog);
    b.btnHelp->setObjectName(QStringLiteral("btnHelp"));
    b.btnHelp->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogHelpButton));
    b.btnHelp->setToolTip(QStringLiteral("Help"));
    b.btnHelp->setAccessibleName(QStringLiteral("Help"));
    b.btnOK = new QPushButton(dialog);
    b.btnOK->setObjectName(QStringLiteral("btnOK"));
    b.btnCancel = new QPushButton(dialog);
    b.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    setCoolCaptions(b.btnOK, b.btnCancel);
    // The default button is the one Enter presses in the dialog when the focused control does not
    // use the key itself.
    b.btnOK->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(b.btnHelp);
    row->addStretch(1);
    row->addWidget(b.btnOK);
    row->addWidget(b.btnCancel);
    layout->addLayout(row);
    // Only Cancel is wired here; what accepting does differs from dialog to dialog, so the caller
    // connects btnOK itself.
    QObject::connect(b.btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

void setCoolCaptions(QAbstractButton *okButton, QAbstractButton *cancelButton)
{
    // Either button may be null, so a dialog with only one of the two can still take the shared
    // caption.
    if (okButton)
        okButton->setText(QStringLiteral("Cool"));
    if (cancelButton)
        cancelButton->setText(QStringLiteral("No Way!"));
}

void connectHelp(QDialog *dialog, QAbstractButton *helpButton, HelpTopic topic)
{
    if (helpButton)
        QObject::connect(helpButton, &QAbstractButton::clicked, dialog, [topic] { ShowHelp(topic); });
    // The shortcut belongs to the dialog and acts in its whole window, so F1 works whichever
    // control has the focus, also when no help button was given, and it goes with the dialog.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, dialog, [topic] { ShowHelp(topic); });
}

namespace
{

// Hands Esc pressed in a dialog's edit box to the dialog, as every other control does.
class EscapeClosesDialog : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only a bare Esc press is taken; Esc with a modifier and every other key pass on. Returning
    // true keeps the press from reaching the edit box.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            auto *widget = qobject_cast<QWidget *>(watched);
            // The dialog is found through the watched widget's window, so the filter does nothing
            // for a box that is not inside a dialog.
            auto *dialog = widget ? qobject_cast<QDialog *>(widget->window()) : nullptr;
            if (dialog && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                dialog->reject();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void prepareMarkupEdit(QsciScintilla *editBox)
{
    ConfigureSourceEdit(editBox);
    LoadHtmlHighlighter(editBox, ParsersFolder);
    editBox->setEolMode(QsciScintilla::EolWindows);
    // Esc belongs to the dialog (it closes it), not to the box's own cancel command, which
    // would take the key and keep the dialog open.
    RemoveKeyBindings(editBox, {QKeySequence(Qt::Key_Escape)});
    // The filter is a child of the edit box, so it is freed along with the box.
    editBox->installEventFilter(new EscapeClosesDialog(editBox));
    editBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request, so Undo, Cut, Copy and Delete are enabled from the
    // undo history and selection of that moment.
    QObject::connect(editBox, &QWidget::customContextMenuRequested, editBox, [editBox](const QPoint &at) {
        QMenu menu(editBox);
        const bool hasSelection = editBox->hasSelectedText();
        menu.addAction(QStringLiteral("&Undo"), editBox, &QsciScintilla::undo)->setEnabled(editBox->isUndoAvailable());
        menu.addSeparator();
        menu.addAction(QStringLiteral("Cu&t"), editBox, &QsciScintilla::cut)->setEnabled(hasSelection);
        menu.addAction(QStringLiteral("&Copy"), editBox, &QsciScintilla::copy)->setEnabled(hasSelection);
        menu.addAction(QStringLiteral("&Paste"), editBox, &QsciScintilla::paste);
        menu.addAction(QStringLiteral("&Delete"), editBox, &QsciScintilla::removeSelectedText)
            ->setEnabled(hasSelection);
        menu.addSeparator();
        // Wrapped in a lambda so selectAll always gets true; connected directly, it would receive
        // the action's checked flag, false, and clear the selection instead.
        menu.addAction(QStringLiteral("Se&lect All"), editBox, [editBox] { editBox->selectAll(true); });
        menu.exec(editBox->mapToGlobal(at));
    });
}

void setMarkupEditFont(QsciScintilla *editBox, const QFont &font)
{
    QsciLexer *lexer = editBox->lexer();
    // A box without a lexer has no styles to keep, so the font goes straight onto the widget.
    if (!lexer) {
        editBox->setFont(font);
        return;
    }
    // The default font serves styles without their own; then every style up to STYLE_MAX gets the
    // new family and size while keeping only its own bold and italic.
    lexer->setDefaultFont(font);
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
        QFont styled = font;
        styled.setBold(lexer->font(style).bold());
        styled.setItalic(lexer->font(style).italic());
        lexer->setFont(styled, style);
    }
}

} // namespace DialogSupport
