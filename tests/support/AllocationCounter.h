// Counts the process's heap allocations and frees while a test asks it to. Linking it puts its
// own malloc, free and their kin in front of the C library's, so every allocation reaches it,
// operator new and code in libraries loaded with dlopen included. A test program that uses it
// cannot run under a sanitizer, whose runtime owns the allocator.
#pragma once

namespace AllocationCounter {

struct Tally {
    int allocations = 0; // calls that may allocate: malloc, calloc, realloc, the aligned forms
    int frees = 0;       // frees of a real block (free of a null pointer is not counted)
};

// Starts counting from zero, on every thread.
void start() noexcept;
// Stops counting; answers what happened since start().
[[nodiscard]] Tally finish() noexcept;
// Stops counting; answers the allocations made since start().
[[nodiscard]] int stop() noexcept;

} // namespace AllocationCounter
