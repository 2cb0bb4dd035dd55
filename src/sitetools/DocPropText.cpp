/*
 * Reads a page's title and the colours and picture of its body start tag, plans the text edits
 * that write them back, builds the preview page, and stores colour schemes as 16-byte files.
 * ReadPageProps and PlanWritePageProps both tokenize the page with HtmlTokenizer. Both take
 * complete title elements from titleElements and the first closed body start tag from firstBody,
 * so reading and writing look at the same elements. WritePageProps applies the planned edits
 * through DocumentText::applyEdits. Scheme files hold background, text, link and visited as four
 * little-endian 32-bit values, in that order.
 */
#include "sitetools/DocPropText.h"

#include "authoring/HTMLUtils.h"
#include "core/CharacterEntities.h"
#include "core/GeneralHelpers.h"
#include "core/HtmlTokenizer.h"
#include "core/MarkupEscape.h"
#include "core/StringUtils.h"
#include "core/TextCodec.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace DocProps
{

namespace
{

// Element content: only what would start markup or a reference is escaped.
QString escapeContent(const QString &text)
{
    // '&' must be replaced first: done after '<', it would turn the new "&lt;" into "&amp;lt;".
    // For example, "a<b&c" becomes "a&lt;b&amp;c".
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// start and end span the whole element, from the start tag's first character to the end of the end
// tag; content is the raw text between the two tags.
struct TitleElement {
    qsizetype start = 0;
    qsizetype end = 0;
    QString content;
};

// Every complete title element of the page, in text order.
QList<TitleElement> titleElements(const QList<HtmlToken> &tokens, const QString &page)
{
    QList<TitleElement> found;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).type != HtmlToken::StartTag || tokens.at(i).name != QLatin1String("title"))
            continue;
        // The nearest later end tag closes the element, and a start tag with no end tag after it
        // is dropped. Setting i = j resumes the scan after that end tag, so a title start tag
        // inside the element does not begin a new one.
        for (qsizetype j = i + 1; j < tokens.size(); ++j) {
            const HtmlToken &t = tokens.at(j);
            if (t.type == HtmlToken::EndTag && t.name == QLatin1String("title")) {
                // For "<title>Hi</title>" at offset 0, the start tag ends at 7 and the end tag
                // starts at 9, so content is "Hi" and the element spans 0 to 17.
                const qsizetype contentStart = tokens.at(i).end;
                found.append({tokens.at(i).start, t.end, page.mid(contentStart, t.start - contentStart)});
                i = j;
                break;
            }
        }
    }
    return found;
}

QString titleText(const QString &content)
{
    // Line breaks are deleted rather than turned into spaces, so "A\r\nB" reads "AB". References
    // are decoded only after tags are stripped, so a decoded "&lt;b&gt;" stays as visible text.
    QString title = StripTags(content);
    title.remove(QLatin1Char('\r'));
    title.remove(QLatin1Char('\n'));
    return DecodeCharacterReferences(title);
}

const HtmlToken *firstBody(const QList<HtmlToken> &tokens)
{
    // Only a body start tag whose token has closed set counts; an earlier body tag without it is
    // passed over.
    for (const HtmlToken &t : tokens)
        if (t.type == HtmlToken::StartTag && t.name == QLatin1String("body") && t.closed)
            return &t;
    return nullptr;
}

// The order matches the BodyField enum and the values array of PlanWritePageProps, so index n
// names the same field in edit.set.
const char *const BodyNames[] = {"bgcolor", "text", "link", "vlink", "background"};

} // namespace

bool ReadMarkupColor(const QString &text, ColorValue &color)
{
    const QString value = text.trimmed();
    if (value.isEmpty()) {
        color = ColorValues::Black;
        return true;
    }
    if (HTMLToColor(value, color))
        return true;
    // The short "#RGB" form and colour names.
    QString name = value;
    // Only a three-character value without '#' gets one prepended, so "f00" reaches QColor as
    // "#f00"; other values go to QColor::fromString unchanged.
    if (name.size() == 3 && !name.startsWith(QLatin1Char('#')))
        name.prepend(QLatin1Char('#'));
    const QColor named = QColor::fromString(name);
    if (!named.isValid())
        return false;
    // Only red, green and blue are carried over; QColor's alpha is dropped.
    color = RGBToColor(named.red(), named.green(), named.blue());
    return true;
}

PageProps ReadPageProps(const QString &page)
{
    PageProps props;
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(page);
    const QList<TitleElement> titles = titleElements(tokens, page);
    // Only the first title element is read; any later ones are ignored.
    if (!titles.isEmpty()) {
        props.hasTitle = true;
        props.title = titleText(titles.first().content);
    }
    const HtmlToken *body = firstBody(tokens);
    if (!body)
        return props;
    props.hasBody = true;
    // When an attribute appears more than once, each readable value overwrites the previous one,
    // so the last one wins. The same holds for background.
    for (const HtmlAttribute &a : body->attributes) {
        ColorValue *target = nullptr;
        if (a.name == QLatin1String("bgcolor"))
            target = &props.colors.background;
        else if (a.name == QLatin1String("text"))
            target = &props.colors.text;
        else if (a.name == QLatin1String("link"))
            target = &props.colors.link;
        else if (a.name == QLatin1String("vlink"))
            target = &props.colors.visited;
        if (target) {
            // A value that is no colour leaves the default in place.
            ReadMarkupColor(DecodeCharacterReferences(a.value, ReferencePlace::AttributeValue), *target);
        } else if (a.name == QLatin1String("background")) {
            // The background text is kept as decoded, without any check that it names a file.
            props.hasBackground = true;
            props.background = DecodeCharacterReferences(a.value, ReferencePlace::AttributeValue);
        }
    }
    return props;
}

PagePlan PlanWritePageProps(const QString &page, const PageEdit &edit)
{
    PagePlan plan;
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(page);

    // An unchanged title is left as written.
    const QList<TitleElement> titles = titleElements(tokens, page);
    // The decoded old title is compared with edit.title, so an unchanged title yields no edit.
    // Only elements whose whole text equals the first one are replaced; differing title elements
    // stay.
    if (!titles.isEmpty() && titleText(titles.first().content) != edit.title) {
        const QString first = page.mid(titles.first().start, titles.first().end - titles.first().start);
        const QString element = QStringLiteral("<title>") + escapeContent(edit.title) + QStringLiteral("</title>");
        for (const TitleElement &t : titles)
            if (page.mid(t.start, t.end - t.start) == first)
                plan.edits.append({t.start, t.end - t.start, element});
    }

    const HtmlToken *body = firstBody(tokens);
    if (!body)
        return plan;
    plan.bodyFound = true;

    // Values follow the BodyNames order. The colours go through ColorToHTML, while the picture is
    // used as given and escaped later by setting.
    const std::array<QString, 5> values = {ColorToHTML(edit.colors.background), ColorToHTML(edit.colors.text),
                                           ColorToHTML(edit.colors.link), ColorToHTML(edit.colors.visited),
                                           edit.background};
    const auto setting = [&](int n) {
        return QString::fromLatin1(BodyNames[n]) + QStringLiteral("=\"") + EscapeAttributeValue(values[n]) +
               QLatin1Char('"');
    };
    // With no field set the body tag is left alone. bodyFound stays true and any title edits
    // remain.
    if (std::none_of(edit.set.begin(), edit.set.end(), [](bool set) { return set; }))
        return plan;
    std::array<bool, 5> present = {};
    QStringList parts;
    bool afterBare = false; // the part before is a name without a value
    // Each set attribute is rewritten in place, every occurrence of a repeated name included. All
    // other attributes are copied from the page, from the name's start to the attribute's end; the
    // whitespace between attributes is not kept.
    for (const HtmlAttribute &a : body->attributes) {
        int n = 0;
        while (n < 5 && a.name != QLatin1String(BodyNames[n]))
            ++n;
        if (n < 5 && edit.set[n]) {
            present[n] = true;
            parts.append(setting(n));
            afterBare = false;
        } else {
            QString kept = page.mid(a.nameStart, a.end - a.nameStart);
            // "a=" just before ">" has an empty value: written before another
            // attribute, that attribute would become its value.
            if (a.hasValue && a.quote.isNull() && a.valueLength == 0)
                kept += QStringLiteral("\"\"");
            // A name that starts with "=" after a bare name ("a/=b") was kept apart by
            // the "/"; after a space alone it would be the bare name's value.
            if (afterBare && kept.startsWith(QLatin1Char('=')))
                kept.prepend(QLatin1Char('/'));
            parts.append(kept);
            afterBare = !a.hasValue;
        }
    }
    // Set fields the tag lacks are appended after the kept attributes, in BodyNames order.
    for (int n = 0; n < 5; ++n)
        if (edit.set[n] && !present[n])
            parts.append(setting(n));
    // Parts are joined by single spaces; at least one part exists here because some field is set.
    const QString newTag = QStringLiteral("<body ") + parts.join(QLatin1Char(' ')) + QLatin1Char('>');

    // Every body start tag textually identical to the first gets the same new tag, mirroring the
    // rule for titles.
    const QString oldTag = page.mid(body->start, body->length());
    for (const HtmlToken &t : tokens)
        if (t.type == HtmlToken::StartTag && t.name == QLatin1String("body") && t.closed &&
            QStringView(page).mid(t.start, t.length()) == oldTag)
            plan.edits.append({t.start, t.length(), newTag});
    // overlapping is only reported here; applyEdits in WritePageProps receives the edits whatever
    // its value.
    plan.overlapping = DocumentText::editsOverlap(plan.edits);
    return plan;
}

QString WritePageProps(const QString &page, const PageEdit &edit, bool *bodyFound)
{
    const PagePlan plan = PlanWritePageProps(page, edit);
    if (bodyFound)
        *bodyFound = plan.bodyFound;
    return DocumentText::applyEdits(page, plan.edits);
}

QString PreviewPage(const QString &title, const BodyColors &colors, const QString &pictureUrl)
{
    const QString link = ColorToHTML(colors.link);
    const QString visited = ColorToHTML(colors.visited);
    // All five body attributes are always written. The title is escaped as content, the picture
    // URL as an attribute value, and the link and visited colours are reused for the sample font
    // text.
    return QStringLiteral("<html><head>\r\n  <title>") + escapeContent(title) + QStringLiteral("</title>\r\n") +
           QStringLiteral("</head>\r\n<body ") + QStringLiteral("bgcolor=\"") + ColorToHTML(colors.background) +
           QStringLiteral("\" ") + QStringLiteral("text=\"") + ColorToHTML(colors.text) + QStringLiteral("\" ") +
           QStringLiteral("link=\"") + link + QStringLiteral("\" ") + QStringLiteral("vlink=\"") + visited +
           QStringLiteral("\" ") + QStringLiteral("background=\"") + EscapeAttributeValue(pictureUrl) +
           QStringLiteral("\">\r\n\r\n") + QStringLiteral("Page Text will look like this!<BR><BR>") +
           QStringLiteral("<font color=\"") + link + QStringLiteral("\"><u>Links will look like this!</u></font><BR>") +
           QStringLiteral("<font color=\"") + visited +
           QStringLiteral("\"><U>Visited Links will look like this!</U></font><BR><BR>") +
           QStringLiteral("</body>\r\n</html>\r\n\r\n");
}

QString DefaultSchemeName()
{
    return QStringLiteral("(Default)");
}

QString SchemeFileName(const QString &folder, const QString &schemeName)
{
    QString name = schemeName;
    // A name made only of spaces or stripped characters leaves nothing, and the caller gets an
    // empty path instead of "folder/.tcs".
    StripInvalidFileNameChars(name);
    if (name.trimmed().isEmpty())
        return QString();
    return QDir(folder).filePath(name + QStringLiteral(".tcs"));
}

QStringList SchemeNames(const QString &folder)
{
    // "(Default)" always comes first, even when the folder is missing or empty. The file names are
    // sorted case-insensitively, hidden files included, and chopped(4) removes ".tcs".
    QStringList names{DefaultSchemeName()};
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.tcs")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        names.append(file.chopped(4));
    return names;
}

bool ReadSchemeFile(const QString &fileName, BodyColors &colors)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 16 bytes are read, and the loop stops at the first colour whose 4 bytes are not all
    // present. A 10-byte file sets background and text only, while an empty file returns true with
    // nothing changed.
    const QByteArray bytes = file.read(16);
    ColorValue *const targets[] = {&colors.background, &colors.text, &colors.link, &colors.visited};
    for (int n = 0; n < 4 && bytes.size() >= (n + 1) * 4; ++n)
        *targets[n] = qFromLittleEndian<qint32>(bytes.constData() + n * 4);
    return true;
}

bool WriteSchemeFile(const QString &fileName, const BodyColors &colors, QString *error)
{
    // Each ColorValue is stored as a little-endian qint32, so the layout does not depend on the
    // host's byte order.
    QByteArray bytes(16, '\0');
    const ColorValue values[] = {colors.background, colors.text, colors.link, colors.visited};
    for (int n = 0; n < 4; ++n)
        qToLittleEndian<qint32>(values[n], bytes.data() + n * 4);
    return TextCodec::saveFileAtomic(fileName, bytes, error);
}

} // namespace DocProps
