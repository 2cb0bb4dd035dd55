/*
 * Tests RegistryStore, a store of keys and typed values kept in one file per hive (CurrentUser and
 * LocalMachine) inside the folder named by TESSALINE_HOME. Each test starts from empty hives,
 * because init deletes both hive files before every test function. The tests check that the two
 * hives stay apart. They check that string, integer and binary values come back unchanged, with
 * key and value names matched without regard to letter case. They also check that a user-supplied
 * name becomes exactly one child key, and that subkeys are listed sorted and deleted together with
 * their children.
 */
#include "TestSupport.h"

#include "platform/IniFile.h"
#include "platform/RegistryStore.h"

#include <QFile>

class TestRegistryStore : public QObject
{
    Q_OBJECT

private:
    // Key shared by the LocalMachine tests; its parent is expected to list "Projects" as its only
    // subkey.
    static const inline QString Projects = QStringLiteral("Software\\Tessaline Software\\Projects");

private slots:
    // Qt Test runs this before every test function. QFile::remove returns false for a file that is
    // not there, and that result is ignored here, so the first run works too.
    void init()
    {
        QFile::remove(RegistryStore::hiveFileName(RegistryStore::CurrentUser));
        QFile::remove(RegistryStore::hiveFileName(RegistryStore::LocalMachine));
    }

    void hivesAreSeparateFilesInProgramFolder()
    {
        // Both hive files must lie directly under the program folder and must be different files.
        const QString home = qEnvironmentVariable("TESSALINE_HOME");
        QVERIFY(RegistryStore::hiveFileName(RegistryStore::CurrentUser).startsWith(home + "/"));
        QVERIFY(RegistryStore::hiveFileName(RegistryStore::CurrentUser) !=
                RegistryStore::hiveFileName(RegistryStore::LocalMachine));
        RegistryStore hkcu(RegistryStore::CurrentUser);
        RegistryStore hklm(RegistryStore::LocalMachine);
        QVERIFY(hklm.writeString(Projects, "Site", "/home/u/site"));
        // A value written to LocalMachine must not make the key visible through CurrentUser.
        QVERIFY(!hkcu.keyExists(Projects));
        QVERIFY(hklm.keyExists(Projects));
        // Key lookup ignores letter case, and a parent counts as existing even though only its
        // descendant was written.
        QVERIFY(hklm.keyExists("software\\TESSALINE SOFTWARE")); // parent of a stored key
        QVERIFY(QFile::exists(RegistryStore::hiveFileName(RegistryStore::LocalMachine)));
    }

    void typedValuesRoundTrip()
    {
        RegistryStore reg(RegistryStore::CurrentUser);
        const QString key = "Software\\Tessaline Software\\FTP";
        QVERIFY(reg.writeString(key, "Host", "ftp.example.org"));
        // Backslashes, a semicolon, an equals sign, brackets and a percent sign are characters a
        // text format could treat specially; all must come back exactly as written.
        QVERIFY(reg.writeString(key, "Folder", "C:\\x\\; a=b [c] 100%"));
        QVERIFY(reg.writeInteger(key, "Port", 21));
        QVERIFY(reg.writeInteger(key, "Negative", -3));
        // The length is passed because the literal starts with a NUL byte, which would otherwise
        // end the data at once; the bytes include 0xfe, 0xff, '=' and a newline.
        const QByteArray bytes("\x00\x01\xfe\xff=\n", 6);
        QVERIFY(reg.writeBinary(key, "Blob", bytes));
        // The empty name and "@" are two separate value names, and each reads back its own value
        // below.
        QVERIFY(reg.writeString(key, "", "default value"));
        QVERIFY(reg.writeString(key, "@", "at sign"));
        QVERIFY(reg.writeString(key, "a=b", "name with equals"));

        // Value names match without regard to case: "host" finds "Host" and "PORT" finds "Port".
        QCOMPARE(reg.readString(key, "host"), QString("ftp.example.org"));
        QCOMPARE(reg.readString(key, "Folder"), QString("C:\\x\\; a=b [c] 100%"));
        QCOMPARE(reg.readInteger(key, "PORT", 0), 21);
        QCOMPARE(reg.readInteger(key, "Negative", 0), -3);
        QCOMPARE(reg.readBinary(key, "Blob"), bytes);
        QCOMPARE(reg.readString(key, ""), QString("default value"));
        QCOMPARE(reg.readString(key, "@"), QString("at sign"));
        QCOMPARE(reg.readString(key, "a=b"), QString("name with equals"));
        // The names come back in the order written, in their original case, and the empty name is
        // included.
        QCOMPARE(reg.valueNames(key),
                 QStringList({"Host", "Folder", "Port", "Negative", "Blob", "", "@", "a=b"}));

        // Another type, or a missing value, gives the default.
        QCOMPARE(reg.readInteger(key, "Host", 7), 7);
        QCOMPARE(reg.readString(key, "Port", "d"), QString("d"));
        QCOMPARE(reg.readString(key, "Missing", "d"), QString("d"));
        QVERIFY(reg.readBinary(key, "Host").isEmpty());

        // writeString refuses a value holding a line break and stores nothing under that name.
        QVERIFY(!reg.writeString(key, "Multi", "line\nbreak"));
        QVERIFY(!reg.valueExists(key, "Multi"));

        // Deleting one value leaves the other values of the key in place.
        QVERIFY(reg.deleteValue(key, "Port"));
        QVERIFY(!reg.valueExists(key, "Port"));
        QVERIFY(reg.valueExists(key, "Host"));
    }

    void userNamedKeysCannotEscape_data()
    {
        QTest::addColumn<QString>("name");
        // Each row holds text that a naive key path could treat as a separator, a section header,
        // an escape or trimmable blanks.
        QTest::newRow("backslashes") << "..\\..\\Other";
        QTest::newRow("section breaker") << "x]\n[Software\\Tessaline Software\\Projects";
        QTest::newRow("percent") << "100%25 sure";
        QTest::newRow("blanks at ends") << "  spaced  ";
        QTest::newRow("slash and equals") << "a/b=c;d";
        QTest::newRow("non-latin") << QStringLiteral("Проект ü");
    }
    // childKey must turn any name into exactly one subkey of Projects, which is listed under the
    // original text and leaves the rest of the hive alone.
    void userNamedKeysCannotEscape()
    {
        QFETCH(QString, name);
        RegistryStore reg(RegistryStore::LocalMachine);
        QVERIFY(reg.writeString(Projects, "Keep", "kept"));
        const QString key = RegistryStore::childKey(Projects, name);
        QVERIFY(reg.writeString(key, "Folder", "/p"));
        // The listed name is the original text, not any stored form of it.
        QCOMPARE(reg.subKeyNames(Projects), QStringList({name}));
        QCOMPARE(reg.readString(RegistryStore::childKey(Projects, name), "Folder"), QString("/p"));
        // Nothing else appeared and the parent's value is untouched.
        QCOMPARE(reg.subKeyNames("Software\\Tessaline Software"), QStringList({"Projects"}));
        // The root, given as the empty key, holds only "Software".
        QCOMPARE(reg.subKeyNames(""), QStringList({"Software"}));
        QCOMPARE(reg.readString(Projects, "Keep"), QString("kept"));
        // Deleting the child removes it from the listing but keeps the parent's own value.
        QVERIFY(reg.deleteKey(key));
        QVERIFY(reg.subKeyNames(Projects).isEmpty());
        QCOMPARE(reg.readString(Projects, "Keep"), QString("kept"));
    }

    void subKeysListedSortedAndDeletedWithChildren()
    {
        RegistryStore reg(RegistryStore::LocalMachine);
        QVERIFY(reg.createKey(RegistryStore::childKey(Projects, "beta")));
        // Writing a value below a key that does not exist creates both "Alpha" and "Alpha\Deep" on
        // the way.
        QVERIFY(reg.writeInteger(RegistryStore::childKey(Projects, "Alpha") + "\\Deep", "n", 1));
        QVERIFY(reg.createKey(RegistryStore::childKey(Projects, "Gamma")));
        // Creation still succeeds, but "BETA" names the existing "beta", so no second key appears
        // and the first spelling is kept.
        QVERIFY(reg.createKey(RegistryStore::childKey(Projects, "BETA"))); // same key
        // Subkeys are sorted without regard to case, and each is listed in the case it was first
        // written in.
        QCOMPARE(reg.subKeyNames(Projects), QStringList({"Alpha", "beta", "Gamma"}));
        QVERIFY(reg.keyExists(Projects + "\\alpha"));
        // Alpha has only a subkey and no values of its own.
        QVERIFY(reg.valueNames(Projects + "\\Alpha").isEmpty());

        // Deleting a key takes its whole subtree with it.
        QVERIFY(reg.deleteKey(Projects + "\\Alpha"));
        QVERIFY(!reg.keyExists(Projects + "\\Alpha\\Deep"));
        QCOMPARE(reg.subKeyNames(Projects), QStringList({"beta", "Gamma"}));

        // Deleting a key whose name is a prefix of a sibling's leaves the sibling.
        QVERIFY(reg.createKey(Projects + "\\Gam"));
        QVERIFY(reg.deleteKey(Projects + "\\Gam"));
        // Gamma starts with "Gam", so a delete that matched keys by prefix would have removed it.
        QVERIFY(reg.keyExists(Projects + "\\Gamma"));
    }
};

TESSALINE_TEST_MAIN(TestRegistryStore, QCoreApplication)
#include "tst_registrystore.moc"
