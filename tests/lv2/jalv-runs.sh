#!/usr/bin/env bash
# jalv-runs.sh LV2_DIR URI...: each plug-in runs in jalv (console) for a few seconds as a client
# of a JACK server with the dummy driver, under a private server name so that no other server is
# touched. The script starts the server and stops it again on every way out. Fails when jalv
# cannot load or run a plug-in, exits with an error or reports one.
set -euo pipefail
lv2_dir=$(realpath "$1")
shift
export JACK_DEFAULT_SERVER=kyt-lv2-test-$$
export LV2_PATH=$lv2_dir:/usr/lib/lv2
work=$(mktemp -d)
jackd_pid=
jalv_pid=

stop() {
    local pid=$1
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
cleanup() {
    exec 3>&-
    stop "$jalv_pid"
    stop "$jackd_pid"
    rm -rf "$work"
}
trap cleanup EXIT

jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 \
    >"$work/jackd.log" 2>&1 &
jackd_pid=$!
if ! jack_wait --server "$JACK_DEFAULT_SERVER" --wait --timeout 10 >"$work/wait.log" 2>&1; then
    echo "jalv-runs: the JACK server did not start" >&2
    cat "$work/wait.log" "$work/jackd.log" >&2
    exit 1
fi

# Plug-ins of a sanitizer build need the sanitizer's runtime loaded first into jalv, which is not
# built with it (and whose own leaks are none of ours): KYT_HOST_PRELOAD names that runtime.
host_env=(env)
if [ -n "${KYT_HOST_PRELOAD:-}" ]; then
    host_env+=("LD_PRELOAD=$KYT_HOST_PRELOAD" "ASAN_OPTIONS=detect_leaks=0")
fi

# jalv's console reads commands until its input ends: a pipe nobody writes to keeps it playing.
mkfifo "$work/commands"
exec 3<>"$work/commands"

status=0
for uri in "$@"; do
    client=kyt-$$-${uri##*:}
    log=$work/$client.log
    "${host_env[@]}" jalv -x -n "$client" "$uri" <"$work/commands" >"$log" 2>&1 &
    jalv_pid=$!
    sleep 3
    ports=$(jack_lsp 2>/dev/null | grep -c "^$client:" || true)
    if ! kill -0 "$jalv_pid" 2>/dev/null; then
        wait "$jalv_pid" && code=0 || code=$?
        echo "jalv-runs: $uri: jalv ended early (status $code)" >&2
        status=1
    else
        kill -INT "$jalv_pid"
        wait "$jalv_pid" && code=0 || code=$?
        if [ "$code" -ne 0 ]; then
            echo "jalv-runs: $uri: jalv exited with status $code" >&2
            status=1
        fi
    fi
    jalv_pid=
    if [ "$ports" -eq 0 ]; then
        echo "jalv-runs: $uri: no JACK port of $client while it ran" >&2
        status=1
    fi
    if grep -qiE 'error|fail|unable' "$log"; then
        echo "jalv-runs: $uri: jalv reported a problem" >&2
        status=1
    fi
    if [ $status -eq 0 ]; then
        echo "$uri: ran 3 s with $ports JACK ports"
    else
        tail -n 20 "$log" >&2
    fi
done
exit $status
