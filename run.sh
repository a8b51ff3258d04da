#!/usr/bin/env bash
# Installs what is missing, checks the display, builds the release build,
# prepares the game's working folder (build/game) and starts the game in it,
# or in a game folder given.
#   ./run.sh [--dev] [--fullscreen] [GAME_FOLDER]
#   ./run.sh --new FOLDER
set -euo pipefail
# Given folders are taken relative to where run.sh was called from.
caller=$PWD
arguments=("$@")
cd "$(dirname "$0")"

usage() {
  echo "Usage: ./run.sh [--dev] [--fullscreen] [GAME_FOLDER]"
  echo "       ./run.sh --new FOLDER"
}

no_display() {
  echo "No X display could be opened${DISPLAY:+ (DISPLAY=$DISPLAY)}: the game needs one."
  echo "To run it headless, start it as:"
  echo "  VIVERI_NO_MESSAGE_BOX=1 xvfb-run -a -s \"-screen 0 1280x1024x24\" ./run.sh${*:+ $*}"
  exit 1
}

# The game's options go to it; a game folder is where it runs.
options=()
folder=
new=
while [ $# -gt 0 ]; do
  case "$1" in
    --dev | --fullscreen) options+=("$1") ;;
    --new)
      [ $# -ge 2 ] || { echo "run.sh: --new needs the folder to make" >&2; usage >&2; exit 2; }
      new=$2
      shift ;;
    -*) echo "run.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    *)
      [ -z "$folder" ] || { echo "run.sh: one game folder only" >&2; usage >&2; exit 2; }
      folder=$1 ;;
  esac
  shift
done
absolute() {
  case "$1" in
    /*) echo "$1" ;;
    *) echo "$caller/$1" ;;
  esac
}
if [ -n "$new" ]; then
  if [ -n "$folder" ] || [ ${#options[@]} -gt 0 ]; then
    echo "run.sh: --new only makes the folder: give it alone" >&2
    exit 2
  fi
  new=$(absolute "$new")
  if [ -e "$new/world.lua" ] || [ -e "$new/world.dat" ]; then
    echo "run.sh: '$new' already holds a game; choose a new or an empty folder" >&2
    exit 1
  fi
fi
if [ -n "$folder" ]; then
  folder=$(absolute "$folder")
  if [ ! -e "$folder/world.lua" ]; then
    echo "run.sh: '$folder' is not a game folder (no world.lua); make one with ./run.sh --new FOLDER" >&2
    exit 1
  fi
fi

# Before minutes of building: without a display the game cannot start.
if [ -z "$new" ] && [ -z "${DISPLAY:-}" ]; then
  no_display ${arguments[@]+"${arguments[@]}"}
fi

./scripts/install-deps.sh

if [ -z "$new" ] && ! xdpyinfo >/dev/null 2>&1; then
  no_display ${arguments[@]+"${arguments[@]}"}
fi

build=build
configure_log=$(mktemp)
trap 'rm -f "$configure_log"' EXIT
if ! cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >"$configure_log" 2>&1; then
  cat "$configure_log" >&2
  echo "Configuring the build failed (output above)." >&2
  exit 1
fi
# Building also generates the default game data into build/game, and the
# installed defaults (apart from it) into build/packaging/defaults; the data
# generator never replaces a world or a save-game that a user made there.
cmake --build "$build" -j"$(nproc)"

# A new game: the defaults the package installs, never over a file there.
if [ -n "$new" ]; then
  mkdir -p "$new"
  cp -R -n "$build/packaging/defaults/." "$new/"
  echo "run.sh: made the game folder $new; start it with: ./run.sh --dev $new"
  exit 0
fi

program=$PWD/$build/cubeworld
cd "${folder:-$build/game}"
exec "$program" ${options[@]+"${options[@]}"}
