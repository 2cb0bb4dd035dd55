// A page through the visual view of the real main window and back: one edit there changes
// only what it edits; server code, entities, doctype, tag style and layout stay as written,
// also with tag names set to come back in lower case; a rule, a table row or a list item
// added there gets a line of its own.
// Page scripts do not run in the design view; style sheets never enter it; the page's folder
// gets no file of ours.

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WebProbes.h"

#include "app/ViewController.h"
#include "app/WebViewFactories.h"
#include "app/tsEditorForm.h"
#include "design/DHTMLPropPanel.h"
#include "design/PreviewBrowser.h"
#include "design/WebVisualEditor.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QWebEngineView>
#include <Qsci/qsciscintilla.h>

using namespace WebProbes;

namespace
{

// The one change makeEdit makes in the visual view; None makes no change and goes with the
// "unchanged" row, whose find and replacement are empty.
enum class Edit { None, TypeLetter, TypeWord, BoldWord, PictureWidth };

// Lines joined by CR LF, each ended by one, as most of our pages are written.
QByteArray crlf(std::initializer_list<const char *> lines)
{
    // Each line gets its own CR LF, the last one too, so crlf({"a", "b"}) gives "a\r\nb\r\n" and
    // an empty list gives an empty array.
    QByteArray out;
    for (const char *line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// Where two texts part, with some text around it, for a failure message.
QByteArray firstDifference(const QString &actual, const QString &expected)
{
    // The index stops at the first unequal character or at the end of the shorter text: "abcX"
    // against "abcY" gives 3, and two equal texts give their length.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    // The excerpt starts 40 characters before the difference, clamped at 0, and runs 120
    // characters: a difference at 100 shows characters 60 to 179 of each text, and one at 3 shows
    // them from 0.
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    // CR and LF are written out as \r and \n so that a line-end difference is visible in the
    // message; the lambda takes its text by value, so replace changes only that copy.
    auto show = [](QString s) {
        return s.replace(QStringLiteral("\r"), QStringLiteral("\\r"))
            .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    };
    return QStringLiteral("first difference at %1:\n  actual:   %2\n  expected: %3")
        .arg(at)
        .arg(show(actual.mid(from, 120)), show(expected.mid(from, 120)))
        .toUtf8();
}

} // namespace

// Registers Edit with the meta-type system so that QTest::addColumn<Edit> and QFETCH can carry it
// in the data tables.
Q_DECLARE_METATYPE(Edit)

class TestVisualRoundTrip : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // qobject_cast gives null when the controller's visual editor is not a WebVisualEditor;
    // toVisualView checks for that, and the tests reach this only after toVisualView has
    // succeeded.
    static WebVisualEditor *visual(TfrmTSEditor *window)
    {
        return qobject_cast<WebVisualEditor *>(window->views()->visualEditor());
    }

    // The text of the current document as the code view holds it; tests compare this before
    // saving, and read the file from disk after DocumentSave.
    static QString codeText(TfrmTSEditor *window) { return window->documents()->DocumentGetText(); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A failed open returns a marker text instead of an empty array, so an unreadable file
        // fails the comparison with a visible value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static QStringList folderEntries(const QString &folder)
    {
        // Hidden and system entries are listed too, and ".." and "." are left out, sorted by name,
        // so any file or folder added beside the page changes the list, even a hidden one.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // The visual view with the page loaded and the editor's script ready.
    static bool toVisualView(TfrmTSEditor *window)
    {
        // Switching the tab is how a user asks for the visual view; for some documents the switch
        // is refused and the code view stays current.
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        // A refused switch leaves currentWidget unchanged, so this is reported as a failure
        // instead of waiting on a view that never loads.
        if (window->pcEditor->currentWidget() != window->tsEditDesign)
            return false;
        WebVisualEditor *editor = visual(window);
        // Polls for up to 20 seconds until the page in the editor defines window.__tessaline; the
        // "!!" makes the script's answer a plain boolean, so a missing flag reads as false.
        return editor &&
               QTest::qWaitFor(
                   [&] { return evaluateInEditor(editor, QStringLiteral("!!window.__tessaline")).toBool(); }, 20000);
    }

    // Selects `word` in the page's text (collapsed after it when `caretAfter`).
    static bool selectWord(WebVisualEditor *editor, const QString &word, bool caretAfter)
    {
        // The script walks the body's text nodes in document order and uses the first one that
        // holds the word. The range starts at the word's start, or at its end when after is true,
        // and always ends at its end, so caretAfter gives a collapsed caret. For "Hello visitor"
        // and "visitor" with after set, i is 6 and the range is 13..13. The word goes between
        // double quotes as it is, so callers pass words without quotes or backslashes.
        const QString script =
            QStringLiteral("(function(w, after){const it=document.createTreeWalker(document.body,"
                           "NodeFilter.SHOW_TEXT);for(let n=it.nextNode();n;n=it.nextNode()){const "
                           "i=n.data.indexOf(w);if(i<0)continue;const r=document.createRange();"
                           "r.setStart(n,after?i+w.length:i);r.setEnd(n,i+w.length);const s=getSelection();"
                           "s.removeAllRanges();s.addRange(r);return true;}return false;})(%1, %2)")
                .arg(QStringLiteral("\"%1\"").arg(word), caretAfter ? "true" : "false");
        // False when no text node contains the word, so the callers' QVERIFY stops the case there.
        return evaluateInEditor(editor, script).toBool();
    }

    static QPoint centreOf(WebVisualEditor *editor, const QString &selector)
    {
        // The script gives the centre of the first match in viewport coordinates, or an empty list
        // when nothing matches; a box at left 10 and top 20 that is 100 wide and 40 high gives
        // [60, 40].
        const QVariantList r =
            evaluateInEditor(editor, QStringLiteral("(function(){const e=document.querySelector('%1');"
                                                    "if(!e)return [];const r=e.getBoundingClientRect();"
                                                    "return [r.left+r.width/2, r.top+r.height/2];})()")
                                         .arg(selector))
                .toList();
        // Fractions are cut off by int(); (-1, -1) marks "not found", and callers check x() >= 0
        // before they click.
        return r.size() == 2 ? QPoint(int(r[0].toDouble()), int(r[1].toDouble())) : QPoint(-1, -1);
    }

    static QWidget *inputTarget(WebVisualEditor *editor)
    {
        // Key and mouse events go to the view's focus proxy when it has one, since a
        // QWebEngineView takes its input through that child widget, and to the view itself
        // otherwise.
        return editor->view()->focusProxy() ? editor->view()->focusProxy() : editor->view();
    }

    // Makes one edit and then waits up to 10 seconds for the editor to report a change. A failed
    // QVERIFY here returns only from makeEdit, so callers check QTest::currentTestFailed() before
    // they go on.
    void makeEdit(TfrmTSEditor *window, Edit edit, const QString &target)
    {
        WebVisualEditor *editor = visual(window);
        switch (edit) {
        case Edit::None:
            return;
        case Edit::TypeLetter:
        case Edit::TypeWord: {
            // TypeLetter adds "Z" and TypeWord adds "new ": with target "visitor" the page text
            // becomes "visitorZ", and with target "First " it becomes "First new line".
            const QString typed = edit == Edit::TypeLetter ? QStringLiteral("Z") : QStringLiteral("new ");
            // Focus goes to the view before the caret is set, so the keys typed next land at that
            // caret in the page.
            editor->view()->setFocus();
            QVERIFY(selectWord(editor, target, true));
            QTest::keyClicks(inputTarget(editor), typed);
            // The keys reach the page on their own way: wait until the text is there, as a
            // user sees it before leaving the view.
            QTRY_VERIFY_WITH_TIMEOUT(
                evaluateInEditor(editor, QStringLiteral("document.body.textContent.indexOf(%1[0])>=0")
                                             .arg(QString::fromUtf8(QJsonDocument(QJsonArray{target + typed})
                                                                        .toJson(QJsonDocument::Compact))))
                    .toBool(),
                10000);
            break;
        }
        // The whole word is selected (caretAfter false); the wait for the bold command to be
        // enabled comes first, then the miBold action is run through the window's MenuClick, as a
        // menu choice would be.
        case Edit::BoldWord:
            QVERIFY(selectWord(editor, target, false));
            QTRY_VERIFY_WITH_TIMEOUT(editor->commandEnabled(QStringLiteral("bold")), 10000);
            window->MenuClick(window->bars().action(QStringLiteral("miBold")));
            break;
        // Clicks the middle of the first img, waits for the property panel to exist and to show
        // img as its current tag, then changes its width box. Here target is the width the box
        // must show first, such as "100", and the new width is always 150.
        case Edit::PictureWidth: {
            const QPoint centre = centreOf(editor, QStringLiteral("img"));
            QVERIFY(centre.x() >= 0);
            QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centre);
            QTRY_VERIFY_WITH_TIMEOUT(window->views()->propertyPanel(), 10000);
            TDHTMLPropPanel *panel = window->views()->propertyPanel();
            QTRY_COMPARE_WITH_TIMEOUT(panel->CurrentTag(), QStringLiteral("img"), 10000);
            QLineEdit *width = nullptr;
            // The assignment inside the condition keeps the found box for the lines below; the
            // wait repeats until the box exists and is visible.
            QTRY_VERIFY_WITH_TIMEOUT(
                (width = panel->findChild<QLineEdit *>(QStringLiteral("widthBox"))) && width->isVisible(), 10000);
            QCOMPARE(width->text(), target);
            width->setText(QStringLiteral("150"));
            break;
        }
        }
        // Reached for every edit but None, which returned above; the wait shows that the change
        // reached the editor's page and did not stop at the widgets.
        QTRY_VERIFY_WITH_TIMEOUT(editor->isModified(), 10000);
    }

private slots:
    void initTestCase()
    {
        // Registers the compiled-in resource bundle named resources before any window is built.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }

    void init()
    {
        startCase();
        // When startCase has already failed, the settings are left alone and the case fails on its
        // own.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setSwitchAlertDontShow(true);
        AppSettings->setSwitchSave(false);
        // Each case starts with the lower-case switch off; rows that need tag names to come back
        // in lower case turn it on in the test itself.
        AppSettings->setConvertToLConSwitch(false);
    }

    void cleanup()
    {
        // styleSheetOpensInTheCodeView sets this before it builds its window; clearing it here
        // keeps it from reaching the cases that run after it.
        StartDesignMode = false;
        endCase();
    }

    void oneEditChangesOnlyWhatItEdits_data()
    {
        // fileName picks the extension the page is saved under, such as .php or .asp for pages
        // that hold server code.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<Edit>("edit");
        // Typing: the letter "Z" or the word "new " goes after this text. Bold: this word.
        // Width: the picture's width.
        QTest::addColumn<QString>("target");
        // The page after the edit: `find` (once in the page) becomes `replacement`.
        QTest::addColumn<QString>("find");
        // Empty find and replacement together mean the saved page must equal the page as written.
        QTest::addColumn<QString>("replacement");
        // The value passed to setConvertToLConSwitch for the row.
        QTest::addColumn<bool>("convertCase");

        // Server code sits in text, inside attribute values and in the title, and one PHP string
        // holds a "?" inside an attribute, so each kind of embedding must survive the round trip
        // unchanged.
        const QByteArray php =
            crlf({"<?php $title = \"Shop\"; ?>", "<html>", "<head><title><?= $title ?></title></head>", "<body>",
                  "<h1 class=\"<?php echo $cls; ?>\">Welcome</h1>", "<p>Hello <?php echo \"Hello\"; ?> visitor</p>",
                  "<p><a href=\"<?php echo \"page.php?id=$id\" ?>\">Next</a></p>",
                  "<img src=\"pic.png\" width=\"100\" alt=\"<?php echo $alt ?>\">", "</body>", "</html>"});
        // "visitor" occurs once in this page, while "Hello" occurs twice and so could not serve as
        // find.
        QTest::newRow("php in text, type") << "shop.php" << php << Edit::TypeLetter << "visitor"
                                           << "visitor"
                                           << "visitorZ" << false;
        // find includes the quotes, so the value must stay quoted after the change.
        QTest::newRow("php in attributes, width") << "shop.php" << php << Edit::PictureWidth << "100"
                                                  << "width=\"100\""
                                                  << "width=\"150\"" << false;
        // A page directive, ASP code in text, and ASP code inside a quoted attribute of an input
        // whose other attributes have no quotes.
        const QByteArray asp =
            crlf({"<%@ Language=VBScript %>", "<html><body>", "<p>Total: <% Response.Write(total) %> items today</p>",
                  "<p><input type=text name=q value=\"<%= q %>\"></p>", "</body></html>"});
        QTest::newRow("asp, bold") << "list.asp" << asp << Edit::BoldWord << "today"
                                   << "today"
                                   << "<b>today</b>" << false;
        // Named, decimal and hex entities and &nbsp; must come back as written, not as the
        // characters the browser shows for them.
        const QByteArray entities = crlf({"<html><body>",
                                          "<p>&copy; 2026 Tessaline &mdash; caf&eacute; &amp; bar &#169; &#x2014; "
                                          "&lt;tag&gt; end&nbsp;here</p>",
                                          "<p>Second &quot;quoted&quot; line</p>", "</body></html>"});
        QTest::newRow("entities, type") << "entities.html" << entities << Edit::TypeLetter << "bar"
                                        << "bar"
                                        << "barZ" << false;
        QTest::newRow("entities, bold") << "entities.html" << entities << Edit::BoldWord << "Second"
                                        << "Second"
                                        << "<b>Second</b>" << false;
        // Upper-case tags, attribute values without quotes, and both "<BR />" and "<br>" forms;
        // none of these may be normalised when the edit is elsewhere.
        const QByteArray style = crlf({"<HTML>", "<BODY BGCOLOR=#FFFFFF TEXT=black>",
                                       "<P ALIGN=center>First line<BR />second line<br>third</P>",
                                       "<TABLE BORDER=0 CELLPADDING=2><TR><TD VALIGN=top>Cell</TD></TR></TABLE>",
                                       "<IMG SRC=pic.png WIDTH=100 HSPACE=4>", "</BODY>", "</HTML>"});
        QTest::newRow("tag style, bold") << "style.html" << style << Edit::BoldWord << "second"
                                         << "second"
                                         << "<b>second</b>" << false;
        // The changed attribute keeps its upper-case name and stays unquoted, like the ones around
        // it.
        QTest::newRow("tag style, width") << "style.html" << style << Edit::PictureWidth << "100"
                                          << "WIDTH=100"
                                          << "WIDTH=150" << false;
        // Tag names set to come back in lower case: that applies to the markup the visual view
        // writes, never to what the user did not touch.
        QTest::newRow("tag style, width, names converted")
            << "style.html" << style << Edit::PictureWidth << "100"
            << "<IMG SRC=pic.png WIDTH=100 HSPACE=4>"
            << "<img src=\"pic.png\" width=\"150\" hspace=\"4\">" << true;
        // The target keeps its trailing space so that "new " lands between "First " and "line".
        QTest::newRow("tag style, word typed, names converted") << "style.html" << style << Edit::TypeWord << "First "
                                                                << "First line"
                                                                << "First new line" << true;
        // Only the new b tag is written by the visual view; the P it sits in keeps its upper case.
        QTest::newRow("tag style, bold, names converted") << "style.html" << style << Edit::BoldWord << "third"
                                                          << "third"
                                                          << "<b>third</b>" << true;
        // The table has no tbody and no end tags for its rows and cells, the list items and
        // paragraphs have no end tags either, and the browser's fill-ins must not reach the
        // source.
        const QByteArray table =
            crlf({"<html><body>", "<table border=1>", "  <tr><td>One<td>Two", "  <tr><td>Three<td>Four", "</table>",
                  "<ul><li>Apple", "<li>Pear</ul>", "<p>Open paragraph", "<p>Another one", "</body></html>"});
        QTest::newRow("no tbody, no end tags, type") << "table.html" << table << Edit::TypeLetter << "Three"
                                                     << "Three"
                                                     << "ThreeZ" << false;
        // With conversion on, the untouched LI tags still stay in upper case.
        QTest::newRow("no tbody, no end tags, type, names converted")
            << "table.html" << table << Edit::TypeLetter << "Pear"
            << "Pear"
            << "PearZ" << true;
        // The options have no end tags and one carries a bare "selected"; the edit is on the
        // picture after them.
        const QByteArray select = crlf({"<html><body><form action=go.php>",
                                        "<select name=s><option value=1>One<option value=2 selected>Two</select>",
                                        "<img src=pic.png width=100>", "</form></body></html>"});
        QTest::newRow("select without option ends, width") << "select.html" << select << Edit::PictureWidth << "100"
                                                           << "width=100"
                                                           << "width=150" << false;
        // LF line ends, blank lines, runs of spaces and no break at the end: a plain literal, not
        // crlf, and the saved page must keep all of that.
        const QByteArray noFinal = "<html>\n<body>\n\n\n<p>Last   words   here</p>\n\n</body>\n</html>";
        QTest::newRow("LF, blank lines, no final break, type")
            << "nofinal.html" << noFinal << Edit::TypeLetter << "Last"
            << "Last"
            << "LastZ" << false;
        // An XML declaration, a full XHTML doctype, namespace attributes and "/>" forms, with an
        // empty alt value.
        const QByteArray xhtml =
            crlf({"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                  "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">",
                  "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
                  "<title>Strict</title></head>", "<body><p>Strict page<br/>with breaks</p>",
                  "<img src=\"pic.png\" width=\"100\" alt=\"\" /></body></html>"});
        QTest::newRow("xml declaration and doctype, bold") << "strict.html" << xhtml << Edit::BoldWord << "breaks"
                                                           << "breaks"
                                                           << "<b>breaks</b>" << false;
        // Comments before and after the html element, in the head, between block elements, inside
        // a paragraph and inside a table.
        const QByteArray comments =
            crlf({"<!-- Top of page -->", "<html><head><!-- head note --><title>C</title></head>", "<body>",
                  "<!-- before text -->", "<p>Commented <!-- inline --> text</p>",
                  "<table><!-- in table --><tr><td>x</td></tr></table>", "</body></html>", "<!-- after html -->"});
        QTest::newRow("comments, type") << "comments.html" << comments << Edit::TypeLetter << "Commented"
                                        << "Commented"
                                        << "CommentedZ" << false;
        // The style and script contents hold "<", "&&" and markup, and one script string holds
        // "</p>"; the body and the paragraph carry inline handlers.
        const QByteArray scripts =
            crlf({"<html><head>", "<style type=\"text/css\">", "  p > b { color: red }", "</style>",
                  "<script type=\"text/javascript\">", "  if (a < b && c) { document.write(\"<p>x</p>\"); }",
                  "</script>", "</head><body onload=\"init()\">", "<p onclick='go(1)'>Click me</p>",
                  "<script>var s = '</p>';</script>", "</body></html>"});
        QTest::newRow("inline script and style, type") << "scripts.html" << scripts << Edit::TypeLetter << "Click"
                                                       << "Click"
                                                       << "ClickZ" << false;
        // Uses Edit::None: the text after the round trip must equal the text before it, and the
        // document must not be marked modified.
        QTest::newRow("unchanged") << "shop.php" << php << Edit::None << QString() << QString() << QString() << false;
    }

    void oneEditChangesOnlyWhatItEdits()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, page);
        QFETCH(Edit, edit);
        QFETCH(QString, target);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, convertCase);
        // Set before the window is built, so that the page is loaded with the row's setting in
        // force.
        AppSettings->setConvertToLConSwitch(convertCase);

        // A 100 by 40 picture saved as pic.png, the name the pages refer to, so that the img has a
        // size and a box to click on.
        QImage picture(100, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_files->filePath(QStringLiteral("pic.png"))));
        const QString path = writeTestFile(fileName, page);
        QVERIFY(!path.isEmpty());
        QString expected = QString::fromUtf8(page);
        if (!find.isEmpty()) {
            // find must occur exactly once; replace would change every occurrence, and the
            // expected page would then hold more than the one edit.
            QCOMPARE(expected.count(find), 1);
            expected.replace(find, replacement);
        }

        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(path, 0));
        // The code text as loaded, before any visual view, kept for the unchanged row.
        const QString before = codeText(window.get());
        QVERIFY(toVisualView(window.get()));
        makeEdit(window.get(), edit, target);
        // makeEdit's own failed checks return only from makeEdit, so the case stops here instead
        // of switching views on a half-made edit.
        if (QTest::currentTestFailed())
            return;

        // Switching back to the code view is what carries the visual view's change into the
        // source.
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        // No prompt of any kind may come up during the round trip.
        QVERIFY(m_prompts.messages().isEmpty());
        if (edit == Edit::None) {
            QCOMPARE(codeText(window.get()), before);
            QVERIFY(!window->documents()->DocumentIsModified(-1));
        }
        // What the file holds after a save is the original with the one edit.
        QVERIFY(window->documents()->DocumentSave(-1));
        // The saved bytes, decoded as UTF-8, are compared with the page as written plus the one
        // replacement, so the line ends count too.
        const QString saved = QString::fromUtf8(readFile(path));
        QVERIFY2(saved == expected, firstDifference(saved, expected).constData());
    }

    void editsFarApartLeaveWhatLiesBetween()
    {
        // Upper-case tags, an entity, a table without end tags that holds a PHP block, and a run
        // of spaces, all lying between and around the two edits.
        const QByteArray page = crlf({"<HTML><BODY>", "<P ALIGN=left>First &amp; foremost</P>",
                                      "<TABLE><TR><TD>caf&eacute;<TD>&#169; <?php echo $y ?></TABLE>",
                                      "<P>Last   line</P>", "</BODY></HTML>"});
        const QString path = writeTestFile(QStringLiteral("apart.php"), page);
        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(path, 0));
        QVERIFY(toVisualView(window.get()));
        // Two edits in one visit to the visual view: bold at the top, then a letter near the end;
        // the second call runs only if the first one did not fail.
        makeEdit(window.get(), Edit::BoldWord, QStringLiteral("foremost"));
        makeEdit(window.get(), Edit::TypeLetter, QStringLiteral("Last"));
        if (QTest::currentTestFailed())
            return;
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QVERIFY(window->documents()->DocumentSave(-1));
        // "Last " with its space matches "Last   line" once; the expected page is the written one
        // with just these two changes.
        const QString expected = QString::fromUtf8(page)
                                     .replace(QStringLiteral("foremost"), QStringLiteral("<b>foremost</b>"))
                                     .replace(QStringLiteral("Last "), QStringLiteral("LastZ "));
        const QString saved = QString::fromUtf8(readFile(path));
        QVERIFY2(saved == expected, firstDifference(saved, expected).constData());
    }

    void insertedBlocksGoOnTheirOwnLines_data()
    {
        QTest::addColumn<QByteArray>("page");
        // selectWord is called with caretAfter true, so the caret sits right after this text.
        QTest::addColumn<QString>("caretAfter"); // the caret goes after this text
        // Markup to insert; empty for a table row; after a line break, Enter and the words typed.
        QTest::addColumn<QString>("insert");
        // The value passed to setConvertToLConSwitch for the row.
        QTest::addColumn<bool>("lowerCase"); // tag names set to come back in lower case
        // The page after the insertion: `find` (once in the page) becomes `replacement`.
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        // The new row goes above the row that holds the caret, on its own line with the same
        // two-space indent, and is written in lower case even with the switch off.
        QTest::newRow("table row")
            << crlf({"<HTML><BODY>", "<TABLE BORDER=1>", "  <TR><TD>One</TD><TD>Two</TD></TR>",
                     "  <TR><TD>Three</TD><TD>Four</TD></TR>", "</TABLE>", "</BODY></HTML>"})
            << "Three" << QString() << false << "  <TR><TD>Three"
            << "  <tr><td></td><td></td></tr>\r\n  <TR><TD>Three";
        // The rule gets its own line after the paragraph and takes the tab indent of the line
        // before it.
        QTest::newRow("rule")
            << crlf({"<HTML><BODY>", "\t<P>First words</P>", "\t<P>Second words</P>", "</BODY></HTML>"})
            << "First words" << "<hr>" << false << "\t<P>First words</P>\r\n"
            << "\t<P>First words</P>\r\n\t<hr>\r\n";
        // The browser makes a new list item as a copy of the one the caret was in.
        const QByteArray withEndTags =
            crlf({"<HTML><BODY>", "<UL>", "  <LI>one</LI>", "  <LI>two</LI>", "</UL>", "</BODY></HTML>"});
        // The new item copies the one with the caret: end tag, upper-case LI and indent, on a line
        // of its own.
        QTest::newRow("list item after items with end tags")
            << withEndTags << "two" << "\nthree" << false << "  <LI>two</LI>\r\n"
            << "  <LI>two</LI>\r\n  <LI>three</LI>\r\n";
        // The same insertion with the switch on writes the new item as li while its neighbours
        // keep LI.
        QTest::newRow("list item after items with end tags, lower case")
            << withEndTags << "two" << "\nthree" << true << "  <LI>two</LI>\r\n"
            << "  <LI>two</LI>\r\n  <li>three</li>\r\n";
        const QByteArray withoutEndTags =
            crlf({"<HTML><BODY>", "<UL>", "\t<LI>one", "\t<LI>two", "</UL>", "</BODY></HTML>"});
        // The new item gets an end tag although its neighbours have none, and it goes on its own
        // line before "</UL>" with the same tab.
        QTest::newRow("list item after items without end tags")
            << withoutEndTags << "two" << "\nthree" << false << "\t<LI>two\r\n</UL>"
            << "\t<LI>two\r\n\t<LI>three</LI>\r\n</UL>";
        QTest::newRow("list item after items without end tags, lower case")
            << withoutEndTags << "two" << "\nthree" << true << "\t<LI>two\r\n</UL>"
            << "\t<LI>two\r\n\t<li>three</li>\r\n</UL>";
        // The line "  <LI>two</UL>" is broken after "two"; the new item gets its own line with the
        // same indent, and "</UL>" stays at the end of that line.
        QTest::newRow("list item after the last one on the line of the list's end")
            << crlf({"<HTML><BODY>", "<UL>", "  <LI>one", "  <LI>two</UL>", "</BODY></HTML>"}) << "two"
            << "\nthree" << true << "  <LI>two</UL>"
            << "  <LI>two\r\n  <li>three</li></UL>";
    }

    void insertedBlocksGoOnTheirOwnLines()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, caretAfter);
        QFETCH(QString, insert);
        QFETCH(bool, lowerCase);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        // Set before the window is built, so that the page is loaded with the row's setting in
        // force.
        AppSettings->setConvertToLConSwitch(lowerCase);
        const QString path = writeTestFile(QStringLiteral("blocks.html"), page);
        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(path, 0));
        QVERIFY(toVisualView(window.get()));
        WebVisualEditor *editor = visual(window.get());
        // This caret is where the table row and the inserted markup go.
        QVERIFY(selectWord(editor, caretAfter, true));
        // An empty insert means a table row, added through the miTableRowInsert menu action once
        // the insertRow command is enabled.
        if (insert.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(editor->commandEnabled(QStringLiteral("insertRow")), 10000);
            window->MenuClick(window->bars().action(QStringLiteral("miTableRowInsert")));
        } else if (insert.startsWith(QLatin1Char('\n'))) {
            editor->view()->setFocus();
            // Selects again after the view takes focus, so that Return and the typed words start
            // at the caret after the word.
            QVERIFY(selectWord(editor, caretAfter, true));
            QTest::keyClick(inputTarget(editor), Qt::Key_Return);
            QTest::keyClicks(inputTarget(editor), insert.mid(1));
            // Waits until the editor's source holds the typed words, that is, until the keys have
            // reached the page.
            QTRY_VERIFY_WITH_TIMEOUT(editorSource(editor).contains(insert.mid(1)), 10000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(editor->commandEnabled(QStringLiteral("insertHTML")), 10000);
            // Any other insert is markup handed to the document list, once the insertHTML command
            // is enabled.
            window->documents()->DocumentInsertText(insert, false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(editor->isModified(), 10000);
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        // The comparison is with the code view's text, not with a saved file.
        QString expected = QString::fromUtf8(page);
        QCOMPARE(expected.count(find), 1);
        expected.replace(find, replacement);
        const QString text = codeText(window.get());
        QVERIFY2(text == expected, firstDifference(text, expected).constData());
    }

    void enterSplitsOnlyItsParagraph()
    {
        // An upper-case P with an unquoted class, an entity in the half after the caret, and a
        // second paragraph that must stay untouched.
        const QByteArray page = crlf({"<html><body>", "<P CLASS=intro>Opening words &mdash; and more</P>",
                                      "<p>Next &amp; last</p>", "</body></html>"});
        const QString path = writeTestFile(QStringLiteral("enter.html"), page);
        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(path, 0));
        QVERIFY(toVisualView(window.get()));
        WebVisualEditor *editor = visual(window.get());
        editor->view()->setFocus();
        QVERIFY(selectWord(editor, QStringLiteral("words"), true));
        // Return right after "words" splits the first paragraph there.
        QTest::keyClick(inputTarget(editor), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(editor->isModified(), 10000);
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        const QString text = codeText(window.get());
        // The paragraph is split in two of the same kind; the rest is as written.
        QVERIFY2(text.startsWith(QStringLiteral("<html><body>\r\n<P CLASS=intro>Opening words</P><P CLASS=intro>")),
                 qPrintable(text));
        // The rest of the split paragraph keeps its entity, and the lines after it, with their CR
        // LF ends, stay as written.
        QVERIFY2(text.endsWith(QStringLiteral("&mdash; and more</P>\r\n<p>Next &amp; last</p>\r\n</body></html>\r\n")),
                 qPrintable(text));
        // No text beginning "data-tsl" may reach the code view's text.
        QVERIFY2(!text.contains(QStringLiteral("data-tsl")), qPrintable(text));
    }

    void serverCodeShowsAsASelectableMarker()
    {
        // One PHP block whose string holds a b element and one ASP block; the PHP output's "Hello"
        // must not show, while the "Hello" written in the paragraph itself must.
        const QByteArray page = crlf({"<html><body>", "<p>Hello <?php echo \"<b>Hello</b>\"; ?> visitor</p>",
                                      "<p>Total <% =total %></p>", "</body></html>"});
        const QString path = writeTestFile(QStringLiteral("marker.php"), page);
        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(path, 0));
        QVERIFY(toVisualView(window.get()));
        WebVisualEditor *editor = visual(window.get());
        // Each block is one marker that cannot be edited; none of the code shows as text.
        QCOMPARE(evaluateInEditor(editor, QStringLiteral("document.querySelectorAll('tessaline-server"
                                                         "[contenteditable=false]').length"))
                     .toInt(),
                 2);
        const QString shown = evaluateInEditor(editor, QStringLiteral("document.body.innerText")).toString();
        // None of the server code shows as page text: neither "echo" nor the variable name
        // "total".
        QVERIFY2(!shown.contains(QStringLiteral("echo")) && !shown.contains(QStringLiteral("total")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Hello")) && shown.contains(QStringLiteral("visitor")),
                 qPrintable(shown));

        // The first marker in the page is the PHP block.
        const QPoint centre = centreOf(editor, QStringLiteral("tessaline-server"));
        QVERIFY(centre.x() >= 0);
        QTest::mouseClick(inputTarget(editor), Qt::LeftButton, Qt::NoModifier, centre);
        // A click on the marker selects it as one object whose tag name is "server", not as text.
        QTRY_COMPARE_WITH_TIMEOUT(editor->selectedTagName(), QStringLiteral("server"), 10000);
        QVERIFY(editor->selection().controlSelection);
        // Selecting it changes nothing in the page.
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        // Selecting the marker alone must leave the page exactly as written.
        QCOMPARE(codeText(window.get()), QString::fromUtf8(page));
    }

    void pageScriptsDoNotRunInTheDesignView()
    {
        // The script would change the title and open an alert if it ran.
        const QByteArray page = crlf({"<html><head><title>Source title</title>",
                                      "<script>document.title = 'Changed by script'; alert('Hello');</script>",
                                      "</head><body><p>Some text</p></body></html>"});
        const QString path = writeTestFile(QStringLiteral("script.html"), page);
        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(path, 0));
        QVERIFY(toVisualView(window.get()));
        WebVisualEditor *editor = visual(window.get());
        // The title is still the one written in the page, so the script did not run.
        QCOMPARE(evaluateInEditor(editor, QStringLiteral("document.title")).toString(), QStringLiteral("Source title"));
        // No dialog of the page's over the editor.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!(w->isVisible() && qobject_cast<QMessageBox *>(w)), qPrintable(w->windowTitle()));
        // An alert from the page would show as a message box or a modal widget; neither may be
        // there.
        QVERIFY(!QApplication::activeModalWidget());

        makeEdit(window.get(), Edit::TypeLetter, QStringLiteral("Some"));
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QVERIFY(window->documents()->DocumentSave(-1));
        // The script and its alert come back unchanged in the saved file; only the typed letter
        // differs.
        QCOMPARE(QString::fromUtf8(readFile(path)),
                 QString::fromUtf8(page).replace(QStringLiteral("Some"), QStringLiteral("SomeZ")));

        // The preview runs the page's scripts as a browser does.
        const QString shown =
            writeTestFile(QStringLiteral("titled.html"), "<html><head><title>Source title</title><script>"
                                                         "document.title = 'Changed by script';</script></head>"
                                                         "<body><p>x</p></body></html>");
        QVERIFY(window->documents()->DocumentOpen(shown, 0));
        window->pcEditor->setCurrentWidget(window->tsEditPreview);
        auto *preview = qobject_cast<TPreviewBrowser *>(window->views()->previewBrowser());
        QVERIFY(preview);
        // The preview runs the script, so its title changes within 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(preview->view(), QStringLiteral("document.title")).toString(),
                                  QStringLiteral("Changed by script"), 20000);
    }

    void styleSheetOpensInTheCodeView()
    {
        // A style sheet with LF line ends, and a ">" that is CSS, not markup.
        const QByteArray css = "body > p { color: red; }\nh1 { margin: 0 }\n";
        const QString path = writeTestFile(QStringLiteral("style.css"), css);
        // Asks for windows to open their documents in the design view; cleanup clears it again.
        StartDesignMode = true;
        // The sheet is opened by passing its path when the window is made; the wait below allows
        // for the document to arrive after that.
        auto window = makeWindow({path}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(window->documents()->DocumentCount(), 1, 10000);
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        // The document still opened in the code view, and its View field is 0.
        QCOMPARE(window->ActiveView(), int(DocumentList::CodeView));
        QCOMPARE(window->documents()->DocumentGet(-1)->View, 0);
        // The code view shows the sheet with CR LF line ends.
        QCOMPARE(codeText(window.get()), QString::fromUtf8(css).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));

        // Asking for the visual view is refused with the notice.
        int notices = 0;
        // Hooks give the path and the code text, leave the third entry empty, and count notices;
        // set before the tab switch so that the refusal is counted.
        window->PreviewRules.setHooks(
            {[&] { return path; }, [&] { return codeText(window.get()); }, {}, [&] { ++notices; }});
        window->pcEditor->setCurrentWidget(window->tsEditDesign);
        // The switch is refused, the code view stays current, and exactly one notice is given.
        QCOMPARE(window->pcEditor->currentWidget(), window->tsEditHTML);
        QCOMPARE(notices, 1);
        QTest::keyClicks(window->SynEditor->Editor(), QStringLiteral("x"));
        QVERIFY(window->documents()->DocumentSave(-1));
        // The typed "x" lands at the start, and the file keeps its LF line ends although the code
        // view showed CR LF.
        QCOMPARE(readFile(path), QByteArray("x") + css);
    }

    void pageFolderGetsNoFile_data()
    {
        QTest::addColumn<int>("paragraphs");
        // Ten paragraphs give a page of about one kilobyte.
        QTest::newRow("small page") << 10;
        // Past what loads inline: the page goes through a private copy.
        QTest::newRow("large page") << 16000;
    }

    void pageFolderGetsNoFile()
    {
        QFETCH(int, paragraphs);
        const QString site = m_files->filePath(QStringLiteral("site"));
        // The picture and the sheet sit in subfolders, so the page reaches them only through
        // relative addresses.
        QVERIFY(QDir().mkpath(site + QStringLiteral("/pics")));
        QVERIFY(QDir().mkpath(site + QStringLiteral("/style")));
        QImage picture(80, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(site + QStringLiteral("/pics/pic.png")));
        QFile sheet(site + QStringLiteral("/style/site.css"));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("h1 { color: #336699; }\n");
        sheet.close();
        // The page is written with LF line ends, and each paragraph holds an entity.
        QByteArray page = "<html><head><link rel=stylesheet href=\"style/site.css\"></head><body>\n"
                          "<h1>Heading</h1><p><img src=\"pics/pic.png\"></p>\n";
        for (int i = 0; i < paragraphs; ++i)
            page += "<p>Paragraph " + QByteArray::number(i) +
                    " with some words &amp; an entity, to fill the page "
                    "as long pages are.</p>\n";
        page += "</body></html>\n";
        QFile file(site + QStringLiteral("/page.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
        file.close();
        // The folder's entries before the page is opened: page.html, pics and style; each later
        // check compares with this list.
        const QStringList entries = folderEntries(site);

        auto window = makeWindow({}, WebViewFactories(), QSize(1000, 760));
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(file.fileName(), 0));
        QVERIFY(toVisualView(window.get()));
        WebVisualEditor *editor = visual(window.get());
        // Relative addresses still resolve against the page's folder.
        QTRY_VERIFY_WITH_TIMEOUT(pictureAndStyleShown(editor), 20000);
        // The folder is checked after loading, after the edit and after the return to the code
        // view, and it may differ from the first list at none of them.
        QCOMPARE(folderEntries(site), entries);
        makeEdit(window.get(), Edit::TypeLetter, QStringLiteral("Heading"));
        QCOMPARE(folderEntries(site), entries);
        window->pcEditor->setCurrentWidget(window->tsEditHTML);
        QCOMPARE(folderEntries(site), entries);
        // "Heading" occurs once; the code view shows the page with CR LF, so the expected text's
        // LF ends are changed to match.
        QString expected = QString::fromUtf8(page).replace(QStringLiteral("Heading"), QStringLiteral("HeadingZ"));
        expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QVERIFY2(codeText(window.get()) == expected, firstDifference(codeText(window.get()), expected).constData());
    }
};

// The test runs inside a QApplication, since the window, its web views and the message boxes are
// widgets.
TESSALINE_TEST_MAIN(TestVisualRoundTrip, QApplication)
#include "tst_visualroundtrip.moc"
