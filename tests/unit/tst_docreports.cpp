/*
 * Tests how page references resolve against a site folder, how report numbers are written, and the
 * weight and dependency reports built from pages on disk. initTestCase makes a site folder inside
 * a temporary folder, and Qt runs it before the other tests. The write helper then places fixture
 * files under that folder, making subfolders as needed. Each test keeps to its own subfolder (w,
 * t, d, r), so pages and pictures from one test never show up in another's report.
 * ComputeDocWeight and ComputeDocDependencies read the page file itself, so every fixture must
 * exist before they are called.
 */
#include "sitetools/DocReports.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

class TestDocReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void numberText_data();
    void numberText();
    void weight();
    void weightOfMissingPage();
    void downloadTimes_data();
    void downloadTimes();
    void dependencies();
    void dependenciesOfMissingPage();
    void referencesAreDecoded();

private:
    // Writes a fixture below m_site, making its folders first. It stops the whole run with qFatal
    // if the file cannot be written, since every later comparison would rest on it.
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
    // The site folder inside m_dir. It is empty until initTestCase sets it.
    QString m_site;
};

QString TestDocReports::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_site + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestDocReports::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_site = m_dir.filePath("site");
    QVERIFY(QDir().mkpath(m_site));
}

void TestDocReports::resolve_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("localPath"); // relative to the site folder; "-" when not local
    QTest::addColumn<QString>("display");   // "@" stands for the site folder

    QTest::newRow("plain") << "a.png"
                           << "a.png"
                           << "@/a.png";
    QTest::newRow("one letter") << "a"
                                << "a"
                                << "@/a";
    QTest::newRow("sub folder") << "img/b.gif"
                                << "img/b.gif"
                                << "@/img/b.gif";
    QTest::newRow("up a folder") << "../up.png"
                                 << "../up.png"
                                 << "@/../up.png";
    // Dot segments are collapsed, so "./img/../c.png" becomes "c.png".
    QTest::newRow("dot segments") << "./img/../c.png"
                                  << "c.png"
                                  << "@/c.png";
    // Percent escapes are decoded in both the local path and the display text.
    QTest::newRow("escaped blank") << "a%20b.png"
                                   << "a b.png"
                                   << "@/a b.png";
    // The query and the fragment are dropped, because the local path names only the file.
    QTest::newRow("query and fragment") << "page.html?x=1#top"
                                        << "page.html"
                                        << "@/page.html";
    QTest::newRow("case kept") << "A.png"
                               << "A.png"
                               << "@/A.png";
    // Non-local references keep their written text as display; this includes root-relative,
    // scheme-relative, mailto, data and bare anchors.
    QTest::newRow("http") << "http://example.org/x.png"
                          << "-"
                          << "http://example.org/x.png";
    QTest::newRow("https") << "HTTPS://example.org/x.png"
                           << "-"
                           << "HTTPS://example.org/x.png";
    QTest::newRow("scheme-relative") << "//cdn.example.org/x.png"
                                     << "-"
                                     << "//cdn.example.org/x.png";
    QTest::newRow("root-relative") << "/img/x.png"
                                   << "-"
                                   << "/img/x.png";
    QTest::newRow("mailto") << "mailto:me@example.org"
                            << "-"
                            << "mailto:me@example.org";
    QTest::newRow("data") << "data:image/png;base64,AAAA"
                          << "-"
                          << "data:image/png;base64,AAAA";
    QTest::newRow("bare anchor") << "#top"
                                 << "-"
                                 << "#top";
}

void TestDocReports::resolve()
{
    QFETCH(QString, value);
    QFETCH(QString, localPath);
    QFETCH(QString, display);
    // written always holds the reference exactly as the page gave it.
    const ResolvedReference ref = ResolvePageReference(value, m_site);
    QCOMPARE(ref.written, value);
    if (localPath == "-") {
        QVERIFY(!ref.isLocal());
    } else {
        // Compared after cleanPath, so "../up.png" resolves to a file beside the site folder, not
        // inside it.
        QCOMPARE(ref.localPath, QDir::cleanPath(m_site + "/" + localPath));
    }
    // For local rows, "@" in the fetched display is replaced by the site folder and the result is
    // cleaned like localPath.
    QCOMPARE(ref.display, localPath == "-" ? display : QDir::cleanPath(display.replace("@", m_site)));
}

void TestDocReports::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 1536 bytes is 1.5 KB, and the trailing zero of 1.50 is not written.
    QTest::newRow("1536 bytes in KB") << 1536.0 / 1024 << "1.5";
    // 100/1024 = 0.0976…, which is cut to 0.09 rather than rounded to 0.10.
    QTest::newRow("100 bytes in KB, cut not rounded") << 100.0 / 1024 << "0.09";
    QTest::newRow("whole") << 10.0 << "10";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("two decimals") << 0.29 << "0.29";
    QTest::newRow("just under one") << 0.999 << "0.99";
    QTest::newRow("large") << 123456.789 << "123456.78";
    // 1/32000 = 0.00003…, which cuts to 0.00 and is written as "0".
    QTest::newRow("tiny") << 1.0 / 32000 << "0";
}

void TestDocReports::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ReportNumberText(value), text);
}

void TestDocReports::weight()
{
    write("w/pics/bg.gif", QByteArray(1536, 'b'));
    write("w/A.png", QByteArray(100, 'A'));
    write("w/a.png", QByteArray(200, 'a'));
    write("w/a b.png", QByteArray(300, 'x'));
    // bg.gif is referenced twice, and A.png twice through "./A.png". A.png and a.png are different
    // files. One reference is remote and one file is missing.
    const QString page = write("w/page.html", "<body background=\"pics/bg.gif\">"
                                              "<img src=A.png><img src=a.png><img src=\"./A.png\">"
                                              "<img src=\"a%20b.png\"><img src=\"https://example.org/r.png\">"
                                              "<img src=gone.png><table><tr><td background=pics/bg.gif>");
    const DocWeight w = ComputeDocWeight(page);
    QVERIFY(w.ok);
    const QString dir = m_site + "/w/";
    // One row per distinct file, in order of first appearance, with sizes in KB. For example,
    // 200/1024 = 0.195… gives 0.19. Remote and missing files show "Unknown".
    QList<DocWeightRow> expected = {{dir + "pics/bg.gif", "1.5 KB"},
                                    {dir + "A.png", "0.09 KB"},
                                    {dir + "a.png", "0.19 KB"},
                                    {dir + "a b.png", "0.29 KB"},
                                    {"https://example.org/r.png", "Unknown"},
                                    {dir + "gone.png", "Unknown"}};
    QCOMPARE(w.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(w.rows[i].file, expected[i].file);
        QCOMPARE(w.rows[i].size, expected[i].size);
    }
    // Each distinct local file is counted once; remote and missing files add nothing.
    QCOMPARE(w.dependencyBytes, qint64(1536 + 100 + 200 + 300));
    // The page's own size is kept apart from its dependencies.
    QCOMPARE(w.documentBytes, QFileInfo(page).size());
}

void TestDocReports::weightOfMissingPage()
{
    // A page that cannot be read gives ok false, no rows and a total of zero.
    const DocWeight w = ComputeDocWeight(m_site + "/none.html");
    QVERIFY(!w.ok);
    QVERIFY(w.rows.isEmpty());
    QCOMPARE(w.totalBytes(), qint64(0));
}

void TestDocReports::downloadTimes_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("28.8 modem") << Modem288Rate << "10";
    QTest::newRow("56.6 modem") << Modem566Rate << "5";
    QTest::newRow("DSL/Cable") << BroadbandRate << "1";
}

void TestDocReports::downloadTimes()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    // A page of 32000 blanks with no references, so the total is the page alone.
    const QString page = write("t/page.html", QByteArray(32000, ' '));
    const DocWeight w = ComputeDocWeight(page);
    QVERIFY(w.ok);
    QVERIFY(w.rows.isEmpty());
    QCOMPARE(w.totalBytes(), qint64(32000));
    // The time is total bytes divided by the rate, written the same way as the KB sizes.
    QCOMPARE(ReportNumberText(double(w.totalBytes()) / rate), text);
}

void TestDocReports::dependencies()
{
    write("d/bg.png", "bg");
    write("d/a.png", "a");
    write("d/other.html", "<p>");
    const QString page = write("d/page.html", "<html><body background=bg.png>"
                                              "<img src=a.png><img src=A.png><img src=bg.png><img src=a.png>"
                                              "<a href=\"#top\">t</a><a href=\"\">empty</a>"
                                              "<a href=\"page.html#x\">self</a><a href=\"other.html#part\">o</a>"
                                              "<a href=\"https://example.org/\">w</a><a href=\"/root.html\">r</a>"
                                              "<a href=\"mailto:me@example.org\">m</a></body></html>");
    // The page uses bg.png as both background and img, a.png twice, a missing A.png, and links of
    // several kinds.
    const DocDependencies deps = ComputeDocDependencies(page);
    QVERIFY(deps.ok);
    const QString dir = m_site + "/d/";
    QCOMPARE(deps.background, dir + "bg.png");
    // a.png is listed once. bg.png is left out because it is already the background. A.png is
    // marked as not found.
    QCOMPARE(deps.items, (QStringList{dir + "a.png", dir + "A.png (File Not Found)"}));
    // "#top", the empty href and "page.html#x" (a link to the page itself) are left out. The other
    // page keeps its fragment, and the remote, root-relative and mailto links appear as written,
    // in order.
    QCOMPARE(deps.links,
             (QStringList{dir + "other.html#part", "https://example.org/", "/root.html", "mailto:me@example.org"}));
    // The copy text repeats the three lists under their headings, with CR LF line ends and
    // two-blank indents.
    QCOMPARE(deps.copyText, "Document Dependencies for " + page + "\r\n\r\nBackground Image\r\n  " + dir +
                                "bg.png\r\n\r\nDocument Items\r\n  " + dir + "a.png\r\n  " + dir +
                                "A.png (File Not Found)\r\n\r\nExternal Links\r\n  " + dir +
                                "other.html#part\r\n  https://example.org/\r\n  /root.html\r\n"
                                "  mailto:me@example.org\r\n");

    const QString plain = write("d/plain.html", "<body background=\"missing.gif\"><p>none</p>");
    const DocDependencies p = ComputeDocDependencies(plain);
    QVERIFY(p.ok);
    // A missing background file is still named, with the not-found mark added.
    QCOMPARE(p.background, dir + "missing.gif (File Not Found)");
    QVERIFY(p.items.isEmpty());
    QVERIFY(p.links.isEmpty());

    const DocDependencies none = ComputeDocDependencies(write("d/none.html", "<body>"));
    // With no background attribute, this text stands in the background field.
    QCOMPARE(none.background, QString("(No Background)"));
}

void TestDocReports::dependenciesOfMissingPage()
{
    const QString page = m_site + "/missing.html";
    const DocDependencies deps = ComputeDocDependencies(page);
    QVERIFY(!deps.ok);
    QCOMPARE(deps.background, QString("(No Background)"));
    // For a page that cannot be read, the copy text stops after the background section, with no
    // items or links headings.
    QCOMPARE(deps.copyText, "Document Dependencies for " + page + "\r\n\r\nBackground Image\r\n  (No Background)\r\n");
}

// Attribute values name what the browser reads: their character references decoded.
void TestDocReports::referencesAreDecoded()
{
    write("r/bg&1.gif", QByteArray(1024, 'b'));
    write("r/a&b.png", QByteArray(512, 'a'));
    write("r/page two.html", "<p>");
    const QString page = write("r/page.html", "<body background=\"bg&amp;1.gif\"><img src=\"a&amp;b.png\">"
                                              "<a href=\"page two.html?a=1&amp;b=2\">two</a>"
                                              "<a href=\"https://example.org/?x=1&#38;y=2\">w</a>"
                                              "<a href=\"x.php?a=1&copy=2\">legacy name kept</a>");
    const QString dir = m_site + "/r/";
    const DocDependencies deps = ComputeDocDependencies(page);
    QVERIFY(deps.ok);
    // "&amp;" in the attribute is decoded, so the real file "bg&1.gif" is found.
    QCOMPARE(deps.background, dir + "bg&1.gif");
    QCOMPARE(deps.items, QStringList{dir + "a&b.png"});
    // Named and numeric references are decoded in links. "&copy" followed by "=" is kept as
    // written, so the query stays "a=1&copy=2".
    QCOMPARE(deps.links, (QStringList{dir + "page two.html?a=1&b=2", "https://example.org/?x=1&y=2",
                                      dir + "x.php?a=1&copy=2"}));

    const DocWeight w = ComputeDocWeight(page);
    QVERIFY(w.ok);
    // The weight uses the same decoded names, so both files are found and their sizes added.
    QCOMPARE(w.dependencyBytes, qint64(1024 + 512));
}

TESSALINE_TEST_MAIN(TestDocReports, QCoreApplication)
#include "tst_docreports.moc"
