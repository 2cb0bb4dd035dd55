#pragma once
// The bounds of a designed table, shared by the table properties dialog, the table designer's
// operations, its file writer and its file reader, so that any table the dialog accepts can
// be saved, opened again and inserted.

namespace TableLimits
{

inline constexpr int MaxRows = 1000;
inline constexpr int MaxColumns = 1000;
// Rows times columns. A design file of a table this large stays well inside the file size
// the reader takes, and the designer's grid stays workable.
inline constexpr int MaxCells = 10000;
// Cell spacing, cell padding and border width, in pixels.
inline constexpr int MaxSpacing = 1000;
// The width: a share of the page in percent, or pixels.
inline constexpr int MaxPercent = 100;
inline constexpr int MaxPixels = 100000;

// Whether a table of that many rows and columns lies within the bounds.
constexpr bool fits(int rows, int columns)
{
    return rows >= 1 && columns >= 1 && rows <= MaxRows && columns <= MaxColumns &&
           static_cast<long long>(rows) * columns <= MaxCells;
}

// Whether a signed width (positive pixels, negative percent, 0 none) lies within the bounds.
constexpr bool widthFits(int width)
{
    return width >= -MaxPercent && width <= MaxPixels;
}

} // namespace TableLimits
