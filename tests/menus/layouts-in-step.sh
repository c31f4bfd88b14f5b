#!/bin/bash
# The generated layouts in screens/ are what their generators write: the menus
# from shell/menus/make_screens.py, the four play screens from the template in
# play/screens/. A hand edit of a generated layout, or a generator or template
# change without its layouts, fails here.
set -euo pipefail
src="$1"
status=0
for gen in shell/menus/make_screens.py play/screens/make_play_screens.py; do
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    python3 "$src/$gen" --out "$out"
    count=0
    for f in "$out"/*.json; do
        [ -e "$f" ] || continue
        count=$((count + 1))
        if ! diff -q "$f" "$src/screens/$(basename "$f")" >/dev/null; then
            echo "screens/$(basename "$f") differs from what $gen writes"
            status=1
        fi
    done
    [ "$count" -gt 0 ] || { echo "$gen wrote no layout"; status=1; }
    rm -rf "$out"
done
exit $status
