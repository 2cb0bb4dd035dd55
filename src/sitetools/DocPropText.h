#pragma once
// The text side of the document properties dialog: reading a page's title and the
// colours and background picture of its body start tag, writing them back, the preview
// page, and the colour-scheme files.
//
// Reading and writing work on the page text alone, so they are tested without a window;
// the dialog only collects the values.

#include "core/DocumentText.h"
#include "shell/ColorValue.h"

#include <QList>

#include <QString>
#include <QStringList>
#include <array>

namespace DocProps
{

// The four body colours, in the order the scheme files keep them.
struct BodyColors {
    ColorValue background = ColorValues::White;
    ColorValue text = ColorValues::Black;
    ColorValue link = ColorValues::Blue;
    ColorValue visited = RGBToColor(255, 0, 255);

    bool operator==(const BodyColors &) const = default;
};

// What a page says about itself. Colours the body tag does not set keep their defaults.
struct PageProps {
    bool hasTitle = false;
    QString title; // markup removed, line breaks deleted, character references decoded
    bool hasBody = false;
    BodyColors colors;
    bool hasBackground = false;
    QString background; // the body's background value, character references decoded
};

// Reads the first title element and the first body start tag (names in any case).
PageProps ReadPageProps(const QString &page);

// A colour value as markup writes it: "#RRGGBB", "RRGGBB", a shorter hexadecimal text,
// "#RGB" or a colour name. Empty text reads as black. False, with the colour untouched,
// when the text is none of these.
bool ReadMarkupColor(const QString &text, ColorValue &color);

// The body attributes the dialog edits, in the order of BodyColors and then the picture.
enum BodyField { BackgroundField, TextField, LinkField, VisitedField, PictureField, BodyFieldCount };
// Which of them the user set. Only those are written: an attribute the user left alone
// stays as the page wrote it, and one the page lacks is not added.
using FieldsSet = std::array<bool, BodyFieldCount>;

// What the dialog hands back for the page.
struct PageEdit {
    QString title;
    BodyColors colors;
    QString background; // written as given (escaped)
    FieldsSet set = {};
};

struct PagePlan {
    QList<DocumentText::TextEdit> edits;
    bool bodyFound = false; // false: only the title was changed
    // The title element holds the body tag (or the reverse): its edits would overlap,
    // so the page is left as it is.
    bool overlapping = false;
};

// Every title element equal to the first one gets the new title; a page without one is
// left without. Every body start tag equal to the first one gets the attributes the user
// set (replaced in place, missing ones appended); its other attributes stay as written,
// and a body tag with nothing set is not touched.
PagePlan PlanWritePageProps(const QString &page, const PageEdit &edit);
// The page with the plan applied.
QString WritePageProps(const QString &page, const PageEdit &edit, bool *bodyFound = nullptr);

// The page the preview shows: the title, the four colours and the picture (a URL, may be
// empty), with sample text in the text and link colours.
QString PreviewPage(const QString &title, const BodyColors &colors, const QString &pictureUrl);

// Colour-scheme files -------------------------------------------------------------

// "(Default)": the scheme of the default colours.
QString DefaultSchemeName();
// The file of a scheme in the folder: the name without a double quote and / \ : * ? < > |,
// and ".tcs". Empty when nothing of the name is left.
QString SchemeFileName(const QString &folder, const QString &schemeName);
// "(Default)" and the names of the folder's "*.tcs" files without their extension.
QStringList SchemeNames(const QString &folder);
// Reads the colours of a scheme file into colors: each whole 4-byte colour the file
// holds; the colours after a short file's end are left as they were. False when the
// file cannot be read.
bool ReadSchemeFile(const QString &fileName, BodyColors &colors);
// Writes the file whole (16 bytes). False with the reason in *error when it failed.
bool WriteSchemeFile(const QString &fileName, const BodyColors &colors, QString *error = nullptr);

} // namespace DocProps
