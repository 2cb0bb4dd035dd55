#pragma once
// A small, forgiving HTML tokenizer for every part that reads tags.
//
// It splits a text into start tags (with their attributes), end tags,
// comments, doctypes, server code (<? ... ?>, <% ... %>) and text, and
// reports where each piece lies in the text (QString indices), so callers
// can change the source in place. It never fails: whatever is not markup
// is text. The contents of script, style, textarea, title and xmp
// elements are one text token each, so a "<" inside a script is not a tag.

#include <QList>
#include <QString>

#include <vector>

struct HtmlAttribute {
    QString name;          // lower case
    QString value;         // as written, without quotes, entities not decoded
    QChar quote;           // '"', '\'' or null when unquoted or without value
    bool hasValue = false; // false for a bare attribute such as "checked"
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    qsizetype valueStart = -1; // first character of the value (inside the quotes)
    qsizetype valueLength = 0;
    qsizetype end = 0; // one past the attribute's last character (closing quote included)
};

struct HtmlToken {
    enum Type { Text, StartTag, EndTag, Comment, Doctype, ServerCode };

    Type type = Text;
    qsizetype start = 0;             // index of the first character
    qsizetype end = 0;               // one past the last character
    QString name;                    // tags: the tag name in lower case
    QList<HtmlAttribute> attributes; // start tags only
    bool selfClosing = false;        // start tag written as <br/>
    bool rawText = false;            // text inside script, style and the like
    bool closed = true;              // false when the input ended inside the token

    qsizetype length() const { return end - start; }
    // The first attribute with this name (any case), or nullptr.
    const HtmlAttribute *attribute(const QString &name) const;
    bool isTag(const QString &lowerName) const { return (type == StartTag || type == EndTag) && name == lowerName; }
};

class HtmlTokenizer
{
public:
    explicit HtmlTokenizer(const QString &text);

    // Fills the next token; false at the end of the text.
    bool next(HtmlToken &token);

    // All tokens of a text.
    static QList<HtmlToken> tokenize(const QString &text);

    // Goes on reading at this index (outside any script or style content).
    void seek(qsizetype position);

    // Characters looked at so far: reading a text of n characters looks at no more
    // than a few times n, whatever the text, so that no page makes a reader slow.
    qsizetype charactersRead() const { return m_work; }

private:
    bool readTag(HtmlToken &token);
    bool readEndTag(HtmlToken &token);
    void readUntil(HtmlToken &token, HtmlToken::Type type, const QString &terminator, qsizetype from);
    bool readRawText(HtmlToken &token);
    void readTextRun(HtmlToken &token);

    qsizetype lastIndexOf(char16_t c);
    void markFailed(qsizetype nameEnd);

    QString m_text; // shared copy: cheap, and safe with temporaries
    qsizetype m_pos = 0;
    QString m_rawEndTag; // set after a start tag whose content is raw text
    qsizetype m_work = 0;

    // A "<" that opens no tag still has the rest of the text read to find that out;
    // what such a read learnt keeps the next "<" from reading it all again.
    qsizetype m_last[3] = {-2, -2, -2}; // last '>', '"' and '\'' (-2: not looked for yet)
    qsizetype m_failedNameStart = -1; // the last tag that did not close: its "<"
    qsizetype m_failedNameEnd = -1;   // and the end of its name
    std::vector<bool> m_failedFrom;     // positions between attributes from which no tag closes
    std::vector<qsizetype> m_visited;   // such positions of the tag being read
};
