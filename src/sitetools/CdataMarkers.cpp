/*
 * Rewrites CDATA markers inside style and script elements. Mend tokenizes the text and, for each
 * style or script start tag followed by a raw-text token, asks mendedContent for new content based
 * on the language languageOf picks from the tag's type. Only changed contents are spliced into the
 * output, the rest is copied as written, and a text with no change comes back as it was. CSS
 * markers end up inside block comments and JavaScript markers on lines of their own as line
 * comments. For any other type the markers are removed, unless ReadAsXml says the document is XML.
 */
#include "sitetools/CdataMarkers.h"

#include "core/AsciiChars.h"
#include "core/HtmlTokenizer.h"

#include <QFileInfo>

namespace CdataMarkers
{

namespace
{

const QString Open = QStringLiteral("<![CDATA[");
const QString Close = QStringLiteral("]]>");

enum class Language { Css, JavaScript, Other };

// The types a browser runs as JavaScript (compared in lower case, as written, without
// parameters: "text/javascript; charset=utf-8" runs nowhere).
bool isJavaScriptType(const QString &type)
{
    static const QStringList types{
        QStringLiteral("module"),
        QStringLiteral("application/ecmascript"),
        QStringLiteral("application/javascript"),
        QStringLiteral("application/x-ecmascript"),
        QStringLiteral("application/x-javascript"),
        QStringLiteral("text/ecmascript"),
        QStringLiteral("text/javascript"),
        QStringLiteral("text/javascript1.0"),
        QStringLiteral("text/javascript1.1"),
        QStringLiteral("text/javascript1.2"),
        QStringLiteral("text/javascript1.3"),
        QStringLiteral("text/javascript1.4"),
        QStringLiteral("text/javascript1.5"),
        QStringLiteral("text/jscript"),
        QStringLiteral("text/livescript"),
        QStringLiteral("text/x-ecmascript"),
        QStringLiteral("text/x-javascript"),
    };
    return types.contains(type);
}

// The type is trimmed and lower-cased, and a missing or empty type counts as the default. A style
// with type text/css is Css, and a script with a listed type is JavaScript. Anything else, such as
// a script of type text/template, is Other.
Language languageOf(const HtmlToken &tag)
{
    const HtmlAttribute *typeAttribute = tag.attribute(QStringLiteral("type"));
    const QString type = typeAttribute ? typeAttribute->value.trimmed().toLower() : QString();
    if (tag.name == QLatin1String("style"))
        return type.isEmpty() || type == QLatin1String("text/css") ? Language::Css : Language::Other;
    return type.isEmpty() || isJavaScriptType(type) ? Language::JavaScript : Language::Other;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Where the line holding [from, to) begins and ends (its line break included), when
// nothing but blanks shares the line with it; otherwise {from, to}.
std::pair<qsizetype, qsizetype> ownLine(const QString &content, qsizetype from, qsizetype to)
{
    qsizetype start = from;
    while (start > 0 && isBlank(content.at(start - 1)))
        --start;
    qsizetype end = to;
    while (end < content.size() && isBlank(content.at(end)))
        ++end;
    const bool startsLine = start == 0 || isLineBreak(content.at(start - 1));
    const bool endsLine = end == content.size() || isLineBreak(content.at(end));
    if (!startsLine || !endsLine)
        return {from, to};
    // Example: in "x\n  ]]>\n" the marker spans 4..7. Blanks take the start back to 2, and the
    // closing LF is included, so the result is {2,8}. A CRLF counts as one break, and at the end
    // of the content nothing is added.
    if (content.mid(end, 2) == QLatin1String("\r\n"))
        end += 2;
    else if (end < content.size())
        ++end;
    return {start, end};
}

// A style or script element's content with its markers rewritten, or the content as it
// was when it is not one bare CDATA section.
QString mendedContent(const QString &content, Language language, bool readAsXml)
{
    qsizetype open = 0;
    while (open < content.size() && Ascii::isSpace(content.at(open)))
        ++open;
    qsizetype closeEnd = content.size();
    while (closeEnd > open && Ascii::isSpace(content.at(closeEnd - 1)))
        --closeEnd;
    // Leading and trailing whitespace are skipped. The content qualifies only when what remains
    // starts with Open and ends with Close, and the two do not overlap. An empty section
    // "<![CDATA[]]>" still qualifies.
    const qsizetype close = closeEnd - Close.size();
    if (!QStringView(content).mid(open).startsWith(Open) || close < open + Open.size() ||
        QStringView(content).mid(close, Close.size()) != Close)
        return content;
    const qsizetype openEnd = open + Open.size();
    // A single CRLF anywhere in the content makes CRLF the line break for any lines added.
    const QString lineBreak = content.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QString out;
    switch (language) {
    case Language::Css:
        out = content.left(open) + QStringLiteral("/*<![CDATA[*/") + content.mid(openEnd, close - openEnd) +
              QStringLiteral("/*]]>*/") + content.mid(closeEnd);
        break;
    case Language::JavaScript: {
        // A line comment must not take in the code beside it.
        const QString inner = content.mid(openEnd, close - openEnd);
        // Example: "<![CDATA[x=1;]]>" becomes "//<![CDATA[\nx=1;\n//]]>". No break is added where
        // the inner text already starts or ends with one.
        out = content.left(open) + QStringLiteral("//<![CDATA[");
        if (inner.isEmpty() || !isLineBreak(inner.front()))
            out += lineBreak;
        out += inner;
        if (inner.isEmpty() || !isLineBreak(inner.back()))
            out += lineBreak;
        out += QStringLiteral("//]]>") + content.mid(closeEnd);
        break;
    }
    case Language::Other: {
        // Read as XML, the markers mark a real CDATA section and stay.
        if (readAsXml)
            return content;
        // Each marker goes with its line where it has one of its own.
        const auto [closeFrom, closeTo] = ownLine(content, close, closeEnd);
        const auto [openFrom, openTo] = ownLine(content, open, openEnd);
        // Example: "\n<![CDATA[\nfoo\n]]>\n" gives ownLine spans {1,11} and {15,19}, so the result
        // is "\nfoo\n". The length is clamped to zero when both markers share one line and the two
        // spans overlap.
        out = content.left(openFrom) + content.mid(openTo, qMax<qsizetype>(0, closeFrom - openTo)) +
              content.mid(closeTo);
        break;
    }
    }
    return out;
}

} // namespace

bool ReadAsXml(const QString &fileName, const QString &text)
{
    // A non-empty suffix decides on its own, so an .html file with an XML prolog is not read as
    // XML. Without a suffix, one leading U+FEFF is skipped and the text must start with "<?xml",
    // compared case-sensitively.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!suffix.isEmpty())
        return suffix == QLatin1String("xhtml") || suffix == QLatin1String("xht") || suffix == QLatin1String("xml");
    qsizetype at = 0;
    if (at < text.size() && text.at(at) == QChar(0xFEFF))
        ++at;
    return QStringView(text).mid(at).startsWith(QLatin1String("<?xml"));
}

QString Mend(const QString &text, bool readAsXml)
{
    QString out;
    qsizetype copied = 0;
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(text);
    // The loop stops before the last token, because a start tag needs a following content token to
    // pair with.
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        const HtmlToken &tag = tokens.at(i);
        if (tag.type != HtmlToken::StartTag || (tag.name != QLatin1String("style") && tag.name != QLatin1String("script")))
            continue;
        const HtmlToken &content = tokens.at(i + 1);
        if (!content.rawText)
            continue;
        // The content token is consumed so it is not examined as a tag.
        ++i;
        const QString written = text.mid(content.start, content.length());
        const QString mended = mendedContent(written, languageOf(tag), readAsXml);
        if (mended == written)
            continue;
        out += QStringView(text).mid(copied, content.start - copied);
        out += mended;
        copied = content.end;
    }
    // copied moves past zero only when some content changed, so zero means the text can be
    // returned as it was.
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace CdataMarkers
