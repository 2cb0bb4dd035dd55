/*
 * Turns the style wizard's CssChoices into CSS declaration text, and builds transition meta tags
 * and HTML comments. BuildCssDeclarations walks the pages in a fixed order: font, colour,
 * alignment, margins, paddings, borders. Each helper appends to one Declarations, which prefixes
 * and terminates every declaration. The place decides the quote for CSS strings, a single quote
 * inside a style attribute and a double quote elsewhere, and CssFontFamilyName, CssUrlText and
 * cssString all quote with it. The kTransitions table maps an effect and a direction to the
 * revealTrans number used in the transition tag.
 */
#include "authoring/StyleMarkup.h"

#include "authoring/HTMLUtils.h"
#include "core/MarkupEscape.h"
#include "core/StringUtils.h"
#include "shell/ColorValue.h"

#include <QStringList>

namespace
{

// Each declaration is the prefix, "name: value" and a semicolon, with nothing between declarations
// but the next prefix. With prefix "  ", a colour and then a font size give "  color: …;
// font-size: …;".
class Declarations
{
public:
    Declarations(const QString &prefix, QChar quote) : m_prefix(prefix), m_quote(quote) {}
    // The quote of CSS strings (font names, url()).
    QChar quote() const { return m_quote; }

    void add(const QString &name, const QString &value)
    {
        m_text += m_prefix + name + QStringLiteral(": ") + value + QLatin1Char(';');
    }
    // An unset value, as ListValue returns for an empty choice, adds nothing.
    void add(const QString &name, const std::optional<QString> &value)
    {
        if (value)
            add(name, *value);
    }
    QString text() const { return m_text; }

private:
    QString m_prefix;
    QChar m_quote;
    QString m_text;
};

// The text as a CSS string in the quote: the quote and backslashes escaped.
QString cssString(const QString &text, QChar quote)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(quote, QStringLiteral("\\") + quote);
    return quote + escaped + quote;
}

QString colorText(const QColor &color)
{
    return ColorToHTML(QColorToColorValue(color));
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

void addFontPage(Declarations &out, const CssChoices &c)
{
    // The two named fonts are quoted only when they need it; the generic family is written as
    // typed.
    QStringList family;
    if (!c.font1.isEmpty())
        family << CssFontFamilyName(c.font1, out.quote());
    if (!c.font2.isEmpty())
        family << CssFontFamilyName(c.font2, out.quote());
    if (!isBlank(c.generic))
        family << c.generic;
    if (!family.isEmpty())
        out.add(QStringLiteral("font-family"), family.join(QStringLiteral(", ")));

    // Absolute and relative sizes are written as their text, while pixel and percentage sizes get
    // px or % appended. An empty result writes no font-size.
    QString size;
    switch (c.sizeMode) {
    case CssChoices::SizeMode::Absolute:
        size = c.absoluteSize;
        break;
    case CssChoices::SizeMode::Relative:
        size = c.relativeSize;
        break;
    case CssChoices::SizeMode::Pixels:
        if (const auto value = ListValue(c.pixelSize))
            size = *value + QStringLiteral("px");
        break;
    case CssChoices::SizeMode::Percentage:
        if (const auto value = ListValue(c.percentSize))
            size = *value + QLatin1Char('%');
        break;
    }
    if (!size.isEmpty())
        out.add(QStringLiteral("font-size"), size);

    // A chosen entry writes only its first three characters; typed text goes through ListValue
    // whole.
    if (c.weight.entrySelected)
        out.add(QStringLiteral("font-weight"), c.weight.text.left(3));
    else
        out.add(QStringLiteral("font-weight"), ListValue(c.weight));
    out.add(QStringLiteral("font-style"), ListValue(c.style));
    out.add(QStringLiteral("text-decoration"), ListValue(c.decoration));
    out.add(QStringLiteral("text-transform"), ListValue(c.transform));
    out.add(QStringLiteral("font-variant"), ListValue(c.variant));
}

void addColorPage(Declarations &out, const CssChoices &c)
{
    if (c.foreColor)
        out.add(QStringLiteral("color"), colorText(*c.foreColor));
    if (c.backColor)
        out.add(QStringLiteral("background"), colorText(*c.backColor));
    // Repeat, attachment and position describe the image, so they are written only when an image
    // is given.
    if (isBlank(c.image))
        return;
    out.add(QStringLiteral("background-image"),
            QStringLiteral("url(") + CssUrlText(c.image, out.quote()) + QLatin1Char(')'));
    out.add(QStringLiteral("background-repeat"), ListValue(c.repeat));
    out.add(QStringLiteral("background-attachment"), ListValue(c.attachment));
    // One background has one position: X and Y are separated by a blank.
    switch (c.positionMode) {
    case CssChoices::PositionMode::Default:
        break;
    case CssChoices::PositionMode::Percentage:
        // For example, X 10 and Y 20 give "10% 20%".
        out.add(QStringLiteral("background-position"),
                QString::number(c.positionX) + QStringLiteral("% ") + QString::number(c.positionY) + QLatin1Char('%'));
        break;
    case CssChoices::PositionMode::Absolute:
        out.add(QStringLiteral("background-position"), QString::number(c.positionX) + QStringLiteral("px ") +
                                                           QString::number(c.positionY) + QStringLiteral("px"));
        break;
    case CssChoices::PositionMode::Keyword:
        out.add(QStringLiteral("background-position"), c.keywordX + QLatin1Char(' ') + c.keywordY);
        break;
    }
}

void addAlignmentPage(Declarations &out, const CssChoices &c)
{
    const QString px = QStringLiteral("px");
    const QString percent = QStringLiteral("%");
    if (c.indentMode == CssChoices::IndentMode::Length)
        out.add(QStringLiteral("text-indent"), QString::number(c.indent) + px);
    else if (c.indentMode == CssChoices::IndentMode::Percentage)
        out.add(QStringLiteral("text-indent"), QString::number(c.indent) + percent);

    switch (c.lineHeightMode) {
    case CssChoices::LineHeightMode::Default:
        break;
    // A multiplier is written without a unit, which CSS reads as a factor of the font size.
    case CssChoices::LineHeightMode::Multiplier:
        out.add(QStringLiteral("line-height"), QString::number(c.lineHeight));
        break;
    case CssChoices::LineHeightMode::Length:
        out.add(QStringLiteral("line-height"), QString::number(c.lineHeight) + px);
        break;
    case CssChoices::LineHeightMode::Percentage:
        out.add(QStringLiteral("line-height"), QString::number(c.lineHeight) + percent);
        break;
    }

    // vertical switches the declaration on; verticalPercentage chooses between the number with %
    // and the keyword.
    if (c.vertical)
        out.add(QStringLiteral("vertical-align"),
                c.verticalPercentage ? QString::number(c.verticalPercent) + percent : c.verticalKeyword);
    out.add(QStringLiteral("text-align"), ListValue(c.horizontal));
    if (c.wordSpacingOn)
        out.add(QStringLiteral("word-spacing"), QString::number(c.wordSpacing) + px);
    if (c.letterSpacingOn)
        out.add(QStringLiteral("letter-spacing"), QString::number(c.letterSpacing) + px);
    out.add(QStringLiteral("float"), ListValue(c.floatSide));
    out.add(QStringLiteral("clear"), ListValue(c.clear));
}

QString lengthValue(const CssChoices::LengthGroup &group)
{
    switch (group.mode) {
    case CssChoices::LengthMode::Auto:
        return QStringLiteral("auto");
    case CssChoices::LengthMode::Percentage:
        return QString::number(group.value) + QLatin1Char('%');
    case CssChoices::LengthMode::Absolute:
        break;
    }
    return QString::number(group.value) + QStringLiteral("px");
}

// groups and names are parallel arrays, and count must not exceed either; a group that is off is
// skipped.
void addLengthGroups(Declarations &out, const CssChoices::LengthGroup *groups, const char *const *names, int count)
{
    for (int i = 0; i < count; ++i)
        if (groups[i].on)
            out.add(QString::fromLatin1(names[i]), lengthValue(groups[i]));
}

void addBorderPage(Declarations &out, const CssChoices &c)
{
    // Matches the index order of c.borders: left, right, top, bottom.
    static const char *const names[] = {"border-left", "border-right", "border-top", "border-bottom"};
    for (int i = 0; i < 4; ++i) {
        const CssChoices::BorderGroup &b = c.borders[size_t(i)];
        if (!b.on)
            continue;
        // The value is the width, then the style unless it is "none", then the colour. An absolute
        // width of 2 with style solid gives "2px solid" followed by the colour.
        QString value;
        switch (b.widthMode) {
        case CssChoices::BorderWidthMode::Fixed:
            value = b.fixedWidth;
            break;
        case CssChoices::BorderWidthMode::Absolute:
            value = QString::number(b.width) + QStringLiteral("px");
            break;
        case CssChoices::BorderWidthMode::Percentage:
            value = QString::number(b.width) + QLatin1Char('%');
            break;
        }
        if (b.style != QLatin1String("none"))
            value += QLatin1Char(' ') + b.style;
        if (b.color)
            value += QLatin1Char(' ') + colorText(*b.color);
        out.add(QString::fromLatin1(names[i]), value);
    }
}

// An empty direction marks an effect with a single transition number.
struct Transition {
    const char *effect;
    const char *direction;
    int number;
};

// The revealTrans numbers, with the directions in the order the wizard offers them.
constexpr Transition kTransitions[] = {
    {"Blinds", "Vertical", 8},
    {"Blinds", "Horizontal", 9},
    {"Box", "In", 0},
    {"Box", "Out", 1},
    {"Circle", "In", 2},
    {"Circle", "Out", 3},
    {"Checkerboard", "Across", 10},
    {"Checkerboard", "Down", 11},
    {"Split", "Vertical In", 13},
    {"Split", "Vertical Out", 14},
    {"Split", "Horizontal In", 15},
    {"Split", "Horizontal Out", 16},
    {"Strips", "Left Down", 17},
    {"Strips", "Left Up", 18},
    {"Strips", "Right Down", 19},
    {"Strips", "Right Up", 20},
    {"Random Disolve", "", 12},
    {"Random bars", "Vertical", 22},
    {"Random bars", "Horizontal", 21},
    {"Random", "", 23},
    {"Wipe", "Up", 4},
    {"Wipe", "Down", 5},
    {"Wipe", "Left", 7},
    {"Wipe", "Right", 6},
};

} // namespace

QString CssUrlText(const QString &location, QChar quote)
{
    // Blanks, quotes, parentheses and backslashes are not allowed in an unquoted url():
    // such a name (a picture file "my photo.jpg") is written quoted. A name the user
    // quoted already stays as typed, unless inside a style attribute its quote is the
    // attribute's own.
    const QChar first = location.isEmpty() ? QChar() : location.front();
    // A name counts as quoted only if it has at least two characters and the same quote at both
    // ends, so a lone quote character does not.
    const bool quoted =
        location.size() >= 2 && (first == QLatin1Char('"') || first == QLatin1Char('\'')) && location.endsWith(first);
    // Only a double-quoted name written inside an attribute, where the quote is the single one, is
    // requoted. A name already in single quotes, or any quoted name where the quote is double, is
    // kept as typed.
    if (quoted && first != quote && quote != QLatin1Char('"')) {
        // Requoted: the CSS escapes inside are kept, the new quote escaped.
        QString text = quote;
        for (qsizetype i = 1; i + 1 < location.size(); ++i) {
            const QChar ch = location.at(i);
            // A backslash and the character after it are copied as a pair, so escapes stay intact.
            // The check i + 2 < size stops the closing quote from being taken as the escaped
            // character. For example, "it's.png" becomes 'it\'s.png'.
            if (ch == QLatin1Char('\\') && i + 2 < location.size()) {
                text += ch;
                text += location.at(++i);
                continue;
            }
            if (ch == quote)
                text += QLatin1Char('\\');
            text += ch;
        }
        return text + quote;
    }
    // Unquoted names stay as typed only when they have no blanks, quotes, parentheses or
    // backslashes. For example, my photo.jpg becomes "my photo.jpg" with the double quote.
    bool plain = true;
    for (const QChar ch : location)
        if (ch.isSpace() || ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char('(') ||
            ch == QLatin1Char(')') || ch == QLatin1Char('\\'))
            plain = false;
    if (plain || quoted)
        return location;
    return cssString(location, quote);
}

std::optional<QString> ListValue(const ListChoice &choice)
{
    // A chosen entry is written even when its text is blank; typed text is written only when not
    // blank; otherwise nothing is returned.
    if (choice.entrySelected)
        return choice.text;
    if (!isBlank(choice.text))
        return choice.text;
    return std::nullopt;
}

QString CssFontFamilyName(const QString &name, QChar quote)
{
    // A blank name never counts as plain, so it is always quoted.
    bool plain = !isBlank(name);
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // An identifier may not start with a digit, nor with a hyphen and a digit.
        const QChar first = word.at(0);
        if (first.isDigit() ||
            (first == QLatin1Char('-') && (word.size() == 1 || word.at(1).isDigit() || word.at(1) == QLatin1Char('-'))))
            plain = false;
        // Only letters, digits and hyphens may appear unquoted, so Times New Roman stays plain
        // while a name containing a comma is quoted.
        for (const QChar ch : word)
            if (!ch.isLetterOrNumber() && ch != QLatin1Char('-'))
                plain = false;
    }
    if (name != name.trimmed() || name.contains(QStringLiteral("  ")))
        plain = false; // the blanks would not survive unquoted
    if (plain)
        return name;
    return cssString(name, quote);
}

QString BuildCssDeclarations(const CssChoices &choices, const QString &prefix, CssPlace place)
{
    const bool inAttribute = place == CssPlace::StyleAttribute;
    Declarations out(prefix, inAttribute ? QLatin1Char('\'') : QLatin1Char('"'));
    addFontPage(out, choices);
    addColorPage(out, choices);
    addAlignmentPage(out, choices);
    static const char *const marginNames[] = {"margin-left",   "margin-right", "margin-top",
                                              "margin-bottom", "width",        "height"};
    // margins holds six groups, the last two for width and height; paddings holds four.
    addLengthGroups(out, choices.margins.data(), marginNames, 6);
    static const char *const paddingNames[] = {"padding-left", "padding-right", "padding-top", "padding-bottom"};
    addLengthGroups(out, choices.paddings.data(), paddingNames, 4);
    addBorderPage(out, choices);
    // Inside the attribute a typed "&" or '"' must not end or change the value either.
    return inAttribute ? EscapeAttributeValue(out.text()) : out.text();
}

QString StyleRuleSelector(bool isClass, const QString &classOrTag)
{
    // A class name keeps its case after the dot; a tag name is lowercased, so "P" becomes "p".
    return isClass ? QLatin1Char('.') + classOrTag : classOrTag.toLower();
}

QStringList TransitionEffects()
{
    // Blend is offered but has no row in kTransitions; BuildTransitionTag writes it as blendTrans.
    return {QStringLiteral("Blend"),        QStringLiteral("Blinds"),
            QStringLiteral("Box"),          QStringLiteral("Circle"),
            QStringLiteral("Checkerboard"), QStringLiteral("Split"),
            QStringLiteral("Strips"),       QStringLiteral("Random Disolve"),
            QStringLiteral("Random bars"),  QStringLiteral("Random"),
            QStringLiteral("Wipe")};
}

QStringList TransitionDirections(const QString &effect)
{
    // The wizard lists Wipe's directions as Up, Down, Left, Right and Random bars' as
    // Vertical, Horizontal: the order of kTransitions.
    QStringList directions;
    // Effects whose rows have an empty direction, and Blend, give an empty list.
    for (const Transition &t : kTransitions)
        if (effect == QLatin1String(t.effect) && *t.direction)
            directions << QString::fromLatin1(t.direction);
    return directions;
}

int TransitionNumber(const QString &effect, const QString &direction)
{
    // The first matching row wins. A row with no direction matches any direction, and an unknown
    // pair gives -1.
    for (const Transition &t : kTransitions)
        if (effect == QLatin1String(t.effect) && (!*t.direction || direction == QLatin1String(t.direction)))
            return t.number;
    return -1;
}

QString BuildTransitionTag(const QString &event, const QString &duration, const QString &effect,
                           const QString &direction)
{
    const QString head = QStringLiteral("<meta http-equiv=\"") + event + QStringLiteral("\" content=\"");
    if (effect == QLatin1String("Blend"))
        return head + QStringLiteral("blendTrans(Duration=") + duration + QStringLiteral(")\">");
    // For example, Wipe and Left with duration 2 give revealTrans(Duration=2,Transition=7).
    return head + QStringLiteral("revealTrans(Duration=") + duration + QStringLiteral(",Transition=") +
           QString::number(TransitionNumber(effect, direction)) + QStringLiteral(")\">");
}

QString BuildComment(const QString &text)
{
    // The text is wrapped in <!-- and --> with one blank on each side, after StripTrailing is
    // applied for its trailing line break.
    return QStringLiteral("<!-- ") + StripTrailing(text, QStringLiteral("\r\n")) + QStringLiteral(" -->");
}

bool CommentTextEndsComment(const QString &text)
{
    // Either sequence inside the text would close the comment before its end.
    return text.contains(QStringLiteral("-->")) || text.contains(QStringLiteral("--!>"));
}
