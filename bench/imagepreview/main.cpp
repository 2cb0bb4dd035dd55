// Speed of the Files page's picture preview: a generated 24-megapixel JPEG and a big PNG
// read at the size a 200 x 150 pane shows them, against ImageMagick's
// "convert -thumbnail" on the same files when it is installed (imagemagick).
//
// Then every picture reader of the program on the damaged pictures of tests/data/pictures
// (chunks and scans that claim gigabytes, headers that claim more pixels than the file
// holds bytes for), each read in a process of its own: the time from its start until it
// ends, its CPU time and its peak resident memory (the process's own start included),
// against the targets of a second and 300 MB.
//
// Usage: bench_imagepreview [rounds] [--pictures folder]
//        bench_imagepreview --read reader file   (one read, as the processes above run it)

#include "authoring/PictureIO.h"
#include "shell/FileBrowser.h"
#include "shell/FileListIcons.h"
#include "shell/PictureFiles.h"
#include "shell/PictureGuard.h"
#include "shell/PictureTextView.h"
#include "sitetools/TableDesignText.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace
{

// A picture with detail everywhere, so the encoders cannot shortcut it.
QImage makePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 255, (y * 3 + x / 5) & 255, ((x ^ y) * 13) & 255);
    }
    return image;
}

double msPer(qint64 ns, int rounds)
{
    return double(ns) / 1e6 / rounds;
}

const char *const Readers[] = {"size",  "thumbnail", "dialog preview", "side panel preview",
                               "whole", "text view", "table cell"};

// One read of the picture, as the program's reader of that name makes it; false for an
// unknown reader.
bool readOnce(const QString &reader, const QString &file)
{
    if (reader == QLatin1String("none"))
        return true; // the process alone
    if (reader == QLatin1String("size")) {
        NaturalImageSize(file);
    } else if (reader == QLatin1String("thumbnail")) {
        ReadThumbnail(file);
    } else if (reader == QLatin1String("dialog preview")) {
        ReadPictureInSquare(file, 160);
    } else if (reader == QLatin1String("side panel preview")) {
        ReadPreviewImage(file, QSize(200, 150));
    } else if (reader == QLatin1String("whole")) {
        QImage image;
        ReadPicture(file, &image);
    } else if (reader == QLatin1String("text view")) {
        PictureForTextView(QUrl::fromLocalFile(file), QUrl());
    } else if (reader == QLatin1String("table cell")) {
        QTextDocument document;
        TableDesignText::fill(&document, {TableDesigns::Paragraph{
                                             {}, {TableDesigns::Inline::picture(file, 4000, 3000)}}});
        document.documentLayout()->documentSize();
    } else {
        return false;
    }
    return true;
}

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    bool ended = false;
};

// What the process has spent so far, as "<peak resident KB> <CPU ms>".
QByteArray spentSoFar()
{
    qint64 peakKb = -1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return QByteArray::number(peakKb) + ' ' + QByteArray::number(cpuMs, 'f', 1);
}

// Runs this program for one read and waits for it: the time until it ended, by the
// clock, and what it says it spent (its own peak memory, its CPU time).
Run runRead(const QString &reader, const QString &file)
{
    Run run;
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), reader, file});
    if (!process.waitForFinished(600000))
        return run;
    run.wallMs = double(timer.nsecsElapsed()) / 1e6;
    const QList<QByteArray> spent = process.readAllStandardOutput().trimmed().split(' ');
    run.peakMb = spent.value(0).toDouble() / 1024.0;
    run.cpuMs = spent.value(1).toDouble();
    run.ended = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && spent.size() == 2;
    return run;
}

void damagedPictures(const QString &folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::printf("\nno pictures in %s\n", qPrintable(folder));
        return;
    }
    const Run alone = runRead(QStringLiteral("none"), QString());
    std::printf("\ndamaged pictures of %s, each read in a process of its own\n", qPrintable(folder));
    std::printf("the process alone: %.0f ms, %.0f MB\n", alone.wallMs, alone.peakMb);
    std::printf("%-36s %-19s %9s %9s %9s  %s\n", "picture", "reader", "ms", "CPU ms", "MB", "within 1 s, 300 MB");
    int over = 0;
    for (const QString &name : files) {
        for (const char *reader : Readers) {
            const Run run = runRead(QString::fromLatin1(reader), QDir(folder).filePath(name));
            const bool within = run.ended && run.wallMs < 1000 && run.peakMb < 300;
            over += within ? 0 : 1;
            std::printf("%-36s %-19s %9.0f %9.0f %9.0f  %s\n", qPrintable(name), reader, run.wallMs, run.cpuMs,
                        run.peakMb, !run.ended ? "FAILED" : within ? "yes" : "NO");
        }
    }
    std::printf("%d of %lld reads over the targets\n", over,
                static_cast<long long>(files.size() * qsizetype(std::size(Readers))));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--read") == 0) {
        QGuiApplication app(argc, argv);
        if (!readOnce(QString::fromUtf8(argv[2]), QFile::decodeName(argv[3])))
            return 2;
        std::printf("%s\n", spentSoFar().constData());
        return 0;
    }
    QGuiApplication app(argc, argv);
    int rounds = 5;
    QString pictures = QStringLiteral(TESSALINE_SOURCE_DIR "/tests/data/pictures");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            pictures = QFile::decodeName(argv[++i]);
        else
            rounds = qMax(1, atoi(argv[i]));
    }
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("big.jpg"));
    const QString png = dir.filePath(QStringLiteral("big.png"));
    std::printf("generating pictures...\n");
    if (!makePicture(6000, 4000).save(jpeg, "JPEG", 90) || !makePicture(4000, 3000).save(png, "PNG"))
        qFatal("cannot write the pictures");
    const QSize pane(200, 150);
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));

    for (const QString &file : {jpeg, png}) {
        QSize size;
        QElapsedTimer timer;
        timer.start();
        QImage shown;
        for (int i = 0; i < rounds; ++i)
            shown = ReadPreviewImage(file, pane, &size);
        const double ours = msPer(timer.nsecsElapsed(), rounds);
        // The part of it the check before any decoder takes.
        timer.restart();
        for (int i = 0; i < rounds; ++i) {
            QFile opened(file);
            if (!opened.open(QIODevice::ReadOnly) ||
                PictureGuard::examine(&opened).verdict != PictureGuard::Verdict::Admitted)
                qFatal("the check refused a sound picture");
        }
        const double check = msPer(timer.nsecsElapsed(), rounds);
        std::printf("%s %dx%d -> %dx%d: preview %.1f ms (the check %.1f ms)",
                    qPrintable(file.section(QLatin1Char('/'), -1)), size.width(), size.height(), shown.width(),
                    shown.height(), ours, check);
        if (convert.isEmpty()) {
            std::printf(" (convert not installed, no ratio)\n");
            continue;
        }
        const QString geometry = QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height());
        timer.restart();
        for (int i = 0; i < rounds; ++i) {
            QProcess process;
            process.start(convert,
                          {file, QStringLiteral("-thumbnail"), geometry, dir.filePath(QStringLiteral("t.png"))});
            if (!process.waitForFinished(120000) || process.exitCode() != 0)
                qFatal("convert failed");
        }
        const double theirs = msPer(timer.nsecsElapsed(), rounds);
        std::printf(", convert -thumbnail %.1f ms, ratio %.2f (below 1: faster)\n", theirs, ours / theirs);
    }
    damagedPictures(pictures);
    return 0;
}
