// The markup of the font, list, rule, table and form dialogs, built from tables of the
// dialogs' values without a window; the rule sample's geometry and the table width rule.

#include "TestSupport.h"

#include "authoring/FontMarkup.h"
#include "authoring/FormMarkup.h"
#include "authoring/RuleMarkup.h"
#include "authoring/TableMarkup.h"

#include <QCoreApplication>

// Registering these value structs lets QTest carry them as data columns; each _data slot fills a
// table that the slot of the same name then fetches one row at a time.
Q_DECLARE_METATYPE(FontValues)
Q_DECLARE_METATYPE(ListValues)
Q_DECLARE_METATYPE(RuleValues)
Q_DECLARE_METATYPE(FormValues)
Q_DECLARE_METATYPE(FormListValues)

class TestInsertDialogMarkup : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the dialog's values and the expected opening and closing markup. The outer
    // font tag is always written, and its attributes follow a fixed order.
    void fontTags_data()
    {
        QTest::addColumn<FontValues>("values");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");

        // With nothing chosen, the font tag is still emitted, bare.
        QTest::newRow("nothing chosen") << FontValues{} << "<font>"
                                        << "</font>";
        FontValues faces;
        faces.font1 = QStringLiteral("Arial");
        faces.font3 = QStringLiteral("Times New Roman");
        faces.generic = QStringLiteral("serif");
        // Unset font slots are skipped, so fonts 1 and 3 are joined with ", " and the generic
        // family comes last.
        QTest::newRow("fonts 1 and 3 and generic") << faces << "<font face=\"Arial, Times New Roman, serif\">"
                                                   << "</font>";
        FontValues typed;
        typed.font1 = QStringLiteral(" Odd Name ");
        // Face names are not trimmed, so spaces typed around them survive inside the quotes.
        QTest::newRow("names as typed") << typed << "<font face=\" Odd Name \">"
                                        << "</font>";
        FontValues sizeOne;
        sizeOne.size = 1;
        // Size 1 is written as it is; a default-constructed size leaves the attribute out, as the
        // first row shows.
        QTest::newRow("size 1") << sizeOne << "<font size=\"1\">"
                                << "</font>";
        FontValues all;
        all.size = 5;
        all.font2 = QStringLiteral("Verdana");
        all.color = ColorValues::Red;
        // The attributes come out as size, face, colour, whatever order the fields are set in. Red
        // is written as upper-case hex.
        QTest::newRow("attribute order") << all << "<font size=\"5\" face=\"Verdana\" color=\"#FF0000\">"
                                         << "</font>";
        FontValues styles;
        styles.bold = true;
        styles.italic = true;
        styles.position = FontValues::Superscript;
        // Effects nest inside the font tag in the order bold, italic, strike, underline, then the
        // position tag.
        QTest::newRow("bold italic superscript") << styles << "<font><b><i><sup>"
                                                 << "</sup></i></b></font>";
        FontValues every;
        every.bold = every.italic = every.strikeout = every.underline = true;
        every.position = FontValues::Subscript;
        // End tags mirror the start tags in reverse, so the nesting stays well formed.
        QTest::newRow("every effect, reverse end tags") << every << "<font><b><i><strike><u><sub>"
                                                        << "</sub></u></strike></i></b></font>";
    }
    // Both halves of the tag pair are compared separately, so a failure names the half that
    // differs.
    void fontTags()
    {
        QFETCH(FontValues, values);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const TagMarkup tags = BuildFontTags(values);
        QCOMPARE(tags.start, start);
        QCOMPARE(tags.end, end);
    }

    // Size index 0, no size, previews at 8 points, the same as size 1; indexes 1 to 7 then rise to
    // 36. The size list has "(None)" first and seven sizes after it, eight entries in all.
    void fontSamplePoints()
    {
        const QList<int> points{8, 8, 10, 12, 14, 18, 24, 36};
        for (int size = 0; size < 8; ++size)
            QCOMPARE(FontSamplePoints(size), points.at(size));
        QCOMPARE(FontSizeItems().size(), 8);
        QCOMPARE(FontSizeItems().first(), QStringLiteral("(None)"));
    }

    // Splitting of the list dialog's item box into lines: CR LF, a lone LF, a lone CR and the
    // Unicode line and paragraph separators each end a line.
    void listLines_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "a" << QStringList{"a"};
        // A break at the very end closes the last line without starting an empty one.
        QTest::newRow("final break adds nothing") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("empty middle kept") << "a\r\n\r\nc" << QStringList{"a", "", "c"};
        // Lines of only spaces, and an empty line before the final break, are kept and not
        // trimmed.
        QTest::newRow("LF and blanks kept") << "a\n  \nc\n\n" << QStringList{"a", "  ", "c", ""};
        // A lone break yields one empty line, whereas an empty box yields none.
        QTest::newRow("only a break") << "\r\n" << QStringList{""};
        QTest::newRow("lone CR") << "a\rb\r" << QStringList{"a", "b"};
        // The item box breaks lines at these as well; each is a line of its own there.
        QTest::newRow("line and paragraph separators") << QString::fromUtf8("a\u2028b\u2029c") << QStringList{"a", "b", "c"};
        // A CR directly followed by U+2028 counts as two breaks rather than one pair like CR LF,
        // so an empty line appears between them.
        QTest::newRow("CR before a separator") << QString::fromUtf8("a\r\u2028b") << QStringList{"a", "", "b"};
    }
    void listLines()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, lines);
        QCOMPARE(ListLines(box), lines);
    }

    // Decoding of an imported file's bytes into list lines, with the encoding worked out from the
    // bytes themselves.
    void importedListLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        // These bytes are not valid UTF-8, and the expected lines show them read as Windows-1252.
        // Lone CRs split the lines, and the final one adds no empty line.
        QTest::newRow("Windows-1252, lone CR") << QByteArray("caf\xE9\rna\xEFve\r")
                                               << QStringList{QString::fromUtf8("café"), QString::fromUtf8("naïve")};
        // The leading FF FE byte order mark selects UTF-16 little-endian. The length 12 is passed
        // explicitly because the data holds zero bytes that would end a plain C string early.
        QTest::newRow("UTF-16 with a line separator") << QByteArray("\xFF\xFE" "a\0\n\0b\0\x28\x20" "c\0", 12)
                                                      << QStringList{"a", "b", "c"};
        // Valid UTF-8 is decoded as such, and the no-break space stays inside the line rather than
        // being taken as a break or trimmed.
        QTest::newRow("no-break space kept") << QByteArray("10\xC2\xA0km\n") << QStringList{QString::fromUtf8("10\u00A0km")};
    }
    void importedListLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QCOMPARE(ImportedListLines(file), lines);
    }

    // ListValues gives the list type, a style index, a header and the lines. The markup uses CR LF
    // breaks and four-space indents, with no break after the closing list tag.
    void list_data()
    {
        QTest::addColumn<ListValues>("values");
        QTest::addColumn<QString>("markup");
        const QStringList three{"one", "", "three"};
        // Bulleted style 0 writes no type attribute, and an empty line still becomes an empty
        // item.
        QTest::newRow("bulleted, empty line kept")
            << ListValues{ListType::Bulleted, 0, QString(), three}
            << "<ul>\r\n    <li>one</li>\r\n    <li></li>\r\n    <li>three</li>\r\n</ul>";
        // A header becomes an lh element ahead of the items, and bulleted style index 3 picks
        // square.
        QTest::newRow("bulleted square with header")
            << ListValues{ListType::Bulleted, 3, "Head", {"a"}}
            << "<ul type=\"square\">\r\n    <lh>Head</lh>\r\n    <li>a</li>\r\n</ul>";
        QTest::newRow("circle") << ListValues{ListType::Bulleted, 1, QString(), {"a"}}
                                << "<ul type=\"circle\">\r\n    <li>a</li>\r\n</ul>";
        QTest::newRow("disk") << ListValues{ListType::Bulleted, 2, QString(), {"a"}}
                              << "<ul type=\"disk\">\r\n    <li>a</li>\r\n</ul>";
        // For numbered lists, index 0 still writes type="1", unlike bulleted index 0.
        QTest::newRow("numbered 1 written")
            << ListValues{ListType::Numbered, 0, QString(), {"a"}} << "<ol type=\"1\">\r\n    <li>a</li>\r\n</ol>";
        QTest::newRow("numbered I") << ListValues{ListType::Numbered, 1, QString(), {"a"}}
                                    << "<ol type=\"I\">\r\n    <li>a</li>\r\n</ol>";
        QTest::newRow("numbered i") << ListValues{ListType::Numbered, 2, QString(), {"a"}}
                                    << "<ol type=\"i\">\r\n    <li>a</li>\r\n</ol>";
        QTest::newRow("numbered A with header") << ListValues{ListType::Numbered, 3, "H", {"a"}}
                                                << "<ol type=\"A\">\r\n    <lh>H</lh>\r\n    <li>a</li>\r\n</ol>";
        QTest::newRow("numbered a") << ListValues{ListType::Numbered, 4, QString(), {"a"}}
                                    << "<ol type=\"a\">\r\n    <li>a</li>\r\n</ol>";
        // Definition lists drop the header, and each line becomes a dt term followed by an empty
        // dd.
        QTest::newRow("definition ignores header")
            << ListValues{ListType::Definition, 0, "ignored", {"x", "y"}}
            << "<dl>\r\n    <dt>x</dt>\r\n    <dd></dd>\r\n    <dt>y</dt>\r\n    <dd></dd>\r\n</dl>";
        // Type None writes only the items, each indented and ending in its own CR LF, with no
        // enclosing list tag and no header. Item text, markup and trailing spaces included, goes
        // in unescaped.
        QTest::newRow("items only") << ListValues{ListType::None, 0, "ignored", {"x", "<b>y</b> "}}
                                    << "    <li>x</li>\r\n    <li><b>y</b> </li>\r\n";
    }
    void list()
    {
        QFETCH(ListValues, values);
        QFETCH(QString, markup);
        QCOMPARE(BuildList(values), markup);
    }

    // Each row gives rule values and the single hr tag expected; "(Default)" in align, width or
    // thickness leaves that attribute out.
    void ruleTag_data()
    {
        QTest::addColumn<RuleValues>("values");
        QTest::addColumn<QString>("tag");
        RuleValues plain;
        // The chained assignment sets all three fields to "(Default)". Later rows copy this and
        // change only what they test.
        plain.align = plain.widthText = plain.thicknessText = QStringLiteral("(Default)");
        QTest::newRow("defaults") << plain << "<hr>";
        RuleValues all = plain;
        all.align = QStringLiteral("Center");
        all.widthText = QStringLiteral("50%");
        all.thicknessText = QStringLiteral("3");
        all.noShade = true;
        all.includeColor = true;
        all.color = ColorValues::Red;
        // Attributes come out as align, width, size, noshade, color. The alignment is lower-cased,
        // and noshade has no value.
        QTest::newRow("attribute order") << all
                                         << "<hr align=\"center\" width=\"50%\" size=\"3\" noshade color=\"#FF0000\">";
        RuleValues typed = plain;
        typed.widthText = QStringLiteral(" 75% ");
        typed.thicknessText = QStringLiteral(" 4");
        // The percent width text is trimmed, but the thickness text goes into size unchanged,
        // leading space and all.
        QTest::newRow("typed width trimmed, size as typed") << typed << "<hr width=\"75%\" size=\" 4\">";
        RuleValues emptyPixels = plain;
        emptyPixels.percent = false;
        emptyPixels.pixelText = QStringLiteral("  ");
        // In pixel mode, a width of only spaces trims to empty, yet an empty width attribute is
        // still written.
        QTest::newRow("empty pixel width") << emptyPixels << "<hr width=\"\">";
        RuleValues pixels = plain;
        pixels.percent = false;
        pixels.pixelText = QStringLiteral(" 120 ");
        pixels.align = QStringLiteral("Right");
        // With percent off, the pixel text is used in place of widthText and trimmed to 120.
        QTest::newRow("pixels") << pixels << "<hr align=\"right\" width=\"120\">";
        RuleValues colourOff = plain;
        colourOff.color = ColorValues::Blue;
        // A colour set without includeColor is not written.
        QTest::newRow("colour not included") << colourOff << "<hr>";
    }
    void ruleTag()
    {
        QFETCH(RuleValues, values);
        QFETCH(QString, tag);
        QCOMPARE(BuildRuleTag(values), tag);
    }

    // RuleSampleGeometry places a preview line in a group of the given width, given the width the
    // sample had before. The rows give the expected width, height and left edge.
    void ruleSample_data()
    {
        QTest::addColumn<QString>("align");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<int>("expWidth");
        QTest::addColumn<int>("expHeight");
        QTest::addColumn<int>("expLeft");
        // The group is 355 wide: a percent step is 3 pixels, the previous width 77.
        QTest::newRow("defaults") << "(Default)" << true << "(Default)"
                                  << "(Default)" << 300 << 2 << 10;
        // 50 percent at 3 pixels a step is 150 wide. Centred, the left edge is (355 - 150) / 2 =
        // 102.5, rounded down to 102, and thickness 5 gives a height of 5.
        QTest::newRow("50% centred") << "Center" << true << "50%"
                                     << "5" << 150 << 5 << 102;
        // "33%" comes out as the full 300, the same as the default, and a left-aligned rule starts
        // at 10 like the default.
        QTest::newRow("typed percent is full width") << "Left" << true << "33%"
                                                     << "1" << 300 << 2 << 10;
        // Right alignment leaves a 10-pixel margin: 355 - 60 - 10 = 285, and thickness 10 gives a
        // height of 10.
        QTest::newRow("right") << "Right" << true << "20%"
                               << "10" << 60 << 10 << 285;
        // A pixel width is used as it is, and a thickness that is not a number falls back to a
        // height of 2. Centred, the left edge is (355 - 200) / 2 = 77.5, rounded down to 77.
        QTest::newRow("pixels") << "Center" << false << "200"
                                << "x" << 200 << 2 << 77;
        // "2OO", written with the letter O, is not a number, so the width stays at the previous
        // 77.
        QTest::newRow("pixels not a number keep width") << "(Default)" << false << "2OO"
                                                        << "2" << 77 << 2 << 10;
        // Blank pixel text also keeps 77; right-aligned, that puts the left edge at 355 - 77 - 10
        // = 268.
        QTest::newRow("pixels empty keep width") << "Right" << false << " "
                                                 << "(Default)" << 77 << 2 << 268;
        // A sample wider than the group is not clamped. Centring gives (355 - 400) / 2 = -22.5,
        // expected as -23, so the line starts left of the group.
        QTest::newRow("wider than the group, centred") << "Center" << false << "400"
                                                       << "3" << 400 << 3 << -23;
    }
    void ruleSample()
    {
        QFETCH(QString, align);
        QFETCH(bool, percent);
        QFETCH(QString, width);
        QFETCH(QString, thickness);
        QFETCH(int, expWidth);
        QFETCH(int, expHeight);
        QFETCH(int, expLeft);
        RuleValues values;
        values.align = align;
        values.percent = percent;
        (percent ? values.widthText : values.pixelText) = width;
        values.thicknessText = thickness;
        // A group width of 355 and a previous width of 77 are the figures the table's expected
        // numbers are worked from.
        QCOMPARE(RuleSampleGeometry(values, 355, 77), (RuleSample{expWidth, expHeight, expLeft}));
    }

    // A 1 by 1 table is compared whole: border 1, full width, a row comment on each tr and a
    // column comment on each td, all with CR LF. The double space before width is part of the
    // expected text.
    void quickTable()
    {
        QCOMPARE(QuickTableMarkup(1, 1), QStringLiteral("<table border=\"1\"  width=\"100%\">\r\n"
                                                        "  <tr><!-- Row 1 -->\r\n"
                                                        "     <td></td><!-- Col 1 -->\r\n"
                                                        "  </tr>\r\n"
                                                        "</table>\r\n"));
        // For a larger table only counts and edges are checked: 2 rows of 3 columns give 6 empty
        // cells, row 2 opens with column 1, and column 3 sits right before the closing tags.
        const QString twoByThree = QuickTableMarkup(2, 3);
        QCOMPARE(twoByThree.count(QStringLiteral("<tr>")), 2);
        QCOMPARE(twoByThree.count(QStringLiteral("<td></td>")), 6);
        QVERIFY(twoByThree.contains(QStringLiteral("  <tr><!-- Row 2 -->\r\n     <td></td><!-- Col 1 -->\r\n")));
        QVERIFY(twoByThree.contains(QStringLiteral("<!-- Col 3 -->\r\n  </tr>\r\n</table>\r\n")));
    }

    // Growth of the quick-table picker as the pointer reaches a cell. Column and row are
    // zero-based, and the expected grid is the size after growing from a default grid.
    void quickTableGrowth_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Inside the grid, the default 8 by 8 stays as it is.
        QTest::newRow("inside") << 3 << 3 << 8 << 8;
        // Reaching index 7, the last of eight, adds one column, giving 9.
        QTest::newRow("column 7") << 7 << 0 << 9 << 8;
        QTest::newRow("row 7") << 0 << 7 << 8 << 9;
        // At the corner, both dimensions grow at once.
        QTest::newRow("corner") << 7 << 7 << 9 << 9;
    }
    void quickTableGrowth()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QCOMPARE(QuickTableGrowth(QuickTableGrid{}, column, row), (QuickTableGrid{columns, rows}));
        // The status text shows one-based counts, column first: column 7 and row 7 read "8 x 8
        // Quick Table".
        QCOMPARE(QuickTableStatus(column, row), QString::number(column + 1) + QStringLiteral(" x ") +
                                                    QString::number(row + 1) + QStringLiteral(" Quick Table"));
    }

    // ParseTableWidth gives no value for invalid text. A valid percentage comes back negated and a
    // pixel count as it is, while "(Default)" or empty text gives 0.
    void tableWidth_data()
    {
        QTest::addColumn<bool>("pixels");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        QTest::newRow("(Default)") << false << "(Default)" << true << 0;
        // "50 %", with its space, parses to -50; the sign marks it as a percentage.
        QTest::newRow("50 %") << false << "50 %" << true << -50;
        QTest::newRow("100 %") << false << "100 %" << true << -100;
        // Spaces around pixel text are ignored.
        QTest::newRow("40 pixels") << true << " 40 " << true << 40;
        QTest::newRow("empty pixels") << true << "" << true << 0;
        QTest::newRow("4x") << true << "4x" << false << 0;
        // A negative number is rejected in either mode rather than read as a percentage.
        QTest::newRow("-50 pixels") << true << "-50" << false << 0;
        QTest::newRow("-50 percent") << false << "-50" << false << 0;
        // The largest int is accepted; one more overflows and is rejected rather than wrapping.
        QTest::newRow("largest") << true << "2147483647" << true << 2147483647;
        QTest::newRow("overflow") << true << "2147483648" << false << 0;
        // Overflow is rejected in percent mode as well.
        QTest::newRow("overflow percent") << false << "99999999999 %" << false << 0;
    }
    void tableWidth()
    {
        QFETCH(bool, pixels);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, width);
        const std::optional<int> parsed =
            ParseTableWidth(pixels ? TableWidthMode::Pixels : TableWidthMode::Percent, text);
        QCOMPARE(parsed.has_value(), valid);
        // Only a valid result is dereferenced, since an empty optional has no value to compare.
        if (valid)
            QCOMPARE(*parsed, width);
    }

    // FormValues gives whether POST is used, the encoding index and the action. The start tag
    // follows a marker comment and uses LF line ends.
    void formTags_data()
    {
        QTest::addColumn<FormValues>("values");
        QTest::addColumn<QString>("start");
        // Without POST the method is GET. Encoding -1 writes no enctype, and an empty action still
        // writes action="".
        QTest::newRow("GET, no encoding, empty action")
            << FormValues{false, -1, QString()} << "<!-- Start of FORM -->\n<form method=\"GET\" action=\"\">\n";
        // Encoding index 0 writes no enctype either.
        QTest::newRow("No Method used") << FormValues{true, 0, "x.cgi"}
                                        << "<!-- Start of FORM -->\n<form method=\"POST\" action=\"x.cgi\">\n";
        // Index 1 writes the url-encoded type before the action. The ampersand in the action is
        // escaped as &amp;, while ? and = are left as they are.
        QTest::newRow("urlencoded")
            << FormValues{true, 1, "/cgi-bin/a?b=c&d"}
            << "<!-- Start of FORM -->\n<form method=\"POST\" enctype=\"application/x-www-form-urlencoded\" "
               "action=\"/cgi-bin/a?b=c&amp;d\">\n";
        // Index 2 writes multipart form data.
        QTest::newRow("other method")
            << FormValues{true, 2, "up"}
            << "<!-- Start of FORM -->\n<form method=\"POST\" enctype=\"multipart/form-data\" action=\"up\">\n";
    }
    void formTags()
    {
        QFETCH(FormValues, values);
        QFETCH(QString, start);
        const TagMarkup tags = BuildFormTags(values);
        QCOMPARE(tags.start, start);
        // The end markup is the same for every row.
        QCOMPARE(tags.end, QStringLiteral("\n</form>\n<!-- End of FORM -->"));
    }

    // FormListValues gives the kind, the name, an alignment index, the multiple flag, the rows as
    // label and value pairs, and the selected row. Lines end in CR LF, and options are indented
    // two spaces.
    void formList_data()
    {
        QTest::addColumn<FormListValues>("values");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QList<FormListRow> three{{"One", "1"}, {"Two", "2"}, {"Three", "3"}};
        // A list box writes multiple when it is set, and a size equal to the number of rows, 3
        // here. Row 0 is marked selected.
        QTest::newRow("list box multiple, first selected")
            << FormListValues{FormListKind::ListBox, "pick", FormListDefaultAlignment, true, three, 0}
            << "<select name=\"pick\" multiple size=\"3\">\r\n"
               "  <option selected value=\"1\">One</option>\r\n"
               "  <option value=\"2\">Two</option>\r\n"
               "  <option value=\"3\">Three</option>\r\n"
            << "</select>";
        // Alignment index 1 writes texttop, and with one row the size is 1.
        QTest::newRow("list box single, aligned")
            << FormListValues{FormListKind::ListBox, "n", 1, false, {{"a", "b"}}, 0}
            << "<select name=\"n\" align=\"texttop\" size=\"1\">\r\n  <option selected value=\"b\">a</option>\r\n"
            << "</select>";
        // A drop-down writes neither size nor multiple, even with multiple set, and alignment
        // index 8 writes absbottom.
        QTest::newRow("drop-down, third selected, absbottom, no size")
            << FormListValues{FormListKind::DropDown, "d", 8, true, three, 2}
            << "<select name=\"d\" align=\"absbottom\">\r\n"
               "  <option value=\"1\">One</option>\r\n"
               "  <option value=\"2\">Two</option>\r\n"
               "  <option selected value=\"3\">Three</option>\r\n"
            << "</select>";
        // A radio group writes one input per row, with the label and a br after it. The selected
        // row gets checked, and the end markup is empty.
        QTest::newRow("radio group, second checked, no alignment")
            << FormListValues{FormListKind::RadioGroup, "r", 0, false, {{"A", "a"}, {"B", "b"}}, 1}
            << "<input name=\"r\" type=\"radio\" value=\"a\">A<br>\r\n"
               "<input name=\"r\" type=\"radio\" checked value=\"b\">B<br>\r\n"
            << "";
        // A default-constructed row gives an option with an empty value and label, and the default
        // alignment writes nothing.
        QTest::newRow("empty added row")
            << FormListValues{FormListKind::DropDown, "e", FormListDefaultAlignment, false, {{"x", "1"}, {}}, 0}
            << "<select name=\"e\">\r\n  <option selected value=\"1\">x</option>\r\n  <option value=\"\"></option>\r\n"
            << "</select>";
        // Radio groups write no align, even for index 4, and an empty name is still written.
        QTest::newRow("empty radio row") << FormListValues{FormListKind::RadioGroup, "", 4, false, {{}}, 0}
                                         << "<input name=\"\" type=\"radio\" checked value=\"\"><br>\r\n"
                                         << "";
    }
    void formList()
    {
        QFETCH(FormListValues, values);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const TagMarkup tags = BuildFormList(values);
        QCOMPARE(tags.start, start);
        QCOMPARE(tags.end, end);
    }
};

// The test class is declared in this .cpp file, so its moc output is included after it for
// Q_OBJECT.
TESSALINE_TEST_MAIN(TestInsertDialogMarkup, QCoreApplication)
#include "tst_insertdialogmarkup.moc"
