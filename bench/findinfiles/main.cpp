// Find in files against ripgrep, as the user waits for it: our search runs in
// a child process of this program that holds the real main window (offscreen)
// and drives its Extended Find dialog, ripgrep in its own process, the two
// taking turns run by run.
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
// - the first search: a fresh child process opens its window, then makes one
//   search, then rg runs whole;
// - repeated searches: one child that keeps running makes a search, then rg
//   runs, N times (after one search of its own that is not counted).
// A search is timed from the click on Find (made once the dialog is on screen,
// painted with the search filled in) until Edit > Extended Find has
// returned (the dialog closed, the results listed with their total row, the
// first hit opened in the editor, as the command does) and a zero timer has
// come round on the window's thread (the window answers). The child checks
// that the list holds a row for every hit and its total row. Of a first
// search it also prints the part after the dialog closed with the hits: the
// list painted with its total row and the first hit opened and shown; the
// search is over by then.
// It prints the medians and the ratio ours/rg, the child's resident memory
// with the hits listed and the heap the list held for them, and checks our
// hit count against ripgrep's file by file (exit code 1 when they differ, or
// when a search did not list every hit).
//
// With --stop-tree it generates 100,000 small pages in 5,000 folders, starts a
// search there, stops it once it has searched some thousands and prints how long
// the stop took to end the run, and the longest pause of the main thread's
// event loop meanwhile (the window's responsiveness).

#include "BenchSupport.h"

#include "app/SearchResults.h"
#include "app/tsEditorForm.h"
#include "platform/Prompts.h"
#include "shell/EditorSettings.h"
#include "shell/EditorStartup.h"
#include "shell/tsEditorConst.h"
#include "sitetools/FindExForm.h"
#include "sitetools/FindInFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <malloc.h>
#include <cstdio>
#include <vector>

namespace
{

using FileCounts = QHash<QString, qint64>;

struct SearchResult {
    double ms = -1;
    double shownMs = -1; // of ms, the part after the dialog closed with the hits
    qint64 hits = -1;
    qint64 rssKb = -1; // the child's resident memory after the search
    qint64 listKb = -1; // counted searches: the heap a results list takes for these hits
    FileCounts perFile;
};

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The main thread's heap that a results list like the window's takes for the
// hits of rows, the hits themselves included: a list of its own is filled
// with a copy of them and laid out whole, as the view is when scrolled to
// its end.
// The main thread's heap in use, big blocks (which malloc maps apart) included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

qint64 listHeapKb(const SearchResultsModel &rows)
{
    const size_t before = heapInUse();
    qint64 kb = -1;
    {
        FoundHits hits;
        SearchHit hit;
        for (int row = 0; rows.hitAt(row, &hit); ++row) {
            if (hits.isEmpty() || hits.constLast().label != hit.label)
                hits.append(FileHits{QString(hit.label.constData(), hit.label.size()), {}});
            hits.last().positions.append(hit.position);
        }
        for (FileHits &file : hits)
            file.positions.squeeze();
        QTreeView list;
        list.resize(800, 300);
        SetUpSearchResults(&list);
        AddSearchResults(&list, hits);
        SetSearchResultsTotal(&list, rows.hitCount());
        hits.clear(); // the list's model holds them now
        list.show();
        list.scrollToBottom();
        QCoreApplication::processEvents();
        const size_t after = heapInUse();
        kb = qint64(after - std::min(before, after)) / 1024;
    }
    return kb;
}

// The child's window, ready for Edit > Extended Find.
class SearchWindow
{
public:
    explicit SearchWindow(const QString &folder) : m_folder(folder), m_scope(&m_prompts)
    {
        InitEditorStartup();
        AppSettings->setShowTipOfTheDay(false);
        StartDocMode = 0;
        StartDesignMode = false;
        WorkingFolder = folder + QLatin1Char('/');
        m_window = std::make_unique<TfrmTSEditor>();
        m_window->resize(1000, 700);
        m_window->show();
        QElapsedTimer waited;
        waited.start();
        while (m_window->FirstActivation && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    bool ok() const { return !m_window->FirstActivation; }

    // One search through the dialog; -1 ms when the list does not hold what was found.
    SearchResult search(const QString &word, bool matchCase, bool counts)
    {
        SearchResult result;
        QElapsedTimer timer;
        qint64 closedNs = -1;
        bool clicked = false;
        bool nothing = false;
        m_prompts.clear();
        // A search that finds nothing says so and the dialog stays: its time ends at the message.
        m_prompts.setWhileOpen([&](const MessageRequest &) {
            if (clicked && !nothing) {
                nothing = true;
                result.ms = double(timer.nsecsElapsed()) / 1e6;
                result.shownMs = 0; // the window shows nothing after such a search
                if (auto *form = qobject_cast<TfrmFindEx *>(QApplication::activeModalWidget()))
                    QTimer::singleShot(0, form, &TfrmFindEx::reject);
            }
        });
        // The search is filled in once the dialog is on screen, and Find is clicked on a
        // later turn of the event loop, once the dialog has been painted with it (a user
        // clicks what the dialog shows).
        QTimer watch;
        watch.setInterval(1);
        bool filled = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *form = qobject_cast<TfrmFindEx *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible() || !form->windowHandle() || !form->windowHandle()->isExposed())
                return;
            if (filled) {
                watch.stop();
                clicked = true;
                QObject::connect(form, &QDialog::finished, form, [&] { closedNs = timer.nsecsElapsed(); });
                timer.start();
                form->btnFind->click();
                return;
            }
            filled = true;
            form->optInFolder->setChecked(true);
            form->txtFolder->setText(m_folder);
            form->cboFileTypes->setCurrentText(QStringLiteral("*.htm;*.html"));
            form->chkSubfolders->setChecked(true);
            form->chkMatchCase->setChecked(matchCase);
            form->txtFindText->setPlainText(word);
            form->repaint();
        });
        watch.start();
        m_window->bars().action(QStringLiteral("miFind"))->trigger();
        // The window answers once a zero timer comes round on its thread.
        QEventLoop round;
        QTimer::singleShot(0, &round, &QEventLoop::quit);
        round.exec();
        if (!nothing) {
            const qint64 endNs = timer.nsecsElapsed();
            result.ms = double(endNs) / 1e6;
            if (closedNs >= 0)
                result.shownMs = double(endNs - closedNs) / 1e6;
        }
        if (!clicked)
            return {};
        result.rssKb = statusKb("VmRSS:");
        const SearchResultsModel *rows = SearchResultsOf(m_window->lvSearchResults);
        result.hits = rows->hitCount();
        const bool listed = nothing ? rows->rowCount() == 0
                                    : rows->rowCount() == result.hits + 1 &&
                                          rows->index(int(result.hits), 0).data().toString() ==
                                              QStringLiteral("Total Found: %1").arg(result.hits);
        if (!listed)
            result.ms = -1;
        if (counts) {
            SearchHit hit;
            for (int row = 0; rows->hitAt(row, &hit); ++row)
                ++result.perFile[hit.label];
            result.listKb = listHeapKb(*rows);
        }
        return result;
    }

private:
    QString m_folder;
    ScriptedPrompts m_prompts;
    ScopedPrompts m_scope;
    std::unique_ptr<TfrmTSEditor> m_window;
};

// The child: reads "search|counts match|ignore WORD" lines, answers each with
// "<ms> <hits> <rss KB> <list KB> <shown ms>" (counts: then "<count> <path>" lines and "."), "quit" ends it.
int serve(const QString &folder)
{
    SearchWindow window(folder);
    if (!window.ok())
        return 3;
    QTextStream in(stdin);
    std::printf("ready %lld\n", static_cast<long long>(statusKb("VmRSS:")));
    std::fflush(stdout);
    for (;;) {
        const QString line = in.readLine();
        if (line.isNull() || line == QLatin1String("quit"))
            return 0;
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 3)
            return 2;
        const QString word = parts.mid(2).join(QLatin1Char(' '));
        const bool counts = parts.at(0) == QLatin1String("counts");
        const SearchResult r = window.search(word, parts.at(1) == QLatin1String("match"), counts);
        std::printf("%.3f %lld %lld %lld %.3f\n", r.ms, static_cast<long long>(r.hits),
                    static_cast<long long>(r.rssKb), static_cast<long long>(r.listKb), r.shownMs);
        if (counts) {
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESSALINE_HOME"), m_home.path());
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu --no-sandbox"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--serve"), folder});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(30000))
            return;
        const QList<QByteArray> ready = readLine().split(' ');
        m_ok = ready.size() == 2 && ready.at(0) == "ready";
        m_readyKb = ready.value(1).toLongLong();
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
    // Resident memory with the window open, before any search.
    qint64 readyKb() const { return m_readyKb; }

    SearchResult search(const QString &word, bool matchCase, bool counts)
    {
        SearchResult r;
        const QString command = QStringLiteral("%1 %2 %3\n")
                                    .arg(counts ? QStringLiteral("counts") : QStringLiteral("search"),
                                         matchCase ? QStringLiteral("match") : QStringLiteral("ignore"), word);
        m_process.write(command.toUtf8());
        const QList<QByteArray> head = readLine().split(' ');
        if (head.size() != 5)
            return r;
        r.ms = head.at(0).toDouble();
        r.hits = head.at(1).toLongLong();
        r.rssKb = head.at(2).toLongLong();
        r.listKb = head.at(3).toLongLong();
        r.shownMs = head.at(4).toDouble();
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

    QTemporaryDir m_home; // the child's own program folder
    QProcess m_process;
    bool m_ok = false;
    qint64 m_readyKb = -1;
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
    if (argc == 3 && qstrcmp(argv[1], "--serve") == 0) {
        QApplication app(argc, argv);
        return serve(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--stop-tree")))
        return stopTree();
    int runs = 7;
    QString frequent = QStringLiteral("the");
    QString rare = QStringLiteral("zebra");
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
    bool allListed = true;
    for (const QString &given : std::as_const(folders)) {
        if (!QDir(given).exists()) {
            std::printf("%s: not found, skipped\n", qPrintable(given));
            continue;
        }
        const QString folder = QDir(given).canonicalPath();
        std::printf("\n%s, %d runs each, medians in ms\n", qPrintable(folder), runs);
        std::printf("%-12s %-12s | %9s %9s %9s %7s | %9s %9s %7s | %9s %9s %8s | %s\n", "case", "word", "first",
                    "shown", "rg", "ratio", "repeated", "rg", "ratio", "hits", "RSS MB", "list MB", "per file");
        for (const Case &c : cases) {
            std::vector<double> firstOurs, firstShown, firstRg, againOurs, againRg;
            // First searches: a fresh process each time, then a whole rg run.
            for (int r = 0; r < runs; ++r) {
                Child child(self, folder);
                if (!child.ok())
                    return 2;
                const SearchResult first = child.search(c.word, c.matchCase, false);
                firstOurs.push_back(first.ms);
                firstShown.push_back(first.shownMs);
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
            for (const std::vector<double> *ours : {&firstOurs, &againOurs}) {
                if (std::any_of(ours->begin(), ours->end(), [](double ms) { return ms < 0; }))
                    allListed = false;
            }
            const QStringList differ = differences(counted.perFile, rgCounted.perFile);
            countsAgree = countsAgree && differ.isEmpty() && counted.hits == rgCounted.hits;
            const double fo = BenchSupport::median(firstOurs), fr = BenchSupport::median(firstRg);
            const double fs = BenchSupport::median(firstShown);
            const double ao = BenchSupport::median(againOurs), ar = BenchSupport::median(againRg);
            // The child's resident memory with the hits listed, and what it had before its first search.
            const QString rss = QStringLiteral("%1/%2").arg(double(counted.rssKb) / 1024, 0, 'f', 0)
                                    .arg(double(child.readyKb()) / 1024, 0, 'f', 0);
            std::printf("%-12s %-12s | %9.1f %9.1f %9.1f %7.2f | %9.1f %9.1f %7.2f | %9lld %9s %8.1f | %s\n",
                        c.name, qPrintable(c.word), fo, fs, fr, fo / fr, ao, ar, ao / ar,
                        static_cast<long long>(counted.hits),
                        qPrintable(rss), double(counted.listKb) / 1024,
                        differ.isEmpty() && counted.hits == rgCounted.hits
                            ? qPrintable(QStringLiteral("equal in %1 files").arg(rgCounted.perFile.size()))
                            : qPrintable(QStringLiteral("%1 files DIFFER from rg").arg(differ.size())));
            for (const QString &d : differ.mid(0, 5))
                std::printf("    %s\n", qPrintable(d));
            std::fflush(stdout);
        }
    }
    std::printf("\nshown: of the first search, the part after the dialog closed with the hits (the list\n"
                "painted with its total row, the first hit opened and shown; the search is over by then);\n"
                "RSS MB: the child's resident memory after its counted search / with its window open before;\n"
                "list MB: the heap a results list takes for those hits, the hits included\n");
    std::printf("hit counts %s ripgrep's file by file\n", countsAgree ? "agree with" : "DIFFER from");
    if (!allListed)
        std::printf("some searches did NOT list every hit with its total row\n");
    return countsAgree && allListed ? 0 : 1;
}
