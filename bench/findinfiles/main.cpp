// Find in files against ripgrep and grep on a folder of HTML pages (for
// example a Debian documentation package: /usr/share/doc/python3-doc/html).
//
// Usage: bench_findinfiles <folder> [--runs N] [--frequent WORD] [--rare WORD]
//        bench_findinfiles --stop-tree
//
// For a frequent and a rare word, with and without match case, it runs our
// folder search ("*.htm;*.html" with subfolders), "rg -F --count-matches"
// and "grep -rF -o" with the same file types and no ignore files, each
// several times on a warm cache, prints the medians and the ratios, and
// checks our hit count against ripgrep's.
//
// With --stop-tree it generates 100,000 small pages in 5,000 folders, starts a
// search there, stops it once it has searched some thousands and prints how long
// the stop took to end the run, and the longest pause of the main thread's
// event loop meanwhile (the window's responsiveness).

#include "BenchSupport.h"

#include "sitetools/FindInFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct Timed {
    double ms = 0;
    qint64 count = -1;
};

Timed runOurs(const QString &folder, const QString &word, bool matchCase)
{
    SearchRequest request;
    request.findText = word;
    request.matchCase = matchCase;
    request.inFolder = true;
    request.folder = folder;
    request.masks = QStringLiteral("*.htm;*.html");
    request.subfolders = true;
    SearchJob job;
    QEventLoop loop;
    SearchSummary summary;
    QObject::connect(&job, &SearchJob::finished, &loop, [&](const SearchSummary &s) {
        summary = s;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    job.start(request);
    loop.exec();
    return {double(timer.nsecsElapsed()) / 1e6, summary.hits};
}

// Runs a program and sums the numbers after the last ":" of its output lines.
Timed runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return {};
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qint64 total = 0;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const int colon = line.lastIndexOf(':');
        if (colon >= 0)
            total += line.mid(colon + 1).trimmed().toLongLong();
    }
    return {ms, total};
}

int stopTree()
{
    QTemporaryDir dir;
    const QByteArray page = QByteArray("<html><body><p>some text with a word</p></body></html>\n").repeated(20);
    int made = 0;
    for (int top = 0; top < 50; ++top) {
        for (int sub = 0; sub < 100; ++sub) {
            const QString folder = dir.filePath(QStringLiteral("t%1/s%2").arg(top).arg(sub));
            QDir().mkpath(folder);
            for (int f = 0; f < 20; ++f) {
                QFile file(folder + QStringLiteral("/p%1.html").arg(f));
                if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
                    return 2;
                ++made;
            }
        }
    }
    std::printf("generated %d files\n", made);
    for (int run = 0; run < 3; ++run) {
        SearchRequest request;
        request.findText = QStringLiteral("word");
        request.inFolder = true;
        request.folder = dir.path();
        request.masks = QStringLiteral("*.htm;*.html");
        request.subfolders = true;
        SearchJob job;
        QEventLoop loop;
        QElapsedTimer sinceStop;
        QElapsedTimer tick;
        qint64 longestPause = 0;
        double stopMs = -1;
        int filesAtStop = 0;
        SearchSummary summary;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { longestPause = qMax(longestPause, tick.restart()); });
        // Stop once the run is well under way.
        QObject::connect(&job, &SearchJob::progress, [&](int files, qint64) {
            if (!sinceStop.isValid() && files >= 5000 * (run + 1)) {
                filesAtStop = files;
                sinceStop.start();
                job.stop();
            }
        });
        QObject::connect(&job, &SearchJob::finished, [&](const SearchSummary &s) {
            stopMs = sinceStop.isValid() ? double(sinceStop.nsecsElapsed()) / 1e6 : -1;
            summary = s;
            loop.quit();
        });
        tick.start();
        heartbeat.start();
        job.start(request);
        loop.exec();
        std::printf("run %d: stopped after %d files, run ended %.1f ms after stop (%d files, %lld hits), "
                    "longest event-loop pause %lld ms\n",
                    run + 1, filesAtStop, stopMs, summary.filesSearched, static_cast<long long>(summary.hits),
                    static_cast<long long>(longestPause));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--stop-tree")))
        return stopTree();
    int runs = 5;
    QString frequent = QStringLiteral("the");
    QString rare = QStringLiteral("frobnicate");
    QString folder;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--frequent") && i + 1 < args.size())
            frequent = args[++i];
        else if (args[i] == QLatin1String("--rare") && i + 1 < args.size())
            rare = args[++i];
        else
            folder = args[i];
    }
    if (folder.isEmpty() || !QDir(folder).exists()) {
        std::fprintf(stderr, "usage: bench_findinfiles <folder> [--runs N] [--frequent WORD] [--rare WORD]\n");
        return 2;
    }
    folder = QDir(folder).canonicalPath();
    const bool haveRg = !QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty();

    std::printf("%-12s %-6s %10s %10s %10s %8s %8s %10s %10s\n", "word", "case", "ours ms", "rg ms", "grep ms",
                "ours/rg", "ours/gr", "our hits", "rg hits");
    bool countsAgree = true;
    for (const QString &word : {frequent, rare}) {
        for (bool matchCase : {true, false}) {
            std::vector<double> ours, rg, grep;
            qint64 ourCount = -1, rgCount = -1;
            QStringList rgArgs{QStringLiteral("-F"),
                               QStringLiteral("--count-matches"),
                               QStringLiteral("--no-ignore"),
                               QStringLiteral("--hidden"),
                               QStringLiteral("--no-messages"),
                               QStringLiteral("-g"),
                               QStringLiteral("*.{htm,html,HTM,HTML}")};
            QStringList grepArgs{QStringLiteral("-rF"), QStringLiteral("-o"), QStringLiteral("--include=*.htm"),
                                 QStringLiteral("--include=*.html")};
            if (!matchCase) {
                rgArgs << QStringLiteral("-i");
                grepArgs << QStringLiteral("-i");
            }
            rgArgs << QStringLiteral("--") << word << folder;
            grepArgs << QStringLiteral("--") << word << folder;
            // One untimed round warms the cache.
            runOurs(folder, word, matchCase);
            for (int r = 0; r < runs; ++r) {
                const Timed o = runOurs(folder, word, matchCase);
                ours.push_back(o.ms);
                ourCount = o.count;
                if (haveRg) {
                    const Timed t = runTool(QStringLiteral("rg"), rgArgs);
                    rg.push_back(t.ms);
                    rgCount = t.count;
                }
                QProcess grepProcess;
                QElapsedTimer timer;
                timer.start();
                grepProcess.setStandardOutputFile(QProcess::nullDevice());
                grepProcess.start(QStringLiteral("grep"), grepArgs);
                grepProcess.waitForFinished(600000);
                grep.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            const double o = BenchSupport::median(ours), g = BenchSupport::median(grep), t = BenchSupport::median(rg);
            std::printf("%-12s %-6s %10.1f %10.1f %10.1f %8.2f %8.2f %10lld %10lld\n", qPrintable(word),
                        matchCase ? "match" : "ignore", o, t, g, t > 0 ? o / t : 0.0, g > 0 ? o / g : 0.0,
                        static_cast<long long>(ourCount), static_cast<long long>(rgCount));
            if (haveRg && ourCount != rgCount)
                countsAgree = false;
        }
    }
    if (!haveRg)
        std::printf("rg not found: install ripgrep for the comparison\n");
    else
        std::printf("hit counts %s ripgrep's\n", countsAgree ? "agree with" : "DIFFER from");
    return countsAgree ? 0 : 1;
}
