// A small streaming JSON writer: indented output, escaped strings, valid UTF-8 guaranteed.
#include "tools/kyt/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kyt {
namespace {

// Length of the valid UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text) {
    // Bytes are read unsigned so the range tests below compare 0x80 to 0xFF as such.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t codePoint;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0, 0xC1 and those above 0xF4 fall to the else branch, so two-byte overlong forms
    // and values past 0x10FFFF mostly fail here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    // Every continuation byte must be 10xxxxxx; its low six bits are shifted onto the code point.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, under 0x800, so it is overlong; ED A0 80 decodes to 0xD800,
    // a surrogate; both give 0.
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return overlong || surrogate || codePoint > 0x10FFFF ? 0 : length;
}

} // namespace

void JsonWriter::newline() {
    out_ << '\n';
    // Two spaces of indent for each container still open.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        out_ << "  ";
}

// A value after a key stays on the key's line with no comma; at the top level nothing is written
// before it.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!counts_.empty()) {
        // The count is tested before it is raised, so the first item gets no comma and each later
        // one does.
        if (counts_.back()++ > 0)
            out_ << ',';
        newline();
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    out_ << '{';
    counts_.push_back(0);
}

void JsonWriter::endObject() {
    const bool empty = counts_.back() == 0;
    counts_.pop_back();
    // An empty container closes right after its opening bracket, as {} or [].
    if (!empty)
        newline();
    out_ << '}';
    // Only the closing of an outermost object ends the output with a newline; endArray writes
    // none.
    if (counts_.empty())
        out_ << '\n';
}

void JsonWriter::beginArray() {
    beforeValue();
    out_ << '[';
    counts_.push_back(0);
}

void JsonWriter::endArray() {
    const bool empty = counts_.back() == 0;
    counts_.pop_back();
    if (!empty)
        newline();
    out_ << ']';
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    writeString(name);
    out_ << ": ";
    afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
    beforeValue();
    writeString(text);
}

void JsonWriter::writeString(std::string_view text) {
    out_ << '"';
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        // Only one bad byte is replaced before retrying, so a broken sequence becomes one U+FFFD
        // per byte.
        if (length == 0) {
            out_ << "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        const char c = text[0];
        if (c == '"' || c == '\\') {
            out_ << '\\' << c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out_ << escaped;
        } else {
            // A valid multi-byte sequence is copied as a whole.
            out_ << text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    out_ << '"';
}

void JsonWriter::value(std::int64_t number) {
    beforeValue();
    out_ << number;
}

void JsonWriter::value(std::uint64_t number) {
    beforeValue();
    out_ << number;
}

void JsonWriter::value(float number) {
    beforeValue();
    if (!std::isfinite(number)) {
        out_ << "null";
        return;
    }
    char text[32];
    // to_chars without a format gives the shortest text that reads back the same float; 32 chars
    // is enough for any float.
    const auto result = std::to_chars(text, text + sizeof text, number);
    out_ << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

void JsonWriter::value(bool flag) {
    beforeValue();
    out_ << (flag ? "true" : "false");
}

} // namespace kyt
