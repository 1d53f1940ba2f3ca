#!/usr/bin/env bash
# Runs the commands docs/install.md marks as safe, as a reader would paste them from the
# repository's root, but in a temporary folder with a temporary home, so that nothing outside it
# changes: "```sh test" blocks run in order and must succeed; a "```sh test-live" block (kyt play)
# runs against a private JACK dummy server that this script starts, must still be playing after
# two seconds, and must end cleanly on Ctrl-C.
#   install-commands.sh INSTALL_MD BUILD_DIR SOURCE_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: install-commands.sh INSTALL_MD BUILD_DIR SOURCE_DIR" >&2; exit 2; }
page=$(realpath "$1")
build=$(realpath "$2")
source=$(realpath "$3")

work=$(mktemp -d)
jack_pid=
cleanup() {
    if [ -n "$jack_pid" ]; then
        kill "$jack_pid" 2>/dev/null || true
        wait "$jack_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The reader's repository, as far as the commands use it: the build and the songs.
mkdir -p "$work/home" "$work/repo"
ln -s "$build" "$work/repo/build"
ln -s "$source/resources" "$work/repo/resources"
export HOME=$work/home
export PATH=$build/bin:$PATH
cd "$work/repo"

# The blocks, one file each: NNN-test.sh or NNN-test-live.sh.
awk -v dir="$work" '
    /^```sh test(-live)?$/ { n++; kind = ($0 ~ /live/) ? "test-live" : "test";
                             file = sprintf("%s/%03d-%s.sh", dir, n, kind); next }
    /^```/ && file != ""   { close(file); file = ""; next }
    file != ""             { print > file }
' "$page"
blocks=("$work"/*-test*.sh)
[ -e "${blocks[0]}" ] || { echo "$page marks no command as safe to test" >&2; exit 1; }

start_jack() {
    export JACK_DEFAULT_SERVER=docs-test-$$
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
    jack_pid=$!
    for _ in $(seq 100); do
        jack_lsp >/dev/null 2>&1 && return 0
        kill -0 "$jack_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the JACK dummy server did not start" >&2
    exit 1
}

for block in "${blocks[@]}"; do
    echo "== $(basename "$block")"
    cat "$block"
    case $block in
    *-test-live.sh)
        [ -n "$jack_pid" ] || start_jack
        bash "$block" &
        player=$!
        sleep 2
        if ! kill -0 "$player" 2>/dev/null; then
            wait "$player" || true
            echo "$(basename "$block") stopped before Ctrl-C" >&2
            exit 1
        fi
        # Ctrl-C for the commands the block runs (the block's shell waits for them).
        pkill -INT -P "$player"
        status=0
        wait "$player" || status=$?
        # kyt ends on Ctrl-C with the shell's usual status for it, 130.
        if [ "$status" -ne 0 ] && [ "$status" -ne 130 ]; then
            echo "$(basename "$block") ended with status $status on Ctrl-C" >&2
            exit 1
        fi
        ;;
    *)
        bash -e "$block"
        ;;
    esac
done
echo "every marked command of $(basename "$page") ran"
