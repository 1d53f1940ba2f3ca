#!/usr/bin/env bash
# Soak test: builds both plug-ins and the soak program with release flags into build/ (or
# $KYT_BUILD_DIR) and plays MINUTES (default 3) of dense random MIDI through each instrument at
# every sample rate and block size it covers.
#
#     scripts/soak.sh [MINUTES] [--seed N]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-3}
shift || true
scripts/setup.sh
build_dir=${KYT_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYT_WERROR=ON >/dev/null
cmake --build "$build_dir" --target plugins-soak
"$build_dir"/bin/plugins-soak --minutes "$minutes" "$@"
