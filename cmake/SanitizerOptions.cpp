// Linked into every program of an AddressSanitizer build, tools and tests alike.
//
// Fontconfig keeps a few bytes of its configuration parse unreachable for the life of the
// process; cairo's X11 backend loses a few bytes of its own state while it copies the backing
// image to a window (the copy itself frees everything it creates). Both are the libraries',
// not ours, so leak checks skip them. The sanitizer runtime looks the hooks up by name in the
// program, so they must stay visible.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:KYTGUI::X11Window::copyToWindow\n";
}

// The libraries have no frame pointers: only the slow unwinder sees through them to the
// function a suppression names.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
