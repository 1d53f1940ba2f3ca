#!/usr/bin/env bash
# The manual's generated parts: the tables in docs/tarsk.md and docs/ostrel.md (kyt-docs), and
# with no option also the pictures in docs/images/: both editors (kyt editor --screenshot on a
# private Xvfb) with numbered callouts placed from the editors' layout data, the factory bank on one
# page (drawn from the generated program table), and a spectrogram of each demo song (sox), all
# optimised with optipng.
#   scripts/docs.sh [--tables]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir=${KYT_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYT_WERROR=ON >/dev/null
cmake --build "$build_dir" --target tarsk ostrel kyt kyt-docs kyt-docs-pictures tarsk-demo-setup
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
        --screenshot "$work/$plugin-editor.png"
done
pictures=$build_dir/bin/kyt-docs-pictures
# shellcheck disable=SC2046 # one N:X:Y word per callout
"$pictures" callouts "$work/tarsk-editor.png" "$images/tarsk-editor.png" \
    $(python3 scripts/docs/callouts.py tarsk resources/tarsk.uidesc)
# shellcheck disable=SC2046
"$pictures" callouts "$work/ostrel-editor.png" "$images/ostrel-editor.png" \
    $(python3 scripts/docs/callouts.py ostrel bass-layout/OstrelsxLayout.h bass-layout/OstrelsxLayout.cpp)

# The bank from the generated block of tarsk.md: "# Family" headings, then "number<TAB>name".
awk '/<!-- generated: tarsk-programs -->/ { on = 1; next }
     /<!-- end generated -->/ { on = 0 }
     on && /^\*\*/ { sub(/^\*\*/, "# "); sub(/\*\*.*/, ""); print }
     on && /^\| [0-9]/ { split($0, c, "|"); gsub(/^ +| +$/, "", c[2]); gsub(/^ +| +$/, "", c[4])
                         print c[2] "\t" c[4] }' docs/tarsk.md |
    "$pictures" bank "$images/tarsk-programs.png"

"$build_dir/bin/kyt" render "$build_dir/plugins/tarsk.so" resources/songs/tarsk-demo.mid \
    --state "$build_dir/tools/bank/tarsk-demo-setup.bin" -b 16 -o "$work/tarsk-demo.wav"
"$build_dir/bin/kyt" render "$build_dir/plugins/ostrel.so" resources/songs/ostrel-groove.mid \
    -b 16 -o "$work/ostrel-groove.wav"
for song in tarsk-demo ostrel-groove; do
    sox "$work/$song.wav" -n remix - rate 24k spectrogram -x 600 -y 200 -z 90 -t "$song" \
        -o "$images/$song-sonogram.png"
done

if command -v pngquant >/dev/null; then
    pngquant --force --skip-if-larger --ext .png --quality 60-90 "$images"/*.png || true
fi
optipng -quiet -o5 "$images"/*.png
du -ch "$images"/*.png
