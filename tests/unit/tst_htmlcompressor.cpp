/*
 * Tests the HTML compressor pass by pass against fixed input and output pairs, then checks whole
 * Compress runs with the upload settings or with chosen flags. The corpus test compresses every
 * page under kCorpus with each entry of kSettings. It then compares original and result through
 * readBack, a reduction built on the program's HtmlTokenizer that keeps only what a page holds and
 * shows; equal read-backs mean nothing visible or meaningful changed. PassEffects tells readBack
 * which changes the switched-on passes make on purpose, so that those read alike.
 * readBackSeesChanges checks that readBack still tells apart the changes that matter.
 */
#include "TestSupport.h"

#include "core/HTMLCompressor.h"
#include "core/HtmlTokenizer.h"

#include <QDirIterator>
#include <QTemporaryDir>

using namespace HtmlCompression;

namespace
{

// Elements the browsers' default style sheet lays out as blocks (or table parts, list
// items), and br: white space beside them starts or ends a line and never shows.
bool startsLine(const QString &name)
{
    // Built once on the first call. Names match exactly as the tokenizer gives them, so a name
    // missing from this set does not end a line in readBack.
    static const QSet<QString> names{
        "address", "article", "aside",  "blockquote", "body",   "br",     "caption",  "center", "col",
        "colgroup", "dd",     "details", "dialog",    "dir",    "div",    "dl",       "dt",     "fieldset",
        "figcaption", "figure", "footer", "form",     "frame",  "frameset", "h1",     "h2",     "h3",
        "h4",       "h5",     "h6",     "head",       "header", "hgroup", "hr",       "html",   "legend",
        "li",       "listing", "main",  "menu",       "nav",    "ol",     "optgroup", "option", "p",
        "plaintext", "pre",   "section", "summary",   "table",  "tbody",  "td",       "tfoot",  "th",
        "thead",    "tr",     "ul",     "xmp"};
    return names.contains(name);
}

// Elements that show something of their own inside a line.
bool showsInLine(const QString &name)
{
    // In readBack such a start tag takes the pending blank as shown white space, since the element
    // shows something within the line.
    static const QSet<QString> names{"img",   "input", "button", "select", "textarea", "iframe", "object",
                                     "embed", "video", "audio",  "canvas", "svg",      "math"};
    return names.contains(name);
}

bool isWhiteSpace(QChar c)
{
    // Only these five characters count as white space; any other character, a no-break space among
    // them, is visible text.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// What the switched-on passes change on purpose: the read-back takes a tag before and
// after its replacement as one, and leaves webbot comments out.
struct PassEffects {
    // When on, strong, em and strike read as b, i and s.
    bool simpleTags = false;
    // When on, blockquote reads as ul.
    bool blockquotes = false;
    // When on, a p whose only attribute is align=center reads as center.
    bool center = false;
    bool webbots = false; // webbot comments are left out
};

// Gives the tag name readBack writes, mapping each tag a switched-on pass replaces onto the name
// the pass writes instead. Original and compressed pages then read alike; with no effects the name
// is returned unchanged.
QString synonymName(const HtmlToken &t, const PassEffects &s)
{
    const QString &name = t.name;
    if (s.simpleTags) {
        if (name == u"strong")
            return QStringLiteral("b");
        if (name == u"em")
            return QStringLiteral("i");
        if (name == u"strike")
            return QStringLiteral("s");
    }
    if (s.blockquotes && name == u"blockquote")
        return QStringLiteral("ul");
    if (s.center) {
        // The end tags of p and center carry nothing that tells them apart, so both read as
        // "p|center". The "</p>" of a centred paragraph and the "</center>" that replaces it then
        // give the same text.
        if (t.type == HtmlToken::EndTag && (name == u"p" || name == u"center"))
            return QStringLiteral("p|center");
        const HtmlAttribute *align = t.attribute(QStringLiteral("align"));
        // Matches only a p with exactly one attribute, align, whose value is center in any case,
        // the paragraphs the center rows of the pass tests turn into center.
        if (name == u"p" && t.attributes.size() == 1 && align &&
            align->value.compare(u"center", Qt::CaseInsensitive) == 0)
            return QStringLiteral("center");
    }
    return name;
}

// Void elements: a "/" before their ">" means nothing to HTML (outside svg and math).
bool isVoid(const QString &name)
{
    // A self-closing slash on these is dropped by the spaces pass, so readBack ignores it there.
    static const QSet<QString> names{"area",  "base", "basefont", "bgsound", "br",    "col",   "embed", "frame",
                                     "hr",    "img",  "input",    "keygen",  "link",  "meta",  "param", "source",
                                     "track", "wbr"};
    return names.contains(name);
}

// A page as the program's tokenizer reads it, in the terms that decide what it holds and
// shows: every tag with its attribute names and values (and a self-closing "/" where it
// counts), comments, doctypes and server code as written, the content of script, style,
// title, textarea, xmp and plaintext as written, the text of pre and listing as written
// with their tags read as tags, and the text's visible characters with one blank where
// white space stands between two things shown on one line (a blank at a line's start or
// end, or beside a block, never shows).
QString readBack(const QByteArray &page, const PassEffects &effects)
{
    // Latin-1 maps each byte to one character, so any byte sequence reads without loss, UTF-8
    // included. Original and compressed bytes go through the same mapping.
    const QString text = QString::fromLatin1(page);
    QString out;
    // Room for the brackets and blanks readBack adds; this only sets capacity.
    out.reserve(text.size() + text.size() / 4);
    // space marks white space seen since the last shown thing; lineShows marks that something has
    // already been shown on the current line.
    bool space = false;
    bool lineShows = false;
    // A depth, not a flag, so a pre inside a pre is left only at the matching end tag.
    int asWritten = 0; // inside pre or listing
    // Writes one blank only when white space lies between two shown things on the same line. "a
    // b" gives "a b", while white space at a line's start gives nothing.
    auto beforeShown = [&] {
        if (space && lineShows)
            out += u' ';
        space = false;
        lineShows = true;
    };
    auto shown = [&](QStringView what) {
        beforeShown();
        out += what;
    };
    // Brackets text that is kept as written, so it cannot merge with the text around it, and "[a
    // b]" still differs from "[a b]".
    auto asIs = [&](QStringView what) {
        out += u'[';
        out += what;
        out += u']';
    };
    // Starting a line drops pending white space, so white space beside a block never shows.
    auto newLine = [&] {
        space = false;
        lineShows = false;
    };
    int foreign = 0; // inside svg or math
    // Writes a tag as its name plus each attribute's name and, when it has one, its value in
    // braces. Quoting and spacing between attributes then do not matter, but values and their
    // order do: <a href="x"> and <a href=x> both read "<a href={x}>".
    auto tagText = [&](const HtmlToken &t, const QString &name) {
        const bool end = t.type == HtmlToken::EndTag;
        QString tag = end ? QStringLiteral("</") : QStringLiteral("<");
        tag += name;
        // When a centred p is read as center, its attributes are left out, because the align
        // attribute is the one the centre pass removes. A real center tag keeps its attributes.
        if (name != u"center" || t.name == u"center") {
            for (const HtmlAttribute &a : t.attributes) {
                tag += u' ';
                tag += a.name;
                if (a.hasValue) {
                    tag += u"={";
                    tag += a.value;
                    tag += u'}';
                }
            }
        }
        // The slash is kept only where it counts, inside svg or math or on a non-void element, so
        // "<br />" and "<br>" read the same.
        const bool slashCounts = foreign > 0 || !isVoid(t.name);
        tag += t.selfClosing && slashCounts ? u" />" : u">";
        // A self-closing svg opens nothing. qMax stops a stray end tag from making the depth
        // negative.
        if (t.name == u"svg" || t.name == u"math") {
            if (end)
                foreign = qMax(0, foreign - 1);
            else if (!t.selfClosing)
                ++foreign;
        }
        return tag;
    };
    HtmlTokenizer tokenizer(text);
    HtmlToken t;
    while (tokenizer.next(t)) {
        // The token's exact source text, used where content is compared as written.
        const QStringView raw = QStringView(text).mid(t.start, t.length());
        // Inside pre or listing every token except their end tag is bracketed as written. Tags are
        // still normalised by tagText, but under their own names: the pass tests show that markup
        // inside pre is left as it is.
        if (asWritten > 0 && !(t.type == HtmlToken::EndTag && (t.name == u"pre" || t.name == u"listing"))) {
            if (t.type == HtmlToken::StartTag || t.type == HtmlToken::EndTag)
                asIs(tagText(t, t.name));
            else
                asIs(raw);
            // A nested pre raises the depth, so its end tag does not end the outer one.
            if (t.type == HtmlToken::StartTag && (t.name == u"pre" || t.name == u"listing"))
                ++asWritten;
            continue;
        }
        switch (t.type) {
        case HtmlToken::Text:
            // Raw-text content, such as that of script or style, must stay byte for byte, so it is
            // compared bracketed.
            if (t.rawText) {
                asIs(raw);
                break;
            }
            // Splits the text into runs of non-white characters and shows each one; white space
            // only marks that a blank may follow.
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (isWhiteSpace(raw.at(i))) {
                    space = true;
                    continue;
                }
                qsizetype j = i;
                while (j < raw.size() && !isWhiteSpace(raw.at(j)))
                    ++j;
                shown(raw.mid(i, j - i));
                // j - 1, because the loop's ++i then moves to j, the first white character after
                // the run.
                i = j - 1;
            }
            break;
        case HtmlToken::StartTag:
        case HtmlToken::EndTag: {
            const bool end = t.type == HtmlToken::EndTag;
            // A block or br ends the line and drops any pending white space. An inline element
            // that shows something takes the pending blank first. Other tags, such as b or span,
            // leave it pending, so in "one <b>two</b>" the blank still shows before "two".
            if (startsLine(t.name))
                newLine();
            else if (!end && showsInLine(t.name))
                beforeShown();
            // Synonyms apply here only, outside pre and listing.
            out += tagText(t, synonymName(t, effects));
            // Everything after a plaintext start tag is text up to the page's end, so the rest is
            // bracketed as written and reading stops.
            if (!end && t.name == u"plaintext") {
                asIs(QStringView(text).mid(t.end));
                return out;
            }
            if (t.name == u"pre" || t.name == u"listing")
                asWritten = end ? qMax(0, asWritten - 1) : asWritten + 1;
            break;
        }
        case HtmlToken::Comment:
            // Webbot comments drop out of the read-back only when their removal counts as an
            // intended change.
            if (!(effects.webbots && raw.startsWith(u"<!--webbot", Qt::CaseInsensitive)))
                out += raw;
            break;
        case HtmlToken::Doctype:
            // A doctype starts a line here, so white space beside it never counts.
            newLine();
            out += raw;
            break;
        case HtmlToken::ServerCode:
            shown(raw); // what it writes may show
            break;
        }
    }
    return out;
}

// The first difference of two texts, with some context, for a failure message.
QString firstDifference(const QString &expected, const QString &actual)
{
    // i is the length of the common start. The message shows 240 characters of each text from 120
    // before i; for i = 500 that is characters 380 to 619.
    qsizetype i = 0;
    while (i < expected.size() && i < actual.size() && expected.at(i) == actual.at(i))
        ++i;
    const qsizetype from = qMax<qsizetype>(0, i - 120);
    return QStringLiteral("differs at %1:\n%2\n---\n%3").arg(i).arg(expected.mid(from, 240), actual.mid(from, 240));
}

// The setting combinations that decide what the compressor does: quote removal on and
// off with each way of treating white space, the tag passes on and off.
struct Setting {
    // The row name shown in a corpus failure.
    const char *name;
    // The compressor flags in the order of THTMLCompressor's members that compressorFor sets.
    bool invCommas, allReturns, returns, spaces, simpleTags, blockquoteToUl, center, webbots;
};
// keptAsWritten uses the first two entries; the corpus test uses all of them.
constexpr Setting kSettings[] = {
    {"upload", false, true, true, true, true, false, false, true},
    {"every pass", true, true, true, true, true, true, true, true},
    {"quotes alone", true, false, false, false, false, false, false, false},
    {"quotes, all returns", true, true, false, false, false, false, false, false},
    {"quotes, all returns, spaces", true, true, false, true, false, false, false, false},
    {"quotes, returns", true, false, true, false, false, false, false, false},
    {"quotes, returns, spaces", true, false, true, true, false, false, false, false},
    {"quotes, spaces", true, false, false, true, false, false, false, false},
    {"all returns", false, true, false, false, false, false, false, true},
    {"returns, spaces", false, false, true, true, false, false, false, false},
    {"spaces", false, false, false, true, false, false, false, false},
    {"tag passes", false, false, false, false, true, true, true, false},
};

// Copies each flag of a setting onto a default compressor.
THTMLCompressor compressorFor(const Setting &s)
{
    THTMLCompressor c;
    c.InvCommas = s.invCommas;
    c.AllReturns = s.allReturns;
    c.Returns = s.returns;
    c.Spaces = s.spaces;
    c.SimpleTags = s.simpleTags;
    c.BlockquoteToUl = s.blockquoteToUl;
    c.Center = s.center;
    c.Webbots = s.webbots;
    return c;
}

// Loads, compresses and returns the result with the upload settings, the pipeline the
// hidden-element and white-space rows check.
QByteArray uploadCompressed(const QByteArray &page)
{
    THTMLCompressor compressor = THTMLCompressor::forUpload();
    compressor.LoadFromBytes(page);
    compressor.Compress();
    return compressor.bytes();
}

// The folder searched for corpus pages. With no pages there, the corpus test fails with a message
// instead of passing with no rows.
const QString kCorpus = QStringLiteral("/usr/share/doc/python3/html");

} // namespace

class TestHtmlCompressor : public QObject
{
    Q_OBJECT

private slots:
    void lineBreaks_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // Line breaks beside block tags go; between words or inline tags they become one blank.
        QTest::newRow("between paragraphs") << QByteArray("<p>a</p>\r\n<p>b</p>") << QByteArray("<p>a</p><p>b</p>");
        QTest::newRow("two words keep a blank") << QByteArray("hello\r\nworld") << QByteArray("hello world");
        QTest::newRow("after an inline end tag")
            << QByteArray("<b>hello</b>\r\nworld") << QByteArray("<b>hello</b> world");
        QTest::newRow("between inline tags")
            << QByteArray("<tt>a</tt>\n<label>b</label>") << QByteArray("<tt>a</tt> <label>b</label>");
        QTest::newRow("indented block") << QByteArray("<ul>\n  <li>a</li>\n  <li>b</li>\n</ul>\n")
                                        << QByteArray("<ul><li>a</li><li>b</li></ul>");
        // A run of CR and LF in any mix counts as one break and gives one blank.
        QTest::newRow("lone CR and LF runs") << QByteArray("a\r\r\n\nb") << QByteArray("a b");
        // Breaks inside a tag are left alone.
        QTest::newRow("inside a tag untouched") << QByteArray("<a\r\nhref=x>t</a>") << QByteArray("<a\r\nhref=x>t</a>");
        QTest::newRow("pre untouched") << QByteArray("<pre>\r\n  a\r\n</pre>\r\n<p>x</p>")
                                       << QByteArray("<pre>\r\n  a\r\n</pre><p>x</p>");
        QTest::newRow("upper-case PRE") << QByteArray("<PRE>a\nb</PRE>") << QByteArray("<PRE>a\nb</PRE>");
        // Only the name pre itself counts, in any case; text in "preview" is joined.
        QTest::newRow("preview is no pre")
            << QByteArray("<preview>a\nb</preview>") << QByteArray("<preview>a b</preview>");
        QTest::newRow("script untouched") << QByteArray("<script>\nvar a = 1;\n// x\nb();\n</script>")
                                          << QByteArray("<script>\nvar a = 1;\n// x\nb();\n</script>");
        QTest::newRow("style untouched") << QByteArray("<style>\np { }\n</style>")
                                         << QByteArray("<style>\np { }\n</style>");
        // An unclosed textarea holds everything up to the page's end as written.
        QTest::newRow("unclosed textarea to the end")
            << QByteArray("<p>a</p>\n<textarea>\nx\n\n<p>b</p>\n") << QByteArray("<p>a</p><textarea>\nx\n\n<p>b</p>\n");
        QTest::newRow("webbot comment removed")
            << QByteArray("<p>a</p>\r\n<!--webbot bot=\"Timestamp\" -->\r\n<p>b</p>") << QByteArray("<p>a</p><p>b</p>");
        // After a removed webbot comment the breaks that follow are still handled.
        QTest::newRow("scan resumes behind a webbot")
            << QByteArray("x<!--webbot bot=\"a\" -->\n<b>y</b>\nz") << QByteArray("x <b>y</b> z");
        QTest::newRow("other comments kept")
            << QByteArray("<!-- note -->\n<p>a</p>") << QByteArray("<!-- note --><p>a</p>");
        QTest::newRow("utf-8 bytes untouched")
            << QByteArray("<p>gr\xc3\xbc\xc3\x9f\ndich</p>") << QByteArray("<p>gr\xc3\xbc\xc3\x9f dich</p>");
    }
    void lineBreaks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        // The second argument switches the removal of webbot comments; webbotKeptWhenOff passes
        // false.
        QCOMPARE(removeLineBreaks(input, true), expected);
    }

    void webbotKeptWhenOff()
    {
        const QByteArray input("<p>a</p>\n<!--webbot bot=\"x\" -->");
        QCOMPARE(removeLineBreaks(input, false), QByteArray("<p>a</p><!--webbot bot=\"x\" -->"));
    }

    void repeatedLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // Only a run of the same single break collapses, LF or CR. A repeated CRLF pair stays.
        QTest::newRow("LF LF") << QByteArray("a\n\n\nb") << QByteArray("a\nb");
        QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArray("a\rb");
        QTest::newRow("CRLF pairs differ") << QByteArray("a\r\n\r\nb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("pre untouched") << QByteArray("<pre>a\n\nb</pre>") << QByteArray("<pre>a\n\nb</pre>");
    }
    void repeatedLineBreaks()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(collapseRepeatedLineBreaks(input), expected);
    }

    void spaces_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("six blanks to one") << QByteArray("a      b") << QByteArray("a b");
        QTest::newRow("blank before >") << QByteArray("<p class=x >a</p>") << QByteArray("<p class=x>a</p>");
        // Void elements lose the slash before ">".
        QTest::newRow("slash of a void element") << QByteArray("a<br />b<img src=\"x.png\"/>") << QByteArray("a<br>b<img src=\"x.png\">");
        // A non-void element keeps its slash.
        QTest::newRow("slash of another element kept") << QByteArray("a<div />b") << QByteArray("a<div />b");
        QTest::newRow("slash in svg kept") << QByteArray("<svg><link href=\"x\" /><path/></svg><br/>")
                                           << QByteArray("<svg><link href=\"x\" /><path/></svg><br>");
        // An unquoted value ending in "/" keeps the slash, and the blank that keeps it apart from
        // ">" stays too.
        QTest::newRow("slash of a value kept, with its blank")
            << QByteArray("<img src=x/ >") << QByteArray("<img src=x/ >");
        QTest::newRow("slash of a value kept, without a blank")
            << QByteArray("<img src=x/>") << QByteArray("<img src=x/>");
        // A slash standing alone in an svg tag keeps the blank after it.
        QTest::newRow("blank after a lone slash kept")
            << QByteArray("<svg width=\"20\" / ><g / ></g></svg>") << QByteArray("<svg width=\"20\" / ><g / ></g></svg>");
        QTest::newRow("blank after a void element's slash")
            << QByteArray("a<br / >b") << QByteArray("a<br>b");
        // Blanks beside a table tag go, whatever the tag's case.
        QTest::newRow("beside a table tag") << QByteArray("<div> <TABLE>") << QByteArray("<div><TABLE>");
        QTest::newRow("between inline tags kept") << QByteArray("<b>a</b> <i>b</i>") << QByteArray("<b>a</b> <i>b</i>");
        QTest::newRow("tt and label are inline")
            << QByteArray("<b>a</b> <tt>b</tt> <label>c</label>") << QByteArray("<b>a</b> <tt>b</tt> <label>c</label>");
        // The blanks between head, link and title go, since nothing in a head shows.
        QTest::newRow("link of a head") << QByteArray("<head> <link rel=a> <title>t</title>")
                                        << QByteArray("<head><link rel=a><title>t</title>");
        QTest::newRow("paragraph start") << QByteArray("x</p>  <p> y") << QByteArray("x</p><p>y");
        QTest::newRow("attribute value kept")
            << QByteArray("<img alt=\"a   b\"  src=x>") << QByteArray("<img alt=\"a   b\" src=x>");
        QTest::newRow("single-quoted value kept")
            << QByteArray("<img alt='a   b' >") << QByteArray("<img alt='a   b'>");
        QTest::newRow("textarea untouched")
            << QByteArray("<textarea>a   b </textarea>") << QByteArray("<textarea>a   b </textarea>");
        QTest::newRow("script untouched")
            << QByteArray("<script>a  =  '  >';</script>") << QByteArray("<script>a  =  '  >';</script>");
        // Blanks around "=" go, while the quoted value keeps its own blanks.
        QTest::newRow("blanks around = before a value")
            << QByteArray("<input value = \"a    b\"  name =x>") << QByteArray("<input value=\"a    b\" name=x>");
        QTest::newRow("single quotes after blanks")
            << QByteArray("<input value =  'a    b'>") << QByteArray("<input value='a    b'>");
        // Server code is left alone, but the blanks after its closing "?>" still collapse.
        QTest::newRow("php code") << QByteArray("<p>a <?php  if ($a  >  1)  echo  'x';  ?>  b</p>")
                                  << QByteArray("<p>a <?php  if ($a  >  1)  echo  'x';  ?> b</p>");
        QTest::newRow("asp code") << QByteArray("<p><%  Response.Write(\"a   b\")  %></p>")
                                  << QByteArray("<p><%  Response.Write(\"a   b\")  %></p>");
        // Server code inside a tag keeps the whole tag as written.
        QTest::newRow("php code in a tag")
            << QByteArray("<input  <?php  if ($on)  echo 'checked';  ?>  name=\"x\" >")
            << QByteArray("<input  <?php  if ($on)  echo 'checked';  ?>  name=\"x\" >");
        QTest::newRow("end tag") << QByteArray("<b>a</b  >") << QByteArray("<b>a</b>");
    }
    void spaces()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(collapseSpaces(input), expected);
    }

    void simpleTags_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("strong") << QByteArray("<strong>a</strong>") << QByteArray("<b>a</b>");
        QTest::newRow("upper-case STRONG") << QByteArray("<STRONG>a</STRONG>") << QByteArray("<b>a</b>");
        // Only strong, em and strike are replaced, in any case; an existing B keeps its upper
        // case.
        QTest::newRow("upper-case B kept") << QByteArray("<B>a</B>") << QByteArray("<B>a</B>");
        QTest::newRow("em and strike") << QByteArray("<em>a</em><strike>b</strike>") << QByteArray("<i>a</i><s>b</s>");
        // A tag with attributes is left whole. The nested row shows that end tags are paired with
        // their start tags: the inner em becomes i, the outer one keeps its end tag.
        QTest::newRow("with attributes kept whole")
            << QByteArray("<em class=x>a</em>") << QByteArray("<em class=x>a</em>");
        QTest::newRow("nested, outer with attributes")
            << QByteArray("<em id=a><em>b</em>c</em>") << QByteArray("<em id=a><i>b</i>c</em>");
        QTest::newRow("emphasis is no em")
            << QByteArray("<emphasis>a</emphasis>") << QByteArray("<emphasis>a</emphasis>");
        QTest::newRow("inside pre untouched")
            << QByteArray("<pre><strong>a</strong></pre>") << QByteArray("<pre><strong>a</strong></pre>");
        QTest::newRow("inside script untouched")
            << QByteArray("<script>s='<em>';</script>") << QByteArray("<script>s='<em>';</script>");
        QTest::newRow("end tag with a blank")
            << QByteArray("<strong>a</strong >b") << QByteArray("<b>a</b>b");
        // An end tag with no start tag before it stays.
        QTest::newRow("stray end tag kept") << QByteArray("a</strong>") << QByteArray("a</strong>");
    }
    void simpleTags()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(replaceSimpleTags(input), expected);
    }

    void blockquotes()
    {
        // A bare blockquote is replaced whatever its case; one with attributes stays.
        QCOMPARE(replaceBlockquotes("<BlockQuote>a</blockquote><blockquote cite=x>"),
                 QByteArray("<ul>a</ul><blockquote cite=x>"));
    }

    void quotes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // Quotes go only where the value needs none: not empty, and without blanks, "=", a back
        // tick, ">" or a single quote anywhere in the tag.
        QTest::newRow("plain number") << QByteArray("<td width=\"100\">") << QByteArray("<td width=100>");
        QTest::newRow("alt of two words kept")
            << QByteArray("<img alt=\"two words\">") << QByteArray("<img alt=\"two words\">");
        QTest::newRow("title of two words kept")
            << QByteArray("<a title=\"two words\">") << QByteArray("<a title=\"two words\">");
        QTest::newRow("single quote keeps all")
            << QByteArray("<a href=\"x\" title='y'>") << QByteArray("<a href=\"x\" title='y'>");
        QTest::newRow("empty value kept") << QByteArray("<input value=\"\">") << QByteArray("<input value=\"\">");
        QTest::newRow("equals sign kept") << QByteArray("<a href=\"p?a=b\">") << QByteArray("<a href=\"p?a=b\">");
        // A value ending in "/" needs a blank after it when it comes last, or the slash would join
        // ">". Before a self-closing slash it keeps its quotes.
        QTest::newRow("ends in slash, last") << QByteArray("<a href=\"dir/\">") << QByteArray("<a href=dir/ >");
        QTest::newRow("ends in slash, then another") << QByteArray("<a href=\"dir/\" title=\"t\">")
                                                     << QByteArray("<a href=dir/ title=t>");
        QTest::newRow("ends in slash, before a slash") << QByteArray("<a href=\"dir/\"/>")
                                                       << QByteArray("<a href=\"dir/\"/>");
        // Inside pre the quotes still go, while the text and its breaks stay.
        QTest::newRow("in a pre") << QByteArray("<pre>a  <span class=\"k\">if</span>\n\n  b</pre>")
                                  << QByteArray("<pre>a  <span class=k>if</span>\n\n  b</pre>");
        // Without quotes it would need a blank before ">"; a pre's markup gets none.
        QTest::newRow("ends in slash, last, in a pre") << QByteArray("<pre><a href=\"dir/\">d</a></pre>")
                                                       << QByteArray("<pre><a href=\"dir/\">d</a></pre>");
        QTest::newRow("back tick kept") << QByteArray("<a title=\"a`b\">") << QByteArray("<a title=\"a`b\">");
        QTest::newRow("angle kept") << QByteArray("<a title=\"a>b\">x") << QByteArray("<a title=\"a>b\">x");
        QTest::newRow("several") << QByteArray("<img src=\"a.gif\" width=\"10\" alt=\"A B\">")
                                 << QByteArray("<img src=a.gif width=10 alt=\"A B\">");
        QTest::newRow("script untouched")
            << QByteArray("<script>x=\"a\";</script>") << QByteArray("<script>x=\"a\";</script>");
        QTest::newRow("comment untouched")
            << QByteArray("<!-- <a href=\"x\"> -->") << QByteArray("<!-- <a href=\"x\"> -->");
        QTest::newRow("text quotes untouched") << QByteArray("say \"hi\"") << QByteArray("say \"hi\"");
        // Without quotes a "/" before ">" would join the value: alt would read "Logo/".
        QTest::newRow("before a self-closing slash")
            << QByteArray("<img src=\"logo.png\" alt=\"Logo\"/>") << QByteArray("<img src=logo.png alt=\"Logo\"/>");
        QTest::newRow("button before a slash")
            << QByteArray("<input type=\"submit\" value=\"Go\" />") << QByteArray("<input type=submit value=Go />");
        // Without a blank after it the value would take in the next attribute.
        QTest::newRow("glued attributes")
            << QByteArray("<a href=\"x\"title=\"t\">") << QByteArray("<a href=\"x\"title=t>");
        // The blanks around "=" are left to the spaces pass.
        QTest::newRow("blanks around =") << QByteArray("<a href = \"x\">") << QByteArray("<a href = x>");
        QTest::newRow("line break after a value")
            << QByteArray("<a href=\"x\"\ntitle=\"t\">") << QByteArray("<a href=x\ntitle=t>");
        QTest::newRow("php code in a value")
            << QByteArray("<a href=\"<?php echo $u ?>\">") << QByteArray("<a href=\"<?php echo $u ?>\">");
        // End tags are left as they are.
        QTest::newRow("end tags untouched") << QByteArray("</a title=\"x\">") << QByteArray("</a title=\"x\">");
    }
    void quotes()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(removeRedundantQuotes(input), expected);
    }

    void center_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // A centred paragraph becomes center only when its own end tag closes it.
        QTest::newRow("plain") << QByteArray("<p align=center>a</p>") << QByteArray("<center>a</center>");
        QTest::newRow("quoted, upper case")
            << QByteArray("<P ALIGN=\"CENTER\">a</P>") << QByteArray("<center>a</center>");
        // The first paragraph ends where the second starts and has no end tag of its own, so only
        // the second one changes.
        QTest::newRow("two openings, one end") << QByteArray("<p align=center>a<p align=center>b</p>")
                                               << QByteArray("<p align=center>a<center>b</center>");
        // A div inside ends the paragraph, so the later "</p>" is not its end and nothing changes.
        QTest::newRow("paragraph ended by a block") << QByteArray("<p align=center>a<div>b</div></p>")
                                                    << QByteArray("<p align=center>a<div>b</div></p>");
        QTest::newRow("paragraph ended by the next centred one")
            << QByteArray("<p align=center>a\n<p align=center>b</p>") << QByteArray("<p align=center>a\n<center>b</center>");
        // The cell's end closes the paragraph, so nothing changes.
        QTest::newRow("paragraph ended by its cell")
            << QByteArray("<table><tr><td><p align=center>a</td><td>b</p>")
            << QByteArray("<table><tr><td><p align=center>a</td><td>b</p>");
        QTest::newRow("no end tag stays")
            << QByteArray("<p align=center>a<p>b</p>") << QByteArray("<p align=center>a<p>b</p>");
        QTest::newRow("other paragraphs kept")
            << QByteArray("<p>a</p><p align=center>b</p>") << QByteArray("<p>a</p><center>b</center>");
        QTest::newRow("inside pre untouched")
            << QByteArray("<pre><p align=center>a</p></pre>") << QByteArray("<pre><p align=center>a</p></pre>");
    }
    void center()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(centerParagraphs(input), expected);
    }

    // White space between two runs of text never goes completely: elements that show
    // nothing (script, style, link, meta, param, noscript, comments) do not end a line.
    void textBesideHiddenElements_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("script") << QByteArray("<p>one <script>f()</script> two</p>")
                                << QByteArray("<p>one <script>f()</script> two</p>");
        QTest::newRow("style") << QByteArray("<p>one <style>p{}</style> two</p>")
                               << QByteArray("<p>one <style>p{}</style> two</p>");
        QTest::newRow("link") << QByteArray("<p>one <link rel=x> two</p>") << QByteArray("<p>one <link rel=x> two</p>");
        QTest::newRow("meta") << QByteArray("<p>one\r\n<meta name=x>\r\ntwo</p>")
                              << QByteArray("<p>one <meta name=x> two</p>");
        QTest::newRow("param") << QByteArray("<object>one <param name=x> two</object>")
                               << QByteArray("<object>one <param name=x> two</object>");
        QTest::newRow("noscript") << QByteArray("<p>one <noscript>no</noscript> two</p>")
                                  << QByteArray("<p>one <noscript>no</noscript> two</p>");
        // The blank before a comment goes and the one after it stays, so the words stay apart.
        QTest::newRow("comment") << QByteArray("<p>one <!-- c --> two</p>") << QByteArray("<p>one<!-- c --> two</p>");
        QTest::newRow("line breaks") << QByteArray("<p>one\n  <script>f()</script>\n  two</p>")
                                     << QByteArray("<p>one <script>f()</script> two</p>");
        // A whole head with its line breaks loses all of its white space; the title's text is kept
        // as written.
        QTest::newRow("a page's head shows nothing")
            << QByteArray("<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>T  t</title>\n"
                          "  <script src=\"a.js\"></script>\n  <link rel=\"x\">\n</head>\n<body>\n<p>a</p>\n</body>\n"
                          "</html>\n")
            << QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>T  t</title>"
                          "<script src=\"a.js\"></script><link rel=\"x\"></head><body><p>a</p></body></html>");
        QTest::newRow("between comments") << QByteArray("<div>a</div>\n<!-- a -->\n<!-- b -->\n<div>b</div>")
                                          << QByteArray("<div>a</div><!-- a --><!-- b --><div>b</div>");
        QTest::newRow("between text and a comment") << QByteArray("a\n<!-- a -->\n<!-- b -->\nb")
                                                    << QByteArray("a<!-- a --><!-- b --> b");
        QTest::newRow("doctype between words") << QByteArray("Hello <!DOCTYPE html> world")
                                               << QByteArray("Hello <!DOCTYPE html> world");
        QTest::newRow("doctype between lines") << QByteArray("<p>Hello\r\n<!DOCTYPE html>\r\nworld</p>")
                                               << QByteArray("<p>Hello <!DOCTYPE html> world</p>");
        // Text in a head starts the body, so blanks between the words that follow stay.
        QTest::newRow("text in a head starts the body")
            << QByteArray("<head><title>t</title>\n hello <b>x</b> <script>f()</script> y")
            << QByteArray("<head><title>t</title>hello <b>x</b> <script>f()</script> y");
    }
    void textBesideHiddenElements()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(uploadCompressed(input), expected);
    }

    // White space beside a line-breaking tag goes only where the browser takes the tag:
    // beside one it ignores (a body in the body, a cell outside a table, an end tag whose
    // element is not open) it moves behind the tag, as if the tag were not there. Text
    // written straight into a table is moved in front of it by the browser, beside the
    // text before the table: the white space on both sides of it stays.
    void whiteSpaceBesideTags_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        // The blank after an ignored body tag stays, as if the tag were not there.
        QTest::newRow("body in the body") << QByteArray("one <body> two") << QByteArray("one<body> two");
        QTest::newRow("second html and head")
            << QByteArray("<p>a</p>\n<p>b <html> c <head> d</p>") << QByteArray("<p>a</p><p>b<html> c<head> d</p>");
        QTest::newRow("li end tag without a list")
            << QByteArray("<p>x</p>\n<p>three </li> four</p>") << QByteArray("<p>x</p><p>three</li> four</p>");
        QTest::newRow("li end tag of an item") << QByteArray("<ul>\n<li>a </li>\n<li>b</li>\n</ul>")
                                                << QByteArray("<ul><li>a</li><li>b</li></ul>");
        QTest::newRow("cell outside a table") << QByteArray("five <td> six") << QByteArray("five<td> six");
        QTest::newRow("table laid out over lines")
            << QByteArray("<table>\n<tr>\n<td> a </td>\n</tr>\n</table>") << QByteArray("<table><tr><td>a</td></tr></table>");
        // The blank before the table stays beside "text"; the one after the table goes.
        QTest::newRow("text before a table")
            << QByteArray("text <table><tr><td>a</td></tr></table> after")
            << QByteArray("text <table><tr><td>a</td></tr></table>after");
        // Text written straight into the table keeps the white space on both sides.
        QTest::newRow("text straight in a table")
            << QByteArray("<table><tr><td>a</td></tr>\n junk \n<tr><td>b</td></tr></table>")
            << QByteArray("<table><tr><td>a</td></tr> junk <tr><td>b</td></tr></table>");
        QTest::newRow("stray div end tag") << QByteArray("<div>a</div>\n</div>\nb") << QByteArray("<div>a</div></div>b");
        QTest::newRow("seven </div> eight") << QByteArray("<p>seven </div> eight</p>") << QByteArray("<p>seven</div> eight</p>");
        QTest::newRow("end of the page") << QByteArray("<p>a</p>\n</body>\n</html>\n") << QByteArray("<p>a</p></body></html>");
        // The blanks inside the select are kept as single blanks.
        QTest::newRow("select keeps its blanks") << QByteArray("<select>\n<option>a\n<div> b</div>\n</select>")
                                                 << QByteArray("<select><option>a <div> b</div> </select>");
        // The form's end tag leaves the div open, so the blank after it stays.
        QTest::newRow("form end leaves its div open")
            << QByteArray("<form><div>a </form> b</div>") << QByteArray("<form><div>a</form> b</div>");
        // "</h2>" closes the h1, so the blank after it goes as well.
        QTest::newRow("heading closed by another heading's end tag")
            << QByteArray("<h1>a </h2> b") << QByteArray("<h1>a</h2>b");
        QTest::newRow("div end tag inside a cell of the div")
            << QByteArray("<div><table><tr><td>a </div> b</td></tr></table></div>")
            << QByteArray("<div><table><tr><td>a</div> b</td></tr></table></div>");
    }
    void whiteSpaceBesideTags()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(uploadCompressed(input), expected);
    }

    // What these elements and server code hold reaches the output byte for byte, with
    // the upload's settings and with every pass.
    void keptAsWritten_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("xmp") << QByteArray("<p>a</p>\n<xmp>a  <b>  b</b>\n\n c</xmp>\n")
                             << QByteArray("<xmp>a  <b>  b</b>\n\n c</xmp>");
        QTest::newRow("listing") << QByteArray("<listing>a  <strong>b</strong>\n\n  c</listing>")
                                 << QByteArray("<listing>a  <strong>b</strong>\n\n  c</listing>");
        QTest::newRow("plaintext") << QByteArray("<p>a</p>\n<plaintext>  x\n\n  <p align=center> y</p>  \n")
                                   << QByteArray("<plaintext>  x\n\n  <p align=center> y</p>  \n");
        QTest::newRow("title") << QByteArray("<title>  A   <b>title</b> </title>")
                               << QByteArray("<title>  A   <b>title</b> </title>");
        QTest::newRow("pre in pre") << QByteArray("<pre><pre>a</pre>\n\n  <em>b</em></pre>")
                                    << QByteArray("<pre><pre>a</pre>\n\n  <em>b</em></pre>");
        QTest::newRow("end tag in a comment of a pre")
            << QByteArray("<pre>a <!-- </pre> -->\n\n  b</pre>") << QByteArray("<pre>a <!-- </pre> -->\n\n  b</pre>");
        QTest::newRow("end tag in a script of a pre")
            << QByteArray("<p>a</p>\n<pre><script>var end = \"</pre>\"\nvar n = 2</script></pre>\n")
            << QByteArray("<pre><script>var end = \"</pre>\"\nvar n = 2</script></pre>");
        QTest::newRow("end tag in server code of a pre")
            << QByteArray("<pre><?php // ... </pre>\necho \"total\"; ?>\n\n  a</pre>\n")
            << QByteArray("<pre><?php // ... </pre>\necho \"total\"; ?>\n\n  a</pre>");
        QTest::newRow("end tag in an attribute value of a pre")
            << QByteArray("<pre><a title=\"</pre>\">a\n\n  b</a></pre>")
            << QByteArray("<pre><a title=\"</pre>\">a\n\n  b</a></pre>");
        QTest::newRow("end tag in a textarea of a pre")
            << QByteArray("<pre><textarea></pre></textarea>\n\n  a</pre>")
            << QByteArray("<pre><textarea></pre></textarea>\n\n  a</pre>");
        QTest::newRow("script escaped, holding a script") << QByteArray(
            "<p>a</p>\n<script><!--\ndocument.write('<script src=\"c.js\"></script>'); // hit\nvar g = \"a    b\";\n//--></script>\n")
            << QByteArray("<script><!--\ndocument.write('<script src=\"c.js\"></script>'); // hit\nvar g = \"a    b\";\n//--></script>");
        // Only the text up to the second script end tag must stay; what follows is page text again
        // and may change.
        QTest::newRow("script escaped twice, to its second end tag") << QByteArray(
            "<script><!--<script>\nvar s = '</script>';\n</script>\nvar t = \"x    y\";\n--></script>\n<p>b</p>")
            << QByteArray("<script><!--<script>\nvar s = '</script>';\n</script>");
        QTest::newRow("script end tag after an escape closed") << QByteArray("<script><!-- a --> b</script>  \n<p>c</p>")
                                                               << QByteArray("<script><!-- a --> b</script><p>c</p>");
        QTest::newRow("end tag in a cell of a pre")
            << QByteArray("<pre>  a\n<table><tr><td>x</pre>\n</td></tr></table>  c    d\n</pre>\n")
            << QByteArray("<pre>  a\n<table><tr><td>x</pre>\n</td></tr></table>  c    d\n</pre>");
        QTest::newRow("end tag in a select of a pre")
            << QByteArray("<pre>a<select><option>o</pre></select>  c    d\n</pre>")
            << QByteArray("<pre>a<select><option>o</pre></select>  c    d\n</pre>");
        QTest::newRow("end tag in an iframe of a pre") << QByteArray("<pre><iframe></pre></iframe>  c    d\n</pre>")
                                                       << QByteArray("<pre><iframe></pre></iframe>  c    d\n</pre>");
        QTest::newRow("end tag in a noembed of a pre") << QByteArray("<pre><noembed></pre></noembed>  c\n</pre>")
                                                       << QByteArray("<pre><noembed></pre></noembed>  c\n</pre>");
        QTest::newRow("end tag in a noframes of a pre") << QByteArray("<pre><noframes></pre></noframes>  c\n</pre>")
                                                        << QByteArray("<pre><noframes></pre></noframes>  c\n</pre>");
        QTest::newRow("end tag in a math mi of a pre") << QByteArray("<pre><math><mi></pre></mi></math>  c\n</pre>")
                                                       << QByteArray("<pre><math><mi></pre></mi></math>  c\n</pre>");
        QTest::newRow("end tag in an svg title of a pre")
            << QByteArray("<pre><svg><title><!--</title>--></pre></title></svg>  c\n</pre>")
            << QByteArray("<pre><svg><title><!--</title>--></pre></title></svg>  c\n</pre>");
        // Only from the start tag's ">" on, because with every pass on the quotes of name="t" go.
        QTest::newRow("textarea") << QByteArray("<textarea name=\"t\">  a\r\n\r\n  b</textarea>")
                                  << QByteArray(">  a\r\n\r\n  b</textarea>");
        // Only the server code must stay; the line breaks around it may go.
        QTest::newRow("php") << QByteArray("<p>\n<?php\n  if ($a  >  1) {\n    echo  \"<p  align=\\\"center\\\">\";\n  }\n?>\n</p>")
                             << QByteArray("<?php\n  if ($a  >  1) {\n    echo  \"<p  align=\\\"center\\\">\";\n  }\n?>");
        QTest::newRow("asp") << QByteArray("<b>a</b>\r\n<%  Response.Write(\"a   b\")\r\n\r\n%>\r\n")
                             << QByteArray("<%  Response.Write(\"a   b\")\r\n\r\n%>");
    }
    void keptAsWritten()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, kept);
        // Runs with the upload settings and with every pass on. contains lets the markup around
        // the kept text change.
        for (const Setting &setting : {kSettings[0], kSettings[1]}) {
            THTMLCompressor compressor = compressorFor(setting);
            compressor.LoadFromBytes(input);
            compressor.Compress();
            QVERIFY2(compressor.bytes().contains(kept), qPrintable(QString::fromLatin1(compressor.bytes())));
        }
    }

    // Every page of Debian's Python documentation, compressed with each combination of
    // settings, reads back with the same tags, attributes, comments and text, and with
    // white space wherever a browser shows it.
    void corpusReadsBackTheSame_data()
    {
        QTest::addColumn<QString>("page");
        QStringList pages;
        QDirIterator it(kCorpus, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pages << it.next();
        pages.sort();
        // A single empty row makes the test fail with its message instead of passing with no rows
        // at all.
        if (pages.isEmpty())
            QTest::newRow("python3-doc") << QString();
#if TESSALINE_ADDRESS_SANITIZER
        // Checked with the sanitizers, every page would take longer than a test may run;
        // every sixth page still gives the compressor each kind of page there is.
        const qsizetype step = 6;
#else
        // Every page; builds with the sanitizers take every sixth.
        const qsizetype step = 1;
#endif
        for (qsizetype i = 0; i < pages.size(); i += step)
            QTest::newRow(qPrintable(pages.at(i).mid(kCorpus.size() + 1))) << pages.at(i);
    }
    void corpusReadsBackTheSame()
    {
        QFETCH(QString, page);
        QVERIFY2(!page.isEmpty(), "no pages: python3-doc is not installed");
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        // The original's read-back depends only on the effects, so it is computed once for each
        // distinct set of effects.
        QHash<int, QString> expectedFor; // by the passes' effects
        for (const Setting &setting : kSettings) {
            THTMLCompressor compressor = compressorFor(setting);
            compressor.LoadFromBytes(original);
            compressor.Compress();
            // The compressed page is never larger than the original.
            QVERIFY(compressor.bytes().size() <= original.size());
            // removeLineBreaks takes the webbot flag and runs in the all-returns pass, so webbot
            // comments count as dropped only when both flags are on.
            const PassEffects effects{setting.simpleTags, setting.blockquoteToUl, setting.center,
                                      setting.webbots && setting.allReturns};
            // One bit for each effect; simpleTags together with webbots gives key 1 | 8 = 9.
            const int key = effects.simpleTags | effects.blockquotes << 1 | effects.center << 2 | effects.webbots << 3;
            if (!expectedFor.contains(key))
                expectedFor.insert(key, readBack(original, effects));
            const QString &expected = expectedFor[key];
            const QString actual = readBack(compressor.bytes(), effects);
            if (actual != expected)
                QFAIL(qPrintable(QLatin1String(setting.name) + QStringLiteral(": ") + firstDifference(expected, actual)));
        }
    }

    // The read-back the corpus test relies on tells apart what must stay apart.
    void readBackSeesChanges_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Each pair must read back differently with no effects switched on.
        QTest::newRow("joined words") << QByteArray("<p>one <script>f()</script> two") << QByteArray("<p>one<script>f()</script>two");
        QTest::newRow("value with a slash") << QByteArray("<img alt=\"Logo\"/>") << QByteArray("<img alt=Logo/>");
        // "href=xtitle=t" reads as one attribute with a different value.
        QTest::newRow("joined attributes") << QByteArray("<a href=\"x\"title=\"t\">") << QByteArray("<a href=xtitle=t>");
        QTest::newRow("collapsed pre") << QByteArray("<pre>a  b</pre>") << QByteArray("<pre>a b</pre>");
        QTest::newRow("changed value") << QByteArray("<a title=\"a  b\">") << QByteArray("<a title=\"a b\">");
        QTest::newRow("lost comment") << QByteArray("a<!-- x -->") << QByteArray("a");
        QTest::newRow("lost slash in svg") << QByteArray("<svg><link href=x /></svg>") << QByteArray("<svg><link href=x></svg>");
        // Unquoted, "a b" reads as two attributes.
        QTest::newRow("changed value in a pre") << QByteArray("<pre><a title=\"a b\">x</a></pre>")
                                                << QByteArray("<pre><a title=a b>x</a></pre>");
    }
    void readBackSeesChanges()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QVERIFY(readBack(before, {}) != readBack(after, {}));
    }

    void compressRunsPassesInOrder()
    {
        THTMLCompressor compressor;
        QStringList statuses;
        // Collects the status texts in the order the passes run.
        compressor.OnStatus = [&](const QString &text) { statuses << text; };
        compressor.BlockquoteToUl = true;
        compressor.LoadFromBytes(
            "<P ALIGN=\"center\">\r\n<strong>a</strong>    b\r\n</p>\r\n<blockquote>q</blockquote>");
        compressor.Compress();
        // The quotes of ALIGN go first, then the center pass turns the paragraph into center and
        // its end tag into "</center>". The statuses show five passes on by default, plus
        // blockquote.
        QCOMPARE(compressor.bytes(), QByteArray("<center><b>a</b> b</center><ul>q</ul>"));
        QCOMPARE(statuses, QStringList({"Removing superflious inverted commas in tags", "Removing all returns (CRLF)",
                                        "Removing Extra Spaces", "Replacing Simple Tags", "Replacing Blockquote",
                                        "Replacing Center"}));
        // A second run without a new load changes nothing.
        statuses.clear();
        // A second Compress without a new load emits no status, so the passes run once per load.
        compressor.Compress();
        QVERIFY(statuses.isEmpty());
    }

    void uploadSettings()
    {
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        compressor.LoadFromBytes("<p align=\"center\" class=\"x\">\r\n<em>a</em>\r\nb</p>\r\n");
        compressor.Compress();
        // Quotes and the centred paragraph stay with the upload's settings.
        QCOMPARE(compressor.bytes(), QByteArray("<p align=\"center\" class=\"x\"><i>a</i> b</p>"));
    }

    void returnsWithoutAllReturns()
    {
        // With AllReturns off the returns pass runs instead and collapses "\n\n" to one break;
        // with quote removal off its status comes first.
        THTMLCompressor compressor;
        compressor.AllReturns = false;
        compressor.InvCommas = false;
        compressor.Center = false;
        QStringList statuses;
        compressor.OnStatus = [&](const QString &text) { statuses << text; };
        compressor.LoadFromBytes("a\n\nb");
        compressor.Compress();
        QCOMPARE(compressor.bytes(), QByteArray("a\nb"));
        QCOMPARE(statuses.value(0), QStringLiteral("Removing returns (CRLF)"));
    }

    void emptyBufferDoesNothing()
    {
        THTMLCompressor compressor;
        int calls = 0;
        compressor.OnStatus = [&](const QString &) { ++calls; };
        // With nothing loaded Compress emits no status, nothing counts as compressed, and saving
        // fails with an error text.
        compressor.Compress();
        QCOMPARE(calls, 0);
        QVERIFY(!compressor.isCompressed());
        QString error;
        QVERIFY(!compressor.SaveToFile(QDir::temp().filePath("never-written.html"), &error));
        QVERIFY(!error.isEmpty());
    }

    void loadAndSave()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("page.html");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>a</p>\n<p>b</p>\n");
        file.close();
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        QVERIFY(compressor.LoadFromFile(source));
        compressor.Compress();
        const QString target = dir.filePath("out.html");
        QVERIFY(compressor.SaveToFile(target));
        QFile out(target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("<p>a</p><p>b</p>"));
        // A failed load leaves nothing to save, so the earlier result is not written again.
        QVERIFY(!compressor.LoadFromFile(dir.filePath("missing.html")));
        QVERIFY(!compressor.SaveToFile(target));
        // A folder cannot be replaced: the save reports it.
        compressor.LoadFromBytes("x");
        QString error;
        QVERIFY(!compressor.SaveToFile(dir.path(), &error));
        QVERIFY(!error.isEmpty());
    }
};

TESSALINE_TEST_MAIN(TestHtmlCompressor, QCoreApplication)
#include "tst_htmlcompressor.moc"
