/*
 * Thin wrappers over Scintilla messages that read the control's text and styles, test which lexer
 * is set and move the selection; each function stands alone and keeps no state.
 */
#include "shell/ScintillaText.h"

#include <Qsci/qsciscintillabase.h>

using Sci = QsciScintillaBase;

namespace ScintillaText
{

QByteArrayView controlBytes(QsciScintillaBase *control)
{
    const auto length = control->SendScintilla(Sci::SCI_GETLENGTH);
    const char *data = static_cast<const char *>(control->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, data ? length : 0);
}

QByteArray bytes(QsciScintillaBase *control, long from, long to)
{
    // SCI_GETTEXTRANGE writes a terminating NUL after the range, so one byte more is allocated and
    // then cut off: for [10, 14) the buffer holds five bytes and four are kept.
    QByteArray text(to - from + 1, '\0');
    control->SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, text.data());
    text.truncate(to - from);
    return text;
}

QByteArray styles(QsciScintillaBase *control, long from, long to, QByteArray *bytes)
{
    const qsizetype n = to - from;
    // SCI_GETSTYLEDTEXT writes text byte and style byte in turn for each position, then two NUL
    // bytes; even offsets are text, odd offsets are styles.
    QByteArray styled(2 * n + 2, '\0');
    control->SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, styled.data());
    QByteArray result(n, '\0');
    if (bytes)
        bytes->resize(n);
    for (qsizetype i = 0; i < n; ++i) {
        result[i] = styled[2 * i + 1];
        if (bytes)
            (*bytes)[i] = styled[2 * i];
    }
    return result;
}

bool lexerStylesItself(QsciScintillaBase *control)
{
    const long lexer = control->SendScintilla(Sci::SCI_GETLEXER);
    return lexer != Sci::SCLEX_CONTAINER && lexer != Sci::SCLEX_NULL;
}

void selectWithoutScrolling(QsciScintillaBase *control, long anchor, long caret)
{
    control->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(anchor));
    if (caret != anchor)
        control->SendScintilla(Sci::SCI_SETCURRENTPOS, static_cast<unsigned long>(caret));
}

} // namespace ScintillaText
