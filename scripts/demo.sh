#!/usr/bin/env bash
# The demo: installs what is missing, builds, shows both plug-ins and renders every song of
# theirs in resources/songs/ (<plug-in>-*.mid) into build/demo/ (or $KYT_BUILD_DIR/demo/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir=${KYT_BUILD_DIR:-build}
kyt=$build_dir/bin/kyt
mkdir -p "$build_dir/demo"
for plugin in tarsk ostrel; do
    library=$build_dir/plugins/$plugin.so
    if [ ! -f "$library" ]; then
        echo "$library was not built; skipping $plugin"
        continue
    fi
    echo
    echo "== kyt info $library"
    "$kyt" info "$library"
    for song in resources/songs/"$plugin"-*.mid; do
        [ -f "$song" ] || continue
        out=$build_dir/demo/$(basename "$song" .mid).wav
        echo
        echo "== kyt render $library $song"
        "$kyt" render "$library" "$song" -o "$out"
        echo "$plugin plays $song in $out"
    done
done
