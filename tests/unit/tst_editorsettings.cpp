/*
 * Tests the settings object and the start-up globals against an INI file in a temporary home
 * folder. The tests cover the defaults read from a missing file, the keys a first exit writes, and
 * loads and saves that change only edited lines and keep unknown content. They also cover which
 * stored values read as on, the migration of the old browser key, file-type masks, folder
 * clean-up, and links and recent files. Every test gets a fresh folder through init, which points
 * TESSALINE_HOME, ProgramFolder and IniFileName at it and collects prompt messages in a scripted
 * object. cleanup deletes the global AppSettings before the folder goes, because deleting it
 * saves.
 */
#include "TestSupport.h"

#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/SettingsKeys.h"
#include "shell/SynEditUtil.h"
#include "shell/tsEditorConst.h"
#include "shell/tsLinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class TestEditorSettings : public QObject
{
    Q_OBJECT

private:
    // m_scope holds a pointer to m_prompts, so cleanup resets the scope first, and the temporary
    // folder last.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ScopedPrompts> m_scope;

    // Ends in a slash so callers can append file names directly; it is also compared against
    // ProgramFolder.
    QString home() const { return m_home->path() + QLatin1Char('/'); }
    QString iniPath() const { return home() + QStringLiteral("mallow.ini"); }

    // Truncates the file so each test starts from exactly the given bytes.
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // A missing file reads as empty, so a comparison fails instead of the test stopping.
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

    // One full start and close of the settings, as the program does it.
    void startAndClose()
    {
        // Deleting AppSettings saves it, as blankIniFileShowsMessagesAndKeepsSettings shows, and
        // the pointer is then nulled so cleanup does not delete it a second time.
        InitEditorStartup();
        SaveStartupSettings();
        delete AppSettings;
        AppSettings = nullptr;
    }

    // A file as this program writes it, with every key present, plus a user's own comments,
    // unknown sections and keys, odd spacing and other spellings of known keys.
    QByteArray fullFile() const
    {
        // Uses CR LF lines, a lower-case key with spaces around '=', and keys with other
        // spellings, so loadThenSaveChangesNothing can prove that a save leaves bytes it did not
        // change alone. The folder values point at folders that makeDefaultFolders creates, so
        // they are not replaced at start.
        const QByteArray h = home().toUtf8();
        return "; my own notes about this file\r\n"
               "[General]\r\n"
               "OnDemandOn=1\r\n"
               "startdesignmode = 0\r\n"
               "StartDocMode = 2\r\n"
               "Wordwrap=1\r\n"
               "SaveAsUnixFileExt=*.sh;*.pl\r\n"
               "SomethingFromAnotherVersion=keep me\r\n"
               "ConvertToLConSwitch=0\r\n"
               "PlayAppSounds=1\r\n"
               "LineNumbers=0\r\n"
               "StartDocType=1\r\n"
               "FileTypeIndex=3\r\n"
               "NoVisualTab=0\r\n"
               "ViewPanelStartup=2\r\n"
               "ViewPanelMouseMode=1\r\n"
               "SaveToolbar=0\r\n"
               "ShowSnipAlert=0\r\n"
               "ShowTipOfTheDay=0\r\n"
               "SwitchAlertShow=1\r\n"
               "ViewPanelLast=0\r\n"
               "PreviewTabHidden=1\r\n"
               "\r\n"
               "[Unknown Section]\r\n"
               "; a comment inside it\r\n"
               "a=b\r\n"
               "[Checks]\r\n"
               "BadDuplicateTags=body|head\r\n"
               "[Alerts]\r\n"
               "SwitchSave=0\r\n"
               "[Browsers]\r\n"
               "BrowserDes0=Firefox\r\n"
               "BrowserExe0=/usr/bin/firefox\r\n"
               "BrowserDes1=Chromium\r\n"
               "BrowserExe1=/usr/bin/chromium\r\n"
               "BrowserDes2=Additional Browser 2\r\n"
               "BrowserExe2=\r\n"
               "BrowserDes3=Additional Browser 3\r\n"
               "BrowserExe3=\r\n"
               "BrowserDes4=Additional Browser 4\r\n"
               "BrowserExe4=\r\n"
               "[Folders]\r\n"
               "StartupFolder=" + h + "Working/\r\n"
               "ImagesFolder=" + h + "Graphics/\r\n"
               "BackgroundFolder=" + h + "Graphics/Backgrnds/\r\n"
               "SoundsFolder=" + h + "Sounds/\r\n"
               "[Spelling]\r\n"
               "AutoSpellCheck=1\r\n"
               "[ParserExtensions2]\r\n"
               "ParserExt0=\r\n"
               "ParserExt1=*.txt;*.md;\r\n"
               "ParserExt2=*.html;*.htm;*.shtml;*.vtm;*.vtml;*.cfm;*.cfml;*.snp;\r\n"
               "ParserExt3=*.css1;*.css;*.css2;\r\n"
               "ParserExt4=*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;\r\n"
               "[Position]\r\n"
               "Left=10\r\n";
    }

    // mkpath also creates the parent Graphics folder, so all four folders named in fullFile exist.
    void makeDefaultFolders()
    {
        for (const char *sub : {"Working", "Graphics/Backgrnds", "Sounds"})
            QVERIFY(QDir().mkpath(home() + QLatin1String(sub)));
    }

private slots:
    // Runs before every test function and every data row, so no row sees a file left behind by
    // another.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("TESSALINE_HOME", m_home->path().toLocal8Bit());
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<ScopedPrompts>(m_prompts.get());
        ProgramFolder = home();
        IniFileName = iniPath();
    }

    // AppSettings is deleted, and so saves, while the folder and the prompt scope still exist.
    void cleanup()
    {
        delete AppSettings;
        AppSettings = nullptr;
        m_scope.reset();
        m_prompts.reset();
        m_home.reset();
    }

    // setIniFile loads at once; with no file there, every getter returns its built-in default.
    void missingFileGivesEveryDefault()
    {
        TEditorSettings s;
        s.setIniFile(iniPath());
        QCOMPARE(s.BadDuplicateTags(), QStringLiteral("body|head|/head|/body|title|/title|html|/html"));
        QCOMPARE(s.ConvertToLConSwitch(), true);
        QCOMPARE(s.PlayAppSounds(), true);
        QCOMPARE(s.LineNumbers(), true);
        QCOMPARE(s.DefaultToXHTML(), false);
        QCOMPARE(s.FileTypeIndex(), 0);
        QCOMPARE(s.NoVisualTab(), false);
        QCOMPARE(s.ResPanelMode(), 1);
        QCOMPARE(s.ResMouseOver(), false);
        QCOMPARE(s.SaveToolbar(), true);
        QCOMPARE(s.ShowSnipAlert(), true);
        QCOMPARE(s.ShowTipOfTheDay(), true);
        QCOMPARE(s.SwitchAlertDontShow(), false);
        QCOMPARE(s.ViewPanelLast(), true);
        QCOMPARE(s.SwitchSave(), true);
        QCOMPARE(s.PreviewTabHidden(), false);
        QCOMPARE(s.BrowserDes(), QStringList({"Favorite Browser", "Additional Browser 1",
                                              "Additional Browser 2", "Additional Browser 3",
                                              "Additional Browser 4"}));
        // There are always five browser slots, even with no file.
        QCOMPARE(s.BrowserExe(), QStringList({"", "", "", "", ""}));
        // Loading alone creates nothing.
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // InitEditorStartup with no INI file: it creates AppSettings and sets the globals below to
    // their defaults.
    void startupDefaultsWithoutFile()
    {
        InitEditorStartup();
        QCOMPARE(ProgramFolder, home());
        QCOMPARE(IniFileName, home() + "mallow.ini");
        QVERIFY(HelpFileName.endsWith("/help/index.html"));
        QVERIFY(ParsersFolder.endsWith("/Parsers2/"));
        // The parsers folder is not under the program folder.
        QVERIFY(!ParsersFolder.startsWith(home()));
        // A fresh profile sets no folders; none falls back to the program folder, and the
        // working folder in force is the home folder (no page is open).
        QCOMPARE(WorkingFolder, QString());
        QCOMPARE(ImagesFolder, QString());
        QCOMPARE(BackgroundFolder, QString());
        QCOMPARE(SoundsFolder, QString());
        QCOMPARE(CurrentWorkingFolder(), QDir::homePath() + QLatin1Char('/'));
        QCOMPARE(StartDocMode, 0);
        QCOMPARE(OnDemandOn, false);
        QCOMPARE(StartDesignMode, false);
        QCOMPARE(AutoSpellCheck, false);
        QCOMPARE(DefaultWordWrap, false);
        QCOMPARE(SaveAsUnixFileExt, QString());
        QCOMPARE(HTMLFileMasks, QStringLiteral("*.html;*.htm;*.vtm;*.vtml"));
        // The filter is the mask list wrapped as "HTML Files (...)".
        QCOMPARE(HTMLFilesFilter, QStringLiteral("HTML Files (*.html;*.htm;*.vtm;*.vtml)"));
        QVERIFY(AppSettings);
        QCOMPARE(AppSettings->IniFile(), iniPath());
    }

    // What a first start writes at exit: the start-up keys and the general options.
    void firstExitWritesDefaults_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Each entry is a section, a key and the value expected after a first start and close;
        // addRow names each row "section/key".
        const struct
        {
            const char *section, *key, *value;
        } rows[] = {
            {"General", "OnDemandOn", "0"},
            {"General", "StartDesignMode", "0"},
            {"General", "StartDocMode", "0"},
            {"General", "Wordwrap", "0"},
            {"General", "SaveAsUnixFileExt", ""},
            {"General", "ConvertToLConSwitch", "1"},
            {"General", "PlayAppSounds", "1"},
            {"General", "LineNumbers", "1"},
            {"General", "StartDocType", "0"},
            {"General", "FileTypeIndex", "0"},
            {"General", "NoVisualTab", "0"},
            {"General", "ViewPanelStartup", "1"},
            {"General", "ViewPanelMouseMode", "0"},
            {"General", "SaveToolbar", "1"},
            {"General", "ShowSnipAlert", "1"},
            {"General", "ShowTipOfTheDay", "1"},
            {"General", "SwitchAlertShow", "0"},
            {"General", "ViewPanelLast", "1"},
            {"General", "PreviewTabHidden", "0"},
            {"Alerts", "SwitchSave", "1"},
            {"Checks", "BadDuplicateTags", "body|head|/head|/body|title|/title|html|/html"},
            {"Browsers", "BrowserDes0", "Favorite Browser"},
            {"Browsers", "BrowserDes1", "Additional Browser 1"},
            {"Browsers", "BrowserDes4", "Additional Browser 4"},
            {"Browsers", "BrowserExe0", ""},
            {"Browsers", "BrowserExe4", ""},
            {"Spelling", "AutoSpellCheck", "0"},
            {"ParserExtensions2", "ParserExt1", "*.txt;"},
            {"ParserExtensions2", "ParserExt3", "*.css1;*.css;*.css2;"},
        };
        for (const auto &row : rows)
            QTest::addRow("%s/%s", row.section, row.key)
                << QString(row.section) << QString(row.key) << QString(row.value);
        // Folders not set stay unset (empty), never the program folder.
        for (const char *key : {"StartupFolder", "ImagesFolder", "BackgroundFolder", "SoundsFolder"})
            QTest::addRow("Folders/%s", key) << QStringLiteral("Folders") << QString(key) << QString();
    }

    void firstExitWritesDefaults()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Each row runs a full start and close in its own fresh folder.
        startAndClose();
        const IniFile ini(iniPath());
        QVERIFY2(ini.valueExists(section, key), qPrintable(section + "/" + key));
        QCOMPARE(ini.readString(section, key), expected);
        // No browser beyond the five.
        QVERIFY(!ini.valueExists("Browsers", "BrowserDes5"));
    }

    // Keys read by other parts of the program, read from a missing file.
    void otherKeyDefaults_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // This path does not exist, so every read below returns its default.
        const QString none = QStringLiteral("/nonexistent/tessaline-test/mallow.ini");
        namespace K = SettingsKeys;
        QTest::newRow("NonPreview/Fixed")
            << K::NonPreviewFixed.read(none)
            << "*.txt;*.vb;*.vbs;*.bas;*.js;*.java;*.jscript;*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;"
               "*.xml;*.xsl";
        QTest::newRow("NonPreview/User") << K::NonPreviewUser.read(none) << "";
        QTest::newRow("Cases/Propercase") << K::Propercase.read(none) << "\" ;:.!?";
        QTest::newRow("AppDescription/application0") << K::AppDescription.read(none, 0)
                                                     << "Application 1 Unspecified";
        QTest::newRow("AppDescription/application4") << K::AppDescription.read(none, 4)
                                                     << "Application 5 Unspecified";
        QTest::newRow("Application/application2") << K::Application.read(none, 2) << "default";
        QTest::newRow("ParserExt0") << K::ParserExt.read(none, 0) << "";
        QTest::newRow("ParserExt1") << K::ParserExt.read(none, 1) << "*.txt;";
        QTest::newRow("ParserExt2") << K::ParserExt.read(none, 2)
                                    << "*.html;*.htm;*.shtml;*.vtm;*.vtml;*.cfm;*.cfml;*.snp;";
        QTest::newRow("ParserExt3") << K::ParserExt.read(none, 3) << "*.css1;*.css;*.css2;";
        QTest::newRow("ParserExt4") << K::ParserExt.read(none, 4)
                                    << "*.pl;*.ph;*.perl;*.pm;*.prl;*.cgi;*.lib;";
        // A WebsiteApps key name is the number written in decimal.
        QTest::newRow("WebsiteApps key name") << K::WebsiteApps.keyName(20629) << "20629";
        // When the key is absent, the default passed by the caller comes back.
        QTest::newRow("WebsiteApps caller default")
            << K::WebsiteApps.read(none, 20640, "/opt/x/y") << "/opt/x/y";
        QTest::newRow("TipOfTheDayNum") << QString::number(K::TipOfTheDayNum.read(none)) << "0";
        // Position/Left has no fixed default; the caller supplies it when reading.
        QTest::newRow("Position/Left at run time")
            << QString::number(K::PositionLeft.read(none, 33)) << "33";
        QTest::newRow("Logo") << QString::number(K::Logo.read(none)) << "1";
        QTest::newRow("Prompts/Image") << QString::number(K::PromptsImage.read(none)) << "1";
        QTest::newRow("Prompts/Saving") << QString::number(K::PromptsSaving.read(none)) << "1";
        QTest::newRow("Prompts/DHTMLMenuNote")
            << QString::number(K::PromptsDHTMLMenuNote.read(none)) << "0";
        QTest::newRow("Upload/CompressOnUpload")
            << QString::number(K::CompressOnUpload.read(none)) << "0";
        QTest::newRow("Upload/ShowCompleteMessage")
            << QString::number(K::ShowCompleteMessage.read(none)) << "1";
        QTest::newRow("General/RememberDocMode")
            << QString::number(K::RememberDocMode.read(none)) << "0";
    }

    void otherKeyDefaults()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The file must come back byte for byte, including CR LF, the comments, the unknown section
    // and key, the spacing and the other spellings of known keys.
    void loadThenSaveChangesNothing()
    {
        makeDefaultFolders();
        const QByteArray original = fullFile();
        writeBytes(iniPath(), original);
        startAndClose();
        QCOMPARE(readBytes(iniPath()), original);
        // The values were read, not just left alone.
        QCOMPARE(StartDocMode, 2);
        QCOMPARE(OnDemandOn, true);
        QCOMPARE(DefaultWordWrap, true);
        QCOMPARE(AutoSpellCheck, true);
        QCOMPARE(WorkingFolder, home() + "Working/");
        QCOMPARE(SaveAsUnixFileExt, QStringLiteral("*.sh;*.pl"));
        // The custom ParserExt1 adds *.md, so a .md file is sorted as text.
        QCOMPARE(ParserExtensions(ptText), QStringLiteral("*.txt;*.md;"));
        QCOMPARE(ParserTypeOfFile(QStringLiteral("notes.md")), int(ptText));
    }

    // Two values are changed before saving; the line count is checked first, so any added or
    // removed line fails before the line-by-line diff.
    void changedValueRewritesOnlyItsLine()
    {
        makeDefaultFolders();
        const QByteArray original = fullFile();
        writeBytes(iniPath(), original);
        InitEditorStartup();
        StartDocMode = 1;
        AppSettings->setLineNumbers(true);
        SaveStartupSettings();
        delete AppSettings;
        AppSettings = nullptr;

        // Splitting on '\n' leaves the '\r' on each line, so the expected lines end in "\r": a
        // rewritten line keeps the CR LF style.
        const QList<QByteArray> before = original.split('\n');
        const QList<QByteArray> after = readBytes(iniPath()).split('\n');
        QCOMPARE(after.size(), before.size());
        QStringList changed;
        for (int i = 0; i < before.size(); ++i) {
            if (before.at(i) != after.at(i))
                changed << QString::fromUtf8(after.at(i));
        }
        QCOMPARE(changed, QStringList({"StartDocMode=1\r", "LineNumbers=1\r"}));
    }

    void saveKeepsUnknownSectionsKeysAndComments()
    {
        // Uses LF lines only; the ';' after a value is not treated as a comment, so it stays part
        // of the value.
        const QByteArray original = "; header comment\n"
                                    "[Mine]\n"
                                    "x = 1 ; not a comment to us\n"
                                    "[General]\n"
                                    "UnknownKey=value\n"
                                    "; comment in a known section\n"
                                    "[WebsiteApps]\n"
                                    "20629=/opt/tool/tool\n";
        writeBytes(iniPath(), original);
        startAndClose();
        const QByteArray saved = readBytes(iniPath());
        // Every original line is still there, in its order.
        qsizetype from = 0;
        for (const QByteArray &line : original.split('\n')) {
            if (line.isEmpty())
                continue;
            const qsizetype at = saved.indexOf(line + '\n', from);
            QVERIFY2(at >= 0, line.constData());
            from = at + line.size();
        }
        const IniFile ini(iniPath());
        QCOMPARE(ini.readString("Mine", "x"), QStringLiteral("1 ; not a comment to us"));
        QCOMPARE(ini.readString("WebsiteApps", "20629"), QStringLiteral("/opt/tool/tool"));
        // LineNumbers was missing, so the save added it with its default of 1.
        QCOMPARE(ini.readString("General", "LineNumbers"), QStringLiteral("1"));
    }

    // Inside the block, s saves once explicitly and once more when it is destroyed; the fresh load
    // after the block shows the two saves agree.
    void booleansWrittenAsOneAndZero()
    {
        {
            TEditorSettings s;
            s.setIniFile(iniPath());
            s.setConvertToLConSwitch(false);
            s.setNoVisualTab(true);
            s.setSwitchAlertDontShow(true);
            s.setSwitchSave(false);
            s.SaveSettings();
            const QByteArray saved = readBytes(iniPath());
            QVERIFY(saved.contains("ConvertToLConSwitch=0\n"));
            QVERIFY(saved.contains("NoVisualTab=1\n"));
            QVERIFY(saved.contains("SwitchAlertShow=1\n"));
            QVERIFY(saved.contains("SwitchSave=0\n"));
            // LineNumbers was never set but is still written, with its default.
            QVERIFY(saved.contains("LineNumbers=1\n"));
        }
        // The explicit save and the one at destruction agree; a fresh load reads them back.
        TEditorSettings again;
        again.setIniFile(iniPath());
        QCOMPARE(again.ConvertToLConSwitch(), false);
        QCOMPARE(again.NoVisualTab(), true);
        QCOMPARE(again.SwitchAlertDontShow(), true);
        QCOMPARE(again.SwitchSave(), false);
    }

    // Only a value that trims to exactly "1" reads as on; any other number reads as off, and a
    // value that is not a number gives the key's default. OnDemandOn follows the noVisualTab
    // column because both keys default to off.
    void onlyOneReadsAsOn_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("lineNumbers"); // default on
        QTest::addColumn<bool>("noVisualTab"); // default off
        QTest::newRow("1") << QByteArray("1") << true << true;
        QTest::newRow("0") << QByteArray("0") << false << false;
        QTest::newRow("2") << QByteArray("2") << false << false;
        QTest::newRow("-1") << QByteArray("-1") << false << false;
        QTest::newRow("10") << QByteArray("10") << false << false;
        QTest::newRow("spaces around 1") << QByteArray(" 1 ") << true << true;
        // A value that is not a number reads as the default, like a missing one.
        QTest::newRow("empty") << QByteArray("") << true << false;
        QTest::newRow("true") << QByteArray("true") << true << false;
        QTest::newRow("yes") << QByteArray("yes") << true << false;
    }

    void onlyOneReadsAsOn()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, lineNumbers);
        QFETCH(bool, noVisualTab);
        writeBytes(iniPath(), "[General]\nLineNumbers=" + stored + "\nNoVisualTab=" + stored +
                                  "\nOnDemandOn=" + stored + "\n");
        TEditorSettings s;
        s.setIniFile(iniPath());
        QCOMPARE(s.LineNumbers(), lineNumbers);
        QCOMPARE(s.NoVisualTab(), noVisualTab);
        // LoadStartupSettings reads the same file, through the IniFileName that init set.
        LoadStartupSettings();
        QCOMPARE(OnDemandOn, noVisualTab);
    }

    // The old [Browser] BrowserPath takes the place of BrowserExe0, and the old key is then kept
    // but emptied.
    void legacyBrowserPathMigrates()
    {
        writeBytes(iniPath(), "[Browser]\n"
                              "BrowserPath=/usr/bin/firefox-esr\n"
                              "[Browsers]\n"
                              "BrowserExe0=/usr/bin/old\n"
                              "BrowserExe1=/usr/bin/chromium\n");
        {
            TEditorSettings s;
            s.setIniFile(iniPath());
            QCOMPARE(s.BrowserExe().value(0), QStringLiteral("/usr/bin/firefox-esr"));
            QCOMPARE(s.BrowserExe().value(1), QStringLiteral("/usr/bin/chromium"));
            const IniFile ini(iniPath());
            QVERIFY(ini.valueExists("Browser", "BrowserPath"));
            QCOMPARE(ini.readString("Browser", "BrowserPath"), QString());
        }
        // Saved as the first browser, so the next start keeps it.
        TEditorSettings next;
        next.setIniFile(iniPath());
        QCOMPARE(next.BrowserExe().value(0), QStringLiteral("/usr/bin/firefox-esr"));
    }

    // Loading the same file twice still gives five slots, so a load replaces the browser lists
    // rather than adding to them; a load from another file replaces them with that file's values.
    void secondAssignmentDoesNotDuplicateBrowsers()
    {
        writeBytes(iniPath(), "[Browsers]\nBrowserDes0=Firefox\n");
        const QString other = home() + "other.ini";
        writeBytes(other, "[Browsers]\nBrowserDes0=Chromium\nBrowserExe0=/usr/bin/chromium\n");
        TEditorSettings s;
        s.setIniFile(iniPath());
        s.setIniFile(iniPath());
        QCOMPARE(s.BrowserDes().size(), 5);
        QCOMPARE(s.BrowserExe().size(), 5);
        QCOMPARE(s.BrowserDes().first(), QStringLiteral("Firefox"));
        s.setIniFile(other);
        QCOMPARE(s.BrowserDes().size(), 5);
        QCOMPARE(s.BrowserDes().first(), QStringLiteral("Chromium"));
        QCOMPARE(s.BrowserExe().first(), QStringLiteral("/usr/bin/chromium"));
        s.SaveSettings();
        // Saving to the other file does not write a sixth browser.
        QVERIFY(!IniFile(other).valueExists("Browsers", "BrowserDes5"));
    }

    // With no setIniFile, the file name is blank: LoadSettings shows one message and keeps the
    // in-memory value, and destruction shows a second one.
    void blankIniFileShowsMessagesAndKeepsSettings()
    {
        {
            TEditorSettings s;
            s.setLineNumbers(false);
            s.LoadSettings();
            QCOMPARE(s.LineNumbers(), false);
            QCOMPARE(m_prompts->messages().size(), 1);
            QCOMPARE(m_prompts->messages().at(0).text,
                     QStringLiteral("TEditorSettings.LoadSettings Ini FileName is Blank!"));
        }
        // Destruction saves, and says the file name is blank.
        QCOMPARE(m_prompts->messages().size(), 2);
        QCOMPARE(m_prompts->messages().at(1).text,
                 QStringLiteral("TEditorSettings.SaveSettings Ini FileName is Blank!"));
    }

    void fileTypeMasks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("htmlMasks");
        QTest::addColumn<QString>("textFilter");
        QTest::addColumn<QString>("soundFilter");
        const QString defaultText = "Text Files (*.txt;*.pl;*.cgi;*.snp;*.js;*.vb;*.vbs;*.bas)";
        const QString defaultSound = "Sound Files (*.mid;*.wav;*.au;*.ra;*.ram)";
        QTest::newRow("missing") << QByteArray() << "*.html;*.htm;*.vtm;*.vtml" << defaultText
                                 << defaultSound;
        QTest::newRow("empty values give the defaults")
            << QByteArray("[FileExt]\nHTML=\nText=\nSound=\n") << "*.html;*.htm;*.vtm;*.vtml"
            << defaultText << defaultSound;
        // Section and key names match whatever their case; Sound is absent there, so it keeps its
        // default.
        QTest::newRow("custom") << QByteArray("[fileext]\nhtml=*.xhtml\nTEXT=*.md;*.txt\n")
                                << "*.xhtml"
                                << "Text Files (*.md;*.txt)" << defaultSound;
    }

    void fileTypeMasks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, htmlMasks);
        QFETCH(QString, textFilter);
        QFETCH(QString, soundFilter);
        // A null array means no file is written at all, which is the "missing" row.
        if (!file.isNull())
            writeBytes(iniPath(), file);
        LoadFileTypeMasks();
        QCOMPARE(HTMLFileMasks, htmlMasks);
        QCOMPARE(HTMLFilesFilter, "HTML Files (" + htmlMasks + ")");
        QCOMPARE(TextFilesFilter, textFilter);
        QCOMPARE(SoundFilesFilter, soundFilter);
        // The server and image masks are fixed and never read from the file.
        QCOMPARE(ServerFileMasks,
                 QStringLiteral("*.asp;*.css;*.shtml;*.phtml;*.php;*.php3;*.xml;*.xsl;*.cfm;*.cfml"));
        QCOMPARE(ServerFilesFilter, "Server HTML Files (" + ServerFileMasks + ")");
        QCOMPARE(ImageFilesFilter, QStringLiteral("Image Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png)"));
    }

    // "site/img/../" collapses to "site/", "site/img" gains a trailing slash, and "gone/" does not
    // exist, so it becomes empty.
    void foldersAreNormalisedOrReplaced()
    {
        QVERIFY(QDir().mkpath(home() + "site/img"));
        writeBytes(iniPath(), "[Folders]\n"
                              "StartupFolder=" + home().toUtf8() + "site/img/../\n"
                              "ImagesFolder=" + home().toUtf8() + "site/img\n"
                              "BackgroundFolder=" + home().toUtf8() + "gone/\n");
        InitEditorStartup();
        QCOMPARE(WorkingFolder, home() + "site/");
        QCOMPARE(ImagesFolder, home() + "site/img/");
        // A folder that is gone, or was never set, is no folder (not the program folder).
        QCOMPARE(BackgroundFolder, QString());
        QCOMPARE(SoundsFolder, QString());
        // The save writes the cleaned-up folders, and an empty value for a folder that was
        // dropped.
        SaveStartupSettings();
        const IniFile ini(iniPath());
        QCOMPARE(ini.readString("Folders", "StartupFolder"), home() + "site/");
        QCOMPARE(ini.readString("Folders", "ImagesFolder"), home() + "site/img/");
        QCOMPARE(ini.readString("Folders", "BackgroundFolder"), QString());
    }

    // NoVisualTab=1 turns StartDesignMode off; InitEditorStartup itself writes RememberDocMode=1
    // to the file, before any save.
    void noVisualTabForcesCodeView()
    {
        writeBytes(iniPath(), "[General]\nNoVisualTab=1\nStartDesignMode=1\nRememberDocMode=0\n");
        InitEditorStartup();
        QCOMPARE(StartDesignMode, false);
        QCOMPARE(IniFile(iniPath()).readString("General", "RememberDocMode"), QStringLiteral("1"));
        SaveStartupSettings();
        // The save then stores the forced value, 0.
        QCOMPARE(IniFile(iniPath()).readString("General", "StartDesignMode"), QStringLiteral("0"));
    }

    void linksAndRecentFilesLoadedAtStart()
    {
        // links.ini and mru.ini are read from the program folder, which init points at the
        // temporary home.
        writeBytes(home() + "links.ini", "[Links]\nLinkCount=2\nURL1=https://a.example/\nURL2=https://b.example/\n");
        writeBytes(home() + "mru.ini", "[RecentFiles]\nCount=19\nRecent0=/srv/site/index.html\n");
        InitEditorStartup();
        QCOMPARE(AppSettings->Links()->Links(),
                 QStringList({"https://a.example/", "https://b.example/"}));
        QCOMPARE(RecentFileList.value(0), QStringLiteral("/srv/site/index.html"));

        // The new link becomes URL3 once AppSettings is deleted.
        AppSettings->Links()->AddLink(QStringLiteral("https://c.example/"));
        delete AppSettings;
        AppSettings = nullptr;
        // The links history is written when the settings object goes.
        QCOMPARE(IniFile(home() + "links.ini").readString("Links", "URL3"),
                 QStringLiteral("https://c.example/"));
    }

    // Without NoVisualTab, design mode is kept and RememberDocMode is never written.
    void designModeKeptWhenVisualTabShown()
    {
        writeBytes(iniPath(), "[General]\nStartDesignMode=1\n");
        InitEditorStartup();
        QCOMPARE(StartDesignMode, true);
        QVERIFY(!IniFile(iniPath()).valueExists("General", "RememberDocMode"));
    }
};

TESSALINE_TEST_MAIN(TestEditorSettings, QCoreApplication)
#include "tst_editorsettings.moc"
