#!/usr/bin/env python3
"""Draws the program icon (resources/app/kelvan.png, 64x64) with no extra
packages: a blue rounded square with an orange K, written as a PNG by hand."""
import struct
import sys
import zlib

SIZE = 64


def inside_rounded(x, y, r=10):
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(px, py, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return (px - qx) ** 2 + (py - qy) ** 2 <= w * w


def pixel(x, y):
    if not inside_rounded(x, y):
        return (0, 0, 0, 0)
    strokes = [(20, 14, 20, 50), (20, 32, 44, 14), (24, 30, 45, 50)]
    if any(near_segment(x + 0.5, y + 0.5, *s, 3.6) for s in strokes):
        return (255, 128, 0, 255)
    return (40, 90, 160, 255)


def png(path):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    png(sys.argv[1] if len(sys.argv) > 1 else "resources/app/kelvan.png")
