#pragma once
// Positions of the source editor's programming interface and of its text store.
//
// The store keeps UTF-8 text with LF line breaks. Callers see the text with CR LF
// line breaks: a text position counts UTF-16 code units from 1, each line break
// counting two. "Control units" count UTF-16 code units from 0 with a line break
// counting one. Every conversion goes through the line index of the store, so no
// conversion copies or scans the whole text.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What the converter asks of a text store with LF line breaks.
class EditorLineIndex
{
public:
    virtual ~EditorLineIndex() = default;

    virtual qint64 lineCount() const = 0; // at least 1
    virtual qint64 lengthBytes() const = 0;
    virtual qint64 lineFromBytes(qint64 pos) const = 0;
    virtual qint64 lineStartBytes(qint64 line) const = 0;
    // UTF-16 code units before the line, each line break counting one;
    // lineStartUnits(lineCount()) is the length of the whole text in those units.
    virtual qint64 lineStartUnits(qint64 line) const = 0;
    virtual qint64 lineFromUnits(qint64 units) const = 0;
    // UTF-16 code units of the bytes [startBytes, endBytes) of one line.
    virtual qint64 unitsBetween(qint64 startBytes, qint64 endBytes) const = 0;
    // The byte position `units` UTF-16 code units after startBytes on the same line;
    // a count that ends inside a surrogate pair gives the start of that character.
    virtual qint64 bytesAfterUnits(qint64 startBytes, qint64 units) const = 0;
};

class EditorPositions
{
public:
    explicit EditorPositions(const EditorLineIndex &index) : m_index(index) {}

    // Control units (from 0, line break one) of a byte position, and back.
    qint64 unitsFromBytes(qint64 pos) const;
    qint64 bytesFromUnits(qint64 units) const;

    // Text position (from 1, line break two) of a byte position, and back. Positions
    // before the first character or after the last are clamped to the text.
    qint64 textPosFromBytes(qint64 pos) const;
    qint64 bytesFromTextPos(qint64 textPos) const;

    // Length with CR LF line breaks of the bytes [startBytes, endBytes).
    qint64 textLengthBetween(qint64 startBytes, qint64 endBytes) const;
    // Length of the whole text with CR LF line breaks.
    qint64 textLength() const;

    // Column of a byte position on its line, counted in UTF-16 code units from 0.
    qint64 columnFromBytes(qint64 pos) const;
    // Byte position of a column on a line, clamped to the line's end.
    qint64 bytesFromColumn(qint64 line, qint64 column) const;
    // Byte position where the line's text ends (before its line break).
    qint64 lineEndBytes(qint64 line) const;

    // The store's form of a caller's text: CR LF and lone CR become LF.
    static QString toStoreText(const QString &text);
    // The caller's form of stored text: every LF becomes CR LF.
    static QString toCallerText(const QString &storeText);
    // The control's bytes for a caller's text: UTF-8 with every line break a line feed,
    // converted in place so a large text is not copied once more.
    static QByteArray toStoreBytes(const QString &text);

    // Bytes of UTF-8 text that hold `units` UTF-16 code units; a count ending inside a
    // surrogate pair stops before that character.
    static qint64 utf8BytesForUnits(const QByteArray &bytes, qint64 units);

private:
    const EditorLineIndex &m_index;
};
