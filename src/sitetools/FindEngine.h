#pragma once
// The text search behind Extended Find and Extended Find and Replace.
//
// Pure code, safe to run on any thread. Matching ignores case by folding each
// UTF-16 unit on its own (one for one), so a match has the length of the find
// text and positions stay those of the original: "ß" never turns into "SS".
// A line break in the find text matches any line break of the searched text
// (CR LF, LF or CR), so a two-line find text works in every file.
// Matches never overlap: the next search starts after the previous match.

#include "core/SearchHit.h"
#include "sitetools/FindBytes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

class TextMatcher
{
public:
    struct Match {
        qsizetype index = -1; // into the searched text
        qsizetype length = 0; // in the searched text (a CR LF there counts two)
        bool found() const { return index >= 0; }
    };

    TextMatcher(const QString &findText, bool matchCase);

    bool isEmpty() const { return m_empty; }

    // The first match at or after from.
    Match find(const QString &text, qsizetype from = 0) const;

    // Every match's 1-based position in selection units (each line break two).
    QList<qint64> positions(const QString &text) const;

    // The text with every match replaced; everything else, line breaks
    // included, stays as it was. Line breaks in the replacement are written as
    // lineBreak. count receives the number of replacements.
    QString replaceAll(const QString &text, const QString &replacement, qsizetype *count = nullptr,
                       const QString &lineBreak = QStringLiteral("\r\n")) const;

private:
    // Length of the text's match of segment k starting at index, -1 when none.
    qsizetype matchRest(const QString &text, qsizetype index) const;

    QStringList m_segments; // the find text split at its line breaks
    QStringMatcher m_first;
    Qt::CaseSensitivity m_cs;
    bool m_empty = true;
};

// The line break at index of text: 2 for CR LF, 1 for a lone CR or LF, 0 else.
qsizetype lineBreakLengthAt(const QString &text, qsizetype index);

// 1-based selection position of index of text (each line break counts two).
qint64 selectionPosition(const QString &text, qsizetype index);

// How a file's bytes read as text for searching: as the editor reads them
// (TextCodec::textOfFile), so UTF-8 with a few broken bytes is UTF-8 (see
// Utf8Bytes::readsAsBrokenUtf8), each broken byte read as U+FFFD. Empty, with
// binary set, for a binary file.
QString decodeForSearch(const QByteArray &bytes, bool *binary = nullptr);

// Searches file contents for one find text. Well-formed UTF-8 without NUL
// bytes is searched in its bytes as they are read, and only the hits are
// turned into positions; other files, and find texts that bytes cannot stand
// for (line breaks, letters beyond ASCII when case is ignored), go through
// the decoded text. Either way the positions are TextMatcher's over
// decodeForSearch.
class FileSearcher
{
public:
    FileSearcher(const QString &findText, bool matchCase);

    const TextMatcher &matcher() const { return m_matcher; }

    // Whether files can be searched in their bytes as they are read.
    bool searchesBytes() const { return m_useBytes; }
    // Searches the bytes read gives (see FindBytes::searchStream). On
    // NotUtf8 the file is to be searched whole, through positions(bytes).
    FindBytes::StreamResult positions(const FindBytes::ReadChunk &read, QByteArray &buffer, QList<qint64> *found,
                                      qsizetype chunkSize = FindBytes::defaultChunkSize) const;

    // The 1-based positions of the hits in a whole file's bytes; binary set
    // (and no hits) for a binary file.
    QList<qint64> positions(const QByteArray &bytes, bool *binary = nullptr,
                            qsizetype chunkSize = FindBytes::defaultChunkSize) const;
    // The same through the decoded text alone.
    QList<qint64> decodedPositions(const QByteArray &bytes, bool *binary = nullptr) const;

private:
    TextMatcher m_matcher;
    FindBytes::BytePattern m_bytes; // the find text in UTF-8, when bytes can stand for it
    bool m_useBytes = false;
    // Some character beyond ASCII folds to a letter of the find text (as the
    // Kelvin sign does to k): the byte search then only serves ASCII files.
    bool m_asciiTextOnly = false;
};

// Whether a file's first block says binary: a NUL byte that is not part of
// UTF-16 text (a byte-order mark, or text that reads as UTF-16).
bool looksBinaryBlock(const QByteArray &firstBlock);

// A file-type list compiled once: every ";"-separated mask, trimmed, empty
// ones skipped. A mask without "." also takes the ".*" extensions, and a
// trailing ".*" also accepts names without an extension ("*.*" takes all).
// A name that several masks match is still one name.
class FileMaskList
{
public:
    explicit FileMaskList(const QString &maskList);
    bool matches(const QString &fileName) const;
    bool isEmpty() const { return m_masks.isEmpty(); }
    // The first mask holding a folder part, empty when none.
    QString maskWithFolder() const { return m_withFolder; }

private:
    QStringList m_masks;
    QString m_withFolder;
};
