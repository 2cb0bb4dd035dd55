#pragma once
// The line index of a QScintilla control's current document, as the position
// converter needs it. Uses the control's UTF-16 line index, so every answer costs
// at most a walk along one line. That index is made for the document the first time
// an answer in UTF-16 units is asked for, and the control keeps it from then on.

#include "shell/EditorPositions.h"

#include <functional>

class QsciScintillaBase;

class ScintillaLineIndex : public EditorLineIndex
{
public:
    explicit ScintillaLineIndex(QsciScintillaBase *control) : m_control(control) {}

    qint64 lineCount() const override;
    qint64 lengthBytes() const override;
    qint64 lineFromBytes(qint64 pos) const override;
    qint64 lineStartBytes(qint64 line) const override;
    qint64 lineStartUnits(qint64 line) const override;
    qint64 lineFromUnits(qint64 units) const override;
    qint64 unitsBetween(qint64 startBytes, qint64 endBytes) const override;
    qint64 bytesAfterUnits(qint64 startBytes, qint64 units) const override;

    // Bytes of the longest stretch without a line break in [start, end) where it is
    // longer than `floor`; otherwise `floor` (lines no longer than it are passed over
    // a window of `floor` bytes at a time rather than line by line).
    qint64 longestLineBytes(qint64 startBytes, qint64 endBytes, qint64 floor = 0) const;

private:
    // Makes sure the control's current document keeps its UTF-16 line index; the
    // answers in UTF-16 units call it first.
    void ensureAllocated() const;
    // Calls visit(bytes, position, length) for the text in [start, end), in at most two
    // pieces, without moving the control's gap.
    void forEachPiece(qint64 startBytes, qint64 endBytes,
                      const std::function<void(const char *, qint64, qint64)> &visit) const;

    QsciScintillaBase *m_control;
};
