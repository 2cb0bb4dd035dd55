// Projects over a generated site of 20,000 files: creating the project (the scan of the
// Create New Project dialog and writing the project file) against "find <dir> -type f",
// opening it (reading the file and building the folder tree), and showing its largest
// folder in the Projects page's member list against the same folder in a plain,
// unfiltered file-system list. Prints the medians of several warm runs and the ratios.
//
// Usage: bench_projects [--runs N]

#include "BenchSupport.h"

#include "core/FileWrite.h"
#include "shell/NewProjectForm.h"
#include "shell/ProjectMan.h"
#include "shell/ProjectsPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int Folders = 60;         // 60 folders of 250 files ...
constexpr int FilesPerFolder = 250; // ... = 15,000 files
constexpr int LargestFolder = 5000; // and one folder of 5,000: 20,000 in all

// Creates count empty files in folder, named from the shared counter so that names stay unique
// across folders; extensions cycle through the eight in the table by i % 8. It stops and returns
// false at the first folder or file it cannot create, leaving the files already made.
bool makeFiles(const QString &folder, int count, int &counter)
{
    static const char *const extensions[] = {".html", ".htm", ".css", ".js", ".png", ".gif", ".txt", ".php"};
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray base = QFile::encodeName(folder);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = base + "/page" + QByteArray::number(counter++) + extensions[i % 8];
        // The file is opened only to create it; O_TRUNC leaves it empty even if it already
        // existed, so every file in the site has zero length.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// Folder f goes to section(f / 6)/part(f), so f = 13 lands in section2/part13: ten sections of six
// parts each. The counter carries on into images, so the files are named page0 to page19999.
bool generateSite(const QString &root)
{
    int counter = 0;
    for (int f = 0; f < Folders; ++f)
        if (!makeFiles(QStringLiteral("%1/section%2/part%3").arg(root).arg(f / 6).arg(f), FilesPerFolder, counter))
            return false;
    return makeFiles(root + QStringLiteral("/images"), LargestFolder, counter);
}

double runFind(const QString &root)
{
    QProcess find;
    // Discarding the output keeps the pipe from filling and stalling find, and leaves reading it
    // out of the timing.
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
    // A timeout of -1 waits without limit; a failure to finish or a non-zero exit gives -1, which
    // main treats as a failed run.
    if (!find.waitForFinished(-1) || find.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// The Create New Project work: scan with the "all files" mask and write the file.
double runCreate(const QString &root, const QString &file, qsizetype *members)
{
    QElapsedTimer timer;
    timer.start();
    const QStringList files = ScanProjectFiles(root + QLatin1Char('/'), true, QStringLiteral("*.*"));
    const ProjectFileData data{QStringLiteral("Bench"), QStringLiteral("1"), root, files};
    if (!FileWrite::replaceFile(file, ProjectFileText(data).toUtf8()))
        return -1;
    *members = files.size();
    return timer.nsecsElapsed() / 1e6;
}

double runOpen(const QString &file)
{
    // A new tree and manager each run make OpenProject build the folder tree from nothing; the
    // timer starts after setTree, so only reading and building are measured.
    QTreeWidget tree;
    TProjectMan manager;
    manager.setTree(&tree);
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!manager.OpenProject(file, &error))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// Spins the event loop until the view's root shows count rows.
bool waitForRows(QTreeView *view, int count)
{
    QElapsedTimer limit;
    limit.start();
    // Rows can arrive in batches while the event loop runs, so the count is polled; each
    // processEvents call spends at most 5 ms, and after 60 s the wait gives up.
    while (view->model()->rowCount(view->rootIndex()) < count) {
        if (limit.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The project is opened before the timer starts, so only showFolder and the filling of the list
// count. All widgets are children of window and go away with it.
double runShowMembers(const QString &file, const QString &folder, int count)
{
    QWidget window;
    QComboBox projects(&window);
    QTreeWidget tree(&window);
    QTreeView list(&window);
    QMenu menu(&window);
    ProjectsPage::Widgets w;
    w.window = &window;
    w.cboProjects = &projects;
    w.tvProject = &tree;
    w.lvProjects = &list;
    w.pumProject = &menu;
    ProjectsPage page(w);
    QString error;
    if (!page.manager()->OpenProject(file, &error))
        return -1;
    QElapsedTimer timer;
    timer.start();
    page.showFolder(folder);
    if (!waitForRows(&list, count))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

double runShowPlain(const QString &folder, int count)
{
    QFileSystemModel model;
    // Without NoDotAndDotDot the "." and ".." entries would be extra rows; the folder holds only
    // files, so its row count matches count.
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    QTreeView list;
    list.setModel(&model);
    QElapsedTimer timer;
    timer.start();
    // Setting the root path starts the model's loading, and index(folder) must be taken after it
    // so the view's root is that folder.
    model.setRootPath(folder);
    list.setRootIndex(model.index(folder));
    if (!waitForRows(&list, count))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is chosen only when no platform is set, so the benchmark runs without a display
    // unless the caller picks one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0 && runsAt + 1 < args.size())
        runs = std::max(1, args.at(runsAt + 1).toInt());

    QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QString root = temp.path() + QStringLiteral("/site");
    if (!generateSite(root)) {
        std::fprintf(stderr, "cannot generate the site\n");
        return 1;
    }
    const QString file = temp.path() + QStringLiteral("/bench.tpf");
    const QString largest = root + QStringLiteral("/images");

    // Warm the caches once.
    qsizetype members = 0;
    // This warm-up pass is not recorded; it fills the file cache and sets members for the summary
    // line.
    if (runFind(root) < 0 || runCreate(root, file, &members) < 0) {
        std::fprintf(stderr, "find or the project scan failed\n");
        return 1;
    }
    std::printf("site: %lld files, largest folder %d files\n", static_cast<long long>(members), LargestFolder);
    // The plain list is warmed too, so its first timed run starts from the same cache state as the
    // others.
    runShowPlain(largest, LargestFolder);

    std::vector<double> find, create, open, shown, plain;
    // Each iteration runs all five measures in turn, so any drift over time touches them all
    // alike.
    for (int i = 0; i < runs; ++i) {
        find.push_back(runFind(root));
        create.push_back(runCreate(root, file, &members));
        open.push_back(runOpen(file));
        shown.push_back(runShowMembers(file, largest, LargestFolder));
        plain.push_back(runShowPlain(largest, LargestFolder));
    }
    for (const auto *times : {&find, &create, &open, &shown, &plain})
        if (std::find(times->begin(), times->end(), -1.0) != times->end()) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    using BenchSupport::median;
    std::printf("runs: %d each, interleaved, warm cache\n", runs);
    std::printf("find -type f               median %8.1f ms\n", median(find));
    std::printf("create project (scan+write) median %8.1f ms   ratio to find %5.2f (target <= 3)\n", median(create),
                median(create) / median(find));
    std::printf("open project (read+tree)   median %8.1f ms\n", median(open));
    std::printf("largest folder, plain list median %8.1f ms\n", median(plain));
    std::printf("largest folder, members    median %8.1f ms   ratio to plain %5.2f (target <= 2)\n", median(shown),
                median(shown) / median(plain));
    return 0;
}
