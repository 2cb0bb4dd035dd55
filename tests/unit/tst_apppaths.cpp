/*
 * Checks how AppPaths finds its data and program folders from environment variables, seeds a
 * user's program folder from shipped defaults, and hands out a temporary folder for each process.
 * Every slot runs against two temporary folders that initTestCase fills, with the environment
 * variables pointed at them. The slots run in declaration order and share that state: each seeding
 * slot builds on the home folder the one before it left. The exit check starts this same
 * executable again as a child that runs only printTempFolder, then looks for the folder the child
 * printed.
 */
#include "TestSupport.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

class TestAppPaths : public QObject
{
    Q_OBJECT

private:
    // Holds the shipped defaults that seeding copies from; it and m_home are deleted along with
    // the test object, after cleanupTestCase has run.
    QTemporaryDir m_data;
    QTemporaryDir m_home;
    // The environment values in force before the test, put back by cleanupTestCase.
    QByteArray m_savedData;
    QByteArray m_savedHome;

    // Creates any missing parent folders first, so nested paths such as snippets/sub/b.snp can be
    // written; a failed open records the failure and returns from this helper only.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Gives the text <missing> for a file that cannot be opened, so an absent file fails a
    // comparison with a readable value instead of an empty one.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        m_savedData = qgetenv("TESSALINE_DATA_DIR");
        m_savedHome = qgetenv("TESSALINE_HOME");
        qputenv("TESSALINE_DATA_DIR", m_data.path().toLocal8Bit());
        qputenv("TESSALINE_HOME", m_home.path().toLocal8Bit());
        writeFile(m_data.filePath("snippets/a.snp"), "shipped a");
        writeFile(m_data.filePath("snippets/sub/b.snp"), "shipped b");
        writeFile(m_data.filePath("Templates/t.html"), "shipped t");
        writeFile(m_data.filePath("Blue.tcs"), "shipped blue");
        writeFile(m_data.filePath("Red.tcs"), "shipped red");
        // The shipped Red.tcs gets no write bit, so the seeding check can see that its copy still
        // becomes writable by its owner.
        QFile::setPermissions(m_data.filePath("Red.tcs"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    void cleanupTestCase()
    {
        qputenv("TESSALINE_DATA_DIR", m_savedData);
        qputenv("TESSALINE_HOME", m_savedHome);
    }

    void foldersFromEnvironment()
    {
        QCOMPARE(AppPaths::dataFolder(), QDir::cleanPath(m_data.path()));
        QCOMPARE(AppPaths::programFolder(), QDir::cleanPath(m_home.path()));
    }

    void programFolderFallbacks()
    {
        QTemporaryDir xdg;
        qunsetenv("TESSALINE_HOME");
        qputenv("XDG_CONFIG_HOME", xdg.path().toLocal8Bit());
        const QString folder = AppPaths::programFolder();
        // TESSALINE_HOME is put back before the comparisons, because a failing QCOMPARE returns at
        // once and later slots need it set.
        qputenv("TESSALINE_HOME", m_home.path().toLocal8Bit());
        QCOMPARE(folder, QDir::cleanPath(xdg.path() + "/tessaline"));
        QVERIFY(QFileInfo(folder).isDir()); // created when missing
    }

    void seedingNeverOverwrites()
    {
        // The user already has a snippets folder of their own and one scheme.
        writeFile(m_home.filePath("snippets/mine.snp"), "user's");
        writeFile(m_home.filePath("Blue.tcs"), "user's blue");
        // The list mixes a folder the user already has, a missing folder, a glob, an entry absent
        // from the data folder and one that reaches outside it; seeding must still report success.
        QVERIFY(AppPaths::seedDefaults({"snippets", "Templates", "*.tcs", "missing-entry", "../escape"}));

        QCOMPARE(readFile(m_home.filePath("snippets/mine.snp")), QByteArray("user's"));
        QVERIFY(!QFile::exists(m_home.filePath("snippets/a.snp"))); // the folder is the user's
        QCOMPARE(readFile(m_home.filePath("Templates/t.html")), QByteArray("shipped t"));
        QCOMPARE(readFile(m_home.filePath("Blue.tcs")), QByteArray("user's blue"));
        QCOMPARE(readFile(m_home.filePath("Red.tcs")), QByteArray("shipped red"));
        // A copied default is the user's to edit, whatever the shipped file's mode.
        QVERIFY(QFile::permissions(m_home.filePath("Red.tcs")) & QFileDevice::WriteOwner);
    }

    void seedingCopiesWholeMissingFolder()
    {
        // Removes the snippets folder that seedingNeverOverwrites left holding only the user's
        // file, so this slot finds it missing.
        QDir(m_home.filePath("snippets")).removeRecursively();
        QVERIFY(AppPaths::seedDefaults({"snippets"}));
        QCOMPARE(readFile(m_home.filePath("snippets/a.snp")), QByteArray("shipped a"));
        QCOMPARE(readFile(m_home.filePath("snippets/sub/b.snp")), QByteArray("shipped b"));
        // A second run changes nothing the user edited.
        writeFile(m_home.filePath("snippets/a.snp"), "edited");
        QVERIFY(AppPaths::seedDefaults({"snippets"}));
        QCOMPARE(readFile(m_home.filePath("snippets/a.snp")), QByteArray("edited"));
    }

    void tempFolderIsPrivateAndStable()
    {
        const QString temp = AppPaths::tempFolder();
        QVERIFY(!temp.isEmpty());
        QVERIFY(QFileInfo(temp).isDir());
        // No group or other permission bit may be set on the folder.
        QCOMPARE(QFile::permissions(temp) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        // A second call must return the same path.
        QCOMPARE(AppPaths::tempFolder(), temp);
    }

    void tempFolderRemovedAtExit()
    {
        // A child process of this test creates its folder, prints it and exits.
        if (qEnvironmentVariableIsSet("APPPATHS_CHILD"))
            QSKIP("child run");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("APPPATHS_CHILD", "1");
        child.setProcessEnvironment(env);
        // The child is this executable, given the slot name as its argument and APPPATHS_CHILD in
        // its environment, so it runs printTempFolder; the skip above keeps the child from
        // starting a child of its own.
        child.start(QCoreApplication::applicationFilePath(), {"printTempFolder"});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        // MultilineOption lets ^ and $ match the TEMP= line among the test log lines the child
        // also prints; trimmed then drops a trailing carriage return.
        const QRegularExpressionMatch m = QRegularExpression("^TEMP=(.*)$", QRegularExpression::MultilineOption)
                                              .match(output);
        QVERIFY2(m.hasMatch(), qPrintable(output));
        const QString folder = m.captured(1).trimmed();
        QVERIFY(!folder.isEmpty());
        // The folder still held a file when the child exited, and it must now be gone.
        QVERIFY(!QFileInfo::exists(folder));
    }

    void printTempFolder()
    {
        if (!qEnvironmentVariableIsSet("APPPATHS_CHILD"))
            QSKIP("only in the child run");
        const QString temp = AppPaths::tempFolder();
        // A file inside makes the folder non-empty, so removing it at exit has to take its
        // contents too.
        QFile marker(temp + "/~scratch.tmp");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        fprintf(stdout, "TEMP=%s\n", qPrintable(temp));
        fflush(stdout);
    }
};

TESSALINE_TEST_MAIN(TestAppPaths, QCoreApplication)
#include "tst_apppaths.moc"
