/*
 * Defines the replay program's target name and stored-input folders from the KYT_FUZZ_TARGET and
 * KYT_FUZZ_INPUT_DIRS macros.
 */
#include "tests/fuzz/ReplayedTarget.h"

const char* const fuzzreplay::kTarget = KYT_FUZZ_TARGET;
const char* const fuzzreplay::kInputDirs = KYT_FUZZ_INPUT_DIRS;
