// The folder walker on a small temporary tree: patterns, dot-names, order,
// skipped subtrees, stopping, links and unreadable folders.

#include "TestSupport.h"

#include "core/FileFinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the parent folders, then a one-byte file; QVERIFY2 in this void helper only returns from
// touch, so a failed open is recorded while the calling test goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
}

// Collects what the finder reports, as paths relative to the root.
struct Recorder
{
    // With the trailing slash, mid(root.size()) turns the root itself into "" and a subfolder into
    // a form such as "sub1/".
    QString root; // with trailing "/"
    QStringList found;
    QStringList folders;

    void attach(TBVFileFinder &finder)
    {
        // A folder is recorded with a "/" appended, which keeps an entry such as "loop/" apart
        // from a file of the same name.
        finder.OnFound = [this](TBVFileFinder &, const QString &folder, const TSearchRec &info) {
            QVERIFY(folder.endsWith('/'));
            QVERIFY(folder.startsWith(root));
            found << folder.mid(root.size()) + info.Name + (info.Directory ? "/" : "");
        };
        // The bool is left unchanged here, so this handler never asks for a folder to be skipped.
        finder.OnNewFolder = [this](TBVFileFinder &, const QString &folder, bool &) {
            folders << folder.mid(root.size());
        };
    }
};

} // namespace

class TestFileFinder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void patterns_data();
    void patterns();
    void normalizedPattern_data();
    void normalizedPattern();
    void walkOrderAndDotNames();
    void withoutSubfolders();
    void directoriesOnRequest();
    void skippedSubtree();
    void stopFromFound();
    void stopFromNewFolder();
    void stopFromAnotherThread();
    void exceptionFromCallback();
    void symlinkLoopAndLinkedFile();
    void linkedLocationIsWalked();
    void unreadableFolder();
    void namesThatAreNotUtf8();
    void readOnlyFilter();
    void emptyLocationIsCurrentFolder();
    void filenameSetter_data();
    void filenameSetter();
    void locationSetter();

private:
    // Holds the shared tree built once in initTestCase; slots that need their own files make a
    // local QTemporaryDir instead.
    QTemporaryDir m_dir;
    QString m_root;
};

// Builds the shared tree: files of mixed case, dot-names (.hidden.htm and .dotdir), an empty
// folder, nested folders and three links.
void TestFileFinder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = m_dir.path() + "/tree";
    const QStringList files{
        "a.htm", "b.html", "index", "index.htm", "INDEX.TXT", "z.txt", "Cap.HTM", ".hidden.htm",
        "sub1/c.htm", "sub1/deep/d.htm", "sub1/deep/readme", ".dotdir/e.htm",
        "skip/f.htm", "skip/inner/g.htm", "zz/last.htm",
    };
    for (const QString &f : files)
        touch(m_root + "/" + f);
    QVERIFY(QDir().mkpath(m_root + "/empty"));
    // A link back to the root would loop forever if followed.
    QVERIFY(QFile::link(m_root, m_root + "/loop"));
    // A link to a real file and a link to a target that does not exist, for the link rules checked
    // in symlinkLoopAndLinkedFile.
    QVERIFY(QFile::link(m_root + "/a.htm", m_root + "/sub1/alias.htm"));
    QVERIFY(QFile::link(m_root + "/missing", m_root + "/sub1/dangling.htm"));
}

void TestFileFinder::patterns_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QStringList>("expected");

    // Every reported file in the tree: dot-names, the dangling link and anything under loop are
    // absent, while sub1/alias.htm, a link to a file, is present.
    const QStringList all{"Cap.HTM", "INDEX.TXT", "a.htm", "b.html", "index", "index.htm",
                          "z.txt", "skip/f.htm", "skip/inner/g.htm", "sub1/alias.htm",
                          "sub1/c.htm", "sub1/deep/d.htm", "sub1/deep/readme", "zz/last.htm"};
    QTest::newRow("*.* takes every name") << "*.*" << all;
    QTest::newRow("empty name is *.*") << "" << all;
    QTest::newRow("* alone") << "*" << all;
    // "*.htm" takes Cap.HTM but not b.html, so the extension is matched without regard to case and
    // must match whole.
    QTest::newRow("extension, any case")
        << "*.htm"
        << QStringList{"Cap.HTM", "a.htm", "index.htm", "skip/f.htm", "skip/inner/g.htm",
                       "sub1/alias.htm", "sub1/c.htm", "sub1/deep/d.htm", "zz/last.htm"};
    QTest::newRow("no substring match of a longer extension") << "*.html" << QStringList{"b.html"};
    // "index" becomes "index.*" (see normalizedPattern), which takes INDEX.TXT, index and
    // index.htm.
    QTest::newRow("name without dot takes any extension")
        << "index" << QStringList{"INDEX.TXT", "index", "index.htm"};
    // "readme.*" still takes readme, which has no dot at all.
    QTest::newRow("name.* takes the bare name too")
        << "readme.*" << QStringList{"sub1/deep/readme"};
    // "?" stands for exactly one character, so only one-letter names before ".htm" qualify.
    QTest::newRow("question mark")
        << "?.htm" << QStringList{"a.htm", "skip/f.htm", "skip/inner/g.htm", "sub1/c.htm",
                                  "sub1/deep/d.htm"};
    QTest::newRow("exact name") << "c.htm" << QStringList{"sub1/c.htm"};
    QTest::newRow("exact name, other case") << "C.HTM" << QStringList{"sub1/c.htm"};
    QTest::newRow("nothing") << "*.gif" << QStringList{};
}

void TestFileFinder::patterns()
{
    QFETCH(QString, filename);
    QFETCH(QStringList, expected);
    TBVFileFinder finder;
    finder.setLocation(m_root);
    finder.setFilename(filename);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);
    finder.Execute();
    // Both lists are sorted because this slot checks only which files are found; their order is
    // checked in walkOrderAndDotNames.
    QStringList found = rec.found;
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

void TestFileFinder::normalizedPattern_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "*.*";
    QTest::newRow("no dot") << "index" << "index.*";
    QTest::newRow("star") << "*" << "*.*";
    QTest::newRow("with dot unchanged") << "*.htm" << "*.htm";
    QTest::newRow("exact name unchanged") << "~search.tmp" << "~search.tmp";
}

void TestFileFinder::normalizedPattern()
{
    QFETCH(QString, filename);
    QFETCH(QString, expected);
    QCOMPARE(TBVFileFinder::normalizedPattern(filename), expected);
}

// The order of found files and announced folders is compared exactly, so the walk order itself is
// under test here.
void TestFileFinder::walkOrderAndDotNames()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);
    finder.Execute();
    // A folder's files in sorted order, then its subfolders depth first;
    // dot-names are neither reported nor entered, links are not walked.
    const QStringList expectedFound{"Cap.HTM", "INDEX.TXT", "a.htm", "b.html", "index",
                                    "index.htm", "z.txt", "skip/f.htm", "skip/inner/g.htm",
                                    "sub1/alias.htm", "sub1/c.htm", "sub1/deep/d.htm",
                                    "sub1/deep/readme", "zz/last.htm"};
    // Cap.HTM and INDEX.TXT come before a.htm, so upper-case names sort ahead of lower-case ones
    // rather than being sorted without regard to case.
    QCOMPARE(rec.found, expectedFound);
    const QStringList expectedFolders{"", "empty/", "skip/", "skip/inner/", "sub1/",
                                      "sub1/deep/", "zz/"};
    // empty/ is announced though it holds no files, while .dotdir/ and loop/ are not announced at
    // all.
    QCOMPARE(rec.folders, expectedFolders);
    // Once Execute has returned the finder reports itself idle again.
    QVERIFY(!finder.isRunning());
}

void TestFileFinder::withoutSubfolders()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    finder.setFilename("*.htm");
    finder.setSubfolders(false);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);
    finder.Execute();
    // With subfolders off only the root is announced and only its own files are reported.
    QCOMPARE(rec.found, (QStringList{"Cap.HTM", "a.htm", "index.htm"}));
    QCOMPARE(rec.folders, QStringList{""});
}

void TestFileFinder::directoriesOnRequest()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    finder.setSubfolders(false);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);

    // ffDirectory alone reports folders and no files; the dot folder is still left out.
    finder.setAttributes(ffDirectory);
    finder.Execute();
    // Only folders; the link to a folder is one, though never entered.
    QCOMPARE(rec.found, (QStringList{"empty/", "loop/", "skip/", "sub1/", "zz/"}));

    rec.found.clear();
    // With ffNormal added, files could be reported too, but no root file starts with s; the
    // pattern filters folder names as well as files.
    finder.setAttributes(TFileAttributes(ffNormal) | ffDirectory);
    finder.setFilename("s*");
    finder.Execute();
    QCOMPARE(rec.found, (QStringList{"skip/", "sub1/"}));
}

// A folder whose handler sets ignore is still announced, but nothing below it is visited: no
// files, and skip/inner/ is not announced.
void TestFileFinder::skippedSubtree()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);
    finder.OnNewFolder = [&rec](TBVFileFinder &, const QString &folder, bool &ignore) {
        rec.folders << folder.mid(rec.root.size());
        // Each announcement starts with ignore set to false, so a value set for one folder does
        // not carry to the next.
        QCOMPARE(ignore, false);
        ignore = folder.endsWith("/skip/") || folder.endsWith("/deep/");
    };
    finder.Execute();
    QCOMPARE(rec.folders, (QStringList{"", "empty/", "skip/", "sub1/", "sub1/deep/", "zz/"}));
    for (const QString &f : std::as_const(rec.found)) {
        QVERIFY2(!f.startsWith("skip/"), qPrintable(f));
        QVERIFY2(!f.startsWith("sub1/deep/"), qPrintable(f));
    }
    QVERIFY(rec.found.contains("sub1/c.htm"));
    QVERIFY(rec.found.contains("zz/last.htm"));
}

// A Stop from inside OnFound ends the walk after the current file; it stops before any subfolder
// is announced.
void TestFileFinder::stopFromFound()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    QStringList found;
    finder.OnFound = [&found](TBVFileFinder &sender, const QString &, const TSearchRec &info) {
        found << info.Name;
        if (found.size() == 3)
            sender.Stop();
    };
    int folders = 0;
    finder.OnNewFolder = [&folders](TBVFileFinder &, const QString &, bool &) { ++folders; };
    finder.Execute();
    QCOMPARE(found, (QStringList{"Cap.HTM", "INDEX.TXT", "a.htm"}));
    QCOMPARE(folders, 1);
    // The stopped state stays readable after Execute has returned.
    QVERIFY(finder.isStopped());

    // The next run starts afresh.
    found.clear();
    finder.OnFound = [&found](TBVFileFinder &, const QString &, const TSearchRec &info) {
        found << info.Name;
    };
    finder.Execute();
    // All 14 files are reported on the second run, so the stop from the previous run does not
    // carry over.
    QCOMPARE(found.size(), 14);
}

// A Stop from inside OnNewFolder ends the walk at the folder being announced, before any of its
// files are reported.
void TestFileFinder::stopFromNewFolder()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);
    finder.OnNewFolder = [&rec](TBVFileFinder &sender, const QString &folder, bool &) {
        rec.folders << folder.mid(rec.root.size());
        if (folder.endsWith("/skip/"))
            sender.Stop();
    };
    finder.Execute();
    QCOMPARE(rec.folders, (QStringList{"", "empty/", "skip/"}));
    // The root's files were reported, nothing of the folder where it stopped.
    QCOMPARE(rec.found.size(), 7);
    for (const QString &f : std::as_const(rec.found))
        QVERIFY2(!f.contains('/'), qPrintable(f));
}

// Execute runs on a worker thread while Stop is called from the test's thread, and the walk is
// held inside OnFound meanwhile.
void TestFileFinder::stopFromAnotherThread()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    std::atomic<int> reported{0};
    std::atomic<bool> stopRequested{false};
    finder.OnFound = [&](TBVFileFinder &, const QString &, const TSearchRec &) {
        ++reported;
        // Hold the walk on its first file until the other thread has asked
        // it to stop, so the stop lands in the middle of the run.
        while (!stopRequested.load())
            std::this_thread::yield();
    };
    std::thread worker([&finder] { finder.Execute(); });
    // Waits until the worker is held inside the first OnFound call; isRunning must then be true.
    QTRY_VERIFY(reported.load() == 1);
    QVERIFY(finder.isRunning());
    // Stop comes before stopRequested is set, so the stop is already in place when the handler
    // returns and the walk resumes.
    finder.Stop();
    stopRequested = true;
    worker.join();
    // Only the held file was reported, so the walk checked for the stop before reporting another
    // file.
    QCOMPARE(reported.load(), 1);
    QVERIFY(!finder.isRunning());
}

void TestFileFinder::exceptionFromCallback()
{
    // An exception from a handler reaches the caller; no folder stays open
    // and the finder is idle again.
    const auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size(); };
    const qsizetype before = openFiles();
    TBVFileFinder finder;
    finder.setLocation(m_root);
    finder.OnFound = [](TBVFileFinder &, const QString &folder, const TSearchRec &) {
        if (folder.endsWith("/deep/"))
            throw std::runtime_error("handler failed");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, finder.Execute());
    QVERIFY(!finder.isRunning());
    QCOMPARE(openFiles(), before);

    // The second run has no file handler at all and throws from OnNewFolder when sub1/ is
    // announced.
    finder.OnFound = nullptr;
    finder.OnNewFolder = [](TBVFileFinder &, const QString &folder, bool &) {
        if (folder.endsWith("/sub1/"))
            throw std::runtime_error("handler failed");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, finder.Execute());
    QCOMPARE(openFiles(), before);
}

void TestFileFinder::symlinkLoopAndLinkedFile()
{
    TBVFileFinder finder;
    finder.setLocation(m_root);
    // Folders are added to the default attributes so that links to folders are reported too.
    finder.setAttributes(finder.Attributes() | ffDirectory);
    Recorder rec{m_root + "/", {}, {}};
    rec.attach(finder);
    finder.Execute();
    // The loop link is listed as a folder but never entered; the link to a
    // file counts as a file; the dangling link is nothing.
    QCOMPARE(rec.found.count("loop/"), 1);
    for (const QString &f : std::as_const(rec.found))
        QVERIFY2(!f.startsWith("loop/") || f == "loop/", qPrintable(f));
    QVERIFY(!rec.folders.contains("loop/"));
    QVERIFY(rec.found.contains("sub1/alias.htm"));
    QVERIFY(!rec.found.contains("sub1/dangling.htm"));
}

void TestFileFinder::linkedLocationIsWalked()
{
    // A location the caller names may be a link; links inside it are still
    // not entered.
    TBVFileFinder finder;
    // The root is named through the loop link; reported folders keep that spelling, which is why
    // the recorder's root ends in "/loop/".
    finder.setLocation(m_root + "/loop");
    Recorder rec{m_root + "/loop/", {}, {}};
    rec.attach(finder);
    finder.Execute();
    // The same 14 files as a walk from the real root, with the loop link inside still not entered.
    QCOMPARE(rec.found.size(), 14);
    QVERIFY(rec.found.contains("sub1/deep/d.htm"));
    QVERIFY(!rec.folders.contains("loop/"));
}

void TestFileFinder::namesThatAreNotUtf8()
{
    // Names in Windows-1252 below a folder named so too: each entry is
    // reported, with the path the system knows it by.
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray folder = root + "/d\xE9j\xE0";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const QByteArray file = folder + "/caf\xE9.htm";
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    TBVFileFinder finder;
    finder.setLocation(dir.path());
    QStringList names;
    QByteArrayList natives;
    finder.OnFound = [&](TBVFileFinder &, const QString &, const TSearchRec &info) {
        names << info.Name;
        natives << info.NativePath;
    };
    finder.Execute();
    // Name holds the replacement character where the byte is not valid UTF-8, while NativePath
    // keeps the exact bytes, which stat accepts.
    QCOMPARE(names, QStringList{QString::fromUtf8("caf\uFFFD.htm")});
    QCOMPARE(natives, QByteArrayList{file});
    struct stat st;
    QCOMPARE(::stat(natives.value(0).constData(), &st), 0);
    // The folder's own clean-up cannot spell these names.
    QCOMPARE(::unlink(file.constData()), 0);
    QCOMPARE(::rmdir(folder.constData()), 0);
}

void TestFileFinder::unreadableFolder()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    touch(root + "/open/one.htm");
    touch(root + "/shut/two.htm");
    touch(root + "/three.htm");
    const QByteArray shut = QFile::encodeName(root + "/shut");
    // Mode 0 takes away all access to shut; the scope guard restores it so the temporary folder
    // can be removed, even if a check fails.
    QVERIFY(::chmod(shut.constData(), 0) == 0);
    auto restore = qScopeGuard([&] { ::chmod(shut.constData(), 0755); });
    // The superuser can still open a folder with mode 0, and the slot is then skipped since the
    // walk could read it.
    if (DIR *probe = ::opendir(shut.constData())) {
        ::closedir(probe);
        QSKIP("permissions do not block reading for this user (running as root)");
    }

    TBVFileFinder finder;
    finder.setLocation(root);
    Recorder rec{root + "/", {}, {}};
    rec.attach(finder);
    finder.Execute();
    // The unreadable folder is neither announced nor reported, and the walk goes on with the
    // folders after it.
    QCOMPARE(rec.found, (QStringList{"three.htm", "open/one.htm"}));
    QCOMPARE(rec.folders, (QStringList{"", "open/"}));
}

void TestFileFinder::readOnlyFilter()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    touch(root + "/locked.htm");
    touch(root + "/open.htm");
    // locked.htm loses its write bits; the check below skips the slot when the user can still
    // write to it.
    QVERIFY(QFile::setPermissions(root + "/locked.htm", QFile::ReadOwner | QFile::ReadGroup));
    if (::access(QFile::encodeName(root + "/locked.htm").constData(), W_OK) == 0)
        QSKIP("permissions do not block writing for this user (running as root)");

    TBVFileFinder finder;
    finder.setLocation(root);
    Recorder rec{root + "/", {}, {}};
    rec.attach(finder);

    // ffReadonly takes files without write access, ffNormal those with it, and both together take
    // both.
    finder.setAttributes(ffReadonly);
    finder.Execute();
    QCOMPARE(rec.found, QStringList{"locked.htm"});

    rec.found.clear();
    finder.setAttributes(ffNormal);
    finder.Execute();
    QCOMPARE(rec.found, QStringList{"open.htm"});

    rec.found.clear();
    finder.setAttributes(TFileAttributes(ffNormal) | ffReadonly);
    finder.Execute();
    QCOMPARE(rec.found, (QStringList{"locked.htm", "open.htm"}));
}

// With no location set, the walk starts in the current folder and reports it as an absolute path
// ending in "/".
void TestFileFinder::emptyLocationIsCurrentFolder()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_root + "/sub1/deep"));
    // The scope guard restores the previous current folder even when a check below fails.
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    TBVFileFinder finder;
    QCOMPARE(finder.Location(), QString());
    QStringList found;
    QString seenFolder;
    finder.OnFound = [&](TBVFileFinder &, const QString &folder, const TSearchRec &info) {
        seenFolder = folder;
        found << info.Name;
    };
    finder.Execute();
    QCOMPARE(found, (QStringList{"d.htm", "readme"}));
    QCOMPARE(seenFolder, QDir(m_root + "/sub1/deep").absolutePath() + "/");
}

// A filename may be a mask, a plain name or empty, but not a path; such a value is refused with
// EFindFileError.
void TestFileFinder::filenameSetter_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    QTest::newRow("mask") << "*.htm" << false;
    QTest::newRow("plain name") << "index" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("folder part") << "sub/*.htm" << true;
    QTest::newRow("absolute") << "/tmp/a.htm" << true;
}

void TestFileFinder::filenameSetter()
{
    QFETCH(QString, value);
    QFETCH(bool, refused);
    TBVFileFinder finder;
    finder.setFilename("*.txt");
    try {
        finder.setFilename(value);
        QVERIFY(!refused);
        QCOMPARE(finder.Filename(), value);
    } catch (const EFindFileError &e) {
        QVERIFY(refused);
        // The message is the refused value followed by "\n\r" and a fixed text, and the finder
        // keeps its previous filename.
        QCOMPARE(e.message(), value + "\n\rInvalid filename specified");
        QCOMPARE(finder.Filename(), QString("*.txt"));
    }
}

void TestFileFinder::locationSetter()
{
    TBVFileFinder finder;
    // A trailing slash is dropped from the location, but "/" stays as it is and an empty location
    // stays empty.
    finder.setLocation(m_root + "/sub1/");
    QCOMPARE(finder.Location(), m_root + "/sub1");
    finder.setLocation(m_root);
    QCOMPARE(finder.Location(), m_root);
    finder.setLocation("/");
    QCOMPARE(finder.Location(), QString("/"));
    finder.setLocation(QString());
    QCOMPARE(finder.Location(), QString());

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_root));
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    // A relative location is kept as given, though it is checked against the current folder.
    finder.setLocation("sub1");
    QCOMPARE(finder.Location(), QString("sub1"));
    try {
        finder.setLocation("nowhere");
        QFAIL("a missing folder was accepted");
    } catch (const EFindFileError &e) {
        // The error message names the absolute path even though the location was given relative.
        QCOMPARE(e.message(), QDir(m_root).absoluteFilePath("nowhere") + "\n\rdirectory does not exists");
    }
    try {
        finder.setLocation("a.htm");
        QFAIL("a file was accepted as a folder");
    } catch (const EFindFileError &e) {
        // An existing file is refused with the same message as a missing folder.
        QVERIFY(e.message().endsWith("\n\rdirectory does not exists"));
    }
    // Both refused calls left the last accepted location in place.
    QCOMPARE(finder.Location(), QString("sub1"));
}

TESSALINE_TEST_MAIN(TestFileFinder, QCoreApplication)
#include "tst_filefinder.moc"
