#include "authoring/DWindowImages.h"

#include <QColor>

namespace DWindowImages
{

namespace
{
const QRgb Frame = qRgb(0x2a, 0x4a, 0x86);
const QRgb Face = qRgb(0xe8, 0xee, 0xf8);
const QRgb Cross = qRgb(0x1c, 0x2f, 0x5a);
const QRgb Grip = qRgb(0x3b, 0x63, 0xb0);
const QRgb GripLight = qRgb(0xc6, 0xd6, 0xf0);
} // namespace

// Pixels are set one by one rather than painted, so the pictures do not depend on the
// painter's anti-aliasing or the fonts installed.
QImage closeBox()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x) {
            const bool edge = x == 1 || x == 14 || y == 1 || y == 14;
            image.setPixel(x, y, edge ? Frame : Face);
        }
    for (int i = 4; i <= 11; ++i) {
        image.setPixel(i, i, Cross);
        image.setPixel(i + 1, i, Cross);
        image.setPixel(15 - i, i, Cross);
        image.setPixel(14 - i, i, Cross);
    }
    return image;
}

QImage resizeBox()
{
    QImage image(15, 15, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Three diagonals x + y = k, each with a light line beside it.
    for (const int k : {13, 17, 21})
        for (int x = 0; x < 15; ++x) {
            const int y = k - x;
            if (y >= 0 && y < 15 && x + y >= 13)
                image.setPixel(x, y, Grip);
            if (y + 1 >= 0 && y + 1 < 15)
                image.setPixel(x, y + 1, GripLight);
        }
    return image;
}

} // namespace DWindowImages
