# Sourced by the packaging tests: a temporary folder $root, the build
# installed into $root/prefix, fail() counting what failed, and
# finish_tests() ending with that count (the folder is kept when something
# failed). Expects $cmake and $build.
#   . installed_prefix.sh <name of the temporary folder>
root=$(mktemp -d "/tmp/cubeworld-$1-XXXXXX")
prefix=$root/prefix
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
"$cmake" --install "$build" --prefix "$prefix" >"$root/install.txt" 2>&1 ||
  { cat "$root/install.txt"; exit 1; }

finish_tests() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed; folder kept: $root"
    exit 1
  fi
  rm -rf "$root"
  echo "all passed"
}
