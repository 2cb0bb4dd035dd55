#pragma once
// Table designer files (*.ttd): JSON with a format name and version, holding the blocks,
// paragraphs, runs, tables with their properties and the cells by their grid position and
// spans; pictures by path and pixel size.
//
// A file is outside input: the reader checks the whole file (its size, every count, span,
// size and name) and gives either a design or the problems found, never a design in part.

#include "sitetools/TableDesign.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace TableDesignFile
{

inline constexpr const char *FormatName = "Tessaline Table Design";
inline constexpr int Version = 1;
// Larger files are refused before they are parsed.
inline constexpr qsizetype MaxFileSize = 16 * 1024 * 1024;
inline constexpr int MaxBlocks = 100000;
inline constexpr int MaxPictureSide = 20000;
inline constexpr int MaxFontSize = 1000;

struct ReadResult {
    std::optional<TableDesigns::Design> design;
    // Each ends with ";", in a fixed order, each at most once.
    QStringList problems;
};

ReadResult parse(const QByteArray &bytes);
QByteArray write(const TableDesigns::Design &design);

// Paragraphs on the clipboard, in the same form; none when the bytes are not such a fragment.
QByteArray writeFragment(const QList<TableDesigns::Paragraph> &paragraphs);
std::optional<QList<TableDesigns::Paragraph>> parseFragment(const QByteArray &bytes);
inline constexpr const char *FragmentMimeType = "application/x-tessaline-table-design";

// "Error during loading", then "\r(" + the problems + ")" when there are any.
QString loadingMessage(const QStringList &problems);

} // namespace TableDesignFile
