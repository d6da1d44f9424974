#!/usr/bin/env bash
# Installs the Khronos glTF validator (the npm package gltf-validator, at the version the
# tests were written against) into DIR/node_modules for the glTF export tests, which run it
# with node (scripts/gltf-validate.js). Does nothing when it is there already. Without node
# and npm, or without access to the npm registry, it says so and fails: the tests that need
# the validator then do not run, and the suite fails rather than passing without it.
set -euo pipefail
dir=${1:?usage: gltf-validator.sh DIR}
version=2.0.0-dev.3.10
if [ -f "$dir/node_modules/gltf-validator/package.json" ]; then
  exit 0
fi
for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "gltf-validator.sh: $tool is missing (scripts/deps.sh test installs it)" >&2
    exit 1
  fi
done
mkdir -p "$dir"
echo "gltf-validator.sh: installing gltf-validator $version into $dir with npm"
if ! npm install --prefix "$dir" --no-audit --no-fund --no-save --no-package-lock \
  --fetch-timeout=30000 --fetch-retries=1 "gltf-validator@$version" >"$dir/npm.log" 2>&1; then
  echo "gltf-validator.sh: npm could not install gltf-validator $version (is the npm registry" \
    "reachable from here?); npm's output is in $dir/npm.log" >&2
  exit 1
fi
