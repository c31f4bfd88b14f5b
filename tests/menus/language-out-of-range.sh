#!/usr/bin/env bash
# A saved language outside 0 to 3 is kept as it is, and the screens then keep
# the texts they were designed with: the bonus panel's message stays empty.
set -euo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store="$dir/s.json"
echo 'store set LangueU int 9' | "$sim" --quiet --data "$src" --store "$store" --lang fr -
"$sim" --quiet --data "$src" --store "$store" --lang fr - <<'SIM'
expect language 9
label playtranslate "PLAY"
screen 5
call levelMore
expect bonus.yes true
label levelmorepaneltext ""
SIM
echo ok
