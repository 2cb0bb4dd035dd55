/*
 * Checks IniFile and the Ini free functions on real files: reads that fall back to defaults, names
 * matched regardless of case, untouched lines kept byte for byte, where new keys and sections go,
 * and how booleans and integers are parsed. Most tests write exact bytes to a new numbered file,
 * act on it, then compare the file's bytes with the expected ones. Others force failures: a
 * read-only file, a missing folder, a full file system, a file-size limit, a memory limit, and
 * oversized or endless input. In each of these the old file must survive and the error must be
 * reported. IniFile::clearCache is called where a later read has to start afresh.
 */
#include "FileSystemLimits.h"
#include "TestSupport.h"

#include "platform/IniFile.h"
#include "platform/Ini_Unit.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <limits>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_counter = 0;

    QString freshPath() { return m_dir.filePath(QStringLiteral("t%1.ini").arg(++m_counter)); }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // The data segment's size now (VmData), as RLIMIT_DATA counts it.
    static qint64 dataSegmentBytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        // A line such as "VmData:   2048 kB" gives 2048 once the label and unit are cut, times
        // 1024 bytes; with no such line the result is -1.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmData:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return -1;
    }
    // A settings file of the size the program's own grows to (several kilobytes).
    static QByteArray settingsFile()
    {
        // Whole sections of 20 keys are added until the text reaches 8 KiB, so it ends on a
        // complete section a little over that size.
        QByteArray ini;
        for (int section = 1; ini.size() < 8 * 1024; ++section) {
            ini += "[Section" + QByteArray::number(section) + "]\n";
            for (int key = 1; key <= 20; ++key)
                ini += "Key" + QByteArray::number(key) + "=value " + QByteArray::number(section * key) + "\n";
        }
        return ini;
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        // An unopenable file reads as empty bytes.
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

private slots:
    void missingFileGivesDefaults()
    {
        const QString path = freshPath();
        IniFile ini(path);
        // Each read returns its default: a missing file is not an error.
        QCOMPARE(ini.readString("General", "Key", "dflt"), QString("dflt"));
        QCOMPARE(ini.readInteger("General", "Num", 42), 42);
        QCOMPARE(ini.readBool("General", "On", true), true);
        QCOMPARE(ini.readBool("General", "Off", false), false);
        QVERIFY(ini.sections().isEmpty());
        QVERIFY(!ini.sectionExists("General"));
        // Erasing or deleting in a missing file does not create it.
        QVERIFY(ini.eraseSection("General"));
        QVERIFY(ini.deleteKey("General", "Key"));
        QVERIFY(!QFile::exists(path));
    }

    void untouchedLinesKeptByteForByte()
    {
        const QString path = freshPath();
        // CRLF throughout, a key before any section, padded names, a line with no equals, quoted
        // and backslash-ended values, and a last line without a break.
        const QByteArray original = "; leading comment\r\n"
                                    "orphan=before any section\r\n"
                                    "[General]\r\n"
                                    "  Spaced Key  =  spaced value  \r\n"
                                    "OnDemandOn=0\r\n"
                                    "junk line without equals\r\n"
                                    "\r\n"
                                    "[Unknown Section]\r\n"
                                    "; a comment inside\r\n"
                                    "Path=C:\\Program Files\\x\\\r\n"
                                    "Quoted=\"kept with quotes\"\r\n"
                                    "[Last]\r\n"
                                    "NoNewline=end";
        writeBytes(path, original);
        IniFile ini(path);
        // Blanks around key and value are trimmed on read, while quotes and backslashes come back
        // as stored.
        QCOMPARE(ini.readString("General", "Spaced Key"), QString("spaced value"));
        QCOMPARE(ini.readString("unknown section", "path"), QString("C:\\Program Files\\x\\"));
        QCOMPARE(ini.readString("Unknown Section", "Quoted"), QString("\"kept with quotes\""));

        // Writing the value a key already holds leaves the file as it was.
        QVERIFY(ini.writeBool("General", "OnDemandOn", false));
        QCOMPARE(readBytes(path), original);

        // Changing one key changes only its line.
        QVERIFY(ini.writeBool("general", "ondemandon", true));
        QByteArray expected = original;
        expected.replace("OnDemandOn=0\r\n", "OnDemandOn=1\r\n");
        QCOMPARE(readBytes(path), expected);

        // A new key goes after the section's last key, before its trailing blank line;
        // a new section goes at the end with the file's own line breaks.
        QVERIFY(ini.writeString("General", "NewKey", "v"));
        QVERIFY(ini.writeInteger("Fresh", "N", -7));
        expected.replace("OnDemandOn=1\r\n", "OnDemandOn=1\r\nNewKey=v\r\n");
        // The last line had no break, so the leading CRLF ends it and [Fresh] follows directly,
        // with no blank line between.
        expected += "\r\n[Fresh]\r\nN=-7\r\n";
        QCOMPARE(readBytes(path), expected);
        QCOMPARE(ini.readInteger("FRESH", "n", 0), -7);
    }

    // A file cut off after the CR of its last CR LF: a write completes that line
    // break instead of adding a second one (which would show as an empty line).
    void lastLineEndingInBareCarriageReturn()
    {
        const QString path = freshPath();
        // The last line ends in a bare CR, while the earlier lines end in CR LF.
        const QByteArray original = "[Recent]\r\nFile1=a.html\r\n[Eiz\xa1=05\r";
        writeBytes(path, original);
        IniFile ini(path);
        QCOMPARE(ini.sections(), QStringList({"Recent", QString::fromUtf8("Eiz\u00a1=05")}));
        QVERIFY(ini.writeString(QString::fromUtf8("Eiz\u00a1=05"), "Key", "v"));
        // The CR gets its LF, then the key follows on a line of its own.
        QCOMPARE(readBytes(path), QByteArray("[Recent]\r\nFile1=a.html\r\n[Eiz\xa1=05\r\nKey=v\r\n"));
        QCOMPARE(ini.readString(QString::fromUtf8("Eiz\u00a1=05"), "Key"), QString("v"));
    }

    void caseInsensitiveAndFirstWins()
    {
        const QString path = freshPath();
        writeBytes(path, "[Sec]\nKey=first\nKEY=second\n[SEC]\nkey=third\nOther=x\n");
        IniFile ini(path);
        // Among duplicates, the first key of the first matching section answers.
        QCOMPARE(ini.readString("sec", "key"), QString("first"));
        // A repeated section is not looked into, as with the profile functions.
        QVERIFY(!ini.valueExists("Sec", "Other"));
        QCOMPARE(ini.sections(), QStringList({"Sec"}));
        QCOMPARE(ini.keys("SEC"), QStringList({"Key"}));
        // The stored spelling of an existing key is kept when it is rewritten.
        QVERIFY(ini.writeString("SEC", "KEY", "new"));
        // Only the first Key line changes; KEY=second and the later [SEC] stay as they were.
        QCOMPARE(readBytes(path), QByteArray("[Sec]\nKey=new\nKEY=second\n[SEC]\nkey=third\nOther=x\n"));
    }

    void blanksAroundNamesAndEmptySections()
    {
        const QString path = freshPath();
        // Spaces and tabs around section and key names are ignored on lookup, though the header
        // keeps its spaces in the file.
        writeBytes(path, "[ General ]\n\tKey\t= v \n[Empty]\n");
        IniFile ini(path);
        QCOMPARE(ini.readString("general", "key"), QString("v"));
        QVERIFY(ini.sectionExists("Empty"));
        QVERIFY(ini.keys("Empty").isEmpty());
        QVERIFY(ini.ensureSection("EMPTY")); // already there: nothing written
        QVERIFY(ini.ensureSection("New"));
        QCOMPARE(readBytes(path), QByteArray("[ General ]\n\tKey\t= v \n[Empty]\n[New]\n"));
        // A key written into an empty section goes right under its header.
        QVERIFY(ini.writeString("Empty", "K", "1"));
        QCOMPARE(readBytes(path), QByteArray("[ General ]\n\tKey\t= v \n[Empty]\nK=1\n[New]\n"));
    }

    // Only 1 reads as true and 0 as false; any other number is false, and text or an empty value
    // gives the default.
    void booleansAreOneAndZero_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("2 is not true") << QByteArray("2") << false << false;
        QTest::newRow("-1 is not true") << QByteArray("-1") << true << false;
        QTest::newRow("text gives default on") << QByteArray("yes") << true << true;
        QTest::newRow("text gives default off") << QByteArray("true") << false << false;
        QTest::newRow("empty gives default") << QByteArray("") << true << true;
    }
    void booleansAreOneAndZero()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const QString path = freshPath();
        writeBytes(path, "[General]\nFlag=" + stored + "\n");
        // IniReadBool is the free-function form and takes the path on each call.
        QCOMPARE(IniReadBool(path, "General", "Flag", defaultValue), expected);
    }

    void booleanWrites()
    {
        const QString path = freshPath();
        QVERIFY(IniWriteBool(path, "General", "A", true));
        QVERIFY(IniWriteBool(path, "General", "B", false));
        // A new file gets LF breaks, and true and false are stored as 1 and 0.
        QCOMPARE(readBytes(path), QByteArray("[General]\nA=1\nB=0\n"));
    }

    // Decimal, and hex with 0x or $, are accepted with blanks around them: 0x1F is 31 and $10 is
    // 16; trailing text or a value beyond int gives the default -99.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("123") << 123;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("blanks") << QByteArray("  77  ") << 77;
        QTest::newRow("hex 0x") << QByteArray("0x1F") << 31;
        QTest::newRow("hex $") << QByteArray("$10") << 16;
        QTest::newRow("text") << QByteArray("abc") << -99;
        QTest::newRow("trailing text") << QByteArray("12abc") << -99;
        // 2^32 does not fit in int and gives the default, while 2147483647, the int maximum, is
        // kept.
        QTest::newRow("too big") << QByteArray("4294967296") << -99;
        QTest::newRow("max") << QByteArray("2147483647") << 2147483647;
    }
    void integers()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        const QString path = freshPath();
        writeBytes(path, "[S]\nN=" + stored + "\n");
        QCOMPARE(IniReadInteger(path, "S", "N", -99), expected);
    }

    void helperStringsEmptyGivesDefault()
    {
        const QString path = freshPath();
        writeBytes(path, "[S]\nEmpty=\nFull=x\n");
        // IniReadString treats an empty value like a missing key.
        QCOMPARE(IniReadString(path, "S", "Empty", "dflt"), QString("dflt"));
        QCOMPARE(IniReadString(path, "S", "Missing", "dflt"), QString("dflt"));
        QCOMPARE(IniReadString(path, "S", "Full", "dflt"), QString("x"));
        // The class itself tells an empty value from a missing one.
        QCOMPARE(IniFile(path).readString("S", "Empty", "dflt"), QString());
    }

    void valuesVerbatim()
    {
        const QString path = freshPath();
        // Backslashes, a semicolon, quotes, equals, percent, brackets and a non-ASCII letter are
        // stored unescaped, as UTF-8.
        const QString value = QStringLiteral("C:\\a\\b; \"quoted\" = % [x] ü");
        QVERIFY(IniWriteString(path, "S", "V", value));
        QCOMPARE(IniReadString(path, "S", "V", QString()), value);
        QCOMPARE(readBytes(path), QByteArray("[S]\nV=") + value.toUtf8() + "\n");
    }

    void lineBreaksCannotInjectKeys()
    {
        const QString path = freshPath();
        QVERIFY(IniWriteString(path, "S", "V", "one\r\n[Evil]\nInjected=1"));
        IniFile ini(path);
        QVERIFY(!ini.sectionExists("Evil"));
        // Each CR LF pair and each bare LF become one space, so the value stays on its line and no
        // [Evil] section appears.
        QCOMPARE(ini.readString("S", "V"), QString("one [Evil] Injected=1"));
        // Names that cannot be stored on one line are refused.
        QVERIFY(!ini.writeString("S", "a=b", "x"));
        QVERIFY(!ini.writeString("S]\n[T", "k", "x"));
        QVERIFY(!ini.writeString("S", "", "x"));
        // The refused writes added nothing: S still holds only V.
        QCOMPARE(ini.keys("S"), QStringList({"V"}));
    }

    void eraseSectionAndDeleteKey()
    {
        const QString path = freshPath();
        writeBytes(path, "[A]\na=1\n; note of A\n[B]\nb=2\nc=3\n[C]\nd=4\n");
        // Erasing b removes [B] and every line up to [C]; the comment above [B] belongs to A and
        // stays.
        IniEraseSection(path, "b");
        QCOMPARE(readBytes(path), QByteArray("[A]\na=1\n; note of A\n[C]\nd=4\n"));
        // Key names match regardless of case, so A finds a=1.
        QVERIFY(IniFile(path).deleteKey("A", "A"));
        QCOMPARE(readBytes(path), QByteArray("[A]\n; note of A\n[C]\nd=4\n"));
        QCOMPARE(IniReadInteger(path, "B", "b", 0), 0);
    }

    void seesChangesMadeBehindItsBack()
    {
        const QString path = freshPath();
        QVERIFY(IniWriteInteger(path, "S", "N", 1));
        QCOMPARE(IniReadInteger(path, "S", "N", 0), 1);
        // Same size, rewritten by someone else: the next read must see it.
        writeBytes(path, "[S]\nN=2\n");
        QCOMPARE(IniReadInteger(path, "S", "N", 0), 2);
        QFile::remove(path);
        // Once the file is removed, reads give the default again.
        QCOMPARE(IniReadInteger(path, "S", "N", 0), 0);
    }

    void failedWritesReportFalse()
    {
        const QString path = freshPath();
        QVERIFY(IniWriteInteger(path, "S", "N", 1));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        const bool writable = QFileInfo(path).isWritable(); // root ignores permissions
        if (!writable) {
            // The refused write returns false, and the old value 1 stays readable.
            QVERIFY(!IniWriteInteger(path, "S", "N", 2));
            QCOMPARE(IniReadInteger(path, "S", "N", 0), 1);
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A folder that does not exist.
        QVERIFY(!IniWriteInteger(m_dir.filePath("no/such/folder/x.ini"), "S", "N", 1));
        // A path that is a folder.
        QVERIFY(!IniWriteInteger(m_dir.path(), "S", "N", 1));
        // A folder path also reads like a missing file and gives the default 5.
        QCOMPARE(IniReadInteger(m_dir.path(), "S", "N", 5), 5);
    }

    // The settings file on a full file system: the write fails with the system's reason
    // and the file keeps every byte (it is never emptied).
    void failedWriteOnFullFileSystemKeepsTheFile()
    {
        FullFileSystem fs;
        // Where the file system cannot be mounted, the test is skipped with the reason it gives.
        if (!fs.mount())
            QSKIP(qPrintable(fs.reason()));
        const QString path = fs.path(QStringLiteral("mallow.ini"));
        const QByteArray original = settingsFile();
        writeBytes(path, original);
        QVERIFY(fs.fillLeaving(4096));
        IniFile ini(path);
        const bool written = ini.writeString("Section1", "New", "value");
        const QString error = ini.errorString();
        const QByteArray after = readBytes(path);
        // Every result is taken before unmount, since the file lives on the mounted file system.
        const QString read = ini.readString("Section1", "New", "none");
        const QStringList left = fs.files();
        fs.unmount();

        QVERIFY(!written);
        // The error is the system's text for ENOSPC, and the new key never shows in reads.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(after, original);
        QCOMPARE(read, QStringLiteral("none"));
        // Only the settings file remains, so the failed write left no other file behind.
        QCOMPARE(left, QStringList{QStringLiteral("mallow.ini")});
    }

    void failedWriteOverFileSizeLimitKeepsTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("mallow.ini"));
        const QByteArray original = settingsFile();
        writeBytes(path, original);
        // Under the 4096-byte limit the settings file, over 8 KiB, cannot be written whole; the
        // report carries both the outcome and the error text.
        const QByteArray reported = inChildWithFileSizeLimit(4096, [&] {
            IniFile ini(path);
            const bool ok = ini.writeInteger("Section2", "Width", 800);
            return QByteArray(ok ? "written" : "failed:") + ini.errorString().toUtf8();
        });
        // The error is the system's text for EFBIG.
        QCOMPARE(QString::fromUtf8(reported), QStringLiteral("failed:") + QString::fromLocal8Bit(std::strerror(EFBIG)));
        // Clears cached content so the checks below start from nothing cached.
        IniFile::clearCache();
        QCOMPARE(readBytes(path), original);
        // Without the limit the same write works, and the error is cleared.
        IniFile ini(path);
        QVERIFY(ini.writeInteger("Section2", "Width", 800));
        QVERIFY(ini.errorString().isEmpty());
        QCOMPARE(ini.readInteger("Section2", "Width", 0), 800);
    }

    void junkDoesNotCrash()
    {
        const QString path = freshPath();
        QByteArray junk;
        // 7919 is odd, so stepping by it modulo 256 reaches every byte value, NUL and CR included,
        // before the real section.
        for (int i = 0; i < 70000; ++i)
            junk += char((i * 7919) % 256);
        junk += "\n[S]\nK=v\n";
        junk += QByteArray(300000, 'x'); // one very long line without a break
        writeBytes(path, junk);
        IniFile ini(path);
        QCOMPARE(ini.readString("S", "K"), QString("v"));
        QVERIFY(ini.writeString("S", "K", "w"));
        QByteArray expected = junk;
        // Only the K line changes; the junk and the long line are written back byte for byte.
        expected.replace("\n[S]\nK=v\n", "\n[S]\nK=w\n");
        QCOMPARE(readBytes(path), expected);
    }

    void tooBigFileIsNeitherParsedNorOverwritten()
    {
        const QString path = freshPath();
        QByteArray big = "[S]\nK=v\n";
        // The header "[S]\nK=v\n" is 8 bytes, so the file is MaxFileSize plus 8 bytes, just over
        // the limit.
        big += QByteArray(IniFile::MaxFileSize, ';');
        writeBytes(path, big);
        IniFile ini(path);
        QCOMPARE(ini.readString("S", "K", "d"), QString("d"));
        QVERIFY(!ini.writeString("S", "K", "w"));
        // The file keeps its size, so the refused write did not cut it short.
        QCOMPARE(QFileInfo(path).size(), qint64(big.size()));
    }

    void readingTakesOnlyWhatTheFileHolds()
    {
        // A child process whose heap may grow by a few megabytes only reads a
        // small settings file over and over: a reader that sets aside room for
        // the largest file it accepts runs out of memory at once.
        const QString path = freshPath();
        writeBytes(path, "[Position]\nLeft=10\nRight=2147483647\n");
        // The memory limit is set only in a forked child, and its exit code carries the result
        // back.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            rlimit limit{};
            const qint64 headroom = 4 * 1024 * 1024;
            const qint64 used = dataSegmentBytes();
            // The cap is the child's current data segment plus 4 MiB.
            limit.rlim_cur = limit.rlim_max = rlim_t(used + headroom);
            // Exit code 2 marks a setup that could not measure or set the limit.
            if (used <= 0 || ::setrlimit(RLIMIT_DATA, &limit) != 0)
                ::_exit(2);
            int good = 0;
            try {
                for (int i = 0; i < 50; ++i) {
                    // Clearing the cache makes each of the 50 rounds open and read the file again.
                    IniFile::clearCache();
                    if (IniFile(path).readInteger("Position", "Right", 0) == std::numeric_limits<int>::max())
                        ++good;
                }
            } catch (...) {
                ::_exit(3); // out of memory
            }
            ::_exit(good == 50 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the reader died");
        // Code 3 comes only from the catch, so a failure from it names memory.
        QVERIFY2(WEXITSTATUS(status) != 3, "the reader ran out of memory");
        // Code 1 means some round read a value other than INT_MAX.
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void specialFileIsReadOnlyUpToTheLimit()
    {
        // /dev/zero reports no size and never ends; the reader must stop at the limit.
        if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
            QSKIP("no /dev/zero here");
        IniFile ini(QStringLiteral("/dev/zero"));
        // /dev/zero holds no section, so the read gives the default.
        QCOMPARE(ini.readString("S", "K", "d"), QString("d"));
    }

    void unicodeNamesFoldCase()
    {
        const QString path = freshPath();
        QVERIFY(IniWriteString(path, QStringLiteral("Über"), QStringLiteral("Straße"), "1"));
        // ÜBER finds Über and straße finds Straße, so case matching reaches beyond ASCII.
        QCOMPARE(IniReadString(path, QStringLiteral("ÜBER"), QStringLiteral("straße"), "0"), QString("1"));
    }

    void windowsCodePageFileStillReadable()
    {
        const QString path = freshPath();
        // Bytes that are not valid UTF-8 are read in a Windows code page, so 0xE9 and 0x80 come
        // back as é and €.
        writeBytes(path, "[S]\nName=Caf\xe9 \x80\n");
        QCOMPARE(IniReadString(path, "S", "Name", QString()), QStringLiteral("Café €"));
    }
};

TESSALINE_TEST_MAIN(TestIniFile, QCoreApplication)
#include "tst_inifile.moc"
