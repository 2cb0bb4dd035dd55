/*
 * Exercises the site map scanner and its helpers against a small site that initTestCase writes
 * once under a temporary folder; every row reads that site through m_root. The helper functions
 * SiteMapURL, PageLinkText, FolderDefaultPage and DecodeCharacterReferences are called directly
 * from table-driven rows. Whole scans go through SiteMapScanner: its nodeFound, folderSkipped and
 * lookingIn signals are collected into lists, and its finished signal is awaited with a
 * QSignalSpy. scanFolder wraps that wiring for tests that only need the nodes and the skip
 * messages. scan() does the wiring itself so it can also check each record's path fields and which
 * folders were visited.
 */
#include "sitetools/SiteMapScan.h"

#include "PermissionsApply.h"
#include "TestSupport.h"

#include "core/CharacterEntities.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Writes a file whose path is given as the file system's bytes (a name that is no UTF-8
// cannot go through QFile).
bool writeNative(const QByteArray &path, const QByteArray &bytes)
{
    // Only the parent of the last component is created, and only one level deep, so this suits
    // paths at most one folder below an existing root. A failing mkdir is not checked; the open
    // below then fails instead.
    const qsizetype slash = path.lastIndexOf('/');
    // slash > 0 skips both a name with no slash and a name whose only slash is the first byte.
    if (slash > 0)
        ::mkdir(path.left(slash).constData(), 0755);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // Success needs the single write call to take every byte; a short write counts as failure and
    // is not retried. close still runs after a short write because ok is computed first.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

// Everything one scan reported: the nodes in the order they were emitted, and each skipped folder
// as "folder | reason", so one string check covers both the path and the reason.
struct Scanned {
    QList<TDataRec> nodes;
    QStringList skipped;
};

// Scans root for *.html files only and blocks until finished arrives or ten seconds pass. A
// timeout is recorded as an extra entry in skipped, so a caller expecting no skips fails instead
// of reading a partial node list.
Scanned scanFolder(const QString &root, const QSet<QString> &ignoreFolders = {})
{
    SiteMapScanOptions options;
    options.root = root;
    options.fileTypes = QStringLiteral("*.html;");
    options.ignoreFolders = ignoreFolders;
    SiteMapScanner scanner;
    Scanned result;
    // The lambdas capture result by reference and use the scanner as their context object, so the
    // connections end when the scanner goes out of scope at the end of this function.
    QObject::connect(&scanner, &SiteMapScanner::nodeFound, &scanner,
                     [&](const TDataRec &rec, int) { result.nodes.append(rec); });
    QObject::connect(&scanner, &SiteMapScanner::folderSkipped, &scanner,
                     [&](const QString &folder, const QString &reason) { result.skipped << folder + " | " + reason; });
    // The spy is attached before start, so a finished signal that arrives quickly is still
    // recorded.
    QSignalSpy done(&scanner, &SiteMapScanner::finished);
    scanner.start(options);
    if (!done.wait(10000))
        result.skipped << QStringLiteral("the scan did not finish");
    return result;
}

} // namespace

// One shared fixture site lives under m_dir. Tests that need names the fixture cannot hold, such
// as bytes that are no UTF-8 or a folder without read permission, build their own temporary
// folders instead.
class TestSiteMapScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void urls_data();
    void urls();
    void linkText_data();
    void linkText();
    void defaultPage();
    void characterReferences_data();
    void characterReferences();
    void attributeValueReferences_data();
    void attributeValueReferences();
    void entityTitles_data();
    void entityTitles();
    void namesThatAreNoUtf8_data();
    void namesThatAreNoUtf8();
    void unreadableFolderTold();
    void scan_data();
    void scan();
    void stopEndsTheWorker();

private:
    // Creates every missing parent folder of m_root + relative and writes bytes there. When a
    // check fails, QVERIFY returns from this helper only: the test is marked failed, but the
    // caller keeps running.
    void write(const QString &relative, const QByteArray &bytes);
    // Removed together with its contents when the test object is destroyed, which covers every
    // file initTestCase wrote.
    QTemporaryDir m_dir;
    // Always ends in "/", so relative names are appended without a separator and results compare
    // as m_root + name.
    QString m_root;
};

void TestSiteMapScan::write(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_root + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

void TestSiteMapScan::initTestCase()
{
    m_root = m_dir.path() + "/site/";
    // Each file serves particular rows. index.html has a reference in its title. about.htm has an
    // upper-case tag, surrounding blanks and a literal "<". notitle.html has an empty title. "a
    // b's.html" has no title element, and its name contains a blank and a quote.
    write("index.html", "<html><head><title>Tom &amp; Jerry</title></head></html>");
    write("about.htm", "<TITLE>  About <us>  </TITLE>");
    write("notitle.html", "<title></title>");
    write("a b's.html", "<p>no title element");
    // logo.png, notes.txt and the .css files are there for the file-type filter. sitemap.html is
    // the output file, which scan() expects to be absent from the nodes.
    write("logo.png", "png");
    write("notes.txt", "text");
    write("skip.css", "p{}");
    write("sitemap.html", "<title>old map</title>");
    // docs/ holds index.htm and Docs2/ only welcome.html, which gives FolderDefaultPage one case
    // of each. empty/ holds no page at any depth, and private/ is the folder one scan row ignores.
    write("docs/index.htm", "<title>Docs</title>");
    write("docs/deep/page.html", "<title>Deep</title>");
    write("Docs2/welcome.html", "<title>W</title>");
    write("empty/style.css", "p{}");
    write("empty/inner/x.css", "p{}");
    write("private/secret.html", "<title>Secret</title>");
    write("private/more/also.html", "<title>Also</title>");
    // These two names differ only in case. mixed/ therefore gets no default page, and the scan row
    // ignoring "Mixed/" and "Index.html" shows that ignore entries match exactly, case included.
    write("mixed/Page.html", "<title>Upper</title>");
    write("mixed/page.html", "<title>Lower</title>");
}

void TestSiteMapScan::urls_data()
{
    // The paths need not exist, since "docs/q?a#b.html" and "50%.html" are never written; only the
    // path text is turned into a URL relative to the root. "/" is kept, reserved characters are
    // percent-encoded, and non-ASCII characters become their UTF-8 bytes. "%" itself becomes
    // "%25", so the URL decodes back to the name.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("url");
    QTest::newRow("root page") << "index.html"
                               << "index.html";
    QTest::newRow("sub folder") << "docs/deep/page.html"
                                << "docs/deep/page.html";
    QTest::newRow("blank and quote") << "a b's.html"
                                     << "a%20b%27s.html";
    QTest::newRow("hash and question mark") << "docs/q?a#b.html"
                                            << "docs/q%3Fa%23b.html";
    QTest::newRow("percent sign") << "50%.html"
                                  << "50%25.html";
    QTest::newRow("UTF-8 name") << "caf\u00e9/\u65e5.html"
                                << "caf%C3%A9/%E6%97%A5.html";
}

void TestSiteMapScan::urls()
{
    QFETCH(QString, relative);
    QFETCH(QString, url);
    QCOMPARE(SiteMapURL(m_root + relative, m_root), url);
}

void TestSiteMapScan::linkText_data()
{
    // With titles on, the decoded title is used exactly as written, including blanks at either end
    // and a literal "<". Every other case falls back to the file name: an empty or missing title,
    // titles off, a type that is not a page, and a file that does not exist (gone.html is never
    // written).
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("titles");
    QTest::addColumn<QString>("text");
    QTest::newRow("title decoded") << "index.html" << true << "Tom & Jerry";
    QTest::newRow("blanks and < kept") << "about.htm" << true << "  About <us>  ";
    QTest::newRow("empty title") << "notitle.html" << true << "notitle.html";
    QTest::newRow("no title element") << "a b's.html" << true << "a b's.html";
    QTest::newRow("titles off") << "index.html" << false << "index.html";
    QTest::newRow("not a page type") << "notes.txt" << true << "notes.txt";
    QTest::newRow("unreadable") << "gone.html" << true << "gone.html";
}

void TestSiteMapScan::linkText()
{
    QFETCH(QString, relative);
    QFETCH(bool, titles);
    QFETCH(QString, text);
    QCOMPARE(PageLinkText(m_root + relative, titles), text);
}

void TestSiteMapScan::defaultPage()
{
    // The root and docs/ give their index page. Docs2/, holding only welcome.html, gives that
    // file. mixed/, holding Page.html and page.html, gives an empty string.
    QCOMPARE(FolderDefaultPage(m_root), m_root + "index.html");
    QCOMPARE(FolderDefaultPage(m_root + "docs/"), m_root + "docs/index.htm");
    QCOMPARE(FolderDefaultPage(m_root + "Docs2/"), m_root + "Docs2/welcome.html");
    QCOMPARE(FolderDefaultPage(m_root + "mixed/"), QString());
}

// Character references in text, decoded as browsers decode them.
void TestSiteMapScan::characterReferences_data()
{
    // Numeric references may be decimal or hexadecimal, with x in either case. Zero, a surrogate
    // and a value above 0x10FFFF each become U+FFFD. Numbers from 128 to 159 map as Windows-1252
    // does, so 150 gives an en dash and 128 the euro sign.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("the first five") << "a &lt;b&gt; &amp; &quot;c&quot; &apos;" << "a <b> & \"c\" '";
    QTest::newRow("accented letter") << "Caf&eacute;" << "Caf\u00e9";
    QTest::newRow("dashes") << "a &mdash; b &ndash; c" << "a \u2014 b \u2013 c";
    QTest::newRow("no-break space") << "a&nbsp;b" << "a\u00a0b";
    QTest::newRow("mixed-case name") << "&Omega;&omega;" << "\u03a9\u03c9";
    QTest::newRow("two code points") << "&NotNestedGreaterGreater;" << "\u2aa2\u0338";
    QTest::newRow("decimal") << "&#8212;&#233;" << "\u2014\u00e9";
    QTest::newRow("hexadecimal") << "&#x2014;&#X00E9;" << "\u2014\u00e9";
    QTest::newRow("beyond the BMP") << "&#x1F600;" << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("numbers of Windows-1252") << "&#150;&#128;" << "\u2013\u20ac";
    QTest::newRow("no number") << "&#0; &#xD800; &#x110000;" << "\ufffd \ufffd \ufffd";
    // Legacy names such as amp and eacute, and decimal numbers, decode without their ";". In
    // "&notit;" the legacy prefix "not" is taken and "it;" stays as text, while "&notin;" matches
    // the longer name whole.
    QTest::newRow("without a semicolon") << "&amp &eacute &#233 x" << "& \u00e9 \u00e9 x";
    QTest::newRow("legacy prefix") << "&notit; &notin;" << "\u00acit; \u2209";
    // An "&" that starts no known reference stays unchanged, including "&;" and the digitless
    // "&#;" and "&#x;".
    QTest::newRow("unknown names stay") << "&unknown; AT&T &; & &#; &#x;" << "&unknown; AT&T &; & &#; &#x;";
    QTest::newRow("modern name needs its semicolon") << "&mdash x" << "&mdash x";
}

void TestSiteMapScan::characterReferences()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeCharacterReferences(text), decoded);
}

// In an attribute value a name without its ";" stays when a letter, digit or "=" follows.
void TestSiteMapScan::attributeValueReferences_data()
{
    // In "a.php?x=1&copy=2&amp=3&not9", each name is followed by "=" or a digit, so all of them
    // stay. "&copy 1" is followed by a blank and decodes, as does "&lt" at the very end of the
    // value.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("query parameters") << "a.php?x=1&copy=2&amp=3&not9" << "a.php?x=1&copy=2&amp=3&not9";
    QTest::newRow("legacy prefix of a longer word") << "&notit;" << "&notit;";
    QTest::newRow("with the semicolon") << "&copy;&notin;=" << "\u00a9\u2209=";
    QTest::newRow("followed by other characters") << "&copy 1&amp;&lt" << "\u00a9 1&<";
    // Numeric references decode as in text even when a letter follows: "&#233x" gives U+00E9
    // followed by x.
    QTest::newRow("numbers as in text") << "&#233x&#x41;" << "\u00e9xA";
}

void TestSiteMapScan::attributeValueReferences()
{
    QFETCH(QString, value);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeCharacterReferences(value, ReferencePlace::AttributeValue), decoded);
}

// Page titles as the site map shows them.
void TestSiteMapScan::entityTitles_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("text");
    // The title is decoded after the page bytes are read in the page's encoding. A page without a
    // declaration is read as UTF-8 here, and a page with a windows-1252 meta charset is read as
    // that encoding.
    QTest::newRow("named") << QByteArray("<title>Caf&eacute; &mdash; Men&uuml;</title>")
                           << "Caf\u00e9 \u2014 Men\u00fc";
    QTest::newRow("numeric") << QByteArray("<title>&#8220;Quotes&#x201D;</title>") << "\u201cQuotes\u201d";
    // References are decoded only once: "&amp;amp;" gives "&amp;", not "&".
    QTest::newRow("escaped markup") << QByteArray("<title>&lt;b&gt; &amp;amp;</title>") << "<b> &amp;";
    QTest::newRow("UTF-8 and a reference") << QByteArray("<title>caf\xc3\xa9 &copy;</title>")
                                           << "caf\u00e9 \u00a9";
    QTest::newRow("Windows-1252 page") << QByteArray("<meta charset=\"windows-1252\"><title>caf\xe9 &euro;</title>")
                                       << "caf\u00e9 \u20ac";
    // A title that shows nothing gives way to the file name ("@").
    QTest::newRow("blanks only") << QByteArray("<title>   </title>") << "@";
    // A title that holds only line breaks, tabs, blanks or no-break spaces written as references
    // counts as empty.
    QTest::newRow("line breaks and tabs only") << QByteArray("<title>\r\n\t \n</title>") << "@";
    QTest::newRow("no-break spaces only") << QByteArray("<title>&nbsp; &#160;</title>") << "@";
    QTest::newRow("blanks around words kept") << QByteArray("<title> Caf&eacute; </title>") << " Caf\u00e9 ";
}

void TestSiteMapScan::entityTitles()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, text);
    // Each row writes its own file under titles/, named after its data tag. That folder is outside
    // m_root, so no scan ever sees these pages.
    const QString path = m_dir.path() + "/titles/" + QTest::currentDataTag() + ".html";
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(page), page.size());
    // Closed before PageLinkText reads the file, so every written byte is flushed to disk.
    f.close();
    QCOMPARE(PageLinkText(path, true), text == QLatin1String("@") ? QFileInfo(path).fileName() : text);
}

// A name that is no valid UTF-8 keeps its bytes in the link, so the link leads to the
// file, and the file's title is still read.
void TestSiteMapScan::namesThatAreNoUtf8_data()
{
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<QString>("url");
    // The expected URLs percent-encode the raw bytes of the name, so "%E9" stands for that single
    // byte. The last row shows that a valid UTF-8 name gives the same form as SiteMapURL does.
    QTest::newRow("Latin-1 file name") << QByteArray("latin\xe9.html") << "latin%E9.html";
    QTest::newRow("Latin-1 folder name") << QByteArray("caf\xe9/page.html") << "caf%E9/page.html";
    QTest::newRow("broken sequence") << QByteArray("a\xc3(b.html") << "a%C3%28b.html";
    QTest::newRow("UTF-8 name") << QByteArray("caf\xc3\xa9.html") << "caf%C3%A9.html";
}

void TestSiteMapScan::namesThatAreNoUtf8()
{
    QFETCH(QByteArray, relative);
    QFETCH(QString, url);
    // Each row gets a fresh folder, so its scan sees only this row's files.
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    const QByteArray nativeRoot = QFile::encodeName(root);
    // slash > 0 marks the rows with a folder. Those rows also get an index.html in that folder, so
    // the folder node has a URL to check.
    const qsizetype slash = relative.indexOf('/');
    // QTemporaryDir cannot remove a name that is no UTF-8: the test does.
    auto remove = qScopeGuard([&] {
        ::unlink((nativeRoot + relative).constData());
        // The folder's index.html is unlinked before rmdir, which only removes empty folders.
        if (slash > 0) {
            ::unlink((nativeRoot + relative.left(slash + 1) + "index.html").constData());
            ::rmdir((nativeRoot + relative.left(slash)).constData());
        }
    });
    QVERIFY(writeNative(nativeRoot + relative, "<title>Found &amp; read</title>"));
    if (slash > 0)
        QVERIFY(writeNative(nativeRoot + relative.left(slash + 1) + "index.html", "<title>Its index</title>"));

    const Scanned scanned = scanFolder(root);
    QVERIFY(scanned.skipped.isEmpty());
    // The page is found by its decoded title, which also shows that the file under the odd name
    // was opened and read.
    const auto page = std::find_if(scanned.nodes.begin(), scanned.nodes.end(),
                                   [](const TDataRec &rec) { return rec.LinkText == "Found & read"; });
    QVERIFY(page != scanned.nodes.end());
    QCOMPARE(page->LinkURL, url);
    // Decoding the URL yields exactly the bytes of the name, so the link points at the file as
    // stored.
    QCOMPARE(QByteArray::fromPercentEncoding(url.toLatin1()), relative);
    if (slash > 0) {
        // The expected folder URL is the folder part of url up to its "/" followed by index.html,
        // for example "caf%E9/index.html".
        const QString folderUrl = url.left(url.indexOf('/') + 1) + "index.html";
        // The root's folder node has the link text "Home", so the first other folder node is this
        // row's folder.
        const auto folder = std::find_if(scanned.nodes.begin(), scanned.nodes.end(), [](const TDataRec &rec) {
            return rec.IsFolder && rec.LinkText != "Home";
        });
        QVERIFY(folder != scanned.nodes.end());
        QCOMPARE(folder->LinkURL, folderUrl);
    }
}

// A folder the scan cannot read is told with the reason, unless it is ignored anyway.
void TestSiteMapScan::unreadableFolderTold()
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    const QByteArray nativeRoot = QFile::encodeName(root);
    QVERIFY(writeNative(nativeRoot + "index.html", "<title>Home page</title>"));
    QVERIFY(writeNative(nativeRoot + "open/a.html", "<title>Open</title>"));
    QVERIFY(writeNative(nativeRoot + "shut/b.html", "<title>Shut</title>"));
    // Mode 0 takes every permission away from shut. The guard restores 0755 so QTemporaryDir can
    // remove the folder even when a check fails.
    QVERIFY(::chmod((nativeRoot + "shut").constData(), 0) == 0);
    auto restore = qScopeGuard([&] { ::chmod((nativeRoot + "shut").constData(), 0755); });
    PermissionsApply permissions;
    // A non-empty reason from PermissionsApply ends the test here, with that reason as the
    // message, before any scan runs.
    QVERIFY2(permissions.reason().isEmpty(), qPrintable(permissions.reason()));

    const Scanned scanned = scanFolder(root);
    // Exactly one skip is reported: the folder's path with its trailing "/", the separator, then a
    // non-empty reason.
    QCOMPARE(scanned.skipped.size(), 1);
    QVERIFY2(scanned.skipped.first().startsWith(root + "shut/ | "), qPrintable(scanned.skipped.first()));
    QVERIFY(scanned.skipped.first().size() > (root + "shut/ | ").size()); // the reason
    QStringList texts;
    for (const TDataRec &rec : scanned.nodes)
        texts << rec.LinkText;
    // The exact list shows that shut contributes no node at all. The order is the root folder node
    // and its page, then the open folder node and its page.
    QCOMPARE(texts, (QStringList{"Home", "Home page", "open", "Open"}));

    // With shut in ignoreFolders the same scan reports nothing as skipped, so an ignored folder is
    // not tried.
    QVERIFY(scanFolder(root, {root + "shut/"}).skipped.isEmpty());
}

void TestSiteMapScan::scan_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<QStringList>("ignoreFolders");
    QTest::addColumn<QStringList>("ignoreFiles");
    QTest::addColumn<QString>("output");
    // Kind, link text and URL are joined by single blanks. A text such as "  About <us>  "
    // therefore shows as runs of blanks, and a folder without a default page ends in a blank for
    // its empty URL. Within a level, names are ordered by character code: "Docs2" before "docs",
    // "Page.html" before "page.html", and "a b's" before "about".
    QTest::addColumn<QStringList>("nodes"); // "F text url" or "P text url" / "I text url", finder order

    const QStringList all{"F Home index.html",
                          "P a b's.html a%20b%27s.html",
                          "P   About <us>   about.htm",
                          "P Tom & Jerry index.html",
                          "I logo.png logo.png",
                          "P notitle.html notitle.html",
                          "F Docs2 Docs2/welcome.html",
                          "P W Docs2/welcome.html",
                          "F docs docs/index.htm",
                          "P Docs docs/index.htm",
                          "F deep ",
                          "P Deep docs/deep/page.html",
                          "F empty ",
                          "F inner ",
                          "F mixed ",
                          "P Upper mixed/Page.html",
                          "P Lower mixed/page.html",
                          "F private ",
                          "P Secret private/secret.html",
                          "F more ",
                          "P Also private/more/also.html"};
    const QString types = "*.htm;*.html;*.png;";
    QTest::newRow("everything, output left out") << types << QStringList() << QStringList() << "sitemap.html" << all;
    // The second row expects the whole private subtree and mixed/page.html to be gone. "Mixed/"
    // and "Index.html" match nothing, because the real names differ in case.
    QStringList ignored = all;
    ignored.removeAll("F private ");
    ignored.removeAll("F more ");
    ignored.removeAll("P Also private/more/also.html");
    ignored.removeAll("P Secret private/secret.html");
    ignored.removeAll("P Lower mixed/page.html");
    QTest::newRow("ignored folder and file, exact paths")
        << types << QStringList{"private/", "Mixed/"} << QStringList{"mixed/page.html", "Index.html"} << "sitemap.html"
        << ignored;
}

void TestSiteMapScan::scan()
{
    QFETCH(QString, types);
    QFETCH(QStringList, ignoreFolders);
    QFETCH(QStringList, ignoreFiles);
    QFETCH(QString, output);
    QFETCH(QStringList, nodes);

    SiteMapScanOptions options;
    options.root = m_root;
    options.fileTypes = types;
    for (const QString &f : ignoreFolders)
        options.ignoreFolders.insert(m_root + f);
    for (const QString &f : ignoreFiles)
        options.ignoreFiles.insert(m_root + f);
    options.outputFile = m_root + output;
    options.usePageTitles = true;

    SiteMapScanner scanner;
    QStringList seen;
    QStringList folders;
    connect(&scanner, &SiteMapScanner::nodeFound, this, [&](const TDataRec &rec, int picture) {
        // The test reads picture 0 as a folder and 2 as an image; any other value counts as a
        // page.
        const char kind = picture == 0 ? 'F' : picture == 2 ? 'I' : 'P';
        seen << QString("%1 %2 %3").arg(kind).arg(rec.LinkText, rec.LinkURL);
        QCOMPARE(rec.IsFolder, picture == 0);
        if (rec.IsFolder) {
            // A folder record's NodePath ends in "/" and equals its NodeFolder. For a file,
            // NodeFolder followed by the file name rebuilds NodePath.
            QVERIFY(rec.NodePath.endsWith('/'));
            QCOMPARE(rec.NodeFolder, rec.NodePath);
        } else {
            QCOMPARE(rec.NodeFolder + QFileInfo(rec.NodePath).fileName(), rec.NodePath);
        }
    });
    connect(&scanner, &SiteMapScanner::lookingIn, this,
            [&](const QString &folder, bool ignored) { folders << (ignored ? "-" : "+") + folder.mid(m_root.size()); });
    QSignalSpy done(&scanner, &SiteMapScanner::finished);
    scanner.start(options);
    QVERIFY(done.wait(10000));
    QCOMPARE(seen, nodes);
    // finished carries two arguments. The second must be false for a scan that ran to its end. The
    // first must equal the number of non-folder nodes, images included.
    QCOMPARE(done.first().at(1).toBool(), false);
    // For the first row, 21 nodes less 9 folder nodes gives 12.
    QCOMPARE(done.first().at(0).toInt(), int(nodes.size() - nodes.filter(QRegularExpression("^F ")).size()));
    QTRY_VERIFY(!scanner.isRunning()); // the thread ends just after its last signal
    if (ignoreFolders.contains("private/")) {
        QVERIFY(folders.contains("-private/"));
        QVERIFY(!folders.contains("+private/more/")); // skipped with everything below it
        QVERIFY(folders.contains("+mixed/"));         // "Mixed/" is another folder
    }
}

void TestSiteMapScan::stopEndsTheWorker()
{
    // stop is called right after start, and the thread must no longer be running when stop
    // returns. finished must still arrive, either before stop returned or within five seconds.
    SiteMapScanOptions options;
    options.root = m_root;
    options.fileTypes = "*.html;";
    SiteMapScanner scanner;
    QSignalSpy done(&scanner, &SiteMapScanner::finished);
    scanner.start(options);
    scanner.stop();
    QVERIFY(!scanner.isRunning());
    QVERIFY(done.count() == 1 || done.wait(5000));
}

TESSALINE_TEST_MAIN(TestSiteMapScan, QCoreApplication)
#include "tst_sitemapscan.moc"
