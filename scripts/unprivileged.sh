#!/usr/bin/env bash
# Runs a command as a user without privileges and passes on its exit status.
#
# The tests of permission faults (a folder without write permission, a read-only document)
# mean something only for a user the system holds to the permissions: root writes into any
# folder and any file. Run by root, the command runs under a numeric user and group that have
# no account (setpriv), so nothing is added to the system; any other user runs it as it is.
# Either way it runs in a scratch folder of its own, which is also its home, its temporary
# folder and its desktop data, since it may write nowhere else.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [argument ...]" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorv-unprivileged.XXXXXX")
finish() { rm -rf "$scratch"; }
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkdir -p "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"

run=()
if [ "$(id -u)" -eq 0 ]; then
    # The first id from 61000 up that names neither a user nor a group here.
    id=61000
    while getent passwd "$id" >/dev/null || getent group "$id" >/dev/null; do
        id=$((id + 1))
    done
    # The leak checker's suppressions may lie in a folder only root may enter (a checkout in
    # a private temporary folder): the user reads a copy in its scratch folder.
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$scratch/lsan.supp"
        LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=${BASH_REMATCH[1]}/suppressions=$scratch/lsan.supp}
        export LSAN_OPTIONS
    fi
    chown -R "$id:$id" "$scratch"
    run=(setpriv --reuid="$id" --regid="$id" --clear-groups --inh-caps=-all --)
fi

# Not exec: the scratch folder is removed when the command ends, whatever way it ends.
status=0
(cd "$scratch" && HOME="$scratch" TMPDIR="$scratch" XDG_DATA_HOME="$scratch/data" \
    XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" "${run[@]}" "$@") || status=$?
exit "$status"
