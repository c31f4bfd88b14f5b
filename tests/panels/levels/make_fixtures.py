#!/usr/bin/env python3
"""Writes the level files of the panel, undo and hint tests, from the boards below.

Run from anywhere: python3 tests/panels/levels/make_fixtures.py
A board is drawn row by row, one token per cell:
  .        empty                      B3 / G-1 ...  basic tile (B G R P O) with its number
  B#       colour tile of that colour K+1 / K-2     black tile;  K=  K!=  K++  K--  black symbol tiles
  +2 -4 0  calcul tile                =  !=  ++  -- equal, different, plus, minus tiles
  E7       equal-calcul tile "=7"     x2            multiplication tile
  c<C><t>  colour-calcul tile: label colour C, then a calcul token (cR+1)
  T1       teleportation tile of pair 1   W  white colour tile (7 x 9)   U  universal tile (7 x 9)
  oB4      circle of colour B (W = white) with its number;  o+3 / o-2  calcul circle
A token may end in "@k": the circle of that cell belongs to hint step k.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from board_tokens import token  # noqa: E402  (shared board notation)

HERE = os.path.dirname(os.path.abspath(__file__))


def level(number, rows, columns, tuto=False):
    cells = [tok for row in rows for tok in row.split()]
    assert all(len(row.split()) == columns for row in rows), (number, rows)
    clues = []
    plain = []
    for t in cells:
        if "@" in t:
            t, k = t.split("@")
            clues.append(int(k))
        else:
            clues.append(0)
        plain.append(t)
    codes = [token(t) for t in plain]
    record = {
        "name": "Level%d" % number, "index": number, "tuto": tuto, "titre": str(number),
        "LevelChosen": [c[0] for c in codes], "ValueChosen": [c[1] for c in codes],
        "ColorTextChosen": [c[2] for c in codes], "ClueChosen": clues,
    }
    if tuto:
        text = {"en": "Swipe the tile", "fr": "Glissez la tuile", "de": "Wische die Kachel", "es": "Desliza la ficha"}
        record["tutotext"] = text
    return record


def write(folder, catalogue, levels, columns, rows_count):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    out = {"catalogue": catalogue, "levels": []}
    for entry in levels:
        number, rows = entry[0], entry[1]
        tuto = len(entry) > 2 and entry[2]
        assert len(rows) == rows_count, (folder, number)
        out["levels"].append(level(number, rows, columns, tuto))
    with open(os.path.join(HERE, folder, catalogue + ".json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")


E6 = ". . . . . ."
E7 = ". . . . . . ."

# ---- undo of every kind of move; each row is its own experiment (moves in UndoTest.cpp)
kinds6 = [
    (2, ["B3 +2 . G4 E7 .",
         "R3 -- . P2 R# .",
         "G2 K+3 . O3 = .",
         "B5 oB5 . K+1 ++ .",
         "O1 oO2 . . oO4 oO9",
         "P1 . . . . oP99"]),
    (3, ["B3 x2 . . B-5 .",
         "K+2 x3 . . . .",
         "R1 cR+1 . . . .",
         "G1 T1 . . . .",
         ". . . . . .",
         ". . . . T1 oP99"]),
    # a start with a tutorial panel, and one circle for the panels' tests
    (16, ["B1 . . . . .", E6, E6, E6, E6, ". . . . . oB9"], True),
    (5, ["B1 . . . . .", E6, E6, E6, E6, ". . . . . oB9"]),
    # black tiles meeting black tiles (both vanish) and a black tile moved onto a basic one
    (4, ["K+2 K+3 . . . .",
         "K-1 K+1 . . . .",
         "K+2 B3 . . . .",
         "K-4 K-2 . . . .",
         E6,
         ". . . . . oP99"]),
    # a tile lands on a colour-calcul tile, another erases a circle, the first moves on
    (6, ["R1 cR+1 . . . .",
         "B2 oB2 . . . .",
         E6, E6, E6,
         ". . . . . oP99"]),
    # two tiles of one colour on one colour-calcul plus tile; multiplications by 0 and -2
    (7, ["B1 -- cB++ -- B1 .",
         "B3 x0 . B5 . .",
         "G2 x-2 . G4 . .",
         E6, E6,
         ". . . . . oP99"]),
    # a black tile teleported, a tile merged into it on the pair, a third tile refused by the pair
    (8, ["K+1 T1 B4 . . .",
         E6, E6,
         ". . . . T1 R2",
         E6,
         ". . . . . oP99"]),
]
write("kinds6", "LevelBuild2nd", kinds6, 6, 6)

kinds7 = [
    (2, ["B3 +2 . G4 E7 . .",
         "R3 -- . P2 R# . .",
         "G2 K+3 . O3 = . .",
         "B5 oB5 . K+1 ++ . .",
         "O1 o+3 . . oO4 oO9 .",
         "O2 W . . . . .",
         "R6 U . . . . .",
         "P1 . . . . . .",
         ". . . . . . oP99"]),
    (3, ["B3 x2 . . B-5 . .",
         "K+2 x3 . . . . .",
         "R1 cR+1 . . . . .",
         "G1 T1 . . . . .",
         ". . . . . T1 .",
         E7, E7, E7,
         ". . . . . . oP99"]),
    (5, ["B1 . . . . . .", E7, E7, E7, E7, E7, E7, E7, ". . . . . . oB9"]),
    (4, ["K+2 K+3 . . . . .",
         "K-1 K+1 . . . . .",
         "K+2 B3 . . . . .",
         "K-4 K-2 . . . . .",
         E7, E7, E7, E7,
         ". . . . . . oP99"]),
    (6, ["R1 cR+1 . . . . .",
         "B2 oB2 . . . . .",
         E7, E7, E7, E7, E7, E7,
         ". . . . . . oP99"]),
    (7, ["B1 -- cB++ -- B1 . .",
         "B3 x0 . B5 . . .",
         "G2 x-2 . G4 . . .",
         E7, E7, E7, E7, E7,
         ". . . . . . oP99"]),
    (8, ["K+1 T1 B4 . . . .",
         E7, E7,
         ". . . . T1 R2 .",
         E7, E7, E7, E7,
         ". . . . . . oP99"]),
    # a tile teleports from 30 to 54, then takes the white colour tile above it
    (9, [E7, E7, E7, E7,
         ". . T1 R0 . . .",
         E7,
         ". . . . . W .",
         ". . . . . T1 .",
         ". . . . . . oP99"]),
]
write("kinds7", "LevelBuildHard2nd", kinds7, 7, 9)


# ---- hints: a level with n circles is level 80 + n; ranks run backwards through the cells,
# so the showing order differs from the cell order
def hint_rows(n, columns, rows_count):
    cells = ["."] * (columns * rows_count)
    cells[0] = "B1"
    free = [i for i in range(columns, columns * rows_count)]
    spots = free[:n]
    for k, i in enumerate(reversed(spots)):
        cells[i] = "oG%d@%d" % (k + 5, k + 1)
    return [" ".join(cells[r * columns:(r + 1) * columns]) for r in range(rows_count)]


hint_counts = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16]
hints6 = [(80 + n, hint_rows(n, 6, 6)) for n in hint_counts]
# two cells share step 1, step 2 is missing, and the circle next to the tile is erased in one move
hints6.append((40, ["B2 oB2@3 . . . .",
                    ". oG5@1 . . oG6@1 .",
                    ". . . . . .",
                    ". . . . . oG7@4",
                    E6, E6]))
# won in one move: with the hints taken (1 point) and without (2 points)
hints6.append((50, ["B2 oB2@1 . . . .", E6, E6, E6, E6, E6]))
hints6.append((51, ["B2 oB2@1 . . . .", E6, E6, E6, E6, E6]))
# no hint ranks at all
hints6.append((60, ["B2 . . . . .", ". oG5 . . . .", E6, E6, E6, E6]))
write("hints6", "LevelBuild", hints6, 6, 6)
hints7 = [(80 + n, hint_rows(n, 7, 9)) for n in hint_counts]
# the circle next to the tile is erased in one move
hints7.append((40, ["B2 oB2@1 . . . . ."] + [E7] * 8))
write("hints7", "LevelBuildHard", hints7, 7, 9)
