#pragma once
// Reading a QScintilla control's text and styles in bulk, and moving its selection
// without scrolling it: what the editor's helpers share.

#include <QByteArray>
#include <QByteArrayView>

class QsciScintillaBase;

namespace ScintillaText
{

// The control's text as it stands, without a copy: valid until the text changes.
QByteArrayView controlBytes(QsciScintillaBase *control);
// The bytes of [from, to), NUL bytes included.
QByteArray bytes(QsciScintillaBase *control, long from, long to);
// The style of each byte of [from, to), and the bytes too when asked for, in one read.
QByteArray styles(QsciScintillaBase *control, long from, long to, QByteArray *bytes = nullptr);
// Whether a highlighter of Scintilla's own styles the text (rather than the container
// or nobody).
bool lexerStylesItself(QsciScintillaBase *control);
// Selects [anchor, caret] without scrolling the control to it. The selection is emptied
// first: on the way the old anchor and the new caret would make a selection of their own,
// which the control hands to the system's primary selection.
void selectWithoutScrolling(QsciScintillaBase *control, long anchor, long caret);

} // namespace ScintillaText
