/*
 * Tests the document file helpers: untitled names and the window caption, whether a credit is
 * added, temporary document files, blank-page and content checks, the action chosen for a file by
 * its extension, whether a path is inside a working folder, and copying a file into a folder. Each
 * slot calls the helpers directly. Where files are made, the slot checks the file system inside a
 * QTemporaryDir. A slot with a matching _data function runs once per row, and the column names and
 * types declared there must match the QFETCH calls.
 */
#include "core/DocumentFiles.h"

#include "TestSupport.h"

#include <QTemporaryDir>

using namespace DocumentFiles;

// QTest runs each private slot as one test, in declaration order, and runs a slot that has a _data
// partner once per row of its table.
class TestDocumentFiles : public QObject
{
    Q_OBJECT

private slots:
    void untitledNamesAndCaption();
    void credit_data();
    void credit();
    void tempFileIsNewEachTime();
    void tempFileFolderFallback();
    void blankPageAndKinds();
    void openByType_data();
    void openByType();
    void workingFolder();
    void copyIntoFolder();
};

void TestDocumentFiles::untitledNamesAndCaption()
{
    QCOMPARE(UntitledFileName(1), QString("Untitled1.html"));
    // The number is appended with no padding, so 12 gives Untitled12.html.
    QCOMPARE(UntitledFileName(12), QString("Untitled12.html"));
    // Title and path are joined by a space, a hyphen and a space.
    QCOMPARE(MainCaption("Tessaline HTML Editor 2005F", "/site/index.html"),
             QString("Tessaline HTML Editor 2005F - /site/index.html"));
    // Without a document the caption is the title alone.
    QCOMPARE(MainCaption("Tessaline HTML Editor 2005F", ""), QString("Tessaline HTML Editor 2005F"));
}

void TestDocumentFiles::credit_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    // The credit is given for an untitled document whose extension is htm or html, in any case.
    QTest::newRow("new htm") << true << "/w/a.htm" << true;
    QTest::newRow("new HTML any case") << true << "/w/A.HTML" << true;
    QTest::newRow("new php") << true << "/w/a.php" << false;
    // html5 shows the whole extension must match, not just its start.
    QTest::newRow("new html5 is not html") << true << "/w/a.html5" << false;
    // A document saved before never gets it, whatever its extension.
    QTest::newRow("saved before") << false << "/w/a.html" << false;
}

void TestDocumentFiles::credit()
{
    QFETCH(bool, untitled);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(ShouldAddCredit(untitled, name), expected);
}

void TestDocumentFiles::tempFileIsNewEachTime()
{
    QTemporaryDir dir;
    // Two calls into the same folder must give two different names, both already created on disk.
    const QString a = CreateDocumentTempFile(dir.path(), QString());
    const QString b = CreateDocumentTempFile(dir.path(), QString());
    QVERIFY(!a.isEmpty());
    QVERIFY(!b.isEmpty());
    QVERIFY(a != b);
    for (const QString &f : {a, b}) {
        const QFileInfo info(f);
        QVERIFY(info.exists());
        // Size 0 shows the helper creates the file but writes nothing into it.
        QCOMPARE(info.size(), 0);
        // Comparing with the absolute form of dir.path() keeps the check independent of how the
        // temporary path is spelled.
        QCOMPARE(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(".~tmp"));
        QVERIFY(info.fileName().endsWith(".html"));
    }
}

void TestDocumentFiles::tempFileFolderFallback()
{
    QTemporaryDir dir;
    // A missing folder is made.
    const QString inNew = CreateDocumentTempFile(dir.filePath("new/sub"), dir.filePath("fallback"));
    // The first argument is the wanted folder and the second is the fallback. Because new/sub did
    // not exist before the call, missing parent folders must be created.
    QCOMPARE(QFileInfo(inNew).absolutePath(), dir.filePath("new/sub"));

    // A folder that cannot be made gives the fallback folder.
    QFile blocker(dir.filePath("blocker"));
    // A plain file named blocker means no folder can be created below it, which forces the
    // fallback.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The test creates the fallback folder itself, so these rows do not depend on the helper
    // creating it.
    QVERIFY(QDir().mkpath(dir.filePath("fallback")));
    const QString inFallback = CreateDocumentTempFile(dir.filePath("blocker/sub"), dir.filePath("fallback"));
    QCOMPARE(QFileInfo(inFallback).absolutePath(), dir.filePath("fallback"));
    // An empty wanted folder also goes straight to the fallback.
    const QString noName = CreateDocumentTempFile(QString(), dir.filePath("fallback"));
    QCOMPARE(QFileInfo(noName).absolutePath(), dir.filePath("fallback"));

    // Nowhere to go: an empty name and the reason.
    QString error;
    // Both folders lie under the blocker file, so neither can exist. The result is empty, and the
    // optional third argument receives a message.
    QVERIFY(CreateDocumentTempFile(dir.filePath("blocker/a"), dir.filePath("blocker/b"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestDocumentFiles::blankPageAndKinds()
{
    bool blank = false;
    // Text made only of spaces, CR, LF and tabs is replaced by a minimal page and sets the flag.
    // Other text comes back unchanged and clears the flag.
    QCOMPARE(TextOrBlankPage(" \r\n\t", &blank), QString("<html><body></body></html>"));
    QVERIFY(blank);
    QCOMPARE(TextOrBlankPage("<p>x</p>", &blank), QString("<p>x</p>"));
    QVERIFY(!blank);
    // These pairs fix the result for each input shown: the upper-case full FRAMESET element and
    // the OBJECT tag are detected, but a lone frameset start tag and an embed tag are not.
    QVERIFY(TextHasFrameset("<FRAMESET></FRAMESET>"));
    QVERIFY(!TextHasFrameset("<frameset rows=2>"));
    QVERIFY(TextHasObject("<OBJECT data=x>"));
    QVERIFY(!TextHasObject("<embed src=x>"));
}

void TestDocumentFiles::openByType_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("documentsOpen");
    QTest::addColumn<int>("action");
    // The lambda turns each OpenByTypeAction into an int, so the table column and the comparison
    // use a plain int.
    const auto a = [](OpenByTypeAction x) { return int(x); };
    // A page opened while documents are open asks whether to insert or open it. With none open, it
    // is simply opened.
    QTest::newRow("page, documents open") << "/s/a.html" << true << a(OpenByTypeAction::AskInsertOrOpen);
    // The upper-case .HTM still matches the *.htm pattern, so the extension match ignores case.
    QTest::newRow("page, none open") << "/s/a.HTM" << false << a(OpenByTypeAction::Open);
    QTest::newRow("text file") << "/s/notes.txt" << false << a(OpenByTypeAction::Open);
    QTest::newRow("sound") << "/s/ding.wav" << true << a(OpenByTypeAction::InsertSound);
    QTest::newRow("image") << "/s/logo.gif" << true << a(OpenByTypeAction::InsertImage);
    // A file that matches none of the three lists, or has no extension, is ignored.
    QTest::newRow("zip does nothing") << "/s/site.zip" << true << a(OpenByTypeAction::Ignore);
    QTest::newRow("no extension") << "/s/README" << true << a(OpenByTypeAction::Ignore);
}

void TestDocumentFiles::openByType()
{
    QFETCH(QString, file);
    QFETCH(bool, documentsOpen);
    QFETCH(int, action);
    // Each list holds wildcard patterns separated by semicolons, with a trailing semicolon. The
    // arguments are passed in the order documents, sounds, images.
    const QString documents = "*.htm;*.html;*.shtml;*.php;*.asp;*.txt;*.css;*.js;";
    QCOMPARE(int(OpenByTypeActionFor(file, documentsOpen, documents, "*.wav;*.mid;*.mp3;", "*.gif;*.jpg;*.png;")),
             action);
}

void TestDocumentFiles::workingFolder()
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    QVERIFY(QDir().mkpath(work + "/img"));
    QVERIFY(QDir().mkpath(dir.filePath("workshop")));
    // A file counts as inside when it is in the folder or any subfolder, and a trailing slash on
    // the folder makes no difference.
    QVERIFY(IsInWorkingFolder(work + "/a.gif", work));
    QVERIFY(IsInWorkingFolder(work + "/img/a.gif", work + "/"));
    // workshop starts with the letters of work, so this row shows the test compares whole path
    // components, not string prefixes.
    QVERIFY(!IsInWorkingFolder(dir.filePath("workshop/a.gif"), work));
    // A path that climbs out with .. counts as outside, even though it starts with the folder's
    // path.
    QVERIFY(!IsInWorkingFolder(work + "/../a.gif", work));
    QVERIFY(!IsInWorkingFolder(dir.filePath("a.gif"), work));
    // A link into the working folder counts as inside.
    QVERIFY(QFile::link(work + "/img", dir.filePath("imglink")));
    // The link lies outside work but points into it. p.gif is created so the path through the link
    // names a real file.
    QFile pic(work + "/img/p.gif");
    QVERIFY(pic.open(QIODevice::WriteOnly));
    pic.close();
    QVERIFY(IsInWorkingFolder(dir.filePath("imglink/p.gif"), work));
    // An empty path is never inside.
    QVERIFY(!IsInWorkingFolder("", work));
}

void TestDocumentFiles::copyIntoFolder()
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    QVERIFY(QDir().mkpath(work));
    // QVERIFY inside the lambda only returns from the lambda, so a failed open is recorded but the
    // slot goes on.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto read = [](const QString &path) {
        QFile f(path);
        // A missing file reads as the marker <missing>, so a comparison shows plainly that the
        // file is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    write(dir.filePath("logo.gif"), "GIF89a new");
    write(work + "/logo.gif", "GIF89a old");

    QString target, error;
    // A different file of that name is left alone until replacing it is asked for.
    QCOMPARE(CopyIntoFolder(dir.filePath("logo.gif"), work, &target, &error), CopyOutcome::OtherExists);
    // target receives the destination path even when nothing was copied.
    QCOMPARE(target, work + "/logo.gif");
    QCOMPARE(read(target), QByteArray("GIF89a old"));
    // The fifth argument allows the differing file to be replaced.
    QCOMPARE(CopyIntoFolder(dir.filePath("logo.gif"), work, &target, &error, true), CopyOutcome::Copied);
    QCOMPARE(read(target), QByteArray("GIF89a new"));
    // The same bytes there already count as copied.
    QCOMPARE(CopyIntoFolder(dir.filePath("logo.gif"), work, &target, &error), CopyOutcome::Copied);

    // Already there, also through a link to the folder: nothing to do, and the file is not emptied.
    QCOMPARE(CopyIntoFolder(target, work, &target, &error), CopyOutcome::Copied);
    // Through worklink the source and destination are the same file. The content check two lines
    // down shows the copy with replace set left it whole.
    QVERIFY(QFile::link(work, dir.filePath("worklink")));
    QCOMPARE(CopyIntoFolder(dir.filePath("worklink/logo.gif"), work, &target, &error, true), CopyOutcome::Copied);
    QCOMPARE(read(work + "/logo.gif"), QByteArray("GIF89a new"));
    // Only files in the folder itself count, not files in subfolders. Paths through a link or
    // through .. are judged by where they lead.
    QVERIFY(IsDirectlyInFolder(dir.filePath("worklink/logo.gif"), work));
    QVERIFY(IsDirectlyInFolder(work + "/../work/logo.gif", work));
    QVERIFY(!IsDirectlyInFolder(dir.filePath("logo.gif"), work));
    QVERIFY(!IsDirectlyInFolder(work + "/sub/logo.gif", work));

    // A source that cannot be read, or a folder that is not one, fails and says why.
    error.clear();
    // A missing source fails and fills the error text.
    QCOMPARE(CopyIntoFolder(dir.filePath("missing.gif"), work, &target, &error), CopyOutcome::Failed);
    QVERIFY(!error.isEmpty());
    error.clear();
    // Passing a file as the folder fails even with replacing allowed, and that file keeps its
    // content.
    QCOMPARE(CopyIntoFolder(dir.filePath("logo.gif"), work + "/logo.gif", &target, &error, true), CopyOutcome::Failed);
    QVERIFY(!error.isEmpty());
    QCOMPARE(read(work + "/logo.gif"), QByteArray("GIF89a new"));

    // The message and the path are separated by a blank line.
    QCOMPARE(CopyFailureText("/w/a.gif"), QString("The following file could not be copied\n\n/w/a.gif"));
    QCOMPARE(CopyFailureCaption(), QString("Copy Failure"));
}

TESSALINE_TEST_MAIN(TestDocumentFiles, QCoreApplication)
#include "tst_documentfiles.moc"
