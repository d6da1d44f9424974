#!/usr/bin/env bash
# Installs the Debian packages the editor, its tests, benchmarks and fuzzer need.
# Does nothing when every package is already there; uses sudo only when not root.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libwxgtk3.2-dev libglu1-mesa-dev freeglut3-dev libglew-dev librapidxml-dev
  libgl1-mesa-dri xvfb xauth x11-utils x11-apps imagemagick xdotool valgrind
  libgtest-dev libgmock-dev libbenchmark-dev
  assimp-utils admesh  # the export tests hand OBJ and STL files to real importers
  clang libclang-rt-14-dev clang-format clang-tidy locales
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests write and read documents under German and French locales.
for loc in de_DE fr_FR; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
    $sudo localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
  fi
done
