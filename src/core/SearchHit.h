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

// Lists of hits grow by moving their bytes, not element by element.
Q_DECLARE_TYPEINFO(SearchHit, Q_RELOCATABLE_TYPE);

using SearchHits = QList<SearchHit>;

// The hits of one file or document, in order: how a search hands them on,
// the name once and then its positions (a frequent word has many hits).
struct FileHits {
    QString label;
    QList<qint64> positions;

    bool operator==(const FileHits &) const = default;
};

Q_DECLARE_TYPEINFO(FileHits, Q_RELOCATABLE_TYPE);

using FoundHits = QList<FileHits>;

// One SearchHit per position, in order.
inline SearchHits flattenHits(const FoundHits &found)
{
    qsizetype count = 0;
    for (const FileHits &file : found)
        count += file.positions.size();
    SearchHits hits;
    hits.reserve(count);
    for (const FileHits &file : found) {
        for (qint64 position : file.positions)
            hits.append(SearchHit{file.label, position});
    }
    return hits;
}

Q_DECLARE_METATYPE(SearchHit)
