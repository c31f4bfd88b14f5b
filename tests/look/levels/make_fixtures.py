#!/usr/bin/env python3
"""Writes the level files of the board-look tests: every sign a tile can carry,
next to plain numbers, and circles of several colours, on both board sizes.

Run from anywhere: python3 tests/look/levels/make_fixtures.py
The notation is the panels fixtures' one (tests/panels/levels/make_fixtures.py).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from board_tokens import token  # noqa: E402  (shared board notation)


def level(number, rows):
    codes = [token(t) for row in rows for t in row.split()]
    return {"name": "Level%d" % number, "index": number, "tuto": False, "titre": str(number),
            "LevelChosen": [c[0] for c in codes], "ValueChosen": [c[1] for c in codes],
            "ColorTextChosen": [c[2] for c in codes], "ClueChosen": [0] * len(codes)}


def write(folder, catalogue, rows):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, catalogue + ".json"), "w") as f:
        json.dump({"catalogue": catalogue, "levels": [level(2, rows)]}, f, indent=1)
        f.write("\n")


# Row 0: a basic tile and the four symbol tiles and a multiplication tile;
# row 1: an equal-calcul, a calcul tile, three circles; row 2: basic tiles of the other colours.
write("signs6", "LevelBuild2nd", [
    "B5 = != ++ -- x2",
    "G4 E5 +3 oB5 oW7 oR3",
    "R8 O2 P6 oG99 oO1 oP4",
    ". . . . . .", ". . . . . .", ". . . . . ."])
write("signs7", "LevelBuildHard2nd", [
    "B5 = != ++ -- x2 .",
    "G4 E5 +3 oB5 oW7 oR3 .",
    "R8 O2 P6 oG99 oO1 oP4 .",
    ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."])
