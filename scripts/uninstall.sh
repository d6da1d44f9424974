#!/usr/bin/env bash
# Removes what `make install` installed: every file named in its manifest (CMake writes each
# path under the prefix, without DESTDIR: the same DESTDIR is given again to remove them from
# there), then the program's own folders when they are empty.
# Folders shared with other programs (bin, the icon theme, the manual) stay.
# (CMake ends the manifest without a line feed.)
# Usage: scripts/uninstall.sh build/install_manifest.txt
set -euo pipefail
manifest=${1:?usage: $0 install_manifest.txt}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest does not exist: nothing was installed from this build" >&2
  exit 1
fi
removed=0
destdir=${DESTDIR:-}
while IFS= read -r listed || [ -n "$listed" ]; do
  [ -n "$listed" ] || continue
  path=$destdir$listed
  if [ -e "$path" ] || [ -L "$path" ]; then
    rm -f -- "$path"
    removed=$((removed + 1))
  fi
  case "$path" in
    */share/zorvshape/*) own=${path%%/share/zorvshape/*}/share/zorvshape ;;
    */share/doc/zorvshape/*) own=${path%%/share/doc/zorvshape/*}/share/doc/zorvshape ;;
    *) continue ;;
  esac
  # The program's own folder, and the ones below it, once nothing else is left in them.
  dir=$(dirname -- "$path")
  while [ "${#dir}" -ge "${#own}" ] && rmdir -- "$dir" 2>/dev/null; do
    dir=$(dirname -- "$dir")
  done
done <"$manifest"
echo "uninstall: removed $removed files listed in $manifest"
