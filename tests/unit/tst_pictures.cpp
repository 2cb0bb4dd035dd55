// Picture files: the natural size read from the header, the GIF writer, and writing
// pictures through the checked write routine.

#include "PngBytes.h"
#include "TestBytes.h"
#include "TestSupport.h"

#include "authoring/GifWriter.h"
#include "authoring/PictureIO.h"
#include "shell/FileBrowser.h"
#include "shell/FileListIcons.h"
#include "shell/PictureFiles.h"
#include "shell/PictureGuard.h"
#include "shell/PictureTextView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>

using namespace PngBytes;

namespace
{

// A PNG file that is only a header: it claims the size, and its one data chunk is empty.
QByteArray headerOnlyPng(quint32 width, quint32 height)
{
    const QByteArray ihdr = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return Signature + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray()) + chunk("IEND", QByteArray());
}

// A picture of one colour, as a file of the format holds it; empty when it cannot be written.
QByteArray encodedPicture(QSize size, Qt::GlobalColor colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
        return {};
    return bytes;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Few colours, with fully transparent corners.
QImage flatPicture()
{
    QImage image(64, 40, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x / 8) * 30, (y / 5) * 30, ((x + y) % 2) * 120));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
            image.setPixel(image.width() - 1 - x, image.height() - 1 - y, qRgba(255, 255, 255, 0));
        }
    return image;
}

// Smooth gradients with noise: thousands of colours, as a photo has.
QImage photoLikePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(16)) - 8;
            const auto channel = [noise](double v) { return qBound(0, int(v) + noise, 255); };
            image.setPixel(x, y,
                           qRgb(channel(255.0 * x / width), channel(255.0 * y / height),
                                channel(128 + 100 * std::sin((x + y) / 20.0))));
        }
    return image;
}

double meanChannelError(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * left.width() * left.height());
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void naturalSizeOfEachFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        for (const char *format : {"png", "jpg", "bmp", "webp", "gif"})
            QTest::newRow(format) << QStringLiteral("small.") + QLatin1String(format) << QByteArray(format);
    }
    void naturalSizeOfEachFormat()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (format == "gif")
            QVERIFY(GifWriter::write(image, path(name)));
        else
            QVERIFY2(image.save(path(name), format.constData()), format.constData());
        QCOMPARE(NaturalImageSize(path(name)), QSize(37, 21));
    }

    void naturalSizeOfSvgIsItsDefaultSize()
    {
        writeBytes(path(QStringLiteral("shape.svg")),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"45\">"
                   "<rect width=\"120\" height=\"45\" fill=\"red\"/></svg>");
        QCOMPARE(NaturalImageSize(path(QStringLiteral("shape.svg"))), QSize(120, 45));
    }

    void naturalSizeReadsOnlyTheHeader()
    {
        // 12000 by 12000 would be 576 MB decoded, past the reader's allocation limit, and its
        // image data are no deflate stream at all: a size that comes back proves nothing was
        // decoded. The data are as long as 12000 rows of pixels at deflate's best ratio need.
        const QByteArray ihdr = bigEndian(12000) + bigEndian(12000) + QByteArray("\x08\x02\x00\x00\x00", 5);
        const qint64 rows = 12000LL * (1 + 3 * 12000);
        const QByteArray png = Signature + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(rows / 1032 + 1, '\x01')) +
                               chunk("IEND", QByteArray());
        const QString file = path(QStringLiteral("huge.png"));
        writeBytes(file, png);
        QVERIFY(QImageReader(file).read().isNull());
        QCOMPARE(NaturalImageSize(file), QSize(12000, 12000));
    }

    // A photo stored 7 by 5 whose EXIF orientation (6) turns it a quarter: it is shown,
    // and its <img> size given, 5 by 7, as the picture dialog's preview shows it.
    void naturalSizeIsTheSizeShown()
    {
        QImage photo(7, 5, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QByteArray jpeg = TestBytes::jpegWithOrientation(photo, 6);
        const QString file = path(QStringLiteral("turned.jpg"));
        writeBytes(file, jpeg);
        QCOMPARE(QImageReader(file).size(), QSize(7, 5));
        QImage shown;
        QString error;
        QVERIFY2(ReadPicture(file, &shown, &error), qPrintable(error));
        QCOMPARE(shown.size(), QSize(5, 7));
        QCOMPARE(NaturalImageSize(file), QSize(5, 7));
    }

    // A photo stored 200 by 100, red on its left half, that the file turns: the file list's
    // thumbnail, the picture dialogs' preview, the side panel's preview and the picture
    // a text view (the image dialog's preview) is given all show it turned, the red half
    // where the turn puts it.
    void picturesShownTurned_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("upright");     // shown taller than wide
        QTest::addColumn<QPointF>("redPoint"); // where the red half is, as a fraction of the size shown
        QTest::newRow("as stored") << 1 << false << QPointF(0.25, 0.5);
        QTest::newRow("upside down") << 3 << false << QPointF(0.75, 0.5);
        QTest::newRow("quarter clockwise") << 6 << true << QPointF(0.5, 0.25);
        QTest::newRow("quarter anticlockwise") << 8 << true << QPointF(0.5, 0.75);
    }
    void picturesShownTurned()
    {
        QFETCH(int, orientation);
        QFETCH(bool, upright);
        QFETCH(QPointF, redPoint);
        QImage photo(200, 100, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                photo.setPixel(x, y, qRgb(255, 0, 0));
        const QString file = path(QStringLiteral("photo%1.jpg").arg(orientation));
        writeBytes(file, TestBytes::jpegWithOrientation(photo, orientation));

        const auto check = [&](const QImage &image, QSize expected, const char *what) {
            QVERIFY2(!image.isNull(), what);
            QCOMPARE(image.size(), upright ? expected.transposed() : expected);
            const QPoint red(int(redPoint.x() * image.width()), int(redPoint.y() * image.height()));
            const QPoint blue(image.width() - 1 - red.x(), image.height() - 1 - red.y());
            QVERIFY2(qRed(image.pixel(red)) > 200 && qBlue(image.pixel(red)) < 60, what);
            QVERIFY2(qBlue(image.pixel(blue)) > 200 && qRed(image.pixel(blue)) < 60, what);
        };
        check(ReadThumbnail(file), QSize(100, 50), "thumbnail");
        check(ReadPictureInSquare(file, 160), QSize(160, 80), "dialog preview");
        // A pane of 117 by 217 leaves 100 by 200 for the picture, the size it is shown at
        // when it is turned a quarter; as stored, its width fits.
        QSize natural;
        const QImage pane = ReadPreviewImage(file, QSize(117, 217), &natural);
        QCOMPARE(natural, upright ? QSize(100, 200) : QSize(200, 100));
        check(pane, upright ? QSize(200, 100) : QSize(100, 50), "side panel preview");
        check(PictureForTextView(QUrl::fromLocalFile(file), QUrl()), QSize(200, 100), "text view");
    }

    // The picture scaled into a square, as the file list's thumbnails (100) and the picture
    // dialogs' preview (160) read it: never enlarged, at least a pixel a side, nothing for
    // what is no readable picture in a regular file.
    void pictureInSquare_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::newRow("wide thumbnail") << QStringLiteral("wide.png") << 100 << QSize(100, 50);
        QTest::newRow("tall thumbnail") << QStringLiteral("tall.png") << 100 << QSize(33, 100);
        QTest::newRow("small thumbnail") << QStringLiteral("small.png") << 100 << QSize(60, 30);
        QTest::newRow("thin line") << QStringLiteral("line.png") << 100 << QSize(100, 1);
        QTest::newRow("wide preview") << QStringLiteral("wide.png") << 160 << QSize(160, 80);
        QTest::newRow("tall preview") << QStringLiteral("tall.png") << 160 << QSize(53, 160);
        QTest::newRow("small preview") << QStringLiteral("small.png") << 160 << QSize(60, 30);
        QTest::newRow("gif preview") << QStringLiteral("wide.gif") << 160 << QSize(160, 80);
        QTest::newRow("not a picture") << QStringLiteral("notes.png") << 160 << QSize();
        QTest::newRow("folder") << QStringLiteral("folder.png") << 100 << QSize();
        QTest::newRow("missing") << QStringLiteral("missing.png") << 100 << QSize();
    }
    void pictureInSquare()
    {
        QFETCH(QString, name);
        QFETCH(int, side);
        QFETCH(QSize, size);
        const auto picture = [this](const char *file, int width, int height) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::red);
            const QString target = path(QString::fromLatin1(file));
            return target.endsWith(QLatin1String(".gif")) ? GifWriter::write(image, target) : image.save(target);
        };
        QVERIFY(picture("wide.png", 400, 200));
        QVERIFY(picture("tall.png", 100, 300));
        QVERIFY(picture("small.png", 60, 30));
        QVERIFY(picture("line.png", 1000, 1));
        QVERIFY(picture("wide.gif", 400, 200));
        writeBytes(path(QStringLiteral("notes.png")), "This is a text file, not a picture.\n");
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.png")));
        const QImage image = ReadPictureInSquare(path(name), side);
        QCOMPARE(image.size(), size.isValid() ? size : QSize(0, 0));
    }

    // A PNG of a few dozen bytes whose chunk after the pixels states a length of 1.8 GB:
    // libpng would set that much memory aside before finding the file short. It is
    // refused as damaged, as is a PNG cut off in its pixel data: its image data chunk
    // claims more bytes than the file holds.
    void damagedPngIsRefusedBeforeDecoding()
    {
        QByteArray png = encodedPicture(QSize(2, 2), Qt::blue, "PNG");
        QVERIFY(!png.isEmpty());
        const qsizetype iend = png.lastIndexOf("IEND") - 4;
        QVERIFY(iend > 8);

        QByteArray damaged = png;
        damaged.insert(iend, bigEndian(1795162150) + QByteArray("tEXt") + QByteArray("Comment\0", 8));
        const QString file = path(QStringLiteral("damaged.png"));
        writeBytes(file, damaged);
        QFile opened(file);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // Refused as a whole, its size as well as its pixels, though its header is whole.
        QCOMPARE(PictureGuard::examine(&opened).verdict, PictureGuard::Verdict::Damaged);
        PictureReader reader(&opened);
        QCOMPARE(reader.naturalSize(), QSize(0, 0));
        QCOMPARE(NaturalImageSize(file), QSize(0, 0));
        QString reason;
        QVERIFY(reader.read(&reason).isNull());
        QVERIFY2(reason.contains(QLatin1String("damaged or too large")), qPrintable(reason));
        QImage read;
        QString error;
        QVERIFY(!ReadPicture(file, &read, &error));
        QVERIFY2(error.contains(file) && error.contains(QLatin1String("damaged or too large")), qPrintable(error));

        // A whole file passes and the device stays where it was; one cut off inside its
        // pixel data, and text, do not.
        QBuffer whole(&png);
        QVERIFY(whole.open(QIODevice::ReadOnly) && whole.seek(5));
        QCOMPARE(PictureGuard::examine(&whole).verdict, PictureGuard::Verdict::Admitted);
        QCOMPARE(whole.pos(), qint64(5));
        QByteArray cut = png.left(png.indexOf("IDAT") + 10);
        QBuffer cutBuffer(&cut);
        QCOMPARE(PictureGuard::examine(&cutBuffer).verdict, PictureGuard::Verdict::Damaged);
        QByteArray text("not a picture");
        QBuffer textBuffer(&text);
        QCOMPARE(PictureGuard::examine(&textBuffer).verdict, PictureGuard::Verdict::Unreadable);
        writeBytes(path(QStringLiteral("whole.png")), png);
        PictureReader wholeReader(path(QStringLiteral("whole.png")));
        QCOMPARE(wholeReader.read().size(), QSize(2, 2));
    }

    void naturalSizeOfNoPicture()
    {
        writeBytes(path(QStringLiteral("notes.png")), "This is a text file, not a picture.\n");
        QCOMPARE(NaturalImageSize(path(QStringLiteral("notes.png"))), QSize(0, 0));
        QCOMPARE(NaturalImageSize(path(QStringLiteral("missing.png"))), QSize(0, 0));
    }

    void gifKeepsAFewColoursExactly_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::newRow("flat with transparent corners") << flatPicture();
        QImage two(5, 3, QImage::Format_RGB32);
        two.fill(Qt::black);
        two.setPixel(2, 1, qRgb(255, 255, 255));
        QTest::newRow("two colours") << two;
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(qRgb(12, 34, 56));
        QTest::newRow("one pixel") << one;
        // 256 colours exactly, all opaque.
        QImage full(16, 16, QImage::Format_RGB32);
        for (int n = 0; n < 256; ++n)
            full.setPixel(n % 16, n / 16, qRgb(n, 255 - n, (n * 7) % 256));
        QTest::newRow("256 colours") << full;
    }
    void gifKeepsAFewColoursExactly()
    {
        QFETCH(QImage, image);
        QByteArray bytes;
        QString error;
        QVERIFY2(GifWriter::encode(image, &bytes, &error), qPrintable(error));
        QVERIFY(bytes.startsWith("GIF89a"));
        QImage back = QImage::fromData(bytes, "GIF");
        QVERIFY(!back.isNull());
        QCOMPARE(back.size(), image.size());
        back = back.convertToFormat(QImage::Format_ARGB32);
        const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb want = expected.pixel(x, y), got = back.pixel(x, y);
                if (qAlpha(want) == 0)
                    QVERIFY2(qAlpha(got) == 0, qPrintable(QStringLiteral("opaque at %1,%2").arg(x).arg(y)));
                else
                    QVERIFY2(got == want, qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                                         .arg(x)
                                                         .arg(y)
                                                         .arg(got, 8, 16)
                                                         .arg(want, 8, 16)));
            }
    }

    void gifReducesAPhotoWithinBounds_data()
    {
        QTest::addColumn<int>("reduction");
        QTest::addColumn<double>("bound");
        // Diffusion trades a larger error per pixel for less banding.
        QTest::newRow("median cut") << int(GifWriter::Reduction::MedianCut) << 12.0;
        QTest::newRow("Qt diffusion") << int(GifWriter::Reduction::QtDiffusion) << 20.0;
    }
    void gifReducesAPhotoWithinBounds()
    {
        QFETCH(int, reduction);
        QFETCH(double, bound);
        const QImage photo = photoLikePicture(320, 240);
        QByteArray bytes;
        QVERIFY(GifWriter::encode(photo, &bytes, nullptr, GifWriter::Reduction(reduction)));
        const QImage back = QImage::fromData(bytes, "GIF");
        QCOMPARE(back.size(), photo.size());
        const double error = meanChannelError(photo, back);
        QVERIFY2(error < bound, qPrintable(QString::number(error)));
        QVERIFY2(error > 0.0, "a picture of thousands of colours cannot come back exactly");
    }

    void gifWriteThatCannotBeMadeLeavesNoFile()
    {
        const QString target = path(QStringLiteral("no/such/folder/a.gif"));
        QString error;
        QVERIFY(!GifWriter::write(flatPicture(), target, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("no"))));
        QVERIFY(!GifWriter::encode(QImage(), nullptr, &error));
    }

    void savePictureJpegQualityReachesTheFile()
    {
        const QImage photo = photoLikePicture(200, 150);
        const QString low = path(QStringLiteral("q30.jpg")), high = path(QStringLiteral("q95.jpg"));
        QVERIFY(SavePicture(photo, low, "jpeg", 30));
        QVERIFY(SavePicture(photo, high, "jpeg", 95));
        QVERIFY2(QFileInfo(low).size() < QFileInfo(high).size(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(QFileInfo(low).size()).arg(QFileInfo(high).size())));
        QCOMPARE(QImageReader(low).format(), QByteArray("jpeg"));
    }

    void savePictureFailureNamesTheFile()
    {
        const QString target = path(QStringLiteral("missing-folder/a.png"));
        QString error;
        QVERIFY(!SavePicture(flatPicture(), target, "png", -1, &error));
        QVERIFY2(error.contains(target), qPrintable(error));
        QVERIFY(!QFileInfo::exists(target));
    }

    void readPictureCountsFramesAndNamesTheFile()
    {
        QImage image;
        QString error;
        writeBytes(path(QStringLiteral("text.gif")), "not a picture");
        QVERIFY(!ReadPicture(path(QStringLiteral("text.gif")), &image, &error));
        QVERIFY(error.contains(path(QStringLiteral("text.gif"))));
        int frames = 0;
        QVERIFY(GifWriter::write(flatPicture(), path(QStringLiteral("still.gif"))));
        QVERIFY(ReadPicture(path(QStringLiteral("still.gif")), &image, &error, &frames));
        QCOMPARE(frames, 1);
        QCOMPARE(image.size(), flatPicture().size());
    }

    void pictureFormatFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpg") << "a.JPG" << QByteArray("jpeg");
        QTest::newRow("jpeg") << "a.jpeg" << QByteArray("jpeg");
        QTest::newRow("gif") << "a.gif" << QByteArray("gif");
        QTest::newRow("png") << "a.Png" << QByteArray("png");
        QTest::newRow("bmp") << "a.bmp" << QByteArray("bmp");
        QTest::newRow("none") << "a" << QByteArray();
        QTest::newRow("other") << "a.tif" << QByteArray();
    }
    void pictureFormatFor()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QCOMPARE(PictureFormatFor(name), format);
    }
};

TESSALINE_TEST_MAIN(TestPictures, QGuiApplication)
#include "tst_pictures.moc"
