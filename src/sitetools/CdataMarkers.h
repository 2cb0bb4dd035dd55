#pragma once
// The CDATA markers tidy puts around the content of style and script elements when it
// writes XHTML. Read as XML they are no text; read as HTML (a page that stays .html)
// they are: "<![CDATA[" in a style sheet opens a block that swallows the rules after
// it, and in a script it is a syntax error. Markers inside CSS and script comments
// work in both readings; other content (JSON, templates) gets none where the page is
// read as HTML.

#include <QString>

namespace CdataMarkers
{

// Whether a browser reads the page as XML: a file named .xhtml, .xht or .xml. Every
// other extension is served and opened as HTML; a name without one (a page not yet
// saved under a name) is read as XML only when its text opens with an XML declaration.
bool ReadAsXml(const QString &fileName, const QString &text);

// The text with each style and script element whose whole content stands in a bare
// CDATA section rewritten: CSS gets "/*<![CDATA[*/" ... "/*]]>*/", JavaScript
// "//<![CDATA[" ... "//]]>" on lines of their own; other content loses the markers
// where the page is read as HTML and keeps them where it is read as XML.
QString Mend(const QString &text, bool readAsXml);

} // namespace CdataMarkers
