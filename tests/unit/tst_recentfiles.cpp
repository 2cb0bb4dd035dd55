// Recent files (mru.ini) and the links list (links.ini): order rules and
// round trips through the files.

#include "TestSupport.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "shell/RecentFiles.h"
#include "shell/tsLinks.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives the paths for first to last inclusive; for example, names(0, 19) gives 20 paths, page0 to
// page19.
QStringList names(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("/site/page%1.html").arg(i);
    return list;
}

// Overwrites the file with raw bytes. A failing QVERIFY here returns only from this helper, not
// from the test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// RecentFileList always holds RecentFileCount entries, with empty strings filling the end, so
// expected lists are padded the same way before comparison.
QStringList padded(QStringList list)
{
    while (list.size() < RecentFileCount)
        list << QString();
    return list;
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingFileGivesEmptyList();
    void addOrder_data();
    void addOrder();
    void twentyFirstFileDropsOldest();
    void namesDifferingInCaseAreTwoEntries();
    void saveAndLoadRoundTrip();
    void countZeroReadsEmpty();
    void countLimitsWhatIsRead();
    void linksDuplicatesAndRoundTrip();
    void linksBlankEntriesDropped();
    void linksDefaultWebsite();
    void linksDamagedCount();
    void linksSavedOnDestruction();
    void linksWithoutFileSaveNothing();

private:
    // One temporary folder holds the links files of every test and is removed with the test
    // object.
    QTemporaryDir m_dir;
};

// Runs before each test: deleting mru.ini and emptying the list keeps the tests from seeing each
// other's state.
void TestRecentFiles::init()
{
    QFile::remove(RecentFilesPath());
    RecentFileList = padded({});
}

void TestRecentFiles::missingFileGivesEmptyList()
{
    // A stale entry is put in first, so the test shows that loading with no file clears the list
    // rather than leaving it as it was.
    RecentFileList = padded({"/stale.html"});
    LoadRecentFiles();
    QCOMPARE(RecentFileList, padded({}));
    QVERIFY(RecentFilesPath().startsWith(AppPaths::programFolder()));
    QVERIFY(RecentFilesPath().endsWith("/mru.ini"));
}

void TestRecentFiles::addOrder_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");

    // An entry already listed moves to the front, the others keep their order, and nothing is
    // duplicated.
    QTest::newRow("third moves to the front")
        << QStringList{"a", "b", "c", "d", "e"} << "c" << QStringList{"c", "a", "b", "d", "e"};
    QTest::newRow("first stays") << QStringList{"a", "b", "c"} << "a" << QStringList{"a", "b", "c"};
    QTest::newRow("new goes first") << QStringList{"a", "b"} << "n" << QStringList{"n", "a", "b"};
    // page19 fills the last of the 20 slots; moving it to the front drops nothing.
    QTest::newRow("last of a full list moves up")
        << names(0, 19) << "/site/page19.html" << (QStringList{"/site/page19.html"} + names(0, 18));
    QTest::newRow("into an empty list") << QStringList{} << "a" << QStringList{"a"};
}

void TestRecentFiles::addOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    RecentFileList = padded(before);
    AddRecentFile(added);
    QCOMPARE(RecentFileList, padded(after));
}

void TestRecentFiles::twentyFirstFileDropsOldest()
{
    // After 21 additions page21 is first and page2 is last; page1, the oldest, has dropped off the
    // end.
    for (const QString &name : names(1, 21))
        AddRecentFile(name);
    QCOMPARE(RecentFileList.size(), RecentFileCount);
    QCOMPARE(RecentFileList.first(), QString("/site/page21.html"));
    QCOMPARE(RecentFileList.last(), QString("/site/page2.html"));
    QVERIFY(!RecentFileList.contains("/site/page1.html"));

    // A file already listed comes to the front without dropping anything.
    AddRecentFile("/site/page10.html");
    QCOMPARE(RecentFileList.first(), QString("/site/page10.html"));
    QCOMPARE(RecentFileList.count("/site/page10.html"), 1);
    QVERIFY(RecentFileList.contains("/site/page2.html"));
}

void TestRecentFiles::namesDifferingInCaseAreTwoEntries()
{
    // Names are compared case-sensitively, so both spellings are kept as separate entries.
    AddRecentFile("/site/Index.html");
    AddRecentFile("/site/index.html");
    QCOMPARE(RecentFileList.mid(0, 3),
             (QStringList{"/site/index.html", "/site/Index.html", QString()}));
}

void TestRecentFiles::saveAndLoadRoundTrip()
{
    for (const QString &name : names(1, 21))
        AddRecentFile(name);
    AddRecentFile("/site/page5.html");
    const QStringList expected = RecentFileList;
    QVERIFY(SaveRecentFiles());

    const IniFile ini(RecentFilesPath());
    // The list is page5, page21 down to page6, then page4 down to page2, which is 20 entries.
    // Count is stored as 19, the highest index, and the keys run from Recent0 to Recent19.
    QCOMPARE(ini.readInteger("RecentFiles", "Count", -1), 19);
    QCOMPARE(ini.readString("RecentFiles", "Recent0"), QString("/site/page5.html"));
    QCOMPARE(ini.readString("RecentFiles", "Recent19"), QString("/site/page2.html"));
    QVERIFY(!ini.valueExists("RecentFiles", "Recent20"));

    RecentFileList = padded({});
    LoadRecentFiles();
    QCOMPARE(RecentFileList, expected);

    // Empty entries are written too and read back as empty.
    RecentFileList = padded({"/only.html"});
    QVERIFY(SaveRecentFiles());
    QVERIFY(IniFile(RecentFilesPath()).valueExists("RecentFiles", "Recent19"));
    LoadRecentFiles();
    QCOMPARE(RecentFileList, padded({"/only.html"}));
}

void TestRecentFiles::countZeroReadsEmpty()
{
    // Count=0 reads nothing, even though Recent0 exists. Any other Count of N reads Recent0 to
    // RecentN, as the next test shows.
    writeFile(RecentFilesPath(), "[RecentFiles]\r\nCount=0\r\nRecent0=/site/a.html\r\n");
    LoadRecentFiles();
    QCOMPARE(RecentFileList, padded({}));
}

void TestRecentFiles::countLimitsWhatIsRead()
{
    writeFile(RecentFilesPath(),
              "[RecentFiles]\r\nCount=1\r\nRecent0=/a.html\r\nRecent1=/b.html\r\nRecent2=/c.html\r\n");
    LoadRecentFiles();
    QCOMPARE(RecentFileList, padded({"/a.html", "/b.html"}));

    // Missing keys give empty entries; indexes past the list are ignored.
    QByteArray content = "[RecentFiles]\r\nCount=500\r\nRecent0=/a.html\r\nRecent2=/c.html\r\n";
    content += "Recent19=/t.html\r\nRecent20=/u.html\r\n";
    writeFile(RecentFilesPath(), content);
    LoadRecentFiles();
    QStringList expected = padded({"/a.html", QString(), "/c.html"});
    expected[19] = "/t.html";
    QCOMPARE(RecentFileList, expected);
}

void TestRecentFiles::linksDuplicatesAndRoundTrip()
{
    // AddLink skips an empty link and any duplicate, ignoring case, and adds new links at the end.
    // Saving writes LinkCount as the number of links, with keys numbered from URL1.
    const QString path = m_dir.filePath("links.ini");
    {
        TURLLinks links;
        links.setIniFile(path);
        QVERIFY(links.Links().isEmpty());
        links.AddLink("http://example.com/");
        links.AddLink("http://example.com/");
        links.AddLink("HTTP://EXAMPLE.COM/");
        links.AddLink("");
        links.AddLink("https://example.org/page.html");
        QCOMPARE(links.Links(), (QStringList{"http://example.com/", "https://example.org/page.html"}));
        QVERIFY(links.SaveLinks());
    }
    const IniFile ini(path);
    QCOMPARE(ini.readInteger("Links", "LinkCount", -1), 2);
    QCOMPARE(ini.readString("Links", "URL1"), QString("http://example.com/"));
    QCOMPARE(ini.readString("Links", "URL2"), QString("https://example.org/page.html"));

    TURLLinks again;
    again.setIniFile(path);
    QCOMPARE(again.Links(), (QStringList{"http://example.com/", "https://example.org/page.html"}));
    // The file is deleted, then the file name is cleared so the destructor has nowhere to write
    // and cannot recreate it.
    QVERIFY(QFile::remove(path));
    again.setIniFile(QString()); // nothing to save into when it is destroyed
}

void TestRecentFiles::linksBlankEntriesDropped()
{
    const QString path = m_dir.filePath("blank.ini");
    // Values are trimmed, and blank or whitespace-only entries are dropped. When links goes out of
    // scope the file is rewritten with the survivors renumbered, and the stale URL3 and URL4 keys
    // are removed.
    writeFile(path, "[Links]\r\nLinkCount=4\r\nURL1=  http://a.example/  \r\nURL2=   \r\n"
                    "URL3=\r\nURL4=http://b.example/\r\n");
    {
        TURLLinks links;
        links.setIniFile(path);
        QCOMPARE(links.Links(), (QStringList{"http://a.example/", "http://b.example/"}));
    }
    const IniFile ini(path);
    QCOMPARE(ini.readInteger("Links", "LinkCount", -1), 2);
    QCOMPARE(ini.readString("Links", "URL1"), QString("http://a.example/"));
    QCOMPARE(ini.readString("Links", "URL2"), QString("http://b.example/"));
    QVERIFY(!ini.valueExists("Links", "URL3"));
    QVERIFY(!ini.valueExists("Links", "URL4"));
}

void TestRecentFiles::linksDefaultWebsite()
{
    const QString path = m_dir.filePath("default.ini");
    // With no links file, the default website is the only link. LoadLinks from a file that has
    // links replaces it.
    TURLLinks links;
    links.setDefaultWebsite("http://home.example/");
    links.setIniFile(path);
    QCOMPARE(links.Links(), QStringList{"http://home.example/"});

    writeFile(path, "[Links]\r\nLinkCount=1\r\nURL1=http://saved.example/\r\n");
    links.LoadLinks();
    QCOMPARE(links.Links(), QStringList{"http://saved.example/"});
    links.setIniFile(QString());
}

void TestRecentFiles::linksDamagedCount()
{
    // A huge count reads the keys that exist, and no more than it allows.
    const QString path = m_dir.filePath("damaged.ini");
    writeFile(path, "[Links]\r\nLinkCount=2000000000\r\nURL3=http://c.example/\r\n"
                    "URL1=http://a.example/\r\nURL01=http://not-a-key.example/\r\n");
    TURLLinks links;
    links.setIniFile(path);
    // Keys are read in index order, not file order. URL01 does not count as index 1, and the
    // missing URL2 is skipped.
    QCOMPARE(links.Links(), (QStringList{"http://a.example/", "http://c.example/"}));

    writeFile(path, "[Links]\r\nLinkCount=2\r\nURL1=http://a.example/\r\nURL3=http://c.example/\r\n");
    links.LoadLinks();
    // LinkCount=2 reads only URL1 and URL2, so URL3 is ignored.
    QCOMPARE(links.Links(), QStringList{"http://a.example/"});
    links.setIniFile(QString());
}

void TestRecentFiles::linksSavedOnDestruction()
{
    const QString path = m_dir.filePath("owned.ini");
    {
        QObject owner;
        // The links object belongs to owner, and when owner is destroyed it writes its links to
        // the file on the way out.
        auto *links = new TURLLinks(&owner);
        links->setIniFile(path);
        links->AddLink("http://kept.example/");
    }
    TURLLinks reread;
    reread.setIniFile(path);
    QCOMPARE(reread.Links(), QStringList{"http://kept.example/"});
    reread.setIniFile(QString());
}

void TestRecentFiles::linksWithoutFileSaveNothing()
{
    // With no links file set, SaveLinks still returns true but writes nothing. The temporary
    // working folder would catch a write to a relative path, and the scope guard restores the old
    // folder even if a check fails.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    {
        TURLLinks links;
        links.AddLink("http://nowhere.example/");
        QVERIFY(links.SaveLinks());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TESSALINE_TEST_MAIN(TestRecentFiles, QCoreApplication)
#include "tst_recentfiles.moc"
