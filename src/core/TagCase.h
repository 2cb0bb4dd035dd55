#pragma once
// Rewrites the case of tag names and attribute names in markup, leaving everything else as
// it was written: text, comments, scripts, attribute values and blanks. SVG and MathML
// content keeps its names (they are case-sensitive, "viewBox"), and a tag holding server
// code is left alone. Unquoted attribute values get double quotes (single quotes when the
// value holds a double quote), except after a tag whose quote never closes (read as text):
// a quote added there would close it.

#include <QString>

// lowerTags / lowerAttributes: lower case when true, upper case when false. False for an
// empty text (output unchanged); otherwise true with output filled.
bool ConvertTagCase(bool lowerTags, bool lowerAttributes, QString &output, const QString &text);
