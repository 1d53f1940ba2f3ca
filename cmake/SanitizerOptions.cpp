// Linked into every program of an AddressSanitizer build apart from the fuzzers.
//
// The libraries have no frame pointers: only the slow unwinder sees through them to the
// function a suppression names. The sanitizer runtime looks the hook up by name in the
// program, so it must stay visible.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
