#!/usr/bin/env bash
# Starts on a prepared store that is damaged: nothing the store still holds is
# lost, the store as it was is kept aside before anything changes it, the copy of
# an earlier save fills what was lost, and the player is told once, in their language.
set -uo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
run() { "$sim" --quiet --data "$src" --store "$dir/s.json" "$@"; }
field() { python3 -c 'import json,sys; d=json.loads(sys.stdin.read().splitlines()[-1]); print(eval(sys.argv[1]))' "$1"; }

restored='Your progress was restored from a saved copy.'
unreadable='Your saved progress could not be read in full. A copy of it was kept.'

# A store as the game leaves it after two sessions: Score1 4, levelMore1 5, and the copy of the save before.
prepare() {
  rm -f "$dir"/s.json*
  printf 'store set Score1 int 4\nstore set levelMore1 int 5\nstore set PlayerScore int 40\n' | run - >/dev/null 2>&1
  echo 'store set volume float 0.5' | run - >/dev/null 2>&1
  [[ -f "$dir/s.json.bak" ]] || fail "no copy of the save before"
}
deep() { python3 -c "print('{\"format\":\"vulmek-settings\",\"ints\":{\"Score1\":4,\"x\":' + '['*100000 + ']'*100000 + '}}')"; }

# case | how the store is damaged | keep the copy of the save before | what the start reads | the notice
cases=(
  "deep value|deep > s.json|no|Score1=0 PlayerScore=0 levelMore1=8|$unreadable"
  "deep value, copy there|deep > s.json|yes|Score1=4 PlayerScore=40 levelMore1=5|$restored"
  "score key renamed|sed -i s/PlayerScore/PlayerScorg/ s.json|no|Score1=4 PlayerScore=0 levelMore1=5|$unreadable"
  "score key renamed, copy there|sed -i s/PlayerScore/PlayerScorg/ s.json|yes|Score1=4 PlayerScore=40 levelMore1=5|$restored"
  "ints renamed|sed -i s/'\"ints\"'/'\"intr\"'/ s.json|no|Score1=0 PlayerScore=0 levelMore1=8|$unreadable"
  "ints renamed, copy there|sed -i s/'\"ints\"'/'\"intr\"'/ s.json|yes|Score1=4 PlayerScore=40 levelMore1=5|$restored"
  "cut short, copy there|truncate -s 200 s.json|yes|Score1=4 PlayerScore=40 levelMore1=5|$restored"
  "a bad value|sed -i s/'\"Score2\": 0'/'\"Score2\": \"two\"'/ s.json|no|Score1=4 PlayerScore=40 levelMore1=5|$unreadable"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what damage keepcopy want notice <<<"$c"
  prepare
  [[ $keepcopy == yes ]] || rm -f "$dir/s.json.bak"
  (cd "$dir" && eval "$damage")
  cp "$dir/s.json" "$dir/damaged"
  script=''
  for kv in $want; do script+="expect store:${kv%%=*} ${kv#*=}"$'\n'; done
  out=$(printf '%sdump\n' "$script" | run - 2>"$dir/err")
  code=$?
  [[ $code -eq 0 ]] || { fail "$what: exit $code: $(head -c 600 "$dir/err") $(printf '%s' "$out" | head -c 300)"; continue; }
  [[ "$(printf '%s\n' "$out" | field 'd["loadNotice"]["text"]')" == "$notice" ]] ||
    fail "$what: the notice says \"$(printf '%s\n' "$out" | field 'd["loadNotice"]["text"]')\""
  aside=$(ls "$dir"/s.json.corrupt-* 2>/dev/null | head -1)
  if [[ -z $aside ]]; then fail "$what: the store as it was is not kept aside"
  else cmp -s "$aside" "$dir/damaged" || fail "$what: the copy kept aside differs from the store as it was"; fi
  [[ -f "$dir/s.json.bak" ]] && cmp -s "$dir/s.json.bak" "$dir/damaged" && fail "$what: the damaged store became the copy"
  # Told once: the next start is a plain one that keeps what this one read.
  out=$(printf '%sdump\n' "$script" | run - 2>&1)
  [[ "$(printf '%s\n' "$out" | field 'd["loadNotice"]["shown"]')" == False ]] || fail "$what: told again at the next start: $out"
done

# The notice in the player's language, and gone after a few seconds.
declare -A texts=(
  [fr]="Votre progression n'a pas pu être lue en entier. Une copie en a été gardée."
  [de]='Dein Fortschritt konnte nicht ganz gelesen werden. Eine Kopie wurde aufbewahrt.'
  [es]='No se pudo leer todo tu progreso. Se ha guardado una copia.'
)
for lang in fr de es; do
  rm -f "$dir"/s.json*
  deep > "$dir/s.json"
  out=$(printf 'dump\nwait 10\ndump\n' | run --lang "$lang" - 2>/dev/null)
  got=$(printf '%s\n' "$out" | head -1 | field 'd["loadNotice"]["text"]')
  [[ "$got" == "${texts[$lang]}" ]] || fail "$lang: the notice says \"$got\""
  [[ "$(printf '%s\n' "$out" | field 'd["loadNotice"]["shown"]')" == False ]] || fail "$lang: still shown after 10 s"
done
rm -f "$dir"/s.json*
printf '{"format":"vulmek-settings","ints":{"PlayerScore":12,"LangueU":1},"floats":{"volume":"loud"}}' > "$dir/s.json"
got=$(echo dump | run - 2>/dev/null | field 'd["loadNotice"]["text"]')
[[ "$got" == "${texts[fr]}" ]] || fail "the saved language: the notice says \"$got\""

# A first run and the start after a reset are no damage: nothing kept aside, nothing said.
for start in first reset; do
  rm -f "$dir"/s.json*
  [[ $start == reset ]] && printf '{"format":"vulmek-settings","ints":{"PlayerScore":-1}}' > "$dir/s.json"
  out=$(printf 'expect store:levelMore1 8\nexpect store:PlayerScore 0\ndump\n' | run - 2>&1) || fail "$start: $out"
  [[ "$(printf '%s\n' "$out" | field 'd["loadNotice"]["shown"]')" == False ]] || fail "$start: a notice is shown"
  ls "$dir"/s.json.corrupt-* >/dev/null 2>&1 && fail "$start: a copy is kept aside"
done

[[ $fails -eq 0 ]] && echo ok
exit $((fails > 0))
