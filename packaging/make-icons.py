#!/usr/bin/env python3
"""Draws the program icon at the hicolor sizes (packaging/icons/<n>.png): the
picture of scripts/make-app-icon.py (a blue rounded square with an orange K,
laid out on a 64-unit grid) scaled, with 4x4 samples a pixel so that the
small sizes stay smooth. Pure Python: no image package needed. The PNGs are
committed; run this again only when the picture changes."""
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 4
STROKES = [(20, 14, 20, 50), (20, 32, 44, 14), (24, 30, 45, 50)]
BLUE = (40, 90, 160)
ORANGE = (255, 128, 0)


def inside_rounded(x, y, r=10.0):
    cx = min(max(x, r), 64 - r)
    cy = min(max(y, r), 64 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(px, py, ax, ay, bx, by, w=3.6):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return (px - qx) ** 2 + (py - qy) ** 2 <= w * w


def pixel(x, y, size):
    """Average of SAMPLES x SAMPLES points, premultiplied then unpremultiplied."""
    r = g = b = a = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            u = (x + (sx + 0.5) / SAMPLES) * 64.0 / size
            v = (y + (sy + 0.5) / SAMPLES) * 64.0 / size
            if not inside_rounded(u, v):
                continue
            c = ORANGE if any(near_segment(u, v, *s) for s in STROKES) else BLUE
            r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
    if a == 0:
        return (0, 0, 0, 0)
    return (round(r / a), round(g / a), round(b / a), round(255 * a / SAMPLES ** 2))


def png(path, size):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y, size)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "icons")
    os.makedirs(out, exist_ok=True)
    for n in SIZES:
        png(os.path.join(out, "%d.png" % n), n)
