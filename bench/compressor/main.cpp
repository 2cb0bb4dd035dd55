// The HTML compressor's speed and output size on real pages, beside other minifiers.
//
// Usage: bench_compressor [folder ...] [--runs N]
//
// The folders (default: Debian's Python documentation, python3-doc, and Qt 5's
// documentation, qtbase5-doc-html) are searched for *.html pages; all are read into
// memory first. Each run times, one after the other:
// - our compressor over all pages in memory, with the upload's settings, with quote
//   removal added, and with every pass: two rounds over all pages, each page loaded
//   from memory (LoadFromBytes), compressed (Compress) and its output size added up;
//   the second, warm round is the one compared. No file is read or written;
// - html-minifier-terser (npm; `npm install -g html-minifier-terser`) in one node
//   process that reads all pages into memory as strings and minifies them twice,
//   timing each round itself around `await minify(page)` for every page: the second,
//   warm round is the one compared (the first includes the JIT's warm-up). It runs
//   with collapseWhitespace (the closest to our upload settings) and with
//   removeAttributeQuotes added; its output is counted in UTF-8 bytes;
// - Debian's `minify` (tdewolff) over each folder with end and document tags kept;
//   its time includes starting it and reading and writing the files, ours does not.
// The medians of the runs, the ratios of the peers' time to ours and the output sizes
// (also per folder) are printed, with the load average before and after.
// A peer that is not installed is skipped with a message.

#include "BenchSupport.h"

#include "core/HTMLCompressor.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace
{

struct Result {
    double ms = -1;
    qint64 outputBytes = 0;
    std::vector<qint64> pageBytes; // per page, where the peer tells them
};

struct Series {
    std::vector<double> times;
    qint64 outputBytes = 0;
    std::vector<qint64> pageBytes;
    void add(const Result &r)
    {
        if (r.ms < 0)
            return;
        times.push_back(r.ms);
        outputBytes = r.outputBytes;
        if (!r.pageBytes.empty())
            pageBytes = r.pageBytes;
    }
    double median() const { return BenchSupport::median(times); }
};

// The pages read, in order, and where each folder's pages end.
struct Corpus {
    std::vector<QByteArray> pages;
    QStringList names;
    QStringList folders;
    std::vector<size_t> folderEnds;
    std::vector<qint64> folderInput;
    qint64 input = 0;
};

enum class Ours { Upload, Quotes, Every };

// Two rounds over all pages; the second is timed.
Result runOurs(const std::vector<QByteArray> &pages, Ours settings)
{
    Result result;
    for (int round = 0; round < 2; ++round) {
        result.pageBytes.assign(pages.size(), 0);
        QElapsedTimer timer;
        timer.start();
        qint64 output = 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            THTMLCompressor compressor = THTMLCompressor::forUpload();
            compressor.InvCommas = settings != Ours::Upload;
            if (settings == Ours::Every)
                compressor.BlockquoteToUl = compressor.Center = true;
            compressor.LoadFromBytes(pages[i]);
            compressor.Compress();
            result.pageBytes[i] = compressor.bytes().size();
            output += result.pageBytes[i];
        }
        result.ms = double(timer.nsecsElapsed()) / 1e6;
        result.outputBytes = output;
    }
    return result;
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

// Debian's minify over each whole folder into a fresh output folder.
Result runMinify(const QString &program, const QStringList &folders)
{
    Result result{0, 0, {}};
    for (const QString &folder : folders) {
        QTemporaryDir dir;
        const QString output = dir.path() + QStringLiteral("/");
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(program, {QStringLiteral("-r"), QStringLiteral("--match"), QStringLiteral("\\.html$"),
                                QStringLiteral("--html-keep-end-tags"), QStringLiteral("--html-keep-document-tags"),
                                QStringLiteral("-o"), output, QDir(folder).absolutePath() + QStringLiteral("/")});
        if (!process.waitForFinished(3600000) || process.exitCode() != 0)
            return {};
        result.ms += double(timer.nsecsElapsed()) / 1e6;
        result.outputBytes += folderBytes(output);
    }
    return result;
}

// Reads the listed pages, then minifies all of them in each round and prints one line
// per round: milliseconds, output bytes, pages the minifier refused (counted unchanged),
// then the output bytes of each page in the last round.
const char *const TerserScript = R"js(
const fs = require('fs');
const { minify } = require('html-minifier-terser');
const [listFile, optionsJson, rounds] = process.argv.slice(2);
const pages = fs.readFileSync(listFile, 'utf8').split('\n').filter(Boolean).map(f => fs.readFileSync(f, 'utf8'));
const options = JSON.parse(optionsJson);
(async () => {
    for (let round = 0; round < Number(rounds); ++round) {
        let bytes = 0, refused = 0;
        const outputs = [];
        const start = process.hrtime.bigint();
        for (const page of pages) {
            try {
                outputs.push(await minify(page, options));
            } catch (e) {
                ++refused;
                outputs.push(page);
            }
        }
        const ms = Number(process.hrtime.bigint() - start) / 1e6;
        const sizes = outputs.map(o => Buffer.byteLength(o, 'utf8'));
        for (const size of sizes)
            bytes += size;
        console.log(`${ms} ${bytes} ${refused}`);
        if (round + 1 == Number(rounds))
            console.log(sizes.join(' '));
    }
})();
)js";

struct Terser {
    QString node;
    QString modules; // the global node_modules folder that holds the package
    QString script;
    QString list;
};

// Finds node and the globally installed package; empty node when either is missing.
Terser findTerser(const QTemporaryDir &dir, const QStringList &pages)
{
    Terser t;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (node.isEmpty() || npm.isEmpty())
        return t;
    QProcess root;
    root.start(npm, {QStringLiteral("root"), QStringLiteral("-g")});
    if (!root.waitForFinished(60000) || root.exitCode() != 0)
        return t;
    const QString modules = QString::fromLocal8Bit(root.readAllStandardOutput()).trimmed();
    if (!QFileInfo(modules + QStringLiteral("/html-minifier-terser/package.json")).isFile())
        return t;
    t.modules = modules;
    t.script = dir.filePath(QStringLiteral("terser-bench.js"));
    t.list = dir.filePath(QStringLiteral("pages.txt"));
    QFile script(t.script);
    QFile list(t.list);
    if (!script.open(QIODevice::WriteOnly) || !list.open(QIODevice::WriteOnly))
        return t;
    script.write(TerserScript);
    list.write(pages.join(QLatin1Char('\n')).toUtf8());
    t.node = node;
    return t;
}

// One node process, two rounds: the warm second round's time and output.
Result runTerser(const Terser &t, const char *optionsJson)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), t.modules);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(t.node, {t.script, t.list, QString::fromLatin1(optionsJson), QStringLiteral("2")});
    if (!process.waitForFinished(3600000) || process.exitCode() != 0)
        return {};
    const QStringList rounds = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                          Qt::SkipEmptyParts);
    if (rounds.size() != 3)
        return {};
    const QStringList fields = rounds.at(1).split(QLatin1Char(' '));
    if (fields.size() != 3)
        return {};
    if (fields.at(2) != QLatin1String("0"))
        std::printf("  (html-minifier-terser refused %s pages; they count unchanged)\n", qPrintable(fields.at(2)));
    Result result{fields.at(0).toDouble(), fields.at(1).toLongLong(), {}};
    for (const QString &size : rounds.at(2).split(QLatin1Char(' ')))
        result.pageBytes.push_back(size.toLongLong());
    return result;
}

void print(const char *name, const Series &series, qint64 input)
{
    const double ms = series.median();
    std::printf("%-52s %9.1f ms %8.1f MB/s  %11lld bytes (%.2f%% of the input)\n", name, ms,
                ms > 0 ? double(input) / 1e6 / (ms / 1000) : 0.0, static_cast<long long>(series.outputBytes),
                input ? 100.0 * double(series.outputBytes) / double(input) : 0.0);
}

// The time ratio, and the size ratio over all pages and per folder.
void ratio(const char *name, const Series &peer, const Series &ours, const Corpus &corpus)
{
    std::printf("%-52s %9.1fx   size ours/peer %.4f", name, peer.median() / ours.median(),
                double(ours.outputBytes) / double(peer.outputBytes));
    if (peer.pageBytes.size() == corpus.pages.size() && ours.pageBytes.size() == corpus.pages.size()) {
        size_t begin = 0;
        for (int f = 0; f < corpus.folders.size(); ++f) {
            qint64 mine = 0;
            qint64 theirs = 0;
            for (size_t i = begin; i < corpus.folderEnds[size_t(f)]; ++i) {
                mine += ours.pageBytes[i];
                theirs += peer.pageBytes[i];
            }
            begin = corpus.folderEnds[size_t(f)];
            if (theirs > 0)
                std::printf(" (%s %.4f)", qPrintable(corpus.folders.at(f)), double(mine) / double(theirs));
        }
    }
    std::printf("\n");
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList folders;
    int runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args.at(++i).toInt());
        else
            folders << args.at(i);
    }
    if (folders.isEmpty())
        folders = QStringList{QStringLiteral("/usr/share/doc/python3/html"), QStringLiteral("/usr/share/qt5/doc")};

    Corpus corpus;
    for (const QString &folder : std::as_const(folders)) {
        QStringList names;
        QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        names.sort();
        qint64 folderInput = 0;
        for (const QString &name : std::as_const(names)) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            corpus.pages.push_back(file.readAll());
            corpus.names << name;
            folderInput += qint64(corpus.pages.back().size());
        }
        if (folderInput == 0) {
            std::fprintf(stderr, "no *.html pages in %s (install python3-doc and qtbase5-doc-html or name folders)\n",
                         qPrintable(folder));
            return 1;
        }
        corpus.folders << folder;
        corpus.folderEnds.push_back(corpus.pages.size());
        corpus.folderInput.push_back(folderInput);
        corpus.input += folderInput;
    }
    const qint64 input = corpus.input;
    std::printf("%zu pages, %lld bytes, from", corpus.pages.size(), static_cast<long long>(input));
    for (int f = 0; f < corpus.folders.size(); ++f)
        std::printf(" %s (%lld bytes)", qPrintable(corpus.folders.at(f)),
                    static_cast<long long>(corpus.folderInput[size_t(f)]));
    std::printf("\n%d runs each, taking turns (medians); load average before: %s\n", runs, qPrintable(loadAverage()));
    std::printf("ours: the second of two rounds over all pages in memory (LoadFromBytes, Compress),\n"
                "      no file read or written\n"
                "terser: the second of two rounds in one node process over all pages in memory,\n"
                "      `await minify(page)` each, timed in node; output counted in UTF-8 bytes\n"
                "minify: the program over each folder, files read and written\n\n");

    QTemporaryDir work;
    const Terser terser = findTerser(work, corpus.names);
    const QString minify = QStandardPaths::findExecutable(QStringLiteral("minify"));
    if (terser.node.isEmpty())
        std::printf("html-minifier-terser: not run (install it with `npm install -g html-minifier-terser`)\n");
    if (minify.isEmpty())
        std::printf("minify: not run (install Debian's minify)\n");

    Series upload, quotes, every, terserSpace, terserQuotes, tdewolff;
    for (int r = 0; r < runs; ++r) {
        upload.add(runOurs(corpus.pages, Ours::Upload));
        if (!terser.node.isEmpty())
            terserSpace.add(runTerser(terser, R"({"collapseWhitespace":true})"));
        quotes.add(runOurs(corpus.pages, Ours::Quotes));
        every.add(runOurs(corpus.pages, Ours::Every));
        if (!terser.node.isEmpty())
            terserQuotes.add(runTerser(terser, R"({"collapseWhitespace":true,"removeAttributeQuotes":true})"));
        if (!minify.isEmpty())
            tdewolff.add(runMinify(minify, corpus.folders));
    }

    print("ours, upload settings", upload, input);
    print("ours, upload settings + quote removal", quotes, input);
    print("ours, every pass", every, input);
    if (!terserSpace.times.empty()) {
        print("html-minifier-terser, collapseWhitespace", terserSpace, input);
        print("html-minifier-terser, + removeAttributeQuotes", terserQuotes, input);
    } else if (!terser.node.isEmpty()) {
        std::printf("html-minifier-terser: failed\n");
    }
    if (!tdewolff.times.empty())
        print("minify (Debian), end and document tags kept", tdewolff, input);
    else if (!minify.isEmpty())
        std::printf("minify: failed\n");

    std::printf("\nspeed, peer's time / ours (target for terser: at least 25x); sizes over all pages (per folder)\n");
    if (!terserSpace.times.empty()) {
        ratio("terser whitespace / ours upload", terserSpace, upload, corpus);
        ratio("terser whitespace + quotes / ours + quotes", terserQuotes, quotes, corpus);
        ratio("terser whitespace + quotes / ours every pass", terserQuotes, every, corpus);
    }
    if (!tdewolff.times.empty())
        ratio("minify / ours + quotes", tdewolff, quotes, corpus);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
