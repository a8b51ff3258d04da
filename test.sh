#!/usr/bin/env bash
# Installs what is missing, builds the test build (warnings as errors, address
# and undefined-behaviour sanitizers) and runs every test headless under its
# own X server; then builds the fuzz build and fuzzes every file reader for a
# few seconds over its seeds. Exits 0 only when all tests pass and fuzzing
# found nothing.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build-test
configure_log=$(mktemp)
trap 'rm -f "$configure_log"' EXIT
if ! cmake -S . -B "$build" -DCUBEWORLD_TEST_BUILD=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >"$configure_log" 2>&1; then
  cat "$configure_log" >&2
  echo "Configuring the test build failed (output above)." >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc)"

# Depth 24 is needed for GLX and multisampling. -noreset: by default the X
# server resets whenever its last client leaves, and a test program that
# connects during that reset cannot open the display at all.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$(nproc)" "$@"

# Every reader for a few seconds: a sanitizer report, a crash, a hang or a
# huge allocation fails the run (scripts/fuzz.sh TARGET MINUTES for long runs).
# Skipped when arguments chose some tests only.
if [ $# -eq 0 ]; then
  ./scripts/fuzz.sh --brief 5
fi
