// Fontconfig keeps a few bytes of its configuration parse unreachable for the life of the
// process; that is the library's, not ours, so leak checks of sanitizer builds skip it.
// The sanitizer runtime looks the hook up by name, so it must stay visible.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
