// Picture sizes read from the header alone (the size written into <img>, the file
// browser's size): a picture whose pixels decode, turned as the preview turns it, has
// the size the header read gave. A damaged PNG never costs more memory than its pixels.

#include "FuzzSupport.h"

#include "shell/PictureFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    QByteArray bytes = Fuzz::bytes(data, size);
    QBuffer headerBuffer(&bytes);
    headerBuffer.open(QIODevice::ReadOnly);
    QImageReader header(&headerBuffer);
    const QSize natural = NaturalImageSize(header);
    FUZZ_CHECK(natural.width() >= 0 && natural.height() >= 0,
               QStringLiteral("negative size %1x%2").arg(natural.width()).arg(natural.height()));
    // Only small pictures are decoded: the header alone is what the program reads of a big one.
    if (natural.isEmpty() || qint64(natural.width()) * natural.height() > 1 << 20)
        return 0;
    QBuffer pixelsBuffer(&bytes);
    pixelsBuffer.open(QIODevice::ReadOnly);
    QImageReader pixels(&pixelsBuffer);
    pixels.setAutoTransform(true);
    // As the program decodes a picture: a PNG whose chunks claim more than the file holds
    // is refused before libpng sets memory aside for them.
    const QImage image = ReadImagePixels(pixels);
    if (image.isNull())
        return 0;
    // GIFs are left out of the comparison: Qt's GIF reader gives the first frame's size
    // as the header's and decodes onto the logical screen, which may differ from it
    // (corpus: gif-screen-without-height.gif, gif-screen-taller-than-frame.gif). The
    // header read still runs above.
    if (bytes.startsWith("GIF"))
        return 0;
    FUZZ_CHECK(image.size() == natural, QStringLiteral("header says %1x%2, the picture shows %3x%4")
                                            .arg(natural.width())
                                            .arg(natural.height())
                                            .arg(image.width())
                                            .arg(image.height()));
    return 0;
}
