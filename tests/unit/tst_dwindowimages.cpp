// The window library's default pictures: the committed GIF files hold exactly what the
// generator draws, so the files can be made again from the code.

#include "authoring/DWindowImages.h"
#include "authoring/GifWriter.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class TestDWindowImages : public QObject
{
    Q_OBJECT

private slots:
    void committedFilesMatchGenerator_data();
    void committedFilesMatchGenerator();
};

namespace
{
// Pixel by pixel, fully transparent pixels counted equal whatever their colour.
bool samePixels(const QImage &a, const QImage &b, QString *where)
{
    if (a.size() != b.size()) {
        *where = QStringLiteral("size");
        return false;
    }
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            if (qAlpha(p) == 0 && qAlpha(q) == 0)
                continue;
            if (p != q) {
                *where = QStringLiteral("%1,%2").arg(column).arg(row);
                return false;
            }
        }
    return true;
}
} // namespace

void TestDWindowImages::committedFilesMatchGenerator_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QImage>("drawn");
    QTest::newRow("close box") << QStringLiteral("closebox.gif") << DWindowImages::closeBox();
    QTest::newRow("resize box") << QStringLiteral("resize_blue.gif") << DWindowImages::resizeBox();
}

void TestDWindowImages::committedFilesMatchGenerator()
{
    QFETCH(QString, file);
    QFETCH(QImage, drawn);
    const QString path = qEnvironmentVariable("TESSALINE_DATA_DIR") + QStringLiteral("/Samples/img/") + file;
    const QImage committed(path);
    QVERIFY2(!committed.isNull(), qPrintable(path));
    QString where;
    QVERIFY2(samePixels(committed, drawn, &where), qPrintable(where));
    // The picture has both opaque and transparent pixels, so the test above compares something.
    int transparent = 0;
    for (int row = 0; row < drawn.height(); ++row)
        for (int column = 0; column < drawn.width(); ++column)
            transparent += qAlpha(drawn.pixel(column, row)) == 0 ? 1 : 0;
    QVERIFY(transparent > 0 && transparent < drawn.width() * drawn.height());

    // Written again, it reads back the same.
    QTemporaryDir dir;
    QString error;
    QVERIFY2(GifWriter::write(drawn, dir.filePath(file), &error), qPrintable(error));
    QVERIFY(samePixels(QImage(dir.filePath(file)), drawn, &where));
}

QTEST_GUILESS_MAIN(TestDWindowImages)
#include "tst_dwindowimages.moc"
