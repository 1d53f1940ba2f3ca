#!/usr/bin/env bash
# Fuzzes every libFuzzer target (or the ones named) for SECONDS each, one after another. Builds
# with clang into build-fuzz, fuzzes a working copy of each target's seed corpus and regressions
# kept in build-fuzz/fuzz-work/, and exits non-zero naming every crash file a run left there.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
    echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
    exit 2
fi
seconds=$1
shift
if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(ls fuzz/corpus)
fi

scripts/setup.sh
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DKYT_SANITIZE=address,undefined -DKYT_FUZZ=ON -DKYT_TESTS=OFF -DKYT_BENCHMARKS=OFF \
    -DKYT_WERROR=ON >/dev/null
cmake --build "$build" --target fuzzers -j "${KYT_FUZZ_BUILD_JOBS:-2}"

export UBSAN_OPTIONS=print_stacktrace=1
# What a run shows of libFuzzer's output; all of it is kept in last-run.log.
shown='^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::(number_of_executed_units|average_exec_per_sec'
shown+='|new_units_added)|==[0-9]+==ERROR|SUMMARY|property broken)'
crashes=()
for target in "${targets[@]}"; do
    if [ ! -x "$build/bin/fuzz-$target" ]; then
        echo "fuzz: no target $target" >&2
        exit 2
    fi
    work=$build/fuzz-work/$target
    mkdir -p "$work/corpus" "$work/crashes"
    for stored in fuzz/corpus/$target fuzz/regressions/$target; do
        [ -d "$stored" ] && cp -n "$stored"/* "$work/corpus/" 2>/dev/null || true
    done
    touch "$work/started"
    echo "== $target: $seconds s"
    # A finding ends the run with a non-zero status; the crash file tells the rest.
    nice "$build/bin/fuzz-$target" "$work/corpus" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=4096 -artifact_prefix="$work/crashes/" -print_final_stats=1 \
        2>&1 | tee "$work/last-run.log" | grep -E "$shown" || true
    while IFS= read -r file; do
        crashes+=("$file")
    done < <(find "$work/crashes" -type f -newer "$work/started" | sort)
done

if [ ${#crashes[@]} -gt 0 ]; then
    echo "fuzz: findings (copy each into fuzz/regressions/<target>/ once fixed):" >&2
    printf '  %s\n' "${crashes[@]}" >&2
    exit 1
fi
echo "fuzz: no findings"
