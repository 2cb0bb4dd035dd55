// The file-system lists (the side panel's file list, the Projects page's member list and the
// folder browser of the insert dialogs): as a screen reader sees them while the folder they
// show changes under them; the window answering while the file list shows pipes, sockets
// and large pictures as thumbnails; folders listed before files.

#include "TestSupport.h"
#include "TreeProbes.h"

#include "authoring/FolderBrowser.h"
#include "shell/FileBrowser.h"
#include "shell/FileListIcons.h"
#include "shell/ProjectMan.h"
#include "shell/ProjectsPage.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QImage>
#include <QLocalServer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include <malloc.h>
#include <sys/stat.h>
#include <time.h>

// Memory is filled when it is freed, so that an index kept past a change of its model
// (which points into freed memory) fails at once instead of reading what was there.
#if TESSALINE_ADDRESS_SANITIZER
extern "C" const char *__asan_default_options()
{
    return "max_free_fill_size=1048576:free_fill_byte=0";
}
#endif

namespace
{

using TestSupport::SlowMachineWaitMs;

// Reads an interface and everything below it as a screen reader walking the window does:
// name, value, role, state and place of each, and the cells of tables and trees. Returns
// how many interfaces were read.
int readAccessible(QAccessibleInterface *iface, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return 0;
    int count = 1;
    (void)iface->text(QAccessible::Name);
    (void)iface->text(QAccessible::Value);
    (void)iface->text(QAccessible::Description);
    (void)iface->role();
    (void)iface->state();
    (void)iface->rect();
    if (QAccessibleTableInterface *table = iface->tableInterface()) {
        // Counted again for every cell, as the rows may change while they are read.
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount() && row < table->rowCount(); ++column) {
                QAccessibleInterface *cell = table->cellAt(row, column);
                if (!cell)
                    continue;
                ++count;
                (void)cell->text(QAccessible::Name);
                (void)cell->state();
                if (QAccessibleTableCellInterface *place = cell->tableCellInterface()) {
                    (void)place->rowIndex();
                    (void)place->columnIndex();
                    (void)place->isSelected();
                }
            }
        (void)table->selectedCellCount();
        (void)table->selectedRows();
    }
    const int children = iface->childCount();
    for (int i = 0; i < children; ++i)
        count += readAccessible(iface->child(i), depth + 1);
    return count;
}

// The window whose tree the reader walks, from the event loop: a screen reader's requests
// come in over D-Bus between the program's own events. (The offscreen platform has no
// accessibility bridge, so Qt announces no accessibility events here; what is read is the
// same.)
QWidget *g_walked = nullptr;
int g_walks = 0;

void walkWindow()
{
    if (g_walked && readAccessible(QAccessible::queryAccessibleInterface(g_walked)) > 0)
        ++g_walks;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Watches the event loop between two turns of a zero timer: the longest time the window's
// thread spent working in between (its own processor time, so that other programs taking
// the processor do not count) and the longest wait by the clock (a wait on a pipe, say,
// takes no processor time). From a thread of its own it ends the program when the loop
// has not answered at all for a long time (a blocked window would otherwise hang the run).
// Milliseconds of processor time this thread has used.
qint64 threadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class EventLoopProbe : public QObject
{
public:
    EventLoopProbe()
    {
        m_clock.start();
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { beat(); });
        m_timer.start();
        m_watch = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_stop) {
                m_wake.wait_for(lock, std::chrono::milliseconds(500));
                if (!m_stop && m_clock.elapsed() - m_lastBeat.load() > 20000)
                    qFatal("The event loop has not answered for 20 s: the window is blocked.");
            }
        });
    }
    ~EventLoopProbe() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_watch.join();
    }
    void restart()
    {
        m_last = m_clock.elapsed();
        m_lastWork = threadTime();
        m_longest = 0;
        m_longestWork = 0;
    }
    qint64 longestGap() const { return m_longest; }
    qint64 longestWork() const { return m_longestWork; }

private:
    void beat()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 work = threadTime();
        m_longest = qMax(m_longest, now - m_last);
        m_longestWork = qMax(m_longestWork, work - m_lastWork);
        m_last = now;
        m_lastWork = work;
        m_lastBeat.store(now);
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_lastWork = 0;
    qint64 m_longest = 0;
    qint64 m_longestWork = 0;
    std::atomic<qint64> m_lastBeat{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_watch;
};

// The side panel's Files page on its own: tree, list, filter box and preview.
struct FilesPage {
    QWidget window;
    QHBoxLayout *layout = new QHBoxLayout(&window);
    FileBrowser::Widgets widgets;
    std::unique_ptr<FileBrowser> browser;

    FilesPage()
    {
        widgets.tree = new QTreeView(&window);
        widgets.list = new QTreeView(&window);
        widgets.filter = new QComboBox(&window);
        widgets.filter->addItems({QStringLiteral("All Files (*.*)"), QStringLiteral("Image Files (*.gif;*.png)"),
                                  QStringLiteral("HTML Files (*.html;*.htm)"), QStringLiteral("Applications (*.exe)")});
        widgets.previewPane = new QWidget(&window);
        widgets.preview = new QTextBrowser(widgets.previewPane);
        widgets.previewTimer = new QTimer(&window);
        for (QWidget *widget : {static_cast<QWidget *>(widgets.tree), static_cast<QWidget *>(widgets.list),
                                static_cast<QWidget *>(widgets.filter), widgets.previewPane})
            layout->addWidget(widget);
        browser = std::make_unique<FileBrowser>(widgets);
    }
};

bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QStringList sortedShownRows(const QTreeView *view)
{
    QStringList rows = TreeProbes::shownRows(view);
    rows.sort();
    return rows;
}

} // namespace

class TestFileList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Memory freed by the C library's allocator is filled too (see above).
        mallopt(M_PERTURB, 0x5a);
        ImageFileMasks = QString::fromLatin1(SettingsKeys::FileExtImage.defaultValue);
    }
    void readerWalksWhileFolderChanges();
    void windowAnswersWhileSpecialFilesShow();
    void thumbnailsReadRegularFilesOnly_data();
    void thumbnailsReadRegularFilesOnly();
    void foldersBeforeFiles();
};

void TestFileList::readerWalksWhileFolderChanges()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
    for (const char *name : {"a.html", "b.png", "c.txt", "d.gif"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "x"));

    // The side panel's Files page, and beside it the other lists.
    FilesPage page;
    QWidget &window = page.window;
    window.setAccessibleName(QStringLiteral("Lists"));
    QBoxLayout *layout = page.layout;
    page.browser->SetupFileBrowser(folder);
    const FileBrowser::Widgets &files = page.widgets;

    // The folder browser of the insert dialogs.
    auto *folderBrowser = new FolderBrowser(&window);
    layout->addWidget(folderBrowser);
    folderBrowser->setFolder(folder);
    folderBrowser->setFileMasks(QStringLiteral("*.png;*.gif"));

    // The Projects page, with a project of that folder open.
    ProjectsPage::Widgets projectWidgets;
    projectWidgets.window = &window;
    projectWidgets.cboProjects = new QComboBox(&window);
    projectWidgets.tvProject = new QTreeWidget(&window);
    projectWidgets.lvProjects = new QTreeView(&window);
    projectWidgets.pumProject = new QMenu(&window);
    for (QWidget *widget :
         {static_cast<QWidget *>(projectWidgets.cboProjects), static_cast<QWidget *>(projectWidgets.tvProject),
          static_cast<QWidget *>(projectWidgets.lvProjects)})
        layout->addWidget(widget);
    ProjectsPage projects(projectWidgets);
    const QString projectFile = dir.filePath(QStringLiteral("site.tpf"));
    const ProjectFileData project{QStringLiteral("Site"),
                                  QStringLiteral("1"),
                                  folder,
                                  {dir.filePath(QStringLiteral("a.html")), dir.filePath(QStringLiteral("b.png"))}};
    QVERIFY(writeFile(projectFile, ProjectFileText(project).toUtf8()));
    QVERIFY(projects.ActivateProject(projectFile));

    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    g_walked = &window;
    QTimer reader;
    reader.setInterval(0);
    connect(&reader, &QTimer::timeout, this, [] { walkWindow(); });
    reader.start();

    auto *listed = qobject_cast<QFileSystemModel *>(files.list->model());
    QVERIFY(listed);
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const QString name = dir.filePath(QStringLiteral("new%1.html").arg(round));
        QSignalSpy sorted(listed, &QAbstractItemModel::layoutChanged);
        QVERIFY(writeFile(name, "<p>x</p>"));
        QVERIFY(sorted.wait(SlowMachineWaitMs));
        QSignalSpy renamed(listed, &QAbstractItemModel::rowsInserted);
        QVERIFY(QFile::rename(name, dir.filePath(QStringLiteral("moved%1.png").arg(round))));
        QVERIFY(renamed.wait(SlowMachineWaitMs));
        files.filter->setCurrentIndex(round % files.filter->count());
        folderBrowser->setFileMasks(round % 2 ? QStringLiteral("*.html") : QStringLiteral("*.png;*.gif"));
        QString error;
        QVERIFY(projects.manager()->AddProjectPath(dir.filePath(QStringLiteral("moved%1.png").arg(round)), &error));
        projects.showFolder(folder);
        if (round % 3 == 2) {
            QSignalSpy removed(listed, &QAbstractItemModel::rowsRemoved);
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("moved%1.png").arg(round - 1))));
            QVERIFY(removed.wait(SlowMachineWaitMs));
        }
    }
    reader.stop();
    g_walked = nullptr;
    QVERIFY(g_walks > rounds);
}

void TestFileList::windowAnswersWhileSpecialFilesShow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Pipes (one named like a picture), a socket, a large picture and a small one.
    QVERIFY(makePipe(dir.filePath(QStringLiteral("pipe"))));
    QVERIFY(makePipe(dir.filePath(QStringLiteral("pipe.png"))));
    QLocalServer socket;
    QVERIFY(socket.listen(dir.filePath(QStringLiteral("socket"))));
    QImage large(4000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(large.scanLine(y)), large.width(), qRgb(y % 256, 40, 200));
    QVERIFY(large.save(dir.filePath(QStringLiteral("large.png"))));
    QImage small(400, 200, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    QVERIFY(small.save(dir.filePath(QStringLiteral("small.png"))));
    // The list shows files and folders; the pipes and the socket are still read about by the
    // file model, which asks its icon provider about every entry.
    const QStringList names{QStringLiteral("large.png"), QStringLiteral("small.png")};

    // What the window's thread must never do is read a picture: its longest piece of work
    // is held to a fifth of what reading the large picture costs this thread here, so the
    // bound grows with a slower machine or a sanitizer. The best of the tries counts.
    qint64 readCost = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 2; ++round) {
        const qint64 before = threadTime();
        QCOMPARE(QImage(dir.filePath(QStringLiteral("large.png"))).size(), large.size());
        readCost = qMin(readCost, threadTime() - before);
    }

    // Thumbnails are turned on while the folder shows, as from the View menu. The best of
    // three rounds counts (one round may lose the processor to other programs, three will
    // not): the window's thread must not work long at a time, nor wait at all (2 s by the
    // clock allows for a machine that is merely busy; a read blocked on a pipe never ends).
    qint64 bestWork = std::numeric_limits<qint64>::max();
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        EventLoopProbe probe;
        FilesPage page;
        page.widgets.list->setMinimumHeight(800);
        page.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        probe.restart();
        page.browser->setFolder(dir.path());
        QTRY_COMPARE_WITH_TIMEOUT(sortedShownRows(page.widgets.list), names, SlowMachineWaitMs);
        QSet<QString> shown;
        connect(page.browser.get(), &FileBrowser::thumbnailShown, this,
                [&shown](const QString &path) { shown.insert(QFileInfo(path).fileName()); });
        page.browser->setThumbnails(true);
        QTRY_VERIFY_WITH_TIMEOUT(shown.contains(QStringLiteral("large.png")) &&
                                     shown.contains(QStringLiteral("small.png")),
                                 SlowMachineWaitMs);
        bestWork = qMin(bestWork, probe.longestWork());
        bestGap = qMin(bestGap, probe.longestGap());
    }
    QVERIFY2(bestWork * 5 < readCost, qPrintable(QStringLiteral("the window worked for %1 ms without answering "
                                                                "(reading the large picture takes %2 ms)")
                                                     .arg(bestWork)
                                                     .arg(readCost)));
    QVERIFY2(bestGap < 2000, qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(bestGap)));
}

void TestFileList::thumbnailsReadRegularFilesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // invalid: no thumbnail
    QTest::newRow("wide picture") << QStringLiteral("wide.png") << QSize(100, 50);
    QTest::newRow("tall picture") << QStringLiteral("tall.png") << QSize(33, 100);
    QTest::newRow("small picture, not enlarged") << QStringLiteral("small.png") << QSize(60, 30);
    QTest::newRow("pipe named like a picture") << QStringLiteral("pipe.png") << QSize();
    QTest::newRow("socket") << QStringLiteral("socket") << QSize();
    QTest::newRow("folder") << QStringLiteral("folder.png") << QSize();
    QTest::newRow("missing") << QStringLiteral("missing.png") << QSize();
    QTest::newRow("not a picture") << QStringLiteral("text.png") << QSize();
}

void TestFileList::thumbnailsReadRegularFilesOnly()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto picture = [&](const char *file, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image.save(dir.filePath(QString::fromLatin1(file)));
    };
    QVERIFY(picture("wide.png", 400, 200));
    QVERIFY(picture("tall.png", 100, 300));
    QVERIFY(picture("small.png", 60, 30));
    QVERIFY(makePipe(dir.filePath(QStringLiteral("pipe.png"))));
    QLocalServer socket;
    QVERIFY(socket.listen(dir.filePath(QStringLiteral("socket"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("text.png")), "not a picture"));

    EventLoopProbe probe; // a read that blocked would never come back
    const QImage thumbnail = ReadThumbnail(dir.filePath(name));
    QCOMPARE(thumbnail.size(), size.isValid() ? size : QSize(0, 0));
}

void TestFileList::foldersBeforeFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *folder : {"zeta", "Alpha", "m"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    for (const char *file : {"a.html", "B.png", "zz.txt", "0.gif"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(file)), "x"));
    FilesPage page;
    page.window.show();
    page.browser->setFolder(dir.path());
    // Folders, then files, each part by name whatever the letter case.
    QTRY_COMPARE_WITH_TIMEOUT(TreeProbes::shownRows(page.widgets.list),
                              (QStringList{"Alpha", "m", "zeta", "0.gif", "a.html", "B.png", "zz.txt"}),
                              SlowMachineWaitMs);

    // Thumbnails fit a square of 100.
    page.browser->setThumbnails(true);
    QCOMPARE(page.widgets.list->iconSize(), QSize(100, 100));
}

TESSALINE_TEST_MAIN(TestFileList, QApplication)
#include "tst_filelist.moc"
