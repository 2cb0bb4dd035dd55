#pragma once
// Makes an HTML file smaller before it is uploaded: line breaks and runs of blanks go,
// a few tags get shorter synonyms, double quotes around plain attribute values may go,
// centred paragraphs may become centre elements and webbot comments are removed.
//
// The work is byte-wise on the file's raw bytes; only ASCII letters are case-folded, so
// the bytes of UTF-8 (or any other encoding that keeps ASCII as ASCII) pass untouched.
// The page is read as a browser reads it:
// - xmp, plaintext, textarea, title, script (to the end tag a browser takes), style,
//   iframe, noembed, noframes and noscript elements and server code (<? ... ?>,
//   <% ... %>) are kept byte for byte, and so is the text of pre and listing elements up
//   to the end tag that reaches them (their tags lose quotes as any other);
// - white space goes in the page's head and beside the tags of line-breaking elements
//   (blocks, list items, table parts, br) where the browser takes the tag; a tag it
//   ignores is passed over, and elsewhere a run becomes one blank, so two runs of text
//   are never joined (a page that shows those elements inline loses the blank between
//   them); white space around a comment becomes one run after it;
// - attribute values are never changed, and quotes go only where HTML reads the value
//   back the same without them; the "/" before a void element's ">" goes with Spaces
//   (not inside svg or math, where it ends the element);
// - compressing the output again changes nothing.
// All switched-on passes run together in one walk over the text.

#include <QByteArray>
#include <QString>

#include <functional>

class THTMLCompressor
{
public:
    THTMLCompressor() = default;
    virtual ~THTMLCompressor() = default;

    // The passes, each switched on or off before Compress.
    bool InvCommas = true;       // remove double quotes around plain attribute values
    bool AllReturns = true;      // remove every removable line break
    bool Returns = true;         // collapse repeated line breaks (only without AllReturns)
    bool Spaces = true;          // collapse blanks
    bool SimpleTags = true;      // strong, em, strike -> b, i, s
    bool BlockquoteToUl = false; // blockquote -> ul
    bool Center = true;          // <p align=center>...</p> -> <center>...</center>
    bool Webbots = true;         // remove webbot comments with the line breaks

    // Told each switched-on pass's status text, in pass order, before the walk.
    std::function<void(const QString &)> OnStatus;

    // The settings the upload uses.
    static THTMLCompressor forUpload();

    // Reads the whole file; false when it cannot be read.
    bool LoadFromFile(const QString &path);
    void LoadFromBytes(const QByteArray &bytes);
    // Runs the switched-on passes. Does nothing on an empty or already compressed buffer.
    virtual void Compress();
    // Writes the buffer through the program's write routine; false (with the reason) when
    // nothing is loaded or the write fails.
    bool SaveToFile(const QString &path, QString *error = nullptr) const;

    const QByteArray &bytes() const { return m_buffer; }
    bool isCompressed() const { return m_compressed; }

private:
    void status(const char *text) const;

    QByteArray m_buffer;
    bool m_loaded = false;
    bool m_compressed = false;
};

// The passes, for the compressor and its tests.
namespace HtmlCompression
{
struct Passes {
    bool quotes = false;      // InvCommas
    bool allReturns = false;  // AllReturns
    bool returns = false;     // Returns (ignored with allReturns)
    bool spaces = false;      // Spaces
    bool simpleTags = false;  // SimpleTags
    bool blockquotes = false; // BlockquoteToUl
    bool center = false;      // Center
    bool webbots = false;     // Webbots (only with allReturns)
};
// The switched-on passes in one walk.
QByteArray compress(const QByteArray &html, const Passes &passes);

// One pass alone.
QByteArray removeRedundantQuotes(const QByteArray &html);
QByteArray removeLineBreaks(const QByteArray &html, bool removeWebbots);
QByteArray collapseRepeatedLineBreaks(const QByteArray &html);
QByteArray collapseSpaces(const QByteArray &html);
QByteArray replaceSimpleTags(const QByteArray &html);
QByteArray replaceBlockquotes(const QByteArray &html);
QByteArray centerParagraphs(const QByteArray &html);
// Whether white space beside this tag never shows: the tag starts or ends a line box
// (block-level elements and br).
bool isBlockTag(const QByteArray &lowerName);
} // namespace HtmlCompression
