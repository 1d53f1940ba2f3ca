#!/usr/bin/env bash
# Builds everything and runs every test.
#
#     scripts/test.sh [--sanitize]
#
# --sanitize: instead, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs every test there, then builds the tests in which two threads
# share an instrument with ThreadSanitizer into build-tsan/ and runs them. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"")
    scripts/setup.sh
    scripts/build.sh
    ctest --test-dir "${KYT_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
    exit 0
    ;;
--sanitize) ;;
*)
    echo "usage: scripts/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

scripts/setup.sh
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
started=$SECONDS

# The benchmarks measure nothing useful under a sanitizer. -O1 with line tables builds much faster
# than the release flags and still names the line of every finding (here and for ThreadSanitizer).
KYT_BUILD_DIR=build-sanitize scripts/build.sh -DKYT_SANITIZE=address,undefined \
    -DKYT_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"

# The guard tests: the audio thread plays while the interface thread cuts and rebuilds voices,
# or writes parameters while the bass editor opens, draws and closes, or opens, edits and closes
# Tarsk's editor; kyt play's audio thread calls the host back while its interface thread does.
threaded_tests=(synth-guard-stress-test voicer-test bass-test bass-editor-thread-test
    synth-editor-threads-test kyt-play-threads-test)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYT_WERROR=ON \
    -DKYT_SANITIZE=thread -DKYT_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build-tsan --target "${threaded_tests[@]}"
ctest --test-dir build-tsan --output-on-failure --no-tests=error \
    -R '^(VoiceGuard|VoiceGuardStress|Excitation|VaString|EditorHandOver|TarskEditorWhilePlaying|PlayThreads)\.'

echo "sanitizer runs took $((SECONDS - started)) s"
