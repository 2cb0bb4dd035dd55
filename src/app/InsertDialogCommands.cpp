/*
 * Registers one shared handler for a table of insert-dialog codes, plus a separate handler for the
 * font dialog. The shared handler checks beginDocumentCommand and reads the selection. It then
 * switches on the code to run the matching dialog. Markup is inserted through DocumentInsertText
 * or DocumentInsertTags only when the dialog returns true. IsInsertDialogCode answers from the
 * same table plus the font code, so the answer stays in step with what is registered.
 */
#include "app/InsertDialogCommands.h"

#include "app/tsEditorForm.h"
#include "authoring/FontForm.h"
#include "authoring/FormListForm.h"
#include "authoring/FormsForm.h"
#include "authoring/InsertFlashForm.h"
#include "authoring/ListForm.h"
#include "authoring/QuickTableForm.h"
#include "authoring/RuleForm.h"
#include "authoring/SoundForm.h"
#include "shell/DocumentList.h"

#include <algorithm>

namespace
{

constexpr int kFontDialog = 20522;

void insertDialogCommand(const CommandHost &host, const CommandInvocation &command)
{
    // Nothing runs unless beginDocumentCommand accepts the host.
    if (!beginDocumentCommand(host))
        return;
    DocumentList *documents = host.documents;
    // The selection is read once, before any dialog opens; only the list case uses it.
    const QString selection = documents->DocumentGetSelText();
    QString start, end;
    switch (command.code) {
    case 20403:
        // Relative to the saved document's folder; an untitled one gets a file:// URL.
        if (InsertSoundDialog(start, documents->DocumentURLBase(-1)))
            documents->DocumentInsertText(start, false);
        break;
    case 20404:
        // The list holds the selected lines, so a blank takes the selection's place.
        if (InsertListDialog(selection, start, end))
            documents->DocumentInsertTags(start, end, QStringLiteral(" "));
        break;
    case 20406:
        if (ExecuteRuleDialog(start))
            documents->DocumentInsertTags(start, QString(), QString());
        break;
    case 20420:
        // The form dialog gets an empty first argument here.
        if (ExecuteFormInsert(QString(), start, end))
            documents->DocumentInsertTags(start, end, QString());
        break;
    case 20421:
    case 20422:
    case 20423:
        // The three form-list codes become an index 0 to 2 for ExecuteFormList; for example, 20422
        // gives 1.
        if (ExecuteFormList(command.code - 20421, start, end))
            documents->DocumentInsertTags(start, end, QString());
        break;
    case 20437:
        if (ExecuteQuickTable(start))
            documents->DocumentInsertTags(start, QString(), QString());
        break;
    case 20452:
        if (ExecuteFlashInsert(start, end))
            documents->DocumentInsertTags(start, end, QString());
        break;
    // A code registered from kInsertCodes without a case here falls through and does nothing.
    default:
        break;
    }
}

// The font dialog wraps the selection in both the code and the visual view.
void fontDialogCommand(const CommandHost &host)
{
    // Unlike the shared handler, this one passes true to beginDocumentCommand.
    if (!beginDocumentCommand(host, true))
        return;
    QString start, end;
    if (InsertFontDialog(start, end))
        host.documents->DocumentInsertTags(start, end, QString());
}

// Every code here gets the shared handler, so each one needs a matching case in
// insertDialogCommand.
const int kInsertCodes[] = {20403, 20404, 20406, 20420, 20421, 20422, 20423, 20437, 20452};

} // namespace

bool IsInsertDialogCode(int code)
{
    // This is a linear search over the nine table entries, with the font dialog code checked
    // first.
    return code == kFontDialog ||
           std::find(std::begin(kInsertCodes), std::end(kInsertCodes), code) != std::end(kInsertCodes);
}

void RegisterInsertDialogCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    // Each code gets its own lambda holding a copy of host.
    for (int code : kInsertCodes)
        dispatcher.registerHandler(code,
                                   [host](const CommandInvocation &command) { insertDialogCommand(host, command); });
    dispatcher.registerHandler(kFontDialog, [host](const CommandInvocation &) { fontDialogCommand(host); });
}

void RegisterInsertDialogCommands(TfrmTSEditor &window)
{
    RegisterInsertDialogCommands(window.dispatcher(), commandHostFor(window));
}
