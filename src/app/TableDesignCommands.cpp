/*
 * Registers Insert > Table Designer and, at the same moment, installs the browser factory for the
 * designer's preview tab. InsertDesignedTable makes sure the document has a name. It runs the
 * designer with the document's URL base, converts the table's tags to lower case, and inserts it
 * at the caret.
 */
#include "app/TableDesignCommands.h"

#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "core/TagCase.h"
#include "design/PreviewPane.h"
#include "design/WebViews.h"
#include "platform/Prompts.h"
#include "shell/DocumentList.h"
#include "sitetools/TableWizardForm.h"

namespace
{

constexpr int TableDesignerCode = 20436;

} // namespace

bool InsertDesignedTable(const CommandHost &host)
{
    DocumentList *documents = host.documents;
    if (!documents || !documents->DocumentsOpen())
        return false;
    // DocumentSaveByType's result is not used. The untitled state is checked again instead, so a
    // cancelled Save As also stops here.
    if (documents->DocumentIsUntitled(-1)) {
        const PromptAnswer answer =
            prompts().message(QStringLiteral("Table Designer"),
                              QStringLiteral("In order to resolve image paths for a table, the document needs to be "
                                             "saved.\n\nWould you like to save the file now?."),
                              PromptIcon::Question, PromptButtons::YesNoCancel, host.window);
        if (answer != PromptAnswer::Yes)
            return false;
        documents->DocumentSaveByType(-1);
        if (documents->DocumentIsUntitled(-1))
            return false;
    }
    // Pictures are located relative to the page itself.
    QString html;
    if (!ExecuteTableDesigner(documents->DocumentURLBase(-1), html, host.window))
        return false;
    QString lower;
    // ConvertTagCase writes into lower. When it returns false, the designer's html is inserted
    // unchanged.
    if (ConvertTagCase(true, true, lower, html))
        html = lower;
    documents->DocumentInsertText(html, false);
    return true;
}

TableDesignerPreview TableDesignerPreviewBrowser()
{
    // The factory returns the web views' preview browser, or a placeholder widget showing the load
    // error.
    return {[](QWidget *parent) -> QWidget * {
                QString error;
                if (const WebViews *views = LoadWebViews(&error))
                    return views->previewBrowser(parent);
                return WebViewUnavailable(error, parent);
            },
            [](QWidget *browser, const QString &file) {
                // The navigator acts only on a PreviewPane, so the placeholder widget ignores
                // navigation.
                if (auto *preview = qobject_cast<PreviewPane *>(browser))
                    preview->NavigatePreview(file);
            }};
}

void RegisterTableDesignCommands(CommandDispatcher &dispatcher, const CommandHost &host)
{
    // The preview hook is installed before the handler, so the first designer run already has it.
    setTableDesignerPreview(TableDesignerPreviewBrowser());
    dispatcher.registerHandler(TableDesignerCode, [host](const CommandInvocation &) { InsertDesignedTable(host); });
}

void RegisterTableDesignCommands(TfrmTSEditor &window)
{
    RegisterTableDesignCommands(window.dispatcher(), commandHostFor(window));
}
