/*
 * Tells whether a position in an HTML-lexed control lies inside a style element. It first makes
 * the styling reach the position. It then finds the nearest tag-styled "<style" within searchLimit
 * bytes before the position. The position is inside only when no tag-styled "</style" lies between
 * that tag and the position.
 */
#include "shell/StyleBlocks.h"

#include <Qsci/qsciscintilla.h>

#include <QChar>

#include <algorithm>

using Sci = QsciScintillaBase;

namespace
{

// The last tag-styled occurrence of the tag (any case, followed by no letter) in
// [limit, from). The bytes are read in place: the control's own search is slow
// when it walks backwards through a megabyte.
long findTagBackward(QsciScintilla *control, const char *tag, long from, long limit)
{
    if (from <= limit)
        return -1;
    const long length = static_cast<long>(qstrlen(tag));
    const auto *bytes = reinterpret_cast<const char *>(control->SendScintilla(
        Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(limit), static_cast<long>(from - limit)));
    if (!bytes)
        return -1;
    // i starts where the whole tag still fits before from. With limit 0, from 10 and "<style" (6
    // bytes), i runs from 4 down to 0. A tag ending exactly at from is followed by a space in
    // effect, so it still counts.
    for (long i = from - limit - length; i >= 0; --i) {
        if (bytes[i] != '<' || qstrnicmp(bytes + i, tag, length) != 0)
            continue;
        const char next = i + length < from - limit ? bytes[i + length] : ' ';
        if (QChar::fromLatin1(next).isLetterOrNumber())
            continue;
        // Only matches styled as tags count, so a "<style" inside a comment or a string is passed
        // over.
        if (control->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(limit + i)) == StyleBlocks::htmlTagStyle)
            return limit + i;
    }
    return -1;
}

} // namespace

namespace StyleBlocks
{

void ensureStyledTo(QsciScintilla *control, long pos)
{
    const long endStyled = control->SendScintilla(Sci::SCI_GETENDSTYLED);
    if (endStyled >= pos)
        return;
    // Styling restarts at the start of the line holding the styled end, so the lexer resumes from
    // a line boundary.
    const long line = control->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(endStyled));
    const long start = control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    control->SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(start), pos);
}

long openingTagBefore(QsciScintilla *control, long pos)
{
    if (pos <= 0 || control->SendScintilla(Sci::SCI_GETLEXER) != Sci::SCLEX_HTML)
        return -1;
    ensureStyledTo(control, pos);
    return findTagBackward(control, "<style", pos, std::max(0L, pos - searchLimit));
}

bool inside(QsciScintilla *control, long pos)
{
    const long open = openingTagBefore(control, pos);
    if (open < 0)
        return false;
    // The closing search stops at the opening tag, so a "</style" before it does not count.
    return findTagBackward(control, "</style", pos, open) < 0;
}

} // namespace StyleBlocks
