/*
 * Tests the shell helpers: building relative URLs, opening files, programs and addresses, the
 * error texts, showing help, saving and fitting window positions, app sounds, resource pictures
 * and the word check. initTestCase routes the file, http, https, mailto and ftp schemes to
 * m_catcher, so every address handed to QDesktopServices is recorded instead of opened. It also
 * swaps in the scripted prompt service, so messages are recorded instead of shown. init empties
 * both records before each test, so the counts checked are per test. cleanupTestCase removes the
 * handlers, restores the earlier prompt service and clears the sound query.
 */
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "platform/ShellRun.h"
#include "shell/GeneralUtils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <limits>

// Stands in for the desktop's handlers, so no test starts a browser.
class TestGeneralUtils : public QObject
{
    Q_OBJECT

private:
    // Scratch folder for the pages, scripts and ini files the tests write.
    QTemporaryDir m_dir;
    // Receives every URL opened through QDesktopServices for the registered schemes; its urls list
    // is what the tests compare.
    UrlCatcher m_catcher;
    // Records each message request, with its caption, icon, buttons and text, in place of a
    // dialog.
    ScriptedPrompts m_prompts;
    // The service setPrompts returned on install, put back in cleanupTestCase.
    PromptService *m_previousPrompts = nullptr;

    // Creates the parent folders first, so paths such as AppSounds/tessaline.wav can be written
    // into an empty folder; Truncate replaces any earlier content.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Runs the step on a desktop with nothing that opens files or web addresses (the
    // offscreen platform opens none itself).
    void withoutDesktop(const std::function<void()> &step)
    {
        // Only file and https are removed; http, mailto and ftp stay with the catcher. Afterwards
        // both are handed back to the catcher, the state initTestCase set up.
        for (const char *scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        step();
        for (const char *scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }

private slots:
    void initTestCase()
    {
        // Registers the program's compiled resources, which LoadGifResource needs in
        // resourcePictures.
        Q_INIT_RESOURCE(resources);
        for (const char *scheme : {"file", "http", "https", "mailto", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
        // setPrompts returns the service it replaces, kept so cleanupTestCase can restore it.
        m_previousPrompts = setPrompts(&m_prompts);
    }
    void cleanupTestCase()
    {
        for (const char *scheme : {"file", "http", "https", "mailto", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        setPrompts(m_previousPrompts);
        // Clears the sound query so no lambda from appSoundsOnlyWhenWanted stays installed.
        SetPlayAppSoundsQuery({});
    }
    void init()
    {
        m_prompts.clear();
        m_catcher.urls.clear();
    }

    void appFolderIsProgramFolder()
    {
        // The expected value is TESSALINE_HOME cleaned plus one slash, e.g. "/opt/t//" becomes
        // "/opt/t" and then "/opt/t/".
        QCOMPARE(GetAppFolder(), QDir::cleanPath(qEnvironmentVariable("TESSALINE_HOME")) + "/");
    }

    // The target is made relative to the base page's folder. For "up two" the base folder is
    // /site/sub/deep and the common folder is /site, so two "../" steps come before a.html. "name
    // prefix of folder" checks that /site2 is not taken to lie inside /site. Blanks, non-ASCII and
    // the characters ":", "#", "?", quote and angle brackets are percent-encoded, so the result
    // cannot be read as a scheme, fragment or query. An empty or relative base gives an absolute
    // file URL.
    void relativeUrls_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below the base") << "/site/img/a.gif"
                                        << "/site/index.html"
                                        << "img/a.gif";
        QTest::newRow("other tree") << "/site/img/a.gif"
                                    << "/other/x.html"
                                    << "../site/img/a.gif";
        QTest::newRow("up two") << "/site/a.html"
                                << "/site/sub/deep/b.html"
                                << "../../a.html";
        QTest::newRow("same folder") << "/site/index.html"
                                     << "/site/index.html"
                                     << "index.html";
        QTest::newRow("name prefix of folder") << "/site2/a.html"
                                               << "/site/x.html"
                                               << "../site2/a.html";
        QTest::newRow("blanks and umlaut") << QStringLiteral("/site/my pics/ä b.gif") << "/site/i.html"
                                           << "my%20pics/%C3%A4%20b.gif";
        QTest::newRow("colon is not a scheme") << "/site/a:b.html"
                                               << "/site/i.html"
                                               << "a%3Ab.html";
        QTest::newRow("hash and question mark") << "/site/a#1?.html"
                                                << "/site/i.html"
                                                << "a%231%3F.html";
        QTest::newRow("quote and angle") << "/site/a\"<b>.html"
                                         << "/site/i.html"
                                         << "a%22%3Cb%3E.html";
        QTest::newRow("no base") << "/site/img/a.gif"
                                 << ""
                                 << "file:///site/img/a.gif";
        QTest::newRow("no base, blank") << "/site/a b.gif"
                                        << ""
                                        << "file:///site/a%20b.gif";
        QTest::newRow("relative base") << "/site/a.gif"
                                       << "page.html"
                                       << "file:///site/a.gif";
    }
    void relativeUrls()
    {
        QFETCH(QString, target);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(MakeRelativeURL(target, base), expected);
    }

    void fileUrlsToRelative_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("encoded file url") << "file:///site/img/a%20b.gif"
                                          << "img/a%20b.gif";
        QTest::newRow("fragment kept") << "file:///site/p.html#top"
                                       << "p.html#top";
        QTest::newRow("web address unchanged") << "http://example.org/x"
                                               << "http://example.org/x";
        QTest::newRow("bare scheme unchanged") << "file://"
                                               << "file://";
        QTest::newRow("other host unchanged") << "file://server/share/a.gif"
                                              << "file://server/share/a.gif";
    }
    void fileUrlsToRelative()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(FileURLToRelativeURL(url, "/site/index.html"), expected);
    }

    // A missing file gives exactly one message: caption Error, a warning icon, an Ok button and a
    // text naming the path. Nothing reaches the catcher.
    void shellOpenMissingFile()
    {
        const QString missing = m_dir.filePath("no-such-page.html");
        ShellOpen(missing);
        QCOMPARE(m_prompts.messages().size(), 1);
        const MessageRequest &m = m_prompts.messages().at(0);
        QCOMPARE(m.caption, QString("Error"));
        QCOMPARE(m.icon, PromptIcon::Warning);
        QCOMPARE(m.buttons, PromptButtons::Ok);
        QCOMPARE(m.text, "Unable to execute file:\n\n" + missing + "\n\nThe specified file was not found.");
        QVERIFY(m_catcher.urls.isEmpty());
    }

    void shellOpenMissingFolder()
    {
        const QString missing = m_dir.filePath("no-such-folder/page.html");
        // A missing folder is reported as PathNotFound, and the message text for it does not name
        // the path.
        QCOMPARE(ShellExecuteFile(missing), int(ShellRun::PathNotFound));
        ShellOpen(missing);
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).text,
                 QString("Unable to execute file:\n\nThe specified path was not found."));
    }

    void tooLongPathGivesOneMessage()
    {
        // The 300-character name is longer than a single path component may be on common file
        // systems.
        const QString longPath = m_dir.filePath(QString(300, 'a') + ".html");
        // ShellExecuteFile itself returns 2 here and shows one message.
        QCOMPARE(ShellExecuteFile(longPath), 2);
        QCOMPARE(m_prompts.messages().size(), 1);
        m_prompts.clear();
        // ShellOpen must still show a single message, the information-level PathTooLongText, not
        // one from each layer.
        ShellOpen(longPath);
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).text, PathTooLongText);
        QCOMPARE(m_prompts.messages().at(0).icon, PromptIcon::Information);
        // A long web address is not a path.
        m_prompts.clear();
        // An address with a scheme is not measured as a path, so even 400 characters go to the
        // catcher without a message.
        ShellOpen("https://example.org/?q=" + QString(400, 'x'));
        QVERIFY(m_prompts.messages().isEmpty());
        QCOMPARE(m_catcher.urls.size(), 1);
    }

    // Codes 0, 5, 31 and 32 each have their own text; any other code, such as 17, gets the generic
    // one.
    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "The operating system is out of memory or resources.";
        QTest::newRow("5") << 5 << "The operating system denied access to the specified file.";
        QTest::newRow("31") << 31 << "There is no application associated with the given filename extension.";
        QTest::newRow("32") << 32 << "The specified dynamic-link library was not found.";
        QTest::newRow("other") << 17 << "An unknown error occurred when trying to load file in associated application.";
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // The file name "x" passed here does not appear in the expected text, which is the fixed
        // prefix plus the code's text.
        ShowShellExecuteError(code, nullptr, "x");
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).text, "Unable to execute file:\n\n" + text);
    }

    void successShowsNothing()
    {
        // Codes 33 and 42 count as success and produce no message.
        ShowShellExecuteError(33, nullptr, "x");
        ShowShellExecuteError(42, nullptr, "x");
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void documentsAndAddressesGoToTheDesktop()
    {
        const QString page = m_dir.filePath("page one.html");
        writeFile(page, "<p>x</p>");
        // Executable bits on a document (as on some mounted disks) do not make it a program.
        QFile::setPermissions(page, QFile::permissions(page) | QFileDevice::ExeOwner);
        ShellOpen(page);
        ShellOpen("mailto:someone@example.org");
        QVERIFY(m_prompts.messages().isEmpty());
        // Both targets reach the catcher in call order: the page as a local-file URL (the blank in
        // its name encoded by QUrl) and the mailto address unchanged.
        QCOMPARE(m_catcher.urls, QList<QUrl>({QUrl::fromLocalFile(page), QUrl("mailto:someone@example.org")}));
    }

    // The argument string must reach the program split only on blanks and double quotes, without a
    // shell: "a b" stays one argument, the single quotes remain, and neither $(echo hi) nor `id`
    // is run.
    void programsGetArgumentsWithoutShell()
    {
        const QString script = m_dir.filePath("echo-args.sh");
        const QString out = m_dir.filePath("args.out");
        writeFile(script,
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$PWD/args.tmp\" && mv \"$PWD/args.tmp\" \"$PWD/args.out\"\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        // The third argument is the working folder; the script's $PWD depends on it, so the output
        // lands in m_dir.
        const int code = ShellExecuteFile(script, "\"a b\" ';rm' $(echo hi) `id`", m_dir.path());
        QCOMPARE(code, int(ShellRun::Success));
        // ShellExecuteFile may return before the script has finished, so the test waits up to 10
        // seconds for the output.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"a b", "';rm'", "$(echo", "hi)", "`id`"}));
        // Running a program goes nowhere near the desktop URL handlers.
        QVERIFY(m_catcher.urls.isEmpty());
    }

    void startMissingProgramFails()
    {
        QString error;
        // A program that does not exist makes startProgram return false and fill the error text.
        QVERIFY(!ShellRun::startProgram(m_dir.filePath("no-such-program"), {"x"}, QString(), &error));
        QVERIFY(!error.isEmpty());
    }

    void helpShowsTheTopicPage_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("page");
        QTest::newRow("link") << int(HelpTopic::Link) << "link.html";
        QTest::newRow("frame designer") << int(HelpTopic::FrameDesigner) << "framedes.html";
        QTest::newRow("quick start") << int(HelpTopic::QuickStart) << "quickdlg.html";
        QTest::newRow("menu designer") << int(HelpTopic::DhtmlMenu) << "dhtmlmenu.html";
    }
    // The page must exist under the data folder's help directory before either route is tried.
    void helpShowsTheTopicPage()
    {
        QFETCH(int, topic);
        QFETCH(QString, page);
        const QString path = AppPaths::dataFolder() + "/help/" + page;
        QVERIFY(QFileInfo(path).isFile());
        // In the program's help viewer when one is set...
        QList<QUrl> shown;
        // SetHelpViewer returns the viewer it replaces; restoring it right after ShowHelp means
        // the second call below relies on no viewer being set outside this test.
        const HelpViewer previous = SetHelpViewer([&shown](const QUrl &url) {
            shown << url;
            return true;
        });
        ShowHelp(HelpTopic(topic));
        SetHelpViewer(previous);
        QCOMPARE(shown, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(m_catcher.urls.isEmpty());
        // ...else with the desktop's browser.
        ShowHelp(HelpTopic(topic));
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // With no handler for file or https, a web address and the help page given as a file URL are
    // both reported as having no browser, the help page by its local path. Any other file gets the
    // no-application text.
    void noBrowserIsSaid_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        const QString help = AppPaths::dataFolder() + "/help/guide.html";
        QTest::newRow("web address") << "https://example.org/download/?011u"
                                     << "No web browser was found to show:\n\nhttps://example.org/download/?011u";
        QTest::newRow("help page as a file URL")
            << QUrl::fromLocalFile(help).toString() << "No web browser was found to show:\n\n" + help;
        QTest::newRow("other file") << "/etc/hostname"
                                    << "Unable to execute file:\n\nThere is no application associated with the "
                                       "given filename extension.";
    }
    void noBrowserIsSaid()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        // The lambda runs inside withoutDesktop before the handlers are put back, so capturing
        // target by reference is enough.
        withoutDesktop([&target] { ShellOpen(target); });
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).caption, QString("Error"));
        QCOMPARE(m_prompts.messages().at(0).text, text);
    }

    void helpWithoutViewerOrBrowserSaysSo()
    {
        // A viewer that cannot show the page (no web view) hands it on as well.
        const HelpViewer previous = SetHelpViewer([](const QUrl &) { return false; });
        withoutDesktop([] { ShowHelp(HelpTopic::Images); });
        SetHelpViewer(previous);
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().at(0).text,
                 "No web browser was found to show:\n\n" + AppPaths::dataFolder() + "/help/images.html");
    }

    // The saved rectangle is the normal geometry from before maximising, stored as edges: Right
    // 500 is Left 100 plus width 400, and Bottom 420 is Top 120 plus height 300. State 1 stands
    // for the maximised window.
    void formPositionOfMaximisedWindow()
    {
        const QString ini = m_dir.filePath("position.ini");
        QWidget window;
        window.setGeometry(100, 120, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        SaveFormPosition(&window, ini);
        IniFile file(ini);
        QCOMPARE(file.readInteger("Position", "State", -1), 1);
        QCOMPARE(file.readInteger("Position", "Left", -1), 100);
        QCOMPARE(file.readInteger("Position", "Top", -1), 120);
        QCOMPARE(file.readInteger("Position", "Right", -1), 500);
        QCOMPARE(file.readInteger("Position", "Bottom", -1), 420);
        QVERIFY(window.isMaximized()); // saving does not change the window

        QWidget other;
        other.setGeometry(10, 10, 50, 50);
        // With the second argument false the stored rectangle is not applied and 0 is returned;
        // with it true the rectangle is applied and 1 is returned.
        QCOMPARE(LoadFormPosition(&other, false, ini), 0);
        QCOMPARE(other.geometry(), QRect(10, 10, 50, 50));
        QCOMPARE(LoadFormPosition(&other, true, ini), 1);
        QCOMPARE(other.geometry(), QRect(100, 120, 400, 300));
    }

    // The edges are qint64 so that widths such as int max minus int min can be formed without
    // overflow. The work areas used are 0,40 1280x760 and 1280,0 1024x768.
    void windowRectFitsTheWorkAreas_data()
    {
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<qint64>("right");
        QTest::addColumn<qint64>("bottom");
        QTest::addColumn<QRect>("expected");
        constexpr qint64 Min = std::numeric_limits<int>::min();
        constexpr qint64 Max = std::numeric_limits<int>::max();
        // Two screens side by side; the first has a panel of 40 pixels at its top.
        QTest::newRow("inside, kept") << qint64(100) << qint64(120) << qint64(500) << qint64(420)
                                      << QRect(100, 120, 400, 300);
        QTest::newRow("whole first area")
            << qint64(0) << qint64(40) << qint64(1280) << qint64(800) << QRect(0, 40, 1280, 760);
        // An oversized width is cut to the area's 1280 pixels.
        QTest::newRow("right at int max") << qint64(0) << qint64(40) << Max << qint64(800) << QRect(0, 40, 1280, 760);
        QTest::newRow("left at int min") << Min << qint64(100) << qint64(600) << qint64(500)
                                         << QRect(0, 100, 1280, 400);
        QTest::newRow("all four at the extremes") << Min << Min << Max << Max << QRect(0, 40, 1280, 760);
        // The bottom at int max cuts the height to 760, and the top moves up to the area's 40.
        QTest::newRow("bottom at int max") << qint64(10) << qint64(50) << qint64(410) << Max << QRect(10, 40, 400, 760);
        QTest::newRow("off to the left") << qint64(-5000) << qint64(100) << qint64(-4600) << qint64(400)
                                         << QRect(0, 100, 400, 300);
        // The window is 400 wide and ends 120 pixels past the first area's right edge at 1280, so
        // it is moved left by 120 to 880.
        QTest::newRow("hanging over the right edge")
            << qint64(1000) << qint64(100) << qint64(1400) << qint64(400) << QRect(880, 100, 400, 300);
        // From 1200 to 2000 it overlaps the second screen more than the first, so it is placed at
        // that screen's left edge, 1280.
        QTest::newRow("mostly on the second screen")
            << qint64(1200) << qint64(100) << qint64(2000) << qint64(600) << QRect(1280, 100, 800, 500);
        // The window is 100 wide; it ends up in the first area at 1180, its right edge on 1280,
        // and its top is raised to 40.
        QTest::newRow("far beyond the second screen")
            << Max - 100 << qint64(0) << Max << qint64(300) << QRect(1180, 40, 100, 300);
        // With right left of left and bottom above top, the size falls to 1x1 at the given left
        // and top.
        QTest::newRow("inverted gets the least size")
            << qint64(300) << qint64(300) << qint64(200) << qint64(200) << QRect(300, 300, 1, 1);
    }

    void windowRectFitsTheWorkAreas()
    {
        QFETCH(qint64, left);
        QFETCH(qint64, top);
        QFETCH(qint64, right);
        QFETCH(qint64, bottom);
        QFETCH(QRect, expected);
        // The areas are passed in explicitly, so the results do not depend on the test machine's
        // screens.
        const QList<QRect> areas{QRect(0, 40, 1280, 760), QRect(1280, 0, 1024, 768)};
        QCOMPARE(FitWindowRect(left, top, right, bottom, areas), expected);
    }

    void storedExtremesGiveAWindowOnScreen()
    {
        const QString ini = m_dir.filePath("extremes.ini");
        IniFile file(ini);
        QVERIFY(file.writeInteger("Position", "Left", std::numeric_limits<int>::min()));
        QVERIFY(file.writeInteger("Position", "Top", 0));
        QVERIFY(file.writeInteger("Position", "Right", std::numeric_limits<int>::max()));
        // Extreme stored edges must not produce a window off screen; it is cut down to the work
        // area of the screen it lands on.
        QVERIFY(file.writeInteger("Position", "Bottom", std::numeric_limits<int>::max()));
        QWidget window;
        LoadFormPosition(&window, true, ini);
        const QRect work = window.screen()->availableGeometry();
        QCOMPARE(window.geometry(), work);
    }

    void formPositionDefaultsToWorkArea()
    {
        QWidget window;
        // Without an ini file nothing is loaded (0), and the window takes the primary screen's
        // work area.
        QCOMPARE(LoadFormPosition(&window, true, m_dir.filePath("none.ini")), 0);
        QCOMPARE(window.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    }

    void appSoundsOnlyWhenWanted()
    {
        QTemporaryDir data;
        // The sound lookup follows TESSALINE_DATA_DIR, pointed at a temporary folder here and
        // restored at the end of the test.
        const QByteArray savedData = qgetenv("TESSALINE_DATA_DIR");
        qputenv("TESSALINE_DATA_DIR", data.path().toLocal8Bit());
        // A valid, silent WAV file: 8 kHz, 8 bit, mono, 80 samples.
        QByteArray wav;
        QDataStream s(&wav, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s.writeRawData("RIFF", 4);
        s << quint32(36 + 80);
        s.writeRawData("WAVEfmt ", 8);
        s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
        s.writeRawData("data", 4);
        s << quint32(80);
        wav += QByteArray(80, char(0x80));
        writeFile(data.filePath("AppSounds/tessaline.wav"), wav);

        // With the query unset or answering false, neither playing nor preparing succeeds even for
        // a file that exists.
        SetPlayAppSoundsQuery({});
        QVERIFY(!PlayAppSound("tessaline.wav")); // nobody said sounds are wanted
        QVERIFY(!PrepareAppSound("tessaline.wav"));
        SetPlayAppSoundsQuery([] { return false; });
        QVERIFY(!PlayAppSound("tessaline.wav"));
        QVERIFY(!PrepareAppSound("tessaline.wav"));
        SetPlayAppSoundsQuery([] { return true; });
        // With sounds wanted, unknown names and names that climb out of AppSounds with ".." still
        // fail.
        QVERIFY(!PlayAppSound("missing.wav"));
        QVERIFY(!PlayAppSound("../AppSounds/tessaline.wav"));
        QVERIFY(!PrepareAppSound("missing.wav"));
        QVERIFY(!PrepareAppSound("../AppSounds/tessaline.wav"));
        // Loaded ahead of its command, a sound still plays at once, even while it loads.
        QVERIFY(PrepareAppSound("tessaline.wav"));
        QVERIFY(PlayAppSound("tessaline.wav"));
        // Clears the query and restores the environment so later tests see neither.
        SetPlayAppSoundsQuery({});
        qputenv("TESSALINE_DATA_DIR", savedData);
    }

    void resourcePictures()
    {
        QLabel label;
        // A known resource name fills the label's pixmap and returns true; an unknown one returns
        // false and leaves the pixmap null.
        QVERIFY(LoadGifResource("SPLASH_S2", &label));
        QVERIFY(!label.pixmap().isNull());
        QLabel empty;
        QVERIFY(!LoadGifResource("NO_SUCH_PICTURE", &empty));
        QVERIFY(empty.pixmap().isNull());
        // Checks only that a missing background resource is tolerated.
        LoadBackgroundImage(&empty); // no such resource yet: quietly nothing
    }

    // The expected result is accepted and not (useExclude and excluded); the exclude list counts
    // only when it is switched on.
    void wordCheck_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("useExclude");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("correct");
        QTest::newRow("accepted") << true << false << false << true;
        QTest::newRow("rejected") << false << false << false << false;
        QTest::newRow("excluded and list on") << true << true << true << false;
        QTest::newRow("excluded but list off") << true << false << true << true;
        QTest::newRow("list on, not excluded") << true << true << false << true;
    }
    void wordCheck()
    {
        // A local checker returning fixed answers, set from the data row before IsWordCorrect
        // runs; the word passed in is ignored.
        struct Checker : SpellChecker {
            bool a, u, e;
            bool accepts(const QString &) const override { return a; }
            bool useExcludeWords() const override { return u; }
            bool isExcludedWord(const QString &) const override { return e; }
        };
        QFETCH(bool, accepted);
        QFETCH(bool, useExclude);
        QFETCH(bool, excluded);
        QFETCH(bool, correct);
        Checker c;
        c.a = accepted;
        c.u = useExclude;
        c.e = excluded;
        QCOMPARE(IsWordCorrect(c, "word"), correct);
    }
};

TESSALINE_TEST_MAIN(TestGeneralUtils, QApplication)
#include "tst_generalutils.moc"
