// Walks a tree of 100,000 files in 5,000 folders with the file finder and
// with "find <dir> -type f", and prints the median of several warm runs of
// each and their ratio.
//
// Usage: bench_finder [folder] [--runs N]
// Without a folder a tree is generated in a temporary folder and removed
// afterwards; a folder given is walked as it is.

#include "BenchSupport.h"

#include "core/FileFinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int TopFolders = 50;
constexpr int SubFoldersEach = 99; // 50 + 50 * 99 = 5,000 folders
constexpr int FilesPerFolder = 20; // 5,000 * 20 = 100,000 files

bool makeFiles(const QByteArray &folder, int &counter)
{
    // Extensions cycle with i % 5, so each folder of 20 files holds four of each kind.
    static const char *const extensions[] = {".html", ".htm", ".css", ".js", ".png"};
    for (int i = 0; i < FilesPerFolder; ++i) {
        // The counter runs across all folders, so names are unique across the tree, from file0 to
        // file99999.
        const QByteArray path = folder + "/file" + QByteArray::number(counter++) + extensions[i % 5];
        // Each file is created empty and closed at once, so the tree costs only directory entries
        // and inodes.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

bool generateTree(const QString &root)
{
    int counter = 0;
    for (int t = 0; t < TopFolders; ++t) {
        // Top folders are named site00 to site49, and their subfolders pages00 to pages98.
        const QString top = QStringLiteral("%1/site%2").arg(root).arg(t, 2, 10, QLatin1Char('0'));
        if (!QDir().mkpath(top) || !makeFiles(QFile::encodeName(top), counter))
            return false;
        for (int s = 0; s < SubFoldersEach; ++s) {
            const QString sub = QStringLiteral("%1/pages%2").arg(top).arg(s, 2, 10, QLatin1Char('0'));
            if (!QDir().mkpath(sub) || !makeFiles(QFile::encodeName(sub), counter))
                return false;
        }
    }
    return true;
}

// Only Execute is timed. Entries reported as directories are left out, so the count compares with
// find -type f.
qint64 runFinder(const QString &root, double &ms)
{
    qint64 files = 0;
    TBVFileFinder finder;
    finder.setLocation(root);
    finder.OnFound = [&files](TBVFileFinder &, const QString &, const TSearchRec &info) {
        if (!info.Directory)
            ++files;
    };
    QElapsedTimer timer;
    timer.start();
    finder.Execute();
    ms = timer.nsecsElapsed() / 1e6;
    return files;
}

bool runFind(const QString &root, double &ms)
{
    QProcess find;
    // The output goes to the null device, so reading a pipe does not add to find's time.
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
    if (!find.waitForFinished(-1))
        return false;
    ms = timer.nsecsElapsed() / 1e6;
    return find.exitStatus() == QProcess::NormalExit && find.exitCode() == 0;
}

// This counts the newline-ended paths find prints. It returns -1 if find does not finish.
qint64 countWithFind(const QString &root)
{
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
    if (!find.waitForFinished(-1))
        return -1;
    return find.readAllStandardOutput().count('\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 9;
    // "--runs N" is removed from the list, so the first argument left is the folder. A value below
    // 1, or not a number, gives 1 run.
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0 && runsAt + 1 < args.size()) {
        runs = std::max(1, args.at(runsAt + 1).toInt());
        args.remove(runsAt, 2);
    }

    // The temporary folder is always made, but only used when no folder is given. It and the
    // generated tree are removed when main returns.
    QTemporaryDir temp;
    QString root;
    if (!args.isEmpty()) {
        root = QDir(args.first()).absolutePath();
    } else {
        if (!temp.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            return 1;
        }
        root = temp.path();
        std::printf("generating %d files in %d folders under %s ...\n",
                    TopFolders * (1 + SubFoldersEach) * FilesPerFolder, TopFolders * (1 + SubFoldersEach),
                    qPrintable(root));
        std::fflush(stdout);
        QElapsedTimer gen;
        gen.start();
        if (!generateTree(root)) {
            std::fprintf(stderr, "cannot generate the tree\n");
            return 1;
        }
        std::printf("generated in %.0f ms\n", gen.nsecsElapsed() / 1e6);
    }

    // Warm the caches and check that both see the same files.
    double ms = 0;
    // This first pass of each tool warms the caches and is not counted. The finder's count is
    // checked against find's.
    const qint64 finderFiles = runFinder(root, ms);
    const qint64 findFiles = countWithFind(root);
    std::printf("files: finder %lld, find %lld%s\n", static_cast<long long>(finderFiles),
                static_cast<long long>(findFiles), finderFiles == findFiles ? "" : "  (DIFFER)");
    if (!runFind(root, ms)) {
        std::fprintf(stderr, "find failed\n");
        return 1;
    }

    std::vector<double> finderTimes;
    std::vector<double> findTimes;
    // The runs alternate between the tools, so a drift in cache state affects both series alike.
    for (int i = 0; i < runs; ++i) {
        runFinder(root, ms);
        finderTimes.push_back(ms);
        if (!runFind(root, ms)) {
            std::fprintf(stderr, "find failed\n");
            return 1;
        }
        findTimes.push_back(ms);
    }
    const double finderMedian = BenchSupport::median(finderTimes);
    const double findMedian = BenchSupport::median(findTimes);
    std::printf("runs: %d each, interleaved, warm cache\n", runs);
    std::printf("finder       median %8.1f ms\n", finderMedian);
    std::printf("find -type f median %8.1f ms\n", findMedian);
    std::printf("ratio finder/find   %8.2f\n", finderMedian / findMedian);
    // A count mismatch makes the exit code 2, even though the times are printed.
    return finderFiles == findFiles ? 0 : 2;
}
