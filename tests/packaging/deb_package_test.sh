#!/usr/bin/env bash
# The Debian package made by cpack from the build's packaging rules: its
# control fields, its dependencies on the run-time packages of the libraries
# the program links, its files (exactly the checksummed defaults, nothing a
# player made), and its launcher, unpacked, finding its files under /usr's
# layout. Skipped (77) without dpkg-deb.
#   deb_package_test.sh <cpack> <build folder> <version>
set -u
cpack=$1
build=$2
version=$3
if ! command -v dpkg-deb >/dev/null; then
  echo "dpkg-deb is missing (package dpkg): skipped"
  exit 77
fi

root=$(mktemp -d /tmp/cubeworld-deb-XXXXXX)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Only the packaging folder's preinstall step is built (everything it
# installs is built already), so the other tests' game folder is left alone.
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$root/out" \
  -D "CPACK_INSTALL_CMAKE_PROJECTS=$build/packaging;cubeworld;ALL;/" >"$root/cpack.txt" 2>&1 ||
  { cat "$root/cpack.txt"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$root/out/cubeworld_${version}_$arch.deb
[ -f "$deb" ] || { fail "no $deb: $(ls "$root/out")"; exit 1; }

field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = cubeworld ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# The dependencies' package names, alternatives and versions set aside.
depends=$(field Depends | tr ',|' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
for package in libglut3.12 libglew2.2 libglu1-mesa libgl1 libpng16-16 libjpeg62-turbo \
  liblua5.1-0 libopenal1 libalut0 libx11-6 libxrandr2 libstdc++6 libc6; do
  printf '%s\n' "$depends" | grep -qxF "$package" || fail "Depends has no $package: $(field Depends)"
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $6 }')
for entry in "-rwxr-xr-x ./usr/bin/cubeworld" "-rwxr-xr-x ./usr/libexec/cubeworld/cubeworld" \
  "-rw-r--r-- ./usr/share/applications/cubeworld.desktop" \
  "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/cubeworld.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/cubeworld.png" \
  "-rw-r--r-- ./usr/share/cubeworld/defaults.sha256" \
  "-rw-r--r-- ./usr/share/doc/cubeworld/README.md"; do
  printf '%s\n' "$contents" | grep -qxF -- "$entry" || fail "the package has no '$entry'"
done
# The defaults in the package are exactly those of the checksum list, which
# holds the generated data and the default script, and never a file that
# the game or a player writes.
mkdir "$root/unpacked"
dpkg-deb -x "$deb" "$root/unpacked"
share=$root/unpacked/usr/share/cubeworld
packaged=$(cd "$share/defaults" && find . -type f -printf '%P\n' | LC_ALL=C sort)
listed=$(cut -c67- "$share/defaults.sha256")
[ "$packaged" = "$listed" ] || fail "the packaged defaults differ from their list: $(diff <(echo "$packaged") <(echo "$listed"))"
(cd "$share/defaults" && sha256sum --quiet -c "$share/defaults.sha256") || fail "a packaged default has a wrong checksum"
for name in world.dat world.lua world_heightmap.png; do
  printf '%s\n' "$listed" | grep -qxF "$name" || fail "the defaults have no $name"
done
for name in extensions.txt quicksave.sav; do
  printf '%s\n' "$listed" | grep -qxF "$name" && fail "the defaults hold $name"
done

# The unpacked launcher finds the defaults, the README and the program (here
# a stub) in /usr's layout.
launcher=$root/unpacked/usr/bin/cubeworld
[ "$("$launcher" --version)" = "cubeworld $version" ] || fail "the packaged launcher's --version: $("$launcher" --version)"
help=$("$launcher" --help)
for line in "  $share/defaults" "  $root/unpacked/usr/share/doc/cubeworld/README.md"; do
  printf '%s\n' "$help" | grep -qxF -- "$line" || fail "the packaged launcher's --help has no '$line': $help"
done
printf '#!/bin/sh\necho "the game in $PWD"\n' >"$root/unpacked/usr/libexec/cubeworld/cubeworld"
mkdir "$root/home"
started=$(env -u XDG_DATA_HOME HOME="$root/home" "$launcher" </dev/null 2>&1)
[ "$started" = "cubeworld: made your game folder $root/home/.local/share/cubeworld
the game in $root/home/.local/share/cubeworld" ] || fail "the packaged launcher's start: $started"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed; folder kept: $root"
  exit 1
fi
rm -rf "$root"
echo "all passed"
