/*
 * Asks the Scintilla control which document lines its view shows and turns them into a byte range.
 * Display lines are mapped back to document lines, because folded lines make the two differ. The
 * range runs from the first line's start to the start of the line after the last one, or to the
 * document's end.
 */
#include "shell/VisibleRange.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

VisibleRange visibleByteRange(QsciScintilla *control)
{
    using Sci = QsciScintillaBase;
    const long lineCount = control->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long firstVisible = control->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, control->SendScintilla(Sci::SCI_LINESONSCREEN));
    const long first = control->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstVisible));
    const long last = std::min(lineCount - 1, control->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                                                      static_cast<unsigned long>(firstVisible + onScreen)));
    VisibleRange range;
    range.firstLine = first;
    range.lastLine = last;
    range.from = control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    range.to = last + 1 < lineCount
                   ? control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last + 1))
                   : control->SendScintilla(Sci::SCI_GETLENGTH);
    return range;
}
