/*
 * Turns the generator's flat node list (tree order, each with a level) into HTML, then places it.
 * GenerateSiteMapHtml fills a Lines buffer through generateList or generateParagraphs, and the
 * page options decide the class attributes, pictures and folder links. BuildSiteMapPage wraps that
 * text in a whole page. InsertSiteMapIntoText and InsertSiteMapIntoFile both go through
 * insertBlock to replace what sits between the marker comments. CopyMapPictures puts the three
 * pictures beside the output file.
 */
#include "sitetools/SiteMapOutput.h"

#include "core/FileWrite.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <QStringList>

const char *const SiteMapStartMarker = "<!-- sitemap -->";
const char *const SiteMapEndMarker = "<!-- sitemap end -->";
const char *const SiteMapPictureNames[3] = {"smfolder.gif", "smfile.gif", "smimg.gif"};

namespace
{

// Opens both the outer list and every nested list; the inline style turns bullets off.
const QString kListOpen = QStringLiteral("<ul style=\"list-style-type: none\">");

// Buffer for the generated HTML; each line() call starts with a CRLF, so the text begins with a
// line break and its last line has none.
class Lines
{
public:
    explicit Lines(qsizetype expected) { m_text.reserve(expected); }
    // A line break, the indent and the parts, appended where they go.
    template <typename... Parts>
    void line(int indent, const Parts &...parts)
    {
        // Indents wider than 64 columns are added in chunks: an indent of 70 adds 64 blanks, then
        // 6. A negative indent adds none.
        static const QString blanks(64, QLatin1Char(' '));
        m_text += kCrLf;
        for (int left = qMax(0, indent); left > 0; left -= int(blanks.size()))
            m_text += QStringView(blanks).left(qMin(left, int(blanks.size())));
        (append(parts), ...);
    }
    QString &text() { return m_text; }

private:
    void append(const QString &part) { m_text += part; }
    void append(QStringView part) { m_text += part; }

    QString m_text;
};

// A link target as it goes into an href: the scan has encoded file paths already, and a
// URL the user typed goes in as typed; only what HTML itself needs is escaped.
QString hrefValue(const QString &url)
{
    return url.toHtmlEscaped();
}

QString headingClass(const SiteMapPageOptions &o)
{
    // These class names match the .mapsection and .mapitem rules in SiteMapStyleBlock.
    return o.classAttribs ? QStringLiteral(" class=\"mapsection\"") : QString();
}

QString itemClass(const SiteMapPageOptions &o)
{
    return o.classAttribs ? QStringLiteral(" class=\"mapitem\"") : QString();
}

QString headingPicture(const SiteMapPageOptions &o)
{
    // A folder picture appears only when pictures are on and folder pictures are not turned off.
    return o.addImages && !o.noFolderImages ? QStringLiteral("<img src=\"smfolder.gif\" alt=\"\">&nbsp;") : QString();
}

QString itemPicture(const SiteMapPageOptions &o, SiteMapPicture picture)
{
    if (!o.addImages)
        return {};
    // Only Image gets smimg.gif; any other picture gets smfile.gif. Both generators call item only
    // for non-folder nodes.
    return picture == SiteMapPicture::Image ? QStringLiteral("<img src=\"smimg.gif\" alt=\"\">&nbsp;")
                                            : QStringLiteral("<img src=\"smfile.gif\" alt=\"\">&nbsp;");
}

// The bold heading of a folder, linked to its default page unless links are off.
QString heading(const SiteMapNode &node, const SiteMapPageOptions &o)
{
    const QString text = node.data.LinkText.toHtmlEscaped();
    // A folder with no default page (empty LinkURL), or any folder with folder links off, shows
    // plain bold text.
    const QString inner = !o.noFolderLinks && !node.data.LinkURL.isEmpty()
                              ? QString(u"<a href=\"" % hrefValue(node.data.LinkURL) % u"\">" % text % u"</a>")
                              : text;
    return headingPicture(o) % u"<b" % headingClass(o) % u">" % inner % u"</b>";
}

QString item(const SiteMapNode &node, const SiteMapPageOptions &o)
{
    return itemPicture(o, node.picture) % u"<a href=\"" % hrefValue(node.data.LinkURL) % u"\"" % itemClass(o) %
           u">" % node.data.LinkText.toHtmlEscaped() % u"</a>";
}

bool isFolder(const SiteMapNode &node)
{
    return node.picture == SiteMapPicture::Folder;
}

// Nested lists: every node a list item; a folder's item holds its heading and, when it
// has children, their list. Lists close by the tree's structure.
void generateList(Lines &out, const QList<SiteMapNode> &nodes, const SiteMapPageOptions &o)
{
    out.line(0, kListOpen);
    // depth counts open folder items, not the node's level, so closing stops once depth is no
    // greater than the next node's level.
    int depth = 0; // folders whose item and list are open
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const SiteMapNode &node = nodes[i];
        // A negative level counts as top level.
        const int level = qMax(0, node.level);
        // Example with levels folder 0, file 1, folder 1, file 2, then file 0: the last node finds
        // depth 2. The loop writes </ul> at 8 and </li> at 6, then </ul> at 4 and </li> at 2, and
        // the file goes out at indent 2.
        while (depth > level) {
            --depth;
            out.line(4 * depth + 4, QStringLiteral("</ul>"));
            out.line(4 * depth + 2, QStringLiteral("</li>"));
        }
        const int indent = 4 * depth + 2;
        if (isFolder(node)) {
            // Children are decided only by the next node having a deeper level; a folder followed
            // by a sibling or shallower node is an empty, closed item.
            const bool hasChildren = i + 1 < nodes.size() && nodes[i + 1].level > node.level;
            if (hasChildren) {
                out.line(indent, u"<li>", heading(node, o));
                out.line(indent + 2, kListOpen);
                ++depth;
            } else {
                out.line(indent, u"<li>", heading(node, o), u"</li>");
            }
        } else {
            out.line(indent, u"<li>&nbsp;&nbsp;", item(node, o), u"</li>");
        }
    }
    // Closes the folders still open after the last node, innermost first.
    while (depth > 0) {
        --depth;
        out.line(4 * depth + 4, QStringLiteral("</ul>"));
        out.line(4 * depth + 2, QStringLiteral("</li>"));
    }
    out.line(0, QStringLiteral("</ul>"));
}

// Paragraphs: a new one at every heading, each page on its own line.
void generateParagraphs(Lines &out, const QList<SiteMapNode> &nodes, const SiteMapPageOptions &o)
{
    // True while a <p> is open; each new heading or the end closes it.
    bool open = false;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const SiteMapNode &node = nodes[i];
        if (isFolder(node)) {
            if (open)
                out.line(0, QStringLiteral("</p>"));
            // Only the very first node's heading is indented by its level: a first folder at level
            // 1 gets 2 blanks. Later headings start at column 0.
            out.line(i == 0 ? 2 * node.level : 0, u"<p>", heading(node, o), u"<br>");
            open = true;
        } else {
            // Pages met before any heading still get a paragraph of their own.
            if (!open) {
                out.line(0, QStringLiteral("<p>"));
                open = true;
            }
            // The last page before a heading gets no <br>, because the paragraph closes on the
            // next line.
            const bool beforeHeading = i + 1 < nodes.size() && isFolder(nodes[i + 1]);
            out.line(2, item(node, o), beforeHeading ? QStringView() : QStringView(u"<br>"));
        }
    }
    if (open)
        out.line(0, QStringLiteral("</p>"));
}

} // namespace

QString SiteMapColorText(ColorValue color)
{
    // Returns empty for these three, so BuildSiteMapBodyTag writes that attribute as an empty
    // string.
    if (color == NoMapColor || color == ColorValues::None || color == ColorValues::Default)
        return {};
    // ColorToRGB resolves system colours first. Example: red 255, green 0, blue 128 gives
    // "#ff0080", which toUpper makes "#FF0080".
    const ColorValue rgb = ColorToRGB(color);
    return QStringLiteral("#%1%2%3")
        .arg(ColorRed(rgb), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(rgb), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(rgb), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString SiteMapStyleBlock()
{
    return QStringLiteral("\r\n<style type=\"text/css\">\r\n<!--\r\n"
                          "  .mapsection {font-family: Tahoma;font-size: 12px;}\r\n"
                          "  .mapitem {font-family: Tahoma;font-size: 10px;}\r\n"
                          "-->\r\n</style>\r\n");
}

QString GenerateSiteMapHtml(const QList<SiteMapNode> &nodes, const SiteMapPageOptions &options, bool withStyle)
{
    // Capacity estimate: 100 nodes reserve 21,024 characters.
    Lines out(nodes.size() * 200 + 1024); // room for the page around it too
    // The style block goes first only when class attributes are on, since it styles only those
    // classes.
    if (withStyle && options.classAttribs)
        out.text() = SiteMapStyleBlock();
    if (options.format == mfmtList)
        generateList(out, nodes, options);
    else
        generateParagraphs(out, nodes, options);
    return out.text();
}

QString BuildSiteMapBodyTag(const SiteMapPageOptions &o)
{
    return QStringLiteral("<body bgcolor=\"%1\" text=\"%2\" link=\"%3\" vlink=\"%4\" alink=\"%5\">\r\n")
        .arg(SiteMapColorText(o.background), SiteMapColorText(o.text), SiteMapColorText(o.link),
             SiteMapColorText(o.visited), SiteMapColorText(o.active));
}

QString BuildSiteMapPage(QString generated, const SiteMapPageOptions &options)
{
    // Built around the generated text in its own buffer: a map of many thousand lines is
    // not copied into a second one.
    QString head = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n  <meta charset=\"utf-8\">\r\n"
                                  "  <title>Site Map</title>");
    // Without class attributes, only a line break follows the title.
    head += options.classAttribs ? SiteMapStyleBlock() : kCrLf;
    head += QStringLiteral("</head>\r\n");
    head += BuildSiteMapBodyTag(options);
    // Prepending keeps the map in its own buffer, and the closing tags are appended to the same
    // string.
    generated.prepend(head);
    generated += kCrLf;
    generated += QStringLiteral("</body>\r\n</html>");
    return generated;
}

namespace
{

bool insertBlock(QString &page, const QString &generated, const QString &lineBreak)
{
    const QString start = QLatin1String(SiteMapStartMarker);
    const QString end = QLatin1String(SiteMapEndMarker);
    // Both markers are found without regard to case. The end is searched only after the start
    // marker, so an end marker that comes before the start is not matched.
    const qsizetype from = page.indexOf(start, 0, Qt::CaseInsensitive);
    if (from < 0)
        return false;
    const qsizetype to = page.indexOf(end, from + start.size(), Qt::CaseInsensitive);
    if (to < 0)
        return false;
    // Everything from the first character of the start marker to the last of the end marker is
    // replaced. Because generated text begins with a line break, each marker ends up on its own
    // line.
    page.replace(from, to + end.size() - from, start + generated + lineBreak + end);
    return true;
}

} // namespace

bool InsertSiteMapIntoText(QString &page, const QString &generated)
{
    return insertBlock(page, generated, kCrLf);
}

SiteMapInsertResult InsertSiteMapIntoFile(const QString &path, const QString &generated, QString *error)
{
    // A missing path and a failed read both give FileMissing; only the read failure fills error.
    if (!QFileInfo(path).isFile())
        return SiteMapInsertResult::FileMissing;
    TextCodec::ReadResult read = TextCodec::readFile(path);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return SiteMapInsertResult::FileMissing;
    }
    const TextCodec::TextFormat format = read.file.format();
    // The new lines take the file's own line breaks; characters its encoding cannot
    // hold go in as character references rather than as "?".
    QString block = TextCodec::normalizeLineBreaks(generated, format.lineBreak);
    const QList<TextCodec::Unencodable> bad = TextCodec::findUnencodable(block, format.encoding, int(block.size()));
    // Works from the back so earlier positions stay valid. A character above 0xFFFF takes two
    // UTF-16 units: U+1F600 becomes "&#128512;".
    for (qsizetype i = bad.size() - 1; i >= 0; --i) {
        const qsizetype length = bad[i].character > 0xFFFF ? 2 : 1;
        block.replace(bad[i].position, length, QStringLiteral("&#%1;").arg(quint32(bad[i].character)));
    }
    QString text = read.text;
    // Matches the file's own line break; any kind other than LF or CR gets CRLF.
    const QString lineBreak = format.lineBreak == TextCodec::LineBreak::LF   ? QStringLiteral("\n")
                              : format.lineBreak == TextCodec::LineBreak::CR ? QStringLiteral("\r")
                                                                             : kCrLf;
    if (!insertBlock(text, block, lineBreak))
        return SiteMapInsertResult::MarkersMissing;
    // The text is encoded back into the file's own encoding before the write.
    if (!TextCodec::saveFileAtomic(path, read.file.encode(text), error))
        return SiteMapInsertResult::WriteFailed;
    return SiteMapInsertResult::Inserted;
}

QStringList CopyMapPictures(const QString &targetFile)
{
    QStringList copied;
    const QString source = AppPaths::dataFolder() + QStringLiteral("/smimages/");
    const QString target = QFileInfo(targetFile).absolutePath() + QLatin1Char('/');
    for (const char *name : SiteMapPictureNames) {
        const QString from = source + QLatin1String(name);
        const QString to = target + QLatin1String(name);
        // A name is listed only if its source exists, nothing of that name is already in the
        // target folder, and the copy succeeds.
        if (QFileInfo(from).isFile() && !QFileInfo::exists(to) && FileWrite::copyFile(from, to))
            copied.append(QLatin1String(name));
    }
    return copied;
}
