#!/usr/bin/env bash
# validate-bundle.sh BUNDLE_DIR: the bundle's Turtle against the installed LV2 specifications,
# through lv2_validate and through sord_validate given every schema and specification file.
# Fails on any error or warning either reports.
set -euo pipefail
bundle=$1
shopt -s nullglob
turtle=("$bundle"/*.ttl)
if [ ${#turtle[@]} -eq 0 ]; then
    echo "validate-bundle: no Turtle in $bundle" >&2
    exit 1
fi
mapfile -t specifications < <(find /usr/lib/lv2 -name '*.ttl' | sort)

status=0
for check in "lv2_validate ${turtle[*]}" "sord_validate ${specifications[*]} ${turtle[*]}"; do
    name=${check%% *}
    # The tools report findings on stderr; "Skipping file" lines name schema files they pass by.
    if ! output=$($check 2>&1); then
        status=1
    fi
    findings=$(grep -E '^(error|warning)' <<<"$output" || true)
    if [ -n "$findings" ]; then
        status=1
    fi
    echo "$name: $(grep -E '^Found' <<<"$output" || echo 'no summary')"
    [ -n "$findings" ] && grep -E -A3 '^(error|warning)' <<<"$output"
done
exit $status
