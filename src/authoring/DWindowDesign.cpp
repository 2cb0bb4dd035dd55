/*
 * Holds the DHTML window designer's property table and the conversions built on it. Each Property
 * carries a key, a kind, a default and bounds; properties() builds the table once, and a Values
 * map from key to value is what the designer edits. BuildWindowScript turns Values into a params
 * object literal and a variable constructed from it. WriteWindowDesign and DefaultWindowDesign
 * write key=value design text, and ReadWindowDesign reads such text back onto a base set of
 * values, checking each number against its bounds. Window names pass through windowIdentifier and
 * windowNameProblem so that the name can serve as a script variable.
 */
#include "authoring/DWindowDesign.h"

#include <climits>

namespace DWindow
{

namespace
{

// Every line of the script and of the design text is ended or separated by this pair.
const QString Crlf = QStringLiteral("\r\n");

// Bounds default to the whole int range. Only the sizes given real bounds in the table are limited
// when a design is read.
Property number(const char *key, int value, int minimum = INT_MIN, int maximum = INT_MAX)
{
    return {QString::fromLatin1(key), Kind::Integer, value, minimum, maximum};
}

// The zero bounds are never used for text kinds; ReadWindowDesign checks bounds only for numeric
// kinds.
Property text(const char *key, Kind kind, const char *value)
{
    return {QString::fromLatin1(key), kind, QString::fromLatin1(value), 0, 0};
}

// The value is an index into entries(kind) or a check state. Its valid range when read comes from
// the entry count, not from these zeros.
Property choice(const char *key, Kind kind, int index)
{
    return {QString::fromLatin1(key), kind, index, 0, 0};
}

// Table order is output order. BuildWindowScript emits the keys starting with "a" in this order,
// and WriteWindowDesign writes the non-HTML ones in the same order. The chk and cbo keys are not
// window properties and are handled separately.
QList<Property> makeProperties()
{
    return {
        number("aHeight", 150, 15, 10000),
        number("aWidth", 200, 15, 10000),
        number("aTop", -1, -1),
        number("aLeft", -1, -1),
        number("aMaxHeight", 0),
        number("aMinHeight", 0),
        number("aMaxWidth", 0),
        number("aMinWidth", 0),
        choice("chkShadow", Kind::Check, 0),
        text("aWindowName", Kind::Text, "DHTMLWindow1"),
        choice("cboDragable", Kind::Movement, 0),
        choice("cboResizable", Kind::Movement, 0),
        number("aTitleBarHeight", 18),
        number("aTitleLeftMargin", 10),
        choice("aTitleBarAlign", Kind::Align, 0),
        text("aTitleBarHTML", Kind::Html, ""),
        text("aTitleBarText", Kind::Html, "Title Bar Text"),
        text("aTitleColor", Kind::Colour, "#6b8ec6"),
        text("aTitleInactiveColor", Kind::Colour, "transparent"),
        number("aTitleFontSize", 11, 4, 100),
        choice("cboTitleFontStyle", Kind::FontStyle, 0),
        text("aTitleFontColor", Kind::Colour, "white"),
        text("aTitleFontFamily", Kind::Text, "Tahoma"),
        number("aCloseBoxHeight", 16),
        number("aCloseBoxWidth", 16),
        text("aCloseBoxSrc", Kind::ImagePath, "img/closebox.gif"),
        number("aContentFontSize", 10),
        choice("cboContentFontStyle", Kind::FontStyle, 0),
        text("aContentFontColor", Kind::Colour, "black"),
        text("aContentFontFamily", Kind::Text, "Tahoma"),
        number("aContentBottomBorderWidth", 0),
        number("aContentLeftBorderWidth", 0),
        number("aContentRightBorderWidth", 0),
        number("aContentTopBorderWidth", 0),
        text("aContentBottomBorderColor", Kind::Colour, "Navy"),
        text("aContentLeftBorderColor", Kind::Colour, "Navy"),
        text("aContentRightBorderColor", Kind::Colour, "Navy"),
        text("aContentTopBorderColor", Kind::Colour, "Navy"),
        choice("chkContentNoWrap", Kind::Check, 0),
        number("aContentPadding", 13),
        text("aContentHTML", Kind::Html, "<b>Content Text</b><br>This is some sample text for the content area."),
        text("aContentColor", Kind::Colour, "#eff3f7"),
        text("aContentInactiveColor", Kind::Colour, "transparent"),
        number("aResizeBoxHeight", 15),
        number("aResizeBoxWidth", 15),
        text("aResizeBoxSrc", Kind::ImagePath, "img/resize_blue.gif"),
        number("aStatusBarHeight", 20),
        number("aStatusLeftMargin", 10),
        choice("aStatusBarAlign", Kind::Align, 0),
        text("aStatusBarHTML", Kind::Html, ""),
        text("aStatusBarText", Kind::Html, "Status Bar Text"),
        text("aStatusColor", Kind::Colour, "#cccccc"),
        text("aStatusInactiveColor", Kind::Colour, "transparent"),
        number("aStatusFontSize", 10, 4, 100),
        choice("cboStatusFontStyle", Kind::FontStyle, 0),
        text("aStatusFontColor", Kind::Colour, "black"),
        text("aStatusFontFamily", Kind::Text, "Tahoma"),
        number("aBorderWidth", 0),
        text("aBorderColor", Kind::Colour, "white"),
        text("aBorderInactiveColor", Kind::Colour, "transparent"),
        number("aInnerBorderWidth", 2),
        choice("aInnerBorderStyle", Kind::BorderStyle, 1),
        text("aInnerBorderColor", Kind::Colour, "#6b8ec6"),
        number("aOuterBorderWidth", 0),
        choice("aOuterBorderStyle", Kind::BorderStyle, 1),
        text("aOuterBorderColor", Kind::Colour, "Gray"),
        text("aOuterBorderInactiveColor", Kind::Colour, "transparent"),
    };
}

// The window properties proper: the controls whose names begin with "a".
bool isWindowProperty(const Property &property)
{
    // The test is case-sensitive, so chk and cbo keys are excluded here and rendered by their own
    // code.
    return property.key.startsWith(QLatin1Char('a'));
}

QString parameterName(const Property &property)
{
    // Drops the leading marker letter: "aHeight" becomes the parameter "Height".
    return property.key.mid(1);
}

QString quotedLine(const QString &name, const QString &value)
{
    // The value goes through escapeText, so quotes are escaped and line breaks become <br>. For
    // example, TitleBarText with "Title Bar Text" gives "  TitleBarText : 'Title Bar Text',".
    return QStringLiteral("  ") + name + QStringLiteral(" : '") + escapeText(value) + QStringLiteral("',") + Crlf;
}

QString unquotedLine(const QString &name, const QString &value)
{
    // The value is written verbatim; this is used for integers and the literal true.
    return QStringLiteral("  ") + name + QStringLiteral(" : ") + value + QStringLiteral(",") + Crlf;
}

int intOf(const Values &values, const QString &key)
{
    // A missing key or a value that is not a number reads as 0.
    return values.value(key).toInt();
}

QString textOf(const Values &values, const QString &key)
{
    // A missing key reads as empty text.
    return values.value(key).toString();
}

// The script's value of a property, before quoting.
QString scriptValue(const Property &property, const Values &values)
{
    // BorderStyle and Align indexes are turned into their entry words; for example,
    // aInnerBorderStyle 1 gives "solid". An index outside the list gives empty text. Only Integer
    // values are later left unquoted.
    switch (property.kind) {
    case Kind::BorderStyle:
    case Kind::Align:
        return entries(property.kind).value(intOf(values, property.key));
    case Kind::Integer:
        return QString::number(intOf(values, property.key));
    default:
        return textOf(values, property.key);
    }
}

// The style and weight lines of one font, style first.
QString fontStyleLines(const Values &values, const QString &key, const QString &prefix)
{
    // Follows the FontStyle entries: 0 Normal, 1 Bold, 2 Italic, 3 Bold and Italic. Style 3 yields
    // both lines, italic first, and 0 or any other value yields none.
    const int style = intOf(values, key);
    QString lines;
    if (style == 2 || style == 3)
        lines += quotedLine(prefix + QStringLiteral("FontStyle"), QStringLiteral("Italic"));
    if (style == 1 || style == 3)
        lines += quotedLine(prefix + QStringLiteral("FontWeight"), QStringLiteral("Bold"));
    return lines;
}

QString movementLine(const Values &values, const QString &key, const QString &name)
{
    // Index 0 (vertical and horizontal) maps to empty text, as does any index outside the list,
    // and then no line is written at all.
    static const QStringList words = {QString(), QStringLiteral("VerticalOnly"), QStringLiteral("HorizontalOnly"),
                                      QStringLiteral("None")};
    const QString word = words.value(intOf(values, key));
    return word.isEmpty() ? QString() : quotedLine(name, word);
}

QString codeLineBreaks(QString text)
{
    // Whole CR LF pairs are replaced first; replacing LF first would leave "\r<CRLF>" behind. A
    // lone CR is kept as it is.
    text.replace(Crlf, QStringLiteral("<CRLF>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<CRLF>"));
    return text;
}

QString fileValue(const Property &property, const Values &values)
{
    // HTML is stored raw with line-break markers and no escaping. Numeric kinds are written as
    // plain integers, and every other kind goes through escapeText.
    if (property.kind == Kind::Html)
        return codeLineBreaks(textOf(values, property.key));
    if (isNumeric(property.kind))
        return QString::number(intOf(values, property.key));
    return escapeText(textOf(values, property.key));
}

// The HTML, list and check keys are appended after the window properties, group by group, in these
// orders.
const QStringList HtmlKeys = {QStringLiteral("aContentHTML"), QStringLiteral("aTitleBarHTML"),
                              QStringLiteral("aTitleBarText"), QStringLiteral("aStatusBarHTML"),
                              QStringLiteral("aStatusBarText")};
const QStringList ListKeys = {QStringLiteral("cboDragable"), QStringLiteral("cboResizable"),
                              QStringLiteral("cboContentFontStyle"), QStringLiteral("cboTitleFontStyle"),
                              QStringLiteral("cboStatusFontStyle")};
const QStringList CheckKeys = {QStringLiteral("chkContentNoWrap"), QStringLiteral("chkShadow")};

// All three header lines start with "#", so ReadWindowDesign skips them.
const QString DesignHeader = QStringLiteral("#\r\n# Do Not Modify This File\r\n#");

// The order of the built-in default design's keys.
const char *const DefaultDesignOrder[] = {"aHeight",
                                          "aWidth",
                                          "aTop",
                                          "aLeft",
                                          "aMaxHeight",
                                          "aMinHeight",
                                          "aMaxWidth",
                                          "aMinWidth",
                                          "aContentFontSize",
                                          "aContentFontColor",
                                          "aContentFontFamily",
                                          "aContentBottomBorderWidth",
                                          "aContentLeftBorderWidth",
                                          "aContentRightBorderWidth",
                                          "aContentTopBorderWidth",
                                          "aContentBottomBorderColor",
                                          "aContentLeftBorderColor",
                                          "aContentRightBorderColor",
                                          "aContentTopBorderColor",
                                          "aContentPadding",
                                          "aContentColor",
                                          "aContentInactiveColor",
                                          "aBorderWidth",
                                          "aBorderColor",
                                          "aBorderInactiveColor",
                                          "aInnerBorderWidth",
                                          "aInnerBorderStyle",
                                          "aInnerBorderColor",
                                          "aOuterBorderWidth",
                                          "aOuterBorderStyle",
                                          "aOuterBorderColor",
                                          "aOuterBorderInactiveColor",
                                          "aCloseBoxHeight",
                                          "aCloseBoxWidth",
                                          "aCloseBoxSrc",
                                          "aResizeBoxHeight",
                                          "aResizeBoxWidth",
                                          "aResizeBoxSrc",
                                          "aTitleBarHeight",
                                          "aTitleLeftMargin",
                                          "aTitleBarAlign",
                                          "aTitleColor",
                                          "aTitleInactiveColor",
                                          "aTitleFontSize",
                                          "aTitleFontColor",
                                          "aTitleFontFamily",
                                          "aStatusBarHeight",
                                          "aStatusLeftMargin",
                                          "aStatusBarAlign",
                                          "aStatusColor",
                                          "aStatusInactiveColor",
                                          "aStatusFontSize",
                                          "aStatusFontColor",
                                          "aStatusFontFamily",
                                          "aContentHTML",
                                          "aTitleBarHTML",
                                          "aTitleBarText",
                                          "aStatusBarHTML",
                                          "aStatusBarText",
                                          "aWindowName",
                                          "cboDragable",
                                          "cboResizable",
                                          "cboContentFontStyle",
                                          "cboTitleFontStyle",
                                          "cboStatusFontStyle",
                                          "chkContentNoWrap",
                                          "chkShadow"};

bool isLetter(QChar c)
{
    // Only ASCII letters, underscore and dollar sign count, so any other letter in a window name
    // is replaced.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isDigit(QChar c)
{
    // ASCII digits only, unlike QChar::isDigit, which also accepts other scripts' digits.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Words of JavaScript (reserved in any mode) and the global values no script can rebind: as a
// variable name each makes the design's script fail.
const char *const LanguageWords =
    "await break case catch class const continue debugger default delete do else enum export extends false "
    "finally for function if implements import in instanceof interface let new null package private protected "
    "public return static super switch this throw true try typeof var void while with yield arguments eval "
    "undefined NaN Infinity";

// Names a page's window already has (most of them cannot take another value, the rest
// would break the page when replaced) and the names the design's own script uses.
const char *const TakenNames =
    "window self top parent frames opener closed status name location document history navigator screen length "
    "event external frameElement origin localStorage sessionStorage performance crypto customElements console "
    "alert confirm prompt open close print focus blur stop find postMessage setTimeout setInterval clearTimeout "
    "clearInterval params OrvelDHTMLWindow";

// Whether the name is one of the blank-separated words.
bool listed(const char *words, const QString &name)
{
    // The match is exact and case-sensitive, so "Window" is not listed although "window" is. An
    // empty name is never listed.
    return !name.isEmpty() && QString::fromLatin1(words).split(QLatin1Char(' ')).contains(name);
}

} // namespace

QString windowNameProblem(const QString &name)
{
    // Language words are checked first, so they get the JavaScript message. An empty result means
    // the name passed both lists.
    if (listed(LanguageWords, name))
        return QStringLiteral("\"%1\" cannot be the window's name: it is a word of JavaScript. Please choose another "
                              "name.")
            .arg(name);
    if (listed(TakenNames, name))
        return QStringLiteral("\"%1\" cannot be the window's name: a web page already uses that name. Please choose "
                              "another name.")
            .arg(name);
    return QString();
}

const QList<Property> &properties()
{
    // Built on first use. References and the pointers returned by findProperty stay valid for the
    // rest of the run.
    static const QList<Property> table = makeProperties();
    return table;
}

const Property *findProperty(const QString &key)
{
    // The match ignores case, so "AHEIGHT" in a file finds aHeight. The first match is returned,
    // and unknown keys give null.
    for (const Property &property : properties())
        if (property.key.compare(key, Qt::CaseInsensitive) == 0)
            return &property;
    return nullptr;
}

QStringList entries(Kind kind)
{
    // The entry counts set the valid indexes that ReadWindowDesign accepts: 0 to 1 for BorderStyle
    // and Align, 0 to 3 for FontStyle and Movement. Any other kind has no entries.
    switch (kind) {
    case Kind::BorderStyle:
        return {QStringLiteral("dashed"), QStringLiteral("solid")};
    case Kind::Align:
        return {QStringLiteral("left"), QStringLiteral("center")};
    case Kind::FontStyle:
        return {QStringLiteral("Normal"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                QStringLiteral("Bold and Italic")};
    case Kind::Movement:
        return {QStringLiteral("Vertical and Horizontal"), QStringLiteral("Vertical Only"),
                QStringLiteral("Horizontal Only"), QStringLiteral("None")};
    default:
        return {};
    }
}

bool isNumeric(Kind kind)
{
    // Check counts as numeric, so check states are written as integers. Colour, Text, ImagePath
    // and Html do not count.
    return kind == Kind::Integer || kind == Kind::BorderStyle || kind == Kind::Check || kind == Kind::FontStyle ||
           kind == Kind::Align || kind == Kind::Movement;
}

Values defaultValues()
{
    // Maps every key of the table to its default, so each property has a value before any design
    // is read.
    Values values;
    for (const Property &property : properties())
        values.insert(property.key, property.defaultValue);
    return values;
}

QString escapeText(const QString &text)
{
    // A CR LF pair becomes a single <br>, a lone LF also becomes <br>, and a lone CR is kept. For
    // example, a'b, CR LF, c becomes a\'b<br>c.
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\''))
            out += QStringLiteral("\\'");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            out += QStringLiteral("<br>");
            ++i;
        } else if (c == QLatin1Char('\n'))
            out += QStringLiteral("<br>");
        else
            out += c;
    }
    return out;
}

QString unescapeText(const QString &text)
{
    // Only escaped backslashes and quotes are undone; <br> stays as written. A backslash before
    // any other character, or at the very end, is kept as it is.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('\\') || next == QLatin1Char('\'') || next == QLatin1Char('"')) {
                out += next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isWindowIdentifier(const QString &name)
{
    // Rejects empty names, a leading digit, listed words, and any character other than ASCII
    // letters, digits, underscore or dollar sign.
    if (name.isEmpty() || isDigit(name.at(0)) || !windowNameProblem(name).isEmpty())
        return false;
    for (const QChar c : name)
        if (!isLetter(c) && !isDigit(c))
            return false;
    return true;
}

QString windowIdentifier(const QString &name)
{
    // Only a blank name falls back to the default; otherwise the length is kept and each bad
    // character becomes an underscore. For example, "2 win-dow" becomes "__win_dow". If the result
    // is a listed word, the default name is used instead.
    if (name.trimmed().isEmpty())
        return DefaultWindowName;
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (!isLetter(c) && !(isDigit(c) && i > 0))
            out[i] = QLatin1Char('_');
    }
    return windowNameProblem(out).isEmpty() ? out : DefaultWindowName;
}

QString BuildWindowScript(const Values &values)
{
    // Properties come first in table order, then the optional lines for checks, movement and font
    // styles, and the Id member last.
    QString script = QStringLiteral("var params =\r\n{\r\n");
    for (const Property &property : properties()) {
        if (!isWindowProperty(property))
            continue;
        const QString value = scriptValue(property, values);
        script += property.kind == Kind::Integer ? unquotedLine(parameterName(property), value)
                                                 : quotedLine(parameterName(property), value);
    }
    // Any nonzero check state turns the option on.
    if (intOf(values, QStringLiteral("chkContentNoWrap")) != 0)
        script += quotedLine(QStringLiteral("ContentNoWrap"), QStringLiteral("nowrap"));
    if (intOf(values, QStringLiteral("chkShadow")) != 0)
        script += unquotedLine(QStringLiteral("Shadow"), QStringLiteral("true"));
    script += movementLine(values, QStringLiteral("cboDragable"), QStringLiteral("Dragable"));
    script += movementLine(values, QStringLiteral("cboResizable"), QStringLiteral("Resizable"));
    script += fontStyleLines(values, QStringLiteral("cboContentFontStyle"), QStringLiteral("Content"));
    script += fontStyleLines(values, QStringLiteral("cboTitleFontStyle"), QStringLiteral("Title"));
    script += fontStyleLines(values, QStringLiteral("cboStatusFontStyle"), QStringLiteral("Status"));
    // The name is the identifier the how-to snippets call, so the id and the variable use it.
    const QString name = windowIdentifier(textOf(values, QStringLiteral("aWindowName")));
    // Id is the last member, so its line has no trailing comma, and the object literal closes
    // right after it.
    script += QStringLiteral("  Id  : '") + name + QStringLiteral("'\r\n}\r\n");
    script += QStringLiteral("var ") + name + QStringLiteral(" = new OrvelDHTMLWindow(params);");
    return script;
}

QString WriteWindowDesign(const Values &values)
{
    // HTML keys are left out of the first loop so that each is written once, in its own group
    // below. Each line is preceded by CR LF, so the text has no trailing line break.
    QString text = DesignHeader;
    for (const Property &property : properties()) {
        if (isWindowProperty(property) && property.kind != Kind::Html)
            text += Crlf + property.key + QLatin1Char('=') + fileValue(property, values);
    }
    for (const QStringList *keys : {&HtmlKeys, &ListKeys, &CheckKeys})
        for (const QString &key : *keys)
            text += Crlf + key + QLatin1Char('=') + fileValue(*findProperty(key), values);
    return text;
}

QString DefaultWindowDesign()
{
    // Keys come from the fixed default order rather than table order; every key in that list must
    // exist in the table, because the lookup result is dereferenced.
    const Values values = defaultValues();
    QString text = DesignHeader;
    for (const char *key : DefaultDesignOrder) {
        const Property *property = findProperty(QString::fromLatin1(key));
        text += Crlf + property->key + QLatin1Char('=') + fileValue(*property, values);
    }
    return text;
}

ReadResult ReadWindowDesign(const QString &text, const Values &base)
{
    ReadResult result;
    Values values = base;
    // Splitting on LF and then chopping a trailing CR reads both LF and CR LF files. Values start
    // from base, so keys missing from the text keep base's values.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without "=" has always been read as its text less the last character.
        const QString key = equals < 0 ? line.left(line.size() - 1) : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        const Property *property = findProperty(key);
        // Unknown keys, including a header line that does not start with "#", are skipped without
        // error.
        if (!property)
            continue;
        // Line numbers start at 1 and count comment and empty lines, so they match an editor's
        // line numbers.
        const int lineNumber = int(index) + 1;
        switch (property->kind) {
        case Kind::Check:
            // Only the exact text "1" turns a check on; anything else, including "true", reads as
            // off without an error.
            values.insert(property->key, value == QLatin1String("1") ? 1 : 0);
            break;
        case Kind::Html:
            // Markers are turned back into CR LF, and nothing else is unescaped, mirroring
            // fileValue's handling of HTML.
            values.insert(property->key, QString(value).replace(QStringLiteral("<CRLF>"), Crlf));
            break;
        case Kind::Colour:
        case Kind::ImagePath:
        case Kind::Text: {
            QString plain = unescapeText(value);
            if (property->key == QLatin1String("aWindowName"))
                plain = windowIdentifier(plain);
            values.insert(property->key, plain);
            break;
        }
        default: {
            bool ok = false;
            // Surrounding blanks are allowed. The first bad number ends the read with the message
            // and line, and the values read so far are not returned.
            const int number = value.trimmed().toInt(&ok);
            if (!ok) {
                result.errorLine = lineNumber;
                result.error = QStringLiteral("Line %1: '%2' is not a valid integer value for %3.")
                                   .arg(lineNumber)
                                   .arg(value, property->key);
                return result;
            }
            int minimum = property->minimum;
            int maximum = property->maximum;
            // List kinds are checked against their entry count instead of the table bounds. For
            // example, cboDragable=4 fails because Movement allows 0 to 3.
            if (property->kind != Kind::Integer) {
                minimum = 0;
                maximum = int(entries(property->kind).size()) - 1;
            }
            if (number < minimum || number > maximum) {
                result.errorLine = lineNumber;
                result.error = QStringLiteral("Line %1: %2 is outside the range %3 to %4 of %5.")
                                   .arg(lineNumber)
                                   .arg(number)
                                   .arg(minimum)
                                   .arg(maximum)
                                   .arg(property->key);
                return result;
            }
            values.insert(property->key, number);
            break;
        }
        }
    }
    result.values = values;
    return result;
}

QString howToStep1()
{
    return QStringLiteral("Save your DHTML Window Design to a *.dwd file, a *.js file will be saved automatically for "
                          "you. These instructions will be updated with the correct file names after you save the "
                          "file.");
}

QString howToStep2(const QString &scriptFileName, const QString &folder)
{
    // "*.js" is replaced only when a script name is known, and the folder sentence is added only
    // when a folder is given.
    QString text = QStringLiteral("Upload ROZizUze.js, *.js, and any images files your window may use to your website "
                                  "folder.");
    if (!scriptFileName.isEmpty())
        text.replace(QStringLiteral("*.js"), scriptFileName);
    if (!folder.isEmpty())
        text += QStringLiteral(" They were saved beside the design, in ") + folder + QLatin1Char('.');
    return text;
}

QString howToStep3(const QString &scriptFileName)
{
    // The shared script is included before the design's own script.
    QString text = QStringLiteral("<script language=\"JavaScript\" src=\"ROZizUze.js\"></script>\r\n"
                                  "<script language=\"JavaScript\" src=\"*.js\"></script>\r\n");
    if (!scriptFileName.isEmpty())
        text.replace(QStringLiteral("*.js"), scriptFileName);
    return text;
}

namespace
{
struct HowTo {
    const char *entry;
    const char *snippet;
};
// Each snippet names the window through %name%, which howToSnippet replaces.
const HowTo HowTos[] = {
    {"Open a Window with a Link", "<a href=\"JavaScript:%name%.OpenWindow()\">Open DHTML Window</a>"},
    {"Close a Window with a Link", "<a href=\"JavaScript:%name%.CloseWindow()\">Close DHTML Window</a>"},
    {"Open a Window on Page load", "<body onload=\"JavaScript:%name%.OpenWindow()\">"},
    {"Update Content",
     "<a href=\"JavaScript:%name%.UpdateContentHTML('New Content');\">Update DHTML window content</a>"},
    {"Update Status Bar HTML",
     "<a href=\"JavaScript:%name%.UpdateStatusBarHTML('<b>New Status</b>');\">Update Status Bar HTML</a>"},
    {"Update Status Bar Text",
     "<a href=\"JavaScript:%name%.UpdateStatusBarText('New Status');\">Update Status Bar Text</a>"},
    {"Update Title Bar HTML",
     "<a href=\"JavaScript:%name%.UpdateTitleBarHTML('<b>New Title</b>');\">Update Title Bar HTML</a>"},
    {"Update Title Bar Text",
     "<a href=\"JavaScript:%name%.UpdateTitleBarText('New Title');\">Update Title Bar Text</a>"},
};
} // namespace

QStringList howToEntries()
{
    QStringList list;
    // Entries keep table order, so a list index passed back to howToSnippet picks the matching
    // snippet.
    for (const HowTo &howTo : HowTos)
        list << QString::fromLatin1(howTo.entry);
    return list;
}

QString howToSnippet(int entry, const QString &windowName)
{
    // An index outside the table gives empty text. The name is inserted verbatim; for example,
    // entry 0 with DHTMLWindow1 gives a link to DHTMLWindow1.OpenWindow().
    if (entry < 0 || entry >= int(std::size(HowTos)))
        return QString();
    return QString::fromLatin1(HowTos[entry].snippet).replace(QStringLiteral("%name%"), windowName);
}

QStringList companionFiles(const Values &values)
{
    // ROZizUze.js is always listed. An image is listed only while its path still equals the table
    // default, such as img/closebox.gif; a changed path is not listed.
    QStringList files{QStringLiteral("ROZizUze.js")};
    for (const char *key : {"aCloseBoxSrc", "aResizeBoxSrc"}) {
        const QString source = textOf(values, QString::fromLatin1(key));
        if (source == findProperty(QString::fromLatin1(key))->defaultValue.toString())
            files << source;
    }
    return files;
}

QString scriptFileNameFor(const QString &designPath)
{
    // Only "/" separates folders. The extension is dropped unless the dot is the first character:
    // "dir/win.dwd" gives "win.js", "a.b.dwd" gives "a.b.js", and ".dwd" gives ".dwd.js".
    QString name = designPath.mid(designPath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name + QStringLiteral(".js");
}

QString scriptPathFor(const QString &designPath)
{
    // The folder part is kept with its slash: "/x/y/win.dwd" gives "/x/y/win.js". Without a slash,
    // left(0) is empty and only the file name is returned.
    const qsizetype slash = designPath.lastIndexOf(QLatin1Char('/'));
    return designPath.left(slash + 1) + scriptFileNameFor(designPath);
}

} // namespace DWindow
