#pragma once
// The sub-menus filled each time they open that belong to the Tools, Insert and Window
// menus: the Applications list, the quick links to open documents and to files beside
// the active one (with the anchors of each page), the saved bar layouts and the Window
// list. Each fill frees what the previous one made; the targets of the items travel in
// the items themselves (description and hint), never parsed back from a caption.

#include "app/CommandHost.h"

#include <QString>
#include <QStringList>

class CommandBars;
class DocumentList;
class QMenu;
class TfrmTSEditor;

// The masks of the pages whose anchors the relative links offer.
inline constexpr char QuickLinkPageMasks[] = "*.asp;*.shtml;*.phtml;*.html;*.htm";

// Codes 20605-20609: [AppDescription] and [Application] application0..4 of the ini file.
void FillApplicationsMenu(QMenu *menu, const CommandHost &host, const QString &iniFile);
// One sub-menu per saved open document (its anchors), a disabled entry per untitled one.
void FillOpenDocumentLinksMenu(QMenu *menu, const CommandHost &host);
// "(Top of file)", then the anchors of the open document's live text.
void FillDocumentAnchorsMenu(QMenu *menu, const CommandHost &host, const QString &fileName);
// The folder's parent (none at "/"), sub-folders and files; an empty folder means the
// folder of the active document, which must have been saved.
void FillRelativeLinksMenu(QMenu *menu, const CommandHost &host, const QString &folder);
// "(Top of file)", then the anchors read from the page file.
void FillFileAnchorsMenu(QMenu *menu, const CommandHost &host, const QString &path);
// The three layout commands of the bars, then each saved layout of the program folder.
void FillToolbarsMenu(QMenu *menu, const CommandHost &host, const CommandBars &bars, const QString &programFolder);
// "&1 name" ... for each document tab; "None" without documents.
void FillWindowMenu(QMenu *menu, const CommandHost &host);

// Code 20442: a link to the target of a quick-link item ("page" or "page#anchor"), made
// relative to the active document. False without documents.
bool InsertQuickLink(DocumentList &documents, const QString &target);

// The anchor names of a page's text (the name values of its a tags), sorted.
QStringList QuickLinkAnchorNames(const QString &text);
// The same read from a file; none when it cannot be read.
QStringList QuickLinkAnchorNamesFromFile(const QString &path);

// Fills the window's sub-menus when they open.
void RegisterRunTimeMenus(TfrmTSEditor &window);
