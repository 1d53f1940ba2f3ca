// A small streaming JSON writer: indented output, escaped strings, valid UTF-8 guaranteed.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace kyt {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    // Bytes that are not valid UTF-8 (plug-in texts are plain bytes) become U+FFFD.
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(std::int32_t number) { value(static_cast<std::int64_t>(number)); }
    void value(std::uint64_t number);
    void value(float number); // shortest text that reads back the same float; null if not finite
    void value(bool flag);

private:
    void beforeValue();
    void newline();
    void writeString(std::string_view text);

    std::ostream& out_;
    std::vector<int> counts_; // values written so far in each open container
    bool afterKey_ = false;
};

} // namespace kyt
