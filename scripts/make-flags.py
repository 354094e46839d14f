#!/usr/bin/env python3
"""Draws the flag pictures of the shipped languages as 24-bit BMP files.

The pictures are committed under resources/lang; run this only to redraw them:

    python3 scripts/make-flags.py [OUTPUT_DIR]

Plain Python, no imaging library: each flag is a function from a pixel
position to a colour.
"""
import os
import struct
import sys

W, H = 48, 32
BORDER = (128, 128, 128)


def italian(x, y):
    third = W // 3
    if x < third:
        return (0, 146, 70)
    if x < 2 * third:
        return (255, 255, 255)
    return (206, 43, 55)


def german(x, y):
    third = H // 3
    if y < third:
        return (0, 0, 0)
    if y < 2 * third + 1:
        return (221, 0, 0)
    return (255, 206, 0)


def english(x, y):
    # A red cross on white.
    half = 3
    if abs(x - (W - 1) / 2) <= half or abs(y - (H - 1) / 2) <= half:
        return (200, 16, 46)
    return (255, 255, 255)


def default_flag(x, y):
    # A plain globe on a pale field: any language without a picture of its own.
    cx, cy, r = (W - 1) / 2, (H - 1) / 2, 11.5
    dx, dy = x - cx, y - cy
    d = (dx * dx + dy * dy) ** 0.5
    ink = (70, 90, 120)
    if abs(d - r) < 0.8:
        return ink
    if d < r:
        # Equator, the central meridian and two curved meridians.
        if abs(dy) < 0.6 or abs(dx) < 0.6:
            return ink
        e = (dx / (r * 0.5)) ** 2 + (dy / r) ** 2
        if abs(e - 1) < 0.12:
            return ink
        return (235, 242, 250)
    return (200, 212, 228)


def bmp(draw):
    rows = []
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(W):
            edge = x in (0, W - 1) or y in (0, H - 1)
            r, g, b = BORDER if edge else draw(x, y)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "lang")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("English", english), ("Italian", italian), ("German", german), ("DefaultFlag", default_flag)):
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(bmp(draw))


if __name__ == "__main__":
    main()
