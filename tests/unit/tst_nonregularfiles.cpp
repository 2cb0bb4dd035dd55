// Files that are no files: every reader of a file the user names refuses a named pipe, a
// device, a socket or a folder at once, saying what it is, and never waits on it; and a
// damaged picture whose chunks claim gigabytes is refused before any decoder reads it.

#include "PngBytes.h"
#include "ProcessUse.h"
#include "TestSupport.h"

#include "authoring/PictureIO.h"
#include "core/GeneralHelpers.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "shell/FileBrowser.h"
#include "shell/FileListIcons.h"
#include "shell/PictureFiles.h"
#include "shell/PictureGuard.h"
#include "shell/ProjectMan.h"
#include "shell/Snippets.h"
#include "sitetools/FindEngine.h"
#include "sitetools/FindInFiles.h"
#include "sitetools/SiteMapScan.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A PNG of 54 bytes whose text chunk claims 1.5 GB: a decoder that believes the length
// sets aside that much (and clears it) before it finds the file short. The header is
// sound, checksum and all, so that a decoder reads on to the text.
QByteArray damagedPng()
{
    QByteArray header = PngBytes::bigEndian(16) + PngBytes::bigEndian(16);
    header.append(char(8)); // bit depth
    header.append(char(2)); // colour type: RGB
    header.append(QByteArray(3, '\0'));
    return PngBytes::Signature + PngBytes::chunk("IHDR", header) + PngBytes::bigEndian(0x60000000u) +
           QByteArray("tEXt") + QByteArray("Comment\0abcde", 13);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestNonRegularFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kindsAreNamed_data();
    void kindsAreNamed();
    void readersRefuseAtOnce_data();
    void readersRefuseAtOnce();
    void swappedForPipeAfterCheck();
    void wholeFileRead_data();
    void wholeFileRead();
    void damagedPictureIsRefusedUnread_data();
    void damagedPictureIsRefusedUnread();
    void soundPicturesStillRead();

private:
    QTemporaryDir m_dir;
    QString m_pipe;
    QString m_socketPath;
    QLocalServer m_socket;
};

void TestNonRegularFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pipe = m_dir.filePath(QStringLiteral("pipe.html"));
    QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
    m_socketPath = m_dir.filePath(QStringLiteral("socket.html"));
    QVERIFY(m_socket.listen(m_socketPath));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.html")));
    QVERIFY(writeBytes(m_dir.filePath(QStringLiteral("page.html")), "<p>x</p>"));
}

void TestNonRegularFiles::kindsAreNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("named pipe") << QStringLiteral("pipe.html") << int(RegularFile::Kind::NamedPipe)
                                << QStringLiteral("It is a named pipe, not a file.");
    QTest::newRow("socket") << QStringLiteral("socket.html") << int(RegularFile::Kind::Socket)
                            << QStringLiteral("It is a socket, not a file.");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << int(RegularFile::Kind::Device)
                            << QStringLiteral("It is a device, not a file.");
    QTest::newRow("folder") << QStringLiteral("folder.html") << int(RegularFile::Kind::Folder)
                            << QStringLiteral("It is a folder, not a file.");
    QTest::newRow("file") << QStringLiteral("page.html") << int(RegularFile::Kind::Regular) << QString();
    QTest::newRow("missing") << QStringLiteral("none.html") << int(RegularFile::Kind::Missing)
                             << QStringLiteral("No such file or directory");
}

void TestNonRegularFiles::kindsAreNamed()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, said);
    const QString path = name.startsWith(QLatin1Char('/')) ? name : m_dir.filePath(name);
    QCOMPARE(int(RegularFile::kindOf(path)), kind);
    QCOMPARE(RegularFile::problem(path), said);
}

// Each reader of a file the user names, on a named pipe without a writer and on a device
// that never ends: it returns at once, refusing the file and saying what it is.
void TestNonRegularFiles::readersRefuseAtOnce_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said"); // in the reason given, where the reader gives one
    const QStringList readers{
        QStringLiteral("page"),         QStringLiteral("text file"),  QStringLiteral("project"),
        QStringLiteral("snippet"),      QStringLiteral("find"),       QStringLiteral("replace"),
        QStringLiteral("picture size"), QStringLiteral("thumbnail"),  QStringLiteral("preview"),
        QStringLiteral("picture"),      QStringLiteral("whole file"), QStringLiteral("site map title")};
    for (const QString &reader : readers) {
        QTest::addRow("%s, named pipe", qPrintable(reader)) << reader << QStringLiteral("pipe") << "a named pipe";
        QTest::addRow("%s, /dev/zero", qPrintable(reader)) << reader << QStringLiteral("/dev/zero") << "a device";
    }
}

void TestNonRegularFiles::readersRefuseAtOnce()
{
    QFETCH(QString, reader);
    QFETCH(QString, file);
    QFETCH(QString, said);
    const QString path = file == QLatin1String("pipe") ? m_pipe : file;

    // Run on a thread of its own, so that a reader that waits cannot hold the test up for
    // good: the pipe gets a writer once the bound has passed.
    struct Outcome {
        bool refused = false;
        QString reason;
        bool givesReason = true;
    };
    const auto outcome = std::make_shared<Outcome>();
    const auto done = std::make_shared<std::atomic_bool>(false);
    std::function<void()> read;
    if (reader == QLatin1String("page")) {
        read = [=] {
            const TextCodec::ReadResult r = TextCodec::readFile(path, TextCodec::ReadForm::Utf8LineFeeds);
            outcome->refused = !r.ok;
            outcome->reason = r.error;
        };
    } else if (reader == QLatin1String("text file")) {
        read = [=] {
            QString text;
            outcome->refused = !FileToString(path, text, &outcome->reason);
        };
    } else if (reader == QLatin1String("project")) {
        read = [=] {
            TProjectMan projects;
            outcome->refused = !projects.OpenProject(path, &outcome->reason);
        };
    } else if (reader == QLatin1String("snippet")) {
        read = [=] {
            QTreeWidgetItem node;
            node.setData(0, Qt::UserRole, path);
            outcome->refused = ReadSnippet(&node).isEmpty();
            outcome->givesReason = false;
        };
    } else if (reader == QLatin1String("find")) {
        read = [=] {
            const FileOutcome found = SearchFile(path, FileSearcher(QStringLiteral("x"), false));
            outcome->refused = found.status == FileOutcome::Unreadable;
            outcome->reason = found.reason;
        };
    } else if (reader == QLatin1String("replace")) {
        read = [=] {
            const FileOutcome found =
                ReplaceInFile(path, FileSearcher(QStringLiteral("x"), false).matcher(), QStringLiteral("y"));
            outcome->refused = found.status == FileOutcome::Unreadable;
            outcome->reason = found.reason;
        };
    } else if (reader == QLatin1String("picture size")) {
        read = [=] {
            outcome->refused = NaturalImageSize(path).isEmpty();
            outcome->givesReason = false;
        };
    } else if (reader == QLatin1String("thumbnail")) {
        read = [=] {
            outcome->refused = ReadThumbnail(path).isNull();
            outcome->givesReason = false;
        };
    } else if (reader == QLatin1String("preview")) {
        read = [=] {
            QSize size(1, 1);
            outcome->refused = ReadPreviewImage(path, QSize(200, 200), &size).isNull() && !size.isValid();
            outcome->givesReason = false;
        };
    } else if (reader == QLatin1String("whole file")) {
        read = [=] {
            QByteArray bytes;
            outcome->refused = !ReadRegularFile(path, &bytes, &outcome->reason) && bytes.isEmpty();
        };
    } else if (reader == QLatin1String("site map title")) {
        read = [=] {
            outcome->refused =
                PageLinkText(QFile::encodeName(path), QStringLiteral("page.html"), true) == QLatin1String("page.html");
            outcome->givesReason = false;
        };
    } else {
        read = [=] {
            QImage image;
            outcome->refused = !ReadPicture(path, &image, &outcome->reason);
        };
    }
    std::thread worker([read, done] {
        read();
        done->store(true);
    });
    // A refusal ends the wait at once; the bound only keeps a reader that waits on the
    // file from hanging the test.
    const bool inTime = QTest::qWaitFor([&done] { return done->load(); }, TestSupport::SlowMachineWaitMs);
    if (!inTime && path == m_pipe) {
        // Lets a reader blocked in its open go on (and find the pipe empty).
        const int writer = ::open(QFile::encodeName(m_pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    worker.join();
    QVERIFY2(inTime, "the reader waited on the file");
    QVERIFY(outcome->refused);
    if (outcome->givesReason)
        QVERIFY2(outcome->reason.contains(said), qPrintable(outcome->reason));
}

// The open itself never waits and checks what it opened: a name that is a pipe by the
// time it is opened is refused there, whatever a check before found.
void TestNonRegularFiles::swappedForPipeAfterCheck()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QVERIFY(writeBytes(path, "<p>x</p>"));
    QCOMPARE(RegularFile::kindOf(path), RegularFile::Kind::Regular);
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    RegularFile::Kind kind = RegularFile::Kind::Regular;
    const int fd = RegularFile::openDescriptor(QFile::encodeName(path), &kind);
    QCOMPARE(fd, -1);
    QCOMPARE(kind, RegularFile::Kind::NamedPipe);
    QFile file;
    QString error;
    QVERIFY(!OpenRegularFile(file, path, &error));
    QVERIFY(!file.isOpen());
    QCOMPARE(error, QStringLiteral("It is a named pipe, not a file."));
}

// The one whole-file reader of the site tools (find and replace in files, site map titles
// and profiles, the validator's upload, the Code Cleaner's output): every byte of files
// around the sizes its buffer is made for, a file that tells no size, and the reason when
// there is no file to read.
void TestNonRegularFiles::wholeFileRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size"); // -1: whatever the file holds
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << QStringLiteral("empty.html") << 0 << QString();
    QTest::newRow("a page") << QStringLiteral("page.html") << 8 << QString();
    QTest::newRow("4096 bytes") << QStringLiteral("4096.bin") << 4096 << QString();
    QTest::newRow("64 KiB and one") << QStringLiteral("65537.bin") << 65537 << QString();
    QTest::newRow("a megabyte and three") << QStringLiteral("1048579.bin") << 1048579 << QString();
    QTest::newRow("no size told") << QStringLiteral("/proc/self/status") << -1 << QString();
    QTest::newRow("missing") << QStringLiteral("none.html") << 0 << QStringLiteral("No such file or directory");
    QTest::newRow("folder") << QStringLiteral("folder.html") << 0 << QStringLiteral("It is a folder, not a file.");
}

void TestNonRegularFiles::wholeFileRead()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(QString, said);
    const QString path = file.startsWith(QLatin1Char('/')) ? file : m_dir.filePath(file);
    QByteArray expected;
    if (file.endsWith(QLatin1String(".bin"))) {
        for (int i = 0; i < size; ++i)
            expected.append(char((i * 7 + i / 251) & 0xFF));
        QVERIFY(writeBytes(path, expected));
    } else if (file == QLatin1String("empty.html")) {
        QVERIFY(writeBytes(path, QByteArray()));
    } else if (size > 0) {
        expected = "<p>x</p>";
    }
    QByteArray bytes("left over");
    QString error;
    const bool read = ReadRegularFile(path, &bytes, &error);
    QCOMPARE(read, said.isEmpty());
    QCOMPARE(error, said);
    if (!read)
        return;
    if (size < 0) {
        QVERIFY(QFileInfo(path).size() == 0);
        QVERIFY2(bytes.startsWith("Name:") && bytes.endsWith('\n'), bytes.constData());
    } else {
        QCOMPARE(bytes.size(), qsizetype(size));
        QVERIFY(bytes == expected);
    }
    // The same bytes by the name the system spells.
    QByteArray native;
    QVERIFY(RegularFile::readAll(QFile::encodeName(path), &native));
    if (size >= 0)
        QVERIFY(native == bytes);
}

void TestNonRegularFiles::damagedPictureIsRefusedUnread_data()
{
    QTest::addColumn<QString>("reader");
    for (const char *reader : {"check", "size", "size of a reader", "thumbnail", "preview", "picture"})
        QTest::newRow(reader) << QString::fromLatin1(reader);
}

// The file's text chunk claims 1.5 GB in a file of 54 bytes. Every picture read refuses
// it before a decoder looks at it: the verdict of the check, an empty size, no picture,
// and the memory the process ever held stays far below what the chunk claims.
void TestNonRegularFiles::damagedPictureIsRefusedUnread()
{
    QFETCH(QString, reader);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.png"));
    const QByteArray bytes = damagedPng();
    QCOMPARE(bytes.size(), 54);
    QVERIFY(writeBytes(path, bytes));

    // The peak is started afresh, so that an earlier row's cannot hide this one's.
    QVERIFY(ProcessUse::resetPeakMemory());
    const qint64 before = ProcessUse::peakMemoryKb();
    QVERIFY(before > 0);
    if (reader == QLatin1String("check")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(PictureGuard::examine(&file).verdict, PictureGuard::Verdict::Damaged);
        PictureReader picture(path);
        QVERIFY(!picture.isOpen());
        QVERIFY(picture.error().contains(QLatin1String("damaged")));
        QVERIFY(picture.read().isNull());
    } else if (reader == QLatin1String("size")) {
        QCOMPARE(NaturalImageSize(path), QSize(0, 0));
    } else if (reader == QLatin1String("size of a reader")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        PictureReader opened(&file);
        QCOMPARE(opened.naturalSize(), QSize(0, 0));
    } else if (reader == QLatin1String("thumbnail")) {
        QVERIFY(ReadThumbnail(path).isNull());
    } else if (reader == QLatin1String("preview")) {
        QSize size(1, 1);
        QVERIFY(ReadPreviewImage(path, QSize(300, 300), &size).isNull());
        QVERIFY(!size.isValid());
    } else {
        QImage image;
        QString error;
        QVERIFY(!ReadPicture(path, &image, &error));
        QVERIFY2(error.contains(QLatin1String("damaged")), qPrintable(error));
    }
    // The chunk claims 1.5 GB.
    const qint64 grown = ProcessUse::peakMemoryKb() - before;
    QVERIFY2(grown < 256 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KB").arg(grown)));
}

// The check leaves sound pictures alone: sizes, thumbnails and pixels as before.
void TestNonRegularFiles::soundPicturesStillRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (const char *name : {"sound.png", "sound.jpg", "sound.bmp"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QVERIFY(image.save(path));
        QCOMPARE(NaturalImageSize(path), QSize(300, 150));
        QCOMPARE(ReadThumbnail(path).size(), QSize(100, 50));
        QImage read;
        QVERIFY(ReadPicture(path, &read));
        QCOMPARE(read.size(), QSize(300, 150));
    }
}

TESSALINE_TEST_MAIN(TestNonRegularFiles, QApplication)
#include "tst_nonregularfiles.moc"
