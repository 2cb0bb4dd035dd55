#pragma once
// The designer's HTML: the whole design as a plain page titled "table test", and the body
// taken out of such a page for insertion into a document.

#include "sitetools/TableDesign.h"

#include <QString>

enum class PictureLocations {
    // The picture's absolute "file://" URL (the preview, which shows the page from elsewhere).
    Absolute,
    // Relative to the base file's folder where possible, else the absolute URL.
    RelativeToBase,
};

// Tables keep their border, cell spacing, padding, width (pixels or percent) and colour;
// cells their spans, vertical alignment and colour; runs become text tags; pictures are img
// tags with their size. Typed text is escaped. Empty paragraphs at the end of the design are
// left out. Lines end with CR LF.
QString ExportTableDesign(const TableDesigns::Design &design, PictureLocations pictures, const QString &base);

// The part of a page inside its body: from the first "<body" on, the text after the first
// ">", up to the first "</body>" (to the end when there is none). A page without a body tag
// gives the text after its first ">". Letter case is ignored.
QString ExtractBody(const QString &page);
