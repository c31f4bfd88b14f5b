#!/usr/bin/env bash
# The saved best outlives the game: a par win of level 3, then a new start on the
# same store shows the level marked and starred on its list.
set -euo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store="$dir/s.json"

"$sim" --quiet --data "$src" --levels "$src/tests/play/levels/first-design" --store "$store" --lang en - <<'SIM'
store set Score1 int 3
play 1 3
swipe 14 left
wait 0.6
swipe 13 left
wait 0.6
swipe 12 up
wait 0.6
swipe 22 right
wait 0.6
swipe 23 up
wait 1.5
expect store:bestMoves12 5
SIM
grep -q '"bestMoves12": *5' "$store" || { echo "no bestMoves12 5 in the saved store:"; cat "$store"; exit 1; }

"$sim" --quiet --data "$src" --levels "$src/tests/play/levels/first-design" --store "$store" --lang en - <<'SIM'
expect store:bestMoves12 5
screen 5
expect levels.2.solved true
expect levels.2.par true
SIM
echo ok
