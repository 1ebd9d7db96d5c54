#!/usr/bin/env python3
"""Writes pixels.png: a 3 x 2 RGB picture whose colours utility_test.cpp checks."""
import struct
import zlib

ROWS = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255)],
    [(255, 255, 255), (0, 0, 0), (18, 52, 86)],
]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def main():
    width, height = len(ROWS[0]), len(ROWS)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in ROWS)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open("pixels.png", "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
