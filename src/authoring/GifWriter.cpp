/*
 * Turns a QImage into the bytes of a one-frame GIF with giflib and can write them to a file.
 * encode converts the picture to ARGB32 and tries exactPalette first. Only when that finds too
 * many colours does it reset the partial result and run medianCut or qtDiffusion, as the caller's
 * Reduction picks. Each of these fills one IndexedPicture, which writeIndexed streams through
 * giflib into a QByteArray by way of appendBytes. Fully transparent pixels share one palette
 * entry, set after the colours.
 */
#include "authoring/GifWriter.h"

#include "core/FileWrite.h"

#include <QHash>
#include <QImage>

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// Entries a GIF colour map can hold; every pixel index is written as one byte.
constexpr int kMaxColors = 256;
// GIF screen and image sizes are 16-bit fields, so encode refuses anything wider or higher.
constexpr int kMaxSide = 65535;

// What writeIndexed needs from a reduction: pixels holds width*height indices into palette, which
// stays within kMaxColors entries.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<GifByteType> pixels; // one palette index per pixel, row by row
    std::vector<QRgb> palette;
    int transparent = -1; // palette index of fully transparent pixels, or -1
};

bool isTransparent(QRgb pixel)
{
    return qAlpha(pixel) == 0;
}

// Every fully transparent pixel gets the transparent index.
void markTransparent(const QImage &argb, IndexedPicture &out)
{
    // Needs out.pixels sized to width*height and out.transparent already set; opaque pixels keep
    // the index written before.
    const int w = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        // Scanlines are read as QRgb, which holds because encode hands every helper a
        // Format_ARGB32 copy.
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        GifByteType *target = out.pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            if (isTransparent(line[x]))
                target[x] = GifByteType(out.transparent);
    }
}

// The picture's exact palette, or false when it has more colours than fit.
bool exactPalette(const QImage &argb, IndexedPicture &out)
{
    const int w = argb.width(), h = argb.height();
    // Maps each opaque colour to its palette index, given in order of first appearance.
    QHash<QRgb, int> index;
    out.pixels.resize(size_t(w) * size_t(h));
    bool anyTransparent = false;
    // A slot is kept for the transparent index once one transparent pixel is seen.
    const auto capacity = [&] { return kMaxColors - (anyTransparent ? 1 : 0); };
    // last and lastIndex remember the previous opaque colour, so a run of equal pixels skips the
    // hash lookup; lastIndex -1 means nothing is remembered yet.
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        GifByteType *target = out.pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = line[x];
            if (isTransparent(pixel)) {
                if (!anyTransparent) {
                    anyTransparent = true;
                    // The first transparent pixel lowers capacity to 255; if 256 opaque colours
                    // were already gathered, there is no room for the transparent entry.
                    if (int(out.palette.size()) > capacity())
                        return false;
                }
                target[x] = 0; // fixed up below, once the transparent index is known
                continue;
            }
            // Alpha is forced to 255, so a half-transparent pixel is written opaque and shares its
            // entry with the opaque pixel of the same red, green and blue.
            const QRgb color = pixel | 0xff000000u;
            if (lastIndex < 0 || color != last) {
                auto found = index.constFind(color);
                if (found == index.constEnd()) {
                    // Example: once a transparent pixel was seen, the 256th new colour meets 255
                    // entries and fails; without one, the 257th does.
                    if (int(out.palette.size()) >= capacity())
                        return false;
                    found = index.insert(color, int(out.palette.size()));
                    out.palette.push_back(color);
                }
                last = color;
                lastIndex = found.value();
            }
            target[x] = GifByteType(lastIndex);
        }
    }
    if (anyTransparent) {
        // The transparent entry goes last, at an index of at most 255 because capacity kept a slot
        // for it; its colour value 0 only fills the slot.
        out.transparent = int(out.palette.size());
        out.palette.push_back(0);
        markTransparent(argb, out);
    }
    return true;
}

// Tells the reducers up front whether a palette slot must be kept for the transparent index.
bool hasTransparentPixel(const QImage &argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        if (std::any_of(line, line + argb.width(), isTransparent))
            return true;
    }
    return false;
}

bool medianCut(const QImage &argb, IndexedPicture &out, QString *error)
{
    const int w = argb.width(), h = argb.height();
    const size_t count = size_t(w) * size_t(h);
    const bool transparency = hasTransparentPixel(argb);
    // giflib's quantizer takes three separate channel planes, one byte per pixel, laid out like
    // out.pixels.
    std::vector<GifByteType> red(count), green(count), blue(count);
    // Transparent pixels take the colour of an opaque neighbour so they add no colour of
    // their own to the palette; their index is replaced afterwards.
    QRgb fill = 0;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb pixel = line[x];
            // In row order, a transparent pixel copies the last opaque pixel before it, even
            // across row ends, or colour 0 while none came before.
            if (isTransparent(pixel))
                pixel = fill;
            else
                fill = pixel;
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            red[at] = GifByteType(qRed(pixel));
            green[at] = GifByteType(qGreen(pixel));
            blue[at] = GifByteType(qBlue(pixel));
        }
    }
    // colors goes in as the most entries the quantizer may make, 255 when a slot is kept for
    // transparency. The loop below reads back the count the call leaves in it.
    int colors = transparency ? kMaxColors - 1 : kMaxColors;
    // A fixed array suffices because colors never exceeds kMaxColors.
    GifColorType map[kMaxColors];
    out.pixels.resize(count);
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colors, red.data(), green.data(), blue.data(), out.pixels.data(),
                          map) != GIF_OK) {
        if (error)
            *error = QStringLiteral("The colours could not be reduced to 256.");
        return false;
    }
    out.palette.clear();
    for (int n = 0; n < colors; ++n)
        out.palette.push_back(qRgb(map[n].Red, map[n].Green, map[n].Blue));
    // The transparent entry follows the quantized colours, so its index equals colors, at most
    // 255.
    if (transparency) {
        out.transparent = int(out.palette.size());
        out.palette.push_back(0);
        markTransparent(argb, out);
    }
    return true;
}

void qtDiffusion(const QImage &argb, IndexedPicture &out)
{
    const int w = argb.width(), h = argb.height();
    const bool transparency = hasTransparentPixel(argb);
    // Converting to RGB32 first drops alpha, so transparent pixels are dithered as their stored
    // colour. Qt then picks a colour table of at most 256 entries with error diffusion.
    const QImage indexed = argb.convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
    out.palette.assign(indexed.colorTable().cbegin(), indexed.colorTable().cend());
    out.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(indexed.constScanLine(y), w, out.pixels.data() + size_t(y) * size_t(w));
    if (transparency) {
        if (int(out.palette.size()) >= kMaxColors) {
            // No free slot: the least used colour gives way to the transparent index.
            std::vector<size_t> uses(out.palette.size(), 0);
            for (GifByteType p : out.pixels)
                ++uses[p];
            // uses counts pixels per index; min_element takes the first index with the lowest
            // count.
            out.transparent = int(std::min_element(uses.begin(), uses.end()) - uses.begin());
        } else {
            out.transparent = int(out.palette.size());
            out.palette.push_back(0);
        }
        markTransparent(argb, out);
    }
}

// giflib's output callback: UserData is the QByteArray that writeIndexed passes to EGifOpen, and
// returning length reports every byte as written.
int appendBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *target = static_cast<QByteArray *>(gif->UserData);
    target->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

// Falls back to the bare code when giflib has no text for it.
QString gifReason(int code)
{
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

bool writeIndexed(const IndexedPicture &picture, QByteArray *gifBytes, QString *error)
{
    // The colour map holds a power of two entries, at least two.
    int mapSize = 2;
    // Example: 3 entries give 4, 129 give 256, an empty palette keeps 2; entries past the palette
    // stay black.
    while (mapSize < int(picture.palette.size()))
        mapSize *= 2;
    std::vector<GifColorType> colors(size_t(mapSize), GifColorType{0, 0, 0});
    for (size_t n = 0; n < picture.palette.size(); ++n)
        colors[n] = GifColorType{GifByteType(qRed(picture.palette[n])), GifByteType(qGreen(picture.palette[n])),
                                 GifByteType(qBlue(picture.palette[n]))};
    QByteArray bytes;
    int code = 0;
    // Output gathers in bytes; *gifBytes is assigned only after a clean close, so on failure the
    // caller's array is left as it was.
    GifFileType *gif = EGifOpen(&bytes, appendBytes, &code);
    if (!gif) {
        if (error)
            *error = gifReason(code);
        return false;
    }
    // The handle's error code is read before EGifCloseFile, which releases the handle.
    const auto fail = [&](GifFileType *file) {
        const int reason = file->Error;
        int closeCode = 0;
        EGifCloseFile(file, &closeCode);
        if (error)
            *error = gifReason(reason);
        return false;
    };
    ColorMapObject *map = GifMakeMapObject(mapSize, colors.data());
    if (!map)
        return fail(gif);
    // Asks for the GIF89a header, which the graphics control extension carrying the transparent
    // index needs.
    EGifSetGifVersion(gif, true);
    // The global colour map serves the single image, whose descriptor below gets none; the map
    // object is freed right after this call, before put is checked.
    const int put = EGifPutScreenDesc(gif, picture.width, picture.height, GifBitSize(mapSize), 0, map);
    GifFreeMapObject(map);
    if (put != GIF_OK)
        return fail(gif);
    // The extension is written only when there is a transparent index, and before the image
    // descriptor it applies to.
    if (picture.transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = picture.transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
            return fail(gif);
    }
    if (EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) != GIF_OK)
        return fail(gif);
    for (int y = 0; y < picture.height; ++y) {
        // EGifPutLine takes a non-const pointer; each call writes one row of width indices.
        auto *line = const_cast<GifByteType *>(picture.pixels.data() + size_t(y) * size_t(picture.width));
        if (EGifPutLine(gif, line, picture.width) != GIF_OK)
            return fail(gif);
    }
    // Closing flushes the last compressed data; only then is the output complete.
    if (EGifCloseFile(gif, &code) != GIF_OK) {
        if (error)
            *error = gifReason(code);
        return false;
    }
    *gifBytes = bytes;
    return true;
}

} // namespace

namespace GifWriter
{

bool encode(const QImage &image, QByteArray *gif, QString *error, Reduction reduction)
{
    // A null image is reported ahead of the size limit; either way, nothing is encoded.
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) {
        if (error)
            *error = image.isNull() ? QStringLiteral("There is no picture to write.")
                                    : QStringLiteral("A GIF picture is at most 65535 pixels wide and high.");
        return false;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    IndexedPicture picture;
    picture.width = argb.width();
    picture.height = argb.height();
    // exactPalette may give up with a partial palette, so palette and transparent index are reset
    // before a reducer runs; medianCut sets *error itself when it fails.
    if (!exactPalette(argb, picture)) {
        picture.palette.clear();
        picture.transparent = -1;
        if (reduction == Reduction::QtDiffusion)
            qtDiffusion(argb, picture);
        else if (!medianCut(argb, picture, error))
            return false;
    }
    return writeIndexed(picture, gif, error);
}

bool write(const QImage &image, const QString &path, QString *error, Reduction reduction)
{
    QByteArray bytes;
    if (!encode(image, &bytes, error, reduction))
        return false;
    // The file is touched only after the whole GIF has been encoded in memory.
    return FileWrite::replaceFile(path, bytes, error);
}

} // namespace GifWriter
