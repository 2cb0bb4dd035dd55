/*
 * Tests ServerProfiles, which stores named server profiles (user name, host, port, two flags and a
 * folder list) as keys in the CurrentUser hive of RegistryStore. It also covers password
 * scrambling with Base64 and what happens when no keyring is present. Profiles are saved both
 * through the file and through RegistryText, an in-memory copy of the hive's bytes, and the two
 * must give identical bytes. init deletes the profiles key, so each test starts with no profiles.
 * main points the session bus at a path that does not exist before anything else runs, so every
 * password call meets the no-keyring case.
 */
#include "TestSupport.h"

#include "platform/RegistryStore.h"
#include "sitetools/ServerProfiles.h"

#include <QDirIterator>

using namespace ServerProfiles;

// Runs without a desktop keyring (no session bus): the "no keyring" path for real.
class TestServerProfiles : public QObject
{
    Q_OBJECT

    static RegistryStore registry() { return RegistryStore(RegistryStore::CurrentUser); }

    // The port and both flags differ from the values loaded for a key without them, so a save that
    // dropped or defaulted a value would show up on read-back.
    static ServerProfile profile(const QString &name, const QStringList &folders = {})
    {
        ServerProfile p;
        p.name = name;
        p.userName = "webmaster";
        p.host = "ftp.example.com";
        p.port = "2121";
        p.passive = false;
        p.allowPlain = false;
        p.folders = folders;
        return p;
    }

    // Raw contents of the CurrentUser hive file, or empty when it cannot be opened; used for
    // byte-for-byte comparisons.
    static QByteArray hiveBytes()
    {
        QFile file(RegistryStore::hiveFileName(RegistryStore::CurrentUser));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Whether any file below the program folder holds the text.
    static bool programFolderHolds(const QByteArray &text)
    {
        // Walks every file, hidden ones included, in all subfolders of the program folder and
        // searches each whole file for the text.
        QDirIterator files(qEnvironmentVariable("TESSALINE_HOME"), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return true;
        }
        return false;
    }

private slots:
    void init()
    {
        RegistryStore store = registry();
        // The result is ignored because on a first run there is nothing to delete.
        store.deleteKey(profilesKey());
    }

    void scramble_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("stored");
        // Each row gives the Base64 text of the scrambled bytes. The lengths 0, 3, 4 and 12 give
        // 0, 4, 8 and 16 characters, which shows that scrambling keeps the length and covers
        // Base64 with and without padding.
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("three bytes, no padding") << QByteArray("abc") << "Oz05";
        QTest::newRow("four bytes, two pads") << QByteArray("pass") << "Kn5pUw==";
        QTest::newRow("twelve bytes") << QByteArray("secret pass!") << "KdpkmvUYW0AiVhCb";
        QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9") << "md+lR6k=";
    }
    void scramble()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QString, stored);
        // Checks both directions: scramble then encode, and decode then unscramble.
        QCOMPARE(EncodeBase64(ScramblePassword(plain)), stored);
        QCOMPARE(UnscramblePassword(DecodeBase64(stored)), plain);
    }

    // One character outside the Base64 alphabet makes the whole result empty, not a partial
    // decode.
    void brokenBase64ReadsEmpty() { QVERIFY(DecodeBase64("Oz0*").isEmpty()); }

    void defaultsOfAHandMadeKey()
    {
        // A key holding only Host loads with port "21", passive off and plain connections allowed,
        // which is not what a new ServerProfile starts with.
        QVERIFY(WriteProfileValue("Hand", "Host", "10.0.0.1"));
        const ServerProfile p = LoadProfile("Hand");
        QCOMPARE(p.host, QStringLiteral("10.0.0.1"));
        QCOMPARE(p.port, QStringLiteral("21"));
        QVERIFY(!p.passive);
        QVERIFY(p.allowPlain);
        QVERIFY(p.userName.isEmpty());
        QVERIFY(p.folders.isEmpty());
    }

    void newProfileStartsPassiveAndEncrypted()
    {
        // A new profile starts passive and without plain connections, unlike the values read for a
        // key that lacks them.
        QVERIFY(ServerProfile().passive);
        QVERIFY(!ServerProfile().allowPlain);
    }

    void folderCount_data()
    {
        QTest::addColumn<QString>("dirCount");
        QTest::addColumn<QStringList>("expected");
        // DirCount says how many DirN values to read. A count that is not a number, is negative or
        // overflows gives no folders, and a count past the written values gives empty strings for
        // the missing ones.
        QTest::newRow("two") << "2" << QStringList{"pub", "pub/images"};
        QTest::newRow("not a number") << "two" << QStringList();
        QTest::newRow("negative") << "-1" << QStringList();
        QTest::newRow("more than written") << "3" << QStringList{"pub", "pub/images", ""};
        // 99999999999 exceeds the range of a 32-bit int.
        QTest::newRow("absurd") << "99999999999" << QStringList();
    }
    void folderCount()
    {
        QFETCH(QString, dirCount);
        QFETCH(QStringList, expected);
        WriteProfileValue("P", "Dir0", "pub");
        WriteProfileValue("P", "Dir1", "pub/images");
        WriteProfileValue("P", "DirCount", dirCount);
        QCOMPARE(folders("P"), expected);
    }

    void readStopsAtNul_data()
    {
        QTest::addColumn<QString>("beforeNul");
        QTest::newRow("name") << "host";
        // The file keeps no blanks at the end of a value: saved again, they would be lost.
        QTest::newRow("blanks before the NUL") << "host \t";
    }
    void readStopsAtNul()
    {
        QFETCH(QString, beforeNul);
        RegistryStore store = registry();
        // The test is skipped when the store refuses a string containing a NUL character.
        if (!store.writeString(profileKey("N"), "Host", beforeNul + QChar(0) + QStringLiteral("junk")))
            QSKIP("the registry file cannot hold a NUL character");
        // Reading stops at the first NUL and drops blanks before it: "host \t" plus NUL plus
        // "junk" reads as "host".
        QCOMPARE(ReadProfileValue("N", "Host"), QStringLiteral("host"));
        // Saving the loaded profile writes back the shortened value, which then loads unchanged.
        QVERIFY(SaveProfile(LoadProfile("N")));
        QCOMPARE(LoadProfile("N").host, QStringLiteral("host"));
    }

    void saveWritesEveryValue()
    {
        // A save writes every field: the flags as the text "no", DirCount as the number of
        // folders, and no Password value at all.
        QVERIFY(SaveProfile(profile("Home", {"pub", "pub/img"})));
        QCOMPARE(profileNames(), QStringList{"Home"});
        QCOMPARE(ReadProfileValue("Home", "Username"), QStringLiteral("webmaster"));
        QCOMPARE(ReadProfileValue("Home", "Port"), QStringLiteral("2121"));
        QCOMPARE(ReadProfileValue("Home", "Passive"), QStringLiteral("no"));
        QCOMPARE(ReadProfileValue("Home", "AllowPlain"), QStringLiteral("no"));
        QCOMPARE(ReadProfileValue("Home", "DirCount"), QStringLiteral("2"));
        QCOMPARE(folders("Home"), (QStringList{"pub", "pub/img"}));
        QVERIFY(!registry().valueExists(profileKey("Home"), "Password"));
    }

    void staleFoldersRemoved()
    {
        QVERIFY(SaveProfile(profile("Home", {"pub", "pub/img"})));
        // Passing the old name saves over the same profile; with one folder instead of two, the
        // stale "Dir1" must be gone.
        QVERIFY(SaveProfile(profile("Home", {"www"}), "Home"));
        QCOMPARE(folders("Home"), QStringList{"www"});
        QVERIFY(!registry().valueExists(profileKey("Home"), "Dir1"));
    }

    // The same save over the registry file's bytes in memory gives the bytes the file save
    // writes, and reads back what the file reads.
    void inMemorySameAsFile_data()
    {
        QTest::addColumn<QStringList>("before"); // folders of a profile saved first; none: no profile
        QTest::addColumn<QStringList>("after");
        QTest::newRow("new profile") << QStringList() << QStringList{"pub", "pub/img"};
        QTest::newRow("fewer folders") << QStringList{"a", "b", "c"} << QStringList{"www"};
        QTest::newRow("more folders") << QStringList{"a"} << QStringList{"a", "b"};
    }
    void inMemorySameAsFile()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // Another key of the same file, which both saves keep.
        RegistryStore store = registry();
        // An unrelated key in the same hive, which both the file save and the in-memory save must
        // keep.
        QVERIFY(store.writeString("Software\\Tessaline Software\\Tessaline HTML Editor\\Projects\\Site", "Folder",
                                  "/home/me/site"));
        if (!before.isEmpty())
            QVERIFY(SaveProfile(profile("Home", before)));
        // The hive as it was before the file save becomes the starting point of the in-memory
        // save.
        const QByteArray bytesBefore = hiveBytes();
        QVERIFY(!bytesBefore.isEmpty());

        // The file is saved first, then the same save is applied to the memory copy, and the
        // resulting bytes must be identical.
        QVERIFY(SaveProfile(profile("Home", after), "Home"));
        RegistryText memory(bytesBefore);
        QVERIFY(SaveProfile(memory, profile("Home", after)));
        QCOMPARE(memory.bytes(), hiveBytes());

        // Names, folders and values read from memory must match what the file gives.
        QCOMPARE(profileNames(memory), profileNames());
        const ServerProfile read = LoadProfile(memory, "Home");
        QCOMPARE(read.folders, after);
        QCOMPARE(read.host, LoadProfile("Home").host);
        QCOMPARE(read.port, QStringLiteral("2121"));
        QVERIFY(!read.passive && !read.allowPlain);
        QCOMPARE(ReadProfileValue(memory, "Home", "Username"), QStringLiteral("webmaster"));
    }

    void inMemoryRefusesABadName()
    {
        // An empty in-memory hive; a name containing a slash is refused with an error text and
        // nothing is stored.
        RegistryText memory;
        QString error;
        QVERIFY(!SaveProfile(memory, profile("a/b"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(profileNames(memory).isEmpty());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::newRow("other name") << "Home"
                                    << "Office";
        // Key names ignore case, so a rename that only changes case must still leave one profile,
        // spelled the new way.
        QTest::newRow("letter case alone") << "Home"
                                           << "HOME";
    }
    void rename()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QVERIFY(SaveProfile(profile(oldName, {"pub"})));
        ServerProfile renamed = profile(newName, {"pub", "www"});
        // Giving the old name replaces that profile instead of adding a second one.
        QVERIFY(SaveProfile(renamed, oldName));
        QCOMPARE(profileNames(), QStringList{newName});
        QCOMPARE(folders(newName), (QStringList{"pub", "www"}));
    }

    void nicknames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Slashes, a double quote, the single angle quote U+2039, line breaks and names of blanks
        // only are rejected, while angle brackets are allowed.
        QTest::newRow("plain") << "My Site" << true;
        QTest::newRow("angle brackets allowed") << "<home>" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("quote") << "a\"b" << false;
        QTest::newRow("single angle quote") << QStringLiteral("a\u2039b") << false;
        QTest::newRow("line break") << "a\nb" << false;
        QTest::newRow("blank only") << "   " << false;
    }
    void nicknames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidNickname(name), valid);
        QString error;
        // SaveProfile applies the same rule: it fails and fills the error exactly when the name is
        // invalid.
        QCOMPARE(SaveProfile(profile(name), QString(), &error), valid);
        QCOMPARE(error.isEmpty(), valid);
    }

    void oldPasswordStaysWithoutKeyring()
    {
        QVERIFY(SaveProfile(profile("Old")));
        // A scrambled Base64 password written straight into the profile.
        const QString stored = EncodeBase64(ScramblePassword("pass"));
        QVERIFY(WriteProfileValue("Old", "Password", stored));
        const PasswordRead read = ReadPassword("Old");
        // Without a keyring, ReadPassword reports NoKeyring, returns no password and leaves the
        // stored value untouched.
        QCOMPARE(read.status, PasswordStatus::NoKeyring);
        QVERIFY(read.password.isEmpty());
        QCOMPARE(ReadProfileValue("Old", "Password"), stored);
    }

    void renameKeepsAnOldPassword()
    {
        QVERIFY(SaveProfile(profile("Old")));
        const QString stored = EncodeBase64(ScramblePassword("pass"));
        QVERIFY(WriteProfileValue("Old", "Password", stored));
        // Renaming carries the stored Password value over to the new key.
        QVERIFY(SaveProfile(profile("Renamed"), "Old"));
        QCOMPARE(profileNames(), QStringList{"Renamed"});
        QCOMPARE(ReadProfileValue("Renamed", "Password"), stored);
    }

    void nothingWrittenWithoutKeyring()
    {
        QVERIFY(SaveProfile(profile("New")));
        QString reason;
        // WritePassword refuses and gives a reason, and the password appears neither in the hive
        // nor in any file under the program folder.
        QCOMPARE(WritePassword("New", "Top-Secret-Word", &reason), PasswordWrite::NoKeyring);
        QVERIFY(!reason.isEmpty());
        QVERIFY(!registry().valueExists(profileKey("New"), "Password"));
        QVERIFY(!programFolderHolds("Top-Secret-Word"));
    }
};

// Written out by hand so that the bus address is set before the home is isolated and before the
// application and test object are created.
int main(int argc, char **argv)
{
    // No session bus: no keyring can answer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessaline-test-bus");
    TestSupport::isolateHome();
    QCoreApplication app(argc, argv);
    TestServerProfiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_serverprofiles.moc"
