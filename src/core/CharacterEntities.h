#pragma once
// The special-characters table: one row a line, the character itself, a ";" and its
// HTML entity with the entity's own closing ";". Read as UTF-8.

#include <QList>
#include <QString>

struct SpecialCharRow {
    QString character;
    QString entity;
};

// The entity of a row: after the ";" that follows the row's first character, up to and
// including the next ";". Taking the separator after the first character lets ";"
// itself be listed. Empty when the row has no such entity.
QString EntityOfLine(const QString &line);

// The row's character (its first code point) and entity.
SpecialCharRow ParseSpecialCharRow(const QString &line);

// The rows of a table file, at most maxRows (negative: all); a missing file gives none.
QList<SpecialCharRow> ReadSpecialCharRows(const QString &path, int maxRows = -1);
