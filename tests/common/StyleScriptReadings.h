#pragma once
// What a browser takes from a page's style and script elements, read as HTML (the text
// between the tags as it stands) and as XML (CDATA sections unwrapped), for comparing a
// page before and after a tool rewrote it. A model for small test pages and real
// documentation pages: a style sheet's meaning is its text without CSS comments and the
// "<!--" / "-->" tokens CSS skips; a script's is its lines without comment lines
// ("//", "<!--", "-->" at the start) and block comments; other content (JSON, templates)
// is its text, trimmed. A marker that is no comment in one reading stays in the meaning.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>

namespace StyleScriptReadings
{

struct Element {
    QString tag;  // "style" or "script"
    QString type; // the type attribute, lower case
    QString text;
    bool operator==(const Element &) const = default;
};

// A page of the style sheets and scripts pages have: plain, inside an HTML comment, with
// commented CDATA markers, JSON data, and a script in the body. Shown, its paragraph of
// class "x" is hidden, the one of class "y" green, and its scripts make `ran` "abcd".
inline const QString CasesPage = QStringLiteral(
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Styles and scripts</title>\n"
    "<style>\np.x { display: none }\np.y { color: rgb(0, 128, 0) }\n</style>\n"
    "<style><!--\np.z { font-style: italic }\n--></style>\n"
    "<style>/*<![CDATA[*/\np.w { font-weight: bold }\n/*]]>*/</style>\n"
    "<script>\nvar ran = 1 < 2 && \"a\";\n</script>\n"
    "<script><!--\nran += \"b\";\n//--></script>\n"
    "<script>//<![CDATA[\nran += \"c\";\n//]]></script>\n"
    "<script type=\"application/ld+json\">{\"name\": \"cases\"}</script>\n"
    "</head>\n<body>\n<p class=\"x\">Hidden</p>\n<p class=\"y\">Green</p>\n<script>ran += \"d\";</script>\n"
    "</body>\n</html>\n");

inline QString typeOf(const QString &attributes)
{
    static const QRegularExpression type(QStringLiteral("\\btype\\s*=\\s*[\"']?([^\"'\\s>]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = type.match(attributes);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The elements as an HTML parser reads them: their content runs to the first end tag.
inline QList<Element> readAsHtml(const QString &page)
{
    static const QRegularExpression element(
        QStringLiteral("<(style|script)(\\s[^>]*)?>(.*?)</\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<Element> elements;
    auto it = element.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        elements.append({match.captured(1).toLower(), typeOf(match.captured(2)), match.captured(3)});
    }
    return elements;
}

// The elements as an XML parser reads them; nothing when the page is not well-formed XML.
inline std::optional<QList<Element>> readAsXml(const QString &page, QString *error = nullptr)
{
    QList<Element> elements;
    QXmlStreamReader xml(page);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString().toLower();
        if (name != QLatin1String("style") && name != QLatin1String("script"))
            continue;
        const QString type = xml.attributes().value(QLatin1String("type")).toString().toLower();
        elements.append({name, type, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return std::nullopt;
    }
    return elements;
}

inline QString collapsed(QString text)
{
    return text.simplified();
}

inline QString withoutBlockComments(QString text)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return text.remove(comment);
}

inline bool isCss(const Element &e)
{
    return e.tag == QLatin1String("style") && (e.type.isEmpty() || e.type == QLatin1String("text/css"));
}

inline bool isJavaScript(const Element &e)
{
    return e.tag == QLatin1String("script") &&
           (e.type.isEmpty() || e.type == QLatin1String("text/javascript") || e.type == QLatin1String("module"));
}

// What the element's language makes of its text.
inline QString meaning(const Element &e)
{
    if (isCss(e)) {
        QString css = withoutBlockComments(e.text);
        css.replace(QLatin1String("<!--"), QLatin1String(" ")).replace(QLatin1String("-->"), QLatin1String(" "));
        return collapsed(css);
    }
    if (isJavaScript(e)) {
        QStringList kept;
        for (const QString &line : withoutBlockComments(e.text).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1String("<!--")) ||
                trimmed.startsWith(QLatin1String("-->")))
                continue;
            kept << trimmed;
        }
        return collapsed(kept.join(QLatin1Char('\n')));
    }
    return e.text.trimmed();
}

// Each element's meaning; with codeOnly, only style sheets' and scripts' (other content
// stands as "data").
inline QStringList meanings(const QList<Element> &elements, bool codeOnly = false)
{
    QStringList out;
    for (const Element &e : elements)
        out << e.tag + QStringLiteral(": ") +
                   (!codeOnly || isCss(e) || isJavaScript(e) ? meaning(e) : QStringLiteral("data"));
    return out;
}

} // namespace StyleScriptReadings
