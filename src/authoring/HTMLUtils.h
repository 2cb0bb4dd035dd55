#pragma once
// Markup helpers shared by the insert dialogs and wizards: colour values to colour
// text of markup and back, a lightened or darkened colour, the header of a new page
// and the markup that places a Flash movie.

#include "shell/ColorValue.h"

#include <QDateTime>
#include <QString>

// "#RRGGBB" with upper-case digits; system colours resolved first.
QString ColorToHTML(ColorValue color);

// Reads colour text such as "#0080FF" or "0080FF" (every "#" is dropped) into a
// colour value. Texts of one, two, four or five hexadecimal digits are read from the
// red end (two digits give a pure red). False, with the colour left untouched, for
// empty text, text that holds anything but hexadecimal digits (a colour name such as
// "white") and the three-digit short form, whose meaning would be misread.
bool HTMLToColor(const QString &text, ColorValue &color);

// Each channel moved by delta and held within 0..255, as colour text.
QString ShiftColorToHTML(ColorValue color, int delta);

// The XHTML 1.0 Strict document type declaration, with the W3C's system identifier.
QString XhtmlStrictDoctype();

// The text that opens a new page: the document type (XHTML 1.0 Strict or HTML 4.0
// Transitional), "<html>" and two centred comment lines (the program, and when the page
// was made), each line ended by CR LF. The caller appends the head and the body.
QString NewPageHeader(bool xhtml);
// The same with the time of the last comment line given.
QString NewPageHeader(bool xhtml, const QDateTime &brewed);

// Object and embed markup for the movie, referenced by its bare file name so that the
// page expects it beside itself (percent-encoded as a URL). Width and height go in as
// typed, unquoted, unless they hold a character that would end the tag: then quoted
// and escaped.
QString FlashObjectHTML(const QString &movieFile, const QString &height, const QString &width, bool loop);
