// Which documents may be previewed or edited visually, and what their preview shows.

#include "TestSupport.h"

#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/SettingsKeys.h"
#include "shell/ViewSwitching.h"
#include "shell/tsEdPreviewTest.h"

#include <QDir>
#include <QFile>

namespace
{

// Builds the rule lists from the shipped fixed list, which is the default value of the
// NonPreviewFixed setting, plus an optional user pattern list. Calling it with no argument leaves
// the user list empty, so only the fixed list refuses file types.
TNonPreviewTypes defaultTypes(const QString &user = QString())
{
    TNonPreviewTypes types;
    types.NonPreviewFixed = QString::fromUtf8(SettingsKeys::NonPreviewFixed.defaultValue);
    types.NonPreviewUser = user;
    return types;
}

} // namespace

// Registering these enums lets QTest carry them as data-table columns and print their values when
// a comparison fails.
Q_DECLARE_METATYPE(VisualRefusal)
Q_DECLARE_METATYPE(PreviewKind)
Q_DECLARE_METATYPE(EditorView)

class TestPreviewRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the document text, its file name, the user's refusal patterns and the refusal
    // that VisualRefusalFor must return.
    void visualRefusal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("user");
        QTest::addColumn<VisualRefusal>("expected");

        const QString page = QStringLiteral("<html><body>x</body></html>");
        QTest::newRow("plain page") << page << QStringLiteral("/s/a.html") << QString() << VisualRefusal::None;
        // The closing tag here is upper case. The next row has only a closing tag. Both expect
        // Frameset, so the check works on the closing tag and ignores its case.
        QTest::newRow("frameset") << QStringLiteral("<frameset><frame src=a></FRAMESET>") << QStringLiteral("/s/a.html")
                                  << QString() << VisualRefusal::Frameset;
        // An upper-case OBJECT tag is still detected, so the object check ignores case as well.
        QTest::newRow("object in upper case")
            << QStringLiteral("<body><OBJECT data=x></OBJECT>") << QStringLiteral("/s/a.html") << QString()
            << VisualRefusal::EmbeddedObject;
        // The object comes first in the text, yet Frameset is reported. A frameset therefore
        // outranks an embedded object, whatever their order in the document.
        QTest::newRow("frameset before object") << QStringLiteral("<object></object></frameset>")
                                                << QStringLiteral("/s/a.html") << QString() << VisualRefusal::Frameset;
        // These rows use an ordinary page as the text and are refused only by file name. The .CSS
        // row shows that extension matching ignores case, and .css2 is refused as well.
        QTest::newRow("script file") << page << QStringLiteral("/s/a.js") << QString() << VisualRefusal::FileType;
        QTest::newRow("style sheet") << page << QStringLiteral("/s/a.CSS") << QString() << VisualRefusal::FileType;
        QTest::newRow("css2 style sheet")
            << page << QStringLiteral("/s/a.css2") << QString() << VisualRefusal::FileType;
        // The user pattern *.htm refuses a.htm but leaves a.html alone, so a pattern must match
        // the whole name and not just its start.
        QTest::newRow("user list refuses htm")
            << page << QStringLiteral("/s/a.htm") << QStringLiteral("*.htm") << VisualRefusal::FileType;
        QTest::newRow("user list htm leaves html")
            << page << QStringLiteral("/s/a.html") << QStringLiteral("*.htm") << VisualRefusal::None;
        // A bare name with no folder is judged by the same rules and allowed.
        QTest::newRow("untitled page") << page << QStringLiteral("Untitled1.html") << QString() << VisualRefusal::None;
    }

    void visualRefusal()
    {
        QFETCH(QString, text);
        QFETCH(QString, fileName);
        QFETCH(QString, user);
        QFETCH(VisualRefusal, expected);
        QCOMPARE(VisualRefusalFor(text, fileName, defaultTypes(user)), expected);
    }

    // Each row maps a file name and user list to the kind of preview: an ordinary page, a refusal,
    // or the style-sheet test page.
    void previewKind_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("user");
        QTest::addColumn<PreviewKind>("expected");

        QTest::newRow("page") << QStringLiteral("/s/index.html") << QString() << PreviewKind::Page;
        QTest::newRow("php page") << QStringLiteral("/s/index.php") << QString() << PreviewKind::Page;
        QTest::newRow("script refused") << QStringLiteral("/s/a.js") << QString() << PreviewKind::Refused;
        // With an empty user list, .txt, .XML and .cgi are refused, so the shipped fixed list
        // covers them; the .XML row shows the match ignores case.
        QTest::newRow("text refused by the fixed list")
            << QStringLiteral("/s/a.txt") << QString() << PreviewKind::Refused;
        QTest::newRow("xml refused") << QStringLiteral("/s/a.XML") << QString() << PreviewKind::Refused;
        QTest::newRow("cgi refused") << QStringLiteral("/s/a.cgi") << QString() << PreviewKind::Refused;
        // A .css file that no list refuses gets the style-sheet test page instead of a normal
        // preview.
        QTest::newRow("style sheet test page") << QStringLiteral("/s/site.css") << QString() << PreviewKind::StyleSheet;
        // The user list holds two semicolon-separated patterns, and the second one, *.htm, matches
        // here.
        QTest::newRow("user list") << QStringLiteral("/s/a.htm") << QStringLiteral("*.shtml;*.htm")
                                   << PreviewKind::Refused;
        // When the user lists *.css, the result is Refused rather than StyleSheet, so a refusal is
        // checked before the style-sheet case.
        QTest::newRow("user's css refusal wins")
            << QStringLiteral("/s/a.css") << QStringLiteral("*.css") << PreviewKind::Refused;
    }

    void previewKind()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, user);
        QFETCH(PreviewKind, expected);
        QCOMPARE(PreviewKindFor(fileName, defaultTypes(user)), expected);
    }

    void scriptsNotInTheFixedListShowBlank()
    {
        // A user who empties the fixed list still gets scripts and text as an empty page.
        TNonPreviewTypes types;
        QCOMPARE(PreviewKindFor(QStringLiteral("/s/a.js"), types), PreviewKind::Blank);
        QCOMPARE(PreviewKindFor(QStringLiteral("/s/a.txt"), types), PreviewKind::Blank);
        // Unlike scripts and text, .xml has no kind of its own, so with empty lists it previews as
        // an ordinary page.
        QCOMPARE(PreviewKindFor(QStringLiteral("/s/a.xml"), types), PreviewKind::Page);
    }

    // Only when both flags are false does PreviewFromOwnFile return true; either flag set, alone
    // or with the other, gives false.
    void ownFileOnlyWhenSavedAndUnchanged()
    {
        QVERIFY(PreviewFromOwnFile(false, false));
        QVERIFY(!PreviewFromOwnFile(true, false));
        QVERIFY(!PreviewFromOwnFile(false, true));
        QVERIFY(!PreviewFromOwnFile(true, true));
    }

    void cssTestPageLinksTheEncodedStyleSheet()
    {
        const QString page = FillCssTestPage(QStringLiteral("<link href=\"%cssfile%\"><a href=\"%cssfile%\">"),
                                             QStringLiteral("/home/me/my site/a&b.css"));
        QCOMPARE(page, QStringLiteral("<link href=\"file:///home/me/my%20site/a&amp;b.css\">"
                                      "<a href=\"file:///home/me/my%20site/a&amp;b.css\">"));
    }

    // WriteCssTestPage fills the template and writes it as CSSTest.html in the application's temp
    // folder, then returns that path. Reading the file back confirms the link points at the given
    // sheet and no placeholder is left.
    void cssTestPageWrittenToThePrivateFolder()
    {
        const QString written = WriteCssTestPage(QStringLiteral("/srv/site/main.css"));
        QCOMPARE(written, AppPaths::tempFolder() + QStringLiteral("/CSSTest.html"));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        QVERIFY(page.contains(QStringLiteral("href=\"file:///srv/site/main.css\"")));
        QVERIFY(!page.contains(QStringLiteral("%cssfile%")));
    }

    void missingTemplateWritesNothing()
    {
        // Pointing TESSALINE_DATA_DIR at an empty temporary folder leaves no template to read. The
        // old CSSTest.html is deleted first, so the final existence check proves that nothing new
        // was written.
        const QByteArray old = qgetenv("TESSALINE_DATA_DIR");
        QTemporaryDir empty;
        qputenv("TESSALINE_DATA_DIR", empty.path().toLocal8Bit());
        QFile::remove(AppPaths::tempFolder() + QStringLiteral("/CSSTest.html"));
        const QString written = WriteCssTestPage(QStringLiteral("/srv/site/main.css"));
        // The variable is restored before any check, because a failing QVERIFY returns from the
        // function at once and would skip the restore.
        qputenv("TESSALINE_DATA_DIR", old);
        QVERIFY(written.isEmpty());
        QVERIFY(!QFile::exists(AppPaths::tempFolder() + QStringLiteral("/CSSTest.html")));
    }

    void nonPreviewListsRoundTrip()
    {
        // Before anything is saved, loading must give the shipped fixed list. After saving a user
        // list, both lists must come back unchanged.
        const QString ini = QDir(AppPaths::programFolder()).filePath(QStringLiteral("rules.ini"));
        QCOMPARE(LoadNonPreviewTypes(ini).NonPreviewFixed,
                 QString::fromUtf8(SettingsKeys::NonPreviewFixed.defaultValue));
        TNonPreviewTypes types = defaultTypes(QStringLiteral("*.htm;*.asp"));
        QVERIFY(SaveNonPreviewTypes(ini, types));
        const TNonPreviewTypes back = LoadNonPreviewTypes(ini);
        QCOMPARE(back.NonPreviewUser, QStringLiteral("*.htm;*.asp"));
        QCOMPARE(back.NonPreviewFixed, types.NonPreviewFixed);
    }

    // Each row gives the answer queued for a question box, whether visual editing is allowed, the
    // text of the one expected message box, and how often the notice and browser callbacks run.
    void noticesOfTheVisualEditorTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("activeName");
        QTest::addColumn<int>("answer"); // PromptAnswer queued
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message"); // expected box text, empty for none
        QTest::addColumn<int>("notices");
        QTest::addColumn<int>("browserRuns");

        const QString objectText = QStringLiteral("We have detected an embedded object which will not display "
                                                  "correctly in the Visual Editor. \r\n\r\nWould you like to preview "
                                                  "the document with your default browser?");
        QTest::newRow("page") << QStringLiteral("<p>x") << QStringLiteral("/s/a.html") << int(PromptAnswer::None)
                              << true << QString() << 0 << 0;
        // A frameset is refused with an information box only; no question is asked, so nothing is
        // queued.
        QTest::newRow("frameset") << QStringLiteral("<frameset></frameset>") << QStringLiteral("/s/a.html")
                                  << int(PromptAnswer::None) << false
                                  << QStringLiteral(
                                         "This file contains a frameset, which cannot be edited in Visual Editor mode.")
                                  << 0 << 0;
        // An embedded object asks a question. Yes runs the browser callback once and No does not,
        // but both refuse the visual editor.
        QTest::newRow("object, yes opens the browser") << QStringLiteral("<object>") << QStringLiteral("/s/a.html")
                                                       << int(PromptAnswer::Yes) << false << objectText << 0 << 1;
        QTest::newRow("object, no") << QStringLiteral("<object>") << QStringLiteral("/s/a.html")
                                    << int(PromptAnswer::No) << false << objectText << 0 << 0;
        // A script file is refused by its type. It gets the notice callback instead of a message
        // box.
        QTest::newRow("script file gets the notice") << QStringLiteral("var a;") << QStringLiteral("/s/a.js")
                                                     << int(PromptAnswer::None) << false << QString() << 1 << 0;
    }

    void noticesOfTheVisualEditorTest()
    {
        QFETCH(QString, text);
        QFETCH(QString, activeName);
        QFETCH(int, answer);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        QFETCH(int, notices);
        QFETCH(int, browserRuns);

        // ScopedPrompts installs the scripted prompts for this scope, so message boxes are
        // recorded and answered from the queue instead of being shown.
        ScriptedPrompts scripted;
        ScopedPrompts scope(&scripted);
        // Rows that expect no question queue no answer.
        if (answer != int(PromptAnswer::None))
            scripted.queueAnswer(PromptAnswer(answer));
        int noticeCount = 0;
        int browserCount = 0;
        // The four callbacks, in order, return the active file name, return the document text, run
        // the browser and show the notice. They capture by reference, so the counters and row
        // values are seen live.
        TPreviewRules rules({[&]() { return activeName; }, [&]() { return text; }, [&]() { ++browserCount; },
                             [&]() { ++noticeCount; }});
        // types() hands back the rule lists to fill in: the shipped fixed list and an empty user
        // list.
        rules.types() = defaultTypes();
        // The empty name makes the rules use the active-name callback; the script row is refused
        // only through that name. The true argument asks for notices and boxes.
        QCOMPARE(rules.CanUseVisualEditor(QString(), true), allowed);
        QCOMPARE(noticeCount, notices);
        QCOMPARE(browserCount, browserRuns);
        if (message.isEmpty()) {
            QVERIFY(scripted.messages().isEmpty());
        } else {
            QCOMPARE(scripted.messages().size(), 1);
            QCOMPARE(scripted.messages().first().caption, QStringLiteral("Visual Editor Mode Not Permitted"));
            QCOMPARE(scripted.messages().first().text, message);
            QCOMPARE(scripted.messages().first().icon, PromptIcon::Information);
        }

        // Without notices the answer is the same and nothing is shown.
        scripted.clear();
        noticeCount = 0;
        QCOMPARE(rules.CanUseVisualEditor(QString(), false), allowed);
        QVERIFY(scripted.messages().isEmpty());
        QCOMPARE(noticeCount, 0);
    }

    // CanPreview with an empty name falls back to the active name, a.vbs, which the fixed list
    // refuses, and the notice runs once. A given name overrides it. A refusal with notices turned
    // off, as for a.pl, adds no notice. Only the name and notice callbacks are supplied.
    void canPreviewUsesTheGivenOrActiveName()
    {
        int notices = 0;
        TPreviewRules rules({[]() { return QStringLiteral("/s/a.vbs"); }, nullptr, nullptr, [&]() { ++notices; }});
        rules.types() = defaultTypes();
        QVERIFY(!rules.CanPreview(QString(), true));
        QCOMPARE(notices, 1);
        QVERIFY(rules.CanPreview(QStringLiteral("/s/a.html"), true));
        QCOMPARE(notices, 1);
        QVERIFY(!rules.CanPreview(QStringLiteral("/s/a.pl"), false));
        QCOMPARE(notices, 1);
    }

    // With every tab shown, indexes 0 to 3 map to Code, Visual, Preview and Help. When the visual
    // tab is hidden, every index after 0 shifts by one, so 1 is Preview and 2 is Help.
    void tabIndexToView_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("visualHidden");
        QTest::addColumn<EditorView>("expected");
        QTest::newRow("code") << 0 << false << EditorView::Code;
        QTest::newRow("visual") << 1 << false << EditorView::Visual;
        QTest::newRow("preview") << 2 << false << EditorView::Preview;
        QTest::newRow("help") << 3 << false << EditorView::Help;
        QTest::newRow("hidden visual: code") << 0 << true << EditorView::Code;
        QTest::newRow("hidden visual: index 1 is the preview") << 1 << true << EditorView::Preview;
        QTest::newRow("hidden visual: index 2 is help") << 2 << true << EditorView::Help;
    }

    void tabIndexToView()
    {
        QFETCH(int, index);
        QFETCH(bool, visualHidden);
        QFETCH(EditorView, expected);
        QCOMPARE(TargetViewForTab(index, visualHidden), expected);
    }
};

TESSALINE_TEST_MAIN(TestPreviewRules, QCoreApplication)
#include "tst_previewrules.moc"
