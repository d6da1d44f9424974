#!/usr/bin/env bash
# Installs the Debian packages the project needs, in three sets:
#   deps.sh run      what building and running the editor needs (`make run`)
#   deps.sh package  that, and what building the Debian package needs (`make package`)
#   deps.sh test     all of these, and what the tests, benchmarks and fuzzer need (`make test`)
# Does nothing when every package is already there; says what it installs before apt's own
# progress; uses sudo only when not root.
set -euo pipefail
set_name=${1:-test}

# Building and running the editor. The virtual display is only needed without a display.
run_packages=(
  cmake g++ make pkg-config
  libwxgtk3.2-dev libglu1-mesa-dev freeglut3-dev libglew-dev librapidxml-dev
  libgl1-mesa-dri
  libegl-dev  # the thumbnailer draws through EGL (libegl1 brings Mesa's, libegl-mesa0)
)
if [ -z "${DISPLAY:-}" ]; then
  run_packages+=(xvfb xauth)
fi
# The Debian package: dpkg-shlibdeps computes its dependencies, lintian checks it.
package_packages=(dpkg-dev lintian)
# The tests, benchmarks and fuzzer (new test tools go here).
test_packages=(
  xvfb xauth x11-utils x11-apps imagemagick xdotool valgrind
  libgtest-dev libgmock-dev libbenchmark-dev
  assimp-utils admesh  # the export tests hand OBJ and STL files to real importers
  libxml2-utils  # xmllint: the saved documents are well-formed for another XML reader
  nodejs  # runs the Khronos glTF validator (installed with npm by the test gltf_validator)
  clang libclang-rt-14-dev clang-format clang-tidy locales
  desktop-file-utils openbox libxtst-dev  # the desktop suite drives the editor with XTest
  libxdamage-dev  # the window benchmark (scripts/guibench.sh) sees the canvas's updates
  shared-mime-info libglib2.0-bin  # the install suite asks GLib what type a document is
  bubblewrap  # the thumbnailer suite runs it in the thumbnail factory's sandbox
  python3-gi gir1.2-gnomedesktop-3.0  # CI's package test asks GNOME's thumbnail factory
)

case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|package|test" >&2
    exit 2
    ;;
esac

# One dpkg-query for all of them: a package it does not know counts as missing.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" { print $1 }' | sed 's/:.*//' || true)
missing=()
for p in "${packages[@]}"; do
  if ! grep -qx -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done
# npm comes with some builds of nodejs (NodeSource's) and as a package of its own with
# Debian's; asked for only where the command is missing.
if [ "$set_name" = test ] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
# Listed twice (xvfb in both sets) but installed once.
if [ ${#missing[@]} -gt 0 ]; then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "deps.sh $set_name: installing ${missing[*]}"
  $sudo apt-get update -q || true
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "$set_name" = test ]; then
  # The tests write and read documents under German and French locales.
  for loc in de_DE fr_FR; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
      echo "deps.sh: generating the locale $loc.UTF-8"
      $sudo localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
    fi
  done
fi
