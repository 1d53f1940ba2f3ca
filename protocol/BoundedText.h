// Copying texts into the fixed-size buffers that hosts hand over, never past their end.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace KytPlugin {

// Writes text into out, cut to size - 1 characters and zero-terminated. A null out or a zero
// size writes nothing.
inline void copyBounded(char* out, std::string_view text, std::size_t size) noexcept {
    if (!out || size == 0)
        return;
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// A zero-terminated text from the host, read no further than size - 1 characters.
inline std::string_view boundedView(const char* text, std::size_t size) noexcept {
    if (!text || size == 0)
        return {};
    return {text, strnlen(text, size - 1)};
}

} // namespace KytPlugin
