// The file-system lists (the side panel's file list, the Projects page's member list and the
// folder browser of the insert dialogs): as a screen reader sees them while the folder they
// show changes under them; the window answering while the file list shows pipes, sockets
// and pictures whose reads take long as thumbnails; folders listed before files.

#include "HeldPicture.h"
#include "ProcessUse.h"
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
#include <QFile>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLocalServer>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QtPlugin>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <malloc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Memory is filled when it is freed, so that an index kept past a change of its model
// (which points into freed memory) fails at once instead of reading what was there.
#if TESSALINE_ADDRESS_SANITIZER
extern "C" const char *__asan_default_options()
{
    return "max_free_fill_size=1048576:free_fill_byte=0";
}
#endif

Q_IMPORT_PLUGIN(HeldPicturePlugin)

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

// Named pipes watched from a thread of their own. Whoever opens one to read it waits for a
// writer, for good; the watch opens each pipe to write without waiting, which succeeds
// only while a reader holds it open, notes the pipe, and closes it at once, so that the
// reader reads an empty file and goes on instead of hanging the test.
class PipeWatch
{
public:
    explicit PipeWatch(const QStringList &pipes) : m_pipes(pipes)
    {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;) {
                for (const QString &pipe : m_pipes) {
                    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        ::close(fd);
                        if (!m_opened.contains(pipe))
                            m_opened.append(pipe);
                    }
                }
                if (m_stop)
                    break;
                m_wake.wait_for(lock, std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatch() { stop(); }
    // Looks a last time and stops.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // The pipes that something opened to read.
    QStringList opened()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opened;
    }

private:
    const QStringList m_pipes;
    QStringList m_opened;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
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
    void damagedPicturesShowWhyInThumbnails();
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
    // Pipes (one named like a picture), a socket, a picture whose read the test holds for as
    // long as it looks (a large picture on a slow disk) and a small one.
    const QStringList pipes{dir.filePath(QStringLiteral("pipe")), dir.filePath(QStringLiteral("pipe.png"))};
    for (const QString &pipe : pipes)
        QVERIFY(makePipe(pipe));
    QLocalServer socket;
    QVERIFY(socket.listen(dir.filePath(QStringLiteral("socket"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("held.png")), HeldPicture::fileBytes()));
    QImage small(400, 200, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    QVERIFY(small.save(dir.filePath(QStringLiteral("small.png"))));
    // The list shows files and folders; the pipes and the socket are still read about by the
    // file model, which asks its icon provider about every entry.
    const QStringList names{QStringLiteral("held.png"), QStringLiteral("small.png")};

    PipeWatch watch(pipes);
    FilesPage page;
    page.widgets.list->setMinimumHeight(800);
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    page.browser->setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(sortedShownRows(page.widgets.list), names, SlowMachineWaitMs);
    QSet<QString> shown;
    connect(page.browser.get(), &FileBrowser::thumbnailShown, this,
            [&shown](const QString &path) { shown.insert(QFileInfo(path).fileName()); });

    // Thumbnails are turned on while the folder shows, as from the View menu. The held
    // picture is read on another thread than the window's, and until it is read the window
    // goes on: it shows the other thumbnail and a file written meanwhile.
    const HeldPicture::Reads before = HeldPicture::reads();
    HeldPicture::hold();
    const auto releaseHeld = qScopeGuard([] { HeldPicture::release(); });
    page.browser->setThumbnails(true);
    QTRY_VERIFY_WITH_TIMEOUT(HeldPicture::reads().started > before.started, SlowMachineWaitMs);
    QVERIFY2(HeldPicture::reads().onApplicationThread == before.onApplicationThread,
             "the window's thread read a picture for its thumbnail");
    QVERIFY(writeFile(dir.filePath(QStringLiteral("new.html")), "x"));
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(QStringLiteral("small.png")) &&
                                 TreeProbes::shownRows(page.widgets.list).contains(QStringLiteral("new.html")),
                             SlowMachineWaitMs);
    QVERIFY(!shown.contains(QStringLiteral("held.png")));
    HeldPicture::release();
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(QStringLiteral("held.png")), SlowMachineWaitMs);
    QCOMPARE(HeldPicture::reads().gaveUp, before.gaveUp);

    // Nothing opened a pipe to read it: it would have waited for a writer for good.
    watch.stop();
    QVERIFY2(watch.opened().isEmpty(), qPrintable(watch.opened().join(QLatin1String(", "))));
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

    PipeWatch watch({dir.filePath(QStringLiteral("pipe.png"))});
    const QImage thumbnail = ReadThumbnail(dir.filePath(name));
    QCOMPARE(thumbnail.size(), size.isValid() ? size : QSize(0, 0));
    // A read that opened the pipe would have waited for a writer for good.
    watch.stop();
    QVERIFY2(watch.opened().isEmpty(), "the pipe was opened to be read");
}

// Damaged pictures in a list of thumbnails (a PNG chunk and a progressive JPEG claiming
// gigabytes): each is read on a worker and refused, within what a read may take; the list
// shows a warning sign in its place, and its tool tip says it is damaged or too large.
void TestFileList::damagedPicturesShowWhyInThumbnails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/pictures/");
    const QStringList damaged{QStringLiteral("text-chunk-claims-1.5gb.png"),
                              QStringLiteral("progressive-claims-30000x12000.jpg")};
    for (const QString &name : damaged)
        QVERIFY(QFile::copy(data + name, dir.filePath(name)));
    QImage sound(40, 20, QImage::Format_RGB32);
    sound.fill(Qt::darkGreen);
    QVERIFY(sound.save(dir.filePath(QStringLiteral("sound.png"))));

    FilesPage page;
    page.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.window));
    page.browser->setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(sortedShownRows(page.widgets.list).size(), 3, SlowMachineWaitMs);
    QSet<QString> shown;
    connect(page.browser.get(), &FileBrowser::thumbnailShown, this,
            [&shown](const QString &path) { shown.insert(QFileInfo(path).fileName()); });
    const ProcessUse::Spent spent = ProcessUse::measure([&] {
        page.browser->setThumbnails(true);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 3, SlowMachineWaitMs);
    });
    QVERIFY2(spent.seconds < 10 && spent.mb >= 0 && spent.mb < 300,
             qPrintable(QStringLiteral("%1 CPU seconds, %2 MB").arg(spent.seconds).arg(spent.mb)));

    auto *delegate = qobject_cast<ThumbnailDelegate *>(page.widgets.list->itemDelegateForColumn(0));
    QVERIFY(delegate);
    QVERIFY(delegate->cache()->refusal(dir.filePath(QStringLiteral("sound.png"))).isEmpty());
    const auto *files = qobject_cast<const QFileSystemModel *>(page.widgets.list->model());
    QVERIFY(files);
    for (const QString &name : damaged) {
        const QString path = dir.filePath(name);
        QVERIFY2(delegate->cache()->refusal(path).contains(QLatin1String("damaged or too large")), qPrintable(name));
        const QModelIndex index = files->index(path);
        QStyleOptionViewItem option;
        option.rect = page.widgets.list->visualRect(index);
        QHelpEvent tip(QEvent::ToolTip, option.rect.center(),
                       page.widgets.list->viewport()->mapToGlobal(option.rect.center()));
        QVERIFY(delegate->helpEvent(&tip, page.widgets.list, option, index));
        QVERIFY2(QToolTip::text().contains(QLatin1String("damaged or too large")), qPrintable(QToolTip::text()));
    }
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
