#!/bin/sh
# Installs the build into a temporary prefix, as a player or packager would, and starts the installed
# binary headless from another folder, with nothing pointing it at its assets.
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/fryday-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || {
    cat "$prefix/install.log"
    exit 1
}
for file in bin/fryday share/fryday/assets/levels share/applications/fryday.desktop \
    share/icons/hicolor/scalable/apps/fryday.svg; do
    if [ ! -e "$prefix/$file" ]; then
        echo "not installed: $file"
        exit 1
    fi
done
grep -qx 'Exec=fryday' "$prefix/share/applications/fryday.desktop" || {
    echo "the desktop entry does not start fryday"
    exit 1
}

cd /
unset FRYDAY_ASSETS
status=0
"$prefix/bin/fryday" --headless --frames 30 --data-dir "$prefix/data" --dump-state "$prefix/state.json" \
    >"$prefix/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q 'No assets folder\|Missing asset\|Could not read asset' "$prefix/run.log"; then
    cat "$prefix/run.log"
    echo "the installed binary failed (exit code $status) or missed its assets"
    exit 1
fi
grep -q '"frame": *30' "$prefix/state.json" || {
    echo "the installed binary wrote no state dump of its 30 frames"
    exit 1
}
echo "installed into a temporary prefix and ran 30 frames"
