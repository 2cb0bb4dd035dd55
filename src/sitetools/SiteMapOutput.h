#pragma once
// The site map's page: the tree of folders and pages as nested lists or paragraphs of
// links, the page around it, and the ways it leaves the wizard (a page file, an
// existing page between marker comments, the clipboard, a new document).
//
// Link texts and targets are escaped for HTML, so names with "&", "<" or quotes give a
// valid page; the targets come ready: the scan percent-encodes file paths, and a URL the
// user typed for an item goes in as typed. The list format
// nests properly: each folder is a list item holding its heading and, inside, the list
// of what the folder holds; bullets are turned off by style.

#include "shell/ColorValue.h"

#include <QList>
#include <QString>

// What a node of the results tree holds.
struct TDataRec {
    QString NodePath;   // the file, or the folder with a trailing "/"
    QString LinkText;   // shown in the tree and used as the link's text
    QString NodeFolder; // the folder itself for a folder node, else the file's folder
    bool IsFolder = false;
    // The link target as it goes into the page: for a scanned file its path below the scan
    // root, percent-encoded; empty: a folder without a default page.
    QString LinkURL;
};

enum class SiteMapPicture { Folder = 0, File = 1, Image = 2 };

// A node as the generator sees it: tree order, top level 0.
struct SiteMapNode {
    TDataRec data;
    SiteMapPicture picture = SiteMapPicture::File;
    int level = 0;
};

enum TMapOutputType { moutClipboard = 0, moutFile = 1, moutInsert = 2, moutEditor = 3 };
enum TMapOutputFormat { mfmtList = 0, mfmtParagraph = 1 };

// The profile's settings that shape the page.
struct SiteMapPageOptions {
    TMapOutputFormat format = mfmtParagraph;
    bool classAttribs = true;
    bool addImages = true;
    bool noFolderImages = false;
    bool noFolderLinks = false;
    ColorValue background = ColorValues::White;
    ColorValue text = ColorValues::Black;
    ColorValue link = ColorValues::Blue;
    ColorValue visited = ColorValues::Purple;
    ColorValue active = ColorValues::Red;
};

// No colour: the page attribute is written empty.
inline constexpr ColorValue NoMapColor = -1;

// "#RRGGBB" (system colours resolved first), empty for NoMapColor.
QString SiteMapColorText(ColorValue color);

// The style block that ClassAttribs adds.
QString SiteMapStyleBlock();

// The lists or paragraphs for the nodes, lines joined with "\r\n". withStyle puts the
// style block first (for a fragment that goes into another page or the clipboard).
QString GenerateSiteMapHtml(const QList<SiteMapNode> &nodes, const SiteMapPageOptions &options, bool withStyle);

// "<body bgcolor=... alink=...>\r\n".
QString BuildSiteMapBodyTag(const SiteMapPageOptions &options);

// A whole page (doctype, UTF-8, style block in the head) around the generated lists.
QString BuildSiteMapPage(QString generated, const SiteMapPageOptions &options);

// The markers a page holds where the site map goes.
extern const char *const SiteMapStartMarker;
extern const char *const SiteMapEndMarker;

// The page text with the block from the start marker to the first end marker after it
// (both found in any case) replaced by the markers around the generated text. False,
// text untouched, when a marker is missing or the end comes only before the start.
bool InsertSiteMapIntoText(QString &page, const QString &generated);

enum class SiteMapInsertResult { Inserted, FileMissing, MarkersMissing, WriteFailed };

// InsertSiteMapIntoText on a file, which keeps its encoding and line breaks; written
// through the program's checked write. error gets the system's reason on a failed write.
SiteMapInsertResult InsertSiteMapIntoFile(const QString &path, const QString &generated, QString *error = nullptr);

// The three small pictures, from the data folder's smimages/ to the folder of
// targetFile; a picture already there is kept. The names of those copied.
QStringList CopyMapPictures(const QString &targetFile);
extern const char *const SiteMapPictureNames[3];
