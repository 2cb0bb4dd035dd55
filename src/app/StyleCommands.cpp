/*
 * Routes six Insert-menu codes through styleCommand. It requires an open document, focuses the
 * editor when a callback exists, runs the dialog for the code and inserts the result through the
 * document routines. RunStyleWizard and InsertStyleSelector can also be called directly. The first
 * places a CSS rule at the spot PlanStyleRule computes from the editor text; the second puts a
 * class or ID selector around the selection. IsServedStyleCode must list the same codes as the
 * registration loop, so the two change together.
 */
#include "app/StyleCommands.h"

#include "app/CommandHost.h"
#include "app/InsertFormatCommands.h"
#include "app/tsEditorForm.h"
#include "authoring/CSSNewItemForm.h"
#include "authoring/CSSWizardForm.h"
#include "authoring/CommentForm.h"
#include "authoring/DialogSupport.h"
#include "authoring/InsertMarkup.h"
#include "authoring/PageTransForm.h"
#include "authoring/StylePromptForm.h"
#include "core/DocumentText.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace
{

constexpr int kComment = 20405;
constexpr int kPageTransition = 20444;
constexpr int kStyleWizard = 20446;
constexpr int kNewClass = 20447;
constexpr int kNewId = 20448;
constexpr int kStyleAttributes = 20451;

// Shared handler for every code registered in RegisterStyleCommands; code picks the branch.
void styleCommand(const CommandHost &host, int code)
{
    DocumentList *documents = host.documents;
    // With no open document no dialog is shown.
    if (!documents || !documents->DocumentsOpen())
        return;
    if (host.focusEditor)
        host.focusEditor();
    switch (code) {
    case kComment: {
        // The comment dialog starts from the selected text and edits it in place. Only an accepted
        // dialog inserts anything.
        QString text = documents->DocumentGetSelText();
        if (ExecuteCommentDialog(text))
            documents->DocumentInsertText(text, false);
        break;
    }
    case kPageTransition: {
        QString tag;
        if (!ExecutePageTransition(tag))
            break;
        // An XHTML page gets the tag in the empty-element form from XhtmlEmptyTag.
        if (DocumentText::IsXhtmlPage(documents->DocumentGetText()))
            tag = DocumentText::XhtmlEmptyTag(tag);
        // The tag goes into the page head through InsertHeadItem, not at the caret.
        InsertHeadItem(host, HeadItemMarkup{tag, false, QString()});
        break;
    }
    case kStyleWizard:
        RunStyleWizard(host);
        break;
    case kNewClass:
    case kNewId:
        InsertStyleSelector(host, code == kNewClass);
        break;
    case kStyleAttributes: {
        QString declarations;
        // The attribute wizard writes the value of a style attribute.
        if (ExecuteCSSWizard(QString(), declarations, CssPlace::StyleAttribute))
            documents->DocumentInsertText(declarations, false);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool IsServedStyleCode(int code)
{
    switch (code) {
    case kComment:
    case kPageTransition:
    case kStyleWizard:
    case kNewClass:
    case kNewId:
    case kStyleAttributes:
        return true;
    default:
        return false;
    }
}

void RunStyleWizard(const CommandHost &host)
{
    QString selector, declarations;
    if (!ExecuteStylePrompt(QString(), selector, declarations))
        return;
    TSynMemo *editor = host.editor;
    // From the whole editor text, PlanStyleRule chooses between text at the caret and an edit
    // elsewhere with its own position and length.
    const StyleRulePlan plan = PlanStyleRule(editor->Text(), selector, declarations);
    if (plan.atCaret) {
        host.documents->DocumentInsertTags(plan.caretText, QString(), QString());
        return;
    }
    editor->BeginUndoGroup();
    // Plan offsets are 0-based and editor positions 1-based, hence +1. For example, an edit at
    // offset 120 with length 0 selects nothing at editor position 121 and inserts plan.edit.text
    // there.
    editor->setSelStart(int(plan.edit.position) + 1);
    editor->setSelLength(int(plan.edit.length));
    editor->setSelText(plan.edit.text);
    // The rule went into the head, away from the caret: the caret goes after it with
    // nothing selected, so the next key cannot replace the new rule.
    editor->setSelStart(int(plan.ruleEnd) + 1);
    editor->EndUndoGroup();
}

void InsertStyleSelector(const CommandHost &host, bool isClass)
{
    FormHolder<TfrmCSSNewItem> form(new TfrmCSSNewItem(DialogSupport::dialogOwner()));
    if (isClass) {
        form->setWindowTitle(QStringLiteral("New Style Sheet Class"));
        form->lblPrompt->setText(
            QStringLiteral("Please enter a unique name for your new CLASS.\n(i.e. headline, note, footnote, etc...)"));
        form->lblNote->setText(
            QStringLiteral("NOTE: You can use a class as many times as you wish thoughout your document."));
    } else {
        form->setWindowTitle(QStringLiteral("New Style Sheet ID"));
        form->lblPrompt->setText(
            QStringLiteral("Please enter a unique name for your new ID.\n(i.e. myID1, myID2, myID3, etc...)"));
        form->lblNote->setText(QStringLiteral("NOTE: You can ONLY use an ID once in your document per rule."));
    }
    // The dialog runs modally; any result other than Accepted inserts nothing.
    if (form->exec() != QDialog::Accepted || !form)
        return;
    const QString name = form->txtNew->text();
    // The name is copied out before the dialog is destroyed, so no dialog stays open while the
    // text goes in.
    form.reset();
    // "." or "#" alone is no selector: an empty name puts nothing in.
    if (name.trimmed().isEmpty())
        return;
    // StyleSelectorTags gives the start and end texts that DocumentInsertTags places around the
    // selection.
    const TagMarkup tags = StyleSelectorTags(isClass, name);
    host.documents->DocumentInsertTags(tags.start, tags.end, QString());
}

void RegisterStyleCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    // All six codes get the same lambda, which passes command.code on to styleCommand.
    for (int code : {kComment, kPageTransition, kStyleWizard, kNewClass, kNewId, kStyleAttributes})
        dispatcher.registerHandler(code,
                                   [host](const CommandInvocation &command) { styleCommand(host, command.code); });
}

void RegisterStyleCommands(TfrmTSEditor &window)
{
    RegisterStyleCommands(window.dispatcher(), commandHostFor(window));
}
