#!/bin/bash
# The rules model stays a second, independent statement of the rules: solver/
# includes its own headers and, of the game, board/Vocabulary.h alone, and the
# vocabulary includes nothing of the project.
set -euo pipefail
src="$1"
status=0
while IFS= read -r line; do
    file=${line%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    if [[ "$header" != "board/Vocabulary.h" && ! -e "$src/solver/$header" ]]; then
        echo "${file#$src/}: includes \"$header\"; the solver may use board/Vocabulary.h and its own headers only"
        status=1
    fi
done < <(grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src"/solver/*.h "$src"/solver/*.cpp || true)
if grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/board/Vocabulary.h"; then
    echo "board/Vocabulary.h: a leaf includes no header of the project"
    status=1
fi
exit $status
