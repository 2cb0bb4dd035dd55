// The selection mirror's element helpers and the in-memory visual editor that other tests use.

#include "FakeVisualEditor.h"
#include "TestSupport.h"

#include <QSignalSpy>

// Checks VisualElement's inline-style helpers on their own, then FakeVisualEditor through loading,
// reading back, selecting and replacing; each slot builds its own editor, so no state carries from
// one slot to the next.
class TestFakeVisualEditor : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a raw style attribute, a property to look up and the value styleProperty must
    // return; an empty expected value covers both a property that is absent and text with no
    // usable declaration.
    void inlineStyleParsing_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("simple") << "width: 200px; height: 3px"
                                << "height"
                                << "3px";
        // The stored names are upper case while the lookup is lower case, so property names must
        // be compared without regard to case.
        QTest::newRow("upper case names") << "POSITION: absolute; Z-INDEX: 100;"
                                          << "z-index"
                                          << "100";
        // The semicolon inside url(...) belongs to the background value, so splitting the text on
        // every semicolon would not be enough for this row.
        QTest::newRow("semicolon in url") << "background: url(a;b.gif); color: red"
                                          << "color"
                                          << "red";
        // The quotes stay part of the returned value; only the semicolon inside them must not
        // split the declaration.
        QTest::newRow("semicolon in quotes") << "font-family: \"a;b\"; width: 1px"
                                             << "font-family"
                                             << "\"a;b\"";
        QTest::newRow("missing") << "width: 1px"
                                 << "height"
                                 << "";
        // "width" appears only as a trailing word with no colon after it, so it is not a
        // declaration and the lookup yields an empty string.
        QTest::newRow("garbage") << ";;:;width"
                                 << "width"
                                 << "";
    }
    void inlineStyleParsing()
    {
        QFETCH(QString, style);
        QFETCH(QString, property);
        QFETCH(QString, value);
        VisualElement e;
        e.id = 1;
        // The attribute list is assigned directly rather than through setAttribute, so the parser
        // sees each row's text exactly as written.
        e.attributes = {{QStringLiteral("style"), style}};
        QCOMPARE(e.styleProperty(property), value);
    }

    // Per the expected text, a changed property keeps its place (width stays after color), a new
    // one is appended, names are written in lower case and every declaration ends with "; ".
    void styleWritesKeepOtherProperties()
    {
        VisualElement e;
        e.setAttribute(QStringLiteral("STYLE"), QStringLiteral("color: red; WIDTH: 5px"));
        e.setStyleProperty(QStringLiteral("width"), QStringLiteral("50%"));
        e.setStyleProperty(QStringLiteral("height"), QStringLiteral("3px"));
        // "STYLE" was written and "style" is read, so attribute names are matched without regard
        // to case.
        QCOMPARE(e.attribute(QStringLiteral("style")), QStringLiteral("color: red; width: 50%; height: 3px;"));
        e.removeStyleProperty(QStringLiteral("color"));
        QCOMPARE(e.attribute(QStringLiteral("style")), QStringLiteral("width: 50%; height: 3px;"));
        // Writing through "STYLE" and reading through "style" touched one attribute, not two.
        QCOMPARE(e.attributes.size(), 1);
    }

    void readBackKeepsWhatWasNotChanged()
    {
        FakeVisualEditor editor;
        const QString text = QStringLiteral("<!DOCTYPE html>\r\n<HTML><body BGCOLOR=white>\r\n<P>x<BR></HTML>");
        // The spy exists before loadSource so the loadFinished emission is recorded; wait runs the
        // event loop until it arrives or a second passes.
        QSignalSpy loaded(&editor, &VisualEditor::loadFinished);
        editor.loadSource(text, QStringLiteral("/site"));
        QVERIFY(loaded.wait(1000));
        QString back;
        QObject context;
        // requestSource answers through a callback tied to context, so QTRY_COMPARE keeps the
        // event loop running until it comes; a failure is turned into text that cannot equal the
        // source.
        editor.requestSource(&context, [&](bool ok, const QString &s) { back = ok ? s : QStringLiteral("failed"); });
        // The unchanged document must come back byte for byte, including the CRLF line ends,
        // upper-case tags and the unquoted BGCOLOR value.
        QTRY_COMPARE(back, text);

        QVERIFY(editor.select(QStringLiteral("p")));
        // The name is given as "Class" but is written as class, and the value's & and " come out
        // as &amp; and &quot; inside double quotes.
        editor.setAttribute(QStringLiteral("Class"), QStringLiteral("a&\"b"));
        QVERIFY(editor.isModified());
        back.clear();
        editor.requestSource(&context, [&](bool ok, const QString &s) { back = ok ? s : QStringLiteral("failed"); });
        // back was cleared first, so waiting for it to be non-empty waits for this second answer
        // and not the first.
        QTRY_VERIFY(!back.isEmpty());
        // Only the changed start tag is written anew; the rest keeps its text.
        QCOMPARE(back, QStringLiteral("<!DOCTYPE html>\r\n<HTML><body BGCOLOR=white>\r\n"
                                      "<P class=\"a&amp;&quot;b\">x<BR></HTML>"));
    }

    void mirrorOfTheSelection()
    {
        FakeVisualEditor editor;
        editor.loadSource(QStringLiteral("<body><a href=\"/site/sub/x.html\" target=\"_top\"><img src=a.gif></a>"
                                         "<p>t <b>bold</b></p><input TYPE=\"Checkbox\" checked><input type=\"weird\">"
                                         "<textarea>a &lt;b&gt;</textarea></body>"),
                          QStringLiteral("/site"));
        QSignalSpy changed(&editor, &VisualEditor::selectionChanged);
        QVERIFY(editor.select(QStringLiteral("img")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(editor.selectedTagName(), QStringLiteral("img"));
        QVERIFY(editor.selection().controlSelection);
        QStringList chain;
        for (const VisualElement &e : editor.selection().chain)
            chain << e.tagName;
        QCOMPARE(chain, (QStringList{QStringLiteral("img"), QStringLiteral("a"), QStringLiteral("body")}));
        QString href, target;
        // The img's link is found through its a ancestor; the href comes back relative to the
        // "/site" folder given to loadSource, "/site/sub/x.html" becoming "sub/x.html".
        QVERIFY(editor.selectionLink(&href, &target));
        QCOMPARE(href, QStringLiteral("sub/x.html"));
        QCOMPARE(target, QStringLiteral("_top"));

        // b sits inside p with no a above it, so selectionLink must answer false after this
        // selection.
        QVERIFY(editor.select(QStringLiteral("b"), 0, false));
        QVERIFY(!editor.selectionLink(&href, &target));
        QCOMPARE(editor.selectedElement()->innerText, QStringLiteral("bold"));

        // The second argument picks among elements of the same tag in document order: 0 is the
        // checkbox, 1 the input with the unrecognised type.
        QVERIFY(editor.select(QStringLiteral("input"), 0));
        // TYPE="Checkbox" is reported as "checkbox", so inputType is lower case whatever the
        // source spelling.
        QCOMPARE(editor.selectedElement()->inputType, QStringLiteral("checkbox"));
        QVERIFY(editor.selectedElement()->hasAttribute(QStringLiteral("checked")));
        QVERIFY(editor.select(QStringLiteral("input"), 1));
        // An input whose type is not recognised, here "weird", is reported as text.
        QCOMPARE(editor.selectedElement()->inputType, QStringLiteral("text"));
        QVERIFY(editor.select(QStringLiteral("textarea")));
        // innerText holds the decoded text, so the &lt; and &gt; in the source come back as < and
        // >.
        QCOMPARE(editor.selectedElement()->innerText, QStringLiteral("a <b>"));
        // select answers false when the tag does not occur in the document.
        QVERIFY(!editor.select(QStringLiteral("table")));
        editor.selectNone();
        QVERIFY(!editor.selectedElement());
        // Writes without a selection reach nothing.
        editor.setAttribute(QStringLiteral("x"), QStringLiteral("1"));
        QVERIFY(editor.writes().isEmpty());
        QVERIFY(!editor.isModified());
    }

    // The input between b and i is swapped for a new element, and the neighbours must stay where
    // they were.
    void replaceKeepsThePlaceInTheTree()
    {
        FakeVisualEditor editor;
        editor.loadSource(QStringLiteral("<form><b>a</b><input type=submit id=s><i>b</i></form>"), QString());
        QVERIFY(editor.select(QStringLiteral("input")));
        editor.replaceSelectedElement(QStringLiteral("INPUT"), {{QStringLiteral("type"), QStringLiteral("reset")}});
        // The new element carries only the attributes passed in, so id=s is gone; the tag given as
        // "INPUT" is written in lower case and the value is quoted.
        QCOMPARE(editor.html(), QStringLiteral("<form><b>a</b><input type=\"reset\"><i>b</i></form>"));
        // After the replacement the selection points at the new element, not at the removed one.
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("type")), QStringLiteral("reset"));
    }
};

TESSALINE_TEST_MAIN(TestFakeVisualEditor, QCoreApplication)
#include "tst_fakevisualeditor.moc"
