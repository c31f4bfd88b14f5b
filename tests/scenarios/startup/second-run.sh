#!/usr/bin/env bash
# Two starts on one store: the language of the first start stays.
set -euo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo 'expect store:LangueU 1' | "$sim" --quiet --data "$src" --store "$dir/s.json" --lang fr -
echo 'store set PlayerScore int 0' | "$sim" --quiet --data "$src" --store "$dir/s.json" --lang es -
out=$(echo 'store get LangueU' | "$sim" --quiet --data "$src" --store "$dir/s.json" --lang de -)
[[ "$out" == '{"store":"LangueU","value":1}' ]] || { echo "second run: $out"; exit 1; }
# A corrupt store is kept aside and the game starts as on a first run.
echo '{"format": "vulmek-settings", "ints": {' > "$dir/s.json"
err=$(echo 'expect store:LangueU 2' | "$sim" --quiet --data "$src" --store "$dir/s.json" --lang de - 2>&1 >/dev/null)
ls "$dir"/s.json.corrupt-* >/dev/null || { echo "no corrupt copy kept"; exit 1; }
[[ "$err" == *"$dir/s.json"* ]] || { echo "message does not name the file: $err"; exit 1; }
echo ok
