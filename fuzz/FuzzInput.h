// Reads a fuzzer's bytes as a stream of values. Past the end every value reads as zero bytes,
// so a harness never has to check lengths and short inputs still mean something.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace fuzz {

class FuzzInput {
public:
    explicit FuzzInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool empty() const { return at_ >= bytes_.size(); }
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - at_; }

    template <typename T> [[nodiscard]] T take() {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char raw[sizeof(T)] = {};
        const std::size_t n = std::min(sizeof(T), remaining());
        std::memcpy(raw, bytes_.data() + at_, n);
        at_ += n;
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    // Up to count bytes; fewer at the end of the input.
    [[nodiscard]] std::span<const std::uint8_t> takeBytes(std::size_t count) {
        const std::size_t n = std::min(count, remaining());
        const auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }

    [[nodiscard]] std::span<const std::uint8_t> rest() { return takeBytes(remaining()); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace fuzz
