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

} // namespace TestBytes
