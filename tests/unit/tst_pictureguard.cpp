// The guard every picture read goes through. Damaged pictures of every kind read here (the
// files of tests/data/pictures: PNG chunks and JPEG scans that claim gigabytes, headers
// that claim more pixels than the file holds bytes for), well-formed pictures beyond the
// bounds, and kinds the program does not read are refused before any decoder reads them,
// by every picture reader of the program, each within the time and memory a read may take;
// sound pictures of every kind still read.

#include "PngBytes.h"
#include "ProcessUse.h"
#include "TestBytes.h"
#include "TestSupport.h"

#include "authoring/GifWriter.h"
#include "authoring/PictureIO.h"
#include "shell/FileBrowser.h"
#include "shell/FileListIcons.h"
#include "shell/PictureFiles.h"
#include "shell/PictureGuard.h"
#include "shell/PictureTextView.h"
#include "sitetools/TableDesignText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <functional>

using PictureGuard::Verdict;
using TableDesigns::Inline;
using TableDesigns::Paragraph;

namespace
{

// A read may take a second and 300 MB of memory; on a machine five times slower the
// second is five. A refused read takes almost nothing: what the damaged files would have
// cost is seconds and gigabytes.
constexpr double kReadSeconds = 5.0;
constexpr double kReadMb = 300.0;

QString fixture(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("TESSALINE_TEST_DATA")) + QStringLiteral("/pictures/") + name;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray be16(int value)
{
    QByteArray bytes;
    bytes.append(char((value >> 8) & 0xff));
    bytes.append(char(value & 0xff));
    return bytes;
}

// A JPEG of three components claiming the size, with Huffman tables whose one-bit codes
// say "no difference" (DC) and "no more" (AC), and the coded data given: zero bytes are
// those codes for every block. A progressive one has its first scan only, of DC values.
QByteArray claimingJpeg(int width, int height, bool progressive, const QByteArray &coded)
{
    const auto oneCodeTable = [](char tableClass) {
        return QByteArray("\xff\xc4", 2) + be16(20) + QByteArray(1, tableClass) + QByteArray(1, '\1') +
               QByteArray(15, '\0') + QByteArray(1, '\0');
    };
    QByteArray out("\xff\xd8", 2);
    out += QByteArray("\xff\xdb", 2) + be16(67) + QByteArray(1, '\0') + QByteArray(64, '\1');
    out += QByteArray("\xff", 1) + char(progressive ? 0xc2 : 0xc0) + be16(17) + char(8) + be16(height) + be16(width);
    out += QByteArray("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    out += oneCodeTable('\x00') + oneCodeTable('\x10');
    out += QByteArray("\xff\xda", 2) + be16(12) + QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00", 8) +
           (progressive ? QByteArray("\x00\x00", 2) : QByteArray("\x3f\x00", 2));
    return out + coded + QByteArray("\xff\xd9", 2);
}

// A flat PNG stored interlaced (Adam7): seven passes of rows, each row after its filter byte.
QByteArray interlacedPng(int width, int height)
{
    using namespace PngBytes;
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray rows;
    for (const auto &pass : passes) {
        const int across = (width - pass[0] + pass[2] - 1) / pass[2];
        const int down = (height - pass[1] + pass[3] - 1) / pass[3];
        for (int y = 0; across > 0 && y < down; ++y)
            rows += QByteArray(1, '\0') + QByteArray("\x10\x80\x80").repeated(across);
    }
    const QByteArray ihdr = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x01", 5);
    // qCompress gives a zlib stream after four bytes of its own.
    return Signature + chunk("IHDR", ihdr) + chunk("IDAT", qCompress(rows).mid(4)) + chunk("IEND", QByteArray());
}

// A PNG claiming the size whose image data are as long as deflate needs at its best ratio
// for the rows, but no deflate stream: the guard admits its bytes, no decoder gets far.
QByteArray claimingPng(quint32 width, quint32 height)
{
    using namespace PngBytes;
    const QByteArray ihdr = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    const qint64 rows = qint64(height) * (1 + 3 * qint64(width));
    return Signature + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(rows / 1032 + 1, '\1')) +
           chunk("IEND", QByteArray());
}

QByteArray svgOfSize(const QString &width, const QString &height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 10 10\">"
                          "<rect width=\"10\" height=\"10\" fill=\"green\"/></svg>")
        .arg(width, height)
        .toUtf8();
}

// The picture a text document has for an address, as its layout draws it.
QImage documentPicture(QTextDocument *document, const QUrl &url)
{
    const QVariant resource = document->resource(QTextDocument::ImageResource, url);
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    QImage decoded;
    if (resource.userType() == QMetaType::QByteArray)
        decoded.loadFromData(resource.toByteArray());
    return decoded;
}

} // namespace

class TestPictureGuard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo(fixture(QStringLiteral("text-chunk-claims-1.5gb.png"))).isFile(),
                 "TESSALINE_TEST_DATA names no folder with the pictures");
    }

    // What the guard finds in each file of tests/data/pictures, and why.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("why");
        const QString claims = QStringLiteral("a part of it claims more bytes than the file holds");
        QTest::newRow("PNG text chunk") << "text-chunk-claims-1.5gb.png" << Verdict::Damaged << claims;
        QTest::newRow("PNG image data chunk") << "idat-claims-1.5gb.png" << Verdict::Damaged << claims;
        QTest::newRow("PNG without image data")
            << "no-image-data-8000x8000.png" << Verdict::Damaged
            << QStringLiteral("its image data are too short for 8000 x 8000 pixels");
        QTest::newRow("progressive JPEG 30000 x 12000")
            << "progressive-claims-30000x12000.jpg" << Verdict::Damaged
            << QStringLiteral("its image data are too short for 30000 x 12000 pixels");
        QTest::newRow("progressive JPEG 8000 x 8000")
            << "progressive-claims-8000x8000.jpg" << Verdict::Damaged
            << QStringLiteral("its image data are too short for 8000 x 8000 pixels");
        QTest::newRow("baseline JPEG") << "baseline-claims-30000x12000.jpg" << Verdict::Damaged
                                       << QStringLiteral("its image data are too short for 30000 x 12000 pixels");
        QTest::newRow("GIF") << "gif-block-cut-off.gif" << Verdict::Damaged << claims;
        QTest::newRow("BMP") << "bmp-claims-30000x30000.bmp" << Verdict::Damaged
                             << QStringLiteral("its image data are too short for 30000 x 30000 pixels");
        QTest::newRow("WebP") << "webp-chunk-claims-1.5gb.webp" << Verdict::Damaged << claims;
        QTest::newRow("SVG drawing a picture")
            << "svg-draws-damaged-png.svg" << Verdict::Unreadable << QStringLiteral("shows other pictures or files");
        QTest::newRow("TIFF") << "tiff-named-png.png" << Verdict::Unreadable
                              << QStringLiteral("no picture of a kind this program reads");
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(Verdict, verdict);
        QFETCH(QString, why);
        QFile opened(fixture(file));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const PictureGuard::Examination examined = PictureGuard::examine(&opened);
        QCOMPARE(examined.verdict, verdict);
        PictureReader reader(fixture(file));
        QVERIFY(!reader.isOpen());
        QVERIFY2(reader.error().contains(why), qPrintable(reader.error()));
        if (verdict == Verdict::Damaged)
            QVERIFY2(reader.error().startsWith(QLatin1String("The picture is damaged or too large: ")),
                     qPrintable(reader.error()));
    }

    // Each damaged or refused file through each of the program's picture readers: nothing
    // decoded, the reason given where the reader gives one, and each read within the
    // time and memory a read may take.
    void everyReaderRefuses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reader");
        const char *readers[] = {"size",       "thumbnail",    "dialog preview", "side panel preview",
                                 "whole",      "text view",    "data address",   "text browser",
                                 "table cell", "header size"};
        for (const char *file : {"text-chunk-claims-1.5gb.png", "idat-claims-1.5gb.png", "no-image-data-8000x8000.png",
                                 "progressive-claims-30000x12000.jpg", "progressive-claims-8000x8000.jpg",
                                 "baseline-claims-30000x12000.jpg", "gif-block-cut-off.gif",
                                 "bmp-claims-30000x30000.bmp", "webp-chunk-claims-1.5gb.webp",
                                 "svg-draws-damaged-png.svg", "tiff-named-png.png"})
            for (const char *reader : readers)
                QTest::addRow("%s %s", file, reader) << QString::fromLatin1(file) << QString::fromLatin1(reader);
    }
    void everyReaderRefuses()
    {
        QFETCH(QString, file);
        QFETCH(QString, reader);
        const QString picture = fixture(file);
        const bool damaged = !file.startsWith(QLatin1String("svg")) && !file.startsWith(QLatin1String("tiff"));
        // Placeholders are 16 pixels a side; the files claim thousands, or 37 x 21 (the TIFF).
        const QSize placeholder(16, 16);
        QString reason;
        QImage image;
        QSize size(-2, -2);
        const ProcessUse::Spent spent = ProcessUse::measure([&] {
            if (reader == QLatin1String("size")) {
                size = NaturalImageSize(picture, &reason);
            } else if (reader == QLatin1String("thumbnail")) {
                image = ReadThumbnail(picture, ThumbnailSize, &reason);
            } else if (reader == QLatin1String("dialog preview")) {
                image = ReadPictureInSquare(picture, 160, &reason);
            } else if (reader == QLatin1String("side panel preview")) {
                image = ReadPreviewImage(picture, QSize(300, 300), &size, &reason);
            } else if (reader == QLatin1String("whole")) {
                ReadPicture(picture, &image, &reason);
            } else if (reader == QLatin1String("text view")) {
                image = PictureForTextView(QUrl::fromLocalFile(picture), QUrl(), &reason);
            } else if (reader == QLatin1String("data address")) {
                const QUrl address(QStringLiteral("data:image/png;base64,") +
                                   QString::fromLatin1(fileBytes(picture).toBase64()));
                image = PictureForTextView(address, QUrl(), &reason);
            } else if (reader == QLatin1String("text browser")) {
                PictureTextBrowser browser;
                browser.resize(400, 300);
                const QUrl url = QUrl::fromLocalFile(picture);
                browser.setHtml(QStringLiteral("<html><body background=\"%1\"><img src=\"%1\"></body></html>")
                                    .arg(url.toString()));
                browser.document()->documentLayout()->documentSize();
                image = documentPicture(browser.document(), url);
            } else if (reader == QLatin1String("table cell")) {
                // As large as a design may give a picture.
                QTextDocument document;
                TableDesignText::fill(&document, {Paragraph{{}, {Inline::picture(picture, 20000, 20000)}}});
                document.documentLayout()->documentSize();
                image = documentPicture(&document, QUrl::fromLocalFile(picture));
            } else {
                QFile opened(picture);
                QVERIFY(opened.open(QIODevice::ReadOnly));
                PictureReader header(&opened);
                size = header.naturalSize();
                reason = header.error();
            }
        });
        if (reader == QLatin1String("text view") || reader == QLatin1String("data address") ||
            reader == QLatin1String("text browser")) {
            QCOMPARE(image.size(), placeholder); // a picture all the same: the view reads nothing itself
        } else if (reader == QLatin1String("table cell")) {
            QCOMPARE(image.size(), QSize(1, 1)); // grey, drawn at the item's size
            QCOMPARE(image.pixel(0, 0), QColor(Qt::lightGray).rgb());
        } else {
            QVERIFY(image.isNull());
        }
        if (size != QSize(-2, -2))
            QVERIFY2(size.isEmpty(), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        const bool reasonGiven = reader != QLatin1String("text browser") && reader != QLatin1String("table cell");
        if (reasonGiven && damaged)
            QVERIFY2(reason.contains(QLatin1String("damaged or too large")), qPrintable(reason));
        if (reader == QLatin1String("whole") || reader == QLatin1String("header size"))
            QVERIFY2(!reason.isEmpty(), "refused without a word");
        QVERIFY2(spent.seconds < kReadSeconds, qPrintable(QStringLiteral("%1 CPU seconds").arg(spent.seconds)));
        QVERIFY2(spent.mb >= 0 && spent.mb < kReadMb, qPrintable(QStringLiteral("%1 MB").arg(spent.mb)));
    }

    // Well-formed pictures whose decoding would take more memory or work than a read may:
    // their size still comes from the header, every decode is refused, and saying so costs
    // nothing like what the decode would have.
    void soundButTooLargeToDecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("thumbnail"); // whether a thumbnail still reads
        // 8000 x 8000 in three full components: libjpeg would keep 384 MB of coefficients for
        // a thumbnail as for the whole picture. Its coded data say "no difference" for
        // each of its three million blocks.
        QTest::newRow("progressive JPEG 8000 x 8000")
            << claimingJpeg(8000, 8000, true, QByteArray(3 * 1000 * 1000 / 8 + 8, '\0')) << QSize(8000, 8000)
            << false;
        QTest::newRow("baseline JPEG 8000 x 8000, thumbnail decoded small")
            << claimingJpeg(8000, 8000, false, QByteArray(3 * 1000 * 1000 / 4 + 8, '\0')) << QSize(8000, 8000)
            << true;
        QTest::newRow("PNG 16000 x 16000") << claimingPng(16000, 16000) << QSize(16000, 16000) << false;
        QTest::newRow("SVG 100000 x 100000, drawn small")
            << svgOfSize(QStringLiteral("100000"), QStringLiteral("100000")) << QSize(100000, 100000) << true;
    }
    void soundButTooLargeToDecode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(bool, thumbnail);
        const QString file = path(QStringLiteral("large"));
        QVERIFY(writeBytes(file, bytes));
        QCOMPARE(NaturalImageSize(file), size);
        QImage whole;
        QString error;
        const ProcessUse::Spent spent = ProcessUse::measure([&] { ReadPicture(file, &whole, &error); });
        QVERIFY(whole.isNull());
        QVERIFY2(error.contains(QLatin1String("damaged or too large")), qPrintable(error));
        QString refusal;
        const QImage small = ReadThumbnail(file, ThumbnailSize, &refusal);
        QCOMPARE(!small.isNull(), thumbnail);
        QCOMPARE(refusal.isEmpty(), thumbnail);
        QVERIFY2(spent.seconds < kReadSeconds, qPrintable(QStringLiteral("%1 CPU seconds").arg(spent.seconds)));
        QVERIFY2(spent.mb >= 0 && spent.mb < kReadMb, qPrintable(QStringLiteral("%1 MB").arg(spent.mb)));
    }

    // The memory a read takes, as the guard reckons it, against the bounds.
    void readBounds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("decoderBytes");
        QTest::addColumn<QSize>("scaled");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<bool>("admitted");
        const int jpeg = int(PictureGuard::Kind::Jpeg), png = int(PictureGuard::Kind::Png);
        const qint64 coefficients8000 = 8000LL * 8000 * 3 * 2;
        QTest::newRow("a photo, whole and turned") << jpeg << QSize(6000, 4000) << 0LL << QSize() << true << true;
        QTest::newRow("a photo, thumbnail") << jpeg << QSize(6000, 4000) << 0LL << QSize(100, 66) << false << true;
        QTest::newRow("progressive 8000 x 8000, thumbnail")
            << jpeg << QSize(8000, 8000) << coefficients8000 << QSize(100, 100) << false << false;
        QTest::newRow("baseline 8000 x 8000, whole") << jpeg << QSize(8000, 8000) << 0LL << QSize() << false << false;
        QTest::newRow("baseline 8000 x 8000, thumbnail")
            << jpeg << QSize(8000, 8000) << 0LL << QSize(100, 100) << false << true;
        QTest::newRow("PNG past Qt's limit, whole") << png << QSize(6000, 6000) << 0LL << QSize() << false << false;
        QTest::newRow("PNG past Qt's limit, thumbnail") << png << QSize(6000, 6000) << 0LL << QSize(100, 100) << false
                                                        << true;
        // Too much work for a read of a second, however small the picture it gives.
        QTest::newRow("baseline 30000 x 12000, thumbnail")
            << jpeg << QSize(30000, 12000) << 0LL << QSize(100, 40) << false << false;
    }
    void readBounds()
    {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(qint64, decoderBytes);
        QFETCH(QSize, scaled);
        QFETCH(bool, turned);
        QFETCH(bool, admitted);
        PictureGuard::Claim claim;
        claim.kind = PictureGuard::Kind(kind);
        claim.size = size;
        claim.decoderBytes = decoderBytes;
        claim.decodesScaled = true;
        claim.framePixels = qint64(size.width()) * size.height();
        claim.jpegBlocks = claim.framePixels * 3 / 64;
        claim.pngRawBytes = qint64(size.height()) * (1 + 3LL * size.width());
        QString why;
        const Verdict verdict = PictureGuard::admitRead(claim, scaled, turned, &why);
        QCOMPARE(verdict == Verdict::Admitted, admitted);
        if (!admitted)
            QVERIFY2(why.contains(QLatin1String("memory")) || why.contains(QLatin1String("it claims")), qPrintable(why));
        QVERIFY(PictureGuard::readBytes(claim, scaled, turned) <= PictureGuard::MaxReadBytes || !admitted);
    }

    // Sound pictures of every kind read here: size from the header, thumbnail and whole
    // picture, a text view's picture too.
    void soundPicturesOfEveryKind_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"plain.png", "interlaced.png", "plain.jpg", "progressive.jpg", "plain.gif",
                                 "plain.bmp", "indexed.bmp", "lossy.webp", "lossless.webp", "drawing.svg"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void soundPicturesOfEveryKind()
    {
        QFETCH(QString, name);
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = path(name);
        if (name == QLatin1String("plain.gif")) {
            QVERIFY(GifWriter::write(image, file));
        } else if (name == QLatin1String("drawing.svg")) {
            QVERIFY(writeBytes(file, svgOfSize(QStringLiteral("300"), QStringLiteral("150"))));
        } else if (name == QLatin1String("interlaced.png")) {
            // Qt writes no interlaced PNG; libpng's interlaced form of a flat picture.
            QVERIFY(writeBytes(file, interlacedPng(300, 150)));
        } else {
            QImageWriter writer(file);
            if (name == QLatin1String("progressive.jpg"))
                writer.setProgressiveScanWrite(true);
            if (name == QLatin1String("lossless.webp"))
                writer.setQuality(100);
            const QImage written = name == QLatin1String("indexed.bmp") ? image.convertToFormat(QImage::Format_Indexed8)
                                                                         : image;
            QVERIFY2(writer.write(written), qPrintable(writer.errorString()));
        }
        QCOMPARE(NaturalImageSize(file), QSize(300, 150));
        QCOMPARE(ReadThumbnail(file).size(), QSize(100, 50));
        QImage whole;
        QString error;
        QVERIFY2(ReadPicture(file, &whole, &error), qPrintable(error));
        QCOMPARE(whole.size(), QSize(300, 150));
        QCOMPARE(PictureForTextView(QUrl::fromLocalFile(file), QUrl()).size(), QSize(300, 150));
    }

    // Qt decodes the TIFF under a PNG name; the guard holds every reader to the kinds it
    // checks, so no reader does.
    void otherKindsNeverReachADecoder()
    {
        const QString tiff = fixture(QStringLiteral("tiff-named-png.png"));
        QCOMPARE(QImageReader(tiff).read().size(), QSize(37, 21));
        QCOMPARE(NaturalImageSize(tiff), QSize(0, 0));
        QVERIFY(ReadThumbnail(tiff).isNull());
        QImage image;
        QVERIFY(!ReadPicture(tiff, &image));
    }

    // A text browser left to itself reads the file its page names (the TIFF decodes, 37 x
    // 21); the program's text views get a placeholder for it, a picture for a sound file,
    // drawn at its own size even when decoded smaller.
    void textViewsNeverReadFilesThemselves()
    {
        const QUrl tiff = QUrl::fromLocalFile(fixture(QStringLiteral("tiff-named-png.png")));
        const QString page = QStringLiteral("<html><body><img src=\"%1\"></body></html>");
        QTextBrowser plain;
        plain.setHtml(page.arg(tiff.toString()));
        QCOMPARE(documentPicture(plain.document(), tiff).size(), QSize(37, 21));

        PictureTextBrowser guarded;
        guarded.setHtml(page.arg(tiff.toString()));
        QCOMPARE(documentPicture(guarded.document(), tiff).size(), QSize(16, 16));

        QImage big(3000, 1000, QImage::Format_RGB32);
        big.fill(Qt::yellow);
        const QString bigFile = path(QStringLiteral("big.png"));
        QVERIFY(big.save(bigFile));
        const QUrl bigUrl = QUrl::fromLocalFile(bigFile);
        guarded.setHtml(page.arg(bigUrl.toString()));
        const QImage shown = documentPicture(guarded.document(), bigUrl);
        QVERIFY(shown.width() <= 2048);
        const QSizeF laidOut = shown.deviceIndependentSize();
        QVERIFY2(qAbs(laidOut.width() - 3000) < 1.5 && qAbs(laidOut.height() - 1000) < 1.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(laidOut.width()).arg(laidOut.height())));
        // Laid out at that size too.
        guarded.resize(400, 300);
        guarded.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guarded));
        QVERIFY(guarded.document()->documentLayout()->documentSize().width() >= 2999);
        // Relative addresses with nothing to take them against name no file.
        QCOMPARE(PictureForTextView(QUrl(QStringLiteral("big.png")), QUrl()).size(), QSize(16, 16));
        const QImage relative =
            PictureForTextView(QUrl(QStringLiteral("big.png")), QUrl::fromLocalFile(path(QStringLiteral("page.html"))));
        QVERIFY(qAbs(relative.deviceIndependentSize().width() - 3000) < 1.5);
    }
};

TESSALINE_TEST_MAIN(TestPictureGuard, QApplication)

#include "tst_pictureguard.moc"
