#!/usr/bin/env bash
# The demo: installs what is missing, builds, shows both plug-ins and renders every song of
# theirs in resources/songs/ (<plug-in>-*.mid) into build/demo/ (or $KYT_BUILD_DIR/demo/).
# A song <name>.mid plays with the state file <name>-setup.bin when the build made one.
# It builds only what it plays: both plug-ins, kyt and Tarsk's demo setup; scripts/test.sh
# builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${KYT_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYT_WERROR=ON >/dev/null
cmake --build "$build_dir" --target tarsk ostrel kyt tarsk-demo-setup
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
        name=$(basename "$song" .mid)
        out=$build_dir/demo/$name.wav
        state=()
        setup=$build_dir/tools/bank/$name-setup.bin
        [ -f "$setup" ] && state=(--state "$setup")
        echo
        echo "== kyt render $library $song ${state[*]}"
        "$kyt" render "$library" "$song" -o "$out" "${state[@]}"
        echo "$plugin plays $song in $out"
    done
done
