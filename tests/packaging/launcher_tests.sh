#!/usr/bin/env bash
# The installed launcher "cubeworld": its options, the player's game folder
# it keeps from the installed defaults, and the game folders given to it or
# made by --new. The build is installed into a
# temporary prefix whose game program is replaced by a stub that records its
# folder and arguments, so no X display is needed.
#   launcher_tests.sh <cmake> <build folder> <version>
set -u
cmake=$1
build=$2
version=$3

. "$(dirname "$0")/installed_prefix.sh" launcher
launcher=$prefix/bin/cubeworld
defaults=$prefix/share/cubeworld/defaults
checksums=$prefix/share/cubeworld/defaults.sha256

# The stub game: appends its folder and arguments to $STUB_LOG.
cat >"$prefix/libexec/cubeworld/cubeworld" <<'EOF'
#!/bin/sh
echo "$PWD|$*" >>"$STUB_LOG"
exit 0
EOF
export STUB_LOG=$root/stub.txt

# Runs the launcher with a fresh home (or the one given in $home) and no
# XDG_DATA_HOME unless set in $xdg; fills status, out, err.
run() {
  : >"$STUB_LOG"
  env -u XDG_DATA_HOME HOME="$home" ${xdg:+XDG_DATA_HOME="$xdg"} \
    "$launcher" "$@" </dev/null >"$root/out.txt" 2>"$root/err.txt"
  status=$?
  out=$(cat "$root/out.txt")
  err=$(cat "$root/err.txt")
}

new_home() {
  home=$(mktemp -d "$root/home-XXXXXX")
  folder=$home/.local/share/cubeworld
}

# --- Options: arguments | status | stream | a line it must hold ------------
new_home
while IFS='|' read -r arguments expected_status stream line; do
  [ -z "$arguments" ] && continue
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" = "$expected_status" ] ||
    fail "'$arguments': status $status, expected $expected_status ($err)"
  if [ "$stream" = out ]; then text=$out; other=$err; else text=$err; other=$out; fi
  printf '%s\n' "$text" | grep -qxF -- "$line" ||
    fail "'$arguments': no line '$line' on std$stream: $text"
  [ -z "$other" ] || fail "'$arguments': unexpected output on the other stream: $other"
  [ ! -s "$STUB_LOG" ] || fail "'$arguments': the game was started"
  [ ! -e "$folder" ] || fail "'$arguments': the game folder was made"
done <<EOF
--help|0|out|Usage: cubeworld [--dev] [--fullscreen] [GAME_FOLDER]
--help|0|out|       cubeworld --new FOLDER
--help|0|out|  --fullscreen  cover the whole screen (without it: a window of 800 x 600)
--help|0|out|  --dev         creator mode: saving the game's "world.lua" reloads it at
--help|0|out|  --new FOLDER  make a game folder to start a game of your own from: the
--help|0|out|  $home/.local/share/cubeworld
--help|0|out|  $defaults
--help|0|out|  $prefix/share/doc/cubeworld/README.md
--version|0|out|cubeworld $version
--bogus|2|err|cubeworld: unknown option '--bogus'
--bogus|2|err|Usage: cubeworld [--dev] [--fullscreen] [GAME_FOLDER]
-f|2|err|cubeworld: unknown option '-f'
--Fullscreen|2|err|cubeworld: unknown option '--Fullscreen'
--DEV|2|err|cubeworld: unknown option '--DEV'
fullscreen|1|err|cubeworld: no folder 'fullscreen'
a b|2|err|cubeworld: unexpected argument 'b' (one game folder only)
--fullscreen --bogus|2|err|cubeworld: unknown option '--bogus'
--new|2|err|cubeworld: --new needs the folder to make
--new x --dev|2|err|cubeworld: --new only makes the folder: give it alone
--dev --new x|2|err|cubeworld: --new only makes the folder: give it alone
EOF
[ -f "$prefix/share/doc/cubeworld/README.md" ] || fail "the README named by --help is not installed"
run --version
[ "$out" = "cubeworld $version" ] || fail "--version printed '$out'"

# --- The first start makes the game folder from the defaults ---------------
new_home
run
[ "$status" = 0 ] || fail "first start: status $status ($err)"
[ "$out" = "cubeworld: made your game folder $folder" ] || fail "first start said: $out"
[ "$(cat "$STUB_LOG")" = "$folder|" ] ||
  fail "first start: the game ran as '$(cat "$STUB_LOG")', expected '$folder|'"
while read -r _ path; do
  cmp -s "$defaults/$path" "$folder/$path" || fail "first start: '$path' not copied"
done <"$checksums"
for name in world.dat world.lua world_heightmap.png default_font.png sound/coin.wav; do
  grep -q "  $name\$" "$checksums" || fail "the defaults have no '$name'"
done
[ -f "$folder/.cubeworld-defaults" ] || fail "first start: no record of the copied defaults"

run --fullscreen
[ "$(cat "$STUB_LOG")" = "$folder|--fullscreen" ] ||
  fail "--fullscreen: the game ran as '$(cat "$STUB_LOG")'"
[ "$out" = "" ] || fail "a start with the folder made said: $out"
# Creator mode goes to the game, with full screen first as the game wants it.
for arguments in "--dev|--dev" "--dev --fullscreen|--fullscreen --dev" \
  "--fullscreen --dev|--fullscreen --dev"; do
  # shellcheck disable=SC2086
  run ${arguments%%|*}
  [ "$(cat "$STUB_LOG")" = "$folder|${arguments#*|}" ] ||
    fail "${arguments%%|*}: the game ran as '$(cat "$STUB_LOG")'"
done

# --- A new game folder, and game folders given -----------------------------
new_home
game="$root/my game"
run --new "$game"
[ "$status" = 0 ] || fail "--new: status $status ($err)"
[ "$out" = "cubeworld: made the game folder $game; start it with: cubeworld --dev $game" ] ||
  fail "--new said: $out"
[ ! -s "$STUB_LOG" ] || fail "--new started the game"
[ ! -e "$folder" ] || fail "--new made the player's game folder"
while read -r _ path; do
  cmp -s "$defaults/$path" "$game/$path" || fail "--new: '$path' not copied"
done <"$checksums"
grep -qxF "# libraries = base, string, math, table" "$game/game.conf" ||
  fail "--new: no game.conf naming the libraries, as a comment"
[ ! -e "$game/.cubeworld-defaults" ] || fail "--new: a record of the player's folder was made"
run --new "$game"
[ "$status" = 1 ] || fail "--new over a game: status $status"
[ "$err" = "cubeworld: '$game' already holds a game; choose a new or an empty folder" ] ||
  fail "--new over a game said: $err"
echo "-- my own game" >"$game/world.lua"
run --dev "$game"
[ "$status" = 0 ] || fail "a game folder given: status $status ($err)"
[ "$(cat "$STUB_LOG")" = "$game|--dev" ] || fail "a game folder given: the game ran as '$(cat "$STUB_LOG")'"
[ "$(cat "$game/world.lua")" = "-- my own game" ] || fail "a game folder given: its script was replaced"
[ ! -e "$folder" ] || fail "a game folder given: the player's game folder was made"
run "$game" --fullscreen
[ "$(cat "$STUB_LOG")" = "$game|--fullscreen" ] || fail "folder, --fullscreen: the game ran as '$(cat "$STUB_LOG")'"
# An empty folder, or one with other files, takes a new game; those files stay.
mkdir -p "$root/empty" "$root/notes"
echo "my notes" >"$root/notes/notes.txt"
run --new "$root/empty"
[ "$status" = 0 ] && [ -f "$root/empty/world.lua" ] || fail "--new in an empty folder: status $status ($err)"
run --new "$root/notes"
[ "$status" = 0 ] && [ "$(cat "$root/notes/notes.txt")" = "my notes" ] ||
  fail "--new beside other files: status $status ($err)"
echo "a world" >"$root/world-only.dat"
mkdir -p "$root/world-only" && mv "$root/world-only.dat" "$root/world-only/world.dat"
run --new "$root/world-only"
[ "$status" = 1 ] || fail "--new in a folder with a world: status $status"
: >"$root/a-file"
run --new "$root/a-file"
[ "$status" = 1 ] && [ "$err" = "cubeworld: '$root/a-file' is not a folder" ] ||
  fail "--new on a file: status $status ($err)"
run "$root/notes/.."
[ "$status" = 1 ] || fail "a folder without world.lua: status $status"
[ "$err" = "cubeworld: '$root/notes/..' is not a game folder (no world.lua); make one with: cubeworld --new FOLDER" ] ||
  fail "a folder without world.lua said: $err"

# --- Where the folder is: XDG_DATA_HOME when absolute ----------------------
new_home
xdg=$root/xdg run
[ -f "$root/xdg/cubeworld/world.dat" ] || fail "XDG_DATA_HOME=$root/xdg: no game folder there"
[ ! -e "$folder" ] || fail "XDG_DATA_HOME=$root/xdg: the folder was made in HOME too"
xdg=relative/data run
[ -f "$folder/world.dat" ] || fail "a relative XDG_DATA_HOME is not ignored"
[ ! -e relative ] || fail "a relative XDG_DATA_HOME made a folder"
env -u HOME -u XDG_DATA_HOME "$launcher" >/dev/null 2>"$root/err.txt"
status=$?
[ "$status" = 1 ] || fail "without HOME and XDG_DATA_HOME: status $status"
grep -qF "neither XDG_DATA_HOME nor HOME is set" "$root/err.txt" ||
  fail "without HOME and XDG_DATA_HOME: $(cat "$root/err.txt")"

# --- The player's files stay; missing defaults come back -------------------
new_home
run
echo "the player's world" >"$folder/world.dat"
echo "a save-game" >"$folder/quicksave.sav"
rm "$folder/sound/coin.wav"
run
[ "$status" = 0 ] || fail "second start: status $status ($err)"
[ "$(cat "$folder/world.dat")" = "the player's world" ] || fail "second start: the player's world was replaced"
[ "$(cat "$folder/quicksave.sav")" = "a save-game" ] || fail "second start: the save-game changed"
cmp -s "$defaults/sound/coin.wav" "$folder/sound/coin.wav" || fail "second start: a deleted default did not come back"
[ "$out" = "" ] || fail "second start, no newer default, said: $out"

# --- An update with newer defaults -----------------------------------------
# world.dat: changed by the player, kept and told once; world.lua: as copied,
# replaced; water.png: the player already has the new one; sprites/new.png:
# a new default.
echo "the new default world" >"$defaults/world.dat"
echo "-- the new default script" >"$defaults/world.lua"
echo "the new water" >"$defaults/water.png"
echo "the new water" >"$folder/water.png"
echo "a new picture" >"$defaults/sprites/new.png"
(cd "$defaults" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum --) \
  >"$checksums"
run
kept="cubeworld: kept your changed \"world.dat\"; the newer default is $defaults/world.dat"
[ "$out" = "$kept" ] || fail "update: said '$out', expected '$kept'"
[ "$(cat "$folder/world.dat")" = "the player's world" ] || fail "update: the player's world was replaced"
cmp -s "$defaults/world.lua" "$folder/world.lua" || fail "update: an unchanged world.lua was not updated"
cmp -s "$defaults/sprites/new.png" "$folder/sprites/new.png" || fail "update: a new default was not copied"
[ "$(cat "$folder/water.png")" = "the new water" ] || fail "update: water.png changed"
run
[ "$out" = "" ] || fail "the start after the update said again: $out"
[ "$(cat "$folder/world.dat")" = "the player's world" ] || fail "after the update: the player's world was replaced"
# The player's script is as the last update copied it: the next update replaces it.
echo "-- a newer default script" >"$defaults/world.lua"
(cd "$defaults" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum --) \
  >"$checksums"
run
cmp -s "$defaults/world.lua" "$folder/world.lua" || fail "second update: world.lua was not updated"
[ "$out" = "" ] || fail "second update said: $out"
[ -z "$(find "$folder" -name '*.new.*')" ] || fail "temporary files left: $(find "$folder" -name '*.new.*')"

finish_tests
