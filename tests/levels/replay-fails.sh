#!/bin/bash
# A stored solution one move short: the model check names the level, and the game
# itself, played with the script anyway, does not show the win.
set -u
tool=$1 sim=$2 src=$3 tmp=$4/short
mkdir -p "$tmp"
python3 - "$src/leveldata/solutions/LevelBuild.json" "$tmp/LevelBuild.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
s = d["solutions"]["Level2"]
s["moves"] = s["moves"][:-1]
s["length"] = len(s["moves"])
json.dump(d, open(sys.argv[2], "w"))
PY
if "$tool" replay "$src/leveldata/LevelBuild.json" "$tmp/LevelBuild.json" --out "$tmp/LevelBuild.sim" 2>"$tmp/err"; then
    echo "replay accepted a solution that does not win"; exit 1
fi
grep -q 'Level2: the stored solution does not win' "$tmp/err" || { cat "$tmp/err"; exit 1; }
SDL_AUDIODRIVER=dummy "$sim" --quiet --data "$src" "$tmp/LevelBuild.sim" >"$tmp/out" 2>&1
rc=$?
[ $rc -eq 1 ] || { echo "the game run ended with $rc, expected 1 (a failed expect)"; cat "$tmp/out"; exit 1; }
grep -q 'numberCircle is 1, expected 0' "$tmp/out" || { cat "$tmp/out"; exit 1; }
