/*
 * Registers the handlers for the program's own dialogs under fixed command codes. Each lambda
 * holds the window by reference, so the window must outlive its dispatcher's handlers. Preferences
 * runs in two layers. ShowPreferencesPage passes hooks into the dialog and, on confirm, refreshes
 * the filters and the background. RunPreferencesCommand then re-applies view settings from
 * AppSettings whether or not the dialog was confirmed.
 */
#include "app/ProgramDialogCommands.h"

#include "app/OpenWebForm.h"
#include "app/PreferencesForm.h"
#include "app/ViewController.h"
#include "app/tsEditorForm.h"
#include "shell/AboutForm.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/GeneralUtils.h"
#include "shell/SettingsKeys.h"
#include "shell/SidePanel.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QTabWidget>

namespace
{
constexpr int PreferencesCode = 20601;
constexpr int DisplayPropertiesCode = 20699;
constexpr int OpenFromWebCode = 20116;
constexpr int ContactCode = 20710;
constexpr int AboutCode = 20712;

// The open document's highlighter read again (the script may have changed); the editor's
// word wrap stays as it is.
void reloadHighlighter(TfrmTSEditor &window)
{
    // Does nothing with no editor or no open document. The active document (index -1) supplies the
    // file type whose parser is reloaded.
    TSynMemo *editor = window.SynEditor;
    DocumentList *documents = window.documents();
    if (!editor || !documents || !documents->DocumentsOpen())
        return;
    if (const TDocumentRec *rec = documents->DocumentGet(-1))
        editor->LoadParserForType(rec->FileType);
}
} // namespace

// The dialog reaches the window's NonPreviewUser string through the hook pointer. A changed
// highlighting script reloads the current parser at once, even if the dialog is later cancelled.
bool ShowPreferencesPage(TfrmTSEditor &window, const QString &pageName)
{
    PreferencesHooks hooks;
    hooks.nonPreviewUser = &window.PreviewRules.types().NonPreviewUser;
    hooks.highlightingChanged = [&window] { reloadHighlighter(window); };
    if (!ShowPreferences(pageName, &window, hooks))
        return false;
    window.FillFileFilterList();
    LoadBackgroundImage(window.imgBKG);
    return true;
}

// Word wrap is read before the dialog and restored after reloadHighlighter, so neither the dialog
// nor the reload leaves it changed.
void RunPreferencesCommand(TfrmTSEditor &window, const QString &pageName)
{
    TSynMemo *editor = window.SynEditor;
    const bool wrap = editor && editor->WordWrap();
    if (ShowPreferencesPage(window, pageName) && window.sidePanel())
        window.sidePanel()->applyMode(false, AppSettings && AppSettings->ViewPanelLast());

    // These steps run even when the dialog was cancelled. If the visual tab is hidden while it is
    // the active view, the view moves to page 0, and RememberDocMode is written as true.
    const bool noVisualTab = AppSettings && AppSettings->NoVisualTab();
    ViewController *views = window.views();
    if (views && noVisualTab && window.ActiveView() == DocumentList::VisualView)
        views->selectViewPage(0);
    if (noVisualTab)
        SettingsKeys::RememberDocMode.write(IniFileName, true);
    DocumentList *documents = window.documents();
    const bool documentsOpen = documents && documents->DocumentsOpen();
    // Likewise, a hidden preview tab that is currently shown gives way to page 0; this is checked
    // only while documents are open.
    if (views && documentsOpen && AppSettings && AppSettings->PreviewTabHidden() &&
        window.pcEditor->currentWidget() == window.tsEditPreview)
        views->selectViewPage(0);
    window.applyViewTabVisibility();
    reloadHighlighter(window);
    if (editor)
        editor->setWordWrap(wrap);
}

// The dialog fills text and address. Opened makes a new document from the fetched text with the
// address attached. Saved passes text to DocumentOpen as the file to open.
void OpenFromWeb(TfrmTSEditor &window)
{
    QString text;
    QString address = QStringLiteral("http://");
    DocumentList *documents = window.documents();
    switch (OpenWebDialog(text, address, &window)) {
    case OpenWebResult::Opened:
        if (documents)
            documents->DocumentNew(false, false, text, address, QString(), 0);
        break;
    case OpenWebResult::Saved:
        if (documents)
            documents->DocumentOpen(text, 0);
        break;
    case OpenWebResult::Cancelled:
        break;
    }
}

void RegisterProgramDialogCommands(TfrmTSEditor &window)
{
    CommandDispatcher &dispatcher = window.dispatcher();
    dispatcher.registerHandler(PreferencesCode,
                               [&window](const CommandInvocation &) { RunPreferencesCommand(window, QString()); });
    dispatcher.registerHandler(DisplayPropertiesCode, [&window](const CommandInvocation &) {
        RunPreferencesCommand(window, QStringLiteral("tsHighlighting2"));
    });
    dispatcher.registerHandler(OpenFromWebCode, [&window](const CommandInvocation &) { OpenFromWeb(window); });
    dispatcher.registerHandler(ContactCode, [&window](const CommandInvocation &) { ShowContact(&window); });
    dispatcher.registerHandler(AboutCode, [&window](const CommandInvocation &) {
        // The program has no web site of its own: the box shows no link.
        ShowAbout(ProgramVersionText(), QString(), &window);
    });
}
