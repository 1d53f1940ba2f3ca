// Counts the process's heap allocations while a test asks it to. Linking it replaces the global
// operator new, so a test program that uses it cannot run under a sanitizer, whose runtime owns
// the allocator.
#pragma once

namespace AllocationCounter {

void start() noexcept;
// Stops counting; answers the allocations made since start().
[[nodiscard]] int stop() noexcept;

} // namespace AllocationCounter
