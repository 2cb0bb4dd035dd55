// The WebEngine visual editor: loading, the selection mirror, writes and the source taken back.

#include "TestSupport.h"
#include "WebProbes.h"

#include "design/DHTMLPropPanel.h"
#include "design/WebVisualEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

// Qt Test case for the visual editor. Each private slot is one test, and initTestCase runs first
// to put a picture and a stylesheet in m_site, which the pages load by relative address. Every
// test builds its own editor, so no page, selection or modified flag carries over from one test to
// the next.
class TestVisualEditor : public QObject
{
    Q_OBJECT

private:
    // Temporary folder that every page is loaded against. It lives as long as the test object, so
    // pic.png and site.css stay reachable for every test, and the large-page test also looks in it
    // for leftover scratch files.
    QTemporaryDir m_site;

    // Runs a script in the editor's world and waits for its answer.
    static QVariant evaluate(WebVisualEditor &editor, const QString &script)
    {
        return WebProbes::evaluateInEditor(&editor, script);
    }

    // Returns the markup the editor hands back, as read through WebProbes; tests compare it
    // against the text they loaded to check round trips and written changes.
    static QString source(WebVisualEditor &editor) { return WebProbes::editorSource(&editor); }

    // Loads html with base as the folder that relative addresses resolve against. Callers treat a
    // false return as a failed load and wrap the call in QVERIFY.
    static bool load(WebVisualEditor &editor, const QString &html, const QString &base)
    {
        return WebProbes::loadInEditor(&editor, html, base);
    }

    // Finds the centre of the first element matching selector, in view coordinates. The page's
    // bounding rectangle comes back as JSON, and half its width and height are added to its top
    // left, then truncated by int: x 8, y 20, width 40, height 30 gives (28, 35). The selector is
    // pasted inside single quotes, so it must hold none. If the answer is not a JSON object, every
    // value reads as 0 and the point is (0, 0).
    static QPoint centreOf(WebVisualEditor &editor, const QString &selector)
    {
        const QString json =
            evaluate(
                editor,
                QStringLiteral("JSON.stringify(document.querySelector('%1').getBoundingClientRect())").arg(selector))
                .toString();
        const QJsonObject r = QJsonDocument::fromJson(json.toUtf8()).object();
        return QPoint(int(r.value(QStringLiteral("x")).toDouble() + r.value(QStringLiteral("width")).toDouble() / 2),
                      int(r.value(QStringLiteral("y")).toDouble() + r.value(QStringLiteral("height")).toDouble() / 2));
    }

    // Picks the widget that receives synthetic mouse and key events: the view's focus proxy when
    // it has one, else the view itself. All clicks and keystrokes in these tests go through here.
    static QWidget *inputTarget(WebVisualEditor &editor)
    {
        QWidget *w = editor.view()->focusProxy();
        return w ? w : editor.view();
    }

private slots:
    // Writes a 40 by 30 red picture and a stylesheet into the temporary folder. The width of 40 is
    // the naturalWidth the picture tests read back, and the red fill is the colour the optional
    // screenshot waits for.
    void initTestCase()
    {
        QVERIFY(m_site.isValid());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_site.filePath(QStringLiteral("pic.png"))));
        QFile css(m_site.filePath(QStringLiteral("site.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("body { font-family: sans-serif; background: #f4f0e8; } h1 { color: #336699; }");
    }

    // Rows for the round-trip test. The first has a doctype, CRLF line ends, upper-case tags,
    // unquoted attributes and an entity; the second is a bare fragment with no html element and no
    // closing tag.
    void unmodifiedSourceComesBackIdentical_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("doctype and odd spacing")
            << QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<head><title>T</title></head>\r\n"
                              "<body  bgcolor=#ffffff>\r\n<P>One &amp; two<BR>\r\n<img src=pic.png WIDTH=40></body>"
                              "\r\n</HTML>\r\n");
        QTest::newRow("fragment without html") << QStringLiteral("<p>just a paragraph");
    }

    // Loads each row without touching the page. It expects the source to equal the input character
    // for character and the editor to stay unmodified, so whatever the browser normalises must not
    // reach the returned text.
    void unmodifiedSourceComesBackIdentical()
    {
        QFETCH(QString, html);
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(load(editor, html, m_site.path()));
        QVERIFY(!editor.isModified());
        QCOMPARE(source(editor), html);
    }

    // Checks that a relative picture address resolves against the base folder given to load.
    void relativePictureResolvesAgainstBaseFolder()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(load(editor, QStringLiteral("<html><body><p>x</p><img src=\"pic.png\"></body></html>"), m_site.path()));
        // naturalWidth reads 0 until the picture has loaded, so the check is retried for up to 10
        // seconds until it reads the 40 pixels written in initTestCase.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("document.querySelector('img').naturalWidth")).toInt(), 40, 10000);
    }

    // Builds a page longer than InlineLoadLimit so the editor takes its path for large pages. The
    // test checks that the relative picture still resolves, that non-ASCII text survives although
    // the page declares iso-8859-1, and that no ~dhtml scratch file stays in the base folder.
    void largePageLoadsFromFileWithRelativePicture()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QString filler;
        // Appends paragraphs until the filler alone is 1000 characters past the limit, so the
        // whole page is past it whatever the head and img add.
        while (filler.size() < WebVisualEditor::InlineLoadLimit + 1000)
            filler += QStringLiteral("<p>Ünïcode filler paragraph for a large page.</p>\n");
        const QString html = QStringLiteral("<html><head><meta charset=\"iso-8859-1\"></head><body>"
                                            "<img src=\"pic.png\">") +
                             filler + QStringLiteral("</body></html>");
        QVERIFY(load(editor, html, m_site.path()));
        // Unlike the smaller test, this reads naturalWidth once with no retry, so the picture is
        // expected to be loaded by the time load returns.
        QCOMPARE(evaluate(editor, QStringLiteral("document.querySelector('img').naturalWidth")).toInt(), 40);
        QVERIFY(evaluate(editor, QStringLiteral("document.body.textContent.indexOf('Ünïcode') >= 0")).toBool());
        // The scratch file beside the document is gone once the page is loaded.
        const QStringList left = QDir(m_site.path()).entryList({QStringLiteral("~dhtml*")}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(','))));
    }

    // Clicks a picture inside a link and expects a control selection whose link is reported. It
    // then writes a width through the editor and follows that write to the mirrored element, to
    // the page and to the returned source.
    void clickOnPictureSelectsItAndWritesReachTheSource()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        // Waits for the view to be shown on screen before the click is sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor,
                     QStringLiteral("<!DOCTYPE html>\n<html><head></head><body><p>Text before</p>"
                                    "<a href=\"next.html\"><img src=\"pic.png\" width=\"40\" height=\"30\"></a>"
                                    "</body></html>"),
                     m_site.path()));
        const QPoint centre = centreOf(editor, QStringLiteral("img"));
        QVERIFY(!centre.isNull());
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centre);
        // The selection reaches the editor from the page asynchronously, so the tag is polled
        // rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("img"), 10000);
        QVERIFY(editor.selection().controlSelection);
        QString href;
        // The second pointer is null because only the href is wanted.
        QVERIFY(editor.selectionLink(&href, nullptr));
        QCOMPARE(href, QStringLiteral("next.html"));

        editor.setAttribute(QStringLiteral("width"), QStringLiteral("120"));
        // The mirrored element shows the new width at once, while the page's copy is polled below
        // because the page applies it asynchronously.
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("width")), QStringLiteral("120"));
        QVERIFY(editor.isModified());
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("document.querySelector('img').getAttribute('width')")).toString(),
            QStringLiteral("120"), 10000);
        const QString text = source(editor);
        // The doctype and its newline must survive an edit, not only an unmodified round trip.
        QVERIFY2(text.startsWith(QStringLiteral("<!DOCTYPE html>\n<html>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("width=\"120\"")), qPrintable(text));
    }

    // Builds the design view with the editor above and the property panel below, the panel fed by
    // selectionChanged. Checks that the picture panel appears with values read from the page, and
    // that typing a width writes it to the page without the page's answers overwriting the field.
    void imagePanelEditsThePictureInThePage()
    {
        // The design view: the page above, the property strip below.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        WebVisualEditor editor;
        layout->addWidget(editor.view(), 1);
        auto *host = new TDHTMLPropPanel(&window);
        layout->addWidget(host);
        // The panel learns of selections only through this connection.
        connect(&editor, &VisualEditor::selectionChanged, host, &TDHTMLPropPanel::UpdatePropertyPanel);
        window.resize(700, 450);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load(editor,
                     QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>Some text</p>"
                                    "<p><img src=\"pic.png\" width=\"40\" height=\"30\" alt=\"a picture\"></p>"
                                    "</body></html>"),
                     m_site.path()));
        host->setDHTMLEdit(&editor);
        // Nothing is selected yet, so the panel stays hidden until the first selection arrives.
        QVERIFY(!host->isVisible());

        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centreOf(editor, QStringLiteral("img")));
        QTRY_VERIFY_WITH_TIMEOUT(host->CurrentPanel() != nullptr, 10000);
        QCOMPARE(QString::fromLatin1(host->CurrentPanel()->metaObject()->className()),
                 QStringLiteral("TDHTMLPropImage"));
        QVERIFY(host->isVisible());
        // widthBox and altBox are the object names of the image panel's fields. findChild returns
        // null when no child has the name, so width is checked before it is used.
        auto *width = host->CurrentPanel()->findChild<QLineEdit *>(QStringLiteral("widthBox"));
        QVERIFY(width);
        QCOMPARE(width->text(), QStringLiteral("40"));
        QCOMPARE(host->CurrentPanel()->findChild<QLineEdit *>(QStringLiteral("altBox"))->text(),
                 QStringLiteral("a picture"));

        // Typed as the user types: every keystroke writes.
        width->setFocus();
        // Selecting the whole field first makes the typed 120 replace the old 40 instead of being
        // added to it.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("120"));
        QCOMPARE(width->text(), QStringLiteral("120"));
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("document.querySelector('img').getAttribute('width')")).toString(),
            QStringLiteral("120"), 10000);
        // The width property is the rendered width, so this checks that the page laid the picture
        // out again, not only that it stored the attribute.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(editor, QStringLiteral("document.querySelector('img').width")).toInt(), 120,
                                  10000);
        // The answers from the page did not disturb the box being typed in.
        QCOMPARE(width->text(), QStringLiteral("120"));
        QCOMPARE(editor.selectedElement()->attribute(QStringLiteral("width")), QStringLiteral("120"));

        const QString text = source(editor);
        QVERIFY2(text.startsWith(QStringLiteral("<!DOCTYPE html>\n<html>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("width=\"120\"")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("alt=\"a picture\"")), qPrintable(text));
    }

    // Clicks the text of a table cell and expects a text selection, not a control selection, in a
    // td. The cell panel must show the align, valign and nowrap read from that cell. The page also
    // links site.css and holds the picture used by the optional screenshot.
    void clickInTableCellShowsTheCellPanel()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        WebVisualEditor editor;
        layout->addWidget(editor.view(), 1);
        auto *host = new TDHTMLPropPanel(&window);
        layout->addWidget(host);
        connect(&editor, &VisualEditor::selectionChanged, host, &TDHTMLPropPanel::UpdatePropertyPanel);
        window.resize(700, 450);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load(editor,
                     QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"site.css\"></head><body>"
                                    "<h1>Prices</h1><p><img src=\"pic.png\"></p>"
                                    "<table border=\"1\" width=\"80%\" cellpadding=\"6\">"
                                    "<tr><td>Apples</td><td valign=\"top\" align=\"right\" nowrap>1.20</td></tr>"
                                    "<tr><td>Pears</td><td align=\"right\">2.40</td></tr></table>"
                                    "</body></html>"),
                     m_site.path()));
        host->setDHTMLEdit(&editor);
        // "tr td:nth-child(2)" matches the second cell of each row, and querySelector takes the
        // first of them: the 1.20 cell with valign top, align right and nowrap, which the combo
        // boxes and check box below must reflect.
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier,
                          centreOf(editor, QStringLiteral("tr td:nth-child(2)")));
        QTRY_VERIFY_WITH_TIMEOUT(host->CurrentPanel() != nullptr, 10000);
        QCOMPARE(editor.selectedTagName(), QStringLiteral("td"));
        QVERIFY(!editor.selection().controlSelection);
        TCustomDHTMLProp *panel = host->CurrentPanel();
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), QStringLiteral("TDHTMLPropCell"));
        // The host is expected to take exactly 80 pixels of height for the cell panel.
        QCOMPARE(host->height(), 80);
        QCOMPARE(panel->findChild<QComboBox *>(QStringLiteral("hAlignBox"))->currentText(), QStringLiteral("Right"));
        QCOMPARE(panel->findChild<QComboBox *>(QStringLiteral("vAlignBox"))->currentText(), QStringLiteral("Top"));
        QVERIFY(panel->findChild<QCheckBox *>(QStringLiteral("noWrapCheck"))->isChecked());

        // A picture of the design view, when asked for (not part of the result).
        const QString shots = qEnvironmentVariable("TESSALINE_SCREENSHOT_DIR");
        // A screenshot is taken only when the environment variable names a folder; otherwise the
        // test ends here.
        if (!shots.isEmpty()) {
            // Taken once the page is painted: the red picture shows at its place.
            const QPoint picture = editor.view()->mapTo(&window, centreOf(editor, QStringLiteral("img")));
            QImage shot;
            // The comma expression grabs afresh on each retry and tests that grab, so when the
            // loop ends, shot holds the image in which the picture was painted red.
            QTRY_VERIFY_WITH_TIMEOUT((shot = window.grab().toImage(), shot.pixelColor(picture) == QColor(Qt::red)),
                                     10000);
            QVERIFY(shot.save(shots + QStringLiteral("/design-view-cell.png")));
        }
    }

    // Rows give the selector, a click offset, the expected tag and whether a control selection is
    // expected. The table row clicks at (4, 4) from the table's top left, which lies inside its
    // 6-pixel border, while cellspacing 10 keeps the cell away from that point.
    void clickSelectsObjectsAsAWhole_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QPoint>("offset"); // from the element's top left; (-1, -1) for its centre
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("control");
        QTest::newRow("rule") << "hr" << QPoint(-1, -1) << "hr" << true;
        QTest::newRow("text field") << "input" << QPoint(-1, -1) << "input" << true;
        QTest::newRow("text area") << "textarea" << QPoint(-1, -1) << "textarea" << true;
        QTest::newRow("table border") << "table" << QPoint(4, 4) << "table" << true;
        QTest::newRow("text in a cell") << "td" << QPoint(-1, -1) << "td" << false;
        QTest::newRow("paragraph text") << "p" << QPoint(5, 5) << "p" << false;
    }
    void clickSelectsObjectsAsAWhole()
    {
        QFETCH(QString, selector);
        QFETCH(QPoint, offset);
        QFETCH(QString, tag);
        QFETCH(bool, control);
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor,
                     QStringLiteral("<html><body><p>Paragraph text here</p><hr width=\"50%\" size=\"6\">"
                                    "<form><input name=\"q\" size=\"10\"> <textarea rows=3>t</textarea></form>"
                                    "<table border=\"6\" cellspacing=\"10\"><tr><td>cell text</td></tr></table>"
                                    "</body></html>"),
                     m_site.path()));
        // Rows with (-1, -1) click the centre. Otherwise the same rectangle is read again and the
        // offset is added to its top left, so a table at (8, 120) is clicked at (12, 124).
        QPoint at = centreOf(editor, selector);
        if (offset != QPoint(-1, -1)) {
            const QString json = evaluate(editor, QStringLiteral("JSON.stringify(document.querySelector('%1')"
                                                                 ".getBoundingClientRect())")
                                                      .arg(selector))
                                     .toString();
            const QJsonObject r = QJsonDocument::fromJson(json.toUtf8()).object();
            at = QPoint(int(r.value(QStringLiteral("x")).toDouble()), int(r.value(QStringLiteral("y")).toDouble())) +
                 offset;
        }
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), tag, 10000);
        QCOMPARE(editor.selection().controlSelection, control);
        // For the two form fields, also checks that the mirrored element carries the field's type
        // or its text.
        if (tag == QLatin1String("input"))
            QCOMPARE(editor.selectedElement()->inputType, QStringLiteral("text"));
        if (tag == QLatin1String("textarea"))
            QCOMPARE(editor.selectedElement()->innerText, QStringLiteral("t"));
        // Selecting alone must not mark the source modified, for any of the rows.
        QVERIFY(!editor.isModified());
    }

    // Types at the end of a paragraph and expects the modified flag, a modifiedChanged signal and
    // the typed text in the source. It then bolds the paragraph and expects b markup, the bold
    // command state and a foreColor value.
    void typingAndCommandsMarkTheSourceModified()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor, QStringLiteral("<html><body><p id=\"p\">Hello</p></body></html>"), m_site.path()));
        QSignalSpy modified(&editor, &VisualEditor::modifiedChanged);
        // Caret at the end of the paragraph, then type.
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centreOf(editor, QStringLiteral("p")));
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("p"), 10000);
        // End moves the caret to the end of the line, so the typed XY follows Hello.
        QTest::keyClick(inputTarget(editor), Qt::Key_End);
        QTest::keyClicks(inputTarget(editor), QStringLiteral("XY"));
        QTRY_VERIFY_WITH_TIMEOUT(editor.isModified(), 10000);
        // The first emission must carry true, so the flag went on and was not first reported as
        // false.
        QCOMPARE(modified.first().first().toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(source(editor).contains(QStringLiteral("HelloXY</p>")), 10000);

        // Bold over the whole paragraph comes back as markup.
        QVERIFY(evaluate(editor, QStringLiteral("getSelection().selectAllChildren(document.getElementById('p')), true"))
                    .toBool());
        // Whether the command is enabled depends on the selection, which reaches the editor
        // asynchronously, so it is polled before the command runs.
        QTRY_VERIFY_WITH_TIMEOUT(editor.commandEnabled(QStringLiteral("bold")), 10000);
        editor.execCommand(QStringLiteral("bold"));
        QTRY_VERIFY_WITH_TIMEOUT(source(editor).contains(QStringLiteral("<b>HelloXY</b>")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(editor.commandState(QStringLiteral("bold")), 10000);
        QVERIFY(!editor.commandValue(QStringLiteral("foreColor")).isEmpty());
    }

    // Runs select all, delete, undo and paste through editAction and checks that each one shows in
    // the page or the source, and that the paste command's enabled state follows the clipboard.
    void editActionsReachThePage()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor, QStringLiteral("<html><body><p id=\"p\">Hello</p></body></html>"), m_site.path()));
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centreOf(editor, QStringLiteral("p")));
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("p"), 10000);
        // Select all and delete empty the page; the browser's undo brings the text back.
        editor.editAction(QStringLiteral("selectAll"));
        // The selection is read from the page itself, so select all is shown to have acted before
        // delete runs.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("getSelection().toString()")).toString() == QStringLiteral("Hello"), 10000);
        editor.editAction(QStringLiteral("delete"));
        QTRY_VERIFY_WITH_TIMEOUT(!source(editor).contains(QStringLiteral("Hello")), 10000);
        QVERIFY(editor.isModified());
        editor.editAction(QStringLiteral("undo"));
        QTRY_VERIFY_WITH_TIMEOUT(source(editor).contains(QStringLiteral("Hello")), 10000);

        // The engine calls "paste" disabled to every script; Paste follows the clipboard.
        QApplication::clipboard()->clear();
        QVERIFY(!editor.commandEnabled(QStringLiteral("paste")));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QVERIFY(editor.commandEnabled(QStringLiteral("paste")));
        editor.editAction(QStringLiteral("paste"));
        QTRY_VERIFY_WITH_TIMEOUT(source(editor).contains(QStringLiteral("pasted")), 10000);
        // The clipboard is left empty, and paste must turn disabled again, showing that the state
        // is read afresh on each call.
        QApplication::clipboard()->clear();
        QVERIFY(!editor.commandEnabled(QStringLiteral("paste")));
    }

    // moveCaretToPoint takes the same view coordinates that centreOf gives. The selection must
    // follow the caret to the heading and back to the paragraph, and moving the caret must not
    // mark the source modified.
    void caretMovesToAPoint()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor, QStringLiteral("<html><body><p>first</p><h2>second</h2></body></html>"), m_site.path()));
        editor.moveCaretToPoint(centreOf(editor, QStringLiteral("h2")));
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("h2"), 10000);
        editor.moveCaretToPoint(centreOf(editor, QStringLiteral("p")));
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("p"), 10000);
        QVERIFY(!editor.isModified());
    }

    // A source callback whose context object is deleted before the answer arrives must not run.
    // The source is still returned to the next caller, and the editor is not left busy.
    void sourceCallbackIsDroppedWithItsContext()
    {
        WebVisualEditor editor;
        QVERIFY(load(editor, QStringLiteral("<p>x</p>"), m_site.path()));
        editor.setModified(true); // the answer has to come from the page
        bool early = false;
        auto *context = new QObject;
        // The callback only sets early; the check after source has waited for the page shows that
        // it was never called.
        editor.requestSource(context, [&](bool, const QString &) { early = true; });
        delete context;
        // Nothing changed in the page: it comes back as written, without the parts the browser adds.
        QCOMPARE(source(editor), QStringLiteral("<p>x</p>"));
        QVERIFY(!early);
        QVERIFY(!editor.isBusy());
    }

    // Comments in the page appear as marker elements that can be clicked. Selecting one gives the
    // tag comment, its text in innerHtml and the comment panel. Markup that leaves the page,
    // whether as the selection or as the source, holds the comments again and no marker.
    void commentsShowAsSelectableMarkers()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        WebVisualEditor editor;
        layout->addWidget(editor.view(), 1);
        auto *host = new TDHTMLPropPanel(&window);
        layout->addWidget(host);
        connect(&editor, &VisualEditor::selectionChanged, host, &TDHTMLPropPanel::UpdatePropertyPanel);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Holds three comments: one in head, one inside paragraph text whose own text has markup
        // and an ampersand, and one between table rows. All three must come back unchanged.
        const QString html = QStringLiteral("<html><head><!-- in head --></head><body><p id=\"p\">before"
                                            "<!-- a <b>note</b> & more -->after</p>"
                                            "<table><!-- between rows --><tr><td>c</td></tr></table></body></html>");
        QVERIFY(load(editor, html, m_site.path()));
        host->setDHTMLEdit(&editor);
        // The expected text below shows that the click selects the paragraph's comment.
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier,
                          centreOf(editor, QStringLiteral("tessaline-comment")));
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedTagName(), QStringLiteral("comment"), 10000);
        QCOMPARE(editor.selectedElement()->innerHtml, QStringLiteral(" a <b>note</b> & more "));
        QTRY_VERIFY_WITH_TIMEOUT(host->CurrentPanel() != nullptr, 10000);
        QCOMPARE(host->CurrentPanel()->findChild<QLineEdit *>(QStringLiteral("commentBox"))->text(),
                 QStringLiteral(" a <b>note</b> & more "));

        // Markup leaving the page carries the comment, never the marker.
        QVERIFY(evaluate(editor, QStringLiteral("getSelection().selectAllChildren(document.getElementById('p')), true"))
                    .toBool());
        // The selected markup for the paragraph must hold the comment in its written form, markup
        // and ampersand included.
        QTRY_VERIFY_WITH_TIMEOUT(
            editor.selection().selectedHtml.contains(QStringLiteral("<!-- a <b>note</b> & more -->")), 10000);
        // Marked modified so that the source is rebuilt from the page, which is where markers
        // would show if they were left in.
        editor.setModified(true);
        const QString text = source(editor);
        QVERIFY2(text.contains(QStringLiteral("before<!-- a <b>note</b> & more -->after")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<!-- between rows -->")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<!-- in head -->")), qPrintable(text));
        // Checked without regard to case, so no marker element, class or attribute name in any
        // spelling reaches the source.
        QVERIFY2(!text.contains(QStringLiteral("tessaline"), Qt::CaseInsensitive), qPrintable(text));
    }

    // Two loads are started with no event loop between them. Only one loadFinished may follow,
    // reporting success, and the page must be the second one, with the editor's own global set up
    // in it.
    void aSecondLoadReplacesTheFirst()
    {
        WebVisualEditor editor;
        QSignalSpy finished(&editor, &VisualEditor::loadFinished);
        editor.loadSource(QStringLiteral("<p id=\"first\">1</p>"), m_site.path());
        editor.loadSource(QStringLiteral("<p id=\"second\">2</p>"), m_site.path());
        QVERIFY(finished.wait(30000));
        // The first load is replaced before it finishes and reports nothing, so there is exactly
        // one signal.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!editor.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(editor, QStringLiteral("!!document.getElementById('second') && !!window.__tessaline")).toBool(),
            10000);
        // The second page was not edited, so its source comes back exactly as written.
        QString text = source(editor);
        QCOMPARE(text, QStringLiteral("<p id=\"second\">2</p>"));
    }

    void aStopEndsTheLoadItStops_data()
    {
        QTest::addColumn<bool>("begun");
        QTest::newRow("not begun by the web engine") << false;
        QTest::newRow("under way") << true;
    }

    // A stop of a load the web engine has not begun ends that load at once, as failed: the
    // engine drops such a load without a word. A stop of a load under way ends when the engine
    // answers. Either way the next page loads as itself and its messages are taken, and a
    // later stop of a load not begun ends at once again.
    void aStopEndsTheLoadItStops()
    {
        // Each row is run on an editor that already has a page loaded, so a stop must not disturb
        // what comes after it.
        QFETCH(bool, begun);
        const QString longPage = WebProbes::longLinePage(QStringLiteral("Long"));
        const QString nextPage = QStringLiteral("<p id=\"next\">next page</p>");

        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.view()));
        QVERIFY(load(editor, QStringLiteral("<p id=\"first\">first page</p>"), m_site.path()));
        // started counts the web engine's own load starts, and finished counts the editor's
        // reports.
        QSignalSpy started(editor.view()->page(), &QWebEnginePage::loadStarted);
        QSignalSpy finished(&editor, &VisualEditor::loadFinished);
        editor.loadSource(longPage, m_site.path());
        // For the under-way row, waits until the engine has begun the load before stopping it.
        if (begun)
            QVERIFY(started.wait(30000));
        // The engine begins a load from the event loop only.
        QCOMPARE(started.size(), begun ? 1 : 0);
        QVERIFY(editor.isBusy());
        QCOMPARE(finished.size(), 0);
        editor.stop();
        if (!begun) {
            QVERIFY(!editor.isBusy());
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), false);
        }
        // In the under-way row the end comes when the engine answers, so it is polled. In both
        // rows exactly one finish is counted.
        QTRY_VERIFY_WITH_TIMEOUT(!editor.isBusy(), 10000);
        QCOMPARE(finished.size(), 1);

        // The next page must load and finish on its own, taking the count to 2, so no late message
        // from the stopped load was counted as its end.
        QVERIFY(load(editor, nextPage, m_site.path()));
        QCOMPARE(finished.size(), 2);
        // Puts the caret three characters into the text "next page" and checks that the new page's
        // selection messages reach the editor as the element with id next.
        QVERIFY(evaluate(editor, QStringLiteral("(function(){var p=document.getElementById('next');"
                                                "if(!p) return false; getSelection().collapse(p.firstChild, 3);"
                                                "return true;})()"))
                    .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(editor.selectedElement() &&
                                     editor.selectedElement()->attribute(QStringLiteral("id")) == QLatin1String("next"),
                                 10000);
        QCOMPARE(source(editor), nextPage);

        // No event loop runs between loadSource and stop, so the engine has not begun the load,
        // and it ends at once as the third finish, reported as failed.
        editor.loadSource(longPage, m_site.path());
        editor.stop();
        QVERIFY(!editor.isBusy());
        QCOMPARE(finished.size(), 3);
        QCOMPARE(finished.last().first().toBool(), false);
    }

    // Switches a submit button to reset through the button panel. The page must then hold a reset
    // input, the new element must be selected and shown by the same panel object, and the source
    // must keep the name and the escaped value.
    void buttonTypeChangeReplacesTheElementInThePage()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        WebVisualEditor editor;
        layout->addWidget(editor.view(), 1);
        auto *host = new TDHTMLPropPanel(&window);
        layout->addWidget(host);
        connect(&editor, &VisualEditor::selectionChanged, host, &TDHTMLPropPanel::UpdatePropertyPanel);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(load(editor,
                     QStringLiteral("<html><head></head><body><form action=\"x\">"
                                    "<input type=\"submit\" name=\"go\" value=\"Send &amp; go\" id=\"b\">"
                                    "</form></body></html>"),
                     m_site.path()));
        host->setDHTMLEdit(&editor);
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier,
                          centreOf(editor, QStringLiteral("input")));
        QTRY_VERIFY_WITH_TIMEOUT(host->CurrentPanel() != nullptr, 10000);
        // A QPointer turns null if the panel is destroyed, so the later comparison with the host's
        // current panel fails instead of comparing a stale address.
        QPointer<TCustomDHTMLProp> panel = host->CurrentPanel();
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), QStringLiteral("TDHTMLPropButton"));
        QVERIFY(panel->findChild<QRadioButton *>(QStringLiteral("submitRadio"))->isChecked());
        panel->findChild<QRadioButton *>(QStringLiteral("resetRadio"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(editor, QStringLiteral("document.querySelector('input').type")).toString(),
                                  QStringLiteral("reset"), 10000);
        // The new element is selected and the same panel shows it.
        QTRY_COMPARE_WITH_TIMEOUT(editor.selectedElement()->inputType, QStringLiteral("reset"), 10000);
        QCOMPARE(host->CurrentPanel(), panel.data());
        const QString text = source(editor);
        // The expected tag opens with type and closes right after value, so the old element's id b
        // does not come back.
        QVERIFY2(text.contains(QStringLiteral("<input type=\"reset\" name=\"go\" value=\"Send &amp; go\">")),
                 qPrintable(text));
    }

    // Checks that the page's own scripts do not run and cannot see the editor's objects, while
    // scripts run in the editor's own world still give answers.
    void pageScriptsDoNotRun()
    {
        WebVisualEditor editor;
        editor.view()->resize(600, 400);
        editor.view()->show();
        QVERIFY(load(editor,
                     QStringLiteral("<html><body><p id=\"out\">x</p><script>"
                                    "document.getElementById('out').setAttribute('data-seen',"
                                    " String(typeof qt !== 'undefined' || typeof window.__tessaline !== 'undefined'));"
                                    "</script></body></html>"),
                     m_site.path()));
        // The page's script never ran, so it neither saw the bridge nor changed the page.
        QCOMPARE(evaluate(editor, QStringLiteral("String(document.getElementById('out').getAttribute('data-seen'))"))
                     .toString(),
                 QStringLiteral("null"));
        // A script the page could run is not run either, while the editor's own world works.
        QVariant mainWorld = QStringLiteral("no answer");
        bool done = false;
        // World 0 is QWebEngineScript::MainWorld, the world the page's own scripts would use.
        editor.view()->page()->runJavaScript(QStringLiteral("document.title = 'changed'; 1 + 1"), 0,
                                             [&](const QVariant &v) {
                                                 mainWorld = v;
                                                 done = true;
                                             });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        // An invalid value is the only answer accepted from the main world, so a real result such
        // as 2 would fail here.
        QVERIFY(!mainWorld.isValid());
        // The page has no title, and the main-world assignment did not take effect, so the title
        // reads empty.
        QCOMPARE(evaluate(editor, QStringLiteral("document.title")).toString(), QString());
        QCOMPARE(evaluate(editor, QStringLiteral("1 + 1")).toInt(), 2);
    }
};

// QApplication is the application type here because the tests create widgets and use the
// clipboard.
TESSALINE_TEST_MAIN(TestVisualEditor, QApplication)
#include "tst_visualeditor.moc"
