#!/usr/bin/env bash
# The three programs follow one set of command-line conventions: --help on the
# output with exit 0 (every subcommand listed, and each with a --help of its
# own), --version with the project's version, and every mistake (an unknown
# option, a missing value, a number that is not a number, out of range, NaN)
# named on the error output in the same words, with exit 2 and nothing else
# done. The desktop program is left out where it was not built.
set -uo pipefail
version=$1 levels=$2 sim=$3 game=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

declare -A exe=([vulmek-levels]=$levels [vulmek-sim]=$sim [vulmek]=$game)
commands=(solve verify show stats generate analyse design solutions replay report)

# PROGRAM ARGS... | exit | stream the text is on | text; the other stream must be empty.
cases=(
  'vulmek-levels --help|0|out|Usage: vulmek-levels [OPTIONS]'
  'vulmek-levels -h|0|out|Usage: vulmek-levels [OPTIONS]'
  "vulmek-levels --version|0|out|vulmek-levels $version"
  'vulmek-levels --bogus|2|err|vulmek-levels: unknown option "--bogus"'
  'vulmek-levels frob|2|err|vulmek-levels: unknown command "frob"'
  'vulmek-levels design --out|2|err|vulmek-levels design: --out needs a value'
  'vulmek-levels solve a b c|2|err|vulmek-levels solve: unexpected argument "c"'
  'vulmek-levels verify|2|err|vulmek-levels verify: FILES is required'
  'vulmek-sim --help|0|out|Usage: vulmek-sim [OPTIONS] [SCRIPT]'
  "vulmek-sim --version|0|out|vulmek-sim $version"
  'vulmek-sim --bogus|2|err|vulmek-sim: unknown option "--bogus"'
  'vulmek-sim --store|2|err|vulmek-sim: --store needs a value'
  'vulmek-sim a.sim b.sim|2|err|vulmek-sim: unexpected argument "b.sim"'
  'vulmek --help|0|out|Usage: vulmek [OPTIONS]'
  "vulmek --version|0|out|vulmek $version"
  'vulmek --bogus|2|err|vulmek: unknown option "--bogus"'
  'vulmek --store|2|err|vulmek: --store needs a value'
  'vulmek stray|2|err|vulmek: unexpected argument "stray"'
  # Numbers: the whole text, inside the range, never NaN or infinite.
  'vulmek-levels design s.json --out o.json --jobs 18446744073709551616|2|err|vulmek-levels design: --jobs: "18446744073709551616" is not a whole number from 1 to 1024'
  'vulmek-levels design s.json --out o.json --jobs 0|2|err|--jobs: "0" is not a whole number from 1 to 1024'
  'vulmek-levels design s.json --out o.json --jobs -1|2|err|--jobs: "-1" is not a whole number'
  'vulmek-levels design s.json --out o.json --effort nan|2|err|vulmek-levels design: --effort: "nan" is not a number above 0 and up to 100'
  'vulmek-levels design s.json --out o.json --effort inf|2|err|--effort: "inf" is not a number above 0'
  'vulmek-levels design s.json --out o.json --effort 1e999|2|err|--effort: "1e999" is not a number above 0'
  'vulmek-levels design s.json --out o.json --effort 0|2|err|--effort: "0" is not a number above 0'
  'vulmek-levels design s.json --out o.json --effort 2x|2|err|--effort: "2x" is not a number'
  'vulmek-levels report s --out d --jobs 99999999999999999999|2|err|vulmek-levels report: --jobs: "99999999999999999999" is not a whole number'
  'vulmek-levels report s --out d --max-states 0|2|err|--max-states: "0" is not a whole number from 1 to'
  'vulmek-levels solutions f.json --out s.json --max-states 18446744073709551616|2|err|vulmek-levels solutions: --max-states: "18446744073709551616" is not a whole number'
  'vulmek-levels analyse f.json --dead-cap nan|2|err|vulmek-levels analyse: --dead-cap: "nan" is not a whole number'
  'vulmek-levels stats f.json --dead-cap -5|2|err|vulmek-levels stats: --dead-cap: "-5" is not a whole number'
  'vulmek-levels generate --seed 18446744073709551616|2|err|vulmek-levels generate: --seed: "18446744073709551616" is not a whole number from 0 to 18446744073709551615'
  'vulmek-levels generate --size 8x8|2|err|vulmek-levels generate: --size'
  'vulmek-sim --seed nan|2|err|vulmek-sim: --seed: "nan" is not a whole number'
  'vulmek-sim --size 0x5|2|err|vulmek-sim: --size: "0x5" is not WIDTHxHEIGHT'
  'vulmek --frames nan|2|err|vulmek: --frames: "nan" is not a whole number from 1 to'
  'vulmek --frames 0|2|err|vulmek: --frames: "0" is not a whole number'
  'vulmek --frames 99999999999999999999|2|err|vulmek: --frames: "99999999999999999999" is not a whole number'
)
for c in "${cases[@]}"; do
  IFS='|' read -r line code stream text <<<"$c"
  read -ra words <<<"$line"
  program=${exe[${words[0]}]}
  [[ -z "$program" ]] && continue
  (cd "$work" && "$program" "${words[@]:1}" >"$work/out" 2>"$work/err")
  got=$?
  other=err
  [[ $stream == err ]] && other=out
  [[ $got -eq $code ]] || fail "'$line' exits $got, not $code: $(cat "$work/err")"
  grep -qF -- "$text" "$work/$stream" || fail "'$line' does not say '$text' on std$stream: $(cat "$work/$stream")"
  [[ ! -s "$work/$other" ]] || fail "'$line' also writes on std$other: $(head -3 "$work/$other")"
  # A mistake points to the help of the very program or command that was given.
  if [[ $code -eq 2 ]]; then
    name=$(sed -n '1s/: .*//p' "$work/err")
    grep -qF "Try '$name --help' for the options." "$work/err" || fail "'$line' gives no pointer to $name --help"
  fi
  [[ -z "$(ls "$work" | grep -v '^out$\|^err$')" ]] || fail "'$line' left files: $(ls "$work")"
done

# Every subcommand listed with a line of its own, and each with its own --help.
"$levels" --help >"$work/out"
for cmd in "${commands[@]}"; do
  grep -qE "^  $cmd +[a-z]" "$work/out" || fail "vulmek-levels --help does not list $cmd"
  "$levels" "$cmd" --help >"$work/sub" 2>"$work/err"
  code=$?
  [[ $code -eq 0 && ! -s "$work/err" ]] || fail "vulmek-levels $cmd --help exits $code: $(cat "$work/err")"
  grep -q "^Usage: vulmek-levels $cmd \[OPTIONS\]" "$work/sub" || fail "vulmek-levels $cmd --help: $(head -3 "$work/sub")"
done
# No command at all: the list, on the error output, as a mistake.
"$levels" >"$work/out" 2>"$work/err"
code=$?
[[ $code -eq 2 && ! -s "$work/out" ]] && grep -q '^  design ' "$work/err" &&
  grep -q '^vulmek-levels: no command given$' "$work/err" || fail "vulmek-levels alone exits $code: $(tail -2 "$work/err")"
# The desktop help lists the keys.
if [[ -n "$game" ]]; then
  "$game" --help >"$work/out"
  for key in 'Tab, Shift+Tab' 'arrows' 'Enter' 'Escape' 'Z ' 'R ' 'H '; do
    grep -q "^  $key" "$work/out" || fail "vulmek --help does not list the key $key"
  done
fi

# Bash completion, read off the same --help: the commands, then a command's options.
# shellcheck source=../../packaging/vulmek.bash
source "$(dirname "$0")/../../packaging/vulmek.bash"
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  _vulmek_complete
  echo "${COMPREPLY[*]}"
}
[[ "$(complete_line "$levels" '')" == "${commands[*]}" ]] || fail "completing a command: $(complete_line "$levels" '')"
[[ "$(complete_line "$levels" design --e)" == "--effort" ]] || fail "completing design --e: $(complete_line "$levels" design --e)"
[[ "$(complete_line "$sim" --se)" == "--seed" ]] || fail "completing vulmek-sim --se: $(complete_line "$sim" --se)"

[[ $fails -eq 0 ]] && echo ok
exit $((fails > 0))
