// Find in files against ripgrep, measured from outside: our folder search
// runs in a child process of this program (the engine the editor runs, with
// its hits handed to the child's event loop as the dialog receives them),
// ripgrep in its own process, the two taking turns run by run.
//
// Usage: bench_findinfiles [--runs N] [--frequent WORD] [--rare WORD] [folder ...]
//        bench_findinfiles --stop-tree
//
// Folders default to the HTML documentation of qtbase5-doc-html
// (/usr/share/qt5/doc) and python3-doc (/usr/share/doc/python3-doc/html).
// For each folder and each case (a frequent word with match case, the same
// word ignoring case, a rare word with match case) it measures, with
// "*.htm;*.html" and subfolders against "rg -F --count-matches --no-ignore
// --iglob *.{htm,html}":
// - the first search: a fresh child process makes one search, timed from its
//   start to its end (the child's own start-up left out), then rg runs whole;
// - repeated searches: one child that keeps running makes a search, then rg
//   runs, N times (after one search of its own that is not counted).
// It prints the medians and the ratio ours/rg, and checks our hit count
// against ripgrep's file by file (exit code 1 when they differ).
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
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

using FileCounts = QHash<QString, qint64>;

struct SearchResult {
    double ms = -1;
    qint64 hits = -1;
    FileCounts perFile;
};

SearchResult searchOnce(const QString &folder, const QString &word, bool matchCase)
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
    SearchResult result;
    QList<FoundHits> received; // kept as they arrive, as a window keeps the hits it lists
    QObject::connect(&job, &SearchJob::hitsFound, &loop, [&](const FoundHits &hits) { received.append(hits); });
    QElapsedTimer timer;
    QObject::connect(&job, &SearchJob::finished, &loop, [&](const SearchSummary &summary) {
        result.ms = double(timer.nsecsElapsed()) / 1e6;
        result.hits = summary.hits;
        loop.quit();
    });
    timer.start();
    job.start(request);
    loop.exec();
    for (const FoundHits &batch : std::as_const(received)) {
        for (const FileHits &file : batch)
            result.perFile[file.label] += file.positions.size();
    }
    return result;
}

// The child: reads "search|counts match|ignore WORD" lines, answers each with
// "<ms> <hits>" (counts: then "<count> <path>" lines and "."), "quit" ends it.
int serve(const QString &folder)
{
    QTextStream in(stdin);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const QString line = in.readLine();
        if (line.isNull() || line == QLatin1String("quit"))
            return 0;
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 3)
            return 2;
        const QString word = parts.mid(2).join(QLatin1Char(' '));
        const SearchResult r = searchOnce(folder, word, parts.at(1) == QLatin1String("match"));
        std::printf("%.3f %lld\n", r.ms, static_cast<long long>(r.hits));
        if (parts.at(0) == QLatin1String("counts")) {
            for (auto it = r.perFile.cbegin(); it != r.perFile.cend(); ++it)
                std::printf("%lld %s\n", static_cast<long long>(it.value()), it.key().toUtf8().constData());
            std::printf(".\n");
        }
        std::fflush(stdout);
    }
}

// A child process serving searches of one folder.
class Child
{
public:
    Child(const QString &program, const QString &folder)
    {
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--serve"), folder});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_ok = m_process.waitForStarted(30000) && readLine() == "ready";
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(30000))
                m_process.kill();
        }
    }
    bool ok() const { return m_ok; }

    SearchResult search(const QString &word, bool matchCase, bool counts)
    {
        SearchResult r;
        const QString command = QStringLiteral("%1 %2 %3\n")
                                    .arg(counts ? QStringLiteral("counts") : QStringLiteral("search"),
                                         matchCase ? QStringLiteral("match") : QStringLiteral("ignore"), word);
        m_process.write(command.toUtf8());
        const QList<QByteArray> head = readLine().split(' ');
        if (head.size() != 2)
            return r;
        r.ms = head.at(0).toDouble();
        r.hits = head.at(1).toLongLong();
        while (counts) {
            const QByteArray line = readLine();
            if (line == "." || line.isEmpty())
                break;
            const qsizetype blank = line.indexOf(' ');
            r.perFile[QString::fromUtf8(line.mid(blank + 1))] = line.left(blank).toLongLong();
        }
        return r;
    }

private:
    QByteArray readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(600000))
                return {};
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
    bool m_ok = false;
};

// One whole ripgrep run, timed from its start to its end.
SearchResult runRipgrep(const QString &folder, const QString &word, bool matchCase)
{
    QStringList arguments{QStringLiteral("-F"), QStringLiteral("--count-matches"), QStringLiteral("--no-ignore"),
                          QStringLiteral("--no-messages"), QStringLiteral("--iglob"),
                          QStringLiteral("*.{htm,html}")};
    if (!matchCase)
        arguments << QStringLiteral("-i");
    arguments << QStringLiteral("--") << word << folder;
    SearchResult r;
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("rg"), arguments);
    if (!process.waitForFinished(600000))
        return r;
    r.ms = double(timer.nsecsElapsed()) / 1e6;
    r.hits = 0;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.lastIndexOf(':');
        if (colon < 0)
            continue;
        const qint64 count = line.mid(colon + 1).trimmed().toLongLong();
        r.perFile[QString::fromUtf8(line.left(colon))] = count;
        r.hits += count;
    }
    return r;
}

// Where two per-file counts differ, a few of them named.
QStringList differences(const FileCounts &ours, const FileCounts &rg)
{
    QStringList out;
    QStringList paths = ours.keys() + rg.keys();
    paths.sort();
    paths.removeDuplicates();
    for (const QString &path : std::as_const(paths)) {
        const qint64 a = ours.value(path), b = rg.value(path);
        if (a != b)
            out << QStringLiteral("%1: ours %2, rg %3").arg(path).arg(a).arg(b);
    }
    return out;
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

struct Case {
    const char *name;
    QString word;
    bool matchCase;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--stop-tree")))
        return stopTree();
    if (args.size() == 2 && args.at(0) == QLatin1String("--serve"))
        return serve(args.at(1));
    int runs = 7;
    QString frequent = QStringLiteral("the");
    QString rare = QStringLiteral("frobnicate");
    QStringList folders;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--frequent") && i + 1 < args.size())
            frequent = args[++i];
        else if (args[i] == QLatin1String("--rare") && i + 1 < args.size())
            rare = args[++i];
        else
            folders << args[i];
    }
    if (folders.isEmpty())
        folders = {QStringLiteral("/usr/share/qt5/doc"), QStringLiteral("/usr/share/doc/python3-doc/html")};
    if (QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty()) {
        std::fprintf(stderr, "rg not found: install ripgrep\n");
        return 2;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QList<Case> cases{{"frequent", frequent, true}, {"ignore case", frequent, false}, {"rare", rare, true}};
    bool countsAgree = true;
    for (const QString &given : std::as_const(folders)) {
        if (!QDir(given).exists()) {
            std::printf("%s: not found, skipped\n", qPrintable(given));
            continue;
        }
        const QString folder = QDir(given).canonicalPath();
        std::printf("\n%s, %d runs each, medians in ms\n", qPrintable(folder), runs);
        std::printf("%-12s %-12s | %9s %9s %7s | %9s %9s %7s | %9s %s\n", "case", "word", "first", "rg", "ratio",
                    "repeated", "rg", "ratio", "hits", "per file");
        for (const Case &c : cases) {
            std::vector<double> firstOurs, firstRg, againOurs, againRg;
            // First searches: a fresh process each time, then a whole rg run.
            for (int r = 0; r < runs; ++r) {
                Child child(self, folder);
                if (!child.ok())
                    return 2;
                firstOurs.push_back(child.search(c.word, c.matchCase, false).ms);
                firstRg.push_back(runRipgrep(folder, c.word, c.matchCase).ms);
            }
            // Repeated searches in one process, taking turns with rg.
            Child child(self, folder);
            if (!child.ok())
                return 2;
            const SearchResult counted = child.search(c.word, c.matchCase, true);
            const SearchResult rgCounted = runRipgrep(folder, c.word, c.matchCase);
            for (int r = 0; r < runs; ++r) {
                againOurs.push_back(child.search(c.word, c.matchCase, false).ms);
                againRg.push_back(runRipgrep(folder, c.word, c.matchCase).ms);
            }
            const QStringList differ = differences(counted.perFile, rgCounted.perFile);
            countsAgree = countsAgree && differ.isEmpty() && counted.hits == rgCounted.hits;
            const double fo = BenchSupport::median(firstOurs), fr = BenchSupport::median(firstRg);
            const double ao = BenchSupport::median(againOurs), ar = BenchSupport::median(againRg);
            std::printf("%-12s %-12s | %9.1f %9.1f %7.2f | %9.1f %9.1f %7.2f | %9lld %s\n", c.name,
                        qPrintable(c.word), fo, fr, fo / fr, ao, ar, ao / ar, static_cast<long long>(counted.hits),
                        differ.isEmpty() && counted.hits == rgCounted.hits
                            ? qPrintable(QStringLiteral("equal in %1 files").arg(rgCounted.perFile.size()))
                            : qPrintable(QStringLiteral("%1 files DIFFER from rg").arg(differ.size())));
            for (const QString &d : differ.mid(0, 5))
                std::printf("    %s\n", qPrintable(d));
            std::fflush(stdout);
        }
    }
    std::printf("\nhit counts %s ripgrep's file by file\n", countsAgree ? "agree with" : "DIFFER from");
    return countsAgree ? 0 : 1;
}
