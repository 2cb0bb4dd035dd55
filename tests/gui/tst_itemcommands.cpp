// The file browser's and side panel's item commands on the main window: open, insert as
// link, picture and sound (relative to the document), a new snippet document, the file
// list's view styles with their check marks, and no item that can neither run nor is off.

#include "MainWindowFixture.h"
#include "TestBytes.h"
#include "TestSupport.h"
#include "shell/CommandTable.h"
#include "shell/DocumentList.h"
#include "shell/FileBrowser.h"
#include "shell/SynMemo.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

// Each test builds its main window with makeWindow, sets SelectedFilePath as the file list's
// selection and runs a command code through the dispatcher.
class TestItemCommands : public QObject, public MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The resources are registered once, before any window is built.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init() { startCase(); }
    void cleanup()
    {
        // The window is destroyed before endCase, so it is gone before the fixture's per-test
        // cleanup runs.
        m_window.reset();
        endCase();
    }

    void insertFromFileList_data();
    void insertFromFileList();
    void openInEditor();
    void newSnippet();
    void viewStyles_data();
    void viewStyles();
    void everyItemRunsOrIsOff();

private:
    // Sends the command code with two empty strings and passes on the dispatcher's result.
    bool run(int code) { return m_window->dispatcher().MenuCommand(code, QString(), QString()); }
    std::unique_ptr<TfrmTSEditor> m_window;
};

void TestItemCommands::insertFromFileList_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // The link is relative to the page's folder, and the space in the name becomes %20.
    QTest::newRow("link") << 20903 << QStringLiteral("sub/other page.html")
                          << QStringLiteral("<a href=\"sub/other%20page.html\">");
    // A picture outside the working folder would ask to copy it in; this one is inside.
    QTest::newRow("image") << 20904 << QStringLiteral("pic.png") << QStringLiteral("src=\"pic.png\"");
    QTest::newRow("sound") << 20911 << QStringLiteral("tune.wav") << QStringLiteral("tune.wav");
}

void TestItemCommands::insertFromFileList()
{
    QFETCH(int, code);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("sub")));
    const QString page = writeTestFile(QStringLiteral("page.html"), "<html><body>\n</body></html>\n");
    // The picture gets real PNG bytes; the other targets only need to exist.
    const QString target = writeTestFile(file, file.endsWith(QLatin1String(".png")) ? TestBytes::pngBytes() : "x");
    QVERIFY(!page.isEmpty() && !target.isEmpty());
    m_window = makeWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->documents()->DocumentOpen(page));
    // Setting SelectedFilePath stands for the file chosen in the file list.
    m_window->SelectedFilePath = target;
    QVERIFY(run(code));
    const QString text = m_window->SynEditor->Text();
    QVERIFY2(text.contains(expected), qPrintable(text));
    // No absolute path into the temporary folder may leak into the inserted text.
    QVERIFY(!text.contains(m_files->path()));
}

void TestItemCommands::openInEditor()
{
    const QString page = writeTestFile(QStringLiteral("open me.html"), "<p>opened</p>");
    m_window = makeWindow();
    QVERIFY(m_window);
    m_window->SelectedFilePath = page;
    // The selected file opens as a document, and the editor shows its text.
    QVERIFY(run(20902));
    QCOMPARE(m_window->documents()->DocumentGet(-1)->FileName, page);
    QCOMPARE(m_window->SynEditor->Text(), QStringLiteral("<p>opened</p>"));
}

void TestItemCommands::newSnippet()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    // A snippet document is of kind 2, adds no credit and starts empty.
    QVERIFY(run(20907));
    const TDocumentRec *rec = m_window->documents()->DocumentGet(-1);
    QVERIFY(rec);
    QCOMPARE(rec->Kind, 2);
    QVERIFY(!rec->AddCredit);
    QVERIFY(m_window->SynEditor->Text().isEmpty());
}

void TestItemCommands::viewStyles_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("iconSize");
    // Only the icon view uses 32-pixel icons and only thumbnails use 100; only the details view
    // shows a header.
    QTest::newRow("icons") << 20914 << QStringLiteral("miFileViewIcons") << false << 32;
    QTest::newRow("list") << 20915 << QStringLiteral("miFileViewList") << false << 16;
    QTest::newRow("details") << 20916 << QStringLiteral("miFileViewReport") << true << 16;
    QTest::newRow("small icons") << 20917 << QStringLiteral("miFileViewSmallIcons") << false << 16;
    QTest::newRow("thumbnails") << 20918 << QStringLiteral("miFileViewThumbnails") << false << 100;
}

void TestItemCommands::viewStyles()
{
    QFETCH(int, code);
    QFETCH(QString, item);
    QFETCH(bool, header);
    QFETCH(int, iconSize);
    m_window = makeWindow();
    QVERIFY(m_window);
    // Start from another style, so the command has something to change.
    QVERIFY(run(code == 20914 ? 20916 : 20914));
    QVERIFY(run(code));
    QTreeView *list = m_window->jslFiles;
    // The header is visible only in the details view.
    QCOMPARE(!list->isHeaderHidden(), header);
    QCOMPARE(list->iconSize(), QSize(iconSize, iconSize));
    QCOMPARE(m_window->fileBrowser()->thumbnails(), code == 20918);
    // The check marks follow the list, also when the Views menu opens.
    QAction *views = m_window->bars().action(QStringLiteral("miFileViewPopup"));
    QVERIFY(views && views->menu());
    for (QAction *mark : views->menu()->actions())
        mark->setChecked(false);
    // All marks are cleared first and then the menu's aboutToShow is sent, so the marks checked
    // below must be set again from the list's current style.
    emit views->menu()->aboutToShow();
    for (const char *name :
         {"miFileViewIcons", "miFileViewList", "miFileViewReport", "miFileViewSmallIcons", "miFileViewThumbnails"})
        QCOMPARE(m_window->bars().action(QLatin1String(name))->isChecked(), item == QLatin1String(name));
}

void TestItemCommands::everyItemRunsOrIsOff()
{
    m_window = makeWindow();
    QVERIFY(m_window);
    // A blank document is opened so commands that need a document can be enabled.
    newBlank(m_window.get());
    m_window->UpdateCommandStates();
    int handled = 0;
    for (QAction *action : m_window->findChildren<QAction *>()) {
        const int code = action->data().toInt();
        // Only codes from 20801 to 20918 and from 22001 to 22014 are checked; items that open a
        // submenu are skipped.
        if (!((code >= 20801 && code <= 20918) || (code >= 22001 && code <= 22014)) || action->menu())
            continue;
        if (m_window->dispatcher().hasHandler(code))
            ++handled;
        else
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    }
    // More than 20 handled items guards against a loop that found nothing and so passed trivially.
    QVERIFY(handled > 20);
    // Image conversion comes with its own dialog.
    for (int code : {20909, 20910})
        QVERIFY(m_window->dispatcher().hasHandler(code));
}

TESSALINE_TEST_MAIN(TestItemCommands, QApplication)
#include "tst_itemcommands.moc"
