#!/usr/bin/env python3
"""Draws the tutorial pictures schema1.png ... schema21.png: two rows of three
board cells, the situation before a move (top) and after it (bottom), in the
colours and shapes of the play screens. Run from anywhere: python3 make_tutorial.py"""
import colorsys, math, os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 256
COL = {"B": (0x6C, 0xBD, 0xCF), "G": (0x8F, 0xE2, 0x50), "R": (0xE5, 0x5E, 0x5E), "P": (0x99, 0x86, 0xC1),
       "O": (0xFA, 0xD1, 0x5B), "W": (255, 255, 255), "K": (0, 0, 0)}
BG, CELL, ARROW = (0x26, 0x2B, 0x3C), (0x2E, 0x34, 0x46), (0xFA, 0xD1, 0x5B)

# 5 x 7 glyphs, rows top to bottom
FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "≠": ["00000", "00010", "11111", "00100", "11111", "01000", "00000"],
    "x": ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
    "#": ["01010", "01010", "11111", "01010", "11111", "01010", "01010"],
    "*": ["00000", "10101", "01110", "11111", "01110", "10101", "00000"],
}


class Canvas:
    def __init__(self):
        self.px = [list(BG) + [255] for _ in range(SIZE * SIZE)]

    def blend(self, x, y, c, a):
        if 0 <= x < SIZE and 0 <= y < SIZE and a > 0:
            p = self.px[y * SIZE + x]
            for i in range(3):
                p[i] = round(p[i] * (1 - a) + c[i] * a)

    def shape(self, cx, cy, w, h, r, colour, fill=None):
        """Rounded rectangle (r = corner radius; r = w / 2 gives a disc), anti-aliased."""
        for y in range(int(cy - h / 2) - 1, int(cy + h / 2) + 2):
            for x in range(int(cx - w / 2) - 1, int(cx + w / 2) + 2):
                qx = abs(x + 0.5 - cx) - (w / 2 - r)
                qy = abs(y + 0.5 - cy) - (h / 2 - r)
                d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
                a = min(1, max(0, 0.5 - d))
                c = fill(x, y) if fill else colour
                self.blend(x, y, c, a)

    def text(self, cx, cy, s, colour, cell=4.0):
        width = len(s) * 6 * cell - cell
        x0 = cx - width / 2
        for k, ch in enumerate(s):
            g = FONT.get(ch)
            if not g:
                continue
            for row, bits in enumerate(g):
                for col, b in enumerate(bits):
                    if b == "1":
                        self.shape(x0 + (k * 6 + col + 0.5) * cell, cy + (row - 3) * cell, cell, cell, cell * 0.3, colour)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * SIZE:(y + 1) * SIZE] for v in p) for y in range(SIZE))
        def chunk(t, d):
            return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


def rainbow(x, y):
    h = ((x + y) % 160) / 160
    r, g, b = colorsys.hsv_to_rgb(h, 0.55, 1)
    return (r * 255, g * 255, b * 255)


def cell_content(cv, cx, cy, item):
    if not item:
        return
    kind, colour, label = item[0], item[1], item[2]
    ink = COL[item[3]] if len(item) > 3 else ((255, 255, 255) if colour == "K" else (0, 0, 0))
    scale = 4.0 if len(label) <= 2 else 3.2
    if kind == "tile":
        cv.shape(cx, cy + 3, 62, 62, 12, (0x1A, 0x1E, 0x2A))  # shadow
        cv.shape(cx, cy, 62, 62, 12, None if colour == "L" else COL[colour], rainbow if colour == "L" else None)
        cv.text(cx, cy, label, (255, 255, 255) if colour == "L" else ink, scale)
    elif kind == "circle":
        cv.shape(cx, cy, 58, 58, 29, COL[colour])
        cv.text(cx, cy, label, ink, scale)
    elif kind == "star":
        cv.text(cx, cy, "*", ARROW, 5)


def schema(before, after):
    cv = Canvas()
    for row, items in ((0, before), (1, after)):
        cy = 66 + row * 124
        for k in range(3):
            cx = 46 + k * 82
            cv.shape(cx, cy, 74, 74, 12, CELL)
            cell_content(cv, cx, cy, items[k] if k < len(items) else None)
    # the move: an arrow down between the rows
    for i in range(9):
        cv.shape(128, 112 + i * 2, 4 + (8 - i) * 3, 2.5, 1, ARROW)
    return cv


T = lambda c, l, ink=None: ("tile", c, l) + ((ink,) if ink else ())
C = lambda c, l: ("circle", c, l)
STAR = ("star", "", "")
PICTURES = {
    1: ([T("B", "2"), C("B", "2"), None], [None, STAR, None]),
    2: ([T("B", "0"), None, None], [None, T("B", "1"), None]),
    3: ([T("B", "3"), T("W", "+2"), None], [None, T("B", "5"), None]),
    4: ([T("B", "2"), T("W", "="), None], [None, None, T("B", "2")]),
    5: ([T("B", "3"), T("W", "-"), None], [None, None, T("B", "2")]),
    6: ([T("B", "2"), T("W", "≠"), None], [None, None, T("B", "3")]),
    7: ([T("B", "2"), T("W", "+"), None], [None, None, T("B", "3")]),
    8: ([T("B", "1"), T("R", ""), None], [None, T("R", "1"), None]),
    9: ([T("B", "0"), None, C("O", "1")], [None, T("B", "1"), C("O", "1")]),
    10: ([T("G", "2"), C("W", "2"), None], [None, STAR, None]),
    11: ([T("R", "1"), T("W", "+2", "R"), None], [None, T("R", "3"), None]),
    12: ([T("K", "+1"), None, None], [None, T("K", "+2"), None]),
    13: ([T("B", "1"), T("K", "+2"), None], [None, T("B", "3"), None]),
    14: ([T("B", "0"), T("K", ""), None], [T("K", ""), None, T("B", "1")]),
    15: ([T("B", "0"), T("W", ""), None], [None, T("B", ""), None]),
    16: ([T("P", "1"), C("W", "+1"), C("P", "2")], [None, None, C("P", "3")]),
    17: ([T("P", "3"), None, C("P", "3")], [None, None, STAR]),
    18: ([T("B", "0"), T("L", "#"), None], [None, T("L", "0"), None]),
    19: ([T("B", "3"), T("W", "x2"), T("B", "-4")], [None, T("B", "6"), T("B", "-8")]),
    20: ([T("B", "6"), None, C("B", "6")], [None, None, STAR]),
    21: ([T("L", "1"), None, C("R", "1")], [None, None, STAR]),
}

if __name__ == "__main__":
    for k, (before, after) in PICTURES.items():
        schema(before, after).png(os.path.join(HERE, "schema%d.png" % k))
        print("schema%d.png" % k)
