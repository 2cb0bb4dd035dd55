#pragma once
// What the font and list dialogs write, as plain functions of the dialogs' values.

#include "authoring/InsertMarkup.h"
#include "shell/ColorValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// ---- Font ---------------------------------------------------------------------------

struct FontValues {
    QString font1, font2, font3; // as typed; empty ones are skipped
    QString generic;             // "", "serif", "sans-serif", ...
    int size = 0;                // 0 for "(None)", else 1 to 7
    ColorValue color = ColorValues::None;
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    bool underline = false;
    enum Position { Normal, Subscript, Superscript } position = Normal;
};

// The size list of the dialog: "(None)", then "1 (8 pt)" to "7 (36 pt)".
QStringList FontSizeItems();
// The sample's size in points for a size entry (0 for "(None)"): 8, 8, 10, 12, 14, 18, 24, 36.
int FontSamplePoints(int size);
// The generic families offered beside the three font boxes, the first empty.
QStringList GenericFontFamilies();

// The font start tag with the style tags after it, and their end tags in reverse order.
TagMarkup BuildFontTags(const FontValues &values);

// ---- List ---------------------------------------------------------------------------

enum class ListType { Bulleted, Numbered, Definition, None };

struct ListValues {
    ListType type = ListType::Bulleted;
    int style = 0; // index into ListStyleCaptions(type)
    QString header;
    QStringList lines;
};

// The style captions of a list type: four for bulleted, five for numbered, none else.
QStringList ListStyleCaptions(ListType type);
// The lines of the item box: one per line, empty ones kept; a final line break adds no
// empty line. Accepts CR LF, LF, CR and the line and paragraph separators.
QStringList ListLines(const QString &boxText);
// The lines an imported file puts into the item box: its bytes decoded as the editor
// decodes a file, then ListLines.
QStringList ImportedListLines(const QByteArray &fileBytes);
// The list, each item line ended by CR LF, the closing tag without a line break.
QString BuildList(const ListValues &values);
