// What the style sheet wizard, the style prompt, the page transition wizard and the
// comment dialog write, from their value structs.

#include "authoring/StyleMarkup.h"
#include "core/HtmlTokenizer.h"
#include "core/CharacterEntities.h"

#include <QTest>

// Checks the text that the StyleMarkup functions build from value structs against exact expected
// strings: CSS declarations, font family names, url() texts, selectors, page transition meta tags
// and HTML comments. Most checks are data-driven: each X_data slot adds named columns and rows,
// and QtTest then runs the slot X once per row, with QFETCH reading that row's values by column
// name. The style attribute test feeds the built text through HtmlTokenizer and
// DecodeCharacterReferences and reads it back. Q_DECLARE_METATYPE registers CssChoices so it can
// be the type of a test column.
Q_DECLARE_METATYPE(CssChoices)

class TestStyleMarkup : public QObject
{
    Q_OBJECT

private slots:
    void listRule_data();
    void listRule();
    void declarations_data();
    void declarations();
    // Slots without a matching _data slot run once, with their values set inside the slot.
    void prefixGoesBeforeEveryDeclaration();
    void fontFamilyNames_data();
    void fontFamilyNames();
    void urlTexts_data();
    void urlTexts();
    void declarationsInsideStyleAttribute();
    void selectors_data();
    void selectors();
    void transitionTags_data();
    void transitionTags();
    void everyEffectHasItsNumbers();
    void comments_data();
    void comments();
};

// A list choice that is an entry is written as it is. Typed text is written untrimmed unless it
// holds only blanks. A default ListChoice writes nothing.
void TestStyleMarkup::listRule_data()
{
    QTest::addColumn<ListChoice>("choice");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("value");
    QTest::newRow("entry") << ListChoice::entry("left") << true << "left";
    QTest::newRow("typed kept untrimmed") << ListChoice::typed(" fixed ") << true << " fixed ";
    // Blankness is judged on the trimmed text, so three spaces count as nothing and ListValue
    // returns an empty optional.
    QTest::newRow("typed blank") << ListChoice::typed("   ") << false << "";
    QTest::newRow("nothing") << ListChoice{} << false << "";
}

void TestStyleMarkup::listRule()
{
    QFETCH(ListChoice, choice);
    QFETCH(bool, written);
    QFETCH(QString, value);
    const std::optional<QString> result = ListValue(choice);
    QCOMPARE(result.has_value(), written);
    // The value is read only when one was written, because dereferencing an empty std::optional is
    // undefined.
    if (written)
        QCOMPARE(*result, value);
}

// Each row sets a few fields of a fresh or reset CssChoices and expects the exact text.
// Declarations are joined with no separator, and each one ends in ';'. Adding a row copies c into
// the test table, so c can be changed and reused for the next row.
void TestStyleMarkup::declarations_data()
{
    QTest::addColumn<CssChoices>("choices");
    QTest::addColumn<QString>("expected");

    // A default CssChoices gives an empty string, not blanks.
    QTest::newRow("nothing chosen") << CssChoices{} << "";

    {
        CssChoices c;
        c.foreColor = QColor(255, 0, 0);
        // The entry "700 - Bold" is written as 700, so the label after the number is dropped.
        c.weight = ListChoice::entry("700 - Bold");
        // The font page comes before the colour page.
        QTest::newRow("red and bold") << c << "font-weight: 700;color: #FF0000;";
    }
    {
        CssChoices c;
        c.font1 = "Arial";
        c.generic = "Sans-serif";
        // The first font and the generic family are joined by ", ".
        QTest::newRow("first font and generic") << c << "font-family: Arial, Sans-serif;";
        c.font1.clear();
        c.font2 = "Verdana";
        c.generic.clear();
        // Cleared fields are skipped without leaving a stray comma, so the second font stands
        // alone.
        QTest::newRow("second font alone") << c << "font-family: Verdana;";
        c.font2 = "Times New Roman";
        QTest::newRow("blanks stay unquoted") << c << "font-family: Times New Roman;";
        c.font2 = "3Dumb";
        // A name whose first character is a digit is quoted, following the rules in
        // fontFamilyNames_data.
        QTest::newRow("digit first is quoted") << c << "font-family: \"3Dumb\";";
    }
    {
        CssChoices c;
        // sizeMode decides which size field is read. Pixels adds px and Percentage adds %.
        c.sizeMode = CssChoices::SizeMode::Pixels;
        c.pixelSize = ListChoice::typed("13");
        QTest::newRow("typed pixels") << c << "font-size: 13px;";
        c.sizeMode = CssChoices::SizeMode::Percentage;
        c.percentSize = ListChoice::entry("50");
        // pixelSize still holds "13" here but is ignored, because the mode is now Percentage.
        QTest::newRow("percent entry") << c << "font-size: 50%;";
        c.sizeMode = CssChoices::SizeMode::Absolute;
        // With Absolute and an empty absoluteSize nothing is written, even though the other size
        // fields are set.
        QTest::newRow("absolute empty") << c << "";
        c.absoluteSize = "x-large";
        QTest::newRow("absolute") << c << "font-size: x-large;";
    }
    {
        CssChoices c;
        c.weight = ListChoice::typed("bolder");
        c.style = ListChoice::entry("italic");
        c.decoration = ListChoice::entry("underline");
        c.transform = ListChoice::typed("uppercase");
        c.variant = ListChoice::entry("small-caps");
        // The five font lists come out in this fixed order, whether each one is an entry or typed.
        QTest::newRow("font lists in order")
            << c
            << "font-weight: bolder;font-style: italic;text-decoration: underline;text-transform: uppercase;"
               "font-variant: small-caps;";
    }
    {
        CssChoices c;
        c.repeat = ListChoice::entry("repeat-x"); // ignored without an image
        // Without an image the whole background-image group is left out, so the repeat choice is
        // dropped as well.
        QTest::newRow("no image, no image block") << c << "";
        c.image = "back.png";
        c.repeat = {};
        // A plain file name goes into url() bare. The quoting rules are in urlTexts_data.
        QTest::newRow("image alone") << c << "background-image: url(back.png);";
        c.repeat = ListChoice::entry("repeat-x");
        c.attachment = ListChoice::typed("fixed");
        // Repeat comes before attachment, and both follow the image.
        QTest::newRow("typed attachment after repeat")
            << c << "background-image: url(back.png);background-repeat: repeat-x;background-attachment: fixed;";
        c.repeat = {};
        c.attachment = {};
        c.positionMode = CssChoices::PositionMode::Percentage;
        c.positionX = 10;
        c.positionY = 20;
        QTest::newRow("percent position, one blank")
            << c << "background-image: url(back.png);background-position: 10% 20%;";
        c.positionMode = CssChoices::PositionMode::Absolute;
        c.positionX = 5;
        c.positionY = 7;
        // Absolute position mode writes pixels, so 5 and 7 become "5px 7px".
        QTest::newRow("pixel position") << c << "background-image: url(back.png);background-position: 5px 7px;";
        c.positionMode = CssChoices::PositionMode::Keyword;
        c.keywordX = "left";
        c.keywordY = "top";
        // Keyword mode writes keywordX and then keywordY, separated by one blank.
        QTest::newRow("keyword position") << c << "background-image: url(back.png);background-position: left top;";
    }
    {
        CssChoices c;
        c.backColor = QColor(0x12, 0x34, 0xab);
        // Colours become upper-case #RRGGBB, so (0x12, 0x34, 0xab) is #1234AB. The background
        // colour uses the "background:" shorthand.
        QTest::newRow("background colour upper-case hex") << c << "background: #1234AB;";
    }
    {
        CssChoices c;
        c.indentMode = CssChoices::IndentMode::Length;
        c.indent = 20;
        c.lineHeightMode = CssChoices::LineHeightMode::Multiplier;
        c.lineHeight = 2;
        c.vertical = true;
        c.horizontal = ListChoice::entry("justify");
        c.wordSpacingOn = true;
        c.wordSpacing = 3;
        c.letterSpacingOn = true;
        c.letterSpacing = 1;
        c.floatSide = ListChoice::entry("left");
        c.clear = ListChoice::entry("both");
        // Length indent writes px and a Multiplier line height stays unitless. vertical alone
        // writes "middle". Word and letter spacing are written only when their On flag is set, in
        // px.
        QTest::newRow("alignment page")
            << c
            << "text-indent: 20px;line-height: 2;vertical-align: middle;text-align: justify;"
               "word-spacing: 3px;letter-spacing: 1px;float: left;clear: both;";
        // The struct is reset so that fields from the previous row do not leak into this one.
        c = CssChoices{};
        c.indentMode = CssChoices::IndentMode::Percentage;
        c.indent = 5;
        c.lineHeightMode = CssChoices::LineHeightMode::Percentage;
        c.lineHeight = 150;
        c.vertical = true;
        c.verticalPercentage = true;
        c.verticalPercent = 30;
        // verticalPercentage switches vertical-align from "middle" to verticalPercent with %.
        QTest::newRow("alignment percentages") << c << "text-indent: 5%;line-height: 150%;vertical-align: 30%;";
    }
    {
        CssChoices c;
        c.margins[0] = {true, CssChoices::LengthMode::Auto, 9};
        c.margins[2] = {true, CssChoices::LengthMode::Absolute, 4};
        c.margins[4] = {true, CssChoices::LengthMode::Percentage, 50};
        c.margins[5] = {true, CssChoices::LengthMode::Absolute, 100};
        c.margins[3] = {false, CssChoices::LengthMode::Absolute, 8};
        // Each enabled entry is written in index order: 0 left, 2 top, 4 width, 5 height. Auto
        // writes "auto" and ignores the 9. Index 3 is off, so its 8 is dropped.
        QTest::newRow("margins, width and height")
            << c << "margin-left: auto;margin-top: 4px;width: 50%;height: 100px;";
        c = CssChoices{};
        c.paddings[1] = {true, CssChoices::LengthMode::Percentage, 2};
        c.paddings[3] = {true, CssChoices::LengthMode::Absolute, 6};
        // Paddings follow the same pattern: index 1 gives padding-right and index 3 gives
        // padding-bottom.
        QTest::newRow("paddings") << c << "padding-right: 2%;padding-bottom: 6px;";
    }
    {
        CssChoices c;
        c.borders[0].on = true;
        QTest::newRow("left border defaults") << c << "border-left: 0px ;";
        c.borders[0].on = false;
        // The braces give, in order: on, width mode, pixel width, fixed width entry, style and
        // colour. Fixed mode writes the entry text ("thin") instead of a number, followed by the
        // style and the colour in hex.
        c.borders[1] = {true, CssChoices::BorderWidthMode::Fixed, 0, "thin", "groove", QColor(255, 0, 0)};
        QTest::newRow("fixed thin groove red") << c << "border-right: thin groove #FF0000;";
        c.borders[1] = {true, CssChoices::BorderWidthMode::Absolute, 2, QString(), "none", std::nullopt};
        // Absolute mode writes 2px. The style "none" and a missing colour add nothing.
        QTest::newRow("style none adds nothing") << c << "border-right: 2px;";
        c.borders[1] = {true, CssChoices::BorderWidthMode::Fixed, 0, QString(), "solid", std::nullopt};
        QTest::newRow("fixed without entry") << c << "border-right:  solid;";
    }
    {
        CssChoices c;
        c.font1 = "Arial";
        c.foreColor = QColor(0, 0, 255);
        c.horizontal = ListChoice::entry("center");
        c.margins[1] = {true, CssChoices::LengthMode::Absolute, 3};
        c.paddings[0] = {true, CssChoices::LengthMode::Absolute, 1};
        c.borders[3] = {true, CssChoices::BorderWidthMode::Fixed, 0, "thick", "dotted", std::nullopt};
        // With one setting on each page, the output follows page order: font, colour, alignment,
        // margins, paddings, borders.
        QTest::newRow("pages in order")
            << c
            << "font-family: Arial;color: #0000FF;text-align: center;margin-right: 3px;padding-left: 1px;"
               "border-bottom: thick dotted;";
    }
}

void TestStyleMarkup::declarations()
{
    QFETCH(CssChoices, choices);
    QFETCH(QString, expected);
    // Called with only the choices, so the default prefix and place are used.
    QCOMPARE(BuildCssDeclarations(choices), expected);
}

void TestStyleMarkup::prefixGoesBeforeEveryDeclaration()
{
    CssChoices c;
    c.foreColor = QColor(255, 0, 0);
    c.clear = ListChoice::entry("left");
    // The prefix goes before every declaration, including the first one, and nothing follows the
    // last ';'.
    QCOMPARE(BuildCssDeclarations(c, QStringLiteral("\r\n  ")),
             QStringLiteral("\r\n  color: #FF0000;\r\n  clear: left;"));
}

// Names made of letters and hyphens, with single blanks between words, stay bare. A word starting
// with a digit, a hyphen followed by a digit, a dot, or two blanks in a row make the name quoted
// with the given quote character.
void TestStyleMarkup::fontFamilyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QChar>("quote");
    QTest::addColumn<QString>("written");
    const QChar dq = QLatin1Char('"'), sq = QLatin1Char('\'');
    QTest::newRow("plain") << "Arial" << dq << "Arial";
    QTest::newRow("blanks") << "DejaVu Sans Mono" << dq << "DejaVu Sans Mono";
    QTest::newRow("hyphen") << "Noto-Serif" << dq << "Noto-Serif";
    QTest::newRow("digit word") << "Source Code 2" << dq << "\"Source Code 2\"";
    QTest::newRow("hyphen digit") << "-1font" << dq << "\"-1font\"";
    QTest::newRow("dot") << "Font.Name" << dq << "\"Font.Name\"";
    // Inside quotes, backslash and the quote character are escaped with a backslash: A"b\c becomes
    // "A\"b\\c".
    QTest::newRow("quote and backslash") << "A\"b\\c" << dq << "\"A\\\"b\\\\c\"";
    QTest::newRow("two blanks") << "Odd  Name" << dq << "\"Odd  Name\"";
    // Letters beyond ASCII count as letters, so this name stays bare.
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Ünïcode") << dq << QStringLiteral("Ünïcode");
    // Inside a style attribute the names take single quotes.
    QTest::newRow("attribute: digit word") << "Source Code 2" << sq << "'Source Code 2'";
    QTest::newRow("attribute: plain") << "Arial" << sq << "Arial";
    // In single-quote mode the apostrophe is escaped as \'.
    QTest::newRow("attribute: apostrophe") << "Tom's Hand" << sq << "'Tom\\'s Hand'";
}

void TestStyleMarkup::fontFamilyNames()
{
    QFETCH(QString, name);
    QFETCH(QChar, quote);
    QFETCH(QString, written);
    QCOMPARE(CssFontFamilyName(name, quote), written);
}

// A blank or a quote forces quoting, while slashes and dots do not. Text the user already wrapped
// in quotes is kept as it is.
void TestStyleMarkup::urlTexts_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QChar>("quote");
    QTest::addColumn<QString>("written");
    const QChar dq = QLatin1Char('"'), sq = QLatin1Char('\'');
    QTest::newRow("plain") << "back.png" << dq << "back.png";
    QTest::newRow("path") << "img/back.png" << dq << "img/back.png";
    QTest::newRow("blank") << "my photo.jpg" << dq << "\"my photo.jpg\"";
    // Only the quote is escaped. The parentheses sit inside the quotes unchanged.
    QTest::newRow("quote and parenthesis") << "a\"(1).png" << dq << "\"a\\\"(1).png\"";
    QTest::newRow("quoted by the user") << "'x y.png'" << dq << "'x y.png'";
    QTest::newRow("double-quoted by the user") << "\"x y.png\"" << dq << "\"x y.png\"";
    QTest::newRow("attribute: blank") << "my photo.jpg" << sq << "'my photo.jpg'";
    QTest::newRow("attribute: quoted by the user") << "'x y.png'" << sq << "'x y.png'";
    // With single quotes, a double-quoted location is re-quoted with single quotes and its
    // apostrophe is escaped.
    QTest::newRow("attribute: double-quoted by the user") << "\"x y's.png\"" << sq << "'x y\\'s.png'";
}

void TestStyleMarkup::urlTexts()
{
    QFETCH(QString, location);
    QFETCH(QChar, quote);
    QFETCH(QString, written);
    QCOMPARE(CssUrlText(location, quote), written);
}

// The attribute wizard's declarations keep a style attribute whole: the tag has the one
// attribute, and its value, read back, is the declarations with single-quoted strings.
void TestStyleMarkup::declarationsInsideStyleAttribute()
{
    CssChoices c;
    c.font1 = QStringLiteral("Source Code 2");
    c.generic = QStringLiteral("monospace");
    c.image = QStringLiteral("my photo & me.jpg");
    const QString value = BuildCssDeclarations(c, QString(), CssPlace::StyleAttribute);
    // The value must hold no double quote, since it will sit inside a double-quoted attribute.
    QVERIFY2(!value.contains(QLatin1Char('"')), qPrintable(value));
    // A second attribute follows the style value, so if the value ended the attribute early, the
    // tokenizer would find a different attribute count.
    const QString tag = QStringLiteral("<p style=\"") + value + QStringLiteral("\" class=\"x\">");
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(tag);
    QCOMPARE(tokens.size(), 1);
    QCOMPARE(tokens.first().attributes.size(), 2);
    const HtmlAttribute *style = tokens.first().attribute(QStringLiteral("style"));
    QVERIFY(style);
    // The value is compared after character references are decoded, which is how a reader of the
    // attribute sees it.
    QCOMPARE(DecodeCharacterReferences(style->value, ReferencePlace::AttributeValue),
             QStringLiteral("font-family: 'Source Code 2', monospace;background-image: url('my photo & me.jpg');"));
    // In a style sheet the same choices keep double quotes and no escaping.
    QCOMPARE(BuildCssDeclarations(c),
             QStringLiteral("font-family: \"Source Code 2\", monospace;background-image: url(\"my photo & me.jpg\");"));
}

// A class name gets a leading '.' and keeps its case. A tag name is lower-cased and has no prefix.
void TestStyleMarkup::selectors_data()
{
    QTest::addColumn<bool>("isClass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selector");
    QTest::newRow("class") << true << "note"
                           << ".note";
    QTest::newRow("class keeps case") << true << "Note"
                                      << ".Note";
    QTest::newRow("tag lower-cased") << false << "TD"
                                     << "td";
}

void TestStyleMarkup::selectors()
{
    QFETCH(bool, isClass);
    QFETCH(QString, name);
    QFETCH(QString, selector);
    QCOMPARE(StyleRuleSelector(isClass, name), selector);
}

// Blend with no direction gives blendTrans with only the duration. Other effects give revealTrans
// with the number from TransitionNumber. The event and the duration text go through as given, "0"
// included.
void TestStyleMarkup::transitionTags_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("tag");
    QTest::newRow("defaults") << "Page-Enter"
                              << "2"
                              << "Blend"
                              << ""
                              << "<meta http-equiv=\"Page-Enter\" content=\"blendTrans(Duration=2)\">";
    QTest::newRow("site exit wipe left")
        << "Site-Exit"
        << "2"
        << "Wipe"
        << "Left"
        << "<meta http-equiv=\"Site-Exit\" content=\"revealTrans(Duration=2,Transition=7)\">";
    QTest::newRow("random bars horizontal")
        << "Page-Exit"
        << "30"
        << "Random bars"
        << "Horizontal"
        << "<meta http-equiv=\"Page-Exit\" content=\"revealTrans(Duration=30,Transition=21)\">";
    QTest::newRow("random bars vertical")
        << "Site-Enter"
        << "0"
        << "Random bars"
        << "Vertical"
        << "<meta http-equiv=\"Site-Enter\" content=\"revealTrans(Duration=0,Transition=22)\">";
    QTest::newRow("random disolve")
        << "Page-Enter"
        << "3"
        << "Random Disolve"
        << ""
        << "<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=3,Transition=12)\">";
}

void TestStyleMarkup::transitionTags()
{
    QFETCH(QString, event);
    QFETCH(QString, duration);
    QFETCH(QString, effect);
    QFETCH(QString, direction);
    QFETCH(QString, tag);
    QCOMPARE(BuildTransitionTag(event, duration, effect, direction), tag);
}

void TestStyleMarkup::everyEffectHasItsNumbers()
{
    // Every effect but Blend has a number for each of its directions, and the numbers 0
    // to 23 are each used exactly once.
    QList<int> seen;
    const QStringList effects = TransitionEffects();
    // Eleven effects: Blend first, then the ten listed in expectedDirections.
    QCOMPARE(effects.size(), 11);
    QCOMPARE(effects.first(), QStringLiteral("Blend"));
    // Blend has no transition number and reports -1.
    QCOMPARE(TransitionNumber(QStringLiteral("Blend"), QString()), -1);
    const QHash<QString, QStringList> expectedDirections = {
        {"Blinds", {"Vertical", "Horizontal"}},
        {"Random bars", {"Vertical", "Horizontal"}},
        {"Box", {"In", "Out"}},
        {"Circle", {"In", "Out"}},
        {"Checkerboard", {"Across", "Down"}},
        {"Split", {"Vertical In", "Vertical Out", "Horizontal In", "Horizontal Out"}},
        {"Strips", {"Left Down", "Left Up", "Right Down", "Right Up"}},
        {"Wipe", {"Up", "Down", "Left", "Right"}},
        {"Random Disolve", {}},
        {"Random", {}},
    };
    // mid(1) skips Blend, which has no number to collect.
    for (const QString &effect : effects.mid(1)) {
        const QStringList directions = TransitionDirections(effect);
        QCOMPARE(directions, expectedDirections.value(effect));
        // An effect with no directions adds one number, looked up with an empty direction.
        if (directions.isEmpty())
            seen << TransitionNumber(effect, QString());
        for (const QString &direction : directions)
            seen << TransitionNumber(effect, direction);
    }
    std::sort(seen.begin(), seen.end());
    QList<int> all;
    for (int i = 0; i <= 23; ++i)
        all << i;
    // After sorting, equality with 0..23 proves that the numbers cover the range with no gap and
    // no duplicate. The counts 2+2+2+2+2+4+4+4+1+1 give 24.
    QCOMPARE(seen, all);
}

// The text goes between "<!-- " and " -->", so empty text leaves two blanks between the markers.
// Inner line breaks are kept and trailing empty lines are dropped.
void TestStyleMarkup::comments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("endsEarly");
    QTest::newRow("empty") << ""
                           << "<!--  -->" << false;
    QTest::newRow("two lines and a break") << "one\r\ntwo\r\n"
                                           << "<!-- one\r\ntwo -->" << false;
    QTest::newRow("trailing empty lines") << "x\r\n\r\n\r\n"
                                          << "<!-- x -->" << false;
    QTest::newRow("closing marker") << "a --> b"
                                    << "<!-- a --> b -->" << true;
}

void TestStyleMarkup::comments()
{
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(bool, endsEarly);
    QCOMPARE(BuildComment(text), comment);
    // Both functions are checked on the same text, so the flag always matches what the built
    // comment holds.
    QCOMPARE(CommentTextEndsComment(text), endsEarly);
}

// The test gets a main without a GUI. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStyleMarkup)
#include "tst_stylemarkup.moc"
