#pragma once
// What a picture file claims about itself, checked against the file's own bytes and
// against sane bounds before any decoder reads it. Qt's decoders believe a file's headers:
// a damaged file of a few hundred bytes can make libpng set aside a chunk's stated length,
// libjpeg the coefficients of a progressive picture of any claimed size, or a decoder run
// for minutes over pixels that are not there. PictureReader (PictureFiles.h) reads every
// picture through this; a kind of picture not checked here is never handed to a decoder.

#include <QByteArray>
#include <QSize>
#include <QString>

class QIODevice;

namespace PictureGuard
{

enum class Kind { None, Png, Jpeg, Gif, Bmp, WebP, Svg };

enum class Verdict {
    Admitted,
    Unreadable, // no picture of a kind read here (other kinds Qt could decode included)
    Damaged,    // a part is cut off, malformed, or claims more than the file holds
    TooLarge,   // more pixels, memory or work than a read may take
};

// Bounds of a read. Qt refuses on its own any one picture above its allocation limit
// (QImageReader::allocationLimit, 128 MB); these bound the rest of what a decoder spends.
// A read may take twice that limit: a picture and the copy that turns it.
inline constexpr qint64 MaxReadBytes = 256LL << 20; // memory one read may take, all parts counted
inline constexpr qint64 MaxPixels = 1LL << 26;      // pixels decoded (8192 x 8192), JPEG aside
inline constexpr qint64 MaxPngRawBytes = 1LL << 28; // inflated PNG image data, filter bytes included
inline constexpr qint64 MaxJpegBlocks = 1LL << 22;  // JPEG 8 x 8 blocks, all components
inline constexpr int MaxJpegScans = 64;
inline constexpr qint64 MaxSvgBytes = 4LL << 20;
inline constexpr int MaxSvgElements = 200000;
inline constexpr int MaxSvgDepth = 256;

struct Claim {
    Kind kind = Kind::None;
    QSize size;                 // as stored, before any turn the file asks for; SVG: unknown here
    int bytesPerPixel = 4;      // of the picture Qt decodes
    bool decodesScaled = false; // the decoder decodes straight to a smaller size
    bool animated = false;
    qint64 decoderBytes = 0;    // held by the decoder besides the pictures (JPEG coefficients)
    qint64 framePixels = 0;     // of the part decoded (a GIF's first frame may pass its screen)
    qint64 pngRawBytes = 0;
    qint64 jpegBlocks = 0;
    int jpegScans = 0;
};

struct Examination {
    Verdict verdict = Verdict::Unreadable;
    Claim claim;
    QString detail; // why, in words, when not admitted
};

// Reads the headers and parts of the picture on a random-access device (its position is
// kept). Admitted means: a kind checked here, every part inside the file, enough bytes
// for the pixels claimed where the format bounds that, and sizes within the bounds.
Examination examine(QIODevice *device);

// Qt's name of the kind's format ("png", "jpeg", ...), which the reader is held to.
QByteArray formatName(Kind kind);

// The memory a read of the claimed picture takes: the whole picture when scaled is not
// valid, else decoded to scaled (as stored); turned counts the copy turning makes.
qint64 readBytes(const Claim &claim, const QSize &scaled, bool turned);
// Whether such a read stays within the bounds; *detail says why not.
Verdict admitRead(const Claim &claim, const QSize &scaled, bool turned, QString *detail = nullptr);

// The words for a verdict other than Admitted, the detail after them.
QString verdictText(Verdict verdict, const QString &detail);

} // namespace PictureGuard
