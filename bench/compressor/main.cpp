// The HTML compressor's speed and output size on real pages, beside other minifiers.
//
// Usage: bench_compressor [folder] [--runs N]
//
// The folder (default: Debian's Python documentation, python3-doc) is searched for
// *.html pages; all are read into memory first. Our compressor runs over all of them
// with the upload's settings and again with quote removal on, several times; the median
// gives the throughput. Debian's `minify` (tdewolff) then minifies the same folder with
// end tags and document tags kept, so that it does about what ours does (white space
// collapse, quote removal), also several times; its wall time includes reading and
// writing the files, ours does not, so the ratio flatters it a little.
//
// html-minifier-terser (npm) runs too when it is on the PATH. It is not a Debian package
// and the build machines reach nothing but Debian, so there it is reported as not run.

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
    double ms = 0;
    qint64 outputBytes = 0;
};

Result runOurs(const std::vector<QByteArray> &pages, bool removeQuotes)
{
    QElapsedTimer timer;
    timer.start();
    qint64 output = 0;
    for (const QByteArray &page : pages) {
        THTMLCompressor compressor = THTMLCompressor::forUpload();
        compressor.InvCommas = removeQuotes;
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

// Runs a minifier over the whole folder into a fresh output folder.
Result runTool(const QString &program, const QStringList &arguments, const QString &output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(3600000) || process.exitCode() != 0)
        return {-1, 0};
    return {double(timer.nsecsElapsed()) / 1e6, folderBytes(output)};
}

void print(const char *name, double ms, qint64 input, qint64 output)
{
    std::printf("%-44s %9.1f ms %8.1f MB/s  %11lld -> %11lld bytes (%.1f%% of the input)\n", name, ms,
                ms > 0 ? double(input) / 1e6 / (ms / 1000) : 0.0, static_cast<long long>(input),
                static_cast<long long>(output), input ? 100.0 * double(output) / double(input) : 0.0);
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
    std::printf("%zu pages, %lld bytes, %d runs each (medians)\n\n", pages.size(), static_cast<long long>(input), runs);

    std::vector<double> upload, quotes;
    qint64 uploadOut = 0, quotesOut = 0;
    for (int r = 0; r < runs; ++r) {
        const Result a = runOurs(pages, false);
        const Result b = runOurs(pages, true);
        upload.push_back(a.ms);
        quotes.push_back(b.ms);
        uploadOut = a.outputBytes;
        quotesOut = b.outputBytes;
    }
    const double oursMs = BenchSupport::median(quotes);
    print("ours, upload settings", BenchSupport::median(upload), input, uploadOut);
    print("ours, upload settings + quote removal", oursMs, input, quotesOut);

    const QString minify = QStandardPaths::findExecutable(QStringLiteral("minify"));
    if (minify.isEmpty()) {
        std::printf("minify: not run (install Debian's minify)\n");
    } else {
        std::vector<double> times;
        qint64 out = 0;
        for (int r = 0; r < runs; ++r) {
            QTemporaryDir dir;
            const QString output = dir.path() + QStringLiteral("/");
            const Result result =
                runTool(minify,
                        {QStringLiteral("-r"), QStringLiteral("--match"), QStringLiteral("\\.html$"),
                         QStringLiteral("--html-keep-end-tags"), QStringLiteral("--html-keep-document-tags"),
                         QStringLiteral("-o"), output, QDir(folder).absolutePath() + QStringLiteral("/")},
                        output);
            if (result.ms < 0)
                break;
            times.push_back(result.ms);
            out = result.outputBytes;
        }
        if (times.empty()) {
            std::printf("minify: failed\n");
        } else {
            const double ms = BenchSupport::median(times);
            print("minify (Debian), end and document tags kept", ms, input, out);
            std::printf("%-44s %9.2fx\n", "speed, ours (+ quotes) / minify", ms / oursMs);
        }
    }

    const QString terser = QStandardPaths::findExecutable(QStringLiteral("html-minifier-terser"));
    if (terser.isEmpty()) {
        std::printf("html-minifier-terser: not run (an npm package, not in Debian; not on the PATH here)\n");
    } else {
        QTemporaryDir dir;
        const Result result =
            runTool(terser,
                    {QStringLiteral("--collapse-whitespace"), QStringLiteral("--remove-attribute-quotes"),
                     QStringLiteral("--input-dir"), folder, QStringLiteral("--output-dir"), dir.path(),
                     QStringLiteral("--file-ext"), QStringLiteral("html")},
                    dir.path());
        if (result.ms < 0) {
            std::printf("html-minifier-terser: failed\n");
        } else {
            print("html-minifier-terser (whitespace, quotes)", result.ms, input, result.outputBytes);
            std::printf("%-44s %9.2fx (target: 20x)\n", "speed, ours (+ quotes) / terser", result.ms / oursMs);
        }
    }
    return 0;
}
