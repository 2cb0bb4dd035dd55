// The Preferences' values on a temporary mallow.ini: defaults, the stored forms that differ
// from what the dialog shows, the visual start mode's rule, saved bar layout renaming, and
// the highlighting script edits that keep the user's lines.

#include "TestSupport.h"

#include "platform/Ini_Unit.h"
#include "platform/Prompts.h"
#include "shell/BarLayouts.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/ParserScript.h"
#include "shell/ParserScriptEdit.h"
#include "shell/PreferencesModel.h"
#include "shell/tsEditorConst.h"

#include <QDir>
#include <QFile>

class TestPreferencesModel : public QObject
{
    Q_OBJECT

private:
    // Path from TESSALINE_HOME; init() wipes and recreates it before every test row, so no ini
    // file or layout file carries over from one row to the next.
    QString m_home;
    // Scripted answers for any prompt the code under test raises, installed for the whole run
    // through m_scope.
    ScriptedPrompts m_prompts;
    // Held in a unique_ptr so the scope is created only once the prompts exist in initTestCase,
    // and lives for the rest of the run.
    std::unique_ptr<ScopedPrompts> m_scope;

    // IniFileName is a global; the tests never pass another path, so loading, saving and read()
    // all go through the same file.
    QString ini() const { return IniFileName; }
    static QString read(const char *section, const char *key)
    {
        return IniReadString(IniFileName, QString::fromLatin1(section), QString::fromLatin1(key),
                             QStringLiteral("<none>"));
    }
    // Succeeds only if the file opens and every byte is written; QFile's WriteOnly truncates, so
    // this also replaces a file written by an earlier step.
    bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        // The home folder must come from the environment; the run stops here if it is missing,
        // before anything is deleted.
        m_home = qEnvironmentVariable("TESSALINE_HOME");
        QVERIFY(!m_home.isEmpty());
        m_scope = std::make_unique<ScopedPrompts>(&m_prompts);
    }
    void init()
    {
        // Removing the whole folder first means every row starts with no mallow.ini, which is what
        // the defaults rows rely on.
        QDir(m_home).removeRecursively();
        QVERIFY(QDir().mkpath(m_home));
        // Reset here as well as at the end of visualEditorDisabledKeepsTheCodeMode, because a
        // failed check there returns early and would leave the flag set for the following tests.
        VisualEditorDisabled = false;
        // Startup must leave AppSettings non-null; later tests call LoadSettings and the getters
        // on it directly.
        InitEditorStartup();
        QVERIFY(AppSettings);
    }
    // AppSettings is a global that startup leaves allocated, so it is deleted once after the last
    // test and nulled.
    void cleanupTestCase()
    {
        delete AppSettings;
        AppSettings = nullptr;
    }

    // Each row names one PreferenceValues field and the value it must have when no ini file
    // exists.
    void defaults_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("start document") << "startDocMode" << QVariant(0);
        QTest::newRow("auto spell") << "autoSpell" << QVariant(false);
        QTest::newRow("proper case") << "properCaseChars" << QVariant(QStringLiteral("\" ;:.!?"));
        QTest::newRow("resources panel") << "resPanelMode" << QVariant(1);
        QTest::newRow("mouse over") << "resMouseOver" << QVariant(false);
        QTest::newRow("design mode") << "designMode" << QVariant(false);
        QTest::newRow("xhtml") << "xhtml" << QVariant(false);
        QTest::newRow("no visual tab") << "noVisualTab" << QVariant(false);
        QTest::newRow("hide preview") << "hidePreview" << QVariant(false);
        QTest::newRow("switch alert shown") << "showSwitchAlert" << QVariant(true);
        QTest::newRow("sounds") << "alertSounds" << QVariant(true);
        QTest::newRow("tips") << "startupTips" << QVariant(true);
        QTest::newRow("force save") << "forceSave" << QVariant(true);
        QTest::newRow("word wrap") << "wordWrap" << QVariant(false);
        QTest::newRow("html masks") << "extHtml" << QVariant(QStringLiteral("*.html;*.htm;*.vtm;*.vtml"));
        QTest::newRow("image masks") << "extImage" << QVariant(QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.png"));
        QTest::newRow("sound masks") << "extSound" << QVariant(QStringLiteral("*.mid;*.wav;*.au;*.ra;*.ram"));
        QTest::newRow("unix extensions") << "saveAsUnix" << QVariant(QString());
        QTest::newRow("compress") << "compressOnUpload" << QVariant(false);
        QTest::newRow("application caption") << "appDescription0" << QVariant(QString());
        QTest::newRow("application path") << "appProgram4" << QVariant(QString());
        QTest::newRow("image prompt") << "promptImage" << QVariant(true);
        QTest::newRow("saving prompt") << "promptSaving" << QVariant(true);
        QTest::newRow("save toolbar") << "saveToolbar" << QVariant(true);
    }
    void defaults()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // The second argument becomes nonPreviewUser, as savedValuesReachTheFileAndTheMasks shows;
        // the default rows pass it empty.
        const PreferenceValues v = LoadPreferenceValues(ini(), QString());
        const QHash<QString, QVariant> values = {
            {"startDocMode", v.startDocMode},
            {"autoSpell", v.autoSpell},
            {"properCaseChars", v.properCaseChars},
            {"resPanelMode", v.resPanelMode},
            {"resMouseOver", v.resMouseOver},
            {"designMode", v.designMode},
            {"xhtml", v.xhtml},
            {"noVisualTab", v.noVisualTab},
            {"hidePreview", v.hidePreview},
            {"showSwitchAlert", v.showSwitchAlert},
            {"alertSounds", v.alertSounds},
            {"startupTips", v.startupTips},
            {"forceSave", v.forceSave},
            {"wordWrap", v.wordWrap},
            {"extHtml", v.extHtml},
            {"extImage", v.extImage},
            {"extSound", v.extSound},
            {"saveAsUnix", v.saveAsUnix},
            {"compressOnUpload", v.compressOnUpload},
            {"appDescription0", v.appDescription[0]},
            {"appProgram4", v.appProgram[4]},
            {"promptImage", v.promptImage},
            {"promptSaving", v.promptSaving},
            {"saveToolbar", v.saveToolbar},
        };
        // Guards against a row whose field name has no entry in the table, which would otherwise
        // compare an invalid QVariant and give a confusing failure.
        QVERIFY(values.contains(field));
        QCOMPARE(values.value(field), expected);
    }

    // The file stores the opposite of the dialog's tick: SwitchAlertShow=0 means the alert is
    // shown.
    void switchAlertIsStoredInverted_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0 shows the alert") << QByteArray("0") << true;
        QTest::newRow("1 hides it") << QByteArray("1") << false;
    }
    void switchAlertIsStoredInverted()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, shown);
        // Written with CR LF line ends, as on Windows, to check the reader accepts them.
        QVERIFY(writeFile(ini(), "[General]\r\nSwitchAlertShow=" + stored + "\r\n"));
        // Reload so AppSettings reflects the file just written, not the state left by startup.
        AppSettings->LoadSettings();
        PreferenceValues v = LoadPreferenceValues(ini(), QString());
        QCOMPARE(v.showSwitchAlert, shown);

        // Flip and save to test the inversion in the other direction. Example: the row storing "0"
        // loads as shown=true; saving false writes "1", and SwitchAlertDontShow() becomes true.
        v.showSwitchAlert = !shown;
        QVERIFY(SavePreferenceValues(v, ini(), nullptr));
        QCOMPARE(read("General", "SwitchAlertShow"), shown ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(AppSettings->SwitchAlertDontShow(), shown);
    }

    // When the start mode is visual, NoVisualTab is stored as 0 even if the box is ticked; in code
    // mode the tick is stored as is.
    void visualModeStoresNoVisualTabOff_data()
    {
        QTest::addColumn<bool>("designMode");
        QTest::addColumn<bool>("hideTab");
        QTest::addColumn<QString>("stored");
        QTest::newRow("visual mode, box ticked") << true << true << "0";
        QTest::newRow("code mode, box ticked") << false << true << "1";
        QTest::newRow("code mode, box clear") << false << false << "0";
    }
    void visualModeStoresNoVisualTabOff()
    {
        QFETCH(bool, designMode);
        QFETCH(bool, hideTab);
        QFETCH(QString, stored);
        PreferenceValues v = LoadPreferenceValues(ini(), QString());
        v.designMode = designMode;
        v.noVisualTab = hideTab;
        QVERIFY(SavePreferenceValues(v, ini(), nullptr));
        QCOMPARE(read("General", "NoVisualTab"), stored);
        QCOMPARE(read("General", "StartDesignMode"), designMode ? QStringLiteral("1") : QStringLiteral("0"));
        // Saving also updates the live settings object, not only the file.
        QCOMPARE(AppSettings->NoVisualTab(), stored == QLatin1String("1"));
    }

    // With the visual editor disabled, loading reports code mode even though StartDesignMode is
    // true.
    void visualEditorDisabledKeepsTheCodeMode()
    {
        VisualEditorDisabled = true;
        StartDesignMode = true;
        PreferenceValues v = LoadPreferenceValues(ini(), QString());
        QVERIFY(!v.designMode);
        // Of the three argument pairs checked, only (false, false) leaves the hide-visual-tab box
        // editable.
        QVERIFY(!HideVisualTabEditable(false, true));
        QVERIFY(HideVisualTabEditable(false, false));
        QVERIFY(!HideVisualTabEditable(true, false));
        v.designMode = true; // whatever a caller sets, the disabled editor cannot be the start mode
        QVERIFY(SavePreferenceValues(v, ini(), nullptr));
        // The save clears the global start mode as well as writing 0 to the file.
        QVERIFY(!StartDesignMode);
        QCOMPARE(read("General", "StartDesignMode"), QStringLiteral("0"));
        VisualEditorDisabled = false;
    }

    void savedValuesReachTheFileAndTheMasks()
    {
        // The user's non-preview masks given on load come back unchanged in nonPreviewUser.
        PreferenceValues v = LoadPreferenceValues(ini(), QStringLiteral("*.old;"));
        QCOMPARE(v.nonPreviewUser, QStringLiteral("*.old;"));
        v.wordWrap = true;
        v.extImage = QStringLiteral("*.png;*.webp");
        v.saveAsUnix = QStringLiteral("*.pl;*.cgi");
        v.appDescription[2] = QStringLiteral("Gimp");
        v.appProgram[2] = QStringLiteral("/usr/bin/gimp");
        v.imagesFolder = m_home + QStringLiteral("/pictures/");
        v.nonPreviewUser = QStringLiteral("*.tpl;");
        QString nonPreview;
        // The third argument receives the saved non-preview masks; the other tests pass nullptr.
        QVERIFY(SavePreferenceValues(v, ini(), &nonPreview));
        QCOMPARE(nonPreview, QStringLiteral("*.tpl;"));
        QCOMPARE(read("General", "Wordwrap"), QStringLiteral("1"));
        QCOMPARE(read("FileExt", "Image"), QStringLiteral("*.png;*.webp"));
        QCOMPARE(read("General", "SaveAsUnixFileExt"), QStringLiteral("*.pl;*.cgi"));
        QCOMPARE(read("AppDescription", "application2"), QStringLiteral("Gimp"));
        QCOMPARE(read("Application", "application2"), QStringLiteral("/usr/bin/gimp"));
        QCOMPARE(read("Folders", "ImagesFolder"), m_home + QStringLiteral("/pictures/"));
        // Saving updates these globals in addition to the file. The filter is "Image Files (" plus
        // the masks plus ")".
        QCOMPARE(ImageFileMasks, QStringLiteral("*.png;*.webp"));
        QCOMPARE(ImageFilesFilter, QStringLiteral("Image Files (*.png;*.webp)"));
        QCOMPARE(SaveAsUnixFileExt, QStringLiteral("*.pl;*.cgi"));
        QVERIFY(DefaultWordWrap);
    }

    // Each row gives the name typed for renaming Old.tb, the expected LayoutRename result, and
    // which file holds the old layout afterwards.
    void renameLayout_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("file"); // the layout's file afterwards
        QTest::newRow("plain") << "Writing" << int(LayoutRename::Renamed) << "Writing.tb";
        QTest::newRow("colon stripped") << "my:bars" << int(LayoutRename::Renamed) << "mybars.tb";
        QTest::newRow("slashes and quotes stripped") << "a/b\\\"c*?<>|" << int(LayoutRename::Renamed) << "abc.tb";
        QTest::newRow("only invalid characters") << ":*?" << int(LayoutRename::Nothing) << "Old.tb";
        QTest::newRow("blanks") << "   " << int(LayoutRename::Nothing) << "Old.tb";
        // An existing Taken.tb is refused rather than overwritten, and its contents are checked
        // below.
        QTest::newRow("name taken") << "Taken" << int(LayoutRename::Refused) << "Old.tb";
        // Renaming to the current name is reported as Nothing, not Renamed.
        QTest::newRow("same name") << "Old" << int(LayoutRename::Nothing) << "Old.tb";
    }
    void renameLayout()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QString, file);
        // Both layouts are recreated for each row because init() emptied the folder.
        QVERIFY(writeFile(m_home + QStringLiteral("/Old.tb"), "old layout"));
        QVERIFY(writeFile(m_home + QStringLiteral("/Taken.tb"), "taken layout"));
        QCOMPARE(int(RenameToolbarLayout(m_home, QStringLiteral("Old.tb"), answer)), result);
        QFile renamed(m_home + QLatin1Char('/') + file);
        QVERIFY(renamed.open(QIODevice::ReadOnly));
        QCOMPARE(renamed.readAll(), QByteArray("old layout"));
        QFile taken(m_home + QStringLiteral("/Taken.tb"));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("taken layout"));
        // chopped(3) drops ".tb". BarLayoutNames is expected to list names without the extension,
        // sorted case-insensitively.
        QStringList expected{file.chopped(3), QStringLiteral("Taken")};
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(BarLayoutNames(m_home), expected);
    }

    // A layout is renamed by its file, which may not be "<name>.tb" exactly.
    void renameLayoutByItsFile_data()
    {
        // File names that a plain "<name>.tb" pattern would miss.
        QTest::addColumn<QString>("file");
        QTest::newRow("extension in capitals") << "X.TB";
        QTest::newRow("name starting with a dot") << ".dotted.tb";
    }
    void renameLayoutByItsFile()
    {
        QFETCH(QString, file);
        QVERIFY(writeFile(m_home + QLatin1Char('/') + file, "layout"));
        QCOMPARE(int(RenameToolbarLayout(m_home, file, QStringLiteral("Renamed"))), int(LayoutRename::Renamed));
        // The old file must be gone; a copy would leave two layouts listed.
        QVERIFY(!QFile::exists(m_home + QLatin1Char('/') + file));
        QFile renamed(m_home + QStringLiteral("/Renamed.tb"));
        QVERIFY(renamed.open(QIODevice::ReadOnly));
        QCOMPARE(renamed.readAll(), QByteArray("layout"));
        // And back to a name starting with a dot: it is still listed.
        QCOMPARE(int(RenameToolbarLayout(m_home, QStringLiteral("Renamed.tb"), QStringLiteral(".again"))),
                 int(LayoutRename::Renamed));
        // A name starting with a dot still counts as a layout, as with the file-name case above.
        QVERIFY(BarLayoutNames(m_home).contains(QStringLiteral(".again")));
    }

    void scriptEditKeepsLinesAndOrder_data()
    {
        // Every case sets style 1 to red italic; some also set a font and a style-sheet colour.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("cssValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("changed style in its own line")
            << QStringLiteral("# my colours\nLexer=html\n\n# tags\nStyle=1,#000080,bold\nStyle=2,#800000\n") << ""
            << "" << QStringLiteral("# my colours\nLexer=html\n\n# tags\nStyle=1,#FF0000,italic\nStyle=2,#800000\n");
        QTest::newRow("new entries at the end")
            << QStringLiteral("Lexer=html\n# nothing else\n") << "Mono"
            << "#00FF00"
            << QStringLiteral(
                   "Lexer=html\n# nothing else\nFont=Mono\nStyle=1,#FF0000,italic\nEmbeddedCss=value,#00FF00\n");
        // When Style=1 appears twice, the first line is updated and the later one is dropped,
        // while the comment between them stays.
        QTest::newRow("a repeated entry keeps one line")
            << QStringLiteral("Lexer=html\nStyle=1,#000000\n#x\nStyle=1,#111111\n") << ""
            << "" << QStringLiteral("Lexer=html\nStyle=1,#FF0000,italic\n#x\n");
        // CR LF input is written back with LF only. Entries already present change in place, and
        // the absent Style=1 is appended at the end.
        QTest::newRow("changed entries in place, CR LF read")
            << QStringLiteral("Lexer=html\r\nFont=Old\r\nEmbeddedCss=value,#000000\r\n") << "New"
            << "#00FF00" << QStringLiteral("Lexer=html\nFont=New\nEmbeddedCss=value,#00FF00\nStyle=1,#FF0000,italic\n");
        // A lone CR ends a line too; kept inside a line it would be written as CR LF and
        // read back as another line.
        QTest::newRow("lone CR ends a line")
            << QStringLiteral("Lexer=html\r#old Mac line\r\r\n\nStyle=1,#000000\r") << ""
            << "" << QStringLiteral("Lexer=html\n#old Mac line\n\n\nStyle=1,#FF0000,italic\n");
    }
    void scriptEditKeepsLinesAndOrder()
    {
        QFETCH(QString, script);
        QFETCH(QString, font);
        QFETCH(QString, cssValue);
        QFETCH(QString, expected);
        // Each row starts from a fresh editor loaded with the row's script.
        ParserScriptEdit edit;
        edit.setText(script);
        // Style 1 becomes red with italic set; the checks below read back the colour and italic
        // fields.
        edit.setStyle(1, {QColor(Qt::red), false, true});
        if (!font.isEmpty())
            edit.setFont(font);
        if (!cssValue.isEmpty())
            edit.setEmbeddedCss(QStringLiteral("value"), QColor(cssValue));
        QCOMPARE(edit.text(), expected);
        // What is written reads back the same.
        ParserScriptEdit again;
        // Parsing the written text again checks that the edit survives a round trip.
        again.setText(edit.text());
        QCOMPARE(again.style(1)->colour, QColor(Qt::red));
        QVERIFY(again.style(1)->italic);
        ParserScript reader;
        // The full script reader must also accept the edited text.
        QVERIFY(reader.setScript(again));
    }
};

// Runs under QCoreApplication, so no widget is created by these tests.
TESSALINE_TEST_MAIN(TestPreferencesModel, QCoreApplication)
#include "tst_preferencesmodel.moc"
