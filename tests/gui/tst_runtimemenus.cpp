// The sub-menus filled each time they open, on an offscreen main window: Insert Date/Time,
// the Applications list, the Window list, the saved bar layouts and the quick links to open
// documents and to files beside the page, with the anchors of each page. Each fill frees
// what the previous one made; every target travels in the item, never in its caption.

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include "app/CommandHost.h"
#include "app/EditCommands.h"
#include "app/RunTimeMenus.h"
#include "app/tsEditorForm.h"
#include "platform/Ini_Unit.h"
#include "shell/BarLayouts.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTimeZone>

#include <memory>
#include <unistd.h>

namespace
{

// What a menu lists: the shown text of each entry, "-" for a separator.
QStringList shownTexts(const QMenu *menu)
{
    // Separators have no text of their own, so they are written as "-" to show where they fall in
    // the expected lists.
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Compares the raw action text, so callers pass captions with & already doubled, as in "a&&b.png";
// returns nullptr when nothing matches.
QAction *entry(const QMenu *menu, const QString &shownText)
{
    for (QAction *action : menu->actions())
        if (action->text() == shownText)
            return action;
    return nullptr;
}

// Lets deferred deletions happen, as the event loop does between two openings.
void settle()
{
    // The middle call delivers DeferredDelete events directly, so objects a fill released with
    // deleteLater are destroyed before anything is counted; the last call handles events posted
    // during those deletions.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// What a menu hears when the user opens it and closes it again.
void openAndClose(QMenu *menu)
{
    // The signals are emitted directly because the window is offscreen and the menu is never
    // really shown; the fills react to these signals.
    emit menu->aboutToShow();
    emit menu->aboutToHide();
    settle();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; opening with WriteOnly truncates
    // an existing file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestRunTimeMenus : public QObject, public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dateTimeCaptions_data();
    void dateTimeCaptions();
    void dateTimeMenuOpenedTwiceListsSix();
    void menusKeepTheirCountsWhenOpenedOften_data();
    void menusKeepTheirCountsWhenOpenedOften();
    void anchorTwoSubMenusDeepInsertsItsRelativeLink();
    void relativeLinks_data();
    void relativeLinks();
    void relativeLinksOfAFolderThatVanished();
    void openDocumentLinksUseTheLiveText();
    void applicationsList();
    void windowList();
    void layoutNames_data();
    void layoutNames();

private:
    // A fresh CommandHost is built for the current window on each call, for the fill functions
    // that are called directly.
    CommandHost host() { return commandHostFor(*m_window); }
    QMenu *menu(const char *name) const { return m_window->bars().menu(QString::fromLatin1(name)); }
    // A page saved in the case's folder and opened.
    bool openPage(const QString &relativePath, const QByteArray &content);

    // Made by init for every case and released in cleanup before endCase runs.
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestRunTimeMenus::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    findProgramFolder();
}

void TestRunTimeMenus::init()
{
    startCase();
    // If startCase has already failed the case, no window is made.
    if (QTest::currentTestFailed())
        return;
    m_window = makeWindow();
    QVERIFY(m_window);
}

void TestRunTimeMenus::cleanup()
{
    // The window is destroyed before endCase, and the default locale is put back so that a change
    // made during one case cannot reach the next.
    m_window.reset();
    QLocale::setDefault(QLocale::system());
    endCase();
}

bool TestRunTimeMenus::openPage(const QString &relativePath, const QByteArray &content)
{
    // mkpath creates parent folders such as sub/; the result is false if writing fails or the
    // document cannot be opened.
    const QString path = m_files->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFile(path, content) && m_window->documents()->DocumentOpen(path);
}

// ---- Insert Date/Time ----------------------------------------------------------------------

void TestRunTimeMenus::dateTimeCaptions_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QStringList>("expected");
    // March 5 2026 is a Thursday, and 14:07:09 shows as 02:07 PM in the 12-hour caption; the
    // second and third captions differ only in order, 05/03/2026 day first and 03/05/2026 month
    // first.
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7, 9));
    QTest::newRow("C") << "C" << afternoon
                       << QStringList{"02:07 PM",
                                      "05/03/2026",
                                      "03/05/2026",
                                      "5 Mar 2026 14:07:09",
                                      "Thursday, 5 March 2026",
                                      "Thursday, March 5, 2026, 02:07 PM"};
    // Under de_DE the separators, names and short date-time follow the locale, while the first
    // caption stays 02:07 PM and the last keeps month before day with only the names translated.
    QTest::newRow("de_DE") << "de_DE" << afternoon
                           << QStringList{"02:07 PM",
                                          "05.03.2026",
                                          "03.05.2026",
                                          "05.03.26 14:07:09",
                                          "Donnerstag, 5. März 2026",
                                          "Donnerstag, März 5, 2026, 02:07 PM"};
    // "c" leaves out the time at midnight exactly; the 12-hour clock shows 12.
    QTest::newRow("C midnight") << "C" << QDateTime(QDate(2026, 12, 31), QTime(0, 0))
                                << QStringList{"12:00 AM",
                                               "31/12/2026",
                                               "12/31/2026",
                                               "31 Dec 2026",
                                               "Thursday, 31 December 2026",
                                               "Thursday, December 31, 2026, 12:00 AM"};
}

void TestRunTimeMenus::dateTimeCaptions()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QStringList, expected);
    // DateTimeCaptions takes the moment and the locale as arguments, so no default locale is set
    // here.
    QCOMPARE(DateTimeCaptions(moment, QLocale(locale)), expected);
}

void TestRunTimeMenus::dateTimeMenuOpenedTwiceListsSix()
{
    // SelStart 4 in "<p></p>" puts the caret after "<p>", three characters in, so positions count
    // from one; the inserted caption must land between the tags.
    newBlank(m_window.get());
    m_window->SynEditor->setText(QStringLiteral("<p></p>"));
    m_window->SynEditor->setSelStart(4);
    QMenu *dates = menu("miInsertDateTime");
    QVERIFY(dates);
    // Two full openings first and then a third fill: if fills appended instead of replacing, the
    // menu would hold 18 items rather than 6.
    openAndClose(dates);
    openAndClose(dates);
    emit dates->aboutToShow();
    const QList<QAction *> items = dates->actions();
    QCOMPARE(items.size(), 6);
    for (QAction *item : items)
        QVERIFY(item->isEnabled());
    // The third item's unescaped caption is exactly the text that triggering it inserts.
    const QString text = commandCaption(items.at(2));
    items.at(2)->trigger();
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>") + text + QStringLiteral("</p>"));
}

// ---- Freeing what a fill made ----------------------------------------------------------------

void TestRunTimeMenus::menusKeepTheirCountsWhenOpenedOften_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"miInsertDateTime", "miApplications", "mnuWindow", "miToolbars", "miQuickLinkOpen",
                             "miQuickLinkRel", "miRecentFiles", "miBookmarkSet", "miBookmarkGoto", "miCurrentParser"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRunTimeMenus::menusKeepTheirCountsWhenOpenedOften()
{
    QFETCH(QString, name);
    // Documents with anchors and a folder around them, so that the fills make sub-menus.
    QVERIFY(QDir().mkpath(m_files->filePath(QStringLiteral("sub"))));
    QVERIFY(writeFile(m_files->filePath(QStringLiteral("sub/inner.html")), "<a name=\"in\"></a>"));
    QVERIFY(writeFile(ProgramFolder + QStringLiteral("mine.tb"), "[Layout]\nState=\n"));
    QVERIFY(openPage(QStringLiteral("one.html"), "<a name=\"top\"></a><a name=\"end\"></a>"));
    QVERIFY(openPage(QStringLiteral("two.html"), "<p>two</p>"));
    // A blank page becomes a third document, and the first one is then made active again.
    newBlank(m_window.get());
    m_window->documents()->DocumentSetActive(0);

    QMenu *opened = m_window->bars().menu(name);
    QVERIFY(opened);
    // Counts every QAction and QMenu under the window after settling, so items already released
    // with deleteLater are not counted.
    const auto counts = [this] {
        settle();
        return qMakePair(m_window->findChildren<QAction *>().size(), m_window->findChildren<QMenu *>().size());
    };
    // Opening a sub-menu of the fill too, so that nested fills are freed as well.
    const auto openOnce = [opened] {
        emit opened->aboutToShow();
        // Only the first sub-menu found is opened, which is enough to make a nested fill that must
        // be freed as well.
        for (QAction *action : opened->actions())
            if (QMenu *sub = action->menu()) {
                emit sub->aboutToShow();
                emit sub->aboutToHide();
                break;
            }
        emit opened->aboutToHide();
        settle();
    };
    // The baseline is taken after two openings, so anything made once by the first openings is
    // already in it; 48 more openings must leave both counts exactly equal.
    openOnce();
    openOnce();
    const auto afterTwo = counts();
    for (int i = 0; i < 48; ++i)
        openOnce();
    QCOMPARE(counts(), afterTwo);
}

// ---- Quick links ---------------------------------------------------------------------------

void TestRunTimeMenus::anchorTwoSubMenusDeepInsertsItsRelativeLink()
{
    QVERIFY(QDir().mkpath(m_files->filePath(QStringLiteral("pages"))));
    QVERIFY(writeFile(m_files->filePath(QStringLiteral("pages/target.html")),
                      "<html><body><a name=\"zeta\"></a><!-- <a name=\"hidden\"></a> --><a name=\"alpha\">"
                      "</a><area name=\"map\"></body></html>"));
    QVERIFY(openPage(QStringLiteral("main.html"), "<html><body>\n</body></html>"));
    // "<html><body>\n" is 13 characters, so position 14, counted from one, puts the caret at the
    // start of the second line, just before "</body>".
    m_window->SynEditor->setSelStart(14);

    QMenu *relative = menu("miQuickLinkRel");
    QVERIFY(relative);
    emit relative->aboutToShow();
    QAction *folderItem = entry(relative, QStringLiteral("pages/"));
    QVERIFY(folderItem && folderItem->menu());
    // The folder item carries the full path with a trailing slash, while the link inserted later
    // is relative.
    QCOMPARE(commandDescription(folderItem), m_files->filePath(QStringLiteral("pages")) + QLatin1Char('/'));
    emit folderItem->menu()->aboutToShow();
    QAction *pageItem = entry(folderItem->menu(), QStringLiteral("target.html"));
    QVERIFY(pageItem && pageItem->menu());
    QMenu *anchors = pageItem->menu();
    emit anchors->aboutToShow();
    // Comments are passed over; only a tags name anchors; the names are sorted.
    QCOMPARE(shownTexts(anchors), (QStringList{"(Top of file)", "-", "alpha", "zeta"}));
    QAction *alpha = entry(anchors, QStringLiteral("alpha"));
    QVERIFY(alpha->isEnabled());
    alpha->trigger();
    QVERIFY2(m_window->SynEditor->Text().contains(QStringLiteral("pages/target.html#alpha")),
             qPrintable(m_window->SynEditor->Text()));
    // No absolute path of the case's folder may appear in the text; the link is relative to
    // main.html's folder.
    QVERIFY(!m_window->SynEditor->Text().contains(m_files->path()));
}

void TestRunTimeMenus::relativeLinks_data()
{
    QTest::addColumn<QString>("folder"); // relative to the case's folder; "/" is the root
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("root has no way up") << "/" << QStringList();
    // The way up comes first, then folders, then files, each group sorted without regard to case
    // (alpha before Beta, Index.html before notes.txt) and set apart by separators; "a&b.png"
    // appears as "a&&b.png" because a single & in action text marks a shortcut letter.
    QTest::newRow("sorted, folders first, pages open, & shown literally")
        << "tree"
        << QStringList{".. Up One Folder", "-", "alpha/", "Beta/", "-", "a&&b.png", "Index.html", "notes.txt", "z.htm"};
    // An empty folder gives the way up alone, with no separator after it.
    QTest::newRow("an empty folder") << "tree/alpha" << QStringList{".. Up One Folder"};
}

void TestRunTimeMenus::relativeLinks()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);
    const QString tree = m_files->filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/alpha")));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/Beta")));
    for (const char *name : {"z.htm", "notes.txt", "Index.html", "a&b.png"})
        QVERIFY(writeFile(tree + QLatin1Char('/') + QLatin1String(name), "<p></p>"));

    // A standalone QMenu, filled directly rather than through a menu opening.
    QMenu target;
    const QString path = folder == QLatin1String("/") ? folder : m_files->filePath(folder);
    FillRelativeLinksMenu(&target, host(), path);
    // What the root holds differs from machine to machine, so only a non-empty list without the
    // way up is checked.
    if (folder == QLatin1String("/")) {
        QVERIFY(!shownTexts(&target).isEmpty());
        QVERIFY(!shownTexts(&target).contains(QStringLiteral(".. Up One Folder")));
        return;
    }
    QCOMPARE(shownTexts(&target), expected);
    if (folder != QLatin1String("tree"))
        return;
    // The way up leads to the parent; a page opens into its anchors; any other file links
    // directly, its path carried by the item, "&" and all.
    QCOMPARE(commandDescription(entry(&target, QStringLiteral(".. Up One Folder"))),
             m_files->path() + QLatin1Char('/'));
    QAction *page = entry(&target, QStringLiteral("Index.html"));
    QVERIFY(page->menu());
    // A page item has a sub-menu of anchors and a plain file has none; the two also carry
    // different numbers in data.
    QCOMPARE(page->data().toInt(), 1);
    QAction *picture = entry(&target, QStringLiteral("a&&b.png"));
    QVERIFY(!picture->menu());
    QCOMPARE(picture->data().toInt(), 20442);
    // The description keeps the single & and the full path.
    QCOMPARE(commandDescription(picture), tree + QStringLiteral("/a&b.png"));
    QVERIFY(!picture->icon().isNull());
}

void TestRunTimeMenus::relativeLinksOfAFolderThatVanished()
{
    const QString gone = m_files->filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(gone));
    QVERIFY(writeFile(gone + QStringLiteral("/page.html"), "<a name=\"x\"></a>"));
    QVERIFY(openPage(QStringLiteral("main.html"), "<p></p>"));
    QMenu *relative = menu("miQuickLinkRel");
    emit relative->aboutToShow();
    // The sub-menu exists because the folder existed at the first fill; its contents are read
    // again only when it opens.
    QAction *folderItem = entry(relative, QStringLiteral("gone/"));
    QVERIFY(folderItem && folderItem->menu());
    QVERIFY(QDir(gone).removeRecursively());
    emit folderItem->menu()->aboutToShow();
    // Refilled after the removal, the folder offers nothing but the way up.
    QCOMPARE(shownTexts(folderItem->menu()), QStringList{".. Up One Folder"});

    // A page that cannot be read offers its top only.
    QMenu anchors;
    FillFileAnchorsMenu(&anchors, host(), gone + QStringLiteral("/page.html"));
    QCOMPARE(shownTexts(&anchors), (QStringList{"(Top of file)", "-", "(No Anchors)"}));
    // The placeholder is disabled, so triggering it cannot insert anything.
    QVERIFY(!entry(&anchors, QStringLiteral("(No Anchors)"))->isEnabled());
}

void TestRunTimeMenus::openDocumentLinksUseTheLiveText()
{
    // The file name holds an &, so its caption must appear escaped.
    QVERIFY(openPage(QStringLiteral("a&b.html"), "<a name=\"saved\"></a>"));
    newBlank(m_window.get());
    m_window->documents()->DocumentSetActive(0);
    const QString file = m_files->filePath(QStringLiteral("a&b.html"));
    // An anchor typed but not saved is offered; nothing is written back to the document.
    m_window->SynEditor->setText(QStringLiteral("<a name=\"typed\"></a><a name=\"saved\"></a>"));
    // The stored text of document 0 is kept so the test can prove that the fill reads the editor
    // without saving into the document.
    const QString storedBefore = m_window->documents()->DocumentGetTextOf(0);

    QMenu *open = menu("miQuickLinkOpen");
    emit open->aboutToShow();
    const QList<QAction *> items = open->actions();
    // Two items here: the saved page, with an anchors sub-menu, and the untitled blank page.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), escapeMenuText(file));
    QVERIFY(items.at(0)->menu());
    QVERIFY(!items.at(1)->menu());
    QVERIFY(!items.at(1)->isEnabled()); // the untitled page cannot be linked to
    QMenu *anchors = items.at(0)->menu();
    emit anchors->aboutToShow();
    // Anchors are read from the editor text, so "typed" appears although the saved file lacks it;
    // sorting puts "saved" first.
    QCOMPARE(shownTexts(anchors), (QStringList{"(Top of file)", "-", "saved", "typed"}));
    QCOMPARE(commandDescription(entry(anchors, QStringLiteral("typed"))), file + QStringLiteral("#typed"));
    QCOMPARE(m_window->documents()->DocumentGetTextOf(0), storedBefore);

    // A page without anchors says so.
    m_window->SynEditor->setText(QStringLiteral("<p>none</p>"));
    // The same sub-menu, refilled on its next opening, reflects the new editor text.
    emit anchors->aboutToShow();
    QCOMPARE(shownTexts(anchors), (QStringList{"(Top of file)", "-", "(No Anchors)"}));
}

// ---- Applications, Window, layouts ---------------------------------------------------------

void TestRunTimeMenus::applicationsList()
{
    // Ini entries keyed application1 give one application a description and a path, both
    // containing &.
    QVERIFY(IniWriteString(IniFileName, QStringLiteral("AppDescription"), QStringLiteral("application1"),
                           QStringLiteral("Tom & Jerry")));
    QVERIFY(IniWriteString(IniFileName, QStringLiteral("Application"), QStringLiteral("application1"),
                           QStringLiteral("/opt/t&j")));
    QMenu *applications = menu("miApplications");
    emit applications->aboutToShow();
    const QList<QAction *> items = applications->actions();
    // Five entries, whose data runs from 20605 for k = 0 to 20609 for k = 4, all enabled.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Application 1 Unspecified"));
    QCOMPARE(commandDescription(items.at(0)), QStringLiteral("default"));
    // The shown text doubles the &, while the command caption and description keep it single.
    QCOMPARE(items.at(1)->text(), QStringLiteral("Tom && Jerry"));
    QCOMPARE(commandCaption(items.at(1)), QStringLiteral("Tom & Jerry"));
    QCOMPARE(commandDescription(items.at(1)), QStringLiteral("/opt/t&j"));
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(items.at(k)->data().toInt(), 20605 + k);
        QVERIFY(items.at(k)->isEnabled());
    }
}

void TestRunTimeMenus::windowList()
{
    QMenu *windows = menu("mnuWindow");
    emit windows->aboutToShow();
    // With no document open, the list holds a single disabled None.
    QCOMPARE(shownTexts(windows), QStringList{"None"});
    QVERIFY(!windows->actions().constFirst()->isEnabled());

    QVERIFY(openPage(QStringLiteral("R&D.html"), "<p>1</p>"));
    QVERIFY(openPage(QStringLiteral("two.html"), "<p>2</p>"));
    emit windows->aboutToShow();
    const QString first = m_files->filePath(QStringLiteral("R&D.html"));
    // Each entry starts with a shortcut number, "&1 " or "&2 ", followed by the escaped path, so
    // R&D becomes R&&D.
    QCOMPARE(shownTexts(windows), (QStringList{QStringLiteral("&1 ") + escapeMenuText(first),
                                               QStringLiteral("&2 ") + m_files->filePath(QStringLiteral("two.html"))}));
    // DocumentGet(-1) reports two.html, the last page opened; triggering the first entry makes it
    // report R&D.html instead.
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, m_files->filePath(QStringLiteral("two.html")));
    QAction *item = windows->actions().constFirst();
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, first);
}

void TestRunTimeMenus::layoutNames_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // The .tb extension is stripped, toolbar.dat is left out, and names sort without regard to
    // case: alpha, my, Zeta.
    QTest::newRow("my.tb is my, toolbar.dat never")
        << QStringList{"my.tb", "toolbar.dat", "Zeta.tb", "alpha.tb"} << QStringList{"alpha", "my", "Zeta"};
    // A trailing / in the list means a folder is made instead of a file; a folder named dir.tb is
    // not counted as a layout.
    QTest::newRow("ampersand and a folder named like a layout")
        << QStringList{"a&b.tb", "dir.tb/"} << QStringList{"a&b"};
    QTest::newRow("none") << QStringList{"notes.txt"} << QStringList();
}

void TestRunTimeMenus::layoutNames()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    for (const QString &file : files) {
        if (file.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(ProgramFolder + file));
        else
            QVERIFY(writeFile(ProgramFolder + file, "[Layout]\n"));
    }
    QCOMPARE(BarLayoutNames(ProgramFolder), expected);

    QMenu *toolbars = menu("miToolbars");
    emit toolbars->aboutToShow();
    QStringList shown = shownTexts(toolbars);
    // Four fixed entries lead the menu, and the layout names follow, escaped for display.
    QCOMPARE(shown.mid(0, 4), (QStringList{"&Customize...", "&Save Current Configuration As...", "-", "&Default"}));
    QStringList escaped;
    for (const QString &name : expected)
        escaped << escapeMenuText(name);
    QCOMPARE(shown.mid(4), escaped);
    // Every layout item carries the same number, 20614; the items differ only in their text.
    for (QAction *item : toolbars->actions().mid(4))
        QCOMPARE(item->data().toInt(), 20614);
}

// The Q_OBJECT class is declared in this .cpp, so its moc output is included right after it.
TESSALINE_TEST_MAIN(TestRunTimeMenus, QApplication)
#include "tst_runtimemenus.moc"
