#pragma once
// One hit of a text search: where it was found and at which position.
//
// The label is a file's full path (folder searches) or a document's file name
// (document searches); it is kept apart from the position, so names holding
// "?" or "&" need no splitting. The position counts from 1 in the editor's
// selection units: UTF-16 code units, every line break counted as two.

#include <QList>
#include <QMetaType>
#include <QString>

struct SearchHit {
    QString label;
    qint64 position = 0;

    bool operator==(const SearchHit &) const = default;
};

using SearchHits = QList<SearchHit>;

Q_DECLARE_METATYPE(SearchHit)
