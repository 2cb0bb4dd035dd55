#pragma once
// Bytes of files that are not plain UTF-8 text, for the tests of reading and saving.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace TestBytes
{

// Where two long byte strings first differ, for a failure message that can be read.
inline QString firstDifference(const QByteArray &got, const QByteArray &expected)
{
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return QStringLiteral("sizes %1 and %2, first difference at %3: \"%4\" against \"%5\"")
        .arg(got.size())
        .arg(expected.size())
        .arg(at)
        .arg(QString::fromUtf8(got.mid(at, 40)), QString::fromUtf8(expected.mid(at, 40)));
}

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

// A short real WAV sound: PCM, 8 kHz, 8-bit mono, a tenth of a second of a tone.
inline QByteArray wavBytes()
{
    const quint32 samples = 800;
    QByteArray bytes;
    const auto u32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&bytes](quint16 v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char(v >> 8));
    };
    bytes.append("RIFF");
    u32(36 + samples);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // samples per second
    u32(8000); // bytes per second
    u16(1);    // block align
    u16(8);    // bits per sample
    bytes.append("data");
    u32(samples);
    for (quint32 i = 0; i < samples; ++i)
        bytes.append(char((i / 8) % 2 ? 0xC0 : 0x40));
    return bytes;
}

// The picture as a JPEG whose EXIF block gives the orientation (1 as stored, 3 upside
// down, 6 turned a quarter clockwise, 8 a quarter anticlockwise): an APP1 segment with a
// big-endian TIFF header and one entry, put right after the start-of-image marker, as a
// camera writes it.
inline QByteArray jpegWithOrientation(const QImage &image, int orientation)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 95))
        qFatal("cannot make a JPEG");
    QByteArray jpeg = buffer.data();
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);       // byte order, magic, first directory at 8
    exif += QByteArray("\0\x01", 2);                   // one entry:
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // orientation, a 16-bit number, one of them
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray(2, '\0'); // padding of the value
    exif += QByteArray(4, '\0'); // no further directory
    const int length = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    jpeg.insert(2, segment);
    return jpeg;
}

} // namespace TestBytes
