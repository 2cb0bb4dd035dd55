#pragma once
// The page's way into the design view and back.
//
// A browser's DOM cannot hold everything a hand-written page holds: server code, entity
// references, the case and quoting of names, absent optional tags, the spacing between tags.
// So the page is not read back by serializing the DOM. Instead:
//  - prepare() makes the copy the design view loads: server code becomes placeholders the
//    DOM keeps (comments in text, private-use characters inside tags and raw text), and every
//    start tag gets an identity attribute (IdAttribute) naming it in the source;
//  - the design view reports the page as a flat list of items (start and end of elements
//    with an identity, text, other markup, comments, server code) once after loading and
//    again when the page is read back;
//  - writeBack() compares the two lists and takes every stretch the user did not change from
//    the original text, byte for byte; only what changed is written as new markup, and a
//    start tag whose attributes changed keeps the text of every attribute that did not.
//    New block elements (a rule, a table row, a list item) inserted at the start or end of a
//    line, or as the last one before their parent's end tag, go on a line of their own,
//    indented as the line they join or the element before them.

#include <QList>
#include <QString>

#include <utility>
#include <vector>

struct HtmlToken;

namespace DesignRoundTrip
{

// The attribute that names a source start tag in the design copy; the write-back drops it.
inline constexpr char IdAttribute[] = "data-tsl-id";
// The attribute of the <base> element added to a copy loaded from a file elsewhere.
inline constexpr char BaseAttribute[] = "data-tsl-base";
// Server code in text is loaded as a comment whose data starts with this character and the
// code's number.
inline constexpr char16_t ServerCommentMark = 0xE002;

struct Item {
    enum Kind : char {
        Start = 'S',   // an element with an identity: id, tag, attributes
        End = 'E',     // its end: id, tag
        Text = 'T',    // a text node (data)
        Raw = 'R',     // a text node of script, style and the like (data, not escaped)
        Markup = 'X',  // markup of an element without identity (data: its start or end tag)
        Comment = 'C', // a comment (data)
        Server = 'V',  // server code (id: its number)
        Doctype = 'D', // the document type declaration
    };
    Kind kind = Text;
    int id = 0;
    QString tag;
    QString data;
    QList<std::pair<QString, QString>> attributes;

    bool operator==(const Item &other) const = default;
};
using Items = std::vector<Item>;

// Reads the design view's report (a JSON array of arrays). False when it is not one.
bool parseItems(const QString &json, Items *items);
// Reads a report of changed parts only, each [first, end, items]: the loaded items from first
// up to end are replaced by these items. False when it is not such a report.
bool parseChanges(const QString &json, const Items &loaded, Items *items);

class Page
{
public:
    // baseHref: when not empty, a <base> element with this address is added to the design copy
    // (unless the page has its own), for a copy that is loaded from another folder.
    explicit Page(const QString &source = QString(), const QString &baseHref = QString());

    const QString &source() const { return m_source; }
    // The text the design view loads.
    const QString &designHtml() const { return m_design; }

    // How the markup the write-back writes itself (new elements, the start tag of an element
    // whose attributes changed) is spelt. What it copies from the source stays as written.
    enum class WrittenMarkup {
        AsDesigned, // as the design view reports it
        LowerCase,  // tag and attribute names in lower case, every value quoted
    };

    // The page after the design view's changes: `loaded` is the report made right after the
    // load, `now` the one made now.
    QString writeBack(const Items &loaded, const Items &now, WrittenMarkup written = WrittenMarkup::AsDesigned) const;

    // The original text of server code number n (empty when there is none).
    QString serverCode(int n) const;

private:
    struct Unit {
        enum Kind { StartTag, EndTag, Text, RawText, Comment, Doctype, Server, Other };
        Kind kind = Other;
        qsizetype start = 0; // in the source
        qsizetype end = 0;
        int id = 0;   // start tags: identity; server code: its number
        QString name; // start tags: lower-case name
        bool whitespace = false;
    };
    struct StartTag {
        QString masked;      // the tag's text with server code as placeholders
        QString writtenName; // the name as written
        qsizetype unit = -1; // index into m_units
    };
    struct Mapped {
        qsizetype start = -1; // -1: the item has no place of its own in the source
        qsizetype end = -1;
    };

    void build(const QString &baseHref);
    std::vector<Mapped> mapItems(const Items &items) const;
    qsizetype alignText(qsizetype from, qsizetype limit, const QString &data, std::vector<qsizetype> *offsets) const;
    QString startTagText(int id, const QList<std::pair<QString, QString>> *loaded,
                         const QList<std::pair<QString, QString>> &now) const;
    QString itemMarkup(const Item &item, const Items &loaded) const;
    QString unmask(const QString &text) const;
    QString lineBreaks(const QString &text) const;
    // New block markup inserted at `at`: on a line of its own when `at` starts or ends a line,
    // or comes before the parent's end tag on the line the element before it (which begins at
    // siblingStart, -1 when unknown) begins; indented as that element then.
    QString onOwnLine(qsizetype at, const QString &markup, qsizetype siblingStart) const;

    QString m_source;
    QString m_design;
    bool m_crlf = false;
    std::vector<Unit> m_units;
    std::vector<std::pair<qsizetype, qsizetype>> m_server; // source ranges of server code
    std::vector<StartTag> m_tags;                          // by identity (index 0 unused)
    std::vector<qsizetype> m_serverUnit;                   // unit index of server code n, -1 inside tags
    qsizetype m_doctypeUnit = -1;
};

} // namespace DesignRoundTrip
