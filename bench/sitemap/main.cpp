// The site map's folder scan and page generation on a large documentation folder,
// beside "tree -H" (which also walks a folder and writes a linked HTML list of it).
//
// Usage: bench_sitemap [folder] [--runs N]
// The folder defaults to the HTML of Debian's libboost1.81-doc package; when it is not
// there the bench says so and skips.
//
// It prints the medians of: the scan with page titles off, the scan reading every
// page's title, the generation of the list page from the scanned nodes, and
// "tree -H . -P '*.htm|*.html' --prune" on the same folder; then the ratio of the scan
// without titles to tree (the target is at most 1.5).

#include "BenchSupport.h"

#include "sitetools/SiteMapScan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace
{

const char *const DefaultFolder = "/usr/share/doc/libboost1.81-doc/doc/html";

struct ScanResult {
    double ms = 0;
    QList<SiteMapNode> nodes;
};

ScanResult scan(const QString &root, bool titles)
{
    SiteMapScanOptions options;
    options.root = root;
    options.fileTypes = QStringLiteral("*.htm;*.html;");
    options.usePageTitles = titles;
    SiteMapScanner scanner;
    ScanResult result;
    QEventLoop loop;
    QObject::connect(&scanner, &SiteMapScanner::nodeFound, &loop, [&](const TDataRec &rec, int picture) {
        SiteMapNode node;
        node.data = rec;
        node.picture = SiteMapPicture(picture);
        // Depth below the root gives the level; a page sits one below its folder.
        node.level = int(rec.NodeFolder.mid(root.size()).count(QLatin1Char('/'))) + (rec.IsFolder ? 0 : 1);
        result.nodes.append(node);
    });
    QObject::connect(&scanner, &SiteMapScanner::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    scanner.start(options);
    loop.exec();
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    return result;
}

double runTree(const QString &tree, const QString &folder)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(tree,
                  {QStringLiteral("-H"), QStringLiteral("."), QStringLiteral("-P"), QStringLiteral("*.htm|*.html"),
                   QStringLiteral("--prune"), QStringLiteral("--noreport"), folder});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder = QString::fromLatin1(DefaultFolder);
    int runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else
            folder = args[i];
    }
    if (!QFileInfo(folder).isDir()) {
        std::printf("skipped: %s is not there (install libboost1.81-doc, or name a folder of HTML pages)\n",
                    qPrintable(folder));
        return 0;
    }
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');

    std::vector<double> plain, titled, generated, tree;
    qsizetype pages = 0;
    qsizetype bytes = 0;
    scan(root, false); // warm the cache
    for (int i = 0; i < runs; ++i) {
        const ScanResult a = scan(root, false);
        plain.push_back(a.ms);
        const ScanResult b = scan(root, true);
        titled.push_back(b.ms);
        pages = b.nodes.size();
        SiteMapPageOptions options;
        options.format = mfmtList;
        QElapsedTimer timer;
        timer.start();
        const QString html = BuildSiteMapPage(GenerateSiteMapHtml(b.nodes, options, false), options);
        generated.push_back(double(timer.nsecsElapsed()) / 1e6);
        bytes = html.toUtf8().size();
    }
    const QString treeProgram = QStandardPaths::findExecutable(QStringLiteral("tree"));
    if (!treeProgram.isEmpty()) {
        for (int i = 0; i < runs; ++i)
            tree.push_back(runTree(treeProgram, root));
    }

    std::printf("folder: %s\nnodes: %lld, page: %lld bytes, runs: %d\n", qPrintable(root), qlonglong(pages),
                qlonglong(bytes), runs);
    std::printf("scan, titles off: %10.1f ms\n", BenchSupport::median(plain));
    std::printf("scan, titles on:  %10.1f ms\n", BenchSupport::median(titled));
    std::printf("generation:       %10.1f ms\n", BenchSupport::median(generated));
    if (tree.empty() || BenchSupport::median(tree) <= 0) {
        std::printf("tree -H: not available (install tree)\n");
        return 0;
    }
    const double t = BenchSupport::median(tree);
    std::printf("tree -H:          %10.1f ms\n", t);
    std::printf("ratio, scan without titles / tree: %.2f (target: at most 1.5)\n", BenchSupport::median(plain) / t);
    return 0;
}
