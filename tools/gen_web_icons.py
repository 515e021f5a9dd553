#!/usr/bin/env python3
"""Draws the page's icons: the coach from the side, yellow on the game's night blue, at the sizes a
browser and a home screen ask for (web/icons/). The picture fills the whole square, with the coach
inside the middle 70 %, so that a launcher may cut it to a circle or a rounded square (a "maskable"
icon). Each pixel's coverage comes from the shapes' signed distances (a pixel of soft edge), so no
image library is needed.

    python3 tools/gen_web_icons.py [OUT_DIR]     (default web/icons)
"""
import math
import os
import struct
import sys
import zlib

BACKGROUND = (0x16, 0x32, 0x4F)
BODY = (0xF2, 0xBF, 0x1A)
STRIPE = (0xFF, 0xFF, 0xFF)
GLASS = (0x1D, 0x2B, 0x3A)
TYRE = (0x14, 0x18, 0x1E)
HUB = (0xC9, 0xD1, 0xD9)
ROAD = (0x2F, 0x5A, 0x85)

SIZES = {"icon-512.png": 512, "icon-192.png": 192, "apple-touch-icon.png": 180, "favicon-32.png": 32}


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance from (px, py) to a box centred at (cx, cy), half sizes hw, hh, corners r."""
    qx = abs(px - cx) - (hw - r)
    qy = abs(py - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


# The shapes in the unit square (y down), back to front: (colour, distance function).
SHAPES = [
    (ROAD, lambda x, y: rounded_box(x, y, 0.5, 0.745, 0.40, 0.012, 0.012)),
    (BODY, lambda x, y: rounded_box(x, y, 0.5, 0.5, 0.33, 0.19, 0.06)),
    (STRIPE, lambda x, y: rounded_box(x, y, 0.5, 0.585, 0.33, 0.018, 0.0)),
    # Windows along the side, and the windscreen at the front (to the right).
    (GLASS, lambda x, y: min(rounded_box(x, y, 0.25 + 0.115 * i, 0.42, 0.045, 0.06, 0.015) for i in range(4))),
    (GLASS, lambda x, y: rounded_box(x, y, 0.775, 0.45, 0.04, 0.09, 0.02)),
    (TYRE, lambda x, y: min(circle(x, y, 0.31, 0.685, 0.065), circle(x, y, 0.69, 0.685, 0.065))),
    (HUB, lambda x, y: min(circle(x, y, 0.31, 0.685, 0.027), circle(x, y, 0.69, 0.685, 0.027))),
]


def draw(size):
    rows = []
    for j in range(size):
        row = bytearray([0])  # the PNG filter of the row: none
        y = (j + 0.5) / size
        for i in range(size):
            x = (i + 0.5) / size
            colour = BACKGROUND
            for fill, distance in SHAPES:
                coverage = min(max(0.5 - distance(x, y) * size, 0.0), 1.0)
                if coverage > 0.0:
                    colour = tuple(round(c + (f - c) * coverage) for c, f in zip(colour, fill))
            row += bytes(colour)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "web", "icons")
    os.makedirs(out, exist_ok=True)
    for name, size in SIZES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
