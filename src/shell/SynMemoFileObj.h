#pragma once
// A document's text store for the one source editor. Activating a document swaps
// its store into the editor; the store keeps the text, its undo history, its
// highlighting state, spelling marks and bookmarks.

#include "shell/SynMemo.h"

#include <Qsci/qscidocument.h>

class QsciScintilla;

class TFileObject
{
public:
    // Anchor and caret of the editor's selection, in the store's byte positions.
    struct SelectionRecord {
        long anchor = 0;
        long caret = 0;
    };

    TFileObject();
    ~TFileObject();
    TFileObject(const TFileObject &) = delete;
    TFileObject &operator=(const TFileObject &) = delete;

    // Takes the editor's store (keeping its selection and first visible line) and
    // gives the editor this object's store instead: the two change places.
    void SaveFromEditor(TSynMemo *editor);
    // Gives the editor this object's store, keeps the editor's previous one, and
    // restores the selection and first visible line saved with it.
    void LoadIntoEditor(TSynMemo *editor);

    QsciDocument Store;
    // Scintilla's own handle of Store, for reading the text while another one is shown.
    void *StoreHandle() const { return m_handle; }
    SelectionRecord Selection;
    // The document line shown at the top.
    int TopLine = 0;

private:
    void exchange(TSynMemo *editor);
    static long topDocumentLine(QsciScintilla *control);

    SynMemoBookmarks m_bookmarks;
    void *m_handle = nullptr;
};
