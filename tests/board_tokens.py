"""The board notation of the test fixtures: one token per cell, read into a level
record's (cell code, value, text colour). Shared by the fixture writers of
tests/play and tests/panels.

  .        empty                      B3 / G-1 ...  basic tile (B G R P O) with its number
  B#       colour tile of that colour K+1 / K-2     black tile;  K=  K!=  K++  K--  black symbol tiles
  +2 -4 0  calcul tile                =  !=  ++  -- equal, different, plus, minus tiles
  E7       equal-calcul tile "=7"     x2            multiplication tile
  c<C><t>  colour-calcul tile: label colour C, then a calcul or symbol token (cR+2, cB=)
  cE<C>7   coloured equal-calcul tile (6 x 6 only)
  T1       teleportation tile of pair 1   W  white colour tile (7 x 9)   U  universal tile (7 x 9)
  oB4      circle of colour B (W = white) with its number;  o+3 / o-2  calcul circle
"""

COLOURS = {"B": 1, "G": 2, "R": 3, "P": 4, "O": 5}
CIRCLES = {"W": 10, "B": 11, "G": 12, "R": 13, "P": 14, "O": 15}
SYMBOLS = {"=": 101, "!=": 102, "++": 103, "--": 104}


def token(t):
    """(code, value, text colour) of one cell token."""
    if t == ".":
        return 0, 0, 0
    if t.startswith("o"):
        rest = t[1:]
        if rest[0] in "+-":
            return 16, int(rest), 0
        return CIRCLES[rest[0]], int(rest[1:]), 0
    if t.startswith("cE"):
        return 7, int(t[3:]), COLOURS[t[2]]
    if t.startswith("c") and len(t) > 2 and t[1] in COLOURS:
        code, value, _ = token(t[2:])
        return code, value, COLOURS[t[1]]
    if t.startswith("K"):
        rest = t[1:]
        if rest in SYMBOLS:
            return 8, SYMBOLS[rest], 0
        return 8, int(rest), 0
    if t.startswith("T"):
        return 20, int(t[1:]), 0
    if t == "W":
        return 6, 106, 0
    if t == "U":
        return 21, 0, 0
    if t in SYMBOLS:
        return 6, SYMBOLS[t], 0
    if t.startswith("E"):
        return 7, int(t[1:]), 0
    if t.startswith("x"):
        return 9, int(t[1:]), 0
    if t[0] in COLOURS:
        if t[1:] == "#":
            return COLOURS[t[0]], 105, 0
        return COLOURS[t[0]], int(t[1:]), 0
    return 6, int(t), 0
