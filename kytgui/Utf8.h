// Text handed to cairo must be valid UTF-8: an invalid string puts a context (or a cached font)
// into a permanent error state. Names from hosts and files are often Latin-1.
#pragma once

#include <string>
#include <string_view>

namespace KYTGUI {

// text with every byte that does not start a well-formed sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

} // namespace KYTGUI
