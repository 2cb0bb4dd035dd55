#pragma once
// Helpers that the document list's source files share: how a caller's text and the
// editor's text relate, and replacing the editor's whole text.

#include "core/TextCodec.h"
#include "shell/EditorPositions.h"
#include "shell/ScintillaText.h"
#include "shell/SynMemo.h"

#include <Qsci/qsciscintilla.h>

#include <QString>

namespace DocumentListText
{

inline const QString CrLf = QStringLiteral("\r\n");
inline const QString BlankPage = QStringLiteral("<html><body></body></html>");
// How long a wait for the visual editor may take before it is given up.
inline constexpr int DesignerWaitMs = 10000;

// The editor's convention: every line break is CR LF.
inline QString toCallerText(const QString &text)
{
    return TextCodec::normalizeLineBreaks(text, TextCodec::LineBreak::CRLF);
}

// Replaces the whole text as one step the user can undo (or, for a text just loaded,
// with no undo history at all). The control's bytes are made straight from the text
// (UTF-8, every line break a line feed), without a second copy of a large text between.
// The same with bytes already in the control's form (UTF-8, line feeds only).
inline void setBytesOfEditor(TSynMemo *editor, const QByteArray &bytes, bool undoable = true)
{
    QsciScintilla *control = editor->Editor();
    const bool readOnly = control->isReadOnly();
    control->setReadOnly(false);
    if (undoable) {
        control->beginUndoAction();
        editor->replaceAllBytes(bytes);
        control->endUndoAction();
    } else {
        control->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(false));
        editor->loadAllBytes(bytes);
        control->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(true));
        control->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    control->setReadOnly(readOnly);
}

inline void setTextOfEditor(TSynMemo *editor, const QString &text, bool undoable = true)
{
    setBytesOfEditor(editor, EditorPositions::toStoreBytes(text), undoable);
}

using ScintillaText::controlBytes;

inline int controlLength(const QString &callerText)
{
    return int(callerText.size() - callerText.count(CrLf));
}

} // namespace DocumentListText
