#pragma once
// Bytes of a file that its encoding could not read (broken UTF-8, a lone
// surrogate in UTF-16), which the editor shows as U+FFFD, and where an edited
// text still holds them: a save writes such bytes back as they were wherever
// the text around them was not edited, and writes U+FFFD only where an edit
// covers them.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace KeptBytes
{

// One character of the decoded text that stands for bytes the encoding could not read.
struct Unread {
    qsizetype unit = 0; // index of its U+FFFD in the decoded text
    qsizetype byte = 0; // where its bytes begin, counted from the first byte after the BOM
    qsizetype size = 0; // how many bytes it stands for
};

struct UnreadBytes {
    QList<Unread> units;
    // Bytes after the last character that no character stands for (an odd byte at the end
    // of UTF-16); they stay at the end.
    qsizetype trailing = 0;
};

enum class Form { Utf8, Utf16LE, Utf16BE };

// The characters of bytes (their BOM left out) in the given form that stand for bytes the
// form could not read, walked as the decoder reads them; none when the walk does not give
// the number of characters the decoded text has (the two would then disagree).
std::optional<UnreadBytes> findUnread(QByteArrayView bytes, Form form, qsizetype textUnits);

// Where each given position of `before` is kept in `after`: the position in `after`, or -1
// where an edit covers it. Found by a diff of the two texts, line by line and, in lines that
// changed, character by character, line breaks of any kind being alike; a diff that would
// take too long to find leaves the positions inside its stretch not kept. Positions are in
// ascending order.
QList<qsizetype> keptPositions(QStringView before, QStringView after, const QList<qsizetype> &positions);

} // namespace KeptBytes
