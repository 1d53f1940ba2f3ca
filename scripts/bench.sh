#!/usr/bin/env bash
# Measures what the plug-ins cost to render, built as they ship (scripts/build.sh): for every
# case, instructions per voice per sample counted by callgrind inside the render entry, and
# nanoseconds per voice per sample and the real-time factor from Google Benchmark. Prints each
# figure beside its target and exits non-zero when one is missed. Extra arguments go to Google
# Benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir=${KYT_BUILD_DIR:-build}
bench=$build_dir/bin/plugins-render-cost-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --list >"$work/cases"
"$bench" --benchmark_format=csv "$@" >"$work/times.csv"

printf '%-24s %13s %7s %13s %12s %7s\n' case instructions target ns 'real time' target
printf '%-24s %13s %7s %13s %12s %7s\n' '' '/voice/sample' '' '/voice/sample' factor ''
missed=0
while read -r name voices max_instructions min_factor; do
    instructions=-
    if [ "$max_instructions" != 0 ]; then
        samples=$(valgrind --tool=callgrind --collect-atstart=no \
            --toggle-collect='RecordEntries::renderReplacing*' \
            --callgrind-out-file="$work/$name.callgrind" "$bench" --callgrind "$name" 2>/dev/null)
        total=$(awk '/^(summary|totals):/ { print $2; exit }' "$work/$name.callgrind")
        instructions=$(awk -v t="$total" -v s="$samples" 'BEGIN { printf "%.1f", t / s }')
    fi
    # Row of the case in the CSV: "name/iterations:N/real_time",...,ns,factor (the last two).
    read -r ns factor < <(awk -F, -v n="\"$name/" 'index($1, n) == 1 {
        printf "%.2f %.1f\n", $(NF - 1), $NF }' "$work/times.csv")
    verdict=met
    if [ "$max_instructions" != 0 ] &&
        awk -v a="$instructions" -v b="$max_instructions" 'BEGIN { exit !(a > b) }'; then
        verdict=MISSED
    fi
    if [ "$min_factor" != 0 ] && awk -v a="$factor" -v b="$min_factor" 'BEGIN { exit !(a < b) }'; then
        verdict=MISSED
    fi
    [ "$verdict" = met ] || missed=1
    [ "$voices" = 0 ] && ns="$ns*"
    printf '%-24s %13s %7s %13s %12s %7s  %s\n' "$name" "$instructions" \
        "$([ "$max_instructions" = 0 ] && echo - || echo "<=$max_instructions")" "$ns" "$factor" \
        "$([ "$min_factor" = 0 ] && echo - || echo ">=$min_factor")" "$verdict"
done <"$work/cases"
echo '* with no note sounding: per sample for the whole instance'
if [ "$missed" = 0 ]; then
    echo 'Every target met.'
else
    echo 'Some targets missed.'
    exit 1
fi
