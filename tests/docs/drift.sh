#!/usr/bin/env bash
# Fails when a committed manual page differs from what kyt-docs generates from the built modules:
# a table changed in the code without its page. scripts/docs.sh --tables rewrites the pages.
#   drift.sh KYT_DOCS TARSK_MODULE OSTREL_MODULE DOCS_DIR
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: drift.sh KYT_DOCS TARSK_MODULE OSTREL_MODULE DOCS_DIR" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1" "$2" "$3" "$4" "$out"
status=0
for page in tarsk.md ostrel.md; do
    if ! diff -u "$4/$page" "$out/$page"; then
        echo "docs/$page differs from the generated tables: run scripts/docs.sh --tables" >&2
        status=1
    fi
done
exit $status
