// What the image dialog writes: the thumbnail's size and name and the img element,
// on tables of values.

#include "TestSupport.h"

#include "authoring/ImageMarkup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Each _data slot fills a table, and the slot of the same name runs once per row, fetching the
// columns by name with QFETCH; the functions under test take plain values and return plain
// results.
class TestImageMarkup : public QObject
{
    Q_OBJECT

private slots:
    // FitThumbnail scales by one factor so the picture fits inside the box, never enlarges it, and
    // rounds half to even; the rows cover the width-bound case, the height-bound case and zero
    // sides.
    void fitThumbnail_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("smaller both ways keeps its size") << QSize(40, 30) << QSize(50, 50) << QSize(40, 30);
        // 400x300 into 50x50: the factor is min(50/400, 50/300) = 0.125, so 400 becomes 50 and 300
        // becomes 37.5, which rounds to the even 38.
        QTest::newRow("37.5 rounds to the even 38") << QSize(400, 300) << QSize(50, 50) << QSize(50, 38);
        // 1000x250: the factor 50/1000 = 0.05 gives 50 by 12.5, and the half goes down to the even
        // 12, not up to 13.
        QTest::newRow("12.5 rounds to the even 12") << QSize(1000, 250) << QSize(50, 50) << QSize(50, 12);
        QTest::newRow("tall picture") << QSize(300, 600) << QSize(50, 50) << QSize(25, 50);
        QTest::newRow("exactly the box") << QSize(50, 50) << QSize(50, 50) << QSize(50, 50);
        // Only the height is over: the factor 50/60 scales the width 40 to 33.33, which rounds to
        // 33.
        QTest::newRow("too high only") << QSize(40, 60) << QSize(50, 50) << QSize(33, 50);
        // The smaller ratio wins: 1000/200 = 5 would enlarge and 10/100 = 0.1 shrinks, so 0.1
        // applies and gives 20x10.
        QTest::newRow("wide box") << QSize(200, 100) << QSize(1000, 10) << QSize(20, 10);
        // A zero side in the picture or in the box gives 0x0, as this row and the next two expect.
        QTest::newRow("zero width") << QSize(0, 30) << QSize(50, 50) << QSize(0, 0);
        QTest::newRow("zero height") << QSize(30, 0) << QSize(50, 50) << QSize(0, 0);
        QTest::newRow("zero box") << QSize(30, 30) << QSize(0, 50) << QSize(0, 0);
    }
    void fitThumbnail()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        QCOMPARE(FitThumbnail(picture, box), expected);
    }

    // ThumbnailPath puts the prefix before the picture's name in the picture's own folder and
    // swaps the last extension for .gif or .jpg; an empty expected path means the call refuses.
    void thumbnailPath_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("expected"); // empty: refused
        // An empty prefix falls back to tn_, as the expected name shows.
        QTest::newRow("empty prefix, GIF") << "/w/img/photo.jpg"
                                           << "" << true << "/w/img/tn_photo.gif";
        QTest::newRow("JPG") << "/w/img/photo.png"
                             << "tn_" << false << "/w/img/tn_photo.jpg";
        // Only the last extension is swapped, so a.b.png keeps a.b in the thumbnail's name.
        QTest::newRow("own prefix, dots in the name") << "/w/a.b.png"
                                                      << "small-" << false << "/w/small-a.b.jpg";
        // A prefix holding a slash would place the thumbnail in another folder; this row and the
        // next expect a refusal whether the slash leads up or down.
        QTest::newRow("prefix holding a slash") << "/w/photo.jpg"
                                                << "../" << false << "";
        QTest::newRow("prefix that is a folder") << "/w/photo.jpg"
                                                 << "sub/tn_" << true << "";
    }
    void thumbnailPath()
    {
        QFETCH(QString, picture);
        QFETCH(QString, prefix);
        QFETCH(bool, gif);
        QFETCH(QString, expected);
        QString error;
        QCOMPARE(ThumbnailPath(picture, prefix, gif, &error), expected);
        // The error text is set exactly when the path is refused and stays empty on success.
        QCOMPARE(error.isEmpty(), !expected.isEmpty());
    }

    // A real symbolic link is made in a temporary folder; the two names differ, so the refusal has
    // to come from the files themselves.
    void thumbnailPathNeverThePictureItself()
    {
        QTemporaryDir dir;
        // photo.jpg is a link to tn_photo.jpg: the thumbnail would overwrite the picture.
        QFile real(dir.filePath(QStringLiteral("tn_photo.jpg")));
        QVERIFY(real.open(QIODevice::WriteOnly));
        real.write("jpeg");
        real.close();
        QVERIFY(QFile::link(real.fileName(), dir.filePath(QStringLiteral("photo.jpg"))));
        QString error;
        QCOMPARE(ThumbnailPath(dir.filePath(QStringLiteral("photo.jpg")), QStringLiteral("tn_"), false, &error),
                 QString());
        QVERIFY(error.contains(QLatin1String("picture itself")));
        // As GIF the name differs, so that is fine.
        QCOMPARE(ThumbnailPath(dir.filePath(QStringLiteral("photo.jpg")), QStringLiteral("tn_"), true),
                 dir.filePath(QStringLiteral("tn_photo.gif")));
    }

    // Each row sets every ImageValues field the markup uses; border is fixed to 0 in the slot
    // below, so every expected tag carries border="0".
    void buildImageMarkup_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("includeSize");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("markup");
        // With no page address to be relative to, src is an absolute file URL with the space
        // percent-encoded.
        QTest::newRow("untitled: absolute file URL")
            << "/home/u/pics/a b.png"
            << ""
            << "" << true << "40"
            << "30"
            << "Default (None)"
            << "" << false
            << "<img src=\"file:///home/u/pics/a%20b.png\" width=\"40\" height=\"30\" alt=\"\" border=\"0\">";
        // Once the page is saved, src is relative to the page's folder: /site/img/a.png from
        // /site/index.html gives img/a.png.
        QTest::newRow("saved: relative to the page")
            << "/site/img/a.png"
            << "/site/index.html"
            << "" << true << "40"
            << "30"
            << "Default (None)"
            << "Logo" << false << "<img src=\"img/a.png\" width=\"40\" height=\"30\" alt=\"Logo\" border=\"0\">";
        // A link target wraps the img in an a element, and the href is the link text as typed.
        QTest::newRow("link around the picture")
            << "/site/tn_a.jpg"
            << "/site/index.html"
            << "a.png" << true << "50"
            << "38"
            << "Default (None)"
            << "" << false
            << "<a href=\"a.png\"><img src=\"tn_a.jpg\" width=\"50\" height=\"38\" alt=\"\" border=\"0\"></a>";
        // With includeSize off, width and height are dropped even though values are given; a
        // chosen alignment comes after border, while Default (None) writes no align.
        QTest::newRow("alignment after the border")
            << "/site/a.png"
            << "/site/index.html"
            << "" << false << "40"
            << "30"
            << "absmiddle"
            << "" << false << "<img src=\"a.png\" alt=\"\" border=\"0\" align=\"absmiddle\">";
        // The absolute flag adds a style attribute with a z-index and absolute position, as the
        // last attribute.
        QTest::newRow("absolute style last")
            << "/site/a.png"
            << "/site/index.html"
            << "" << true << "1"
            << "2"
            << "left"
            << "" << true
            << "<img src=\"a.png\" width=\"1\" height=\"2\" alt=\"\" border=\"0\" align=\"left\" "
               "style=\"Z-INDEX: 100; POSITION: absolute;\">";
        // includeSize with empty fields still writes both attributes, empty.
        QTest::newRow("empty sizes stay empty")
            << "/site/a.png"
            << "/site/index.html"
            << "" << true << ""
            << ""
            << "Default (None)"
            << "" << false << "<img src=\"a.png\" width=\"\" height=\"\" alt=\"\" border=\"0\">";
        // Typed width and height pass unchecked; in href and alt, a bare &, quotes and angle
        // brackets are escaped, while the &copy; already in the alt text is kept as it is.
        QTest::newRow("typed values escaped")
            << "/site/a.png"
            << "/site/index.html"
            << "page.html?a=1&b=2" << true << "50%"
            << "auto"
            << "Default (None)"
            << "Our logo & \"mark\" <b> &copy;" << false
            << "<a href=\"page.html?a=1&amp;b=2\"><img src=\"a.png\" width=\"50%\" height=\"auto\" "
               "alt=\"Our logo &amp; &quot;mark&quot; &lt;b&gt; &copy;\" border=\"0\"></a>";
    }
    void buildImageMarkup()
    {
        QFETCH(QString, picture);
        QFETCH(QString, base);
        QFETCH(QString, link);
        QFETCH(bool, includeSize);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, align);
        QFETCH(QString, alt);
        QFETCH(bool, absolute);
        QFETCH(QString, markup);
        ImageValues v;
        v.picturePath = picture;
        v.urlBase = base;
        v.linkTo = link;
        v.includeSize = includeSize;
        v.width = width;
        v.height = height;
        v.align = align;
        v.border = QStringLiteral("0");
        v.altText = alt;
        v.absolute = absolute;
        QCOMPARE(BuildImageMarkup(v), markup);
    }

    // The preview page is not the inserted markup: its expected link is foo.html although linkTo
    // is x.html, it has no alt, align comes before border, and src is a file URL since v has no
    // urlBase.
    void previewHtml()
    {
        ImageValues v;
        v.picturePath = QStringLiteral("/p/a b.png");
        v.linkTo = QStringLiteral("x.html");
        v.width = QStringLiteral("4");
        v.height = QStringLiteral("3");
        v.align = QStringLiteral("right");
        v.border = QStringLiteral("2");
        v.altText = QStringLiteral("never shown");
        QCOMPARE(ImagePreviewHtml(v), QStringLiteral("<html><body>\r\n<a href=\"foo.html\"><img "
                                                     "src=\"file:///p/a%20b.png\" width=\"4\" height=\"3\" "
                                                     "align=\"right\" border=\"2\"></a>\r\n</body></html>"));
        // Without a link, size or alignment, the preview tag holds only src and border; the first
        // entry of ImageAlignItems writes no align attribute.
        v.linkTo.clear();
        v.includeSize = false;
        v.align = ImageAlignItems().constFirst();
        QCOMPARE(ImagePreviewHtml(v),
                 QStringLiteral("<html><body>\r\n<img src=\"file:///p/a%20b.png\" border=\"2\">\r\n</body></html>"));
    }
};

TESSALINE_TEST_MAIN(TestImageMarkup, QCoreApplication)
#include "tst_imagemarkup.moc"
