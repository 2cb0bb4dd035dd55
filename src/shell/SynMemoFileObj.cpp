/*
 * Swaps a document's QsciDocument store in and out of the editor control of a TSynMemo, so the
 * store not on screen keeps its own selection, top line, bookmarks and Scintilla handle.
 * SaveFromEditor records the shown store's selection and top document line before the swap.
 * LoadIntoEditor swaps first and then restores those values, with painting off. Both swap through
 * exchange and call resumeWrap afterwards.
 */
#include "shell/SynMemoFileObj.h"

#include <Qsci/qsciscintilla.h>

#include <utility>

TFileObject::TFileObject() = default;
TFileObject::~TFileObject() = default;

void TFileObject::exchange(TSynMemo *editor)
{
    QsciScintilla *control = editor->Editor();
    // The outgoing document and its handle must be read before setDocument, because afterwards the
    // control reports the incoming one.
    const QsciDocument previous = control->document();
    void *previousHandle = control->SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
    // storeDetached runs while the outgoing store is still attached, and storeAttached runs only
    // once the bookmarks have changed places as well.
    editor->storeDetached();
    control->setDocument(Store);
    Store = previous;
    m_handle = previousHandle;
    std::swap(editor->m_bookmarks, m_bookmarks);
    editor->storeAttached();
}

long TFileObject::topDocumentLine(QsciScintilla *control)
{
    return control->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                  static_cast<unsigned long>(control->firstVisibleLine()));
}

void TFileObject::SaveFromEditor(TSynMemo *editor)
{
    QsciScintilla *control = editor->Editor();
    // These are read before exchange, while the control still shows this store.
    Selection.anchor = control->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    Selection.caret = control->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    TopLine = static_cast<int>(topDocumentLine(control));
    exchange(editor);
    editor->resumeWrap();
}

void TFileObject::LoadIntoEditor(TSynMemo *editor)
{
    QsciScintilla *control = editor->Editor();
    // Painting is held off so the swapped text is not drawn before its selection and top line are
    // back.
    control->setUpdatesEnabled(false);
    exchange(editor);
    control->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(Selection.anchor),
                           Selection.caret);
    // Wrapping is still paused, so this is the document line; the control keeps it
    // on top when it wraps again.
    control->setFirstVisibleLine(TopLine);
    editor->resumeWrap();
    control->setUpdatesEnabled(true);
    control->viewport()->update();
}
