// The keys held on a mono channel, newest on top, so releasing the top key can bring back the
// one held before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct HeldNote {
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
};

class NoteStack {
public:
    static constexpr std::int32_t kCapacity = 15;

    // Keys beyond the capacity are not remembered.
    void push(std::int32_t key, std::int32_t velocity) noexcept {
        if (count_ < kCapacity) {
            notes_[count_++] = {static_cast<std::uint8_t>(key),
                                static_cast<std::uint8_t>(velocity)};
        }
    }

    // Forgets a released key. When it was on top, answers the note below it, which the caller
    // restarts and pushes again; a key held below the top leaves silently, and a key that was
    // never pushed (beyond the capacity, or a stray note-off) changes nothing.
    [[nodiscard]] std::optional<HeldNote> release(std::int32_t key) noexcept {
        for (std::int32_t i = count_ - 1; i >= 0; --i) {
            if (notes_[i].key != key) {
                continue;
            }
            const std::int32_t top = count_ - 1;
            if (i < top) {
                for (std::int32_t j = i; j < top; ++j) {
                    notes_[j] = notes_[j + 1];
                }
                count_ = top;
                return std::nullopt;
            }
            if (top == 0) {
                count_ = 0;
                return std::nullopt;
            }
            count_ = top - 1;
            return notes_[top - 1];
        }
        return std::nullopt;
    }

    void clear() noexcept { count_ = 0; }

    [[nodiscard]] std::int32_t count() const noexcept { return count_; }
    [[nodiscard]] HeldNote note(std::int32_t index) const noexcept { return notes_[index]; }

private:
    std::array<HeldNote, kCapacity> notes_{};
    std::int32_t count_ = 0;
};
