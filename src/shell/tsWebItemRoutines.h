#pragma once
// The script library pages (Javascript and DHTML) over their readers: loading the
// trees from the data folder, the preview text of an item, inserting an item into the
// current document and the file behind the selected item.

#include "shell/WebItem.h"

#include <QString>
#include <QStringList>

class DocumentList;
class QTreeWidget;
class QWidget;

enum ScriptKind { JavascriptKind = 0, DhtmlKind = 1 };

// One library page: its sheet (which remembers whether it is loaded), tree and reader.
struct ScriptLibraryPage {
    QWidget *page = nullptr;
    QTreeWidget *tree = nullptr;
    TWebItem *reader = nullptr;
};

// The data folder's Javascript/ or Dhtml/ folder, with a trailing "/".
QString ScriptLibraryFolder(int kind);

// Loads the page's tree unless it was loaded already (force: always), sorted by text;
// the DHTML tree opens its first category. False with the reason in error when the
// folder is missing; the page then counts as not loaded.
bool LoadScriptTree(const ScriptLibraryPage &library, int kind, bool force,
                    const TWebItem::TResourceItemSelectEvent &onSelect, QString *error = nullptr);

// Whether the page's tree holds its library (a library that was not found does not count).
bool ScriptTreeLoaded(const ScriptLibraryPage &library);

// What the page says about item files that could not be read (each "file: reason"); empty
// for none. Long lists are cut short.
QString SkippedScriptItemsText(const QStringList &skipped);

// The item of the tree's selected node when that node is an item (below a category).
TItem *SelectedScriptItem(const ScriptLibraryPage &library);

// What the preview memo shows for an item (empty for none).
QString WebItemPreviewText(const TItem *item);

// Puts the item into the active document as one undo step: the body at the caret (tabs
// as two blanks), the head part into the page head and the body attribute onto <body>.
// False when no document is open.
bool InsertScriptItem(const TItem &item, DocumentList *documents);
