#include "authoring/ImageMarkup.h"

#include "core/MarkupEscape.h"
#include "core/PathNames.h"
#include "core/StringUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace
{

bool hasAlign(const QString &align)
{
    // Empty and the list's first entry both mean no alignment; comparing against ImageAlignItems
    // keeps this test in step with the box's entries.
    return !align.isEmpty() && align != ImageAlignItems().constFirst();
}

QString sizeAttributes(const ImageValues &v)
{
    return AttributeText(QStringLiteral("width"), v.width) + AttributeText(QStringLiteral("height"), v.height);
}

} // namespace

QStringList ImageAlignItems()
{
    return {QStringLiteral("Default (None)"), QStringLiteral("left"),
            QStringLiteral("right"),          QStringLiteral("top"),
            QStringLiteral("bottom"),         QStringLiteral("middle"),
            QStringLiteral("absmiddle"),      QStringLiteral("texttop"),
            QStringLiteral("baseline"),       QStringLiteral("absbottom")};
}

QString BuildImageMarkup(const ImageValues &v)
{
    QString markup;
    const bool link = !v.linkTo.isEmpty();
    if (link)
        markup += QStringLiteral("<a href=\"") + EscapeAttributeValue(v.linkTo) + QStringLiteral("\">");
    // The path is made relative to the document's base first and escaped after, so the relative
    // address is what gets escaped.
    markup += QStringLiteral("<img src=\"") + EscapeAttributeValue(MakeRelativeURL(v.picturePath, v.urlBase)) +
              QLatin1Char('"');
    if (v.includeSize)
        markup += sizeAttributes(v);
    markup += AttributeText(QStringLiteral("alt"), v.altText);
    markup += AttributeText(QStringLiteral("border"), v.border);
    if (hasAlign(v.align))
        markup += AttributeText(QStringLiteral("align"), v.align);
    // Only set while the visual view is live, so the element lands positioned absolutely there.
    if (v.absolute)
        markup += QStringLiteral(" style=\"Z-INDEX: 100; POSITION: absolute;\"");
    markup += QLatin1Char('>');
    if (link)
        markup += QStringLiteral("</a>");
    return markup;
}

QUrl ImagePreviewUrl(const QString &picturePath)
{
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(picturePath));
}

QString ImagePreviewHtml(const ImageValues &v)
{
    const bool link = !v.linkTo.isEmpty();
    QString element;
    // Only whether a link exists changes the preview; the link box's text is never written into
    // it.
    if (link)
        element += QStringLiteral("<a href=\"foo.html\">");
    element +=
        QStringLiteral("<img src=\"") + ImagePreviewUrl(v.picturePath).toString(QUrl::FullyEncoded) + QLatin1Char('"');
    if (v.includeSize)
        element += sizeAttributes(v);
    if (hasAlign(v.align))
        element += AttributeText(QStringLiteral("align"), v.align);
    element += AttributeText(QStringLiteral("border"), v.border) + QLatin1Char('>');
    if (link)
        element += QStringLiteral("</a>");
    return QStringLiteral("<html><body>") + kCrLf + element + kCrLf + QStringLiteral("</body></html>");
}

QSize FitThumbnail(const QSize &picture, const QSize &box)
{
    const int w = picture.width(), h = picture.height();
    // Any non-positive side returns 0 by 0 before dividing, so neither percentage can divide by
    // zero.
    if (w <= 0 || h <= 0 || box.width() <= 0 || box.height() <= 0)
        return QSize(0, 0);
    // Percentages in double, as the sizes are worked out by hand: 400 by 300 in a 50 box
    // is 12.5 % and 37.5 pixels high, which rounds to the even 38.
    const double sx = double(box.width()) / w * 100.0;
    const double sy = double(box.height()) / h * 100.0;
    // The smaller scale keeps both sides inside the box; the other side ends up smaller than its
    // box.
    const double s = std::min(sx, sy);
    const int newW = int(std::nearbyint(w / 100.0 * s));
    const int newH = int(std::nearbyint(h / 100.0 * s));
    // A picture smaller than the box is never enlarged: 20 by 10 in a 100 box scales by 500 % to
    // 100 by 50, both larger, so 20 by 10 is returned.
    if (w < newW && h < newH)
        return picture;
    return QSize(std::max(newW, 0), std::max(newH, 0));
}

QString DefaultThumbnailPrefix()
{
    return QStringLiteral("tn_");
}

QString ThumbnailPath(const QString &picture, const QString &prefix, bool gif, QString *error)
{
    const QString used = prefix.isEmpty() ? DefaultThumbnailPrefix() : prefix;
    if (used.contains(QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("The thumbnail filename prefix cannot contain \"/\".");
        return {};
    }
    const QFileInfo info(picture);
    // completeBaseName drops only the last extension: "a.b.png" with the default prefix and gif
    // off gives "tn_a.b.jpg" in the same folder.
    const QString path =
        QDir(info.absolutePath())
            .filePath(used + info.completeBaseName() + (gif ? QStringLiteral(".gif") : QStringLiteral(".jpg")));
    // The same file under another name (a link) counts as the picture too.
    const QFileInfo target(path);
    // The string test covers paths that do not exist yet; the canonical test runs only when both
    // files exist, because canonicalFilePath is empty for a missing file.
    const bool same = path == info.absoluteFilePath() ||
                      (target.exists() && info.exists() && target.canonicalFilePath() == info.canonicalFilePath());
    if (same) {
        if (error)
            *error = QStringLiteral("The thumbnail would replace the picture itself. Choose another prefix.");
        return {};
    }
    return path;
}
