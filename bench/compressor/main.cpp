// The HTML compressor's speed and output size on real pages, beside other minifiers.
//
// Usage: bench_compressor [folder] [--runs N]
//
// The folder (default: Debian's Python documentation, python3-doc) is searched for
// *.html pages; all are read into memory first. Each run times, one after the other:
// - our compressor over all pages in memory, with the upload's settings, with quote
//   removal added, and with every pass;
// - html-minifier-terser (npm; `npm install -g html-minifier-terser`) in one node
//   process that reads all pages into memory and minifies them twice, timing each
//   round itself: the second, warm round is the one compared (the first includes the
//   JIT's warm-up). It runs with collapseWhitespace (the closest to our upload
//   settings) and with removeAttributeQuotes added;
// - Debian's `minify` (tdewolff) over the folder with end and document tags kept; its
//   time includes reading and writing the files, ours does not.
// The medians of the runs and the ratios of the peers' time to ours are printed.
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
};

struct Series {
    std::vector<double> times;
    qint64 outputBytes = 0;
    void add(const Result &r)
    {
        if (r.ms < 0)
            return;
        times.push_back(r.ms);
        outputBytes = r.outputBytes;
    }
    double median() const { return BenchSupport::median(times); }
};

enum class Ours { Upload, Quotes, Every };

Result runOurs(const std::vector<QByteArray> &pages, Ours settings)
{
    QElapsedTimer timer;
    timer.start();
    qint64 output = 0;
    for (const QByteArray &page : pages) {
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        compressor.InvCommas = settings != Ours::Upload;
        if (settings == Ours::Every)
            compressor.BlockquoteToUl = compressor.Center = true;
        compressor.LoadFromBytes(page);
        compressor.Compress();
        output += compressor.bytes().size();
    }
    return {double(timer.nsecsElapsed()) / 1e6, output};
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

// Debian's minify over the whole folder into a fresh output folder.
Result runMinify(const QString &program, const QString &folder)
{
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
    return {double(timer.nsecsElapsed()) / 1e6, folderBytes(output)};
}

// Reads the listed pages, then minifies all of them in each round and prints one line
// per round: milliseconds, output bytes, pages the minifier refused (counted unchanged).
const char *const TerserScript = R"js(
const fs = require('fs');
const { minify } = require('html-minifier-terser');
const [listFile, optionsJson, rounds] = process.argv.slice(2);
const pages = fs.readFileSync(listFile, 'utf8').split('\n').filter(Boolean).map(f => fs.readFileSync(f, 'utf8'));
const options = JSON.parse(optionsJson);
(async () => {
    for (let round = 0; round < Number(rounds); ++round) {
        let bytes = 0, refused = 0;
        const start = process.hrtime.bigint();
        for (const page of pages) {
            try {
                bytes += Buffer.byteLength(await minify(page, options), 'utf8');
            } catch (e) {
                ++refused;
                bytes += Buffer.byteLength(page, 'utf8');
            }
        }
        console.log(`${Number(process.hrtime.bigint() - start) / 1e6} ${bytes} ${refused}`);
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
    if (rounds.size() != 2)
        return {};
    const QStringList fields = rounds.last().split(QLatin1Char(' '));
    if (fields.size() != 3)
        return {};
    if (fields.at(2) != QLatin1String("0"))
        std::printf("  (html-minifier-terser refused %s pages; they count unchanged)\n", qPrintable(fields.at(2)));
    return {fields.at(0).toDouble(), fields.at(1).toLongLong()};
}

void print(const char *name, const Series &series, qint64 input)
{
    const double ms = series.median();
    std::printf("%-52s %9.1f ms %8.1f MB/s  %11lld bytes (%.2f%% of the input)\n", name, ms,
                ms > 0 ? double(input) / 1e6 / (ms / 1000) : 0.0, static_cast<long long>(series.outputBytes),
                input ? 100.0 * double(series.outputBytes) / double(input) : 0.0);
}

void ratio(const char *name, const Series &peer, const Series &ours)
{
    std::printf("%-52s %9.1fx   size ours/peer %.4f\n", name, peer.median() / ours.median(),
                double(ours.outputBytes) / double(peer.outputBytes));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder = QStringLiteral("/usr/share/doc/python3/html");
    int runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args.at(++i).toInt());
        else
            folder = args.at(i);
    }

    std::vector<QByteArray> pages;
    qint64 input = 0;
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        pages.push_back(file.readAll());
        input += qint64(pages.back().size());
    }
    if (pages.empty()) {
        std::fprintf(stderr, "no *.html pages in %s (install python3-doc or name a folder)\n", qPrintable(folder));
        return 1;
    }
    std::printf("%zu pages, %lld bytes, %d runs each, taking turns (medians)\n\n", pages.size(),
                static_cast<long long>(input), runs);

    QTemporaryDir work;
    const Terser terser = findTerser(work, names);
    const QString minify = QStandardPaths::findExecutable(QStringLiteral("minify"));
    if (terser.node.isEmpty())
        std::printf("html-minifier-terser: not run (install it with `npm install -g html-minifier-terser`)\n");
    if (minify.isEmpty())
        std::printf("minify: not run (install Debian's minify)\n");

    Series upload, quotes, every, terserSpace, terserQuotes, tdewolff;
    for (int r = 0; r < runs; ++r) {
        upload.add(runOurs(pages, Ours::Upload));
        if (!terser.node.isEmpty())
            terserSpace.add(runTerser(terser, R"({"collapseWhitespace":true})"));
        quotes.add(runOurs(pages, Ours::Quotes));
        every.add(runOurs(pages, Ours::Every));
        if (!terser.node.isEmpty())
            terserQuotes.add(runTerser(terser, R"({"collapseWhitespace":true,"removeAttributeQuotes":true})"));
        if (!minify.isEmpty())
            tdewolff.add(runMinify(minify, folder));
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

    std::printf("\nspeed, peer's time / ours (target for terser: at least 25x)\n");
    if (!terserSpace.times.empty()) {
        ratio("terser whitespace / ours upload", terserSpace, upload);
        ratio("terser whitespace + quotes / ours + quotes", terserQuotes, quotes);
        ratio("terser whitespace + quotes / ours every pass", terserQuotes, every);
    }
    if (!tdewolff.times.empty())
        ratio("minify / ours + quotes", tdewolff, quotes);
    return 0;
}
