// Speed of the Files page's picture preview: a generated 24-megapixel JPEG and a big PNG
// read at the size a 200 x 150 pane shows them, against ImageMagick's
// "convert -thumbnail" on the same files when it is installed (imagemagick).
//
// Usage: bench_imagepreview [rounds]

#include "shell/FileBrowser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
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
        std::printf("%s %dx%d -> %dx%d: preview %.1f ms", qPrintable(file.section(QLatin1Char('/'), -1)), size.width(),
                    size.height(), shown.width(), shown.height(), ours);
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
    return 0;
}
