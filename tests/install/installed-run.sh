#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game off
# screen with the source and build trees out of its reach (hidden under an empty
# folder where the system lets us, else only unreachable by the program's own
# rules): it must find its data beside itself, start quietly and save its
# settings. Then the install is moved (it must still run), and its data folder
# taken away (it must say that the data is missing, not blame the display).
set -uo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
share=$work/usr/share

# What a desktop and a player need, and nothing of the tools or the tests.
for f in bin/vulmek share/vulmek/screens/Accueil.json share/vulmek/leveldata/LevelBuild.json \
         share/vulmek/leveldata/LevelBuildHard2nd.json share/vulmek/leveldata/par/Par.json share/vulmek/assets/fonts/LeagueSpartan-Medium.otf \
         share/vulmek/assets/fonts/DejaVuSans-Bold.ttf share/vulmek/assets/pictures/case.png \
         share/vulmek/assets/tutorial/schema1.png share/applications/vulmek.desktop \
         share/metainfo/vulmek.metainfo.xml share/icons/hicolor/scalable/apps/vulmek.svg \
         share/doc/vulmek/copyright share/man/man6/vulmek.6.gz share/bash-completion/completions/vulmek; do
  [[ -f "$work/usr/$f" ]] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/vulmek.png
  # The PNG header holds the width and height at bytes 16-23.
  [[ -f "$icon" && "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" == "$(printf '%08x%08x' "$size" "$size")" ]] \
    || fail "no ${size}x${size} icon of that size: $icon"
done
grep -qx 'Icon=vulmek' "$share/applications/vulmek.desktop" || fail "the launcher entry names no icon"
grep -q "<release version=\"$("$work/usr/bin/vulmek" --version | cut -d' ' -f2)\"" "$share/metainfo/vulmek.metainfo.xml" \
  || fail "the metainfo's release is not the program's version"
leftovers=$(cd "$share/vulmek" && find . \( -name '*.cpp' -o -name '*.py' -o -name README.md -o -path '*/schedule*' \
  -o -path '*/solutions*' \) | head -5)
[[ -z "$leftovers" ]] || fail "installed with the game's data but not the game's: $leftovers"

# Runs the installed game for a few frames, off screen and silent, with a fresh home.
play() {  # PREFIX EXPECTED-EXIT OUT [ARGS...]
  local prefix=$1 want=$2 out=$3
  shift 3
  local cmd=(env -u VULMEK_DATA HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=offscreen
             SDL_AUDIODRIVER="$audio" VULMEK_NO_CAMERA=1 "$prefix/bin/vulmek" --frames 20 "$@")
  if [[ -n "$hide" ]]; then
    unshare --user --map-root-user --mount bash -c \
      'mount -t tmpfs none "$1" && shift && exec "$@"' _ "$src" "${cmd[@]}" >"$out.out" 2>"$out.err"
  else
    "${cmd[@]}" >"$out.out" 2>"$out.err"
  fi
  local code=$?
  if [[ $code -eq 1 ]] && grep -q 'no display to open a window on\|no OpenGL ES 2' "$out.err"; then
    echo "SKIP: no off-screen GL window on this machine: $(cat "$out.err")"
    exit 77
  fi
  [[ $code -eq $want ]] || fail "$prefix/bin/vulmek $* exits $code, not $want: $(cat "$out.err")"
}
mkdir -p "$work/home"
hide=
if unshare --user --map-root-user --mount bash -c 'mount -t tmpfs none "$1" && ! test -e "$1/CMakeLists.txt"' _ "$src" \
    2>/dev/null; then
  hide=yes
else
  echo "note: the source tree cannot be hidden here (no mount namespace); the program's own rules keep it out"
fi

audio=dummy
play "$work/usr" 0 "$work/first" --store "$work/home/settings.json"
[[ ! -s "$work/first.err" ]] || fail "the start was not quiet: $(cat "$work/first.err")"
grep -q '"PlayerScore": 0' "$work/home/settings.json" 2>/dev/null || fail "the first run saved no settings"
# With the system's own sound driver: a machine with no sound card gets the
# game's one line about it, not the sound library's probing.
audio=
play "$work/usr" 0 "$work/sound" --store "$work/home/settings.json"
[[ $(grep -vc '^vulmek: no sound: ' "$work/sound.err") -eq 0 ]] || fail "the start was not quiet: $(cat "$work/sound.err")"
audio=dummy

# The install moved elsewhere still finds its data beside itself.
mv "$work/usr" "$work/moved"
play "$work/moved" 0 "$work/moved-run" --store "$work/home/settings.json"

# Without its data folder the game says so, and names where it looked.
mv "$work/moved/share/vulmek" "$work/away"
play "$work/moved" 1 "$work/nodata"
grep -q "the game's data folder is missing (looked in $work/moved/bin/../share/vulmek" "$work/nodata.err" \
  || fail "no data: $(cat "$work/nodata.err")"
grep -q 'display' "$work/nodata.err" && fail "no data is blamed on the display: $(cat "$work/nodata.err")"
# A data folder with a font gone is incomplete, not a display fault.
mv "$work/away" "$work/moved/share/vulmek"
mv "$work/moved/share/vulmek/assets/fonts/DejaVuSans.ttf" "$work/font"
play "$work/moved" 1 "$work/nofont"
grep -q "the game's data folder $work/moved/bin/../share/vulmek is incomplete: assets/fonts/DejaVuSans.ttf cannot be read" \
  "$work/nofont.err" || fail "a font gone: $(cat "$work/nofont.err")"
grep -q 'display' "$work/nofont.err" && fail "a font gone is blamed on the display: $(cat "$work/nofont.err")"
# A --data folder that is not the game's is a wrong argument.
mkdir "$work/empty"
play "$work/moved" 2 "$work/baddata" --data "$work/empty"
grep -q "the data folder $work/empty (--data) has no screens/ folder" "$work/baddata.err" \
  || fail "a wrong --data: $(cat "$work/baddata.err")"

[[ $fails -eq 0 ]] && echo "ok (the source tree was $([[ -n $hide ]] && echo hidden || echo reachable))"
exit $((fails > 0))
