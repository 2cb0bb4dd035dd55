/*
 * Loads the Javascript or DHTML script library into a page's tree through its TWebItem reader, and
 * turns the selected TItem into preview text or into edits of the active document. Whether a
 * page's library loaded is kept as a dynamic property on the page widget. LoadScriptTree writes
 * that property and ScriptTreeLoaded reads it, so a failed load is retried the next time.
 * Insertion wraps the body text, head text and body attribute in one undo group on the active
 * editor.
 */
#include "shell/tsWebItemRoutines.h"

#include "platform/AppPaths.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"

#include <QTreeWidget>
#include <QWidget>

namespace
{

constexpr char kLibraryLoadedProperty[] = "Tag";

// Each tab becomes two blanks before the text is inserted.
QString tabsAsBlanks(QString text)
{
    return text.replace(QLatin1Char('\t'), QStringLiteral("  "));
}

} // namespace

// Any kind other than DhtmlKind selects the Javascript folder.
QString ScriptLibraryFolder(int kind)
{
    return AppPaths::dataFolder() + (kind == DhtmlKind ? QStringLiteral("/Dhtml/") : QStringLiteral("/Javascript/"));
}

// Without a tree or a reader this returns false and changes nothing. The reader's images and
// select callback are set before LoadItems. Tree sorting stays off afterwards, and the single
// explicit sort below orders the nodes.
bool LoadScriptTree(const ScriptLibraryPage &library, int kind, bool force,
                    const TWebItem::TResourceItemSelectEvent &onSelect, QString *error)
{
    if (!library.tree || !library.reader)
        return false;
    if (!force && ScriptTreeLoaded(library))
        return true;
    library.tree->setSortingEnabled(false);
    library.reader->FolderImage = 5;
    library.reader->ItemImage = kind == DhtmlKind ? 2 : 7;
    library.reader->OnSelect = onSelect;
    const bool loaded = library.reader->LoadItems(ScriptLibraryFolder(kind), library.tree, error);
    // Only a library that was found counts as loaded: a missing one is looked for (and
    // reported) again the next time its page shows.
    if (library.page)
        library.page->setProperty(kLibraryLoadedProperty, loaded ? 1 : 0);
    // The tree is sorted even after a failed load.
    library.tree->sortItems(0, Qt::AscendingOrder);
    if (kind == DhtmlKind && library.tree->topLevelItemCount() > 0)
        library.tree->topLevelItem(0)->setExpanded(true);
    return loaded;
}

bool ScriptTreeLoaded(const ScriptLibraryPage &library)
{
    return library.page && library.page->property(kLibraryLoadedProperty).toInt() == 1;
}

QString SkippedScriptItemsText(const QStringList &skipped)
{
    if (skipped.isEmpty())
        return QString();
    // With 25 skipped items the first 20 are listed, followed by "(and 5 more)".
    constexpr qsizetype shown = 20;
    QString text = QStringLiteral("These script items could not be read and are not listed:\n\n") +
                   skipped.mid(0, shown).join(QLatin1Char('\n'));
    if (skipped.size() > shown)
        text += QStringLiteral("\n(and %1 more)").arg(skipped.size() - shown);
    return text;
}

TItem *SelectedScriptItem(const ScriptLibraryPage &library)
{
    const QTreeWidgetItem *node = library.tree ? library.tree->currentItem() : nullptr;
    // Top-level nodes are categories and map to no item.
    if (!node || !node->parent() || !library.reader)
        return nullptr;
    return library.reader->ItemForNode(node);
}

QString WebItemPreviewText(const TItem *item)
{
    if (!item)
        return QString();
    // Body only gives "Document Body", head only gives "Document Head", and both give "Document
    // Body and Document Head". With neither, only the "Inserts to:" heading remains.
    QString places = QStringLiteral("Inserts to:\r\n");
    if (!item->Body.isEmpty())
        places += QStringLiteral("Document Body");
    if (!item->Head.isEmpty())
        places += item->Body.isEmpty() ? QStringLiteral("Document Head") : QStringLiteral(" and Document Head");
    return QStringLiteral("Description:\r\n") + item->Description + QStringLiteral("\r\n\r\nInstructions:\r\n") +
           item->Instructions + QStringLiteral("\r\n\r\n") + places + QStringLiteral("\r\n\r\n") + item->ElementAction +
           QStringLiteral("\r\n") + item->ElementName;
}

bool InsertScriptItem(const TItem &item, DocumentList *documents)
{
    if (!documents || !documents->DocumentsOpen())
        return false;
    TSynMemo *editor = documents->SynEditor();
    editor->BeginUndoGroup();
    documents->DocumentInsertText(tabsAsBlanks(item.Body), false);
    if (!item.Head.isEmpty()) {
        // The head is another place of the page: the caret goes back after the body part
        // (moved on by the head part when that went in before it).
        int caret = editor->SelStart();
        const qsizetype before = editor->Text().size();
        const QString head = tabsAsBlanks(item.Head);
        documents->DocumentInsertInHead(head, 1, head);
        // Example: the caret is 100 and the head part adds 30 characters. If SelStart is 50
        // afterwards, 50 - 30 = 20 <= 100, so the caret moves to 130. If SelStart is 230, then 200
        // > 100 and the caret stays at 100.
        const int added = int(editor->Text().size() - before);
        if (editor->SelStart() - added <= caret)
            caret += added;
        editor->setSelStart(caret);
    }
    if (!item.ElementAction.isEmpty())
        documents->DocumentSetBodyAttribute(item.ElementName, item.ElementAction);
    // No path between BeginUndoGroup and here returns early, so the group is always closed.
    editor->EndUndoGroup();
    return true;
}
