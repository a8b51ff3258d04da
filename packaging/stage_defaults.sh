#!/bin/sh
# Makes the default game folder that the installed game copies into each
# player's own folder, in a folder of its own: the build's game/ folder may
# hold a developer's world, height map, script or save-games, which must not
# be installed. Also writes the checksum list the launcher reads.
#   stage_defaults.sh <generate_game_data> <font> <make_default_world.sh>
#                     <generate_default_world> <world.lua> <folder> <checksum list>
set -eu
generate_game_data=$1
font=$2
make_default_world=$3
generate_default_world=$4
script=$5
folder=$6
list=$7

work="$folder.new"
rm -rf "$work"
"$generate_game_data" "$work" "$font"
"$make_default_world" "$generate_default_world" "$work"
cp "$script" "$work/world.lua"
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
