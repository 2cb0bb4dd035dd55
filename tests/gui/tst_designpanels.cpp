// Design-view helpers, the property panel base, and the image, rule, table and cell panels,
// over the in-memory visual editor.

#include "TestSupport.h"

#include "DesignPanelSupport.h"
#include "design/DHTMLPropCell.h"
#include "design/DHTMLPropImage.h"
#include "design/DHTMLPropRule.h"
#include "design/DHTMLPropTable.h"
#include "design/ProfDHTMLEditUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>

namespace
{
// Image 0 sits inside a link to next.html and has a name, width 10 and align ABSMIDDLE. Image 1 is
// absolutely positioned with z-index 2, and its align value, center, is not in the panel's list.
const QString imagePage = QStringLiteral(
    "<html><body><a href=\"next.html\"><img name=\"pa\" src=\"a.gif\" width=\"10\" align=\"ABSMIDDLE\"></a>"
    "<p><img src=\"b.gif\" align=\"center\" style=\"position: absolute; z-index: 2\"></p></body></html>");
}

class TestDesignPanels : public QObject
{
    Q_OBJECT

private slots:
    // Helpers -------------------------------------------------------------------

    void fontSizeToPoints_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("points");
        // Sizes 1 to 7 map to 8, 10, 12, 14, 18, 24 and 36 points. Anything outside that range,
        // here 0, 8 and -1, falls back to 2.
        const int table[][2] = {{0, 2}, {1, 8}, {2, 10}, {3, 12}, {4, 14}, {5, 18}, {6, 24}, {7, 36}, {8, 2}, {-1, 2}};
        for (const auto &row : table)
            QTest::addRow("%d", row[0]) << row[0] << row[1];
    }
    void fontSizeToPoints()
    {
        QFETCH(int, size);
        QFETCH(int, points);
        QCOMPARE(FontSizeToPoints(size), points);
    }

    // positioned is what IsPositionedElement should say, and zIndex is the value after all the
    // steps. For example, relative 0 stepped down twice gives -2, since going below zero is
    // allowed.
    void stepLayer_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("positioned");
        QTest::addColumn<QString>("zIndex");
        QTest::newRow("absolute div up") << "<div style=\"position: absolute; z-index: 3\">x</div>"
                                         << "div" << true << 1 << true << "4";
        QTest::newRow("relative div down twice from 0") << "<div style=\"POSITION: relative; Z-INDEX: 0\">x</div>"
                                                        << "div" << false << 2 << true << "-2";
        // A div without a position is not positioned, and neither is a paragraph even with
        // position absolute, so the result depends on the tag as well as the style.
        QTest::newRow("static div") << "<div style=\"z-index: 3\">x</div>"
                                    << "div" << true << 1 << false << "3";
        QTest::newRow("paragraph not layered") << "<p style=\"position: absolute; z-index: 3\">x</p>"
                                               << "p" << true << 1 << false << "3";
        // An absolutely positioned span counts as positioned, but without a z-index it cannot
        // step, and its z-index stays empty.
        QTest::newRow("no z-index") << "<span style=\"position: absolute\">x</span>"
                                    << "span" << true << 1 << true << "";
    }
    void stepLayer()
    {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(bool, up);
        QFETCH(int, steps);
        QFETCH(bool, positioned);
        QFETCH(QString, zIndex);
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        QVERIFY(editor.select(tag));
        QCOMPARE(IsPositionedElement(&editor), positioned);
        // StepLayer returns true only for a positioned element that already has a z-index; every
        // other case returns false each time.
        const bool canStep = positioned && !zIndex.isEmpty();
        for (int i = 0; i < steps; ++i)
            QCOMPARE(StepLayer(&editor, up), canStep);
        QCOMPARE(editor.selectedElement()->styleProperty(QStringLiteral("z-index")), zIndex);
        // A step that cannot happen must also leave the page untouched.
        if (!canStep)
            QVERIFY(editor.writes().isEmpty());
        // A null editor is simply reported as not positioned.
        QVERIFY(!IsPositionedElement(nullptr));
    }

    void setAttributeValueKeepsTheClassName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower") << "class";
        QTest::newRow("upper") << "CLASS";
        QTest::newRow("mixed") << "ClAsS";
    }
    void setAttributeValueKeepsTheClassName()
    {
        QFETCH(QString, name);
        FakeVisualEditor editor;
        editor.loadSource(QStringLiteral("<p>x</p>"), QString());
        // Without a selected element, SetAttributeValue returns false.
        QVERIFY(!SetAttributeValue(&editor, name, QStringLiteral("intro")));
        QVERIFY(editor.select(QStringLiteral("p")));
        QVERIFY(SetAttributeValue(&editor, name, QStringLiteral("intro")));
        // Whatever case the name is given in, the stored attribute is class, no classname
        // attribute appears, and the source written back reads class="intro".
        QCOMPARE(editor.attributeOf(QStringLiteral("p"), 0, QStringLiteral("class")), QStringLiteral("intro"));
        QVERIFY(!editor.hasAttributeOf(QStringLiteral("p"), 0, QStringLiteral("classname")));
        QVERIFY(editor.html().contains(QStringLiteral("<p class=\"intro\">")));
    }

    // Base ----------------------------------------------------------------------

    void colours_data()
    {
        // ColorToHtmlColor writes each channel as two upper-case hex digits; for example 10, 11,
        // 171 becomes 0A, 0B, AB.
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("red") << QColor(255, 0, 0) << "#FF0000";
        QTest::newRow("orange") << QColor(255, 128, 0) << "#FF8000";
        QTest::newRow("black") << QColor(0, 0, 0) << "#000000";
        QTest::newRow("grey") << QColor(10, 11, 171) << "#0A0BAB";
    }
    void colours()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        QCOMPARE(TCustomDHTMLProp::ColorToHtmlColor(colour), text);
        QCOMPARE(TCustomDHTMLProp::HtmlColorToColor(text), colour);
        // Reading accepts lower-case digits as well.
        QCOMPARE(TCustomDHTMLProp::HtmlColorToColor(text.toLower()), colour);
    }
    void colourTextEdges()
    {
        // Empty text and text with non-hex digits both give an invalid colour.
        QVERIFY(!TCustomDHTMLProp::HtmlColorToColor(QString()).isValid());
        QCOMPARE(TCustomDHTMLProp::HtmlColorToColor(QStringLiteral("#00ff00")), QColor(0, 255, 0));
        QVERIFY(!TCustomDHTMLProp::HtmlColorToColor(QStringLiteral("#00gg00")).isValid());
    }

    // Building the panel over the first image fills its boxes from that element, and the page is
    // neither written nor marked modified.
    void assigningTheEditorRefreshesWithoutWriting()
    {
        PanelOver<TDHTMLPropImage> p(imagePage, QStringLiteral("img"));
        QCOMPARE(p.child("widthBox")->text(), QStringLiteral("10"));
        QCOMPARE(p.child("nameBox")->text(), QStringLiteral("pa"));
        QCOMPARE(p.child("srcBox")->text(), QStringLiteral("a.gif"));
        QVERIFY(p.editor.writes().isEmpty());
        QVERIFY(!p.editor.isModified());
        // A newly selected element of the same kind refreshes the panel and writes nothing back.
        QVERIFY(p.editor.select(QStringLiteral("img"), 1));
        // Selecting another element of the same kind needs an explicit refresh, and that refresh
        // writes nothing either.
        p.panel.RefreshFromElement();
        QCOMPARE(p.child("srcBox")->text(), QStringLiteral("b.gif"));
        QVERIFY(p.editor.writes().isEmpty());
        QVERIFY(!p.panel.Updating());
        // An absent editor leaves the controls as they are.
        p.panel.setDHTMLEdit(nullptr);
        QCOMPARE(p.child("srcBox")->text(), QStringLiteral("b.gif"));
    }

    // OnAttribChange sees the sender, tag, name and value. Setting handled stops the write, and
    // changing value changes what gets written.
    void attribChangeVetoesAndRewrites()
    {
        PanelOver<TDHTMLPropImage> p(imagePage, QStringLiteral("img"));
        QStringList seen;
        p.panel.OnAttribChange = [&](QObject *sender, const QString &tag, const QString &name, QString &value,
                                     bool &handled) {
            QCOMPARE(sender, &p.panel);
            seen << tag + QLatin1Char(' ') + name + QLatin1Char('=') + value;
            if (name == QLatin1String("alt"))
                handled = true;
            if (value == QLatin1String("10"))
                value = QStringLiteral("20");
        };
        p.type("altBox", QStringLiteral("x"));
        // The single character typed raises exactly one change, and because it was handled, alt is
        // never written.
        QCOMPARE(seen, QStringList{QStringLiteral("img alt=x")});
        QVERIFY(!p.has(QStringLiteral("alt")));
        // setText alone, with no keystrokes, is enough to trigger the write: 10 is rewritten by
        // the handler and stored as 20.
        p.child("heightBox")->setText(QStringLiteral("10"));
        QCOMPARE(p.attr(QStringLiteral("height")), QStringLiteral("20"));
        QVERIFY(!p.panel.Updating());
    }

    void removeRaisesWithEmptyValueAndBooleanRaisesNothing()
    {
        PanelOver<TDHTMLPropRule> p(QStringLiteral("<hr size=\"4\" style=\"height: 4px\">"), QStringLiteral("hr"));
        QStringList seen;
        p.panel.OnAttribChange = [&](QObject *, const QString &, const QString &name, QString &value, bool &) {
            seen << name + QLatin1Char('=') + value;
            value = QStringLiteral("ignored");
        };
        // Emptying the thickness box raises the change with an empty value and removes size. The
        // handler's rewrite to "ignored" has no effect on a removal.
        p.child("thicknessBox")->clear();
        QCOMPARE(seen, QStringList{QStringLiteral("size=")});
        QVERIFY(!p.has(QStringLiteral("size")));
        seen.clear();
        // Unchecking shading adds noshade without raising OnAttribChange at all.
        p.child<QCheckBox>("shadingCheck")->setChecked(false);
        QVERIFY(seen.isEmpty());
        QVERIFY(p.has(QStringLiteral("noshade")));
    }

    // Image width, rule width and table border take digits only. Rule thickness also takes a point
    // but never a comma, so a typed 5.5 in a width box shows 55.
    void numberBoxesFilterKeys_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("image width drops letters") << "img"
                                                   << "widthBox"
                                                   << "5a"
                                                   << "5";
        QTest::newRow("image width takes no decimals") << "img"
                                                       << "widthBox"
                                                       << "5.5"
                                                       << "55";
        QTest::newRow("rule width drops letters") << "hr"
                                                  << "widthBox"
                                                  << "12a"
                                                  << "12";
        QTest::newRow("rule thickness takes decimals") << "hr"
                                                       << "thicknessBox"
                                                       << "3.5"
                                                       << "3.5";
        QTest::newRow("rule thickness drops x") << "hr"
                                                << "thicknessBox"
                                                << "3x"
                                                << "3";
        QTest::newRow("comma is no decimal point") << "hr"
                                                   << "thicknessBox"
                                                   << "3,5"
                                                   << "35";
        QTest::newRow("table border") << "table"
                                      << "borderBox"
                                      << "1 px"
                                      << "1";
    }
    void numberBoxesFilterKeys()
    {
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // A locale whose decimal separator is a comma must not change what the boxes take.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString html = QStringLiteral("<img><hr><table><tr><td>x</td></tr></table>");
        std::unique_ptr<TCustomDHTMLProp> p;
        if (panel == QLatin1String("img"))
            p = std::make_unique<TDHTMLPropImage>();
        else if (panel == QLatin1String("hr"))
            p = std::make_unique<TDHTMLPropRule>();
        else
            p = std::make_unique<TDHTMLPropTable>();
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        QVERIFY(editor.select(panel));
        p->setDHTMLEdit(&editor);
        auto *edit = p->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);
        // Neither Return nor Enter changes the text.
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(edit->text(), shown);
        // Backspace removes the last character, which shows the filtered box can still be edited.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), shown.left(shown.size() - 1));
        QLocale::setDefault(QLocale::c());
    }

    // What a paste (or a drop) brings into a number box is held to the characters typing
    // may enter; a value the page wrote in another form can still be edited around.
    void numberBoxesHoldPastedText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        const QString image = QStringLiteral("<img width=\"150\">");
        QTest::newRow("letters refused") << image << "img"
                                         << "widthBox" << 3 << 0 << "12a"
                                         << "150";
        // Pasting 34 at position 1 of 150 gives 1, then 34, then 50, which is 13450.
        QTest::newRow("digits taken") << image << "img"
                                      << "widthBox" << 1 << 0 << "34"
                                      << "13450";
        QTest::newRow("no decimals in the image width") << image << "img"
                                                        << "widthBox" << 3 << 0 << "3.5"
                                                        << "150";
        QTest::newRow("decimals in the rule thickness") << "<hr size=\"2\">"
                                                        << "hr"
                                                        << "thicknessBox" << 1 << 0 << ".5"
                                                        << "2.5";
        // For 50%, one backspace at position 2 removes the 0, and pasting 7 gives 57%. The percent
        // sign the page wrote stays, but new letters are still refused.
        QTest::newRow("value of another form edited around") << "<img width=\"50%\">"
                                                             << "img"
                                                             << "widthBox" << 2 << 1 << "7"
                                                             << "57%";
        QTest::newRow("value of another form takes no more letters") << "<img width=\"50%\">"
                                                                     << "img"
                                                                     << "widthBox" << 3 << 0 << "px"
                                                                     << "50%";
    }
    void numberBoxesHoldPastedText()
    {
        QFETCH(QString, html);
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(int, cursor);
        QFETCH(int, backspaces);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        std::unique_ptr<TCustomDHTMLProp> p;
        if (panel == QLatin1String("img"))
            p = std::make_unique<TDHTMLPropImage>();
        else
            p = std::make_unique<TDHTMLPropRule>();
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        QVERIFY(editor.select(panel));
        p->setDHTMLEdit(&editor);
        auto *edit = p->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        const QString before = edit->text();
        QVERIFY(!before.isEmpty());
        edit->setCursorPosition(cursor);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        // Reading the clipboard back confirms the platform clipboard works before the paste result
        // is judged.
        QGuiApplication::clipboard()->setText(pasted);
        QCOMPARE(QGuiApplication::clipboard()->text(), pasted);
        edit->paste();
        QCOMPARE(edit->text(), shown);
    }

    void colourButtonsWriteAndRemove()
    {
        PanelOver<TDHTMLPropCell> p(QStringLiteral("<table><tr><td bordercolor=\"#102030\">x</td></tr></table>"),
                                    QStringLiteral("td"));
        QList<QColor> offered;
        // The picker is offered black when the cell has no bgcolor, and the parsed bordercolor
        // otherwise. Its answer is written as upper-case hex.
        p.panel.ColorPicker = [&](const QColor &initial, QWidget *) {
            offered << initial;
            return QColor(255, 128, 0);
        };
        p.child<QPushButton>("bgColorButton")->click();
        p.child<QPushButton>("borderColorButton")->click();
        QCOMPARE(offered, (QList<QColor>{Qt::black, QColor(0x10, 0x20, 0x30)}));
        QCOMPARE(p.attr(QStringLiteral("bgcolor")), QStringLiteral("#FF8000"));
        QCOMPARE(p.attr(QStringLiteral("bordercolor")), QStringLiteral("#FF8000"));
        p.child<QPushButton>("noBgColorButton")->click();
        QVERIFY(!p.has(QStringLiteral("bgcolor")));
        // Removing an attribute that is not there does nothing, quietly.
        p.child<QPushButton>("noBgColorButton")->click();
        QVERIFY(!p.has(QStringLiteral("bgcolor")));
        QCOMPARE(p.attr(QStringLiteral("bordercolor")), QStringLiteral("#FF8000"));
        // A cancelled dialog writes nothing.
        p.panel.ColorPicker = [](const QColor &, QWidget *) { return QColor(); };
        p.editor.clearWrites();
        p.child<QPushButton>("bgColorButton")->click();
        QVERIFY(p.editor.writes().isEmpty());
    }

    // Image ---------------------------------------------------------------------

    void imageAlignReads_data()
    {
        // index selects which image the panel shows. ABSMIDDLE is matched to row 6, Absolute
        // Middle, whatever its case, while center is not one of the 10 rows, so it is shown as
        // edit text with no current row.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::newRow("ABSMIDDLE") << 0 << "Absolute Middle" << 6;
        QTest::newRow("outside the list") << 1 << "center" << -1;
    }
    void imageAlignReads()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, row);
        PanelOver<TDHTMLPropImage> p(imagePage, QStringLiteral("img"), index);
        auto *align = p.child<QComboBox>("alignBox");
        QCOMPARE(align->count(), 10);
        QCOMPARE(align->currentText(), text);
        QCOMPARE(align->currentIndex(), row);
    }

    void imageWrites()
    {
        PanelOver<TDHTMLPropImage> p(imagePage, QStringLiteral("img"));
        // Browser Default keeps the align attribute but with an empty value, and Text Top is
        // written in lower case as texttop.
        p.choose("alignBox", QStringLiteral("Browser Default"));
        QVERIFY(p.has(QStringLiteral("align")));
        QCOMPARE(p.attr(QStringLiteral("align")), QString());
        p.choose("alignBox", QStringLiteral("Text Top"));
        QCOMPARE(p.attr(QStringLiteral("align")), QStringLiteral("texttop"));
        // Typed text that is no row writes an empty value.
        p.child<QComboBox>("alignBox")->setEditText(QStringLiteral("Text Topp"));
        QCOMPARE(p.attr(QStringLiteral("align")), QString());
        p.type("widthBox", QStringLiteral("64"));
        QCOMPARE(p.attr(QStringLiteral("width")), QStringLiteral("64"));
        p.type("borderBox", QStringLiteral("2"));
        QCOMPARE(p.attr(QStringLiteral("border")), QStringLiteral("2"));
        // An emptied border box keeps border with an empty value, where the rule's size and the
        // table's border are removed instead.
        p.type("borderBox", QString());
        QVERIFY(p.has(QStringLiteral("border")));
        QCOMPARE(p.attr(QStringLiteral("border")), QString());
        p.type("nameBox", QStringLiteral("logo"));
        QCOMPARE(p.attr(QStringLiteral("name")), QStringLiteral("logo"));
        // The other picture was not touched.
        QCOMPARE(p.editor.attributeOf(QStringLiteral("img"), 1, QStringLiteral("width")), QString());
    }

    void imageLinkAndLayers()
    {
        PanelOver<TDHTMLPropImage> p(imagePage, QStringLiteral("img"));
        // The link box shows the href of the anchor around the image. The layer buttons are
        // disabled for this image because it is not positioned.
        QCOMPARE(p.child("linkBox")->text(), QStringLiteral("next.html"));
        QVERIFY(!p.child<QPushButton>("upButton")->isEnabled());
        QVERIFY(!p.child<QPushButton>("downButton")->isEnabled());
        QVERIFY(p.editor.select(QStringLiteral("img"), 1));
        p.panel.RefreshFromElement();
        QCOMPARE(p.child("linkBox")->text(), QString());
        QVERIFY(p.child<QPushButton>("upButton")->isEnabled());
        QVERIFY(p.child<QPushButton>("downButton")->isEnabled());
        // Up raises image 1 from z-index 2 to 3 with a single write.
        p.child<QPushButton>("upButton")->click();
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("z-index")), QStringLiteral("3"));
        QVERIFY(p.editor.writes().size() == 1);

        // The link box remakes the link as typed, unless a handler takes it.
        p.editor.setCommandEnabled(QStringLiteral("createLink"), true);
        QStringList links;
        // OnLink is called on every text change, so typing xy calls it with x and then xy. Only
        // the unhandled xy reaches the editor as a createLink command.
        p.panel.OnLink = [&](QObject *, QString &href, bool &handled) {
            links << href;
            handled = href == QLatin1String("x");
        };
        p.type("linkBox", QStringLiteral("xy"));
        QCOMPARE(links, (QStringList{QStringLiteral("x"), QStringLiteral("xy")}));
        QCOMPARE(p.editor.commands(), QStringList{QStringLiteral("createLink xy")});
    }

    void imageBrowse()
    {
        PanelOver<TDHTMLPropImage> p(QStringLiteral("<img src=\"/site/pics/old.gif\">"), QStringLiteral("img"));
        QString folderSeen, filterSeen;
        // The folder passed in is the current src's directory with its trailing slash, and the
        // filter is a |-separated list.
        p.panel.OnBeforeBrowseForFile = [&](QObject *, QString &fileName, QString &folder, QString &filter,
                                            bool &handled) {
            folderSeen = folder;
            filterSeen = filter;
            fileName = QStringLiteral("/site/pics/new.png");
            // A handled browse writes the fileName the handler set straight into src.
            handled = true;
        };
        p.child<QPushButton>("browseButton")->click();
        QCOMPARE(folderSeen, QStringLiteral("/site/pics/"));
        QVERIFY(filterSeen.startsWith(QStringLiteral("Gif and Jpeg (*.gif, *.jpg)|")));
        QCOMPARE(p.attr(QStringLiteral("src")), QStringLiteral("/site/pics/new.png"));
        // Not handled: the panel's own dialog answers.
        p.panel.OnBeforeBrowseForFile = nullptr;
        // With no handler, OpenFile is asked instead, and its answer becomes the new src.
        p.panel.OpenFile = [](const QString &, const QString &, const QString &) {
            return QStringLiteral("/other/pic.jpg");
        };
        p.child<QPushButton>("browseButton")->click();
        QCOMPARE(p.attr(QStringLiteral("src")), QStringLiteral("/other/pic.jpg"));
    }

    // Rule ----------------------------------------------------------------------

    void ruleReads_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<bool>("shading");
        QTest::addColumn<bool>("useColor");
        QTest::addColumn<QString>("align");
        // Width text is split from its unit, so 50% shows 50 with percent. A missing size leaves
        // the thickness box empty.
        QTest::newRow("percent") << "<hr width=\"50%\" size=\"3\">"
                                 << "50"
                                 << "percent"
                                 << "3" << true << false << "Default";
        // A width and height in the style win over the attributes. noshade unchecks shading, a
        // colour checks useColor and enables the colour button, and CENTER matches the Center row.
        QTest::newRow("style wins") << "<hr width=\"80%\" style=\"width: 200px; height: 5px\" noshade color=red "
                                       "align=CENTER>"
                                    << "200"
                                    << "pixels"
                                    << "5" << false << true << "Center";
        // An align value outside the list, middle here, is shown as typed.
        QTest::newRow("plain pixels") << "<hr width=\"120\" align=\"middle\">"
                                      << "120"
                                      << "pixels"
                                      << "" << true << false << "middle";
    }
    void ruleReads()
    {
        QFETCH(QString, html);
        QFETCH(QString, width);
        QFETCH(QString, unit);
        QFETCH(QString, thickness);
        QFETCH(bool, shading);
        QFETCH(bool, useColor);
        QFETCH(QString, align);
        PanelOver<TDHTMLPropRule> p(html, QStringLiteral("hr"));
        QCOMPARE(p.child("widthBox")->text(), width);
        QCOMPARE(p.child<QComboBox>("unitList")->currentText(), unit);
        // PercentWidth follows whichever unit is shown.
        QCOMPARE(p.panel.PercentWidth, unit == QLatin1String("percent"));
        QCOMPARE(p.child("thicknessBox")->text(), thickness);
        QCOMPARE(p.child<QCheckBox>("shadingCheck")->isChecked(), shading);
        QCOMPARE(p.child<QCheckBox>("useColorCheck")->isChecked(), useColor);
        QCOMPARE(p.child<QPushButton>("colorButton")->isEnabled(), useColor);
        QCOMPARE(p.child<QComboBox>("alignBox")->currentText(), align);
        QVERIFY(p.editor.writes().isEmpty());
    }

    void ruleWrites()
    {
        PanelOver<TDHTMLPropRule> p(QStringLiteral("<hr width=\"50%\" size=\"2\">"), QStringLiteral("hr"));
        // Changing the unit rewrites both the width attribute and the style width, for example 50
        // with 50px, then 50% with 50%.
        p.choose("unitList", QStringLiteral("pixels"));
        QCOMPARE(p.attr(QStringLiteral("width")), QStringLiteral("50"));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("width")), QStringLiteral("50px"));
        p.choose("unitList", QStringLiteral("percent"));
        QCOMPARE(p.attr(QStringLiteral("width")), QStringLiteral("50%"));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("width")), QStringLiteral("50%"));
        // An emptied width box removes the attribute and the style width together.
        p.type("widthBox", QString());
        QVERIFY(!p.has(QStringLiteral("width")));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("width")), QString());

        // Thickness is written as size and as a style height in px, and emptying the box removes
        // both.
        p.type("thicknessBox", QStringLiteral("3.5"));
        QCOMPARE(p.attr(QStringLiteral("size")), QStringLiteral("3.5"));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("height")), QStringLiteral("3.5px"));
        p.type("thicknessBox", QString());
        QVERIFY(!p.has(QStringLiteral("size")));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("height")), QString());

        auto *shading = p.child<QCheckBox>("shadingCheck");
        shading->setChecked(false);
        QVERIFY(p.has(QStringLiteral("noshade")));
        shading->setChecked(true);
        QVERIFY(!p.has(QStringLiteral("noshade")));

        auto *useColor = p.child<QCheckBox>("useColorCheck");
        // Checking useColor with no colour present writes black; unchecking removes the colour and
        // disables the button.
        useColor->setChecked(true);
        QCOMPARE(p.attr(QStringLiteral("color")), QStringLiteral("#000000"));
        QVERIFY(p.child<QPushButton>("colorButton")->isEnabled());
        useColor->setChecked(false);
        QVERIFY(!p.has(QStringLiteral("color")));
        QVERIFY(!p.child<QPushButton>("colorButton")->isEnabled());

        p.choose("alignBox", QStringLiteral("Right"));
        QCOMPARE(p.attr(QStringLiteral("align")), QStringLiteral("right"));
        // The Boolean attribute survives the way back to source.
        shading->setChecked(false);
        // The noshade Boolean is written back to source as noshade="".
        QVERIFY(p.editor.html().contains(QStringLiteral("noshade=\"\"")));
    }

    void ruleUseColorKeepsAnExistingColour()
    {
        PanelOver<TDHTMLPropRule> p(QStringLiteral("<hr color=\"#123456\">"), QStringLiteral("hr"));
        auto *useColor = p.child<QCheckBox>("useColorCheck");
        useColor->setChecked(false);
        QVERIFY(!p.has(QStringLiteral("color")));
        // The colour is put back behind the panel's back. Checking the box then finds it there and
        // keeps it without a write.
        p.editor.setAttribute(QStringLiteral("color"), QStringLiteral("#123456"));
        p.editor.clearWrites();
        useColor->setChecked(true);
        QCOMPARE(p.attr(QStringLiteral("color")), QStringLiteral("#123456"));
        QVERIFY(p.editor.writes().isEmpty());
    }

    void ruleStyleFollowsEvenWhenAttributeVetoed()
    {
        PanelOver<TDHTMLPropRule> p(QStringLiteral("<hr width=\"10\">"), QStringLiteral("hr"));
        p.panel.OnAttribChange = [](QObject *, const QString &, const QString &, QString &, bool &handled) {
            handled = true;
        };
        p.type("widthBox", QStringLiteral("30"));
        // A veto stops only the attribute write: the width stays 10 while the style width still
        // becomes 30px.
        QCOMPARE(p.attr(QStringLiteral("width")), QStringLiteral("10"));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("width")), QStringLiteral("30px"));
    }

    // Table and cell ------------------------------------------------------------

    void tableReads_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("widthUnit");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("heightUnit");
        QTest::addColumn<QString>("align");
        // The percent row shows % as the unit, and its upper-case HEIGHT attribute is still read.
        QTest::newRow("percent") << "width=\"100%\" HEIGHT=\"50%\" align=\"CENTER\""
                                 << "100"
                                 << "%"
                                 << "50"
                                 << "%"
                                 << "Center";
        QTest::newRow("pixels") << "width=\"600\" height=\"20\""
                                << "600"
                                << "Pixels"
                                << "20"
                                << "Pixels"
                                << "Default";
        // A px suffix is stripped to Pixels. An align outside the list, justify here, shows
        // Default, unlike the image and rule panels, which show the raw text.
        QTest::newRow("px suffix") << "width=\"600px\" align=\"justify\""
                                   << "600"
                                   << "Pixels"
                                   << ""
                                   << "Pixels"
                                   << "Default";
    }
    void tableReads()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, width);
        QFETCH(QString, widthUnit);
        QFETCH(QString, height);
        QFETCH(QString, heightUnit);
        QFETCH(QString, align);
        PanelOver<TDHTMLPropTable> p(
            QStringLiteral("<table %1 cellpadding=2 border=1><tr><td>x</td></tr></table>").arg(attributes),
            QStringLiteral("table"));
        // The table panel has a fixed height of 80.
        QCOMPARE(p.panel.height(), 80);
        QCOMPARE(p.child("widthBox")->text(), width);
        QCOMPARE(p.child<QComboBox>("widthUnitList")->currentText(), widthUnit);
        QCOMPARE(p.child("heightBox")->text(), height);
        QCOMPARE(p.child<QComboBox>("heightUnitList")->currentText(), heightUnit);
        QCOMPARE(p.child<QComboBox>("alignList")->currentText(), align);
        QCOMPARE(p.child("paddingBox")->text(), QStringLiteral("2"));
        QCOMPARE(p.child("borderBox")->text(), QStringLiteral("1"));
        QVERIFY(p.editor.writes().isEmpty());
    }

    void tableWrites()
    {
        PanelOver<TDHTMLPropTable> p(
            QStringLiteral("<table width=\"80%\" border=\"2\" align=\"center\"><tr><td>x</td></tr></table>"),
            QStringLiteral("table"));
        // As with the rule, switching the unit rewrites the width: 80, then back to 80%.
        p.choose("widthUnitList", QStringLiteral("Pixels"));
        QCOMPARE(p.attr(QStringLiteral("width")), QStringLiteral("80"));
        p.choose("widthUnitList", QStringLiteral("%"));
        QCOMPARE(p.attr(QStringLiteral("width")), QStringLiteral("80%"));
        p.type("heightBox", QStringLiteral("40"));
        QCOMPARE(p.attr(QStringLiteral("height")), QStringLiteral("40"));
        p.type("heightBox", QString());
        QVERIFY(!p.has(QStringLiteral("height")));
        // An empty border box removes border, while 0 is kept as a real value.
        p.type("borderBox", QString());
        QVERIFY(!p.has(QStringLiteral("border")));
        p.type("borderBox", QStringLiteral("0"));
        QCOMPARE(p.attr(QStringLiteral("border")), QStringLiteral("0"));
        // The cellspacing box takes decimals.
        p.type("spacingBox", QStringLiteral("1.5"));
        QCOMPARE(p.attr(QStringLiteral("cellspacing")), QStringLiteral("1.5"));
        // Default removes align rather than writing an empty value.
        p.choose("alignList", QStringLiteral("Default"));
        QVERIFY(!p.has(QStringLiteral("align")));
        p.choose("alignList", QStringLiteral("Right"));
        QCOMPARE(p.attr(QStringLiteral("align")), QStringLiteral("right"));
        // Attributes only: the table's inline style is never touched.
        QVERIFY(!p.has(QStringLiteral("style")));
    }

    void cellReadsAndWrites_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("hAlign");
        QTest::addColumn<QString>("vAlign");
        QTest::addColumn<bool>("noWrap");
        // RIGHT matches the Right row and baseline matches Baseline, while valign justify is
        // outside the list and shows Default.
        QTest::newRow("baseline") << "valign=\"baseline\" align=\"RIGHT\""
                                  << "Right"
                                  << "Baseline" << false;
        QTest::newRow("outside the list") << "valign=\"justify\" nowrap"
                                          << "Default"
                                          << "Default" << true;
    }
    void cellReadsAndWrites()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, hAlign);
        QFETCH(QString, vAlign);
        QFETCH(bool, noWrap);
        PanelOver<TDHTMLPropCell> p(
            QStringLiteral("<table><tr><td %1 width=\"30\">x</td></tr></table>").arg(attributes), QStringLiteral("td"));
        QCOMPARE(p.child<QComboBox>("hAlignBox")->currentText(), hAlign);
        QCOMPARE(p.child<QComboBox>("vAlignBox")->currentText(), vAlign);
        QCOMPARE(p.child<QCheckBox>("noWrapCheck")->isChecked(), noWrap);
        QVERIFY(p.editor.writes().isEmpty());

        // An emptied cell width is kept with an empty value rather than removed.
        p.type("widthBox", QString());
        QVERIFY(p.has(QStringLiteral("width")));
        QCOMPARE(p.attr(QStringLiteral("width")), QString());
        p.choose("vAlignBox", QStringLiteral("Middle"));
        QCOMPARE(p.attr(QStringLiteral("valign")), QStringLiteral("middle"));
        // Default removes valign.
        p.choose("vAlignBox", QStringLiteral("Default"));
        QVERIFY(!p.has(QStringLiteral("valign")));
        p.choose("hAlignBox", QStringLiteral("Center"));
        QCOMPARE(p.attr(QStringLiteral("align")), QStringLiteral("center"));
        // Edit text that matches no row removes align from the cell, whereas the image panel
        // writes it empty.
        p.child<QComboBox>("hAlignBox")->setEditText(QStringLiteral("centre"));
        QVERIFY(!p.has(QStringLiteral("align")));
        // Flipping the nowrap check adds or removes the nowrap attribute to match.
        p.child<QCheckBox>("noWrapCheck")->setChecked(!noWrap);
        QCOMPARE(p.has(QStringLiteral("nowrap")), !noWrap);
    }
};

// A QApplication is needed because the panels are widgets and the paste tests use the clipboard.
TESSALINE_TEST_MAIN(TestDesignPanels, QApplication)
#include "tst_designpanels.moc"
