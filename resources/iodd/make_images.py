#!/usr/bin/env python3
"""Draws the three IODD images (device symbol 160x160, device icon 48x48,
vendor logo 160x90) as PNG files in this folder. Plain Python, no imaging
library: shapes are sampled 4x4 per pixel for smooth edges. The output is
deterministic, so running it again gives the same files."""

import os
import struct
import zlib

SS = 4  # samples per pixel along each axis

SLATE = (58, 70, 82, 255)
SLATE_DARK = (32, 38, 44, 255)
PANEL = (233, 230, 216, 255)
ORANGE = (255, 128, 0, 255)
GREEN = (53, 199, 89, 255)
AMBER = (255, 191, 0, 255)
STEEL = (154, 163, 171, 255)
WHITE = (255, 255, 255, 255)


def rrect(x0, y0, x1, y1, r, color):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside, color


def circle(cx, cy, r, color):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), color


def render(width, height, shapes, scale=1.0):
    """Later shapes cover earlier ones; returns rows of RGBA bytes."""
    rows = []
    n = SS * SS
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / scale
                    y = (py + (sy + 0.5) / SS) / scale
                    for inside, color in reversed(shapes):
                        if inside(x, y):
                            a = color[3]
                            acc[0] += color[0] * a
                            acc[1] += color[1] * a
                            acc[2] += color[2] * a
                            acc[3] += a
                            break
            alpha = acc[3]
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes((round(acc[0] / alpha), round(acc[1] / alpha), round(acc[2] / alpha), round(alpha / n)))
        rows.append(bytes(row))
    return rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def device_shapes():
    """The gateway seen from the front, on a 160x160 grid."""
    s = [
        rrect(22, 8, 138, 152, 14, SLATE),
        rrect(30, 20, 130, 28, 3, ORANGE),
        rrect(32, 38, 128, 88, 6, PANEL),
        circle(46, 52, 5, GREEN),
        circle(62, 52, 5, GREEN),
        circle(78, 52, 5, AMBER),
    ]
    # The name plate: three lines of "text".
    for i, w in enumerate((70, 52, 60)):
        s.append(rrect(42, 64 + i * 8, 42 + w, 67 + i * 8, 1.5, SLATE))
    # IO-Link side: round M12 socket with its four pins.
    s += [circle(54, 118, 16, STEEL), circle(54, 118, 11, SLATE_DARK)]
    for dx, dy in ((-5, -5), (5, -5), (-5, 5), (5, 5)):
        s.append(circle(54 + dx, 118 + dy, 2.2, STEEL))
    # Ethernet side: RJ45 jack.
    s += [rrect(86, 104, 122, 134, 3, STEEL), rrect(90, 108, 118, 128, 2, SLATE_DARK),
          rrect(98, 128, 110, 132, 1, SLATE_DARK)]
    return s


FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
}


def word_shapes(word, x0, y0, cell, color):
    s = []
    x = x0
    for ch in word:
        for r, line in enumerate(FONT[ch]):
            for c, bit in enumerate(line):
                if bit == "#":
                    s.append(rrect(x + c * cell, y0 + r * cell, x + (c + 1) * cell, y0 + (r + 1) * cell, 0.3, color))
        x += 6 * cell
    return s


def logo_shapes():
    """Orange badge with a white T, then the name in block letters."""
    s = [
        rrect(4, 21, 52, 69, 10, ORANGE),
        rrect(14, 31, 42, 39, 1.5, WHITE),
        rrect(24, 39, 32, 61, 1.5, WHITE),
    ]
    s += word_shapes("TALVEX", 60, 36, 2.5, SLATE)
    s.append(rrect(60, 59, 146, 61.5, 1, ORANGE))
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "Talvex-pic.png"), 160, 160, render(160, 160, device_shapes()))
    write_png(os.path.join(here, "Talvex-icon.png"), 48, 48, render(48, 48, device_shapes(), 48 / 160))
    write_png(os.path.join(here, "Talvex-logo.png"), 160, 90, render(160, 90, logo_shapes()))


if __name__ == "__main__":
    main()
