#pragma once
// The File menu and Document menu commands: new, open, templates, the save variants,
// close, recent files, printing and page setup of the code view, bookmarks and the
// highlighter type, with the sub-menus that are filled each time they open (recent
// files, set and go to bookmark, highlighter).
//
// Commands whose dialog or tool is not part of the program yet (quick start, snippets,
// server profiles, the site map, the page reports, XHTML conversion) are not registered,
// so their items stay disabled. Validation is registered with the site tools
// (SiteToolCommands), Open From Web with the program's dialogs (ProgramDialogCommands),
// print preview with the print commands (PrintCommands).

#include "app/CommandHost.h"
#include "shell/CommandDialogs.h"

#include <QString>
#include <QStringList>

class CommandDispatcher;
class QMenu;
class QsciPrinter;
class TfrmTSEditor;

// Registers the handlers with the window's dispatcher and fills the window's run-time
// sub-menus when they open.
void RegisterFileCommands(TfrmTSEditor &window);
// The same over any host (no sub-menus are wired).
void RegisterFileCommands(CommandDispatcher &dispatcher, const CommandHost &host);

// The templates folder in the open dialog; the chosen file opens as a template-kind
// document. False when nothing was opened.
bool NewFromTemplate(const CommandHost &host);
// Writes the active document's text to a file chosen in the "Save as Template" dialog;
// the document keeps its own name and state. A failed write is reported. False when
// nothing was written.
bool SaveAsTemplate(const CommandHost &host);

// The "Document Properties" dialog on the active document: in the code view on its
// text (the change goes in as one undo step); in the visual view on the values read from
// the visual editor's page, written back through the editor. False when nothing was
// started or the dialog was cancelled in the code view.
bool EditDocumentProperties(const CommandHost &host);

// The page settings kept for the whole run (margins, paper, orientation, printer); made
// on first use, owned by the host's window.
QsciPrinter &PageSetupRecord(const CommandHost &host);
// Code view: the print dialog, then the code editor's text printed within the page
// settings' margins. False when nothing was printed.
bool PrintDocument(const CommandHost &host);
// Every view page: the page-setup dialog on the shared page settings.
bool PrinterSetup(const CommandHost &host);

// Where the open and save dialogs start: the folder of the active document's file (empty
// for none or a never-saved one), else the folder the dialog was last confirmed in, else
// the user's home. A folder that no longer exists is passed over.
QString DialogStartFolder(const QString &activeFileName, const QString &lastUsedFolder);

// The dialogs the document list asks the window for.
QStringList ChooseFilesToOpen(QWidget *owner, const QString &filterList, const QString &folder);
// The save dialog reports the name typed and the filter chosen; the document list
// completes the name and asks before replacing a file.
SaveDialogChoice ChooseSaveFileName(QWidget *owner, const QString &filterList, const QString &folder,
                                    const QString &proposed);

// Run-time sub-menus: each empties the menu and makes its items anew.
void FillRecentFilesMenu(QMenu *menu, const CommandHost &host);
void FillSetBookmarkMenu(QMenu *menu, const CommandHost &host);
void FillGotoBookmarkMenu(QMenu *menu, const CommandHost &host);
void FillHighlighterMenu(QMenu *menu, const CommandHost &host);

// The number after the first "&" of a caption ("Bookmark &3" gives 3); throws when
// there is none.
int BookmarkNumberOf(const QString &caption);
