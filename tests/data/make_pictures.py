#!/usr/bin/env python3
"""Writes the damaged and refused pictures of tests/data/pictures: each claims more than it
holds, or is a kind of picture the program does not read. The tests, the picture fuzz
target's replay and bench_imagepreview read them.

Run from anywhere: python3 tests/data/make_pictures.py
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'pictures')


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


PNG = b'\x89PNG\r\n\x1a\n'


def ihdr(width, height, depth=8, colour=2):
    return chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0))


def claimed(kind, length, data):
    """A chunk head stating length, followed by data only."""
    return struct.pack('>I', length) + kind + data


def jpeg(width, height, frame=0xC2, entropy=b'\x00' * 8, comment=b''):
    out = b'\xff\xd8'
    if comment:
        out += b'\xff\xfe' + struct.pack('>H', 2 + len(comment)) + comment
    out += b'\xff\xdb' + struct.pack('>H', 67) + b'\x00' + bytes([1] * 64)
    out += bytes([0xff, frame]) + struct.pack('>HBHHB', 17, 8, height, width, 3)
    out += bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0])
    # One DC table: a single code of one bit, for "no difference".
    out += b'\xff\xc4' + struct.pack('>H', 20) + b'\x00' + bytes([1] + [0] * 15) + b'\x00'
    scan = bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0])
    out += b'\xff\xda' + struct.pack('>H', 2 + len(scan)) + scan + entropy + b'\xff\xd9'
    return out


def gif(screen, frame, data):
    out = b'GIF89a' + struct.pack('<HHBBB', screen[0], screen[1], 0x80, 0, 0) + b'\x00\x00\x00\xff\xff\xff'
    out += b'\x2c' + struct.pack('<HHHHB', 0, 0, frame[0], frame[1], 0) + b'\x02' + data
    return out


def bmp(width, height, pixels):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + 40 + len(pixels), 0, 0, 54) + info + pixels


def tiff(width, height):
    """An uncompressed RGB TIFF, little-endian."""
    pixels = bytes([200, 30, 30]) * (width * height)
    entries = [
        (256, 3, 1, width), (257, 3, 1, height), (258, 3, 3, 8 + 12 * 13 + 4 + 2 + 6),
        (259, 3, 1, 1), (262, 3, 1, 2), (273, 4, 1, 0), (277, 3, 1, 3), (278, 3, 1, height),
        (279, 4, 1, len(pixels)), (282, 5, 1, 0), (283, 5, 1, 0), (284, 3, 1, 1), (296, 3, 1, 1),
    ]
    ifd_at = 8
    extra_at = ifd_at + 2 + 12 * len(entries) + 4
    bits_at = extra_at
    res_at = bits_at + 6
    data_at = res_at + 16
    out = b'II*\x00' + struct.pack('<I', ifd_at) + struct.pack('<H', len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_at
        elif tag == 273:
            value = data_at
        elif tag == 282:
            value = res_at
        elif tag == 283:
            value = res_at + 8
        if kind == 3 and count == 1:
            out += struct.pack('<HHIHH', tag, kind, count, value, 0)
        else:
            out += struct.pack('<HHII', tag, kind, count, value)
    out += struct.pack('<I', 0)
    out += struct.pack('<HHH', 8, 8, 8) + struct.pack('<IIII', 72, 1, 72, 1)
    assert len(out) == data_at
    return out + pixels


def main():
    # The header is sound, checksum and all; the text chunk after it claims 1.5 GB.
    png = PNG + ihdr(16, 16) + claimed(b'tEXt', 1500000000, b'Comment\x00abcde')
    assert len(png) == 54
    write('text-chunk-claims-1.5gb.png', png)

    # 4000 x 3000 in the header; the image data chunk claims 1.5 GB and holds 12 bytes.
    write('idat-claims-1.5gb.png', PNG + ihdr(4000, 3000) + claimed(b'IDAT', 1500000000, zlib.compress(b'\x00' * 64)))

    # Whole chunks, but no image data for the 8000 x 8000 pixels the header claims.
    write('no-image-data-8000x8000.png', PNG + ihdr(8000, 8000) + chunk(b'IDAT', b'') + chunk(b'IEND', b''))

    # Progressive JPEGs (SOF2) of a few dozen bytes of coded data claiming big pictures.
    big = jpeg(30000, 12000, comment=b'it claims 30000 x 12000 px')
    assert len(big) == 166
    write('progressive-claims-30000x12000.jpg', big)
    write('progressive-claims-8000x8000.jpg', jpeg(8000, 8000))
    write('baseline-claims-30000x12000.jpg', jpeg(30000, 12000, frame=0xC0))

    # The first frame's data sub-block claims 200 bytes where 3 follow.
    write('gif-block-cut-off.gif', gif((20, 20), (20, 20), b'\xc8\x44\x01\x00'))
    # 30000 x 30000 at 24 bits with 12 bytes of pixels.
    write('bmp-claims-30000x30000.bmp', bmp(30000, 30000, b'\x00' * 12))
    # The picture chunk claims 1.5 GB.
    vp8 = b'\x10\x02\x00\x9d\x01\x2a' + struct.pack('<HH', 4000, 3000) + b'\x00' * 8
    write('webp-chunk-claims-1.5gb.webp', b'RIFF' + struct.pack('<I', 4 + 8 + len(vp8)) + b'WEBP' + b'VP8 ' +
          struct.pack('<I', 1500000000) + vp8)

    # An SVG picture that draws the damaged PNG beside it: Qt's SVG reader would decode it.
    write('svg-draws-damaged-png.svg',
          b'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
          b'width="40" height="40"><image width="40" height="40" xlink:href="text-chunk-claims-1.5gb.png"/></svg>\n')

    # A sound TIFF picture (37 x 21) under a PNG name: Qt reads it, this program does not.
    write('tiff-named-png.png', tiff(37, 21))


if __name__ == '__main__':
    main()
