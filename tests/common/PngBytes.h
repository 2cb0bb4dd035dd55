#pragma once
// The parts of a PNG file, for tests that build damaged or unusual pictures byte by byte.

#include <QByteArray>
#include <QtGlobal>

namespace PngBytes
{

inline const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);

// The checksum PNG keeps after each chunk (CRC-32 of the chunk's type and data).
inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
    return bytes;
}

// A whole chunk: length, type, data and checksum.
inline QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

} // namespace PngBytes
