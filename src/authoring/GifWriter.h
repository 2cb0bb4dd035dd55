#pragma once
// GIF output over giflib (Qt reads GIF but cannot write it). One frame, GIF89a.
// A picture of at most 256 colours keeps its exact palette; a richer one is reduced
// to 256 colours. Fully transparent pixels become the transparent index; any other
// pixel is written opaque.

#include <QByteArray>
#include <QString>

class QImage;

namespace GifWriter
{

// How a picture of more than 256 colours is reduced.
enum class Reduction {
    MedianCut,   // giflib's median cut: an adaptive palette, no dithering
    QtDiffusion, // Qt's indexed conversion with error diffusion
};

// The GIF bytes of the picture; false with the reason in *error.
bool encode(const QImage &image, QByteArray *gif, QString *error = nullptr, Reduction reduction = Reduction::MedianCut);

// Encodes and writes the file through FileWrite; a failed write leaves no new file
// and any old file as it was.
bool write(const QImage &image, const QString &path, QString *error = nullptr,
           Reduction reduction = Reduction::MedianCut);

} // namespace GifWriter
