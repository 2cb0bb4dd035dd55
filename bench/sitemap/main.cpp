// The site map wizard on a large site, driven as a user drives it, and its folder scan
// alone beside "tree -H" (which also walks a folder and writes a linked HTML list of it).
//
// Usage: bench_sitemap [--pages N] [--folder F] [--runs N]
// Without --folder a site of N pages (default 20000: 40 folders of 5 subfolders of 100
// pages, titles with character references) is generated in a temporary folder.
//
// Each wizard run is a child process of its own (offscreen): it shows the real wizard,
// chooses the index page with Browse, presses Next to scan, waits for the results page
// and paints it (the tree laid out and drawn), presses Next twice to write the page
// file, paints the last page, and prints the time from Browse to the end and its peak
// memory (VmHWM from /proc) and CPU time (all threads, and the window's thread). Between the wizard runs the scan alone runs in this
// process (titles off and on), then the generation of the list page from its nodes, and
// "tree -H . -P '*.htm|*.html' --prune" when tree is installed. Medians are printed, with
// the targets: wizard at most 1.5 s and 250 MB for 20000 pages, scan without titles at
// most 1.5 times tree.

#include "BenchSupport.h"

#include "platform/Prompts.h"
#include "sitetools/SiteMapMainForm.h"
#include "sitetools/SiteMapScan.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace
{

// A site: index.html at the root and in every folder, pages of some 3 KB each.
bool generateSite(const QString &root, int pages)
{
    const int perFolder = 100;
    const QByteArray filler =
        "<p>Lorem ipsum dolor sit amet, <a href=\"../index.html\">consectetur</a> adipiscing elit, sed do "
        "<b>eiusmod</b> tempor incididunt ut labore et dolore magna aliqua.</p>\n";
    auto writePage = [&](const QString &path, const QByteArray &title) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>" + title +
                          "</title>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
        for (int i = 0; i < 18; ++i)
            page += filler;
        page += "</body>\n</html>\n";
        return file.write(page) == page.size();
    };
    if (!writePage(root + QStringLiteral("index.html"), "Home &amp; start"))
        return false;
    for (int n = 0; n < pages; ++n) {
        const int folder = n / perFolder;
        const QString dir = root + QStringLiteral("part%1/sub%2/").arg(folder / 5).arg(folder % 5);
        if (n % perFolder == 0) {
            if (!QDir().mkpath(dir) || !writePage(dir + QStringLiteral("index.html"), "Section &mdash; " +
                                                                                     QByteArray::number(folder)))
                return false;
        }
        if (!writePage(dir + QStringLiteral("page%1.html").arg(n),
                       "Page " + QByteArray::number(n) + " &ndash; Caf&eacute; &#8220;" + QByteArray::number(folder) +
                           "&#8221;"))
            return false;
    }
    return true;
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// CPU time (user and system) in milliseconds: of the whole process, or of this thread.
double cpuMs(int who)
{
    struct rusage usage;
    if (::getrusage(who, &usage) != 0)
        return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Runs the event loop, as the program does, until done() holds; false after two minutes.
template <typename Done>
bool waitFor(Done done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(120000, &loop, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

// Child: one run of the wizard; prints "ms peak_kb nodes cpu_ms main_thread_cpu_ms".
int runWizard(const QString &root)
{
    ScriptedPrompts prompts;
    ScopedPrompts scope(&prompts);
    const QString index = root + QStringLiteral("index.html");
    SiteMapFileChooser chooser;
    chooser.openFile = [&](QWidget *, const QString &, const QString &, const QString &) { return index; };
    setSiteMapFileChooser(&chooser);

    TfrmSiteMapMain form;
    form.resize(800, 600);
    form.show();
    if (!waitFor([&] { return form.isVisible(); }))
        return 2;
    QCoreApplication::processEvents();

    const double cpuStart = cpuMs(RUSAGE_SELF);
    const double mainStart = cpuMs(RUSAGE_THREAD);
    QElapsedTimer timer;
    timer.start();
    form.RzBitBtn2->click(); // Browse... for the index page
    if (form.editIndex->text() != index)
        return 3;
    form.btnNext->click(); // scan
    if (!waitFor([&] { return form.currentPage() == 2; }))
        return 4;
    form.grab(); // the results page laid out and painted
    form.btnNext->click();
    form.btnNext->click(); // write the page
    if (form.currentPage() != 4 || !QFileInfo::exists(root + QStringLiteral("sitemap.html")))
        return 5;
    form.grab();
    const qint64 ms = timer.elapsed();
    const double cpu = cpuMs(RUSAGE_SELF) - cpuStart;
    const double mainCpu = cpuMs(RUSAGE_THREAD) - mainStart;
    int nodes = 0;
    for (QTreeWidgetItemIterator it(form.tvMap); *it; ++it)
        ++nodes;
    if (!prompts.messages().isEmpty())
        return 6;
    std::printf("%lld %lld %d %.0f %.0f\n", static_cast<long long>(ms), static_cast<long long>(statusKb("VmHWM:")),
                nodes, cpu, mainCpu);
    std::fflush(stdout);
    setSiteMapFileChooser(nullptr);
    return 0;
}

struct WizardRun {
    double ms = 0;
    double peakMb = 0;
    int nodes = 0;
    double cpuMs = 0;
    double mainCpuMs = 0;
};

std::optional<WizardRun> wizardRun(const QString &root)
{
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSALINE_HOME"), home.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--wizard-child"), root});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "wizard run failed (exit %d)\n", child.exitCode());
        return std::nullopt;
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 5)
        return std::nullopt;
    QFile::remove(root + QStringLiteral("sitemap.html"));
    return WizardRun{fields[0].toDouble(), fields[1].toDouble() / 1024, fields[2].toInt(), fields[3].toDouble(),
                     fields[4].toDouble()};
}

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
    if (argc == 3 && qstrcmp(argv[1], "--wizard-child") == 0) {
        QApplication app(argc, argv);
        return runWizard(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    QString folder;
    int pages = 20000;
    int runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--pages") && i + 1 < args.size())
            pages = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--folder") && i + 1 < args.size())
            folder = args[++i];
    }
    QTemporaryDir generated;
    if (folder.isEmpty()) {
        folder = generated.path() + QStringLiteral("/site");
        std::printf("generating %d pages in %s ...\n", pages, qPrintable(folder));
        std::fflush(stdout);
        if (!QDir().mkpath(folder) || !generateSite(folder + QLatin1Char('/'), pages)) {
            std::fprintf(stderr, "could not write the site\n");
            return 1;
        }
    } else if (!QFileInfo(folder + QStringLiteral("/index.html")).isFile()) {
        std::fprintf(stderr, "%s has no index.html\n", qPrintable(folder));
        return 1;
    }
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    const QString treeProgram = QStandardPaths::findExecutable(QStringLiteral("tree"));

    std::vector<double> wizardMs, wizardMb, wizardCpu, wizardMainCpu, plain, titled, generation, tree;
    int wizardNodes = 0;
    qsizetype scanNodes = 0;
    qsizetype bytes = 0;
    scan(root, false); // warm the file system's cache
    for (int i = 0; i < runs; ++i) {
        if (const std::optional<WizardRun> run = wizardRun(root)) {
            wizardMs.push_back(run->ms);
            wizardMb.push_back(run->peakMb);
            wizardCpu.push_back(run->cpuMs);
            wizardMainCpu.push_back(run->mainCpuMs);
            wizardNodes = run->nodes;
        }
        plain.push_back(scan(root, false).ms);
        const ScanResult withTitles = scan(root, true);
        titled.push_back(withTitles.ms);
        scanNodes = withTitles.nodes.size();
        SiteMapPageOptions options;
        options.format = mfmtList;
        QElapsedTimer timer;
        timer.start();
        const QString html = BuildSiteMapPage(GenerateSiteMapHtml(withTitles.nodes, options, false), options);
        generation.push_back(double(timer.nsecsElapsed()) / 1e6);
        bytes = html.toUtf8().size();
        if (!treeProgram.isEmpty())
            tree.push_back(runTree(treeProgram, root));
    }

    std::printf("folder: %s\nscanned nodes: %lld, list page: %lld bytes, runs: %d (taking turns, medians)\n",
                qPrintable(root), qlonglong(scanNodes), qlonglong(bytes), runs);
    if (wizardMs.empty()) {
        std::printf("wizard:           failed\n");
    } else {
        std::printf("wizard, %d rows:  %10.1f ms (target: at most 1500 for 20000 pages)\n", wizardNodes,
                    BenchSupport::median(wizardMs));
        std::printf("wizard CPU time:  %10.1f ms (%.1f ms of it on the window's thread)\n",
                    BenchSupport::median(wizardCpu), BenchSupport::median(wizardMainCpu));
        std::printf("wizard peak:      %10.1f MB (target: at most 250 for 20000 pages; the largest run %.1f MB)\n",
                    BenchSupport::median(wizardMb), *std::max_element(wizardMb.begin(), wizardMb.end()));
    }
    std::printf("scan, titles off: %10.1f ms\n", BenchSupport::median(plain));
    std::printf("scan, titles on:  %10.1f ms\n", BenchSupport::median(titled));
    std::printf("generation:       %10.1f ms\n", BenchSupport::median(generation));
    if (tree.empty() || BenchSupport::median(tree) <= 0) {
        std::printf("tree -H: not available (install tree)\n");
        return 0;
    }
    const double t = BenchSupport::median(tree);
    std::printf("tree -H:          %10.1f ms\n", t);
    std::printf("ratio, scan without titles / tree: %.2f (target: at most 1.5)\n", BenchSupport::median(plain) / t);
    return 0;
}
