#pragma once
// Finding and changing where a page says which charset it is written in: the
// <meta charset> element, the <meta http-equiv="Content-Type"> element's
// content, and the XML declaration's encoding. When a save writes a page in
// another encoding, these must name the new one, or browsers read the bytes
// in the old charset.

#include <QList>
#include <QString>

namespace CharsetDeclaration
{

// One replacement in a text: `length` characters at `position` become `text`.
struct Edit {
    qsizetype position = 0;
    qsizetype length = 0;
    QString text;

    bool operator==(const Edit &) const = default;
};

// Whether a declared value is a charset's name as pages write it: ASCII letters,
// digits and "-_.:+", such as "windows-1252" or "ISO_8859-1:1987". Anything else
// (a quote that never closes takes in the markup after it) is no declaration a
// reader follows.
bool isCharsetName(const QString &name);

// The edits that make every charset declaration of the page name `charset`,
// in ascending order and without overlap. Only declarations before <body>
// count, as only those are read; a declaration already naming the charset
// (any case) is left alone. The new name takes upper case where the old one
// was written in upper case only.
QList<Edit> edits(const QString &text, const QString &charset);

// The text with the edits made.
QString apply(const QString &text, const QList<Edit> &edits);

} // namespace CharsetDeclaration
