/*
 * Tests the check that decides whether the web engine runtime behind the visual view can be used,
 * and the notice shown when it cannot. Each test builds a fake runtime in a fresh temporary folder
 * and points a WebEngineRuntimeLocations at candidate helper and resource paths inside it. It then
 * checks WebEngineRuntimeProblem, IsBrokenDHTMLEdit and CheckDHTMLEditUpdate against that runtime.
 * Prompts go to a ScriptedPrompts, installed by a ScopedPrompts for each test, so the notice can
 * be read back instead of shown. init and cleanup both remove the marker file and unset the two
 * engine environment variables, because either one changes what the default locations and the
 * check return.
 */
#include "TestSupport.h"

#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/VisualEditorRepair.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <memory>

class TestVisualEditorRepair : public QObject
{
    Q_OBJECT

private:
    // Created fresh in init, so every fake path lives under it and is deleted with it in cleanup.
    std::unique_ptr<QTemporaryDir> m_fake;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // Built from m_prompts' pointer, so cleanup resets it before m_prompts.
    std::unique_ptr<ScopedPrompts> m_scope;

    QString fake(const QString &relative) const { return m_fake->filePath(relative); }

    // Writes a one-byte file, creating any missing parent folders, then gives the owner read and
    // write permission, plus execute when asked.
    void makeFile(const QString &path, bool executable)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // Permissions are set outright rather than added to, so a file not marked executable has
        // no execute bit at all; the "cannot be run" rows depend on that.
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            p |= QFileDevice::ExeOwner;
        QVERIFY(f.setPermissions(p));
    }

    // A runtime laid out as the web engine expects it.
    WebEngineRuntimeLocations goodRuntime()
    {
        makeFile(fake("libexec/QtWebEngineProcess"), true);
        makeFile(fake("resources/qtwebengine_resources.pak"), false);
        // One helper candidate, and one resource folder: the folder that holds the .pak file.
        return {{fake("libexec/QtWebEngineProcess")}, {fake("resources")}};
    }

    // The marker lives in the real program folder, not the temporary one, so a marker left by one
    // test would switch off the check in the next.
    QString markerPath() const
    {
        return AppPaths::programFolder() + QLatin1Char('/') + QLatin1String(VisualCheckMarkerName);
    }

private slots:
    void init()
    {
        m_fake = std::make_unique<QTemporaryDir>();
        QVERIFY(m_fake->isValid());
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<ScopedPrompts>(m_prompts.get());
        QFile::remove(markerPath());
        // These variables replace the default candidates (see
        // environmentOverridesAreTheOnlyPlace), so a leftover value would redirect every later
        // lookup.
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        qunsetenv("QTWEBENGINE_RESOURCES_PATH");
    }

    void cleanup()
    {
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        qunsetenv("QTWEBENGINE_RESOURCES_PATH");
        QFile::remove(markerPath());
        m_scope.reset();
        m_prompts.reset();
        m_fake.reset();
    }

    void runtimeProblems_data()
    {
        // Paths are relative to the temporary folder; "x:libexec/QtWebEngineProcess" creates
        // libexec/QtWebEngineProcess with the owner execute bit.
        QTest::addColumn<QStringList>("files");       // "x:" prefix marks an executable
        QTest::addColumn<QStringList>("helpers");
        QTest::addColumn<QStringList>("resources");
        QTest::addColumn<QString>("problemMentions"); // empty: usable

        const QStringList full{"x:libexec/QtWebEngineProcess", "resources/qtwebengine_resources.pak"};
        QTest::newRow("complete") << full << QStringList{"libexec/QtWebEngineProcess"}
                                  << QStringList{"resources"} << QString();
        QTest::newRow("helper missing")
            << QStringList{"resources/qtwebengine_resources.pak"}
            << QStringList{"libexec/QtWebEngineProcess"} << QStringList{"resources"}
            << "QtWebEngineProcess";
        QTest::newRow("helper not executable")
            << QStringList{"libexec/QtWebEngineProcess", "resources/qtwebengine_resources.pak"}
            << QStringList{"libexec/QtWebEngineProcess"} << QStringList{"resources"}
            << "cannot be run";
        // Creating a file inside it makes libexec/QtWebEngineProcess a folder; it exists under the
        // helper's name but cannot be started.
        QTest::newRow("helper is a folder")
            << QStringList{"libexec/QtWebEngineProcess/inside", "resources/qtwebengine_resources.pak"}
            << QStringList{"libexec/QtWebEngineProcess"} << QStringList{"resources"}
            << "cannot be run";
        // The resource folder exists but lacks qtwebengine_resources.pak, so the message names
        // that file.
        QTest::newRow("resources missing")
            << QStringList{"x:libexec/QtWebEngineProcess", "resources/other.pak"}
            << QStringList{"libexec/QtWebEngineProcess"} << QStringList{"resources"}
            << "qtwebengine_resources.pak";
        // Neither first candidate exists, so the helper and the .pak are found only through the
        // second entry of each list.
        QTest::newRow("second candidates used")
            << QStringList{"x:app/QtWebEngineProcess", "share/qtwebengine_resources.pak"}
            << QStringList{"libexec/QtWebEngineProcess", "app/QtWebEngineProcess"}
            << QStringList{"share/resources", "share"} << QString();
        // The engine takes the first helper that exists, even one it cannot start.
        QTest::newRow("first existing helper unusable")
            << QStringList{"libexec/QtWebEngineProcess", "x:app/QtWebEngineProcess",
                           "resources/qtwebengine_resources.pak"}
            << QStringList{"libexec/QtWebEngineProcess", "app/QtWebEngineProcess"}
            << QStringList{"resources"} << "cannot be run";
        // With no candidates at all, the helper is the problem reported.
        QTest::newRow("nothing to look in") << QStringList{} << QStringList{} << QStringList{}
                                            << "QtWebEngineProcess";
    }

    void runtimeProblems()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, helpers);
        QFETCH(QStringList, resources);
        QFETCH(QString, problemMentions);
        // file is taken by value so the prefix can be stripped in place:
        // "x:app/QtWebEngineProcess" becomes "app/QtWebEngineProcess", made executable.
        for (QString file : files) {
            const bool exe = file.startsWith("x:");
            if (exe)
                file = file.mid(2);
            makeFile(fake(file), exe);
        }
        WebEngineRuntimeLocations locations;
        for (const QString &h : helpers)
            locations.helperProcessCandidates << fake(h);
        for (const QString &r : resources)
            locations.resourceFolderCandidates << fake(r);

        // An empty problem means the runtime is usable, and IsBrokenDHTMLEdit must agree with that
        // in every row.
        const QString problem = WebEngineRuntimeProblem(locations);
        if (problemMentions.isEmpty()) {
            QCOMPARE(problem, QString());
            QVERIFY(!IsBrokenDHTMLEdit(locations));
        } else {
            QVERIFY2(problem.contains(problemMentions), qPrintable(problem));
            QVERIFY(IsBrokenDHTMLEdit(locations));
        }
    }

    void defaultLocationsFollowTheEngine()
    {
        // Runs with both override variables unset, as init leaves them.
        const WebEngineRuntimeLocations locations = DefaultWebEngineLocations();
        QVERIFY(!locations.helperProcessCandidates.isEmpty());
        QCOMPARE(locations.helperProcessCandidates.first(),
                 QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/QtWebEngineProcess");
        QVERIFY(!locations.resourceFolderCandidates.isEmpty());
        QCOMPARE(locations.resourceFolderCandidates.first(),
                 QLibraryInfo::path(QLibraryInfo::DataPath) + "/resources");
    }

    void environmentOverridesAreTheOnlyPlace()
    {
        qputenv("QTWEBENGINEPROCESS_PATH", fake("elsewhere/helper").toLocal8Bit());
        qputenv("QTWEBENGINE_RESOURCES_PATH", fake("elsewhere/res").toLocal8Bit());
        // With both variables set, each list holds only the override path and no default candidate
        // after it.
        const WebEngineRuntimeLocations locations = DefaultWebEngineLocations();
        QCOMPARE(locations.helperProcessCandidates, QStringList{fake("elsewhere/helper")});
        QCOMPARE(locations.resourceFolderCandidates, QStringList{fake("elsewhere/res")});
        // Nothing is there, so the visual view cannot work.
        QVERIFY(IsBrokenDHTMLEdit());

        // The same override paths, once filled in, pass the no-argument check.
        makeFile(fake("elsewhere/helper"), true);
        makeFile(fake("elsewhere/res/qtwebengine_resources.pak"), false);
        QVERIFY(!IsBrokenDHTMLEdit());
    }

    // The build machine has the engine installed (it is in the packages list).
    void installedRuntimeIsUsable()
    {
        // Depends on the build machine's own engine install, not on the temporary folder.
        const QString problem = WebEngineRuntimeProblem(DefaultWebEngineLocations());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void brokenRuntimeDisablesWithNotice()
    {
        // Neither path exists under the temporary folder.
        const WebEngineRuntimeLocations missing{{fake("none/QtWebEngineProcess")}, {fake("none")}};
        // true here means the runtime was found broken and the notice was shown.
        QVERIFY(CheckDHTMLEditUpdate(missing));
        QCOMPARE(m_prompts->messages().size(), 1);
        const MessageRequest &notice = m_prompts->messages().first();
        QCOMPARE(notice.caption, QStringLiteral("Notice"));
        QCOMPARE(notice.icon, PromptIcon::Warning);
        QCOMPARE(notice.buttons, PromptButtons::Ok);
        QVERIFY(notice.text.contains("Linux"));
        QVERIFY(notice.text.contains(QCoreApplication::applicationName()));
        QVERIFY(notice.text.contains(fake("none/QtWebEngineProcess")));
        QVERIFY(notice.text.endsWith("As a result, the Visual Tab will be disabled."));
        QVERIFY(!notice.text.contains("Microsoft"));
    }

    void usableRuntimeSaysNothing()
    {
        // A usable runtime returns false and shows no message.
        QVERIFY(!CheckDHTMLEditUpdate(goodRuntime()));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void markerFileTurnsTheCheckOff()
    {
        // An empty marker is enough, since the test only creates the file.
        QFile marker(markerPath());
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        const WebEngineRuntimeLocations missing{{fake("none/QtWebEngineProcess")}, {fake("none")}};
        // With the marker present, even a missing runtime returns false and shows no notice.
        QVERIFY(!CheckDHTMLEditUpdate(missing));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void nothingToRegisterOrRestore()
    {
        // A snapshot of the program folder lets the test show that neither call below created or
        // removed anything there.
        const QStringList before = QDir(AppPaths::programFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QCOMPARE(FixDHTMLEditRegistration(), QString());
        // Restoring returns false even for an arbitrary path.
        QVERIFY(!RestoreDHTMLEditRegistration(QStringLiteral("/some/path")));
        QCOMPARE(QDir(AppPaths::programFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 before);
    }
};

TESSALINE_TEST_MAIN(TestVisualEditorRepair, QCoreApplication)
#include "tst_visualeditorrepair.moc"
