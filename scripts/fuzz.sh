#!/usr/bin/env bash
# Fuzzes the game's file readers with libFuzzer, in the fuzz build (clang,
# address and undefined-behaviour sanitizers) in build-fuzz/.
#
#   scripts/fuzz.sh TARGET MINUTES   one target for that long; what it learns
#                                    stays in build-fuzz/fuzz/corpus/TARGET
#   scripts/fuzz.sh --brief SECONDS [TARGET...]
#                                    every target (or those named) for SECONDS
#                                    over its seeds (what ./test.sh runs)
#   scripts/fuzz.sh --show TARGET FILE...
#                                    runs the files once each and prints the
#                                    report that rejects each one
#   scripts/fuzz.sh --build          only configures and builds
#
# Targets: world_file save_game png jpeg tga obj_mtl wav script.
# A fatal report is the reader's answer to a bad input and counts as a
# rejected input; anything else (sanitizer report, signal, an input running
# over 10 seconds, one allocation over 512 MB or 2 GB in use) is a finding:
# libFuzzer stops, keeps the input in build-fuzz/fuzz/findings/TARGET/ and
# this script exits with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(world_file save_game png jpeg tga obj_mtl wav script)
build=build-fuzz
game=$build/game

usage() {
  sed -n '5,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

build_fuzz() {
  ./scripts/install-deps.sh
  local log
  log=$(mktemp)
  if ! cmake -S . -B "$build" -DCUBEWORLD_FUZZ_BUILD=ON -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Configuring the fuzz build failed (output above)." >&2
    exit 1
  fi
  rm -f "$log"
  cmake --build "$build" -j"$(nproc)"
}

# Copies files under 64 kB into the seed folder, each under a unique name.
add_seeds() {
  local into=$1
  shift
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    [ "$(stat -c %s "$file")" -lt 65536 ] || continue
    cp "$file" "$into/$(echo "$file" | tr '/ ' '__')"
  done
}

# One OBJ file and its material library as one input. The library is named
# "fuzz.mtl" in the input; texture names get the model's folder in the game
# folder (prefix) since the fuzzed model is read from the working folder.
add_obj_seed() {
  local into=$1 obj=$2 prefix=$3
  local folder mtl
  folder=$(dirname "$obj")
  mtl=$(sed -n 's/^mtllib[ \t]\{1,\}//p' "$obj" | head -n 1 | tr -d '\r')
  {
    sed 's/^mtllib[ \t].*/mtllib fuzz.mtl/' "$obj"
    printf '\n#### fuzz.mtl ####\n'
    if [ -n "$mtl" ] && [ -f "$folder/$mtl" ]; then
      sed "s#^\(map_K[ad][ \t]\{1,\}\)#\1$prefix#" "$folder/$mtl"
    fi
  } >"$into/$(echo "$obj" | tr '/ ' '__')"
}

# The seeds of one target: its own small corpus kept in the repository, the
# public test files of tests/data and what the build generated in game/.
make_seeds() {
  local target=$1 into=$2
  rm -rf "$into"
  mkdir -p "$into"
  local own=tests/fuzz/corpus/$target
  if [ -d "$own" ]; then add_seeds "$into" "$own"/*; fi
  case $target in
    world_file) add_seeds "$into" "$game/world.dat" ;;
    save_game) add_seeds "$into" "$game"/*.sav ;;
    png) add_seeds "$into" tests/data/pngsuite/*.png tests/data/tga/*.png "$game"/*.png \
           "$game"/menus/*.png "$game"/sprites/*.png "$game"/cube_textures/*.png ;;
    jpeg) add_seeds "$into" tests/data/jpeg/*.jpg ;;
    tga) add_seeds "$into" tests/data/tga/*.tga ;;
    obj_mtl)
      local obj
      for obj in tests/data/obj/*.obj; do add_obj_seed "$into" "$obj" ""; done
      for obj in "$game"/models/*.obj "$game"/obj_player/player_frame1.obj; do
        [ -f "$obj" ] && add_obj_seed "$into" "$obj" "$(basename "$(dirname "$obj")")/"
      done ;;
    wav) add_seeds "$into" "$game"/sound/*.wav ;;
    script) add_seeds "$into" data/world.lua ;;
  esac
}

# Runs one target for the given seconds; corpus is where new inputs go.
run_target() {
  local target=$1 seconds=$2 corpus=$3
  local seeds=$PWD/$build/fuzz/seeds/$target
  local findings=$PWD/$build/fuzz/findings/$target
  make_seeds "$target" "$seeds"
  mkdir -p "$corpus" "$findings"
  # The target reads the game's data through its own copy: a build running
  # meanwhile rewrites the pictures of game/.
  local snapshot=$PWD/$build/fuzz/game-$target
  rm -rf "$snapshot"
  cp -r "$game" "$snapshot"
  local options=(-max_total_time="$seconds" -timeout=10 -malloc_limit_mb=512 -rss_limit_mb=2048
                 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/")
  if [ -f "tests/fuzz/$target.dict" ]; then options+=(-dict="$PWD/tests/fuzz/$target.dict"); fi
  echo "==== fuzz_$target for ${seconds}s over $(ls "$seeds" | wc -l) seeds"
  CUBEWORLD_GAME_DIR=$snapshot run_headless "$target" "${options[@]}" "$corpus" "$seeds"
}

# The target under its own X server, without the warning box, with the
# sanitizers' options and the leak suppressions of the tests.
run_headless() {
  local target=$1
  shift
  VIVERI_NO_MESSAGE_BOX=1 ALSOFT_DRIVERS=null \
    LD_PRELOAD="$PWD/$build/fuzz/libfuzz_keep_libraries_loaded.so${LD_PRELOAD:+:$LD_PRELOAD}" \
    ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=0:verify_asan_link_order=0" \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$build/fuzz/fuzz_$target" "$@"
}

is_target() {
  local t
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done
  return 1
}

case ${1:-} in
  --build)
    build_fuzz ;;
  --show)
    [ $# -ge 3 ] || usage
    target=$2
    is_target "$target" || { echo "Unknown target '$target'; targets: ${targets[*]}" >&2; exit 2; }
    shift 2
    files=()
    for file in "$@"; do files+=("$(realpath "$file")"); done
    build_fuzz
    CUBEWORLD_FUZZ_SHOW_REPORTS=1 run_headless "$target" -close_fd_mask=1 -timeout=10 \
      -malloc_limit_mb=512 -rss_limit_mb=2048 "${files[@]}" ;;
  --brief)
    [ $# -ge 2 ] || usage
    seconds=$2
    shift 2
    chosen=("${targets[@]}")
    if [ $# -gt 0 ]; then chosen=("$@"); fi
    for target in "${chosen[@]}"; do
      is_target "$target" || { echo "Unknown target '$target'; targets: ${targets[*]}" >&2; exit 2; }
    done
    build_fuzz
    failed=()
    for target in "${chosen[@]}"; do
      scratch=$(mktemp -d)
      if ! run_target "$target" "$seconds" "$scratch"; then failed+=("$target"); fi
      rm -rf "$scratch"
    done
    if [ ${#failed[@]} -ne 0 ]; then
      echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/fuzz/findings/)" >&2
      exit 1
    fi ;;
  *)
    [ $# -eq 2 ] || usage
    is_target "$1" || { echo "Unknown target '$1'; targets: ${targets[*]}" >&2; exit 2; }
    [[ $2 =~ ^[0-9]+$ ]] || usage
    build_fuzz
    run_target "$1" $(($2 * 60)) "$PWD/$build/fuzz/corpus/$1" ;;
esac
