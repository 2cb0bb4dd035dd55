// The DHTML window designer's model: the script built from a design, the escaping shared by
// the script and the design file, the design file written and read back, the built-in
// default design and the how-to texts.

#include "authoring/DWindowDesign.h"

#include <QTest>

using namespace DWindow;

// Tests for the designer's model functions in the DWindow namespace: the JavaScript built from a
// set of values, text escaping and its reverse, window-name checks, the companion files, the
// key=value design file in both directions, and the how-to texts and snippets. Values is the keyed
// set of form settings those functions take and return.
class TestDWindowDesign : public QObject
{
    Q_OBJECT

private slots:
    void defaultScript();
    // Each _data slot fills the table that its namesake slot then reads row by row through QFETCH.
    void extraLines_data();
    void extraLines();
    void listValuesInScript_data();
    void listValuesInScript();
    void escaping_data();
    void escaping();
    void unescapeKeepsOtherBackslashes_data();
    void unescapeKeepsOtherBackslashes();
    void windowName_data();
    void windowName();
    void windowNameProblems_data();
    void windowNameProblems();
    void companions_data();
    void companions();
    void nameNamesIdAndVariable();
    void saveLoadSave_data();
    void saveLoadSave();
    void writtenFileShape();
    void defaultDesignHoldsDefaults();
    void badLineChangesNothing_data();
    void badLineChangesNothing();
    void oldFormRead();
    void keysIgnoringCaseAndUnknownKeys();
    void howToTexts();
    void snippets_data();
    void snippets();
};

namespace
{
// The default script, line by line as the library reads it.
const char *const DefaultScriptLines[] = {
    "var params =",
    "{",
    "  Height : 150,",
    "  Width : 200,",
    "  Top : -1,",
    "  Left : -1,",
    "  MaxHeight : 0,",
    "  MinHeight : 0,",
    "  MaxWidth : 0,",
    "  MinWidth : 0,",
    "  WindowName : 'DHTMLWindow1',",
    "  TitleBarHeight : 18,",
    "  TitleLeftMargin : 10,",
    "  TitleBarAlign : 'left',",
    "  TitleBarHTML : '',",
    "  TitleBarText : 'Title Bar Text',",
    "  TitleColor : '#6b8ec6',",
    "  TitleInactiveColor : 'transparent',",
    "  TitleFontSize : 11,",
    "  TitleFontColor : 'white',",
    "  TitleFontFamily : 'Tahoma',",
    "  CloseBoxHeight : 16,",
    "  CloseBoxWidth : 16,",
    "  CloseBoxSrc : 'img/closebox.gif',",
    "  ContentFontSize : 10,",
    "  ContentFontColor : 'black',",
    "  ContentFontFamily : 'Tahoma',",
    "  ContentBottomBorderWidth : 0,",
    "  ContentLeftBorderWidth : 0,",
    "  ContentRightBorderWidth : 0,",
    "  ContentTopBorderWidth : 0,",
    "  ContentBottomBorderColor : 'Navy',",
    "  ContentLeftBorderColor : 'Navy',",
    "  ContentRightBorderColor : 'Navy',",
    "  ContentTopBorderColor : 'Navy',",
    "  ContentPadding : 13,",
    "  ContentHTML : '<b>Content Text</b><br>This is some sample text for the content area.',",
    "  ContentColor : '#eff3f7',",
    "  ContentInactiveColor : 'transparent',",
    "  ResizeBoxHeight : 15,",
    "  ResizeBoxWidth : 15,",
    "  ResizeBoxSrc : 'img/resize_blue.gif',",
    "  StatusBarHeight : 20,",
    "  StatusLeftMargin : 10,",
    "  StatusBarAlign : 'left',",
    "  StatusBarHTML : '',",
    "  StatusBarText : 'Status Bar Text',",
    "  StatusColor : '#cccccc',",
    "  StatusInactiveColor : 'transparent',",
    "  StatusFontSize : 10,",
    "  StatusFontColor : 'black',",
    "  StatusFontFamily : 'Tahoma',",
    "  BorderWidth : 0,",
    "  BorderColor : 'white',",
    "  BorderInactiveColor : 'transparent',",
    "  InnerBorderWidth : 2,",
    "  InnerBorderStyle : 'solid',",
    "  InnerBorderColor : '#6b8ec6',",
    "  OuterBorderWidth : 0,",
    "  OuterBorderStyle : 'solid',",
    "  OuterBorderColor : 'Gray',",
    "  OuterBorderInactiveColor : 'transparent',",
};

// Joins the default lines with CR LF after each one, giving the part of every expected script that
// comes before any option lines; each default line ends in a comma because more entries always
// follow.
QString defaultParameterLines()
{
    QString text;
    for (const char *line : DefaultScriptLines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

// The part every script ends with: the Id entry, the closing brace and the variable declaration,
// with the window name filled into both %1 places. Unlike the other entries, Id has no comma and
// two blanks before its colon, and the last line has no CR LF.
QString closing(const QString &name)
{
    return QStringLiteral("  Id  : '%1'\r\n}\r\nvar %1 = new OrvelDHTMLWindow(params);").arg(name);
}

// Starts from defaultValues() and sets each listed key to its new value, so a row states only what
// it changes; keys are written as ASCII and converted with fromLatin1.
Values with(std::initializer_list<std::pair<const char *, QVariant>> changes)
{
    Values values = defaultValues();
    for (const auto &[key, value] : changes)
        values.insert(QString::fromLatin1(key), value);
    return values;
}
} // namespace

// With nothing changed, the script is exactly the default lines followed by the closing, with no
// option lines between them.
void TestDWindowDesign::defaultScript()
{
    QCOMPARE(BuildWindowScript(defaultValues()), defaultParameterLines() + closing(QStringLiteral("DHTMLWindow1")));
}

// Checkbox and list settings other than 0 add lines between the defaults and the closing. The
// Dragable and Resizable lists map 1, 2 and 3 to 'VerticalOnly', 'HorizontalOnly' and 'None'. The
// font style lists map 1 to a Bold weight, 2 to Italic and 3 to both, with the style line before
// the weight line.
void TestDWindowDesign::extraLines_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("extra");
    QTest::newRow("none") << defaultValues() << QString();
    QTest::newRow("no wrap") << with({{"chkContentNoWrap", 1}}) << QStringLiteral("  ContentNoWrap : 'nowrap',\r\n");
    QTest::newRow("shadow") << with({{"chkShadow", 1}}) << QStringLiteral("  Shadow : true,\r\n");
    QTest::newRow("drag vertical") << with({{"cboDragable", 1}}) << QStringLiteral("  Dragable : 'VerticalOnly',\r\n");
    QTest::newRow("drag horizontal") << with({{"cboDragable", 2}})
                                     << QStringLiteral("  Dragable : 'HorizontalOnly',\r\n");
    QTest::newRow("drag none") << with({{"cboDragable", 3}}) << QStringLiteral("  Dragable : 'None',\r\n");
    QTest::newRow("resize none") << with({{"cboResizable", 3}}) << QStringLiteral("  Resizable : 'None',\r\n");
    QTest::newRow("body bold") << with({{"cboContentFontStyle", 1}})
                               << QStringLiteral("  ContentFontWeight : 'Bold',\r\n");
    QTest::newRow("body italic") << with({{"cboContentFontStyle", 2}})
                                 << QStringLiteral("  ContentFontStyle : 'Italic',\r\n");
    QTest::newRow("body bold italic") << with({{"cboContentFontStyle", 3}})
                                      << QStringLiteral("  ContentFontStyle : 'Italic',\r\n"
                                                        "  ContentFontWeight : 'Bold',\r\n");
    QTest::newRow("title bold italic") << with({{"cboTitleFontStyle", 3}})
                                       << QStringLiteral("  TitleFontStyle : 'Italic',\r\n"
                                                         "  TitleFontWeight : 'Bold',\r\n");
    QTest::newRow("status bold") << with({{"cboStatusFontStyle", 1}})
                                 << QStringLiteral("  StatusFontWeight : 'Bold',\r\n");
    // Whatever order the changes are given in, the lines come out as no-wrap, shadow, dragging,
    // resizing, then content, title and status fonts.
    QTest::newRow("all, in order") << with({{"chkContentNoWrap", 1},
                                            {"chkShadow", 1},
                                            {"cboDragable", 2},
                                            {"cboResizable", 1},
                                            {"cboContentFontStyle", 3},
                                            {"cboTitleFontStyle", 1},
                                            {"cboStatusFontStyle", 2}})
                                   << QStringLiteral("  ContentNoWrap : 'nowrap',\r\n"
                                                     "  Shadow : true,\r\n"
                                                     "  Dragable : 'HorizontalOnly',\r\n"
                                                     "  Resizable : 'VerticalOnly',\r\n"
                                                     "  ContentFontStyle : 'Italic',\r\n"
                                                     "  ContentFontWeight : 'Bold',\r\n"
                                                     "  TitleFontWeight : 'Bold',\r\n"
                                                     "  StatusFontStyle : 'Italic',\r\n");
}

// The whole script is compared, so an option line in the wrong place or with different spacing
// fails.
void TestDWindowDesign::extraLines()
{
    QFETCH(Values, values);
    QFETCH(QString, extra);
    QCOMPARE(BuildWindowScript(values), defaultParameterLines() + extra + closing(QStringLiteral("DHTMLWindow1")));
}

// Values from lists are stored as indexes and written as words: index 0 of the inner border style
// is 'dashed' and index 1 of the title alignment is 'center'. Text values go through the same
// escaping as escapeText, so both line-break forms become <br>.
void TestDWindowDesign::listValuesInScript_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("line");
    QTest::newRow("height") << with({{"aHeight", 321}}) << QStringLiteral("  Height : 321,\r\n");
    QTest::newRow("dashed inner") << with({{"aInnerBorderStyle", 0}})
                                  << QStringLiteral("  InnerBorderStyle : 'dashed',\r\n");
    QTest::newRow("centred title") << with({{"aTitleBarAlign", 1}})
                                   << QStringLiteral("  TitleBarAlign : 'center',\r\n");
    QTest::newRow("title line break") << with({{"aTitleBarText", QStringLiteral("One\r\nTwo\nThree")}})
                                      << QStringLiteral("  TitleBarText : 'One<br>Two<br>Three',\r\n");
    // Written out plainly, the expected value is O\'Neil \"Sans\": every quote of either kind gets
    // one backslash.
    QTest::newRow("family quote") << with({{"aTitleFontFamily", QStringLiteral("O'Neil \"Sans\"")}})
                                  << QStringLiteral("  TitleFontFamily : 'O\\'Neil \\\"Sans\\\"',\r\n");
}

void TestDWindowDesign::listValuesInScript()
{
    QFETCH(Values, values);
    QFETCH(QString, line);
    const QString script = BuildWindowScript(values);
    // Only one line is checked here; on failure the whole script is printed.
    QVERIFY2(script.contains(line), qPrintable(script));
}

// Backslashes are doubled first and quotes then get a backslash, so in "backslash then quote" the
// two-character input becomes two backslashes, a backslash and the apostrophe, four characters in
// all. Line breaks, CR LF or LF alone, become <br>, and an empty string stays empty.
void TestDWindowDesign::escaping_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QStringLiteral("Tahoma") << QStringLiteral("Tahoma");
    QTest::newRow("apostrophe") << QStringLiteral("It's") << QStringLiteral("It\\'s");
    QTest::newRow("double quote") << QStringLiteral("say \"hi\"") << QStringLiteral("say \\\"hi\\\"");
    QTest::newRow("backslash") << QStringLiteral("C:\\img") << QStringLiteral("C:\\\\img");
    QTest::newRow("backslash then quote") << QStringLiteral("\\'") << QStringLiteral("\\\\\\'");
    QTest::newRow("trailing backslash") << QStringLiteral("end\\") << QStringLiteral("end\\\\");
    // The input is two backslashes and an apostrophe; the output is four backslashes from the
    // doubling, then a backslash before the apostrophe, six characters.
    QTest::newRow("escaped looking") << QStringLiteral("\\\\'") << QStringLiteral("\\\\\\\\\\'");
    QTest::newRow("crlf") << QStringLiteral("a\r\nb") << QStringLiteral("a<br>b");
    QTest::newRow("lf") << QStringLiteral("a\nb") << QStringLiteral("a<br>b");
    QTest::newRow("empty") << QString() << QString();
}

void TestDWindowDesign::escaping()
{
    QFETCH(QString, plain);
    QFETCH(QString, escaped);
    QCOMPARE(escapeText(plain), escaped);
    // Text without line breaks comes back exactly, however often it goes through.
    if (!plain.contains(QLatin1Char('\n'))) {
        QCOMPARE(unescapeText(escaped), plain);
        // Escaping twice and unescaping twice must also return the input, so each unescape undoes
        // exactly one level of escaping.
        QCOMPARE(unescapeText(unescapeText(escapeText(escapeText(plain)))), plain);
    }
}

// Reading removes the backslash in front of a quote, but a backslash before an ordinary letter, as
// in a Windows path, or at the very end stays as written.
void TestDWindowDesign::unescapeKeepsOtherBackslashes_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("windows path") << QStringLiteral("C:\\images\\close.gif") << QStringLiteral("C:\\images\\close.gif");
    QTest::newRow("lone trailing") << QStringLiteral("abc\\") << QStringLiteral("abc\\");
    QTest::newRow("quote escaped") << QStringLiteral("O\\'Neil") << QStringLiteral("O'Neil");
}

void TestDWindowDesign::unescapeKeepsOtherBackslashes()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QCOMPARE(unescapeText(written), read);
}

// windowIdentifier turns any name into one the script can declare: each refused character becomes
// '_', a leading digit is replaced too, and an empty, blank or reserved name falls back to
// DHTMLWindow1. isWindowIdentifier is true only when the name can be used just as it is.
void TestDWindowDesign::windowName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("valid");
    QTest::newRow("default") << QStringLiteral("DHTMLWindow1") << QStringLiteral("DHTMLWindow1") << true;
    QTest::newRow("dollar underscore") << QStringLiteral("$win_2") << QStringLiteral("$win_2") << true;
    // A name that can be mended still counts as invalid, because valid means no change was needed.
    QTest::newRow("blank inside") << QStringLiteral("my win") << QStringLiteral("my_win") << false;
    QTest::newRow("brackets quote") << QStringLiteral("a(b)'c") << QStringLiteral("a_b__c") << false;
    // The leading digit is replaced by '_' rather than dropped, and the rest is kept, so "1win"
    // becomes "_win".
    QTest::newRow("leading digit") << QStringLiteral("1win") << QStringLiteral("_win") << false;
    QTest::newRow("accented") << QStringLiteral("fen\u00eatre") << QStringLiteral("fen_tre") << false;
    QTest::newRow("empty") << QString() << QStringLiteral("DHTMLWindow1") << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("DHTMLWindow1") << false;
    // Words of the language and names a page's window has would break the script or the page.
    for (const char *taken : {"class", "new", "function", "null", "undefined", "top", "status", "window", "self",
                              "name", "location", "document", "params", "OrvelDHTMLWindow"})
        QTest::newRow(taken) << QString::fromLatin1(taken) << QStringLiteral("DHTMLWindow1") << false;
    // Names differing from them are fine: the language tells letter case apart.
    QTest::newRow("Top") << QStringLiteral("Top") << QStringLiteral("Top") << true;
    // Only the whole name is compared with the reserved words, so a name that merely begins with
    // one is accepted.
    QTest::newRow("classic") << QStringLiteral("classic") << QStringLiteral("classic") << true;
    QTest::newRow("topWindow") << QStringLiteral("topWindow") << QStringLiteral("topWindow") << true;
}

void TestDWindowDesign::windowName()
{
    QFETCH(QString, name);
    QFETCH(QString, identifier);
    QFETCH(bool, valid);
    QCOMPARE(windowIdentifier(name), identifier);
    QCOMPARE(isWindowIdentifier(name), valid);
    // Whatever goes in, the identifier that comes out must itself pass the check, the DHTMLWindow1
    // fallback included.
    QVERIFY(isWindowIdentifier(identifier));
}

// The message tells the two kinds of refused names apart, words of the language and names a page's
// window already has, and is empty for a usable name.
void TestDWindowDesign::windowNameProblems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("language word") << "class"
                                   << "\"class\" cannot be the window's name: it is a word of JavaScript. Please "
                                      "choose another name.";
    QTest::newRow("page's name") << "status"
                                 << "\"status\" cannot be the window's name: a web page already uses that name. "
                                    "Please choose another name.";
    QTest::newRow("fine") << "helpBox" << QString();
}

void TestDWindowDesign::windowNameProblems()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QCOMPARE(windowNameProblem(name), problem);
    // The script never declares a refused name.
    Values values = defaultValues();
    values.insert(QStringLiteral("aWindowName"), name);
    const QString script = BuildWindowScript(values);
    // The script ends by declaring the given name exactly when windowNameProblem had nothing to
    // say about it.
    QCOMPARE(script.endsWith(QStringLiteral("var ") + name + QStringLiteral(" = new OrvelDHTMLWindow(params);")),
             problem.isEmpty());
}

// companionFiles lists the library script first, then each picture path that matches one the
// designer ships, close box before resize box; pictures of the user's own are not listed.
void TestDWindowDesign::companions_data()
{
    QTest::addColumn<QString>("closeBox");
    QTest::addColumn<QString>("resizeBox");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("shipped pictures") << "img/closebox.gif"
                                      << "img/resize_blue.gif"
                                      << QStringList{"ROZizUze.js", "img/closebox.gif", "img/resize_blue.gif"};
    QTest::newRow("own close box") << "/home/u/pics/x.png"
                                   << "img/resize_blue.gif" << QStringList{"ROZizUze.js", "img/resize_blue.gif"};
    QTest::newRow("own pictures") << "x.gif"
                                  << "y.gif" << QStringList{"ROZizUze.js"};
}

void TestDWindowDesign::companions()
{
    QFETCH(QString, closeBox);
    QFETCH(QString, resizeBox);
    QFETCH(QStringList, files);
    Values values = defaultValues();
    values.insert(QStringLiteral("aCloseBoxSrc"), closeBox);
    values.insert(QStringLiteral("aResizeBoxSrc"), resizeBox);
    QCOMPARE(companionFiles(values), files);
}

// The chosen name replaces the default in the WindowName entry, the Id entry and the variable, and
// the default name is left nowhere in the script.
void TestDWindowDesign::nameNamesIdAndVariable()
{
    const QString script = BuildWindowScript(with({{"aWindowName", QStringLiteral("helpBox")}}));
    QVERIFY(script.contains(QStringLiteral("  WindowName : 'helpBox',\r\n")));
    QVERIFY(script.endsWith(closing(QStringLiteral("helpBox"))));
    QVERIFY(!script.contains(QStringLiteral("DHTMLWindow1")));
}

// Rows that must survive writing and reading unchanged: text with quotes and backslashes, a line
// break in the content, every list and checkbox set away from its default, and numbers at the
// edges the reader accepts, such as a height of 15 and a width of 10000.
void TestDWindowDesign::saveLoadSave_data()
{
    QTest::addColumn<Values>("values");
    QTest::newRow("defaults") << defaultValues();
    QTest::newRow("quotes and backslashes") << with({{"aTitleFontFamily", QStringLiteral("O'Neil \\ \"Sans\"")},
                                                     {"aCloseBoxSrc", QStringLiteral("/tmp/it's\\x.gif")},
                                                     {"aTitleBarText", QStringLiteral("It's a \"title\" \\ here")},
                                                     {"aContentHTML", QStringLiteral("<i>'a'</i>\r\nline two")}});
    QTest::newRow("every list and check") << with({{"chkShadow", 1},
                                                   {"chkContentNoWrap", 1},
                                                   {"cboDragable", 3},
                                                   {"cboResizable", 2},
                                                   {"cboTitleFontStyle", 3},
                                                   {"cboContentFontStyle", 2},
                                                   {"cboStatusFontStyle", 1},
                                                   {"aTitleBarAlign", 1},
                                                   {"aStatusBarAlign", 1},
                                                   {"aInnerBorderStyle", 0},
                                                   {"aOuterBorderStyle", 0}});
    QTest::newRow("numbers at their limits") << with({{"aHeight", 15},
                                                      {"aWidth", 10000},
                                                      {"aTop", -1},
                                                      {"aLeft", 2000000000},
                                                      {"aMaxHeight", -5},
                                                      {"aTitleFontSize", 100},
                                                      {"aStatusFontSize", 4}});
    QTest::newRow("name and colours") << with({{"aWindowName", QStringLiteral("$menu_2")},
                                               {"aTitleColor", QStringLiteral("#FF0000")},
                                               {"aBorderColor", QStringLiteral("Navy")}});
}

// The design is read back with an empty set as base, so every value must come from the written
// text itself; writing the values read must then give the very same text. If the text is refused,
// the reader's error is printed.
void TestDWindowDesign::saveLoadSave()
{
    QFETCH(Values, values);
    const QString first = WriteWindowDesign(values);
    const ReadResult read = ReadWindowDesign(first, Values());
    QVERIFY2(read.values.has_value(), qPrintable(read.error));
    QCOMPARE(*read.values, values);
    QCOMPARE(WriteWindowDesign(*read.values), first);
    // A second round gives the same values again: nothing piles up.
    QCOMPARE(*ReadWindowDesign(WriteWindowDesign(*read.values), Values()).values, values);
}

// The file begins with three comment lines and then holds one key=value line per property, joined
// by CR LF with none after the last. Line breaks in text are written as <CRLF>, quotes are escaped
// as in the script, lists are stored as indexes, and the list and checkbox keys come last.
void TestDWindowDesign::writtenFileShape()
{
    const QString text = WriteWindowDesign(with({{"aTitleBarText", QStringLiteral("One\r\nTwo")},
                                                 {"aTitleFontFamily", QStringLiteral("O'Neil")},
                                                 {"chkShadow", 1}}));
    QVERIFY(text.startsWith(QStringLiteral("#\r\n# Do Not Modify This File\r\n#\r\naHeight=150\r\naWidth=200\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\naTitleBarText=One<CRLF>Two\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\naTitleFontFamily=O\\'Neil\r\n")));
    // The default inner border style, 'solid' in the script, is stored as its index, 1.
    QVERIFY(text.contains(QStringLiteral("\r\naInnerBorderStyle=1\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\naOuterBorderInactiveColor=transparent\r\naContentHTML=")));
    QVERIFY(text.contains(QStringLiteral("\r\naStatusBarText=Status Bar Text\r\ncboDragable=0\r\ncboResizable=0\r\n"
                                         "cboContentFontStyle=0\r\ncboTitleFontStyle=0\r\ncboStatusFontStyle=0\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\nchkContentNoWrap=0\r\nchkShadow=1")));
    // Three header lines plus one line per property, joined without a trailing break, give two
    // more line feeds than there are properties.
    QCOMPARE(text.count(QLatin1Char('\n')), 2 + int(properties().size()));
}

// The built-in design text must read back to exactly defaultValues(), so the two cannot differ.
void TestDWindowDesign::defaultDesignHoldsDefaults()
{
    const QString text = DefaultWindowDesign();
    const ReadResult read = ReadWindowDesign(text, Values());
    QVERIFY2(read.values.has_value(), qPrintable(read.error));
    QCOMPARE(*read.values, defaultValues());
    // Every key exactly once, in its own order.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting on CR LF leaves the three header lines and one line per property; collecting the
    // keys into a set then catches any key written twice.
    QCOMPARE(lines.size(), 3 + int(properties().size()));
    QSet<QString> keys;
    for (const QString &line : lines.mid(3))
        keys.insert(line.section(QLatin1Char('='), 0, 0));
    QCOMPARE(keys.size(), int(properties().size()));
    // Index 3 is the first property line after the header and index 11 the ninth; the file's order
    // is not the script's, where the content font size comes much later.
    QCOMPARE(lines.at(3), QStringLiteral("aHeight=150"));
    QCOMPARE(lines.at(11), QStringLiteral("aContentFontSize=10"));
    QCOMPARE(lines.last(), QStringLiteral("chkShadow=0"));
}

// Each bad line must be reported with something that points at the problem: the rejected text, the
// allowed range or the key. Heights run from 15 to 10000, list indexes from 0 to 3 and positions
// from -1 up, and an alignment may not be empty.
void TestDWindowDesign::badLineChangesNothing_data()
{
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<QString>("message");
    QTest::newRow("height not a number") << QStringLiteral("aHeight=tall") << QStringLiteral("'tall'");
    QTest::newRow("height too small") << QStringLiteral("aHeight=3") << QStringLiteral("15 to 10000");
    QTest::newRow("list index") << QStringLiteral("cboDragable=7") << QStringLiteral("0 to 3");
    QTest::newRow("align empty") << QStringLiteral("aTitleBarAlign=") << QStringLiteral("aTitleBarAlign");
    QTest::newRow("top below -1") << QStringLiteral("aTop=-2") << QStringLiteral("-1 to");
}

void TestDWindowDesign::badLineChangesNothing()
{
    QFETCH(QString, badLine);
    QFETCH(QString, message);
    // Good lines before and after the bad one: none of them may be applied.
    const QString text = QStringLiteral("#\r\n# Do Not Modify This File\r\n#\r\naWidth=333\r\naWindowName=other\r\n") +
                         badLine + QStringLiteral("\r\naLeft=40");
    // With a bad line nothing is returned, not even the base values passed in.
    const ReadResult read = ReadWindowDesign(text, defaultValues());
    QVERIFY(!read.values.has_value());
    QCOMPARE(read.errorLine, 6);
    QVERIFY2(read.error.startsWith(QStringLiteral("Line 6:")), qPrintable(read.error));
    QVERIFY2(read.error.contains(message), qPrintable(read.error));
}

void TestDWindowDesign::oldFormRead()
{
    // As the old designer wrote it: LF or CR LF, backslashes not doubled, a name with a blank,
    // a few keys only.
    const QString text = QStringLiteral("#\r\n# Do Not Modify This File\r\n#\r\n"
                                        "aHeight=220\r\n"
                                        "aCloseBoxSrc=C:\\Web\\img\\x.gif\r\n"
                                        "aTitleFontFamily=Gill\\'s Sans\n"
                                        "aContentHTML=<b>Hi</b><CRLF>there\r\n"
                                        "aWindowName=Help Window\r\n"
                                        "cboContentFontStyle=3\r\n"
                                        "chkShadow=1");
    // The base fills in every key the file leaves out. Reading accepts a bare LF line end, keeps
    // the backslashes in the path, turns the escaped apostrophe back into a plain one and <CRLF>
    // into CR LF, and mends the blank in the window name to '_'.
    const ReadResult read = ReadWindowDesign(text, defaultValues());
    QVERIFY2(read.values.has_value(), qPrintable(read.error));
    const Values expected = with({{"aHeight", 220},
                                  {"aCloseBoxSrc", QStringLiteral("C:\\Web\\img\\x.gif")},
                                  {"aTitleFontFamily", QStringLiteral("Gill's Sans")},
                                  {"aContentHTML", QStringLiteral("<b>Hi</b>\r\nthere")},
                                  {"aWindowName", QStringLiteral("Help_Window")},
                                  {"cboContentFontStyle", 3},
                                  {"chkShadow", 1}});
    QCOMPARE(*read.values, expected);
}

// Keys match whatever their letter case, and a line whose key names no property is skipped.
void TestDWindowDesign::keysIgnoringCaseAndUnknownKeys()
{
    const QString text = QStringLiteral("AHEIGHT=99\r\nsomething=else\r\nchkshadow=yes\r\naWidth\r\nplain line");
    // The base has the shadow ticked, so the 0 read back shows that "yes" was read and replaced
    // it, not that the line was ignored.
    const ReadResult read = ReadWindowDesign(text, with({{"chkShadow", 1}}));
    QVERIFY2(read.values.has_value(), qPrintable(read.error));
    QCOMPARE(read.values->value(QStringLiteral("aHeight")).toInt(), 99);
    // Only "1" ticks a box.
    QCOMPARE(read.values->value(QStringLiteral("chkShadow")).toInt(), 0);
    // "aWidth" without "=" is read as the key "aWidt", which names nothing.
    QCOMPARE(read.values->value(QStringLiteral("aWidth")).toInt(), 200);
    // The unknown key and the line without '=' add no entries: the result holds one entry per
    // property.
    QCOMPARE(read.values->size(), int(properties().size()));
}

// howToStep2 names the generated script, or "*.js" when there is none, and adds where the files
// were saved when a folder is given; scriptFileNameFor keeps only the design's file name and gives
// it a .js ending.
void TestDWindowDesign::howToTexts()
{
    QCOMPARE(howToStep2(QString()), QStringLiteral("Upload ROZizUze.js, *.js, and any images files your window may use "
                                                   "to your website folder."));
    QCOMPARE(howToStep2(scriptFileNameFor(QStringLiteral("/home/u/site/win.dwd"))),
             QStringLiteral("Upload ROZizUze.js, win.js, and any images files your window may use to your website "
                            "folder."));
    QCOMPARE(howToStep2(QStringLiteral("win.js"), QStringLiteral("/home/u/site")),
             QStringLiteral("Upload ROZizUze.js, win.js, and any images files your window may use to your website "
                            "folder. They were saved beside the design, in /home/u/site."));
    const QString step3 = howToStep3(QStringLiteral("win.js"));
    // Step 3 is the two script tags to paste into a page, library first, each followed by CR LF.
    QCOMPARE(step3, QStringLiteral("<script language=\"JavaScript\" src=\"ROZizUze.js\"></script>\r\n"
                                   "<script language=\"JavaScript\" src=\"win.js\"></script>\r\n"));
    QVERIFY(!howToStep3(QString()).contains(QStringLiteral("</html>")));
    // scriptPathFor swaps the design file's suffix for .js, adds .js when the file has no suffix
    // and leaves a .js path alone; a dot in a folder name is not taken for a suffix.
    QCOMPARE(scriptPathFor(QStringLiteral("/a/b.c/win.dwd")), QStringLiteral("/a/b.c/win.js"));
    QCOMPARE(scriptPathFor(QStringLiteral("/a/b.c/win")), QStringLiteral("/a/b.c/win.js"));
    QCOMPARE(scriptPathFor(QStringLiteral("/a/x.js")), QStringLiteral("/a/x.js"));
}

// howToSnippet returns the code for one how-to entry with the window name filled in; entries count
// from 0, and an index past the last gives an empty string.
void TestDWindowDesign::snippets_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("snippet");
    QTest::newRow("open") << 0 << QStringLiteral("<a href=\"JavaScript:helpBox.OpenWindow()\">Open DHTML Window</a>");
    QTest::newRow("on load") << 2 << QStringLiteral("<body onload=\"JavaScript:helpBox.OpenWindow()\">");
    QTest::newRow("title text") << 7
                                << QStringLiteral("<a href=\"JavaScript:helpBox.UpdateTitleBarText('New Title');\">"
                                                  "Update Title Bar Text</a>");
    QTest::newRow("past the end") << 8 << QString();
}

void TestDWindowDesign::snippets()
{
    QFETCH(int, entry);
    QFETCH(QString, snippet);
    // There are eight entries, so 8 is the first index past the end.
    QCOMPARE(howToEntries().size(), 8);
    QCOMPARE(howToSnippet(entry, QStringLiteral("helpBox")), snippet);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDWindowDesign)
#include "tst_dwindowdesign.moc"
