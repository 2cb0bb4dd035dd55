#include "shell/ScintillaLineIndex.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>

#include <algorithm>

using Sci = QsciScintillaBase;

void ScintillaLineIndex::ensureAllocated() const
{
    const long have = m_control->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX);
    if (!(have & Sci::SC_LINECHARACTERINDEX_UTF16))
        m_control->SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

qint64 ScintillaLineIndex::lineCount() const
{
    return m_control->SendScintilla(Sci::SCI_GETLINECOUNT);
}

qint64 ScintillaLineIndex::lengthBytes() const
{
    return m_control->SendScintilla(Sci::SCI_GETLENGTH);
}

qint64 ScintillaLineIndex::lineFromBytes(qint64 pos) const
{
    return m_control->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

qint64 ScintillaLineIndex::lineStartBytes(qint64 line) const
{
    if (line >= lineCount())
        return lengthBytes();
    return m_control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

qint64 ScintillaLineIndex::lineStartUnits(qint64 line) const
{
    return m_control->SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                                    static_cast<long>(Sci::SC_LINECHARACTERINDEX_UTF16));
}

qint64 ScintillaLineIndex::lineFromUnits(qint64 units) const
{
    return m_control->SendScintilla(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(units),
                                    static_cast<long>(Sci::SC_LINECHARACTERINDEX_UTF16));
}

qint64 ScintillaLineIndex::unitsBetween(qint64 startBytes, qint64 endBytes) const
{
    if (endBytes <= startBytes)
        return 0;
    return m_control->SendScintilla(Sci::SCI_COUNTCODEUNITS, static_cast<unsigned long>(startBytes),
                                    static_cast<long>(endBytes));
}

qint64 ScintillaLineIndex::bytesAfterUnits(qint64 startBytes, qint64 units) const
{
    if (units <= 0)
        return startBytes;
    const qint64 line = lineFromBytes(startBytes);
    const qint64 lineEnd = m_control->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // Walk the bytes ourselves rather than ask SCI_POSITIONRELATIVECODEUNITS: for a
    // count ending inside a surrogate pair it runs on to the end of the document.
    // A UTF-16 code unit takes at most three bytes, so only that much is read.
    const qint64 end = std::min(lineEnd, startBytes + 3 * units);
    QByteArray bytes(end - startBytes + 1, '\0');
    m_control->SendScintilla(Sci::SCI_GETTEXTRANGE, static_cast<long>(startBytes), static_cast<long>(end),
                             bytes.data());
    bytes.truncate(end - startBytes);
    return startBytes + EditorPositions::utf8BytesForUnits(bytes, units);
}
