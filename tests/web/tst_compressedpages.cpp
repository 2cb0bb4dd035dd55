// Pages compressed as the upload compresses them, and with every pass, read the same in
// the browser: the body's innerText and every element's depth and attributes are
// unchanged. Real pages (Debian's Python documentation) and two pages of the cases that
// once went wrong (text beside elements that show nothing, elements kept as written,
// values before a self-closing slash, a pre's end tag inside its script, a doctype
// between words, comments between runs of white space, slashes inside svg; a script
// written inside <!-- that holds a script, tags the browser ignores between words, a
// pre's end tag in a cell of it, svg and math with a blank after their "/", a webbot
// comment after a "<", text written straight into a table).

#include "TestSupport.h"
#include "WebProbes.h"

#include "core/HTMLCompressor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace
{

const char *const kCases =
    "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>Cases</title>\n</head>\n<body>\n"
    "<p>one <script>var x = 1;</script> two <style>p { }</style> three\n<link rel=\"help\" href=\"y.html\">\n"
    "four <meta name=\"a\" content=\"b\"> five\n<noscript>nothing</noscript> six <!-- note --> seven</p>\n"
    "<object><param name=\"a\" value=\"b\"> eight <param name=\"c\" value=\"d\"> nine</object>\n"
    "<xmp>  kept   as\n  written </xmp>\n<listing>  also\n\n   kept</listing>\n<pre>  a\n\n  b</pre>\n"
    "<p><img src=\"none.png\" alt=\"Logo\"/> <input type=\"submit\" value=\"Go\"/>\n"
    "<a href=\"x.html\"title=\"t\">link</a> <label for = \"f\" title = \"two  blanks\">label</label></p>\n"
    "<ul>\n  <li><strong>strong</strong> <em>em</em>\n  <li>two</li>\n</ul>\n"
    "<pre><script>var end = \"</pre>\"\nvar n = 2</script>  <span class=\"k\">if</span>\n\n  x</pre>\n"
    "<p>Hello <!DOCTYPE html> world <!-- a -->\n<!-- b --> again <a href=\"dir/\">dir</a> <br />\n"
    "<svg><g><link href=\"x.css\" /><text x=\"0\" y=\"10\">in svg</text></g></svg> after</p>\n"
    "</body>\n</html>\n";

// The scripts write what they compute into the page, so a script the compression broke
// shows in the text.
const char *const kReducedCases =
    "<!DOCTYPE html>\n<html>\n<head>\n<title>Reduced</title>\n</head>\n<body>\n<p>Visitors:</p>\n"
    "<script><!--\ndocument.write('<script>document.write(\"counted\")</script>'); // hit counter\n"
    "var greeting = \"Hello,    world\";\ndocument.write(\"<p>\" + greeting.length + \"</p>\");\n//--></script>\n"
    "<p>one <body> two</p>\n<p>three </li> four</p>\n<p>five <td> six</p>\n<p>seven </div> eight</p>\n"
    "<p>nine </pre> ten <html> eleven <head> twelve</p>\n"
    "<pre>  a    b\n<table><tr><td>cell</pre>\n</td></tr></table>  c    d\n  e</pre>\n"
    "<pre>  f    g\n<select><option>o</pre></select>  h    i\n</pre>\n"
    "<p>Icon: <svg width=\"20\" height=\"20\" / ><circle cx=\"10\" cy=\"10\" r=\"5\" /></svg> done</p>\n"
    "<p>Sum: <math / ><mi>x</mi><mo>+</mo><mn>1</mn></math> done</p>\n"
    "<p>if a <<!--webbot bot=\"Timestamp\" -->b> then</p>\n<p>more text</p>\n"
    "before <table>\n<tr><td>a</td></tr>\n inside \n<tr><td>b</td></tr>\n</table>\n"
    "</body>\n</html>\n";

// innerText, then each element's depth and attributes in document order (tag names
// aside: a synonym has another name).
const QString kProbe = QStringLiteral(
    "(document.body ? document.body.innerText : '') + '\\n----\\n' +"
    " Array.from(document.querySelectorAll('*')).map(function (e) {"
    "   var depth = 0; for (var p = e.parentNode; p; p = p.parentNode) ++depth;"
    "   return depth + ' ' + Array.from(e.attributes).map(function (a) { return a.name + '=' + a.value; }).join(' ');"
    " }).join('\\n')");

} // namespace

class TestCompressedPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString shown(QWebEngineView &view, const QString &path)
    {
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return QString();
        return WebProbes::evaluate(&view, kProbe).toString();
    }

private slots:
    void pageReadsTheSame_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("everyPass");
        QStringList pages{QStringLiteral("cases"), QStringLiteral("reduced cases")};
        for (const char *page : {"tutorial/introduction.html", "glossary.html", "reference/expressions.html",
                                 "library/functions.html", "whatsnew/3.11.html"})
            pages << QStringLiteral("/usr/share/doc/python3/html/") + QLatin1String(page);
        for (const QString &page : std::as_const(pages)) {
            const QString name = page.startsWith(u'/') ? page.section(QLatin1Char('/'), 6) : page;
            QTest::newRow(qPrintable(name + QStringLiteral(", upload"))) << page << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", every pass"))) << page << true;
        }
    }
    void pageReadsTheSame()
    {
        QFETCH(QString, page);
        QFETCH(bool, everyPass);
        QVERIFY(m_dir.isValid());
        QByteArray bytes(page == u"cases" ? kCases : kReducedCases);
        if (page.startsWith(u'/')) {
            QFile file(page);
            QVERIFY2(file.open(QIODevice::ReadOnly), "python3-doc is not installed");
            bytes = file.readAll();
        }
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        if (everyPass)
            compressor.InvCommas = compressor.BlockquoteToUl = compressor.Center = true;
        compressor.LoadFromBytes(bytes);
        compressor.Compress();
        QVERIFY(compressor.bytes().size() < bytes.size());

        // Both copies sit beside each other, so relative style sheets resolve alike.
        const QString copy = m_dir.filePath(QStringLiteral("original.html"));
        const QString compressed = m_dir.filePath(QStringLiteral("compressed.html"));
        QFile::remove(copy);
        QFile original(copy);
        QVERIFY(original.open(QIODevice::WriteOnly));
        QCOMPARE(original.write(bytes), bytes.size());
        original.close();
        QVERIFY(compressor.SaveToFile(compressed));

        QWebEngineView view;
        view.resize(1024, 768);
        view.show();
        const QString before = shown(view, copy);
        QVERIFY(!before.isEmpty());
        const QString after = shown(view, compressed);
        if (before != after) {
            // Point at the first difference rather than printing two whole pages.
            qsizetype i = 0;
            while (i < before.size() && i < after.size() && before.at(i) == after.at(i))
                ++i;
            QFAIL(qPrintable(
                QStringLiteral("differs at %1:\n%2\n---\n%3")
                    .arg(i)
                    .arg(before.mid(qMax<qsizetype>(0, i - 80), 160), after.mid(qMax<qsizetype>(0, i - 80), 160))));
        }
    }
};

TESSALINE_TEST_MAIN(TestCompressedPages, QApplication)
#include "tst_compressedpages.moc"
