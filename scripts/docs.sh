#!/usr/bin/env bash
# The manual's generated parts: the tables in docs/tarsk.md and docs/ostrel.md (kyt-docs), and
# with no option also the pictures in docs/images/: both editors (kyt editor --screenshot on a
# private Xvfb) and a spectrogram of each demo song (sox), optimised with optipng.
#   scripts/docs.sh [--tables]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${KYT_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYT_WERROR=ON >/dev/null
cmake --build "$build_dir" --target tarsk ostrel kyt kyt-docs tarsk-demo-setup
"$build_dir/bin/kyt-docs" --write "$build_dir/plugins/tarsk.so" "$build_dir/plugins/ostrel.so" docs
[ "${1:-}" = --tables ] && exit 0

images=docs/images
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$images"

# A private display: Xvfb picks a free number and writes it to the descriptor given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -1 "$work/display")
for plugin in tarsk ostrel; do
    DISPLAY=$display "$build_dir/bin/kyt" editor "$build_dir/plugins/$plugin.so" -q \
        --screenshot "$images/$plugin-editor.png"
done

"$build_dir/bin/kyt" render "$build_dir/plugins/tarsk.so" resources/songs/tarsk-demo.mid \
    --state "$build_dir/tools/bank/tarsk-demo-setup.bin" -b 16 -o "$work/tarsk-demo.wav"
"$build_dir/bin/kyt" render "$build_dir/plugins/ostrel.so" resources/songs/ostrel-groove.mid \
    -b 16 -o "$work/ostrel-groove.wav"
for song in tarsk-demo ostrel-groove; do
    sox "$work/$song.wav" -n remix - rate 24k spectrogram -x 800 -y 257 -z 90 -t "$song" \
        -o "$images/$song-spectrogram.png"
done

optipng -quiet -o5 "$images"/*.png
du -ch "$images"/*.png
