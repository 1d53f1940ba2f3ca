// Linked into every program of an AddressSanitizer build, the fuzzers included.
//
// Fontconfig keeps a few bytes of its configuration parse unreachable for the life of the
// process; cairo's X11 backend loses a few bytes of its own state while it copies the backing
// image to a window (the copy itself frees everything it creates). Both are the libraries',
// not ours, so leak checks skip them. The sanitizer runtime looks the hook up by name in the
// program, so it must stay visible. Even the fuzzers' fast unwinder sees the library's own
// frame, which is what the first entry names.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:KYTGUI::X11Window::copyToWindow\n";
}
