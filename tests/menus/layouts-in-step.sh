#!/bin/bash
# The menu layouts in screens/ are what shell/menus/make_screens.py writes:
# a hand edit of a generated layout, or a generator change without its
# layouts, fails here.
set -euo pipefail
src="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$src/shell/menus/make_screens.py" --out "$out"
status=0
count=0
for f in "$out"/*.json; do
    count=$((count + 1))
    if ! diff -q "$f" "$src/screens/$(basename "$f")" >/dev/null; then
        echo "screens/$(basename "$f") differs from what make_screens.py writes"
        status=1
    fi
done
[ "$count" -gt 0 ] || { echo "make_screens.py wrote no layout"; exit 1; }
exit $status
