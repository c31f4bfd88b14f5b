#!/usr/bin/env bash
# Saving on a store that cannot be written (its folder is a file): the fault is
# said once, not every frame; the player sees the notice in the game's language
# on every screen; it goes once a write succeeds.
set -uo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
echo 'not a folder' > "$dir/file"

declare -A want=(
  [en]='Progress cannot be saved right now. The game keeps trying.'
  [fr]="La progression ne peut pas être enregistrée pour l'instant. Le jeu réessaie."
  [de]='Der Fortschritt kann gerade nicht gespeichert werden. Das Spiel versucht es weiter.'
  [es]='No se puede guardar el progreso ahora. El juego lo sigue intentando.'
)
for lang in en fr de es; do
  out=$(printf 'wait 1\nexpect saveNotice.shown true\nstore set PlayerScore int 12\nwait 3\nscreen 2\nwait 1\nexpect saveNotice.shown true\nplay 1 1\nexpect saveNotice.shown true\ndump\n' |
        "$sim" --quiet --data "$src" --lang "$lang" --store "$dir/file/settings.json" - 2>"$dir/err")
  code=$?
  [[ $code -eq 0 ]] || fail "$lang: exit $code: $(cat "$dir/err")"
  text=$(printf '%s\n' "$out" | tail -1 | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["saveNotice"]["text"])')
  [[ "$text" == "${want[$lang]}" ]] || fail "$lang: the notice says \"$text\""
  said=$(grep -c 'could not be saved:' "$dir/err")
  [[ $said -eq 1 ]] || fail "$lang: the fault is said $said times in 6 s: $(head -3 "$dir/err")"
  grep -q 'could not be saved before quitting' "$dir/err" || fail "$lang: the loss at exit is not said"
done

# Choosing another language while the notice shows: it follows at once.
out=$(printf 'wait 1\nscreen 2\ncall LangueFr\nframes 2\ndump\n' |
      "$sim" --quiet --data "$src" --lang en --store "$dir/file/settings.json" - 2>/dev/null)
text=$(printf '%s\n' "$out" | tail -1 | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["saveNotice"]["text"])')
[[ "$text" == "${want[fr]}" ]] || fail "after LangueFr the notice says \"$text\""

# A store that can be written: no notice.
out=$(printf 'store set PlayerScore int 3\nwait 1\nexpect saveNotice.shown false\n' |
      "$sim" --quiet --data "$src" --store "$dir/ok.json" - 2>&1) || fail "a good store shows the notice: $out"

[[ $fails -eq 0 ]] && echo ok
exit $((fails > 0))
