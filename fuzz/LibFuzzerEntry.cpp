// The libFuzzer entry of every target: runs the target's harness, and aborts on a broken
// property so that libFuzzer keeps the input as a crash.
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void fuzz::reportFault(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fuzzOneInput({data, size});
    return 0;
}
