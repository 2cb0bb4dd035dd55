#pragma once
// The text side of the document routines: where to put an item into the
// page head, how to set a body attribute, which file links to rewrite, and
// the small pieces of markup for links, images and sounds.
//
// Everything here works on a string and returns what to change, so the
// routines that drive the editors stay thin: they apply the change through
// the editor (as one undo step) and place the caret.
//
// Positions are 0-based indices into the text unless a name says otherwise.
// Given the source editor's Text (lines joined by CR LF), an index here is
// its SelStart minus one.

#include <QList>
#include <QString>

#include <functional>

struct HtmlToken;

namespace DocumentText
{

// Result of FindTagPair. Positions are 1-based, on the source editor's
// SelStart scale: closePosition is where the close tag starts,
// afterOpenPosition is the first character after the open tag.
struct TagPair {
    bool found = false;
    qsizetype closePosition = 0;
    qsizetype afterOpenPosition = 0;
};

// Finds the first open tag and the first close tag, both from the start of
// the text. An open tag written as "<name>" also matches the start tag with
// attributes ("<head lang=\"en\">"); "<head>" does not match "<header>".
TagPair FindTagPair(const QString &text, const QString &openTag, const QString &closeTag, bool ignoreCase);

// One replacement in a text.
struct TextEdit {
    qsizetype position = 0; // 0-based
    qsizetype length = 0;   // characters replaced
    QString text;           // what goes there

    bool operator==(const TextEdit &) const = default;
};

// True when two of the edits replace some of the same characters, or one inserts
// inside what another replaces: no order of applying them keeps the text whole.
bool editsOverlap(QList<TextEdit> edits);
// Applies edits given in the coordinates of the original text, in any order.
// Edits that overlap are refused: the text comes back as it was (callers that
// plan edits check editsOverlap first, to tell the user).
QString applyEdits(const QString &text, QList<TextEdit> edits);

// Where an item for the page head goes. The caller puts the caret at
// `position`, inserts `insertText` and leaves the caret after it.
struct HeadInsertion {
    qsizetype position = 0;
    QString insertText;
    bool inHead = false; // false: no head and no html element, so it went to the caret
};

// codeView: the code view is live (an item at the start of a line gets its
// own indented line); otherwise the item goes in as it is.
HeadInsertion PlanInsertInHead(const QString &text, qsizetype caret, const QString &item, bool codeView);

// The change that gives the first body start tag the attribute, or no edit
// (found false) when there is no body tag or it already has the attribute. An event
// handler (onload, ...) already there takes the new script after its own
// ("a(); b();"), unless it holds that script already.
struct BodyAttributeChange {
    bool found = false;
    TextEdit edit; // replaces the whole body start tag
};
BodyAttributeChange PlanSetBodyAttribute(const QString &text, const QString &name, const QString &value);

// Rewrites "file://" links. Each link runs from "file://" to the double
// quote that closes it; a link not closed that way is left alone. The
// converter turns one link into its relative form.
using UrlConverter = std::function<QString(const QString &fileUrl)>;
QList<TextEdit> FindFileLinkEdits(const QString &text, const UrlConverter &toRelative);
QString FixFileLinks(const QString &text, const UrlConverter &toRelative);

// Markup for a file. URLs are expected already made relative (and, where
// needed, percent-encoded); the text is escaped for the attribute here.
QString LinkStartTag(const QString &url);
QString LinkEndTag();
// Two lines, each ended by CR LF: an embed tag and a bgsound tag.
QString SoundMarkup(const QString &url);
// width/height: written only when not 0. visualView adds the absolute
// positioning style the visual editor uses for dropped pictures.
QString ImageMarkup(const QString &url, int width, int height, const QString &alternativeText, int border,
                    bool visualView);

// Where the caret goes in a new page: one line above the first "</body>"
// (same column, or the end of that shorter line); -1 without "</body>".
qsizetype CaretToBodyPosition(const QString &text);

// Whether the page is XHTML: an XML declaration before its markup, a document type
// that names XHTML, or an html start tag in the XHTML namespace.
bool IsXhtmlPage(const QString &text);
// An empty element's tag ("<meta ...>") closed as XHTML writes it ("<meta ... />");
// a tag already closed so comes back unchanged.
QString XhtmlEmptyTag(const QString &tag);

// A new blank page: the page header (document type declaration and html
// start tag), then the head and an empty body.
QString NewPageSkeleton(const QString &pageHeader, bool startDesignMode);

// The credit footer put before "</body>" at a new page's first save. The program has
// no web site of its own, so the footer links to none.
QString CreditFooter();
// The text with the footer before the first "</body>" (any case); the text
// unchanged and *added false when it has none.
QString AddCreditFooter(const QString &text, bool *added = nullptr);

// Where a <base> element goes among a page's tokens: the index of the token it goes
// before (the one after the head start tag, else the first start tag other than html, so
// that it never precedes the doctype; the end when there is none); -1 when the page has a
// base of its own.
qsizetype BaseElementToken(const QList<HtmlToken> &tokens);

} // namespace DocumentText
