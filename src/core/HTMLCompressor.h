#pragma once
// Makes an HTML file smaller before it is uploaded: line breaks and runs of blanks go,
// a few tags get shorter synonyms, double quotes around plain attribute values may go,
// centred paragraphs may become centre elements and webbot comments are removed.
//
// The work is byte-wise on the file's raw bytes; only ASCII letters are case-folded, so
// the bytes of UTF-8 (or any other encoding that keeps ASCII as ASCII) pass untouched.
// pre, textarea, script and style elements are never touched. White space is removed
// only where a browser would not show it (beside block and head tags); elsewhere a run
// becomes one blank, so the page's text reads the same.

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

    // Called at the start of each pass with its status text.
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

// The single passes, for the compressor and its tests.
namespace HtmlCompression
{
QByteArray removeRedundantQuotes(const QByteArray &html);
QByteArray removeLineBreaks(const QByteArray &html, bool removeWebbots);
QByteArray collapseRepeatedLineBreaks(const QByteArray &html);
QByteArray collapseSpaces(const QByteArray &html);
QByteArray replaceSimpleTags(const QByteArray &html);
QByteArray replaceBlockquotes(const QByteArray &html);
QByteArray centerParagraphs(const QByteArray &html);
// Whether white space beside this tag never shows (block and head elements).
bool isBlockTag(const QByteArray &lowerName);
} // namespace HtmlCompression
