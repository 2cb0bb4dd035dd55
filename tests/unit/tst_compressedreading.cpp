// Pages compressed with the upload's settings read the same in a browser-grade parser
// (html5lib, Debian's python3-html5lib, through tests/data/compressor/html5reading.py):
// the same elements and comments, the same text in script, style, pre and the like, the
// same words (that script says what it reads alike on purpose). Checked on small pages
// that once went wrong, on pages generated from a seed, and on Debian's Python and Qt
// documentation; and compressing the compressor's own output changes nothing.

#include "TestSupport.h"

#include "core/HTMLCompressor.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cstdint>

namespace
{

const QString kPython = QStringLiteral("/usr/bin/python3");

// Each call builds its own compressor from the upload settings, so no state carries from one page
// to the next. This makes compressed(compressed(p)) a genuine second pass over the first pass's
// output.
QByteArray compressed(const QByteArray &page, bool everyPass = false)
{
    THTMLCompressor compressor = THTMLCompressor::forUpload();
    // A single chained assignment turns on all three extra passes. Without everyPass, only what
    // forUpload enables runs.
    if (everyPass)
        compressor.InvCommas = compressor.BlockquoteToUl = compressor.Center = true;
    compressor.LoadFromBytes(page);
    compressor.Compress();
    return compressor.bytes();
}

// Pairs of pages handed to the reading script in one run; its verdict per pair.
class Readings
{
public:
    // m_list can be built from m_dir here because m_dir is declared first and so already exists.
    // The list file itself is not written until run.
    Readings() : m_list(m_dir.filePath(QStringLiteral("pairs.txt"))) {}

    // This is false when the temporary folder could not be made. Callers check it before adding
    // pairs, because write does not report failure.
    bool isValid() const { return m_dir.isValid(); }

    // Each add takes a number from m_count, and the path overload takes another. So the first pair
    // writes 0.before.html and 1.after.html, the next uses 2 and 3, and no two files share a name.
    void add(const QString &name, const QByteArray &before, const QByteArray &after)
    {
        const QString stem = m_dir.filePath(QString::number(m_count++));
        add(name, write(stem + QStringLiteral(".before.html"), before), after);
    }
    // A page already on disk, read from where it lies.
    void add(const QString &name, const QString &beforePath, const QByteArray &after)
    {
        // The before path is recorded exactly as given, so a page already on disk is read in place
        // with no copy. Only the compressed page is written into the temporary folder.
        const QString afterPath =
            write(m_dir.filePath(QString::number(m_count++)) + QStringLiteral(".after.html"), after);
        // The list holds one line per pair: name, before path and after path, separated by tabs.
        // Names here are numbers or file paths.
        m_lines += name.toUtf8() + '\t' + beforePath.toUtf8() + '\t' + afterPath.toUtf8() + '\n';
        // m_names keeps the order pairs were added in. run checks each of these names for a
        // verdict, and names() returns them.
        m_names << name;
    }

    // Runs the script over every pair; false (with the reason) when it could not run.
    bool run(QString *error, int timeoutMs)
    {
        QFile list(m_list);
        // The whole list goes out in one write. A short write is treated the same as a file that
        // would not open.
        if (!list.open(QIODevice::WriteOnly) || list.write(m_lines) != m_lines.size()) {
            *error = QStringLiteral("cannot write %1").arg(m_list);
            return false;
        }
        list.close();
        // The script lies under the folder named by TESSALINE_TEST_DATA. When that variable is
        // unset, the path starts at /compressor, python exits non-zero, and the failure is
        // reported just below.
        const QString script =
            qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/compressor/html5reading.py");
        // Half the ideal thread count, clamped to 1..4. For example, 16 threads gives 4, 6 gives
        // 3, and 1 gives qBound(1, 0, 4) = 1.
        const int jobs = qBound(1, QThread::idealThreadCount() / 2, 4);
        QProcess python;
        // The script runs in compare mode over the list file, with the job count and the two
        // option flags. What those flags change is up to the script.
        python.start(kPython, {script, QStringLiteral("compare"), m_list, QStringLiteral("--simple-tags"),
                               QStringLiteral("--webbots"), QStringLiteral("--jobs"), QString::number(jobs)});
        // A timeout, a crash, a failure to start (waitForFinished is then false) or a non-zero
        // exit all count as failure. The script's standard error is attached to the message.
        if (!python.waitForFinished(timeoutMs) || python.exitStatus() != QProcess::NormalExit ||
            python.exitCode() != 0) {
            *error = QStringLiteral("the reading script failed (is python3-html5lib installed?): ") +
                     QString::fromUtf8(python.readAllStandardError());
            return false;
        }
        // Standard output is read only after the process ends, so all verdicts arrive at once.
        const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype tab = line.indexOf('\t');
            // Only lines with a tab after at least one character count. This skips the empty piece
            // after the final newline. The verdict is everything after the first tab, and a
            // repeated name keeps its last verdict because QHash::insert replaces.
            if (tab > 0)
                m_verdicts.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
        }
        for (const QString &name : std::as_const(m_names)) {
            // run succeeds only when every added name has some verdict. Whether that verdict is
            // "same" is left to the caller.
            if (!m_verdicts.contains(name)) {
                *error = QStringLiteral("no verdict for %1").arg(name);
                return false;
            }
        }
        return true;
    }

    // An unknown name yields an empty string, which never equals "same", so a missing verdict
    // still fails a test.
    QString verdict(const QString &name) const { return m_verdicts.value(name); }
    const QStringList &names() const { return m_names; }

private:
    // If the file cannot be opened, nothing is written but the path is still returned. The problem
    // then surfaces as the script's error or verdict rather than here.
    QString write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // The folder and every page file in it are removed when the Readings object is destroyed,
    // which is QTemporaryDir's default.
    QTemporaryDir m_dir;
    QString m_list;
    // Holds the list file's content, added to by each add and written once by run.
    QByteArray m_lines;
    QStringList m_names;
    // Name to verdict, filled only by run.
    QHash<QString, QString> m_verdicts;
    // Next file number. It advances by two per pair.
    int m_count = 0;
};

// One page's verdict, run on its own.
QString readingOf(const QByteArray &before, const QByteArray &after)
{
    // Every failure becomes a message string here. Because such a message is never "same", it
    // fails the caller's check and is printed there.
    Readings readings;
    if (!readings.isValid())
        return QStringLiteral("no temporary folder");
    readings.add(QStringLiteral("page"), before, after);
    QString error;
    // The timeout is 120000 ms, that is two minutes, for a single pair.
    if (!readings.run(&error, 120000))
        return error;
    return readings.verdict(QStringLiteral("page"));
}

// A small generator whose sequence is the same on every machine, so a seed names a page.
class Dice
{
public:
    // Seed 0 still gives a non-zero state of 1. A zero state would stay zero, since shifting and
    // xoring zero gives zero.
    explicit Dice(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next()
    {
        // Only unsigned 64-bit shifts, xors and a multiply that wraps are used. Their results are
        // fixed by the language, which is why a seed yields the same numbers on every machine.
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        // Returns the upper 32 bits of the 64-bit product.
        return std::uint32_t((m_state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uses modulo, giving 0..n-1, and n must be positive. The callers' idiom below(3) ? a : b
    // takes a on draws 1 and 2, about two thirds of the time.
    int below(int n) { return int(next() % std::uint32_t(n)); }
    template <typename T, size_t N> const T &pick(const std::array<T, N> &items)
    {
        // Each pick uses exactly one draw.
        return items[size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

// Pages of the kinds that went wrong: scripts written with "<!--" and "</script>" inside
// strings, tags where the browser ignores them, pre elements holding tables, selects and
// raw text, svg and math with blanks after a "/", webbot comments after a "<", text
// written straight into a table, lists and tables laid out over lines.
class PageGenerator
{
public:
    // A page is whatever the sequence of draws makes of it. Adding, removing or reordering any
    // draw in this class changes every page a given seed names.
    explicit PageGenerator(std::uint64_t seed) : m_dice(seed) {}

    // Pages without the closing tags, or without a doctype, are left for the parser to complete.
    QByteArray page()
    {
        QByteArray out = m_dice.below(3) ? "<!DOCTYPE html>\n" : "";
        out += "<html>\n<head>\n  <title>Page " + word() + "</title>\n</head>\n<body>\n";
        // 3 plus a draw of 0..7 gives between 3 and 10 parts per page.
        const int parts = 3 + m_dice.below(8);
        for (int i = 0; i < parts; ++i) {
            out += part();
            out += space();
        }
        out += m_dice.below(4) ? "</body>\n</html>\n" : "";
        return out;
    }

private:
    QByteArray word()
    {
        static const std::array<const char *, 12> words = {"alpha", "bravo", "charlie", "delta",  "echo", "foxtrot",
                                                           "golf",  "hotel", "india",   "juliet", "kilo", "lima"};
        // A running count is appended, so words look like "delta7". The count is not reset between
        // pages of one generator, so every word across a run is different.
        return QByteArray(m_dice.pick(words)) + QByteArray::number(++m_words);
    }
    QByteArray space()
    {
        // Blanks range from nothing to CRLF and tabs, so the same part appears glued to its
        // neighbours or spread over lines.
        static const std::array<const char *, 8> spaces = {"", " ", "  ", "\n", "\r\n", "\n  ", " \n\t", "\n\n"};
        return m_dice.pick(spaces);
    }
    // One word plus below(most) more. So words(1) is always one word, words(2) is one or two, and
    // words(4) is one to four.
    QByteArray words(int most)
    {
        QByteArray out = word();
        for (int n = m_dice.below(most); n > 0; --n)
            out += (m_dice.below(4) ? " " : space().isEmpty() ? " " : space()) + word();
        return out;
    }

    QByteArray part()
    {
        // below(9) gives nine equal chances. Values 0 to 7 pick the named kinds and only 8 falls
        // to paragraph.
        switch (m_dice.below(9)) {
        case 0:
            return script();
        case 1:
            return strayTags();
        case 2:
            return pre();
        case 3:
            return foreign();
        case 4:
            return webbot();
        case 5:
            return table();
        case 6:
            return list();
        case 7:
            return select();
        default:
            return paragraph();
        }
    }

    QByteArray paragraph()
    {
        // The link entry carries an attribute. Its end tag is cut at the first space, so "a
        // href=\"x.html\"" closes as "</a>".
        static const std::array<const char *, 6> inlines = {"b", "i", "em", "strong", "span", "a href=\"x.html\""};
        QByteArray out = "<p>" + words(4);
        for (int n = m_dice.below(3); n > 0; --n) {
            const QByteArray tag = m_dice.pick(inlines);
            out += space() + "<" + tag + ">" + words(2) + "</" +
                   tag.left(tag.indexOf(' ') < 0 ? tag.size() : tag.indexOf(' ')) + ">" + space() + words(2);
        }
        // In one draw of three the paragraph is left open, for whatever follows to close.
        return out + (m_dice.below(3) ? "</p>" : "");
    }

    QByteArray script()
    {
        // Script bodies with comment openers, start and end tags inside strings, mixed case, a
        // blank before ">", and runs of spaces that must not be touched.
        static const std::array<const char *, 8> bodies = {
            "<!--\ndocument.write('<script src=\"counter.js\"></script>'); // hit counter\n"
            "var greeting = \"Hello,    world\";\n//-->",
            "<!--\nvar s = '<script>inner</script>';   var t = 1;\n-->",
            "<!--<script>\nvar u = '</script>';\n</script>   var v = \"a   b\";\n-->",
            "\nvar x = 1;   // plain\n",
            "<!-- var y = '</SCRIPT >';   z() -->",
            "<!-->\nvar w = 2;\n",
            "<!--\ndocument.write(\"<SCRIPT>q()<\\/SCRIPT>\");  \n// -->",
            "<!--\nif (a  < b) document.write('<script>x()</script  >');\n//  -->",
        };
        // Each script sits between words, with drawn blanks on both sides.
        return words(2) + space() + "<script>" + m_dice.pick(bodies) + "</script>" + space() + words(2);
    }

    QByteArray strayTags()
    {
        // Tags placed where a document does not expect them, such as body and head inside the
        // body, cells and captions outside a table, and end tags with nothing open.
        static const std::array<const char *, 24> tags = {
            "<body>", "</body>", "<html>",    "<head>",    "</head>", "</li>",  "<td>",  "</td>",
            "<tr>",   "<th>",    "<caption>", "<col>",     "</div>",  "</pre>", "</p>",  "</table>",
            "</ul>",  "<frame>", "</form>",   "</option>", "</dd>",   "</h2>",  "</br>", "<tbody>",
        };
        QByteArray out = m_dice.below(2) ? QByteArray("<div>") : QByteArray();
        out += words(2);
        // One to three stray tags, each followed by words.
        for (int n = 1 + m_dice.below(3); n > 0; --n)
            out += space() + m_dice.pick(tags) + space() + words(2);
        return out + (out.startsWith("<div>") ? "</div>" : "");
    }

    QByteArray pre()
    {
        // Nine of these put a </pre> inside another element. The last is ordinary inline markup.
        static const std::array<const char *, 10> inner = {
            "<table><tr><td>cell</pre>\n</td></tr></table>",
            "<select><option>one</pre></option></select>",
            "<iframe></pre></iframe>",
            "<noembed></pre></noembed>",
            "<noframes></pre></noframes>",
            "<math><mi></pre></mi></math>",
            "<table><caption>c</pre></caption></table>",
            "<object></pre></object>",
            "<svg><desc></pre></desc></svg>",
            "<b>bold</b>  <span>in   line</span>",
        };
        // The pre holds leading blanks, runs of spaces and newlines, so any collapsing inside it
        // changes the text that is read.
        return "<pre>\n  " + words(2) + "    " + words(1) + "\n" + m_dice.pick(inner) + "  " + words(2) + "\n    " +
               words(2) + "</pre>";
    }

    QByteArray foreign()
    {
        // Each piece but the last has a blank between "/" and ">". The last keeps a run of spaces
        // inside svg text.
        static const std::array<const char *, 6> pieces = {
            "<svg width=\"20\" height=\"20\" / ><circle cx=\"10\" cy=\"10\" r=\"5\" /></svg>",
            "<svg / ><g / ><rect width=\"3\" height=\"3\"/></g></svg>",
            "<math / ><mi>x</mi><mo>+</mo><mn>1</mn></math>",
            "<math><mi / >y</mi></math>",
            "<svg/ ><br/>",
            "<svg><text x=\"0\" y=\"10\">in   svg</text></svg>",
        };
        return "<p>" + words(2) + space() + m_dice.pick(pieces) + space() + words(2) + "</p>";
    }

    QByteArray webbot()
    {
        static const std::array<const char *, 5> pieces = {
            "if a <<!--webbot bot=\"Timestamp\" -->b> then",
            "x <!--webbot bot=\"HitCounter\" --> y",
            "&am<!--webbot bot=\"x\" -->p; and",
            "<<!--webbot bot=\"a\" --><!--webbot bot=\"b\" -->i>c",
            "one\n<!--webbot bot=\"Include\" U-Include=\"nav.htm\" TAG=\"BODY\" -->\ntwo",
        };
        // Webbot comments after a "<", inside a character reference, or two in a row.
        return "<p>" + words(1) + " " + m_dice.pick(pieces) + " " + words(2) + "</p>";
    }

    QByteArray table()
    {
        QByteArray out = "<table>" + space();
        // One to three rows, each with one to three cells. Cell and row end tags are each dropped
        // half the time.
        for (int r = 1 + m_dice.below(3); r > 0; --r) {
            out += "<tr>" + space();
            for (int c = 1 + m_dice.below(3); c > 0; --c)
                out += "<td>" + words(2) + (m_dice.below(2) ? "</td>" : "") + space();
            out += (m_dice.below(2) ? "</tr>" : "") + space();
            if (!m_dice.below(4))
                out += words(1) + space(); // text straight into the table goes before it
        }
        // Words go right before and after the table, so text moved out of it lands beside them.
        return words(1) + space() + out + "</table>" + space() + words(1);
    }

    QByteArray list()
    {
        QByteArray out = m_dice.below(2) ? "<ul>" : "<ol>";
        // The end tag is chosen by comparing against the start tag just drawn, so ul and ol always
        // close their own kind.
        const QByteArray end = out == "<ul>" ? "</ul>" : "</ol>";
        // One to four items, with </li> written half the time.
        for (int n = 1 + m_dice.below(4); n > 0; --n)
            out += space() + "<li>" + words(2) + (m_dice.below(2) ? "</li>" : "");
        return out + space() + end;
    }

    QByteArray select()
    {
        // An option holding a div, then a second option closed only by </select>.
        return words(1) + space() + "<select>" + space() + "<option>" + words(1) + space() + "<div>" + space() +
               words(1) + space() + "</div>" + space() + "<option>" + words(1) + "</select>" + space() + words(1);
    }

    Dice m_dice;
    int m_words = 0;
};

std::uint64_t seed()
{
    bool ok = false;
    // Unset or unparsable values fall back to the fixed default. The failure message names both
    // the seed and this variable, so rerunning with that value rebuilds the same pages.
    const std::uint64_t fromEnvironment = qEnvironmentVariable("TESSALINE_COMPRESSOR_SEED").toULongLong(&ok);
    return ok ? fromEnvironment : 20240612;
}

QStringList corpusPages()
{
    QStringList pages;
    // A folder that does not exist contributes no pages. If both are missing, the test is skipped.
    for (const char *folder : {"/usr/share/doc/python3/html", "/usr/share/qt5/doc"}) {
        QDirIterator it(QString::fromLatin1(folder), {QStringLiteral("*.html")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            pages << it.next();
    }
    // Sorting gives a fixed order, so the sampling below picks the same pages on every run.
    pages.sort();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers check the compressor, not html5lib: every sixth page gives it each
    // kind of page there is, in a time a test may take.
    QStringList some;
    // This keeps indices 0, 6, 12 and so on. For example, 100 pages give 17.
    for (qsizetype i = 0; i < pages.size(); i += 6)
        some << pages.at(i);
    return some;
#else
    return pages;
#endif
}

} // namespace

// QTest runs each private slot as a test, and feeds each name_data slot's rows to the slot of the
// same name.
class TestCompressedReading : public QObject
{
    Q_OBJECT

private slots:
    // Without the interpreter every later test fails. This stops the whole run at the start
    // instead.
    void initTestCase() { QVERIFY2(QFile::exists(kPython), "python3 is not installed"); }

    // The pages that once read differently after compression, each as small as it goes.
    void reducedPagesReadTheSame_data()
    {
        // Each row is a small page built around one construct. Runs of blanks sit next to it, so
        // any change there would be read.
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("script written with <!-- and a script in a string")
            << QByteArray("<!DOCTYPE html>\n<html>\n<head>\n<title>Counter</title>\n</head>\n<body>\n<p>Visitors:</p>\n"
                          "<script><!--\ndocument.write('<script src=\"counter.js\"></script>'); // hit counter\n"
                          "var greeting = \"Hello,    world\";\ndocument.write(\"<p>\" + greeting + \"</p>\");\n"
                          "//--></script>\n<p>End   of   page</p>\n</body>\n</html>\n");
        QTest::newRow("script escaped twice")
            << QByteArray("<p>a</p>\n<script><!--<script>\nvar s = '</script>';\n</script>\nvar t = \"x    "
                          "y\";\n--></script>\n<p>b</p>\n");
        QTest::newRow("body inside the body") << QByteArray("<p>x</p>\n<p>one <body> two</p>\n");
        QTest::newRow("li end tag without a list") << QByteArray("<p>x</p>\n<p>three </li> four</p>\n");
        QTest::newRow("td outside a table") << QByteArray("<p>x</p>\n<p>five <td> six</p>\n");
        QTest::newRow("stray div end tag") << QByteArray("<p>x</p>\n<p>seven </div> eight</p>\n");
        QTest::newRow("stray pre end tag") << QByteArray("<p>x</p>\n<p>nine </pre> ten</p>\n");
        QTest::newRow("second html") << QByteArray("<html><body><p>x</p>\n<p>eleven <html> twelve</p>\n");
        QTest::newRow("second head") << QByteArray("<head></head><p>x</p>\n<p>thirteen <head> fourteen</p>\n");
        // These rows put a </pre> inside a table cell, select, iframe, noembed, noframes or math
        // element. Blank runs around it show whether the pre's spacing survived.
        QTest::newRow("pre end tag in a table cell") << QByteArray(
            "<p>x</p>\n<pre>  a    b\n<table><tr><td>cell</pre>\n</td></tr></table>  c    d\n  e</pre>\n");
        QTest::newRow("pre end tag in a select")
            << QByteArray("<p>x</p>\n<pre>  a    b\n<select><option>o</pre></select>  c    d\n  e</pre>\n");
        QTest::newRow("pre end tag in an iframe")
            << QByteArray("<p>x</p>\n<pre>  a    b\n<iframe></pre></iframe>  c    d\n  e</pre>\n");
        QTest::newRow("pre end tag in a noembed")
            << QByteArray("<p>x</p>\n<pre>  a    b\n<noembed></pre></noembed>  c    d\n  e</pre>\n");
        QTest::newRow("pre end tag in a noframes")
            << QByteArray("<p>x</p>\n<pre>  a    b\n<noframes></pre></noframes>  c    d\n  e</pre>\n");
        QTest::newRow("pre end tag in a math mi")
            << QByteArray("<p>x</p>\n<pre>  a    b\n<math><mi></pre></mi></math>  c    d\n  e</pre>\n");
        QTest::newRow("svg with a blank after its slash")
            << QByteArray("<p>x</p>\n<p>Icon: <svg width=\"20\" height=\"20\" / ><circle cx=\"10\" cy=\"10\" r=\"5\" />"
                          "</svg> done</p>\n");
        QTest::newRow("math with a blank after its slash")
            << QByteArray("<p>x</p>\n<p>Sum: <math / ><mi>x</mi><mo>+</mo><mn>1</mn></math> done</p>\n");
        QTest::newRow("svg child with a blank after its slash")
            << QByteArray("<p>x</p>\n<p><svg><g / ><circle r=\"1\" /></g></svg>  done</p>\n");
        QTest::newRow("webbot comment after a <")
            << QByteArray("<p>x</p>\n<p>if a <<!--webbot bot=\"Timestamp\" -->b> then</p>\n<p>more text</p>\n");
        QTest::newRow("webbot comment inside a character reference")
            << QByteArray("<p>x</p>\n<p>fish &am<!--webbot bot=\"Timestamp\" -->p; chips</p>\n");
        QTest::newRow("svg closed by a blank slash, then br") << QByteArray("<p>x</p>\n<p>a <svg/ ><br/> b</p>\n");
        // A word is placed between table rows, outside any cell.
        QTest::newRow("text written straight into a table")
            << QByteArray("<p>x</p>\nbefore <table>\n<tr><td>a</td></tr>\n inside \n<tr><td>b</td></tr>\n</table>\n");
    }
    void reducedPagesReadTheSame()
    {
        QFETCH(QByteArray, page);
        const QByteArray out = compressed(page);
        // The output must shrink. Otherwise a compressor that changed nothing would pass the
        // reading check.
        QVERIFY2(out.size() < page.size(), "nothing was compressed");
        const QString verdict = readingOf(page, out);
        // The verdict must be exactly "same". On failure the message carries the verdict and the
        // compressed page.
        QVERIFY2(verdict == u"same", qPrintable(verdict + QStringLiteral("\ncompressed: ") + QString::fromUtf8(out)));
    }

    // The reading tells apart what a faulty compression made of those pages.
    void readingSeesTheFaults_data()
    {
        // Each after is a hand-made faulty compression of before, so the reading must report a
        // difference.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("script compressed after its first </script>")
            << QByteArray(
                   "<script><!--\ndocument.write('<script src=\"c.js\"></script>'); // hit\nvar g = \"a    b\";\n"
                   "//--></script>")
            << QByteArray("<script><!--\ndocument.write('<script src=\"c.js\"></script>'); // hit var g = \"a b\"; "
                          "//--></script>");
        QTest::newRow("words joined beside an ignored tag")
            << QByteArray("<p>one <body> two</p>") << QByteArray("<p>one<body>two</p>");
        QTest::newRow("pre collapsed after a </pre> in a cell")
            << QByteArray("<pre><table><tr><td></pre></td></tr></table>  c    d\n  e</pre>")
            << QByteArray("<pre><table><tr><td></pre></td></tr></table> c d e</pre>");
        QTest::newRow("svg closed by its slash") << QByteArray("<svg width=\"20\" / ><circle r=\"5\" /></svg>")
                                                 << QByteArray("<svg width=\"20\" /><circle r=\"5\" /></svg>");
        QTest::newRow("webbot comment gone after a <")
            << QByteArray("if a <<!--webbot bot=\"T\" -->b> then") << QByteArray("if a <b> then");
        QTest::newRow("text in a table joined") << QByteArray("before <table><tr><td>a</td></tr> inside </table>")
                                                << QByteArray("before<table><tr><td>a</td></tr>inside</table>");
        QTest::newRow("pre text changed") << QByteArray("<pre>a  b</pre>") << QByteArray("<pre>a b</pre>");
        QTest::newRow("attribute changed")
            << QByteArray("<a title=\"a  b\">x</a>") << QByteArray("<a title=\"a b\">x</a>");
        QTest::newRow("image glued to a word") << QByteArray("a <img src=x> b") << QByteArray("a<img src=x>b");
        QTest::newRow("comment lost") << QByteArray("a<!-- c -->b") << QByteArray("ab");
    }
    void readingSeesTheFaults()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString verdict = readingOf(before, after);
        // Only the script's difference report contains this text. A message saying the script
        // failed to run does not, so such a failure fails the test as well.
        QVERIFY2(verdict.contains(u" differ at item "), qPrintable(verdict));
    }

    // Generated pages read the same after compression, and compressing again changes nothing.
    void generatedPagesReadTheSame()
    {
        const std::uint64_t from = seed();
        PageGenerator generator(from);
        Readings readings;
        QVERIFY(readings.isValid());
        // 4000 pages are compressed first and then read in a single script run.
        const int count = 4000;
        QList<QByteArray> pages;
        for (int i = 0; i < count; ++i) {
            const QByteArray page = generator.page();
            const QByteArray out = compressed(page);
            // A page whose output changes on a second pass stops the test at once. The message
            // shows its index, the seed, and both outputs.
            QVERIFY2(compressed(out) == out,
                     qPrintable(QStringLiteral("page %1 of seed %2 changes again:\n%3\n---\n%4")
                                    .arg(i)
                                    .arg(from)
                                    .arg(QString::fromUtf8(out), QString::fromUtf8(compressed(out)))));
            readings.add(QString::number(i), page, out);
            // The original pages are kept so a failing one can be shown with its compressed form.
            pages << page;
        }
        QString error;
        // The timeout is 600000 ms, ten minutes, for the whole batch.
        QVERIFY2(readings.run(&error, 600000), qPrintable(error));
        QStringList failures;
        // All differing pages are collected, but only their count and the first one are printed.
        for (int i = 0; i < count; ++i) {
            const QString verdict = readings.verdict(QString::number(i));
            if (verdict != u"same")
                failures << QStringLiteral("page %1: %2\n%3\n---\n%4")
                                .arg(i)
                                .arg(verdict, QString::fromUtf8(pages.at(i)),
                                     QString::fromUtf8(compressed(pages.at(i))));
        }
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("seed %1 (TESSALINE_COMPRESSOR_SEED), %2 of %3 pages differ; the first:\n%4")
                                .arg(from)
                                .arg(failures.size())
                                .arg(count)
                                .arg(failures.value(0))));
    }

    // The same over every page of Debian's Python and Qt documentation.
    void corpusReadsTheSame()
    {
        const QStringList pages = corpusPages();
        // Skips rather than fails when neither documentation folder yields a page.
        if (pages.isEmpty())
            QSKIP("neither python3-doc nor qtbase5-doc-html is installed");
        Readings readings;
        QVERIFY(readings.isValid());
        for (const QString &path : pages) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray page = file.readAll();
            const QByteArray out = compressed(page);
            QVERIFY2(compressed(out) == out, qPrintable(path + QStringLiteral(" changes when compressed again")));
            // The file path serves as both the pair's name and its before page, so verdicts are
            // looked up by path.
            readings.add(path, path, out);
        }
        QString error;
        // The timeout is 1400000 ms, about 23 minutes, for the whole corpus in one run.
        QVERIFY2(readings.run(&error, 1400000), qPrintable(error));
        QStringList failures;
        for (const QString &path : pages)
            if (const QString verdict = readings.verdict(path); verdict != u"same")
                failures << path + QStringLiteral(": ") + verdict;
        // Reports how many pages differ and lists at most the first five.
        QVERIFY2(failures.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 pages differ:\n").arg(failures.size()).arg(pages.size()) +
                            failures.mid(0, 5).join(u'\n')));
    }

    // Compressing the compressor's output again changes nothing, with every pass too.
    void compressingTwiceChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("page");
        // everyPass switches on the three extra passes, so their output is checked for stability
        // too.
        QTest::addColumn<bool>("everyPass");
        QTest::newRow("svg with a blank slash, then br") << QByteArray("<svg/ ><br/>") << false;
        QTest::newRow("value of a slash, unquoted") << QByteArray("<source alt=\"/\" >") << true;
        QTest::newRow("value ending in a slash, unquoted") << QByteArray("<img src=\"a/\" alt=\"b/\" >") << true;
        QTest::newRow("value ending in a slash before a slash") << QByteArray("<img alt=\"b/\" />") << true;
        QTest::newRow("webbot after a <") << QByteArray("a <<!--webbot bot=\"x\" -->b> c") << false;
        QTest::newRow("two webbots after a <")
            << QByteArray("<<!--webbot bot=\"a\" --><!--webbot bot=\"b\" -->i>c") << false;
        QTest::newRow("centred paragraph with quotes") << QByteArray("<p align=\"center\">a</p>\n<p>b</p>") << true;
        QTest::newRow("centred paragraph ended by the next one")
            << QByteArray("<p align=center>a\n<p align=center>b</p>\nc</p>") << true;
        // A truncated page that ends in a lone "<".
        QTest::newRow("blockquote written as a list, in a list item")
            << QByteArray("<table><li><blockquote></li>\n<") << true;
    }
    void compressingTwiceChangesNothing()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, everyPass);
        const QByteArray once = compressed(page, everyPass);
        // Both passes use the same flags, so any difference comes from the compressor itself
        // rather than from a change in settings.
        QCOMPARE(compressed(once, everyPass), once);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included below is
// needed for its slots to be found.
TESSALINE_TEST_MAIN(TestCompressedReading, QCoreApplication)
#include "tst_compressedreading.moc"
