#!/bin/sh
# Makes the default game folder that the installed game copies into each
# player's own folder, in a folder of its own: the build's game/ folder may
# hold a developer's world, height map, script or save-games, which must not
# be installed. Also writes the checksum list the launcher reads.
#   stage_defaults.sh <generate_game_data> <font> <generate_default_world>
#                     <world.lua> <game.conf> <folder> <checksum list>
# The world code needs an X display: a private one from Xvfb, which picks a
# free display number itself (so builds running side by side never race for
# one), else the user's.
set -eu
generate_game_data=$1
font=$2
generate_default_world=$3
script=$4
conf=$5
folder=$6
list=$7

work="$folder.new"
rm -rf "$work" "$folder.display"
"$generate_game_data" "$work" "$font"

server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -f "$folder.display"' EXIT
if command -v Xvfb >/dev/null 2>&1; then
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$folder.display" >/dev/null 2>&1 &
  server=$!
  tries=0
  until grep -q '^[0-9]' "$folder.display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
      echo "stage_defaults: Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$folder.display")
  export DISPLAY
elif [ -z "${DISPLAY:-}" ]; then
  echo "stage_defaults: no X server to make the default world (install xvfb)" >&2
  exit 1
fi
# Batch run: no warning box, and the sanitizers of the test build do not
# report the window system's own leaks as a failure of the build.
VIVERI_NO_MESSAGE_BOX=1 ASAN_OPTIONS=detect_leaks=0 "$generate_default_world" "$work"
cp "$script" "$work/world.lua"
cp "$conf" "$work/game.conf"
# One "checksum  path" line per file, sorted by path in the C locale (the
# launcher joins it with its record by path).
(cd "$work" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum --) \
  >"$list.new"
if grep -q '^\\' "$list.new" || cut -c67- "$list.new" | grep -q '[[:space:]\\]'; then
  echo "stage_defaults: a default file's name has a blank or a backslash" >&2
  exit 1
fi
rm -rf "$folder"
mv "$work" "$folder"
mv -f "$list.new" "$list"
