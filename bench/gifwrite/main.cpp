// Speed and size of our GIF writer against ImageMagick's convert (imagemagick) on
// generated pictures: photo-like (smooth gradients with noise, far more than 256
// colours) and flat (a few colours in blocks), up to 4000 x 3000. Both sides start
// from the same PNG file and write a GIF file; both colour reductions of the writer
// are measured. Targets: time at most 1.0x convert's, size at most 1.25x.
//
// Usage: bench_gifwrite [rounds]

#include "BenchSupport.h"

#include "authoring/GifWriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// Builds a photo-like picture where red ramps with x, green with y and blue follows a sine wave
// along diagonals, with noise on every channel; the fixed seed 11 gives the same picture on every
// run.
QImage photoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(12) yields 0..11, so the noise lies in -6..5 and is shared by all three
            // channels of one pixel.
            const int noise = int(random.bounded(12)) - 6;
            // Clamps after adding the noise, so a channel value of 3 with noise -6 becomes 0
            // rather than wrapping.
            const auto c = [noise](double v) { return qBound(0, int(v) + noise, 255); };
            // Before noise the blue term stays between 38 and 218, since the sine is within -1..1.
            line[x] = qRgb(c(255.0 * x / width), c(255.0 * y / height), c(128 + 90 * std::sin((x + 2 * y) / 40.0)));
        }
    }
    return image;
}

// Builds a flat picture from seven colours in 97 x 61 blocks, with the x*y/5000 term shifting the
// colour so the blocks do not form a plain repeating grid.
QImage flat(int width, int height)
{
    static const QRgb colors[] = {qRgb(255, 255, 255), qRgb(20, 40, 160), qRgb(200, 30, 30),  qRgb(250, 200, 0),
                                  qRgb(30, 140, 60),   qRgb(0, 0, 0),     qRgb(120, 120, 120)};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = colors[((x / 97) + (y / 61) * 3 + (x * y / 5000)) % 7];
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform only when none is set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A zero, negative or non-numeric argument (atoi gives 0) becomes one round.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    // Empty when convert is not on the PATH, and then only our writer is timed.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    QTemporaryDir dir;
    struct Case {
        const char *kind;
        int width, height;
    };
    const Case cases[] = {{"photo", 640, 480}, {"photo", 1920, 1080}, {"photo", 4000, 3000},
                          {"flat", 640, 480},  {"flat", 1920, 1080},  {"flat", 4000, 3000}};
    std::printf("%-6s %-10s %-13s %10s %10s %10s %10s %8s %8s\n", "kind", "size", "reduction", "ours ms", "ours KB",
                "conv ms", "conv KB", "time x", "size x");
    for (const Case &c : cases) {
        const QImage picture = QString::fromLatin1(c.kind) == QLatin1String("photo") ? photoLike(c.width, c.height)
                                                                                     : flat(c.width, c.height);
        const QString input = dir.filePath(QStringLiteral("in.png"));
        // Both sides read this same PNG, so each timing includes decoding it.
        if (!picture.save(input, "PNG"))
            qFatal("cannot write the input picture");
        double theirs = 0;
        qint64 theirSize = 0;
        if (!convert.isEmpty()) {
            std::vector<double> times;
            const QString out = dir.filePath(QStringLiteral("convert.gif"));
            for (int i = 0; i < rounds; ++i) {
                QElapsedTimer timer;
                timer.start();
                QProcess process;
                // The timing of convert includes starting its process.
                process.start(convert, {input, out});
                if (!process.waitForFinished(600000) || process.exitCode() != 0)
                    qFatal("convert failed");
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            // Uses the median of the rounds, so one slow round does not skew the result.
            theirs = BenchSupport::median(times);
            // The size comes from the file the last round wrote.
            theirSize = QFileInfo(out).size();
        }
        // Both reductions are compared against the one convert result measured above.
        for (const auto &[name, reduction] : {std::pair{"median cut", GifWriter::Reduction::MedianCut},
                                              std::pair{"Qt diffusion", GifWriter::Reduction::QtDiffusion}}) {
            std::vector<double> times;
            const QString out = dir.filePath(QStringLiteral("ours.gif"));
            for (int i = 0; i < rounds; ++i) {
                QElapsedTimer timer;
                timer.start();
                // Reads the PNG inside the timed region to match convert, which also decodes its
                // input.
                const QImage read(input);
                QString error;
                if (!GifWriter::write(read, out, &error, reduction))
                    qFatal("our GIF writer failed: %s", qPrintable(error));
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            const double ours = BenchSupport::median(times);
            const qint64 ourSize = QFileInfo(out).size();
            std::printf("%-6s %4dx%-5d %-13s %10.1f %10.1f", c.kind, c.width, c.height, name, ours, ourSize / 1024.0);
            if (convert.isEmpty())
                std::printf("   (convert not installed, no ratio)\n");
            else
                std::printf(" %10.1f %10.1f %8.2f %8.2f\n", theirs, theirSize / 1024.0, ours / theirs,
                            double(ourSize) / double(theirSize));
        }
    }
    return 0;
}
