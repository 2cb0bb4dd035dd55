/*
 * Examines a picture's bytes before any decoder sees them. kindOf picks the kind from the file's
 * opening bytes, and one walker per kind reads the structure through a shared windowed reader.
 * Each walker checks that every part lies inside the file and that the coded data are long enough
 * for the size claimed, then returns a refusal with its reason or a Claim that holds the size and
 * the figures for memory and work. admitRead weighs a Claim against the pixel and memory limits
 * for one particular read, using the estimate from readBytes. verdictText turns a verdict and its
 * detail into the text the user sees.
 */
#include "shell/PictureGuard.h"

#include <QIODevice>
#include <QImageReader>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>

namespace PictureGuard
{

namespace
{

// The file's bytes through a window, so that walking many small parts costs few reads.
class Bytes
{
public:
    // The size is taken once, here. Every bound in get and in the walkers uses this value, so the
    // device must keep its length while it is examined.
    explicit Bytes(QIODevice *device) : m_device(device), m_size(device->size()) {}

    qint64 size() const { return m_size; }
    bool failed() const { return m_failed; }

    // need bytes from pos, or null when they are not all in the file.
    const uchar *get(qint64 pos, qint64 need)
    {
        // A range is refused when it is negative, longer than one window, or ends past the file.
        // This refusal does not set failed(), which marks only a seek or read that the device
        // could not complete.
        if (pos < 0 || need < 0 || need > Window || pos + need > m_size)
            return nullptr;
        // The window is reread only when the range is not wholly inside it. The new window starts
        // at pos, so small gets moving forward share one read. Example: with a window from 65536
        // holding 65536 bytes, get(70000, 8) is served without a read.
        if (pos < m_start || pos + need > m_start + m_window.size()) {
            m_window.clear();
            m_start = pos;
            if (!m_device->seek(pos)) {
                // The JPEG, GIF and WebP walkers check failed() after their loops, so a device
                // error is reported as "could not be read to its end" rather than as a short file.
                m_failed = true;
                return nullptr;
            }
            // Near the end of the file the read returns fewer than Window bytes; that is a failure
            // only when fewer than need arrive.
            m_window = m_device->read(Window);
            if (m_window.size() < need) {
                m_failed = true;
                return nullptr;
            }
        }
        return reinterpret_cast<const uchar *>(m_window.constData()) + (pos - m_start);
    }
    // The byte at pos; -1 past the end.
    int at(qint64 pos)
    {
        const uchar *p = get(pos, 1);
        return p ? *p : -1;
    }
    // Where the next byte 0xFF at or after pos is; size() when none is.
    qint64 nextFF(qint64 pos)
    {
        // get loads the window that holds pos, and memchr searches only the rest of that window.
        // When no 0xFF is there, pos jumps to the window's end and the next pass reloads from
        // there.
        while (pos < m_size) {
            if (!get(pos, 1))
                return m_size;
            // This is at least 1, because get(pos, 1) succeeded just above.
            const qint64 inWindow = m_start + m_window.size() - pos;
            const char *from = m_window.constData() + (pos - m_start);
            if (const void *hit = std::memchr(from, 0xff, size_t(inWindow)))
                return pos + (static_cast<const char *>(hit) - from);
            pos += inWindow;
        }
        return m_size;
    }

private:
    // 64 KiB, which is also the largest single get that can be served; the walkers ask only for
    // short headers.
    static constexpr qint64 Window = 64 * 1024;
    QIODevice *m_device;
    qint64 m_size;
    QByteArray m_window;
    qint64 m_start = 0;
    bool m_failed = false;
};

// Big-endian readers, as PNG and JPEG store their numbers. Example: be16 of the bytes 0x01 0x2C
// gives 300.
quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
int be16(const uchar *p)
{
    return p[0] << 8 | p[1];
}
// Little-endian readers, for GIF, BMP and WebP; le24 reads the three-byte canvas sizes of WebP.
quint32 le32(const uchar *p)
{
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}
int le16(const uchar *p)
{
    return p[1] << 8 | p[0];
}
int le24(const uchar *p)
{
    return p[2] << 16 | p[1] << 8 | p[0];
}

// a / b rounded up, for a not negative and b positive.
qint64 ceilDiv(qint64 a, qint64 b)
{
    // Example: ceilDiv(7, 2) gives 3 + 1 = 4, and ceilDiv(8, 2) gives 4.
    return a / b + (a % b != 0);
}

// a times b for counts that are not negative, held at the largest value instead of
// overflowing (a header may claim 2^31 by 2^31 pixels).
qint64 product(qint64 a, qint64 b)
{
    // When the product would pass the largest qint64, it stays at that value, so later comparisons
    // against the limits still refuse the picture. A zero b gives 0.
    return b != 0 && a > std::numeric_limits<qint64>::max() / b ? std::numeric_limits<qint64>::max() : a * b;
}

QString sizeText(qint64 width, qint64 height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

// The detail is worded to fit verdictText. For Damaged and TooLarge it is a clause appended after
// "The picture is damaged or too large: ". For Unreadable it is a whole sentence shown alone, or
// empty for the general message.
Examination refused(Verdict verdict, const QString &detail)
{
    Examination e;
    e.verdict = verdict;
    e.detail = detail;
    return e;
}

Examination damaged(const QString &detail)
{
    return refused(Verdict::Damaged, detail);
}

// These three give the Damaged reasons that several walkers share.
Examination claimsTooMuch()
{
    return damaged(QStringLiteral("a part of it claims more bytes than the file holds"));
}

Examination cutOff()
{
    return damaged(QStringLiteral("a part of it is cut off"));
}

Examination tooShortFor(qint64 width, qint64 height)
{
    return damaged(QStringLiteral("its image data are too short for %1 pixels").arg(sizeText(width, height)));
}

// An admission carries the Claim and no detail; admitRead must still weigh the Claim for the read
// asked for.
Examination admitted(const Claim &claim)
{
    Examination e;
    e.verdict = Verdict::Admitted;
    e.claim = claim;
    return e;
}

// ---- PNG ------------------------------------------------------------------------------------

Examination examinePng(Bytes &bytes)
{
    // After the 8-byte signature, the first chunk must be IHDR with a length of 13. get(8, 21)
    // covers the length, the type and the 13 data bytes.
    const uchar *header = bytes.get(8, 8 + 13);
    if (!header || be32(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0)
        return damaged(QStringLiteral("its header is missing"));
    const qint64 width = be32(header + 8), height = be32(header + 12);
    // Offset 16 holds the bit depth, 17 the colour type, 18 and 19 the compression and filter
    // methods (which must be 0), and 20 the interlace method (0 or 1).
    const int depth = header[16], colour = header[17], interlace = header[20];
    // channels stays 0 for any pairing of colour type and depth that is not listed, and the test
    // below then refuses it. Example: colour type 2 with depth 4 gives 0.
    int channels = 0;
    switch (colour) {
    case 0: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0; break;
    case 2: channels = depth == 8 || depth == 16 ? 3 : 0; break;
    case 3: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0; break;
    case 4: channels = depth == 8 || depth == 16 ? 2 : 0; break;
    case 6: channels = depth == 8 || depth == 16 ? 4 : 0; break;
    default: break;
    }
    // Width and height are held to 31 bits, so the int conversion into claim.size below keeps
    // their values.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff || channels == 0 ||
        header[18] != 0 || header[19] != 0 || interlace > 1)
        return damaged(QStringLiteral("its header is malformed"));

    // Every chunk, the image data as well, must lie whole inside the file: libpng sets
    // aside what a chunk states before it reads it.
    qint64 imageData = 0;
    bool sawImageData = false;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence a step of 12
    // + length. The walk stops at IEND, or at the file's end when there is none.
    for (qint64 at = 8; at < bytes.size();) {
        const uchar *chunk = bytes.get(at, 8);
        if (!chunk)
            return cutOff();
        const qint64 length = be32(chunk);
        if (length > 0x7fffffff || at + 12 + length > bytes.size())
            return claimsTooMuch();
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            // The image data may be split over many IDAT chunks, so their lengths are summed.
            imageData += length;
            sawImageData = true;
        }
        at += 12 + length;
    }
    if (!sawImageData)
        return damaged(QStringLiteral("it holds no image data"));
    // Each row starts with a filter byte. Deflate gives at most 1032 bytes for one (two
    // bits per match of 258 bytes), so fewer compressed bytes cannot hold the rows.
    const qint64 raw = product(height, 1 + ceilDiv(width * channels * depth, 8));
    if (imageData * 1032 + 1032 < raw)
        return tooShortFor(width, height);

    Claim claim;
    claim.kind = Kind::Png;
    claim.size = QSize(int(width), int(height));
    // A 16-bit picture is counted at 8 bytes a pixel, anything else at 4.
    claim.bytesPerPixel = depth == 16 ? 8 : 4;
    // Qt decodes a plain 8-bit PNG row by row into a smaller picture; an interlaced one,
    // or one of 16 bits, it decodes whole first.
    claim.decodesScaled = interlace == 0 && depth <= 8;
    claim.framePixels = width * height;
    // Kept for admitRead, which holds PNGs to MaxPngRawBytes as well as to MaxPixels.
    claim.pngRawBytes = raw;
    return admitted(claim);
}

// ---- JPEG -----------------------------------------------------------------------------------

struct JpegComponent {
    int h = 1;
    int v = 1;
};

Examination examineJpeg(Bytes &bytes)
{
    // The walk starts at 2, past the start marker that kindOf matched.
    qint64 at = 2;
    bool frame = false, progressive = false;
    qint64 width = 0, height = 0;
    QList<JpegComponent> components;
    int scans = 0;
    qint64 entropyBytes = 0;
    for (;;) {
        int code = bytes.at(at);
        if (code < 0)
            break; // the file ends without its end marker: libjpeg reads what is there
        if (code != 0xff)
            return damaged(QStringLiteral("other bytes stand where a part should start"));
        // Fill bytes 0xFF before a marker code are skipped; afterwards at stands on the byte after
        // the code.
        while (code == 0xff)
            code = bytes.at(++at);
        if (code < 0)
            break;
        ++at;
        // The end-of-image marker stops the walk; bytes after it are not examined.
        if (code == 0xd9)
            break;
        if (code == 0xd8 || code == 0x00)
            return damaged(QStringLiteral("its parts are out of order"));
        // Restart markers and the temporary marker carry no length, so the walk steps over their
        // code alone.
        if ((code >= 0xd0 && code <= 0xd7) || code == 0x01)
            continue; // markers without a length
        const uchar *lengthBytes = bytes.get(at, 2);
        if (!lengthBytes)
            return cutOff();
        // The length counts its own two bytes, so less than 2 cannot be. end is the first byte
        // after the segment.
        const qint64 length = be16(lengthBytes);
        if (length < 2 || at + length > bytes.size())
            return claimsTooMuch();
        const qint64 end = at + length;
        // Baseline, extended sequential and progressive Huffman frames are read. A second frame
        // header is refused.
        if (code == 0xc0 || code == 0xc1 || code == 0xc2) {
            if (frame)
                return damaged(QStringLiteral("it has two frame headers"));
            // The frame header gives the sample precision, then the height and width (16 bits
            // each), then the component count.
            const uchar *sof = bytes.get(at + 2, 6);
            if (!sof)
                return cutOff();
            if (sof[0] != 8)
                return refused(Verdict::Unreadable,
                               QStringLiteral("It is a JPEG picture of more than 8 bits a sample, a kind this program "
                                              "does not read."));
            height = be16(sof + 1);
            width = be16(sof + 3);
            const int count = sof[5];
            if (count != 1 && count != 3 && count != 4)
                return refused(Verdict::Unreadable,
                               QStringLiteral("It is a JPEG picture of %1 colour components, a kind this program does "
                                              "not read.")
                                   .arg(count));
            // 2 length bytes, 1 precision byte, 4 size bytes and 1 count byte make 8, plus 3 bytes
            // for each component.
            if (length != 8 + 3 * count)
                return damaged(QStringLiteral("its frame header is malformed"));
            if (width == 0 || height == 0)
                return damaged(QStringLiteral("its frame header gives no size"));
            const uchar *list = bytes.get(at + 8, 3 * count);
            if (!list)
                return cutOff();
            for (int i = 0; i < count; ++i) {
                // The second byte of each component gives the horizontal sampling in its high
                // nibble and the vertical sampling in its low nibble; each must be 1 to 4.
                JpegComponent component{list[3 * i + 1] >> 4, list[3 * i + 1] & 15};
                if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4)
                    return damaged(QStringLiteral("its frame header is malformed"));
                components.append(component);
            }
            frame = true;
            progressive = code == 0xc2;
        } else if ((code >= 0xc3 && code <= 0xcf) && code != 0xc4 && code != 0xc8 && code != 0xcc) {
            return refused(Verdict::Unreadable,
                           QStringLiteral("It is a lossless, hierarchical or arithmetic-coded JPEG picture, a kind "
                                          "this program does not read."));
        } else if (code == 0xda) {
            if (!frame)
                return damaged(QStringLiteral("its image data come before its frame header"));
            // The scan header names 1 to 4 components, and its length must be 6 plus 2 for each.
            const int inScan = bytes.at(at + 2);
            if (inScan < 1 || inScan > 4 || length != 6 + 2 * inScan)
                return damaged(QStringLiteral("a scan header is malformed"));
            ++scans;
            // The coded data run to the next marker; stuffed zero bytes and restart
            // markers belong to them.
            qint64 pos = end;
            // Example: the bytes AB FF 00 CD FF D9 after the header. The first 0xFF counts AB, and
            // FF 00 counts as one stuffed byte. The next 0xFF counts CD, then D9 ends the scan
            // with pos on that FF, so the outer loop reads the end marker. entropyBytes gains 3.
            for (;;) {
                const qint64 ff = bytes.nextFF(pos);
                entropyBytes += ff - pos;
                const int next = bytes.at(ff + 1);
                // When the file ends inside the coded data, pos becomes the file's size, and the
                // outer loop then stops as at a missing end marker.
                if (ff >= bytes.size() || next < 0) {
                    pos = bytes.size();
                    break;
                }
                if (next == 0x00) {
                    entropyBytes += 1;
                    pos = ff + 2;
                } else if (next >= 0xd0 && next <= 0xd7) {
                    pos = ff + 2;
                } else if (next == 0xff) {
                    // Two 0xFF in a row: the first is fill, and the second may start a marker.
                    pos = ff + 1;
                } else {
                    pos = ff;
                    break;
                }
            }
            at = pos;
            continue;
        }
        at = end;
    }
    if (bytes.failed())
        return damaged(QStringLiteral("it could not be read to its end"));
    if (!frame)
        return damaged(QStringLiteral("it has no frame header"));
    if (scans == 0)
        return damaged(QStringLiteral("it holds no image data"));

    // hMax and vMax are the largest sampling factors, against which each component's share of the
    // picture is scaled.
    int hMax = 1, vMax = 1;
    for (const JpegComponent &c : std::as_const(components)) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    qint64 blocks = 0, coefficients = 0, rows = 0;
    // Example, 100 by 60 pixels at 4:2:0 (Y 2 by 2, Cb and Cr 1 by 1). Y covers 100 by 60 samples,
    // or 13 by 8 = 104 blocks; each chroma component covers 50 by 30, or 7 by 4 = 28 blocks; 160
    // blocks in all. The shortness test below then needs entropyBytes * 8 + 64 >= 160, so at least
    // 12 coded bytes.
    for (const JpegComponent &c : std::as_const(components)) {
        const qint64 across = ceilDiv(ceilDiv(width * c.h, hMax), 8);
        const qint64 down = ceilDiv(ceilDiv(height * c.v, vMax), 8);
        blocks += across * down;
        // What libjpeg keeps for a picture read in several scans: 64 coefficients of two
        // bytes for every block, rows and columns rounded up to whole units.
        coefficients += ceilDiv(across, c.h) * c.h * ceilDiv(down, c.v) * c.v * 128;
        // Otherwise a few rows of units.
        rows += ceilDiv(across, c.h) * c.h * 8 * vMax * 8 * 4;
    }
    // Each block costs at least one bit of coded data (its DC difference, in the first scan
    // of a progressive picture): fewer bytes cannot describe the picture claimed.
    if (entropyBytes * 8 + 64 < blocks)
        return tooShortFor(width, height);

    Claim claim;
    claim.kind = Kind::Jpeg;
    claim.size = QSize(int(width), int(height));
    claim.decodesScaled = true;
    // A progressive or multi-scan picture must keep every coefficient until the last scan; a
    // single sequential scan needs only the row buffer.
    claim.decoderBytes = progressive || scans > 1 ? coefficients : rows;
    claim.framePixels = width * height;
    // The block and scan counts are kept for admitRead's MaxJpegBlocks and MaxJpegScans limits.
    claim.jpegBlocks = blocks;
    claim.jpegScans = scans;
    return admitted(claim);
}

// ---- GIF ------------------------------------------------------------------------------------

// Past the data sub-blocks from *at; their bytes are added to *data. False when one is cut off.
bool skipSubBlocks(Bytes &bytes, qint64 *at, qint64 *data)
{
    // Sub-blocks are each a length byte and that many bytes, ending with a zero length. The result
    // is false when a length byte is missing or a block runs past the file.
    for (;;) {
        const int length = bytes.at(*at);
        if (length < 0)
            return false;
        ++*at;
        if (length == 0)
            return true;
        if (*at + length > bytes.size())
            return false;
        *data += length;
        *at += length;
    }
}

Examination examineGif(Bytes &bytes)
{
    // The 7 bytes after the 6-byte signature hold the screen width and height, then the flags
    // byte.
    const uchar *screen = bytes.get(6, 7);
    if (!screen)
        return cutOff();
    const qint64 screenWidth = le16(screen), screenHeight = le16(screen + 2);
    // When bit 0x80 of the flags is set, a colour table of 2^(n+1) entries of 3 bytes follows.
    // Example: with flags & 7 equal to 7, 3 << 8 = 768 bytes, so blocks start at 781.
    qint64 at = 13 + (screen[4] & 0x80 ? 3 << ((screen[4] & 7) + 1) : 0);
    if (at > bytes.size())
        return claimsTooMuch();
    int frames = 0;
    qint64 right = screenWidth, bottom = screenHeight;
    qint64 frameWidth = 0, frameHeight = 0, frameData = 0;
    int codeSize = 0;
    for (;;) {
        // 0x3b is the trailer, 0x21 an extension and 0x2c an image. A file that runs out where a
        // block should start is taken as ended.
        const int block = bytes.at(at);
        if (block < 0 || block == 0x3b)
            break; // a file that ends between blocks shows the frames it has
        if (block == 0x21) {
            // This skips the introducer and the label; at - 1 is the label, which must exist
            // before its sub-blocks.
            at += 2;
            qint64 ignored = 0;
            if (bytes.at(at - 1) < 0 || !skipSubBlocks(bytes, &at, &ignored))
                return claimsTooMuch();
        } else if (block == 0x2c) {
            const uchar *descriptor = bytes.get(at, 10);
            if (!descriptor)
                return cutOff();
            const qint64 x = le16(descriptor + 1), y = le16(descriptor + 3);
            const qint64 w = le16(descriptor + 5), h = le16(descriptor + 7);
            // The local colour table follows the descriptor under the same rule as the screen's
            // table.
            at += 10 + (descriptor[9] & 0x80 ? 3 << ((descriptor[9] & 7) + 1) : 0);
            const int minimum = bytes.at(at);
            if (minimum < 0)
                return claimsTooMuch();
            // The LZW minimum code size must be 1 to 11; codes start one bit wider, which is kept
            // as codeSize.
            if (minimum < 1 || minimum > 11)
                return damaged(QStringLiteral("a frame is malformed"));
            ++at;
            qint64 data = 0;
            if (!skipSubBlocks(bytes, &at, &data))
                return claimsTooMuch();
            // Only the first frame's size, data and code size are kept. It is the frame tested for
            // shortness and the one whose area widens the canvas.
            if (frames++ == 0) {
                frameWidth = w;
                frameHeight = h;
                frameData = data;
                codeSize = minimum + 1;
                // Example: on a 100 by 100 screen, a first frame at x 50 of width 80 widens right
                // to 130.
                right = std::max(right, x + w);
                bottom = std::max(bottom, y + h);
            }
        } else {
            return damaged(QStringLiteral("it holds a block of no known kind"));
        }
    }
    if (bytes.failed())
        return damaged(QStringLiteral("it could not be read to its end"));
    // Example for the bound below: with a minimum of 8 (codeSize 9), 100 data bytes give 800 / 9 =
    // 88 codes, for at most 88 * 4096 + 4096 = 364544 pixels.
    if (frames == 0)
        return damaged(QStringLiteral("it holds no frame"));
    // A code of at least codeSize bits stands for at most 4096 pixels (the longest string
    // a table of 4096 entries can hold).
    if (frameData * 8 / codeSize * 4096 + 4096 < frameWidth * frameHeight)
        return tooShortFor(frameWidth, frameHeight);

    Claim claim;
    claim.kind = Kind::Gif;
    claim.size = QSize(int(right), int(bottom)); // what Qt draws the first frame onto, at most
    claim.animated = frames > 1;
    // framePixels is the larger of the first frame and the canvas it is drawn onto.
    claim.framePixels = std::max(frameWidth * frameHeight, right * bottom);
    return admitted(claim);
}

// ---- BMP ------------------------------------------------------------------------------------

Examination examineBmp(Bytes &bytes)
{
    // This covers the 14-byte file header and the first four bytes of the info header, which give
    // that header's size. The offset of the pixels is at 10.
    const uchar *file = bytes.get(0, 18);
    if (!file)
        return cutOff();
    const qint64 pixelsAt = le32(file + 10);
    const qint64 headerSize = le32(file + 14);
    // Only the core header (12 bytes) and the listed larger info header sizes are accepted.
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return damaged(QStringLiteral("its header is malformed"));
    const uchar *info = bytes.get(14, headerSize);
    if (!info)
        return claimsTooMuch();
    qint64 width = 0, height = 0;
    int planes = 0, bits = 0;
    quint32 compression = 0, coloursUsed = 0;
    // The core header holds 16-bit unsigned sizes. The others hold signed 32-bit sizes, with the
    // compression at 16 and the colours used at 32 within the info header.
    if (headerSize == 12) {
        width = le16(info + 4);
        height = le16(info + 6);
        planes = le16(info + 8);
        bits = le16(info + 10);
    } else {
        width = qint32(le32(info + 4));
        height = qint32(le32(info + 8));
        planes = le16(info + 12);
        bits = le16(info + 14);
        compression = le32(info + 16);
        coloursUsed = le32(info + 32);
    }
    // A top-down height of -2^31 becomes 2^31 here; the size set below clamps it to 2^31 - 1.
    height = height < 0 ? -height : height; // rows stored top down
    if (width <= 0 || height <= 0 || planes != 1)
        return damaged(QStringLiteral("its header is malformed"));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return damaged(QStringLiteral("its header is malformed"));
    // Run-length coding is accepted only as 8-bit runs for 8 bits or 4-bit runs for 4 bits.
    // Otherwise only uncoded rows, or bit masks with 16 or 32 bits, are read.
    const bool runLength = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    if (compression > 3 || (compression == 3 && bits != 16 && bits != 32) || (compression != 0 && compression != 3 &&
                                                                               !runLength))
        return refused(Verdict::Unreadable,
                       QStringLiteral("It is a BMP picture stored in a way this program does not read."));
    // A 40-byte header using bit masks is followed by the three 4-byte masks.
    qint64 tablesEnd = 14 + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
    if (bits <= 8) {
        // A colours-used count of 0 means the full table. Example: 8 bits gives 256 entries of 4
        // bytes, or 1024 bytes.
        const qint64 colours = coloursUsed ? coloursUsed : (1LL << bits);
        if (colours > (1LL << bits))
            return damaged(QStringLiteral("its colour table is malformed"));
        tablesEnd += colours * (headerSize == 12 ? 3 : 4);
    }
    if (tablesEnd > bytes.size() || pixelsAt < 14 + headerSize || pixelsAt > bytes.size())
        return claimsTooMuch();
    // Rows are padded to whole 4-byte words. Example: 10 pixels of 24 bits are 240 bits, or 30
    // bytes, rounded to 32.
    const qint64 rowBytes = ceilDiv(width * bits, 32) * 4;
    // Run-length coded rows can leave the rest of the picture blank in two bytes: only
    // their size bounds them.
    if (!runLength && product(rowBytes, height) > bytes.size() - pixelsAt)
        return tooShortFor(width, height);

    Claim claim;
    claim.kind = Kind::Bmp;
    // The width and height are clamped to int so the QSize keeps a positive value.
    claim.size = QSize(int(std::min<qint64>(width, 0x7fffffff)), int(std::min<qint64>(height, 0x7fffffff)));
    claim.framePixels = width * height;
    return admitted(claim);
}

// ---- WebP -----------------------------------------------------------------------------------

// A picture's own chunk ("VP8 " or "VP8L") at pos of the given length: its size in pixels,
// or an invalid size when the chunk is malformed.
QSize webpFrameSize(Bytes &bytes, const uchar *fourcc, qint64 pos, qint64 length)
{
    // For a lossy frame, the first bit must be clear and the three bytes at 3 must match. The
    // sizes are the low 14 bits of two 16-bit fields.
    if (std::memcmp(fourcc, "VP8 ", 4) == 0) {
        const uchar *frame = length >= 10 ? bytes.get(pos, 10) : nullptr;
        if (!frame || (frame[0] & 1) != 0 || frame[3] != 0x9d || frame[4] != 0x01 || frame[5] != 0x2a)
            return {};
        return QSize(le16(frame + 6) & 0x3fff, le16(frame + 8) & 0x3fff);
    }
    // A lossless frame has its one signature byte, then 32 bits holding the width less one and the
    // height less one in 14 bits each. Example: low bits of 99 give a width of 100.
    const uchar *frame = length >= 5 ? bytes.get(pos, 5) : nullptr;
    if (!frame || frame[0] != 0x2f)
        return {};
    const quint32 bits = le32(frame + 1);
    return QSize(int(bits & 0x3fff) + 1, int((bits >> 14) & 0x3fff) + 1);
}

bool isWebpFrame(const uchar *fourcc)
{
    return std::memcmp(fourcc, "VP8 ", 4) == 0 || std::memcmp(fourcc, "VP8L", 4) == 0;
}

Examination examineWebp(Bytes &bytes)
{
    // The RIFF size counts from byte 8, so end is 8 plus that size; chunks past it are not walked.
    const uchar *riff = bytes.get(4, 4);
    if (!riff)
        return cutOff();
    const qint64 end = 8 + qint64(le32(riff));
    if (end > bytes.size())
        return claimsTooMuch();
    QSize size;
    bool extended = false, animated = false, sawFrame = false;
    // Chunks start at 12; each is an 8-byte head and its data, padded to an even length.
    for (qint64 at = 12; at + 8 <= end;) {
        const uchar *head = bytes.get(at, 8);
        if (!head)
            return cutOff();
        const uchar *fourcc = head;
        const qint64 length = le32(head + 4);
        const qint64 data = at + 8;
        if (data + length > end)
            return claimsTooMuch();
        // An extended header counts only as the first chunk. Bit 0x02 of its flags marks an
        // animation, and the canvas sizes are stored less one in 24 bits each.
        if (at == 12 && std::memcmp(fourcc, "VP8X", 4) == 0) {
            const uchar *canvas = length >= 10 ? bytes.get(data, 10) : nullptr;
            if (!canvas)
                return damaged(QStringLiteral("its header is malformed"));
            extended = true;
            animated = canvas[0] & 0x02;
            size = QSize(le24(canvas + 4) + 1, le24(canvas + 7) + 1);
        } else if (isWebpFrame(fourcc)) {
            const QSize frame = webpFrameSize(bytes, fourcc, data, length);
            if (!frame.isValid() || frame.isEmpty())
                return damaged(QStringLiteral("its picture data are malformed"));
            // A simple file takes its size from its frame; an extended one keeps the canvas size.
            if (!extended)
                size = frame;
            sawFrame = true;
        } else if (std::memcmp(fourcc, "ANMF", 4) == 0) {
            // A frame of an animation: its header, then its own chunks, all inside it.
            if (length < 16)
                return damaged(QStringLiteral("a frame is malformed"));
            // Inside a frame of an animation, the sub-chunks follow its 16-byte header. Picture
            // chunks are checked for a valid size, and others are skipped.
            for (qint64 inner = data + 16; inner + 8 <= data + length;) {
                const uchar *part = bytes.get(inner, 8);
                if (!part)
                    return cutOff();
                const qint64 partLength = le32(part + 4);
                if (inner + 8 + partLength > data + length)
                    return claimsTooMuch();
                if (isWebpFrame(part)) {
                    const QSize frame = webpFrameSize(bytes, part, inner + 8, partLength);
                    if (!frame.isValid() || frame.isEmpty())
                        return damaged(QStringLiteral("its picture data are malformed"));
                    sawFrame = true;
                }
                // A sub-chunk of odd length is followed by one padding byte, as is the outer chunk
                // below.
                inner += 8 + partLength + (partLength & 1);
            }
        }
        // A file without an extended header is taken as its first chunk alone.
        if (!extended && at == 12)
            break; // a simple file is its one picture
        at = data + length + (length & 1);
    }
    if (bytes.failed())
        return damaged(QStringLiteral("it could not be read to its end"));
    if (!sawFrame || !size.isValid() || size.isEmpty())
        return damaged(QStringLiteral("it holds no picture data"));

    Claim claim;
    claim.kind = Kind::WebP;
    claim.size = size;
    claim.animated = animated;
    claim.framePixels = qint64(size.width()) * size.height();
    return admitted(claim);
}

// ---- SVG ------------------------------------------------------------------------------------

bool looksLikeMarkup(Bytes &bytes)
{
    // A UTF-16 byte-order mark in either order is taken as markup without looking further. A UTF-8
    // mark is skipped before the scan below.
    if (const uchar *bom = bytes.get(0, 2); bom && ((bom[0] == 0xff && bom[1] == 0xfe) || (bom[0] == 0xfe && bom[1] == 0xff)))
        return true;
    qint64 at = 0;
    if (const uchar *bom = bytes.get(0, 3); bom && bom[0] == 0xef && bom[1] == 0xbb && bom[2] == 0xbf)
        at = 3;
    // Only whitespace may come before the first '<'. Example: "  <svg" is markup and "x<svg" is
    // not. An empty file is not markup.
    for (int c = bytes.at(at); c >= 0; c = bytes.at(++at)) {
        if (c == '<')
            return true;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return false;
}

// The picture's size is left to Qt's SVG reader, which this lets parse: a document of
// bounded size and depth, without entities, whose parts draw no other file or picture
// (Qt's reader would decode those itself, unchecked).
Examination examineSvg(QIODevice *device, Bytes &bytes)
{
    // The limit is checked before the whole text is read into memory; the detail gives it in MB
    // (MaxSvgBytes >> 20).
    if (bytes.size() > MaxSvgBytes)
        return refused(Verdict::TooLarge,
                       QStringLiteral("an SVG picture of more than %1 MB").arg(MaxSvgBytes >> 20));
    // The device is read again from 0, because Bytes holds at most one 64 KiB window.
    if (!device->seek(0))
        return damaged(QStringLiteral("it could not be read"));
    const QByteArray text = device->read(bytes.size());
    if (text.size() != bytes.size())
        return damaged(QStringLiteral("it could not be read"));
    QXmlStreamReader xml(text);
    int elements = 0, depth = 0;
    bool root = true;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty())
                return refused(Verdict::Unreadable,
                               QStringLiteral("It is an SVG picture that declares entities, which this program does "
                                              "not read."));
            break;
        case QXmlStreamReader::StartElement:
            // An empty detail makes verdictText show the general message that no known kind of
            // picture is there.
            if (root && xml.name() != QLatin1String("svg"))
                return refused(Verdict::Unreadable, QString());
            root = false;
            // elements counts every element of the document, while depth is the current nesting
            // and drops at each end tag.
            if (++elements > MaxSvgElements || ++depth > MaxSvgDepth)
                return refused(Verdict::TooLarge, QStringLiteral("its SVG document is too large or too deep"));
            if (xml.name() == QLatin1String("image"))
                return refused(Verdict::Unreadable,
                               QStringLiteral("It is an SVG picture that shows other pictures or files, which this "
                                              "program does not read."));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (root)
        return refused(Verdict::Unreadable, QString());
    // A parse error ends the loop. Refusals met before it, such as an image element, still win,
    // because the loop returns on them first.
    if (xml.hasError())
        return damaged(QStringLiteral("its SVG text is not well formed"));
    Claim claim;
    claim.kind = Kind::Svg;
    // Only the kind and decodesScaled are set here; the picture's size is left to Qt's SVG reader,
    // as the comment above says.
    claim.decodesScaled = true;
    return admitted(claim);
}

Kind kindOf(Bytes &bytes)
{
    // head holds up to the first 12 bytes, and n is how many there are, so a shorter file matches
    // no signature longer than itself.
    const uchar *head = bytes.get(0, std::min<qint64>(12, bytes.size()));
    const qint64 n = head ? std::min<qint64>(12, bytes.size()) : 0;
    const auto starts = [&](const char *signature, qint64 length, qint64 at = 0) {
        return n >= at + length && std::memcmp(head + at, signature, size_t(length)) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return Kind::Png;
    if (starts("\xff\xd8\xff", 3))
        return Kind::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return Kind::Gif;
    if (starts("BM", 2))
        return Kind::Bmp;
    // "RIFF" at 0 and "WEBP" at 8 are both needed.
    if (starts("RIFF", 4) && starts("WEBP", 4, 8))
        return Kind::WebP;
    // Any other file that opens with markup is taken as SVG, and examineSvg decides from there.
    if (looksLikeMarkup(bytes))
        return Kind::Svg;
    return Kind::None;
}

qint64 pixelBytes(const QSize &size, int bytesPerPixel)
{
    // A negative dimension, as in an invalid QSize, counts as 0.
    return product(product(std::max(size.width(), 0), std::max(size.height(), 0)), bytesPerPixel);
}

// What Qt's JPEG reader decodes before it scales: the smallest of libjpeg's eighths that
// is not smaller than the size asked for.
QSize jpegDecodedSize(const QSize &stored, const QSize &scaled)
{
    // Example: stored 4000 by 3000 asked at 600 by 450 gives ceilDiv(4800, 4000) = 2 eighths, so
    // 1000 by 750 is decoded. At 500 by 375, one eighth gives 500 by 375.
    const qint64 eighths = std::clamp<qint64>(
        std::max(ceilDiv(qint64(scaled.width()) * 8, std::max(stored.width(), 1)),
                 ceilDiv(qint64(scaled.height()) * 8, std::max(stored.height(), 1))),
        1, 8);
    return QSize(int(ceilDiv(qint64(stored.width()) * eighths, 8)), int(ceilDiv(qint64(stored.height()) * eighths, 8)));
}

QString megabytes(qint64 bytes)
{
    // Decimal megabytes, rounded up: 1000001 bytes show as 2.
    return QString::number(ceilDiv(bytes, 1000000));
}

} // namespace

Examination examine(QIODevice *device)
{
    // A closed device is opened here for reading. A sequential device cannot seek, which Bytes
    // needs, so it is refused.
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)) || device->isSequential())
        return damaged(QStringLiteral("it could not be read"));
    const qint64 kept = device->pos();
    // The caller's position is restored on every return, so its reader starts where it left off.
    const auto restore = qScopeGuard([device, kept] { device->seek(kept); });
    Bytes bytes(device);
    switch (kindOf(bytes)) {
    case Kind::Png: return examinePng(bytes);
    case Kind::Jpeg: return examineJpeg(bytes);
    case Kind::Gif: return examineGif(bytes);
    case Kind::Bmp: return examineBmp(bytes);
    case Kind::WebP: return examineWebp(bytes);
    case Kind::Svg: return examineSvg(device, bytes);
    case Kind::None: break;
    }
    return refused(Verdict::Unreadable, QString());
}

// This is the format name that restricts the decoder to the one kind examined; None gives an empty
// name.
QByteArray formatName(Kind kind)
{
    switch (kind) {
    case Kind::Png: return "png";
    case Kind::Jpeg: return "jpeg";
    case Kind::Gif: return "gif";
    case Kind::Bmp: return "bmp";
    case Kind::WebP: return "webp";
    case Kind::Svg: return "svg";
    case Kind::None: break;
    }
    return {};
}

// For a whole read, the total is the decoder's own buffer plus the whole picture, the WebP extra,
// and a second whole copy when turned. For a scaled read, it is what each kind decodes before
// scaling, plus the scaled picture and its turned copy.
qint64 readBytes(const Claim &claim, const QSize &scaled, bool turned)
{
    // Held at the largest value rather than overflowing, as product() is.
    qint64 total = 0;
    const auto add = [&total](qint64 bytes) {
        total = bytes > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max() : total + bytes;
    };
    const qint64 whole = pixelBytes(claim.size, claim.bytesPerPixel);
    // libwebp keeps a little beside the picture; an animation is drawn onto a canvas from
    // a frame of its own.
    const qint64 webp = claim.kind != Kind::WebP ? 0 : claim.animated ? product(whole, 2) : whole / 4;
    add(claim.decoderBytes);
    // Example: an unscaled, turned 1000 by 1000 PNG at 4 bytes a pixel adds 4000000 twice, 8000000
    // beside the decoder's bytes.
    if (!scaled.isValid() || scaled == claim.size) {
        add(whole);
        add(webp);
        if (turned)
            add(whole);
        return total;
    }
    const qint64 shown = pixelBytes(scaled, claim.bytesPerPixel);
    switch (claim.kind) {
    case Kind::Jpeg: add(pixelBytes(jpegDecodedSize(claim.size, scaled), claim.bytesPerPixel)); break;
    // A PNG decoded row by row needs two rows of its stored width; otherwise it is decoded whole
    // before scaling.
    case Kind::Png: add(claim.decodesScaled ? product(2LL * claim.bytesPerPixel, claim.size.width()) : whole); break;
    // An SVG is drawn straight at the scaled size, so only the shown picture below counts.
    case Kind::Svg: break;
    default:
        add(whole);
        add(webp);
        break;
    }
    add(shown);
    if (turned)
        add(shown);
    return total;
}

Verdict admitRead(const Claim &claim, const QSize &scaled, bool turned, QString *detail)
{
    const auto tooLarge = [detail](const QString &why) {
        if (detail)
            *detail = why;
        return Verdict::TooLarge;
    };
    // Without a valid, non-empty size there is nothing to weigh, and the detail is cleared so the
    // general message shows.
    if (!claim.size.isValid() || claim.size.isEmpty()) {
        if (detail)
            detail->clear();
        return Verdict::Unreadable;
    }
    const qint64 width = claim.size.width(), height = claim.size.height();
    const QString claims = QStringLiteral("it claims %1 pixels").arg(sizeText(width, height));
    switch (claim.kind) {
    // Each kind has its own limits. PNG is held to its pixels and raw bytes, JPEG to its blocks
    // and scans, and SVG to the size it is drawn at. The others are held to both the frame's
    // pixels and the claimed size.
    case Kind::Png:
        if (claim.framePixels > MaxPixels || claim.pngRawBytes > MaxPngRawBytes)
            return tooLarge(claims);
        break;
    case Kind::Jpeg:
        if (claim.jpegBlocks > MaxJpegBlocks)
            return tooLarge(claims);
        if (claim.jpegScans > MaxJpegScans)
            return tooLarge(QStringLiteral("it is coded in %1 scans").arg(claim.jpegScans));
        break;
    case Kind::Svg: {
        const QSize drawn = scaled.isValid() ? scaled : claim.size;
        if (qint64(drawn.width()) * drawn.height() > MaxPixels)
            return tooLarge(claims);
        break;
    }
    default:
        if (claim.framePixels > MaxPixels || width * height > MaxPixels)
            return tooLarge(claims);
        break;
    }
    const qint64 needed = readBytes(claim, scaled, turned);
    // Qt refuses any one picture above its own limit, with no word of why.
    const qint64 qtLimit = qint64(QImageReader::allocationLimit()) << 20;
    // This is the largest single image Qt would allocate for this read, following the same cases
    // as readBytes.
    const qint64 largest = !scaled.isValid() || scaled == claim.size ? pixelBytes(claim.size, claim.bytesPerPixel)
                           : claim.kind == Kind::Jpeg
                               ? pixelBytes(jpegDecodedSize(claim.size, scaled), claim.bytesPerPixel)
                           : claim.kind == Kind::Svg || claim.decodesScaled
                               ? pixelBytes(scaled, claim.bytesPerPixel)
                               : pixelBytes(claim.size, claim.bytesPerPixel);
    // Either the whole estimate passing MaxReadBytes, or one image passing Qt's limit, refuses the
    // read. The larger of the two figures is the one reported.
    if (needed > MaxReadBytes || (qtLimit > 0 && largest > qtLimit))
        return tooLarge(QStringLiteral("reading it would take %1 MB of memory").arg(megabytes(std::max(needed, largest))));
    return Verdict::Admitted;
}

QString verdictText(Verdict verdict, const QString &detail)
{
    switch (verdict) {
    case Verdict::Admitted: return QString();
    case Verdict::Unreadable:
        return !detail.isEmpty() ? detail
                                 : QStringLiteral("The file holds no picture of a kind this program reads (PNG, JPEG, "
                                                  "GIF, BMP, WebP or SVG).");
    case Verdict::Damaged:
    case Verdict::TooLarge: break;
    }
    // Damaged and TooLarge share one message. Example: the detail "a part of it is cut off" gives
    // "The picture is damaged or too large: a part of it is cut off."
    return QStringLiteral("The picture is damaged or too large") +
           (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail) + QLatin1Char('.');
}

} // namespace PictureGuard
