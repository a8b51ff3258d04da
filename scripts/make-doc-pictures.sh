#!/usr/bin/env bash
# Makes the documentation's pictures from the real program: the README's
# game in play and editor, and one picture per step of docs/FIRST_GAME.md.
# The game runs on a private X server in throw-away copies of the build's
# game folders and is driven with xdotool as a person would play it; each
# window is taken with ImageMagick's import, made smaller and reduced to 64
# colours into docs/pictures/. It also types the tutorial's editor keys
# (examples/first_game/world_keys.txt) into the program and checks that the
# world it saves is the example's world that the build made from the same
# keys. Run it after a change that alters what the pictures show, look at
# them, and commit them with the change (the clock, the water and the
# spinning coins differ from run to run).
#   scripts/make-doc-pictures.sh [BUILD_FOLDER]
# BUILD_FOLDER defaults to build, the release build of run.sh (configured
# and built here when needed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
pictures=$root/docs/pictures
example=$root/examples/first_game

./scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target cubeworld packaging_files example_first_game >/dev/null
program=$(cd "$build" && pwd)/cubeworld
defaults=$(cd "$build" && pwd)/packaging/defaults
example_folder=$(cd "$build" && pwd)/examples/first_game

work=$(mktemp -d)
server=
game=
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "make-doc-pictures: $*" >&2
  if [ -f "$work/err.txt" ]; then tail -n 20 "$work/err.txt" >&2; fi
  exit 1
}

# A private X server; it writes its display number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
  if grep -q '^[0-9]' "$work/display" 2>/dev/null; then break; fi
  sleep 0.1
done
grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
# Keys held here do not repeat.
xset r off

window=

# start_game FOLDER READY_TEXT [OPTION...]: the game in a copy of FOLDER,
# with the options, until it has printed READY_TEXT and shows its window.
start_game() {
  local folder=$1 ready=$2
  shift 2
  rm -rf "$work/game"
  cp -R "$folder" "$work/game"
  (cd "$work/game" && ALSOFT_DRIVERS=null VIVERI_NO_MESSAGE_BOX=1 ASAN_OPTIONS=detect_leaks=0 \
    exec "$program" "$@" >"$work/out.txt" 2>"$work/err.txt") &
  game=$!
  wait_for_output "$ready"
  window=
  for _ in $(seq 100); do
    # The game's window is the screen's only top-level window.
    window=$(xwininfo -root -children | awk '/^ +0x/ { print $1; exit }')
    if [ -n "$window" ]; then break; fi
    sleep 0.2
  done
  [ -n "$window" ] || fail "no game window"
  # The pointer on the window's centre, where the mouse turns nothing.
  xdotool mousemove --window "$window" 400 300
  xdotool windowfocus --sync "$window"
  # The first frames drawn.
  sleep 2
}

# wait_for_output TEXT [FILE]: until the game's console (or FILE, the error
# stream say) has the text.
wait_for_output() {
  local file=${2:-$work/out.txt}
  for _ in $(seq 600); do
    if grep -qF -- "$1" "$file" 2>/dev/null; then return 0; fi
    kill -0 "$game" 2>/dev/null || fail "the game ended before printing '$1'"
    sleep 0.1
  done
  fail "the game did not print '$1'"
}

quit_game() {
  xdotool key Escape
  sleep 1
  xdotool key q
  wait "$game" || fail "the game ended with status $?"
  game=
}

# hold KEY SECONDS
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.3
}

# hold_until KEY TEXT: the key held a moment at a time until the game prints
# the text.
hold_until() {
  for _ in $(seq 240); do
    if grep -qF -- "$2" "$work/out.txt"; then return 0; fi
    hold "$1" 0.5
  done
  fail "holding $1 never made the game print '$2'"
}

# type_keys [HELD] KEY COUNT: KEY typed COUNT times, HELD (if not empty)
# held meanwhile; each key reaches the game in its own frame.
type_keys() {
  if [ -n "$1" ]; then xdotool keydown "$1"; sleep 0.4; fi
  for _ in $(seq "$3"); do
    xdotool key "$2"
    sleep 0.25
  done
  if [ -n "$1" ]; then sleep 0.4; xdotool keyup "$1"; fi
  sleep 0.2
}

# wheel_back NOTCHES: the editor's camera moved farther from the cursor.
wheel_back() {
  xdotool mousemove --window "$window" 400 300 click --repeat "$1" --delay 150 5
  sleep 0.5
}

# shot NAME: the window as it is now, full size, kept in the work folder.
shot() {
  import -window "$window" "png:$work/$1.png"
}

# store NAME WIDTH [NAME2]: the shot (or two side by side) into the
# documentation's folder, WIDTH pixels wide each, in 64 colours.
store() {
  local files=("$work/$1.png")
  if [ $# -ge 3 ]; then files+=("$work/$3.png"); fi
  convert "${files[@]}" -resize "$2x" +append -dither None -colors 64 -strip \
    "png8:$pictures/$1.png"
}

# picture_at NAME [NOTCHES]: a picture in the editor, the camera that many
# wheel notches nearer the cursor for it.
picture_at() {
  local notches=${2:-0}
  if [ "$notches" -gt 0 ]; then
    xdotool mousemove --window "$window" 400 300 click --repeat "$notches" --delay 150 4
  fi
  sleep 1
  shot "$1"
  if [ "$notches" -gt 0 ]; then wheel_back "$notches"; fi
}

# replay_keys LIST: the editor key list typed into the game (see
# tools/EditorKeyList.h for its lines), with its pictures taken.
replay_keys() {
  local line text keys count held key
  while IFS= read -r line || [ -n "$line" ]; do
    text=${line%%#*}
    text=$(echo "$text" | xargs)
    if [ -z "$text" ]; then continue; fi
    if [ "${text#picture }" != "$text" ]; then
      picture_at ${text#picture }
      continue
    fi
    keys=${text%%\**}
    count=1
    if [ "$keys" != "$text" ]; then count=${text#*\*}; fi
    held=
    key=$keys
    if [ "${keys#*+}" != "$keys" ]; then
      held=${keys%%+*}
      key=${keys#*+}
    fi
    type_keys "$held" "$key" "$count"
  done <"$1"
}

mkdir -p "$pictures"

echo "The default game: the title, in play, the editor"
start_game "$defaults" "================ Initialized, first draw ..."
shot first_game_1_folder
hold space 0.6
sleep 1
# A few steps ahead, so that the lantern by the start is behind the camera.
hold Up 0.5
sleep 2
shot readme_game
xdotool key a
sleep 1
wheel_back 6
type_keys "" space 1
type_keys "" Left 4
type_keys "" Up 4
type_keys "" Page_Up 2
xdotool mousemove --window "$window" 760 15 click 1
sleep 1
xdotool mousemove --window "$window" 600 400
sleep 1
shot readme_editor
quit_game
store readme_game 560
store readme_editor 560
store first_game_1_folder 440

echo "Steps 2 and 3: the editor keys of the tutorial"
start_game "$defaults" "================ Initialized, first draw ..."
hold space 0.6
sleep 1
xdotool key a
sleep 1
wheel_back 6
replay_keys "$example/world_keys.txt"
wait_for_output "==== World saved to file"
quit_game
if ! cmp -s "$work/game/world.dat" "$example_folder/world.dat"; then
  fail "the keys of world_keys.txt typed into the game saved another world than the build's $example_folder/world.dat"
fi
store editor_platform 400 editor_path
mv "$pictures/editor_platform.png" "$pictures/first_game_2_editor.png"
store editor_coins 440
mv "$pictures/editor_coins.png" "$pictures/first_game_3_coins.png"

# step_folder SCRIPT: the example's folder with that script.
step_folder() {
  rm -rf "$work/step"
  cp -R "$example_folder" "$work/step"
  cp "$1" "$work/step/world.lua"
}

echo "Step 4: the first script"
step_folder "$example/steps/4_first_script.lua"
start_game "$work/step" "lua print: Step 4 ready"
hold Up 1
sleep 1
shot first_game_4_script
quit_game
store first_game_4_script 440

echo "Step 5: coins taken, the HUD"
step_folder "$example/steps/5_coins_and_hud.lua"
start_game "$work/step" "lua print: Step 5 ready"
hold_until Up "lua print: Coin 2 of 5"
sleep 1
shot first_game_5_hud
quit_game
store first_game_5_hud 440

echo "Step 6: a round won, a round lost"
step_folder "$example/steps/6_win_and_loss.lua"
start_game "$work/step" "lua print: Step 6 ready"
hold_until Up "lua print: You won in "
sleep 1
shot won
hold r 0.6
hold_until Down "lua print: You fell into the water"
sleep 1
shot lost
quit_game
store won 400 lost
mv "$pictures/won.png" "$pictures/first_game_6_end.png"

echo "Step 7: the best time in the next game"
start_game "$example_folder" "lua print: Coin Run ready"
hold_until Up "lua print: You won in "
wait_for_output "Saving game into file best.sav"
quit_game
cp "$work/game/best.sav" "$work/best.sav"
rm -rf "$work/step"
cp -R "$example_folder" "$work/step"
cp "$work/best.sav" "$work/step/best.sav"
start_game "$work/step" "lua print: Coin Run ready"
shot first_game_7_best
quit_game
store first_game_7_best 440

echo "Step 8: creator mode, the panel of a mistake"
start_game "$example_folder" "lua print: Coin Run ready" --dev
# The tutorial's mistake: the fourth number out of drawHud's setColor.
mistake_line=143
if [ "$(sed -n "${mistake_line}p" "$work/game/world.lua")" != "  setColor(255, 255, 255, 255)" ]; then
  fail "line $mistake_line of the example's world.lua is no longer the setColor the tutorial breaks"
fi
sed "${mistake_line}s/setColor(255, 255, 255, 255)/setColor(255, 255, 255)/" \
  "$work/game/world.lua" >"$work/game/world.lua.new"
mv "$work/game/world.lua.new" "$work/game/world.lua"
wait_for_output "world.lua:$mistake_line: setColor: 3 arguments, 4 expected" "$work/err.txt"
# The panel drawn over the last frame, once the reload's notice (2.5 s on
# the clock) has gone from over its title.
sleep 3
shot first_game_8_panel
quit_game
store first_game_8_panel 560

du -ch "$pictures"/*.png | tail -n 1
