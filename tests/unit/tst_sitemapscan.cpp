#include "sitetools/SiteMapScan.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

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
    void scan_data();
    void scan();
    void stopEndsTheWorker();

private:
    void write(const QString &relative, const QByteArray &bytes);
    QTemporaryDir m_dir;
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
    write("index.html", "<html><head><title>Tom &amp; Jerry</title></head></html>");
    write("about.htm", "<TITLE>  About <us>  </TITLE>");
    write("notitle.html", "<title></title>");
    write("a b's.html", "<p>no title element");
    write("logo.png", "png");
    write("notes.txt", "text");
    write("skip.css", "p{}");
    write("sitemap.html", "<title>old map</title>");
    write("docs/index.htm", "<title>Docs</title>");
    write("docs/deep/page.html", "<title>Deep</title>");
    write("Docs2/welcome.html", "<title>W</title>");
    write("empty/style.css", "p{}");
    write("empty/inner/x.css", "p{}");
    write("private/secret.html", "<title>Secret</title>");
    write("private/more/also.html", "<title>Also</title>");
    write("mixed/Page.html", "<title>Upper</title>");
    write("mixed/page.html", "<title>Lower</title>");
}

void TestSiteMapScan::urls_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("url");
    QTest::newRow("root page") << "index.html"
                               << "index.html";
    QTest::newRow("sub folder") << "docs/deep/page.html"
                                << "docs/deep/page.html";
    QTest::newRow("blank and quote") << "a b's.html"
                                     << "a b's.html";
}

void TestSiteMapScan::urls()
{
    QFETCH(QString, relative);
    QFETCH(QString, url);
    QCOMPARE(SiteMapURL(m_root + relative, m_root), url);
}

void TestSiteMapScan::linkText_data()
{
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
    QCOMPARE(FolderDefaultPage(m_root), m_root + "index.html");
    QCOMPARE(FolderDefaultPage(m_root + "docs/"), m_root + "docs/index.htm");
    QCOMPARE(FolderDefaultPage(m_root + "Docs2/"), m_root + "Docs2/welcome.html");
    QCOMPARE(FolderDefaultPage(m_root + "mixed/"), QString());
    QCOMPARE(DecodeHtmlText("a &lt;b&gt; &#38; &#x26; &unknown; &"), QString("a <b> & & &unknown; &"));
}

void TestSiteMapScan::scan_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<QStringList>("ignoreFolders");
    QTest::addColumn<QStringList>("ignoreFiles");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("nodes"); // "F text url" or "P text url" / "I text url", finder order

    const QStringList all{"F Home index.html",
                          "P a b's.html a b's.html",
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
        const char kind = picture == 0 ? 'F' : picture == 2 ? 'I' : 'P';
        seen << QString("%1 %2 %3").arg(kind).arg(rec.LinkText, rec.LinkURL);
        QCOMPARE(rec.IsFolder, picture == 0);
        if (rec.IsFolder) {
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
    QCOMPARE(done.first().at(1).toBool(), false);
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
