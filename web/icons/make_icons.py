#!/usr/bin/env python3
"""Draws the home-screen icons of the web build (run by hand when they change):
a blue tile beside an orange circle on the dark tube colour, antialiased."""
import math
import struct
import zlib
from pathlib import Path

BG = (10, 11, 16)
TILE = (47, 128, 237)
CIRCLE = (242, 153, 74)
LABEL = (250, 250, 252)


def rounded_box(px, py, cx, cy, half, radius):
    qx, qy = abs(px - cx) - half + radius, abs(py - cy) - half + radius
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def icon(size, safe):
    s = size * safe  # the artwork's square inside the icon
    o = (size - s) / 2
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            c = BG
            d = rounded_box(px, py, o + s * 0.36, o + s * 0.40, s * 0.22, s * 0.06)
            c = mix(c, TILE, min(1, max(0, 0.5 - d)))
            # a "1" on the tile: one bar
            d = rounded_box(px, py, o + s * 0.36, o + s * 0.40, s * 0.03, s * 0.03)
            if abs(py - (o + s * 0.40)) < s * 0.11:
                d2 = abs(px - (o + s * 0.36)) - s * 0.03
                c = mix(c, LABEL, min(1, max(0, 0.5 - d2)))
            d = math.hypot(px - (o + s * 0.68), py - (o + s * 0.66)) - s * 0.17
            c = mix(c, CIRCLE, min(1, max(0, 0.5 - d)))
            row += bytes(c)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


here = Path(__file__).resolve().parent
for name, size, safe in [("icon-192.png", 192, 0.92), ("icon-512.png", 512, 0.92), ("icon-maskable-512.png", 512, 0.7)]:
    (here / name).write_bytes(icon(size, safe))
    print(name)
