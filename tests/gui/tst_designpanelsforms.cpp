// The form, form-field, link and comment panels and the property host, over the in-memory
// visual editor.

#include "TestSupport.h"

#include "DesignPanelSupport.h"
#include "design/DHTMLPropButton.h"
#include "design/DHTMLPropCheckbox.h"
#include "design/DHTMLPropComment.h"
#include "design/DHTMLPropEdit.h"
#include "design/DHTMLPropFile.h"
#include "design/DHTMLPropForm.h"
#include "design/DHTMLPropHidden.h"
#include "design/DHTMLPropImage.h"
#include "design/DHTMLPropLink.h"
#include "design/DHTMLPropPanel.h"
#include "design/DHTMLPropTextArea.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Each test builds one property panel, or the TDHTMLPropPanel host, over a FakeVisualEditor loaded
// from an HTML string. It drives the panel's child widgets by object name and then checks the
// element's attributes, its serialised HTML and the editor's recorded writes.
class TestDesignPanelsForms : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair a method attribute with the text the method combo box should show. The match
    // ignores case ("post" shows POST), and both an empty value and one the list lacks ("put")
    // fall back to Default.
    void formMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("shown");
        QTest::newRow("post") << "post"
                              << "POST";
        QTest::newRow("GET") << "GET"
                             << "GET";
        QTest::newRow("none") << ""
                              << "Default";
        QTest::newRow("unknown") << "put"
                                 << "Default";
    }
    // Filling the controls from the element must not write anything back, so a refresh that echoed
    // its own values into the document would fail the final writes check.
    void formMethod()
    {
        QFETCH(QString, method);
        QFETCH(QString, shown);
        PanelOver<TDHTMLPropForm> p(
            QStringLiteral("<form name=\"f\" action=\"go.cgi\" method=\"%1\"></form>").arg(method),
            QStringLiteral("form"));
        QCOMPARE(p.child<QComboBox>("methodList")->currentText(), shown);
        QCOMPARE(p.child("actionBox")->text(), QStringLiteral("go.cgi"));
        QCOMPARE(p.child("nameBox")->text(), QStringLiteral("f"));
        QVERIFY(p.editor.writes().isEmpty());
    }

    // Each control writes only its own attribute: typing an action leaves method at "post".
    // Choosing Default keeps the method attribute but empties it rather than removing it, and a
    // later GET is written in the list's upper case.
    void formWrites()
    {
        PanelOver<TDHTMLPropForm> p(QStringLiteral("<form method=\"post\"></form>"), QStringLiteral("form"));
        p.type("actionBox", QStringLiteral("a"));
        QCOMPARE(p.attr(QStringLiteral("action")), QStringLiteral("a"));
        QCOMPARE(p.attr(QStringLiteral("method")), QStringLiteral("post"));
        p.choose("methodList", QStringLiteral("Default"));
        QVERIFY(p.has(QStringLiteral("method")));
        QCOMPARE(p.attr(QStringLiteral("method")), QString());
        p.choose("methodList", QStringLiteral("GET"));
        QCOMPARE(p.attr(QStringLiteral("method")), QStringLiteral("GET"));
    }

    // A hidden input's value and name boxes read from and write straight to the value and name
    // attributes.
    void hiddenField()
    {
        PanelOver<TDHTMLPropHidden> p(QStringLiteral("<input type=\"hidden\" name=\"h\" value=\"1\">"),
                                      QStringLiteral("input"));
        QCOMPARE(p.child("valueBox")->text(), QStringLiteral("1"));
        p.type("valueBox", QStringLiteral("2"));
        QCOMPARE(p.attr(QStringLiteral("value")), QStringLiteral("2"));
        p.type("nameBox", QStringLiteral("k"));
        QCOMPARE(p.attr(QStringLiteral("name")), QStringLiteral("k"));
    }

    // The button's type is matched without regard to case (RESET checks resetRadio). Plain
    // "button" maps to noneRadio.
    void buttonReadsItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("checked");
        QTest::newRow("submit") << "submit"
                                << "submitRadio";
        QTest::newRow("RESET") << "RESET"
                               << "resetRadio";
        QTest::newRow("button") << "button"
                                << "noneRadio";
    }
    void buttonReadsItsType()
    {
        QFETCH(QString, type);
        QFETCH(QString, checked);
        PanelOver<TDHTMLPropButton> p(QStringLiteral("<input type=\"%1\" value=\"Send\">").arg(type),
                                      QStringLiteral("input"));
        // All three radios are checked, so exactly the one named in the row is on and the other
        // two are off.
        for (const char *name : {"submitRadio", "resetRadio", "noneRadio"})
            QCOMPARE(p.child<QRadioButton>(name)->isChecked(), checked == QLatin1String(name));
        QCOMPARE(p.child("captionBox")->text(), QStringLiteral("Send"));
        QVERIFY(p.editor.writes().isEmpty());
    }

    // Changing a button's type replaces the element rather than editing it. The new input must
    // stay inside the same form and carry type first, then name, value and style in their old
    // order. The id attribute does not appear in the expected list, so a carried-over id fails the
    // comparison.
    void buttonTypeChangeRebuildsTheElement()
    {
        PanelOver<TDHTMLPropButton> p(
            QStringLiteral("<form><input type=\"submit\" name=\"go\" value=\"Send\" id=\"b1\" "
                           "style=\"color: red\"></form>"),
            QStringLiteral("input"));
        p.child<QRadioButton>("resetRadio")->click();
        const auto *input = p.editor.find(QStringLiteral("input"));
        QVERIFY(input);
        QCOMPARE(input->parent->tag, QStringLiteral("form"));
        const QList<VisualAttribute> expected = {{QStringLiteral("type"), QStringLiteral("reset")},
                                                 {QStringLiteral("name"), QStringLiteral("go")},
                                                 {QStringLiteral("value"), QStringLiteral("Send")},
                                                 {QStringLiteral("style"), QStringLiteral("color: red")}};
        // QList comparison is order-sensitive, so this also fixes the attribute order of the
        // rebuilt element.
        QCOMPARE(input->attributes, expected);
        // The new element is the selection.
        QCOMPARE(p.editor.selectedElement()->inputType, QStringLiteral("reset"));
        // Clicking the checked button again changes nothing.
        p.editor.clearWrites();
        // Clicking the radio that is already checked must not rebuild or write, which the cleared
        // write log confirms.
        p.child<QRadioButton>("resetRadio")->click();
        QVERIFY(p.editor.writes().isEmpty());
    }

    // When the element is rebuilt, the name and caption are carried over as attribute values and
    // not spliced into markup. A quote in the name therefore stays inside name and adds no onclick
    // attribute. Entities in the caption stay literal, and the rebuilt input has exactly three
    // attributes: type, name and value.
    void buttonTypeChangeTakesValuesAsText()
    {
        PanelOver<TDHTMLPropButton> p(QStringLiteral("<input type=\"button\" name=\"n\">"), QStringLiteral("input"));
        const QString hostile = QStringLiteral("x\" onclick=\"alert(1)");
        // setText is used instead of p.type, so only the rebuild path copies these values into the
        // element.
        p.child("nameBox")->setText(hostile);
        p.child("captionBox")->setText(QStringLiteral("<b>&amp;</b>"));
        p.child<QRadioButton>("submitRadio")->click();
        QCOMPARE(p.editor.attributeOf(QStringLiteral("input"), 0, QStringLiteral("name")), hostile);
        QCOMPARE(p.editor.attributeOf(QStringLiteral("input"), 0, QStringLiteral("value")),
                 QStringLiteral("<b>&amp;</b>"));
        QVERIFY(!p.editor.hasAttributeOf(QStringLiteral("input"), 0, QStringLiteral("onclick")));
        QCOMPARE(p.editor.find(QStringLiteral("input"))->attributes.size(), 3);
    }

    // The first input is a checkbox, whose label reads "Checkbox Name:". The second has an
    // upper-case RADIO type, which the same panel accepts and labels "Radiobutton Name:". Checked
    // state toggles the presence of the boolean checked attribute.
    void checkboxPanel()
    {
        PanelOver<TDHTMLPropCheckbox> p(
            QStringLiteral("<input type=\"checkbox\" name=\"c\" value=\"yes\" checked><input type=\"RADIO\">"),
            QStringLiteral("input"));
        QCOMPARE(p.child<QLabel>("firstLabel")->text(), QStringLiteral("Checkbox Name:"));
        QVERIFY(p.child<QRadioButton>("checkedRadio")->isChecked());
        QCOMPARE(p.child("valueBox")->text(), QStringLiteral("yes"));
        p.child<QRadioButton>("uncheckedRadio")->click();
        QVERIFY(!p.has(QStringLiteral("checked")));
        p.child<QRadioButton>("checkedRadio")->click();
        QVERIFY(p.has(QStringLiteral("checked")));
        // A re-added checked attribute serialises with an empty value, not as a bare word.
        QVERIFY(p.editor.html().contains(QStringLiteral("checked=\"\"")));

        // After moving the selection to the second input, the test refreshes the panel itself
        // before reading the label and radios.
        QVERIFY(p.editor.select(QStringLiteral("input"), 1));
        p.panel.RefreshFromElement();
        QCOMPARE(p.child<QLabel>("firstLabel")->text(), QStringLiteral("Radiobutton Name:"));
        QVERIFY(p.child<QRadioButton>("uncheckedRadio")->isChecked());
    }

    // The file panel and the text panel share the same maximum and width behaviour, so one test
    // body runs over both.
    void maximumAndSize_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("file") << "file";
        QTest::newRow("text") << "text";
    }
    // A maxlength of 2147483647 shows as an empty box, treated as no limit. The width box reads
    // the size attribute (20), not the style width.
    void maximumAndSize()
    {
        QFETCH(QString, type);
        const QString html =
            QStringLiteral("<input type=\"%1\" size=\"20\" maxlength=\"2147483647\" style=\"width: 9em; color: red\">")
                .arg(type);
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        QVERIFY(editor.select(QStringLiteral("input")));
        // The base-class pointer lets both panel types go through the same checks. setDHTMLEdit
        // binds the panel to the editor and fills its boxes from the selected input.
        std::unique_ptr<TCustomDHTMLProp> panel;
        if (type == QLatin1String("file"))
            panel = std::make_unique<TDHTMLPropFile>();
        else
            panel = std::make_unique<TDHTMLPropEdit>();
        panel->setDHTMLEdit(&editor);
        auto *maximum = panel->findChild<QLineEdit *>(QStringLiteral("maximumBox"));
        auto *width = panel->findChild<QLineEdit *>(QStringLiteral("widthBox"));
        QCOMPARE(maximum->text(), QString());
        QCOMPARE(width->text(), QStringLiteral("20"));
        // Surrounding spaces are trimmed, so " 5 " is written as maxlength="5".
        maximum->setText(QStringLiteral(" 5 "));
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("maxlength")), QStringLiteral("5"));
        // Clearing the maximum removes maxlength instead of writing an empty value.
        maximum->setText(QString());
        QVERIFY(!editor.selectedElement()->hasAttribute(QStringLiteral("maxlength")));
        // Writing a size also drops the inline style width, so the two cannot disagree. The other
        // style properties survive, as color: red shows.
        width->setText(QStringLiteral("30"));
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("size")), QStringLiteral("30"));
        QCOMPARE(editor.selectedElement()->styleProperty(QStringLiteral("width")), QString());
        QCOMPARE(editor.selectedElement()->styleProperty(QStringLiteral("color")), QStringLiteral("red"));
        width->setText(QString());
        QVERIFY(!editor.selectedElement()->hasAttribute(QStringLiteral("size")));
    }

    // The first input has an upper-case PASSWORD type and gets the password label. The second has
    // no type and gets the TextField label. Both labels end in a space.
    void textFieldValueAndCaption()
    {
        PanelOver<TDHTMLPropEdit> p(QStringLiteral("<input type=\"PASSWORD\" value=\"pw\"><input name=\"t\">"),
                                    QStringLiteral("input"));
        QCOMPARE(p.child<QLabel>("firstLabel")->text(), QStringLiteral("Password Name: "));
        QCOMPARE(p.child("valueBox")->text(), QStringLiteral("pw"));
        // Unlike maxlength and size, an emptied value is kept as an empty attribute.
        p.type("valueBox", QString());
        QVERIFY(p.has(QStringLiteral("value")));
        QCOMPARE(p.attr(QStringLiteral("value")), QString());
        QVERIFY(p.editor.select(QStringLiteral("input"), 1));
        p.panel.RefreshFromElement();
        QCOMPARE(p.child<QLabel>("firstLabel")->text(), QStringLiteral("TextField Name: "));
        QCOMPARE(p.child("nameBox")->text(), QStringLiteral("t"));
    }

    // The memo shows the textarea content decoded once: "&amp;amp;" becomes "&amp;" and
    // "&lt;i&gt;" becomes "<i>". Typed text is stored verbatim as innerText and re-escaped on
    // output, so "x &amp; <y>" serialises as "x &amp;amp; &lt;y&gt;". Rows of 2147483647 shows as
    // an empty lines box.
    void textAreaWritesWhatItShows()
    {
        PanelOver<TDHTMLPropTextArea> p(
            QStringLiteral("<textarea cols=\"40\" rows=\"2147483647\" style=\"width: 5em; height: 2em\">"
                           "a &amp;amp; b &lt;i&gt;</textarea>"),
            QStringLiteral("textarea"));
        auto *memo = p.child<QPlainTextEdit>("initialMemo");
        QCOMPARE(memo->toPlainText(), QStringLiteral("a &amp; b <i>"));
        QCOMPARE(p.child("columnsBox")->text(), QStringLiteral("40"));
        QCOMPARE(p.child("linesBox")->text(), QString());
        QVERIFY(p.editor.writes().isEmpty());
        memo->setPlainText(QStringLiteral("x &amp; <y>"));
        QCOMPARE(p.editor.selectedElement()->innerText, QStringLiteral("x &amp; <y>"));
        QVERIFY(p.editor.html().contains(QStringLiteral(">x &amp;amp; &lt;y&gt;</textarea>")));
        // Setting lines writes rows and clears style height, just as clearing columns removes cols
        // and style width.
        p.type("linesBox", QStringLiteral("4"));
        QCOMPARE(p.attr(QStringLiteral("rows")), QStringLiteral("4"));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("height")), QString());
        p.type("columnsBox", QString());
        QVERIFY(!p.has(QStringLiteral("cols")));
        QCOMPARE(p.editor.selectedElement()->styleProperty(QStringLiteral("width")), QString());
    }

    // The target column gives the expected combo index. _top is the fourth entry, index 3. A named
    // frame is not in the list, so it shows as text with index -1.
    void linkPanel_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("row");
        QTest::newRow("_top") << "_top" << 3;
        QTest::newRow("named frame") << "main" << -1;
    }
    void linkPanel()
    {
        QFETCH(QString, target);
        QFETCH(int, row);
        PanelOver<TDHTMLPropLink> p(QStringLiteral("<a href=\"a.html\" target=\"%1\">x</a>").arg(target),
                                    QStringLiteral("a"));
        auto *box = p.child<QComboBox>("targetBox");
        QCOMPARE(box->currentText(), target);
        QCOMPARE(box->currentIndex(), row);
        QCOMPARE(p.child("hrefBox")->text(), QStringLiteral("a.html"));
        QVERIFY(p.editor.writes().isEmpty());
        // Choosing a target writes it. Emptying href keeps an empty href and keeps the anchor
        // element in the document.
        p.choose("targetBox", QStringLiteral("_blank"));
        QCOMPARE(p.attr(QStringLiteral("target")), QStringLiteral("_blank"));
        p.type("hrefBox", QString());
        QVERIFY(p.has(QStringLiteral("href")));
        QCOMPARE(p.attr(QStringLiteral("href")), QString());
        QVERIFY(p.editor.find(QStringLiteral("a")));
    }

    // The box shows the text between the comment markers with its spaces intact. Typing into it
    // changes nothing, and the document records no write and stays unmodified.
    void commentPanelIsReadOnly()
    {
        PanelOver<TDHTMLPropComment> p(QStringLiteral("<p>x</p><!-- keep me -->"), QStringLiteral("comment"));
        auto *box = p.child("commentBox");
        QCOMPARE(box->text(), QStringLiteral(" keep me "));
        QVERIFY(box->isReadOnly());
        QTest::keyClicks(box, QStringLiteral("zz"));
        QCOMPARE(box->text(), QStringLiteral(" keep me "));
        QVERIFY(p.editor.writes().isEmpty());
        QVERIFY(!p.editor.isModified());
    }

    // Host ------------------------------------------------------------------------

    void hostChoosesThePanel_data()
    {
        // Tags and input types match without regard to case. An input with no type or an unknown
        // type gets the text-field panel. Header cells, image inputs and paragraphs get no panel
        // and height 0. Tables and cells use an 80-pixel strip, and every other panel uses 54.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("panelClass");
        QTest::addColumn<int>("height");
        QTest::newRow("link") << "<a href=x>t</a>"
                              << "a"
                              << "TDHTMLPropLink" << 54;
        QTest::newRow("comment") << "<!--c-->"
                                 << "comment"
                                 << "TDHTMLPropComment" << 54;
        QTest::newRow("image upper case") << "<IMG SRC=a.gif>"
                                          << "img"
                                          << "TDHTMLPropImage" << 54;
        QTest::newRow("rule") << "<hr>"
                              << "hr"
                              << "TDHTMLPropRule" << 54;
        QTest::newRow("form") << "<form></form>"
                              << "form"
                              << "TDHTMLPropForm" << 54;
        QTest::newRow("text area") << "<textarea></textarea>"
                                   << "textarea"
                                   << "TDHTMLPropTextArea" << 54;
        QTest::newRow("table") << "<table><tr><td>x</td></tr></table>"
                               << "table"
                               << "TDHTMLPropTable" << 80;
        QTest::newRow("cell") << "<table><tr><td>x</td></tr></table>"
                              << "td"
                              << "TDHTMLPropCell" << 80;
        QTest::newRow("header cell") << "<table><tr><th>x</th></tr></table>"
                                     << "th"
                                     << "" << 0;
        QTest::newRow("hidden") << "<input type=HIDDEN>"
                                << "input"
                                << "TDHTMLPropHidden" << 54;
        QTest::newRow("submit") << "<input type=submit>"
                                << "input"
                                << "TDHTMLPropButton" << 54;
        QTest::newRow("reset") << "<input type=reset>"
                               << "input"
                               << "TDHTMLPropButton" << 54;
        QTest::newRow("button") << "<input type=Button>"
                                << "input"
                                << "TDHTMLPropButton" << 54;
        QTest::newRow("check box") << "<input type=checkbox>"
                                   << "input"
                                   << "TDHTMLPropCheckbox" << 54;
        QTest::newRow("radio") << "<input type=radio>"
                               << "input"
                               << "TDHTMLPropCheckbox" << 54;
        QTest::newRow("file") << "<input type=file>"
                              << "input"
                              << "TDHTMLPropFile" << 54;
        QTest::newRow("text") << "<input type=text>"
                              << "input"
                              << "TDHTMLPropEdit" << 54;
        QTest::newRow("password") << "<input type=PASSWORD>"
                                  << "input"
                                  << "TDHTMLPropEdit" << 54;
        QTest::newRow("no type is text") << "<input name=q>"
                                         << "input"
                                         << "TDHTMLPropEdit" << 54;
        QTest::newRow("unknown type is text") << "<input type=bogus>"
                                              << "input"
                                              << "TDHTMLPropEdit" << 54;
        QTest::newRow("image input") << "<input type=image>"
                                     << "input"
                                     << "" << 0;
        QTest::newRow("paragraph") << "<p>x</p>"
                                   << "p"
                                   << "" << 0;
    }
    // The host stays hidden until it is bound to an editor. Binding picks a panel from the current
    // tag, binds that panel to the same editor, sets the strip height and shows it. Choosing a
    // panel writes nothing and leaves Updating false afterwards.
    void hostChoosesThePanel()
    {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QString, panelClass);
        QFETCH(int, height);
        FakeVisualEditor editor;
        editor.loadSource(html, QString());
        // The paragraph row passes false, so the selection is a caret in the paragraph's text
        // rather than the element itself.
        QVERIFY(editor.select(tag, 0, tag != QLatin1String("p")));
        QWidget window;
        TDHTMLPropPanel host(&window);
        window.show();
        // The window is shown, yet the host starts hidden because it has no editor or panel yet.
        QVERIFY(!host.isVisible());
        host.setDHTMLEdit(&editor);
        QCOMPARE(host.CurrentTag(), tag);
        if (panelClass.isEmpty()) {
            QVERIFY(!host.CurrentPanel());
            QVERIFY(!host.isVisible());
        } else {
            QVERIFY(host.CurrentPanel());
            QCOMPARE(QString::fromLatin1(host.CurrentPanel()->metaObject()->className()), panelClass);
            QCOMPARE(host.CurrentPanel()->DHTMLEdit(), &editor);
            QCOMPARE(host.height(), height);
            QVERIFY(host.isVisible());
            QVERIFY(host.CurrentPanel()->isVisible());
        }
        QVERIFY(editor.writes().isEmpty());
        QVERIFY(!host.Updating());
    }

    // Walks one selection sequence to show that a panel of the same class is kept and refreshed, a
    // panel of another class is freed, and plain text leaves no panel.
    void hostReusesAPanelOfTheSameKind()
    {
        FakeVisualEditor editor;
        editor.loadSource(QStringLiteral("<img src=a.gif><img src=b.gif><input type=text><input type=password "
                                         "value=s><p>x</p><hr>"),
                          QString());
        QWidget window;
        TDHTMLPropPanel host(&window);
        window.show();
        // Each editor.select below reaches the host only through this connection, which makes the
        // host re-evaluate its panel.
        connect(&editor, &VisualEditor::selectionChanged, &host, &TDHTMLPropPanel::UpdatePropertyPanel);
        host.setDHTMLEdit(&editor);
        // Right after loading nothing is selected, so there is no panel.
        QVERIFY(!host.CurrentPanel());

        QVERIFY(editor.select(QStringLiteral("img"), 0));
        QPointer<TCustomDHTMLProp> first = host.CurrentPanel();
        QVERIFY(first);
        QVERIFY(editor.select(QStringLiteral("img"), 1));
        // The second image reuses the same panel object, refreshed to show b.gif.
        QCOMPARE(host.CurrentPanel(), first.data());
        QCOMPARE(first->findChild<QLineEdit *>(QStringLiteral("srcBox"))->text(), QStringLiteral("b.gif"));

        QVERIFY(editor.select(QStringLiteral("input"), 0));
        // QTRY_VERIFY runs the event loop until the guarded pointer clears, so the old panel may
        // be deleted later rather than at once.
        QTRY_VERIFY(!first); // another kind: the image panel is freed
        QPointer<TCustomDHTMLProp> edit = host.CurrentPanel();
        // Text and password inputs share the edit panel, so the panel is reused and refreshed to
        // the password's value "s".
        QVERIFY(editor.select(QStringLiteral("input"), 1));
        QCOMPARE(host.CurrentPanel(), edit.data());
        QCOMPARE(edit->findChild<QLineEdit *>(QStringLiteral("valueBox"))->text(), QStringLiteral("s"));

        // A caret in plain text: no panel; the strip hides, or stays empty without auto-hide.
        QVERIFY(editor.select(QStringLiteral("p"), 0, false));
        QVERIFY(!host.CurrentPanel());
        QTRY_VERIFY(!edit);
        QVERIFY(!host.isVisible());
        // With AutoHide off, a selection change neither hides nor shows the strip. It stayed
        // hidden for hr, and once shown by hand it stays visible with no panel.
        host.AutoHide = false;
        QVERIFY(editor.select(QStringLiteral("hr")));
        QVERIFY(!host.isVisible()); // left alone
        host.show();
        QVERIFY(editor.select(QStringLiteral("p"), 0, false));
        QVERIFY(!host.CurrentPanel());
        QVERIFY(host.isVisible());
        QVERIFY(editor.writes().isEmpty());
    }

    // The host passes its file-browse and link handlers on to the panel it creates. The browse
    // handler receives the panel as sender and the folder of the current src ("/pics/a.gif" gives
    // "/pics/"). Setting a name and handled makes the panel write that name to src.
    void hostForwardsPanelEvents()
    {
        FakeVisualEditor editor;
        editor.loadSource(QStringLiteral("<img src=\"/pics/a.gif\">"), QString());
        QVERIFY(editor.select(QStringLiteral("img")));
        // The host has no parent and is never shown, yet binding still creates a panel.
        TDHTMLPropPanel host;
        QObject *browseSender = nullptr;
        QString folder;
        host.OnBeforeBrowseForFile = [&](QObject *sender, QString &fileName, QString &initialFolder, QString &,
                                         bool &handled) {
            browseSender = sender;
            folder = initialFolder;
            fileName = QStringLiteral("/pics/b.gif");
            handled = true;
        };
        QObject *linkSender = nullptr;
        host.OnLink = [&](QObject *sender, QString &, bool &handled) {
            linkSender = sender;
            handled = true;
        };
        host.setDHTMLEdit(&editor);
        TCustomDHTMLProp *panel = host.CurrentPanel();
        QVERIFY(panel);
        panel->findChild<QPushButton *>(QStringLiteral("browseButton"))->click();
        QCOMPARE(browseSender, panel);
        QCOMPARE(folder, QStringLiteral("/pics/"));
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("src")), QStringLiteral("/pics/b.gif"));
        // Editing the link box calls OnLink with the panel as sender. Because the handler sets
        // handled, no editor command is issued.
        panel->findChild<QLineEdit *>(QStringLiteral("linkBox"))->setText(QStringLiteral("x.html"));
        QCOMPARE(linkSender, panel);
        QVERIFY(editor.commands().isEmpty());
    }
};

// Runs the test class under a QApplication, which the widget panels need.
TESSALINE_TEST_MAIN(TestDesignPanelsForms, QApplication)
#include "tst_designpanelsforms.moc"
