// The C allocator entry points behind AllocationCounter: each one counts while counting is on
// and hands the work to the C library's own allocator.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <malloc.h>

extern "C" {
// The C library's own allocator functions under their internal names. The replacements below
// forward to these, so they never call themselves.
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* memory, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
void __libc_free(void* memory) noexcept;
}

namespace {

// Shared by every thread. The relaxed atomics keep the totals exact but do not order them with
// other memory.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
std::atomic<int> frees{0};

// Calls made while counting is off still allocate but are not counted.
void countAllocation() noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace

// Both counts are zeroed before counting turns on. Counting was off until now, so nothing stale
// survives.
void AllocationCounter::start() noexcept {
    allocations = 0;
    frees = 0;
    counting = true;
}

// Counting is switched off before the counts are read, so nothing done after this point changes
// the tally.
AllocationCounter::Tally AllocationCounter::finish() noexcept {
    counting = false;
    return {allocations.load(), frees.load()};
}

// Same as finish(), with the count of frees thrown away.
int AllocationCounter::stop() noexcept {
    return finish().allocations;
}

// Default visibility, whatever the build's preset: the plug-ins and the C++ runtime must find
// these through the program's dynamic symbol table.
extern "C" {

// Every wrapper counts the call before forwarding it. Failed requests and requests of size 0 are
// counted too.
[[gnu::visibility("default")]] void* malloc(std::size_t size) noexcept {
    countAllocation();
    return __libc_malloc(size);
}

[[gnu::visibility("default")]] void* calloc(std::size_t count, std::size_t size) noexcept {
    countAllocation();
    return __libc_calloc(count, size);
}

// realloc counts as an allocation even when it shrinks a block or is given size 0.
[[gnu::visibility("default")]] void* realloc(void* memory, std::size_t size) noexcept {
    countAllocation();
    return __libc_realloc(memory, size);
}

[[gnu::visibility("default")]] void* memalign(std::size_t alignment, std::size_t size) noexcept {
    countAllocation();
    return __libc_memalign(alignment, size);
}

// Served by the same aligned allocator as memalign.
[[gnu::visibility("default")]] void* aligned_alloc(std::size_t alignment,
                                                   std::size_t size) noexcept {
    countAllocation();
    return __libc_memalign(alignment, size);
}

[[gnu::visibility("default")]] int posix_memalign(void** memory, std::size_t alignment,
                                                  std::size_t size) noexcept {
    countAllocation();
    // The check runs after counting, so a rejected call is still counted. Alignment must be a
    // nonzero power of two and a multiple of sizeof(void*). On a 64-bit build, 16 passes, 4 fails
    // the multiple check and 24 is not a power of two; each failure returns EINVAL and leaves
    // *memory untouched.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) {
        return EINVAL;
    }
    void* block = __libc_memalign(alignment, size);
    // On ENOMEM, *memory is likewise left as it was.
    if (block == nullptr) {
        return ENOMEM;
    }
    *memory = block;
    return 0;
}

[[gnu::visibility("default")]] void* valloc(std::size_t size) noexcept {
    countAllocation();
    return __libc_valloc(size);
}

[[gnu::visibility("default")]] void* pvalloc(std::size_t size) noexcept {
    countAllocation();
    return __libc_pvalloc(size);
}

[[gnu::visibility("default")]] void free(void* memory) noexcept {
    // Only frees of real blocks count while counting is on. A null pointer is still passed through
    // to the library.
    if (memory != nullptr && counting.load(std::memory_order_relaxed)) {
        frees.fetch_add(1, std::memory_order_relaxed);
    }
    __libc_free(memory);
}

} // extern "C"
