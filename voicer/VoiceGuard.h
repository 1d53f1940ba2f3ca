// The one lock between an effect's audio thread and its user-interface thread.
#pragma once

#include <atomic>
#include <thread>

// Held by every render pass and every event intake, and by any user-interface operation that
// cuts or rebuilds voices. Holders do short, allocation-free work, so a waiter spins rather
// than sleeping in the kernel: the uncontended path is one atomic exchange, nothing allocates
// and nothing throws. After a short spin the waiter yields, so a holder that was preempted on a
// busy machine gets the processor back.
class VoiceGuard {
public:
    VoiceGuard() = default;
    VoiceGuard(const VoiceGuard&) = delete;
    VoiceGuard& operator=(const VoiceGuard&) = delete;

    void lock() noexcept {
        int spins = 0;
        while (locked_.exchange(true, std::memory_order_acquire)) {
            // Spin on a plain load so waiting does not keep stealing the cache line.
            while (locked_.load(std::memory_order_relaxed)) {
                if (spins < kSpinsBeforeYield) {
                    ++spins;
                    relaxProcessor();
                } else {
                    std::this_thread::yield();
                }
            }
        }
    }

    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

    // Holds the guard for its lifetime.
    class Holder {
    public:
        [[nodiscard]] explicit Holder(VoiceGuard& guard) noexcept : guard_(guard) { guard_.lock(); }
        ~Holder() { guard_.unlock(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        VoiceGuard& guard_;
    };

private:
    static constexpr int kSpinsBeforeYield = 100;

    static void relaxProcessor() noexcept {
#if defined(__SSE2__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    std::atomic<bool> locked_{false};
};
