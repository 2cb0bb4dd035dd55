#pragma once
// What the image dialog writes, as plain functions of its values: the img element
// (in an anchor when a link is given), the preview page, the thumbnail's size and
// file name. The link, sizes, alignment, border and alt text are values, escaped for
// the attribute; the picture's address is made from its path.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

struct ImageValues {
    QString picturePath; // the chosen picture (or its thumbnail)
    QString urlBase;     // the document the address is relative to; empty: an absolute file:// URL
    QString linkTo;      // the link box; empty for no anchor
    bool includeSize = true;
    QString width, height;
    QString align; // one of ImageAlignItems(); the first means none
    QString border;
    QString altText;
    bool absolute = false; // the visual view is live: positioned absolutely
};

// The alignment box's entries; the first, "Default (None)", writes no align.
QStringList ImageAlignItems();

// The complete element for the document.
QString BuildImageMarkup(const ImageValues &values);

// The preview page: three lines, the picture by its file:// URL, no alt text.
QString ImagePreviewHtml(const ImageValues &values);
// The file:// URL the preview page names the picture by.
QUrl ImagePreviewUrl(const QString &picturePath);

// The size that fits the picture into the box keeping its aspect; halves round to the
// even neighbour. A picture smaller than that in both directions keeps its size. A
// zero side in the picture or the box gives 0 by 0.
QSize FitThumbnail(const QSize &picture, const QSize &box);

// The thumbnail's path: the picture's folder, the prefix ("tn_" when empty), the
// picture's name without extension, ".gif" or ".jpg". Empty with the reason in *error
// when the prefix holds "/" or the path would be the picture itself.
QString ThumbnailPath(const QString &picture, const QString &prefix, bool gif, QString *error = nullptr);

// The prefix used when the box is left empty.
QString DefaultThumbnailPrefix();
