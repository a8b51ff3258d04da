#!/bin/sh
# Makes an example game's folder in the build, ready to play: the default game
# folder as a new game folder gets it, the example's "world.lua", and its
# world made by typing the example's editor keys (world_keys.txt) into the
# editor on the default world:
#   make_example_folder.sh <replay_editor_keys> <defaults folder>
#                          <example source folder> <number of object types>
#                          <output folder>
# The folder is made anew each time: play in a copy of it.
set -eu
tool=$1
defaults=$2
example=$3
nbObjectTypes=$4
folder=$5

work="$folder.new"
rm -rf "$work"
cp -R "$defaults" "$work"
cp "$example/world.lua" "$work/world.lua"
# Batch run: no warning box, and the sanitizers of the test build do not
# report the window system's own leaks as a failure of the build. The world
# code needs an X display: a private virtual one when xvfb-run is there.
export VIVERI_NO_MESSAGE_BOX=1
export ASAN_OPTIONS="detect_leaks=0"
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" \
    "$tool" "$work" "$example/world_keys.txt" "$nbObjectTypes" >"$folder.log"
elif [ -n "${DISPLAY:-}" ]; then
  "$tool" "$work" "$example/world_keys.txt" "$nbObjectTypes" >"$folder.log"
else
  echo "make_example_folder: no X server to make the world of $folder (install xvfb)" >&2
  exit 1
fi
# The device writes its extensions list; the game writes it again at start.
rm -f "$work/extensions.txt"
rm -rf "$folder"
mv "$work" "$folder"
