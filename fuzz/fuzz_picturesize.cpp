// Pictures as the program reads them, every read through PictureReader and its guard:
// the size read from the header (the size written into <img>, the file browser's size),
// the file list's thumbnail, the picture dialogs' preview, the side panel's preview, a
// text view's picture (from a file and from a data: address) and the whole picture. The
// examination and the readers agree on what they refuse; a picture whose pixels decode,
// turned as the preview turns it, has the size the header read gave. The replay's limits
// bound the time and memory of all these reads of one input together.

#include "FuzzSupport.h"

#include "shell/FileBrowser.h"
#include "shell/FileListIcons.h"
#include "shell/PictureFiles.h"
#include "shell/PictureGuard.h"
#include "shell/PictureTextView.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

namespace
{

bool fits(const QImage &image, int side)
{
    return image.isNull() || (image.width() <= side && image.height() <= side);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    QByteArray bytes = Fuzz::bytes(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const PictureGuard::Examination examined = PictureGuard::examine(&buffer);
    FUZZ_CHECK(buffer.pos() == 0, QStringLiteral("the examination moved the device to %1").arg(buffer.pos()));
    FUZZ_CHECK(examined.verdict != PictureGuard::Verdict::Admitted || examined.claim.kind != PictureGuard::Kind::None,
               QStringLiteral("admitted with no kind"));

    PictureReader header(&buffer);
    const QSize natural = header.naturalSize();
    FUZZ_CHECK(natural.width() >= 0 && natural.height() >= 0,
               QStringLiteral("negative size %1x%2").arg(natural.width()).arg(natural.height()));
    FUZZ_CHECK(header.isOpen() || !header.error().isEmpty(), QStringLiteral("refused without a reason"));
    FUZZ_CHECK(header.isOpen() || natural.isEmpty(), QStringLiteral("a refused picture has a size"));
    const bool damaged = examined.verdict == PictureGuard::Verdict::Damaged ||
                         examined.verdict == PictureGuard::Verdict::TooLarge;
    FUZZ_CHECK(!damaged || header.error().contains(QLatin1String("damaged or too large")),
               QStringLiteral("refused as damaged without saying so: ") + header.error());

    // The program's readers take files.
    const QString path = Fuzz::homeFolder() + QStringLiteral("/picture");
    Fuzz::writeFile(path, bytes);
    QString error;
    const QSize fileSize = NaturalImageSize(path, &error);
    FUZZ_CHECK(fileSize == natural, QStringLiteral("the file's size %1x%2, the buffer's %3x%4")
                                        .arg(fileSize.width())
                                        .arg(fileSize.height())
                                        .arg(natural.width())
                                        .arg(natural.height()));
    FUZZ_CHECK(fits(ReadThumbnail(path), ThumbnailSize), QStringLiteral("a thumbnail larger than its square"));
    FUZZ_CHECK(fits(ReadPictureInSquare(path, 160), 160), QStringLiteral("a preview larger than its square"));
    QSize previewSize;
    const QImage preview = ReadPreviewImage(path, QSize(217, 167), &previewSize);
    FUZZ_CHECK(previewSize.isValid() == header.isOpen(), QStringLiteral("the side panel disagrees on the refusal"));
    FUZZ_CHECK(fits(preview, 200), QStringLiteral("a side panel preview larger than its pane"));
    // A text view always gets a picture, a placeholder where it gets none, so it never
    // reads the file itself.
    FUZZ_CHECK(!PictureForTextView(QUrl::fromLocalFile(path), QUrl()).isNull(),
               QStringLiteral("a text view got no picture for a file"));
    if (bytes.size() <= 65536) {
        const QUrl address(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()));
        FUZZ_CHECK(!PictureForTextView(address, QUrl()).isNull(),
                   QStringLiteral("a text view got no picture for a data: address"));
    }

    // Only small pictures are decoded whole here: the header alone is what the program
    // reads of a big one for its size.
    if (natural.isEmpty() || qint64(natural.width()) * natural.height() > 1 << 20)
        return 0;
    QBuffer pixelsBuffer(&bytes);
    pixelsBuffer.open(QIODevice::ReadOnly);
    PictureReader pixels(&pixelsBuffer);
    const QImage image = pixels.read();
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
