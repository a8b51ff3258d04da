#!/usr/bin/env bash
# The installed desktop entry: desktop-file-validate finds nothing to say, it
# starts the launcher on the PATH, sits in the games menu, and its icon is
# installed at every size of the icon theme, square and with a transparent
# corner. Skipped (77) without desktop-file-validate.
#   desktop_entry_test.sh <cmake> <build folder>
set -u
cmake=$1
build=$2
if ! command -v desktop-file-validate >/dev/null; then
  echo "desktop-file-validate is missing (package desktop-file-utils): skipped"
  exit 77
fi

. "$(dirname "$0")/installed_prefix.sh" desktop
entry=$prefix/share/applications/cubeworld.desktop

report=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ "$status" = 0 ] || fail "desktop-file-validate: status $status"
[ -z "$report" ] || fail "desktop-file-validate: $report"

value() {
  sed -n "s/^$1=//p" "$entry"
}
[ "$(value Exec)" = cubeworld ] || fail "Exec=$(value Exec)"
[ -x "$prefix/bin/$(value Exec)" ] || fail "the program of Exec= is not installed in bin/"
[ "$(value Type)" = Application ] || fail "Type=$(value Type)"
value Categories | tr ';' '\n' | grep -qx Game || fail "Categories=$(value Categories) has no Game"

icon=$(value Icon)
[ "$icon" = cubeworld ] || fail "Icon=$icon"
for size in 32 48 64 128 256; do
  file=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$file" ]; then
    fail "no icon $file"
    continue
  fi
  shape=$(identify -format '%m %w %h' "$file")
  [ "$shape" = "PNG $size $size" ] || fail "$file is '$shape'"
  corner=$(convert "$file" -format '%[fx:int(255*p{0,0}.a)]' info:)
  [ "$corner" = 0 ] || fail "$file: the top-left corner has alpha $corner"
  middle=$(convert "$file" -format '%[fx:int(255*p{w/2,h*3/4}.a)]' info:)
  [ "$middle" = 255 ] || fail "$file: the picture is not opaque in its middle (alpha $middle)"
done

finish_tests
