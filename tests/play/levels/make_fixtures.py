#!/usr/bin/env python3
"""Writes the small level files the play scenarios use, from the boards below.

Run from anywhere: python3 tests/play/levels/make_fixtures.py
Each board is drawn row by row; a token per cell:
  .        empty                      B3 / G-1 ...  basic tile (B G R P O) with its number
  B#       colour tile of that colour K+1 / K-2     black tile;  K=  K!=  K++  K--  black symbol tiles
  +2 -4 0  calcul tile                =  !=  ++  -- equal, different, plus, minus tiles
  E7       equal-calcul tile "=7"     x2            multiplication tile
  c<C><t>  colour-calcul tile: label colour C, then a calcul or symbol token (cR+2, cB=)
  cE<C>7   coloured equal-calcul tile (6 x 6 only)
  T1       teleportation tile of pair 1   W  white colour tile (7 x 9)   U  universal tile (7 x 9)
  oB4      circle of colour B (W = white) with its number;  o+3 / o-2  calcul circle
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from board_tokens import CIRCLES, token  # noqa: E402  (shared board notation)

HERE = os.path.dirname(os.path.abspath(__file__))


def level(number, rows, columns):
    cells = [tok for row in rows for tok in row.split()]
    assert all(len(row.split()) == columns for row in rows), (number, rows)
    # A level without a circle to erase is won at once; a purple 99 nobody can reach
    # keeps the rule boards in play. It goes to the empty cell farthest from the rest.
    if not any(t.startswith("o") and t[1:2] in CIRCLES for t in cells):
        used = [i for i, t in enumerate(cells) if t != "."]

        def room(i):
            return min(abs(i // columns - j // columns) + abs(i % columns - j % columns) for j in used)

        free = [i for i, t in enumerate(cells) if t == "."]
        cells[max(free, key=room)] = "oP99"
    codes = [token(t) for t in cells]
    return {
        "name": "Level%d" % number, "index": number, "tuto": False, "titre": str(number),
        "LevelChosen": [c[0] for c in codes], "ValueChosen": [c[1] for c in codes],
        "ColorTextChosen": [c[2] for c in codes], "ClueChosen": [0] * len(codes),
    }


def write(folder, catalogue, levels, columns, rows_count):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    out = {"catalogue": catalogue, "levels": []}
    for number, rows in levels:
        assert len(rows) == rows_count, (folder, number)
        out["levels"].append(level(number, rows, columns))
    with open(os.path.join(HERE, folder, catalogue + ".json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")


E6 = ". . . . . ."
E7 = ". . . . . . ."

# ---- 6 x 6 rules (part 2 easy set: every tile kind of the small board)
rules6 = [
    # plain moves: counter modes and both label formats; the edges
    (2, ["B3 . . . . .",
         "K-1 . . . . .",
         "G3 -- . . . .",
         "R3 = . . . .",
         "K+1 -- . . . .",
         "P5 . . . . O5"]),
    # merges swiped to the right (the mover is laid out before what it meets)
    (3, ["B3 +2 . . . .",
         "B1 -4 . . . .",
         "K+1 -4 . . . .",
         "K-1 +1 . . . .",
         "G4 E7 . . . .",
         "P2 R# . . . ."]),
    # the same merges swiped to the left (the mover is laid out after what it meets)
    (4, [". . . . +2 B3",
         ". . . . -4 B1",
         ". . . . -4 K+1",
         ". . . . +1 K-1",
         ". . . . E7 G4",
         ". . . . R# P2"]),
    # merges that keep or switch things: colour-calcul, black tile, modes, refusals
    (5, ["B3 cB+2 . . . .",
         "G2 K+3 . . . .",
         "R4 != . . . .",
         "P4 ++ . . . .",
         "O1 cR+2 . . . .",
         "K+2 B# . . . ."]),
    # the same, to the left
    (6, [". . . . cB+2 B3",
         ". . . . K+3 G2",
         ". . . . != R4",
         ". . . . ++ P4",
         ". . . . cR+2 O1",
         ". . . . B# K+2"]),
    # circles: erase, wrong number, wrong colour, white circle, black mover, calcul circle
    (7, ["B5 oB5 . . . .",
         "R5 oR6 . . . .",
         "G2 oB2 . . . .",
         "P3 oW3 . . . .",
         "K+2 oO2 oO4 . . .",
         "O1 . . . oO7 oO1"]),
    # multiplication: every tile of the mover's colour, colour tiles and teleports left alone
    (8, ["B3 x2 . . B-4 .",
         "K+2 x3 . . . .",
         ". . . . . .",
         "B# . . . . .",
         "G5 . . . . .",
         ". . . . . ."]),
    # teleports: free pair, occupied pair, black mover
    (9, ["B1 T1 . . . .",
         ". . . . . .",
         ". . . . T1 .",
         "K+0 T2 . . . .",
         ". . . . . .",
         ". . . . T2 ."]),
    # pick rules: what a press on each kind of tile does
    (10, ["+2 = B# cR+2 T1 oB9",
          ". . . . . .",
          "B1 . . . . .",
          ". . . . . T1",
          ". . . . . .",
          ". . . . . G1"]),
    # a colour-calcul tile under a mover, and the tile standing on it
    (12, ["R1 cR+1 . . . .",
          "G1 . . . . .",
          ". . . . . .",
          ". . . . . .",
          ". . . . . .",
          ". . . . . oR9"]),
    # corners: two black tiles meeting (both orders), black movers onto "=n",
    # a black mover onto a basic tile
    (13, ["K+1 K+2 . . . .",
          ". . . . K+3 K-1",
          "K+2 E7 . . . .",
          ". . . . E-2 K+4",
          "K-3 E0 . . . .",
          "K+1 B2 . . . ."]),
    # black symbol tiles (no shipped level has one): they give their mode, keep
    # their label on plain moves and calcul merges
    (14, ["B3 K= . . . .",
          ". . . . K-- G2",
          "K++ . . . . .",
          "K!= +2 . . . .",
          ". . . . . .",
          ". . . . . ."]),
    # numbers at the 32-bit limits: sums, products and plain moves hold there
    (15, ["B2000000000 x2 . . . .",
          "K+2147483647 . . . . .",
          "G-2147483648 -- . . . .",
          "R2147483000 +1000 . . . .",
          ". . . . . .",
          ". . . . . ."]),
    # the count of circles to erase against presses and releases out of order
    (20, ["B5 oB5 . . . .",
          "B1 . oB2 . . .",
          E6, E6, E6, E6]),
]
write("rules6", "LevelBuild2nd", rules6, 6, 6)

# ---- 7 x 9 rules (part 2 hard set: every tile kind of the large board)
rules7 = [
    (2, ["B3 . . . . . .",
         "K-1 . . . . . .",
         "G3 -- . . . . .",
         "R3 = . . . . .",
         "K+1 -- . . . . .",
         "P5 . . . . . O5",
         E7, E7, E7]),
    (3, ["B3 +2 . . . . .",
         "B1 -4 . . . . .",
         "K+1 -4 . . . . .",
         "K-1 +1 . . . . .",
         "G4 E7 . . . . .",
         "P2 R# . . . . .",
         "O2 W . . . . .",
         "R6 U . . . . .",
         E7]),
    (4, [". . . . . +2 B3",
         ". . . . . -4 B1",
         ". . . . . -4 K+1",
         ". . . . . +1 K-1",
         ". . . . . E7 G4",
         ". . . . . R# P2",
         ". . . . . W O2",
         ". . . . . U R6",
         E7]),
    # refusals of the large board
    (5, ["K+2 W . . . . .",
         "K+2 G# . . . . .",
         "K+2 U . . . . .",
         "B3 cR+2 . . . . .",
         "K+2 cR+2 . . . . .",
         "K+5 oO5 . . . . .",
         "G3 ++ . . . . .",
         "P1 != . . . . .",
         E7]),
    # universal-merged movers
    (6, ["R3 U . . . . oG9",
         ". x2 G# W cB+1 +1 oB8",
         ". . . . . o+2 .",
         E7, E7, E7, E7, E7, E7]),
    # circles and calcul circles on the large board
    (7, ["B5 oB5 . . . . .",
         "R5 oR6 . . . . .",
         "G2 oB2 . . . . .",
         "P3 oW3 . . . . .",
         "K+2 oO2 . . . . .",
         "O1 o+3 . . oO7 oO1 .",
         "K+1 o+2 . . . . .",
         E7, E7]),
    # multiplication and teleports
    (8, ["B3 x2 . . B-4 . .",
         "K+2 x3 . . . . .",
         "B# R1 . . . . .",
         "G1 T1 . . . . .",
         ". . . . . T1 .",
         "K+0 T2 . . . . .",
         ". . . . . T2 .",
         E7,
         E7]),
    # corners, as level 13 of the small board
    (9, ["K+1 K+2 . . . . .",
         ". . . . . K+3 K-1",
         "K+2 E7 . . . . .",
         ". . . . . E-2 K+4",
         "K-3 E0 . . . . .",
         "O2 o+3 . oO5 oO1 . .",
         E7, E7, E7]),
    (20, ["B5 oB5 . . . . .",
          "B1 . oB2 . . . .",
          E7, E7, E7, E7, E7, E7, E7]),
]
write("rules7", "LevelBuildHard2nd", rules7, 7, 9)

# ---- level end on the part 1 sets (one move wins)
win6 = [(12, ["B1 oB1 . . . .", E6, E6, E6, E6, E6]),
        (99, ["B1 oB1 . . . .", E6, E6, E6, E6, E6]),
        (100, ["B1 oB1 . . . .", E6, E6, E6, E6, E6])]
write("win", "LevelBuild", win6, 6, 6)
win7 = [(7, ["B1 oB1 . . . . .", E7, E7, E7, E7, E7, E7, E7, E7]),
        (100, ["B1 oB1 . . . . .", E7, E7, E7, E7, E7, E7, E7, E7])]
write("win", "LevelBuildHard", win7, 7, 9)

# ---- mode icons on the part 1 screens (no teleport marker among the tile's children)
look6 = [(3, ["B3 -- . . . .", "G3 = . . . .", E6, E6, E6, ". . . . . oP99"])]
write("look", "LevelBuild", look6, 6, 6)
look7 = [(3, ["B3 -- . . . . .", "G3 = . . . . .", E7, E7, E7, E7, E7, E7, ". . . . . . oP99"])]
write("look", "LevelBuildHard", look7, 7, 9)
