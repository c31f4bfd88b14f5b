#!/usr/bin/env bash
# The runner on bad input: every malformed line stops the script with exit code 2
# and a message naming the line (no abort, no number wrapped round), and a --store
# that is not a file is refused before anything touches it.
set -uo pipefail
sim=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# line | words the message must hold
cases=(
  'frames 4294967297|frames: "4294967297" is not a number of frames'
  'frames 99999999999999999999999|frames: "99999999999999999999999"'
  'screen 4294967298|screen: no screen number "4294967298"'
  'screen -4294967295|screen: no screen number'
  'wait 1e300|wait: "1e300" seconds is more frames'
  'wait nan|wait: "nan" is not a number'
  'store set volume float 1e39|outside the range of a float'
  'store set volume float -1e39|outside the range of a float'
  'store set volume float inf|is not a number'
  'store set PlayerScore int 2147483648|is not a 32-bit integer'
  'down 1e39 5|down: X and Y must be numbers'
  'click level:4294967297|is not level:NUMBER'
  $'store get caf\xe9|the line is not valid UTF-8 text (byte 14)'
  $'log \xc0\xaf|the line is not valid UTF-8 text (byte 5)'
  $'expect screen \xed\xa0\x80|not valid UTF-8'
)
for c in "${cases[@]}"; do
  line=${c%%|*} want=${c#*|}
  err=$(printf 'dump\n%s\ndump\n' "$line" | "$sim" --quiet --data "$src" - 2>&1 >/dev/null)
  code=$?
  [[ $code -eq 2 ]] || fail "'$line' exits $code, not 2 ($err)"
  [[ "$err" == *"<stdin>:2: "*"$want"* ]] || fail "'$line' says: $err"
done

# Options: a seed that would wrap round is refused.
for seed in -1 18446744073709551616 12x; do
  err=$(echo dump | "$sim" --quiet --data "$src" --seed "$seed" - 2>&1 >/dev/null)
  code=$?
  [[ $code -eq 2 && "$err" == *"--seed: \"$seed\" is not a whole number"* ]] || fail "--seed $seed: exit $code: $err"
done

# A float the store cannot hold never reaches the file: the next start keeps every key.
printf 'store set PlayerScore int 12\nstore set volume float 1e39\n' | "$sim" --quiet --data "$src" --store "$dir/s.json" - 2>/dev/null
out=$(echo 'store get PlayerScore' | "$sim" --quiet --data "$src" --store "$dir/s.json" - 2>&1)
[[ "$out" == '{"store":"PlayerScore","value":12}' ]] || fail "PlayerScore after a refused float: $out"

# --store naming a folder or a device: refused, and the folder is left as it was.
mkdir "$dir/folder" && echo keep > "$dir/folder/inside"
for store in "$dir/folder" /dev/null; do
  err=$(echo 'dump' | "$sim" --quiet --data "$src" --store "$store" - 2>&1 >/dev/null)
  code=$?
  [[ $code -eq 2 ]] || fail "--store $store exits $code"
  [[ "$err" == *"--store $store "*"need a file"* ]] || fail "--store $store says: $err"
done
[[ -f "$dir/folder/inside" ]] || fail "the folder was touched"
ls "$dir" | grep -q corrupt && fail "something was set aside: $(ls "$dir")"
[[ -c /dev/null ]] || fail "/dev/null is no longer a device"

# A symbolic link to the store is written through: it stays a link, its target holds the settings.
mkdir "$dir/real"
ln -s real/settings.json "$dir/link.json"
echo 'store set Score1 int 7' | "$sim" --quiet --data "$src" --store "$dir/link.json" - || fail "link run"
[[ -L "$dir/link.json" ]] || fail "the link was replaced by a file"
grep -q '"Score1": 7' "$dir/real/settings.json" || fail "the target does not hold Score1"
out=$(echo 'store get Score1' | "$sim" --quiet --data "$src" --store "$dir/link.json" - 2>&1)
[[ "$out" == '{"store":"Score1","value":7}' ]] || fail "Score1 through the link: $out"

[[ $fails -eq 0 ]] && echo ok
exit $((fails > 0))
