#!/usr/bin/env bash
# Two copies of the game on one store: each writes only what it changed, so a
# win in one is never taken back by a later save of the other, and a copy sees
# what the other saved before its next frame.
set -uo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$dir"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
run() { "$sim" --quiet --data "$src" --store "$dir/s.json" "$@"; }
saved() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); v={**d["ints"], **d["floats"]}.get(sys.argv[2]); print(round(v, 6) if isinstance(v, float) else v)' "$dir/s.json" "$1"; }

# Starts a copy that stays open, reading its script from fd 3, and waits until it has
# started (its first lines, FIRST, checked); its pid in $copy, its output in $dir/NAME.out.
open_copy() {
  local name=$1 first=$2
  mkfifo "$dir/$name.in"
  run "$dir/$name.in" >"$dir/$name.out" 2>&1 &
  copy=$!
  exec 3>"$dir/$name.in"
  printf '%bframes 2\nlog started\n' "$first" >&3
  for _ in $(seq 100); do grep -q started "$dir/$name.out" 2>/dev/null && break; sleep 0.05; done
}

printf 'store set Score1 int 4\nstore set PlayerScore int 40\n' | run - >/dev/null

# A starts first and stays open; B starts, wins a level and quits; then A changes the volume.
open_copy a 'expect store:Score1 4\n'
a=$copy
printf 'expect store:Score1 4\nstore set Score1 int 5\nstore set PlayerScore int 42\nframes 2\n' | run - ||
  fail "the second copy: exit $?"
printf 'frames 1\nstore set volume float 0.7\nframes 2\nexpect store:Score1 5\nexpect store:PlayerScore 42\n' >&3
exec 3>&-
wait $a || fail "the first copy: exit $?: $(cat "$dir/a.out")"
[[ $(saved Score1) == 5 ]] || fail "the win is taken back: Score1 $(saved Score1)"
[[ $(saved PlayerScore) == 42 ]] || fail "the points are taken back: PlayerScore $(saved PlayerScore)"
[[ $(saved volume) == 0.7 ]] || fail "the first copy's volume is lost: $(saved volume)"

# Both at once, each writing its own keys a frame at a time: every key of both is kept.
for who in a b; do
  for i in $(seq 0 59); do printf 'store set %s%d int %d\nframes 1\n' "$who" "$i" "$i"; done | run - &
done
wait
for who in a b; do
  for i in 0 29 59; do
    [[ $(saved "$who$i") == "$i" ]] || fail "written at the same time: $who$i is $(saved "$who$i")"
  done
done
[[ $(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(sum(k[0] in "ab" and k[1:].isdigit() for k in d["ints"]))' "$dir/s.json") == 120 ]] ||
  fail "written at the same time: keys are lost"

# A reset in one copy is not undone by the other's later save of one key.
open_copy b ''
b=$copy
printf 'screen 2\ncall reset\nframes 2\n' | run - >/dev/null 2>&1
printf 'frames 1\nstore set volumesound float 0.9\nframes 2\n' >&3
exec 3>&-
wait $b
[[ $(saved Score1) == None && $(saved PlayerScore) == -1 ]] ||
  fail "the reset is undone: Score1 $(saved Score1), PlayerScore $(saved PlayerScore)"

[[ $fails -eq 0 ]] && echo ok
exit $((fails > 0))
