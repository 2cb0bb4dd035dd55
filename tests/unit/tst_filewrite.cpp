// The program's one write routine on real files: content, mode and links kept
// as they should be, and every failure (full file system, file-size limit, a
// target that cannot be replaced) leaving the old file byte for byte with the
// system's reason given.

#include "FileSystemLimits.h"
#include "TestSupport.h"

#include "core/ContentHash.h"
#include "core/FileSnapshot.h"
#include "core/FileWrite.h"
#include "core/GeneralHelpers.h"
#include "core/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Returns a marker text instead of empty bytes when the file cannot be opened, so a missing file
// never compares equal to an emptied one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Sets up old contents with a plain QFile write, apart from the routine under test; true only when
// every byte was written.
bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the permission, setuid, setgid and sticky bits (07777) and drops the file-type bits, so
// the result compares directly with a chmod mode; 0 when stat fails. stat follows symbolic links.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The system's text for an errno value, which is what the routine's error strings are compared
// with; strerror gives text in the locale's encoding, hence fromLocal8Bit.
QString reasonFor(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace

class TestFileWrite : public QObject
{
    Q_OBJECT

private slots:
    void keepsModeOfTheOldFile_data();
    void keepsModeOfTheOldFile();
    void newFileGetsUmaskMode();
    void symbolicLinkStaysALink();
    void danglingLinkCreatesItsTarget();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void refusingFolderIsNamed();
    void fullFileSystem_data();
    void fullFileSystem();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void snapshotNoticesOtherWriters_data();
    void snapshotNoticesOtherWriters();
};

void TestFileWrite::keepsModeOfTheOldFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("private 0600") << 0600;
    QTest::newRow("group-readable 0640") << 0640;
    QTest::newRow("executable script 0755") << 0755;
    QTest::newRow("world-readable 0644") << 0644;
}

// Each row chmods the old file first; the replaced file must carry that same mode.
void TestFileWrite::keepsModeOfTheOldFile()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QVERIFY(writePlain(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    QString error;
    QVERIFY2(FileWrite::replaceFile(path, tenKilobytePage(), &error), qPrintable(error));
    QCOMPARE(readAll(path), tenKilobytePage());
    QCOMPARE(int(modeOf(path)), mode);
    // Hidden entries are listed too, so a leftover dot-named temporary file would show here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.html")});
}

void TestFileWrite::newFileGetsUmaskMode()
{
    QTemporaryDir dir;
    // With umask 027 a new file made with 0666 comes out 0640 (0666 & ~027), the mode checked
    // below.
    const mode_t saved = ::umask(027);
    const QString path = dir.filePath(QStringLiteral("new.html"));
    const bool ok = FileWrite::replaceFile(path, "<p>new</p>\n");
    ::umask(saved);
    QVERIFY(ok);
    QCOMPARE(readAll(path), QByteArray("<p>new</p>\n"));
    QCOMPARE(int(modeOf(path)), 0640);
}

void TestFileWrite::symbolicLinkStaysALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/page.html"));
    QVERIFY(writePlain(target, "old"));
    const QString link = dir.filePath(QStringLiteral("link.html"));
    // A relative link, as users make them.
    QCOMPARE(::symlink("real/page.html", QFile::encodeName(link).constData()), 0);

    QString error;
    // The write goes through the relative link: the link must stay a link, and the bytes must land
    // in the file it points to.
    QVERIFY2(FileWrite::replaceFile(link, "through the link", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("through the link"));
    // Only the target is left in its folder, so no temporary file stays beside it.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("page.html")});
}

void TestFileWrite::danglingLinkCreatesItsTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("later.html"));
    const QString link = dir.filePath(QStringLiteral("link.html"));
    // The link points at an absolute path that does not exist yet; writing through it creates that
    // file.
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    QVERIFY(FileWrite::replaceFile(link, "made"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("made"));
}

void TestFileWrite::failureKeepsOldFile_data()
{
    // Chooses one of the setups in failureKeepsOldFile; the fourth, "no-parent", is the else
    // branch there.
    QTest::addColumn<QString>("layout"); // what stands in the way
    QTest::addColumn<QString>("reason");
    QTest::newRow("target is a folder") << QStringLiteral("folder") << reasonFor(EISDIR);
    QTest::newRow("parent is a file") << QStringLiteral("parent-file") << reasonFor(ENOTDIR);
    QTest::newRow("parent is missing") << QStringLiteral("no-parent") << reasonFor(ENOENT);
    // The pipe case expects the routine's own sentence rather than a system text.
    QTest::newRow("target is a pipe") << QStringLiteral("fifo") << QStringLiteral("It is a named pipe, not a file.");
}

// A folder the user may not write to: the reason names the folder, not only the refusal.
void TestFileWrite::refusingFolderIsNamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.filePath(QStringLiteral("site"));
    QVERIFY(QDir().mkpath(folder));
    // Owner may read and enter the folder but not create files in it.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Gives write permission back on every exit, including QSKIP and failed checks, so the
    // temporary folder can still be removed.
    const auto restore = qScopeGuard([&folder] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // The superuser writes into any folder of ours; the kernel's own still refuses it.
    if (::geteuid() == 0)
        folder = QStringLiteral("/sys");
    const QString target = folder + QStringLiteral("/page.html");
    QString error;
    QVERIFY(!FileWrite::replaceFile(target, "page", &error));
    // Some systems refuse with another errno (as /sys may); the test is then skipped rather than
    // failed.
    if (!error.startsWith(reasonFor(EACCES)))
        QSKIP(qPrintable(QStringLiteral("the folder refuses otherwise here: ") + error));
    // The expected text is the system reason, then the folder's path.
    QCOMPARE(error,
             reasonFor(EACCES) + QStringLiteral(": the folder ") + folder + QStringLiteral(" cannot be written to."));
    QVERIFY(!QFileInfo::exists(target));
}

void TestFileWrite::failureKeepsOldFile()
{
    QFETCH(QString, layout);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString target;
    QString keep; // a file whose bytes must not change
    // In the folder case a file inside the folder is kept, to show the folder's contents are
    // untouched.
    if (layout == QLatin1String("folder")) {
        target = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(QDir().mkpath(target));
        keep = target + QStringLiteral("/inside.html");
        QVERIFY(writePlain(keep, "inside"));
    } else if (layout == QLatin1String("parent-file")) {
        keep = dir.filePath(QStringLiteral("site"));
        QVERIFY(writePlain(keep, "a file, not a folder"));
        target = keep + QStringLiteral("/page.html");
    } else if (layout == QLatin1String("fifo")) {
        target = dir.filePath(QStringLiteral("page.html"));
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
        target = dir.filePath(QStringLiteral("gone/page.html"));
    }
    // The pipe and missing-parent cases have no file to keep, so nothing is read there.
    const QByteArray before = keep.isEmpty() ? QByteArray() : readAll(keep);

    QString error;
    QVERIFY(!FileWrite::replaceFile(target, tenKilobytePage(), &error));
    QCOMPARE(error, reason);
    if (!keep.isEmpty())
        QCOMPARE(readAll(keep), before);
    // StringToFile is the same routine for its callers.
    QString helperError;
    // StringToFile must fail with exactly the same reason as replaceFile.
    QVERIFY(!StringToFile(QStringLiteral("text"), target, &helperError));
    QCOMPARE(helperError, reason);
    if (layout == QLatin1String("fifo")) {
        struct stat st;
        // lstat, so a pipe replaced by a link or a regular file would show.
        QCOMPARE(::lstat(QFile::encodeName(target).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }
    // Nothing of the attempt is left in the folder.
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden).isEmpty());
}

void TestFileWrite::fullFileSystem_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("write routine") << QStringLiteral("routine");
    QTest::newRow("StringToFile") << QStringLiteral("string");
}

void TestFileWrite::fullFileSystem()
{
    QFETCH(QString, writer);
    FullFileSystem fs;
    if (!fs.mount())
        QSKIP(qPrintable(fs.reason()));
    // The old page is written while space remains; only afterwards is the file system filled,
    // leaving 4096 bytes.
    const QString path = fs.path(QStringLiteral("page.html"));
    const QByteArray old = tenKilobytePage('o');
    QVERIFY(writePlain(path, old));
    QVERIFY(fs.fillLeaving(4096));

    QString error;
    const QByteArray next = tenKilobytePage('n');
    // The row chooses whether replaceFile gets the bytes or StringToFile gets them as text.
    const bool ok = writer == QLatin1String("routine") ? FileWrite::replaceFile(path, next, &error)
                                                       : StringToFile(QString::fromUtf8(next), path, &error);
    // Everything is read before unmounting and checked after it, so a failing check, which returns
    // at once, cannot leave the file system mounted.
    const QByteArray after = readAll(path);
    const QStringList left = fs.files();
    fs.unmount();

    QVERIFY(!ok);
    QCOMPARE(error, reasonFor(ENOSPC));
    QCOMPARE(after, old);
    QCOMPARE(left, QStringList{QStringLiteral("page.html")});
}

void TestFileWrite::fileSizeLimit_data()
{
    // The same two rows: the routine itself and StringToFile.
    fullFileSystem_data();
}

void TestFileWrite::fileSizeLimit()
{
    QFETCH(QString, writer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    const QByteArray old = tenKilobytePage('o');
    QVERIFY(writePlain(path, old));

    // The write runs under a file-size limit of 4096; its outcome comes back as bytes, "saved" or
    // "failed:" followed by the error.
    const QByteArray reported = inChildWithFileSizeLimit(4096, [&] {
        QString error;
        const QByteArray next = tenKilobytePage('n');
        const bool ok = writer == QLatin1String("routine") ? FileWrite::replaceFile(path, next, &error)
                                                           : StringToFile(QString::fromUtf8(next), path, &error);
        return QByteArray(ok ? "saved" : "failed:") + error.toUtf8();
    });
    // The expected outcome is a failure whose reason is the system's text for EFBIG.
    QCOMPARE(QString::fromUtf8(reported), QStringLiteral("failed:") + reasonFor(EFBIG));
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.html")});
}

void TestFileWrite::snapshotNoticesOtherWriters_data()
{
    // The snapshot of bytes just written, and the one a page's reading takes (which
    // may be hashed from the text read, for a UTF-8 or single-byte page without CR).
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    // Each change is tried on three pages, written and read, giving 3 × 2 × 8 = 48 rows; "changed"
    // is what changedOnDisk must answer afterwards.
    const struct {
        const char *name;
        const char *change;
        bool changed;
    } changes[] = {
        {"untouched", "none", false},
        {"same size, other bytes", "same-size", true},
        {"same size, an LF made CR", "lf-to-cr", true},
        {"same size, one undefined byte for another", "undefined-byte", true},
        {"longer", "longer", true},
        {"emptied", "empty", true},
        {"same bytes written again", "rewrite", false},
        {"deleted", "delete", false},
    };
    for (const char *page : {"utf-8", "windows-1252", "windows-1252 crlf"}) {
        for (const bool read : {false, true}) {
            for (const auto &c : changes) {
                QTest::addRow("%s, %s, %s", page, read ? "read" : "written", c.name)
                    << QString::fromLatin1(page) << read << QString::fromLatin1(c.change) << c.changed;
            }
        }
    }
}

void TestFileWrite::snapshotNoticesOtherWriters()
{
    QFETCH(QString, page);
    QFETCH(bool, read);
    QFETCH(QString, change);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QByteArray bytes = tenKilobytePage();
    if (page.startsWith(QLatin1String("windows-1252")))
        bytes.replace(200, 6, QByteArray("\x81") + "caf\xE9 "); // no UTF-8, an undefined byte: Windows-1252
    if (page.endsWith(QLatin1String("crlf")))
        bytes.replace("\n", "\r\n");
    QVERIFY(writePlain(path, bytes));
    // The snapshot of the bytes just written; a reading row replaces it with the one readFile
    // takes.
    FileSnapshot snapshot = FileSnapshot::of(path, bytes);
    if (read) {
        const TextCodec::ReadResult result = TextCodec::readFile(path, TextCodec::ReadForm::Utf8LineFeeds);
        QVERIFY(result.ok);
        // The encoding must match the page name's first word, so "windows-1252 crlf" expects
        // "windows-1252".
        QCOMPARE(result.file.format().encoding.toLower(), page.section(QLatin1Char(' '), 0, 0));
        snapshot = result.snapshot;
        // Hashed from the text only where the text tells the bytes.
        QCOMPARE(bool(snapshot.image), page == QLatin1String("windows-1252"));
        // Where no image is kept, the hash must be that of the raw bytes on disk.
        if (!snapshot.image)
            QCOMPARE(snapshot.hash, ContentHash::of(bytes));
    }
    // Straight after writing or reading, nothing has changed yet.
    QVERIFY(!snapshot.changedOnDisk());

    QByteArray other = bytes;
    // The first LF at or after offset 300, used by the LF-to-CR change.
    const qsizetype lf = bytes.indexOf('\n', 300);
    if (change == QLatin1String("same-size")) {
        other[100] = 'Z';
    } else if (change == QLatin1String("lf-to-cr")) {
        other[lf] = '\r';
    } else if (change == QLatin1String("undefined-byte")) {
        // In a Windows-1252 page offset 200 holds 0x81; swapping it for 0x8D keeps the size and
        // changes one undefined byte for another.
        other[page == QLatin1String("utf-8") ? 100 : 200] = '\x8D'; // 0x81 before, in a Windows-1252 page
    } else if (change == QLatin1String("longer")) {
        other += "<!-- added -->\n";
    } else if (change == QLatin1String("empty")) {
        other.clear();
    }
    // A deleted file is expected to answer false, as the "deleted" row says.
    if (change == QLatin1String("delete")) {
        QVERIFY(QFile::remove(path));
    } else if (change != QLatin1String("none")) {
        // Written in place, as many programs do; the time is set apart from the first
        // write's so that only the bytes can tell an unchanged rewrite.
        QVERIFY(writePlain(path, other));
        // The access time is left alone and the modification time set to 1000000000 seconds, so a
        // "rewrite" of identical bytes differs from the first write in time only and must still
        // count as unchanged.
        struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    QCOMPARE(snapshot.changedOnDisk(), changed);
}

// A QCoreApplication is enough here, as these tests make no windows.
TESSALINE_TEST_MAIN(TestFileWrite, QCoreApplication)
#include "tst_filewrite.moc"
