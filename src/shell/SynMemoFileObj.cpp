#include "shell/SynMemoFileObj.h"

#include <Qsci/qsciscintilla.h>

#include <utility>

TFileObject::TFileObject() = default;
TFileObject::~TFileObject() = default;

void TFileObject::exchange(TSynMemo *editor)
{
    QsciScintilla *control = editor->Editor();
    const QsciDocument previous = control->document();
    editor->storeDetached();
    control->setDocument(Store);
    Store = previous;
    std::swap(editor->m_bookmarks, m_bookmarks);
    editor->storeAttached();
}

void TFileObject::SaveFromEditor(TSynMemo *editor)
{
    QsciScintilla *control = editor->Editor();
    Selection.anchor = control->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    Selection.caret = control->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    TopLine = control->firstVisibleLine();
    exchange(editor);
}

void TFileObject::LoadIntoEditor(TSynMemo *editor)
{
    QsciScintilla *control = editor->Editor();
    control->setUpdatesEnabled(false);
    exchange(editor);
    control->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(Selection.anchor),
                           Selection.caret);
    control->setFirstVisibleLine(TopLine);
    control->setUpdatesEnabled(true);
    control->viewport()->update();
}
