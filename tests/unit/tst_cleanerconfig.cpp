// The Code Cleaner's configuration, encodings and log, checked against the installed
// tidy: every written option is one tidy knows, every encoding choice keeps the
// characters, and the log is shown whole behind the explanation.

#include "TestSupport.h"
#include "sitetools/CleanerMarkup.h"
#include "sitetools/TidyOptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace CodeCleaner;

// Checks the Code Cleaner against the tidy program on the PATH. ConfigLines and ConfigFile produce
// the option text; runTidy writes a page and that text into a temporary folder, runs tidy there
// and reads back the rewritten page, the log and tidy's own output. The data-driven slots compare
// these results with expected option lines, exit codes and characters. The helpers around a run
// are tested on fixed strings: EncodingForDocument picks a choice from a charset name,
// LogForDisplay builds the shown message, PrepareForTidy rewrites xmp blocks as escaped pre
// blocks, and RestoreTextareaValues and DropAddedDuplicateIds compare the cleaned text with the
// original. The metatype declaration lets Encoding values sit in QTest data columns.
Q_DECLARE_METATYPE(CodeCleaner::Encoding)

namespace
{

// Characters the page must keep, whatever the encoding choice writes.
const QString Sample = QStringLiteral("caf\u00e9 \u20ac \u65e5");

// Result of one tidy run; exitCode stays -1 whenever the folder, the files or the process fail
// before tidy finishes, which the tests read as tidy not having run.
struct TidyRun {
    int exitCode = -1;
    QString log;    // error.log
    QString text;   // the file written back, decoded as the choice says
    QString output; // tidy's own stderr (where it complains about the configuration)
};

// Writes page as UTF-8 and the configuration from options into a fresh folder, runs tidy there
// with relative file names, and collects the exit code, tidy's merged output, the error log and
// the page file. The default configuration starts with write-back (see startOptions), so tidy
// rewrites the page file in place, and the same QFile is reopened afterwards to read the result;
// when tidy refuses, the file still holds the input.
TidyRun runTidy(const QString &page, const Options &options)
{
    TidyRun run;
    // QTemporaryDir removes the folder and its files when it goes out of scope, so every early
    // return leaves nothing behind.
    QTemporaryDir folder;
    if (!folder.isValid())
        return run;
    QFile text(folder.filePath(QLatin1String(TextFileName)));
    QFile config(folder.filePath(QLatin1String(ConfigFileName)));
    if (!text.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
        return run;
    text.write(page.toUtf8());
    text.close();
    config.write(ConfigFile(options));
    config.close();
    QProcess tidy;
    // The configuration names the error file by a relative name, so the working directory is what
    // puts the log where LogFileName finds it.
    tidy.setWorkingDirectory(folder.path());
    tidy.start(QStringLiteral("tidy"),
               {QStringLiteral("-config"), QLatin1String(ConfigFileName), QLatin1String(TextFileName)});
    // Sixty seconds at most; on a timeout the result keeps exitCode -1.
    if (!tidy.waitForFinished(60000))
        return run;
    run.exitCode = tidy.exitCode();
    // Configuration complaints come on stderr, so both streams are kept and searched together by
    // tidyKnowsEveryOption.
    run.output = QString::fromUtf8(tidy.readAllStandardError() + tidy.readAllStandardOutput());
    QFile log(folder.filePath(QLatin1String(LogFileName)));
    // A missing log leaves run.log empty rather than failing the run.
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll());
    // The page is decoded with the same encoding choice that wrote it; e.g. a Latin1 output is not
    // valid UTF-8 and would be read wrongly otherwise.
    if (text.open(QIODevice::ReadOnly))
        run.text = DecodeCleanedText(text.readAll(), options.encoding);
    return run;
}

// The three sample characters as tidy may write them: as they are, or as entities.
QString resolveEntities(QString text)
{
    // Named and decimal forms are undone for the first two characters and the decimal form for the
    // third, so an ASCII or Latin1 output compares equal to Sample after this pass.
    text.replace(QLatin1String("&eacute;"), QStringLiteral("\u00e9"));
    text.replace(QLatin1String("&#233;"), QStringLiteral("\u00e9"));
    text.replace(QLatin1String("&euro;"), QStringLiteral("\u20ac"));
    text.replace(QLatin1String("&#8364;"), QStringLiteral("\u20ac"));
    text.replace(QLatin1String("&#26085;"), QStringLiteral("\u65e5"));
    return text;
}

// Wraps body in a minimal document with an HTML5 doctype and CRLF line ends, so tidy gets a
// complete page; the refused case in outcomes is passed unwrapped instead.
QString page(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n") + body +
           QStringLiteral("\r\n</body>\r\n</html>\r\n");
}

} // namespace

// QtTest runs initTestCase first and each slot once per row of the _data slot of the same name.
class TestCleanerConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startOptions();
    void optionLines_data();
    void optionLines();
    void tidyKnowsEveryOption_data();
    void tidyKnowsEveryOption();
    void encodingKeepsCharacters_data();
    void encodingKeepsCharacters();
    void outcomes_data();
    void outcomes();
    void documentEncoding_data();
    void documentEncoding();
    void logForDisplay_data();
    void logForDisplay();
    void prepareForTidy_data();
    void prepareForTidy();
    void restoreTextareaValues_data();
    void restoreTextareaValues();
    void dropAddedDuplicateIds_data();
    void dropAddedDuplicateIds();
};

void TestCleanerConfig::initTestCase()
{
    // Stops the whole run early when no tidy executable is on the PATH, since runTidy starts it by
    // bare name.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty(), "the tidy package is needed");
}

void TestCleanerConfig::startOptions()
{
    // With default options the first line is quiet and the third the error file; the other options
    // are checked by membership only, so their order may change without breaking this.
    const QStringList lines = ConfigLines(Options());
    QCOMPARE(lines.first(), QStringLiteral("quiet: yes"));
    QCOMPARE(lines.at(2), QStringLiteral("error-file: error.log"));
    QVERIFY(lines.contains(QStringLiteral("indent: no")));
    QVERIFY(lines.contains(QStringLiteral("doctype: auto")));
    QVERIFY(lines.contains(QStringLiteral("input-encoding: utf8")));
    QVERIFY(lines.contains(QStringLiteral("output-encoding: ascii")));
    QVERIFY(lines.contains(QStringLiteral("wrap: 66")));
    QVERIFY(lines.contains(QStringLiteral("quote-marks: yes")));
    QVERIFY(lines.contains(QStringLiteral("fix-backslash: yes")));
    QVERIFY(lines.contains(QStringLiteral("omit-optional-tags: no")));
    QVERIFY(lines.contains(QStringLiteral("keep-tabs: yes")));
    QVERIFY(lines.contains(QStringLiteral("new-blocklevel-tags: lh")));
    // Forty options less "split" and "drop-font-tags", with the encoding said in two lines,
    // and the two that keep tabs and name the list header.
    QCOMPARE(lines.size(), 41);
    // None of these prefixes may begin any line; with the default choice the encoding goes on
    // separate input and output lines, so no char-encoding line appears.
    for (const char *gone : {"quite:", "hide-endtags:", "split:", "drop-font-tags:", "add-xml-pi:", "char-encoding:"})
        for (const QString &line : lines)
            QVERIFY2(!line.startsWith(QLatin1String(gone)), gone);
    // ConfigFile joins the same lines with CRLF, the last line included; write-back as the second
    // line is what lets runTidy read the cleaned page from the file it wrote.
    const QByteArray file = ConfigFile(Options());
    QVERIFY(file.startsWith("quiet: yes\r\nwrite-back: yes\r\n"));
    QVERIFY(file.endsWith("output-xhtml: no\r\n"));
}

void TestCleanerConfig::optionLines_data()
{
    // Each row names one change from the default Options and lists lines that must then appear;
    // other lines are not checked here.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("hide end tags") << "hideEndTags" << QStringList{"omit-optional-tags: yes"};
    QTest::newRow("indent auto") << "indentAuto" << QStringList{"indent: auto"};
    QTest::newRow("indent yes") << "indentYes" << QStringList{"indent: yes"};
    QTest::newRow("strict") << "strict" << QStringList{"doctype: strict"};
    QTest::newRow("loose") << "loose" << QStringList{"doctype: loose"};
    // Raw is written as a single char-encoding line, while Latin1 keeps UTF-8 input and changes
    // only the output.
    QTest::newRow("raw") << "raw" << QStringList{"char-encoding: raw"};
    QTest::newRow("latin1") << "latin1" << QStringList{"input-encoding: utf8", "output-encoding: latin1"};
    // ISO2022 is passed to tidy as UTF-8 in both directions.
    QTest::newRow("iso2022 written as utf8")
        << "iso2022" << QStringList{"input-encoding: utf8", "output-encoding: utf8"};
    QTest::newRow("add xml pi") << "addXmlDecl" << QStringList{"add-xml-decl: yes"};
    QTest::newRow("wrap typed") << "wrap" << QStringList{"wrap: 120"};
    // A wrap value containing CRLF must not start a line of its own: the break is dropped, so 80,
    // CRLF and clean: yes end up as the single line wrap: 80clean: yes, and no separate clean
    // option reaches tidy.
    QTest::newRow("no line break gets through a box") << "wrapBreak" << QStringList{"wrap: 80clean: yes"};
}

void TestCleanerConfig::optionLines()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    // Options starts from its defaults in every row and only the field named by change is altered;
    // an unknown change keeps the defaults.
    Options o;
    if (change == "hideEndTags")
        o.hideEndTags = true;
    else if (change == "indentAuto")
        o.indent = Indent::Auto;
    else if (change == "indentYes")
        o.indent = Indent::Yes;
    else if (change == "strict")
        o.docType = DocType::Strict;
    else if (change == "loose")
        o.docType = DocType::Loose;
    else if (change == "raw")
        o.encoding = Encoding::Raw;
    else if (change == "latin1")
        o.encoding = Encoding::Latin1;
    else if (change == "iso2022")
        o.encoding = Encoding::ISO2022;
    else if (change == "addXmlDecl")
        o.addXmlDecl = true;
    else if (change == "wrap")
        o.wrap = QStringLiteral("120");
    else if (change == "wrapBreak")
        o.wrap = QStringLiteral("80\r\nclean: yes");
    const QStringList lines = ConfigLines(o);
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line));
    // For wrapBreak exactly one line holds clean: yes, the joined wrap line itself; zero in every
    // other row shows the defaults do not turn clean on.
    QCOMPARE(lines.filter(QStringLiteral("clean: yes")).size(), change == "wrapBreak" ? 1 : 0);
}

// Every box checked, every choice of each group: tidy reports no unknown option and no
// bad value.
void TestCleanerConfig::tidyKnowsEveryOption_data()
{
    QTest::addColumn<int>("variant");
    // Five rows, variant 0 to 4: odd variants set every box and even ones clear them, with the
    // quote options going the opposite way, so both settings of every box reach tidy.
    for (int n = 0; n < 5; ++n)
        QTest::newRow(qPrintable(QStringLiteral("variant %1").arg(n))) << n;
}

void TestCleanerConfig::tidyKnowsEveryOption()
{
    QFETCH(int, variant);
    Options o;
    const bool all = variant % 2 == 1;
    o.wrapAttributes = o.wrapScriptLiterals = o.indentAttributes = o.hideEndTags = all;
    o.numericEntities = o.breakBeforeBr = o.uppercaseTags = o.uppercaseAttributes = o.clean = all;
    o.fixBadComments = o.wrapAsp = o.wrapJste = o.wrapPhp = o.addXmlDecl = o.outputXhtml = all;
    o.quoteMarks = o.quoteNbsp = o.quoteAmpersand = o.fixBackslash = !all;
    // variant % 3 and variant % 4 cycle through the indent and doctype choices, and variant itself
    // takes each of the five encodings once; e.g. variant 3 gives all boxes set with Indent(0),
    // DocType(3) and Encoding(3).
    o.indent = Indent(variant % 3);
    o.docType = DocType(variant % 4);
    o.encoding = Encoding(variant);
    // The page is the same in every row; only the options differ.
    const TidyRun run = runTidy(page(QStringLiteral("<p>text</p>")), o);
    QVERIFY2(run.exitCode >= 0, "tidy did not run");
    // Complaints may come on stderr or in the log, so both are searched at once, and a failing
    // check prints all of it.
    const QString said = run.output + run.log;
    QVERIFY2(!said.contains(QLatin1String("unknown option"), Qt::CaseInsensitive), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("bad argument"), Qt::CaseInsensitive), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("bad value"), Qt::CaseInsensitive), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("Config:"), Qt::CaseInsensitive), qPrintable(said));
    // Exit 0 or 1 means tidy accepted the configuration and wrote the page; 2 would mean it
    // refused.
    QVERIFY(run.exitCode == 0 || run.exitCode == 1);
}

void TestCleanerConfig::encodingKeepsCharacters_data()
{
    QTest::addColumn<CodeCleaner::Encoding>("encoding");
    QTest::newRow("ASCII") << Encoding::ASCII;
    QTest::newRow("Raw") << Encoding::Raw;
    QTest::newRow("Latin1") << Encoding::Latin1;
    QTest::newRow("ISO2022") << Encoding::ISO2022;
    QTest::newRow("UTF8") << Encoding::UTF8;
}

void TestCleanerConfig::encodingKeepsCharacters()
{
    QFETCH(CodeCleaner::Encoding, encoding);
    Options o;
    o.encoding = encoding;
    // Sample sits inside one paragraph, and runTidy writes it as UTF-8.
    const TidyRun run = runTidy(page(QStringLiteral("<p>") + Sample + QStringLiteral("</p>")), o);
    QCOMPARE(run.exitCode, 0);
    // Every choice must keep the three characters once entities are resolved; ASCII and Latin1 may
    // write some of them as entities.
    QVERIFY2(resolveEntities(run.text).contains(Sample), qPrintable(run.text));
    // For UTF8, Raw and ISO2022 the characters must come back as characters, without entities.
    if (encoding == Encoding::UTF8 || encoding == Encoding::Raw || encoding == Encoding::ISO2022)
        QVERIFY(run.text.contains(Sample));
}

void TestCleanerConfig::outcomes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("diagnostics");
    // Exit codes follow tidy: 0 for a clean page, 1 for warnings only, 2 for errors; diagnostics
    // says whether LogForDisplay shows anything.
    QTest::newRow("clean page") << page(QStringLiteral("<p>fine</p>")) << 0 << false;
    // An unclosed b inside p is only a warning: tidy still writes the page and closes the element.
    QTest::newRow("warnings") << page(QStringLiteral("<p><b>unclosed</p>")) << 1 << true;
    // An element tidy does not know, in HTML: it will not write the page.
    QTest::newRow("refused") << QStringLiteral("<html><body><p>a</p><foo:bar>b</foo:bar></body></html>") << 2 << true;
}

void TestCleanerConfig::outcomes()
{
    QFETCH(QString, text);
    QFETCH(int, exitCode);
    QFETCH(bool, diagnostics);
    // Default options throughout, so the page is read back with the default encoding choice.
    const TidyRun run = runTidy(text, Options());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(!LogForDisplay(run.log).isEmpty(), diagnostics);
    // On refusal tidy leaves the file as runTidy wrote it, so it decodes back to exactly the input
    // text.
    if (exitCode == 2) {
        QVERIFY(run.log.contains(QLatin1String("This document has errors that must be fixed before")));
        QCOMPARE(run.text, text);
    }
    // With warnings the file is rewritten and the missing end tag is added.
    if (exitCode == 1)
        QVERIFY(run.text.contains(QLatin1String("</b>")));
}

void TestCleanerConfig::documentEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<CodeCleaner::Encoding>("expected");
    // Only UTF-8 and the two Western single-byte names get their own choices; any other name, an
    // empty one included, falls back to ASCII, where non-ASCII characters survive as entities.
    QTest::newRow("UTF-8") << "UTF-8" << Encoding::UTF8;
    QTest::newRow("windows-1252") << "windows-1252" << Encoding::Latin1;
    QTest::newRow("ISO-8859-1") << "ISO-8859-1" << Encoding::Latin1;
    QTest::newRow("UTF-16LE") << "UTF-16LE" << Encoding::ASCII;
    QTest::newRow("Shift_JIS") << "Shift_JIS" << Encoding::ASCII;
    QTest::newRow("unknown") << "" << Encoding::ASCII;
}

void TestCleanerConfig::documentEncoding()
{
    QFETCH(QString, name);
    QFETCH(CodeCleaner::Encoding, expected);
    QCOMPARE(EncodingForDocument(name), expected);
}

void TestCleanerConfig::logForDisplay_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("shown");
    // The fixed two-sentence preface, ending in a blank line, that LogForDisplay puts before any
    // shown diagnostic.
    const QString head = QStringLiteral(
        "Errors or warnings were found when cleaning the document!\r\n"
        "If errors were detected, they will need to be corrected before the document can be cleaned.\r\n\r\n");
    // An empty log, or one with no diagnostic lines, shows nothing at all, not even the preface.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no diagnostic") << "Config: something else\n"
                                   << "";
    // A single diagnostic follows the preface, with its trailing line feed removed.
    QTest::newRow("one warning, shown whole") << "line 3 column 5 - Warning: missing </b> before </p>\n"
                                              << head + "line 3 column 5 - Warning: missing </b> before </p>";
    // Fourteen diagnostic lines must all appear; none is dropped to shorten the message.
    QString many;
    for (int n = 1; n <= 14; ++n)
        many += QStringLiteral("line %1 column 1 - Info: note %1\n").arg(n);
    QString manyShown = head + many;
    // The expected text drops the final line feed and turns each LF into CRLF, then undoes the
    // doubling this causes on the preface's own line ends; e.g. the preface's first line end CRLF
    // becomes CR CR LF after the first replace and CRLF again after the second.
    manyShown.chop(1);
    manyShown.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    manyShown.replace(QLatin1String("\r\r\n"), QLatin1String("\r\n"));
    QTest::newRow("fourteen lines, none cut") << many << manyShown;
    // The refusal notice tidy appends is part of the shown text, already in CRLF, with only its
    // final line end removed.
    QTest::newRow("refusal")
        << "line 1 column 20 - Error: <foo:bar> is not recognized!\r\nThis document has errors that must be fixed "
           "before\r\nusing HTML Tidy to generate a tidied up version.\r\n"
        << head + "line 1 column 20 - Error: <foo:bar> is not recognized!\r\nThis document has errors that must be "
                  "fixed before\r\nusing HTML Tidy to generate a tidied up version.";
}

void TestCleanerConfig::logForDisplay()
{
    QFETCH(QString, log);
    QFETCH(QString, shown);
    QCOMPARE(LogForDisplay(log), shown);
}


void TestCleanerConfig::prepareForTidy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prepared");
    // An xmp block becomes pre with its content escaped, so tags inside it show as text and not as
    // markup.
    QTest::newRow("xmp") << "<xmp><b>not bold</b></xmp>"
                         << "<pre>&lt;b&gt;not bold&lt;/b&gt;</pre>";
    // Tag names match in any case, attributes and a space before the closing bracket are kept, and
    // an existing reference is escaped again so it still shows as written.
    QTest::newRow("xmp in capitals, references as written")
        << "<XMP class=\"c\">a &amp; b</XMP >" << "<pre class=\"c\">a &amp;amp; b</pre >";
    // A line feed right after the opening tag is doubled: HTML parsers drop one line feed directly
    // after <pre>, so the content keeps its own.
    QTest::newRow("xmp opening with a line feed") << "<xmp>\nx</xmp>"
                                                  << "<pre>\n\nx</pre>";
    QTest::newRow("empty xmp") << "<xmp></xmp>"
                               << "<pre></pre>";
    // An xmp inside a comment or a script is left alone, and so is a textarea.
    QTest::newRow("xmp in a comment") << "<!-- <xmp><b></xmp> -->"
                                      << "<!-- <xmp><b></xmp> -->";
    QTest::newRow("xmp in a script") << "<script>s = '<xmp><b>';</script>"
                                     << "<script>s = '<xmp><b>';</script>";
    QTest::newRow("textarea untouched") << "<textarea name=t>  <b>raw</textarea>"
                                        << "<textarea name=t>  <b>raw</textarea>";
}

void TestCleanerConfig::prepareForTidy()
{
    QFETCH(QString, text);
    QFETCH(QString, prepared);
    QCOMPARE(PrepareForTidy(text), prepared);
    // The same rewrite must hold with other content around the block, so the result does not
    // depend on where in the page the block sits.
    const QString around = QStringLiteral("<p>before</p>\r\n%1\r\n<p>after</p>");
    QCOMPARE(PrepareForTidy(around.arg(text)), around.arg(prepared));
}

void TestCleanerConfig::restoreTextareaValues_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("expected");
    // Tidy drops leading blanks from a textarea value; the original value, with its CRLF and tab,
    // is put back while the cleaned text around the element is kept.
    QTest::newRow("leading blanks dropped") << "<form><textarea name=\"t\">  raw\r\n\tx</textarea></form>"
                                            << "<form>\n<textarea name=\"t\">raw\n\tx</textarea></form>"
                                            << "<form>\n<textarea name=\"t\">  raw\r\n\tx</textarea></form>";
    // A value of blanks only, emptied by tidy, comes back whole.
    QTest::newRow("blanks only") << "<textarea>\t </textarea>"
                                 << "<textarea></textarea>"
                                 << "<textarea>\t </textarea>";
    // A value that differs only in how it is written stays as tidy wrote it: the entity stands for
    // the same character, and a line feed right after the opening tag is one HTML drops anyway, so
    // the second pair holds the same value.
    QTest::newRow("same value, written otherwise, stays")
        << "<textarea>caf\u00e9 &lt;</textarea>\n<TEXTAREA>\n  x</TEXTAREA>"
        << "<textarea>caf&eacute; &lt;</textarea>\n<textarea>  x</textarea>"
        << "<textarea>caf&eacute; &lt;</textarea>\n<textarea>  x</textarea>";
    // Textareas are paired in order: the first pair already matches, and the second gets its
    // leading blank back.
    QTest::newRow("second of two") << "<textarea>a</textarea><textarea> b</textarea>"
                                   << "<textarea>a</textarea>\n<textarea>b</textarea>"
                                   << "<textarea>a</textarea>\n<textarea> b</textarea>";
    // When the cleaned text has a different number of textareas, no pairing is made and the
    // cleaned text is returned unchanged.
    QTest::newRow("not the same textareas")
        << "<textarea> a</textarea><textarea> b</textarea>"
        << "<textarea>a</textarea>"
        << "<textarea>a</textarea>";
    // Textareas inside comments are neither counted nor restored.
    QTest::newRow("in a comment") << "<!-- <textarea> a</textarea> -->"
                                  << "<!-- <textarea>a</textarea> -->"
                                  << "<!-- <textarea>a</textarea> -->";
}

void TestCleanerConfig::restoreTextareaValues()
{
    QFETCH(QString, original);
    QFETCH(QString, cleaned);
    QFETCH(QString, expected);
    QCOMPARE(RestoreTextareaValues(original, cleaned), expected);
}

void TestCleanerConfig::dropAddedDuplicateIds_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("expected");
    // When tidy adds an id equal to an anchor's name and the original page already had that id on
    // another element, the added id is removed together with the space before it.
    QTest::newRow("anchor beside an id")
        << "<h2 id=\"details\">D</h2><a name=\"details\">x</a>"
        << "<h2 id=\"details\">D</h2>\n<a name=\"details\" id=\"details\">x</a>"
        << "<h2 id=\"details\">D</h2>\n<a name=\"details\">x</a>";
    // An anchor whose name matches no other id keeps the id tidy gave it.
    QTest::newRow("anchor alone keeps its id") << "<a name=\"d\">x</a>"
                                               << "<a name=\"d\" id=\"d\">x</a>"
                                               << "<a name=\"d\" id=\"d\">x</a>";
    // Two anchors with one name: the first keeps the added id and later ones lose it, so the page
    // gains no duplicate.
    QTest::newRow("anchor named twice") << "<a name=\"d\">x</a><a name=\"d\">y</a>"
                                        << "<a name=\"d\" id=\"d\">x</a> <a name=\"d\" id=\"d\">y</a>"
                                        << "<a name=\"d\" id=\"d\">x</a> <a name=\"d\">y</a>";
    // If the original already had the id on a later anchor, that anchor keeps it and the id added
    // to the earlier one is dropped.
    QTest::newRow("the anchor that had the id keeps it")
        << "<a name=\"d\">x</a><a name=\"d\" id=\"d\">y</a>"
        << "<a name=\"d\" id=\"d\">x</a> <a name=\"d\" id=\"d\">y</a>"
        << "<a name=\"d\">x</a> <a name=\"d\" id=\"d\">y</a>";
    // Tag and attribute names match in any case, and an added id that tidy wrapped onto its own
    // line is removed with its line break.
    QTest::newRow("capitals, wrapped") << "<H2 ID=\"d\">D</H2><A NAME=\"d\">x</A>"
                                       << "<H2 ID=\"d\">D</H2>\n<A NAME=\"d\"\nID=\"d\">x</A>"
                                       << "<H2 ID=\"d\">D</H2>\n<A NAME=\"d\">x</A>";
    // Ids that the original page already duplicated are left as they are.
    QTest::newRow("duplicates the page had stay") << "<h2 id=\"d\">D</h2><p id=\"d\">p</p>"
                                                  << "<h2 id=\"d\">D</h2>\n<p id=\"d\">p</p>"
                                                  << "<h2 id=\"d\">D</h2>\n<p id=\"d\">p</p>";
    // An anchor whose id differs from its name is not touched.
    QTest::newRow("other ids untouched") << "<h2 id=\"a\">D</h2><a name=\"b\" id=\"c\">x</a>"
                                         << "<h2 id=\"a\">D</h2><a name=\"b\" id=\"c\">x</a>"
                                         << "<h2 id=\"a\">D</h2><a name=\"b\" id=\"c\">x</a>";
}

void TestCleanerConfig::dropAddedDuplicateIds()
{
    QFETCH(QString, original);
    QFETCH(QString, cleaned);
    QFETCH(QString, expected);
    QCOMPARE(DropAddedDuplicateIds(original, cleaned), expected);
}

TESSALINE_TEST_MAIN(TestCleanerConfig, QCoreApplication)
#include "tst_cleanerconfig.moc"
