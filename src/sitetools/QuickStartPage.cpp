/*
 * Builds the quick-start wizard's pages as HTML strings, every line ending in kCrLf.
 * GenerateQuickPage assembles the real page in order: the header from NewPageHeader, a head with
 * title, generator, an optional refresh, the description and keyword meta tags, optional link and
 * scrollbar style blocks, then a body carrying the colours and picture. QuickPreviewPage reuses
 * the same fragment helpers for a lighter page that only shows the colours and link styles on
 * sample lines. Both results depend only on the QuickStartState passed in; nothing here keeps
 * state.
 */
#include "sitetools/QuickStartPage.h"

#include "authoring/HTMLUtils.h"
#include "core/MarkupEscape.h"
#include "core/StringUtils.h"
#include "shell/tsEditorConst.h"

#include <QUrl>

namespace
{

// Hovered links lose their underline and take the active colour, so hover and active look alike.
QString hoverLine(const QuickStartState &s)
{
    return QStringLiteral("       a:hover {text-decoration: none; color:") + ColorToHTML(s.active) +
           QStringLiteral("}") + kCrLf;
}

QString metaLines(const QString &description, const QString &keywords)
{
    return QStringLiteral("  <meta name=\"description\" content=\"") + description + QStringLiteral("\">") + kCrLf +
           QStringLiteral("  <meta name=\"keywords\" content=\"") + keywords + QStringLiteral("\">") + kCrLf;
}

// With withHover the hover rule joins this same style block rather than a second one.
QString noUnderlineBlock(const QuickStartState &s, bool withHover)
{
    QString block = QStringLiteral("  <style type=\"text/css\">") + kCrLf + QStringLiteral("  <!--") + kCrLf +
                    QStringLiteral("       A:link {text-decoration: none;}") + kCrLf +
                    QStringLiteral("       A:visited {text-decoration: none;}") + kCrLf;
    if (withHover)
        block += hoverLine(s);
    return block + QStringLiteral("  -->") + kCrLf + QStringLiteral("  </style>") + kCrLf;
}

// Gives only the four body colour attributes, without alink; GenerateQuickPage appends alink
// itself and the preview leaves it out.
QString bodyColorAttributes(const QuickStartState &s)
{
    return QStringLiteral("bgcolor=\"") + ColorToHTML(s.background) + QStringLiteral("\" text=\"") +
           ColorToHTML(s.text) + QStringLiteral("\" link=\"") + ColorToHTML(s.link) + QStringLiteral("\" vlink=\"") +
           ColorToHTML(s.visited) + QLatin1Char('"');
}

// Writes one body rule whose scrollbar properties depend on the type. Basic sets only the base
// colour. Flat paints face, 3dlight, darkshadow and track with the scrollbar colour and highlight
// and shadow with the border colour. Shadow uses the same layout but shifts 3dlight and highlight
// by 51 and shadow and darkshadow by -51.
QString scrollbarBlock(const QuickStartState &s)
{
    QString block = QStringLiteral("  <style>") + kCrLf + QStringLiteral("  body{") + kCrLf;
    const auto line = [&](const char *property, const QString &color) {
        block += QStringLiteral("  ") + QString::fromLatin1(property) + QStringLiteral(": ") + color +
                 QLatin1Char(';') + kCrLf;
    };
    const QString S = ColorToHTML(s.scrollbar);
    const QString A = ColorToHTML(s.arrow);
    const QString B = ColorToHTML(s.border);
    switch (s.scrollbarType) {
    case QuickStartState::Scrollbars::Basic:
        line("scrollbar-base-color", S);
        break;
    case QuickStartState::Scrollbars::Flat:
        line("scrollbar-arrow-color", A);
        line("scrollbar-3dlight-color", S);
        line("scrollbar-highlight-color", B);
        line("scrollbar-face-color", S);
        line("scrollbar-shadow-color", B);
        line("scrollbar-darkshadow-color", S);
        line("scrollbar-track-color", S);
        break;
    case QuickStartState::Scrollbars::Shadow:
        line("scrollbar-arrow-color", A);
        line("scrollbar-3dlight-color", ShiftColorToHTML(s.scrollbar, 51));
        line("scrollbar-highlight-color", ShiftColorToHTML(s.border, 51));
        line("scrollbar-face-color", S);
        line("scrollbar-shadow-color", ShiftColorToHTML(s.border, -51));
        line("scrollbar-darkshadow-color", ShiftColorToHTML(s.scrollbar, -51));
        line("scrollbar-track-color", S);
        break;
    }
    return block + QStringLiteral("  }") + kCrLf + QStringLiteral("  </style>") + kCrLf;
}

} // namespace

void ApplyQuickStartDefaults(QuickStartState &state)
{
    // A default-constructed state supplies the colours, so their values live only in the struct's
    // initialisers; title, picture, link options and scrollbar colours are left as they are.
    const QuickStartState defaults;
    state.background = defaults.background;
    state.text = defaults.text;
    state.link = defaults.link;
    state.visited = defaults.visited;
    state.active = defaults.active;
}

QString QuickMetaEscape(const QString &text)
{
    QString out = EscapeAttributeValue(text);
    // On top of the attribute escaping, an apostrophe as in "Tom's" comes back as &#039;.
    out.replace(QLatin1Char('\''), QStringLiteral("&#039;"));
    return out;
}

QString GenerateQuickPage(const QuickStartState &s)
{
    QString page = NewPageHeader(s.xhtml);
    QString title = s.title;
    // Every '|' is dropped before escaping, e.g. "Home | News" becomes "Home  News".
    title.remove(QLatin1Char('|'));
    page += QStringLiteral("<head>") + kCrLf + QStringLiteral("  <title>") + EscapeTextValue(title) +
            QStringLiteral("</title>") + kCrLf;
    page += QStringLiteral("  <meta name=\"generator\" content=\"") + AppTitle + QStringLiteral("\">") + kCrLf;
    // The seconds go through the meta escaping and the URL through attribute escaping alone,
    // giving content="5; url=..." with the default five seconds.
    if (s.redirect)
        page += QStringLiteral("  <meta http-equiv=\"refresh\" content=\"") + QuickMetaEscape(s.redirectSeconds) +
                QStringLiteral("; url=") + EscapeAttributeValue(s.redirectUrl) + QStringLiteral("\">") + kCrLf;
    page += metaLines(QuickMetaEscape(s.description), QuickMetaEscape(s.keywords));
    // With underlines off the hover rule shares the no-underline block; hover alone gets a block
    // of its own, so the page never carries both rules in two blocks.
    if (s.dontUnderline)
        page += noUnderlineBlock(s, s.hover);
    else if (s.hover)
        page += QStringLiteral("  <style> ") + kCrLf + QStringLiteral("  <!--") + kCrLf + hoverLine(s) +
                QStringLiteral("  -->") + kCrLf + QStringLiteral("  </style>") + kCrLf;
    if (s.customScrollbars)
        page += scrollbarBlock(s);
    page += QStringLiteral("</head>") + kCrLf + QStringLiteral("<body ") + bodyColorAttributes(s) + QStringLiteral(" alink=\"") +
            ColorToHTML(s.active) + QLatin1Char('"');
    // A blank or all-space picture adds no background; otherwise the untrimmed name is encoded.
    if (!s.picture.trimmed().isEmpty()) {
        // A file name as a URL: blanks and the like percent-encoded, quotes escaped.
        const QString url = QString::fromUtf8(QUrl::toPercentEncoding(s.picture, "/!$&'()*+,;=:@-._~"));
        page += QStringLiteral(" background=\"") + EscapeAttributeValue(url) + QLatin1Char('"');
    }
    page += QStringLiteral(">") + kCrLf;
    page += s.designMode ? QStringLiteral("<div></div>") + kCrLf : kCrLf;
    page += QStringLiteral("</body>") + kCrLf + QStringLiteral("</html>") + kCrLf + kCrLf;
    return page;
}

// Unlike the real page this has no document header, generator, refresh or scrollbar block, and the
// title keeps its '|' characters.
QString QuickPreviewPage(const QuickStartState &s, const QString &pictureUrl)
{
    QString page = QStringLiteral("<html><head>") + kCrLf + QStringLiteral("  <title>") + EscapeTextValue(s.title) +
                   QStringLiteral("</title>") + kCrLf;
    page += metaLines(QuickMetaEscape(s.description), QuickMetaEscape(s.keywords));
    // The no-underline block is written without hover, and hover gets its own block, so both
    // options on give two style blocks here.
    if (s.dontUnderline)
        page += noUnderlineBlock(s, false);
    if (s.hover)
        page += QStringLiteral("  <style>") + kCrLf + QStringLiteral("  <!--") + kCrLf + hoverLine(s) +
                QStringLiteral("  -->") + kCrLf + QStringLiteral("  </style>") + kCrLf;
    page += QStringLiteral("</head>") + kCrLf + QStringLiteral("<body ") + bodyColorAttributes(s);
    // The picture is taken as a ready URL and only attribute-escaped.
    if (!pictureUrl.isEmpty())
        page += QStringLiteral(" background=\"") + EscapeAttributeValue(pictureUrl) + QLatin1Char('"');
    page += QStringLiteral(">") + kCrLf + kCrLf + QStringLiteral("Page Text will look like this!<BR><BR>");
    const QString link = ColorToHTML(s.link);
    const QString visited = ColorToHTML(s.visited);
    const QString active = ColorToHTML(s.active);
    const QString font = QStringLiteral("<font color=\"");
    // The samples are coloured font text, not links, so their underline comes from explicit u tags
    // when underlining is on rather than from the style rules above.
    if (s.dontUnderline) {
        page += font + link + QStringLiteral("\">Links will look like this!</font><BR>");
        page += font + visited + QStringLiteral("\">Visited Links will look like this!</font><BR>");
        page += font + active + QStringLiteral("\">Active Links will look like this!</font><BR><BR>");
    } else {
        page += font + link + QStringLiteral("\"><u>Links will look like this!</u></font><BR>");
        page += font + visited + QStringLiteral("\"><U>Visited Links will look like this!</U></font><BR>");
        page += font + active + QStringLiteral("\"><U>Active Links will look like this!</U></font><BR><BR>");
    }
    page += QStringLiteral("</body>") + kCrLf + QStringLiteral("</html>") + kCrLf + kCrLf;
    return page;
}
