#!/usr/bin/env python3
"""The level in progress across a restart, through the real game in vulmek-sim.

For each kind of move (slides, merges, an erased circle, a teleport, a
multiplication, a universal merge, on both boards, and undos among them) a
first run plays the moves and is stopped; a second run on the same store must
open that level by itself with the board and the undo history exactly as the
first run left them, and undo must take it back to the level's start. A
damaged record and a changed level file start afresh without a word, and
leaving the level forgets it; the progress keys are never touched.

    resume.py SIM SRC
"""
import json
import os
import subprocess
import sys
import tempfile

SIM, SRC = sys.argv[1], sys.argv[2]
KEYS = ["screen", "level", "tiles", "circles", "numberCircle"]

# name, level fixtures, set, level, moves (a swipe "CELL DIR" or "undo")
CASES = [
    ("slides and an undo", "first-design", 1, "5", ["10 right", "11 down", "14 left", "undo", "14 up"]),
    ("merges", "rules6", 3, "3", ["0 right", "6 right", "12 right"]),
    ("an erased circle, then an undo of it", "rules6", 3, "7", ["0 right", "6 right", "12 right", "undo"]),
    ("a teleport", "rules6", 3, "9", ["0 right"]),
    ("a multiplication", "rules6", 3, "8", ["0 right", "6 right"]),
    ("7 x 9: universal merges", "rules7", 4, "6", ["0 right", "1 down", "1 right"]),
    ("7 x 9: multiplication and teleports", "rules7", 4, "8", ["0 right", "7 right", "21 right", "undo"]),
    ("7 x 9: circles", "rules7", 4, "7", ["0 right", "7 right", "14 right"]),
]

failures = []


def run(store, levels, script):
    args = [SIM, "--quiet", "--data", SRC, "--store", store]
    if levels:
        args += ["--levels", os.path.join(SRC, "tests/play/levels", levels)]
    out = subprocess.run(args + ["-"], input=script, capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise RuntimeError(f"vulmek-sim exited {out.returncode}: {out.stderr[-400:]}")
    dumps = []
    for line in out.stdout.splitlines():
        try:
            d = json.loads(line)
        except ValueError:
            continue
        if "screen" in d and "frame" in d:
            dumps.append(d)
    return dumps


def board(d):
    return {k: d.get(k) for k in KEYS}


def moves(ms):
    return "".join("call cancelFonction\nwait 1\n" if m == "undo" else f"swipe {m}\nwait 1\n" for m in ms)


def store_of(path):
    with open(path) as f:
        return json.load(f)


def check(name, cond, what):
    if not cond:
        failures.append(f"{name}: {what}")


with tempfile.TemporaryDirectory() as tmp:
    for name, levels, set_, level, ms in CASES:
        store = os.path.join(tmp, name.replace(" ", "_").replace(",", "") + ".json")
        # The level as it starts, the level after the moves, and the restart.
        # (The record is written once the board has been still for 1.5 s.)
        start, played = run(store, levels, f"play {set_} {level}\ndump\n{moves(ms)}wait 2\ndump\n")
        progress = {k: v for k, v in store_of(store)["ints"].items() if not k.startswith("resume")}
        undos_left = len(played.get("undo", {}).get("indexArray", []))
        again = run(store, levels, "wait 2\ndump\n" + "call cancelFonction\nwait 1\n" * undos_left + "dump\n")
        resumed, undone = again[0], again[-1]
        check(name, board(resumed) == board(played), "the board after the restart is not the one left")
        check(name, resumed.get("undo") == played.get("undo"), "the undo history after the restart is not the one left")
        check(name, board(undone) == board(start), f"{undos_left} undos after the restart do not give the level's start")
        after = {k: v for k, v in store_of(store)["ints"].items() if not k.startswith("resume")}
        check(name, after == progress, "the restart changed the progress")

    # A damaged record (a move that no tile can make) and a changed level file start afresh, silently.
    store = os.path.join(tmp, "damaged.json")
    start, played = run(store, "first-design", "play 1 5\ndump\n" + moves(["10 right", "11 down"]) + "wait 2\ndump\n")
    s = store_of(store)
    s["ints"]["resumeMove1"] = 4 * 40 + 1
    with open(store, "w") as f:
        json.dump(s, f)
    fresh = run(store, "first-design", "wait 2\ndump\n")[0]
    check("a damaged record", board(fresh) == board(start), "the level does not start afresh")
    check("a damaged record", fresh.get("undo", {}).get("indexArray", []) == [], "undo history left")
    s = store_of(store)
    check("a damaged record", s["ints"].get("resumeMoves", 0) == 0, "the damaged record is kept")

    store = os.path.join(tmp, "changed.json")
    run(store, "first-design", "play 1 5\n" + moves(["10 right"]) + "wait 2\n")
    s = store_of(store)
    s["ints"]["resumeCheck"] = s["ints"]["resumeCheck"] ^ 1  # as a level file changed since
    with open(store, "w") as f:
        json.dump(s, f)
    home = run(store, "first-design", "wait 2\ndump\n")[0]
    check("a changed level file", home["screen"] == "Accueil", f"went to {home['screen']}")
    check("a changed level file", store_of(store)["ints"].get("resumeSet", 0) == 0, "the record is kept")

    # Leaving the level by its back key forgets it: the next start is at home.
    store = os.path.join(tmp, "left.json")
    run(store, "first-design", "play 1 5\n" + moves(["10 right"]) + "key back\nwait 2\n")
    home = run(store, "first-design", "wait 2\ndump\n")[0]
    check("a level left", home["screen"] == "Accueil", f"went to {home['screen']}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
