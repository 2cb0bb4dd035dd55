#pragma once
// Bytes of files that are not plain UTF-8 text, for the tests of reading and saving.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace TestBytes
{

// Text as UTF-16 code units without a byte-order mark.
inline QByteArray utf16NoBom(const QString &text, bool littleEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        bytes.append(littleEndian ? lo : hi);
        bytes.append(littleEndian ? hi : lo);
    }
    return bytes;
}

// The bytes of a real PNG picture (a small gradient).
inline QByteArray pngBytes()
{
    QImage image(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 15, (x * y) % 256, 200));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        qFatal("cannot make a PNG");
    return buffer.data();
}

} // namespace TestBytes
