#!/usr/bin/env bash
# Reset of progress: "yes" on the reset panel empties the store, leaves
# "PlayerScore" = -1 and quits; the next start is a first run with the device
# language, the first-run values and a score of 0 on the home screen.
set -euo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store="$dir/s.json"

"$sim" --quiet --data "$src" --store "$store" --lang fr - 2>"$dir/said" <<'SIM'
store set PlayerScore int 37
store set Score1 int 12
store set bestMoves12 int 5
store set levelMore2 int 3
store set colorBlind int 1
store set volume float 0.8
screen 2
click ResetButton
wait 0.5
click ResetYes
expect store:PlayerScore 0
SIM
# The game quit before the last line, leaving a French "tap to play again"
# for the web page; the store holds nothing but the mark.
grep -q 'farewell "Touchez pour rejouer"' "$dir/said" || { echo "no French farewell:"; cat "$dir/said"; exit 1; }
grep -q '"PlayerScore": *-1' "$store" || { echo "no PlayerScore -1 in the store:"; cat "$store"; exit 1; }
if grep -q 'Score1\|bestMoves12\|levelMore2\|colorBlind\|volume' "$store"; then echo "keys left after the reset:"; cat "$store"; exit 1; fi

"$sim" --quiet --data "$src" --store "$store" --lang de - <<'SIM'
expect language 2
expect store:LangueU 2
expect store:PlayerScore 0
expect store:Score1 0
expect store:bestMoves12 null
expect store:levelMore2 8
expect store:colorBlind 0
expect store:volume 0.3
label score "0"
label playtranslate "ABSPIeLeN"
SIM
echo ok
